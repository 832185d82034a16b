/*
 * Keeps one process-wide clipboard behind a mutex, holding wide text, narrow text or both. A
 * writer opens it, empties it, sets text and closes it, and the close hands changed text to the
 * desktop sync. Readers need not open it: they first fetch newer desktop text, then convert from
 * whichever form is present.
 */
#include "platform/win/clipboard.h"

#include <mutex>
#include <optional>

#include "platform/base/textconv.h"

namespace win {
namespace {

struct Board {
  std::mutex mu;
  DWORD openBy = 0;  // thread id, 0 when closed
  bool heldElsewhere = false;
  // Both setters require it; EmptyClipboard sets it and closing clears it.
  bool emptiedByOpener = false;
  std::optional<std::wstring> unicode;
  std::optional<std::string> ansi;
  bool changed = false;  // set since opened: published to the desktop on close
  ClipboardSync* sync = nullptr;
};

Board& B() {
  static Board b;
  return b;
}

bool HeldByMe(Board& b) { return b.openBy != 0 && b.openBy == GetCurrentThreadId(); }

}  // namespace

BOOL OpenClipboard(HWND) {
  Board& b = B();
  DWORD me = GetCurrentThreadId();
  std::lock_guard<std::mutex> lk(b.mu);
  if (b.heldElsewhere || (b.openBy != 0 && b.openBy != me)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  // Opening again on the holding thread keeps the emptied state. Opens do not nest, so one close
  // releases the clipboard.
  if (b.openBy != me) b.emptiedByOpener = false;
  b.openBy = me;
  return 1;
}

BOOL CloseClipboard() {
  Board& b = B();
  ClipboardSync* sync = nullptr;
  std::wstring text;
  {
    std::lock_guard<std::mutex> lk(b.mu);
    if (!HeldByMe(b)) return 0;
    b.openBy = 0;
    b.emptiedByOpener = false;
    if (b.changed && b.sync) {
      sync = b.sync;
      // Wide text wins when both forms were set. Setting text and then emptying again leaves
      // changed true with neither form, and an empty string is published.
      text = b.unicode ? *b.unicode : b.ansi ? qv::AnsiToWide(*b.ansi) : std::wstring();
    }
    b.changed = false;
  }
  // Called on a copy after the lock is released, so a slow desktop does not block other threads.
  if (sync) sync->Publish(text);
  return 1;
}

void SetClipboardSync(ClipboardSync* sync) {
  Board& b = B();
  std::lock_guard<std::mutex> lk(b.mu);
  b.sync = sync;
}

namespace {
// Takes newer text from the desktop; without the board's lock (the desktop may answer slowly).
void Refresh(Board& b) {
  ClipboardSync* sync;
  {
    std::lock_guard<std::mutex> lk(b.mu);
    sync = b.sync;
  }
  std::wstring t;
  if (!sync || !sync->Fetch(&t)) return;
  std::lock_guard<std::mutex> lk(b.mu);
  b.unicode = t;
  // The narrow form must go too: GetClipboardAnsiText prefers it and would return the old text.
  b.ansi.reset();
}
}  // namespace

BOOL EmptyClipboard() {
  Board& b = B();
  std::lock_guard<std::mutex> lk(b.mu);
  if (!HeldByMe(b)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  b.unicode.reset();
  b.ansi.reset();
  b.emptiedByOpener = true;
  return 1;
}

BOOL SetClipboardUnicodeText(std::wstring_view text) {
  Board& b = B();
  std::lock_guard<std::mutex> lk(b.mu);
  // The flag survives a set, so one empty allows both forms to be put.
  if (!HeldByMe(b) || !b.emptiedByOpener) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  b.unicode = std::wstring(text);
  b.changed = true;
  return 1;
}

BOOL SetClipboardAnsiText(std::string_view text) {
  Board& b = B();
  std::lock_guard<std::mutex> lk(b.mu);
  if (!HeldByMe(b) || !b.emptiedByOpener) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  b.ansi = std::string(text);
  b.changed = true;
  return 1;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Board& b = B();
  Refresh(b);
  std::lock_guard<std::mutex> lk(b.mu);
  if (format == CF_TEXT || format == CF_UNICODETEXT) return (b.unicode || b.ansi) ? 1 : 0;
  return 0;
}

bool GetClipboardUnicodeText(std::wstring* text) {
  Board& b = B();
  Refresh(b);
  std::lock_guard<std::mutex> lk(b.mu);
  if (b.unicode) {
    *text = *b.unicode;
  } else if (b.ansi) {
    *text = qv::AnsiToWide(*b.ansi);
  } else {
    return false;
  }
  return true;
}

bool GetClipboardAnsiText(std::string* text) {
  Board& b = B();
  Refresh(b);
  std::lock_guard<std::mutex> lk(b.mu);
  if (b.ansi) {
    *text = *b.ansi;
  } else if (b.unicode) {
    *text = qv::WideToAnsi(*b.unicode);
  } else {
    return false;
  }
  return true;
}

void SetClipboardHeldElsewhere(bool held) {
  Board& b = B();
  std::lock_guard<std::mutex> lk(b.mu);
  b.heldElsewhere = held;
}

void ResetClipboard() {
  Board& b = B();
  std::lock_guard<std::mutex> lk(b.mu);
  b.openBy = 0;
  b.heldElsewhere = false;
  b.emptiedByOpener = false;
  b.changed = false;
  b.unicode.reset();
  b.ansi.reset();
}

}  // namespace win
