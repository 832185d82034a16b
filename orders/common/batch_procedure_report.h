#pragma once
// The batch goods procedures answer the orders they refused as rows (TradeNO,
// ErrorMsg); the dialogs that call them show those rows as one error report.
#include <string>

#include "db/sql/sql_value.h"
#include "platform/win/win.h"

namespace TradeBatch {

// Runs the call and shows its refused orders under "错误列表" (订单编号 / 错误原因),
// modeless and owned by `owner`; true when no order was refused. Database errors
// reach the caller.
bool RunBatchGoodsProcedure(const std::string& sql, const db::SqlValues& values, win::HWND owner);

}  // namespace TradeBatch
