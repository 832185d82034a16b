#pragma once
// Picking an order or an order's goods line, choosing a cancel or revert-review
// reason, and opening the logistics trace of an order's platform order. The
// dialogs are run modally by registry name; out arguments change only when the
// user confirmed (a name that is not registered counts as cancelled).
#include <map>
#include <string>

#include "platform/win/win.h"
#include "services/trade_utils/order_dialog_params.h"

namespace TradeUtils {

// `specId` is -1 when a whole order rather than a goods line was picked. A non-empty
// `tradeNo` (an order number the caller's form holds) opens the picker on that order.
bool SelectTrade(win::HWND owner, int& tradeId, int& specId, const std::wstring& tradeNo = {});
bool ChooseCancelReason(win::HWND owner, std::wstring& reason);
// Also keeps the dialog's two options in session variables of this thread's
// server session for SP_REVERT_CHECK_TRADES; false, with `reason` already
// written, when they could not be stored.
bool ChooseRevertCheckReason(win::HWND owner, std::wstring& reason);
// With the first of the order's platform order numbers; false with a message when
// there is none or the order could not be read.
bool OpenLogisticsTraceSearch(int tradeId, win::HWND owner);

}  // namespace TradeUtils
