#pragma once
// What the arrival-order list windows share: the filters of the main list (always a
// bound filter on the list statement, never typed text in statement text), the
// search by cause, the detail tabs bound when shown, the summary of the checked
// orders, flags, notes kept on the purchase order behind an arrival, and exports.
// Each window describes itself with an ArrivalListSetup and owns one ArrivalListDesk.
#include <functional>
#include <string>
#include <vector>

#include "app/common/change_outcome.h"
#include "db/decimal.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "purchase/common/list_desk_parts.h"

namespace arrival_list {

// How a search cause finds its orders.
enum class CauseKind {
  kIdsLike,   // ids of orders with a matching SKU, the text anywhere in the column
  kIdsExact,  // ids of orders with a SKU of exactly that text
  kLike,      // a column of the list statement holding the text (typed % and _ keep their meaning)
  kProvider,  // the provider select takes the search box's place
};

struct ArrivalCause {
  int value = 0;
  CauseKind kind = CauseKind::kLike;
  const char* source = nullptr;  // the id statement (kIds*) or the column (kLike)
};

struct ArrivalListSetup {
  // Where every filter starts (the review desk: orders awaiting review).
  db::SqlFilter fixed;
  std::vector<ArrivalCause> causes;
  // Where the class, provider and flag filters and the id-list causes start, when
  // it differs from the fixed clause (the query window's creator); the remark and
  // number causes keep the fixed clause alone.
  std::function<db::SqlFilter()> lead;
  // The query window: a tab of the stock-ins made from the clicked order, shown by
  // the body's stockin_mode while the order is (partly) in stock.
  bool stockinTab = false;
};
// Where the filters that follow the creator start.
db::SqlFilter LeadOf(const ArrivalListSetup& setup);

// The dates the class options compare with, as "YYYY-MM-DD".
struct ClassDates {
  std::wstring today, yesterday, monthStart;
  static ClassDates Now();
};
// The class filter: 0 all, -1..-4 by state (-5 in stock), -6 registered today, -7
// yesterday, -8 this month so far.
db::SqlFilter ClassFilter(const db::SqlFilter& fixed, int value, const ClassDates& dates);
// Orders of one provider; no provider chosen (0) matches none.
db::SqlFilter ProviderFilter(const db::SqlFilter& fixed, int providerId);
// Orders with one flag; 0 all.
db::SqlFilter FlagFilter(const db::SqlFilter& lead, int flagId);
using purchase_desk::SearchResult;
using purchase_desk::TypedPattern;
// Runs the cause's id statement when it has one (raises on a server error).
SearchResult SearchByCause(const ArrivalListSetup& setup, int cause, const std::wstring& trimmedText);

// The list statements as the user's rights allow (no-price variants where a price
// column is hidden by a body attribute of the page).
const char* MainListKey(const htmlayout::dom::element& body);
const char* DetailKey(const htmlayout::dom::element& body);
const char* SummaryKey(const htmlayout::dom::element& body);

// Export cells: the state texts of CurStatus and StockinStatus.
std::wstring StatusCellText(const std::wstring& field, const std::wstring& value);

// Rows ticked or highlighted, in list order.
std::vector<htmlayout::dom::element> CheckedRows(const htmlayout::dom::element& list);

// Review (SP_PURCHASE_AORDER_CHECK) and cancel (SP_AORDER_CANCEL) of one arrival, each
// in its transaction through GuardedChange: a lost reply is read back from the
// arrival's state and told. `refused` gets the procedure's refusal (nothing changed).
change_outcome::Told ReviewArrival(win::HWND owner, int orderId, int aorderId, int warehouseId,
                                   const decimal& otherFee, const decimal& totalFee, std::wstring& refused);
change_outcome::Told CancelArrival(win::HWND owner, int aorderId, std::wstring& refused);

// The handlers of the family, over the page elements of one window.
class ArrivalListDesk {
 public:
  void Attach(htmlayout::dom::element root, win::HWND owner, ArrivalListSetup setup);
  void Release();

  const ArrivalListSetup& setup() const { return setup_; }
  const htmlayout::dom::element& list() const { return list_; }
  int currentArrival() const { return arrivalId_; }
  int currentOrder() const { return orderId_; }

  // False when the list could not read the statement (it keeps its rows then).
  bool BindMain(const db::SqlFilter& filter);
  void BindFixed() { BindMain(setup_.fixed); }
  void OnCauseChanged();
  void OnProvider();
  bool OnClass(void* params);
  bool OnFlagFilter(void* params);
  void OnSearch();
  void OnSearchCancel();
  // A data row clicked: current ids, flag select, detail, log and note lists, summary.
  bool OnRowClick(void* params);
  bool OnTabExpanded(void* params);
  void OnSummary();
  void OnSetFlag();
  void OnFlagManager();
  void OnNewNote();
  void OnChangeNote();
  void ExportMain();
  void ExportList(const htmlayout::dom::element& list);
  void ClearDetailLists();

  htmlayout::dom::element detail_, log_, notes_, summary_, stockins_, flag_;

 private:
  void Tell(const std::wstring& text) const;
  htmlayout::dom::element root_, list_, body_;
  win::HWND owner_ = nullptr;
  ArrivalListSetup setup_;
  int arrivalId_ = 0;
  int orderId_ = 0;
};

}  // namespace arrival_list
