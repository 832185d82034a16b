#include "services/list_export/query_export.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/win/shell.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/system_log.h"
#include "services/list_export/export_field_window.h"
#include "services/list_export/file_writers.h"
#include "services/list_export/row_cell.h"
#include "services/list_import/import_excel.h"
#include "widgets/db_list/db_list.h"

namespace ListExport {


bool ExportQueryToExcel(win::HWND owner, const std::string& sql, const std::wstring& captionText,
                        const CellConverter& converter, const db::SqlValues& values) {
  ExportFieldChoice choice;
  for (const auto& c : ListImport::ParseHeadingMap(captionText, L""))
    choice.columns.push_back(ExportColumn{c.name, c.caption, true});
  if (choice.columns.empty()) return false;
  if (!ChooseExportFields(owner, &choice)) return false;
  std::vector<ExportColumn> columns;
  for (const auto& c : choice.columns)
    if (c.checked) columns.push_back(c);
  std::wstring path = ChooseExportFile(owner, choice.kind);
  if (path.empty()) return false;
  const FileKind kind = KindOfPath(path);
  // The lists' rule: the setting, but never below 500 rows a request.
  const int pageSize = htmlayout::db_list_behavior::ExportPageSize();

  std::unique_ptr<FileWriter> w = StartExportFile(kind, path, L"", columns, owner);
  if (!w) return false;
  WriteError err = WriteError::None;
  std::vector<std::string> fields;
  for (const auto& c : columns) fields.push_back(qv::WideToUtf8(c.field));
  // A server error raises out of here; the writer's destructor drops the partial file
  // and the progress window closes.
  ExportProgress progress;
  progress.Show(owner);
  for (long long offset = 0;; offset += pageSize) {
    int got = 0;
    const std::string page = sql + " LIMIT " + std::to_string(offset) + "," + std::to_string(pageSize);
    ForEachServerRow(page, [&](const soci::row& r) {
      ++got;
      std::vector<Cell> cells;
      for (std::size_t c = 0; c < fields.size(); ++c) {
        std::size_t pos;
        Cell cell = db::FindColumn(r, fields[c], pos) ? RawCell(r, pos) : Cell();
        if (converter) cell = Cell(converter(columns[c].field, cell.text), cell.number);
        cells.push_back(std::move(cell));
      }
      if (err == WriteError::None) err = w->Row(cells);
      return true;
    }, values);
    if (got < pageSize || err != WriteError::None) break;
  }
  if (err == WriteError::None) err = w->Commit();
  progress.Close();
  if (err != WriteError::None) {
    ShowMessage(true, WriteErrorText(err), owner);
    return false;
  }
  BasicTools::WriteSystemLog(L"导出", L"导出查询结果到文件");
  if (AskYesNo(nullptr, owner, L"导出成功,是否立即打开相应文件?")) win::ShellOpen(path);
  return true;
}

}  // namespace ListExport
