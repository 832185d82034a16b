// The keyword searches and the time, type and shop trees of the outsourced-order list.
// Each replaces the list's statement; none combines with another.
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/processing_list_filters.h"
#include "orders/trade_outsend/trade_outsend_window.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;
using order_search::KeywordSearchRow;
using order_search::KeywordShape;

namespace {

constexpr const char* kOutSendAllKey = "trade_outsend__tradelist2";

// Equality kinds bind the keyword as typed: the statements bind it, so nothing in it
// needs escaping, and an escaped quote would no longer match the stored text.
constexpr KeywordSearchRow kOutSendSearches[] = {
    {1, "trade_outsend__search_trade_by_tradeno", KeywordShape::Equal},
    {2, "trade_outsend__search_trade_by_nickname", KeywordShape::NickName},
    {3, "trade_outsend__search_trade_by_originaltradeno", KeywordShape::Custom},  // wrapped
    {4, "trade_outsend__search_trade_by_adr", KeywordShape::Contains},
    {5, "trade_outsend__search_trade_by_tel", KeywordShape::Prefix, 4, L"按电话查询需至少输入前四位数"},
    {6, "trade_outsend__search_trade_by_customerremark", KeywordShape::Contains},
    {7, "trade_outsend__search_trade_by_serverremark", KeywordShape::Contains},
    {8, "trade_outsend__search_trade_by_appendremark", KeywordShape::Contains},
    {9, "trade_outsend__search_trade_by_goodsno", KeywordShape::Equal},
    {10, "trade_outsend__search_trade_by_goodsname", KeywordShape::Contains},
    {11, "trade_outsend__search_trade_by_specbarcode", KeywordShape::Equal},
    {12, "trade_outsend__search_trade_by_barcode", KeywordShape::Equal},
    {13, "trade_outsend__search_trade_by_outertradeno", KeywordShape::Equal},
};

constexpr processing_filters::TreeNode kOutSendTimeNodes[] = {
    {1, "trade_outsend__trade_filter_trade_by_1day"},
    {2, "trade_outsend__trade_filter_trade_by_yesterday"},
    {3, "trade_outsend__trade_filter_trade_by_before_yesterday"},
    {4, "trade_outsend__trade_filter_trade_by_2days"},
    {5, "trade_outsend__trade_filter_trade_by_more3days"},
    {6, "trade_outsend__trade_filter_trade_by_7days"},
    {7, "trade_outsend__trade_filter_trade_by_30days"},
    {8, "trade_outsend__trade_filter_trade_by_moredays"},
};

struct OutSendTypeNode {
  int node;
  const char* key;
  int value;  // bound WarehouseType, 0 for none
};
constexpr OutSendTypeNode kOutSendTypeNodes[] = {
    {0, kOutSendAllKey, 0},
    {11, "trade_outsend__trade_filter_by_short_stock", 0},
    {12, "trade_outsend__trade_filter_by_logistic_error", 0},
    {13, "trade_outsend__trade_filter_by_warehouse_error", 0},
    {14, "trade_outsend__trade_filter_by_invalid_goods", 0},
    {21, "trade_outsend__trade_filter_by_remark_empty", 0},
    {22, "trade_outsend__trade_filter_by_remark", 0},
    {221, "trade_outsend__trade_filter_by_remark_unempty", 0},
    {222, "trade_outsend__trade_filter_by_customerremark_unempty", 0},
    {223, "trade_outsend__trade_filter_by_remark_allunempty", 0},
    {23, "trade_outsend__trade_filter_by_sellback", 0},
    {24, "trade_outsend__trade_filter_by_unmerged", 0},
    {25, "trade_outsend__trade_filter_by_gift", 0},
    {26, "trade_outsend__trade_filter_by_favourable", 0},
    {27, "trade_outsend__trade_filter_by_COD", 0},
    {28, "trade_outsend__trade_filter_by_manual", 0},
    {29, "trade_outsend__trade_filter_by_invoice", 0},
    {31, "trade_outsend__trade_filter_by_outertype", 1},
    {32, "trade_outsend__trade_filter_by_wlb", 0},
    {33, "trade_outsend__trade_filter_by_outertype", 3},
    {34, "trade_outsend__trade_filter_by_outertype", 5},
    {36, "trade_outsend__trade_filter_by_outertype", 7},
    {39, "trade_outsend__trade_filter_by_outertype", 9},
};

}  // namespace

namespace trade_outsend {

order_search::KeywordSearch BuildSearch(int type, const std::wstring& keyword) {
  order_search::KeywordSearch s = order_search::BuildKeywordSearch(kOutSendSearches, type, keyword);
  if (s.key && s.row->shape == KeywordShape::Custom)
    s.values = {L"%" + order_search::EscapeLikeText(Trim(keyword)) + L"%"};
  return s;
}

TreeChoice TimeTreeChoice(int node) {
  const char* key = processing_filters::TreeNodeKey(kOutSendTimeNodes, node);
  return {key ? key : kOutSendAllKey, 0};
}

TreeChoice TypeTreeChoice(int node) {
  for (const OutSendTypeNode& n : kOutSendTypeNodes)
    if (n.node == node) return {n.key, n.value};
  return {};  // the group nodes and unknown values change nothing
}

StatusTreeChoice StatusTreeNodeChoice(int node, int parent) {
  // Group nodes by outer system: the WarehouseType they stand for (物流宝 apart,
  // since orders without a warehouse count as 物流宝).
  constexpr int kGroups[][2] = {{-3, 1}, {-4, 3}, {-6, 4}, {-7, 5}, {-9, 7}, {-10, 9}};
  const auto typeOf = [&](int group) {
    for (const auto& g : kGroups)
      if (g[0] == group) return g[1];
    return 0;
  };
  if (node == -2) return {kOutSendAllKey, {}};
  if (node == -5) return {"trade_outsend__trade_filter_by_wlb", {}};
  if (const int type = typeOf(node)) return {"trade_outsend__trade_filter_by_outertype", {type}};
  // A state node: its group says which outer system's state it is.
  if (parent == -5) return {"trade_outsend__trade_filter_by_wlbstatus", {node}};
  if (const int type = typeOf(parent)) return {"trade_outsend__trade_filter_by_status", {type, node}};
  return {};
}

}  // namespace trade_outsend

void CTradeOutSendWindow::AddSearchEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeOutSendWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel, #btn_all_trades", BUTTON_CLICK, &W::OnShowAllTrades),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_time", SELECT_SELECTION_CHANGED, &W::OnTimeFilterChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_type", SELECT_SELECTION_CHANGED, &W::OnTypeFilterChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_shop", SELECT_SELECTION_CHANGED, &W::OnShopFilterChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_status", SELECT_SELECTION_CHANGED, &W::OnStatusFilterChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnResetFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnAdvancedFilter),
  });
}

void CTradeOutSendWindow::BindList(const char* key, const std::vector<json::value>& values) {
  if (!key || !tradeList_) return;
  std::vector<json::value> args{json::value(key)};
  args.insert(args.end(), values.begin(), values.end());
  tradeList_.xcall("page_bind", args);
}

void CTradeOutSendWindow::OnSearch() {
  const std::wstring k = Trim(GetCtrlText(this, "#search_keyword", L""));
  if (k.empty()) {
    ShowMessage(false, L"输入查询关键字!", hwnd());
    return;
  }
  const order_search::KeywordSearch s = trade_outsend::BuildSearch(GetCtrlInt(this, "#sel_search_type", 0), k);
  if (s.refusal) {
    ShowMessage(false, s.refusal, hwnd());
    return;
  }
  std::vector<json::value> values;
  for (const std::wstring& v : s.values) values.emplace_back(v);
  processing_filters::BindSearchPage(hwnd(), tradeList_, s.key, values);
}

void CTradeOutSendWindow::OnShowAllTrades() { BindList(kOutSendAllKey); }

bool CTradeOutSendWindow::OnTimeFilterChanged(const element&, void* prm) {
  BindList(trade_outsend::TimeTreeChoice(processing_filters::SelectedNodeValue(prm)).key);
  return true;
}

bool CTradeOutSendWindow::OnTypeFilterChanged(const element&, void* prm) {
  const trade_outsend::TreeChoice c = trade_outsend::TypeTreeChoice(processing_filters::SelectedNodeValue(prm));
  if (c.value)
    BindList(c.key, {json::value(c.value)});
  else
    BindList(c.key);
  return true;
}

bool CTradeOutSendWindow::OnShopFilterChanged(const element&, void* prm) {
  const int v = processing_filters::SelectedNodeValue(prm);
  if (v == 0)
    BindList(kOutSendAllKey);
  else
    BindList("trade_outsend__trade_filter_by_shop", {json::value(v)});
  return true;
}

bool CTradeOutSendWindow::OnStatusFilterChanged(const element&, void* prm) {
  const element node = prm ? static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he : element();
  if (!node) return true;
  const element parent = node.parent();
  const trade_outsend::StatusTreeChoice c = trade_outsend::StatusTreeNodeChoice(
      node.get_attribute_int(L"value", 0), parent ? parent.get_attribute_int(L"value", 0) : 0);
  std::vector<json::value> values;
  for (int v : c.values) values.emplace_back(v);
  BindList(c.key, values);
  return true;
}

// The panel's fields only; the list keeps what it shows.
void CTradeOutSendWindow::OnResetFilter() { ResetOrderFilterPanel(FindCtrl(this, "#tradesort")); }
