#pragma once
// The frame the money lists share (the check list, the account fund ledger and the
// lists built like them): the type tree and the filter panel give one condition, kept
// as a bound db::SqlFilter for the list and its sums; keyword searches bind what was
// typed; the panel's counterpart selector, a bill's detail and source document, the
// export; and the batch runner over the ticked bills (count question, optional reason,
// progress, one call and one money log row per bill, refused bills in an error list).
// Everything runs on the UI thread with its server session.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "db/sql/guarded_run.h"
#include "db/sql/sql_filter.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "services/money_utils/money_types.h"

namespace money_list {

inline constexpr wchar_t kDatesIncomplete[] = L"时间填写不完整!";

// A date pair of the filter panel, each end as "YYYY-MM-DD HH:MM:SS" and the end at
// 23:59:59 of its day; an end that is empty or no date is missing.
struct DatePair {
  std::string begin;
  std::string end;
  bool Complete() const { return !begin.empty() && !end.empty(); }
};
DatePair ReadDatePair(const std::wstring& begin, const std::wstring& end);
// " AND <column> BETWEEN ? AND ?" of a complete pair, both ends bound; nothing else.
void AddDatePair(OrderFilterWhere& w, const char* column, const DatePair& pair);
// The counterpart: kind -1 adds nothing; a name empty or "全部" the kind alone;
// otherwise the kind and the id the name resolves to. False, with the resolver's
// message in `refusal`, when it does not resolve.
bool AddCounterpart(OrderFilterWhere& w, int kind, const std::wstring& name, std::wstring& refusal);
// " AND <column>=?" with the value bound; -1 (全部) adds nothing.
void AddChoice(OrderFilterWhere& w, const char* column, int value);
// The direction by its option's caption ("收", "支"); empty or "全部" adds nothing.
void AddDirection(OrderFilterWhere& w, const std::wstring& caption);

// The four keyword searches of a list.
struct SearchKeys {
  const char* customerName;
  const char* inOutId;
  const char* summary;
  const char* money;
};
// What a search binds: a key and its values, a refusal, or neither (the list is
// emptied).
struct Search {
  const char* key = nullptr;
  std::vector<json::value> values;
  const wchar_t* refusal = nullptr;
};
// Style 1 counterpart name and 3 summary match the typed text anywhere, its "%" and
// "_" kept as wildcards; 2 the bill number as typed; 4 the amount, a plain number
// without minus ("无效的金额!" otherwise), against income or expense. Blank text is
// refused with "请输入搜索内容!".
Search SearchFor(const SearchKeys& keys, int style, const std::wstring& text);

// The texts of one batch action over the ticked bills.
struct BatchTexts {
  const wchar_t* noSelection;
  const wchar_t* questionHead;  // + N + questionTail
  const wchar_t* questionTail;
  const wchar_t* reasonTitle;  // null: no reason is asked
  const wchar_t* reasonHint;
  const wchar_t* errorTitle;
  const wchar_t* progressTitle;
  const wchar_t* logText;
  const wchar_t* success;
  // A single bill is asked about by its number: oneHead + id + oneTail (null: the count).
  const wchar_t* oneHead = nullptr;
  const wchar_t* oneTail = nullptr;
  const wchar_t* idHeader = L"收支单号";
  int billType = MoneyUtils::kBillInOut;
  // The log row's detail is the question asked, not logText.
  bool logQuestion = false;
};
// One bill: the service's answer (code 0 done).
using BillCall = std::function<MoneyUtils::MoneyResult(int billId, const std::wstring& reason)>;
// What becomes of the row of a bill that changed (removed, marked).
using RowDone = std::function<void(const htmlayout::dom::element& row)>;
// Runs the action on the ticked rows of `list` in list order; false when it stopped
// before the first call (nothing ticked, No, the reason prompt cancelled). A bill that
// changed but whose log row could not be written still gets `done` and is listed with
// the error; the success text shows only when nothing was listed.
// The list's pager is recounted once the progress window has closed; `afterLoop` then
// runs, before the outcome is told.
bool RunBatch(CBaseWindow* w, const htmlayout::dom::element& list, const BatchTexts& texts,
              const BillCall& call, const RowDone& done, const std::function<void()>& afterLoop = {});

// The bill number of a row (rec_id), 0 when missing.
int RowBillId(const htmlayout::dom::element& row);

// A remark appended to the ticked bills' summaries.
struct RemarkAppend {
  const wchar_t* bills;  // "收支单": the noun of the refusal and the question
  const wchar_t* head;   // the summary gets head + remark + tail
  const wchar_t* tail;
  const char* what;        // the change's name in the log
  const char* appendSql;   // :Append, then the bill id
  const char* logSql;      // :Operator, :LogDetail, then the bill id
};
// Nothing ticked is told; the count is confirmed and the remark asked. Then every
// ticked bill's summary and its log row ("追加备注:" + remark) are written in one
// transaction, whose result is returned; none when it stopped before writing.
std::optional<db::GuardedResult> AppendRemark(CBaseWindow* w, const htmlayout::dom::element& list,
                                              const RemarkAppend& a);

// What every money list's window does the same way; `w` tells a failure.
// Pages `list` (when there is one) through `key` with `values` bound.
// Binds the list's first page; gives what a failed bind tells the user (empty when it worked).
std::wstring BindList(const htmlayout::dom::element& list, const char* key, const std::vector<json::value>& values);
// The panel's counterpart kind changed: 全部 empties and locks the name, another kind
// loads its names, and the picker is open only for a kind it can pick.
void CounterpartKindChanged(CBaseWindow* w);
// Opens the source document of the first ticked row.
void OpenLinkedOperation(CBaseWindow* w, const htmlayout::dom::element& list);
// Exports the list as shown.
void ExportList(CBaseWindow* w, const htmlayout::dom::element& list);

}  // namespace money_list

// A money list window: the type tree, the filter panel, searches and the row actions.
// A list gives its keys, reads its own filter fields and adds its own actions.
class CMoneyListFrame : public CEmbeddedWindow {
 public:
  struct Keys {
    const char* all;
    const char* today;
    const char* yesterday;
    const char* month;
    const char* account;  // :AccountID
    const char* filter;   // $WHERE$
    const char* sums;     // the db-info row, $WHERE$
    money_list::SearchKeys search;
  };
  explicit CMoneyListFrame(const Keys& keys) : keys_(keys) {}
  ~CMoneyListFrame() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The condition of the list's current view, which its sums follow.
  const db::SqlFilter& Condition() const { return condition_; }

 protected:
  // A node of the list's own: true with the key to bind (null: none) and the new
  // condition; false leaves the list and the condition as they are.
  virtual bool OwnTreeNode(int /*value*/, const char*& /*key*/, db::SqlFilter& /*condition*/) { return false; }
  // The filter's condition from the panel; none (after telling why) stops the filter.
  virtual std::optional<OrderFilterWhere> ReadFilter() = 0;
  virtual void ResetFilter();
  virtual void ShowFilterTotals(const db::SqlFilter& condition);

  void BindList(const char* key, const std::vector<json::value>& values = {});
  void Say(const std::wstring& text);
  // The counterpart part of the panel, shared by every list's filter.
  bool ReadCounterpart(OrderFilterWhere& w);

  void OnShowAll();
  bool OnTreeSelectionChanged(const htmlayout::dom::element& tree, void* params);
  void OnFilter();
  void OnReset();
  void OnSearch();
  void OnCustomerTypeChanged();
  void OnPickCounterpart();
  void OnPickItem();
  void OnInOutDetail();
  bool OnRowDblClick(const htmlayout::dom::element& list, void* params);
  void OnLinkedOperation();
  void OnExport();

  const Keys keys_;
  htmlayout::dom::element list_;
  htmlayout::dom::element tree_;
  db::SqlFilter condition_;
};
