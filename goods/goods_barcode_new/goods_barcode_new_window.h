#pragma once
// "GoodsBarCodeNewWindow" (货品条码): adds a barcode to a SKU or pack (no parameter) or
// changes one row (parameter: address of an int holding its RecID). Result 1 after a
// save, 2 when a change finds nothing edited. Row, default barcode and edit-log row
// are written in one transaction.
#include <string>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/events.h"

class CGoodsBarCodeNewWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsBarCodeNewWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnMakeBarcode();
  void OnPickSpec();
  void OnPickFit();
  void OnSave();
  void OnCancel();
  void MarkChanged(const htmlayout::BEHAVIOR_EVENT_PARAMS& p);
  void BindPicked(const char* key, int id);
  bool CheckBarcode(int specId, const std::wstring& barcode);
  void Save(int specId, const std::wstring& barcode, int goodsCount);
  void Say(const std::wstring& text);
  void FocusBarcode();

  int recId_ = 0;
  htmlayout::dom::element form_;
  std::wstring loadedBarcode_;
};
