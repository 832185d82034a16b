#pragma once
// "TransferDetailWindow" (调拨单详情): one transfer order's head and goods lines, read
// only, with the lines' export. Run modally with the address of an int TransferID.
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CTransferDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnExport();
};
