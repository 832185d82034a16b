#pragma once
// "PreTradeWindow": the pre-orders (status 1), a tab of the main window (订单 > 预订单)
// or a modal dialog; the window parameter is not used. A paged order list with four
// detail tabs bound lazily for the selected order (goods with pictures, stock, notes,
// log); transfer to review (plain, forced, by stock), the stock detail of one order,
// cancel, refund clearing, activation time, goods gather, and the actions the
// processing lists share (orders/common/processing_list_actions.h).
// The event map is joined from one list per topic file: `_window.cpp` the spine,
// `_transfer.cpp` transfer and stock, `_cancel.cpp` cancel/refund/activation/gather,
// `_shared.cpp` the shared members, `_filters.cpp` the searches and filters.
#include <map>
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "orders/common/goods_condition_set.h"
#include "orders/common/processing_list_actions.h"
#include "orders/common/processing_list_filters.h"

namespace pretrade {
// The keyword search of `type` with the keyword in its type's shape.
order_search::KeywordSearch BuildSearch(int type, const std::wstring& keyword);
// The entries of an import text (platform numbers, or nicknames) the session table
// takes, and those too long for its column.
processing_filters::ImportSplit SplitImport(bool nicknames, const std::wstring& text);
// Empties and fills the session's tmp_pre_trade_query_tradeids for the filter panel:
// a marker row (TradeID 0) and the matching pre-orders for the goods condition (type
// 1) and for each lacking (2) or sufficient (3) stock warehouse. OrderFilterStop for
// a goods row without relation; database errors reach the caller.
void FillQueryOrderIds(const GoodsConditionSet& goods, const std::vector<int>& lackWarehouses,
                       const std::vector<int>& enoughWarehouses);
}  // namespace pretrade

class CPreTradeWindow : public CBaseWindow, public CProcessingListActions {
 public:
  static const WindowClassRegistration& Registration();
  ~CPreTradeWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  const std::wstring& CurrentDetailPanel() const { return currentPanel_; }
  int ShowPictures() const { return showPictures_; }

 private:
  using EventList = std::vector<EventMapEntry>;
  void AddSpineEvents(EventList& map);
  void AddTransferEvents(EventList& map);
  void AddCancelEvents(EventList& map);
  void AddSharedEvents(EventList& map);
  void AddFilterEvents(EventList& map);

  // ---- the spine ----
  bool OnTradeRowClick(const htmlayout::dom::element& list, void* params);
  bool OnDetailTabOpened(const htmlayout::dom::element& tabs, void* params);
  bool OnListReloaded(const htmlayout::dom::element& list, void* params);
  void OnInvalidGoods();
  void OnExport();
  // Binds the list of `panel` unless its rec_id already names the order.
  void BindDetailPanel(const std::wstring& panel, int tradeId);
  void BindGoodsWithPictures(int tradeId);
  // Empties the four detail lists' rec_id, so the next selection binds them afresh.
  void ResetDetails();

  // ---- transfer to review, stock refresh, stock detail ----
  void OnTransfer();
  void OnForcedTransfer();
  void Transfer(bool forced);
  void OnStockRefresh();
  void OnStockDetail();

  // ---- cancel, refund clearing, activation time, goods gather ----
  void OnCancel();
  void OnClearRefund();
  void OnActivationTime();
  void OnGoodsGather();

  // ---- searches and filters ----
  bool OnRemarkChoice(const htmlayout::dom::element& select, void* params);
  bool OnTimeTree(const htmlayout::dom::element& tree, void* params);
  bool OnTypeTree(const htmlayout::dom::element& tree, void* params);
  bool OnShopTree(const htmlayout::dom::element& tree, void* params);
  // Pages the list with the statement (none: nothing bound) and empties the memo.
  void BindAndReset(const char* key, const std::vector<json::value>& values = {});
  void OnSearch();
  void OnShowAll();
  void OnFilter();
  // False when the panel's values stopped the run or emptied the lists.
  bool RunFilter();
  void OnFilterReset();
  void OnSelectGoods();
  void ShowGoodsConditionInfo();
  void OnImportTradeNO2();
  void OnImportNickNames();

  htmlayout::dom::element goodsList_, stockList_, logList_;
  std::wstring currentPanel_;
  std::wstring importTradeNo2_, importNickNames_;
  GoodsConditionSet goods_;  // the panel's goods conditions and their relation
  int showPictures_ = 0;
};
