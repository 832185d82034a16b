#pragma once
// What every sheet reader promises about the sheet it fills (shared by the .xlsx,
// .xls and CSV targets).
#include <charconv>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/base/textconv.h"
#include "services/list_import/sheet_reader.h"

namespace qvfuzz {

// Within the cell caps; a refused sheet is left empty; every cell in the corner the
// imports read gives a text that reads back as its value.
inline void CheckSheet(ListImport::LoadError err, const ListImport::Sheet& sheet) {
  using namespace ListImport;
  QV_FUZZ_CHECK(sheet.CellCount() <= kMaxSheetCells);
  QV_FUZZ_CHECK(sheet.RowCount() <= kMaxSheetRows);
  if (err != LoadError::None) QV_FUZZ_CHECK(sheet.CellCount() == 0 && sheet.RowCount() == 0);
  const int rows = std::min(sheet.RowCount(), 200);
  std::size_t seen = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 64; ++c) {
      const SheetCell* cell = sheet.Cell(r, c);
      if (!cell) {
        QV_FUZZ_CHECK(BasicTools::GetExcelCellText(sheet, r, c).empty());
        continue;
      }
      ++seen;
      QV_FUZZ_CHECK(cell->kind != SheetCell::Empty);
      const std::string text = qv::WideToUtf8(BasicTools::GetExcelCellText(sheet, r, c));
      if (cell->kind == SheetCell::Int) {
        long long v = 0;
        const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
        QV_FUZZ_CHECK(res.ec == std::errc() && res.ptr == text.data() + text.size() && v == cell->i);
      } else if (cell->kind == SheetCell::Double && cell->d == cell->d) {
        double v = 0;
        const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
        QV_FUZZ_CHECK(res.ec == std::errc() && v == cell->d);
      } else if (cell->kind == SheetCell::Text) {
        QV_FUZZ_CHECK(cell->text && BasicTools::GetExcelCellText(sheet, r, c) == *cell->text);
        QV_FUZZ_CHECK(cell->text->size() <= kMaxCellText);
      }
    }
  QV_FUZZ_CHECK(seen <= sheet.CellCount());
}

// The choosers' sheet list: names exactly when the workbook opened.
inline void CheckSheetNames(const std::string& path) {
  std::vector<std::wstring> names;
  const ListImport::LoadError err = ListImport::ListSheetNames(std::wstring(path.begin(), path.end()), &names);
  QV_FUZZ_CHECK((err == ListImport::LoadError::None) == !names.empty());
}

}  // namespace qvfuzz
