#pragma once
// "GoodsProviderNewWindow" (供货商详细): adds or edits one provider row of a SKU. Run
// modally with a json::value map {GoodsID, RecID (0: new), SpecName, SpecID,
// MultiSpec}; result 1 after a save. Row and log row are written together.
#include <vector>

#include "app/registry/window_classes.h"
#include "goods/goods_detail/goods_detail_window.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/value.h"

class CGoodsProviderNewWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsProviderNewWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnAddProvider();
  void OnCancel();
  void MarkChanged(const htmlayout::BEHAVIOR_EVENT_PARAMS& p);
  int goodsId_ = 0;
  int recId_ = 0;
  std::wstring specName_;
  htmlayout::dom::element form_;
  std::vector<goods_detail::LoadedValue> loaded_;
};
