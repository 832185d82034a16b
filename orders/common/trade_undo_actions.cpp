#include "orders/common/trade_undo_actions.h"

#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/edit_lock.h"
#include "services/trade_utils/invalid_list.h"

using htmlayout::dom::element;

namespace TradeUndo {

bool CancelStockout(win::HWND owner, const element& list) {
  const element row = list ? list.find_first(L"tr:checked,tr[check=1]") : element();
  if (!row) {
    ShowMessage(false, L"请选择订单", owner);
    return false;
  }
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  // Whether the order is out of stock, before and after: a lost reply is told by it.
  auto stockedOut = [&] {
    long long flag = 0;
    ForEachServerRow("select bStockout from g_trade_tradelist where TradeID=:TradeID",
                     [&](const soci::row& r) { return flag = db::CellInt(r, 0), false; }, {tradeId});
    return flag != 0;
  };
  bool wasOut = false;
  try {
    wasOut = stockedOut();
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    ExecuteWithValues(s, "call SP_CANCEL_STOCKOUT_TRADE(@ResultCode, @ErrorMsg,:OperatorID, :TradeID)",
                      {BasicTools::GetCurrentUserId(), tradeId});
    int code = 0;
    ForEachRow(" select @ResultCode", s, [&](const soci::row& r) { return code = static_cast<int>(db::CellInt(r, 0)), false; });
    if (code != 0) {
      std::wstring message;
      ForEachRow(" select @ErrorMsg", s, [&](const soci::row& r) {
        return message = qv::Utf8ToWide(db::CellText(r, 0)), false;
      });
      guard.Rollback();
      ShowMessage(false, message, owner);
      return false;
    }
    ExecuteWithValues(s, "UPDATE g_goods_sncode SET SNStatus=0,TradeID=0 WHERE TradeID=:TradeID", {tradeId});
    guard.Commit();
  } catch (const std::exception& e) {
    if (!wasOut || !db::IsLostReply(e)) {
      ShowMessage(false, L"撤销出库发生未知错误！", owner);
      return false;
    }
    const db::StoredCheck stored = db::CheckStoredAfterLoss([&] { return !stockedOut(); });
    if (stored != db::StoredCheck::kStored) {
      ShowMessage(false,
                  stored == db::StoredCheck::kNotStored ? L"网络中断，未撤销出库，已重新连接，请重试"
                                                        : L"网络中断，无法确认是否已撤销出库，请在连接恢复后刷新核对",
                  owner);
      return false;
    }
    ShowMessage(false, L"网络中断，已重新连接并核对：已撤销出库", owner);
  }
  return true;
}

bool ClearRefundMarks(win::HWND owner, const element& list) {
  const std::vector<element> rows = TradeBatch::CheckedRows(list);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要清除退款的订单！", owner);
    return false;
  }
  if (!AskYesNo(L"雀洛管理系统", owner, L"执行此操作前，请确认已经清除退款的商品\n否则会导致退款的货品被发货！"))
    return false;
  const std::vector<int> ids = TradeBatch::RowIds(rows);
  std::vector<int> passed = ids;
  TradeErrorRows refused;
  bool tested = false;
  try {
    tested = CheckTradesEditable(passed, false, false, false, 0, refused);
  } catch (const std::exception&) {
  }
  if (!tested) {
    ShowMessage(false, L"检查订单状态出现未知错误", owner);
    return false;
  }
  if (!refused.empty()) {
    ShowInvalidList(L"修改失败订单列表", {L"订单编号", L"操作失败原因"}, refused);
    return false;
  }
  // The marks and their log lines go together: a failure changes no order.
  try {
    soci::session* s = CreateDbConnection();
    CTransactionGuard guard(s);
    ExecuteSql("UPDATE g_trade_tradelist SET RefundStatus=0 WHERE TradeID IN (" + JoinIntsA(",", ids) + ")");
    std::vector<db::SqlValues> logRows;
    const int uid = BasicTools::GetCurrentUserId();
    for (int id : ids) logRows.push_back({id, uid, std::string("订单清除退款")});
    BasicTools::InsertRowsBound(*s, "g_trade_log", {"TradeID", "OperatorID", "LogDetail"}, logRows);
    guard.Commit();
  } catch (const std::exception&) {
    ShowMessage(false, L"操作失败", owner);
    return false;
  }
  for (int id : ids)
    if (const element row = TradeBatch::FindOrderRow(list, id)) row.set_style_attribute(L"color", nullptr);
  if (list) list.xcall("refresh", {});
  return true;
}

}  // namespace TradeUndo
