#include "goods/goods_detail/goods_detail_tabs.h"

#include <cstdio>
#include <cwchar>

#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

using htmlayout::dom::element;

namespace goods_detail {

element CheckedRow(const element& list) {
  return list ? list.find_first(L":root > tr:checked") : element();
}

std::vector<element> CheckedRowsOf(const element& list) {
  std::vector<element> rows;
  if (!list) return rows;
  for (const element& r : list.select_all(L":root > tr:checked, :root > tr[check=1]"))
    if (r.get_attribute(L"rec_id")) rows.push_back(r);
  return rows;
}

std::wstring CellText(const element& row, const wchar_t* field) {
  const element cell = row ? row.find_first(std::wstring(L"td[field='") + field + L"']") : element();
  return cell ? Trim(cell.text()) : std::wstring();
}

int RecId(const element& row) { return row ? row.get_attribute_int(L"rec_id", 0) : 0; }

void BindList(const element& list, const char* key, const std::vector<json::value>& values) {
  if (!list) return;
  std::vector<json::value> argv{json::value(key)};
  argv.insert(argv.end(), values.begin(), values.end());
  list.xcall("bind", argv);
}

void RefreshList(const element& list) {
  if (list) list.xcall("refresh", {});
}

std::wstring ShortDecimalText(const std::wstring& text) {
  const std::wstring t = Trim(text);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", t.empty() ? 0.0 : std::wcstod(t.c_str(), nullptr));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return qv::Utf8ToWide(s);
}

}  // namespace goods_detail
