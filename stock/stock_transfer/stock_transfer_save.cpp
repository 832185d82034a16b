// Transfer order editor: the save. Warehouses, kinds, counts and stock are checked in
// that order, the lines staged with bound values and checked on the server, then the
// order, its lines and its log written in one transaction.
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/pickers.h"
#include "services/stock_utils/stock_logs.h"
#include "services/stock_utils/stock_queries.h"
#include "services/stock_utils/transfers.h"
#include "stock/common/stock_lines.h"
#include "stock/stock_transfer/stock_transfer_window.h"

using htmlayout::dom::element;
using namespace stock_lines;

namespace {

void Pink(const element& line) {
  if (line) line.set_style_attribute(L"background", L"pink");
}

// Blank or unreadable stock figures count as zero, so the availability sum in SaveTransfer needs
// no special cases.
decimal CellOrZero(const element& line, const wchar_t* field) {
  const std::wstring t = CellText(line, field, L"0");
  return IsDecimalText(t) ? decimal(t) : decimal();
}

// The temporary table is visible only to the session that created it, so s must be the session the
// lines were staged on.
void CopyStagedLines(soci::session& s, int transferId) {
  int id = transferId;
  RunSql(s,
         "insert into g_stock_transferdetail(TransferID, SpecID, BFit, GoodsID, GoodsCount, Remark) SELECT :TransferID, "
         "SpecID, bFit, GoodsID, GoodsCount, Remark FROM tmp_stock_transferdetail"),
      soci::use(id);
}

// Thrown inside the edit's transaction when the order left its pending state.
struct TransferNotPending {};
// The number could not be made; GenerateDocumentNo has said so.
struct TransferWithoutNumber {};
// The edited order has a log line it did not have when it was opened.
struct TransferChangedMeanwhile {};

// A reopened session has lost its temporary table: an order would get no lines.
bool StagedLinesThere(soci::session& s, std::size_t expected) {
  // Starts at -1, which can't equal any expected number of lines.
  long long n = -1;
  try {
    RunSql(s, "SELECT COUNT(*) FROM tmp_stock_transferdetail"), soci::into(n);
  } catch (const std::exception& e) {
    // A lost reply is passed on for GuardedChange to deal with. Other errors, such as the table
    // not existing, simply mean the lines aren't there.
    if (db::IsLostReply(e)) throw;
    return false;
  }
  return n == static_cast<long long>(expected);
}

}  // namespace

// Stages the list in a temporary table, checks it, and writes the order inside GuardedChange. The
// order tables stay untouched until then, so each earlier return leaves the list ready for
// correction and another save.
void CStockTransferWindow::SaveTransfer() {
  const int out = outWarehouse_, in = InWarehouse();
  if (out < 1) return Tell(hwnd(), L"请选择调出货品的仓库");
  if (in < 1) return Tell(hwnd(), L"请选择调入货品的仓库");
  if (out == in) return Tell(hwnd(), L"调出与调入的仓库不能相同");
  int outType = 0, inType = 0;
  try {
    outType = BasicTools::GetWarehouseType(out);
    inType = BasicTools::GetWarehouseType(in);
  } catch (const std::exception&) {
    return Tell(hwnd(), L"选择仓库类型错误");
  }
  // Types of 0 or below count as one kind: 0 with -1 passes, 2 with 2 passes, 0 with 2 is refused.
  if (!(outType == inType || (outType <= 0 && inType <= 0)))
    return Tell(hwnd(), L"普通仓库和委外仓库之间不支持调拨");
  const std::vector<element> lines = Lines();
  if (lines.empty()) return Tell(hwnd(), L"请选择调拨的货品");

  soci::session& s = *CreateDbConnection();
  try {
    RunSql(s, "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_stock_transferdetail (SpecID INT(11), bFit TINYINT(1), GoodsID "
              "INT(11), GoodsCount DECIMAL(19,4), Remark VARCHAR(1024))");
    // The table outlives a save on the same session, and rows left from an earlier attempt would
    // otherwise be copied into this order.
    RunSql(s, "DELETE FROM tmp_stock_transferdetail");
  } catch (const std::exception&) {
    return Tell(hwnd(), L"网络错误，请重试");
  }
  std::vector<db::SqlValues> staged;
  staged.reserve(lines.size());
  bool anySku = false;
  for (const element& line : lines) {
    const std::wstring text = CellText(line, L"GoodsCount", L"");
    // Unlike the stock cells, a blank count is not taken as zero; it stops the save and marks the
    // line.
    if (!IsDecimalText(text)) {
      Pink(line);
      return Tell(hwnd(), L"输入数量不合法");
    }
    const decimal count(text);
    const int bFit = line.get_attribute_int(L"data-bFit", 0);
    const int goodsId = bFit ? line.get_attribute_int(L"data-GoodsID", 0) : 0;
    // The values must keep the order of the column list given to InsertRowsBound below.
    staged.push_back({line.get_attribute_int(L"rec_id", 0), bFit, goodsId, count, CellText(line, L"Remark", L"")});
    // A pack is compared with stock queried now, and a shortage ends the save. A plain SKU is
    // compared with the figures on its line, and the user may force it.
    if (bFit) {
      try {
        const decimal packStock = StockUtils::GetFitGoodsStock(goodsId, out);
        if (count > packStock) {
          Pink(line);
          return Tell(hwnd(), L"组合装库存不足 \n货品名称: " + BasicTools::GetGoodsName(goodsId) + L" \n仓库: " +
                                  BasicTools::GetWarehouseName(out) + L" \n当前库存:" + packStock.ToWString(2) + L" ");
        }
      } catch (const std::exception&) {
        return Tell(hwnd(), L"调拨失败，组合装校验出错");
      }
      continue;
    }
    anySku = true;
    // With Stock 10, OrderCount 3 and SndCount 2, 5 are available, so a count of 6 brings up the
    // question.
    const decimal available =
        CellOrZero(line, L"Stock") - CellOrZero(line, L"OrderCount") - CellOrZero(line, L"SndCount");
    if (count > available) {
      Pink(line);
      if (!Ask(hwnd(), L"(包含占用库存)可调拨库存不足, 是否强制调拨 \n货品名称: " + CellText(line, L"GoodsName", L"") +
                           L"\n规格: " + CellText(line, L"SpecName", L"") + L"\n当前可调拨库存:" +
                           available.ToWString(0)))
        return;
    }
  }
  try {
    BasicTools::InsertRowsBound(s, "tmp_stock_transferdetail", {"SpecID", "bFit", "GoodsID", "GoodsCount", "Remark"},
                                staged, 100);
  } catch (const std::exception&) {
    return Tell(hwnd(), L"网络错误，请重试");
  }

  // Both queries below look only at rows with bFit 0, so a list of packs alone skips them.
  if (anySku) {
    try {
      int wh = out, found = 0;
      const wchar_t* what = L"指定仓库不存在该货品 \n 货品名称: ";
      // Looks for a SKU that has no stock row at all in the out warehouse. The second query runs
      // only if there is none, since its comparison with a NULL Stock would pass over such a SKU.
      RunSql(s, "SELECT tmp.SpecID FROM tmp_stock_transferdetail tmp LEFT JOIN  g_stock_spec ss ON "
                "ss.SpecID=tmp.SpecID AND WarehouseID=:WarehouseID WHERE ss.SpecID IS NULL AND tmp.bFit=0 limit 1"),
          soci::into(found), soci::use(wh);
      if (!s.got_data()) {
        found = 0;
        what = L"实际库存不足 \n 货品名称: ";
        // Compares the count with the whole stock, reserved pieces included, for goods whose
        // bNegativeStock is 0 or less. With Stock 10 and 5 reserved, a forced count of 8 passes
        // here and 12 is refused.
        RunSql(s, "SELECT tmp.SpecID FROM tmp_stock_transferdetail tmp LEFT JOIN  g_stock_spec ss ON "
                  "ss.SpecID=tmp.SpecID AND WarehouseID=:WarehouseID  LEFT JOIN g_goods_goodsspec gs ON "
                  "gs.SpecID=tmp.SpecID LEFT JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE tmp.bFit=0 AND "
                  "g.bNegativeStock<=0 AND ss.Stock<tmp.GoodsCount LIMIT 1"),
            soci::into(found), soci::use(wh);
        if (!s.got_data()) found = 0;
      }
      if (found > 0) {
        std::wstring goodsName, specName;
        BasicTools::GetGoodsSpecName(found, &goodsName, &specName);
        if (const element line = LineOf(found)) {
          Pink(line);
          line.scroll_to_view();
          BasicTools::UnselectAllRows(line);
        }
        return Tell(hwnd(), what + goodsName + L" \n 规格: " + specName + L" \n 仓库: " +
                                BasicTools::GetWarehouseName(out));
      }
    } catch (const std::exception&) {
      return Tell(hwnd(), L"调拨失败,货品校验出错");
    }
  }

  std::wstring reason = GetCtrlText(this, "#edit_remark", L"");
  const int op = BasicTools::GetCurrentUserId();
  // This save's log line, written in its transaction: there, all of the save is.
  long long logLine = 0;
  int savedId = 0;
  db::GuardedResult r;
  try {
    // The first function makes the change. The second answers from the database whether it was
    // stored, using the savedId and logLine the first one left behind.
    r = db::GuardedChange(
        editing_ ? "transfer edit" : "transfer save",
        [&] {
          // Both ids are cleared at the start so that an attempt which fails early can't be
          // confirmed with ids from a previous one.
          logLine = 0;
          savedId = 0;
          soci::session& t = *CreateDbConnection();
          // Checked before the transaction starts, as an order copied from a missing or short
          // table would lack lines.
          if (!StagedLinesThere(t, staged.size())) throw std::runtime_error("网络错误，请重试");
          CTransactionGuard guard(&t);
          if (editing_) {
            int id = transferId_, status = -1;
            soci::indicator ind = soci::i_null;
            // An order approved meanwhile must not get new lines.
            RunSql(t, "SELECT Status FROM g_stock_transfer WHERE TransferID=:TransferID FOR UPDATE"),
                soci::into(status, ind), soci::use(id);
            // A missing order, a NULL status and a status other than awaiting approval are all
            // treated alike. The row lock taken by the select keeps the status from changing until
            // the transaction ends.
            if (!t.got_data() || ind != soci::i_ok || status != kTransferAwaitingApproval) throw TransferNotPending{};
            // Saved by someone else since it was opened: their lines are never replaced unseen.
            if (LastLogId(t, id, true) != loadedLogId_) throw TransferChangedMeanwhile{};
            int o = out, i = in;
            RunSql(t, "UPDATE g_stock_transfer SET OutWarehouseID=:p1,InWarehouseID=:p2,TheCause=:p3 WHERE "
                      "TransferID=:p4"),
                soci::use(o), soci::use(i), soci::use(reason), soci::use(id);
            // The stored lines are replaced as a whole, so a line removed in the editor disappears
            // from the order too.
            RunSql(t, "DELETE FROM g_stock_transferdetail WHERE TransferID=:p1"), soci::use(id);
            CopyStagedLines(t, id);
            StockUtils::InsertTransferLog(id, L"修改调拨单", op);
            savedId = id;
          } else {
            std::wstring number = BasicTools::GenerateDocumentNo(L"g_stock_transfer", L"TransferNO");
            if (number.empty()) throw TransferWithoutNumber{};
            int o = out, i = in, who = op, outer = outType;
            RunSql(t, "insert into g_stock_transfer(TransferNO,InWarehouseID,OutWarehouseID,OperatorID, "
                      "TheCause,bOuterOrder )values(:TransferNO,:InWarehouseID,:OutWarehouseID,:OperatorID,"
                      ":TheCause,:bOuterOrder)"),
                soci::use(number), soci::use(i), soci::use(o), soci::use(who), soci::use(reason), soci::use(outer);
            // Read directly after the order's insert, because the log insert that follows could
            // change the last insert id.
            savedId = BasicTools::GetLastInsertId();
            StockUtils::InsertTransferLog(savedId, L"调拨开单", op);
            CopyStagedLines(t, savedId);
          }
          // Read after the log insert and before the commit, so the id is known even if the reply
          // to the commit is lost.
          logLine = LastLogId(t, savedId, false);
          guard.Commit();
        },
        [&] {
          // Without both ids the change never got as far as its commit, so nothing was stored.
          if (!(savedId > 0 && logLine > 0)) return false;
          long long n = 0, line = logLine;
          int key = savedId;
          // The log line is written in the same transaction as the order, so finding it proves
          // that the order and its lines were stored too.
          RunSql(*CreateDbConnection(), "SELECT COUNT(*) FROM g_stock_transferlog WHERE RecID=:RecID AND TransferID=:Key"),
              soci::into(n), soci::use(line, "RecID"), soci::use(key, "Key");
          return n > 0;
        });
  } catch (const TransferNotPending&) {
    return Tell(hwnd(), L"调拨单状态不正确");
  } catch (const TransferChangedMeanwhile&) {
    Tell(hwnd(), L"调拨单已经被系统或者其它人员修改，请重新打开后再修改！");
    // Closes with 2 because the editor's lines are out of date; a successful edit closes with 1.
    CloseWithResult(this, 2);
    return;
  } catch (const TransferWithoutNumber&) {
    return;
  }
  std::wstring told;
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      if (r.readBack) told = L"网络中断，已重新连接并核对：";
      break;
    case db::GuardedOutcome::kFailed:
      // Here the check ran after a reconnect and didn't find the log line, so saving again won't
      // create a second order.
      if (r.readBack)
        return Tell(hwnd(), editing_ ? L"网络中断，调拨单修改未保存，已重新连接，请重新保存"
                                     : L"网络中断，调拨单未保存，已重新连接，请重新保存");
      if (!r.reconnectFailed) Tell(hwnd(), qv::Utf8ToWide(r.message));
      return;
    default:
      // A new order may be stored: its lines are not offered for a second save unseen.
      if (!r.reconnectFailed) Tell(hwnd(), L"操作结果未知，已重新读取，请核对");
      // An edit keeps its lines, since saving it again replaces the lines of the same order.
      if (!editing_) RemoveAllLines();
      return;
  }
  // An edit closes the window, while a new order only clears the lines and the remark so that the
  // next one can be entered.
  if (editing_) {
    Tell(hwnd(), told + L"保存成功!");
    CloseWithResult(this, 1);
    return;
  }
  Tell(hwnd(), told + L"创建调拨成功");
  RemoveAllLines();
  SetCtrlText(this, "#edit_remark", L"");
}

// Returns the highest log id of the order, or 0 if it has no log, since MAX over no rows is NULL.
// In InnoDB the locked form reads the newest committed rows instead of the transaction's snapshot,
// so an edit sees a log line added by someone else in the meantime.
long long CStockTransferWindow::LastLogId(soci::session& s, int transferId, bool locked) {
  long long last = 0;
  soci::indicator ind = soci::i_null;
  RunSql(s, locked ? "SELECT MAX(RecID) FROM g_stock_transferlog WHERE TransferID=:TransferID FOR UPDATE"
                   : "SELECT MAX(RecID) FROM g_stock_transferlog WHERE TransferID=:TransferID"),
      soci::into(last, ind), soci::use(transferId);
  return ind == soci::i_ok ? last : 0;
}
