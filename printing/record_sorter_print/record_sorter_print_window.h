#pragma once
// "PrintRecordSorterWindow" (分拣单): the preview of a secondary-sorting batch's bill,
// run modally by PrintSortingBill with a SortingBillRequest. Reading the bill leaves
// the orders untouched; 打印 stores slots and number once printed and ends with 1.
#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "services/collect_bill/sorting_batch.h"

class CPrintRecordSorterWindow : public CBaseWindowT<SortingBillRequest> {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnParams(SortingBillRequest& request) override;

 private:
  void OnPrintClick();
  void OnPrinterSetting();
  void OnCancel();

  CollectGoodsRows rows_;
  bool loaded_ = false;
};
