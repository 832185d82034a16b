#pragma once
// "GoodsSpecSelectForRemarkWindow": picks SKUs with counts and builds the order-remark
// text that names them between the system settings' markers, for the clipboard (main
// menu "货品管理" > "货品备注拼接", a dialog). Takes no parameter and returns nothing.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

namespace goods_remark {

struct Markers {
  std::wstring begin, end, numEnd;  // before the code, after it, after the count
};
struct Line {
  std::wstring code, count;
};
// Text that replaces a remark the markers cannot carry or that is too long.
inline constexpr wchar_t kNoMarkers[] =
    L"系统设置中的备注商家编码前缀或后缀为空，订单备注中的货品不会被识别，请先在系统设置中填写";
inline constexpr wchar_t kTooLong[] = L"拼接内容过长，请勿选择过多货品";
inline constexpr std::size_t kMaxRemark = 1024;

// begin + code + end + count + numEnd per line; kNoMarkers when begin or end is empty,
// kTooLong above kMaxRemark characters.
std::wstring BuildRemark(const Markers& m, const std::vector<Line>& lines);

// The list's filter: barcode join when searching barcodes, blocked goods and SKUs left
// out, the class and brand sub-trees from integers, the keyword a bound value.
struct Filters {
  std::vector<int> classIds, brandIds;  // {} all; {-1} none
  int searchType = 0;
  std::wstring keyword;
};
db::SqlFilter BuildFilter(const Filters& f);

}  // namespace goods_remark

class CGoodsSpecSelectForRemarkWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsSpecSelectForRemarkWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Bind();
  void Rebuild();
  void OnSearch();
  void OnReset();
  bool OnClass(const htmlayout::dom::element& he, void* params);
  bool OnBrand(const htmlayout::dom::element& he, void* params);
  void OnAdd();
  bool OnGoodsDoubleClick(const htmlayout::dom::element& he, void* params);
  void OnDelete();
  bool OnChosenDoubleClick(const htmlayout::dom::element& he, void* params);
  void OnClear();
  void OnApplyAll();
  bool OnCountChanged(const htmlayout::dom::element& he, void* params);
  void OnCopy();

  goods_remark::Markers markers_;
  goods_remark::Filters filters_;
  htmlayout::dom::element goods_, chosen_;
  htmlayout::dom::element lastCount_;  // the row whose count was edited last
};
