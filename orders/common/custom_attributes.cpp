#include "orders/common/custom_attributes.h"

#include <soci/soci.h>

#include <exception>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/base/textconv.h"

using htmlayout::dom::element;

namespace TradeBatch {

void EditCustomAttribute(win::HWND owner, const element& list, const std::wstring& clickedText, bool writeLog) {
  const bool first = clickedText == L"自定义属性1";
  const std::string column = first ? "Reserved1" : "Reserved2";
  const std::vector<element> rows = CheckedRows(list);
  if (rows.empty()) {
    ShowMessage(false, L"请选择需要添加自定义属性的订单", owner);
    return;
  }
  const std::vector<int> ids = RowIds(rows);
  std::wstring current;
  try {
    if (rows.size() == 1) {
      ForEachServerRow(
          "SELECT " + column + " FROM g_trade_tradelist WHERE TradeID=:TradeID",
          [&](const soci::row& r) { return current = qv::Utf8ToWide(db::CellText(r, 0)), false; }, {ids.front()});
    } else if (!AskYesNo(L"雀洛管理系统", owner, L"您将修改多个订单自定义属性")) {
      return;
    }
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), owner);
    return;
  }
  std::wstring text;
  if (!PromptText(text, first ? L"输入自定义属性1" : L"输入自定义属性2", owner, L"设置自定义属性", current.c_str(),
                  kPromptArea, nullptr))
    return;
  const std::string idText = JoinIntsA(",", ids);
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    ExecuteWithValues(s, "UPDATE g_trade_tradelist SET " + column + "=:Reserved WHERE TradeID in (" + idText + ")",
                      {text});
    if (writeLog)
      ExecuteWithValues(s,
                        "INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) SELECT TradeID,FN_CUR_USER_ID(),"
                        ":LogDetail FROM g_trade_tradelist WHERE TradeID in (" + idText + ")",
                        {(first ? L"修改自定义属性1为: " : L"修改自定义属性2为: ") + text});
    guard.Commit();
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), owner);
  }
}

}  // namespace TradeBatch
