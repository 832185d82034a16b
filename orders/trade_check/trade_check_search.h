#pragma once
// The review desk's keyword search: which list statement a search type binds and with
// which value. Equality searches bind the keyword as typed; LIKE searches take the
// user's "%", "_" and "\" literally and add their own wildcards.
#include <string>
#include <vector>

#include "orders/common/keyword_search.h"

namespace trade_check {

using order_search::KeywordSearch;

// Search types 1 to 16 of #sel_search_type. Type 3 depends on the platform order's
// customer: pass the customer id found for the keyword (0 when none).
KeywordSearch BuildKeywordSearch(int type, const std::wstring& keyword, int customerId = 0);

}  // namespace trade_check
