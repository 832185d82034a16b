#pragma once
// The outsourced stock order lists (委外出入库单审核, 处理 and 查询) are one window family:
// this base holds their searches, filter panel, status tree, the lines, log and notes
// of the current order, opening it in its editor, the exports and the state actions of
// the context menu (outerstock_order_actions.cpp). Each window only names its keys and
// what its page offers. What the user types reaches the server as bound values only.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

namespace outerstock_order_list {

struct ListSetup {
  const char* orderKey = nullptr;  // the plain list: filters start " AND "
  const char* goodsKey = nullptr;  // orders having a matching SKU line
  // The query window enables its menu items by the first marked order's state.
  bool menuByState = false;
  const wchar_t* completeQuestion = L"确定标记此单据为已完成？(仅标记状态)";
};

// What a search binds; no key for a cause without a search.
struct Search {
  const char* key = nullptr;
  db::SqlFilter filter;
};
// Exact causes compare the text as typed; the LIKE causes match it anywhere, with a
// typed "%" or "_" keeping its wildcard meaning and a backslash matching itself.
Search SearchFor(const ListSetup& setup, int cause, const std::wstring& trimmedText);

// The status tree: 0-14 one state, anything else every order of the key.
db::SqlFilter StatusFilter(int value);

// A date-time bound of the filter panel as the server compares it; none when unset
// (no date chosen, or the all-zero date). A text that is no real date and time raises
// std::invalid_argument.
std::optional<std::string> FilterBound(const std::wstring& text);

struct DateRange {
  const char* column;  // with its alias
  std::wstring start, end;
};
struct CheckList {
  const char* column;
  json::value value;  // the drop-down's value: an array of ids
};
// The panel's conditions, dates bound by name, checked ids as integers (an id that
// is no integer counts as 0). Raises std::invalid_argument for a bad date.
db::SqlFilter PanelFilter(const std::vector<DateRange>& ranges, const std::vector<CheckList>& checks);

// The eight items of the query window's menu, in this order.
inline constexpr const wchar_t* kMenuItems[] = {L"#mnu_check",         L"#mnu_retcheck", L"#mnu_cancel",
                                                L"#mnu_resume",        L"#mnu_again_submit", L"#mnu_newin",
                                                L"#mnu_over",          L"#mnu_retcheck_force"};
// Which of them an order offers: by OuterStatus, StockStatus, OuterType and OuterSubType.
std::array<bool, 8> MenuEnabling(int outerStatus, int stockStatus, int outerType, int outerSubType);

// show_outerstock_retcheck_force, read once per login.
bool ForcedRejectShown();

}  // namespace outerstock_order_list

class COuterStockOrderListWindow : public CEmbeddedWindow {
 public:
  ~COuterStockOrderListWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  int currentOrder() const { return current_; }

 protected:
  virtual const outerstock_order_list::ListSetup& Setup() const = 0;

 private:
  void BindOrders(const char* key, const db::SqlFilter& filter);
  void ClearDetails();
  // The first checked order made current; 0 and "请选择单据!" when there is none.
  int TakeSingle();
  // Every checked or ticked order, in list order.
  std::vector<int> TakeAll();
  void RefreshLists();
  void Tell(const std::wstring& text);

  bool OnRowCurrent(const htmlayout::dom::element& list, void* params);
  bool OnRowOpen(const htmlayout::dom::element& list, void* params);
  void OnSearch();
  void OnShowAll();
  bool OnStatusTree(const htmlayout::dom::element& tree, void* params);
  void OnFilter();
  void OnReset();
  void OnExport();
  void OnExportLines();
  void OnNewNote();
  void OnChangeNote();

  // The context menu (outerstock_order_actions.cpp).
  bool OnMenuRequest(const htmlayout::dom::element& row, void* params);
  void OnCheck();
  void OnResubmit();
  void OnReject();
  void OnForcedReject();
  void Reject(int force);
  void OnCancel();
  void OnResume();
  void OnComplete();
  void OnNewInbound();

  struct StateChange;
  void ChangeState(const StateChange& change);

  htmlayout::dom::element list_, detail_, log_, notes_;
  int current_ = 0;
};
