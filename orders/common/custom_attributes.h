#pragma once
// The two free text fields of orders (Reserved1, Reserved2) written for every
// checked order of an order list; the print centre and the review desk share it.
#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace TradeBatch {

// `clickedText` "自定义属性1" picks Reserved1, anything else Reserved2. The typed
// text is bound, never put into the statement. `writeLog` adds one order-log line
// per order in the same transaction as the update (the review desk does).
void EditCustomAttribute(win::HWND owner, const htmlayout::dom::element& list, const std::wstring& clickedText,
                         bool writeLog);

}  // namespace TradeBatch
