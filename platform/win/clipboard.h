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

// The desktop's clipboard behind this one, when a display back-end has one: text put
// here is published when the clipboard is closed; reading prefers text another
// program put on the desktop's clipboard since.
class ClipboardSync {
 public:
  virtual ~ClipboardSync() = default;
  virtual void Publish(const std::wstring& text) = 0;
  // True with text that another program put there.
  virtual bool Fetch(std::wstring* text) = 0;
};
// Null: the clipboard stays inside the process.
void SetClipboardSync(ClipboardSync* sync);

// For tests: another program holds the clipboard open (OpenClipboard fails) while true.
void SetClipboardHeldElsewhere(bool held);
// For tests: drops the contents and any hold.
void ResetClipboard();

}  // namespace win
