// An .xls (BIFF8) workbook a user imports, read from its file as every import does
// (LoadSheet): FreeXL runs in a child process, the program reads back what it sent.
//
// Invariants: as for every sheet and its sheet names (fuzz/sheet_checks.h); whatever FreeXL makes of the
// file, the program itself never crashes and ends every child.

#include <string>

#include "fuzz/sheet_checks.h"
#include "fuzz/xls_child.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::QuietXlsChildren();
  const std::string path =
      qvfuzz::WriteScratchFile("import.xls", std::string_view(reinterpret_cast<const char*>(data), size));
  ListImport::Sheet sheet;
  const auto err = ListImport::LoadSheet(std::wstring(path.begin(), path.end()), 0, &sheet);
  qvfuzz::CheckSheet(err, sheet);
  qvfuzz::CheckSheetNames(path);
  // No child is left behind.
  QV_FUZZ_CHECK(qvfuzz::OwnForksLeft() == 0);
  return 0;
}
