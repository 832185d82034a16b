#include "money/money_postage_charge/postage_settlement.h"

#include <set>
#include <stdexcept>
#include <vector>

#include <soci/soci.h>

#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textfuncs.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_types.h"

namespace PostageCharge {

using ListImport::Cell;

namespace {

constexpr const char* kCreateImportTable =
    "CREATE TEMPORARY TABLE IF NOT EXISTS temp_import_money_postage("
    "PostID VARCHAR(64) NOT NULL DEFAULT '', Weight VARCHAR(64) NOT NULL DEFAULT '', "
    "PostFee VARCHAR(64) NOT NULL DEFAULT '', Summary VARCHAR(255) NOT NULL DEFAULT '', "
    "PRIMARY KEY (PostID))";

constexpr const char* kImportBills =
    "SELECT mp.ChargeID, mp.LogisticID FROM g_money_postagecharge mp "
    "JOIN temp_import_money_postage tp ON tp.PostID=mp.PostID WHERE mp.CurStatus=0 FOR UPDATE";
constexpr const char* kPeriodBills =
    "SELECT mp.ChargeID, mp.LogisticID FROM g_money_postagecharge mp WHERE mp.CreateTime>=:StartTime AND "
    "mp.CreateTime<=:EndTime AND mp.LogisticID=:LogisticID AND mp.CurStatus=0 FOR UPDATE";

}  // namespace

const wchar_t kUnknownOutcomeText[] = L"操作结果未知，已重新读取，请核对";
const wchar_t kNotStoredText[] = L"网络中断，未保存，已重新连接，请重新保存";
const wchar_t kImportLostText[] = L"网络中断，已重新连接，导入的物流单已失效，请重新导入。是否现在重新导入?";

long long ConnectionId(soci::session& session) {
  long long id = 0;
  ForEachRow("SELECT CONNECTION_ID()", session, [&](const soci::row& r) { return id = db::CellInt(r, 0), false; });
  return id;
}

long long PrepareImportTable(soci::session& session) {
  ExecuteWithValues(session, kCreateImportTable);
  ExecuteWithValues(session, "DELETE FROM temp_import_money_postage");
  return ConnectionId(session);
}


void AppendImportRow(ListImport::ImportRunContext& c, const ListImport::ImportRow& row) {
  const std::wstring postId = Trim(Cell(row, L"PostID"));
  if (postId.empty()) return;
  const std::wstring weight = Cell(row, L"Weight"), fee = Cell(row, L"PostFee");
  // The server reads a text that is no number as 0: a weight or fee of 0 settled.
  if (!Trim(weight).empty() && !ListImport::ImportNumber(weight, true)) return c.Refuse(postId + L"***", L"重量格式不正确");
  if (!Trim(fee).empty() && !ListImport::ImportNumber(fee, true)) return c.Refuse(postId + L"***", L"费用格式不正确");
  c.Accept(postId + L"***", {postId, weight, fee, Cell(row, L"Summary")});
}

ListImport::ImportMember PostageImport() {
  ListImport::ImportMember m;
  m.headings = L"(PostID,物流单号)(Weight,重量)(PostFee,费用)(Summary,摘要)";
  m.required = L"PostID,PostFee,Weight";
  m.captions = {L"快递单号", L"错误原因"};
  m.table = "temp_import_money_postage";
  m.columns = {"PostID", "Weight", "PostFee", "Summary"};
  m.form.ignore = true;
  m.staged = false;
  m.appendRow = AppendImportRow;
  m.procedure = "CALL SP_IMPORT_MONEY_POSTAGE()";
  m.resultColumns = {"PostID", "ErrorMsg"};
  m.closeProgressLast = true;
  // The window made the table on its session and settles from it after the run.
  m.callingThread = true;
  return m;
}

SettleResult Settle(const SettleRequest& q) {
  SettleResult result;
  // The payable the settlement made, read inside its transaction: after a lost reply the
  // settlement is stored exactly when that due is.
  int madeDue = 0;
  const db::GuardedResult r = db::GuardedChange("postage settlement", [&] {
    madeDue = 0;
    result = SettleResult{};
    CTransactionGuard guard(CreateDbConnection());
    // A reopened connection has no table of the import: what it would read under that
    // name is the shared one, never the statement the user loaded.
    if (q.importMode && ConnectionId(*CreateDbConnection()) != q.importConnection) {
      guard.Rollback();
      result.importLost = true;
      result.message = kImportLostText;
      return;
    }
    std::vector<int> ids;
    std::set<int> companies;
    const auto collect = [&](const soci::row& row) {
      ids.push_back(db::CellInt(row, 0));
      companies.insert(db::CellInt(row, 1));
      return true;
    };
    if (q.importMode)
      ForEachServerRow(kImportBills, collect);
    else
      ForEachServerRow(kPeriodBills, collect, {q.begin, q.end + L" 23:59:59", q.logisticId});
    if (ids.empty()) return guard.Rollback(), void(result.message = L"要结算的物流单列表为空!");
    if (companies.size() != 1) return guard.Rollback(), void(result.message = L"该单货运公司记录不同！");
    const MoneyUtils::MoneyResult due = MoneyUtils::WriteDue(
        MoneyUtils::kCustomerLogistics, *companies.begin(), 10, 0, q.operatorId, q.amount, q.summary);
    if (MoneyUtils::ResultCode(due) != 0) {
      guard.Rollback();
      result.message = L"货运公司邮资结算,建应付单失败:\n" + MoneyUtils::ResultMsg(due);
      return;
    }
    const json::value insertId = due.get_item("insert_id");
    const int dueId = insertId.is_undefined() ? 0 : insertId.get(0);
    madeDue = dueId;
    // The ids were read from the server as integers; the texts are bound.
    const long long marked =
        ExecuteCountingRows(*CreateDbConnection(),
                            "UPDATE g_money_postagecharge SET ChargeTime=NOW(), CurStatus=1, "
                            "Summary=CONCAT(IFNULL(Summary, ''), ';', :Summary), DueID=:DueID WHERE "
                            "CurStatus=0 AND ChargeID IN(" +
                                JoinIntsA(",", ids) + ")",
                            {q.summary, dueId});
    if (marked != static_cast<long long>(ids.size()))
      throw std::runtime_error("postage bills changed meanwhile");
    guard.Commit();
    result.done = true;
    result.dueId = dueId;
    result.message = L"邮资结算,建应付单成功!";
  }, [&] {
    bool found = false;
    if (madeDue > 0)
      ForEachServerRow("SELECT 1 FROM g_money_due WHERE DueID=:DueID",
                       [&](const soci::row&) { return found = true, false; }, {madeDue});
    return found;
  });
  if (r.readBack || r.outcome == db::GuardedOutcome::kUnknown || r.outcome == db::GuardedOutcome::kUnknownDown) {
    // The reply was lost: the window is told so, with what the server kept.
    result = SettleResult{};
    result.done = r.outcome == db::GuardedOutcome::kDone;
    result.dueId = result.done ? madeDue : 0;
    if (!r.reconnectFailed)
      result.message = r.outcome == db::GuardedOutcome::kFailed ? kNotStoredText : kUnknownOutcomeText;
    // Not settled, on a reopened connection: the import went with the old one.
    if (q.importMode && r.outcome == db::GuardedOutcome::kFailed && !r.reconnectFailed) {
      result.importLost = true;
      result.message = kImportLostText;
    }
    return result;
  }
  if (r.outcome != db::GuardedOutcome::kDone && !r.reconnectFailed) {
    result = SettleResult{};
    result.message = L"结算过程发生异常!";
  }
  return result;
}

}  // namespace PostageCharge
