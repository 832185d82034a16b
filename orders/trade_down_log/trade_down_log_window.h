#pragma once
// "TradeDownLogWindow": the log of order downloads from the platforms ("抓取订单日志"),
// read only, paged, with a keyword search and a filter by time, shop and way. Opened
// modally by the download window without a parameter.
#include <optional>
#include <string>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "orders/common/platform_order_list.h"
#include "platform/htmlayout/dom.h"

class CTradeDownLogWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeDownLogWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The statement and bound values of a keyword search, or the refusal.
  static PlatformOrderList::Search BuildSearch(int type, const std::wstring& keyword);

  struct FilterInput {
    int way = 0;
    int shop = -1;
    std::wstring beginDate, beginTime, endDate, endTime;
  };
  struct Filter {
    std::optional<db::SqlFilter> filter;  // none with the refusal set
    const wchar_t* refusal = nullptr;
  };
  // The download time (both ends inclusive, a missing time the whole day), shop and way.
  static Filter BuildFilter(const FilterInput& in);

 private:
  void OnSearch();
  void OnFilter();
  void OnReset();
  htmlayout::dom::element DownLogList;
};
