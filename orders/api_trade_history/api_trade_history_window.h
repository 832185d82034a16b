#pragma once
// "ApiTradeHistoryWindow": archived platform orders ("历史原始单"), read-only, a tab
// of the main window. Searched by ten keys, filtered by status, order day and shop,
// with the clicked order's goods and remarks; the list exports. No parameter.
#include <optional>
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "orders/common/platform_order_list.h"
#include "platform/htmlayout/value.h"

class CApiTradeHistoryWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CApiTradeHistoryWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The statement and bound values of a search, or the refusal. The keyword only
  // ever travels as a value.
  using Search = PlatformOrderList::Search;
  static Search BuildSearch(int type, const std::wstring& typed);

  // The filter of the status, day range and shops; nullopt when a day is missing or
  // unreadable.
  static std::optional<db::SqlFilter> BuildFilter(int status, const std::wstring& begin, const std::wstring& end,
                                                  const std::vector<int>& shops);
  // "YYYY-MM-DD" of a day text, empty when it names no calendar day.
  static std::string DayText(const std::wstring& text);
  // The exported text of a cell.
  static std::wstring ExportText(const std::wstring& field, const std::wstring& value);

 private:
  bool OnTradeClick(const htmlayout::dom::element& list, void* params);
  void OnSearch();
  void OnShowAll();
  void OnFilter();
  void OnReset();
  void OnExport();
  htmlayout::dom::element tradeList_, goodsList_;
};
