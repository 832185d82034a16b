#pragma once
// "SellbackStockInBatchWindow" (按批次审核, modal, no parameter): the goods of the returns
// of one batch awaiting their stock-in review, counted again by scanning or by hand, then
// every return's stock-in reviewed in turn. Result 1 when the whole batch was reviewed.
#include "aftersales/common/sellback_scan.h"
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"

class CSellbackStockInBatchWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSellbackStockInBatchWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  bool AddCheckCount(int specId, const decimal& count);

 private:
  void OnSave();
  bool Review();
  void OnLoadBatch();
  void OnScan();
  void OnCopyExpected();
  void OnPackFlag();
  void FocusScan();

  bool packFlag_ = true;
  htmlayout::dom::element list_;
  sellback_scan::Sound success_{L"success.wav"};
  sellback_scan::Sound fail_{L"fail.wav"};
  bool inBounds_ = true;
};
