/*
 * Drives a ledger page of due entries. The filter controls become an SQL condition, the list is
 * bound with a query key from keys_ plus that condition, and the totals row is bound with the same
 * one. condition_ carries it between calls: OnFilter and OnShowAll store it, and OnRefreshTotals
 * reads the totals again from it. The due_ledger helpers turn single control values into parts of
 * the condition. OnCreate has to find list_ before it runs the first filter, because that filter
 * already binds into the list.
 */
#include "money/common/due_ledger_frame.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/sql_value.h"
#include "money/common/money_entry_form.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/money_utils/counterparts.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

namespace due_ledger {

// Two empty ends mean no date limit and pass. One end alone is refused: a begin without an end
// gives pairName plus kEndMissing, and w stays unchanged. Emptiness is judged on what ReadDatePair
// returns, not on the raw texts.
bool AddDates(OrderFilterWhere& w, const char* column, const wchar_t* pairName, const std::wstring& begin,
              const std::wstring& end, std::wstring& refusal) {
  const money_list::DatePair pair = money_list::ReadDatePair(begin, end);
  if (pair.begin.empty() && pair.end.empty()) return true;
  if (pair.end.empty()) return refusal = std::wstring(pairName) + kEndMissing, false;
  if (pair.begin.empty()) return refusal = std::wstring(pairName) + kBeginMissing, false;
  money_list::AddDatePair(w, column, pair);
  return true;
}

// A zero total belongs to direction 0, so the two directions never overlap. Other values, such as
// the -1 that OnReset puts in the dropdowns, add no condition.
void AddDirection(OrderFilterWhere& w, int direction) {
  if (direction == 0) w.Code(" AND MoneyTotal<=0 ");
  if (direction == 1) w.Code(" AND MoneyTotal>0 ");
}

// The choice is not the OperationType itself: choice 4 selects type 7, and choice 2 gathers three
// types. Unlisted choices leave the origin open.
void AddOrigin(OrderFilterWhere& w, int origin) {
  switch (origin) {
    case 1: w.Code(" AND OperationType=1 "); break;
    case 2: w.Code(" AND OperationType IN (2, 16, 4) "); break;
    case 3: w.Code(" AND OperationType=3 "); break;
    case 4: w.Code(" AND OperationType=7 "); break;
    default: break;
  }
}

std::optional<int> ParseTermDays(const std::wstring& text) {
  const std::wstring t = Trim(text);
  // 36500 days (a century) bounds a term; longer texts are refused before parsing.
  if (t.empty() || t.size() > 5) return std::nullopt;
  // Five digits reach at most 99999, so the int cannot overflow; "36501" gets through the length
  // test and is stopped by the range test below. Leading zeros are accepted: "00030" gives 30.
  int days = 0;
  for (wchar_t c : t) {
    if (c < L'0' || c > L'9') return std::nullopt;
    days = days * 10 + (c - L'0');
  }
  if (days > 36500) return std::nullopt;
  return days;
}

// Each value is false only for its own exact text: 应收 gives {false, true}, 应付 gives {true, false},
// and other text, an empty one included, gives {true, true}.
QuickMenuStates QuickMenuFor(const std::wstring& dueType) {
  return {dueType != L"应收", dueType != L"应付"};
}

}  // namespace due_ledger

CDueLedgerFrame::~CDueLedgerFrame() = default;

void CDueLedgerFrame::OnCreate(void*) {
  list_ = FindCtrl(this, keys_.listSelector);
  SetCtrlText(this, "#date_reg_begin", GetMonthStartText());
  SetCtrlText(this, "#date_reg_end", GetNowText().substr(0, 10));
  OnFilter();
}

bool CDueLedgerFrame::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CDueLedgerFrame;
  // The empty entry ends the table, so new entries belong above it.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_customertype", SELECT_SELECTION_CHANGED, &W::OnCustomerTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select", BUTTON_CLICK, &W::OnPickCounterpart),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_inout_detail", MENU_ITEM_CLICK, &W::OnInOutDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_charge_detail", MENU_ITEM_CLICK, &W::OnChargeDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_inout_linkop", MENU_ITEM_CLICK, &W::OnLinkedOperation),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_due_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh", BUTTON_CLICK, &W::OnRefreshTotals),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

bool CDueLedgerFrame::OnRefreshTotals(const element&, void*) {
  // The list refreshes itself (the button is its refresh_btn); the totals row under it
  // is read again with the kept condition, so both show the server as it is now.
  ShowFilterTotals(condition_);
  // False reports the click as not handled, so that the list still gets it for its own refresh.
  return false;
}

void CDueLedgerFrame::Say(const std::wstring& text) {
  money_entry::Say(this, text);
}

// An empty text from money_list::BindList means success. A failure is shown but not returned, so
// callers carry on after it.
void CDueLedgerFrame::BindList(const char* key, const std::vector<json::value>& values) {
  if (const std::wstring failed = money_list::BindList(list_, key, values); !failed.empty()) Say(failed);
}

// A page without a totals query leaves keys_.sums null, and nothing is bound.
void CDueLedgerFrame::ShowFilterTotals(const db::SqlFilter& condition) {
  if (!keys_.sums) return;
  if (element sums = FindCtrl(this, "#sta_info")) sums.xcall("bind", {json::value(keys_.sums), condition.ToValue()});
}

// After a false result w may already hold the counterpart condition, since the dates are checked
// second; the caller must drop w, not bind it.
bool CDueLedgerFrame::ReadCounterpartAndDates(OrderFilterWhere& w) {
  std::wstring refusal;
  bool ok = false;
  // An exception leaves ok false, and its text is then shown the same way as an ordinary refusal.
  try {
    ok = money_list::AddCounterpart(w, GetCtrlInt(this, "#sel_customertype", -1),
                                    GetCtrlText(this, "#sel_customer>caption", L""), refusal);
  } catch (const std::exception& e) {
    refusal = db::ErrorMessageW(e);
  }
  if (!ok) return Say(refusal), false;
  if (!due_ledger::AddDates(w, "CreateTime", L"开单时间", OrderFilterControlText(FindCtrl(this, "#date_reg_begin")),
                            OrderFilterControlText(FindCtrl(this, "#date_reg_end")), refusal))
    return Say(refusal), false;
  return true;
}

void CDueLedgerFrame::OnFilter() {
  const std::optional<OrderFilterWhere> w = ReadFilter();
  // Without a filter the list, the totals and condition_ all stay as they were.
  if (!w) return;
  BindList(keys_.filter, {w->filter().ToValue()});
  condition_ = w->filter();
  ShowFilterTotals(condition_);
  OnFiltered();
}

// Only the controls go back to their defaults; the list keeps its rows until the next filter. The
// counterpart controls are disabled just as OnCustomerTypeChanged does for kind -1.
void CDueLedgerFrame::OnReset() {
  if (element panel = FindCtrl(this, "#tb_filter_list"))
    for (element e : panel.select_all(L"widget[type='select-dropdown']")) e.set_value(json::value(-1));
  SetCtrlText(this, "#sel_customer>caption", L"全部");
  SetCtrlState(this, "#sel_customer", htmlayout::STATE_DISABLED, 0);
  SetCtrlState(this, "#btn_select", htmlayout::STATE_DISABLED, 0);
  SetCtrlText(this, "#date_reg_begin", GetMonthStartText());
  SetCtrlText(this, "#date_reg_end", GetNowText().substr(0, 10));
}

// A search ends in one of three ways: a refusal is shown, a missing key empties the list, or the
// key is bound with its values. condition_ is not touched, so the totals stay those of the last
// filter or show-all.
void CDueLedgerFrame::OnSearch() {
  const std::wstring text = GetCtrlText(this, "#search_text", L"");
  const money_list::Search s = money_list::SearchFor(keys_.search, GetCtrlInt(this, "#search_style", 0), text);
  if (s.refusal) return Say(s.refusal);
  if (!s.key) {
    if (list_) list_.xcall("clear_all", {});
    return;
  }
  BindList(s.key, s.values);
}

void CDueLedgerFrame::OnShowAll() {
  BindList(keys_.all);
  // The empty condition must be stored too, or a later refresh would bring back the totals of the
  // earlier filter.
  condition_ = db::SqlFilter();
  ShowFilterTotals(condition_);
}

void CDueLedgerFrame::OnCustomerTypeChanged() {
  const int kind = GetCtrlInt(this, "#sel_customertype", -1);
  if (kind == -1) {
    if (KindAllShowsAll()) SetCtrlText(this, "#sel_customer>caption", L"全部");
    SetCtrlState(this, "#sel_customer", htmlayout::STATE_DISABLED, 0);
    SetCtrlState(this, "#btn_select", htmlayout::STATE_DISABLED, 0);
    return;
  }
  SetCtrlState(this, "#sel_customer", 0, htmlayout::STATE_DISABLED);
  // The flag is negated because it switches the disabled state: the button works only for kinds
  // that Pickable accepts.
  SwitchElemState(root(), "#btn_select", !money_entry::CounterpartSelector::Pickable(kind), htmlayout::STATE_DISABLED);
  if (!MoneyUtils::LoadCounterpartOptions(FindCtrl(this, "#sel_customer"), kind))
    return Say(L"加载该收款对象下的客户失败!");
  // The filter reads this caption, so a name left from the previous kind would be combined with
  // the new one.
  SetCtrlText(this, "#sel_customer>caption", L"全部");
}

void CDueLedgerFrame::OnPickCounterpart() {
  const int kind = GetCtrlInt(this, "#sel_customertype", 0);
  // Covers both "all" (-1) and a missing select, which reads as 0 here.
  if (kind <= 0) return;
  int id = 0;
  std::wstring name;
  // Only the name is kept, since ReadCounterpartAndDates filters by the caption; the id is not
  // used.
  if (MoneyUtils::PickCounterpartName(hwnd(), kind, id, name)) SetCtrlText(this, "#sel_customer>caption", name);
}

void CDueLedgerFrame::OnInOutDetail() {
  // An empty element stands for a missing list as well as for no checked row, so one test covers
  // both.
  const element row = list_ ? TradeBatch::FirstCheckedRow(list_) : element();
  if (!row) return Say(L"请选择要查看的项!");
  MoneyUtils::OpenCommonDetailWindow(L"收支明细", {}, hwnd(), "money_due_inout_detail",
                                     json::value(money_list::RowBillId(row)));
}

void CDueLedgerFrame::OnChargeDetail() {
  const element row = list_ ? TradeBatch::FirstCheckedRow(list_) : element();
  if (!row) return Say(L"请选择要查看的项!");
  MoneyUtils::OpenCommonDetailWindow(L"冲账明细", {}, hwnd(), "money_due_charge_detail",
                                     json::value(money_list::RowBillId(row)));
}

bool CDueLedgerFrame::OnRowDblClick(const element&, void* prm) {
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // The event may come from a cell or something inside it, so the search climbs to the enclosing
  // row. A row without rec_id, which has no bill to open, is ignored, yet the double click still
  // counts as handled.
  if (row && !row.test(L"tr")) row = row.find_nearest_parent(L"tr");
  if (!row || !row.get_attribute(L"rec_id")) return true;
  MoneyUtils::OpenCommonDetailWindow(L"收支明细", {}, hwnd(), "money_due_inout_detail",
                                     json::value(money_list::RowBillId(row)));
  return true;
}

void CDueLedgerFrame::OnLinkedOperation() {
  money_list::OpenLinkedOperation(this, list_);
}

void CDueLedgerFrame::OnExport() {
  money_list::ExportList(this, list_);
}
