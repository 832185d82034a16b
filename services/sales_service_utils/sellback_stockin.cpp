/*
 * Takes a return back or forward between receipt and settlement. The stock-in check leaves the
 * work to a stored procedure and commits or rolls back by its code. The two rejections chain: the
 * one from settlement undoes the settlement-side bookings, puts the row at status 5 and calls the
 * stock-in rejection, which releases the stock-in and resets the row to 0. Both read the row
 * first, then open a transaction and test the status again under a row lock. The goods helpers at
 * the end run on the same thread session without a transaction of their own.
 */
#include "services/sales_service_utils/sellback_stockin.h"

#include <exception>
#include <vector>

#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "services/basic_tools/current_user.h"
#include "services/money_utils/settlement_bills.h"
#include "services/stock_utils/stock_documents.h"

namespace SalesServiceUtils {

namespace {

// Integer read through an indicator: a null or missing row gives `fallback`.
int IntOr(int value, soci::indicator ind, int fallback = 0) {
  return ind == soci::i_ok ? value : fallback;
}

// The status of the sellback row, locked until the transaction ends; -1 when the
// row is gone. The checks made before the transaction only say what the row was.
int LockedSellbackStatus(soci::session& s, int sellbackId) {
  // -1 is no SellbackStatus value, so a return deleted in the meantime fails every comparison the
  // callers make and is refused like one whose status changed.
  int status = -1;
  soci::indicator ind = soci::i_null;
  // FOR UPDATE holds the row only while a transaction is open, so the callers create their guard
  // before they call this.
  RunSql(s, "SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=:ID FOR UPDATE"),
      soci::into(status, ind), soci::use(sellbackId, "ID");
  return s.got_data() ? IntOr(status, ind) : -1;
}

}  // namespace

ServiceOpResult CheckSellbackStockin(int sellbackId) {
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    int uid = BasicTools::GetCurrentUserId();
    RunSql(s,
           "CALL I_SELLBACK_STOCKINCHK(@Sellback_ResultCode, @Sellback_ErrorMsg, :SellbackID, :OperatorID);"),
        soci::use(sellbackId, "SellbackID"), soci::use(uid, "OperatorID");
    int code = 0;
    std::wstring msg;
    soci::indicator codeInd = soci::i_null, msgInd = soci::i_null;
    // The procedure answers through MySQL session variables, which exist per connection. This
    // SELECT has to run on the same session as the CALL, or it would read another connection's
    // values.
    RunSql(s, "SELECT @Sellback_ResultCode, @Sellback_ErrorMsg"), soci::into(code, codeInd),
        soci::into(msg, msgInd);
    code = IntOr(code, codeInd);
    if (msgInd != soci::i_ok) msg.clear();
    // Whatever the procedure wrote is kept only with code 0; its refusals roll back and still hand
    // their code and message to the caller.
    if (code == 0)
      guard.Commit();
    else
      guard.Rollback();
    return MakeServiceOpResult(code, msg);
  } catch (const std::exception&) {
    return MakeServiceOpResult(-99, L"退货入库审核发生异常:");
  }
}

// Tests the unlocked row, its stock-in and any registered parcel first, so that plain refusals
// need no transaction, then repeats the status test under the lock. Each refusal has its own
// negative code. RejectSettlementToStockIn also calls this inside its own transaction and rolls
// back everything when the code is not 0.
ServiceOpResult RejectSellbackStockIn(int sellbackId) {
  if (sellbackId <= 0) return MakeServiceOpResult(-1, L"无效的退换货单ID!");
  soci::session& s = *CreateDbConnection();
  int status = 0, stockinId = 0, origTradeId = 0;
  std::wstring sellbackNo;
  {
    soci::indicator i1 = soci::i_null, i2 = soci::i_null, i3 = soci::i_null, i4 = soci::i_null;
    RunSql(
        s,
        "SELECT TradeStatus, StockinID, SellbackNO, OrigTradeID FROM g_sellback_list WHERE SellbackID=:ID "),
        soci::into(status, i1), soci::into(stockinId, i2), soci::into(sellbackNo, i3),
        soci::into(origTradeId, i4), soci::use(sellbackId, "ID");
    if (!s.got_data()) return MakeServiceOpResult(-2, L"未找到该退换单的信息!");
    status = IntOr(status, i1);
    stockinId = IntOr(stockinId, i2);
    // A null number becomes empty text; it is used only in the remark handed to the cancellation
    // or write-off.
    if (i3 != soci::i_ok) sellbackNo.clear();
  }
  if (status != kSellbackStockinReview) return MakeServiceOpResult(-3, L"退换单状态发送改变!");
  if (stockinId <= 0) return MakeServiceOpResult(-4, L"退换单无关联入库单,无法驳回入库!");
  int stockinStatus = 0;
  {
    soci::indicator ind = soci::i_null;
    RunSql(s, "SELECT Status FROM g_stock_stockin WHERE StockinID=:StockinID"),
        soci::into(stockinStatus, ind), soci::use(stockinId, "StockinID");
    if (!s.got_data()) return MakeServiceOpResult(-5, L"不存在的关联入库单!");
    stockinStatus = IntOr(stockinStatus, ind);
  }
  // Stays 0 when no g_sellback_preback row points at this stock-in. That value decides below
  // whether the stock-in document is undone or merely unlinked.
  int registeId = 0;
  {
    soci::indicator ind = soci::i_null;
    RunSql(s, "SELECT RegisteID FROM g_sellback_preback WHERE StockinID=:ID "), soci::into(registeId, ind),
        soci::use(stockinId, "ID");
    registeId = s.got_data() ? IntOr(registeId, ind) : 0;
  }

  CTransactionGuard guard(&s);
  // Another user may have moved the return on since it was read.
  if (LockedSellbackStatus(s, sellbackId) != kSellbackStockinReview) {
    guard.Rollback();
    return MakeServiceOpResult(-3, L"退换单状态发送改变!");
  }
  std::wstring remark = L"退货入库审核-驳回入库:" + sellbackNo;
  // Without a registered parcel the stock-in belongs to this return alone and is undone according
  // to its own status: 0 is cancelled, 1 is written off. Either failure rolls back before the
  // return row has been touched.
  if (registeId < 1) {
    if (stockinStatus == 0) {
      const StockOpResult cancelled = StockUtils::CancelStockin(stockinId, remark);
      // The default of -1 makes an answer without a readable code count as a failure, not as a
      // success.
      if (cancelled.get_item("code").get(-1) != 0) {
        guard.Rollback();
        return MakeServiceOpResult(-6, L"取消入库单失败:" + cancelled.get_item("msg").to_string());
      }
    } else if (stockinStatus == 1) {
      int uid = BasicTools::GetCurrentUserId();
      RunSql(s, "CALL SP_STOCKIN_WRITEOFF(@ResultCode, @ErrorMsg, :OperatorID, :StockinID, :Remark)"),
          soci::use(uid, "OperatorID"), soci::use(stockinId, "StockinID"), soci::use(remark, "Remark");
      int code = 0;
      std::wstring msg;
      soci::indicator codeInd = soci::i_null, msgInd = soci::i_null;
      RunSql(s, "SELECT @ResultCode, @ErrorMsg"), soci::into(code, codeInd), soci::into(msg, msgInd);
      if (IntOr(code, codeInd) != 0) {
        guard.Rollback();
        return MakeServiceOpResult(-7, L"冲销入库单失败:" + (msgInd == soci::i_ok ? msg : std::wstring()));
      }
    }
  }
  // Clears what the receipt filled in, so the return can be received again from status 0. The
  // row's StockinID is lost here; the unlinking further down works from the local copy read at the
  // start.
  RunSql(
      s,
      "update g_sellback_list set TradeStatus=0, bstockin=0, postage=0, RcvOperator=0, RcvTime='0000-00-00 "
      "00:00:00', RcvPostID='',LogisticID=0, StockinID=0 where SellBackID=:SellBackID "),
      soci::use(sellbackId, "SellBackID");
  RunSql(s, "DELETE FROM g_sellback_goodslist WHERE SellbackID=:SellbackID AND SellCount=0"),
      soci::use(sellbackId, "SellbackID");
  // A registered parcel's stock-in stays as a document and only loses its target.
  if (registeId > 0)
    RunSql(s, "UPDATE g_stock_stockin SET TargetID=0 WHERE StockInID=:StockInID"),
        soci::use(stockinId, "StockInID");
  guard.Commit();
  // Written after the commit, and a failed insert only returns false, so a missing log line cannot
  // turn the finished rejection into an error.
  InsertSellbackLog(sellbackId, L"收货入库审核-驳回入库");
  return MakeServiceOpResult(0, L"售后退货入库审核-驳回入库成功!");
}

// Reverses the bookings in one transaction and ends by calling RejectSellbackStockIn, so the
// status goes 1, 5, 0 and other sessions see only the committed end. Only own-warehouse returns
// with a stock-in qualify.
ServiceOpResult RejectSettlementToStockIn(int sellbackId) {
  if (sellbackId < 1) return MakeServiceOpResult(-1, L"无效的退换货单ID!");
  try {
    soci::session& s = *CreateDbConnection();
    int status = 0, type = 0, stockinId = 0, customerId = 0, origTradeId = 0;
    decimal postage, goodsTotalPay;
    {
      soci::row r;
      RunSql(s,
             "SELECT TradeStatus,SellbackType, Postage, RcvPostID, LogisticID, StockinID, GoodsTotalPay, "
             "SellbackNO, "
             "CustomerID, AllTotalPay, OrigTradeID  FROM g_sellback_list WHERE SellbackID=:ID "),
          soci::into(r), soci::use(sellbackId, "ID");
      if (!s.got_data() || r.size() == 0) return MakeServiceOpResult(-2, L"未找到该退换单的信息!");
      // Columns are found by name, so the order of the SELECT list does not matter; a null reads
      // as 0 here and as a zero decimal in decimalAt.
      auto intAt = [&](const char* name) {
        const std::size_t pos = db::ColumnIndex(r, name);
        return r.get_indicator(pos) == soci::i_null ? 0 : static_cast<int>(db::CellInt(r, pos));
      };
      auto decimalAt = [&](const char* name) {
        const std::size_t pos = db::ColumnIndex(r, name);
        return r.get_indicator(pos) == soci::i_null ? decimal() : db::CellDecimal(r, pos);
      };
      status = intAt("TradeStatus");
      type = intAt("SellbackType");
      stockinId = intAt("StockinID");
      customerId = intAt("CustomerID");
      origTradeId = intAt("OrigTradeID");
      postage = decimalAt("Postage");
      goodsTotalPay = decimalAt("GoodsTotalPay");
    }
    if (status != kSellbackWaitSettle) return MakeServiceOpResult(-3, L"退换单状态发送改变!");
    if (type != kSellbackOwnWarehouse) return MakeServiceOpResult(-11, L"非正常仓接收的退货单无法驳回!");
    if (stockinId < 1) return MakeServiceOpResult(-4, L"退换单关联的入库单无效!");

    CTransactionGuard guard(&s);
    if (LockedSellbackStatus(s, sellbackId) != kSellbackWaitSettle) {
      guard.Rollback();
      return MakeServiceOpResult(-3, L"退换单状态发送改变!");
    }
    decimal stockedIn;
    std::vector<int> specs;
    {
      // The ids are copied out and the rowset closed first, because the loop below sends its own
      // statements on the same session.
      soci::rowset<soci::row> rows =
          (PrepareSql(s, "SELECT SpecID FROM g_sellback_goodslist WHERE SellbackID=:ID "),
           soci::use(sellbackId, "ID"));
      for (const soci::row& r : rows) specs.push_back(static_cast<int>(db::CellInt(r, 0)));
    }
    for (int specId : specs) {
      decimal count;
      soci::indicator ind = soci::i_null;
      RunSql(s,
             "SELECT IFNULL(GoodsCount, 0) FROM g_stock_stockindetail WHERE StockinID=:InID AND "
             "SpecID=:SpecID "),
          soci::into(count, ind), soci::use(stockinId, "InID"), soci::use(specId, "SpecID");
      // A spec missing from the stock-in was not booked in, so there is nothing to take back for
      // it. With specs 11, 12 and 13, stocked in as 2, 3 and no row, the order's BackCount drops
      // by 2 and 3, and stockedIn ends at 5 for the customer's total.
      if (!s.got_data()) continue;
      if (ind != soci::i_ok) count = decimal();
      stockedIn += count;
      if (origTradeId > 0)
        RunSql(s,
               "update g_trade_goodslist set BackCount=BackCount-:BackCount where TradeID=:TradeID and "
               "SpecID=:SpecID"),
            soci::use(count, "BackCount"), soci::use(origTradeId, "TradeID"), soci::use(specId, "SpecID");
      RunSql(s,
             "update g_sellback_goodslist set GoodsCost=0 where SellBackID=:SellBackID and SpecID=:SpecID"),
          soci::use(sellbackId, "SellBackID"), soci::use(specId, "SpecID");
    }
    // Must come before the nested call, which accepts only status 5 and would answer -3 to a row
    // still at 1.
    RunSql(s, "update g_sellback_list set GoodsCost =0, TradeStatus=5 where SellBackID=:SellBackID"),
        soci::use(sellbackId, "SellBackID");
    RunSql(s, "update g_trade_tradelist set bSellBack=0 where TradeID=:OrigTradeID"),
        soci::use(origTradeId, "OrigTradeID");
    // Subtracts the return's GoodsTotalPay and the summed count from the customer's running
    // totals; a return without a customer has none to correct.
    if (customerId >= 1)
      RunSql(
          s,
          "update g_customer_customerlist set GoodsTotal=(GoodsTotal-:p1), BackCount=(BackCount-:p2) where "
          "CustomerID=:p3"),
          soci::use(goodsTotalPay, "p1"), soci::use(stockedIn, "p2"), soci::use(customerId, "p3");
    // A zero postage has no charge to cancel, so the call is left out.
    if (decimal::Compare(postage, decimal()) != 0)
      MoneyUtils::CancelPostageChargeOfOperation(3, sellbackId, L"售后退换结算驳回入库");
    const ServiceOpResult nested = RejectSellbackStockIn(sellbackId);
    if (ServiceOpCode(nested) != 0) {
      // Drops the count, cost, status and customer changes made above together with the nested
      // work. The caller gets -6 with the nested message, whatever the nested code was.
      guard.Rollback();
      return MakeServiceOpResult(-6, ServiceOpMsg(nested));
    }
    guard.Commit();
    RunSql(s,
           "UPDATE g_sms_send SET CurStatus=5 WHERE (CurStatus=1 OR CurStatus=2) AND SmsType=4 AND "
           "TargetID=:SellbackID"),
        soci::use(sellbackId, "SellbackID");
    InsertSellbackLog(sellbackId, L"退换结算驳回入库");
    return MakeServiceOpResult(0, L"售后退换结算驳回入库成功!");
  } catch (const std::exception&) {
    return MakeServiceOpResult(-99, L"驳回发生异常!");
  }
}

bool HasExchangeGoods(int sellbackId) {
  soci::session& s = *CreateDbConnection();
  int one = 0;
  // Only the presence of a row matters: the first one is enough and the selected 1 is never looked
  // at.
  RunSql(s, " SELECT 1 FROM g_sellback_goodslist_out WHERE SellbackID=:SellbackID "), soci::into(one),
      soci::use(sellbackId, "SellbackID");
  return s.got_data();
}

// Opens no transaction, so a caller adding several lines that must stand or fall together has to
// hold one around the calls.
ServiceOpResult AddSellbackGoods(int sellbackId, int goodsId, int specId, const decimal& sellCount,
                                 const decimal& sellPrice, const decimal& sellDis,
                                 const std::wstring& remark) {
  if (sellbackId < 1) return MakeServiceOpResult(-1, L"无效的退换单ID!");
  soci::session& s = *CreateDbConnection();
  std::wstring text = remark;
  RunSql(s,
         "CALL SP_INSERT_SELLBACK_GOODS(@ResultCode, @ErrorMsg, :SellbackID,  :GoodsID, :SpecID, :SellCount, "
         ":SellPrice, :SellDis, :Remark)"),
      soci::use(sellbackId, "SellbackID"), soci::use(goodsId, "GoodsID"), soci::use(specId, "SpecID"),
      soci::use(sellCount, "SellCount"), soci::use(sellPrice, "SellPrice"), soci::use(sellDis, "SellDis"),
      soci::use(text, "Remark");
  int code = 0;
  std::wstring msg;
  soci::indicator codeInd = soci::i_null, msgInd = soci::i_null;
  RunSql(s, "SELECT @ResultCode, @ErrorMsg"), soci::into(code, codeInd), soci::into(msg, msgInd);
  return MakeServiceOpResult(IntOr(code, codeInd), msgInd == soci::i_ok ? msg : std::wstring());
}

}  // namespace SalesServiceUtils
