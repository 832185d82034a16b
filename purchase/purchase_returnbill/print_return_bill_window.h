#pragma once
// "PrintReturnBillWindow": the preview of the chosen purchase returns' bills, printed
// from the data it loaded when it opened.
#include <vector>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "services/bill_printer/return_bill_print.h"

class CPrintReturnBillWindow : public CBaseWindowT<std::vector<int>> {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnParams(std::vector<int>& ids) override;

 private:
  void OnPrintClick();
  void OnPrinterSetting();

  ReturnBillData data_;
  bool loaded_ = false;
};
