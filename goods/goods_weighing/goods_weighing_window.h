#pragma once
// "GoodsWeighingWindow": weighing SKUs on the electronic scale (货品称重), a dialog from
// the main menu without a parameter or result. A scanned barcode picks the SKU, the
// scale fills the weight, "保存" or the same barcode again stores it with a log row.
#include <string>

#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"

class CGoodsWeighingWindow : public CBaseWindow {
 public:
  CGoodsWeighingWindow();
  static const WindowClassRegistration& Registration();
  ~CGoodsWeighingWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
  bool OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
  void OnDestroy() override;

 private:
  void Status(bool success, const std::wstring& text);
  void FocusBarcode();
  void ConnectAndSay();
  void OnBarcode();
  void OnScaleSettings();
  void OnSave();
  void OnReading(int grams);

  std::wstring barcode_;
  int specId_ = 0;
  int lastGrams_ = 0;
  CSoundPlayer success_, fail_;
};
