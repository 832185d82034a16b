#include "app/common/list_io.h"

#include <atomic>

namespace {
std::atomic<ExportFixedRowsFn> g_export{nullptr};
std::atomic<ImportExcelFileFn> g_import{nullptr};
}  // namespace

bool ExportFixedRowsByExcelApp(const htmlayout::dom::element& table, win::HWND owner,
                               const std::wstring& name, const ExportRowCallback& rowCallback) {
  ExportFixedRowsFn fn = g_export.load();
  return fn ? fn(table, owner, name, rowCallback) : false;
}

bool ImportExcelFile(win::HWND owner, const std::wstring& columns, const std::wstring& keyColumn,
                     const std::wstring& header, const std::wstring& templatePath,
                     const ImportRowCallback& rowCallback) {
  ImportExcelFileFn fn = g_import.load();
  return fn ? fn(owner, columns, keyColumn, header, templatePath, rowCallback) : false;
}

void SetExportFixedRowsFunction(ExportFixedRowsFn fn) {
  g_export = fn;
}
void SetImportExcelFileFunction(ImportExcelFileFn fn) {
  g_import = fn;
}
