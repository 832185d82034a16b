#pragma once
// "SpecTransferWindow" (单品调拨): turns a quantity of one SKU on one of its positions
// into as much of another SKU on one of that SKU's positions, both in one warehouse.
// Run modally with a json::value map {SpecID (the SKU given up), WarehouseID}; ends
// with 1 after a conversion.
#include "app/registry/window_classes.h"
#include "platform/htmlayout/dom.h"

class CSpecTransferWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSpecTransferWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnOutPosition();
  void OnInPosition();
  void OnChooseInSpec();
  void OnTransfer();

  int OutSpecID = 0;
  int InSpecID = 0;
  int WarehouseID = 0;
  int OutPositionsID = 0;
  int InPositionsID = 0;
  htmlayout::dom::element outDetail_, inDetail_;
};
