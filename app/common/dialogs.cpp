#include "app/common/dialogs.h"

#include <cstdio>
#include <cwctype>

#include "app/core/handler_guard.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/win/dialogs.h"

namespace {

constexpr wchar_t kDialogCaption[] = L"雀洛管理系统";
constexpr int kPathBuffer = 260;

// Filter lists hold zero characters, so they are built with explicit lengths.
std::wstring Filter(std::initializer_list<std::wstring_view> parts) {
  std::wstring f;
  for (auto p : parts) {
    f.append(p);
    f.push_back(L'\0');
  }
  f.push_back(L'\0');
  return f;
}

bool SameNoCase(const wchar_t* a, std::wstring_view b) {
  std::wstring_view s(a);
  if (s.size() != b.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (std::towlower(s[i]) != std::towlower(b[i])) return false;
  return true;
}

std::wstring SaveFilter(const wchar_t* pattern) {
  if (pattern) {
    if (SameNoCase(pattern, L"*.xls")) return Filter({L"Excel Files(*.xls)", L"*.xls"});
    // Exports are written as .xlsx; the workbook also opens as CSV or HTML by extension.
    if (SameNoCase(pattern, L"*.xlsx"))
      return Filter({L"Excel Files(*.xlsx)", L"*.xlsx", L"CSV Files(*.csv)", L"*.csv", L"HTML Files(*.html)",
                     L"*.html"});
    if (SameNoCase(pattern, L"*.csv")) return Filter({L"CSV Files(*.csv)", L"*.csv"});
    if (SameNoCase(pattern, L"*.html")) return Filter({L"HTML Files(*.html)", L"*.html"});
    if (SameNoCase(pattern, L"*.wlt")) return Filter({L"*.wlt", L"*.wlt"});
  }
  return Filter({L"All Files(*.*)", L"*.*", L"Excel Files(*.xls)", L"*.xls", L"CSV Files(*.csv)", L"*.csv",
                 L"HTML Files(*.html)", L"*.html"});
}

void FocusBack(win::HWND owner) {
  if (owner && win::IsWindow(owner)) win::SetFocus(owner);
}

}  // namespace

std::wstring ChooseFileToOpen(const wchar_t* initialDir, const wchar_t* filter, win::HWND owner,
                              const wchar_t* defExt) {
  wchar_t file[kPathBuffer] = L"";
  win::OPENFILENAMEW ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = file;
  ofn.nMaxFile = kPathBuffer;
  ofn.lpstrInitialDir = initialDir;
  ofn.lpstrDefExt = defExt;
  ofn.Flags = win::OFN_EXPLORER | win::OFN_FILEMUSTEXIST | win::OFN_PATHMUSTEXIST;
  return win::GetOpenFileNameW(&ofn) ? std::wstring(file) : std::wstring();
}

std::wstring ChooseFileToSave(const wchar_t* pattern, win::HWND owner, const wchar_t* defExt) {
  std::wstring filter = SaveFilter(pattern);
  wchar_t file[kPathBuffer] = L"";
  win::OPENFILENAMEW ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = file;
  ofn.nMaxFile = kPathBuffer;
  ofn.lpstrDefExt = defExt;
  ofn.Flags = win::OFN_OVERWRITEPROMPT | win::OFN_SHOWHELP;
  return win::GetSaveFileNameW(&ofn) ? std::wstring(file) : std::wstring();
}

void ShowMessage(bool warning, const std::wstring& text, win::HWND owner) {
  win::MessageBoxW(owner, text.c_str(), kDialogCaption, win::MB_OK | (warning ? win::MB_ICONWARNING : 0));
  FocusBack(owner);
}

namespace {

// A statement the server refused (a key, a procedure's own error, its database gone) is
// told in the server's words; a connection that failed on its way, and what the client
// or SOCI raised itself (a usage error, an unreadable reply), as the network's.
std::wstring HandlerDbFailureText(const soci::soci_error& err, const std::string& message) {
  const auto* coded = dynamic_cast<const db::DbError*>(&err);
  const int code = coded ? coded->code() : db::kErrNone;
  // 5 and 20 are the client's redirect refusals; 21..41 its session, transport, reply
  // and usage failures.
  const bool clientOwn = code == db::kErrNone || code == db::kErrNoBackendName || code == 5 ||
                         code == db::kErrAlreadyConnected || code == 20 ||
                         (code >= db::kErrNotConnected && code <= db::kErrUsage);
  if (clientOwn || message.empty()) return L"网络错误，请重试";
  return qv::Utf8ToWide(message);
}

}  // namespace

void ReportHandlerFailure(win::HWND owner, const char* where, const std::exception_ptr& e) noexcept {
  try {
    std::string logged = "unknown exception";
    std::wstring told = L"执行发生异常!";
    bool tell = true;
    try {
      std::rethrow_exception(e);
    } catch (const soci::soci_error& err) {
      logged = db::ErrorMessage(err);
      told = HandlerDbFailureText(err, logged);
      // A dropped session stays dropped until someone reconnects it; reconnecting
      // tells its own failure, so the box would say it twice.
      if (db::IsConnectionLost(db::ErrorCode(err))) tell = ReconnectDb();
    } catch (const std::exception& err) {
      logged = err.what();
    } catch (...) {
    }
    std::fprintf(stderr, "quorvane: %s handler failed: %s\n", where ? where : "", logged.c_str());
    if (tell) ShowMessage(true, told, owner && win::IsWindow(owner) ? owner : nullptr);
  } catch (...) {
    // Nothing more can be told: the handler's failure is not to end the program.
  }
}

void ShowMessageA(bool warning, const std::string& text, win::HWND owner) {
  ShowMessage(warning, qv::AnsiToWide(text), owner);
}

bool AskYesNo(const wchar_t* caption, win::HWND owner, const std::wstring& text) {
  int answer = win::MessageBoxW(owner, text.c_str(), caption ? caption : L"提示",
                                win::MB_YESNO | win::MB_ICONINFORMATION);
  FocusBack(owner);
  return answer == win::IDYES;
}

SaveTold TellSaveOutcome(const db::GuardedResult& r, const std::wstring& done, const std::wstring& notSaved,
                         const std::wstring& failed, const std::function<void(const std::wstring&)>& tell) {
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      if (r.readBack)
        tell(kLostReplyStored + (done.empty() ? std::wstring(L"保存成功") : done));
      else if (!done.empty())
        tell(done);
      return SaveTold::kSaved;
    case db::GuardedOutcome::kFailed:
      if (r.readBack) {
        tell(notSaved);
        return SaveTold::kNotSaved;
      }
      if (!r.reconnectFailed) tell(failed.empty() ? qv::Utf8ToWide(r.message) : failed);
      return SaveTold::kFailed;
    default:
      if (!r.reconnectFailed) tell(kOutcomeNotKnown);
      return SaveTold::kUnknown;
  }
}
