#pragma once
// "GoodsPackageCountWindow" (包装统计, modal from 包装管理's 包装使用统计): how many shipped
// orders went out in each packaging material within a span of shipping dates, for
// chosen shops, warehouses and couriers, and the orders of one material.
#include <optional>
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

namespace goods_package_count {

// The choices of a filter run: dates as the user typed them, ids as integers.
struct Choices {
  std::wstring begin, end;
  std::vector<int> shops, warehouses, couriers;
};

// The span as bound values; nothing (with `refusal` set) when a date is empty or no
// real date.
std::optional<db::SqlFilter> DateSpan(const std::wstring& begin, const std::wstring& end, std::wstring& refusal);
// The ids of the choices, each list under its column prefix ("" or "t.").
void AddChoiceIds(db::SqlFilter& f, const Choices& c, const char* prefix);

}  // namespace goods_package_count

class CGoodsPackageCountWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsPackageCountWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnRowDoubleClick(const htmlayout::dom::element& he, void* params);
  void OnAll();
  void OnReset();
  void OnFilter();
  void OnExport();
  void SetDefaultDates();
  std::vector<int> Chosen(const char* selector) const;

  htmlayout::dom::element list_;
  bool all_ = false;
  // The ids of the last filter run; the orders of a material keep to them.
  goods_package_count::Choices last_;
};
