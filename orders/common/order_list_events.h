#pragma once
// Handlers that the order desks (print centre, review desk) bind in their event maps
// alike: the remark choice of the filter panel, the order detail of a double-clicked
// row and the "copy the checked rows" menu item.
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

class CBaseWindow;

namespace OrderListEvents {

// `#sel_remark`: 0 no remark (both inputs off and empty), 1 customer remark only,
// 2 service remark only, anything else both on.
bool OnRemarkChoiceChanged(CBaseWindow* window, const htmlayout::dom::element& select);
// Row double click: the row's order in TradeDetailWindow; a row without an order id
// says "无效的订单!". Handled only when the window was opened.
bool OnOrderRowDoubleClick(win::HWND owner, const htmlayout::dom::element& row);
// `[copy_rows]` item: the checked rows of the table its `target` names.
bool OnCopyRows(CBaseWindow* window, const htmlayout::dom::element& item);
// `#btn_add_flag`: FlagWindow for order flags; a saved flag refreshes `#sel_flag`.
void OnAddFlag(CBaseWindow* window);

}  // namespace OrderListEvents
