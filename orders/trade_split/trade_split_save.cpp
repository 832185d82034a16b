// Saving a manual split: both orders are written in one transaction that first
// locks the main order and makes sure nobody changed it since the window read it.
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/trade_info/trade_info_shared.h"
#include "orders/trade_split/split_amounts.h"
#include "orders/trade_split/trade_split_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/lookups.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;
using trade_info::RowDecimal;
using trade_info::RowField;

namespace {

constexpr wchar_t kSplitStale[] = L"订单已经被系统或者其它人员修改，请刷新后重新进行修改！";

// Header and fixed rows are left out, so the sums and inserts built on this see goods lines only.
// A missing list gives no rows.
std::vector<element> SaveDataRows(const element& list) {
  std::vector<element> rows;
  if (!list) return rows;
  for (const element& row : list.select_all(L":root > tr:not(.header):not(.fixed)")) rows.push_back(row);
  return rows;
}

decimal SaveCtrlDecimal(const CtrlWindow& w, const char* selector, const wchar_t* def) {
  const decimal d = trade_info::CtrlDecimal(w, selector, def);
  return d.IsFinite() ? d : decimal();
}

int RowData(const element& row, const wchar_t* name) {
  return static_cast<int>(std::wcstol(row.get_attribute(name, L"0").c_str(), nullptr, 10));
}

// One goods line in the order of trade_split__insert_tradegoods.
void InsertSplitLine(int tradeId, const element& row, const decimal& count, const decimal& discount,
                     const std::wstring& remark) {
  // Count, discount and remark come from the caller because they differ between the main order's
  // remainder and the new order's share; everything else is read from the row itself.
  ExecuteSql("trade_split__insert_tradegoods",
             {tradeId, RowData(row, L"data-GoodsID"), RowData(row, L"data-SpecID"), count,
              RowDecimal(row, L"SellPrice", L"0"), discount, remark, RowField(row, L"TradeGoodsNO", L""),
              RowField(row, L"TradeGoodsName", L""), RowField(row, L"TradeSpecCode", L""),
              RowField(row, L"TradeSpecName", L""), RowField(row, L"PlatGoodsName", L""),
              RowField(row, L"PlatSpecName", L""), RowData(row, L"data-bSplitFit"),
              row.get_attribute(L"data-SplitFitID", L""), RowData(row, L"data-bGift")});
}

}  // namespace

void CTradeSplitWindow::OnSave() {
  const std::wstring newAllText = GetCtrlText(this, "#edt_alltotal_new", L"");
  const decimal newAll = SaveCtrlDecimal(this, "#edt_alltotal_new", L"0");
  const decimal mainAll = SaveCtrlDecimal(this, "#edt_alltotal_main", L"0");
  // The raw text is tested too, because SaveCtrlDecimal turns a value that is not finite into 0,
  // which would pass the sign test.
  if (newAll < decimal() || mainAll < decimal() || !trade_split::ReceivableTextStorable(newAllText)) {
    Warn(L"请输入正确的实收金额");
    return;
  }
  const std::vector<element> newRows = SaveDataRows(newList_);
  if (newRows.empty()) {
    Warn(L"没有拆分出来的货品！");
    return;
  }
  // Disabled before the work starts so that a second click cannot save twice. Each later exit that
  // lets the user try again has to enable it.
  SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
  decimal mainPieces, newPieces;
  for (const element& row : SaveDataRows(mainList_)) mainPieces += RowDecimal(row, L"SellCount", L"0");
  for (const element& row : newRows) newPieces += RowDecimal(row, L"SellCount", L"0");
  // SellCount of a main line is its full count, not the remainder. With main lines of 3 and 2
  // pieces, moving 5 is refused because nothing would stay, while moving 4 goes on.
  if (mainPieces == newPieces) {
    Warn(L"不能把主订单的所有货品都拆分到新订单中！");
    SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED);
    return;
  }
  bool enableAgain = true;
  bool saved = false;
  // Cleared for each attempt, so the check after a lost reply cannot look up an id from an earlier
  // one.
  newId_ = 0;
  try {
    saved = SaveInTransaction(enableAgain);
  } catch (const std::exception& e) {
    if (db::IsLostReply(e)) {
      // The commit may have arrived: the new order exists once it did.
      const db::StoredCheck stored = db::CheckStoredAfterLoss([&] {
        bool found = false;
        // An id of 0 means the failure came before the new order's id was read, hence before the
        // commit, so there is nothing to look up. Otherwise the order's row stands for the whole
        // save, since all of it is committed together.
        if (newId_ > 0)
          ForEachServerRow("SELECT TradeID FROM g_trade_tradelist WHERE TradeID=:TradeID",
                           [&](const soci::row&) { return found = true, false; }, {newId_});
        return found;
      });
      if (stored == db::StoredCheck::kStored) {
        Warn(L"网络中断，已重新连接并核对：拆分成功！");
        htmlayout::CCoolWindow::CloseWithResult(this, 1);
        return;
      }
      SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED);
      Warn(stored == db::StoredCheck::kNotStored ? L"网络中断，订单未拆分，已重新连接，请重新保存"
                                                 : L"网络中断，无法确认订单是否已拆分，请在连接恢复后刷新订单核对");
      return;
    }
    SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED);
    Warn(L"拆分失败！");
    return;
  }
  if (!saved) {
    // The button stays disabled after a refusal by the locked check; a failed header update or a
    // missing document number lets the user try again.
    if (enableAgain) SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED);
    return;
  }
  Warn(L"拆分成功！");
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

// Works in a fixed order: lock and check the main order, update its header, rewrite its lines, add
// the new order with its lines, recompute both, log and commit. Every path that returns false
// rolls back first; exceptions go on to OnSave.
bool CTradeSplitWindow::SaveInTransaction(bool& enableAgain) {
  CTransactionGuard guard(CreateDbConnection());
  // Locked and compared inside the transaction: nobody can change the order between
  // this check and the writes below.
  decimal pieces;
  int status = -1;
  std::string modifyTime;
  bool found = false;
  ForEachServerRow(
      "SELECT SellSkuCount,TradeStatus,CAST(LastModifyTime AS CHAR) FROM g_trade_tradelist WHERE TradeID=:TradeID "
      "FOR UPDATE",
      [&](const soci::row& r) {
        found = true;
        pieces = decimal(db::CellText(r, 0));
        status = db::CellInt(r, 1);
        modifyTime = db::CellText(r, 2);
        return false;
      },
      {mainId_});
  const wchar_t* refusal = nullptr;
  // The first failing test picks the message: order missing or piece count changed, then status,
  // then modification time. Both times are the database's own text of LastModifyTime, so they can
  // be compared without parsing dates.
  if (!found || pieces != SaveCtrlDecimal(this, "#edt_goodscount", L"0.0"))
    refusal = L"请查看该订单是否有合并";
  else if (status != 2)
    refusal = L"订单状态不是待审核，不能进行拆分！";
  else if (modifyTime != loadedModifyTime_)
    refusal = kSplitStale;
  if (refusal) {
    guard.Rollback();
    enableAgain = false;  // the order changed on the server: only a new window helps
    Warn(refusal);
    return false;
  }

  json::value result;
  if (element info = FindCtrl(this, "#main_info"))
    info.xcall("update", {json::value("trade_split__update_tradeinfo_main"), json::value(mainId_)}, &result);
  // A reply without a code reads as -1, so it ends in the same rollback as a reported failure.
  if (!result.is_map() || result.get_item("code").get(-1) != 0) {
    guard.Rollback();
    return false;
  }
  // The main order's lines are removed and then inserted again from the page with what remains of
  // them.
  ExecuteSql("trade_split__delete_tradegoods", {mainId_});

  // What each main line gives away, by the line it came from.
  std::map<std::wstring, element> newByMain;
  // OnGenerate makes at most one new line per main line, so no entry overwrites another.
  for (const element& row : SaveDataRows(newList_)) newByMain[row.get_attribute(L"data-MainRecID", L"")] = row;
  std::map<std::wstring, std::wstring> mainRemarks;
  for (const element& row : SaveDataRows(mainList_)) {
    const std::wstring recId = row.get_attribute(L"rec_id", L"");
    // Kept before the remainder is tested, because a line whose pieces all move still hands its
    // remark to the new line.
    mainRemarks[recId] = RowField(row, L"Remark", L"");
    const decimal rest = RowDecimal(row, L"RemainderCount", L"0");
    // A line with nothing left is not inserted again, so the delete above is what removes it from
    // the main order.
    if (rest <= decimal()) continue;
    decimal discount = RowDecimal(row, L"DiscountMoney", L"0");
    const auto moved = newByMain.find(recId);
    // The discount is reduced by the rounded amount shown on the new line: of 10, with 3.3333
    // moved, the main line keeps 6.6667.
    if (moved != newByMain.end()) discount -= RowDecimal(moved->second, L"DiscountMoney", L"0");
    InsertSplitLine(mainId_, row, rest, discount, mainRemarks[recId]);
  }

  const std::wstring newNo = BasicTools::GenerateDocumentNo(L"g_trade_tradelist", L"TradeNO");
  if (newNo.empty()) {
    guard.Rollback();  // the number service already said why
    return false;
  }
  ExecuteSql("trade_split__insert_newtradeinfo",
             {newNo, SaveCtrlDecimal(this, "#edt_goodstotal_new", L"0"),
              SaveCtrlDecimal(this, "#edt_favourable_new", L"0"), SaveCtrlDecimal(this, "#edt_alltotal_new", L"0"),
              SaveCtrlDecimal(this, "#edt_alltotal_new", L"0"), GetCtrlInt(this, "#sel_new_flag", 0), mainId_});
  // Read straight after the insert, before another insert can change it. The new lines, the
  // recomputation and the check after a lost reply all depend on this id.
  newId_ = BasicTools::GetLastInsertId();
  ExecuteSql("trade_split__insert_newtradeinfo_extend", {newId_, mainId_});
  for (const element& row : SaveDataRows(newList_)) {
    // The new line's own remark comes first and the main line's follows without a separator.
    const std::wstring remark =
        RowField(row, L"Remark", L"") + mainRemarks[row.get_attribute(L"data-MainRecID", L"")];
    InsertSplitLine(newId_, row, RowDecimal(row, L"SellCount", L"0"), RowDecimal(row, L"DiscountMoney", L"0"),
                    remark);
  }
  // These run after the lines of both orders are written, since each order's contents have changed
  // by then.
  for (const char* key :
       {"trade_common__update_sellcount", "trade_common__update_goodstypecount", "trade_common__update_weight"})
    for (int id : {mainId_, newId_}) ExecuteSql(key, {id});  // one name, both places
  for (int id : {mainId_, newId_}) ExecuteSql("CALL I_TRADE_SIMPLEGOODS(:TradeID);", {id});
  const std::wstring mainNo = BasicTools::GetTradeNo(mainId_);
  // Each log entry names the other order's number, so either order leads to its counterpart.
  TradeUtils::WriteTradeLog(mainId_, L"订单拆分,子订单编号：" + newNo);
  TradeUtils::WriteTradeLog(newId_, L"订单拆分,父订单编号：" + mainNo);
  guard.Commit();
  return true;
}
