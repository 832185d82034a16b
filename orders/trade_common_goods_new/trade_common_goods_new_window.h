#pragma once
// "TradeCommonGoodsNewWindow" (编辑拆分策略): creates, changes and deletes the saved
// split schemes (g_cfg_tradegoodssplit with its SKU rows). Opened without a
// parameter; the opener ignores the result and reads its scheme list again.
#include "app/registry/window_classes.h"
#include "platform/htmlayout/dom.h"

namespace soci {
class row;
}

class CTradeCommonGoodsNewWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeCommonGoodsNewWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnLoad();
  void OnAddSpecs();
  void OnDeleteSpecs();
  void OnSave();
  void OnDelete();
  void ClearScheme();
  void AppendSchemeRow(const soci::row& r);
  void Say(const std::wstring& text);

  htmlayout::dom::element list_;
};
