#pragma once
// "TradeFastWindow": the quick inspect-and-ship desk, a tab of the main window
// (订单 > 快速验货发货), without parameter or result. One scan of an order or waybill
// number checks the order, shows it for a last look, stocks it out for the scanned
// picker and, as the settings ask, sends it. No goods are scanned.
#include <string>

#include "app/registry/window_classes.h"
#include "services/shipping_desk/desk_sounds.h"

class CTradeFastWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void InspectAndShip();
  void ScanPicker();
  // The result line: blue with the success sound, or red with the fail sound and the
  // order field emptied and focused. No message box.
  void ShowScanResult(const std::wstring& text, bool ok);

 private:
  void OnResetCount();
  void OnScanPickerAfter();
  void FocusLater(const char* selector);
  void Ship(int tradeId, bool stockedOut, bool sent, bool invoice);

  ShippingDesk::DeskSound success_{L"success.wav"};
  ShippingDesk::DeskSound fail_{L"fail.wav"};
  std::wstring scanned_;
  bool sendRequired_ = false;
  bool allowZeroExpress_ = false;
  int pickerId_ = 0;
  int scanPickerAfter_ = 0;
  int scannedOrders_ = 0;
};
