#pragma once
// What the dues ledgers share (待结算账款, 已结算账款, 应收应付汇总帐): the panel's
// counterpart, dates, direction and origin as one bound condition, kept for the totals
// row; the keyword searches; a due's receipts and payments, its offsets and its source
// document. Everything runs on the UI thread with its server session.
#include <optional>
#include <string>

#include "app/base/embedded_window.h"
#include "db/sql/sql_filter.h"
#include "money/common/money_list_frame.h"
#include "widgets/fields/order_filter_text.h"

namespace due_ledger {

// Refusals of a date pair: the pair's name ("开单时间", "结算时间") + these tails.
inline constexpr wchar_t kEndMissing[] = L"输入不完整:结束时间为空!";
inline constexpr wchar_t kBeginMissing[] = L"输入不完整:开始时间为空!";

// A date pair of the panel on `column`: nothing when both ends are empty, a bound
// range of whole days with both, else false with the refusal in `refusal`.
bool AddDates(OrderFilterWhere& w, const char* column, const wchar_t* pairName, const std::wstring& begin,
              const std::wstring& end, std::wstring& refusal);
// Direction 0 receivables (a total of 0 included), 1 payables, -1 both.
void AddDirection(OrderFilterWhere& w, int direction);
// Origin of the panel's 来源: 1 sales, 2 purchases (arrivals, purchase orders and
// purchase returns), 3 sales returns, 4 opening balances; -1 all.
void AddOrigin(OrderFilterWhere& w, int origin);

// The settlement term in days: digits only, at most 36500; none otherwise.
std::optional<int> ParseTermDays(const std::wstring& text);

// Which quick menu items a due of that type enables: 快捷付款 all but receivables,
// 快捷收款 all but payables.
struct QuickMenuStates {
  bool payable;
  bool receipt;
};
QuickMenuStates QuickMenuFor(const std::wstring& dueType);

}  // namespace due_ledger

// The dues ledgers' window: the list (`#tb_due_list` unless the keys say), the kept
// condition and the handlers the pages share.
class CDueLedgerFrame : public CEmbeddedWindow {
 public:
  struct Keys {
    const char* all;
    const char* filter;  // $WHERE$
    const char* sums;    // the db-info row, $WHERE$; null: none
    money_list::SearchKeys search;
    const char* listSelector = "#tb_due_list";
  };
  explicit CDueLedgerFrame(const Keys& keys) : keys_(keys) {}
  ~CDueLedgerFrame() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  const db::SqlFilter& LastFilterCondition() const { return condition_; }

 protected:
  // The filter's condition from the panel; none (after telling why) stops the filter.
  virtual std::optional<OrderFilterWhere> ReadFilter() = 0;
  // Whether kind "全部" also writes "全部" into the disabled name field.
  virtual bool KindAllShowsAll() const { return false; }
  // Runs once a filter's list is bound.
  virtual void OnFiltered() {}

  void Say(const std::wstring& text);
  void BindList(const char* key, const std::vector<json::value>& values = {});
  void ShowFilterTotals(const db::SqlFilter& condition);
  // Counterpart, then creation dates; false after telling why.
  bool ReadCounterpartAndDates(OrderFilterWhere& w);

  void OnFilter();
  void OnReset();
  void OnSearch();
  void OnShowAll();
  void OnCustomerTypeChanged();
  void OnPickCounterpart();
  void OnInOutDetail();
  void OnChargeDetail();
  bool OnRowDblClick(const htmlayout::dom::element& list, void* params);
  void OnLinkedOperation();
  void OnExport();
  bool OnRefreshTotals(const htmlayout::dom::element& button, void* params);

  const Keys keys_;
  htmlayout::dom::element list_;
  db::SqlFilter condition_;
};
