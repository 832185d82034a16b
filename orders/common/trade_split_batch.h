#pragma once
// The batch splits' common ending: a procedure that answers the orders it refused as
// (TradeNO, ErrorMsg) rows and leaves the number it split in @trade_split_passcount.
#include <cstddef>

#include "db/sql/sql_value.h"
#include "platform/win/win.h"

namespace trade_split {

// Runs `call`, shows "批量拆分成功<n> 个订单" and, when some were refused, their list
// titled `title`. A database error is shown with its text (the split may have run in
// part, so it is never silent). Returns the dialog's result: 1 when some order was
// split, 2 when all `orders` were refused, 0 when the call failed.
int RunBatchSplit(win::HWND owner, const wchar_t* title, const char* call, const db::SqlValues& values,
                  std::size_t orders);

}  // namespace trade_split
