#pragma once
// "TradeInvalidGoodsWindow": the goods lines of open orders that no SKU matches, summed
// per platform item, the orders that hold an item, and matching an item to a SKU or a
// combination pack. Run modally without a parameter; returns nothing.
#include <string>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"

class CTradeInvalidGoodsWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeInvalidGoodsWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The drill-down filter of one platform item; both texts travel only as values.
  static db::SqlFilter ItemFilter(const std::wstring& skuId, const std::wstring& numIid);

 private:
  htmlayout::dom::element CurrentRow() const;
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  void OnRefreshGoods();
  void OnExport();
  void OnMatchSpec();
  void OnMatchFit();
  void OnAllOrders();
  // Links the current row's item to the SKU whose barcode the statement reads.
  void MatchTo(const char* barcodeSql, int id);
  void RereadSummary();

  htmlayout::dom::element summaryList_, orderList_;
};
