#pragma once
// "TradeCheckWindow": the review desk of the orders awaiting review (TradeStatus 2),
// opened as a tab of the main window (or modally) with no parameter and no result.
// A paged order list with quick filters, a side form, a remark panel and six detail
// views that bind one order on demand; review by hand or by force.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "orders/common/goods_condition_set.h"
#include "services/trade_utils/trade_types.h"

namespace json {
class value;
}

struct TradeCheckFieldMember;

class CTradeCheckWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeCheckWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
  void OnDestroy() override;

  // The detail tab a click binds ("tab_goods" when the window opens).
  const std::wstring& CurrentDetailTab() const { return currentTab_; }

 private:
  // The event map is joined once from one list per topic.
  using EventList = std::vector<EventMapEntry>;
  void AddSpineEvents(EventList& map);
  void AddFilterEvents(EventList& map);
  void AddReviewEvents(EventList& map);
  void AddRemarkEvents(EventList& map);
  void AddFieldChangeEvents(EventList& map);
  void AddCancelEvents(EventList& map);
  void AddFreezeEvents(EventList& map);
  void AddNoteEvents(EventList& map);
  void AddLockEvents(EventList& map);
  void AddReceiverEvents(EventList& map);
  void AddEditEvents(EventList& map);
  void AddGoodsChangeEvents(EventList& map);
  void AddProcedureEvents(EventList& map);
  void AddSearchEvents(EventList& map);
  void AddSortEvents(EventList& map);
  void AddTypedListEvents(EventList& map);
  void AddCoverEvents(EventList& map);
  void AddAutoCheckEvents(EventList& map);
  void AddPresetEvents(EventList& map);

  // ---- the spine ----
  bool OnTradeRowClick(const htmlayout::dom::element& list, void* params);
  bool OnDetailTabExpanded(const htmlayout::dom::element& tabs, void* params);
  bool OnGoodsRowDblClick(const htmlayout::dom::element& list, void* params);
  bool OnContextMenuRequest(const htmlayout::dom::element& row, void* params);
  bool OnCalcWeight(const htmlayout::dom::element& item, void* params);
  bool OnCalcProfit(const htmlayout::dom::element& item, void* params);
  void OnSeeTel();
  void OnFlagStateChanged(const htmlayout::dom::element& select);
  void RefreshInvalidGoodsWarning();
  void OnPushMessage(const json::value& message);
  void LoadFilterTags();
  // Binds the view of `tab` for the order unless its memo says it shows it already;
  // `click` also rebinds the goods, stock and log views when they hold no data row.
  void BindDetailView(const std::wstring& tab, int tradeId, bool click);
  // Empties the views' memo so the next click binds them again.
  void ResetDetailViews();
  // When the order the details show has no row in the list any more, the detail
  // views, the side form and the remarks are emptied.
  void ClearDetailsOfGoneOrder();
  // The side form under the list shows no order: texts, courier and salesman emptied.
  void ClearOrderSideForm();
  void ShowNoOrderAfterRebind();
  // Re-reads one order into its row; the current row, else the row found by id.
  // False when the order has no row. `remarks` gets the three remark columns read.
  struct OrderRemarks {
    std::wstring customerRemark, remark, appendRemark;
  };
  bool RefreshTradeRow(int tradeId, OrderRemarks* remarks = nullptr);

  // ---- quick filters ----
  bool OnTimeFilter(const htmlayout::dom::element& tree, void* params);
  bool OnTypeFilter(const htmlayout::dom::element& tree, void* params);
  bool OnShopFilter(const htmlayout::dom::element& tree, void* params);
  bool OnFlagFilter(const htmlayout::dom::element& tree, void* params);
  bool OnRemarkKindChanged(const htmlayout::dom::element& select, void* params);
  void QuickFilter(const char* key, int param, bool hasParam);

  // ---- review ----
  void OnTradeCheck();
  bool OnForceCheck(const htmlayout::dom::element& item, void* params);
  // Runs the review of the selected ids.
  void ReviewSelected(bool force);
  // One call of the review procedure and the e-waybill hand-over of the accepted
  // ids; false when the call failed (its text shown, the list read again).
  bool RunReview(const std::vector<int>& ids, const std::vector<int>& waybillIds, bool force, bool automatic,
                 std::set<int>& refused, TradeErrorRows& refusedRows);
  // Takes the rows of the reviewed (not refused) ids out of the list.
  void DropReviewedRows(const std::vector<int>& ids, const std::set<int>& refused);

  // ---- batch field changes ----
  bool OnLogisticSelectChanged(const htmlayout::dom::element& select, void* params);
  bool OnLogisticMenu(const htmlayout::dom::element& item);
  bool OnSalesmanSelectChanged(const htmlayout::dom::element& select, void* params);
  bool OnSalesmanMenu(const htmlayout::dom::element& item);
  bool OnWarehouseMenu(const htmlayout::dom::element& item);
  bool OnFlagSelectChanged(const htmlayout::dom::element& select, void* params);
  bool OnFlagMenu(const htmlayout::dom::element& item);
  void OnAddFlag();
  bool OnCustomAttribute(const htmlayout::dom::element& item);
  void OnWarehouseByAddress();
  // One run of a member of the field-change table (trade_check_fields.cpp).
  void RunFieldChange(const TradeCheckFieldMember& member, int newValue, const std::wstring& display);

  // ---- cancel and pre-orders ----
  bool OnTradeCancel();
  void OnToPreTrade();

  // ---- freeze ----
  void OnFreeze();
  void OnUnfreeze();

  // ---- notes, print remark, refund mark, print status ----
  void OnAppendRemark();
  void OnNewNote();
  void OnModifyNote();
  void OnClearRefund();
  void OnSetPrintStatus();

  // ---- edit lock ----
  void OnCheckoutTrade();
  void OnCheckinTrade();
  void OnForceCheckout();
  void OnRefreshInvalidGoods();

  // ---- receiver of the current order ----
  void OnSaveReceiver();
  // The edit check before a change of the orders (lock when trade_bCheckoutWhenEdit
  // is on); false, with the message or the refused list shown, when any may not change.
  bool AllEditable(std::vector<int> ids, bool checkStatus, int tradeStatus, bool checkRefund = false,
                   const wchar_t* title = L"修改失败订单列表");

  // ---- order edit, merge and split ----
  void OnTradeModify();
  void OnModifyBatch();
  void OnTradeMerge();
  void OnTradeSplit();
  void OnTradeSplitBatch();
  // Re-reads the order into `row`, then the side form, remarks and current detail tab.
  void RefreshOrderInPlace(int tradeId, const htmlayout::dom::element& row);

  // ---- goods changes of the checked orders ----
  void OnAddGoods();
  void OnAddPackGoods();
  void OnDeleteGoods();
  void OnChangeGoods();
  void OnSplitByGoods();
  void AddOrDeleteGoods(int mode);
  bool CheckedOrderIds(std::vector<int>& ids);
  void RereadGoodsChangedRows(const std::vector<int>& ids);

  // ---- batch server procedures ----
  void OnRefreshDistrictAlias();
  void OnRefreshAddress();
  void OnAppendPrintRemarkBatch();
  void OnDeepSplit();
  void OnRedeliver();
  void OnSplitOutOfStock();
  void RunProcedureMember(const void* member);
  void OnToOutsourcedWarehouse();

  // ---- remarks, goods tab, platform page, hooks ----
  bool OnEditRemark(const htmlayout::dom::element& block, void* params);
  void OnShowTradeUrl();
  void BindGoodsTab(int tradeId);
  int HookPushMessages(void (CTradeCheckWindow::*handler)(const json::value&));

  // ---- keyword search, export, list refresh ----
  void OnSearch();
  void OnShowAll();
  void OnExport();
  void OnExportDetail();
  void OnTradeGather();

  // ---- filter panel ----
  void OnFilter();
  // False when the run ended without binding.
  bool RunFilter();
  void OnFilterReset();
  void EmptyLists();

  // ---- typed lists ----
  void OnFilterByTradeNO2List();
  void OnFilterByNickNameList();

  // ---- coverage, logistics refresh, goods condition ----
  void OnLogisticCover();
  void OnRefreshLogistic();
  void OnSelectGoods();

  // ---- saved filter presets ----
  void OnSaveFilter();
  bool OnFilterTagClick(const htmlayout::dom::element& span, void* params);
  bool OnFilterTagDelete(const htmlayout::dom::element& mark, void* params);
  void ShowGoodsConditionInfo();

  // ---- automatic review ----
  void OnAutoCheck();

  htmlayout::dom::element tradeList_, goodsList_, payList_, logList_, noteList_, stockList_, infoForm_;
  htmlayout::dom::element currentRow_;
  htmlayout::dom::element menuRow_;  // the row the context menu was opened on
  GoodsConditionSet goods_;  // the filter panel's goods condition
  std::wstring currentTab_;
  std::wstring tradeNo2List_;
  std::wstring nicknameList_;
  htmlayout::dom::element filterTags_;
  int redeliverEnabled_ = 0;
  int showPictures_ = 0;
  int manualWaybillNumbers_ = 0;
};
