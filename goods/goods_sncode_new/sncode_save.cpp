/*
 * Checks a goods SN code for duplicates and writes it together with its log line. CheckCode only
 * reads and leaves the decision to its caller; AddCode and UpdateCode do not repeat the check, so
 * it has to come first. ChangeLogText builds the text that UpdateCode writes to the log, where an
 * empty text means no log line.
 */
#include "goods/goods_sncode_new/sncode_save.h"

#include <soci/soci.h>

#include "db/catalog/sql_catalog.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/transaction_guard.h"
#include "services/goods_utils/sncode_records.h"

namespace goods_sncode_new {

namespace {

// The assignment makes the callback return false, which ends the reading at the first row.
bool AnyRow(soci::session& session, const char* sql, const db::SqlValues& values) {
  bool found = false;
  ForEachRow(sql, session, [&](const soci::row&) { return !(found = true); }, values);
  return found;
}

void WriteLog(soci::session& session, int snId, const std::wstring& code, int operatorId, const std::wstring& text) {
  ExecuteWithValues(session,
                    "INSERT INTO g_goods_snlog(SNID,SNcode,OperatorID,LogDetail) "
                    "VALUES(:SNID,:SNcode,:OperatorID,:LogDetail)",
                    {snId, code, operatorId, text});
}

}  // namespace

CodeCheck CheckCode(soci::session& session, const std::wstring& code, int specId, const std::wstring& loadedCode) {
  // Tested before the comparison below: loadedCode is empty for an add, so an empty code would
  // otherwise pass as unchanged.
  if (code.empty()) return CodeCheck::Empty;
  if (code == loadedCode) return CodeCheck::Accepted;
  // The same SKU is tested first, so a code found on both this SKU and another is refused outright
  // instead of being left to the user.
  if (AnyRow(session, "select SpecID from g_goods_sncode where SNCode=:SNCode AND SpecID=:SpecID", {code, specId}))
    return CodeCheck::SameSku;
  if (AnyRow(session, "select SpecID from g_goods_sncode where SNCode=:SNCode AND SpecID<>:SpecID LIMIT 1",
             {code, specId}))
    return CodeCheck::OtherSku;
  return CodeCheck::Accepted;
}

std::wstring ChangeLogText(const std::wstring& oldCode, const std::wstring& newCode, const std::wstring& oldStatus,
                           const std::wstring& newStatus) {
  // Each part starts with a space and both can appear: A1 to A2 with state 0 to 1 gives "
  // SN码由A1改为A2 SN码状态由0改为1".
  std::wstring text;
  if (newCode != oldCode) text += L" SN码由" + oldCode + L"改为" + newCode;
  if (newStatus != oldStatus) text += L" SN码状态由" + oldStatus + L"改为" + newStatus;
  return text;
}

int AddCode(soci::session& session, int specId, const std::wstring& code, int status, const std::wstring& remark,
            int operatorId) {
  // An exception before Commit leaves the transaction uncommitted, so a code never stands without
  // its log line.
  CTransactionGuard guard(&session);
  ExecuteWithValues(session, ResolveSql("goods_sncode__insert_spec_detail"), {specId, code, status, remark});
  long long id = 0;
  // Read on the same connection and before the log insert, because last_insert_id() follows the
  // connection's latest insert that generated an id.
  RunSql(session, "select last_insert_id()"), soci::into(id);
  WriteLog(session, static_cast<int>(id), code, operatorId, sncode::kLogAddedByHand);
  guard.Commit();
  return static_cast<int>(id);
}

void UpdateCode(soci::session& session, int snId, const std::wstring& code, int status, const std::wstring& remark,
                const std::wstring& logText, int operatorId) {
  CTransactionGuard guard(&session);
  ExecuteWithValues(session, "UPDATE g_goods_sncode SET SNCode=:SNCode,SNStatus=:nStatus,SNRemark=:Remark WHERE SNID=:SNID",
                    {code, status, remark, snId});
  // A change of the remark alone gives an empty text, so the row is updated without a log line.
  if (!logText.empty()) WriteLog(session, snId, code, operatorId, logText);
  guard.Commit();
}

}  // namespace goods_sncode_new
