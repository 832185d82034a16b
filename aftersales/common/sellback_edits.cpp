// Line, totals and head edits of a return under review.
#include "aftersales/common/sellback_edits.h"

#include <exception>
#include <functional>

#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/sales_service_utils/sellback_stockin.h"
#include "services/sales_service_utils/sellback_types.h"

namespace sellback_edits {

namespace {

// Edits a return in review, every edit being one transaction that can be confirmed after a dropped
// connection. SaveLine, DeleteLine and SaveHead run through RunEdit; inside, LockForEdit comes
// first, then the change, for lines RecomputeTotals, then Log, and Commit last. Log leaves its
// row's id in the thread-local tLogLine, where RunEdit's read back looks for it, so Log must
// precede Commit. A refusal returns before Commit.
constexpr wchar_t kNetworkError[] = L"网络错误，请重试";

constexpr wchar_t kLostNotStored[] = L"网络中断，修改未保存，已重新连接，请重试";
constexpr wchar_t kUnknownOutcome[] = L"操作结果未知，已重新读取，请核对";

// The edit's own log line, set once it is written inside the edit's transaction.
thread_local long long tLogLine = 0;

// In the caller's transaction: a log row that fails takes the edit with it.
void Log(int sellbackId, const std::wstring& text) {
  ExecuteSql("insert into g_sellback_log (SellbackID, operator, LogTime, LogDetail) values (:p1, :p2, now(), :p3)",
             {sellbackId, BasicTools::GetCurrentUserId(), text});
  long long last = 0;
  soci::indicator ind = soci::i_null;
  int id = sellbackId;
  // MAX over no rows still yields one row holding NULL, hence the indicator. The callers hold the
  // head row lock by now, so another edit from here cannot add a newer log row for the same return
  // in between.
  RunSql(*CreateDbConnection(), "SELECT MAX(RecID) FROM g_sellback_log WHERE SellbackID=:SellbackID"),
      soci::into(last, ind), soci::use(id, "SellbackID");
  tLogLine = ind == soci::i_ok ? last : 0;
}

// One edit through GuardedChange: a lost reply is read back from the log line the edit
// wrote in its transaction, so it is told as stored or not and never sent again.
EditResult RunEdit(const char* what, int sellbackId, const wchar_t* failed, const std::function<EditResult()>& edit) {
  EditResult out;
  const db::GuardedResult r = db::GuardedChange(
      what,
      [&] {
        // Clears the id first, so an edit that fails before Log cannot be confirmed by a row left
        // from an earlier edit on this thread.
        tLogLine = 0;
        out = edit();
      },
      [&] {
        long long n = 0, line = tLogLine;
        int id = sellbackId;
        if (line < 1) return false;
        RunSql(*CreateDbConnection(),
               "SELECT COUNT(*) FROM g_sellback_log WHERE RecID=:RecID AND SellbackID=:SellbackID"),
            soci::into(n), soci::use(line, "RecID"), soci::use(id, "SellbackID");
        return n > 0;
      });
  tLogLine = 0;
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      // When the reply to Commit is lost, edit() has thrown and `out` was not filled, so a
      // confirmed edit gets a fresh result with code 0. Without a read back `out` may also be a
      // refusal such as -1 or -4, which the guard sees as a finished run.
      return r.readBack ? EditResult{} : out;
    case db::GuardedOutcome::kFailed:
      return {-3, r.readBack ? kLostNotStored : failed};
    default:
      return {kEditOutcomeUnknown, kUnknownOutcome};
  }
}

// Yields 0 when no row comes back, so callers can read 0 as none for a COUNT as well as for a
// RecID.
int FirstInt(const char* sql, const db::SqlValues& values) {
  int out = 0;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        out = static_cast<int>(db::CellInt(r, 0));
        return false;
      },
      values);
  return out;
}

}  // namespace

// Needs an open transaction, or the FOR UPDATE lock would end with the statement. A missing row
// gets the same -1 as a changed status, and the status is tested first, so a return failing both
// tests reports the status.
EditResult LockForEdit(soci::session& s, int sellbackId) {
  int status = -1, sfManual = 0;
  bool found = false;
  ForEachRow(
      "SELECT TradeStatus, bSFManual FROM g_sellback_list WHERE SellbackID=:SellbackID FOR UPDATE", s,
      [&](const soci::row& r) {
        found = true;
        status = static_cast<int>(db::CellInt(r, 0));
        sfManual = static_cast<int>(db::CellInt(r, 1));
        return false;
      },
      {sellbackId});
  if (!found || status != kSellbackWaitReview) return {-1, kStatusChangedHead};
  if (sfManual != 0) return {-2, kInManualScreening};
  return {};
}

// Run it after the line change and in the same transaction. The side's goods total goes first
// because AllTotalPay is built on it; in the other order the refund would be computed from the old
// total.
void RecomputeTotals(int sellbackId, int side) {
  ExecuteSql(side == kExchangeLine ? "sellback_check__update_goodstotalrcv_byid"
                                   : "sellback_check__update_goodstotalpay_byid",
             {sellbackId, sellbackId});
  ExecuteSql("sellback_check__update_alltotalpay_byid", {sellbackId});
}

EditResult SaveLine(int sellbackId, const LineInput& line) {
  const bool exchange = line.side == kExchangeLine;
  const bool adding = line.recId == 0;
  const wchar_t* failed = exchange ? (adding ? L"保存添加的换货货品失败！" : L"保存修改的换货货品失败！")
                                   : (adding ? L"保存添加的退货货品失败！" : L"保存修改的退货货品失败！");
  const wchar_t* logText = exchange ? (adding ? L"添加换货货品" : L"修改一条换货货品信息")
                                    : (adding ? L"添加退货货品" : L"修改一条退货货品信息");
  return RunEdit("sellback line", sellbackId, failed, [&]() -> EditResult {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    if (EditResult locked = LockForEdit(s, sellbackId); locked.code != 0) return locked;
    int specId = 0, goodsId = 0;
    // The barcode is looked up for changes too, but the ids are used only when adding. An unknown
    // barcode leaves both at 0, which the exchange branch refuses and the returned branch passes
    // on to AddSellbackGoods.
    ForEachRow(
        "SELECT SpecID, GoodsID FROM g_goods_goodsspec WHERE SpecBarCode=:SpecBarCode", s,
        [&](const soci::row& r) {
          specId = static_cast<int>(db::CellInt(r, 0));
          goodsId = static_cast<int>(db::CellInt(r, 1));
          return false;
        },
        {line.specBarCode});
    if (!adding) {
      // The line must be one of this return's, so a stale row cannot change another's.
      const char* owned = exchange ? "SELECT COUNT(*) FROM g_sellback_goodslist_out WHERE RecID=:RecID AND SellbackID=:SellbackID"
                                   : "SELECT COUNT(*) FROM g_sellback_goodslist WHERE RecID=:RecID AND SellbackID=:SellbackID";
      if (FirstInt(owned, {line.recId, sellbackId}) == 0) return {-4, failed};
      // The statement receives the line's RecID but not the return's id, so the ownership test
      // above is what ties it to the locked return.
      ExecuteSql(exchange ? "sellback_check__update_sendbackgoods_byid" : "sellback_check__update_sellbackgoods_byid",
                 {line.count, line.price, line.dis, line.remark, line.recId});
    } else if (exchange) {
      // A line without a SKU would send nothing out in the exchange order.
      if (specId == 0) return {-4, failed};
      const int existing = FirstInt(
          "select RecID from g_sellback_goodslist_out where SpecID=:SpecID and SellbackID=:SellbackID", {specId, sellbackId});
      if (existing != 0)
        ExecuteSql("sellback_check__update_sendbackgoods_byid_2",
                   {line.count, line.price, line.dis, line.remark, existing});
      else
        ExecuteSql("sellback_check__insert_sendbackgoods",
                   {goodsId, specId, line.count, line.price, line.dis, line.remark, sellbackId});
    } else {
      const ServiceOpResult r = SalesServiceUtils::AddSellbackGoods(sellbackId, goodsId, specId, line.count,
                                                                    line.price, line.dis, line.remark);
      if (ServiceOpCode(r) != 0) return {ServiceOpCode(r), ServiceOpMsg(r)};
    }
    RecomputeTotals(sellbackId, line.side);
    Log(sellbackId, logText);
    guard.Commit();
    return {};
  });
}

// The ownership test comes before the count, so a line already gone reports -4 rather than -5.
// With two returned lines one delete passes; the next finds a count of 1 and is refused. Exchange
// lines may go down to none.
EditResult DeleteLine(int sellbackId, int side, int recId) {
  const bool exchange = side == kExchangeLine;
  return RunEdit("sellback line delete", sellbackId, kNetworkError, [&]() -> EditResult {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    if (EditResult locked = LockForEdit(s, sellbackId); locked.code != 0) return locked;
    const char* owned = exchange ? "SELECT COUNT(*) FROM g_sellback_goodslist_out WHERE RecID=:RecID AND SellbackID=:SellbackID"
                                 : "SELECT COUNT(*) FROM g_sellback_goodslist WHERE RecID=:RecID AND SellbackID=:SellbackID";
    if (FirstInt(owned, {recId, sellbackId}) == 0) return {-4, kNetworkError};
    // Counted again under the lock: the list may be older than the return.
    if (!exchange && FirstInt("SELECT COUNT(*) FROM g_sellback_goodslist WHERE SellbackID=:SellbackID", {sellbackId}) <= 1)
      return {-5, kLastReturnedLine};
    ExecuteSql(exchange ? "sellback_check__del_sendbackgoods_byid" : "sellback_check__del_sellbackgoods_byid", {recId});
    RecomputeTotals(sellbackId, side);
    Log(sellbackId, exchange ? L"删除一条换货货品信息" : L"删除一条退货货品信息");
    guard.Commit();
    return {};
  });
}

EditResult SaveHead(int sellbackId, const HeadInput& h) {
  return RunEdit("sellback head", sellbackId, kNetworkError, [&]() -> EditResult {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    EditResult locked;
    try {
      locked = LockForEdit(s, sellbackId);
    } catch (const std::exception& e) {
      // A lost reply must go on to GuardedChange, which decides about the read back; other
      // failures of the check end here with their own code and message.
      if (db::IsLostReply(e)) throw;
      return {-6, L"校验数据出现异常!"};
    }
    if (locked.code != 0) return locked;
    // Values bind by position, so their order must match the stored statement. Postage appears
    // twice because it is stored and also enters the new AllTotalPay, which is why no
    // RecomputeTotals call follows.
    ExecuteSql("sellback_check__update_detail_byid",
               {h.theCause, h.logisticId, h.rcvPostId, h.sndTo, h.tel, h.province, h.city, h.town, h.adr, h.zip,
                h.postage, h.postage, h.remark, h.sellbackType, h.outerWarehouseId, sellbackId});
    Log(sellbackId, L"修改换货单基本信息");
    guard.Commit();
    return {};
  });
}

}  // namespace sellback_edits
