// Saving the purchase-return editor: a new return or an edited one, each in one server
// transaction, the reset after "新建", and the change log of an edited return.
#include <exception>
#include <stdexcept>
#include <map>
#include <string>
#include <vector>

#include "db/catalog/sql_catalog.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "purchase/purchase_return_new/purchase_return_window.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/text_tools.h"
#include "services/purchase_utils/purchase_logs.h"
#include "services/purchase_utils/purchase_return_records.h"

using htmlayout::dom::element;

namespace purchase_return {

// Shown by both saves when the guarded call could settle neither success nor failure.
constexpr wchar_t kUnknownReturnOutcome[] = L"操作结果未知，已重新读取，请核对";

// The snapshot's header elements in page order: both pickers, the arrival order's
// number and the flag.
constexpr const char* kSnapshotHeader[] = {"#sel_provider", "#sel_ware", "#edt_orderno", "#sel_flag"};

std::wstring Two(const std::wstring& text) {
  return (BasicTools::IsDecimalText(text) ? decimal(text) : decimal()).ToWString(2);
}
std::wstring Two(const decimal& d) { return d.ToWString(2); }
// Snapshot and page texts are compared as numbers through this, so "2" and "2.0000" count as
// equal. Text that is no decimal becomes 0.
decimal Number(const std::wstring& text) {
  return BasicTools::IsDecimalText(text) ? decimal(text) : decimal(L"0.0000");
}

// The text a header element shows: an edit's value, a drop-down's shown option.
std::wstring HeaderShownText(const element& e) {
  if (!e) return L"";
  // Of the widgets, a select-dropdown is read by its caption child, so the log shows the option's
  // words and not its id. Other widgets give an empty text, and HeaderChanges leaves them out.
  if (e.tag() == L"widget") {
    if (e.get_attribute(L"type", L"") != L"select-dropdown") return L"";
    for (unsigned i = 0; i < e.children_count(); ++i)
      if (e.child(i).tag() == L"caption") return e.child(i).text();
    return L"";
  }
  return ElementValueText(e, L"");
}

// Describes what an edit changed: header fields first, then lines that were added or altered. An
// empty result means there is nothing to log, and SaveExisting then writes no log line. Without
// linesChanged the lines are not compared at all.
std::wstring BuildReturnChangeText(const std::vector<HeaderChange>& header, bool linesChanged,
                                   const std::vector<SnapshotLine>& snapshot, const std::vector<CurrentLine>& now) {
  std::wstring text;
  for (const HeaderChange& h : header) {
    if (h.before == h.after) continue;
    text += h.label + L"从\"" + h.before + L"\"修改为\"" + h.after + L"\";  ";
  }
  if (!linesChanged) return text;
  // the first snapshot line of each line id, found without a walk of them all per line
  std::map<int, const SnapshotLine*> snapshotOf;
  // emplace leaves an existing key alone, which is what lets the first line win when an id
  // repeats. The map holds pointers into the caller's vector, which stays unchanged during the
  // call.
  for (const SnapshotLine& s : snapshot) snapshotOf.emplace(s.RecID, &s);
  for (const CurrentLine& l : now) {
    const auto hit = snapshotOf.find(l.RecID);
    const SnapshotLine* was = hit == snapshotOf.end() ? nullptr : hit->second;
    const std::wstring who = L"商家编码:" + l.SpecBarCode + L" 品名：" + l.GoodsName + L" 规格:" + l.SpecName;
    if (!was) {
      text += L"添加货品[" + who + L" 数量:" + Two(l.Num) + L"]  ";
      continue;
    }
    const decimal price = Number(was->Price), dis = Number(was->PriceDis), num = Number(was->Num);
    // The comparison uses the full values while the text shows two decimals. A line whose count
    // goes from 2 to 3 is logged with 2.00 and 3.00, together with its discount and price even if
    // those stayed the same.
    if (price == l.Price && dis == l.PriceDis && num == l.Num) continue;
    text += L"修改货品[" + who + L" 数量:" + Two(num) + L"] 为 [ 数量:" + Two(l.Num) + L"] [折扣:" + Two(dis) +
            L"] 为 [ 折扣:" + Two(l.PriceDis) + L"]  [单价:" + Two(price) + L"] 为 [ 单价:" + Two(l.Price) + L"] ";
  }
  return text;
}

}  // namespace purchase_return

// Keeps the state that later edits are compared with: header texts in an orig_value attribute on
// the elements themselves, lines in snapshot_. It has to run once the page is filled and before
// the user edits, or the change log would miss edits. A second call replaces the first snapshot.
void CPurchaseReturnWindow::TakeSnapshot() {
  for (const char* sel : purchase_return::kSnapshotHeader)
    if (element e = FindCtrl(this, sel)) e.set_attribute(L"orig_value", purchase_return::HeaderShownText(e));
  snapshot_.clear();
  for (const element& line : Lines()) {
    purchase_return::SnapshotLine s;
    s.RecID = line.get_attribute_int(L"rec_id", 0);
    s.Price = purchase_text::LineText(line, L"Price", L"0.0000");
    s.PriceDis = purchase_text::LineText(line, L"PriceDis", L"0.0000");
    s.Num = purchase_text::LineText(line, L"num", L"");
    s.SpecBarCode = purchase_text::LineText(line, L"SpecBarCode", L"");
    s.GoodsName = purchase_text::LineText(line, L"GoodsName", L"");
    s.SpecName = purchase_text::LineText(line, L"SpecName", L"");
    snapshot_.push_back(s);
  }
}

// Pairs each readable header element's label and snapshot text with what it shows now. Unchanged
// pairs are returned too; BuildReturnChangeText drops them. An element that was never given
// orig_value has an empty "before".
std::vector<purchase_return::HeaderChange> CPurchaseReturnWindow::HeaderChanges() const {
  std::vector<purchase_return::HeaderChange> out;
  for (const char* sel : purchase_return::kSnapshotHeader) {
    const element e = FindCtrl(this, sel);
    if (!e || (e.tag() == L"widget" && e.get_attribute(L"type", L"") != L"select-dropdown")) continue;
    out.push_back({e.get_attribute(L"ct", L""), e.get_attribute(L"orig_value", L""),
                   purchase_return::HeaderShownText(e)});
  }
  return out;
}

// One button serves three actions: save an edited return, save a new one, or start the next after
// a successful save. The line check is skipped when justCreated_ is set, as the page then shows
// stored lines. UpdateTotal must precede the save because the total is read from its control.
void CPurchaseReturnWindow::OnSave() {
  if (view_) return;
  if (!justCreated_ && !CheckAllLines()) return;
  UpdateTotal();
  if (orderId_ >= 1) {
    SaveExisting();
    return;
  }
  if (justCreated_)
    ResetForNext();
  else
    SaveNew();
}

void CPurchaseReturnWindow::SaveNew() {
  const std::wstring number = GetCtrlText(this, "[field=OrderNO]", L"");
  if (number.empty()) {
    // Without a number the return could not be found again: nothing is saved.
    purchase_text::Tell(hwnd(), L"退货单号生成失败，请重试");
    FillHeaderDefaults();
    return;
  }
  // Keeps a second click from starting another save while this one runs. Each later way out of
  // this method calls enable.
  SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
  const auto enable = [&] { SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED); };
  bool ok = false;
  int newId = 0;
  // Header, lines, log entry and barcodes are written under one guard, so a return is never
  // committed without its lines. The body clears ok at its start, so a value from an earlier run
  // cannot pass for success if the body is run again.
  const db::GuardedResult r = db::GuardedChange("purchase_return_new", [&] {
    ok = false;
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    ExecuteWithValues(s, ResolveSql("purchase_return__insert_order"),
                      {GetCtrlInt(this, "#sel_provider", 0), GetCtrlInt(this, "#sel_ware", 0),
                       GetCtrlInt(this, "[field=RegOperatorID]", 0), qv::WideToUtf8(number),
                       GetCtrlInt(this, "#sel_flag", 0),
                       decimal(GetCtrlText(this, "#goods_count", L"0.0")).ToString(4),
                       qv::WideToUtf8(GetCtrlText(this, "[field=OrderRemark]", L"")),
                       GetCtrlInt(this, "#edt_orderid", 0)});
    // Has to be read on the same session and before any other insert, since the value belongs to
    // the connection and the next generated id replaces it. newId lives outside the body so that
    // the check after an unknown outcome can use it.
    long long id = 0;
    s << "SELECT LAST_INSERT_ID() ", soci::into(id);
    newId = static_cast<int>(id);
    // WriteLines has already told the user the reason. The rollback takes the header row away
    // again, and ok stays false, which leads to the plain exit further down.
    if (!WriteLines(s, newId)) {
      guard.Rollback();
      return;
    }
    PurchaseUtils::InsertReturnLog(newId, PurchaseUtils::PurchaseReturnTransitionOf(
                                              PurchaseUtils::PurchaseReturnAction::kCreate).log);
    SaveBarcodes(s, newId);
    guard.Commit();
    ok = true;
  });
  if (r.outcome == db::GuardedOutcome::kFailed) {
    purchase_text::Tell(hwnd(), qv::Utf8ToWide(r.message));
    enable();
    return;
  }
  if (r.outcome != db::GuardedOutcome::kDone) {
    purchase_text::Tell(hwnd(), purchase_return::kUnknownReturnOutcome);
    // A return that did arrive is shown as saved, so it is not saved twice.
    bool stored = false;
    // Without a new id there is nothing to look for. stored turns true only when the count was
    // read and the row is there; otherwise the return is treated as not saved.
    if (newId > 0 && r.outcome == db::GuardedOutcome::kUnknown)
      db::GuardedRead("purchase_return_stored", [&] {
        long long n = 0;
        RunSql(*CreateDbConnection(), "SELECT COUNT(*) FROM g_purchase_return WHERE OrderID=:OrderID"), soci::into(n),
            soci::use(newId, "OrderID");
        stored = n > 0;
      });
    if (!stored) {
      enable();
      return;
    }
    // The body may have been cut off in Commit before it could set ok, although the server did
    // commit.
    ok = true;
  }
  if (!ok) {
    enable();
    return;
  }
  // From here the button means "new": the next click goes through OnSave to ResetForNext instead
  // of storing the same return again.
  justCreated_ = true;
  SetReadOnly(true);
  SetSaveCaption(L"新建");
  enable();
  // The lines as stored, packs split.
  for (const element& line : Lines()) line.destroy();
  try {
    const element templ = FindCtrl(this, ".import > tr");
    ForEachServerRow(
        "purchase_return__get_detail_byorderid_new",
        [&](const soci::row& row) {
          if (!templ || !list_) return false;
          const element line = templ.clone();
          // Without the "new" mark WriteLines does not collect these rows and OnDeleteItems does
          // not remove them.
          line.remove_attribute(L"new");
          list_.append(line);
          line.set_attribute(L"rec_id", qv::Utf8ToWide(db::CellText(row, 0)));
          static const wchar_t* const kFields[] = {L"SpecBarCode", L"GoodsNO", L"GoodsName", L"SpecCode", L"SpecName"};
          // Column 0 is the id, so the five text fields come from columns 1 to 5, and count,
          // price, discount, amount and remark follow in 6 to 10. A change to the statement's
          // column order must be matched here.
          for (std::size_t i = 0; i < 5; ++i) purchase_text::SetLineText(line, kFields[i], qv::Utf8ToWide(db::CellText(row, i + 1)));
          purchase_text::SetLineText(line, L"num", BasicTools::GoodsCountText(decimal(db::CellText(row, 6))));
          purchase_text::SetLineText(line, L"Price", decimal(db::CellText(row, 7)).ToWString(2));
          purchase_text::SetLineText(line, L"PriceDis", decimal(db::CellText(row, 8)).ToWString(2));
          purchase_text::SetLineText(line, L"Amount", decimal(db::CellText(row, 9)).ToWString(2));
          purchase_text::SetLineText(line, L"Remark", qv::Utf8ToWide(db::CellText(row, 10)));
          // These rows are created after SetReadOnly(true) has run, so their inputs are disabled
          // one by one.
          for (element e : line.select_all(L"input")) e.set_state(htmlayout::STATE_DISABLED, 0);
          return true;
        },
        {newId});
  } catch (const std::exception&) {
    // The return is stored; only showing it failed.
  }
  purchase_text::Tell(hwnd(), L"新建成功");
}

void CPurchaseReturnWindow::SetSaveCaption(const wchar_t* caption) {
  SetCtrlCaption(this, "#btn_save", caption);
  // The button's value alone is not what the screen draws: its text goes too.
  if (element button = FindCtrl(this, "#btn_save")) button.set_text(caption);
}

// Brings the page back to an empty, editable return. Clearing justCreated_ lets the next click
// save again. FillHeaderDefaults comes last, after the old values are gone.
void CPurchaseReturnWindow::ResetForNext() {
  justCreated_ = false;
  SetReadOnly(false);
  SetSaveCaption(L"保存");
  SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED);
  if (element p = FindCtrl(this, "#sel_provider")) p.set_value(json::value(0));
  ClearLines();
  SetCtrlText(this, "#goods_count", L"0.0000");
  SetCtrlText(this, "[field=OrderRemark]", L"");
  if (element f = FindCtrl(this, "#sel_flag")) f.set_value(json::value(0));
  SetCtrlText(this, "#edt_orderid", L"0");
  SetCtrlText(this, "#edt_orderno", L"");
  SetCtrlText(this, "#edit_barcode", L"");
  if (list_) list_.remove_attribute(L"changed");
  if (header_) header_.remove_attribute(L"changed");
  // Otherwise OnApplyToAll could look up a cell of the return that was just cleared; 0 makes it
  // return at once.
  rememberedCell_ = 0;
  FillHeaderDefaults();
}

// Returns the highest log id of one return. MAX over no rows gives NULL, which the indicator
// catches and turns into 0. With locked set, the rows read stay locked until the transaction ends.
long long CPurchaseReturnWindow::LastLogId(soci::session& s, int orderId, bool locked) {
  long long last = 0;
  soci::indicator ind = soci::i_null;
  RunSql(s, locked ? "SELECT MAX(RecID) FROM g_purchasereturn_log WHERE OrderID=:OrderID FOR UPDATE"
                   : "SELECT MAX(RecID) FROM g_purchasereturn_log WHERE OrderID=:OrderID"),
      soci::into(last, ind), soci::use(orderId, "OrderID");
  return ind == soci::i_ok ? last : 0;
}

// Stores an edited return if nobody has changed it meanwhile. Two values describe the end: result
// says how far the body came, r says what became of the guarded call. Both are needed, since a
// lost connection can hide a commit that did happen.
void CPurchaseReturnWindow::SaveExisting() {
  enum class Result { kNone, kSaved, kRefused, kStale, kFailed } result = Result::kNone;
  long long logLine = 0;  // this save's log line, written in its transaction
  const db::GuardedResult r = db::GuardedChange(
      "purchase_return_modify",
      [&] {
        // Both are reset inside the body so that another run does not inherit the state of the one
        // before.
        result = Result::kNone;
        logLine = 0;
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        int status = -1, chk = 0, snd = 0;
        // Locked until the save ends: a check or a send from a list waits or came first.
        ForEachRow(
            "SELECT CurStatus, bChk, bSnd FROM g_purchase_return WHERE OrderID=:OrderID FOR UPDATE", s,
            [&](const soci::row& row) {
              status = static_cast<int>(db::CellInt(row, 0));
              chk = static_cast<int>(db::CellInt(row, 1));
              snd = static_cast<int>(db::CellInt(row, 2));
              return false;
            },
            {orderId_});
        // A check or send counts against the save only if it was not there on opening: with
        // openedChk_ 0 and chk now 1 the save is refused, with openedChk_ already 1 this part lets
        // it through. The rollback releases the row lock.
        if (status != PurchaseUtils::kReturnPending || (chk == 1 && openedChk_ == 0) ||
            (snd == 1 && openedSnd_ == 0)) {
          guard.Rollback();
          result = Result::kRefused;
          return;
        }
        // Saved by someone else since it was opened: their lines are never replaced unseen.
        if (LastLogId(s, orderId_, true) != loadedLogId_) {
          guard.Rollback();
          result = Result::kStale;
          return;
        }
        if (header_ && header_.has_attribute(L"changed"))
          ExecuteWithValues(s, ResolveSql("purchase_return__update_order"),
                            {GetCtrlInt(this, "#sel_ware", 0), GetCtrlInt(this, "#sel_provider", 0),
                             GetCtrlInt(this, "#sel_flag", 0),
                             qv::WideToUtf8(GetCtrlText(this, "[field=OrderRemark]", L"")),
                             GetCtrlInt(this, "#edt_orderid", 0), orderId_});
        // The "changed" mark on the list decides both whether the detail rows are replaced and
        // whether lines appear in the log text.
        const bool linesChanged = list_ && list_.has_attribute(L"changed");
        if (linesChanged) {
          // Stored rows are not updated one by one: all are deleted and the page's lines inserted
          // anew. Both steps need the same transaction, so that a refusal or error in WriteLines
          // also undoes the delete.
          ExecuteWithValues(s, "delete from g_purchase_returndetail where orderid=:orderid", {orderId_});
          if (!WriteLines(s, orderId_)) {
            guard.Rollback();
            result = Result::kFailed;
            return;
          }
        }
        std::vector<purchase_return::CurrentLine> now;
        for (const element& line : Lines()) {
          purchase_return::CurrentLine l;
          l.RecID = line.get_attribute_int(L"rec_id", 0);
          l.SpecBarCode = purchase_text::LineText(line, L"SpecBarCode", L"");
          l.SpecName = purchase_text::LineText(line, L"SpecName", L"");
          l.GoodsName = purchase_text::LineText(line, L"GoodsName", L"");
          l.Num = purchase_return::Number(purchase_text::LineText(line, L"num", L"0.0000"));
          l.Price = purchase_return::Number(purchase_text::LineText(line, L"Price", L"0.0000"));
          l.PriceDis = purchase_return::Number(purchase_text::LineText(line, L"PriceDis", L"0.0000"));
          now.push_back(l);
        }
        const std::wstring change =
            purchase_return::BuildReturnChangeText(HeaderChanges(), linesChanged, snapshot_, now);
        if (!change.empty()) {
          ExecuteWithValues(s,
                            "INSERT INTO g_purchasereturn_log (OrderID, OperatorID, LogDetail,LogTime) VALUES "
                            "(:OrderID, FN_CUR_USER_ID(), :LogDetail, NOW())",
                            {orderId_, qv::WideToUtf8(change)});
          // Read after the insert in the same transaction, which sees its own row. The id is above
          // loadedLogId_ and is what the read-back below looks for.
          logLine = LastLogId(s, orderId_, false);
        }
        SaveBarcodes(s, orderId_);
        guard.Commit();
        result = Result::kSaved;
      },
      [&] {
        // The log line goes with the header and lines: there, all of the save is. A save
        // that logged nothing leaves nothing to tell it by.
        if (logLine <= loadedLogId_) throw std::runtime_error("no log line to read back");
        // Asks on a fresh call of CreateDbConnection whether this save's log line exists. With
        // loadedLogId_ 40 and logLine 41, a count of 1 means the transaction was committed and 0
        // means it was not. The locals give soci::use variables to bind.
        long long n = 0, line = logLine;
        int key = orderId_;
        RunSql(*CreateDbConnection(), "SELECT COUNT(*) FROM g_purchasereturn_log WHERE RecID=:RecID AND OrderID=:Key"),
            soci::into(n), soci::use(line, "RecID"), soci::use(key, "Key");
        return n > 0;
      });
  // Tested first, because the page is out of date whatever r says; the window closes with 2, not
  // the 1 used after a save.
  if (result == Result::kStale) {
    purchase_text::Tell(hwnd(), L"退货单已经被系统或者其它人员修改，请重新打开后再修改！");
    CloseWithResult(this, 2);
    return;
  }
  // Success was established by the read-back, so result is not consulted: the body may have been
  // interrupted before it reached kSaved.
  if (r.outcome == db::GuardedOutcome::kDone && r.readBack) {
    purchase_text::Tell(hwnd(), L"网络中断，已重新连接并核对：修改成功");
    CloseWithResult(this, 1);
    return;
  }
  if (r.outcome == db::GuardedOutcome::kDone && result == Result::kSaved) {
    CloseWithResult(this, 1);
    return;
  }
  // The window stays open here and nothing was written, as the refusal comes before the first
  // update.
  if (r.outcome == db::GuardedOutcome::kDone && result == Result::kRefused) {
    purchase_text::Tell(hwnd(), L"退货单状态已改变，无法修改！");
    return;
  }
  // The read-back found no log line, so the edits exist only on the page, which stays open for
  // another save.
  if (r.outcome == db::GuardedOutcome::kFailed && r.readBack) {
    purchase_text::Tell(hwnd(), L"网络中断，退货单修改未保存，已重新连接，请重新保存");
    return;
  }
  // Takes what the tests above left over, such as a finished call in which WriteLines returned
  // false and the body rolled back.
  if (r.outcome == db::GuardedOutcome::kDone || r.outcome == db::GuardedOutcome::kFailed) {
    purchase_text::Tell(hwnd(), L"修改失败");
    return;
  }
  // The next save's log check stops a second store of a change that did arrive.
  purchase_text::Tell(hwnd(), purchase_return::kUnknownReturnOutcome);
}
