#pragma once
// Text of table cells for the clipboard: cells joined by tabs, rows by line feeds.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/htmlayout/dom.h"

// Changes a cell's text in place for copying; dataType is the cell's "data_type" or null.
using CellFormatFn = void (*)(std::wstring& text, const wchar_t* dataType);

// Numbers and empty texts stay; elsewhere tabs and line breaks become blanks and
// double quotes are doubled, so the text pastes as one cell.
void FormatCellForCopy(std::wstring& text, const wchar_t* dataType);

class CTableTextCollector {
 public:
  explicit CTableTextCollector(CellFormatFn format = FormatCellForCopy) : format_(format) {}
  // False for a row that is skipped (not visible).
  bool VisitRow(const htmlayout::dom::element& row) const { return row.is_visible(); }
  // Appends the formatted cell text and a tab.
  void VisitCell(const htmlayout::dom::element& cell);
  std::wstring& text() { return text_; }

 private:
  CellFormatFn format_;
  std::wstring text_;
};

// The selected cells ("td[dragchecked]") of the visible selected rows
// ("tr[rowdragchecked]") of the table, without a final line feed.
std::wstring CollectSelectedCellsText(const htmlayout::dom::element& table);

std::size_t CountChar(std::wstring_view text, wchar_t c);

// Puts the text on the clipboard as Unicode and in the system code page; false when
// the clipboard cannot be opened.
bool CopyTextToClipboard(const std::wstring& text);
