#pragma once
// "TradeQhOrderConfirmWindow": the verification desk of futures orders, a tab of the
// main window (订  单 > 期货订单 > 期货订单验货), without parameter or result. A worker
// scans an order number or a unique code, then every piece's code; the last code
// verifies the order on the server (optionally ships it and prints its waybill).
// Sounds and result lines are the shipping desks' shared pieces.
#include <string>
#include <unordered_map>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "services/shipping_desk/desk_sounds.h"
#include "services/shipping_desk/scan_result.h"

class CTradeQhOrderConfirmWindow : public CBaseWindow {
 public:
  CTradeQhOrderConfirmWindow() = default;
  ~CTradeQhOrderConfirmWindow() override;
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void OnScanTradeNo();
  void OnScanUcode();
  void OnShowUnscanned();
  void OnConfirm();
  void OnSplit();
  void FinishConfirm();

 private:
  // 0 refused, else the order to load.
  int FindScannedTrade(bool& byCode);
  bool LoadScannedTrade();
  void LoadGoods(int tradeId);
  void OnSwitchChanged(const htmlayout::dom::element& box);
  std::vector<htmlayout::dom::element> GoodsRows() const;
  // The row of a code while it is on the page; null once it has gone.
  htmlayout::dom::element RowOf(const std::wstring& code) const;
  void ForgetRows();
  int CountRows(const wchar_t* status) const;
  void FailOrder(const std::wstring& text, bool sound = true);
  void FailGoods(const std::wstring& text);
  // One attempt of the finish; database errors raise (the deadlock retry is the caller's).
  void FinishAttempt(int tradeId);
  bool StoreWaybillNo(int tradeId, int logisticId, const std::wstring& oldPostId);

  ShippingDesk::DeskSounds sounds_;
  std::wstring scanned_;
  int tradeId_ = 0;
  decimal pieces_;
  htmlayout::dom::element goodsList_;
  ShippingDesk::ScanResultLines results_;
  htmlayout::dom::element scanField_, scannedField_, tradeIdField_;
  // Kept with the rows so that a scan touches its own row and the count, not every row.
  std::unordered_map<std::wstring, htmlayout::dom::element> rowByCode_;
  int rowCount_ = 0, scannedRows_ = 0;
};
