#pragma once
// "TradeFinanceCheckWindow": the orders the server holds for a finance check (status
// 4), a tab of the main window (订单 > 财务审核) or a modal dialog; no parameter, no
// result. A paged order list with goods, notes and log bound lazily for the clicked
// order; finance check (plain or forced), return to review, the reasons of one order,
// and the actions the processing lists share (orders/common/processing_list_actions.h).
// The event map is joined from one list per topic file: `_window.cpp` the spine,
// `_review.cpp` the check and return, `_shared.cpp` the shared members, `_filters.cpp`
// the searches and filters.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "orders/common/keyword_search.h"
#include "orders/common/processing_list_actions.h"

namespace finance_check {
// The export's readable text of a stored code (types, sources, the two yes/no
// columns); any other column or value as it is.
std::wstring ExportText(const std::wstring& field, const std::wstring& value);
// The keyword search of `type`; a platform number searches the orders of
// `customerId` (its buyer's customer) when it is not 0.
order_search::KeywordSearch BuildSearch(int type, const std::wstring& keyword, int customerId);
}  // namespace finance_check

class CTradeFinanceCheckWindow : public CBaseWindow, public CProcessingListActions {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeFinanceCheckWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The detail tab a click binds ("tab_goods" when the window opens).
  const std::wstring& CurrentDetailTab() const { return currentTab_; }

 private:
  using EventList = std::vector<EventMapEntry>;
  void AddSpineEvents(EventList& map);
  void AddReviewEvents(EventList& map);
  void AddSharedEvents(EventList& map);
  void AddFilterEvents(EventList& map);

  // ---- the spine ----
  bool OnTradeRowClick(const htmlayout::dom::element& list, void* params);
  bool OnDetailTabSwitch(const htmlayout::dom::element& tabs, void* params);
  bool OnListReloaded(const htmlayout::dom::element& list, void* params);
  // Binds the list of `tab` with `key` unless its memo says it shows the order.
  void BindDetail(const std::wstring& tab, int tradeId, bool fromTabSwitch);
  // Empties the three detail lists' memo, so the next click or switch binds again.
  void ResetDetails();

  // ---- finance check, return to review, reasons ----
  bool OnFinanceCheckButton(const htmlayout::dom::element& button, void* params);
  bool OnFinanceCheckMenu(const htmlayout::dom::element& item, void* params);
  void OnReturnToReview();
  bool OnFinanceCheckReasons(const htmlayout::dom::element& item, void* params);
  bool FinanceCheck(bool forced);
  // After a batch procedure: one selected order that was refused keeps the list as it
  // is; otherwise the list is read again.
  void RefreshAfterBatch(std::size_t selected, std::size_t refused);

  // ---- searches and filters ----
  bool OnRemarkChoice(const htmlayout::dom::element& select, void* params);
  bool OnTimeTree(const htmlayout::dom::element& tree, void* params);
  bool OnTypeTree(const htmlayout::dom::element& tree, void* params);
  bool OnShopTree(const htmlayout::dom::element& tree, void* params);
  bool OnFlagTree(const htmlayout::dom::element& tree, void* params);
  // Pages the list with the statement (none: nothing bound) and empties the memo.
  void BindAndReset(const char* key, const std::vector<json::value>& values = {});
  void OnSearch();
  void OnShowAll();
  void OnFilter();
  // False when the panel's values stopped the run or emptied the lists.
  bool RunFilter();
  void OnFilterReset();
  void EmptyFilteredLists();
  void OnExport();

  htmlayout::dom::element goodsList_, logList_;
  std::wstring currentTab_;
};
