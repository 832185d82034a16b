#pragma once
// The text-style part of the template designers' toolbars: the font-size list and the
// B / U / I buttons, read from and written to the styles a designer element declares
// itself (never inherited ones, which would be saved as the element's own).
#include "app/elements/element_helpers.h"

// Shows the element's declared font size and bold, underline and italic.
void ShowDeclaredTextStyle(const CtrlWindow& w, const htmlayout::dom::element& el);
// The style a toolbar control stands for with its current state: "#sel_font_size" gives
// font-size ("pt12" -> "12pt"), "#btn_bold" font-weight, "#btn_underline"
// text-decoration, "#btn_italic" font-style (a null value when unchecked). False for
// another control or a font size without a number.
bool ToolbarTextStyle(const CtrlWindow& w, const char* control, const wchar_t** name, std::wstring* value,
                      bool* clear);
