#pragma once
// "GoodsLackQueryWindow" (货品转仓查询): the goods-lack records by shop, warehouse and
// day, searched by goods number or platform order number.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CGoodsLackQueryWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsLackQueryWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  struct FilterInput {
    std::vector<int> shops, warehouses;  // none ticked: any
    std::wstring begin, end;             // either may be empty
  };
  static db::SqlFilter BuildFilter(const FilterInput& in);

 private:
  void OnSearch();
  void OnShowAll();
  void OnExport();
  void OnSort();
  void OnReset();
  // No page script marks the panel here: the window does, on its widgets' changes.
  bool OnPanelChanged(const htmlayout::dom::element& he, void* params);

  htmlayout::dom::element list_;
};
