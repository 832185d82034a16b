// An .xlsx workbook a user imports, read from its file as every import does
// (LoadSheet), first sheet and the sheet the input's last byte names.
//
// Invariants: the sheet keeps within its cell caps, a refused workbook leaves it
// empty, and each cell's text reads back as its value (fuzz/sheet_checks.h); the file
// and the in-memory reader agree; the sheet names are listed exactly when it opens.
#include <string>

#include "fuzz/sheet_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = qvfuzz::WriteScratchFile("import.xlsx", bytes);
  ListImport::Sheet sheet;
  const auto err = ListImport::LoadSheet(std::wstring(path.begin(), path.end()), 0, &sheet);
  qvfuzz::CheckSheet(err, sheet);
  qvfuzz::CheckSheetNames(path);
  ListImport::Sheet again;
  QV_FUZZ_CHECK(ListImport::ParseXlsx(bytes, 0, &again) == err);
  QV_FUZZ_CHECK(again.CellCount() == sheet.CellCount() && again.RowCount() == sheet.RowCount());
  if (size && (data[size - 1] & 7)) {
    ListImport::Sheet other;
    qvfuzz::CheckSheet(ListImport::ParseXlsx(bytes, data[size - 1] & 7, &other), other);
  }
  return 0;
}
