/*
 * Declares a window that takes creation and events through the CEmbeddedWindow overrides and
 * spreads the events over private handlers. The handlers work on shared members: the list element,
 * the current choice, and the ids of warehouse, goods and SKU. Those that return bool take the
 * element and the event's parameters, while the plain commands take nothing and have to find their
 * input in that state or on the page.
 */
#pragma once
// "StockWarehouseWindow" (分仓库存, a tab from 库 存, F10): the stock of one warehouse
// with its trees, searches, filter panel, totals line, detail tabs, row actions and
// edits. No parameter, no result.
#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "stock/common/tree_dropdown.h"
#include "stock/stock_warehouse/warehouse_edits.h"
#include "stock/stock_warehouse/warehouse_filters.h"

class CStockWarehouseWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockWarehouseWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Apply(const stock_warehouse::Choice& choice);
  bool CostHidden() const;
  std::string ListKey(const std::string& key) const;
  void ShowTotals();
  std::vector<int> MarkedSpecIds() const;

  bool OnWarehouse(const htmlayout::dom::element& select, void* params);
  bool OnClassTree(const htmlayout::dom::element& tree, void* params);
  bool OnBrandTree(const htmlayout::dom::element& tree, void* params);
  bool OnProviderTree(const htmlayout::dom::element& tree, void* params);
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  bool OnTabShown(const htmlayout::dom::element& tabs, void* params);
  void OnSearch();
  void OnShowAll();
  void OnSort();
  void OnReset();
  void OnFastPd();
  void OnTradeRecord();
  void OnStockInOutRecord();
  void OnPurchaseRecord();
  void OnPurchaseOnway();
  void OnSpecRemark();
  void OnAlarmCount();
  void OnCapacityCount();
  // `which` is the same enum that WriteStockLimit turns into a column, AlarmCount or
  // Capacitycount.
  bool WriteLimit(const std::vector<int>& ids, stock_warehouse::StockLimit which, long long value, const wchar_t* done,
                  const wchar_t* failed);
  void OnDeleteStock();
  void OnPeriodDetail();
  void OnApplyPriceCost();
  void OnExport();
  void OnImportPrice();
  void BindDetail();

  htmlayout::dom::element list_;
  // One Choice carries both the list's key and values and the totals' statement and filter, so
  // replacing it whole keeps the two on the same condition.
  stock_warehouse::Choice shown_;
  // Starts at 0, which ApplyPriceCost refuses as a source because it takes ids from 1 up.
  int warehouse_ = 0;
  int activeTab_ = 1;
  int goodsId_ = 0;
  int specId_ = 0;
  stock_common::TreeDropDown classes_, brands_;
};
