#include "money/money_day_sta/money_day_sta_window.h"

#include <exception>
#include <string>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "money/common/money_entry_form.h"
#include "platform/base/textfuncs.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

void CMoneyStaReportWindow::OnCreate(void*) {
  table_ = FindCtrl(this, "#tb_list");
  SetDefaults();
  RunReport();
}

bool CMoneyStaReportWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyStaReportWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::RunReport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CMoneyStaReportWindow::Say(const std::wstring& text) {
  money_entry::Say(this, text);
}

void CMoneyStaReportWindow::RunReport() {
  const int account = GetCtrlInt(this, "#sel_account", -2);
  const int status = GetCtrlInt(this, "#sel_status", 1);
  const int timeType = GetCtrlInt(this, "#sel_time_type", 0);
  const std::optional<money_sta::Period> period = ReadPeriod();
  if (!period || !table_) return;
  OrderFilterWhere w;
  money_sta::AddStatusAndAccount(w, status, account);
  money_sta::AddPeriod(w, timeType, *period);
  table_.xcall("bind", {json::value(Statement(timeType)), w.filter().ToValue()});
  money_sta::KeepFilter(table_, status, timeType, account);
  money_sta::AppendTotalRow(this, table_, L"合计:");
}

bool CMoneyStaReportWindow::OnRowDblClick(const element&, void* prm) {
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (row && !row.test(L"tr")) row = row.find_nearest_parent(L"tr");
  if (!row || money_sta::IsTotalRow(row)) return true;
  const std::wstring regDate = Trim(GetElemText(row, "[field='RegDate']", L""));
  if (regDate.empty()) return true;
  const std::optional<money_sta::Period> period = RowPeriod(regDate);
  if (!period) return true;
  const money_sta::Kept kept = money_sta::KeptFilter(table_);
  OrderFilterWhere w;
  money_sta::AddStatusAndAccount(w, kept.status, kept.account);
  money_sta::AddPeriod(w, kept.timeType == 1 ? 1 : 0, *period);
  money_sta::OpenBills(this, kept.timeType, w.filter());
  return true;
}

void CMoneyStaReportWindow::OnExport() {
  if (!table_) return;
  try {
    ListExport::ExportListData(table_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

const WindowClassRegistration& CMoneyDayStaWindow::Registration() {
  static const WindowClassRegistration r{"MoneyDayStaWindow",
                                         "CMoneyDayStaWindow",
                                         L"statistic/sta_money/money_day_sta.html",
                                         L"收支日报",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyDayStaWindow::~CMoneyDayStaWindow() = default;

void CMoneyDayStaWindow::SetDefaults() {
  const std::wstring today = GetTodayText();
  if (element begin = FindCtrl(this, "#date_begin")) begin.set_value(json::value(today.substr(0, 8) + L"01"));
  // The page's "now" is not resolved by every date control.
  if (element end = FindCtrl(this, "#date_end")) end.set_value(json::value(today));
}

std::optional<money_sta::Period> CMoneyDayStaWindow::ReadPeriod() {
  const std::wstring begin = Trim(OrderFilterControlText(FindCtrl(this, "#date_begin")));
  const std::wstring end = Trim(OrderFilterControlText(FindCtrl(this, "#date_end")));
  if (begin.empty() && end.empty()) return Say(L"请选择要筛选的时间段!"), std::nullopt;
  if (begin.empty() || end.empty()) return Say(L"开单时间不完整!"), std::nullopt;
  const std::optional<money_sta::Period> p = money_sta::Days(begin, end);
  if (!p) return Say(L"时间格式不正确!"), std::nullopt;
  // Parsed dates: as texts "2026-9-1" would come after "2026-10-1".
  if (p->end < p->begin) return Say(L"开始时间不能大于结束时间!"), std::nullopt;
  return p;
}

std::optional<money_sta::Period> CMoneyDayStaWindow::RowPeriod(const std::wstring& regDate) {
  return money_sta::Days(regDate, regDate);
}

const char* CMoneyDayStaWindow::Statement(int timeType) const {
  return timeType == 1 ? "sta_money_day_where_chktime" : "sta_money_day_where";
}

QV_REGISTER_WINDOW(CMoneyDayStaWindow);
