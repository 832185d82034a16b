#pragma once
// "StockLockWindow": the stock lock strategies with their execution state, the lines of
// the checked one, four searches, new, modify, delete and disable. A tab of
// 设  置 > 策略设置; no parameter. Strategies are edited in "StockLockDetailWindow".
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CStockLockWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockLockWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnRowClick();
  bool OnRowDoubleClick(const htmlayout::dom::element& row);
  void OnNew();
  void OnModify();
  void OnDelete();
  void OnSearch();
  void OnSearchCancel();
  void OnDisable();

  int CheckedLockId() const;
  void BindAll();
  bool PageBind(const char* key, const json::value& filter);

  htmlayout::dom::element list_;
  htmlayout::dom::element lines_;
};
