#pragma once
// "StockAllWindow" (总库存, a tab from 库 存, F9): every SKU's stock summed over the
// warehouses the user chooses, with its totals line, the class, brand and provider
// trees, the keyword and flag searches, the detail tabs and the row actions. No
// parameter, no result.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "stock/stock_all/stock_totals.h"

class CStockAllWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockAllWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Apply(const stock_all::ListChoice& choice);
  std::string ListKey(const std::string& key) const;
  void EnsureWarehouses();
  void RecomputeTotals(int kind);
  std::vector<int> CheckedWarehouses() const;

  bool OnClassTree(const htmlayout::dom::element& tree, void* params);
  bool OnBrandTree(const htmlayout::dom::element& tree, void* params);
  bool OnProviderTree(const htmlayout::dom::element& tree, void* params);
  bool OnSearchType(const htmlayout::dom::element& select, void* params);
  bool OnFlagSearch(const htmlayout::dom::element& select, void* params);
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  bool OnTabShown(const htmlayout::dom::element& tabs, void* params);
  bool OnSetFlag(const htmlayout::dom::element& select, void* params);
  void OnSearch();
  void OnSearchCancel();
  void OnRefresh();
  void OnChooseWarehouses();
  void OnFastPd();
  void OnTradeRecord();
  void OnStockInOutRecord();
  void OnPurchaseRecord();
  void OnSpecRemark();
  void OnFlagManager();
  void OnExport();
  void OnImportPrice();
  void BindDetail();

  htmlayout::dom::element list_;
  stock_all::StockTotalsFilter totals_;
  int activeTab_ = 2;
  int selectedSpec_ = 0;
};
