#include "money/money_inout_collect/money_inout_collect_window.h"

#include <exception>
#include <optional>
#include <string>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "money/common/money_entry_form.h"
#include "money/common/money_sta_report.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

const WindowClassRegistration& CMoneyInOutCollectWindow::Registration() {
  static const WindowClassRegistration r{"MoneyInOutCollectWindow",
                                         "CMoneyInOutCollectWindow",
                                         L"statistic/sta_money/money_inout_collect.html",
                                         L"收支汇总",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyInOutCollectWindow::~CMoneyInOutCollectWindow() = default;

void CMoneyInOutCollectWindow::OnCreate(void*) {
  table_ = FindCtrl(this, "#tb_list");
  const std::wstring today = GetTodayText();
  if (element begin = FindCtrl(this, "#date_begin")) begin.set_value(json::value(today.substr(0, 8) + L"01"));
  if (element end = FindCtrl(this, "#date_end")) end.set_value(json::value(today));
  RunReport();
}

bool CMoneyInOutCollectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyInOutCollectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::RunReport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CMoneyInOutCollectWindow::RunReport() {
  const int account = GetCtrlInt(this, "#sel_account", -2);
  const int status = GetCtrlInt(this, "#sel_status", 1);
  const int timeType = GetCtrlInt(this, "#sel_time_type", 0) == 1 ? 1 : 0;
  const std::wstring begin = Trim(OrderFilterControlText(FindCtrl(this, "#date_begin")));
  const std::wstring end = Trim(OrderFilterControlText(FindCtrl(this, "#date_end")));
  if (begin.empty() && end.empty()) return money_entry::Say(this, L"前选择要筛选的时间段!");
  if (begin.empty() || end.empty()) return money_entry::Say(this, L"开单时间不完整!");
  const std::optional<money_sta::Period> period = money_sta::Days(begin, end);
  if (!period) return money_entry::Say(this, L"时间格式不正确!");
  if (period->end < period->begin) return money_entry::Say(this, L"开始时间不能大于结束时间!");
  if (!table_) return;
  OrderFilterWhere w;
  money_sta::AddStatusAndAccount(w, status, account);
  money_sta::AddPeriod(w, timeType, *period);
  table_.xcall("bind", {json::value("sta_money_collect_where"), w.filter().ToValue()});
  money_sta::KeepFilter(table_, status, timeType, account);
  table_.set_attribute(L"timebegin", begin);
  table_.set_attribute(L"timeend", end);
  // The first cell of a summary's rows is the item.
  if (const element total = money_sta::AppendTotalRow(this, table_, L"合计:"))
    SetElemText(total, "[field='ItemName']", L"合计:");
}

bool CMoneyInOutCollectWindow::OnRowDblClick(const element&, void* prm) {
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (row && !row.test(L"tr")) row = row.find_nearest_parent(L"tr");
  if (!row || money_sta::IsTotalRow(row) || row.test(L".header")) return true;
  const money_sta::Kept kept = money_sta::KeptFilter(table_);
  const std::optional<money_sta::Period> period =
      money_sta::Days(table_.get_attribute(L"timebegin", L""), table_.get_attribute(L"timeend", L""));
  if (!period) return true;
  OrderFilterWhere w;
  money_sta::AddStatusAndAccount(w, kept.status, kept.account);
  money_sta::AddPeriod(w, kept.timeType == 1 ? 1 : 0, *period);
  // The view names a bill without item (or with one no longer listed) ''; the name is bound.
  w.Bind(" AND ItemName=? ", db::SqlValue(qv::WideToUtf8(Trim(GetElemText(row, "[field='ItemName']", L"")))));
  money_sta::OpenBills(this, kept.timeType, w.filter());
  return true;
}

void CMoneyInOutCollectWindow::OnExport() {
  if (!table_) return;
  try {
    ListExport::ExportListData(table_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    money_entry::Say(this, db::ErrorMessageW(e));
  }
}

QV_REGISTER_WINDOW(CMoneyInOutCollectWindow);
