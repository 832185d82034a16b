#pragma once
// What the two escrow bill lists share (the unreconciled bills and the query over all
// of them): the search box's five styles and the filter form, both bound, the customer
// picker, the order behind a bill, the export; and the batch over the ticked bills, in
// which each bill's service call and its success log row are one transaction.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "services/money_utils/money_types.h"

namespace money_agent {

struct SearchKeys {
  const char* customer;
  const char* tradeNo;
  const char* tradeNo2;
  const char* rcvTotal;
  const char* agentId;
};
// What a search binds: a key and its values, or a refusal; neither for a style that
// searches nothing.
struct Search {
  const char* key = nullptr;
  std::vector<json::value> values;
  const wchar_t* refusal = nullptr;
};
// 1 the customer's name or nick name from its start, typed "%", "_" and "\" taken
// literally and blanks matching anything; 2 and 3 the order or platform number
// anywhere, a typed "%" kept as a wildcard; 4 an amount (plain number) against the
// amount or the refund; 5 the bill number.
Search SearchFor(const SearchKeys& keys, int style, const std::wstring& text);

// The filter form as read from the page.
struct FilterForm {
  std::wstring customer;  // the caption of #sel_customer
  std::wstring tradeBegin, tradeEnd, chkBegin, chkEnd, sndBegin, sndEnd;
  int shop = -1;
  int account = -1;
  bool partlyReconciled = false;
  std::optional<int> status;  // the query's state choice
};
// The form's condition, every value bound and each range ending with its end day; the
// customer resolved to its id. Nothing, with the message in `refusal`, when a part is
// refused.
std::optional<db::SqlFilter> FilterCondition(const FilterForm& form, std::wstring& refusal);

// The texts of one batch action.
struct BatchTexts {
  const wchar_t* noSelection;
  const wchar_t* singleQuestion;   // null: no question
  const wchar_t* severalQuestion;  // + n + " 个担保交易对账单!"
  bool askReason;
  const wchar_t* progressTitle;
  const wchar_t* logPrefix;
  const wchar_t* failureSuffix;
  const wchar_t* success;
  const wchar_t* allFailed;
  const wchar_t* someFailed;
  int doneStatus;  // the bill's CurStatus once the action took it
};
// The service of one bill: (AgentID, operator, reason).
using BillCall =
    std::function<MoneyUtils::MoneyResult(int agentId, int operatorId, const std::wstring& reason)>;
enum class BatchOutcome { kStopped, kAllDone, kAllFailed, kSomeFailed };
// Runs the action over the ticked or selected rows of `list` in list order and tells
// the outcome (the caller refreshes the list unless stopped or all failed). A bill
// counts as done only when its change and its log row were committed together; an
// answer lost on the way is settled by reading the bill back, never by a second call.
BatchOutcome RunBatch(CBaseWindow* w, const htmlayout::dom::element& list, const BatchTexts& texts,
                      const BillCall& call);

}  // namespace money_agent

// An escrow bill list: the search box, the filter form, the customer picker, the
// order behind a bill and the export. A list gives its keys and its own state part.
class CMoneyAgentListFrame : public CEmbeddedWindow {
 public:
  struct Keys {
    const char* all;
    const char* filter;
    money_agent::SearchKeys search;
  };
  explicit CMoneyAgentListFrame(const Keys& keys) : keys_(keys) {}
  ~CMoneyAgentListFrame() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  // The form's own parts of a list.
  virtual void ReadOwnFilter(money_agent::FilterForm&) {}
  virtual void ResetOwnFilter() {}
  // After the list shows all bills again or a new filter.
  virtual void AfterBind() {}

  void Say(const std::wstring& text);
  void BindList(const char* key, const std::vector<json::value>& values = {});

  void OnPickCustomer();
  void OnFilter();
  void OnResetFilter();
  void OnSearch();
  void OnCancelSearch();
  void OnOpenCheckedOrder();
  bool OnOpenOrder(const htmlayout::dom::element& list, void* params);
  void OnExport();
  void OpenOrderOfRow(const htmlayout::dom::element& row);

  const Keys keys_;
  htmlayout::dom::element list_;
};
