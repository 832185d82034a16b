#pragma once
// "StockPdNewWindow" (盘点开单, a tab from 库 存 > 货品盘点): builds a stocktaking sheet
// of one warehouse from a selection mode, a custom selection or SKUs chosen one by
// one; candidate sets of 500 rows or more are written on the server directly. No
// parameter, no result.
#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CStockPdNewWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockPdNewWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnWarehouseChanged();
  void OnWholeWarehouse();
  void OnIncrementalBySpec();
  void OnIncrementalByPosition();
  void OnToday();
  void OnUserDefined();
  void OnAddSpecs();
  void OnDelete();
  bool OnRowDoubleClick(const htmlayout::dom::element& row, void* params);
  void OnClear();
  void OnExport();
  void OnSave();

  bool DefaultPositionOnly() const;
  void FillList(const char* key, const json::value& value);
  // Lists the candidates below 500 rows; else, once confirmed, writes them as a sheet.
  void ListOrWriteCandidates(const db::SqlFilter& candidates, const char* listKey, const json::value& listValue);
  void ClearList();

  htmlayout::dom::element list_;
  int warehouse_ = 0;
};
