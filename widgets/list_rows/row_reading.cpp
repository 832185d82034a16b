#include "widgets/list_rows/row_reading.h"

#include <algorithm>

#include "platform/htmlayout/events.h"

namespace list_rows {

using htmlayout::dom::element;

element EventRow(void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  if (!p || !p->he || p->he.tag() != L"tr") return element();
  return p->he;
}

int FixedRows(const element& table) { return std::max(0, table.get_attribute_int(L"fixedrows", 0)); }

int RowId(const element& row) { return row ? row.get_attribute_int(L"rec_id", 0) : 0; }

std::wstring DoubledBackslashes(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    out.push_back(c);
    if (c == L'\\') out.push_back(c);
  }
  return out;
}

std::vector<element> SelectedRows(const element& list) {
  std::vector<element> out;
  if (!list) return out;
  const int fixed = FixedRows(list);
  for (unsigned i = 0; i < list.children_count(); ++i) {
    const element row = list.child(i);
    if (static_cast<int>(i) < fixed || row.tag() != L"tr") continue;
    if (row.get_state(htmlayout::STATE_CHECKED) || row.get_attribute_int(L"check", 0) == 1) out.push_back(row);
  }
  return out;
}

}  // namespace list_rows
