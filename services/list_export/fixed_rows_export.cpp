#include <map>
#include <vector>

#include "app/common/dialogs.h"
#include "app/entry/startup_steps.h"
#include "platform/win/shell.h"
#include "services/list_export/file_writers.h"
#include "services/list_export/list_export.h"

namespace ListExport {

namespace {

using htmlayout::dom::element;

constexpr wchar_t kNoData[] = L"导出的列表不存在数据";

struct Column {
  std::wstring field, caption;
};

std::vector<element> Rows(const element& table) {
  std::vector<element> rows;
  for (unsigned i = 0; i < table.children_count(); ++i) {
    element r = table.child(i);
    if (r.tag() == L"tr") rows.push_back(r);
  }
  return rows;
}

std::vector<element> Cells(const element& row) {
  std::vector<element> cells;
  for (unsigned i = 0; i < row.children_count(); ++i) {
    element c = row.child(i);
    if (c.tag() == L"td" || c.tag() == L"th") cells.push_back(c);
  }
  return cells;
}

bool IsNumberCell(const element& cell) {
  const std::wstring type = cell.get_attribute(L"data_type", L"");
  return type == L"int" || type == L"float" || type == L"money" || type == L"number";
}

enum class Offer { Any, Html, NoHtml };

bool Export(const element& table, win::HWND owner, const std::wstring& title, const ExportRowCallback& callback,
            Offer offer) {
  if (!table) return false;
  const std::vector<element> rows = Rows(table);
  const int fixed = std::max(0, table.get_attribute_int(L"fixedrows", 0));
  if (fixed == 0 || rows.size() <= static_cast<std::size_t>(fixed)) {
    ShowMessage(true, kNoData, owner);
    return false;
  }
  std::vector<Column> columns;
  for (const element& h : Cells(rows[fixed - 1])) {
    std::wstring caption = h.text();
    columns.push_back(Column{h.get_attribute(L"hf", caption), caption});
  }

  const wchar_t* pattern = offer == Offer::Html ? L"*.html" : L"*.xlsx";
  std::wstring path = ChooseFileToSave(pattern, owner, offer == Offer::Html ? L"html" : L"xlsx");
  if (path.empty()) return false;
  const FileKind kind = KindOfPath(path);
  if (kind == FileKind::Html && offer == Offer::NoHtml) {
    ShowMessage(true, L"暂不支持导出HTML格式！", owner);
    return false;
  }

  WriteError err;
  std::unique_ptr<FileWriter> w = OpenFileWriter(kind, path, title, &err);
  if (w) {
    std::vector<std::wstring> captions;
    for (const auto& c : columns) captions.push_back(c.caption);
    err = w->Header(captions);
  }
  for (std::size_t r = fixed; w && err == WriteError::None && r < rows.size(); ++r) {
    const std::vector<element> cells = Cells(rows[r]);
    std::map<std::wstring, std::wstring> values;
    for (std::size_t c = 0; c < columns.size(); ++c)
      values[columns[c].field] = c < cells.size() ? cells[c].text() : std::wstring();
    if (callback && !callback(values)) continue;
    std::vector<Cell> out;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      Cell cell{values[columns[c].field]};
      if (c < cells.size()) {
        cell.number = IsNumberCell(cells[c]);
        if (kind == FileKind::Html)
          if (element img = cells[c].find_first(L"img")) cell.picture = img.get_attribute(L"src", L"");
      }
      out.push_back(std::move(cell));
    }
    err = w->Row(out);
  }
  if (w && err == WriteError::None) err = w->Commit();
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

void InstallListExport() {
  SetExportFixedRowsFunction(&ExportForSeam);
}

QV_STARTUP_STEP(qv::kStartupAfterBindHandlers, "list export", &InstallListExport);

}  // namespace ListExport
