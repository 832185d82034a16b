#pragma once
// What the stock-in editor's source files share: the cells of a line, the product
// caption and the texts of the page's drop-downs.
#include <string>

#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/dom.h"

namespace stock_in {

inline constexpr wchar_t kCaption[] = L"雀洛管理系统";

void Tell(win::HWND owner, const std::wstring& text);
bool Ask(win::HWND owner, const std::wstring& text);

// The element of a line that shows `field` (the cell or the control in it); fields
// compare without regard to case, as binding does.
htmlayout::dom::element Cell(const htmlayout::dom::element& row, const wchar_t* field);
// The cell's text, trimmed; `def` when empty.
std::wstring CellText(const htmlayout::dom::element& row, const wchar_t* field, const wchar_t* def);
decimal CellDecimal(const htmlayout::dom::element& row, const wchar_t* field, const wchar_t* def);
void SetCell(const htmlayout::dom::element& row, const wchar_t* field, const std::wstring& text);
// A line's own control found by id (its position controls and money edit).
htmlayout::dom::element LineControl(const htmlayout::dom::element& row, const wchar_t* id);
void Enable(const htmlayout::dom::element& e, bool on);
std::wstring CaptionText(const htmlayout::dom::element& dropdown);
void SetCaptionText(const htmlayout::dom::element& dropdown, const std::wstring& text);
// Shows the position in a line's dropdown: its option chosen, added when the SKU's
// positions do not list it (the temporary position, a position picked elsewhere).
void ShowPosition(const htmlayout::dom::element& select, int positionsId, const std::wstring& name);
// An integer count: "3", "3.0000"; anything else counts as 0.
int WholeCount(const std::wstring& text);

}  // namespace stock_in
