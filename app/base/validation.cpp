#include "app/base/validation.h"

#include <string>

#include "db/decimal.h"
#include "platform/htmlayout/value.h"
#include "platform/win/dialogs.h"

using htmlayout::dom::element;

bool IsValueInRange(std::wstring_view valueText, std::wstring_view range) {
  const std::wstring text(valueText);
  if (!decimal::IsDecimal(text)) return false;
  decimal value(text);
  // "NaN" parses but is no number to compare
  if (!value.IsFinite()) return false;
  size_t tilde = range.find(L'~');
  if (tilde == std::wstring_view::npos) return false;
  const std::wstring lo(range.substr(0, tilde)), hi(range.substr(tilde + 1));
  if (decimal::IsDecimal(lo)) {
    decimal d(lo);
    if (d.IsFinite() && value < d) return false;
  }
  if (decimal::IsDecimal(hi)) {
    decimal d(hi);
    if (d.IsFinite() && value > d) return false;
  }
  return true;
}

bool ValidateInputsUnder(win::HWND owner, const element& root, const wchar_t* containerSelector) {
  if (!root) return false;
  element container = root;
  if (containerSelector && *containerSelector) {
    container = root.find_first(containerSelector);
    if (!container) return false;
  }
  element failed;
  container.select(L"[v_tip]", [&](const element& e) {
    if (e.find_nearest_parent(L".temp")) return false;
    if (e.get_state(htmlayout::STATE_READONLY | htmlayout::STATE_DISABLED)) return false;
    const wchar_t* range = e.get_attribute(L"v_range");
    if (!range) return false;
    if (IsValueInRange(e.get_value().to_string(json::CVT_SIMPLE), range)) return false;
    failed = e;
    return true;
  });
  if (!failed) return true;
  std::wstring tip = failed.get_attribute(L"v_tip", L"");
  win::MessageBoxW(owner, tip.c_str(), kProductCaption, win::MB_OK);
  if (owner) win::SetFocus(owner);
  failed.set_focus();
  failed.set_state(htmlayout::STATE_FOCUS);
  return false;
}
