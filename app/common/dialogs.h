#pragma once
// The program's message boxes, yes/no questions and file dialogs, and what a window
// tells after a change run through db::GuardedChange, so every desk says the same three
// things after a lost reply: stored (read back), not stored, or that it cannot tell and
// has read its data again.
#include <functional>
#include <string>

#include "platform/win/win.h"

// The chosen path, or an empty text when the user cancels. The filter holds pairs of
// shown text and pattern, each zero-terminated, ended by an empty text.
std::wstring ChooseFileToOpen(const wchar_t* initialDir, const wchar_t* filter, win::HWND owner,
                              const wchar_t* defExt);
// The filter list follows the pattern ("*.xls", "*.xlsx", "*.csv", "*.html", "*.wlt", any case);
// any other pattern offers all files and the three export kinds.
std::wstring ChooseFileToSave(const wchar_t* pattern, win::HWND owner, const wchar_t* defExt);

// Under the product caption, with the warning icon when `warning` is set.
void ShowMessage(bool warning, const std::wstring& text, win::HWND owner);
// The same for text in the system code page.
void ShowMessageA(bool warning, const std::string& text, win::HWND owner);
// Yes/No with the information icon; the caption "提示" when none is given.
bool AskYesNo(const wchar_t* caption, win::HWND owner, const std::wstring& text);

namespace db {
struct GuardedResult;
}

inline constexpr wchar_t kLostReplyStored[] = L"网络中断，已重新连接并核对：";
inline constexpr wchar_t kOutcomeNotKnown[] = L"操作结果未知，已重新读取，请核对";

enum class SaveTold {
  kSaved,     // stored, read back after a lost reply or not
  kNotSaved,  // read back after a lost reply: not stored, the session is open again
  kFailed,    // refused, or not sent
  kUnknown,   // may be stored; the caller reads its data again
};

// Tells through `tell`: `done` when stored (after kLostReplyStored when it was read
// back, "保存成功" then when `done` is empty; nothing when `done` is empty and it was
// not), `notSaved` when the read back found nothing, `failed` (empty: the server's
// message) on a refusal, kOutcomeNotKnown when it cannot be told. Nothing when
// reconnecting failed and has told its own.
SaveTold TellSaveOutcome(const db::GuardedResult& r, const std::wstring& done, const std::wstring& notSaved,
                         const std::wstring& failed, const std::function<void(const std::wstring&)>& tell);
