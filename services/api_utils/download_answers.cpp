/*
 * Turns a pushed download answer into the line to show. Both public functions test the type first
 * and then read members through helpers that replace a missing or wrongly typed value by 0 or an
 * empty text.
 */
#include "services/api_utils/download_answers.h"

namespace ApiUtils {

namespace {

// The map test comes before the member is read. The type must be an integer: the text "7" does not
// match 7.
bool HasType(const json::value& message, int type) {
  if (!message.is_map()) return false;
  const json::value t = message.get_item("type");
  return t.is_int32() && t.get(0) == type;
}

int CountMember(const json::value& message, const char* name) {
  const json::value v = message.get_item(name);
  return v.is_int32() ? v.get(0) : 0;
}

std::wstring TextMember(const json::value& message, const char* name) {
  const json::value v = message.get_item(name);
  return v.is_string() ? v.get(L"") : std::wstring();
}

}  // namespace

std::optional<std::wstring> OrderDownloadAnswerLine(const json::value& message) {
  if (!HasType(message, kOrderDownloadAnswer)) return std::nullopt;
  const std::wstring msg = TextMember(message, "msg");
  if (!msg.empty()) return msg;
  // With new = 3 and no "chg" the line reads 新增3个，修改0个.
  return L"订单下载完成：新增" + std::to_wstring(CountMember(message, "new")) + L"个，修改" +
         std::to_wstring(CountMember(message, "chg")) + L"个";
}

std::optional<std::wstring> GoodsDownloadAnswerLine(const json::value& message) {
  if (!HasType(message, kGoodsDownloadAnswer)) return std::nullopt;
  // An "error" that is not text, such as a number, counts as none and leads to the success line.
  const std::wstring error = TextMember(message, "error");
  if (!error.empty()) return L"货品下载失败，错误原因： " + error;
  return L"货品下载成功：共下载 " + std::to_wstring(CountMember(message, "total")) + L" 个货品";
}

}  // namespace ApiUtils
