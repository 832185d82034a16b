#include "services/list_export/query_export.h"

#include <soci/soci.h>

#include <charconv>
#include <cstdio>
#include <ctime>

#include "app/common/dialogs.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/win/shell.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/system_log.h"
#include "services/list_export/file_writers.h"
#include "services/list_import/import_excel.h"

namespace ListExport {

namespace {

Cell CellOf(const soci::row& r, std::size_t i) {
  if (r.get_indicator(i) == soci::i_null) return Cell();
  try {
    switch (r.get_properties(i).get_data_type()) {
      case soci::dt_string:
        return Cell(qv::Utf8ToWide(r.get<std::string>(i)));
      case soci::dt_double: {
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, r.get<double>(i));
        return Cell(qv::Utf8ToWide(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf))), true);
      }
      case soci::dt_integer:
        return Cell(std::to_wstring(r.get<int>(i)), true);
      case soci::dt_long_long:
        return Cell(std::to_wstring(r.get<long long>(i)), true);
      case soci::dt_unsigned_long_long:
        return Cell(std::to_wstring(r.get<unsigned long long>(i)), true);
      case soci::dt_date: {
        std::tm t = r.get<std::tm>(i);
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &t);
        return Cell(qv::Utf8ToWide(buf));
      }
      default:
        break;
    }
  } catch (const std::bad_cast&) {
  }
  return Cell();
}

}  // namespace

bool ExportQueryToExcel(win::HWND owner, const std::string& sql, const std::wstring& captionText,
                        const CellConverter& converter) {
  const auto columns = ListImport::ParseHeadingMap(captionText, L"");
  if (columns.empty()) return false;
  std::wstring path = ChooseFileToSave(L"*.xlsx", owner, L"xlsx");
  if (path.empty()) return false;
  const FileKind kind = KindOfPath(path);
  const int pageSize = std::max(1, BasicTools::GetSysConfigInt("sys_common_export_pagesize"));

  WriteError err;
  std::unique_ptr<FileWriter> w = OpenFileWriter(kind, path, L"", &err);
  if (w) {
    std::vector<std::wstring> captions;
    for (const auto& c : columns) captions.push_back(c.caption);
    err = w->Header(captions);
  }
  if (err != WriteError::None) {
    ShowMessage(true, WriteErrorText(err), owner);
    return false;
  }
  std::vector<std::string> fields;
  for (const auto& c : columns) fields.push_back(qv::WideToUtf8(c.name));
  // A server error raises out of here; the writer's destructor drops the partial file.
  for (long long offset = 0;; offset += pageSize) {
    int got = 0;
    const std::string page = sql + " LIMIT " + std::to_string(offset) + "," + std::to_string(pageSize);
    ForEachServerRow(page, [&](const soci::row& r) {
      ++got;
      std::vector<Cell> cells;
      for (std::size_t c = 0; c < fields.size(); ++c) {
        std::size_t pos;
        Cell cell = db::FindColumn(r, fields[c], pos) ? CellOf(r, pos) : Cell();
        if (converter) cell = Cell(converter(columns[c].name, cell.text), cell.number);
        cells.push_back(std::move(cell));
      }
      if (err == WriteError::None) err = w->Row(cells);
      return true;
    });
    if (got < pageSize || err != WriteError::None) break;
  }
  if (err == WriteError::None) err = w->Commit();
  if (err != WriteError::None) {
    ShowMessage(true, WriteErrorText(err), owner);
    return false;
  }
  BasicTools::WriteSystemLog(L"导出", L"导出查询结果到文件");
  if (AskYesNo(nullptr, owner, L"导出成功,是否立即打开相应文件?")) win::ShellOpen(path);
  return true;
}

}  // namespace ListExport
