#pragma once
// "TradeQueryWindow" (订单查询): every order of the account in any state, page by page,
// found by one of 26 search keys, with the current order's details in eleven tabs.
// Opened as a tab of the main window without a parameter, or modally by the goods
// windows with a std::vector<int>* of order ids (only those orders, not paged).
// Returns nothing. The event map is joined from one list per topic file; a later
// topic adds its file and its Add...Events call.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "platform/htmlayout/value.h"
#include "app/base/event_map.h"
#include "app/registry/window_classes.h"
#include "services/field_transform/map_value.h"

namespace trade_query {

// The settings the window reads once per login.
struct QuerySettings {
  std::string sendToPrint;       // trade_send_to_print
  std::string postUseKdn;        // logistic_post_usekdn
  std::string onlySelectType;    // trade_Only_SelectType
  std::string onlySelectRights;  // trade_Only_SelectType_RightType
};

// Whether the search is restricted for a user of these right groups: a type list is
// set, the user is no administrator (groups exactly "0"), and the right group is
// unset, "0", or one of the user's groups.
bool RestrictedSearchApplies(const QuerySettings& s, const std::wstring& userGroups);

// The menu items the context menu enables for an order in this state.
struct MenuState {
  bool freeze, unfreeze, recover, check, cancel, reject, stockoutCancel, gotoCheck;
};
MenuState MenuStateFor(int frozen, int tradeStatus, int stockout);

// A node of the quick-filter tree: its statement (none for groups and unknown values),
// whether it waits for the evening, and the value it binds.
struct QuickFilter {
  int value = 0;
  const char* key = nullptr;
  bool heavy = false;
  bool bound = false;
  int value2 = 0;
};
QuickFilter QuickFilterFor(int value);

// The text the order export writes for a cell: names for the shop, warehouse and
// logistics ids (each map read once per export, an unknown id empty) and for the
// order type, source and payment-arrival state; any other cell as it is.
class TradeExportCellText {
 public:
  std::wstring operator()(const std::wstring& field, const std::wstring& value);

 private:
  std::shared_ptr<const FieldTransform::CMapValue> shops_, warehouses_, logistics_;
};

// One goods line chosen for a service case, as its cells show it.
struct GoodsLine {
  std::wstring specBarCode, goodsNo, goodsName, specCode, specName, sellCount;
};
// The case text of the lines: one block per line, each ending with a blank line.
std::wstring GoodsCaseText(const std::vector<GoodsLine>& lines);

// The order data a bulk SMS fills its placeholders from, read from the order row's
// cells (empty weights as "0.0"); the phone is given, read from the server.
json::value OrderNoticeFor(const htmlayout::dom::element& row, const std::wstring& tel);

}  // namespace trade_query

class CTradeQueryWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeQueryWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Empties the `loaded` mark of every detail element so each reads again for the
  // next order shown. Runs after every new bind of the order list.
  void ResetDetailTabs();
  const std::wstring& CurrentDetailTab() const { return currentDetailTab_; }

 private:
  using EventList = std::vector<EventMapEntry>;
  void AddSpineEvents(EventList& map);
  void AddSearchEvents(EventList& map);
  void AddDetailEvents(EventList& map);
  void AddFilterEvents(EventList& map);
  void AddPanelEvents(EventList& map);
  void AddExportEvents(EventList& map);
  void AddFactEvents(EventList& map);
  void AddAftersalesEvents(EventList& map);
  void AddStateEvents(EventList& map);
  void AddChangeEvents(EventList& map);
  void AddUndoEvents(EventList& map);
  void AddPrintEvents(EventList& map);
  void AddLogisticsEvents(EventList& map);
  void AddPendingEvents(EventList& map);

  // ---- the spine (trade_query_window.cpp) ----
  void EnterRestrictedSearchMode(const std::string& types);
  void BindAssociatedOrders(const std::vector<int>& ids);
  bool OnTradeRowDoubleClick(const htmlayout::dom::element& he, void* params);
  void OnTradeDetail();
  void OnShowTradeUrl();
  bool OnMenuRequest(const htmlayout::dom::element& he, void* params);
  bool OnSearchTypeChanged(const htmlayout::dom::element& he, void* params);
  bool OnListReloaded(const htmlayout::dom::element& he, void* params);
  void OnSeeTel();
  bool OnPending(const htmlayout::dom::element& he, void* params);
  void ShowTimeLimit();

  // ---- the search bar (trade_query_search.cpp) ----
  void OnSearch();
  void OnSearchCancel();
  bool PageBind(const char* key, const std::vector<json::value>& values);

  // ---- the detail panel (trade_query_detail.cpp) ----
  bool OnTradeRowClick(const htmlayout::dom::element& he, void* params);
  bool OnDetailTabExpanded(const htmlayout::dom::element& he, void* params);
  // Loads `tab` for the order unless it shows it already; true when it bound.
  bool LoadDetailTab(const std::wstring& tab, int tradeId, bool click);
  void ColourStockRows(int tradeStatus);

  // ---- quick filters (trade_query_filters.cpp) ----
  bool OnQuickFilter(const htmlayout::dom::element& he, void* params);
  bool OnShopFilter(const htmlayout::dom::element& he, void* params);
  bool OnFlagFilter(const htmlayout::dom::element& he, void* params);
  void OnAbnormalTrades();
  void BindFilter(const char* key, const std::vector<json::value>& values);

  // ---- the filter panel and saved groups (trade_query_panel.cpp) ----
  bool OnPanelChanged(const htmlayout::dom::element& he, void* params);
  void OnPanelFilter();
  void OnPanelReset();
  void LoadSavedFilterTags();
  void OnSaveFilterGroup();
  bool OnFilterGroupClick(const htmlayout::dom::element& span, void* params);
  bool OnFilterGroupDelete(const htmlayout::dom::element& del, void* params);

  // ---- export, import and copy (trade_query_export.cpp) ----
  void OnExport();
  void OnExportDetail();
  void OnImport();
  bool OnCopyRows(const htmlayout::dom::element& he, void* params);

  // ---- payment state, custom attributes, profit (trade_query_facts.cpp) ----
  bool OnConfirmStatus(const htmlayout::dom::element& he, void* params);
  bool OnCustomAttribute(const htmlayout::dom::element& he, void* params);
  void OnCalcProfit();

  // ---- after-sales, compensation and contact (trade_query_aftersales.cpp) ----
  htmlayout::dom::element CurrentOrderRow() const;
  bool AskIfCaseExists(int tradeId);
  void OnNewServiceCase();
  bool OnServiceCaseRule(const htmlayout::dom::element& he, void* params);
  void OnGoodsServiceCase();
  void OnNewSellback();
  void OnNewFault();
  bool OnFaultRule(const htmlayout::dom::element& he, void* params);
  void OnServiceCaseDetail();
  bool OnSellbackDetail(const htmlayout::dom::element& he, void* params);
  void OnDrawback();
  bool RewriteDrawbackCell(const htmlayout::dom::element& row);
  void OnDrawbackQuery();
  void OnDrawbackWriteOff();
  void OnRelateWangwang();
  void OnRelateQq();
  void OnRelateSms();
  void OnRelateGroupSms();
  void OnRelateEmail();

  // ---- review, cancel, restore, take back (trade_query_states.cpp) ----
  void RefreshTrades();
  void OnQueryTradeCheck();
  void OnQueryTradeCancel();
  void OnQueryTradeRecover();
  void OnQueryGotoCheck();
  bool SettleOutsourcedRevert(int tradeId);

  // ---- freeze, flags, remark, notes, parcels, copy, archive (trade_query_changes.cpp) ----
  void OnQueryFreeze();
  void OnQueryUnfreeze();
  void OnQueryArchive();
  bool OnQueryFlagPicker(const htmlayout::dom::element& he, void* params);
  bool OnQueryFlagMenu(const htmlayout::dom::element& item, void* params);
  void OnQueryAddFlag();
  void OnQueryPrintRemark();
  void OnQueryNewNote();
  void OnQueryChangeNote();
  // Runs `change` and its log line in one transaction and refreshes the parcel list;
  // true when it was stored.
  bool SaveParcelChange(const std::function<void()>& change);
  void OnQueryAddParcel();
  void OnQueryParcelNumber();
  void OnQueryCopyTrade();

  // ---- shipping and stock-out undo, back to printing, refund marks (trade_query_undo.cpp) ----
  void OnQueryCancelSend();
  void OnQueryStockoutCancel();
  bool OnQuerySendToPrint(const htmlayout::dom::element& he, void* params);
  void OnQueryClearRefund();

  // ---- reprints and the extra parcel's waybill (trade_query_print.cpp) ----
  enum class ReprintKind { Waybill, ComponentWaybill, SendBill };
  // The chosen orders that may be printed again, in list order; false (after its
  // message, or none when the user said no) when nothing is to be printed.
  bool CheckOrdersForReprint(ReprintKind kind, std::vector<int>& ids, int& logisticId);
  void OnReprintWaybill();
  void OnReprintComponentWaybill();
  bool OnReprintSendBill(const htmlayout::dom::element& item, void* params);
  void OnReprintSalesBill();
  void OnPrintInvoice();
  void OnPrintParcelWaybill();

  // ---- waybill numbers, companies and tracking (trade_query_logistics.cpp) ----
  void OnModifyPostId();
  bool OnModifyLogisticBatch(const htmlayout::dom::element& item, void* params);
  void OnLogisticsTraceSearch();
  void OnRefreshLogisticTraces();
  void OnMarkPostHandled();
  bool OnPostIdCellPress(const htmlayout::dom::element& cell, void* params);
  void OnPostIdBatchSearch();
  void OnImportPostage();
  // Reads the order again and writes it into its row.
  void RebindOrderRow(const htmlayout::dom::element& row, int tradeId);

  htmlayout::dom::element menuRow_;  // the row the context menu was raised on
  htmlayout::dom::element tradeList_, goodsList_, stockList_, sellbackList_, serviceCaseList_, logList_, noteList_,
      payList_, tradeInfo_, drawbackList_, logisticInfoList_, moreOrderList_, filterBox_;
  std::wstring currentDetailTab_ = L"tab_goods";
  int manualPostIdMode_ = 0;
  std::wstring postIdSearchText_;
  bool associated_ = false;
};
