#pragma once
// What the new-return window's files share: its messages and the cells of a goods row.
#include <string>

#include "db/decimal.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace sellback_new {

inline constexpr wchar_t kCaption[] = L"雀洛管理系统";
inline constexpr wchar_t kNetworkError[] = L"网络错误，请重试";

void Tell(win::HWND owner, const std::wstring& text);
bool Ask(win::HWND owner, const std::wstring& text);

// The caption a drop-down shows.
std::wstring CaptionOf(const htmlayout::dom::element& dropdown);
// The current option's `val` of a region drop-down; 0 without one.
int RegionValue(const htmlayout::dom::element& dropdown);

// The cell or edit of a goods row showing `field`.
htmlayout::dom::element Cell(const htmlayout::dom::element& row, const wchar_t* field);
std::wstring CellText(const htmlayout::dom::element& row, const wchar_t* field);
void SetCellText(const htmlayout::dom::element& row, const wchar_t* field, const std::wstring& text);
// The same for the cell itself.
std::wstring CellText(const htmlayout::dom::element& cell);
void SetCellText(const htmlayout::dom::element& cell, const std::wstring& text);
// A cell's number; an empty cell or one that is no number counts as 0.
decimal CellNumber(const htmlayout::dom::element& row, const wchar_t* field);
// A text's number, 0 for an empty text or one that is no number.
decimal NumberOf(const std::wstring& text);

}  // namespace sellback_new
