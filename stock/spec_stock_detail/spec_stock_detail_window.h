#pragma once
// "SpecStockinDetailWindow" / "SpecStockoutDetailWindow": the checked stock-in or
// stock-out lines of one SKU, run modally with the address of a StockMovementParams
// (SKU, warehouse or all, period); a double click opens the row's document.
#include "app/registry/window_classes.h"
#include "stock/common/stock_movement.h"

class CSpecStockDetailWindow : public CBaseWindow {
 public:
  ~CSpecStockDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  explicit CSpecStockDetailWindow(bool stockout) : stockout_(stockout) {}

 private:
  bool OnDoubleClick(const htmlayout::dom::element& list, void* params);
  bool stockout_;
};

class CSpecStockinDetailWindow : public CSpecStockDetailWindow {
 public:
  static const WindowClassRegistration& Registration();
  CSpecStockinDetailWindow() : CSpecStockDetailWindow(false) {}
};

class CSpecStockoutDetailWindow : public CSpecStockDetailWindow {
 public:
  static const WindowClassRegistration& Registration();
  CSpecStockoutDetailWindow() : CSpecStockDetailWindow(true) {}
};
