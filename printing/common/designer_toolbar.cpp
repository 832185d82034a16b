/*
 * Translates between an element's declared text style and the toolbar controls, in one direction
 * per function. Neither changes the element: the second hands back a property, a value and a clear
 * flag for the caller to apply.
 */
#include "printing/common/designer_toolbar.h"

#include <cstring>
#include <string>

#include "services/bill_template/bill_render.h"

void ShowDeclaredTextStyle(const CtrlWindow& w, const htmlayout::dom::element& el) {
  const std::wstring size = el.get_declared_style(L"font-size");
  bool isDefault = false;
  if (htmlayout::dom::element sel = FindCtrl(w, "#sel_font_size"))
    sel.set_value(json::value(FontSizeToOptionValue(size.empty() ? nullptr : size.c_str(), &isDefault)));
  // A button shows as pressed when the element declares the property at all, whatever its value.
  SetCtrlBool(w, "#btn_bold", !el.get_declared_style(L"font-weight").empty());
  SetCtrlBool(w, "#btn_underline", !el.get_declared_style(L"text-decoration").empty());
  SetCtrlBool(w, "#btn_italic", !el.get_declared_style(L"font-style").empty());
}

bool ToolbarTextStyle(const CtrlWindow& w, const char* control, const wchar_t** name, std::wstring* value,
                      bool* clear) {
  *clear = false;
  if (std::strcmp(control, "#sel_font_size") == 0) {
    const std::wstring v = GetCtrlText(w, "#sel_font_size");
    // Two letters precede the number, so "pt12" becomes "12pt" and anything under three characters
    // holds no number.
    if (v.size() < 3) return false;
    *name = L"font-size";
    *value = v.substr(2) + L"pt";
    return true;
  }
  static const struct {
    const char* control;
    const wchar_t* name;
    const wchar_t* value;
  } kButtons[] = {{"#btn_bold", L"font-weight", L"bold"},
                  {"#btn_underline", L"text-decoration", L"underline"},
                  {"#btn_italic", L"font-style", L"italic"}};
  // The value is filled in even for an unchecked button, so callers must look at clear first.
  for (const auto& b : kButtons) {
    if (std::strcmp(control, b.control) != 0) continue;
    *name = b.name;
    *value = b.value;
    *clear = !GetCtrlBool(w, b.control);
    return true;
  }
  return false;
}
