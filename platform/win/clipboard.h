#pragma once
// The clipboard, kept in the process: Unicode text and its system-code-page copy.
// As on the original, it must be opened (and is then held by the calling thread)
// before it can be emptied or filled, and emptied before it is filled.
#include <string>
#include <string_view>

#include "platform/win/win.h"

namespace win {

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_UNICODETEXT = 13;

// False when another thread holds the clipboard open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Drops every format; the caller's thread must hold the clipboard open.
BOOL EmptyClipboard();
BOOL SetClipboardUnicodeText(std::wstring_view text);
// Bytes in the system code page.
BOOL SetClipboardAnsiText(std::string_view text);
BOOL IsClipboardFormatAvailable(UINT format);
// Each format is made from the other when only one was put, as the system does.
bool GetClipboardUnicodeText(std::wstring* text);
bool GetClipboardAnsiText(std::string* text);

// For tests: another program holds the clipboard open (OpenClipboard fails) while true.
void SetClipboardHeldElsewhere(bool held);
// For tests: drops the contents and any hold.
void ResetClipboard();

}  // namespace win
