#pragma once
// "TradeOutSendWindow": orders held by warehouses that outer systems run (TradeStatus
// 10, neither futures nor cross-border warehouses), a tab of the main window (订单 >
// 委外订单) or a modal dialog; the window parameter is not used. The paged order list
// with goods, notes and log bound for the clicked order; searches and three filter
// trees (`_search.cpp`); the batch moves to and from the logistics warehouse
// (`_batch.cpp`): direct send, return to review and submission; the order detail,
// clearing a hung submission and the forced return to 待递交 (`_state.cpp`); revert,
// submit and 物流宝 cancel order by order (`_outer.cpp`); the outer queries (`_query.cpp`);
// the context menu's rules and the notes (`_menu.cpp`).
#include <string>
#include <utility>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "orders/common/keyword_search.h"

namespace trade_outsend {

// Kinds of outer system as the list computes them: the warehouse's WarehouseType,
// 2 for an order without a warehouse.
enum OuterKind : int { kKindWlb = 2, kKindFbp = 4 };

enum class OuterOp { DirectSend, ReturnToCheck, SubmitToWlb };

// Where an operation puts one chosen order.
enum class OuterGroup {
  Refused,         // reason says why
  Consign,         // consigned through the wms module
  Direct,          // shipped on the server
  Review,          // straight back to review
  Cancel,          // cancelled in the wms module, then back to review once cancelled there
  CancelStockout,  // as Cancel, and its stock-out cancelled on the server
  Local,           // back to review on the server alone
  Submit,          // created in the logistics warehouse
};

struct OuterSort {
  OuterGroup group = OuterGroup::Refused;
  const wchar_t* reason = nullptr;  // "订单类型不正确" or "订单状态不正确" when refused
};

// Which operation accepts which kind and outer state.
OuterSort SortOuterOrder(OuterOp op, int kind, int state);

// One chosen row as the operations read it.
struct OuterRow {
  int tradeId = 0;
  int kind = 0;
  int state = 0;
  std::wstring tradeNo;
};
OuterRow ReadOuterRow(const htmlayout::dom::element& row);

// Whether 强制转待递交 may set an order of this kind and shown state back to 0, and
// what to tell the user when not (null: nothing to say, the order is 待递交 already).
struct ForceToDeliverCheck {
  bool allowed = false;
  const wchar_t* refusal = nullptr;
};
ForceToDeliverCheck CheckForceToDeliver(int kind, int state);

// The 物流宝 queries: each chosen order's number (platform number, or the outer
// number for the waybill query), kind and shown state; the numbers joined in row
// order for the one command, and the refused orders with their reasons.
struct WlbQueryRow {
  std::wstring tradeNo, number;
  int kind = 0, state = 0;
};
struct WlbQueryPlan {
  std::wstring numbers;
  std::vector<std::pair<std::wstring, std::wstring>> refused;
};
WlbQueryPlan PlanWlbQuery(bool waybill, const std::vector<WlbQueryRow>& rows);

// The context menu's items by the WarehouseType of the first chosen order (-1 when
// none is chosen): on, off, or left as the last opening set it.
enum class MenuItemState { On, Off, Unchanged };
struct MenuItemRule {
  const char* selector;
  MenuItemState state;
};
std::vector<MenuItemRule> MenuRules(int warehouseType);

// The keyword search of `type` (1..13): no key for another type, a refusal for a
// telephone shorter than four characters.
order_search::KeywordSearch BuildSearch(int type, const std::wstring& keyword);
// The statement (and the integer bound to it, 0 when none) a tree node selects; a
// null key for a node that changes nothing.
struct TreeChoice {
  const char* key = nullptr;
  int value = 0;
};
TreeChoice TimeTreeChoice(int node);
// The state tree: group nodes (-2 全部, -3.. one per outer system) and, under each, the
// outer states of that system; a state node is read with its group's value.
struct StatusTreeChoice {
  const char* key = nullptr;
  std::vector<int> values;
};
StatusTreeChoice StatusTreeNodeChoice(int node, int parent);
TreeChoice TypeTreeChoice(int node);

// The advanced filter's panel as read: the four time texts as the date-time fields
// give them, the chosen ids of the four drop-downs.
struct SortPanel {
  std::wstring payBegin{}, payEnd{}, chkBegin{}, chkEnd{};
  std::vector<int> logistics{}, shops{}, warehouses{}, checkers{};
};
// The condition of trade_outsend__trade_sort: times parsed and bound, ids as integers.
// A time whose date is "0000-00-00" or empty is unset; any other text that is no
// date-time throws OrderFilterStop "时间格式不正确!".
db::SqlFilter BuildSortFilter(const SortPanel& panel);

// The batch change's question for more than one order, empty for one.
std::wstring WarehouseChangeQuestion(std::size_t rows);

}  // namespace trade_outsend

class CTradeOutSendWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeOutSendWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  const std::wstring& CurrentBottomTab() const { return currentTab_; }

 private:
  using EventList = std::vector<EventMapEntry>;
  void AddSpineEvents(EventList& map);
  void AddSearchEvents(EventList& map);
  void AddBatchEvents(EventList& map);
  void AddStateEvents(EventList& map);
  void AddOuterEvents(EventList& map);
  void AddQueryEvents(EventList& map);
  void AddMenuEvents(EventList& map);

  // ---- the spine ----
  bool OnTradeRowClick(const htmlayout::dom::element& list, void* params);
  bool OnTradeRowDoubleClick(const htmlayout::dom::element& list, void* params);
  bool OnBottomTabChanged(const htmlayout::dom::element& tabs, void* params);
  void OnInvalidGoods();
  void OnExport();
  void OnAppendRemark();
  void BindBottomList(int tradeId);
  // The list again on its statement and page; the bottom lists bind afresh next time.
  void RefreshAfterOuterOp();

  // ---- searches and filter trees ----
  void OnSearch();
  void OnShowAllTrades();
  bool OnTimeFilterChanged(const htmlayout::dom::element& tree, void* params);
  bool OnTypeFilterChanged(const htmlayout::dom::element& tree, void* params);
  bool OnShopFilterChanged(const htmlayout::dom::element& tree, void* params);
  bool OnStatusFilterChanged(const htmlayout::dom::element& tree, void* params);
  void OnResetFilter();
  void OnAdvancedFilter();
  void BindList(const char* key, const std::vector<json::value>& values = {});

  // ---- direct send, return to review, submission ----
  void OnDirectSend();
  void OnReturnToCheck();
  void OnSubmitToWlb();
  std::vector<trade_outsend::OuterRow> ChosenRows() const;
  // Another FBP warehouse for the chosen orders; only the changed rows show it.
  bool OnModifyWarehouseBatch(const htmlayout::dom::element& item);

  // ---- order detail, hung submissions, forced state ----
  void OnTradeDetail();
  void OnCancelOperating();
  void OnForceToDeliver();

  // ---- revert, submit and 物流宝 cancel, order by order ----
  // True when the order's stored outer state is still the one shown; else says so.
  bool CheckOuterStatusUnchanged(const trade_outsend::OuterRow& row);
  void OnRevertOuterTrades();
  void OnDeliverOuterTrades();
  void OnCancelWlbTrades();

  // ---- queries ----
  void OnQueryOuterStatus();
  void OnQueryWlbTradeStatus();
  void OnQueryWlbWaybill();
  void QueryWlb(bool waybill);

  // ---- context menu and notes ----
  bool OnTradeMenuPopup(const htmlayout::dom::element& row, void* params);
  void OnAddNote();
  void OnModifyNote();

  htmlayout::dom::element tradeList_, goodsList_, logList_, noteList_;
  std::wstring currentTab_;
};
