#include "widgets/pickers/picker_common.h"

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/dti/dti_backend.h"
#include "db/soci/db_error.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

using htmlayout::dom::element;

namespace goods_pick {

namespace {
constexpr wchar_t kCaption[] = L"雀洛管理系统";

bool IsDataRow(const element& list, const element& row) {
  if (row.tag() != L"tr" || row.parent() != list) return false;
  if (static_cast<int>(row.index()) < list.get_attribute_int(L"fixedrows", 0)) return false;
  const std::wstring cls = row.get_attribute(L"class", L"");
  return cls.find(L"header") == std::wstring::npos;
}
}  // namespace

void Say(win::HWND owner, const std::wstring& text) { ShowMessage(false, text, owner); }

void RaiseOnFormFailure(const json::value& answer) {
  change_outcome::RaiseOnFormFailure(answer);
}

bool Ask(win::HWND owner, const std::wstring& text) { return AskYesNo(kCaption, owner, text); }

element OptionOf(const element& control, int value) {
  if (!control) return {};
  return control.find_first(L"option[value=\"" + std::to_wstring(value) + L"\"]");
}

std::vector<int> TreeIds(const element& option) {
  std::vector<int> ids;
  if (!option) return ids;
  ids.push_back(option.get_attribute_int(L"value", 0));
  for (const element& o : option.select_all(L"option")) ids.push_back(o.get_attribute_int(L"value", 0));
  return ids;
}

std::string TypedLikePattern(const std::wstring& text) {
  std::wstring pattern = MakeLikePattern(text);
  std::wstring out;
  for (wchar_t c : pattern) {
    if (c == L'\\') out += L'\\';
    out += c;
  }
  return qv::WideToUtf8(out);
}

std::vector<element> DataRows(const element& list) {
  std::vector<element> rows;
  if (!list) return rows;
  for (unsigned i = 0; i < list.children_count(); ++i) {
    element row = list.child(i);
    if (IsDataRow(list, row)) rows.push_back(row);
  }
  return rows;
}

std::vector<element> CheckedRows(const element& list) {
  std::vector<element> rows;
  for (const element& row : DataRows(list)) {
    if (row.get_state(htmlayout::STATE_CHECKED) || row.get_attribute(L"check", L"") == std::wstring(L"1"))
      rows.push_back(row);
  }
  return rows;
}

int RowId(const element& row) { return row ? row.get_attribute_int(L"rec_id", 0) : 0; }

bool HasRow(const element& list, int id) {
  for (const element& row : DataRows(list))
    if (RowId(row) == id) return true;
  return false;
}

element TemplateRow(const element& list) {
  const wchar_t* sel = list ? list.get_attribute(L"row_template") : nullptr;
  return sel ? list.root().find_first(sel) : element();
}

element AppendTemplateRow(const element& list, element templ) {
  if (!templ) templ = TemplateRow(list);
  if (!templ) return {};
  element row = templ.clone();
  list.append(row);
  if (list.has_attribute(L"checkable")) row.set_attribute(L"check", L"0");
  return row;
}

void RemoveCheckedRows(win::HWND owner, const element& list) {
  const std::vector<element> rows = CheckedRows(list);
  if (rows.empty()) {
    Say(owner, L"请选择要删除的货品");
    return;
  }
  if (!Ask(owner, L"确定从列表中删除?")) return;
  for (const element& row : rows) row.destroy();
  list.update();
}

}  // namespace goods_pick
