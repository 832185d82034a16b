#pragma once
// "GoodsSNCodeNewBatchWindow": creates a batch of SN codes for one SKU (货品SN码), run
// modally by the SN code list without a parameter. Result 1 once the server created
// the codes; a refused input or a failed call keeps the dialog open with its inputs.
#include "app/registry/window_classes.h"

class CGoodsSNCodeNewBatchWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsSNCodeNewBatchWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnPickSku();
  void OnSave();
  void OnCancel();

  htmlayout::dom::element form_;
};
