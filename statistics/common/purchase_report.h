#pragma once
// The purchase reports (采购汇总账, 采购明细账): the purchase-order lines under one bound
// filter of goods, supplier, class, brand and a period of a date kind, with the totals
// of all matching lines read by the same filter value.
#include <optional>
#include <string>
#include <vector>

#include "db/sql/sql_filter.h"
#include "statistics/common/stock_report.h"

namespace sta_purchase {

struct Kind {
  bool ledger;  // one row per line with the check boxes, else per SKU
  const char* list;
  const char* statement;
  const char* drill;  // the window a double click runs
};
extern const Kind kCollect, kLedger;

// The date kind's condition: the order's expected arrival, creation or check, or an
// arrival document of the order created or checked in the period; none for other kinds.
// The export's warehouse cell: each id of the stored list read as an integer (0 when it
// is none) and named; ids that name no warehouse give no name.
std::wstring ExportWarehouses(const std::wstring& stored);
void AddDateKind(db::SqlFilter& f, int kind, const std::string& begin, const std::string& end);

}  // namespace sta_purchase

class CPurchaseReportWindow : public CStockFilterWindow {
 public:
  ~CPurchaseReportWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The filter bar as bound conditions; nothing when a date or time is no valid value.
  std::optional<db::SqlFilter> ReadFilter() const;
  const db::SqlFilter& LastFilter() const { return filter_; }

 protected:
  explicit CPurchaseReportWindow(const sta_purchase::Kind& kind) : kind_(kind) {}

 private:
  void OnSearch();
  void OnReset();
  void OnExport();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  void ShowTotals();

  const sta_purchase::Kind& kind_;
  htmlayout::dom::element list_;
  db::SqlFilter filter_;
};

namespace sta_purchase {
// Runs "goods_day_send_detail" over the purchase order of the event's row.
void OpenOrderLines(win::HWND owner, void* eventParams);
}  // namespace sta_purchase
