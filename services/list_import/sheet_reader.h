#pragma once
// Readers of the sheets users import: .xls (BIFF8) workbooks, .xlsx workbooks and CSV
// files. A whole sheet is loaded into memory, so files above kMaxImportFileSize are
// refused before they are read. Only cells present are stored: a sheet is bounded by
// its cells (kMaxSheetCells, kMaxSheetColumns), never by the area they span.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ListImport {

constexpr std::uint64_t kMaxImportFileSize = 64ull << 20;
// The widest and tallest sheet a spreadsheet program makes.
constexpr int kMaxSheetColumns = 16384;
constexpr int kMaxSheetRows = 1 << 20;
// Cells with a value; a sheet holding more is refused as it is read.
constexpr std::size_t kMaxSheetCells = 2'000'000;
// The longest cell text a workbook may declare (characters).
constexpr std::size_t kMaxCellText = 32767;
// Characters of the decoded texts a workbook sheet holds (the shared strings its cells
// refer to, each once, and its cells' own texts), as the refusal tells it. What each
// text costs beside its characters is bounded by kMaxSheetCells.
constexpr std::size_t kMaxSheetText = 32u << 20;

struct SheetCell {
  enum Kind { Empty, Int, Double, Text } kind = Empty;
  long long i = 0;
  double d = 0;
  // Cells of one shared string hold the one copy.
  std::shared_ptr<const std::wstring> text;
};

// Rows and cells are kept in ascending order. Storing in that order is an append; an
// out-of-order cell is inserted in place, so a reader whose file may come in any
// order sorts its cells first.
class Sheet {
 public:
  // One past the highest row holding a cell.
  int RowCount() const { return rows_.empty() ? 0 : rows_.back().index + 1; }
  // One past the highest column holding a cell in any row.
  int ColumnCount() const {
    int n = 0;
    for (const Row& r : rows_)
      if (!r.cells.empty() && r.cells.back().first + 1 > n) n = r.cells.back().first + 1;
    return n;
  }
  std::size_t CellCount() const { return cells_; }
  // Null for a cell that holds nothing.
  const SheetCell* Cell(int row, int column) const;
  // False when the cell lies outside kMaxSheetRows x kMaxSheetColumns or the sheet
  // already holds kMaxSheetCells cells; nothing is stored then. An empty cell is
  // accepted and not stored.
  bool Put(int row, int column, SheetCell cell);
  void Clear() {
    rows_.clear();
    cells_ = 0;
  }

 private:
  struct Row {
    int index;
    std::vector<std::pair<int, SheetCell>> cells;
  };
  std::vector<Row> rows_;
  std::size_t cells_ = 0;
};

enum class LoadError {
  None,
  File,      // missing, unreadable, damaged or of another kind
  NoSheet,   // the workbook has no sheet of that index
  TooLarge,  // above kMaxImportFileSize
  // A workbook part (a sheet's XML, the shared strings) unpacks above the zip
  // reader's entry cap, however small the file itself is.
  PartTooLarge,
  TooManyCells,  // a cell beyond kMaxSheetColumns/kMaxSheetRows, or above kMaxSheetCells
  TooMuchText,   // a text above kMaxCellText, or the sheet's texts above kMaxSheetText
};

enum class SheetFileKind { Xls, Xlsx, Csv };
// By the extension after the last "." in any case; anything not CSV or .xlsx is read as .xls.
SheetFileKind KindOfSheetFile(const std::wstring& path);

// `sheetIndex` is 0-based; CSV files hold sheet 0 only.
LoadError LoadSheet(const std::wstring& path, int sheetIndex, Sheet* out);
LoadError LoadSheet(const std::wstring& path, SheetFileKind kind, int sheetIndex, Sheet* out);

// The names of the workbook's sheets in order (a CSV file: its file name without the
// extension; an .xls workbook read in a child process as its cells are). NoSheet for a
// workbook without one.
LoadError ListSheetNames(const std::wstring& path, std::vector<std::wstring>* names);

// In-memory forms, for the loaders and for tests of damaged input.
// CSV: RFC 4180 fields; UTF-8 (a leading byte-order mark dropped), or GBK when the
// bytes are not valid UTF-8.
// Fails with TooManyCells only.
LoadError ParseCsv(std::string_view bytes, Sheet* out);
LoadError ParseXlsx(const std::string& bytes, int sheetIndex, Sheet* out);

}  // namespace ListImport

namespace BasicTools {

// The cell's text (row, column 0-based): integers in decimal, floating numbers in the
// shortest form that reads back as the same number, texts as they are; anything else
// (and cells outside the sheet) empty.
std::wstring GetExcelCellText(const ListImport::Sheet& sheet, int row, int column);

}  // namespace BasicTools
