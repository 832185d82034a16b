/*
 * Shows a paged list of unique codes and acts on its checked rows. Startup, search, cancel and the
 * state choice each build a condition and hand it to Fill, which binds the list anew. A row click
 * sends that row's code to the log element, which OnCreate has attached beforehand. Invalidation
 * and opening the order read what they need from attributes of the rows, so the page must keep
 * supplying data-UCode, data-Status and data-TradeID.
 */
#include "orders/trade_qh_ucode/trade_qh_ucode_window.h"

#include <exception>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "services/trade_utils/futures_ucodes.h"

using htmlayout::dom::element;

namespace {

constexpr char kUcodeAllKey[] = "trade_qh_ucode_all";
constexpr char kUcodeLogKey[] = "trade_qh_ucode_log";

}  // namespace

CTradeQhUcodeWindow::~CTradeQhUcodeWindow() {
  list_ = element();
  log_ = element();
}

const WindowClassRegistration& CTradeQhUcodeWindow::Registration() {
  static const WindowClassRegistration r{"TradeQhUcodeWindow", "CTradeQhUcodeWindow",
                                         L"trade/trade_qh/trade_qh_ucode.html", L"期货唯一码管理", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

void CTradeQhUcodeWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#ucode_list");
  log_ = FindCtrl(this, "#ucode_log");
  // An empty filter sets no condition of its own, so the window opens on the unfiltered list. The
  // log is merely attached here and gets its code on a row click.
  Fill(db::SqlFilter());
  if (log_) log_.xcall("attach", {json::value(kUcodeLogKey)});
}

bool CTradeQhUcodeWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeQhUcodeWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnCancelSearch),
      QV_CLICK("#ucode_list > tr:not(.header)", &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#ucode_status", SELECT_SELECTION_CHANGED, &W::OnStatusChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_ucode_disable", BUTTON_CLICK, &W::OnInvalidate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_ucode_disable", MENU_ITEM_CLICK, &W::OnInvalidate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_ucode_tradedetail", MENU_ITEM_CLICK, &W::OnOpenOrder),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Each call passes one complete condition, so a search and a state choice replace one another and
// are not combined.
void CTradeQhUcodeWindow::Fill(const db::SqlFilter& condition) {
  if (list_) list_.xcall("page_bind", {json::value(kUcodeAllKey), condition.ToValue()});
}

// Gives a null element when there is no list or no checked row; callers test for it. With several
// rows checked, the first in page order is taken.
element CTradeQhUcodeWindow::FirstSelected() const {
  return list_ ? list_.find_first(L"tr:checked") : element();
}

void CTradeQhUcodeWindow::OnSearch() {
  const std::wstring text = GetCtrlText(this, "#search_item");
  // Blank text leaves the current list as it is; going back to the full list is the job of the
  // cancel button.
  if (Trim(text).empty()) return;
  Fill(TradeUtils::UcodeSearchCondition(GetCtrlInt(this, "#search_cause", 0), text));
}

void CTradeQhUcodeWindow::OnCancelSearch() { Fill(db::SqlFilter()); }

// The clicked element is ignored: the log follows the first checked row, the same one OnOpenOrder
// uses.
bool CTradeQhUcodeWindow::OnRowClick(const element&) {
  const element row = FirstSelected();
  if (row && log_) log_.xcall("bind", {json::value(kUcodeLogKey), json::value(row.get_attribute(L"data-UCode", L""))});
  return false;
}

void CTradeQhUcodeWindow::OnStatusChanged() {
  const element tree = FindCtrl(this, "#ucode_status");
  const element option = tree ? tree.find_first(L"option:current") : element();
  // Without a current option the state is -1, while an option lacking a value attribute gives 0;
  // an option with value 2 gives 2.
  const int state = option ? option.get_attribute_int(L"value", 0) : -1;
  Fill(TradeUtils::UcodeStateCondition(state));
}

void CTradeQhUcodeWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CTradeQhUcodeWindow::OnInvalidate() {
  try {
    std::vector<TradeUtils::ListedUcode> rows;
    if (list_)
      for (unsigned i = 0; i < list_.children_count(); ++i) {
        const element r = list_.child(i);
        // The attribute test keeps out children that are not code rows, such as a header. Unlike
        // FirstSelected, this loop gathers all checked rows.
        if (!r.get_attribute(L"data-UCode") || !r.get_state(htmlayout::STATE_CHECKED)) continue;
        rows.push_back({r.get_attribute(L"data-UCode", L""), r.get_attribute(L"data-Status", L"")});
      }
    // Also called with an empty vector when nothing is checked; the text shown to the user comes
    // from the result in either case. The list is refreshed on success alone.
    const TradeUtils::UcodeWrite w = TradeUtils::InvalidateUcodes(rows);
    if (w.ok && list_) list_.xcall("refresh", {});
    ShowMessage(false, w.message, hwnd());
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CTradeQhUcodeWindow::OnOpenOrder() {
  try {
    const element row = FirstSelected();
    if (!row) return;
    // A missing data-TradeID reads as 0 and ends in the same message as a negative number.
    int tradeId = row.get_attribute_int(L"data-TradeID", 0);
    if (tradeId <= 0) {
      ShowMessage(false, L"无效的订单！", hwnd());
      return;
    }
    // The dialog receives the address of a local, so the call has to stay modal: tradeId must live
    // until the dialog is done with it.
    RunWindowModalByName("TradeDetailWindow", hwnd(), &tradeId, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

QV_REGISTER_WINDOW(CTradeQhUcodeWindow);
