#pragma once
// "StockOuterWindow" (委外仓库库存): for one outsourced warehouse, each SKU's system stock
// beside the outsourced warehouse's, the SKUs where they differ, one SKU's current
// outsourced stock, and a difference settled either way through a stock document.
// Opened as a tab from 其他库存管理 > 外部仓库库存; no parameter, no result.
#include "app/registry/window_classes.h"
#include "db/decimal.h"

class CStockOuterWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockOuterWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  struct CheckedRow {
    htmlayout::dom::element row;
    int specId = 0;
    std::wstring specBarcode;
    decimal systemStock, outerStock;
  };

  void Bind(const char* key);
  bool OnWarehouseChanged(const htmlayout::dom::element& he, void* params);
  void ListAll();
  void ListExceptions();
  void OnSearch();
  void OnExport();
  void OnQueryOuterStock();
  void OnAdjustSystemStock();
  void OnAdjustOuterStock();
  CheckedRow FirstChecked() const;
  // Moves the outsourced stock by `count` with a stock-in (else a stock-out) pushed to
  // the outer warehouse.
  void AdjustOuter(const CheckedRow& row, const decimal& count, bool byStockin);
  void Refresh();

  htmlayout::dom::element list_;
  int warehouse_ = 0;
};
