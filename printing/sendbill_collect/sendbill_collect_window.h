#pragma once
// "SendBillCollectWindow" (配货汇总): the preview of a goods collect bill, run modally
// by the collect-bill entry with a PrintRequestRecord {order ids, the print centre's
// list}. Ends with 1 once the bill was printed and the orders numbered.
#include <string>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "services/bill_printer/document_print.h"
#include "services/collect_bill/collect_bill.h"

class CSendBillCollectWindow : public CBaseWindowT<PrintRequestRecord> {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnParams(PrintRequestRecord& request) override;

 private:
  void OnPrintClick();
  void OnPrinterSetting();
  void OnCancel();

  CollectGoodsRows rows_;
  std::wstring collectNo_;
};
