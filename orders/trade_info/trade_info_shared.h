#pragma once
// What the order edit window's source files share: reading and writing the cells of
// a goods row and the amount fields as decimals, and the settings read once.
#include <string>

#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "platform/htmlayout/dom.h"

namespace trade_info {

inline constexpr wchar_t kTradeInfoCaption[] = L"雀洛管理系统";

// The element of a row that shows `field`: the cell itself or the control in it.
htmlayout::dom::element RowCell(const htmlayout::dom::element& row, const wchar_t* field);
// The cell's text (an input's value, else the cell's text); `def` when empty.
std::wstring RowField(const htmlayout::dom::element& row, const wchar_t* field, const wchar_t* def);
// The cell read as a decimal; a text that is no number counts as 0.
decimal RowDecimal(const htmlayout::dom::element& row, const wchar_t* field, const wchar_t* def);
void SetRowField(const htmlayout::dom::element& row, const wchar_t* field, const std::wstring& text);
decimal CtrlDecimal(const CtrlWindow& w, const char* selector, const wchar_t* def);
// Enables or disables by attribute and state alike.
void EnableElement(const htmlayout::dom::element& e, bool on);
// The `val` of a region dropdown's current option; 0 without one.
int CurrentOptionVal(const htmlayout::dom::element& dropdown);
std::wstring DropdownCaption(const htmlayout::dom::element& dropdown);
// trade_bModifySellPriceAndDiscount as the line adders read it: once per process.
int ModifyPriceSettingForAdds();

}  // namespace trade_info
