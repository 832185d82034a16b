#pragma once
// "TransferInWindow" (调拨入库, a tab of the main window, no parameter): the goods of a
// transfer order taken out and not yet received, counted into the target warehouse in
// one receipt or several, each saved as a stock-in.
#include "app/registry/window_classes.h"
#include "stock/common/transfer_scan.h"

class CTransferInWindow : public CTransferScanWindow {
 public:
  static const WindowClassRegistration& Registration();
  CTransferInWindow();

 protected:
  void OnSave() override;
};
