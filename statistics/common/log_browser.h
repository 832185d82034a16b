#pragma once
// What the log browsers of 日志管理 share: binding a page of the list, the refusals
// shown without an owner, calendar days read from the date fields, and the typed
// keyword as a LIKE pattern whose % and _ stay wildcards.
#include <optional>
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "platform/win/win.h"

class CtrlWindow;

namespace sta_log {

// page_bind of the key with the values; the list's error text when it reported a
// failed bind, else nothing.
std::optional<std::wstring> PageBind(const htmlayout::dom::element& list, const char* key,
                                     const std::vector<json::value>& values = {});
// A message box of the filter's refusals, which have no owner window.
void SayUnowned(const wchar_t* text);
// The calendar day "YYYY-MM-DD" of a date field's text; empty for anything else.
std::string Day(const std::wstring& text);
// "%" + text + "%" for a bound LIKE: the user's % and _ keep their meaning, a
// backslash is only a backslash.
std::string ContainsPattern(const std::wstring& text);
// Both date fields today, the times "00:00:00" and "23:59:59": a report's reset period.
void ResetToToday(const CtrlWindow& w, const char* dateBegin, const char* timeBegin, const char* dateEnd,
                  const char* timeEnd);
// Exports the list as every report does; a failure is told to the owner.
void ExportList(const htmlayout::dom::element& list, win::HWND owner);

}  // namespace sta_log
