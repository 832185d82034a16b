// The stocktaking sheet search window: list, searches, filters, lines and cancel.
#include "stock/stock_pd_search/stock_pd_search_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/guarded_run.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/money_utils/money_lists.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"
#include "stock/common/stocktaking.h"
#include "widgets/db_list/page_bind.h"

using htmlayout::dom::element;
using stock_documents_list::DoubledBackslashes;
using stock_lines::Tell;

namespace {
// Bound without a value, it also serves as the way back from a search, a state or a flag filter.
constexpr char kAllSheets[] = "stock_pd__pdlist_all";
}  // namespace

namespace stock_pd_search {
// Turns the chosen search field and the keyword into a statement key and a LIKE pattern. Fields 1
// to 5 match anywhere, so "A1" becomes "%A1%"; fields 6 and 7, barcode and goods number, match
// from the start and give "A1%".
SearchBinding SearchFor(int field, const std::wstring& keyword) {
  // Indexed by the field number, with a null at 0 to keep the two aligned. The order has to agree
  // with the option values of #sel_search_cause.
  static const char* const kKeys[] = {
      nullptr,
      "stock_pd__pdlist_by_pdno",
      "stock_pd__pdlist_by_summary",
      "stock_pd__pdlist_by_warehouse",
      "stock_pd__pdlist_by_creator",
      "stock_pd__pdlist_by_pder",
      "stock_pd__get_pdlist_by_SpecBarcode",
      "stock_pd__get_pdlist_by_GoodsNO",
  };
  // Keeps the index inside the table. The default result has a null key, on which OnSearch binds
  // nothing.
  if (field < 1 || field > 7) return {};
  // Typed "%" and "_" keep their pattern meaning; a backslash matches itself.
  const std::wstring kw = DoubledBackslashes(keyword);
  return {kKeys[field], field >= 6 ? kw + L"%" : L"%" + kw + L"%"};
}
}  // namespace stock_pd_search

const WindowClassRegistration& CStockPdSearchWindow::Registration() {
  static const WindowClassRegistration r{"StockPdSearchWindow", "CStockPdSearchWindow",
                                         L"Stock/stock_pd/stock_pd_search.html", L"盘点单查询", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CStockPdSearchWindow::~CStockPdSearchWindow() {
  list_ = element();
  notes_ = element();
}

// Both handles may stay empty when the page lacks the element, which is why the other methods test
// them before use.
void CStockPdSearchWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#pd_list");
  notes_ = FindCtrl(this, "#purchase_notelist");
}

bool CStockPdSearchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockPdSearchWindow;
  // Static, so it is built once and holds member pointers rather than anything of one window. The
  // empty entry closes the table. An event whose handler returns false still goes on to
  // CEmbeddedWindow.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#pd_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#pd_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_pd_status", SELECT_SELECTION_CHANGED, &W::OnStatusChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#pd_filter_flag", SELECT_SELECTION_CHANGED, &W::OnFlagFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#pd_list > tr", POPUP_REQUEST, &W::OnMenuRequest),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_cancel_pd", MENU_ITEM_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_new_fault", MENU_ITEM_CLICK, &W::OnNewFault),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_new_fault_rule li", MENU_ITEM_CLICK, &W::OnFaultFromRule),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_flag", SELECT_SELECTION_CHANGED, &W::OnSetFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnEditFlags),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Loads the list from a named statement and one value. A result map with a nonzero code is
// reported as a network error; a map without a code reads as 0 and so counts as success.
void CStockPdSearchWindow::Bind(const char* key, const json::value& value) {
  if (!list_) return;
  const json::value result = PageBind(list_, key, value);
  if (result.is_map() && result.get_item("code").get(0) != 0) Tell(hwnd(), stocktaking::kNetworkErrorText);
}

// Loads the notes of the clicked sheet and shows its flag in #sel_flag. A click that belongs to no
// row changes nothing and still counts as handled.
bool CStockPdSearchWindow::OnRowClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row) return true;
  if (notes_)
    notes_.xcall("bind", {json::value("stock_pd_note_list"), json::value(stock_documents_list::RowId(row))});
  SetCtrlInt(this, "#sel_flag", row.get_attribute_int(L"data-FlagID", 0));
  return true;
}

bool CStockPdSearchWindow::OnRowDoubleClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row) return true;
  MoneyUtils::OpenCommonDetailWindow(L"查看盘点单详情", {}, hwnd(), "stock_pd__get_pddetail",
                                     json::value(std::to_wstring(stock_documents_list::RowId(row))));
  return true;
}

void CStockPdSearchWindow::OnSearch() {
  const int field = GetCtrlInt(this, "#sel_search_cause", 0);
  const std::wstring keyword = Trim(GetCtrlText(this, "#edit_keyword", L""));
  if (keyword.empty()) {
    Tell(hwnd(), L"查询关键词不能为空");
    return;
  }
  const stock_pd_search::SearchBinding b = stock_pd_search::SearchFor(field, keyword);
  if (b.key) Bind(b.key, json::value(b.pattern));
}

void CStockPdSearchWindow::OnSearchCancel() { Bind(kAllSheets, json::value()); }

// -2 stands for all states, and it is also what an unreadable select gives. It cannot be -1,
// because that is the stored state of a cancelled sheet.
void CStockPdSearchWindow::OnStatusChosen() {
  const int status = GetCtrlInt(this, "#sel_pd_status", -2);
  if (status == -2)
    Bind(kAllSheets, json::value());
  else
    Bind("stock_pd__pdlist_by_status", json::value(status));
}

// Calls page_bind itself instead of going through Bind, so that a failure is reported as a failed
// filter. Flag 0 means no filter and lists the sheets without passing a value.
void CStockPdSearchWindow::OnFlagFilter() {
  const int flag = GetCtrlInt(this, "#pd_filter_flag", 0);
  if (!list_) return;
  json::value result;
  if (flag != 0)
    list_.xcall("page_bind", {json::value("stock_pd__tree_filter_by_flag"), json::value(flag)}, &result);
  else
    list_.xcall("page_bind", {json::value(kAllSheets)}, &result);
  if (result.is_map() && result.get_item("code").get(0) != 0) Tell(hwnd(), L"过滤失败！");
}

// Sets the cancel item just before the context menu appears: it is enabled when the first selected
// row shows 未盘点. Requests for other menus are left alone. It returns false in either case, so the
// request goes on to the base class and the menu can open.
bool CStockPdSearchWindow::OnMenuRequest(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  if (!p || !p->he || p->he.get_attribute(L"id", L"") != L"pd_list_menu") return false;
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  const bool open = !rows.empty() && GetElemText(rows.front(), "[field='Status']") == L"未盘点";
  stock_lines::EnableMenuItem(p->he, L"#mnu_cancel_pd", open);
  return false;
}

// Cancels the first selected sheet only. The menu item was enabled from the text shown in the
// list, which may be out of date, so the sheet can turn out to be counted by now and that outcome
// has its own message.
void CStockPdSearchWindow::OnCancel() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择盘点单");
    return;
  }
  const int id = stock_documents_list::RowId(rows.front());
  stocktaking::CancelOutcome outcome = stocktaking::CancelOutcome::kCancelled;
  const db::GuardedResult r = db::GuardedChange(
      "stocktaking sheet cancel", [&] { outcome = stocktaking::CancelSheet(id); },
      [&] { return stocktaking::SheetState(id).rfind("-1|", 0) == 0; });
  // outcome is assigned only when CancelSheet returns. After a read-back it may still hold its
  // starting value, so it is not consulted then.
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack && outcome == stocktaking::CancelOutcome::kCounted)
    Tell(hwnd(), L"该盘点单已经完成");
  else
    stock_saves::TellSaveOutcome(hwnd(), r, r.readBack ? L"盘点单已取消" : L"",
                                 L"网络中断，盘点单未取消，已重新连接，请重试", stocktaking::kNetworkErrorText);
  // Reloads after success and failure alike, so the row shows the state now stored.
  if (list_) list_.xcall("refresh", {});
}

QV_REGISTER_WINDOW(CStockPdSearchWindow);
