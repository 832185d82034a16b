#pragma once
// Internal notes (便签) of repair orders and the two note buttons every repair window
// shares. A note and its log line are written together; a note is changed only by
// its writer, which the statement itself checks against the session's user.
#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace RepairUtils {

// Raises on a server error; nothing is written then.
void AddRepairNote(int repairId, const std::wstring& text);
// False when the note is not the session user's (or is gone); nothing changes then.
// Raises on a server error.
bool ChangeRepairNote(int noteId, int repairId, const std::wstring& oldText, const std::wstring& newText);

// "添加便签": asks for the text, saves it on the order, refreshes both lists.
void AddRepairNoteByPrompt(win::HWND owner, int repairId, const htmlayout::dom::element& noteList,
                           const htmlayout::dom::element& logList);
// "修改便签" on the checked row of the note list.
void ChangeCheckedRepairNote(win::HWND owner, const htmlayout::dom::element& noteList,
                             const htmlayout::dom::element& logList);

}  // namespace RepairUtils
