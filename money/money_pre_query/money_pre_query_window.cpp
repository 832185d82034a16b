/*
 * Lists advance-money records by filter, by search text or unfiltered, using the statement names
 * in keys_, so a derived window can reuse all of it with other names. Each handler reads the page
 * controls, builds the values and ends in BindList, which reports a failure to the user.
 * condition_ holds the last accepted filter and feeds the totals; OnFilter and OnShowAll replace
 * it, while OnSearch leaves it and the totals alone.
 */
#include "money/money_pre_query/money_pre_query_window.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "money/common/money_entry_form.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/money_utils/counterparts.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

namespace {

// The search keys follow the styles 1 to 4 that OnSearch reads: name, record id, summary, amount.
// The closing true lets OnInOutDetail open a bill.
const CMoneyPreQueryWindow::Keys kQueryKeys{
    "money_pre_query__all",
    "money_pre_query_filter",
    "money_pre_query_sta",
    {"money_pre_query_customername", "money_pre_query_recid", "money_pre_query_summary", "money_pre_query_premoney"},
    true,
};

}  // namespace

const WindowClassRegistration& CMoneyPreQueryWindow::Registration() {
  static const WindowClassRegistration r{"MoneyPreQueryWindow",
                                         "CMoneyPreQueryWindow",
                                         L"money/money_operation/money_pre_query.html",
                                         L"预收/付款查询",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyPreQueryWindow::CMoneyPreQueryWindow() : keys_(kQueryKeys) {}
CMoneyPreQueryWindow::~CMoneyPreQueryWindow() = default;

// list_ has to be found before OnFilter, which binds into it; the first list therefore already
// obeys whatever the filter controls hold when the page opens.
void CMoneyPreQueryWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#pre_list");
  OnFilter();
}

bool CMoneyPreQueryWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyPreQueryWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_customertype", SELECT_SELECTION_CHANGED, &W::OnCustomerTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select", BUTTON_CLICK, &W::OnPickCounterpart),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_inout_linkop", MENU_ITEM_CLICK, &W::OnLinkedOperation),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_inout_detail", MENU_ITEM_CLICK, &W::OnInOutDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#pre_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CMoneyPreQueryWindow::Say(const std::wstring& text) {
  money_entry::Say(this, text);
}

// The helper answers an empty text on success and otherwise the message to show.
void CMoneyPreQueryWindow::BindList(const char* key, const std::vector<json::value>& values) {
  if (const std::wstring failed = money_list::BindList(list_, key, values); !failed.empty()) Say(failed);
}

// Binds the sums to condition_, so the caller must set it first; a page without #sta_info just
// shows none.
void CMoneyPreQueryWindow::ShowFilterTotals() {
  if (element sums = FindCtrl(this, "#sta_info")) sums.xcall("bind", {json::value(keys_.sums), condition_.ToValue()});
}

void CMoneyPreQueryWindow::OnCustomerTypeChanged() {
  money_list::CounterpartKindChanged(this);
}

// Only the picked name is kept, in the caption; the id is dropped, because OnFilter reads the
// counterpart back from that caption.
void CMoneyPreQueryWindow::OnPickCounterpart() {
  const int kind = GetCtrlInt(this, "#sel_customertype", 0);
  if (!money_entry::CounterpartSelector::Pickable(kind)) return;
  int id = 0;
  std::wstring name;
  if (MoneyUtils::PickCounterpartName(hwnd(), kind, id, name)) SetCtrlText(this, "#sel_customer>caption", name);
}

void CMoneyPreQueryWindow::OnFilter() {
  const money_list::DatePair dates =
      money_list::ReadDatePair(OrderFilterControlText(FindCtrl(this, "#date_reg_begin")),
                               OrderFilterControlText(FindCtrl(this, "#date_reg_end")));
  // Both dates or neither: with a begin and no end the test is false != true, and the filter is
  // refused.
  if (dates.begin.empty() != dates.end.empty()) return Say(money_list::kDatesIncomplete);
  OrderFilterWhere w;
  money_list::AddDatePair(w, "CreateTime", dates);
  std::wstring refusal;
  try {
    // Refusal and exception both leave before the binding below, so the old list, condition_ and
    // totals stay together as they were.
    if (!money_list::AddCounterpart(w, GetCtrlInt(this, "#sel_customertype", -1),
                                    GetCtrlText(this, "#sel_customer>caption", L""), refusal))
      return Say(refusal);
  } catch (const std::exception& e) {
    return Say(db::ErrorMessageW(e));
  }
  BindList(keys_.filter, {w.filter().ToValue()});
  condition_ = w.filter();
  ShowFilterTotals();
}

// Changes only the controls; list and totals wait for the next filter. Type -1 is also the value
// OnFilter assumes when none can be read, and the counterpart controls are disabled along with it.
void CMoneyPreQueryWindow::OnReset() {
  SetCtrlInt(this, "#sel_customertype", -1);
  SetCtrlText(this, "#sel_customer>caption", L"全部");
  SetCtrlState(this, "#sel_customer", htmlayout::STATE_DISABLED, 0);
  SetCtrlState(this, "#btn_select", htmlayout::STATE_DISABLED, 0);
  for (const char* date : {"#date_reg_begin", "#date_reg_end"})
    if (element e = FindCtrl(this, date)) e.set_value(json::value());
}

void CMoneyPreQueryWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_text", L""));
  const int style = GetCtrlInt(this, "#search_style", 0);
  money_list::Search s = money_list::SearchFor(keys_.search, style, text);
  if (s.refusal) return Say(s.refusal);
  // Without a statement to run, the list is emptied, so rows of an earlier query don't pass for
  // the result.
  if (!s.key) {
    if (list_) list_.xcall("clear_all", {});
    // Escaping comes before the pattern is built; the other way round it could alter wildcards
    // that the pattern adds. The detour through UTF-8 is there because the escape works on narrow
    // text.
    return;
  }
  // Names and summaries match all words in order; an amount is compared once, unsigned.
  if (style == 1 || style == 3)
    s.values = {json::value(MakeLikePattern(qv::Utf8ToWide(EscapeLikeBackslash(qv::WideToUtf8(text)))))};
  if (style == 4) s.values.resize(1);
  BindList(s.key, s.values);
}

// The emptied condition_ makes the totals match the unfiltered list; the filter controls keep
// their contents.
void CMoneyPreQueryWindow::OnShowAll() {
  BindList(keys_.all);
  condition_ = db::SqlFilter();
  ShowFilterTotals();
}

// Works on the first checked row, and a missing list counts as no row checked. A row without a
// data-InOutID has no bill to show and is passed over silently.
void CMoneyPreQueryWindow::OnInOutDetail() {
  if (!keys_.billDetail) return;
  const element row = list_ ? TradeBatch::FirstCheckedRow(list_) : element();
  if (!row) return Say(L"请选择要查看的项!");
  const std::wstring bill = Trim(row.get_attribute(L"data-InOutID", L""));
  if (bill.empty()) return;
  MoneyUtils::OpenCommonDetailWindow(L"收支明细", {}, hwnd(), "money_pre_query_inout_detail", json::value(bill));
}

// The clicked element is ignored: the bill opened is that of the first checked row. True marks the
// event as handled even when nothing opens.
bool CMoneyPreQueryWindow::OnRowDblClick(const element&, void*) {
  OnInOutDetail();
  return true;
}

void CMoneyPreQueryWindow::OnLinkedOperation() {
  money_list::OpenLinkedOperation(this, list_);
}

// Hands over list_ as it stands, whether a filter, a search or OnShowAll filled it last.
void CMoneyPreQueryWindow::OnExport() {
  money_list::ExportList(this, list_);
}

QV_REGISTER_WINDOW(CMoneyPreQueryWindow);
