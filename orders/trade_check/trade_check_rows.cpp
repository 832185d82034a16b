/*
 * Turns row and view attributes into checked integers and offers small lookups over elements and
 * result sets. Bad input gives a neutral value (0, false, or the row's size) rather than an
 * exception of its own.
 */
#include "orders/trade_check/trade_check_rows.h"

#include <cwchar>
#include <strings.h>

#include "db/soci/soci_adapter.h"
#include "orders/common/trade_batch_frame.h"

using htmlayout::dom::element;

namespace trade_check {

int IntAttr(const element& e, std::wstring_view name) {
  if (!e) return 0;
  const wchar_t* text = e.get_attribute(name);
  if (!text || !*text) return 0;
  wchar_t* end = nullptr;
  const long v = std::wcstol(text, &end, 10);
  // The whole text must be a number in range: 12 gives 12, while 12a and 3000000000 both give 0.
  if (*end || v > 2147483647L || v < -2147483647L) return 0;
  return static_cast<int>(v);
}

bool HasDataRow(const element& view) { return view && view.find_first(L"tr:not(.header)"); }

std::vector<element> SelectedRows(const element& list) { return TradeBatch::CheckedRows(list); }

void RecIdCollector::operator()(const element& e) {
  const int id = IntAttr(e, L"rec_id");
  if (id > 0) ids.push_back(id);
}

const std::vector<int>& RecIdCollector::Select(const element& root, std::wstring_view selector) {
  if (root)
    for (const element& e : root.select_all(selector)) (*this)(e);
  // Ids add up over several calls on one collector; use a new one for a fresh list.
  return ids;
}

// A map is read as an error report; any other answer that is not a bool counts as success.
bool ListCallSucceeded(const json::value& ret) { return ret.is_bool() ? ret.get(false) : !ret.is_map(); }

std::size_t ColumnIndex(const soci::row& r, std::string_view name) {
  for (std::size_t i = 0; i < r.size(); ++i) {
    const std::string& n = r.get_properties(i).get_name();
    // Lengths are compared first because a string_view need not end in a null character, so the
    // comparison must be bounded.
    if (n.size() == name.size() && strncasecmp(n.c_str(), name.data(), n.size()) == 0) return i;
  }
  return r.size();
}

}  // namespace trade_check
