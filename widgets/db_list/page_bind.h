#pragma once
// Binding a db-list to the first page of a statement from C++.
#include <string>

#include "db/soci/db_error.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

// Binds `list` to the statement `key`, with `value` as its one bound value unless it
// is undefined (the statement then takes none). Gives the list's answer, a map whose
// "code" is not 0 (with its "error") when the statement failed.
inline json::value PageBind(const htmlayout::dom::element& list, const char* key,
                            const json::value& value = json::value()) {
  json::value result;
  if (value.is_undefined())
    list.xcall("page_bind", {json::value(key)}, &result);
  else
    list.xcall("page_bind", {json::value(key), value}, &result);
  return result;
}

// What a list's answer to a bind tells a user, empty when the bind worked: a transport
// failure as "网络错误，请重试" (its own text stays in the logs), any other failure as its
// message, or `fallback` when the answer names none.
inline std::wstring BindFailureText(const json::value& result, const wchar_t* fallback = L"网络错误，请重试") {
  if (!result.is_map() || result.get_item("code").is_undefined()) return std::wstring();
  const int code = result.get_item("code").get(0);
  if (code == 0) return std::wstring();
  if (db::IsTransportFailure(code)) return L"网络错误，请重试";
  const json::value error = result.get_item("error");
  std::wstring text = error.is_string() ? error.get_chars() : std::wstring();
  return text.empty() ? std::wstring(fallback) : text;
}
