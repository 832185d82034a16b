#include "services/list_export/withheld_columns.h"

namespace ListExport {

using htmlayout::dom::element;

std::vector<std::wstring> FieldsHiddenByRights(const element& list, const wchar_t* prefix,
                                               const std::vector<ColumnRight>& rights) {
  std::vector<std::wstring> out;
  const element body = list && prefix ? list.root().find_first(L"body") : element();
  if (!body) return out;
  for (const ColumnRight& r : rights)
    if (body.has_attribute((std::wstring(prefix) + r.right).c_str()))
      out.insert(out.end(), r.fields.begin(), r.fields.end());
  return out;
}

void WithholdColumns(element list, const std::vector<std::wstring>& fields) {
  if (!list) return;
  std::wstring text;
  for (const std::wstring& f : fields) text += (text.empty() ? L"" : L",") + f;
  if (text.empty())
    list.remove_attribute(L"left_out");
  else
    list.set_attribute(L"left_out", text.c_str());
}

}  // namespace ListExport
