/*
 * Feeds SN codes to the server's staging procedure as comma-joined text and turns the staged set
 * into a stock-out. Sheet codes are collected and sent in batches, followed by one closing call
 * from Finish; codes handed over as a list go out in a single closing call. Save works on what was
 * staged and so needs the same session, and PushStockout takes the stock-out id that Save
 * returned.
 */
#include "goods/goods_sncode_backlose/sncode_staging.h"

#include <soci/soci.h>

#include "app/common/error_list.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "services/ext_command/ext_command.h"

namespace goods_sncode_backlose {

namespace {

constexpr const char* kImport = "CALL SP_OUTERSNCODE_IMPORT(:P_SnCodes,:P_bOver)";

// The comma is written only once some text stands before it: A, B and C give "A,B,C", and an empty
// list gives an empty text.
std::wstring Joined(const std::vector<std::wstring>& codes) {
  std::wstring out;
  for (const std::wstring& c : codes) out += (out.empty() ? L"" : L",") + c;
  return out;
}

}  // namespace

void SheetStaging::Add(const std::wstring& code) {
  if (code.empty()) return report_.AddRow(L"", L"SN码为空");
  if (code.find(L',') != std::wstring::npos) return report_.AddRow(code, kCommaRefused);
  batch_.push_back(code);
  // 250 valid codes send two batches here and leave 50 for Finish; 200 leave none, and Finish then
  // sends an empty text.
  if (batch_.size() == kBatchSize) Send(0);
}

void SheetStaging::Send(int over) {
  const std::wstring codes = Joined(batch_);
  // Taken before the batch is cleared. Clearing ahead of the call means a batch that fails is
  // reported once and not sent again with the next one.
  const std::wstring last = batch_.empty() ? std::wstring() : batch_.back();
  batch_.clear();
  if (over == 0) {
    try {
      ExecuteWithValues(session_, kImport, {codes, 0});
    } catch (const std::exception& e) {
      // Caught here so that the later batches of the sheet still go out.
      report_.AddRow(codes, last, db::ErrorMessageW(e));
    }
    return;
  }
  try {
    // Refused codes come back as (ErrorMsg, SnCode).
    ForEachRow(kImport, session_, [&](const soci::row& r) {
      // The cells are swapped on the way, because the report puts the code before the reason.
      report_.AddRow(qv::Utf8ToWide(db::CellText(r, 1)), qv::Utf8ToWide(db::CellText(r, 0)));
      return true;
    }, {codes, 1});
  } catch (const std::exception& e) {
    report_.AddLine(db::ErrorMessageW(e));
  }
}

void SheetStaging::Finish() { Send(1); }

void StageCodes(soci::session& session, const std::vector<std::wstring>& codes, CErrorList& report) {
  std::vector<std::wstring> kept;
  for (const std::wstring& c : codes) {
    if (c.find(L',') != std::wstring::npos)
      report.AddRow(c, kCommaRefused);
    else
      kept.push_back(c);
  }
  ExecuteWithValues(session, kImport, {Joined(kept), 1});
}

void ClearStaging(soci::session& session) { ExecuteWithValues(session, "DELETE FROM tmp_outersncode_import"); }

SaveAnswer Save(soci::session& session, int warehouseId, int type, int operatorId) {
  // The outputs land in user variables, which belong to the connection, so the SELECT below has to
  // run on this same session.
  ExecuteWithValues(session,
                    "CALL SP_OUTERSNCODE_BLSAVE(@P_ErrorCode,@P_ErrorMsg,@P_StockoutID,:WarehouseID,:Type,:OperatorID)",
                    {warehouseId, type, operatorId});
  SaveAnswer a;
  bool answered = false;
  ForEachRow("SELECT @P_ErrorCode,@P_ErrorMsg,@P_StockoutID ", session, [&](const soci::row& r) {
    answered = true;
    // The fallback of -1 keeps a missing code from reading as 0, which would mean accepted.
    a.code = static_cast<int>(db::CellInt(r, 0, -1));
    a.message = qv::Utf8ToWide(db::CellText(r, 1));
    a.stockoutId = static_cast<int>(db::CellInt(r, 2));
    return false;
  });
  if (!answered) throw db::DbError(kExtNoAnswerText, kErrExtNoAnswer);
  return a;
}

PushAnswer PushStockout(soci::session& session, int warehouseId, int stockoutId) {
  PushAnswer a;
  int unused = 0, status = 0;
  try {
    ExtCommand("outer", "deliver_order")
        .Arg(warehouseId)
        .Arg(6)
        .Arg(stockoutId)
        .Answer(unused)
        .Answer(status)
        .Answer(a.message)
        .Run();
    a.pushed = status == 1;
  } catch (const std::exception& e) {
    a.message = db::ErrorMessageW(e);
  }
  // Outside the try block: a push that fails is recorded as 4, but a failure to record the status
  // is raised to the caller.
  ExecuteWithValues(session,
                    a.pushed ? "update g_stock_stockout set Status=2 where StockoutID=:StockoutID"
                             : "update g_stock_stockout set Status=4 where StockoutID=:StockoutID",
                    {stockoutId});
  return a;
}

}  // namespace goods_sncode_backlose
