#pragma once
// "OuterSysTradePushWindow" (订单推送): completed orders whose warehouse an outer-system
// interface serves, waiting for their push or after a failed one. Keyword searches,
// quick-filter trees and the condition panel each bind the order list anew; the
// context menu pushes the first checked order through the server's outer command or
// marks it as pushed by hand. A tab of the main window; takes no parameter.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

namespace db {
class SqlFilter;
}

class COuterSysTradePushWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~COuterSysTradePushWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  // True when the list took the statement.
  bool BindList(const char* key, const json::value& value = json::value());

  void OnSearch();
  void OnSearchCancel();
  void OnExport();
  bool OnTimeFilter(const htmlayout::dom::element& he, void* params);
  bool OnTypeFilter(const htmlayout::dom::element& he, void* params);
  bool OnShopFilter(const htmlayout::dom::element& he, void* params);
  bool OnStatusFilter(const htmlayout::dom::element& he, void* params);
  bool OnTradeRowClick(const htmlayout::dom::element& he, void* params);
  bool OnTradeRowDoubleClick(const htmlayout::dom::element& he, void* params);
  void OnPushTrade();
  void OnSetPushSucceeded();

  // The condition panel (trade_push_condition.cpp).
  void OnConditionFilter();
  void OnConditionReset();
  bool OnRemarkChoiceChanged(const htmlayout::dom::element& he, void* params);
  // Builds the panel's condition; false when it stopped (a message was shown or both
  // lists were emptied) and nothing may be bound.
  bool BuildCondition(db::SqlFilter& filter);
  void ClearLists();

  // The order of the first checked row, 0 when none is checked (the caller has said so).
  int FirstCheckedTradeId();

  htmlayout::dom::element tradeList_;
  htmlayout::dom::element goodsList_;
};
