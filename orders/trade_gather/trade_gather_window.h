#pragma once
// "TradeGatherWindow": the goods of all orders in one status summed per SKU, with the
// part stock can serve and the part that is short, per warehouse. Run modally by name
// with a pointer to the status (1, 2 or 5; none means 2); returns nothing.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"

class CTradeGatherWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeGatherWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // What the filter panel holds; dates and times as typed, ids as checked.
  struct Choices {
    int goodsKind = -1, goodsCount = 0;  // -1 any, 0 equal, 1 more, 2 fewer
    int brand = 0, goodsClass = 0;
    std::vector<int> flags, warehouses, shops, logistics;
    int freezed = -1, printedWaybill = -1, printedNote = -1;
    std::wstring tradeBeginDate, tradeBeginTime, tradeEndDate, tradeEndTime;
    std::wstring payBeginDate, payBeginTime, payEndDate, payEndTime;
  };
  // The filter of `status` narrowed by `c`. Throws OrderFilterStop for a time that
  // does not parse or a range that ends before it begins.
  static db::SqlFilter BuildFilter(int status, const Choices& c);
  // The statement of tab 0 (all), 1 (in stock) or 2 (short) for `status`.
  static const char* TabStatement(int tab, int status);

 private:
  Choices ReadChoices() const;
  htmlayout::dom::element ActiveList() const;
  // Binds the active tab; false when nothing was bound or the list failed.
  bool BindActive(const db::SqlFilter& filter);
  void ApplyFilter();
  void OnSort() { ApplyFilter(); }
  void OnShowAll();
  void OnRefresh();
  void OnExport();
  bool OnTabActivated(const htmlayout::dom::element& tabs, void* params);
  void ShowInvalidGoodsAlert();

  int status_ = 2;
  int tab_ = 0;
  htmlayout::dom::element lists_[3];
};
