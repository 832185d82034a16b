#pragma once
// What the purchase order and arrival desks share around their lists: the ticked rows,
// the keyword search's run, asking for a note or a note's new text, choosing and
// showing a flag, and the flag manager. How each desk searches, stores and logs stays
// with the desk.
#include <functional>
#include <string>
#include <vector>

#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "services/basic_tools/record_flag.h"

namespace purchase_desk {

inline constexpr int kPurchaseOrderNote = 1;
inline constexpr wchar_t kNotYourNote[] = L"你不是此条便签的创建者，不能修改此便签!";

// Rows past the list's fixed rows that are highlighted or ticked, in list order.
std::vector<htmlayout::dom::element> CheckedRows(const htmlayout::dom::element& list);

// "%" + text + "%" with % and _ as typed and a typed backslash meaning itself.
std::wstring TypedPattern(const std::wstring& text);

// What a desk's search by kind gives its main list.
struct SearchResult {
  enum Kind { kNothing, kBind, kEmpty } kind = kNothing;
  db::SqlFilter filter;
};
// The search over the trimmed `#search_item` of `root`: an empty text is told and
// focused; a server error from `search` is told and empties `list` as no hit does.
void RunSearch(win::HWND owner, const htmlayout::dom::element& root, const htmlayout::dom::element& list,
               const std::function<SearchResult(const std::wstring&)>& search,
               const std::function<void(const db::SqlFilter&)>& bind);

// The text of a new note, trimmed; false when the user stops or leaves it empty (told).
bool AskNewNote(win::HWND owner, std::wstring& text);

struct NoteEdit {
  int noteId = 0;
  int targetId = 0;
  std::wstring old;
  std::wstring text;
};
// The first chosen note of `notes` and its new text; false when none is chosen, it is
// another user's, the user stops, or the text is empty or unchanged (told where it matters).
bool AskNoteEdit(win::HWND owner, const htmlayout::dom::element& notes, NoteEdit& edit);

struct FlagChoice {
  std::vector<htmlayout::dom::element> rows;
  int flagId = 0;
  RecordFlag flag{0, L"无", L"#ffffff"};
};
// The checked rows of `list` and the flag `#set_flag` of `root` names; false (told)
// when no row is checked or the flag cannot be read.
bool ChooseFlag(win::HWND owner, const htmlayout::dom::element& root, const htmlayout::dom::element& list,
                FlagChoice& choice);
// Colours one row, and names its flag, the way the list draws a stored one.
void ShowFlag(const htmlayout::dom::element& row, const FlagChoice& choice);
// The flag manager; a change there reloads the flags `#set_flag` offers.
void RunFlagManager(win::HWND owner, const htmlayout::dom::element& root);

}  // namespace purchase_desk
