#pragma once
// "OtherStockWindow" (外部库存) and "OtherStockSysWindow" (外部同步记录): what the outer
// system of an interface warehouse holds, and the stock changes its interface applied.
// Both list one warehouse with three searches and an export; the first can also ask the
// outer system for fresh figures.
#include "app/registry/window_classes.h"

class COtherStockWindowBase : public CBaseWindow {
 public:
  ~COtherStockWindowBase() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  // `prefix`: the statements' key prefix; `warehouseFirst`: the order of a search's values.
  COtherStockWindowBase(const char* prefix, bool warehouseFirst) : prefix_(prefix), warehouseFirst_(warehouseFirst) {}
  void ListAll();
  htmlayout::dom::element list_;
  int warehouse_ = 0;

 private:
  bool OnWarehouseChanged(const htmlayout::dom::element& he, void* params);
  void Search();
  void OnExport();
  const char* prefix_;
  bool warehouseFirst_;
};

class COtherStockWindow : public COtherStockWindowBase {
 public:
  static const WindowClassRegistration& Registration();
  COtherStockWindow() : COtherStockWindowBase("stock_other__get_goods_list", true) {}
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void RefreshOuterStock();
  void QueryOuterStockOfRow();
  void Query(const std::wstring* specBarcode);
};

class COtherStockSysWindow : public COtherStockWindowBase {
 public:
  static const WindowClassRegistration& Registration();
  COtherStockSysWindow() : COtherStockWindowBase("stock_other_sys__get_goods_list", false) {}
};
