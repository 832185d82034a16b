#pragma once
// Menu and control handlers several order windows bind to the same elements: the
// phone of the checked order, the estimated gross profit of a row and the flag
// choice of a filter panel.
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace TradeMenus {

// The phone of the first "tr:checked" order of the list, read from the server by
// its id when asked (rows never carry the whole number) and shown through
// ShowCustomerPhone, which logs the viewing first. Nothing without a checked row.
void SeeTel(win::HWND owner, const htmlayout::dom::element& tradeList);
// The same for the archived order list: the archived order's Tel by its id.
void SeeArchivedTel(win::HWND owner, const htmlayout::dom::element& tradeList);
// The same for the platform order list: the order's Phone by its BillID.
void SeePlatformTel(win::HWND owner, const htmlayout::dom::element& tradeList);
// EstimateGrossProfitWindow for the row's order; true when the window was opened.
bool CalcProfit(win::HWND owner, const htmlayout::dom::element& row);
// "有" (value 1) enables the flag choice, anything else disables it.
void FlagStateChanged(const htmlayout::dom::element& select, const htmlayout::dom::element& flagContent);

}  // namespace TradeMenus
