#pragma once
// The program's message boxes, yes/no questions and file dialogs.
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
