#include "app/base/table_text.h"

#include <algorithm>

#include "platform/base/textconv.h"
#include "platform/win/clipboard.h"

using htmlayout::dom::element;

void FormatCellForCopy(std::wstring& text, const wchar_t* dataType) {
  if (text.empty()) return;
  if (dataType && (std::wstring_view(dataType) == L"integer" || std::wstring_view(dataType) == L"float"))
    return;
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    if (c == L'\t' || c == L'\n' || c == L'\r')
      out += L' ';
    else if (c == L'"')
      out += L"\"\"";
    else
      out += c;
  }
  text.swap(out);
}

void CTableTextCollector::VisitCell(const element& cell) {
  std::wstring t = cell.text();
  if (format_) format_(t, cell.get_attribute(L"data_type"));
  text_ += t;
  text_ += L'\t';
}

std::wstring CollectSelectedCellsText(const element& table) {
  CTableTextCollector c;
  if (!table) return {};
  table.select(L"tr[rowdragchecked]", [&](const element& row) {
    if (!c.VisitRow(row)) return false;
    size_t before = c.text().size();
    row.select(L"td[dragchecked]", [&](const element& cell) {
      c.VisitCell(cell);
      return false;
    });
    // only the tab this row added goes; a row without selected cells adds nothing
    if (c.text().size() > before) {
      c.text().pop_back();
      c.text() += L'\n';
    }
    return false;
  });
  if (!c.text().empty()) c.text().pop_back();
  return c.text();
}

std::size_t CountChar(std::wstring_view text, wchar_t c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

bool CopyTextToClipboard(const std::wstring& text) {
  if (!win::OpenClipboard(nullptr)) return false;
  win::EmptyClipboard();
  win::SetClipboardUnicodeText(text);
  win::SetClipboardAnsiText(qv::WideToAnsi(text));
  win::CloseClipboard();
  return true;
}
