/*
 * Inserts, counts and edits rows of the order log, and changes two order columns. Values are bound
 * on the calling thread's session, so a line written while that session has a transaction open
 * belongs to it. Lines for many orders come from a single INSERT ... SELECT, and its showing
 * variant merely wraps the throwing one. The mark and the check after a lost connection form a
 * pair: the highest RecID is taken before a change, and matching rows above it later tell whether
 * the commit arrived.
 */
#include "services/trade_utils/trade_log.h"

#include <exception>
#include <stdexcept>

#include "app/common/dialogs.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "db/sql/row_cells.h"

namespace TradeUtils {

void WriteTradeLog(int tradeId, std::wstring text) {
  int uid = BasicTools::GetCurrentUserId();
  RunSql(*CreateDbConnection(),
         "INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) VALUES (:TradeID, :OperatorID, :LogDetail)"),
      soci::use(tradeId, "TradeID"), soci::use(uid, "OperatorID"), soci::use(text, "LogDetail");
}

void InsertTradeLogBatch(const std::vector<int>& tradeIds, const std::wstring& text) {
  if (tradeIds.empty()) return;
  // Joined from integers only: digits, "-" and "," are all that reach the text.
  std::string sql =
      "INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) SELECT TradeID, IFNULL(FN_CUR_USER_ID(), 0), "
      ":LogDetail FROM g_trade_tradelist WHERE TradeID IN($TradeIDS$)";
  // Ids {5, 7} give IN(5,7). The rows come from the order table, so an id that names no order adds
  // no line, and a repeated id adds no second one.
  ReplaceAllA("$TradeIDS$", JoinIntsA(",", tradeIds), sql);
  std::wstring value = text;
  RunSql(*CreateDbConnection(), sql), soci::use(value, "LogDetail");
}

void WriteTradeLogBatch(const std::vector<int>& tradeIds, std::wstring text, win::HWND owner) {
  try {
    InsertTradeLogBatch(tradeIds, text);
  } catch (const std::exception& e) {
    // The server's own text, without the statement and values SOCI adds to it.
    ShowMessage(false, db::ErrorMessageW(e), owner);
  }
}

long long TradeLogMark() {
  long long mark = 0;
  // An aggregate without GROUP BY yields exactly one row, and IFNULL turns the null maximum of an
  // empty log into 0, a mark that lies below every later RecID.
  ForEachServerRow("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log",
                   [&](const soci::row& r) { return mark = db::CellInt(r, 0), false; });
  return mark;
}

db::StoredCheck LoggedAfterLoss(long long mark, const std::vector<int>& tradeIds, const std::wstring& text) {
  return db::CheckStoredAfterLoss([&] {
    long long logged = 0;
    // DISTINCT counts an order once even when several matching lines were written after the mark.
    ForEachServerRow("SELECT COUNT(DISTINCT TradeID) FROM g_trade_log WHERE RecID > :RecID AND LogDetail = :LogDetail "
                     "AND TradeID IN (" + JoinIntsA(",", tradeIds) + ")",
                     [&](const soci::row& r) { return logged = db::CellInt(r, 0), false; },
                     {mark, text});
    // For three orders, a count of 0 answers false, 3 answers true, and 1 or 2 throws. The ids
    // must be non-empty and free of duplicates: {5, 5} has size 2 but can count only 1.
    if (logged != 0 && logged != static_cast<long long>(tradeIds.size()))
      throw std::runtime_error("some of the orders have their log line");
    return logged != 0;
  });
}

void AddTradeNote(int tradeId, std::wstring text) {
  int uid = BasicTools::GetCurrentUserId();
  int type = 1;
  RunSql(*CreateDbConnection(),
         "INSERT INTO g_trade_log (TradeID, OperatorID,Type, LogDetail) VALUES (:TradeID, :OperatorID,:Type, "
         ":LogDetail)"),
      soci::use(tradeId, "TradeID"), soci::use(uid, "OperatorID"), soci::use(type, "Type"),
      soci::use(text, "LogDetail");
}

void UpdateTradeNote(int recId, std::wstring text) {
  RunSql(*CreateDbConnection(), "UPDATE g_trade_log SET LogDetail=:LogDetail WHERE RecID=:RecID "),
      soci::use(text, "LogDetail"), soci::use(recId, "RecID");
}

int CountTradeNotes(int tradeId) {
  soci::row r;
  soci::session& s = *CreateDbConnection();
  // COUNT(RecID) skips the null that the left join supplies for an order without notes, so such an
  // order counts 0 and not 1.
  RunSql(s,
         "SELECT  IFNULL(COUNT(RecID),0)  FROM g_trade_tradelist tt LEFT JOIN g_trade_log tl ON "
         "tt.TradeID=tl.TradeID AND TYPE=1 WHERE tt.TradeID=:TradeID "),
      soci::into(r), soci::use(tradeId, "TradeID");
  if (!s.got_data() || r.size() == 0) return 0;
  return static_cast<int>(db::CellInt(r, 0));
}

void UpdateAppendRemark(int tradeId, std::wstring remark) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  std::wstring old;
  soci::indicator ind = soci::i_null;
  RunSql(s, "SELECT AppendRemark FROM g_trade_tradelist WHERE TradeID=:TradeID"), soci::into(old, ind),
      soci::use(tradeId, "TradeID");
  // A null remark, or an id without a row, is logged as an empty old text, "[]".
  if (ind != soci::i_ok) old.clear();
  ExecuteSql("trade_update_append_remmark_by_id", {remark, tradeId});
  // This runs on the same thread session, so the insert falls inside the guard's transaction; a
  // throw here skips the commit below.
  WriteTradeLog(tradeId, L"打印备注从[" + old + L"] 修改到 [" + remark + L"]");
  guard.Commit();
}

void SetTradeCompleted(int tradeId) {
  ExecuteSql("UPDATE g_trade_tradelist SET TradeStatus=:TradeStatus WHERE TradeID=:TradeID", {11, tradeId});
}

}  // namespace TradeUtils
