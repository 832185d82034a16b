// Counting sheet editor: the save (lines staged with bound values, the sheet, its
// lines and its log in one server transaction) and the change log of an edit.
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/run_sql.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/stock_utils/counting_sheets.h"
#include "stock/counting_sheet/counting_sheet_window.h"
#include "stock/common/change_log.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using namespace stock_lines;

namespace {

// Blank text is logged as a zero. Other text must already be a number, which OnSave() checks for
// the listed rows before the log is built.
std::wstring TwoDecimals(const std::wstring& text) {
  return decimal(::Trim(text).empty() ? std::wstring(L"0") : ::Trim(text)).ToWString(2);
}

// Copies every staged row without a filter, so the staging table must hold the lines of this save
// alone and `s` must be the session they were staged on.
void CopyStagedLines(soci::session& s, int sheetId) {
  int id = sheetId;
  RunSql(s,
         "INSERT INTO g_stock_checkspec_detail (StockCheckID,SpecID,GoodsID,bFit,GoodsCount,Remark,PositionsID) "
         "SELECT :StockCheckID,SpecID,GoodsID,bFit,GoodsCount,Remark,PositionsID FROM tmp_stock_checkspec_detail"),
      soci::use(id);
}

}  // namespace

// Appends to `text` one entry for each changed header control, added line, changed line and
// removed SKU, by comparing the window with the snapshot in loadedRows_. False means nothing
// differs, and OnSave() then writes nothing at all.
bool CStockCheckSpecNewWindow::BuildChangeLog(std::wstring& text) const {
  bool changed = change_log::AppendHeaderChanges(HeaderControls(), text);
  const std::vector<element> rows = Lines();
  const auto positionPart = [this](const std::wstring& name) {
    return havePositions_ ? L" 货位:" + name : std::wstring();
  };
  // The first snapshot entry of each (SKU, position), and the SKUs still listed.
  std::map<std::pair<int, std::wstring>, const ShownLine*> loaded;
  // emplace() keeps the first entry of a repeated key. The pointers lead into loadedRows_, which
  // must not change while the map is in use.
  for (const ShownLine& m : loadedRows_) loaded.emplace(std::make_pair(m.recId, m.positionsName), &m);
  std::set<int> listed;
  for (const element& row : rows) {
    const int spec = row.get_attribute_int(L"rec_id", 0);
    listed.insert(spec);
    const std::wstring position = CellText(row, L"PositionsName", L"");
    const std::wstring count = CellText(row, L"GoodsCount", L"0"), remark = CellText(row, L"Remark", L"");
    // SKU and position together identify a line, so a SKU listed at a position it was not loaded
    // with is logged as added.
    const auto hit = loaded.find({spec, position});
    const ShownLine* was = hit == loaded.end() ? nullptr : hit->second;
    const std::wstring goods = L"商家编码:" + CellText(row, L"SpecBarcode", L"") + L" 品名：" +
                               CellText(row, L"GoodsName", L"") + L" 规格:" + CellText(row, L"SpecName", L"") +
                               positionPart(position);
    if (!was) {
      text += L"添加货品[" + goods + L" 数量:" + TwoDecimals(count) + L" 备注:" + remark + L"]  ";
      changed = true;
      continue;
    }
    const std::wstring oldCount = was->goodsCount, oldRemark = was->remark;
    // Counts are compared as numbers, so "5" against "5.00" is no change, while remarks are
    // compared as exact text. The number test comes first so that a text that is no number is
    // never converted here.
    const bool countDiffers = !IsDecimalText(::Trim(count)) || decimal(::Trim(count)) != decimal(::Trim(oldCount));
    if (!countDiffers && oldRemark == remark) continue;
    text += L"修改货品[" + goods + L" 数量:" + TwoDecimals(oldCount) + L" 备注:" + oldRemark + L"] 为 [数量:" +
            TwoDecimals(count) + L" 备注:" + remark + L"] ";
    changed = true;
  }
  // Removal is judged by SKU alone: a loaded line is logged as deleted only when no row lists its
  // SKU at any position.
  for (const ShownLine& m : loadedRows_) {
    if (listed.count(m.recId)) continue;
    text += L"删除货品[商家编码:" + m.specBarcode + L" 品名:" + m.goodsName + L" 规格:" + m.specName +
            positionPart(m.positionsName) + L" 数量:" + TwoDecimals(m.goodsCount) + L" 备注:" + m.remark + L"]  ";
    changed = true;
  }
  return changed;
}

// Checks and stages the rows, writes them in a guarded transaction, then turns the result into a
// message. Editing is off from the first count check on, so each way out has to switch it on again
// or close the window.
void CStockCheckSpecNewWindow::OnSave() {
  if (readOnly_) return;
  const int warehouse = Warehouse();
  const int kind = GetCtrlInt(this, "#sel_checkspec_type", 0);
  const std::wstring remark = ::Trim(GetCtrlText(this, "#edt_remark", L""));
  const std::vector<element> rows = Lines();
  if (rows.empty()) {
    Tell(hwnd(), L"请选择计数的货品");
    return;
  }
  if (havePositions_ && warehouse == 0) {
    Tell(hwnd(), L"记录货位时必须选择仓库");
    return;
  }
  EnableEditing(false);
  // Every count is checked before anything is sent: the first bad one stops the save.
  std::vector<db::SqlValues> staged;
  staged.reserve(rows.size());
  for (const element& row : rows) {
    const std::wstring count = CellText(row, L"GoodsCount", L"");
    if (!IsDecimalText(count)) {
      row.set_style_attribute(L"background", L"pink");
      Tell(hwnd(), L"输入数量不合法");
      EnableEditing(true);
      return;
    }
    const int spec = row.get_attribute_int(L"rec_id", 0);
    const int fit = row.get_attribute_int(L"data-bFit", 0);
    // The goods id is kept only for a row with bFit set, and the position only when the sheet
    // records positions; otherwise both are stored as 0.
    const int goods = fit != 0 ? row.get_attribute_int(L"data-GoodsID", 0) : 0;
    const int position = havePositions_ ? row.get_attribute_int(L"data-PositionsID", 0) : 0;
    // The order of the values must match the column list given to InsertRowsBound() below.
    staged.push_back({spec, goods, fit, decimal(count), CellText(row, L"Remark", L""), position});
  }
  // kStopped is the starting value and stands for an attempt that ended early without storing
  // anything, such as a new sheet that got no number.
  enum class Outcome { kStopped, kUnchanged, kSaved, kStaging } outcome = Outcome::kStopped;
  // This save's sheet and log line, written in its transaction: there, all of it is.
  int savedId = 0;
  long long logLine = 0;
  bool changedMeanwhile = false;
  const db::GuardedResult r = db::GuardedChange(
      sheetId_ == 0 ? "counting sheet save" : "counting sheet edit",
      [&] {
        // Reset on entry, so that a run never reports the ids or the outcome of an earlier one.
        outcome = Outcome::kStopped;
        savedId = 0;
        logLine = 0;
        soci::session& s = *CreateDbConnection();
        try {
          StockUtils::PrepareCountingStaging(s);
        } catch (const std::exception& e) {
          // A lost reply is passed on, because GuardedChange() has to see it to reconnect and read
          // back. Other staging errors end here as kStaging and are told after the switch.
          if (db::IsLostReply(e)) throw;
          outcome = Outcome::kStaging;
          return;
        }
        // Each return between here and Commit() leaves the transaction uncommitted, so a missing
        // number, a foreign change or an unchanged sheet stores nothing.
        CTransactionGuard guard(&s);
        BasicTools::InsertRowsBound(s, "tmp_stock_checkspec_detail",
                                    {"SpecID", "GoodsID", "bFit", "GoodsCount", "Remark", "PositionsID"}, staged, 100);
        // soci::use() holds references, so these variables must stay alive until the statement
        // runs at the end of its full expression.
        int op = BasicTools::GetCurrentUserId(), type = kind, wh = warehouse, positions = havePositions_ ? 1 : 0;
        std::wstring note = remark;
        if (sheetId_ == 0) {
          std::wstring number = BasicTools::GenerateDocumentNo(L"g_stock_checkspec", L"StockCheckNO");
          // Its message is shown; a sheet without a number is never stored.
          if (number.empty()) return;
          RunSql(s,
                 "INSERT INTO g_stock_checkspec(StockCheckNO,StockCheckType,OperatorID,WarehouseID,Remark,bUsed,"
                 "bHavePositions) VALUES(:StockCheckNO,:StockCheckType,:OperatorID,:WarehouseID,:Remark,0,"
                 ":bHavePositions)"),
              soci::use(number), soci::use(type), soci::use(op), soci::use(wh), soci::use(note),
              soci::use(positions);
          // Has to be read before CopyStagedLines(), whose own inserts would otherwise supply the
          // last id.
          savedId = BasicTools::GetLastInsertId();
          CopyStagedLines(s, savedId);
          StockUtils::WriteCheckSpecLog(s, savedId, L"新建计数单");
        } else {
          int id = sheetId_, locked = 0;
          // Saved by someone else since it was opened: their lines are never replaced unseen.
          RunSql(s, "SELECT StockCheckID FROM g_stock_checkspec WHERE StockCheckID=:StockCheckID FOR UPDATE"),
              soci::into(locked), soci::use(id);
          // Saving a sheet writes to its log in the same transaction, so a newer log id reveals a
          // save by someone else. Opened at log id 40 and now at 41, the edit stops here. The row
          // lock taken above makes a second editor wait until this transaction ends.
          if (LastLogId(s, id, true) != loadedLogId_) {
            changedMeanwhile = true;
            return;
          }
          std::wstring changes;
          if (!BuildChangeLog(changes)) {
            outcome = Outcome::kUnchanged;
            return;
          }
          RunSql(s,
                 "UPDATE g_stock_checkspec SET StockCheckType=:StockCheckType,OperatorID=:OperatorID,WarehouseID=:"
                 "WarehouseID,Remark=:Remark,bHavePositions=:bHavePositions WHERE StockCheckID=:StockCheckID"),
              soci::use(type), soci::use(op), soci::use(wh), soci::use(note), soci::use(positions), soci::use(id);
          // The lines are replaced as a whole: the old ones go first, then the staged ones come
          // in. The change log was built from the window and its snapshot, so it does not depend
          // on the deleted rows.
          RunSql(s, "DELETE FROM g_stock_checkspec_detail WHERE StockCheckID=:StockCheckID"), soci::use(id);
          CopyStagedLines(s, id);
          for (const std::wstring& piece : change_log::SplitLogText(changes))
            StockUtils::WriteCheckSpecLog(s, id, piece);
          savedId = id;
        }
        // Read after the log is written and before the commit, so the id belongs to a row that
        // exists only if this transaction was committed.
        logLine = LastLogId(s, savedId, false);
        guard.Commit();
        // Set only once Commit() has returned. If its reply is lost, the outcome is still
        // kStopped, and the read back decides.
        outcome = Outcome::kSaved;
      },
      [&] {
          // The read back: finding this log line proves that the sheet and its lines were
          // committed with it. Without both ids the attempt never got as far as the commit, so the
          // answer is false without a query.
          if (!(savedId > 0 && logLine > 0)) return false;
          long long n = 0, line = logLine;
          int key = savedId;
          RunSql(*CreateDbConnection(), "SELECT COUNT(*) FROM g_stock_checkspec_log WHERE RecID=:RecID AND StockCheckID=:Key"),
              soci::into(n), soci::use(line, "RecID"), soci::use(key, "Key");
          return n > 0;
        });
  // Tested before the guarded result, because the work ended normally and would otherwise pass as
  // a plain stop. The result 2 tells the opener apart from the 1 of a finished edit.
  if (changedMeanwhile) {
    Tell(hwnd(), L"计数单已经被系统或者其它人员修改，请重新打开后再修改！");
    CloseWithResult(this, 2);
    return;
  }
  std::wstring told;
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      // The commit went through although its reply was lost, so the outcome is corrected to kSaved
      // and the success message starts with a note about the interruption.
      if (r.readBack) {
        told = L"网络中断，已重新连接并核对：";
        outcome = Outcome::kSaved;
      }
      break;
    case db::GuardedOutcome::kFailed:
      // With readBack set, the connection is up again and the sheet was found not stored, so
      // saving again cannot store it twice. The rows stay in the window for that.
      if (r.readBack)
        Tell(hwnd(), sheetId_ == 0 ? L"网络中断，计数单未保存，已重新连接，请重新保存"
                                   : L"网络中断，计数单修改未保存，已重新连接，请重新保存");
      else if (!r.reconnectFailed)
        Tell(hwnd(), sheetId_ == 0 ? qv::Utf8ToWide(r.message) : std::wstring(L"网络错误，请重试"));
      EnableEditing(true);
      return;
    default:
      // A new sheet may be stored: its lines are not offered for a second save unseen.
      if (!r.reconnectFailed) Tell(hwnd(), L"操作结果未知，已重新读取，请核对");
      if (sheetId_ == 0) ClearLines();
      EnableEditing(true);
      return;
  }
  if (outcome == Outcome::kStaging) {
    Tell(hwnd(), L"网络错误，请重试");
    EnableEditing(true);
    return;
  }
  // The reason has already been shown, so the window only becomes editable again with its rows
  // kept.
  if (outcome == Outcome::kStopped) {
    EnableEditing(true);
    return;
  }
  if (outcome == Outcome::kUnchanged) {
    CloseWithResult(this, 1);
    return;
  }
  // An edit closes the window. A new sheet leaves it open with lines and remark emptied, while
  // warehouse and type stay for the next sheet.
  if (sheetId_ != 0) {
    Tell(hwnd(), told + L"保存成功!");
    CloseWithResult(this, 1);
    return;
  }
  Tell(hwnd(), told + L"创建计数单成功");
  ClearLines();
  SetCtrlText(this, "#edt_remark", L"");
  EnableEditing(true);
}

// MAX() over no rows still returns one row, holding NULL; the indicator catches that, and a sheet
// without a log gives 0. `locked` is for the check before an edit, where the log rows read must
// stay as they are until the transaction ends.
long long CStockCheckSpecNewWindow::LastLogId(soci::session& s, int sheetId, bool locked) {
  long long last = 0;
  soci::indicator ind = soci::i_null;
  RunSql(s, locked ? "SELECT MAX(RecID) FROM g_stock_checkspec_log WHERE StockCheckID=:StockCheckID FOR UPDATE"
                   : "SELECT MAX(RecID) FROM g_stock_checkspec_log WHERE StockCheckID=:StockCheckID"),
      soci::into(last, ind), soci::use(sheetId);
  return ind == soci::i_ok ? last : 0;
}
