#pragma once
// The base of the stock-in and stock-out search windows: the document list with the
// lines, log and notes of the clicked document, the detail window of a double click,
// the type and cause filter, changing a note, the lines' export and printing. Each
// window keeps its own searches, its new note and its context menu.
#include "app/base/embedded_window.h"
#include "stock/common/stock_documents_list.h"

class CStockDocumentSearchWindow : public CEmbeddedWindow {
 public:
  ~CStockDocumentSearchWindow() override;
  void OnCreate(void* param) override;

 protected:
  explicit CStockDocumentSearchWindow(const stock_documents_list::DocumentSet& docs) : docs_(docs) {}

  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnSearchCancel();
  bool OnTypeChosen(const htmlayout::dom::element& select, void* params);
  void OnChangeNote();
  void OnExport();
  void OnPrint();

  const stock_documents_list::DocumentSet& docs_;
  htmlayout::dom::element list_;
  htmlayout::dom::element detail_;
  htmlayout::dom::element notes_;
  htmlayout::dom::element log_;
};
