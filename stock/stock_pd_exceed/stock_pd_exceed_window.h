#pragma once
// "StockPdExceedWindow" (盈亏统计, a tab from 库 存 > 货品盘点): the lines of posted
// stocktaking sheets whose count differed from the book, with the totals of the filter
// (sheet number, goods, class, brand, warehouse, count dates). No parameter, no result.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CStockPdExceedWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockPdExceedWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnFilter();
  void OnChooseGoods();
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnExport();
  // The chosen tree option followed by every option under it; empty for "全部".
  std::vector<int> TreeChoice(const char* tree) const;

  htmlayout::dom::element list_;
  int goodsId_ = 0;
};

namespace stock_pd_exceed {
// What the filter fields hold; dates "YYYY-MM-DD".
struct ExceedFilterFields {
  std::wstring PdNO;
  int GoodsID = 0;
  int WarehouseID = 0;
  std::wstring BeginDate, EndDate;
  std::vector<int> ClassIDs, BrandIDs;
};
// Empty when the fields can be used; else the message that refuses them.
std::wstring Refusal(const ExceedFilterFields& f);
// The condition of the report and its totals: the number and the dates bound, ids
// written as integers. Call only after Refusal() came back empty.
db::SqlFilter ExceedFilter(const ExceedFilterFields& f);
}  // namespace stock_pd_exceed
