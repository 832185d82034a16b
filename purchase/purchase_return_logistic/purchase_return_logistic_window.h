#pragma once
// "PurchaseReturnLogisticWindow" (修改物流): logistics company and freight of the
// returns of a PurchaseReturnLogisticParam; the caller's rows of the saved returns show
// the new company at once. Ends with 1 when saved, 2 when saving failed.
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "services/purchase_utils/purchase_params.h"

class CPurchaseReturnLogisticWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseReturnLogisticWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();
  PurchaseReturnLogisticParam param_;
};
