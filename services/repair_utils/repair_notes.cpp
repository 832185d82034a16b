/*
 * Adds and changes the internal notes of repair orders, storing a note and its line in the repair
 * log in one transaction. The prompting functions check the input, run the storing functions
 * inside RunLoggedChange and then refresh the lists. After a lost connection that log line tells
 * whether the change was stored, so a note must not be saved without it.
 */
#include "services/repair_utils/repair_notes.h"

#include <exception>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/repair_utils/repair_types.h"

namespace RepairUtils {

namespace {

// A null list is skipped, so callers may pass an empty element for a list they do not show.
void Refresh(const htmlayout::dom::element& list) {
  if (list) list.xcall("refresh", {});
}

}  // namespace

void AddRepairNote(int repairId, const std::wstring& text) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  // The update below finds the new row by LAST_INSERT_ID(), so no other insert may come between
  // the two; the log line follows afterwards.
  ExecuteWithValues(s, ResolveSql("repair_new_note"), {repairId, text});
  // Notes are changed by NoteID: each note gets its own.
  ExecuteWithValues(s, "UPDATE g_note_list SET NoteID=RecID WHERE RecID=LAST_INSERT_ID()");
  InsertRepairLog(repairId, L"添加便签：" + text);
  guard.Commit();
}

bool ChangeRepairNote(int noteId, int repairId, const std::wstring& oldText, const std::wstring& newText) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  // A count of 0 is taken as a refusal; returning here, before the log line and Commit, records
  // nothing.
  if (ExecuteCountingRows(s, ResolveSql("repair_update_note"), {newText, noteId}) == 0) return false;
  InsertRepairLog(repairId, L"修改便签:由" + oldText + L"改为" + newText);
  guard.Commit();
  return true;
}

void AddRepairNoteByPrompt(win::HWND owner, int repairId, const htmlayout::dom::element& noteList,
                           const htmlayout::dom::element& logList) {
  std::wstring text;
  if (!PromptText(text, L"便签内容:", owner, L"内部便签", L"", kPromptArea, nullptr)) return;
  // Trimmed before the test, so a note of blanks counts as empty.
  text = ::Trim(text);
  if (text.empty()) {
    ShowMessage(false, L"便签不能为空！", owner);
    return;
  }
  // Adding has no refusal of its own: the lambda returns an empty text, so this is not looked at
  // afterwards.
  std::wstring refused;
  // A lost reply is read back from the note's log line (InsertRepairLog notes it).
  if (change_outcome::RunLoggedChange(
          owner, "repair note", "g_repair_log",
          [&] {
            AddRepairNote(repairId, text);
            return std::wstring();
          },
          {L"便签已添加", L"网络中断，便签未添加，已重新连接，请重试", L"操作失败!"},
          refused) == change_outcome::Told::kNotDone)
    return;
  Refresh(noteList);
  Refresh(logList);
}

void ChangeCheckedRepairNote(win::HWND owner, const htmlayout::dom::element& noteList,
                             const htmlayout::dom::element& logList) {
  // A null list and a list without a checked row both end in the request to choose a note.
  const htmlayout::dom::element row = noteList ? noteList.find_first(L"tr:checked") : htmlayout::dom::element();
  if (!row) {
    ShowMessage(false, L"请选择要修改的便签!", owner);
    return;
  }
  // The statement enforces the writer; asking first spares a pointless prompt.
  if (row.get_attribute(L"data-RegOperator", L"") != std::to_wstring(BasicTools::GetCurrentUserId())) {
    ShowMessage(false, L"你不是此条便签的创建者，不能修改此便签!", owner);
    return;
  }
  const int noteId = row.get_attribute_int(L"rec_id", 0);
  const int repairId = row.get_attribute_int(L"data-TargetID", 0);
  const std::wstring oldText = row.get_attribute(L"data-NoteInfo", L"");
  std::wstring text;
  if (!PromptText(text, L"便签内容:", owner, L"修改内部便签", oldText.c_str(), kPromptArea, nullptr)) return;
  text = ::Trim(text);
  if (text.empty()) {
    ShowMessage(false, L"便签不能为空！", owner);
    return;
  }
  // An unchanged text would only add a log line saying that A became A.
  if (text == oldText) return;
  std::wstring refused;
  if (change_outcome::RunLoggedChange(
          owner, "repair note change", "g_repair_log",
          [&]() -> std::wstring {
            if (!ChangeRepairNote(noteId, repairId, oldText, text)) return L"你不是此条便签的创建者，不能修改此便签!";
            return {};
          },
          {L"便签已修改", L"网络中断，便签未修改，已重新连接，请重试", L"操作失败!"},
          refused) == change_outcome::Told::kNotDone)
    return;
  // The note was not changed, so the lists need no refresh.
  if (!refused.empty()) {
    ShowMessage(false, refused, owner);
    return;
  }
  Refresh(noteList);
  Refresh(logList);
}

}  // namespace RepairUtils
