/*
 * Lists waybills with their tracking state, and totals for the same filter. OnSearch first checks
 * that tracking is switched on, then builds the filter from the shared shipment controls plus the
 * tracking status, and Bind applies it to list and totals. Rows carry two ids that must not be
 * mixed up: data-OrderID leads to the tracking history, data-TradeID to the order's detail window.
 * Opening the window already runs a search, so its messages can appear at once.
 */
#include "statistics/logistic_post_detail/logistic_post_detail_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/sql_filter.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/platform_order_list.h"
#include "orders/common/trade_menu_bodies.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"
#include "statistics/common/report_totals.h"
#include "statistics/common/shipment.h"

using htmlayout::dom::element;

const WindowClassRegistration& CLogisticPostDetailWindow::Registration() {
  static const WindowClassRegistration r{"LogisticPostDetailWindow",
                                         "CLogisticPostDetailWindow",
                                         L"statistic/sta_send/logistic_post_detail.html",
                                         L"物流追踪明细账",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CLogisticPostDetailWindow::~CLogisticPostDetailWindow() = default;

// The provinces are loaded in a guarded block of their own: when that fails the user is told, and
// the first search still runs.
void CLogisticPostDetailWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#list");
  SetCtrlText(this, "#snddate_begin", GetDateText(0));
  SetCtrlText(this, "#snddate_end", GetDateText(0));
  try {
    if (const element p = FindCtrl(this, "#province"))
      p.xcall("bind_select", {json::value("common__get_all_province")});
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  OnSearch();
}

bool CLogisticPostDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CLogisticPostDetailWindow;
  // Two of the entries are menu items and react to MENU_ITEM_CLICK; a button event in their place
  // would not match.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_show_logistic_postinfo", MENU_ITEM_CLICK, &W::OnHistory),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_see_tel", MENU_ITEM_CLICK, &W::OnSeeTel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CLogisticPostDetailWindow::OnSearch() {
  std::string tracking;
  // The setting is read before any control, and an error ends the search with the list untouched.
  try {
    // The login's settings cache keeps it; a failed read is asked again next time.
    tracking = BasicTools::GetSysConfig("logistic_post_usekdn");
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  // An unset value and "0" both count as switched off; any other text lets the search go on.
  if (tracking.empty() || tracking == "0") {
    ShowMessage(false, L"物流追踪功能需联系管理员开启!", hwnd());
    return;
  }
  const sta_ship::ShipmentBar bar = sta_ship::ReadShipmentBar(this);
  // Four time columns are offered below, so the valid choices are 0 to 3. A value such as -1 or 4
  // ends the search without a query or a message.
  if (bar.timeType < 0 || bar.timeType > 3) return;
  // Last tracking time, order time, payment time and sending time, in that order. Adding or moving
  // a column means adjusting the range test above and the choices on the page together.
  db::SqlFilter f =
      sta_ship::ShipmentFilter(bar, {"ll.LastDetailTime", "t.TradeTime", "t.PayTime", "t.SndTime"}, {});
  const std::vector<int> statuses = OrderFilterIds(GetCtrlValue(this, "#logistic_post_status"));
  // With no status chosen the condition is left out, so records of every status stay in; an id
  // list is added only when it holds something.
  if (!statuses.empty()) f.AddIdList("ll.PostStatus", statuses);
  Bind(f);
}

void CLogisticPostDetailWindow::OnShowAll() {
  Bind(db::SqlFilter());
}

// One filter serves both statements, so each must know the aliases ll and t used in it. The totals
// here also count the waybills with a tracking error.
void CLogisticPostDetailWindow::Bind(const db::SqlFilter& filter) {
  if (list_) list_.xcall("page_bind", {json::value("sta_logistic_post_all"), filter.ToValue()});
  sta_totals::RefreshTotals(
      this, "sta_logistic_post_bottom", filter,
      {{"#all_count", true}, {"#all_postage", false}, {"#all_trade_total", false}, {"#all_poststatus_error", true}});
}

// Resets fields only, the tracking status among them. The rows and totals shown remain those of
// the last bind.
void CLogisticPostDetailWindow::OnReset() {
  for (const char* sel : {"#sel_shoplist", "#sel_warehouselist", "#sel_logisticlist", "#logistic_post_status"})
    SetCtrlInt(this, sel, 0);
  const std::wstring today = GetNowText().substr(0, 10);
  SetCtrlText(this, "#snddate_begin", today);
  SetCtrlText(this, "#snddate_end", today);
  SetCtrlText(this, "#sndtime_begin", L"00:00:00");
  SetCtrlText(this, "#sndtime_end", L"23:59:59");
  SetCtrlText(this, "#province", L"无");
}

void CLogisticPostDetailWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CLogisticPostDetailWindow::OnSeeTel() {
  // By the order's id: a waybill without an order has none to show.
  TradeMenus::SeeTel(hwnd(), list_);
}

void CLogisticPostDetailWindow::OnHistory() {
  // Works on the checked row, since a menu click brings no row of its own. Without a list, a row
  // or a positive id the method ends silently, unlike the double click, which shows a message.
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  const int orderId = row ? WholeIntAttr(row, L"data-OrderID", 0) : 0;
  if (orderId <= 0) return;
  // Handed to the history window to open an order from there. The arguments change places on the
  // way: the callback gets the id first, while OpenDocumentByType takes the document type, the
  // window and then the id.
  const MoneyUtils::DrillDownCallback openOrder = [](int tradeId, win::HWND window) {
    BasicTools::OpenDocumentByType(1, window, tradeId);
    return 1;
  };
  try {
    MoneyUtils::OpenCommonDetailWindow(L"物流追踪详细", openOrder, hwnd(), "sta_logistic_post_way_info",
                                       json::value(orderId));
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CLogisticPostDetailWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  // Reads the trade id, not the order id used by OnHistory. A waybill row without an order yields
  // 0 and gets the message instead of an empty detail window.
  int tradeId = row ? WholeIntAttr(row, L"data-TradeID", 0) : 0;
  if (tradeId <= 0) {
    ShowMessage(false, L"请选择需要查看的订单明细", hwnd());
    return true;
  }
  try {
    // The address of the local id is enough, because the modal call ends before the variable goes
    // out of scope.
    RunWindowModalByName("TradeDetailWindow", hwnd(), &tradeId, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}

QV_REGISTER_WINDOW(CLogisticPostDetailWindow);
