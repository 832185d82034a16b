#pragma once
// Readers of the sheets users import: .xls (BIFF8) workbooks, .xlsx workbooks and CSV
// files. A whole sheet is loaded into memory, so files above kMaxImportFileSize are
// refused before they are read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ListImport {

constexpr std::uint64_t kMaxImportFileSize = 64ull << 20;

struct SheetCell {
  enum Kind { Empty, Int, Double, Text } kind = Empty;
  long long i = 0;
  double d = 0;
  std::wstring text;
};

struct Sheet {
  std::vector<std::vector<SheetCell>> rows;
  int RowCount() const { return static_cast<int>(rows.size()); }
};

enum class LoadError {
  None,
  File,      // missing, unreadable, damaged or of another kind
  NoSheet,   // the workbook has no sheet of that index
  TooLarge,  // above kMaxImportFileSize
};

enum class SheetFileKind { Xls, Xlsx, Csv };
// By the extension after the last "." in any case; anything not CSV or .xlsx is read as .xls.
SheetFileKind KindOfSheetFile(const std::wstring& path);

// `sheetIndex` is 0-based; CSV files hold sheet 0 only.
LoadError LoadSheet(const std::wstring& path, int sheetIndex, Sheet* out);
LoadError LoadSheet(const std::wstring& path, SheetFileKind kind, int sheetIndex, Sheet* out);

// In-memory forms, for the loaders and for tests of damaged input.
// CSV: RFC 4180 fields; UTF-8 (a leading byte-order mark dropped), or GBK when the
// bytes are not valid UTF-8.
void ParseCsv(std::string_view bytes, Sheet* out);
LoadError ParseXlsx(const std::string& bytes, int sheetIndex, Sheet* out);

}  // namespace ListImport

namespace BasicTools {

// The cell's text (row, column 0-based): integers in decimal, floating numbers in the
// shortest form that reads back as the same number, texts as they are; anything else
// (and cells outside the sheet) empty.
std::wstring GetExcelCellText(const ListImport::Sheet& sheet, int row, int column);

}  // namespace BasicTools
