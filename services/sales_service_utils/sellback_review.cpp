/*
 * Approves a sellback that waits for review and, when it has exchange goods, creates the new order
 * for them. ReviewSellback runs ReviewOnce under GuardedChange, which can read the stored status
 * back after a lost reply. ReviewOnce checks the row, locks it in a transaction, checks again, and
 * then writes the outer number, the exchange order, the new status, the SMS and the log. The
 * courier push comes after these and just before the commit. Steps that must stop the review throw
 * a Refusal, which rolls back and becomes the result's code and message.
 */
#include "services/sales_service_utils/sellback_review.h"

#include <ctime>
#include <exception>
#include <string>
#include <vector>

#include "app/common/change_outcome.h"
#include "db/decimal.h"
#include "db/sql/guarded_run.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/sales_service_utils/sellback_pushes.h"
#include "services/sales_service_utils/sellback_stockin.h"
#include "services/trade_utils/trade_log.h"
#include "services/trade_utils/trade_state.h"

namespace SalesServiceUtils {

namespace {

struct SellbackHead {
  int status = 0, origTradeId = 0, type = 0, outerWarehouseId = 0, sfManual = 0;
};

// The locked form keeps its row lock only inside an open transaction, so it must be called after
// the guard is created. A missing row gives a head with every field 0.
SellbackHead ReadHead(soci::session& s, int sellbackId, bool locked) {
  SellbackHead h;
  soci::row r;
  const char* sql = locked ? "select TradeStatus, OrigTradeID,SellbackType,OuterWarehouseID, bSFManual from "
                             "g_sellback_list where SellBackID=:SellBackID FOR UPDATE"
                           : "select TradeStatus, OrigTradeID,SellbackType,OuterWarehouseID, bSFManual from "
                             "g_sellback_list where SellBackID=:SellBackID";
  RunSql(s, sql), soci::into(r), soci::use(sellbackId, "SellBackID");
  if (!s.got_data() || r.size() < 5) return h;
  h.status = static_cast<int>(db::CellInt(r, 0));
  h.origTradeId = static_cast<int>(db::CellInt(r, 1));
  h.type = static_cast<int>(db::CellInt(r, 2));
  h.outerWarehouseId = static_cast<int>(db::CellInt(r, 3));
  h.sfManual = static_cast<int>(db::CellInt(r, 4));
  return h;
}

// Columns are found by name, so the stored statements may list them in any order.
std::wstring TextAt(const soci::row& r, const char* column) {
  return qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, column)));
}
int IntAt(const soci::row& r, const char* column) {
  return static_cast<int>(db::CellInt(r, db::ColumnIndex(r, column)));
}
// A NULL amount becomes a default decimal here instead of being handed to the cell conversion.
decimal DecimalAt(const soci::row& r, const char* column) {
  const std::size_t pos = db::ColumnIndex(r, column);
  return r.get_indicator(pos) == soci::i_null ? decimal() : db::CellDecimal(r, pos);
}

struct ExchangeLine {
  int goodsId = 0, specId = 0;
  decimal count, price, dis;
};

// Refusal inside the review: the transaction goes back with it.
struct Refusal {
  // Either one of the codes thrown in this file or, for a goods line, the procedure's own code
  // passed on unchanged.
  int code;
  std::wstring msg;
};

// Reads a procedure's result from session variables, so it must run on the session that made the
// CALL and before another CALL sets them again. A NULL code counts as success. The message is
// fetched only for a code other than 0, and a NULL message becomes empty.
int ProcedureCode(soci::session& s, const char* codeSql, std::wstring* msg, const char* msgSql) {
  int code = 0;
  soci::indicator ind = soci::i_null;
  RunSql(s, codeSql), soci::into(code, ind);
  if (ind != soci::i_ok) code = 0;
  if (code != 0 && msg && msgSql) {
    soci::indicator mi = soci::i_null;
    RunSql(s, msgSql), soci::into(*msg, mi);
    if (mi != soci::i_ok) msg->clear();
  }
  return code;
}

// The source order's pay time as the order list writes it; empty when it has none.
std::wstring SourcePayTime(soci::session& s, int tradeId) {
  std::tm t{};
  soci::indicator ind = soci::i_null;
  RunSql(s, "SELECT PayTime FROM g_trade_tradelist WHERE TradeID=:TradeID"), soci::into(t, ind),
      soci::use(tradeId, "TradeID");
  // Two cases differ here: a source order that does not exist gives the zero date, while an
  // existing but unpaid one gives empty text, which the caller stores as NULL.
  if (!s.got_data()) return L"0000-00-00 00:00:00";
  if (ind != soci::i_ok) return std::wstring();
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &t);
  return qv::Utf8ToWide(text);
}

// Steps of the exchange order; returns its id.
int CreateExchangeOrder(soci::session& s, int sellbackId) {
  // Runs inside the caller's transaction and relies on it: a refusal halfway leaves an order and
  // some of its goods that only the roll-back removes.
  soci::row info;
  RunSql(s, "sellback_check__get_sellbackinfo_byid"), soci::into(info), soci::use(sellbackId, "SellbackID");
  if (!s.got_data() || info.size() == 0) throw Refusal{-3, L"退换单审核失败!"};
  std::wstring sndTo = TextAt(info, "SndTo"), tel = TextAt(info, "Tel"), province = TextAt(info, "Province"),
               city = TextAt(info, "City"), town = TextAt(info, "Town"), adr = TextAt(info, "Adr"),
               zip = TextAt(info, "Zip"), remark = TextAt(info, "Remark"),
               tradeNo2 = TextAt(info, "TradeNO2");
  int shopId = IntAt(info, "ShopID"), warehouseId = IntAt(info, "WarehouseID"),
      origTradeId = IntAt(info, "OrigTradeID"), customerId = IntAt(info, "CustomerID"),
      logisticId = IntAt(info, "LogisticID");
  decimal goodsTotal = DecimalAt(info, "GoodsTotalRcv");

  // A shop without a row or without an account leaves 0 and does not stop the review. The charge
  // type below is treated the same way.
  int accountId = 0;
  {
    soci::indicator ind = soci::i_null;
    RunSql(s, "SELECT AccountID FROM g_cfg_shoplist WHERE ShopID=:p1"), soci::into(accountId, ind),
        soci::use(shopId, "p1");
    if (!s.got_data() || ind != soci::i_ok) accountId = 0;
  }
  std::wstring tradeNo = BasicTools::GenerateDocumentNo(L"g_trade_tradelist", L"TradeNO");
  // Checked before the insert, so no order is written without a number.
  if (tradeNo.empty()) throw Refusal{-3, L"退换单审核失败!"};
  int chargeType = 0;
  {
    soci::indicator ind = soci::i_null;
    RunSql(s, "SELECT IFNULL(ChargeType, 0) FROM g_cfg_shoplist WHERE ShopID=:ShopID"),
        soci::into(chargeType, ind), soci::use(shopId, "ShopID");
    if (!s.got_data() || ind != soci::i_ok) chargeType = 0;
  }
  // The setting decides two values together. With 1 the order starts in status 1 and the goods
  // procedure gets bUpdateOrderCount 0; with any other value they are 2 and 1.
  const bool toPre = BasicTools::GetSysConfigInt("trade_bAutoSellbackTradeToPre") == 1;
  int tradeStatus = toPre ? 1 : 2;
  int updateOrderCount = toPre ? 0 : 1;
  std::wstring districtAlias = city + L" " + town;
  std::wstring payTime = origTradeId > 0 ? SourcePayTime(s, origTradeId) : std::wstring();
  // A DATETIME column takes no empty text on a strict server.
  soci::indicator payTimeInd = payTime.empty() ? soci::i_null : soci::i_ok;

  const CurrentUserRecord user = BasicTools::GetCurrentUser();
  // SOCI binds by reference, so each bound value needs a named variable that lives until the
  // statement has run. That is why even the empty text and the zero amount are variables.
  int uid = user.UID;
  std::wstring userName = user.UserName, empty;
  decimal zero;
  RunSql(
      s,
      "insert g_trade_tradelist set TradeNO=:p1, tradetime=now(), RegTime=now(), TradeStatus=:TradeStatus, "
      "Remark=:p2, ShopID=:p3,tradetype='4', CustomerID=:p4, SndTo=:p5, country='', province=:p6, city=:p7, "
      "Town=:p8,Adr=:p9, Zip=:p10, Tel=:p11, RegOperatorID=:p12, CustomerRemark=:p13, WarehouseID=:p14, "
      "TradeFrom='5', ChargeType=:p15, GoodsTotal=:p16, PostageTotal=:p17, AllTotal=:p18, SalesManID=:p19, "
      "AccountID=:p20,DistrictAlias=:DistrictAlias,SalesManName=:SalesManName, PayTime=:PayTime, "
      "LogisticID=:LogisticID,TradeNO2=:TradeNO2"),
      soci::use(tradeNo, "p1"), soci::use(tradeStatus, "TradeStatus"), soci::use(remark, "p2"),
      soci::use(shopId, "p3"), soci::use(customerId, "p4"), soci::use(sndTo, "p5"), soci::use(province, "p6"),
      soci::use(city, "p7"), soci::use(town, "p8"), soci::use(adr, "p9"), soci::use(zip, "p10"),
      soci::use(tel, "p11"), soci::use(uid, "p12"), soci::use(empty, "p13"), soci::use(warehouseId, "p14"),
      soci::use(chargeType, "p15"), soci::use(goodsTotal, "p16"), soci::use(zero, "p17"),
      soci::use(zero, "p18"), soci::use(uid, "p19"), soci::use(accountId, "p20"),
      soci::use(districtAlias, "DistrictAlias"), soci::use(userName, "SalesManName"),
      soci::use(payTime, payTimeInd, "PayTime"), soci::use(logisticId, "LogisticID"),
      soci::use(tradeNo2, "TradeNO2");
  // The id belongs to this connection's latest insert, so it has to be read before anything else
  // is inserted.
  long long lastId = 0;
  RunSql(s, "select last_insert_id() "), soci::into(lastId);
  int tradeId = static_cast<int>(lastId);
  // Links the sellback to its exchange order within the same transaction, so the link and the
  // order are stored or undone together.
  RunSql(s, "update g_sellback_list set NewTradeID=:p1 where SellbackID=:p8"), soci::use(tradeId, "p1"),
      soci::use(sellbackId, "p8");

  std::vector<ExchangeLine> lines;
  {
    // All lines are copied out first, and the block closes the rowset before the procedure calls
    // below use the same session.
    soci::rowset<soci::row> rows =
        (PrepareSql(s, "sellback_check__get_sendbackinfo_byid"), soci::use(sellbackId, "SellbackID"));
    for (const soci::row& r : rows) {
      ExchangeLine l;
      l.goodsId = IntAt(r, "GoodsID");
      l.specId = IntAt(r, "SpecID");
      l.count = DecimalAt(r, "SellCount");
      l.price = DecimalAt(r, "SellPrice");
      l.dis = DecimalAt(r, "SellDis");
      lines.push_back(l);
    }
  }
  for (const ExchangeLine& l : lines) {
    // One line without a valid spec refuses the whole review, including lines already inserted for
    // this order.
    if (l.specId <= 0) throw Refusal{-2, L"审核过程中，换货货品存在无效货品！"};
    // The part of the price taken off, over the whole count: price 100, count 2 and rate 0.9 give
    // (1 - 0.9) * 100 * 2 = 20. A rate of 1 gives 0.
    const decimal discount = (decimal(1) - l.dis) * l.price * l.count;
    std::string count = l.count.ToString(4), price = l.price.ToString(4), money = discount.ToString(4);
    int goodsId = l.goodsId, specId = l.specId;
    RunSql(s,
           "call SP_INSERT_TRADE_GOODS(@ResultCode, @ErrorMsg, :TradeID, :GoodsID, :SpecID, :SellCount, "
           ":SellPrice, "
           ":DiscountMoney, :Remark, 0, 0, :bUpdateOrderCount)"),
        soci::use(tradeId, "TradeID"), soci::use(goodsId, "GoodsID"), soci::use(specId, "SpecID"),
        soci::use(count, "SellCount"), soci::use(price, "SellPrice"), soci::use(money, "DiscountMoney"),
        soci::use(remark, "Remark"), soci::use(updateOrderCount, "bUpdateOrderCount");
    std::wstring msg;
    // Read straight after the CALL in each round, before the next line's CALL replaces the
    // variables.
    const int code = ProcedureCode(s, " select @ResultCode", &msg, " select @ErrorMsg");
    if (code != 0) throw Refusal{code, L"无法插入换货货品，新建预订单失败；" + msg};
  }
  // Must follow the goods loop, because the sum is taken from the rows it inserted. With no goods
  // rows SUM gives NULL.
  RunSql(s,
         "UPDATE g_trade_tradelist SET SellSkuCount=(SELECT SUM(SellCount) FROM g_trade_goodslist WHERE "
         "TradeID=:TradeID) WHERE TradeID=:TradeID "),
      soci::use(tradeId, "TradeID");
  RunSql(s, "trade_common__update_goodstypecount"), soci::use(tradeId, "TradeID");
  RunSql(s, "trade_common__update_weight"), soci::use(tradeId, "TradeID");
  TradeUtils::WriteTradeLog(tradeId, L"售后新建换货订单");
  RunSql(s, "CALL I_TRADE_SIMPLEGOODS(:TradeID)"), soci::use(tradeId, "TradeID");
  return tradeId;
}

}  // namespace

namespace {

// One review in its transaction; database errors reach the caller.
ServiceOpResult ReviewOnce(int sellbackId) {
  {
    soci::session& s = *CreateDbConnection();
    // A first look without a lock answers the common refusals before a transaction is opened. It
    // also tells the manual screening apart with -9, while the locked check below answers -4 for
    // either reason.
    const SellbackHead before = ReadHead(s, sellbackId, false);
    if (before.status != kSellbackWaitReview) return MakeServiceOpResult(-4, L"退换单状态已改变!");
    if (before.sfManual == 1) return MakeServiceOpResult(-9, L"退换单处于退货人工确认中,不能审核");

    CTransactionGuard guard(&s);
    try {
      // Two reviewers of one sellback must not both pass: the row is read again,
      // locked, and only the first one finds it waiting for review.
      const SellbackHead head = ReadHead(s, sellbackId, true);
      if (head.status != kSellbackWaitReview || head.sfManual == 1) throw Refusal{-4, L"退换单状态已改变!"};
      // Only types above 0 get an outer order number, and it is written before the serial
      // procedure and the later courier push run.
      if (head.type > 0) {
        std::wstring outerNo = BasicTools::GenerateDocumentNo(L"g_sellback_list", L"OuterOrderNO");
        if (outerNo.empty()) throw Refusal{-3, L"退换单审核失败!"};
        RunSql(s, "update g_sellback_list set OuterOrderNO = :OuterOrderNO where SellbackID = :SellbackID"),
            soci::use(outerNo, "OuterOrderNO"), soci::use(sellbackId, "SellbackID");
        if (head.type == kSellbackGsm) {
          int uid = BasicTools::GetCurrentUserId();
          RunSql(s, "CALL SP_SELLBACK_SNCODE_ASSIGN(@P_ErrorCode,@P_ErrorMsg,:SellBackID,:OperatorID)"),
              soci::use(sellbackId, "SellBackID"), soci::use(uid, "OperatorID");
          int code = 0;
          std::wstring msg;
          soci::indicator ci = soci::i_null, mi = soci::i_null;
          // Code and message are read together on the session that made the CALL. A NULL code lets
          // the review go on; a NULL message with an error code gives a refusal with empty text.
          RunSql(s, "SELECT @P_ErrorCode,@P_ErrorMsg"), soci::into(code, ci), soci::into(msg, mi);
          if (ci == soci::i_ok && code != 0) throw Refusal{-5, mi == soci::i_ok ? msg : std::wstring()};
        }
      }
      // Stays 0 when there are no exchange goods, which also skips the automatic move below.
      int newTradeId = 0;
      if (HasExchangeGoods(sellbackId)) newTradeId = CreateExchangeOrder(s, sellbackId);

      const bool autoCheck = BasicTools::GetSysConfigInt("trade_bAutoPreTradeToChk") == 2;
      std::wstring moveError;
      bool moveFailed = false;
      if (autoCheck && newTradeId > 0) {
        const TradeOpResult moved = TradeUtils::PreTradeToCheck(newTradeId);
        const json::value code = moved.get_item("code");
        // A result without a code counts as a failure. Unlike the other steps, a failed move does
        // not refuse the review: the exchange order stays as created, and the reason is only added
        // to the log line.
        if (code.is_undefined() || code.get(-1) != 0) {
          moveFailed = true;
          moveError = moved.get_item("msg").get(L"");
        }
      }
      int waitReceive = kSellbackWaitReceive;
      RunSql(s, "sellback__update_tradestatus"), soci::use(waitReceive, "TradeStatus"),
          soci::use(sellbackId, "SellbackID");
      RunSql(s, "CALL I_SMS_SEND_REGULAR_AFTERSALES(:SellbackID, 15)"), soci::use(sellbackId, "SellbackID");
      std::wstring log = L"退换单审核通过";
      if (autoCheck) log += L",自动审核预订单";
      if (moveFailed) log += L":" + moveError;
      InsertSellbackLog(sellbackId, log);
      // The courier is called last: a roll-back after it could not take it back.
      if (head.type == kSellbackSfPickup) {
        const ServiceOpResult pushed = PushLogisticPrintOrder(kPushSellback, 2, sellbackId);
        const json::value code = pushed.get_item("code");
        // Only code 0 leads to the commit. Any other code, or none, becomes -70 and takes back
        // everything above, including the exchange order and the new status.
        if (code.is_undefined() || code.get(-1) != 0)
          throw Refusal{-70, L"顺丰推送异常:" + pushed.get_item("msg").get(L"")};
      }
      guard.Commit();
      return MakeServiceOpResult(0, L"success!");
    } catch (const Refusal& r) {
      // Only a Refusal is turned into a result here. Database errors pass through to GuardedChange
      // in ReviewSellback.
      guard.Rollback();
      return MakeServiceOpResult(r.code, r.msg);
    }
  }
}

}  // namespace

// A refusal is an ordinary return of ReviewOnce, not an exception, so it arrives here as a
// finished run with its own code in the result.
ServiceOpResult ReviewSellback(int sellbackId) {
  ServiceOpResult out;
  const db::GuardedResult g = db::GuardedChange(
      "sellback review", [&] { out = ReviewOnce(sellbackId); },
      // Reviewed, the return waits for its parcel.
      [&] {
        // ReviewOnce goes on only from the waiting-for-review status, so finding the row in the
        // waiting-for-parcel status after a lost reply is taken as proof that the commit was
        // stored.
        return change_outcome::HasRow("SELECT 1 FROM g_sellback_list WHERE SellbackID=:SellbackID AND TradeStatus=:Status",
                                      {sellbackId, static_cast<int>(kSellbackWaitReceive)});
      });
  switch (g.outcome) {
    case db::GuardedOutcome::kDone:
      // After a lost reply ReviewOnce may have ended before it filled the result, so a new one is
      // built. The "readBack" mark lets the caller tell it from a normal success.
      if (g.readBack) {
        out = MakeServiceOpResult(0, std::wstring(change_outcome::kStoredPrefix) + L"退换单审核成功");
        out.set_item("readBack", json::value(1));
      }
      return out;
    case db::GuardedOutcome::kFailed:
      // With a read back the review is known not to be stored, and the user is told to retry.
      // Otherwise the failure gets the general -3.
      return g.readBack ? MakeServiceOpResult(-97, L"网络中断，退换单未审核，已重新连接，请重试")
                        : MakeServiceOpResult(-3, L"退换单审核失败!");
    default:
      // Neither success nor failure could be established, so -98 must not be treated as a refusal;
      // the sellback may already be reviewed.
      return MakeServiceOpResult(-98, change_outcome::kUnknown);
  }
}

}  // namespace SalesServiceUtils
