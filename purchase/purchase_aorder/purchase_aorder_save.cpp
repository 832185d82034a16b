// Saving the arrival order editor: the remark of a settled arrival, or the whole
// arrival (lines, purchase order counts, stock on the way, log, re-stock, header, SN
// codes) in one server transaction.
#include <soci/soci.h>

#include <exception>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_aorder/purchase_aorder_window.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/text_tools.h"
#include "services/purchase_utils/arrival_orders.h"
#include "services/purchase_utils/purchase_logs.h"
#include "services/purchase_utils/purchase_records.h"

using htmlayout::dom::element;
using namespace purchase_text;
using namespace PurchaseUtils;

namespace {

// Checks and writes the arrival editor's changes. OnSave first reads the stored state and change
// time without a lock, turns away what cannot go on, and hands over to SaveRemarkOnly or SaveAll.
// Both collect the page's values and the change log before the transaction, then read the arrival
// row again under a lock and stop if its state or time differs from what the window holds. SaveAll
// handles removed lines, then kept ones, then sums and checks that rely on those writes. A refusal
// inside the transaction is only stored there, and is shown once the guarded run is over.
constexpr wchar_t kArrivalUnknownOutcome[] = L"操作结果未知，已重新读取，请核对";
constexpr wchar_t kArrivalChangedMeanwhile[] = L"到货单已被修改，请重新打开编辑页面后重试";

// Read once per login: a setting other than 1 counts as 0.
int g_arrivalRemarkSetting = -1;
// Goes back to -1, which RemarkSetting takes as not read yet, so its next call asks the
// configuration again.
void ForgetArrivalRemarkSetting() { g_arrivalRemarkSetting = -1; }
const BasicTools::LoginStateReset kForgetArrivalRemarkSetting(&ForgetArrivalRemarkSetting);

// The decimals this file binds through ExecuteWithValues pass through here, so they reach the
// statements as text with four places.
db::SqlValue ArrivalFour(const decimal& d) { return db::SqlValue(d.ToString(4)); }

// Blank text counts as 0 and succeeds; text that is no decimal returns false and leaves `out`
// untouched. Callers must test the result, since `out` then still holds its earlier value.
bool ReadArrivalDecimal(const std::wstring& text, decimal& out) {
  const std::wstring t = ::Trim(text);
  if (t.empty()) {
    out = decimal();
    return true;
  }
  if (!BasicTools::IsDecimalText(t)) return false;
  out = decimal(t);
  return true;
}

// The arrival's state and last change time (as text: the row reader gives dates no
// text); false when it no longer exists.
bool ReadArrivalVersion(soci::session& s, int aorderId, bool lock, int& status, std::wstring& modified) {
  // With `lock`, FOR UPDATE holds the row until the surrounding transaction ends, so a caller that
  // locks needs a transaction guard open first. Without it the answer is a mere snapshot and may
  // be stale at once.
  soci::row r;
  int id = aorderId;
  RunSql(s, lock ? "select CurStatus,CAST(LastModifyTime AS CHAR) from g_purchase_arrivalorder where AOrderID = :AOrderID "
                        "FOR UPDATE"
                 : "select CurStatus,CAST(LastModifyTime AS CHAR) from g_purchase_arrivalorder where AOrderID = "
                        ":AOrderID"),
      soci::into(r), soci::use(id, "AOrderID");
  if (!s.got_data() || r.size() < 2) return false;
  status = static_cast<int>(db::CellInt(r, 0));
  // A NULL change time becomes empty text, which can still be compared with lastModifyTime_.
  modified = r.get_indicator(1) == soci::i_null ? std::wstring() : qv::Utf8ToWide(db::CellText(r, 1));
  return true;
}

// What a save refused; the transaction is rolled back and the window stays open.
struct ArrivalRefusal {
  std::wstring text;
  element focus;  // the cell to give the focus, if any
};

// For a removed line only row, SpecID and added are filled; its cells are neither read nor
// checked, so the counts and prices keep their defaults.
struct ArrivalSaveLine {
  element row;
  int SpecID = 0;
  decimal Count, Price, PriceDis, Amount;
  std::wstring Remark;
  bool added = false;
};

}  // namespace

int CPurchaseAOrderWindow::RemarkSetting() {
  // If the read throws, the assignment does not happen and the value stays -1, so the failure is
  // not remembered and a later call tries again.
  if (g_arrivalRemarkSetting < 0) g_arrivalRemarkSetting = BasicTools::GetSysConfigInt("purchase_arrivalorder_canchangeremark") == 1;
  return g_arrivalRemarkSetting;
}

void CPurchaseAOrderWindow::OnSave() {
  if (!lines_ || !lines_.has_attribute(L"changed")) {
    CloseWithResult(this, 1);
    return;
  }
  int setting = 0;
  try {
    setting = RemarkSetting();
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  // LineRows also returns hidden rows, so a page whose lines were all removed passes here and is
  // stopped by the count check in SaveAll.
  if (LineRows().empty()) {
    Tell(hwnd(), L"到货单不能为空!");
    return;
  }
  int status = 0;
  std::wstring modified;
  bool exists = false;
  // An early look without a lock, made to give a clear message before any work. It settles
  // nothing: the save repeats the comparison on the locked row.
  const db::GuardedResult read = db::GuardedRead("arrival_version", [&] {
    exists = ReadArrivalVersion(*CreateDbConnection(), aorderId_, false, status, modified);
  });
  if (read.outcome != db::GuardedOutcome::kDone) {
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  if (!exists) {
    Tell(hwnd(), L"该到货单不存在");
    CloseWithResult(this, 1);
    return;
  }
  // The state just read replaces the one from opening, because SaveAll chooses its stock and order
  // handling by it and then requires the locked row to show the same state.
  curStatus_ = status;
  if (status == kArrivalFinished && setting == 0) {
    Tell(hwnd(), L"到货单已结算");
    CloseWithResult(this, 1);
    return;
  }
  // Both times are text made by the database, so plain equality is enough. The window stays open
  // here, but lastModifyTime_ is not refreshed, so a further press is refused too until the
  // arrival is opened again.
  if (modified != lastModifyTime_) {
    Tell(hwnd(), kArrivalChangedMeanwhile);
    return;
  }
  if (mode_ == L"view" && setting == 1)
    SaveRemarkOnly();
  else
    SaveAll();
}

void CPurchaseAOrderWindow::SaveRemarkOnly() {
  const std::wstring remark = GetCtrlText(this, "#edt_remark", L"");
  std::wostringstream log;
  // The log is built before the connection is used; when nothing differs from the snapshot there
  // is nothing to write, and the window ends with 2.
  if (!BuildArrivalChangeLog(log)) {
    CloseWithResult(this, 2);
    return;
  }
  std::wstring refusal;
  const db::GuardedResult r = db::GuardedChange("arrival_remark", [&] {
    // Emptied inside the body, so that a second run could not inherit the refusal of a first.
    refusal.clear();
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    int status = 0;
    std::wstring modified;
    // The row stays locked from here to the commit, so no other transaction can change it between
    // this comparison and the update below.
    if (!ReadArrivalVersion(s, aorderId_, true, status, modified) || status != curStatus_ || modified != lastModifyTime_) {
      guard.Rollback();
      refusal = kArrivalChangedMeanwhile;
      return;
    }
    ExecuteWithValues(s, "UPDATE g_purchase_arrivalorder SET Remark=:Remark WHERE AOrderID = :AOrderID",
                      {remark, aorderId_});
    // The log row shares the transaction with the remark, so neither is stored without the other.
    ExecuteWithValues(s,
                      "INSERT INTO g_purchase_arrivallog(AOrderID, OperatorID, LogDetail) VALUES (:AOrderID, "
                      "FN_CUR_USER_ID(), :Remark)",
                      {aorderId_, log.str()});
    guard.Commit();
  });
  // A definite failure keeps the window and the typed remark for another try. Any other outcome
  // that is not kDone leaves open whether the remark was stored, so the window closes and the
  // arrival has to be read again.
  if (r.outcome == db::GuardedOutcome::kFailed) {
    Tell(hwnd(), qv::Utf8ToWide(r.message));
    return;
  }
  if (r.outcome != db::GuardedOutcome::kDone) {
    Tell(hwnd(), kArrivalUnknownOutcome);
    CloseWithResult(this, 1);
    return;
  }
  // A refusal returns normally from the body after its rollback, so it arrives here as kDone and
  // only this text tells it from a real save.
  if (!refusal.empty()) {
    Tell(hwnd(), refusal);
    return;
  }
  Tell(hwnd(), L"操作完成");
  CloseWithResult(this, 1);
}

void CPurchaseAOrderWindow::SaveAll() {
  // The footer is computed again, so a fee typed just before the click counts.
  RecalcArrivalTotals();
  // A missing or unselected warehouse falls back to 1; the header update and the re-stock below
  // both use this corrected number.
  const int warehouseRaw = GetCtrlInt(this, "[field=WarehouseID]", 0);
  const int warehouseId = warehouseRaw < 1 ? 1 : warehouseRaw;
  const int providerId = GetCtrlInt(this, "[field=ProviderID]", 0);
  decimal otherFee, favourable;
  if (!ReadArrivalDecimal(GetCtrlText(this, "[field=OtherFee]", L""), otherFee) ||
      !ReadArrivalDecimal(GetCtrlText(this, "[field=FavourableTotal]", L""), favourable)) {
    Tell(hwnd(), L"请输入0或者大于0的数");
    return;
  }
  const decimal goodsTotal(GetCtrlText(this, "[field=GoodsTotal]", L"0.0"));
  const decimal totalCount(GetCtrlText(this, "[field=TotalCount]", L"0.0"));
  const decimal allTotal(GetCtrlText(this, "[field=AllTotal]", L"0.0"));
  const int priceId = GetCtrlInt(this, "#sel_price", 0);
  const std::wstring remark = GetCtrlText(this, "#edt_remark", L"");
  std::wostringstream logStream;
  // The result is ignored, unlike in SaveRemarkOnly: the save goes on even when the log text is
  // empty. It has to be built before TakeArrivalSnapshot replaces the state it compares with.
  BuildArrivalChangeLog(logStream);
  const std::wstring log = logStream.str();

  std::vector<ArrivalSaveLine> removed, kept;
  decimal sum;
  for (const element& row : LineRows()) {
    ArrivalSaveLine l;
    l.row = row;
    l.SpecID = row.get_attribute_int(L"data-SpecID", 0);
    l.added = row.has_attribute(L"new");
    // Removing a stored line only hides its row, so the database part can still find the SpecID to
    // undo. Hidden rows skip the cell checks, so a bad value in them cannot block the save.
    if (row.has_attribute(L"hidden")) {
      removed.push_back(l);
      continue;
    }
    // Used before the transaction begins: it points at the faulty cell, and the return beside each
    // call leaves SaveAll with nothing written.
    const auto refuse = [&](const wchar_t* field, const wchar_t* text) {
      BasicTools::UnselectAllRows(row);
      if (const element cell = LineCell(row, field)) cell.set_focus();
      Tell(hwnd(), text);
    };
    // A cell that is no number is refused, never saved as 0.
    if (!ReadArrivalDecimal(LineText(row, L"GoodsCount", L""), l.Count)) return refuse(L"GoodsCount", L"请输入大于0的整数");
    if (!ReadArrivalDecimal(LineText(row, L"Price", L""), l.Price)) return refuse(L"Price", L"请输入大于0的数");
    // The discount is a factor above 0 and up to 1. A blank cell reads as 0 and is therefore
    // refused here, while a blank count or price passes as 0.
    if (!ReadArrivalDecimal(LineText(row, L"PriceDis", L""), l.PriceDis) || l.PriceDis > decimal(1) ||
        l.PriceDis <= decimal(0))
      return refuse(L"PriceDis", L"请输入正确的折扣");
    // For example, price 10, factor 0.8 and count 5 give an amount of 40.
    l.Amount = l.Price * l.PriceDis * l.Count;
    l.Remark = LineText(row, L"Remark", L"");
    sum += l.Count;
    kept.push_back(l);
  }
  // Looks at the sum, not at single lines: counts 0 and 5 pass, 0 and 0 do not.
  if (sum <= decimal(0)) {
    Tell(hwnd(), L"请输入产品的实际到货数量");
    return;
  }
  // The codes are gathered from the page here, so the transaction body works on plain values and
  // need not walk the list.
  std::vector<std::pair<int, std::wstring>> snPairs;
  for (const element& row : SnRows())
    snPairs.emplace_back(row.get_attribute_int(L"data-SpecID", 0), row.get_attribute(L"data-SNcode", L""));

  // A fixed copy for the whole save. The locked row must match it, so the branches below can trust
  // it until the commit.
  const int status = curStatus_;
  const bool inStock = status == kArrivalAwaitingSettlement;
  ArrivalRefusal refusal;
  // Lowers the stock on the way by `take`, creating the row if needed. With 10 on the way and a
  // take of 3, VALUES(OnwayCount) is -3 and the result is 7; a negative take raises the count.
  const auto stockOnway = [&](soci::session& s, int specId, const decimal& take) {
    // A row made here starts with the way already lowered by `take`.
    ExecuteWithValues(s,
                      "insert into g_stock_spec(SpecID,WarehouseID,PositionsID,OnwayCount) "
                      "values(:SpecID,:WarehouseID,:PositionsID,0-:OnwayCount)on duplicate key  update OnwayCount = "
                      "OnwayCount + VALUES(OnwayCount)",
                      {specId, firstOrderWarehouse_, -firstOrderWarehouse_, ArrivalFour(take)});
  };
  const db::GuardedResult r = db::GuardedChange("arrival_save", [&] {
    // Reset on entry, so text or focus from an earlier run of the body cannot be mistaken for the
    // result of this one.
    refusal = ArrivalRefusal();
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    // Rolls back at once and leaves the message for later. It does not leave the body by itself,
    // so each call has to be returned, or later statements would run after the rollback.
    const auto refuse = [&](std::wstring text, element focus = element()) {
      guard.Rollback();
      refusal.text = std::move(text);
      refusal.focus = focus;
    };
    int lockedStatus = 0;
    std::wstring modified;
    if (!ReadArrivalVersion(s, aorderId_, true, lockedStatus, modified) || lockedStatus != status ||
        modified != lastModifyTime_)
      return refuse(kArrivalChangedMeanwhile);
    // The arrival's own counts as stored; the row above is locked, so they hold.
    const auto storedCount = [&](int specId, decimal& goods, decimal& stockin) {
      soci::row line;
      int a = aorderId_, sp = specId;
      RunSql(s, "select GoodsCount,StockinCount from g_purchase_arrivalorderdetail where AOrderID = :AOrderID and "
                "SpecID = :SpecID"),
          soci::into(line), soci::use(a, "AOrderID"), soci::use(sp, "SpecID");
      // Both start at 0 and a NULL column leaves them so; the return value alone tells a missing
      // line from one with zero counts.
      goods = stockin = decimal();
      if (!s.got_data()) return false;
      if (line.get_indicator(0) != soci::i_null) goods = decimal(db::CellText(line, 0));
      if (line.get_indicator(1) != soci::i_null) stockin = decimal(db::CellText(line, 1));
      return true;
    };

    for (const ArrivalSaveLine& l : removed) {
      // A line added and removed again before saving was never stored, so there is nothing to take
      // back.
      if (l.added) continue;
      decimal goods, stockin;
      if (!storedCount(l.SpecID, goods, stockin)) continue;
      // Before review the goods count is what this arrival contributed; in other states it is the
      // count that went into stock.
      const decimal old = status == kArrivalAwaitingReview ? goods : stockin;
      OrderLineCounts po;
      ReadOrderLineForUpdate(s, orderId_, l.SpecID, po);
      // Without an ordered quantity there is nothing to put back on the way, so the stored goods
      // and stock-in counts are simply taken off. The order's total is then summed again from its
      // lines.
      if (!po.exists || po.PurchaseCount == decimal(0)) {
        ApplyOrderLineDelta(s, orderId_, l.SpecID, OrderLineDelta{decimal(), -goods, -stockin});
        ExecuteWithValues(s, ResolveSql("purchase_delete_arrivalorderdetail"), {aorderId_, l.SpecID});
        decimal amount;
        soci::indicator ind = soci::i_null;
        std::string text;
        int order = orderId_;
        RunSql(s, "select sum(Amount) from g_purchase_orderdetail where OrderID = :OrderID"), soci::into(text, ind),
            soci::use(order, "OrderID");
        // SUM over no rows is NULL, so amount stays 0 and the order's TotalFee comes down to its
        // OtherFee alone.
        if (ind == soci::i_ok) amount = decimal(text);
        ExecuteWithValues(s,
                          "update g_purchase_order set GoodsTotal = :GoodsTotal,TotalFee = :GoodsTotal + OtherFee "
                          "where OrderID = :OrderID",
                          {ArrivalFour(amount), orderId_});
        continue;
      }
      // The delta is worked out from the order line as just read and locked, so it must be read
      // before ApplyOrderLineDelta changes it.
      const OrderLineDelta d = RemovedLineDelta(po, old, inStock);
      ApplyOrderLineDelta(s, orderId_, l.SpecID, d);
      ExecuteWithValues(s, ResolveSql("purchase_delete_arrivalorderdetail"), {aorderId_, l.SpecID});
      // The stock table follows the order line by the same d.onway, in the first warehouse of the
      // order's list, so both counts move together.
      if (inStock)
        ExecuteWithValues(s,
                          "update g_stock_spec set OnwayCount = OnwayCount - :OnwayCount where WarehouseID = "
                          ":WarehouseID and SpecID =:SpecID",
                          {ArrivalFour(d.onway), firstOrderWarehouse_, l.SpecID});
    }

    for (const ArrivalSaveLine& l : kept) {
      // A refusal at this point also undoes the removed lines handled above, as they share the
      // transaction.
      if (l.SpecID <= 0) return refuse(L"单品在系统中不存在！");
      OrderLineCounts po;
      ReadOrderLineForUpdate(s, orderId_, l.SpecID, po);
      if (l.added) {
        SaveProviderPrice(l.SpecID, providerId, l.Price);
        ExecuteWithValues(s, ResolveSql("purchase_mgr__insert_arrivalorder_detail"),
                          {aorderId_, l.SpecID, ArrivalFour(l.Count), ArrivalFour(l.Price), ArrivalFour(l.PriceDis), ArrivalFour(l.Amount),
                           l.Remark});
        // A SKU the order already has gets its counts moved by AddedLineDelta. One it lacks gets
        // an order line inserted first, because the delta that follows needs a row to change; an
        // arrival of 5 then adds 5 to that row.
        if (po.exists) {
          const OrderLineDelta d = AddedLineDelta(po, l.Count);
          ApplyOrderLineDelta(s, orderId_, l.SpecID, d);
          if (inStock) stockOnway(s, l.SpecID, d.onway);
        } else {
          ExecuteWithValues(s, ResolveSql("purchase_mgr__insert_orderdetail"),
                            {orderId_, l.SpecID, ArrivalFour(decimal()), ArrivalFour(l.Price), ArrivalFour(l.PriceDis), ArrivalFour(decimal()),
                             l.Remark});
          ApplyOrderLineDelta(s, orderId_, l.SpecID, OrderLineDelta{decimal(), l.Count, decimal()});
        }
        continue;
      }
      decimal goods, stockin;
      // The result is not needed: if the stored line is missing, both counts are 0 and the whole
      // new count is the difference.
      storedCount(l.SpecID, goods, stockin);
      const decimal old = status == kArrivalAwaitingReview ? goods : stockin;
      // In any other state the order's counts are left alone and just the arrival line itself is
      // rewritten.
      if (po.exists && (status == kArrivalAwaitingReview || inStock)) {
        // KeptLineDelta receives the old and the new count together, so the order moves by the
        // change and not by the full count again.
        const OrderLineDelta d = KeptLineDelta(po, old, l.Count, status);
        ApplyOrderLineDelta(s, orderId_, l.SpecID, d);
        if (inStock) stockOnway(s, l.SpecID, d.onway);
      }
      ExecuteWithValues(s, ResolveSql("purchase_update_arrivalorderdetail"),
                        {ArrivalFour(l.Count), ArrivalFour(decimal()), ArrivalFour(l.Price), ArrivalFour(l.PriceDis), ArrivalFour(l.Amount), l.Remark,
                         aorderId_, l.SpecID});
      SaveProviderPrice(l.SpecID, providerId, l.Price * l.PriceDis);
    }

    {
      // Has to follow both loops, because it sums the way counts they have just changed. A sum of
      // 3 marks the order partly arrived; 0, or NULL for an order without lines, marks it arrived.
      std::string text;
      soci::indicator ind = soci::i_null;
      int order = orderId_;
      RunSql(s, "select sum(OnwayCount) from g_purchase_orderdetail where OrderID = :OrderID"), soci::into(text, ind),
          soci::use(order, "OrderID");
      const decimal onway = ind == soci::i_ok ? decimal(text) : decimal();
      ExecuteWithValues(s, "update g_purchase_order set CurStatus =:CurStatus where OrderID = :OrderID",
                        {onway > decimal(0) ? static_cast<int>(kPurchasePartlyArrived) : static_cast<int>(kPurchaseArrived), orderId_});
    }

    if (status == kArrivalAwaitingReview) {
      InsertArrivalLog(aorderId_, log);
    } else if (inStock) {
      InsertArrivalLog(aorderId_, log);
      InsertArrivalLog(aorderId_, L"到货单驳回审核再入库");
      // Runs on the same session after the lines are rewritten, so it sees their new counts. A
      // code other than 0 rolls back those lines and the order changes as well.
      const ArrivalProcedureResult p = RestockArrival(s, BasicTools::GetCurrentUserId(), orderId_, aorderId_,
                                                      warehouseId, otherFee, allTotal, providerId);
      if (p.code != 0) return refuse(p.message);
    }

    ExecuteWithValues(s, ResolveSql("purchase_update_arrivalorder"),
                      {priceId, providerId, warehouseId, ArrivalFour(goodsTotal), ArrivalFour(otherFee), ArrivalFour(allTotal), remark,
                       ArrivalFour(favourable), aorderId_});

    if (useSn_ != 0) {
      FillArrivalSnCheck(s, {});
      if (snPairs.empty()) return refuse(L"如需取消所有SN码的入库，请用取消到货单功能！");
      // Each piece needs its own code: a footer count of 5 with 4 codes listed is refused.
      // totalCount comes from the footer, which was recomputed at the start of SaveAll.
      if (decimal(static_cast<long long>(snPairs.size())) != totalCount) return refuse(L"到货单数量与SN码数量不符！");
      FillArrivalSnCheck(s, snPairs);
      const long long now = CountArrivalSnRows(s, aorderId_);
      // The count taken when the window opened must still hold. With 5 then and 4 now, one code
      // has gone in the meantime and the save is refused.
      if (now != snCountAtLoad_)
        return refuse(L"SN码到货单存在" + std::to_wstring(snCountAtLoad_ - now) + L"个编码不存在，禁止操作！");
      long long used = 0;
      int a = aorderId_;
      // The unmatched side of the join gives the codes stored under this arrival's number but no
      // longer listed on the page. Those with SNStatus 1 are counted as used, and a single one
      // stops the save.
      RunSql(s,
             "SELECT COUNT(*) FROM g_purchase_arrivalorder p LEFT JOIN g_goods_sncode sn ON "
             "p.AOrderNO=sn.StockinBatchNO LEFT JOIN tmp_sncode_check t ON t.SpecID=sn.SpecID AND "
             "t.SNcode=sn.SNcode WHERE p.AOrderID=:AOrderID AND t.SpecID IS NULL AND SNStatus=1"),
          soci::into(used), soci::use(a, "AOrderID");
      if (used >= 1) return refuse(L"删除的SN码存在" + std::to_wstring(used) + L"个编码已经被使用！");
      // The same join now deletes the unlisted codes. It must come after the count above, which
      // would otherwise find none left to object to.
      ExecuteWithValues(s,
                        "DELETE sn FROM g_purchase_arrivalorder p LEFT JOIN g_goods_sncode sn ON "
                        "p.AOrderNO=sn.StockinBatchNO LEFT JOIN tmp_sncode_check t ON t.SpecID=sn.SpecID AND "
                        "t.SNcode=sn.SNcode WHERE p.AOrderID=:AOrderID AND t.SpecID IS NULL",
                        {aorderId_});
    }
    guard.Commit();
  }, [&] {
    // A save that did arrive changed the arrival's last change time.
    int st = 0;
    std::wstring modified;
    return ReadArrivalVersion(*CreateDbConnection(), aorderId_, false, st, modified) && modified != lastModifyTime_;
  });

  // With readBack set, the connection broke and the arrival's change time was found unchanged, so
  // a retry from the open window is possible. Otherwise the message is the error of the run
  // itself.
  if (r.outcome == db::GuardedOutcome::kFailed) {
    Tell(hwnd(), r.readBack ? std::wstring(L"网络中断，到货单未保存，已重新连接，请重新保存") : qv::Utf8ToWide(r.message));
    return;
  }
  if (r.outcome != db::GuardedOutcome::kDone) {
    // Closed, so the desk reads the arrival again: a second press would only meet the
    // version check and be told another user changed it, about this very save.
    Tell(hwnd(), kArrivalUnknownOutcome);
    CloseWithResult(this, 1);
    return;
  }
  // The connection broke, but the new change time shows that the commit went through, so this ends
  // as a success.
  if (r.readBack) {
    Tell(hwnd(), L"网络中断，已重新连接并核对：操作完成");
    CloseWithResult(this, 1);
    return;
  }
  if (!refusal.text.empty()) {
    // Focus and message wait until the transaction is over, so no lock is held while the message
    // box is open.
    if (refusal.focus) refusal.focus.set_focus();
    Tell(hwnd(), refusal.text);
    return;
  }
  // Removed rows leave the page only now: a failed save keeps them for the next try.
  for (const ArrivalSaveLine& l : removed) l.row.destroy();
  // Taken after the hidden rows are gone, so the snapshot holds just what was saved and a later
  // log would not report these changes again.
  TakeArrivalSnapshot();
  Tell(hwnd(), L"操作完成");
  CloseWithResult(this, 1);
}
