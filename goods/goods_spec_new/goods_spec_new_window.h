#pragma once
// "GoodsSpecNewWindow" (货品规格): creates, edits or shows one SKU. Run modally with a
// json::value map {GoodsID, SpecID (0: new), bMultiSpec, view}. Result 1 after a save;
// an edit that saved writes the goods' multi-SKU flag back into the map's bMultiSpec.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "goods/common/goods_picture.h"
#include "goods/goods_detail/goods_detail_window.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/value.h"

class CGoodsSpecNewWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsSpecNewWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void LoadSpec();
  void LoadDefaults();
  void OnSave();
  bool CheckInput();
  bool AskStopWithStock();
  void SaveInTransaction(const std::wstring& name);
  long long LastGoodsLogLine() const;
  void OnBlockUpChanged();
  void OnPicture();
  void OnCancel();
  void Say(const std::wstring& text, const char* focus = nullptr);
  void MarkChanged(const htmlayout::BEHAVIOR_EVENT_PARAMS& p);

  json::value* param_ = nullptr;
  int goodsId_ = 0;
  int specId_ = 0;
  long long savedLogLine_ = 0;  // the goods log line the last save wrote in its transaction
  int multiSpec_ = 0;
  bool multiSpecChanged_ = false;
  bool view_ = false;
  bool pictureChanged_ = false;
  bool settingBox_ = false;
  std::wstring loadedBarcode_;
  goods_common::PictureChoice picture_;
  htmlayout::dom::element form_;
  std::vector<goods_detail::LoadedValue> loaded_;
};
