#pragma once
// Freezing and unfreezing checked order rows one by one, each order in the
// transaction of its own service call, under a progress window: a row that succeeds
// is marked in place (`data-bFreezed`), a refused one is listed afterwards in the
// refused-orders window with its [field=TradeNO] text and the service's reason.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace TradeBatch {

// Which codes of TradeUtils::CheckTradeBeforeFreeze still let a freeze go on.
using FreezePreCheck = bool (*)(int code);
// Only a non-negative code passes.
bool FreezeCheckStrict(int code);

// The freeze reason typed into TradeInputWindow (type 8) for the order of `firstRow`;
// false when the dialog did not end with 1.
bool AskFreezeReason(const htmlayout::dom::element& firstRow, win::HWND owner, std::wstring& reason);
// Returns how many rows were refused. A check that cannot be read stops the run
// there: the orders frozen so far stay frozen. With `refuseOutsourced` an order
// already handed to an outsourced warehouse is refused ("订单为委外订单").
std::size_t FreezeRows(const std::vector<htmlayout::dom::element>& rows, const std::wstring& reason,
                       FreezePreCheck passes, win::HWND owner, bool refuseOutsourced = false);
// Returns how many rows were refused.
std::size_t UnfreezeRows(const std::vector<htmlayout::dom::element>& rows, win::HWND owner);

}  // namespace TradeBatch
