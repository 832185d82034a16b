#pragma once
// "TradeRefundWindow": the buyers' refund requests downloaded from the platforms
// ("订单退款"), one row per goods line, with their sums, detail, goods lines and the
// matching system orders; approve, take back, refuse and remark through the platform
// service. A tab of the main window, without a parameter or result.
#include <optional>
#include <string>

#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "db/sql/sql_filter.h"
#include "orders/common/platform_order_list.h"
#include "platform/htmlayout/dom.h"
#include "services/trade_utils/trade_types.h"

class CTradeRefundWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeRefundWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The statement and the one bound value of a search kind (1-8), or the refusal.
  static PlatformOrderList::Search BuildSearch(int kind, const std::wstring& typed);
  // A nickname prefix: wildcards typed are literal, blanks stand for any text.
  static std::wstring NickPrefix(const std::wstring& nick);

  struct FilterInput {
    std::wstring beginDate, endDate;
    int shop = -1, status = -1, checked = -1, tmallPrime = -1;
    std::wstring reason;  // the reason drop-down's caption, possibly typed
  };
  struct Filter {
    std::optional<db::SqlFilter> filter;  // none with the refusal set
    const wchar_t* refusal = nullptr;
  };
  static Filter BuildFilter(const FilterInput& in);
  // The fixed time conditions of the class tree's nodes 10-13; none for other values.
  static std::optional<db::SqlFilter> TreeTimeFilter(int value);

  struct Totals {
    decimal success, waiting;
  };
  // Sums of the goods lines' refund fees of the refunds the filter passes.
  static Totals ReadTotals(const db::SqlFilter& filter);

  struct MenuState {
    bool check = false, cancel = false, refuse = false;
  };
  // Only a 淘宝 refund awaiting the seller may be answered: sub type 1 approves, 0 refuses.
  static MenuState RefundMenu(int refundStatus, int shopType, int subType);

  // The export's text of a stored value.
  static std::wstring ExportText(const std::wstring& field, const std::wstring& value);

 private:
  using RefundAction = TradeOpResult (*)(int, const std::wstring&);
  void OnSearch();
  void OnShowAll();
  void OnExport();
  bool OnRowClick(const htmlayout::dom::element&, void* params);
  bool OnTradeDblClick(const htmlayout::dom::element&, void* params);
  bool OnMenuRequest(const htmlayout::dom::element& row, void* params);
  bool OnClassTree(const htmlayout::dom::element& tree, void*);
  bool OnBottomTab(const htmlayout::dom::element& tab, void*);
  bool OnBottomTabOpened(const htmlayout::dom::element&, void* params);
  void OnExamine();
  void OnCancelExamine();
  void OnRefuse();
  void OnRemark();
  void OnNewServiceCase();
  void OnReset();
  void ApplyRefundFilter();
  void RefreshRefundTotals(const db::SqlFilter& filter);
  void ShowRefundBottomTab(const htmlayout::dom::element& tab);
  void RunRefundAction(const wchar_t* title, const wchar_t* hint, RefundAction action);
  void PageList(const char* key, const std::vector<json::value>& values);
  htmlayout::dom::element FirstChecked(const htmlayout::dom::element& list) const;

  htmlayout::dom::element RefundList, RefundDetail, RefundGoodsList, RelatedTradeList;
};
