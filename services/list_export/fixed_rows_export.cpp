/*
 * Exports a table already shown on the page, whose first `fixedrows` rows are headings, to a file
 * the user chooses. Export does all the work; the public functions only select how HTML is
 * treated. It asks for columns and path, opens the writer, copies the cell texts and only then
 * writes them under a progress window, because the worker must not touch the page. At startup
 * InstallListExport registers the general form as the export function for callers elsewhere.
 */
#include <map>
#include <vector>

#include "app/common/dialogs.h"
#include "app/entry/startup_steps.h"
#include "platform/win/shell.h"
#include "services/list_export/export_field_window.h"
#include "services/list_export/file_writers.h"
#include "services/list_export/list_export.h"
#include "services/list_export/row_cell.h"

namespace ListExport {

namespace {

using htmlayout::dom::element;

constexpr wchar_t kNoData[] = L"导出的列表不存在数据";

// Only direct children count, so the rows of a table nested inside a cell are not mistaken for
// data.
std::vector<element> Rows(const element& table) {
  std::vector<element> rows;
  for (unsigned i = 0; i < table.children_count(); ++i) {
    element r = table.child(i);
    if (r.tag() == L"tr") rows.push_back(r);
  }
  return rows;
}

// Hidden cells are kept, so an index here means the same column in the header and in the data
// rows.
std::vector<element> Cells(const element& row) {
  std::vector<element> cells;
  for (unsigned i = 0; i < row.children_count(); ++i) {
    element c = row.child(i);
    if (c.tag() == L"td" || c.tag() == L"th") cells.push_back(c);
  }
  return cells;
}

// The mark is read from the data cell itself, not from the header, and must match exactly. It only
// requests a number: a text that does not parse is still written as text.
bool IsNumberCell(const element& cell) {
  const std::wstring type = cell.get_attribute(L"data_type", L"");
  // Lists mark their integer columns "integer".
  return type == L"int" || type == L"integer" || type == L"float" || type == L"money" || type == L"number";
}

// Html merely presets that kind and the user may change it; NoHtml refuses HTML; Any presets a
// workbook and refuses nothing.
enum class Offer { Any, Html, NoHtml };

constexpr wchar_t kNoHtml[] = L"暂不支持导出HTML格式！";

// False covers no table, no data, a cancelled dialog, a refused kind and a failed write alike.
// True means the finished file is in place, also when the user declines to open it.
bool Export(const element& table, win::HWND owner, const std::wstring& title, const ExportRowCallback& callback,
            Offer offer) {
  if (!table) return false;
  const std::vector<element> rows = Rows(table);
  const int fixed = std::max(0, table.get_attribute_int(L"fixedrows", 0));
  // With `fixedrows` 2, two rows mean no data; a third row is the first data row, and the captions
  // come from rows[1], the last fixed one.
  if (fixed == 0 || rows.size() <= static_cast<std::size_t>(fixed)) {
    ShowMessage(true, kNoData, owner);
    return false;
  }
  const element header = rows[fixed - 1];
  ExportFieldChoice choice;
  choice.kind = offer == Offer::Html ? FileKind::Html : FileKind::Xlsx;
  for (const element& h : Cells(header)) {
    std::wstring caption = h.text();
    // Without an `hf` mark the caption doubles as the field name. Hidden columns are offered too,
    // but start unticked.
    choice.columns.push_back(ExportColumn{h.get_attribute(L"hf", caption), caption, !h.has_attribute(L"hidden")});
  }
  if (!ChooseExportFields(owner, &choice)) return false;
  if (choice.kind == FileKind::Html && offer == Offer::NoHtml) {
    ShowMessage(true, kNoHtml, owner);
    return false;
  }
  // The chosen columns, each found again among the header cells by its field name
  // (any character may occur in it, so the selector value is quoted).
  std::vector<ExportColumn> columns;
  std::vector<int> cellOf;
  {
    const std::vector<element> cells = Cells(header);
    for (std::size_t i = 0; i < choice.columns.size(); ++i) {
      const ExportColumn& c = choice.columns[i];
      if (!c.checked) continue;
      // The offered columns were built from these same header cells in order, so position `i` is
      // valid when there is no `hf` to search for.
      int at = static_cast<int>(i);
      if (cells[i].has_attribute(L"hf")) {
        element h = header.find_first(L":root > [hf=" + htmlayout::dom::QuoteSelectorValue(c.field) + L"]");
        for (std::size_t k = 0; h && k < cells.size(); ++k)
          if (cells[k] == h) at = static_cast<int>(k);
      }
      columns.push_back(c);
      cellOf.push_back(at);
    }
  }

  std::wstring path = ChooseExportFile(owner, choice.kind);
  if (path.empty()) return false;
  const FileKind kind = KindOfPath(path);
  // Asked a second time because the typed extension decides the kind: a workbook chosen in the
  // window can still be saved as "list.html".
  if (kind == FileKind::Html && offer == Offer::NoHtml) {
    ShowMessage(true, kNoHtml, owner);
    return false;
  }

  std::unique_ptr<FileWriter> w = StartExportFile(kind, path, title, columns, owner);
  if (!w) return false;
  // The cells are taken from the page here; only the file is written by the worker.
  std::vector<std::vector<Cell>> out;
  // An upper bound, as the callback may drop rows. The subtraction cannot wrap, since more rows
  // than `fixed` were required above.
  out.reserve(rows.size() - static_cast<std::size_t>(fixed));
  for (std::size_t r = fixed; r < rows.size(); ++r) {
    const std::vector<element> cells = Cells(rows[r]);
    // The callback sees every column of the row, chosen or not.
    std::map<std::wstring, std::wstring> values;
    // A row with fewer cells than the header yields empty texts for the missing columns, so the
    // callback still finds every field.
    for (std::size_t c = 0; c < choice.columns.size(); ++c)
      values[choice.columns[c].field] = c < cells.size() ? cells[c].text() : std::wstring();
    if (callback && !callback(values)) continue;
    std::vector<Cell>& row = out.emplace_back();
    for (std::size_t c = 0; c < columns.size(); ++c) {
      Cell cell{values[columns[c].field]};
      const std::size_t at = static_cast<std::size_t>(cellOf[c]);
      // For a column the row does not reach, the cell stays an empty text without number mark or
      // picture.
      if (at < cells.size()) {
        cell.number = IsNumberCell(cells[at]);
        if (kind == FileKind::Html)
          if (element img = cells[at].find_first(L"img")) cell.picture = img.get_attribute(L"src", L"");
      }
      row.push_back(std::move(cell));
    }
  }
  const WriteError err = WriteUnderProgress(owner, [&](win::HWND window) {
    WorkerProgress progress(window, static_cast<long long>(out.size()));
    for (std::size_t r = 0; r < out.size(); ++r) {
      // The first error ends the run before Commit. The writer is then dropped when Export
      // returns, which removes the temporary file.
      if (const WriteError e = w->Row(out[r]); e != WriteError::None) return e;
      progress.Step(static_cast<long long>(r) + 1);
    }
    return w->Commit();
  });
  if (err != WriteError::None) {
    ShowMessage(true, WriteErrorText(err), owner);
    return false;
  }
  if (AskYesNo(nullptr, owner, L"导出成功,是否立即打开相应文件?")) win::ShellOpen(path);
  return true;
}

bool ExportForSeam(const element& table, win::HWND owner, const std::wstring& name,
                   const ExportRowCallback& rowCallback) {
  return ExportFixedRows(table, owner, name, rowCallback);
}

}  // namespace

bool ExportFixedRows(const element& table, win::HWND owner, const std::wstring& name,
                     const ExportRowCallback& rowCallback) {
  return Export(table, owner, name, rowCallback, Offer::Any);
}

bool ExportFixedRowsToHtml(const element& table, const std::wstring& title, win::HWND owner) {
  return Export(table, owner, title, nullptr, Offer::Html);
}

bool ExportFixedRowsToFile(win::HWND owner, const element& table, const std::wstring& title) {
  return Export(table, owner, title, nullptr, Offer::NoHtml);
}

// Code that exports through the installed function pointer reaches this module without depending
// on it directly.
void InstallListExport() {
  SetExportFixedRowsFunction(&ExportForSeam);
}

QV_STARTUP_STEP(qv::kStartupAfterBindHandlers, "list export", &InstallListExport);

}  // namespace ListExport
