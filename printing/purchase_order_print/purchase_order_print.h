#pragma once
// Purchase orders printed as bills from their template (number n: 0 the base one, else
// the keys end in "-n"): the entry the purchase order query calls, the preview window
// "PurchaseOrderPrintWindow" (a PrintRequestRecord whose value is n; 1 once printed)
// and the print at once.
#include <string>
#include <vector>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "services/bill_printer/document_print.h"

// g_cfg_sys keys of template n: "<base>" for 0, "<base>-<n>" otherwise.
std::string PurchaseOrderTemplateKey(int n);
std::string PurchaseOrderSumRowKey(int n);

// The print kind of template n (its keys owned by the returned object).
struct PurchaseOrderPrintKind {
  explicit PurchaseOrderPrintKind(int n);
  PurchaseOrderPrintKind(const PurchaseOrderPrintKind&) = delete;
  PurchaseOrderPrintKind& operator=(const PurchaseOrderPrintKind&) = delete;
  std::string templateKey, sumRowKey;
  DocumentPrintKind kind;
};

// Preview (workstation switch "pruchase_stock_bprint_preview"; preview when unset) or
// print at once; true when the orders went to the printer.
bool PrintPurchaseOrders(win::HWND parent, int n, std::vector<int>& ids, const htmlayout::dom::element* list);

// Every order's header and goods lines ("SeqNO" from 1 per order); false after
// "信息加载失败，无法打印！".
bool LoadPurchaseOrdersForPrint(const std::vector<int>& ids, PrintDocumentMap& docs, PrintGoodsMap& goods);

// Prints the loaded orders; the "打印采购单" log rows are written only once the printer
// took the job. True when it did.
bool PrintPurchaseOrderBills(win::HWND owner, const std::vector<int>& ids, const PrintDocumentMap& docs,
                             const PrintGoodsMap& goods, int n);

// The picture size the last PrintPurchaseOrders read (millimetres as written).
const std::wstring& PurchaseOrderPictureSize();

class CPurchaseOrderPrintWindow : public CBaseWindowT<PrintRequestRecord> {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnParams(PrintRequestRecord& request) override;

 private:
  void OnPrint();
  void OnPrinterSetting();

  PrintDocumentMap docs_;
  PrintGoodsMap goods_;
  bool loaded_ = false;
};
