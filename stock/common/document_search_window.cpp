#include "stock/common/document_search_window.h"

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"

using htmlayout::dom::element;

CStockDocumentSearchWindow::~CStockDocumentSearchWindow() {
  list_ = element();
  detail_ = element();
  notes_ = element();
  log_ = element();
}

void CStockDocumentSearchWindow::OnCreate(void*) {
  list_ = FindCtrl(this, docs_.listSelector);
  detail_ = FindCtrl(this, docs_.linesSelector);
  notes_ = FindCtrl(this, "#trade_notelist");
  log_ = FindCtrl(this, "#log_detail");
  stock_documents_list::AttachLines(docs_, detail_);
}

bool CStockDocumentSearchWindow::OnRowClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (row) stock_documents_list::ShowDocument(docs_, detail_, log_, notes_, stock_documents_list::RowId(row));
  return true;
}

bool CStockDocumentSearchWindow::OnRowDoubleClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row) return true;
  int id = stock_documents_list::RowId(row);
  RunWindowModalByName(docs_.detailWindow, hwnd(), &id, nullptr);
  return true;
}

void CStockDocumentSearchWindow::OnSearchCancel() {
  if (list_) list_.xcall("page_bind", {json::value(docs_.listAll)});
}

bool CStockDocumentSearchWindow::OnTypeChosen(const element& select, void* prm) {
  stock_documents_list::BindTypeChoice(docs_, list_, select, prm);
  return true;
}

void CStockDocumentSearchWindow::OnChangeNote() { stock_documents_list::ChangeChosenNote(hwnd(), notes_, docs_.noteType); }

void CStockDocumentSearchWindow::OnExport() { stock_documents_list::ExportLines(hwnd(), detail_); }

void CStockDocumentSearchWindow::OnPrint() {
  stock_documents_list::PrintSelected(hwnd(), docs_, list_, GetCtrlBool(this, "#chk_print_preview", true));
}
