#pragma once
// "StockOutCheckOkWindow" (检验审核出库, modal): the lines of one stock-out with the stock
// of its warehouse; every piece is scanned or its count typed, and the window answers 1
// only when each line's inspected count equals its count. It writes nothing.
// Parameter: int* StockoutID. Result 1 (all agree) or 2.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"

class CStockOutCheckOkWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockOutCheckOkWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Load();
  void OnConfirm();
  void OnScan();
  bool OnCountFocus(const htmlayout::dom::element& he, void* params);
  void RefreshRows();
  void RefreshRow(const htmlayout::dom::element& row);
  void RefreshTotals();

  htmlayout::dom::element list_;
  int stockoutId_ = 0;
};

namespace stockout_check_ok {
// A cell's text as a count; empty or unreadable text counts as 0.
decimal CountOf(const std::wstring& text);
// The row colour for an inspected count against the count to ship.
const wchar_t* InspectionColour(const decimal& toShip, const decimal& inspected);
}  // namespace stockout_check_ok
