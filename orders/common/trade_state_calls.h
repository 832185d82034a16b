#pragma once
// The review and cancel procedures shared by the order windows that move orders
// between review states. Each sends the ids in one call on the UI thread's server
// session and answers the orders the server refused; database errors reach the caller.
#include <set>
#include <vector>

#include "services/trade_utils/trade_types.h"

namespace TradeStates {

struct Refused {
  std::set<int> ids;    // BillID of each refused row
  TradeErrorRows rows;  // TradeNO, ErrorMsg in the order returned
};

// SP_CHECK_TRADES with the edit-lock check on.
Refused CheckTrades(const std::vector<int>& ids, bool force, bool automatic);

// SP_CANCEL_TRADES with the edit-lock check on, then the e-waybill cancel notice for
// the `yundaIds` the server did cancel: a refused order keeps its order and so must
// keep its waybill.
Refused CancelTrades(const std::vector<int>& ids, const std::wstring& reason, const std::vector<int>& yundaIds);

// The ids of `ids` that are not in `refused`, in their order.
std::vector<int> Passed(const std::vector<int>& ids, const std::set<int>& refused);

}  // namespace TradeStates
