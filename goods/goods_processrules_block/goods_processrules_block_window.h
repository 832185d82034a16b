#pragma once
// "GoodsProcessRulesBlockWindow": the blocked processing rules (停用加工), run modally by
// the processing-rules window without a parameter. Lists the blocked rules with their
// products and materials and unblocks the first checked rule. Returns nothing.
#include "app/registry/window_classes.h"

class CGoodsProcessRulesBlockWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsProcessRulesBlockWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnUnblock();
  bool OnRuleClick(const htmlayout::dom::element& list, void* params);

  htmlayout::dom::element rules_, products_, materials_;
};
