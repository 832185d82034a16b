/*
 * Shows a site's consumers in a paged list and hands the double-clicked one back to the caller.
 * The caller's map carries data both ways: Site() reads the site from it, and OnPick writes the
 * chosen id into it before closing. The first load, a search and its cancelling all rebind the
 * list under one key with a filter that starts from the site, so map_ has to be set before the
 * first bind.
 */
#include "orders/trade_hg_customer_select/trade_hg_customer_select_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "orders/common/hg_filters.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

constexpr const char* kPickerListKey = "trade_hg_customer_select";

}  // namespace

const WindowClassRegistration& CTradeHgCustomerSelectWindow::Registration() {
  static const WindowClassRegistration r{"TradeHgCustomerSelectWindow",
                                         "CTradeHgCustomerSelectWindow",
                                         L"trade/trade_hg/trade_hg_customer_select.html",
                                         L"选择关联消费者",
                                         1000,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CTradeHgCustomerSelectWindow::~CTradeHgCustomerSelectWindow() {
  list_ = element();
}

void CTradeHgCustomerSelectWindow::OnCreate(void* param) {
  if (!param) {
    Say(L"无效的传入参数!");
    return CloseWithResult(this, 2);
  }
  // The map is borrowed, not copied or freed here, so it must outlive the window. Setting it after
  // OnSearchCancel would load the first page with Site() still at -1.
  map_ = static_cast<json::value*>(param);
  list_ = FindCtrl(this, "#customer_list");
  OnSearchCancel();
}

bool CTradeHgCustomerSelectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeHgCustomerSelectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_list", TABLE_ROW_DBL_CLICK, &W::OnPick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      {},
  };
  // Events that no entry handles go on to the base class, and the empty last entry ends the table.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// A missing map or a value that is not an integer gives -1, while 0 is passed on as a site of its
// own.
int CTradeHgCustomerSelectWindow::Site() const {
  if (!map_) return -1;
  const json::value v = map_->get_item("orderfrom");
  return v.is_int() ? v.get(0) : -1;
}

void CTradeHgCustomerSelectWindow::Say(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
  win::SetFocus(hwnd());
}

// A search stays within the caller's site: the order can only take a consumer of it.
void CTradeHgCustomerSelectWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_text", L""));
  if (text.empty()) return Say(L"请输入要搜索的关键字!");
  db::SqlFilter f = trade_hg::SiteFilter(Site());
  const db::SqlFilter search = trade_hg::CustomerSearch(GetCtrlInt(this, "#search_style", 0), text);
  // The condition and its values are added together so that each placeholder keeps its value. An
  // empty search filter leaves just the site's condition.
  if (!search.empty()) f.Add(search.text(), search.values());
  if (list_) list_.xcall("page_bind", {json::value(kPickerListKey), f.ToValue()});
}

void CTradeHgCustomerSelectWindow::OnSearchCancel() {
  if (list_) list_.xcall("page_bind", {json::value(kPickerListKey), trade_hg::SiteFilter(Site()).ToValue()});
}

bool CTradeHgCustomerSelectWindow::OnPick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!row || row.tag() != L"tr") {
    Say(L"选择的消费者无效,请重新选择!");
    return true;
  }
  // Written before the close, since the caller looks for the id once the modal run returns 1.
  if (map_) map_->set_item("recid", json::value(row.get_attribute_int(L"rec_id", 0)));
  CloseWithResult(this, 1);
  return true;
}

QV_REGISTER_WINDOW(CTradeHgCustomerSelectWindow);
