#pragma once
// Message boxes and the common file and folder dialogs. Nothing is drawn here:
// every box goes to the installed Responder, which answers for the user. The
// headless default declines every box (the answer of closing it); tests install a
// scripted responder; a display back-end installs one that shows real dialogs.
// While a box runs its owner's top-level window is disabled, as with a modal dialog.
#include <string>
#include <utility>
#include <vector>

#include "platform/win/win.h"

namespace win {

// MessageBox types and results
inline constexpr UINT MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
                      MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_CANCELTRYCONTINUE = 0x6;
inline constexpr UINT MB_ICONERROR = 0x10, MB_ICONHAND = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
                      MB_ICONEXCLAMATION = 0x30, MB_ICONINFORMATION = 0x40, MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_TYPEMASK = 0xF, MB_ICONMASK = 0xF0;
inline constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7,
                     IDTRYAGAIN = 10, IDCONTINUE = 11;

// Common dialog options
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_SHOWHELP = 0x00000010;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

struct OPENFILENAMEW {
  DWORD lStructSize = sizeof(OPENFILENAMEW);
  HWND hwndOwner = nullptr;
  // Pairs of shown text and pattern, each zero-terminated, ended by an empty text.
  const wchar_t* lpstrFilter = nullptr;
  DWORD nFilterIndex = 0;  // 1-based; 0 means the first
  wchar_t* lpstrFile = nullptr;  // in: initial name (may be empty); out: the chosen path
  DWORD nMaxFile = 0;
  const wchar_t* lpstrInitialDir = nullptr;
  const wchar_t* lpstrTitle = nullptr;
  DWORD Flags = 0;
  WORD nFileOffset = 0, nFileExtension = 0;
  const wchar_t* lpstrDefExt = nullptr;  // without the dot
};

struct MessageBoxRequest {
  HWND owner = nullptr;
  std::wstring caption;
  std::wstring text;
  UINT type = 0;
  UINT Buttons() const { return type & MB_TYPEMASK; }
  UINT Icon() const { return type & MB_ICONMASK; }
};

enum class FileDialogKind { Open, Save, Folder };

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  HWND owner = nullptr;
  std::wstring title;
  std::wstring initialDir;
  std::wstring fileName;  // the initial name in the name field
  std::wstring defExt;
  std::vector<std::pair<std::wstring, std::wstring>> filters;  // (shown text, pattern)
  int filterIndex = 1;                                        // 1-based
  DWORD flags = 0;
};

class Responder {
public:
  virtual ~Responder() = default;
  // One of the ID* results the box's buttons allow.
  virtual int OnMessageBox(const MessageBoxRequest& request) = 0;
  // True with the chosen path, false when the user cancels.
  virtual bool OnFileDialog(const FileDialogRequest& request, std::wstring* path) = 0;
};

// Installs a responder (null: the headless default); returns the previous one
// (null when it was the default).
Responder* SetResponder(Responder* responder);
Responder& GetResponder();
// True while the headless default answers: no one sees or uses the windows.
bool IsHeadlessResponder();

// The answer of a box that the user closes without choosing: IDCANCEL where there is
// a cancel button, IDNO for yes/no, IDABORT for abort/retry/ignore, IDOK for OK.
int DeclineAnswer(UINT type);
// True when the box's buttons can give that answer.
bool IsAllowedAnswer(UINT type, int answer);

int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
BOOL GetOpenFileNameW(OPENFILENAMEW* ofn);
BOOL GetSaveFileNameW(OPENFILENAMEW* ofn);
DWORD CommDlgExtendedError();
// The folder chooser; true with the chosen folder.
bool BrowseForFolderW(HWND owner, const wchar_t* title, std::wstring* folder);

}  // namespace win
