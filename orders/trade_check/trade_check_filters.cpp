// The quick filters of the review desk: each tree node names one paged statement
// that carries the whole list with one more condition on the server.
#include <iterator>
#include <utility>

#include "app/elements/element_helpers.h"
#include "orders/trade_check/trade_check_rows.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

constexpr const char* kAll = "trade_chk__tradelist";

struct NodeKey {
  int value;
  const char* key;
};

constexpr NodeKey kTimeKeys[] = {
    {0, kAll},
    {1, "trade_chk__trade_filter_trade_by_1day"},
    {2, "trade_chk__trade_filter_trade_by_yesterday"},
    {3, "trade_chk__trade_filter_trade_by_before_yesterday"},
    {4, "trade_chk__trade_filter_trade_by_2days"},
    {5, "trade_chk__trade_filter_trade_by_more3days"},
    {6, "trade_chk__trade_filter_trade_by_7days"},
    {7, "trade_chk__trade_filter_trade_by_30days"},
    {8, "trade_chk__trade_filter_trade_by_moredays"},
};

constexpr NodeKey kTypeKeys[] = {
    {0, kAll},
    {11, "trade_chk__trade_filter_by_short_stock"},
    {12, "trade_chk__trade_filter_by_logistic_error"},
    {13, "trade_chk__trade_filter_by_warehouse_error"},
    {14, "trade_chk__trade_filter_by_invalid_goods"},
    {90, "trade_chk__trade_filter_by_full_stock"},
    {21, "trade_chk__trade_filter_by_remark_empty"},
    {22, "trade_chk__trade_filter_by_remark"},
    {221, "trade_chk__trade_filter_by_remark_unempty"},
    {222, "trade_chk__trade_filter_by_customerremark_unempty"},
    {223, "trade_chk__trade_filter_by_remark_allunempty"},
    {23, "trade_chk__trade_filter_by_sellback"},
    {24, "trade_chk__trade_filter_by_unmerged"},
    {86, "trade_chk__tree_filter_by_merge"},
    {25, "trade_chk__trade_filter_by_gift"},
    {26, "trade_chk__trade_filter_by_favourable"},
    {27, "trade_chk__trade_filter_by_COD"},
    {28, "trade_chk__trade_filter_by_manual"},
    {29, "trade_chk__trade_filter_by_invoice"},
    {81, "trade_chk__tree_filter_have_sellback"},
    {82, "trade_chk__tree_filter_have_drawback"},
    {84, "trade_chk__tree_filter_have_refund"},
    // This key is spelt with one underscore after "trade_chk".
    {88, "trade_chk_trade_filter_by_large"},
    {85, "trade_chk__tree_filter_by_freeze"},
};
constexpr const char* kRemarkFlagKey = "trade_chk__trade_filter_by_remarkflag";

const char* KeyOf(const NodeKey* table, std::size_t n, int value) {
  for (std::size_t i = 0; i < n; ++i)
    if (table[i].value == value) return table[i].key;
  return nullptr;
}

// The node the tree reports as newly selected.
int NodeValue(void* prm) {
  const element node = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  return trade_check::IntAttr(node, L"value");
}

}  // namespace

void CTradeCheckWindow::AddFilterEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_time", SELECT_SELECTION_CHANGED, &W::OnTimeFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_type", SELECT_SELECTION_CHANGED, &W::OnTypeFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_shop", SELECT_SELECTION_CHANGED, &W::OnShopFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_flag", SELECT_SELECTION_CHANGED, &W::OnFlagFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_remark", SELECT_SELECTION_CHANGED, &W::OnRemarkKindChanged),
  });
}

void CTradeCheckWindow::QuickFilter(const char* key, int param, bool hasParam) {
  if (key && tradeList_) {
    if (hasParam)
      tradeList_.xcall("page_bind", {json::value(key), json::value(param)});
    else
      tradeList_.xcall("page_bind", {json::value(key)});
  }
  // Also for a node without a statement: the next click binds its views again.
  ResetDetailViews();
}

bool CTradeCheckWindow::OnTimeFilter(const element&, void* prm) {
  QuickFilter(KeyOf(kTimeKeys, std::size(kTimeKeys), NodeValue(prm)), 0, false);
  return true;
}

bool CTradeCheckWindow::OnTypeFilter(const element&, void* prm) {
  const int v = NodeValue(prm);
  if (v >= 30 && v <= 35) {
    QuickFilter(kRemarkFlagKey, v - 30, true);
    return true;
  }
  QuickFilter(KeyOf(kTypeKeys, std::size(kTypeKeys), v), 0, false);
  return true;
}

bool CTradeCheckWindow::OnShopFilter(const element&, void* prm) {
  const int v = NodeValue(prm);
  QuickFilter(v == 0 ? kAll : "trade_chk__trade_filter_by_shop", v, v != 0);
  return true;
}

bool CTradeCheckWindow::OnFlagFilter(const element&, void* prm) {
  const int v = NodeValue(prm);
  QuickFilter(v == 0 ? kAll : "trade_chk__trade_filter_by_flag", v, v != 0);
  return true;
}

bool CTradeCheckWindow::OnRemarkKindChanged(const element& select, void*) {
  const int v = ElementValueInt(select, 0);
  const bool customer = v != 0 && v != 2;
  const bool service = v != 0 && v != 1;
  for (const auto& [selector, on] : {std::pair{"#edit_customer_remark", customer}, std::pair{"#edit_remark", service}}) {
    const element box = FindCtrl(this, selector);
    if (!box) continue;
    if (on) {
      box.set_state(0, htmlayout::STATE_DISABLED);
    } else {
      box.set_state(htmlayout::STATE_DISABLED, 0);
      SetCtrlText(this, selector, L"");
    }
  }
  return true;
}
