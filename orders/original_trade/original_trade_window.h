#pragma once
// "OriginalTradeWindow": the platform orders as downloaded ("原始订单"), a tab of the
// main window, no parameter. Searched by ten keys, filtered by status, trade day and
// shop; the clicked order's goods and remarks, a read-only detail dialog
// ("OriTradeDetailWindow") on double click, gift-strategy reasons, the phone on
// request and export. Its two writes: the batch hand-over of the checked orders and
// the manual status change of one order still awaiting payment
// (original_trade_deliver.cpp).
#include <optional>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "orders/common/platform_order_list.h"
#include "platform/htmlayout/value.h"

class COriginalTradeWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~COriginalTradeWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The statement and bound values of a keyword search, or the refusal. The keyword
  // only ever travels as a value; no key for a type outside 1-10.
  using Search = PlatformOrderList::Search;
  static Search BuildSearch(int type, const std::wstring& typed);

  // The filter of the trade days, status and shops, or the refusal.
  struct Filter {
    std::optional<db::SqlFilter> filter;
    const wchar_t* refusal = nullptr;
  };
  static Filter BuildFilter(int status, const std::wstring& begin, const std::wstring& end,
                            const std::vector<int>& shops);
  // The exported text of a stored cell.
  static std::wstring ExportText(const std::wstring& field, const std::wstring& value);
  // The keep-days setting of the gift reasons is read once per process; forgetting
  // it makes the next use read it again (a new login, tests).
  static void ForgetGiftKeepDays();

  // The BillID a row stands for: its rec_id as a positive integer, 0 for none.
  static int RowBillId(const htmlayout::dom::element& row);

 private:
  bool OnTradeClick(const htmlayout::dom::element& list, void* params);
  bool OnTradeDblClick(const htmlayout::dom::element& list, void* params);
  bool OnContextMenuRequest(const htmlayout::dom::element& row, void* params);
  void OnSearch();
  void OnShowAll();
  void OnFilter();
  void OnReset();
  void OnExport();
  void OnGiftReasons();
  void OnSeeTel();
  // original_trade_deliver.cpp
  void OnSubmitTrades();
  void OnStatusChange();
  void RefreshList();

  htmlayout::dom::element tradeList_, goodsList_;
  htmlayout::dom::element menuRow_;  // the row the context menu was opened on
};
