#pragma once
// Conditions of the customs filing and consumer lists, built as bound filters: what a
// user typed travels only as a value, so a quote, a backslash or "%" is searched as
// itself. Also the export conversions of the two lists.
#include <optional>
#include <string>

#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"

namespace trade_hg {

// The search kinds of the filings list (1 goods number ... 7 system goods name); an
// unknown kind gives the empty filter.
db::SqlFilter SpecMatchSearch(int kind, const std::wstring& text);
// The search kinds of the consumer list and picker (1 account, 2 ID number, 3 name,
// 4 phone, 5 CRM nickname), whole values only.
db::SqlFilter CustomerSearch(int kind, const std::wstring& text);

// The filter panel of the filings list; nullopt when only one date is given.
std::optional<db::SqlFilter> SpecMatchPanelFilter(const std::wstring& begin, const std::wstring& end,
                                                  int status, int lock, int bound);
// The filter panel of the consumer list; nullopt when only one date is given.
std::optional<db::SqlFilter> CustomerPanelFilter(const std::wstring& begin, const std::wstring& end,
                                                 int orderFrom, int regStatus);
// The picker's site restriction; -1 means none.
db::SqlFilter SiteFilter(int orderFrom);

// Export conversions: stored code -> text by column name.
std::wstring SpecMatchExportField(const std::wstring& field, const std::wstring& value);
std::wstring TransformHgCustomerExportField(const std::wstring& field, const std::wstring& value);

// A remembered choice that names none of the drop-down's options is replaced by the
// first option, so a value kept by another window never selects nothing.
void KeepKnownOption(const htmlayout::dom::element& select);

}  // namespace trade_hg
