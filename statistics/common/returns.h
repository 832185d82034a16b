#pragma once
// What the returns ledgers share: the filter bar (statuses, warehouses, shops, flags,
// goods name, nickname, a date range of the chosen business time) read into a bound
// filter, the brand and class choices as id lists with their sub-trees, the reset,
// and the status texts an export writes.
#include <optional>
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"

namespace sta_returns {

// The chosen node of a tree drop-down and every option nested under it; none for a
// negative value ("全部").
std::vector<int> TreeNodeIds(const htmlayout::dom::element& dropdown);
// The LIKE pattern of a typed goods name: the words in order with anything between,
// the user's "%" and "_" kept as wildcards, only "\" taken literally; "" for none.
std::string GoodsNamePattern(const std::wstring& typed);

struct ReturnsBar {
  int timeType = 0;  // 1 registration, 2 stock-in, 3 charge time
  std::optional<std::string> beginDate, endDate;  // calendar dates
  std::vector<int> statuses, warehouses, shops, flags, brands, classes;
  std::wstring goodsName, nickname;
};
// The three business times' columns of the return table alias.
std::string TimeColumn(const char* alias, int timeType);

// The detail ledger's filter over gsl (returns), gss (stock-ins) and ggl (goods).
db::SqlFilter DetailFilter(const ReturnsBar& bar);
// The summary's filter over sl, si, gg and cl (customers); dates only when both are given.
db::SqlFilter SummaryFilter(const ReturnsBar& bar);

// The status choice of the analyses: one status, or for -1 every status but those
// excluded (the reasons report leaves out 0 and 2, the statistics analysis 2).
void AddStatusChoice(db::SqlFilter& f, const char* column, int status, const std::vector<int>& excludedByAll);
// The reason of a row: the text bound, an empty one as missing or empty.
void AddReason(db::SqlFilter& f, const char* column, const std::wstring& reason);

// Edits emptied, every widget but dates (and times) -1, dates today.
void ResetReturnsPanel(const CBaseWindow* w);

// The text of a return status, the code itself for one it does not know.
std::wstring SellbackStatusText(const std::wstring& code);

}  // namespace sta_returns
