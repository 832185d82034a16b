#include "statistics/goods_day_send/goods_day_send_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/platform_order_list.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"
#include "statistics/common/report_totals.h"
#include "statistics/common/sales_scope.h"

using htmlayout::dom::element;

namespace {

// The ids kept on the list for the drill-down, as a user-independent integer list.
std::vector<int> KeptIds(const element& list, const wchar_t* name) {
  std::vector<int> ids;
  const std::wstring text = list ? list.get_attribute(name, L"") : std::wstring();
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t comma = text.find(L',', pos);
    if (comma == std::wstring::npos) comma = text.size();
    const std::wstring part = text.substr(pos, comma - pos);
    if (!part.empty() && part.find_first_not_of(L"0123456789") == std::wstring::npos && part.size() < 10)
      ids.push_back(std::stoi(part));
    pos = comma + 1;
  }
  return ids;
}

std::wstring JoinIds(const std::vector<int>& ids) {
  return qv::Utf8ToWide(JoinIntsA(",", ids));
}

void AddIds(db::SqlFilter& f, const char* column, const std::vector<int>& ids) {
  if (!ids.empty()) f.AddIdList(column, ids);
}

}  // namespace

const WindowClassRegistration& CGoodsDaySendWindow::Registration() {
  static const WindowClassRegistration r{"GoodsDaySendWindow",
                                         "CGoodsDaySendWindow",
                                         L"statistic/sta_send/goods_day_send.html",
                                         L"发货日报表",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CGoodsDaySendWindow::~CGoodsDaySendWindow() = default;

void CGoodsDaySendWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#list");
  SetCtrlText(this, "#sndtime_begin", GetDateText(-3));
  SetCtrlText(this, "#sndtime_end", GetDateText(0));
  OnSearch();
}

bool CGoodsDaySendWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsDaySendWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_selectall", BUTTON_CLICK, &W::OnShowAll),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsDaySendWindow::OnSearch() {
  const std::wstring beginText = Trim(OrderFilterControlText(FindCtrl(this, "#sndtime_begin")));
  const std::wstring endText = Trim(OrderFilterControlText(FindCtrl(this, "#sndtime_end")));
  const auto begin = sta_sales::ValidDate(beginText), end = sta_sales::ValidDate(endText);
  // A text that is no calendar date counts as none.
  if (!begin || !end) {
    ShowMessage(false, L"请输入时间段!", hwnd());
    return;
  }
  const std::vector<int> logistics = OrderFilterIds(GetCtrlValue(this, "#sel_logisticlist"));
  const std::vector<int> shops = OrderFilterIds(GetCtrlValue(this, "#sel_shoplist"));
  const std::vector<int> wares = OrderFilterIds(GetCtrlValue(this, "#sel_warehouselist"));
  db::SqlFilter f;
  f.Add(" AND t.SndTime BETWEEN :day_begin AND :day_end",
        {{"day_begin", *begin + " 00:00:00"}, {"day_end", *end + " 23:59:59"}});
  AddIds(f, "t.LogisticID", logistics);
  AddIds(f, "t.ShopID", shops);
  AddIds(f, "t.WarehouseID", wares);
  if (list_) list_.xcall("bind", {json::value("sta_send__daylist_all"), f.ToValue()});
  sta_totals::RefreshTotals(this, "sta_send__bottom", f, {{"#all_count", true}, {"#all_postage", false}});
  SetCtrlAttr(this, "#list", L"warehouseid", JoinIds(wares));
  SetCtrlAttr(this, "#list", L"shopid", JoinIds(shops));
  SetCtrlAttr(this, "#list", L"logisticid", JoinIds(logistics));
}

void CGoodsDaySendWindow::OnShowAll() {
  const db::SqlFilter none;
  if (list_) list_.xcall("bind", {json::value("sta_send__daylist_all"), none.ToValue()});
  sta_totals::RefreshTotals(this, "sta_send__bottom", none, {{"#all_count", true}, {"#all_postage", false}});
  for (const wchar_t* name : {L"warehouseid", L"shopid", L"logisticid"}) SetCtrlAttr(this, "#list", name, L"");
}

void CGoodsDaySendWindow::OnReset() {
  if (const element panel = FindCtrl(this, "#left_panel"))
    for (const element& e : panel.select_all(L"widget")) {
      if (SameTextIgnoringCase(e.get_attribute(L"type", L""), L"date")) continue;
      e.set_value(json::value(-1));
    }
  SetCtrlText(this, "#sndtime_begin", GetDateText(-3));
  SetCtrlText(this, "#sndtime_end", GetDateText(0));
}

void CGoodsDaySendWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CGoodsDaySendWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  if (!row) {
    ShowMessage(false, L"请选择需要查看的记录明细", hwnd());
    return true;
  }
  const element cell = row.find_first(L"td[field='SndDate']");
  const auto day = sta_sales::ValidDate(cell ? Trim(cell.text()) : std::wstring());
  if (!day) {
    ShowMessage(false, L"无效的日期!", hwnd());
    return true;
  }
  db::SqlFilter f;
  f.Add(" AND t.SndTime>=:day_begin AND t.SndTime<=:day_end",
        {{"day_begin", *day + " 00:00:00"}, {"day_end", *day + " 23:59:59"}});
  AddIds(f, "t.LogisticID", KeptIds(list_, L"logisticid"));
  AddIds(f, "t.ShopID", KeptIds(list_, L"shopid"));
  AddIds(f, "t.WarehouseID", KeptIds(list_, L"warehouseid"));
  try {
    MoneyUtils::OpenCommonDetailWindow(L"发货明细", {}, hwnd(), "sta_send__daylist_detail", f.ToValue());
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}

QV_REGISTER_WINDOW(CGoodsDaySendWindow);
