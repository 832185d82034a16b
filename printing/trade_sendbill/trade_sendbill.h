#pragma once
// "PrintSendBillWindow" (发货单): every delivery note of a run before printing, with
// continuation pages, sorting bills and combination-pack sheets. Run modally by
// PrintSendBills with a SendBillPreviewRequest; 1 when the bills were printed.
#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "services/sendbill_print/send_bill_print.h"

class CPrintSendBillWindow : public CBaseWindowT<SendBillPreviewRequest> {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnParams(SendBillPreviewRequest& request) override;

 private:
  void OnPrint();
  void OnPrinterSetting();

  SendBillData data_;
};
