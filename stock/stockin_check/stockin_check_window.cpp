// The stock-in check window: lists, searches, correction, cancel and the batch check.
#include "stock/stockin_check/stockin_check_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace {
constexpr char kCheckListAllKey[] = "stock_io__stockinlist0_all";
}  // namespace

namespace stockin_check {
std::wstring ContainsPattern(const std::wstring& keyword) {
  // LIKE takes a backslash as an escape for the next character, so it has to be doubled to be
  // matched as typed. An empty keyword gives "%%", which matches any text that is not NULL.
  return L"%" + stock_documents_list::DoubledBackslashes(keyword) + L"%";
}
}  // namespace stockin_check

const WindowClassRegistration& CStockInCheckWindow::Registration() {
  // Static because the function returns a reference, which must stay valid after the call.
  static const WindowClassRegistration r{"StockInCheckWindow", "CStockInCheckWindow",
                                         L"Stock/stock_io/stockin_check.html", L"入库单审核", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CStockInCheckWindow::~CStockInCheckWindow() {
  list_ = element();
  detail_ = element();
}

void CStockInCheckWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#stockin_list");
  detail_ = FindCtrl(this, "#stockin_detail");
  // Has to follow the lookup above, since it works on the element just stored in detail_.
  stock_documents_list::AttachStockinLines(detail_);
}

bool CStockInCheckWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockInCheckWindow;
  // Ties each control's event to a member function; the empty entry at the end closes the table.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockin_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockin_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_ok", BUTTON_CLICK, &W::OnCheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_stockin_cancel", BUTTON_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      {},
  };
  // The base class sees an event only when the table's dispatch returns false.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

bool CStockInCheckWindow::OnRowClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  // An event without a row changes nothing but still counts as handled, so it isn't passed on to
  // the base class.
  if (!row) return true;
  stock_documents_list::BindStockinLines(detail_, stock_documents_list::RowId(row));
  return true;
}

bool CStockInCheckWindow::OnRowDoubleClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row) return true;
  int id = stock_documents_list::RowId(row);
  // The id is passed by address, which works because the call is modal and the local outlives it.
  // Only a result of 1 reloads the list, and the reload uses the full list's key, so an earlier
  // search is not kept.
  if (RunWindowModalByName("StockInWindow", hwnd(), &id, nullptr) == 1 && list_)
    list_.xcall("page_bind", {json::value(kCheckListAllKey)});
  return true;
}

void CStockInCheckWindow::OnSearch() {
  // The search type falls back to 0 when the select yields no number, and the keyword loses its
  // outer blanks first.
  stock_documents_list::SearchUnchecked(hwnd(), list_, stock_documents_list::kStockins,
                                        GetCtrlInt(this, "#sel_search_cause", 0),
                                        Trim(GetCtrlText(this, "#edit_keyword", L"")));
}

void CStockInCheckWindow::OnSearchCancel() {
  // Binds the same key as the reload after a correction, so both return to the full list.
  if (list_) list_.xcall("page_bind", {json::value(kCheckListAllKey)});
}

void CStockInCheckWindow::OnCancel() { stock_documents_list::CancelFirstSelected(hwnd(), list_); }

void CStockInCheckWindow::OnCheck() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  // Stops before CheckDocuments, which therefore gets at least one row from here.
  if (rows.empty()) {
    Tell(hwnd(), L"请选择需要审核的入库单");
    return;
  }
  stock_documents_list::CheckDocuments(hwnd(), list_, rows, stock_documents_list::kStockins);
}

QV_REGISTER_WINDOW(CStockInCheckWindow);
