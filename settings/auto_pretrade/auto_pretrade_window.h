#pragma once
// "AutoPreTradeConfigWindow": the rules that hold downloaded orders back as pre-orders
// (g_cfg_otherlist ListType 5) and the switch "Trade_bAutoToPreTrade". Run modally from
// 设  置 > 策略设置 > 预订单设置, no parameter; rules open "AutoPreTradeDetailWindow".
#include <string>

#include "app/registry/window_classes.h"

class CAutoPreTradeConfigWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The text a rule shows in the list.
  static std::wstring RuleText(int listNo, const std::wstring& value);

 private:
  void Reload();
  bool OnRowClick(const htmlayout::dom::element& row);
  bool OnRowDoubleClick(const htmlayout::dom::element& row);
  void OnNew();
  void OnModify();
  void OnDelete();
  void OnSwitch();
  void Edit(const htmlayout::dom::element& row);

  htmlayout::dom::element list_;
  bool loading_ = false;
};
