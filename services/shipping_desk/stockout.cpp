#include "services/shipping_desk/stockout.h"

#include <soci/soci.h>

#include <exception>
#include <random>
#include <string>

#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/win/clock.h"

namespace ShippingDesk {

namespace {

const char kUniversalLog[] =
    "INSERT INTO g_trade_log(TradeID,OperatorID,LogDetail) values(:TradeID,:OperatorID,:Logdetail)";
const char kStatus9[] = "CALL SP_TRADE_TOPSTATUS(@P_Confirm_TradeGoods_ResultCode, :TadeID, 9, NULL);";
const char kStatus10[] = "CALL SP_TRADE_TOPSTATUS(@P_Confirm_TradeGoods_ResultCode, :TadeID, 10, NULL);";
const char kStockoutCall[] = "call SP_STOCKOUT_TRADE(@Code, @ErrorMsg, :TradeID, :PickerID, :ScannerID)";
const char kBarcodeInsert[] =
    "INSERT IGNORE INTO g_trade_goodsbarcode(TradeID,SpecID,Barcode,BarcodeCount)VALUES(:TradeID,:SpecID,:Barcode,"
    ":BarcodeCount)";
const char kAddInfoInsert[] =
    "INSERT IGNORE INTO g_trade_goodsaddinfo(TradeID,SpecID,OperatorID,AddInfo)VALUES(:TradeID,:SpecID,:OperatorID,"
    ":AddInfo)";
const char kSelectCode[] = "select @Code";
const char kSelectErrorMsg[] = "select @ErrorMsg";
const char kLastStockoutDocument[] =
    "SELECT StockoutID FROM g_stock_stockout WHERE OperationType=1 AND BillID=:BillID ORDER BY StockoutID DESC LIMIT 1";
const char kMarkDocumentSn[] = "UPDATE g_stock_stockout SET bUseSN=1 WHERE StockoutID=:StockoutID";
const char kBookSn[] =
    "update g_goods_sncode set SNStatus=1,TradeID=:TradeID,StockoutTime=NOW(),StockoutID=:StockoutID where "
    "SpecID=:SpecID AND SNcode=:SNcode";
const char kSnLog[] =
    "INSERT INTO g_goods_snlog(SNID,SNcode,OperatorID,LogDetail) SELECT SNID,SNcode,:OperatorID,:LogDetail FROM "
    "g_goods_sncode where SpecID=:SpecID AND SNcode=:SNcode";
// The line must belong to the order: a stale page never creates or changes other rows.
const char kGoodsLineUpdate[] = "UPDATE g_trade_goodslist SET bScan=:bScan,Remark=:Remark WHERE RecID=:RecID AND TradeID=:TradeID";
const char kRemarkLog[] = "INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) VALUES (:TradeID,:OperatorID,:LogDetail)";
const char kSimpleGoods[] = "CALL I_TRADE_SIMPLEGOODS(:TradeID)";
const char kIsStockedOut[] = "SELECT IFNULL(bStockout, 0) FROM g_trade_tradelist WHERE TradeID=:TradeID";

std::string Utf8(const std::wstring& s) { return qv::WideToUtf8(s); }

int DeadlockPauseMs() {
  static std::minstd_rand rng(std::random_device{}());
  return 100 + static_cast<int>(rng() % 100);
}

std::string FirstText(soci::session& s, const char* sql) {
  std::string text;
  ForEachRow(sql, s, [&](const soci::row& r) {
    text = db::CellText(r, 0);
    return false;
  });
  return text;
}

// One attempt in one transaction: kDone committed, kRefused rolled back with the
// server's text. Database errors raise (rolled back).
StockoutResult Attempt(const StockoutRequest& q) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  if (q.universalCode)
    ExecuteWithValues(s, kUniversalLog, {q.tradeId, q.scannerId, std::string("使用万能条码出库！")});
  if (q.statusReport) ExecuteWithValues(s, kStatus9, {std::to_string(q.tradeId)});
  ExecuteWithValues(s, kStockoutCall, {q.tradeId, q.pickerId, q.scannerId});
  for (const StockoutBarcodeLine& b : q.barcodes) {
    if (b.count == L"0") continue;
    ExecuteWithValues(s, kBarcodeInsert, {q.tradeId, b.specId, Utf8(b.barcode), Utf8(b.count)});
  }
  for (const StockoutAddInfoLine& a : q.addInfos)
    ExecuteWithValues(s, kAddInfoInsert, {q.tradeId, a.specId, q.scannerId, Utf8(a.text)});
  const std::string code = FirstText(s, kSelectCode);
  if (code != "0") {
    const std::string message = FirstText(s, kSelectErrorMsg);
    guard.Rollback();
    return {StockoutOutcome::kRefused, message.empty() ? std::wstring(kStockoutFailed) : qv::Utf8ToWide(message)};
  }
  guard.Commit();
  return {StockoutOutcome::kDone, {}};
}

bool IsStockedOut(int tradeId) {
  long long flag = 0;
  ForEachServerRow(
      kIsStockedOut,
      [&](const soci::row& r) {
        flag = db::CellInt(r, 0);
        return false;
      },
      {tradeId});
  return flag > 0;
}

}  // namespace

StockoutResult StockoutTrade(const StockoutRequest& request) {
  for (int attempt = 0;; ++attempt) {
    try {
      return Attempt(request);
    } catch (const std::exception& e) {
      if (attempt == 0 && db::ErrorMessage(e).find("Deadlock found") != std::string::npos) {
        win::SleepOnClock(DeadlockPauseMs());
        continue;
      }
      if (db::IsLostReply(e)) {
        // The commit may have reached the server: the order's flag tells.
        switch (db::CheckStoredAfterLoss([&] { return IsStockedOut(request.tradeId); })) {
          case db::StoredCheck::kStored: return {StockoutOutcome::kDone, {}};
          case db::StoredCheck::kNotStored: return {StockoutOutcome::kFailed, kStockoutFailed};
          case db::StoredCheck::kUnknown: return {StockoutOutcome::kFailed, kStockoutUnknown};
        }
      }
      return {StockoutOutcome::kFailed, kStockoutFailed};
    }
  }
}

StockoutResult SendTrade(int tradeId, int operatorId) {
  try {
    soci::session& s = *CreateDbConnection();
    ExecuteWithValues(s, "call SP_SEND_TRADE(@Code, @ErrorMsg, :TradeID, :OperatorID)", {tradeId, operatorId});
    std::string code;
    ForEachRow(" select @Code, @ErrorMsg ", s, [&](const soci::row& r) {
      code = db::CellText(r, 0);
      return false;
    });
    if (code == "0") return {StockoutOutcome::kDone, {}};
    const std::string message = FirstText(s, " select @ErrorMsg");
    return {StockoutOutcome::kRefused, message.empty() ? std::wstring(kSendFailed) : qv::Utf8ToWide(message)};
  } catch (const std::exception&) {
    return {StockoutOutcome::kFailed, kSendFailed};
  }
}

std::wstring GoodsRemarkChanges(const std::vector<StockoutGoodsLine>& lines) {
  std::wstring changes;
  for (const StockoutGoodsLine& l : lines)
    if (l.remark != l.oldRemark)
      changes += l.specBarcode + L" 备注从[" + l.oldRemark + L"]修改为[" + l.remark + L"]; ";
  return changes;
}

std::wstring RunStockoutFollowUp(const StockoutFollowUp& f) {
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    ExecuteWithValues(s, kStatus10, {std::to_string(f.tradeId)});
    if (!f.snCodes.empty()) {
      long long stockoutId = 0;
      ForEachRow(
          kLastStockoutDocument, s,
          [&](const soci::row& r) {
            stockoutId = db::CellInt(r, 0);
            return false;
          },
          {std::to_string(f.tradeId)});
      ExecuteWithValues(s, kMarkDocumentSn, {stockoutId});
      const std::string logText = Utf8(L"销售出库.订单号:" + f.orderText);
      for (const StockoutSnCode& sn : f.snCodes) {
        ExecuteWithValues(s, kBookSn, {f.tradeId, stockoutId, sn.specId, Utf8(sn.code)});
        ExecuteWithValues(s, kSnLog, {f.operatorId, logText, sn.specId, Utf8(sn.code)});
      }
    }
    for (const StockoutGoodsLine& l : f.goodsLines)
      ExecuteWithValues(s, kGoodsLineUpdate, {Utf8(l.bScan), Utf8(l.remark), l.recId, f.tradeId});
    const std::wstring changes = GoodsRemarkChanges(f.goodsLines);
    if (!changes.empty())
      ExecuteWithValues(s, kRemarkLog, {f.tradeId, f.operatorId, Utf8(L"修改订单货品: " + changes)});
    ExecuteWithValues(s, kSimpleGoods, {f.tradeId});
    guard.Commit();
    return {};
  } catch (const std::exception& e) {
    return db::ErrorMessageW(e);
  }
}

}  // namespace ShippingDesk
