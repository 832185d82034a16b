#pragma once
// "LimitDateTransferWindow" (有效期单品上架): puts stock of one SKU from the
// warehouse's temporary position onto one of its positions whose date matches the
// goods' date. Run modally with a json::value map {SpecID, WarehouseID}; ends with 1
// after a shelving.
#include "app/registry/window_classes.h"

class CLimitDateTransferWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnTargetChanged();
  void OnTransfer();
  void OnCancel();
  void Tell(const std::wstring& text);

  int SpecID = 0;
  int WarehouseID = 0;
  int target_ = 0;
};
