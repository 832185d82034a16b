#pragma once
// What the purchase-return lists share: the goods searches that turn into a list of
// return ids, the typed searches, and the status and creation-day tree.
#include <optional>
#include <string>

#include "db/sql/sql_filter.h"
#include "platform/win/win.h"

namespace purchase_return_search {

// Runs the id statement `key` with `text` as its one bound value and gives
// " AND (pr.OrderID=1 OR pr.OrderID=2) ", or the empty text when no return matches.
// A server error is told ("网络错误，请重试") and gives the empty text too.
std::string BuildReturnIdFilter(win::HWND owner, const char* key, const std::wstring& text);

// The filter of a typed search of `kind` (1-8 of #search_cause). Kinds 1-3 run
// BuildReturnIdFilter: nullopt then means "no return matches". Kind 5 and unknown
// kinds give nullopt as well: nothing is to be bound. Typed text only ever travels
// as a bound value; % and _ keep their pattern meaning.
std::optional<db::SqlFilter> SearchFilter(win::HWND owner, int kind, const std::wstring& text);

// The filter of a node of the "类别" tree for the client's local `today`
// ("YYYY-MM-DD"), `yesterday` and `monthStart`.
db::SqlFilter ClassFilter(int value, const std::string& today, const std::string& yesterday,
                          const std::string& monthStart);
// The same for the client's clock now.
db::SqlFilter ClassFilterNow(int value);

}  // namespace purchase_return_search
