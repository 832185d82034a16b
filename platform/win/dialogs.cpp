/*
 * Runs message boxes and file or folder dialogs by handing a request to one process-wide
 * Responder, or to a built-in one that declines when none is set. The owner window is disabled
 * while the responder works and restored before its reply is examined. Replies are checked rather
 * than taken as they come: a message box answer must belong to one of the box's buttons, and a
 * file path must meet the caller's flags and fit its buffer.
 */
#include "platform/win/dialogs.h"

#include <atomic>
#include <filesystem>

#include "platform/base/textconv.h"

namespace win {
namespace {

class HeadlessResponder : public Responder {
public:
  int OnMessageBox(const MessageBoxRequest& r) override { return DeclineAnswer(r.type); }
  bool OnFileDialog(const FileDialogRequest&, std::wstring*) override { return false; }
};

HeadlessResponder& Headless() {
  static HeadlessResponder r;
  return r;
}
std::atomic<Responder*> g_responder{nullptr};  // null: the headless default
// Kept per thread, and reset at the start of each file dialog, so 0 after a failed call means that
// the user cancelled.
thread_local DWORD t_dialogError = 0;

// Disables the owner's top-level window for the life of a box and gives it
// activation back afterwards, as a modal box does.
class OwnerGuard {
public:
  explicit OwnerGuard(HWND owner) {
    if (!owner || !IsWindow(owner)) return;
    top_ = GetAncestor(owner, GA_ROOT);
    // A window that is already disabled, for example by an outer box, is left alone and not
    // recorded. Otherwise closing the inner box would enable it too early.
    if (top_ && IsWindowEnabled(top_)) {
      EnableWindow(top_, 0);
      disabled_ = true;
    }
  }
  ~OwnerGuard() {
    // The window may have been destroyed while the box was open.
    if (!top_ || !IsWindow(top_)) return;
    // Enabled before it is activated, since a disabled window cannot take input. Activation is
    // limited to windows of the calling thread.
    if (disabled_) EnableWindow(top_, 1);
    DWORD thread = GetWindowThreadProcessId(top_, nullptr);
    if (thread == GetCurrentThreadId() && IsWindowVisible(top_)) SetActiveWindow(top_);
  }
  OwnerGuard(const OwnerGuard&) = delete;
  OwnerGuard& operator=(const OwnerGuard&) = delete;

private:
  HWND top_ = nullptr;
  bool disabled_ = false;
};

// Reads pairs of null-terminated strings up to an empty one: "Text", "*.txt", "" gives one pair.
std::vector<std::pair<std::wstring, std::wstring>> ParseFilter(const wchar_t* f) {
  std::vector<std::pair<std::wstring, std::wstring>> out;
  if (!f) return out;
  while (*f) {
    std::wstring shown = f;
    f += shown.size() + 1;
    if (!*f) {  // a text without pattern ends the list
      out.emplace_back(std::move(shown), std::wstring());
      break;
    }
    std::wstring pattern = f;
    f += pattern.size() + 1;
    out.emplace_back(std::move(shown), std::move(pattern));
  }
  return out;
}

std::filesystem::path ToPath(const std::wstring& w) { return std::filesystem::path(qv::WideToUtf8(w)); }

BOOL RunFileDialog(FileDialogKind kind, OPENFILENAMEW* ofn) {
  t_dialogError = 0;
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) {
    t_dialogError = 0xFFFF;  // a general failure of the call itself
    return 0;
  }
  FileDialogRequest req;
  req.kind = kind;
  req.owner = ofn->hwndOwner;
  if (ofn->lpstrTitle) req.title = ofn->lpstrTitle;
  if (ofn->lpstrInitialDir) req.initialDir = ofn->lpstrInitialDir;
  req.fileName = ofn->lpstrFile;
  if (ofn->lpstrDefExt) req.defExt = ofn->lpstrDefExt;
  req.filters = ParseFilter(ofn->lpstrFilter);
  // The index counts from 1; 0 is taken as the first filter.
  req.filterIndex = ofn->nFilterIndex ? static_cast<int>(ofn->nFilterIndex) : 1;
  req.flags = ofn->Flags;
  std::wstring path;
  bool ok;
  {
    OwnerGuard guard(ofn->hwndOwner);
    ok = GetResponder().OnFileDialog(req, &path);
  }
  if (!ok || path.empty()) return 0;
  std::size_t slash = path.find_last_of(L'/');
  std::size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
  // Only the part after the last slash is searched, so a dot in a folder name does not count:
  // "/a.b/report" with "txt" becomes "/a.b/report.txt". This precedes the checks below so that
  // they see the final name.
  if (!req.defExt.empty() && path.find(L'.', nameStart) == std::wstring::npos) path += L"." + req.defExt;
  // The dialog itself does not let the user finish with a name that breaks these.
  std::error_code ec;
  if ((req.flags & OFN_FILEMUSTEXIST) && !std::filesystem::is_regular_file(ToPath(path), ec)) return 0;
  if ((req.flags & OFN_PATHMUSTEXIST) && nameStart > 0 &&
      !std::filesystem::is_directory(ToPath(path.substr(0, nameStart)), ec))
    return 0;
  // The extra one is the terminator. The caller's buffer is still unchanged at this point.
  if (path.size() + 1 > ofn->nMaxFile) {
    t_dialogError = FNERR_BUFFERTOOSMALL;
    return 0;
  }
  std::copy(path.begin(), path.end(), ofn->lpstrFile);
  ofn->lpstrFile[path.size()] = 0;
  ofn->nFileOffset = static_cast<WORD>(nameStart);
  std::size_t dot = path.find_last_of(L'.');
  // For "/a.b/report.txt" the file offset is 5 and the extension offset 12; 0 means that the name
  // has no dot.
  ofn->nFileExtension = static_cast<WORD>(dot != std::wstring::npos && dot >= nameStart ? dot + 1 : 0);
  return 1;
}

}  // namespace

// Returns the previous responder so that a caller can put it back; null restores the headless one.
// The pointer is not owned and must stay valid while it is set.
Responder* SetResponder(Responder* responder) {
  return g_responder.exchange(responder);
}

Responder& GetResponder() {
  Responder* r = g_responder.load();
  return r ? *r : Headless();
}

bool IsHeadlessResponder() {
  return g_responder.load() == nullptr;
}

// Types with a Cancel button not named here, and unknown types, get IDCANCEL.
int DeclineAnswer(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return IDOK;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    case MB_YESNO:
      return IDNO;
    default:
      return IDCANCEL;
  }
}

// An unknown type allows no answer, so MessageBoxW then falls back to DeclineAnswer.
bool IsAllowedAnswer(UINT type, int answer) {
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return answer == IDOK;
    case MB_OKCANCEL:
      return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE:
      return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL:
      return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO:
      return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL:
      return answer == IDRETRY || answer == IDCANCEL;
    case MB_CANCELTRYCONTINUE:
      return answer == IDCANCEL || answer == IDTRYAGAIN || answer == IDCONTINUE;
  }
  return false;
}

int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  MessageBoxRequest req;
  req.owner = owner;
  req.text = text ? text : L"";
  req.caption = caption ? caption : L"Error";  // the system's caption when none is given
  req.type = type;
  int answer;
  {
    OwnerGuard guard(owner);
    answer = GetResponder().OnMessageBox(req);
  }
  // An answer without a matching button is replaced: IDCANCEL for an MB_YESNO box becomes IDNO.
  return IsAllowedAnswer(type, answer) ? answer : DeclineAnswer(type);
}

BOOL GetOpenFileNameW(OPENFILENAMEW* ofn) { return RunFileDialog(FileDialogKind::Open, ofn); }
BOOL GetSaveFileNameW(OPENFILENAMEW* ofn) { return RunFileDialog(FileDialogKind::Save, ofn); }
DWORD CommDlgExtendedError() { return t_dialogError; }

// folder may be null, in which case only the outcome is reported. The thread's dialog error is
// left untouched.
bool BrowseForFolderW(HWND owner, const wchar_t* title, std::wstring* folder) {
  FileDialogRequest req;
  req.kind = FileDialogKind::Folder;
  req.owner = owner;
  if (title) req.title = title;
  std::wstring path;
  bool ok;
  {
    OwnerGuard guard(owner);
    ok = GetResponder().OnFileDialog(req, &path);
  }
  if (!ok || path.empty()) return false;
  if (folder) *folder = path;
  return true;
}

}  // namespace win
