#pragma once
// Menu bodies that several order lists share for taking orders back a step: undoing
// the stock-out of one order with its SN codes released, and clearing the refund
// marks of the checked orders. Each shows its own messages and answers whether the
// caller should read its list again.
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace TradeUndo {

// The first "tr:checked,tr[check=1]" order of `list` through SP_CANCEL_STOCKOUT_TRADE;
// the procedure and the release of the order's SN codes run in one transaction, so a
// failed release leaves the order stocked out with its codes bound. A lost reply is
// settled by reading the order's stock-out mark again. True when it was undone.
bool CancelStockout(win::HWND owner, const htmlayout::dom::element& list);

// RefundStatus 0 for every checked order of `list` after the question and the edit
// test (any refusal changes none); the update and one log line per order go in one
// transaction. Done: the rows lose their colour and the list is refreshed.
bool ClearRefundMarks(win::HWND owner, const htmlayout::dom::element& list);

}  // namespace TradeUndo
