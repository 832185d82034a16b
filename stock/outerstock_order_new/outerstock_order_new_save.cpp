// Outsourced stock order editor: the save (the header rules checked, lines staged with
// bound values, the stock question, the order, its lines and its log in one server
// transaction) and the change log of an edit.
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "db/decimal.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/stock_utils/outer_stock_orders.h"
#include "stock/common/change_log.h"
#include "stock/common/stock_lines.h"
#include "stock/outerstock_order_new/outerstock_order_new_window.h"

using htmlayout::dom::element;
using namespace stock_lines;

namespace {

// Reads one text member of a snapshot row; a member of another kind reads as empty. The integer
// RecID therefore has to be read directly.
std::wstring OuterSnapshotText(const json::value& m, const char* name) {
  const json::value v = m.get_item(name);
  return v.is_string() ? v.to_string() : std::wstring();
}

// Reads text that is no number as zero instead of failing. Comparing through it makes "2" and
// "2.00" equal, so a mere difference in notation is not logged as a change.
decimal OuterAsDecimal(const std::wstring& text) {
  const std::wstring t = ::Trim(text);
  return IsDecimalText(t) ? decimal(t) : decimal();
}

std::wstring OuterTwoDecimals(const std::wstring& text) { return OuterAsDecimal(text).ToWString(2); }

// Copies whatever the staging table holds, with the order id as a constant column. The caller has
// to have emptied and refilled that table for this order first.
void OuterCopyStagedLines(soci::session& s, int orderId) {
  int id = orderId;
  RunSql(s,
         "INSERT INTO g_outerstock_orderdetail (OrderID,SpecID,GoodsCount,GoodsPrice,Remark) SELECT "
         ":OrderID,SpecID,GoodsCount,GoodsPrice,Remark FROM tmp_outerstock_order_detail"),
      soci::use(id);
}

// Thrown out of the transaction when the order left its editable state meanwhile.
struct OuterNotAwaitingCheck {};
// The edited order has a log line it did not have when it was opened.
struct OuterChangedMeanwhile {};

}  // namespace

// Appends the differences from the opened order to the text and returns whether there were any.
// Header, listed lines and removed lines are compared in turn. An order opened with A at 2 and B
// at 1, now listing A at 3 and C at 1, logs A changed from 2.00 to 3.00, C added and B deleted.
bool COuterStockOrderNewWindow::BuildChangeLog(std::wstring& text) const {
  bool changed = change_log::AppendHeaderChanges(HeaderControls(), text);
  std::map<int, const json::value*> loaded;
  // The map points into loadedRows_, which must not change while it is in use. If an id occurs
  // twice, emplace keeps the first row.
  for (const json::value& m : loadedRows_) loaded.emplace(m.get_item("RecID").get(0), &m);
  std::set<int> listed;
  for (const element& row : Lines()) {
    const int spec = row.get_attribute_int(L"rec_id", 0);
    // Noted for every line, new or old; the last loop reports the snapshot rows whose id is not in
    // this set.
    listed.insert(spec);
    const std::wstring count = CellText(row, L"GoodsCount", L"0"), price = CellText(row, L"GoodsPrice", L"0.0000"),
                       remark = CellText(row, L"Remark", L"");
    const std::wstring goods = L"商家编码:" + CellText(row, L"SpecBarcode", L"") + L" 品名：" +
                               CellText(row, L"GoodsName", L"") + L" 规格:" + CellText(row, L"SpecName", L"");
    const auto hit = loaded.find(spec);
    if (hit == loaded.end()) {
      text += L"添加货品[" + goods + L" 数量:" + OuterTwoDecimals(count) + L" 备注:" + remark + L"]  ";
      changed = true;
      continue;
    }
    const json::value& was = *hit->second;
    const std::wstring oldCount = OuterSnapshotText(was, "GoodsCount"), oldRemark = OuterSnapshotText(was, "Remark");
    // Count and price are compared as numbers, the remark as exact text. Only when all three agree
    // is the line passed over.
    if (OuterAsDecimal(count) == OuterAsDecimal(oldCount) && OuterAsDecimal(price) == OuterAsDecimal(OuterSnapshotText(was, "GoodsPrice")) &&
        oldRemark == remark)
      continue;
    text += L"修改货品[" + goods + L" 数量:" + OuterTwoDecimals(oldCount) + L" 备注:" + oldRemark + L"] 为 [数量:" +
            OuterTwoDecimals(count) + L" 备注:" + remark + L"] ";
    changed = true;
  }
  for (const json::value& m : loadedRows_) {
    if (listed.count(m.get_item("RecID").get(0))) continue;
    text += L"删除货品[商家编码:" + OuterSnapshotText(m, "SpecBarcode") + L" 品名:" + OuterSnapshotText(m, "GoodsName") +
            L" 规格:" + OuterSnapshotText(m, "SpecName") + L" 数量:" + OuterTwoDecimals(OuterSnapshotText(m, "GoodsCount")) +
            L" 备注:" + OuterSnapshotText(m, "Remark") + L"]  ";
    changed = true;
  }
  return changed;
}

// Checks the header and all lines, locks the controls, then writes everything in one transaction.
// Once locked, the paths below either unlock the window or close it, and a new path must do the
// same.
void COuterStockOrderNewWindow::OnSave() {
  // A read-only order cannot be saved, except when it serves as the source of a new one: then the
  // source stays as it is and another order is written.
  if (readOnly_ && !newByOrder_) return;
  std::wstring remark = ::Trim(GetCtrlText(this, "#edt_remark", L""));
  const std::vector<element> rows = Lines();
  if (rows.empty()) {
    Tell(hwnd(), L"货品列表不能为空，请选择货品");
    return;
  }
  int warehouse = Warehouse(), warehouse2 = GetCtrlInt(this, "#sel_warehouse2", 0);
  int warehouseType = GetCtrlInt(this, "#sel_warehouse_type", 0), outerType = GetCtrlInt(this, "#sel_order_type", 0);
  int subType = GetCtrlInt(this, "#sel_order_subtype", 0), cause = GetCtrlInt(this, "#sel_stockinout_cause", 0);
  const bool out = outerType == 0, otherReason = subType == 0;
  // The goods type counts only for warehouse type 9 with an outbound order of subtype 0, the same
  // case in which OnOrderTypeChanged shows the control. Otherwise 0 is stored, whatever the hidden
  // control still holds.
  int inferior = warehouseType == 9 && out && otherReason ? GetCtrlInt(this, "#sel_goods_type", 0) : 0;
  if (!newByOrder_ && warehouseType == 3 && outerType == 1 && subType == 1) {
    Tell(hwnd(), L"顺丰仓储不支持手工新建调拨入库，请使用委外出入库查询页面，右键对应的调拨出库单来新建关联单！");
    return;
  }
  // The second warehouse is required for an outbound order with a subtype other than 0. For
  // warehouse type 3 with subtype 0 it may stay open and is stored as 0.
  if (warehouse == 0 || (out && !otherReason && warehouse2 == 0)) {
    Tell(hwnd(), L"请选择仓库!");
    return;
  }
  // Only these orders name a second warehouse; a leftover choice is not stored.
  if (!(newByOrder_ || (out && !otherReason) || (out && otherReason && warehouseType == 3))) warehouse2 = 0;
  // Compared after the leftover choice has been cleared, so a hidden control cannot cause this
  // refusal. The first warehouse is not 0 here, so an open second one cannot match it.
  if (warehouse == warehouse2) {
    Tell(hwnd(), L"所选仓库不能相同!");
    return;
  }
  // Every count is checked before anything is sent: the first bad one stops the save.
  std::vector<db::SqlValues> staged;
  staged.reserve(rows.size());
  for (const element& row : rows) {
    const std::wstring count = CellText(row, L"GoodsCount", L"");
    if (!IsDecimalText(count)) {
      // The line is coloured so the user can find it in a long list.
      row.set_style_attribute(L"background", L"pink");
      Tell(hwnd(), L"输入数量不合法");
      return;
    }
    const std::wstring price = CellText(row, L"GoodsPrice", L"0.0");
    // The values stand in the order of the column names given to InsertRowsBound below. A price
    // that is no number is stored as zero; it does not stop the save.
    staged.push_back({row.get_attribute_int(L"rec_id", 0), decimal(count), OuterAsDecimal(price),
                      CellText(row, L"Remark", L"")});
  }
  Lock(true);
  // With newByOrder_ set, orderId_ names the source order, so a present id alone does not mean an
  // edit.
  const bool editing = orderId_ != 0 && !newByOrder_;
  enum class Outcome { kSaved, kUnchanged, kStopped } outcome = Outcome::kStopped;
  // This save's order and log line, written in its transaction: there, all of it is.
  int savedId = 0;
  long long logLine = 0;
  db::GuardedResult r;
  try {
    r = db::GuardedChange(
        editing ? "outer stock order edit" : "outer stock order save",
        [&] {
          // The results are reset at the start of the block, so nothing from an earlier run can
          // pass for this one's if it is run again.
          outcome = Outcome::kStopped;
          savedId = 0;
          logLine = 0;
          soci::session& s = *CreateDbConnection();
          // Joins a transaction the caller holds; only the outermost guard commits.
          CTransactionGuard guard(&s);
          int id = orderId_;
          if (editing) {
            // The order may have been checked and sent since it was opened.
            int status = -1;
            soci::indicator ind = soci::i_null;
            // The row lock holds until the transaction ends, so the status cannot change between
            // this check and the writes below.
            RunSql(s, "SELECT OuterStatus FROM g_outerstock_order WHERE OrderID=:OrderID FOR UPDATE"),
                soci::into(status, ind), soci::use(id);
            if (!s.got_data() || ind != soci::i_ok || !StockUtils::OuterOrderEditable(status))
              throw OuterNotAwaitingCheck{};
            // Saved by someone else since it was opened: their lines are never replaced unseen.
            if (LastLogId(s, id, true) != loadedLogId_) throw OuterChangedMeanwhile{};
          }
          RunSql(s, StockUtils::kOuterOrderStagingCreate);
          // Emptied besides being created, so that only this save's lines are in it, whatever it
          // held before.
          RunSql(s, "DELETE FROM tmp_outerstock_order_detail");
          BasicTools::InsertRowsBound(s, "tmp_outerstock_order_detail",
                                      {"SpecID", "GoodsCount", "GoodsPrice", "Remark"}, staged, 100);
          if (out) {
            long long short_ = 0;
            RunSql(s,
                   "SELECT COUNT(1) FROM tmp_outerstock_order_detail od LEFT JOIN g_stock_spec ss ON "
                   "od.SpecID=ss.SpecID AND ss.WarehouseID=:WarehouseID WHERE ss.Stock<od.GoodsCount "),
                soci::into(short_), soci::use(warehouse);
            // A line counts as short when the stock is below its count: 3 in stock for 5 ordered
            // is short, 5 for 5 is not. Declining undoes the staging and leaves the outcome at
            // kStopped, so the list stays on screen for correction.
            if (short_ > 0 && !Ask(hwnd(), L"系统内库存量不足，是否继续保存?")) {
              guard.Rollback();
              return;
            }
          }
          int op = BasicTools::GetCurrentUserId();
          if (editing) {
            std::wstring changes;
            // Without a difference nothing is written, no log line either. The window then closes
            // as after a save, but without the success message.
            if (!BuildChangeLog(changes)) {
              guard.Rollback();
              outcome = Outcome::kUnchanged;
              return;
            }
            // Only operator, remark and cause are updated. Order type and warehouses are fixed
            // once an order exists, and their controls stay disabled.
            RunSql(s, "UPDATE g_outerstock_order SET OperatorID=:OperatorID,Remark=:Remark,Cause=:Cause WHERE "
                      "OrderID=:OrderID"),
                soci::use(op), soci::use(remark), soci::use(cause), soci::use(id);
            // The lines are replaced as a whole, so changed, added and removed ones need no
            // separate statements. The shared transaction keeps the order from being left without
            // lines.
            RunSql(s, "DELETE FROM g_outerstock_orderdetail WHERE OrderID=:OrderID"), soci::use(id);
            OuterCopyStagedLines(s, id);
            // A long change text becomes several log rows, which is why the log id is read only
            // after this loop.
            for (const std::wstring& piece : change_log::SplitLogText(changes))
              StockUtils::InsertOuterStockOrderLog(id, piece, op);
            savedId = id;
          } else {
            std::wstring number = BasicTools::GenerateDocumentNo(L"g_outerstock_order", L"OrderNO");
            // Its message is shown; an order without a number is never stored.
            if (number.empty()) {
              guard.Rollback();
              return;
            }
            RunSql(s,
                   "INSERT INTO g_outerstock_order(OrderNO,OuterType,OuterSubType,RegOperatorID,WarehouseID,"
                   "WarehouseID2,WarehouseType,Remark,Cause,bInferior) VALUES(:OrderNO,:OuterType,:OuterSubType,:"
                   "RegOperatorID,:WarehouseID,:WarehouseID2,:WarehouseType,:Remark,:Cause,:bInferior)"),
                soci::use(number), soci::use(outerType), soci::use(subType), soci::use(op), soci::use(warehouse),
                soci::use(warehouse2), soci::use(warehouseType), soci::use(remark), soci::use(cause),
                soci::use(inferior);
            // Has to be read directly after the order's insert, before the inserts for lines and
            // log can put another id in its place.
            savedId = BasicTools::GetLastInsertId();
            OuterCopyStagedLines(s, savedId);
            std::wstring log = L"新建委外出入库单";
            if (newByOrder_) {
              std::wstring source;
              soci::indicator ind = soci::i_null;
              RunSql(s, "SELECT OrderNO FROM g_outerstock_order WHERE OrderID=:OrderID"), soci::into(source, ind),
                  soci::use(id);
              if (s.got_data() && ind == soci::i_ok && !source.empty()) log += L"，引用委外调拨出库单：" + source;
            }
            StockUtils::InsertOuterStockOrderLog(savedId, log, op);
          }
          // Read before the commit, so that the check below knows which log line to look for even
          // if the connection breaks during the commit.
          logLine = LastLogId(s, savedId, false);
          guard.Commit();
          outcome = Outcome::kSaved;
        },
        [&] {
          // Tells whether the save reached the database by looking for its own log line. That line
          // was written in the same transaction as the order and its lines, so finding it proves
          // them all. If either id is still 0, the block ended before it was ready to commit.
          if (!(savedId > 0 && logLine > 0)) return false;
          long long n = 0, line = logLine;
          int key = savedId;
          RunSql(*CreateDbConnection(), "SELECT COUNT(*) FROM g_outerstock_orderlog WHERE RecID=:RecID AND OrderID=:Key"),
              soci::into(n), soci::use(line, "RecID"), soci::use(key, "Key");
          return n > 0;
        });
  } catch (const OuterNotAwaitingCheck&) {
    Tell(hwnd(), L"所选单据不为待审核状态");
    Lock(false);
    return;
  } catch (const OuterChangedMeanwhile&) {
    Tell(hwnd(), L"委外出入库单已经被系统或者其它人员修改，请重新打开后再修改！");
    // The lines on screen come from an outdated order, so the window closes instead of unlocking;
    // the order has to be opened again.
    CloseWithResult(this, 2);
    return;
  }
  std::wstring told;
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      if (r.readBack) {
        told = L"网络中断，已重新连接并核对：";
        // The break may have come during the commit, before the block could set kSaved itself. The
        // log line that was found settles it.
        outcome = Outcome::kSaved;
      }
      break;
    case db::GuardedOutcome::kFailed:
      if (r.readBack)
        Tell(hwnd(), editing ? L"网络中断，委外出入库单修改未保存，已重新连接，请重新保存"
                             : L"网络中断，委外出入库单未保存，已重新连接，请重新保存");
      else if (!r.reconnectFailed)
        Tell(hwnd(), L"网络错误，请重试");
      // The lines are still listed, so the user can save again once the controls are released.
      Lock(false);
      return;
    default:
      // A new order may be stored: its lines are not offered for a second save unseen.
      if (!r.reconnectFailed) Tell(hwnd(), L"操作结果未知，已重新读取，请核对");
      // An edit may keep its lines: had it been stored after all, the log id would no longer equal
      // loadedLogId_ and a second save would be refused.
      if (!editing) ClearLines();
      Lock(false);
      return;
  }
  // The user declined the stock question or no order number was given. Nothing was written, and
  // the input stays for another try.
  if (outcome == Outcome::kStopped) {
    Lock(false);
    return;
  }
  if (editing) {
    if (outcome == Outcome::kSaved) Tell(hwnd(), told + L"保存成功!");
    CloseWithResult(this, 1);
    return;
  }
  Tell(hwnd(), told + L"创建委外出入库单成功");
  // A new order leaves the window open and empty for the next one. Only an order made from another
  // closes it, because its source has been used.
  ClearLines();
  SetCtrlText(this, "#edt_remark", L"");
  Lock(false);
  RecountTotal();
  if (newByOrder_) CloseWithResult(this, 1);
}

// Returns the highest log id of the order, or 0 if it has none: MAX over no rows gives NULL, which
// the indicator reports. The locked form is for the check inside an edit's transaction and holds
// the rows it reads until that ends; the plain form serves opening an order and reading back the
// line just written.
long long COuterStockOrderNewWindow::LastLogId(soci::session& s, int orderId, bool locked) {
  long long last = 0;
  soci::indicator ind = soci::i_null;
  RunSql(s, locked ? "SELECT MAX(RecID) FROM g_outerstock_orderlog WHERE OrderID=:OrderID FOR UPDATE"
                   : "SELECT MAX(RecID) FROM g_outerstock_orderlog WHERE OrderID=:OrderID"),
      soci::into(last, ind), soci::use(orderId);
  return ind == soci::i_ok ? last : 0;
}
