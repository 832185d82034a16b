#pragma once
// Columns a user's rights hide: the page's rights loader marks the body with one
// attribute per denied column right, and the style hides the column only on the
// screen. A list that is told them leaves them out of its statements (fill and
// export), so a hidden figure never leaves the server.
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"

namespace ListExport {

// A column right: the body attribute `prefix + right` hides `fields`.
struct ColumnRight {
  const wchar_t* right;
  std::vector<std::wstring> fields;
};

// The fields of the rights whose attribute the list's page body carries.
std::vector<std::wstring> FieldsHiddenByRights(const htmlayout::dom::element& list, const wchar_t* prefix,
                                               const std::vector<ColumnRight>& rights);

// Sets the list's `left_out` to `fields` (none: removes it), before it binds.
void WithholdColumns(htmlayout::dom::element list, const std::vector<std::wstring>& fields);

}  // namespace ListExport
