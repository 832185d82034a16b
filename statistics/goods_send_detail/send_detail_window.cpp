/*
 * Shows a paged list of shipped orders with their totals beneath. OnCreate fills the select boxes
 * and reads whether shop and warehouse rights apply, then runs the first search. OnSearch turns
 * the controls, and the user's grants where rights apply, into a single filter; Bind gives that
 * filter to the list and then to the totals so that both speak of the same orders. A double click
 * opens the order of the row in a modal window.
 */
#include "statistics/goods_send_detail/send_detail_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/platform_order_list.h"
#include "orders/common/trade_menu_bodies.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_export/list_export.h"
#include "statistics/common/report_totals.h"
#include "statistics/common/shipment.h"
#include "widgets/db_list/page_bind.h"

using htmlayout::dom::element;

namespace {

// Shared by the handlers that load select boxes or grants. Binding, export and opening an order
// report the actual error text instead.
constexpr const wchar_t* kSendDetailNetworkError = L"网络错误，请重试";

// Pairs the totals statement with the page elements that receive its results. It takes the filter
// of the list, so the two statements must understand the same column aliases, such as t.SndTime.
void ShowSendTotals(const CBaseWindow* w, const db::SqlFilter& f) {
  sta_totals::RefreshTotals(w, "sta_send__bottom", f,
                            {{"#all_count", true}, {"#all_postage", false}, {"#all_trade_total", false}});
}

}  // namespace

const WindowClassRegistration& CSendDetailWindow::Registration() {
  static const WindowClassRegistration r{"SendDetailWindow",
                                         "CSendDetailWindow",
                                         L"statistic/sta_send/goods_send_detail.html",
                                         L"发货明细账",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CSendDetailWindow::~CSendDetailWindow() = default;

// Order matters: the list is looked up, the days are set and rightsLimited_ is read before
// OnSearch, which relies on all three.
void CSendDetailWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#list");
  SetCtrlText(this, "#snddate_begin", GetDateText(0));
  SetCtrlText(this, "#snddate_end", GetDateText(0));
  try {
    // A page without this element is tolerated, as are missing warehouse and shop boxes below:
    // each is bound only when found.
    if (const element p = FindCtrl(this, "#province"))
      p.xcall("bind_select", {json::value("common__get_all_province")});
    rightsLimited_ = BasicTools::GetSysConfigInt("statistic_bWarehouseShopRight") != 0;
    // Under limited rights the two boxes are bound to the rights-aware statements; otherwise this
    // code leaves them as the page set them up.
    if (rightsLimited_) {
      if (const element ware = FindCtrl(this, "#sel_warehouselist"))
        ware.xcall("bind_select", {json::value("common__get_warehousename_all_right")});
      if (const element shops = FindCtrl(this, "#sel_shoplist"))
        shops.xcall("bind_select", {json::value("common__get_shopname_right")});
    }
  } catch (const std::exception&) {
    ShowMessage(false, kSendDetailNetworkError, hwnd());
  }
  OnSearch();
}

bool CSendDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSendDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#province", SELECT_SELECTION_CHANGED, &W::OnProvince),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_see_tel", MENU_ITEM_CLICK, &W::OnSeeTel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Grants are read again on every search made under limited rights, so a change to them takes
// effect without reopening the window. If the read fails, the search stops before any query and
// the list stays as it is.
void CSendDetailWindow::OnSearch() {
  sta_ship::Grants grants;
  try {
    if (rightsLimited_) grants = sta_ship::ReadGrants();
  } catch (const std::exception&) {
    ShowMessage(false, kSendDetailNetworkError, hwnd());
    return;
  }
  // The three columns are the times a range can apply to: sending, weighing and payment. Their
  // order carries meaning for ShipmentFilter, so they should not be rearranged.
  Bind(sta_ship::ShipmentFilter(sta_ship::ReadShipmentBar(this), {"t.SndTime", "t.WeightTime", "t.PayTime"},
                                grants));
}

void CSendDetailWindow::OnShowAll() {
  Bind(db::SqlFilter());
}

// An empty failure text means the page was bound. On failure the method returns before the totals,
// which would otherwise describe a filter whose rows never arrived.
void CSendDetailWindow::Bind(const db::SqlFilter& filter) {
  if (list_) {
    const std::wstring failed = BindFailureText(PageBind(list_, "sta_send__senddetail_condition", filter.ToValue()));
    if (!failed.empty()) return ShowMessage(false, failed, hwnd());
  }
  ShowSendTotals(this, filter);
}

// Changes the fields only; neither the list nor the totals move until the next search. The boxes
// go back to 0, the range to the whole of today, and province and city to the text for none.
void CSendDetailWindow::OnReset() {
  for (const char* sel : {"#sel_shoplist", "#sel_warehouselist", "#sel_logisticlist"}) SetCtrlInt(this, sel, 0);
  const std::wstring today = GetNowText().substr(0, 10);
  SetCtrlText(this, "#snddate_begin", today);
  SetCtrlText(this, "#snddate_end", today);
  SetCtrlText(this, "#sndtime_begin", L"00:00:00");
  SetCtrlText(this, "#sndtime_end", L"23:59:59");
  SetCtrlText(this, "#province", L"无");
  SetCtrlText(this, "#city", L"无");
}

// Runs when another province is selected and refills the city box to suit; a failed load is
// reported and the window stays usable.
void CSendDetailWindow::OnProvince() {
  try {
    sta_ship::FillCities(this);
  } catch (const std::exception&) {
    ShowMessage(false, kSendDetailNetworkError, hwnd());
  }
}

void CSendDetailWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CSendDetailWindow::OnSeeTel() {
  TradeMenus::SeeTel(hwnd(), list_);
}

bool CSendDetailWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  // A missing row and a row without a rec_id both come out as 0 and meet the same message, so the
  // detail window is opened only with a positive id.
  int tradeId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (tradeId <= 0) {
    ShowMessage(false, L"请选择需要查看的订单明细", hwnd());
    return true;
  }
  try {
    // The window receives the address of a local variable; it stays valid because this modal call
    // does not return before the window closes.
    RunWindowModalByName("TradeDetailWindow", hwnd(), &tradeId, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}

QV_REGISTER_WINDOW(CSendDetailWindow);
