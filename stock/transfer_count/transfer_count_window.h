#pragma once
// "TransferCountWindow" (调拨异常统计, a tab from 货品调拨): the goods lines of finished
// transfers whose counts did not match, filtered by number, goods, brand, class and
// the stock-in date; export and the order's detail on a double click.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

namespace transfer_count {
struct CountFilterFields {
  std::wstring TransferNO;
  int GoodsID = 0;  // a filter only above 0
  std::wstring BeginDate, EndDate;
  std::vector<int> ClassIDs, BrandIDs;  // the chosen node and every node below it
};
// "日期格式不正确:<text>" for a date that is not YYYY-MM-DD; empty when all is well.
std::wstring Refusal(const CountFilterFields& f);
db::SqlFilter CountFilter(const CountFilterFields& f);
}  // namespace transfer_count

class CTransferCountWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTransferCountWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  std::vector<int> TreeChoice(const char* tree) const;
  void Bind(const transfer_count::CountFilterFields& f);
  void OnSearch();
  void OnReset();
  void OnShowAll();
  void OnChooseGoods();
  void OnExport();
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);

  htmlayout::dom::element list_;
  int goodsId_ = 0;
};
