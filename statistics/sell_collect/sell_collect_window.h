#pragma once
// "sell_collect" (销售汇总账): one row per SKU over the order lines the filter bar selects,
// paged by the server's SP_SALES_COLLECT_QUERY with the totals it leaves in the session;
// a double click lists the SKU's lines under the same scope (collect_detail).
#include <optional>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CSellCollectWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSellCollectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The last search's scope as the drill-down takes it (empty before the first search).
  const db::SqlFilter& DrillFilter() const { return drill_; }
  // The page's scope over g_trade_tradelist t and g_trade_goodslist tg: warehouses,
  // shops, the time of the chosen kind, status, the include switches, order type,
  // sources and flags. Nothing when a date or time is no valid value.
  std::optional<db::SqlFilter> ReadDrillFilter() const;

 private:
  void OnSearch();
  void OnReset();
  void OnExport();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  void RefreshTotals();

  db::SqlFilter drill_;
  htmlayout::dom::element list_;
  bool zeroCostProfit_ = false;
  bool shopRight_ = false;
};
