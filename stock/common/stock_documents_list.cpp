/*
 * Serves the stock-in and stock-out lists with one set of functions; what differs between the two
 * kinds (SQL, query keys, selectors, the cancel and print functions) sits in a DocumentSet that is
 * passed in. Lists are loaded by handing a query key and its parameters to the page element.
 * Cancelling, checking and note changes run through db::GuardedChange with a second function that
 * reads the database back, so that a broken connection can be told apart from a change that was
 * not stored. The user is told the outcome, and cancelling, checking and changing a note reload
 * the list unless the change was refused or failed outright.
 */
#include "stock/common/stock_documents_list.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "app/common/prompt.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/list_export/list_export.h"
#include "services/stock_bill/stock_bill.h"
#include "services/stock_utils/stock_documents.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;

namespace stock_documents_list {

namespace {
// The right is read from an attribute on the page's body, so it must be set there before the lines
// are attached or bound. Without an element the answer is false.
bool PricesHidden(const element& e) {
  if (!e) return false;
  const element body = e.root().find_first(L"body");
  return body && body.has_attribute(kHidePriceRight);
}
// Picks a different query instead of hiding a column. It is asked again on each attach and bind,
// so a changed attribute takes effect at the next one.
const char* LinesKey(const element& lines) {
  return PricesHidden(lines) ? "stock_io__get_stockin_detail_noprice" : "stock_io__get_stockin_detail";
}
}  // namespace

// Tries the stock-in cell and then the stock-out cell, so callers need not know which kind of list
// the row is from. Empty when the row has neither.
std::wstring RowNumber(const element& row) {
  if (!row) return {};
  for (const wchar_t* field : {L"StockinNO", L"StockoutNO"})
    if (const element cell = row.find_first(std::wstring(L"td[field=") + field + L"]")) return cell.text();
  return {};
}

void AttachStockinLines(const element& lines) {
  if (lines) lines.xcall("attach", {json::value(LinesKey(lines))});
}

void BindStockinLines(const element& lines, int stockinId) {
  if (lines) lines.xcall("bind", {json::value(LinesKey(lines)), json::value(stockinId)});
}

// Filled by position, so the order must follow the struct. The null after the six searches is
// linesKey: the key for stock-in lines depends on the price right, and AttachLines and BindLines
// turn to the stock-in functions when they find null. The six searches stand in the order of modes
// 1 to 6 of SearchUnchecked.
const DocumentSet kStockins = {
    "stockin",
    L"入库单",
    "SELECT Status FROM g_stock_stockin WHERE StockinID=:StockinID",
    &StockUtils::CancelStockin,
    "call SP_STOCKIN_CHECK(@Code, @ErrorMsg, @StockinNO, :OperatorID, :StockinID)",
    " select @ErrorMsg, @StockinNO ",
    {"stock_io__stockinlist0_by_stockinno", "stock_io__stockinlist0_by_goodsno", "stock_io__stockinlist0_by_goodsname",
     "stock_io__stockinlist0_by_remark", "stock_io__stockinlist0_by_warehouse", "stock_io__stockinlist0_by_operator"},
    nullptr,
    "stock_io__get_stockin_log",
    "stock_io__get_stockin_note",
    "stock_io__stockinlist_all",
    "stock_io__stockinlist_by_cause",
    "stock_io__stockinlist_by_operationtype",
    "stock_stockin_bprint_preview",
    &PrintStockins,
    "#stockin_list",
    "#stockin_detail",
    "StockinDetailWindow",
    StockUtils::kStockinNote,
};

// Same positions as kStockins, but with a fixed linesKey, and its check call has a further
// argument, a constant 0. Both check calls name the operator before the document, which is the
// order CheckDocuments binds them in.
const DocumentSet kStockouts = {
    "stockout",
    L"出库单",
    "SELECT Status FROM g_stock_stockout WHERE StockoutID=:StockoutID",
    &StockUtils::CancelStockout,
    "call SP_STOCKOUT_CHECK(@Code, @ErrorMsg, @StockoutNO, :OperatorID, :StockoutID, 0)",
    " select @ErrorMsg, @StockoutNO ",
    {"stock_io__stockoutlist0_by_stockoutno", "stock_io__stockoutlist0_by_goodsno",
     "stock_io__stockoutlist0_by_goodsname", "stock_io__stockoutlist0_by_remark",
     "stock_io__stockoutlist0_by_warehouse", "stock_io__stockoutlist0_by_operator"},
    "stock_io__get_stockout_detail",
    "stock_io__get_stockout_log",
    "stock_io__get_stockout_note",
    "stock_io__stockoutlist_all",
    "stock_io__stockoutlist_by_cause",
    "stock_io__stockoutlist_by_operationtype",
    "stock_stockout_bprint_preview",
    &PrintStockouts,
    "#stockout_list",
    "#stockout_detail",
    "StockoutDetailWindow",
    StockUtils::kStockoutNote,
};

// A missing document and a NULL status both give -99. That is neither -1 (cancelled) nor 1
// (checked), so the read-backs below take it as not stored. A database error is passed on as an
// exception.
int StoredStatus(const DocumentSet& docs, int id) {
  int status = -99;
  soci::indicator ind = soci::i_null;
  int documentId = id;
  RunSql(*CreateDbConnection(), docs.statusSql), soci::into(status, ind), soci::use(documentId);
  return ind == soci::i_ok ? status : -99;
}

void AttachLines(const DocumentSet& docs, const element& lines) {
  if (!docs.linesKey) return AttachStockinLines(lines);
  if (lines) lines.xcall("attach", {json::value(docs.linesKey)});
}

void BindLines(const DocumentSet& docs, const element& lines, int id) {
  if (!docs.linesKey) return BindStockinLines(lines, id);
  if (lines) lines.xcall("bind", {json::value(docs.linesKey), json::value(id)});
}

void ShowDocument(const DocumentSet& docs, const element& lines, const element& log, const element& notes, int id) {
  BindLines(docs, lines, id);
  if (log) log.xcall("bind", {json::value(docs.logKey), json::value(id)});
  if (notes) notes.xcall("bind", {json::value(docs.noteKey), json::value(id)});
}

// The tree mixes two sorts of entries: those inside an optgroup are causes and are searched by
// their text, the others are types and are searched by their number. A click on the select itself
// does nothing.
void BindTypeChoice(const DocumentSet& docs, const element& list, const element& select, void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  const element item = p ? p->he : element();
  if (!list || !item || item == select) return;
  // Climbs from the clicked entry to the select; meeting an optgroup on the way makes it a cause,
  // however deep it lies.
  for (element up = item.parent(); up && up != select; up = up.parent()) {
    if (up.tag() != L"optgroup") continue;
    // Causes belong to the documents of the kind "其它入库" / "其它出库".
    list.xcall("page_bind",
               {json::value(docs.listByCause), json::value(L"%" + DoubledBackslashes(Trim(item.text())) + L"%")});
    return;
  }
  // Negative values mean all documents; an entry without a value counts as type 0.
  const int type = item.get_attribute_int(L"value", 0);
  if (type <= -1)
    list.xcall("page_bind", {json::value(docs.listAll)});
  else
    list.xcall("page_bind", {json::value(docs.listByType), json::value(type)});
}

void ExportLines(win::HWND owner, const element& lines) {
  if (!lines) return;
  try {
    ListExport::ExportListData(lines, owner, {}, {});
  } catch (const std::exception&) {
    stock_lines::Tell(owner, L"网络错误，请重试");
  }
}

void PrintSelected(win::HWND owner, const DocumentSet& docs, const element& list, bool preview) {
  const std::vector<element> rows = SelectedRows(list);
  if (rows.empty()) return;
  try {
    soci::session& cfg = LocalConfigSession();
    // Delete and insert together leave one row for the key whether or not there was one before.
    // The key is a constant of the DocumentSet and may be joined into the text; the value is
    // bound.
    cfg << std::string("DELETE FROM config WHERE key='") + docs.previewConfig + "'";
    int value = preview ? 1 : 0;
    cfg << std::string("INSERT INTO config(key,value)VALUES('") + docs.previewConfig + "',?)", soci::use(value);
  } catch (const std::exception&) {
    // The choice is only remembered for the next print; printing goes on.
  }
  std::vector<int> ids;
  ids.reserve(rows.size());
  for (const element& row : rows) ids.push_back(RowId(row));
  docs.print(owner, ids, list);
}

// Cancels one document, the first selected, even when several are marked. The list is reloaded
// after success and after an unknown outcome, but not after a refusal or a failure.
void CancelFirstSelected(win::HWND owner, const element& list, const DocumentSet& docs) {
  const std::wstring noun = docs.noun;
  const std::vector<element> rows = SelectedRows(list);
  if (rows.empty()) {
    stock_lines::Tell(owner, L"请选择" + noun);
    return;
  }
  const int id = RowId(rows.front());
  StockOpResult r;
  // The first function makes the change; the second answers from the database whether it is
  // stored, for when the connection broke and the first one's result cannot be relied on.
  const db::GuardedResult g = db::GuardedChange(
      std::string(docs.name) + " cancel", [&] { r = docs.cancel(id, L""); },
      // A cancelled document stays at -1: there, the cancel is stored.
      [&] { return StoredStatus(docs, id) == -1; });
  switch (g.outcome) {
    case db::GuardedOutcome::kDone:
      // Here the success comes from the read-back, so r may never have been filled and its code
      // must not be looked at.
      if (g.readBack) {
        stock_lines::Tell(owner, L"网络中断，已重新连接并核对：" + noun + L"已取消");
        break;
      }
      // The call went through but the service declined: a negative code, with the reason in msg.
      // Nothing changed, so the list is not reloaded.
      if (const json::value code = r.get_item("code"); code.is_int() && code.get(0) < 0) {
        stock_lines::Tell(owner, r.get_item("msg").to_string());
        return;
      }
      break;
    // After a failed reconnect this function adds no message of its own. Otherwise the text
    // depends on whether the database was read back and showed the document not cancelled.
    case db::GuardedOutcome::kFailed:
      if (!g.reconnectFailed)
        stock_lines::Tell(owner, g.readBack ? L"网络中断，" + noun + L"未取消，已重新连接，请重试" : L"网络错误，请重试");
      return;
    default:
      if (!g.reconnectFailed) stock_lines::Tell(owner, L"操作结果未知，已重新读取，请核对");
      break;
  }
  list.xcall("refresh", {});
}

// Checks each document in its own transaction, so one refusal does not undo those that passed
// before it. Refusals and errors are collected and shown as one list at the end.
void CheckDocuments(win::HWND owner, const element& list, const std::vector<element>& rows, const DocumentSet& docs) {
  const std::wstring noun = docs.noun;
  const std::string what = std::string(docs.name) + " check";
  CErrorList report(L"审核失败" + noun + L"列表");
  report.SetHeader(noun + L"号", L"错误原因");
  const int operatorId = BasicTools::GetCurrentUserId();
  for (const element& row : rows) {
    std::wstring number, refusal;
    bool refused = false;
    const int id = RowId(row);
    const db::GuardedResult r = db::GuardedChange(
        what,
        [&] {
          // Set afresh on each run of the function, so that the answer of an earlier run cannot
          // stick.
          refused = false;
          soci::session& s = *CreateDbConnection();
          CTransactionGuard guard(&s);
          int documentId = id;
          int op = operatorId;
          // The procedure leaves its answer in session variables (@Code, @ErrorMsg and the
          // number), so the selects that follow must use this same session. Operator and document
          // are bound in the order they have in checkCall.
          RunSql(s, docs.checkCall), soci::use(op), soci::use(documentId);
          int code = 0;
          RunSql(s, " select @Code "), soci::into(code);
          // Any code other than 0 is a refusal. The transaction is rolled back, but the function
          // returns normally: GuardedChange sees a completed call, and the refused flag carries
          // the difference outside.
          if (code != 0) {
            soci::indicator msgInd = soci::i_null, noInd = soci::i_null;
            RunSql(s, docs.checkAnswer), soci::into(refusal, msgInd), soci::into(number, noInd);
            guard.Rollback();
            if (msgInd != soci::i_ok) refusal.clear();
            if (noInd != soci::i_ok) number.clear();
            refused = true;
            return;
          }
          guard.Commit();
        },
        // A checked document stays at 1: there, the check is stored.
        [&] { return StoredStatus(docs, id) == 1; });
    // The procedure may not have found the document: its number is still on the row.
    if (number.empty()) number = RowNumber(row);
    // kDone alone is not enough, since a refusal also ends as kDone; only a document that passed
    // is left out of the report.
    if (r.outcome == db::GuardedOutcome::kDone && !refused) continue;
    if (r.outcome == db::GuardedOutcome::kDone) {
      report.AddRow(number, refusal);
    } else if (r.outcome == db::GuardedOutcome::kFailed) {
      report.AddRow(number, r.readBack ? L"网络中断，未审核，已重新连接" : L"未知错误");
      // Without a connection the next documents could not be checked either, so the loop ends
      // here; the same goes for kUnknownDown below.
      if (r.reconnectFailed) break;
    } else {
      report.AddRow(number, L"操作结果未知，已重新读取，请核对");
      if (r.outcome == db::GuardedOutcome::kUnknownDown) break;
    }
  }
  if (report.Rows.empty())
    stock_lines::Tell(owner, L"审核完成");
  else
    ShowErrorList(report, owner);
  if (list) list.xcall("refresh", {});
}

// The mode is 1-based: mode 2 on kStockins picks "stock_io__stockinlist0_by_goodsno". Every mode
// sends the keyword as a "contains" pattern, "%abc%" for "abc", so the queries must compare with
// LIKE.
void SearchUnchecked(win::HWND owner, const element& list, const DocumentSet& docs, int mode,
                     const std::wstring& keyword) {
  if (keyword.empty()) {
    stock_lines::Tell(owner, L"查询关键词不能为空");
    return;
  }
  // Guards the index into the six searches; other modes do nothing.
  if (mode < 1 || mode > 6 || !list) return;
  list.xcall("page_bind",
             {json::value(docs.uncheckedSearches[mode - 1]), json::value(L"%" + DoubledBackslashes(keyword) + L"%")});
}

// Adds a note to the first checked row. It returns true when the note is stored and also when that
// is unknown, so true does not prove that the note exists.
bool AddNoteToChosen(win::HWND owner, const htmlayout::dom::element& list, StockUtils::DocumentNoteType type,
                     const wchar_t* noneChosen, const wchar_t* caption) {
  const htmlayout::dom::element row = list ? list.find_first(L":root > tr:checked") : htmlayout::dom::element();
  if (!row) {
    stock_lines::Tell(owner, noneChosen);
    return false;
  }
  const int id = RowId(row);
  std::wstring text;
  if (!PromptText(text, L"便签内容:", owner, caption, L"", kPromptArea, nullptr)) return false;
  text = Trim(text);
  if (text.empty()) {
    stock_lines::Tell(owner, L"便签不能为空！");
    return false;
  }
  // MAX over an empty table gives NULL, which becomes 0, so that any later note counts as newer.
  const auto newest = [] {
    long long last = 0;
    soci::indicator ind = soci::i_null;
    RunSql(*CreateDbConnection(), "SELECT MAX(RecID) FROM g_note_list"), soci::into(last, ind);
    return ind == soci::i_ok ? last : 0;
  };
  long long before = 0;
  const db::GuardedResult read = db::GuardedRead("document note", [&] { before = newest(); });
  // Without the newest RecID a broken add could not be verified afterwards, so no note is written
  // when this read fails.
  if (read.outcome != db::GuardedOutcome::kDone) {
    if (!read.reconnectFailed) stock_lines::Tell(owner, L"操作失败!");
    return false;
  }
  // If the newest RecID was 120 before, the read-back counts notes above 120 with the same type,
  // document, writer and text. An identical note added earlier has a RecID of at most 120 and is
  // not mistaken for this one.
  const db::GuardedResult r = db::GuardedChange(
      "document note add", [&] { StockUtils::AddDocumentNote(type, id, text); },
      [&] {
        // The note as this add leaves it: newer than the newest before, of its document and writer.
        long long n = 0, after = before;
        int t = type, target = id, op = BasicTools::GetCurrentUserId();
        std::wstring info = text;
        RunSql(*CreateDbConnection(),
               "SELECT COUNT(*) FROM g_note_list WHERE RecID>:RecID AND NoteType=:NoteType AND TargetID=:TargetID AND "
               "RegOperator=:RegOperator AND NoteInfo=:NoteInfo"),
            soci::into(n), soci::use(after), soci::use(t), soci::use(target), soci::use(op), soci::use(info);
        return n > 0;
      });
  const stock_saves::SaveTold told =
      stock_saves::TellSaveOutcome(owner, r, L"", L"网络中断，便签未保存，已重新连接，请重新添加", L"操作失败!");
  return told == stock_saves::SaveTold::kSaved || told == stock_saves::SaveTold::kUnknown;
}

// Changes the first selected note if the current user wrote it. The list is reloaded after success
// and after an unknown outcome, so that it shows what is really stored.
void ChangeChosenNote(win::HWND owner, const htmlayout::dom::element& notes, StockUtils::DocumentNoteType type) {
  const std::vector<htmlayout::dom::element> chosen = SelectedRows(notes);
  if (chosen.empty()) {
    stock_lines::Tell(owner, L"请选择要修改的便签!");
    return;
  }
  const htmlayout::dom::element& note = chosen.front();
  const wchar_t kNotYours[] = L"你不是此条便签的创建者，不能修改此便签!";
  // Asked first so that nobody types a text that would be refused; the statement
  // itself is what keeps other users' notes as they are.
  if (note.get_attribute_int(L"data-RegOperator", 0) != BasicTools::GetCurrentUserId()) {
    stock_lines::Tell(owner, kNotYours);
    return;
  }
  const int noteId = note.get_attribute_int(L"data-noteid", 0);
  const std::wstring old = note.get_attribute(L"data-noteinfo", L"");
  std::wstring text;
  if (!PromptText(text, L"便签内容:", owner, L"修改内部便签", old.c_str(), kPromptArea, nullptr)) return;
  text = Trim(text);
  if (text.empty()) {
    stock_lines::Tell(owner, L"便签不能为空！");
    return;
  }
  // Besides saving a write, this makes the read-back meaningful: the new text differs from the one
  // in the row, so finding it under the note's id shows that the change arrived.
  if (text == old) return;
  bool changed = true;
  const db::GuardedResult r = db::GuardedChange(
      "document note change", [&] { changed = StockUtils::ChangeDocumentNote(type, noteId, text); },
      [&] {
        long long n = 0;
        int id = noteId;
        std::wstring info = text;
        RunSql(*CreateDbConnection(), "SELECT COUNT(*) FROM g_note_list WHERE NoteID=:NoteID AND NoteInfo=:NoteInfo"),
            soci::into(n), soci::use(id), soci::use(info);
        return n > 0;
      });
  // A false from ChangeDocumentNote counts only if the call itself completed. After a read-back
  // the database has already answered, and changed may still hold its starting value.
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack && !changed) {
    stock_lines::Tell(owner, kNotYours);
    return;
  }
  const stock_saves::SaveTold told =
      stock_saves::TellSaveOutcome(owner, r, L"", L"网络中断，便签未修改，已重新连接，请重新修改", L"操作失败!");
  if (told == stock_saves::SaveTold::kSaved || told == stock_saves::SaveTold::kUnknown) notes.xcall("refresh", {});
}

}  // namespace stock_documents_list
