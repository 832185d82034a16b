// A CSV file a user imports, read from its file as every import does (LoadSheet).
//
// Invariants: as for every sheet (fuzz/sheet_checks.h); the file and the in-memory
// reader agree; a field written out again with the RFC 4180 quoting reads back as
// itself.
#include <string>

#include "fuzz/sheet_checks.h"

namespace {

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = qvfuzz::WriteScratchFile("import.csv", bytes);
  ListImport::Sheet sheet;
  const auto err = ListImport::LoadSheet(std::wstring(path.begin(), path.end()), 0, &sheet);
  qvfuzz::CheckSheet(err, sheet);
  ListImport::Sheet again;
  QV_FUZZ_CHECK(ListImport::ParseCsv(bytes, &again) == err);
  QV_FUZZ_CHECK(again.CellCount() == sheet.CellCount());
  // The first cell's text, quoted, as a one-cell file of its own.
  const ListImport::SheetCell* first = sheet.Cell(0, 0);
  if (first && first->text) {
    const std::wstring& wide = *first->text;
    const std::string text = qv::WideToUtf8(wide);
    if (qv::Utf8ToWide(text) == wide) {
      ListImport::Sheet one;
      QV_FUZZ_CHECK(ListImport::ParseCsv(Quoted(text), &one) == ListImport::LoadError::None);
      QV_FUZZ_CHECK(one.CellCount() == 1 && one.Cell(0, 0) && one.Cell(0, 0)->text && *one.Cell(0, 0)->text == wide);
    }
  }
  return 0;
}
