#include "services/list_import/import_excel.h"

#include <algorithm>
#include <cwctype>
#include <exception>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/common/progress_window.h"
#include "app/entry/startup_steps.h"
#include "db/support/zip.h"
#include "services/list_import/import_windows.h"
#include "services/list_import/sheet_reader.h"

namespace ListImport {

namespace {

std::wstring_view TrimView(std::wstring_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::iswspace(s[b])) ++b;
  while (e > b && std::iswspace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::wstring Trim(const std::wstring& s) {
  return std::wstring(TrimView(s));
}

void TrimInPlace(std::wstring& s) {
  const std::wstring_view t = TrimView(s);
  if (t.size() == s.size()) return;
  const std::size_t b = static_cast<std::size_t>(t.data() - s.data()), n = t.size();
  s.erase(0, b);
  s.resize(n);
}

// A text cell's trimmed text is made once, not copied out whole and then trimmed.
std::wstring TrimmedCellText(const Sheet& sheet, int row, int column) {
  const SheetCell* cell = sheet.Cell(row, column);
  if (cell && cell->kind == SheetCell::Text) return cell->text ? std::wstring(TrimView(*cell->text)) : std::wstring();
  std::wstring text = BasicTools::GetExcelCellText(sheet, row, column);
  TrimInPlace(text);
  return text;
}

bool DefaultSelectFile(win::HWND owner, const std::wstring& templatePath, std::wstring* path, int* sheet) {
  json::value m = json::value::make_map();
  m.set_item("template_path", json::value(templatePath));
  if (RunWindowModalByName("SelectExcelWindow", owner, &m, nullptr) != 1) return false;
  *path = m.get_item("excel_path").to_string();
  *sheet = std::max(0, m.get_item("sheet").get(0));
  return !path->empty();
}

bool DefaultMapColumns(win::HWND owner, const std::vector<ImportColumn>& columns,
                       const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
  ImportFieldParam p;
  p.columns = columns;
  p.headings = headings;
  if (RunWindowModalByName("ImportFieldWindow", owner, &p, nullptr) != 1) return false;
  *chosen = std::move(p.chosen);
  return true;
}

ImportChoices g_choices;

bool Fail(const wchar_t* text, win::HWND owner) {
  ShowMessage(true, text, owner);
  return false;
}

}  // namespace

std::vector<ImportColumn> ParseHeadingMap(const std::wstring& columns, const std::wstring& required) {
  std::vector<std::wstring> req;
  std::size_t start = 0;
  while (start <= required.size()) {
    std::size_t comma = required.find(L',', start);
    if (comma == std::wstring::npos) comma = required.size();
    std::wstring name = Trim(required.substr(start, comma - start));
    if (!name.empty()) req.push_back(name);
    start = comma + 1;
  }
  std::vector<ImportColumn> out;
  std::size_t pos = 0;
  while (pos < columns.size() && columns[pos] == L'(') {
    // Both parts hold at least one character; the first "," and the first ")" after
    // them end the parts, as a lazy match would.
    const std::size_t comma = columns.find(L',', pos + 2);
    if (comma == std::wstring::npos) break;
    const std::size_t close = columns.find(L')', comma + 2);
    if (close == std::wstring::npos) break;
    ImportColumn c;
    c.name = columns.substr(pos + 1, comma - pos - 1);
    c.caption = columns.substr(comma + 1, close - comma - 1);
    for (const auto& r : req)
      if (r == c.name) c.required = true;
    out.push_back(std::move(c));
    pos = close + 1;
  }
  return out;
}

std::vector<std::vector<std::wstring>> PresetMapping(const std::vector<ImportColumn>& columns,
                                                     const std::vector<std::wstring>& headings,
                                                     std::wstring* missing) {
  std::vector<std::vector<std::wstring>> chosen(headings.size());
  missing->clear();
  for (const auto& c : columns) {
    bool found = false;
    for (std::size_t h = 0; h < headings.size(); ++h)
      if (Trim(headings[h]) == Trim(c.caption)) {
        chosen[h].push_back(c.name);
        found = true;
        break;
      }
    if (!found && c.required && missing->empty()) *missing = c.caption;
  }
  return chosen;
}

void SetImportChoices(ImportChoices choices) {
  g_choices = std::move(choices);
}

SheetRowReader::SheetRowReader(const Sheet& sheet, const std::vector<ImportColumn>& columns,
                               const std::vector<std::vector<std::wstring>>& chosen, bool csv)
    : sheet_(sheet), csv_(csv), ranks_(chosen.size()) {
  std::vector<std::wstring> names;
  for (const auto& c : columns) names.push_back(c.name);
  for (const auto& headingNames : chosen) names.insert(names.end(), headingNames.begin(), headingNames.end());
  fields_ = std::make_shared<const SheetFields>(std::move(names));
  for (std::size_t h = 0; h < chosen.size(); ++h)
    for (const auto& name : chosen[h]) ranks_[h].push_back(fields_->Rank(name));
}

bool SheetRowReader::Read(int r, SheetRow* row) const {
  bool blank = true;
  for (std::size_t h = 0; h < ranks_.size(); ++h) {
    const std::vector<std::size_t>& ranks = ranks_[h];
    // an unmapped cell only tells whether the row is blank
    if (ranks.empty() && !blank) continue;
    std::wstring text = TrimmedCellText(sheet_, r, static_cast<int>(h));
    blank = blank && text.empty();
    if (ranks.empty()) continue;
    // The export guard against formulas is taken off again; the text behind it is
    // trimmed like any cell.
    if (csv_ && !text.empty() && text[0] == L'\'') {
      text.erase(0, 1);
      TrimInPlace(text);
    }
    // a name mapped from two headings keeps the later one's text
    for (std::size_t i = 0; i + 1 < ranks.size(); ++i) row->TextAt(ranks[i]) = text;
    row->TextAt(ranks.back()) = std::move(text);
  }
  return !blank;
}

namespace {

// Either callback takes the rows: one at a time, or all of them after the sheet is read.
bool RunImport(win::HWND owner, const std::wstring& columnsText, const std::wstring& requiredFields,
               const std::wstring& header, const std::wstring& templatePath, const ImportRowCallback& rowCallback,
               const ImportRowsCallback& rowsCallback) {
  const auto select = g_choices.selectFile ? g_choices.selectFile : DefaultSelectFile;
  const auto map = g_choices.mapColumns ? g_choices.mapColumns : DefaultMapColumns;

  std::wstring path;
  int sheetIndex = 0;
  if (!select(owner, templatePath, &path, &sheetIndex) || path.empty()) return false;
  const SheetFileKind kind = KindOfSheetFile(path);
  const bool csv = kind == SheetFileKind::Csv;

  Sheet sheet;
  switch (LoadSheet(path, kind, sheetIndex, &sheet)) {
    case LoadError::None:
      break;
    case LoadError::TooLarge:
      ShowMessage(true, L"文件过大，无法导入（不能超过" + std::to_wstring(kMaxImportFileSize >> 20) + L"MB）", owner);
      return false;
    case LoadError::PartTooLarge:
      ShowMessage(true, L"文件过大，无法导入（表格解压后不能超过" + std::to_wstring(kZipMaxEntrySize >> 20) + L"MB）", owner);
      return false;
    case LoadError::TooManyCells:
      ShowMessage(true,
                  L"表格过大，无法导入（最多" + std::to_wstring(kMaxSheetColumns) + L"列、" +
                      std::to_wstring(kMaxSheetCells) + L"个非空单元格）",
                  owner);
      return false;
    case LoadError::TooMuchText:
      ShowMessage(true,
                  L"表格文字过多，无法导入（单元格最多" + std::to_wstring(kMaxCellText) + L"个字，全表最多" +
                      std::to_wstring(kMaxSheetText >> 20) + L"M个字）",
                  owner);
      return false;
    case LoadError::NoSheet:
      ShowMessage(true, L"打开第" + std::to_wstring(sheetIndex + 1) + L"个sheet失败！", owner);
      return false;
    case LoadError::File:
      return Fail(L"载入excel文件出错,请检查文件是否已经打开", owner);
  }
  if (sheet.RowCount() < 2) return Fail(L"文件无数据!", owner);
  // The data ends at the last row whose first cell is not blank; gaps before it are
  // read on.
  int last = sheet.RowCount() - 1;
  while (last > 0 && Trim(BasicTools::GetExcelCellText(sheet, last, 0)).empty()) --last;
  if (last == 0) return Fail(L"Excel列设置有错误，请调整Excel文件!", owner);

  std::vector<std::wstring> headings;
  for (int c = 0;; ++c) {
    std::wstring h = Trim(BasicTools::GetExcelCellText(sheet, 0, c));
    if (h.empty()) break;
    headings.push_back(h);
  }

  const std::vector<ImportColumn> columns = ParseHeadingMap(columnsText, requiredFields);
  std::vector<std::vector<std::wstring>> chosen;
  if (!map(owner, columns, headings, &chosen)) return false;
  chosen.resize(headings.size());

  CErrorList errors(L"导入错误列表");
  errors.SetHeaderText(header);
  ShowProgress(L"正在导入...", owner);
  int blankRows = 0;
  const SheetRowReader reader(sheet, columns, chosen, csv);
  SheetRows rows;
  rows.fields = reader.Fields();
  if (rowsCallback) rows.rows.reserve(static_cast<std::size_t>(last));
  try {
    for (int r = 1; r <= last; ++r) {
      SheetRow row(*rows.fields);
      row.SetNumber(r + 1);
      const bool blank = !reader.Read(r, &row);
      if (blank) {
        ++blankRows;
      } else if (rowsCallback) {
        rows.rows.push_back(std::move(row));
      } else {
        std::wstring error = rowCallback ? rowCallback(row.TakeMap()) : std::wstring();
        if (!error.empty()) errors.AddLine(error);
      }
      // (sheet row x 100 - 100) / (last sheet row - 1), sheet rows counted from 1.
      if (!rowsCallback) UpdateProgress(r * 100 / last);
    }
    if (rowsCallback) {
      for (const std::wstring& error : rowsCallback(rows))
        if (!error.empty()) errors.AddLine(error);
      UpdateProgress(100);
    }
  } catch (const std::exception&) {
    CloseProgress();
    return Fail(L"网络错误，请重试", owner);
  }
  CloseProgress();
  if (blankRows > 0) ShowMessage(false, L"已跳过" + std::to_wstring(blankRows) + L"个空行", owner);
  if (!errors.Rows.empty()) {
    ShowErrorList(errors, owner);
    return false;
  }
  return true;
}

}  // namespace

bool ImportExcelFile(win::HWND owner, const std::wstring& columnsText, const std::wstring& requiredFields,
                     const std::wstring& header, const std::wstring& templatePath,
                     const ImportRowCallback& rowCallback) {
  return RunImport(owner, columnsText, requiredFields, header, templatePath, rowCallback, nullptr);
}

bool ImportExcelRows(win::HWND owner, const std::wstring& columns, const std::wstring& requiredFields,
                     const std::wstring& header, const std::wstring& templatePath,
                     const ImportRowsCallback& rowsCallback) {
  return RunImport(owner, columns, requiredFields, header, templatePath, nullptr, rowsCallback);
}

namespace {
bool ImportForSeam(win::HWND owner, const std::wstring& columns, const std::wstring& keyColumn,
                   const std::wstring& header, const std::wstring& templatePath, const ImportRowCallback& cb) {
  return ImportExcelFile(owner, columns, keyColumn, header, templatePath, cb);
}
}  // namespace

void InstallListImport() {
  SetImportExcelFileFunction(&ImportForSeam);
}

QV_STARTUP_STEP(qv::kStartupAfterBindHandlers, "list import", &InstallListImport);

}  // namespace ListImport
