// The stock-out check window: lists, searches, correction, cancel and the batch check.
#include "stock/stockout_check/stockout_check_window.h"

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
constexpr char kUncheckedOutKey[] = "stock_io__stockoutlist0_all";
}  // namespace

const WindowClassRegistration& CStockOutCheckWindow::Registration() {
  static const WindowClassRegistration r{"StockOutCheckWindow", "CStockOutCheckWindow",
                                         L"Stock/stock_io/stockout_check.html", L"出库单审核", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CStockOutCheckWindow::~CStockOutCheckWindow() {
  list_ = element();
  detail_ = element();
}

void CStockOutCheckWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#stockout_list");
  detail_ = FindCtrl(this, "#stockout_detail");
  stock_documents_list::AttachLines(stock_documents_list::kStockouts, detail_);
}

bool CStockOutCheckWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockOutCheckWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockout_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_ok", BUTTON_CLICK, &W::OnCheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_stockout_cancel", BUTTON_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockout_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_check_ok", BUTTON_CLICK, &W::OnCheckAfterInspection),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

bool CStockOutCheckWindow::OnRowClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (row) stock_documents_list::BindLines(stock_documents_list::kStockouts, detail_, stock_documents_list::RowId(row));
  return true;
}

bool CStockOutCheckWindow::OnRowDoubleClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row) return true;
  int id = stock_documents_list::RowId(row);
  if (RunWindowModalByName("StockOutWindow", hwnd(), &id, nullptr) == 1 && list_)
    list_.xcall("page_bind", {json::value(kUncheckedOutKey)});
  return true;
}

void CStockOutCheckWindow::OnSearch() {
  stock_documents_list::SearchUnchecked(hwnd(), list_, stock_documents_list::kStockouts,
                                        GetCtrlInt(this, "#sel_search_cause", 0),
                                        Trim(GetCtrlText(this, "#edit_keyword", L"")));
}

void CStockOutCheckWindow::OnSearchCancel() {
  if (list_) list_.xcall("page_bind", {json::value(kUncheckedOutKey)});
}

void CStockOutCheckWindow::OnCancel() {
  stock_documents_list::CancelFirstSelected(hwnd(), list_, stock_documents_list::kStockouts);
}

void CStockOutCheckWindow::OnCheck() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择需要审核的出库单");
    return;
  }
  stock_documents_list::CheckDocuments(hwnd(), list_, rows, stock_documents_list::kStockouts);
}

void CStockOutCheckWindow::OnCheckAfterInspection() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择出库单");
    return;
  }
  int id = stock_documents_list::RowId(rows.front());
  if (RunWindowModalByName("StockOutCheckOkWindow", hwnd(), &id, nullptr) != 1) return;
  stock_documents_list::CheckDocuments(hwnd(), list_, {rows.front()}, stock_documents_list::kStockouts);
}

QV_REGISTER_WINDOW(CStockOutCheckWindow);
