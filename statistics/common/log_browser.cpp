/*
 * Stateless helpers between a log page's controls and its list: they turn typed text into bind
 * values, run the bind or the export, and return or show what went wrong.
 */
#include "statistics/common/log_browser.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/win/dialogs.h"
#include "services/list_export/list_export.h"

namespace sta_log {

std::optional<std::wstring> PageBind(const htmlayout::dom::element& list, const char* key,
                                     const std::vector<json::value>& values) {
  if (!list) return std::nullopt;
  std::vector<json::value> argv{json::value(key)};
  argv.insert(argv.end(), values.begin(), values.end());
  json::value result;
  list.xcall("page_bind", argv, &result);
  // Only a map with a nonzero code counts as a failure. Any other result gives nothing, and so
  // does a missing list, so a caller cannot tell that case from success.
  if (result.is_map() && !result.get_item("code").is_undefined() && result.get_item("code").get(0) != 0)
    return result.get_item("error").to_string();
  return std::nullopt;
}

void SayUnowned(const wchar_t* text) {
  win::MessageBoxW(nullptr, text, L"雀洛管理系统", win::MB_OK | win::MB_ICONINFORMATION);
}

std::string Day(const std::wstring& text) {
  const std::optional<std::string> t = ParseFilterDateTime(Trim(text));
  // The first ten characters of the parsed form are the day: "2024-03-05 10:20:00" gives
  // "2024-03-05".
  return t ? t->substr(0, 10) : std::string();
}

std::string ContainsPattern(const std::wstring& text) {
  return "%" + EscapeLikeBackslash(qv::WideToUtf8(text)) + "%";
}

void ResetToToday(const CtrlWindow& w, const char* dateBegin, const char* timeBegin, const char* dateEnd,
                  const char* timeEnd) {
  SetCtrlText(w, dateBegin, GetDateText(0));
  SetCtrlText(w, dateEnd, GetDateText(0));
  SetCtrlText(w, timeBegin, L"00:00:00");
  SetCtrlText(w, timeEnd, L"23:59:59");
}

void ExportList(const htmlayout::dom::element& list, win::HWND owner) {
  if (!list) return;
  try {
    ListExport::ExportListData(list, owner, {}, {});
  } catch (const std::exception&) {
    // The exception's own text is dropped; the owner sees the same message for each standard
    // exception.
    ShowMessage(false, L"网络错误，请重试", owner);
  }
}

}  // namespace sta_log
