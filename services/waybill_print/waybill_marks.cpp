/*
 * Writes the printed marks for a batch of orders in one transaction, then shows them in the
 * caller's list. Each id gets its own UPDATE, and an id that matches no order is set aside and
 * returned. The orders that were found get log lines and two status procedure calls before the
 * commit. The list cells are filled afterwards from the recorded positions, so an error raised
 * earlier leaves the list as it was.
 */
#include "services/waybill_print/waybill_marks.h"

#include <set>
#include <utility>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "services/basic_tools/current_user.h"

using htmlayout::dom::element;

std::wstring WaybillLogPrefix(WaybillLogForm form, const std::wstring& name, const std::wstring& batchNo) {
  switch (form) {
    case WaybillLogForm::Cainiao:
      return L"使用菜鸟组件打印物流单:" + name + L", 批次：" + batchNo + L" 打印序：";
    case WaybillLogForm::Pinduoduo:
      return L"使用拼多多组件打印物流单:" + name + L", 批次：" + batchNo + L" 打印序：";
    case WaybillLogForm::PrintWindow:
      break;
  }
  return L"打印物流单：" + name + L" 批次：" + batchNo + L" 打印序：";
}

std::vector<int> MarkWaybillsPrinted(const WaybillMarkRequest& request) {
  const CurrentUserRecord user = BasicTools::GetCurrentUser();
  // Everything except the exact text "0" counts as printed, an empty flag included.
  const int flag = request.printFlag == L"0" ? 0 : 1;
  const std::string update =
      std::string("UPDATE g_trade_tradelist SET bPrintExpress=?, PrintBatchNO=?, PrinterID=?, PrinterName=?, "
                  "PrinterTime=NOW()") +
      (request.numbering ? ", PrintOrder=?" : "") + " WHERE TradeID=?";

  std::vector<int> marked, unknown;
  std::vector<std::pair<int, int>> positions;  // id, print order (0: none)
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  std::set<int> seen, missing;
  int n = 0;
  for (int id : request.tradeIds) {
    // The number advances before the id is known to exist, so an absent order still uses one up:
    // ids 7, 9, 8 with 9 absent give 7 position 1 and 8 position 3.
    const int position = request.numbering ? ++n : 0;
    // without numbering a repeated id would only write the same values again
    if (!request.numbering && seen.count(id)) continue;
    if (missing.count(id)) continue;
    db::SqlValues values{flag, request.batchNo, user.UID, user.UserName};
    if (request.numbering) values.push_back(position);
    values.push_back(id);
    long long changed = ExecuteCountingRows(s, update, values);
    if (changed == 0) {
      // a row whose values did not change still counts; only an absent order is unknown
      long long rows = 0;
      ForEachRow("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeID=?", s,
                 [&](const soci::row& r) {
                   rows = db::CellInt(r, 0);
                   return false;
                 },
                 {id});
      if (rows == 0) {
        missing.insert(id);
        unknown.push_back(id);
        continue;
      }
    }
    // marked takes an id once, which gives one log line per order, while positions records each
    // write. For ids 7, 8, 7 with numbering, order 7 is written as 1 and then 3.
    if (seen.insert(id).second) marked.push_back(id);
    positions.emplace_back(id, position);
  }
  if (!marked.empty()) {
    const std::string ids = JoinIntsA(",", marked);
    // PrintOrder is read back from the table, so this has to follow the updates: a repeated id
    // logs its last position.
    ExecuteWithValues(s,
                      "INSERT INTO g_trade_log(TradeID, OperatorID, LogDetail) SELECT TradeID, ?, CONCAT(?, "
                      "PrintOrder) FROM g_trade_tradelist WHERE TradeID IN (" + ids + ")",
                      {user.UID, WaybillLogPrefix(request.form, request.name, request.batchNo)});
    ExecuteWithValues(s, "CALL SP_TRADE_TOPSTATUS(@P_PrintSendbill_ResultCode, ?, 6, NULL)", {ids});
    ExecuteWithValues(s, "CALL SP_TRADE_TOPSTATUS(@P_PrintSendbill_ResultCode, ?, 8, NULL)", {ids});
  }
  guard.Commit();

  // Walks the positions in writing order, so for a repeated id the last cell text matches what the
  // table holds.
  if (request.list)
    for (const auto& [id, position] : positions) {
      element row = request.list.find_first(L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]");
      if (!row) continue;
      row.set_attribute(L"data-bPrintExpress", flag ? L"1" : L"0");
      if (flag)
        if (element cell = row.find_first(L"[field=bPrintExpress]")) cell.set_text(L"是");
      if (element cell = row.find_first(L"[field=PrintBatchNO]")) cell.set_text(request.batchNo);
      if (request.numbering)
        if (element cell = row.find_first(L"[field=PrintOrder]")) cell.set_text(std::to_wstring(position));
    }
  return unknown;
}
