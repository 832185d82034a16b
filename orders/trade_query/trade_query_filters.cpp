// The order query's quick filters: the fixed tree, the shop and flag trees and the
// abnormal-order condition. Each replaces the list's statement and shows its first page.
#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/sql_filter.h"
#include "orders/trade_query/trade_query_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/goods_count.h"

using htmlayout::dom::element;

namespace trade_query {

namespace {

// The columns are the node's value, the statement key, whether the query is refused in business
// hours, and, where given, whether a number is bound. QuickFilterFor takes the first row with a
// matching value, so values must stay unique. The order of the rows has no other effect.
constexpr QuickFilter kQuickFilters[] = {
    {0, "trade_query__select_all_trades", false, false},
    {11, "trade_query__tree_filter_by_1days"},
    {12, "trade_query__tree_filter_by_2days"},
    {13, "trade_query__tree_filter_by_7days"},
    {14, "trade_query__tree_filter_by_30days"},
    {15, "trade_query__tree_filter_by_moredays", true},
    {21, "trade_query__tree_filter_by_cancel"},
    {22, "trade_query__tree_filter_by_waitforcheck"},
    {23, "trade_query__tree_filter_by_waitcharge"},
    {24, "trade_query__tree_filter_by_waitforsend"},
    {241, "trade_print__filter_sendbill_unprinteds"},
    {242, "trade_query__tree__filter_by_waitpick"},
    {243, "trade_query__tree__filter_by_waitscan"},
    {244, "trade_query__tree__filter_by_waitweigher"},
    {27, "trade_query__tree_filter_by_outsend"},
    {25, "trade_query__tree_filter_by_tradeover", true},
    {26, "trade_query__tree_filter_by_freeze", true},
    {31, "trade_query__tree_filter_by_retail", true},
    {32, "trade_query__tree_filter_by_wholesale", true},
    {33, "trade_query__tree_filter_by_cash_sale", true},
    {34, "trade_query__tree_filter_by_sellback", true},
    {41, "trade_query__tree_filter_by_guarantee_trade", true},
    {42, "trade_query__tree_filter_by_bank_charge", true},
    {43, "trade_query__tree_filter_by_charge_cash", true},
    {44, "trade_query__tree_filter_by_COD", true},
    {45, "trade_query__tree_filter_by_due", true},
    {46, "trade_query__tree_filter_by_predue", true},
    {71, "trade_query__tree_filter_by_from_api", true},
    {72, "trade_query__tree_filter_by_from_manual", true},
    {73, "trade_query__tree_filter_by_from_cash", true},
    {74, "trade_query__tree_filter_by_from_excel", true},
    {75, "trade_query__tree_filter_by_from_sellback", true},
    {5, "trade_query__tree_filter_by_send_today"},
    {6, "trade_query__tree_filter_by_send_yestaday"},
    {81, "trade_query__tree_filter_have_sellback"},
    {82, "trade_query__tree_filter_have_drawback"},
    {83, "trade_query__tree_filter_have_gift", true},
    {84, "trade_query__tree_filter_have_refund", true},
    {85, "trade_query__tree_filter_have_note", true},
};

}  // namespace

// Values listed in the table win; the rest are computed from the number. 93 binds state 3, 98
// binds 3 days and 99 binds 7. 100 also binds 7 days but to a different statement. A value that
// fits nothing, such as 50, comes back with a null key, which OnQuickFilter reads as "no filter".
QuickFilter QuickFilterFor(int value) {
  for (const QuickFilter& f : kQuickFilters)
    if (f.value == value) return f;
  // The tracking states: 90-97 bind the state, 98-100 a number of days.
  if (value >= 90 && value <= 97) return {value, "trade_query__tree_filter_by_logisticstatus", false, true, value - 90};
  if (value == 98 || value == 99)
    return {value, "trade_query__tree_filter_by_logisticstatus_day", false, true, value == 98 ? 3 : 7};
  if (value == 100) return {value, "trade_query__tree_filter_by_logisticstatus_createday", false, true, 7};
  return {value, nullptr};
}

}  // namespace trade_query

// Adds the quick filter handlers to the end of the caller's list, leaving entries already there in
// place.
void CTradeQueryWindow::AddFilterEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQueryWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter", SELECT_SELECTION_CHANGED, &W::OnQuickFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_shop", SELECT_SELECTION_CHANGED, &W::OnShopFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_flag", SELECT_SELECTION_CHANGED, &W::OnFlagFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_abnormal_trade", BUTTON_CLICK, &W::OnAbnormalTrades),
  });
}

namespace {

// Reads the number of the chosen tree node. A missing node or a node without a value attribute
// gives 0, which the three tree handlers treat as "all orders".
int NodeValue(void* prm) {
  const element node = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  return node ? node.get_attribute_int(L"value", 0) : 0;
}

}  // namespace

// The common last step of the filters here. A false result and an exception end in the same
// message, and both return before the detail tabs are reset, so those are cleared only after a
// successful bind. As std::exception is caught here, callers need no handling of their own for it.
void CTradeQueryWindow::BindFilter(const char* key, const std::vector<json::value>& values) {
  try {
    if (!PageBind(key, values)) {
      ShowMessage(false, L"过滤失败！", hwnd());
      return;
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"过滤失败！", hwnd());
    return;
  }
  ResetDetailTabs();
}

bool CTradeQueryWindow::OnQuickFilter(const element&, void* prm) {
  const trade_query::QuickFilter f = trade_query::QuickFilterFor(NodeValue(prm));
  // Group nodes and values without a statement keep the rows shown.
  if (!f.key) {
    // The rows stay, but the detail tabs are reset all the same.
    ResetDetailTabs();
    return true;
  }
  // The refusal has to come before the bind, as the bind is what runs the costly statement.
  // Returning here leaves rows and detail tabs as they were.
  if (f.heavy && BasicTools::RefuseHeavyQueryInBusinessHours(hwnd())) return true;
  std::vector<json::value> values;
  // A value is added only for statements that take one; the others get an empty list, so the
  // number of values agrees with the statement's placeholders.
  if (f.bound) values.emplace_back(f.value2);
  BindFilter(f.key, values);
  return true;
}

bool CTradeQueryWindow::OnShopFilter(const element&, void* prm) {
  const int shop = NodeValue(prm);
  // Asked for every shop choice, including 0. The fixed tree differs: its value 0 carries no heavy
  // mark and runs at any hour.
  if (BasicTools::RefuseHeavyQueryInBusinessHours(hwnd())) return true;
  // 0 drops the shop condition by binding the statement for all orders; another value, such as 12,
  // is bound as the shop id.
  if (shop == 0)
    BindFilter("trade_query__select_all_trades", {});
  else
    BindFilter("trade_query__tree_filter_by_shop", {json::value(shop)});
  return true;
}

bool CTradeQueryWindow::OnFlagFilter(const element&, void* prm) {
  const int flag = NodeValue(prm);
  // As with the shops, the check covers every flag choice, 0 included, and a refusal leaves the
  // current rows in place.
  if (BasicTools::RefuseHeavyQueryInBusinessHours(hwnd())) return true;
  if (flag == 0)
    BindFilter("trade_query__select_all_trades", {});
  else
    BindFilter("trade_query__tree_filter_by_flag", {json::value(flag)});
  return true;
}

// The dialog's condition is built from parsed numbers and fixed words only; the filter
// takes it as code and refuses anything else.
void CTradeQueryWindow::OnAbnormalTrades() {
  // The dialog writes its condition into this string through the pointer. A result other than 1
  // ends the handler before the text is used.
  std::wstring condition;
  if (RunWindowModalByName("AbnormalTradeCondiWindow", hwnd(), &condition, nullptr) != 1) return;
  try {
    // This try covers building the filter, where a refused condition throws. BindFilter reports
    // its own failures and lets no std::exception out, so the user sees one message, not two.
    db::SqlFilter filter;
    filter.Add(qv::WideToUtf8(condition));
    BindFilter("trade_query__sort_trades", {filter.ToValue()});
  } catch (const std::exception&) {
    ShowMessage(false, L"过滤失败！", hwnd());
  }
}
