#pragma once
// "TransferOutWindow" (调拨出库, a tab of the main window, no parameter): an approved
// transfer order counted out of its source warehouse by scanning, picking or taking
// over the ordered counts, and saved as a checked stock-out with the goods in transit.
#include "app/registry/window_classes.h"
#include "stock/common/transfer_scan.h"

class CTransferOutWindow : public CTransferScanWindow {
 public:
  static const WindowClassRegistration& Registration();
  CTransferOutWindow();

 protected:
  void OnSave() override;

 private:
  // False when a row's stock is short or cannot be read; the row is pink and the
  // user told.
  bool CheckRowStock(const htmlayout::dom::element& row, const TransferLine& line);
};
