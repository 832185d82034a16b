/*
 * Reads the ticked rows, the search text and the flag choice from a page, asks for note texts, and
 * hands the result to the calling desk. No note or flag is stored here: a desk first calls
 * AskNewNote, AskNoteEdit or ChooseFlag, stores the change itself, and calls ShowFlag once that is
 * done. CheckedRows is the common base of the note and flag choices.
 */
#include "purchase/common/list_desk_parts.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"

using htmlayout::dom::element;

namespace purchase_desk {

namespace {
constexpr int kPurchaseFlagType = 3;

void Tell(win::HWND owner, const std::wstring& text) { ShowMessage(false, text, owner); }
int IntAttr(const element& e, const wchar_t* name) { return e ? e.get_attribute_int(name, 0) : 0; }

bool AskText(win::HWND owner, const wchar_t* title, const std::wstring& old, std::wstring& text) {
  if (!PromptText(text, L"便签内容:", owner, title, old.c_str(), kPromptArea, nullptr)) return false;
  text = Trim(text);
  if (!text.empty()) return true;
  Tell(owner, L"便签不能为空！");
  return false;
}
}  // namespace

std::vector<element> CheckedRows(const element& list) {
  std::vector<element> out;
  if (!list) return out;
  const int fixed = list.get_attribute_int(L"fixedrows", 0);
  for (unsigned i = 0; i < list.children_count(); ++i) {
    const element row = list.child(i);
    // The index counts the fixed rows too: with fixedrows=1 the first row looked at is child 1.
    if (static_cast<int>(i) < fixed || row.tag() != L"tr") continue;
    if (row.get_state(htmlayout::STATE_CHECKED) || row.get_attribute_int(L"check", 0) == 1) out.push_back(row);
  }
  return out;
}

std::wstring TypedPattern(const std::wstring& text) {
  std::wstring out = L"%";
  for (wchar_t c : text) {
    out.push_back(c);
    // A backslash is the escape character in a MySQL LIKE pattern, so it is doubled to stand for
    // itself: a\b becomes %a\\b%, while 5% becomes %5%%.
    if (c == L'\\') out.push_back(c);
  }
  return out + L"%";
}

void RunSearch(win::HWND owner, const element& root, const element& list,
               const std::function<SearchResult(const std::wstring&)>& search,
               const std::function<void(const db::SqlFilter&)>& bind) {
  const std::wstring text = Trim(ElementValueText(FindElem(root, "#search_item"), L""));
  if (text.empty()) {
    Tell(owner, L"请输入要搜索的内容");
    if (const element edit = FindElem(root, "#search_item")) edit.set_focus();
    return;
  }
  SearchResult r;
  try {
    r = search(text);
  } catch (const std::exception&) {
    Tell(owner, L"网络错误，请重试");
    r.kind = SearchResult::kEmpty;
  }
  // kNothing matches neither branch and leaves the rows as they are.
  if (r.kind == SearchResult::kEmpty) {
    if (list) ClearListElement(list, true);
  } else if (r.kind == SearchResult::kBind) {
    bind(r.filter);
  }
}

bool AskNewNote(win::HWND owner, std::wstring& text) { return AskText(owner, L"内部便签", L"", text); }

bool AskNoteEdit(win::HWND owner, const element& notes, NoteEdit& edit) {
  const std::vector<element> chosen = CheckedRows(notes);
  if (chosen.empty()) {
    Tell(owner, L"请选择要修改的便签!");
    return false;
  }
  // With several notes ticked only the first in list order is edited.
  const element& note = chosen.front();
  // Told before asking; the statement is what keeps another user's note unchanged.
  if (IntAttr(note, L"data-RegOperator") != BasicTools::GetCurrentUserId()) {
    Tell(owner, kNotYourNote);
    return false;
  }
  edit.noteId = IntAttr(note, L"rec_id");
  edit.targetId = IntAttr(note, L"data-TargetID");
  edit.old = note.get_attribute(L"data-NoteInfo", L"");
  // Unchanged text returns false without a message, so no empty change is stored or logged.
  return AskText(owner, L"修改内部便签", edit.old, edit.text) && edit.text != edit.old;
}

bool ChooseFlag(win::HWND owner, const element& root, const element& list, FlagChoice& choice) {
  choice.rows = CheckedRows(list);
  if (choice.rows.empty()) {
    Tell(owner, L"请选择要标记的记录");
    return false;
  }
  choice.flagId = GetElemInt(root, "#set_flag", 0);
  try {
    // Flag 0 is not looked up; choice keeps its default, 无 on white, which is what ShowFlag then
    // draws.
    if (choice.flagId != 0) choice.flag = BasicTools::GetRecordFlag(choice.flagId);
  } catch (const std::exception&) {
    Tell(owner, L"网络错误，请重试");
    return false;
  }
  return true;
}

void ShowFlag(const element& row, const FlagChoice& choice) {
  const RecordFlag& flag = choice.flag;
  row.set_style_attribute(L"background-color", flag.BgColor.empty() ? L"#ffffff" : flag.BgColor.c_str());
  row.set_attribute(L"title", flag.FlagName.c_str());
  // Keeps the row in step with the stored flag, as the arrival desk's OnRowClick reads data-FlagID
  // to set the flag select.
  row.set_attribute(L"data-FlagID", std::to_wstring(choice.flagId).c_str());
}

void RunFlagManager(win::HWND owner, const element& root) {
  int flagType = kPurchaseFlagType;
  if (RunWindowModalByName("FlagWindow", owner, &flagType, nullptr) != 1) return;
  // Cleared before the refresh, so that flags read from now on do not come from the cached copies.
  BasicTools::ClearRecordFlagCache();
  if (const element flag = FindElem(root, "#set_flag")) flag.xcall("refresh", {});
}

}  // namespace purchase_desk
