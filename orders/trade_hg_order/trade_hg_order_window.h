#pragma once
// "TradeHgOrderWindow" (跨境订单管理): cross-border orders in outsourced delivery in the
// customs warehouses, with their customs state, searches, the filter panel, the customs
// actions and the current order's details. Opened as a tab from 订单 > 跨境电商 without
// a parameter; returns nothing.
//
// Topic files: `_window.cpp` the spine (creation, list binds, trees, export),
// `_filters.cpp` the searches and the filter panel, `_actions.cpp` the customs actions,
// `_details.cpp` the detail tabs, notes, flags and contacts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/value.h"
#include "services/field_transform/map_value.h"

namespace trade_hg_order {

// The text of a customs state (0..10); empty for any other value.
const wchar_t* CustomsStateText(int state);

// Which customs items the context menu offers for the first chosen order's state.
struct CustomsMenu {
  bool query = false;     // #mnu_query_mftstatus
  bool close = false;     // #mnu_close_hgorder
  bool logistic = false;  // #mnu_modify_logistic
};
CustomsMenu CustomsMenuFor(int state);

// A quick search: the statement and its filter. `platformNumber` when the typed text
// is a platform order number that must first find its buyer (PlatformSearch). What
// the user typed travels only as a bound value.
struct Search {
  const char* key = nullptr;  // null: the kind searches nothing
  db::SqlFilter filter;
  bool platformNumber = false;
};
Search BuildSearch(int kind, const std::wstring& keyword);
// The platform-number search once the buyer is known (0: none).
db::SqlFilter PlatformSearch(const std::wstring& keyword, long long customerId);

// What the filter panel holds, as its controls give it.
struct FilterInput {
  // Start date, start time, end date, end time of 成交, 付款 and 审核.
  std::wstring dates[3][4];
  std::vector<int> shops, warehouses, states, orderFroms, logistics, flags;
  int tradeType = 0, chargeType = 0, tradeFrom = 0, flagState = -1, invoice = 0;
  int customerRemarkChoice = 0, sellerRemarkChoice = 0, printerRemarkChoice = 0;
  std::wstring customerRemark, sellerRemark;
};
// Throws OrderFilterStop ("时间格式不正确!") for a date that does not read.
db::SqlFilter BuildFilter(const FilterInput& in);

// The export's text of a cell: names for the logistics company (read once per
// export), order type and source, site and customs state.
class ExportCellText {
 public:
  std::wstring operator()(const std::wstring& field, const std::wstring& value);

 private:
  std::shared_ptr<const FieldTransform::CMapValue> logistics_;
};

// Re-push and clearing the declaration number move every chosen order or none: one
// conditional update in a transaction whose changed rows must be all of them.
enum class PushAgain { Repush, ClearNumber };
// False (nothing changed) when some order is not in a state the action takes.
// Database errors reach the caller.
bool RunPushAgain(PushAgain kind, const std::vector<int>& ids);

// The payment number or received amount of one order in TradeStatus 10 and customs
// state 0..5; false (nothing changed) in any other state. Database errors reach the caller.
bool UpdateChargeId(int tradeId, const std::wstring& chargeId);
bool UpdateReceivedAmount(int tradeId, const decimal& amount);

}  // namespace trade_hg_order

class CTradeHgOrderWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeHgOrderWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  const std::wstring& CurrentDetailTab() const { return currentDetailTab_; }

 private:
  using EventList = std::vector<EventMapEntry>;
  void AddFilterEvents(EventList& m);
  void AddActionEvents(EventList& m);
  void AddDetailEvents(EventList& m);

  // spine
  bool PageBind(const char* key, const db::SqlFilter& filter);
  void ResetDetailTabs();
  bool OnListReloaded(const htmlayout::dom::element& he, void* params);
  void OnExport();
  bool OnShopTree(const htmlayout::dom::element& he, void* params);
  bool OnStateTree(const htmlayout::dom::element& he, void* params);
  void OnAllTrades();
  void RefreshList();
  bool OnConsumed(const htmlayout::dom::element&, void*) { return true; }

  // filters
  void OnSearch();
  void OnFilter();
  void OnReset();
  bool OnFlagState(const htmlayout::dom::element& he, void* params);
  trade_hg_order::FilterInput ReadFilterPanel() const;

  // customs actions
  bool OnTradeMenuPopup(const htmlayout::dom::element& he, void* params);
  void OnRehandle();
  void OnRepush();
  void OnClearNumber();
  void PushAgainChosen(trade_hg_order::PushAgain kind);
  // Runs a change: false shows `refusal`, an error its text, success "操作完成!" and a refresh.
  void RunCustomsChange(const std::function<bool()>& change, const wchar_t* refusal);
  void OnCloseDeclaration();
  void OnQueryDeclaration();
  void OnChangeChargeId();
  void OnChangeAmount();
  bool OnChangeLogistic(const htmlayout::dom::element& he, void* params);
  void OnRejectReview();
  void OnBindConsumer();

  // details
  bool OnTradeRowClick(const htmlayout::dom::element& he, void* params);
  bool OnTradeRowDoubleClick(const htmlayout::dom::element& he, void* params);
  bool OnDetailTabExpanded(const htmlayout::dom::element& he, void* params);
  void LoadDetailTab(const std::wstring& tab, int tradeId);
  void OnExportDetail();
  void OnTradeDetail();
  void OnPrintRemark();
  void OnNewNote();
  void OnChangeNote();
  bool OnFlagPicker(const htmlayout::dom::element& he, void* params);
  bool OnFlagMenu(const htmlayout::dom::element& he, void* params);
  void OnAddFlag();
  void OnNewServiceCase();
  void OnServiceCaseDetail();
  void OnRelateWangwang();
  void OnRelateQq();
  void OnRelateSms();
  void OnRelateGroupSms();
  void OnRelateEmail();
  void OnSeeTel();

  htmlayout::dom::element FirstChosenRow() const;

  htmlayout::dom::element tradeList_, goodsList_, serviceCaseList_, logList_, noteList_, payList_;
  std::wstring currentDetailTab_ = L"tab_goods";
};
