#include "stock/common/document_saves.h"

#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/guarded_run.h"
#include "db/sql/thread_session.h"
#include "services/basic_tools/lookups.h"
#include "services/ext_command/ext_command.h"
#include "services/ext_command/outer_results.h"
#include "services/stock_utils/stock_logs.h"
#include "services/stock_utils/transfer_corrections.h"
#include "stock/common/stock_lines.h"

namespace stock_saves {

namespace {

struct KindStatements {
  const char* logLine;
  const char* lastLog;
  const char* lastLogLocked;
  const char* number;
  const char* pieces;
};

const KindStatements& StatementsOf(DocumentKind kind) {
  static const KindStatements kIn{
      "SELECT COUNT(*) FROM g_stockin_log WHERE RecID=:RecID AND StockID=:StockID",
      "SELECT MAX(RecID) FROM g_stockin_log WHERE StockID=:StockID",
      "SELECT MAX(RecID) FROM g_stockin_log WHERE StockID=:StockID FOR UPDATE",
      "SELECT StockinNO FROM g_stock_stockin WHERE StockinID=:StockinID",
      "SELECT SpecID, SUM(GoodsCount) FROM g_stock_stockindetail WHERE StockinID=:StockinID GROUP BY SpecID"};
  static const KindStatements kOut{
      "SELECT COUNT(*) FROM g_stockout_log WHERE RecID=:RecID AND StockID=:StockID",
      "SELECT MAX(RecID) FROM g_stockout_log WHERE StockID=:StockID",
      "SELECT MAX(RecID) FROM g_stockout_log WHERE StockID=:StockID FOR UPDATE",
      "SELECT StockoutNO FROM g_stock_stockout WHERE StockoutID=:StockoutID",
      "SELECT SpecID, SUM(GoodsCount) FROM g_stock_stockoutdetail WHERE StockoutID=:StockoutID GROUP BY SpecID"};
  return kind == DocumentKind::kStockin ? kIn : kOut;
}

}  // namespace

long long LastLogId(soci::session& s, DocumentKind kind, int id, bool locked) {
  const KindStatements& k = StatementsOf(kind);
  long long last = 0;
  soci::indicator ind = soci::i_null;
  RunSql(s, locked ? k.lastLogLocked : k.lastLog), soci::into(last, ind), soci::use(id);
  return ind == soci::i_ok ? last : 0;
}

bool StoredAsSent(DocumentKind kind, const SentDocument& sent) {
  if (sent.id <= 0) return false;
  const KindStatements& k = StatementsOf(kind);
  soci::session& s = *CreateDbConnection();
  if (sent.logAfter > 0) {
    long long n = 0, line = sent.logAfter;
    int id = sent.id;
    RunSql(s, k.logLine), soci::into(n), soci::use(line, "RecID"), soci::use(id, "StockID");
    if (n == 0) return false;
  } else {
    std::wstring number;
    soci::indicator ind = soci::i_null;
    RunSql(s, k.number), soci::into(number, ind), soci::use(sent.id);
    if (!s.got_data() || ind != soci::i_ok || number != sent.number) return false;
  }
  std::map<int, decimal> stored;
  ForEachServerRow(
      k.pieces,
      [&](const soci::row& r) {
        stored[static_cast<int>(db::CellInt(r, 0))] = decimal(db::CellText(r, 1));
        return true;
      },
      {sent.id});
  return stored == sent.counts;
}

SaveTold TellSaveOutcome(win::HWND owner, const db::GuardedResult& r, const std::wstring& done,
                         const std::wstring& notSaved, const std::wstring& failed) {
  return ::TellSaveOutcome(r, done, notSaved, failed, [owner](const std::wstring& t) { stock_lines::Tell(owner, t); });
}

bool RunTransferStep(win::HWND owner, const std::string& what, int transferId, const std::wstring& logged,
                     const std::function<StockUtils::TransferStepResult()>& step, const std::wstring& done,
                     const std::wstring& notSaved, const std::wstring& failed) {
  StockUtils::TransferStepResult result{true, {}};
  const db::GuardedResult r = StockUtils::GuardedTransferStep(what, transferId, logged, [&] { result = step(); });
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack && !result.ok) {
    stock_lines::Tell(owner, result.message);
    return false;
  }
  const SaveTold told = TellSaveOutcome(owner, r, done, notSaved, failed);
  return told == SaveTold::kSaved || told == SaveTold::kUnknown;
}

bool TellLostOuterStep(win::HWND owner, const std::exception& e) {
  if (!db::IsConnectionLost(db::ErrorCode(e))) return false;
  // A failed reconnect has told its own; the read that follows fails quietly then.
  if (ReconnectDb()) stock_lines::Tell(owner, kUnknownOutcome);
  return true;
}

std::wstring PushSavedToOuter(DocumentKind kind, int warehouseId, int pushKind, int documentId, bool& numbered) {
  const bool in = kind == DocumentKind::kStockin;
  std::wstring failure;
  const std::wstring outerNo =
      BasicTools::GenerateDocumentNo(in ? L"g_stock_stockin" : L"g_stock_stockout", L"OuterOrderNO");
  numbered = !outerNo.empty();
  if (!numbered) {
    failure = L"生成编号失败";
  } else {
    try {
      ExecuteSql(in ? "update g_stock_stockin set OuterOrderNO=:OuterOrderNO WHERE StockinID=:StockinID"
                    : "UPDATE g_stock_stockout SET OuterOrderNO=:OuterOrderNO WHERE StockoutID=:StockoutID",
                 {outerNo, documentId});
      int code = 0, flag = 0;
      std::wstring msg;
      ExtCommand("outer", "deliver_order")
          .Arg(warehouseId)
          .Arg(pushKind)
          .Arg(documentId)
          .Answer(code)
          .Answer(flag)
          .Answer(msg)
          .Run();
      if (flag == 1)
        ExecuteSql(in ? "update g_stock_stockin set Status=2 where StockinID=:StockinID"
                      : "UPDATE g_stock_stockout SET Status=2 WHERE StockoutID=:StockoutID",
                   {documentId});
      else
        failure = msg;
    } catch (const std::exception& e) {
      failure = ExtErrorText(e);
    }
  }
  if (failure.empty()) return failure;
  try {
    ExecuteSql(in ? "update g_stock_stockin set Status=4 where StockinID=:StockinID"
                  : "UPDATE g_stock_stockout SET Status=4 WHERE StockoutID=:StockoutID",
               {documentId});
    StockUtils::InsertStockLog(in ? "in" : "out", documentId, L"推送失败:" + failure);
  } catch (const std::exception&) {
    // The connection is gone; the caller still tells the push failed.
  }
  return failure;
}

}  // namespace stock_saves
