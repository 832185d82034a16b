#pragma once
// "TradePrintWindow" (单据打印): the print centre, opened in a tab from the order menu.
// The reviewed orders waiting for shipment, page by page, narrowed by the quick-filter
// trees or a keyword search, with the detail tabs of the order clicked last. Takes no
// parameter and returns nothing. Handlers of later actions hang on its event table.
#include <map>
#include <string>
#include <utility>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "orders/common/goods_condition_set.h"

class CTradePrintWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradePrintWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Empties the order marks of the detail tabs so the next click binds them again.
  void ClearDetailPanels();
  void LoadDetailTab(int tradeId);

 private:
  // False when the list could not read the statement (it keeps its rows then).
  bool BindList(const char* key, const json::value& value = json::value());

  bool OnTradeRowDoubleClick(const htmlayout::dom::element& he, void* params);
  bool OnTradeRowClick(const htmlayout::dom::element& he, void* params);
  bool OnDetailTabExpanded(const htmlayout::dom::element& he, void* params);
  bool OnPrintFilterChanged(const htmlayout::dom::element& he, void* params);
  bool OnTypeFilterChanged(const htmlayout::dom::element& he, void* params);
  bool OnLogisticFilterChanged(const htmlayout::dom::element& he, void* params);
  bool OnShopFilterChanged(const htmlayout::dom::element& he, void* params);
  bool OnInvoiceModeChanged(const htmlayout::dom::element& he, void* params);
  bool OnRemarkChoiceChanged(const htmlayout::dom::element& he, void* params);
  void OnAppendRemark();
  void OnSearch();
  void OnSearchCancel();
  void OnExport();
  void OnExportDetail();
  bool OnFlagFilterChanged(const htmlayout::dom::element& he, void* params);
  void OnNewNote();
  void OnModifyNote();
  void OnSortBillSetting();
  bool OnWarehouseListClosed(const htmlayout::dom::element& he, void* params);
  void OnGoodsGather();
  void OnOneGoodsType();
  bool OnCopyRows(const htmlayout::dom::element& he, void* params);

  // Batch changes of the checked orders (trade_print_batch.cpp).
  bool OnLogisticMenu(const htmlayout::dom::element& item);
  bool OnFlagMenu(const htmlayout::dom::element& item);
  bool OnPickerMenu(const htmlayout::dom::element& item);
  bool OnFlagSelectChanged(const htmlayout::dom::element& select, void* params);
  void OnAddFlag();
  void OnFreeze();
  void OnUnfreeze();
  void OnCheckout();
  void OnCheckin();
  bool OnCustomAttribute(const htmlayout::dom::element& he);
  bool OnContextMenuRequest(const htmlayout::dom::element& row, void* params);
  // Context-menu order edits (trade_print_edits.cpp).
  void OnTradeDetail();
  void OnRevertCheck();
  void OnModifyPostId();
  void OnModifyInvoiceTitle();
  void OnForceCheckout();
  // Sending and print marks (trade_print_send.cpp).
  void OnDirectSend();
  void OnForceSend();
  void OnSetPrintStatus();
  void OnSetBatchNo();
  bool OnSearchBatchNo(const htmlayout::dom::element& item, void* params);
  void OnStockoutCancel();
  void OnCollectBill();  // trade_print_gather.cpp
  void OnSortingBill();
  void RefreshList();
  // Print buttons (trade_print_actions.cpp).
  bool OnPrintAction(const htmlayout::dom::element& he, void* params);
  void OnPrintSendBill();
  void OnPrintExpress();
  void OnComponentPrint();
  void OnFillPostId();
  void OnTemplateList();

  // Waybill numbers, refund marks, pre-synchronisation, station data, e-waybill
  // numbers (trade_print_waybill.cpp) and the courier import (trade_print_logistic_import.cpp).
  void OnModifyPostIdBatch();
  void OnClearRefund();
  void OnPreLogisticSyn();
  void OnLoadLbpData();
  void OnGetLogisticsNo();
  void OnGetSfPostId();
  void OnCancelSfPostId();
  void OnQuerySfMasterTrades();
  void OnImportLogistic();
  // Extra parcels (trade_print_parcels.cpp).
  void OnNewParcel();
  void OnModifyParcelPostId();
  void OnPrintParcel();
  // Goods tab, weighing and small list actions (trade_print_goods_tab.cpp).
  void OnGoodsServiceCase();
  void OnChangeGoods();
  bool OnSortGoods(const htmlayout::dom::element& he, void* params);
  void OnSetTradesWeight();
  void OnClearWaitMark();
  void OnSeeTel();
  bool OnRefresh(const htmlayout::dom::element& he, void* params);

  bool BindTree(const char* key, const json::value& value);
  void ShowNoteCount(int count);

  // Filter panel (trade_print_filter.cpp) and its presets (trade_print_presets.cpp).
  void OnFilter();
  bool RunFilter();
  void OnFilterReset();
  void OnSelectGoods();
  void OnSelectSimpleGoods();
  void ShowGoodsConditionInfo();
  void ShowSimpleGoodsInfo(bool withColon);
  void EmptyLists();
  void LoadFilterTags();
  void OnSaveFilter();
  bool OnFilterTagClick(const htmlayout::dom::element& he, void* params);
  bool OnFilterTagDelete(const htmlayout::dom::element& he, void* params);

  htmlayout::dom::element tradeList_;
  htmlayout::dom::element goodsList_;
  htmlayout::dom::element logList_;
  htmlayout::dom::element noteList_;
  htmlayout::dom::element payList_;
  htmlayout::dom::element sendBillTemplate_;
  htmlayout::dom::element moreOrderList_;
  htmlayout::dom::element tradeInfo_;
  htmlayout::dom::element stockList_;
  int currentTradeId_ = 0;
  int simpleGoodsClassId_ = 0;
  GoodsConditionSet goods_;
  int dayLimit_ = -1;  // trade_print_betweenday_limit, read at its first use
  std::map<int, std::wstring> simpleGoodsConditions_;  // TypeID -> Statement
  std::wstring currentDetailTab_ = L"tab_goods";
  htmlayout::dom::element filterPanel_;
  htmlayout::dom::element menuRow_;  // the row the context menu opened on
  int preLogisticSyn_ = -1;          // trade_PreLogisticSyn, read once per run
};
