#pragma once
// "SetPrintStatusWindow": chooses the three print flags of orders (waybill, delivery
// note, invoice printed), all unchecked at start. Run modally with the caller's
// json::value map; on save the map gets bPrintExpress, bPrintSndBill and
// bPrintInvoice (0 or 1) and the run ends with 1. It writes nothing to the server.
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CSetPrintStatusWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();

  json::value* map_ = nullptr;  // the caller's
};
