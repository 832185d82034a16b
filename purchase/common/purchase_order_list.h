#pragma once
// What the purchase order review desk and query window share: the searches (typed
// text only ever as a bound value), the detail tabs bound when shown, and the list
// actions over the order states. The review desk is the same desk held to orders
// awaiting review, with its few differences as options.
#include <string>
#include <vector>

#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "purchase/common/list_desk_parts.h"

namespace purchase_list {

// The actions whose availability follows the chosen order's state.
enum class Action { kModify, kDelete, kReview, kBatchReview, kMerge, kCancel, kResume, kAbort, kStopWait, kResubmit };

// Whether the query window's menu offers the action for an order in that state; a
// state beyond the known ones offers everything.
bool ActionAllowed(Action action, int state);

struct ClassDates {
  std::wstring today, yesterday, monthStart;  // "YYYY-MM-DD"
  static ClassDates Now();
};

struct ListSetup {
  // The review desk: every list holds orders awaiting review, a double click opens a
  // waiting order to edit as the menu does, merge skips the state check, and New
  // refreshes whatever the editor returned (the query window only on 1).
  bool review = false;
  db::SqlFilter Fixed() const;
};

// The creation-day tree (review) or status tree (query); *menuMode gets the
// body's menu_mode for the query window.
db::SqlFilter ClassFilter(const ListSetup& setup, int value, const ClassDates& dates, std::wstring* menuMode = nullptr);
db::SqlFilter ProviderFilter(const ListSetup& setup, int providerId);
using purchase_desk::SearchResult;
using purchase_desk::TypedPattern;
// Runs the goods lookup when the kind has one (raises on a server error).
SearchResult SearchByKind(const ListSetup& setup, int kind, const std::wstring& trimmedText);

// The query window's filter panel. Empty dates are left out; states -1 mean all,
// operators below 1 mean all.
struct PanelValues {
  std::wstring regFrom, regTo, chkFrom, chkTo, rcvFrom, rcvTo;
  int stockinStatus = -1, curStatus = -1, regOperator = -1, chkOperator = -1;
  // Checked entries of the multi-choice lists; none checked means all.
  std::vector<int> warehouses, logistics, providers;
};
db::SqlFilter PanelFilter(const PanelValues& v);

// Merge check over the chosen rows in list order: empty text and the ids when the
// orders may be merged, else the message.
struct MergeChoice {
  std::wstring message;
  std::vector<int> ids;
};
MergeChoice CheckMerge(const std::vector<htmlayout::dom::element>& rows, bool checkState);

// Export cells: state texts and warehouse names.
std::wstring OrderStatusText(int state);
std::wstring StockinStatusText(int state);

std::vector<htmlayout::dom::element> ChosenRows(const htmlayout::dom::element& list);

class OrderListDesk {
 public:
  void Attach(htmlayout::dom::element root, win::HWND owner, ListSetup setup);
  void Release();

  const htmlayout::dom::element& list() const { return list_; }
  int currentOrder() const { return orderId_; }

  void BindMain(const db::SqlFilter& filter);
  void BindFixed() { BindMain(setup_.Fixed()); }
  void OnCauseChanged();
  void OnProvider();
  bool OnClass(void* params);
  void OnSearch();
  void OnSearchCancel();
  bool OnRowClick(void* params);
  bool OnTabExpanded(void* params);
  bool OnMenuStates();
  void OnPanelFilter();
  void OnPanelReset();

  void OnReview();
  void OnBatchReview();
  void OnCancel();
  void OnDelete();
  void OnModify(bool fromDoubleClick);
  void OnNew();
  void OnSetFlag();
  void OnFlagManager();
  void OnNewNote();
  void OnChangeNote();
  void OnMerge();
  void ExportMain();
  void ExportDetail();

  // The query window's later-state actions.
  void OnResubmit();
  void OnAbort();
  void OnResume();
  void OnStopWait();
  void OnOuterQuery();
  void OnClearOnway();
  void OnNewFault();
  void OnFaultFromRule(int ruleId);
  // Fills the fault-template submenu from the server's fault rules.
  void FillFaultRules(const htmlayout::dom::element& menu);

  htmlayout::dom::element detail_, log_, notes_, stockins_, flag_;

 private:
  void Tell(const std::wstring& text) const;
  void Refresh() const;
  void ClearDetailLists();
  void BindDetail();
  const char* DetailKey(int state) const;
  htmlayout::dom::element root_, list_, body_;
  win::HWND owner_ = nullptr;
  ListSetup setup_;
  int orderId_ = 0;
  int state_ = 0;
};

}  // namespace purchase_list
