#pragma once
// "TradeDrawbackQueryWindow" (订单补款查询): every compensation booked on orders with
// its order, customer, money bill and account, filtered by time, account, shops,
// salesmen, warehouses, reason, month and remark, with three sums and an export.
// Run modally without a parameter; returns nothing the caller uses.
#include <map>
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "db/sql/sql_filter.h"

namespace trade_drawback_query {

// The filter column as read from the page.
struct QueryForm {
  int account = -2;  // -1 all, -2 no choice
  std::vector<int> shops, warehouses, salesmen;
  std::wstring reason, month, remark;
  std::wstring begin, end;
  int timeKind = 0;  // 1 the bill's check time, else its creation time
};

// The filter of the list and the sums, every typed text bound: empty with `filter`
// set, or the refusal's message.
std::wstring BuildDrawbackFilter(const QueryForm& form, db::SqlFilter& filter);

// The amounts of bills still waiting and of every bill neither cancelled nor void;
// compensations without a bill count in neither. Database errors reach the caller.
struct DrawbackTotals {
  decimal waiting, valid;
};
DrawbackTotals ReadDrawbackTotals(const db::SqlFilter& filter);

// The export's cell text: user names for the operator and salesman (read once per
// converter; a failed read is told and the export goes on), 是/否 for 卖家补款 and the
// bill's status text.
class DrawbackExportCellText {
 public:
  // Reads the user names; false when the read failed (the names read so far stay).
  bool LoadUserNames();
  std::wstring operator()(const std::wstring& field, const std::wstring& value) const;

 private:
  std::map<int, std::wstring> users_;
};

}  // namespace trade_drawback_query

class CTradeDrawbackQueryWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeDrawbackQueryWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  trade_drawback_query::QueryForm ReadForm();
  void OnSearch();
  void OnExport();
  void OnCancel();
  // Hides or shows the filter column, leaving the list the whole width.
  void OnToggleFilter();
  void RefreshDrawbackTotals(const db::SqlFilter& filter);

  htmlayout::dom::element drawbackList_;
};
