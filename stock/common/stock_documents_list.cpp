#include "stock/common/stock_documents_list.h"

#include <exception>

#include "app/common/prompt.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/stock_utils/stock_documents.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;

namespace stock_documents_list {

namespace {
bool PricesHidden(const element& e) {
  if (!e) return false;
  const element body = e.root().find_first(L"body");
  return body && body.has_attribute(kHidePriceRight);
}
const char* LinesKey(const element& lines) {
  return PricesHidden(lines) ? "stock_io__get_stockin_detail_noprice" : "stock_io__get_stockin_detail";
}
}  // namespace

element EventRow(void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  if (!p || !p->he || p->he.tag() != L"tr") return element();
  return p->he;
}

int RowId(const element& row) { return row ? row.get_attribute_int(L"rec_id", 0) : 0; }

std::wstring RowNumber(const element& row) {
  if (!row) return {};
  for (const wchar_t* field : {L"StockinNO", L"StockoutNO"})
    if (const element cell = row.find_first(std::wstring(L"td[field=") + field + L"]")) return cell.text();
  return {};
}

std::wstring DoubledBackslashes(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    out.push_back(c);
    if (c == L'\\') out.push_back(c);
  }
  return out;
}

std::vector<element> SelectedRows(const element& list) {
  std::vector<element> out;
  if (!list) return out;
  const int fixed = list.get_attribute_int(L"fixedrows", 0);
  for (unsigned i = 0; i < list.children_count(); ++i) {
    const element row = list.child(i);
    if (static_cast<int>(i) < fixed || row.tag() != L"tr") continue;
    if (row.get_state(htmlayout::STATE_CHECKED) || row.get_attribute_int(L"check", 0) == 1) out.push_back(row);
  }
  return out;
}

void AttachStockinLines(const element& lines) {
  if (lines) lines.xcall("attach", {json::value(LinesKey(lines))});
}

void BindStockinLines(const element& lines, int stockinId) {
  if (lines) lines.xcall("bind", {json::value(LinesKey(lines)), json::value(stockinId)});
}

void CancelFirstSelected(win::HWND owner, const element& list) {
  const std::vector<element> rows = SelectedRows(list);
  if (rows.empty()) {
    stock_lines::Tell(owner, L"请选择入库单");
    return;
  }
  const int id = RowId(rows.front());
  StockOpResult r;
  const db::GuardedResult g = db::GuardedChange(
      "stockin cancel", [&] { r = StockUtils::CancelStockin(id, L""); },
      // A cancelled document stays at -1: there, the cancel is stored.
      [&] {
        int status = 0;
        soci::indicator ind = soci::i_null;
        int stockinId = id;
        RunSql(*CreateDbConnection(), "SELECT Status FROM g_stock_stockin WHERE StockinID=:StockinID"),
            soci::into(status, ind), soci::use(stockinId);
        return ind == soci::i_ok && status == -1;
      });
  switch (g.outcome) {
    case db::GuardedOutcome::kDone:
      if (g.readBack) {
        stock_lines::Tell(owner, L"网络中断，已重新连接并核对：入库单已取消");
        break;
      }
      if (const json::value code = r.get_item("code"); code.is_int() && code.get(0) < 0) {
        stock_lines::Tell(owner, r.get_item("msg").to_string());
        return;
      }
      break;
    case db::GuardedOutcome::kFailed:
      if (!g.reconnectFailed)
        stock_lines::Tell(owner, g.readBack ? L"网络中断，入库单未取消，已重新连接，请重试" : L"网络错误，请重试");
      return;
    default:
      if (!g.reconnectFailed) stock_lines::Tell(owner, L"操作结果未知，已重新读取，请核对");
      break;
  }
  list.xcall("refresh", {});
}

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
  const auto newest = [] {
    long long last = 0;
    soci::indicator ind = soci::i_null;
    RunSql(*CreateDbConnection(), "SELECT MAX(RecID) FROM g_note_list"), soci::into(last, ind);
    return ind == soci::i_ok ? last : 0;
  };
  long long before = 0;
  const db::GuardedResult read = db::GuardedRead("document note", [&] { before = newest(); });
  if (read.outcome != db::GuardedOutcome::kDone) {
    if (!read.reconnectFailed) stock_lines::Tell(owner, L"操作失败!");
    return false;
  }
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
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack && !changed) {
    stock_lines::Tell(owner, kNotYours);
    return;
  }
  const stock_saves::SaveTold told =
      stock_saves::TellSaveOutcome(owner, r, L"", L"网络中断，便签未修改，已重新连接，请重新修改", L"操作失败!");
  if (told == stock_saves::SaveTold::kSaved || told == stock_saves::SaveTold::kUnknown) notes.xcall("refresh", {});
}

}  // namespace stock_documents_list
