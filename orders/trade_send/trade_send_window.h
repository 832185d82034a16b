#pragma once
// "TradeSendWindow": the weigh-and-send desk, a tab of the main window (订单 >
// 称重发货), without parameter or result. An order or waybill number loads the
// order and its estimated weight; the weight comes from the scale (or is typed),
// the postage is priced once the weight is quiet, and confirming writes weight,
// packager, package and postage, then stocks out and sends as the settings ask.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "services/shipping_desk/desk_sounds.h"

// Plays weights digit by digit on its own thread, one weight after the other.
class WeightSpeaker {
 public:
  WeightSpeaker();
  ~WeightSpeaker();  // ends and joins the thread before the sounds go
  void Speak(int grams);
  // The sounds of one weight, slot numbers 0-9 and 10 for the point.
  static std::vector<int> Slots(int grams);

 private:
  void Run();
  CSoundPlayer digits_[11];
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<int> queue_;
  bool quit_ = false;
  std::thread thread_;
};

class CTradeSendWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  CTradeSendWindow();
  ~CTradeSendWindow() override;
  void OnCreate(void* param) override;
  void OnDestroy() override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
  bool OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;

  void ScanTrade();
  void ScanPackager();
  void ScanPackageBarcode();
  void ConfirmSend();
  void OnScaleReading(int grams);
  void OnWeighTick();
  void CalcPostage();
  void CalcEstimatedPostage();
  void ShowWeightDifference();
  void ShowScanResult(const std::wstring& text, bool ok);

  int CurrentOrder() const { return tradeId_; }

 private:
  void OnWeightEnter();
  void OnWeightFocus();
  void OnPackageChosen();
  void OnPackagerChosen();
  void OnResetCount();
  void OnAutoWeighting();
  void OnScaleSettings();
  void StoreLocal(const char* key, const char* selector);
  void ResetPackagerControls();
  void ClearOrder();
  void ShowPackager(int id);
  void ShowPackage(int id);
  void Fail(const std::wstring& text);  // fail sound, box, focus
  void FocusAfterError();
  void FocusLater(const char* selector);
  void ShowEstimate(const decimal& packageWeight);
  decimal PostageFor(const decimal& weightKg);

  ShippingDesk::DeskSound success_{L"success.wav"};
  ShippingDesk::DeskSound fail_{L"fail.wav"};
  WeightSpeaker* speaker_ = nullptr;
  int tradeId_ = 0;
  std::wstring scanned_;
  decimal goodsEstimate_;
  int lastScaleGrams_ = 0;
  int lastPricedGrams_ = 0;
  std::uint32_t lastChange_ = 0;
  std::uint32_t firstReading_ = 0;
  int shownPackager_ = 0;
  int shownPackage_ = 0;
  int packagerId_ = 0;
  std::wstring packagerNo_;
  bool autoWeighting_ = true;
  bool scanOnce_ = false;
  bool sendRequired_ = false;
  decimal sendDelay_;
  bool toleranceAlarm_ = false;
  bool autoSendArmed_ = false;
  int stockedOut_ = 0;
  bool autoStockout_ = false;
  bool packageBarcode_ = false;
  std::wstring clearCode_;
  decimal logisticLimit_;
  bool noAutoFocus_ = false;
  int scannedOrders_ = 0;
  std::map<std::wstring, int> checkProvinces_;
  bool fourDecimals_ = false;
  bool weighOnce_ = false;
  bool errorNoAlert_ = false;
  bool weightEditFocus_ = false;
  int matchType_ = 0;
  win::UINT timer_ = 0;
};
