#pragma once
// "GoodsSpecAutoWindow" (生成规格): the SKUs of one goods from combinations of ticked spec
// options, run modally by the goods editor with a json::value map {GoodsID, SpecID 0,
// bMultiSpec}; result 1 after a save (also when every row was refused).
#include <string>

#include "app/registry/window_classes.h"

class CGoodsSpecAutoWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsSpecAutoWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnGenerate();
  void OnSave();
  void OnCancel();
  bool OnRowDoubleClick(const htmlayout::dom::element& he, void* params);
  // Whether the row may be saved; asks and tells as it goes. Raises on database errors.
  bool RowAccepted(const std::wstring& merchantCode, const std::wstring& specCode, const std::wstring& barcode);

  int goodsId_ = 0;
  int specId_ = 0;
  int multiSpec_ = 0;
  htmlayout::dom::element specs_;
};
