#include "services/list_export/query_export.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cursor.h"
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
#include "widgets/db_list/list_export_rows.h"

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
  std::vector<std::string> fields;
  for (const auto& c : columns) fields.push_back(qv::WideToUtf8(c.field));
  // A server error raises out of here once the progress window is closed; the
  // writer's destructor drops the partial file.
  htmlayout::ListExportSource source;
  source.statement = sql;
  source.values = values;
  source.pageSize = pageSize;
  WriteError err = WriteUnderProgress(owner, [&](win::HWND window) {
    // Each page runs on the caller's session, which may hold what the statement reads.
    const auto onUi = [window](const std::function<void()>& run) { RunOnUiThread(window, run); };
    WriteError rowErr = WriteError::None;
    RowCells row(fields);
    htmlayout::ForEachExportRow(source, [&](const db::RowCursor& r) {
      std::vector<Cell>& cells = row.Read(r);
      if (converter)
        for (std::size_t c = 0; c < fields.size(); ++c) cells[c].text = converter(columns[c].field, cells[c].text);
      rowErr = w->Row(cells);
      return rowErr == WriteError::None;
    }, onUi);
    return rowErr == WriteError::None ? w->Commit() : rowErr;
  });
  if (err != WriteError::None) {
    ShowMessage(true, WriteErrorText(err), owner);
    return false;
  }
  BasicTools::WriteSystemLog(L"导出", L"导出查询结果到文件");
  if (AskYesNo(nullptr, owner, L"导出成功,是否立即打开相应文件?")) win::ShellOpen(path);
  return true;
}

}  // namespace ListExport
