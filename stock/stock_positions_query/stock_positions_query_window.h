#pragma once
// "StockPositionsQueryWindow" (货品库位查询, a tab from 库 存): where goods lie in a
// warehouse. A barcode, name, merchant code or goods number gives one row for each
// position of each matching SKU, with its picture, the stock there and whether it is
// the SKU's default position. No parameter, no result.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_value.h"

class CStockPositionsQueryWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockPositionsQueryWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnReset();

  htmlayout::dom::element table_;
};

namespace stock_positions_query {
enum SearchType { kBarcode = 0, kGoodsName = 1, kSpecBarcode = 2, kGoodsNo = 3 };
struct Statement {
  std::string sql;
  db::SqlValues values;
};
// The search as a statement with the warehouse and the keyword bound; an unknown
// type searches the whole warehouse. A name search matches the words in order and
// keeps the typed "%" and "_" as wildcards.
Statement SearchStatement(int type, const std::wstring& keyword, int warehouseId);
}  // namespace stock_positions_query
