#pragma once
// Goods quantities as the account shows them (whole numbers while the server
// setting sys_IntGoodsCount is on), and the guard of heavy list queries.
#include <string>

#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "platform/win/win.h"

namespace BasicTools {

// Writes the count as text into the element the selector finds under the root
// (a window or an element): cut at the point while sys_IntGoodsCount is on, else
// without trailing zeros of the fraction.
void SetGoodsCountValue(const Selector& selector, const decimal& count, const CtrlWindow& root);
// The text SetGoodsCountValue writes for the count.
std::wstring GoodsCountText(const decimal& count);
// A stored quantity text cut at the point while sys_IntGoodsCount is on, else as it is.
std::wstring FormatGoodsCount(const std::wstring& countText);
// sys_IntGoodsCount, read once per login; on when missing or unreadable.
bool IsIntGoodsCount();

// Loads the settings kept for the session (trade_query_bshow_slow_alert). The
// login calls it; until then the first use loads them. Raises.
void LoadSessionSettings();

// Whether a heavy list query must wait for the evening: with the setting
// trade_query_bshow_slow_alert on and the server's hour from 9 to 18 it shows
// "执行本次操作可能消耗大量服务器资源,请在9:00-19:00时间段外执行!" and gives
// true; when the hour cannot be read it gives true without a message.
bool RefuseHeavyQueryInBusinessHours(win::HWND owner);

}  // namespace BasicTools
