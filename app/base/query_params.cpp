#include "app/base/query_params.h"

#include <cstdio>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"

using htmlayout::dom::element;

std::wstring QueryParamValueText(const json::value& v) {
  switch (v.type()) {
    case json::T_UNDEFINED:
    case json::T_NULL:
      return {};
    case json::T_BOOL:
      return v.get(false) ? L"1" : L"0";
    case json::T_ARRAY: {
      std::wstring lit = v.to_string(json::CVT_JSON_LITERAL);
      if (lit.size() <= 2) return {};
      return lit.substr(1, lit.size() - 2);
    }
    default:
      return v.to_string(json::CVT_SIMPLE);
  }
}

std::wstring QueryParamItem(std::wstring_view name, std::wstring_view value) {
  wchar_t len[32];
  std::wstring out;
  std::swprintf(len, 32, L"%.2d", static_cast<int>(qv::Utf16Length(name)));
  out += len;
  out += L'-';
  out += name;
  out += L':';
  std::swprintf(len, 32, L"%.4d", static_cast<int>(qv::Utf16Length(value)));
  out += len;
  out += L'-';
  out += value;
  return out;
}

std::wstring CollectQueryParams(const element& root) {
  std::wstring out;
  if (!root) return out;
  root.select(L"[qp]", [&](const element& e) {
    std::wstring name = e.get_attribute(L"qp", L"");
    if (name.empty()) return false;
    std::wstring value = QueryParamValueText(GetElementValue(e));
    std::wstring def;
    if (const wchar_t* d = e.get_attribute(L"defval"))
      def = d;
    else if (e.get_ctl_type() == htmlayout::CTL_DATE)
      def = L"0000-00-00";
    else if (e.get_ctl_type() == htmlayout::CTL_TIME)
      def = L"00:00:00";
    if (value == def && !e.has_attribute(L"send_qp")) return false;
    if (!out.empty()) out += L';';
    out += QueryParamItem(name, value);
    return false;
  });
  return out;
}
