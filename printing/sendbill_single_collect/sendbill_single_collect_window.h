#pragma once
// "SendBillSingleCollectWindow" (分单汇总): the preview of the sorting bills of a set of
// orders, run modally with a PrintRequestRecord {order ids, the print centre's list}.
// Loading stores the orders' places in their groups; printing stores the groups'
// numbers and log lines. Ends with 1 once printed.
#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "services/bill_printer/document_print.h"
#include "services/collect_bill/collect_bill.h"

class CSendBillSingleCollectWindow : public CBaseWindowT<PrintRequestRecord> {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnParams(PrintRequestRecord& request) override;

 private:
  void OnPrintClick();
  void OnPrinterSetting();
  void OnCancel();

  SortingGroupMap groups_;
};
