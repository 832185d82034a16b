// Header change texts and the split of long log texts.
#include "stock/common/change_log.h"

#include "app/elements/element_helpers.h"
#include "platform/htmlayout/htmlayout.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;

namespace change_log {

std::wstring ShownValue(const element& control) {
  if (!control) return {};
  const std::wstring type = control.get_attribute(L"type", L"");
  if (control.tag() == L"input" && (type == L"checkbox" || type == L"radio"))
    return control.get_state(htmlayout::STATE_CHECKED) ? L"是" : L"否";
  if (control.tag() == L"widget" || control.tag() == L"select") return stock_lines::CaptionText(control);
  return ElementValueText(control, L"");
}

void KeepShownValues(const std::vector<element>& controls) {
  for (const element& c : controls)
    if (c) c.set_attribute(L"orig_value", ShownValue(c));
}

bool AppendHeaderChanges(const std::vector<element>& controls, std::wstring& text) {
  bool changed = false;
  for (const element& c : controls) {
    if (!c) continue;
    const std::wstring was = c.get_attribute(L"orig_value", L""), now = ShownValue(c);
    if (was == now) continue;
    text += c.get_attribute(L"ct", L"") + L"从\"" + was + L"\"修改为\"" + now + L"\";  ";
    changed = true;
  }
  return changed;
}

namespace {
bool HighSurrogate(wchar_t c) { return sizeof(wchar_t) == 2 && c >= 0xD800 && c <= 0xDBFF; }
}  // namespace

std::vector<std::wstring> SplitLogText(const std::wstring& text, std::size_t limit) {
  std::vector<std::wstring> out;
  if (limit == 0) limit = 1;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at, chars = 0;
    while (end < text.size() && chars < limit) {
      end += (HighSurrogate(text[end]) && end + 1 < text.size()) ? 2 : 1;
      ++chars;
    }
    std::wstring piece = text.substr(at, end - at);
    if (!out.empty()) piece = L"续" + std::to_wstring(out.size()) + L": " + piece;
    out.push_back(std::move(piece));
    at = end;
  }
  return out;
}

}  // namespace change_log
