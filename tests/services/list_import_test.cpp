// Sheet readers (.xls, .xlsx, CSV) and the import run over real files.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/common/list_io.h"
#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"
#include "platform/win/headless.h"
#include "platform/win/shell.h"
#include "db/support/zip.h"
#include "services/list_export/file_writers.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/sheet_reader.h"
#include "support/test_paths.h"
#include "support/win_responder.h"
#include "tests/app/app_fixture.h"
#include "tests/services/window_steps.h"

namespace {

using ListImport::Sheet;
namespace fs = std::filesystem;
using Row = std::map<std::wstring, std::wstring>;

std::wstring WidePath(const fs::path& p) {
  return qv::Utf8ToWide(p.string());
}
std::wstring CellText(const Sheet& s, int r, int c) {
  return BasicTools::GetExcelCellText(s, r, c);
}
fs::path XlsFixture() {
  return qvtest::DataDir() / "import" / "districts.xls";
}

struct ZipPart {
  std::string name, bytes;  // bytes as stored
  unsigned long crc = 0, size = 0;
  unsigned method = 0;  // 0 stored, 8 deflated
  // Its sizes and offset marked in the headers and given in zip64 fields, as a writer
  // streaming an entry of unknown size writes them.
  bool zip64 = false;
};

ZipPart StoredPart(std::string name, std::string data) {
  const unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
  const unsigned long size = data.size();
  return {std::move(name), std::move(data), crc, size, 0};
}

// `head`, then `unit` repeated until the part holds at least `size` bytes, then `tail`,
// deflated as it is made: a part far above the entry cap in a file of a few hundred kB.
ZipPart DeflatedPart(std::string name, const std::string& head, const std::string& unit, const std::string& tail,
                     std::size_t size) {
  ZipPart part{std::move(name), {}, crc32(0, nullptr, 0), 0, 8};
  z_stream zs{};
  deflateInit2(&zs, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string chunk;
  while (chunk.size() < (1u << 20)) chunk += unit;
  char out[1 << 16];
  auto feed = [&](const std::string& in, int flush) {
    part.crc = crc32(part.crc, reinterpret_cast<const Bytef*>(in.data()), static_cast<uInt>(in.size()));
    part.size += in.size();
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    do {
      zs.next_out = reinterpret_cast<Bytef*>(out);
      zs.avail_out = sizeof out;
      deflate(&zs, flush);
      part.bytes.append(out, sizeof out - zs.avail_out);
    } while (zs.avail_out == 0);
  };
  feed(head, Z_NO_FLUSH);
  while (part.size < size) feed(chunk, Z_NO_FLUSH);
  feed(tail, Z_FINISH);
  deflateEnd(&zs);
  return part;
}

// With `end64`, the end record is marked and a zip64 end record gives its fields.
std::string ZipOf(const std::vector<ZipPart>& parts, bool end64 = false) {
  std::string zip, dir;
  auto u16 = [](std::string& o, unsigned v) { o.append({char(v & 0xFF), char(v >> 8 & 0xFF)}); };
  auto u32 = [&](std::string& o, unsigned long v) {
    u16(o, v & 0xFFFF);
    u16(o, v >> 16 & 0xFFFF);
  };
  auto u64 = [&](std::string& o, unsigned long long v) {
    u32(o, v & 0xFFFFFFFF);
    u32(o, v >> 32);
  };
  for (const ZipPart& p : parts) {
    const std::size_t at = zip.size();
    const bool z64 = p.zip64;
    u32(zip, 0x04034b50);
    u16(zip, z64 ? 45 : 20), u16(zip, 0), u16(zip, p.method), u16(zip, 0), u16(zip, 0);
    u32(zip, p.crc), u32(zip, z64 ? 0xFFFFFFFF : p.bytes.size()), u32(zip, z64 ? 0xFFFFFFFF : p.size);
    u16(zip, static_cast<unsigned>(p.name.size())), u16(zip, z64 ? 20 : 0);
    zip += p.name;
    if (z64) u16(zip, 1), u16(zip, 16), u64(zip, p.size), u64(zip, p.bytes.size());
    zip += p.bytes;
    u32(dir, 0x02014b50);
    u16(dir, 45), u16(dir, z64 ? 45 : 20), u16(dir, 0), u16(dir, p.method), u16(dir, 0), u16(dir, 0);
    u32(dir, p.crc), u32(dir, z64 ? 0xFFFFFFFF : p.bytes.size()), u32(dir, z64 ? 0xFFFFFFFF : p.size);
    u16(dir, static_cast<unsigned>(p.name.size())), u16(dir, z64 ? 28 : 0), u16(dir, 0), u16(dir, 0), u16(dir, 0);
    u32(dir, 0), u32(dir, z64 ? 0xFFFFFFFF : at);
    dir += p.name;
    if (z64) u16(dir, 1), u16(dir, 24), u64(dir, p.size), u64(dir, p.bytes.size()), u64(dir, at);
  }
  const std::size_t dirAt = zip.size();
  zip += dir;
  if (end64) {
    const std::size_t end64At = zip.size();
    u32(zip, 0x06064b50), u64(zip, 44), u16(zip, 45), u16(zip, 45), u32(zip, 0), u32(zip, 0);
    u64(zip, parts.size()), u64(zip, parts.size()), u64(zip, dir.size()), u64(zip, dirAt);
    u32(zip, 0x07064b50), u32(zip, 0), u64(zip, end64At), u32(zip, 1);
  }
  const unsigned count = end64 ? 0xFFFF : static_cast<unsigned>(parts.size());
  u32(zip, 0x06054b50);
  u16(zip, 0), u16(zip, 0), u16(zip, count), u16(zip, count);
  u32(zip, end64 ? 0xFFFFFFFF : dir.size()), u32(zip, end64 ? 0xFFFFFFFF : dirAt), u16(zip, 0);
  return zip;
}

std::vector<ZipPart> BookParts() {
  return {StoredPart("xl/workbook.xml",
                     R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                     R"(<sheets><sheet name="a" sheetId="1" r:id="rId1"/></sheets></workbook>)"),
          StoredPart("xl/_rels/workbook.xml.rels",
                     R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)")};
}

// An .xlsx holding one sheet with `cells` (the inner XML of sheetData) and, when given,
// the shared strings `shared` (the inner XML of sst), in a zip of stored entries.
std::string XlsxOf(const std::string& cells, const std::string& shared = {}) {
  std::vector<ZipPart> parts = BookParts();
  parts.push_back(StoredPart("xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + cells + "</sheetData></worksheet>"));
  if (!shared.empty()) parts.push_back(StoredPart("xl/sharedStrings.xml", "<sst>" + shared + "</sst>"));
  return ZipOf(parts);
}

// A workbook whose sheet XML (or, with `inStrings`, whose shared strings) unpacks just
// above the zip reader's entry cap.
std::string XlsxWithPartAboveTheCap(bool inStrings) {
  std::vector<ZipPart> parts = BookParts();
  const std::string row = R"(<row r="2"><c r="A2" t="s"><v>0</v></c></row>)";
  if (inStrings) {
    parts.push_back(StoredPart("xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + row + "</sheetData></worksheet>"));
    parts.push_back(DeflatedPart("xl/sharedStrings.xml", "<sst>", "<si><t>货品</t></si>", "</sst>", kZipMaxEntrySize + 1));
  } else {
    parts.push_back(DeflatedPart("xl/worksheets/sheet1.xml", "<worksheet><sheetData>", row, "</sheetData></worksheet>",
                                 kZipMaxEntrySize + 1));
  }
  return ZipOf(parts);
}

// kB of "VmRSS"/"VmHWM" in /proc/self/status.
long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key) + 1);
  return -1;
}

// Peak resident growth (MB) while `run` runs: the peak is reset first.
long PeakGrowthMb(const std::function<void()>& run) {
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  const long before = StatusKb("VmRSS:");
  run();
  return (StatusKb("VmHWM:") - before) / 1024;
}

// A sheet is bounded by the cells it holds, never by the area they span; cells beyond
// the widest sheet or above the cell cap refuse the sheet as it is read.
TEST(SheetReaders, SparseSheetsAreBoundedByTheirCells) {
  std::string wide;  // one cell per row in the last column, as a crafted 6 KB file holds
  for (int r = 1; r <= 1000; ++r) wide += "<row r=\"" + std::to_string(r) + "\"><c r=\"XFD" + std::to_string(r) + "\"><v>" + std::to_string(r) + "</v></c></row>";
  Sheet s;
  ListImport::LoadError err{};
  const long grown = PeakGrowthMb([&] { err = ListImport::ParseXlsx(XlsxOf(wide), 0, &s); });
  ASSERT_EQ(err, ListImport::LoadError::None);
  EXPECT_LT(grown, 32) << "a dense copy would take about 900 MB";
  EXPECT_EQ(s.RowCount(), 1000);
  EXPECT_EQ(s.CellCount(), 1000u);
  EXPECT_EQ(CellText(s, 999, 16383), L"1000");
  EXPECT_EQ(CellText(s, 999, 0), L"");

  struct Case {
    const char* name;
    std::string cells;
  } refused[] = {
      {"a column beyond XFD", wide + R"(<row r="1001"><c r="XFE1001"><v>1</v></c></row>)"},
      {"a huge column reference", R"(<row r="1"><c r="ZZZZZZZZZZZZ1"><v>1</v></c></row>)"},
      {"a row beyond the sheet", R"(<row r="1048577"><c r="A1048577"><v>1</v></c></row>)"},
      {"a row number that overflows", R"(<row r="99999999999999999999999"><c><v>1</v></c></row>)"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ListImport::ParseXlsx(XlsxOf(c.cells), 0, &s), ListImport::LoadError::TooManyCells);
    EXPECT_EQ(s.RowCount(), 0);
  }

  // One cell above the cap: refused while reading, before the sheet holds much more.
  std::string many;
  many.reserve((ListImport::kMaxSheetCells + 1) * 16);
  const std::size_t perRow = 1000;
  for (std::size_t r = 0; r * perRow <= ListImport::kMaxSheetCells; ++r) {
    many += "<row>";
    for (std::size_t c = 0; c < perRow; ++c) many += "<c><v>7</v></c>";
    many += "</row>";
  }
  const std::string big = XlsxOf(many);
  many.clear();
  many.shrink_to_fit();
  EXPECT_LT(PeakGrowthMb([&] { err = ListImport::ParseXlsx(big, 0, &s); }), 400);
  EXPECT_EQ(err, ListImport::LoadError::TooManyCells);
  EXPECT_EQ(s.CellCount(), 0u);

  // CSV: the same column cap.
  EXPECT_EQ(ListImport::ParseCsv(std::string(ListImport::kMaxSheetColumns - 1, ',') + "x\n", &s),
            ListImport::LoadError::None);
  EXPECT_EQ(CellText(s, 0, ListImport::kMaxSheetColumns - 1), L"x");
  EXPECT_EQ(ListImport::ParseCsv(std::string(ListImport::kMaxSheetColumns, ',') + "x\n", &s),
            ListImport::LoadError::TooManyCells);
}

// A shared string is held once however many cells refer to it; a text longer than a
// cell may hold, or more text than a sheet may hold, refuses the file as it is read.
TEST(SheetReaders, SharedStringsAreHeldOnceAndTextIsBounded) {
  using ListImport::LoadError;
  // A few KB each: a 1 MB shared string in 64 and in 640 cells (a copy per cell took
  // 279 MB and 2.6 GB).
  for (const char* name : {"shared_1mb_64_cells.xlsx", "shared_1mb_640_cells.xlsx"}) {
    SCOPED_TRACE(name);
    const fs::path path = qvtest::DataDir() / "import" / name;
    ASSERT_LT(fs::file_size(path), 4096u);
    Sheet s;
    LoadError err{};
    EXPECT_LT(PeakGrowthMb([&] { err = ListImport::LoadSheet(WidePath(path), 0, &s); }), 16);
    EXPECT_EQ(err, LoadError::TooMuchText);
    EXPECT_EQ(s.CellCount(), 0u);
  }

  // The longest text a cell may hold, in 20,000 cells: read, and held once.
  auto cellsOf = [](int rows, int cols, const char* cell) {
    std::string x;
    for (int r = 0; r < rows; ++r) {
      x += "<row>";
      for (int c = 0; c < cols; ++c) x += cell;
      x += "</row>";
    }
    return x;
  };
  const std::string longest(ListImport::kMaxCellText, 'B');
  const std::string refs = cellsOf(2000, 10, R"(<c t="s"><v>0</v></c>)");
  Sheet s;
  LoadError err{};
  const std::string shared = XlsxOf(refs, "<si><t>" + longest + "</t></si>");
  EXPECT_LT(PeakGrowthMb([&] { err = ListImport::ParseXlsx(shared, 0, &s); }), 64)
      << "a copy per cell would take 2.6 GB";
  ASSERT_EQ(err, LoadError::None);
  EXPECT_EQ(s.CellCount(), 20000u);
  EXPECT_EQ(CellText(s, 1999, 9), qv::Utf8ToWide(longest));
  EXPECT_EQ(s.Cell(0, 0)->text.get(), s.Cell(1999, 9)->text.get());

  // Refused: one character too many, in a shared string and inline; texts past the
  // sheet's budget, shared or inline.
  const std::string over(ListImport::kMaxCellText + 1, 'C');
  std::string manyShared, manyRefs;
  for (std::size_t i = 0; i <= ListImport::kMaxSheetText / ListImport::kMaxCellText; ++i) {
    manyShared += "<si><t>" + longest + "</t></si>";
    manyRefs += "<row><c t=\"s\"><v>" + std::to_string(i) + "</v></c></row>";
  }
  const std::string manyInline =
      cellsOf(static_cast<int>(ListImport::kMaxSheetText / ListImport::kMaxCellText) + 1, 1,
              ("<c t=\"inlineStr\"><is><t>" + longest + "</t></is></c>").c_str());
  struct Case {
    const char* name;
    std::string xlsx;
  } refused[] = {
      {"a shared string", XlsxOf(R"(<row><c t="s"><v>0</v></c></row>)", "<si><t>" + over + "</t></si>")},
      {"an inline string", XlsxOf(R"(<row><c t="inlineStr"><is><t>)" + over + "</t></is></c></row>")},
      {"a formula's text", XlsxOf(R"(<row><c t="str"><v>)" + over + "</v></c></row>")},
      {"shared strings past the budget", XlsxOf(manyRefs, manyShared)},
      {"inline strings past the budget", XlsxOf(manyInline)},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ListImport::ParseXlsx(c.xlsx, 0, &s), LoadError::TooMuchText);
    EXPECT_EQ(s.CellCount(), 0u);
  }

  // The budget is what the refusal names, characters: 1,024 of the longest texts stay
  // below 32M of them, shared or inline, and strings of the table no cell refers to
  // (another sheet's) are not held at all.
  const std::size_t fit = ListImport::kMaxSheetText / ListImport::kMaxCellText;
  ASSERT_EQ(fit, 1024u);
  std::string fitShared, fitRefs;
  for (std::size_t i = 0; i < fit; ++i) {
    fitShared += "<si><t>" + longest + "</t></si>";
    fitRefs += "<row><c t=\"s\"><v>" + std::to_string(2 * i) + "</v></c></row>";
    fitShared += "<si><t>" + longest + "</t></si>";
  }
  const std::string fitInline =
      cellsOf(static_cast<int>(fit), 1, ("<c t=\"inlineStr\"><is><t>" + longest + "</t></is></c>").c_str());
  for (const std::string& xlsx : {XlsxOf(fitRefs, fitShared), XlsxOf(fitInline)}) {
    ASSERT_EQ(ListImport::ParseXlsx(xlsx, 0, &s), LoadError::None);
    EXPECT_EQ(s.CellCount(), fit);
    EXPECT_EQ(CellText(s, static_cast<int>(fit) - 1, 0), qv::Utf8ToWide(longest));
  }
}

// A workbook whose sheet a writer streamed with zip64 fields, far below 4 GiB, is read
// as any other; so is one written with zip64 fields and end record throughout.
TEST(SheetReaders, AWorkbookWrittenWithZip64RecordsIsRead) {
  for (const bool throughout : {false, true}) {
    SCOPED_TRACE(throughout ? "zip64 throughout" : "the sheet only");
    std::vector<ZipPart> parts = BookParts();
    parts.push_back(StoredPart("xl/worksheets/sheet1.xml",
                               R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row>)"
                               R"(<row r="2"><c r="A2" t="inlineStr"><is><t>JY001</t></is></c>)"
                               R"(<c r="B2"><v>3</v></c></row></sheetData></worksheet>)"));
    parts.back().zip64 = true;
    parts.push_back(StoredPart("xl/sharedStrings.xml", "<sst><si><t>原始单号</t></si></sst>"));
    parts.back().zip64 = throughout;
    qvtest::TempDir dir;
    const fs::path path = dir.path() / "zip64.xlsx";
    qvtest::WriteFileBytes(path, ZipOf(parts, throughout));
    Sheet s;
    ASSERT_EQ(ListImport::LoadSheet(WidePath(path), 0, &s), ListImport::LoadError::None);
    EXPECT_EQ(s.RowCount(), 2);
    EXPECT_EQ(CellText(s, 0, 0), L"原始单号");
    EXPECT_EQ(CellText(s, 1, 0), L"JY001");
    EXPECT_EQ(CellText(s, 1, 1), L"3");
    std::vector<std::wstring> names;
    EXPECT_EQ(ListImport::ListSheetNames(WidePath(path), &names), ListImport::LoadError::None);
    EXPECT_EQ(names, std::vector<std::wstring>{L"a"});
  }
}

// A sheet as tall as the cell cap allows, two short text columns of 1,000,000 rows
// written by the export's workbook writer, is read whole: the texts are counted in
// characters, as the refusal tells them.
TEST(SheetReaders, AMillionRowsOfTwoShortColumnsAreRead) {
  qvtest::TempDir dir;
  const fs::path path = dir.path() / "tall.xlsx";
  ListExport::WriteError error{};
  auto writer = ListExport::OpenFileWriter(ListExport::FileKind::Xlsx, WidePath(path), L"", &error);
  ASSERT_TRUE(writer);
  ASSERT_EQ(writer->Header({L"原始单号", L"备注"}), ListExport::WriteError::None);
  const int rows = static_cast<int>(ListImport::kMaxSheetCells / 2);
  for (int r = 1; r < rows; ++r)
    ASSERT_EQ(writer->Row({ListExport::Cell(L"JY" + std::to_wstring(1000000 + r)), ListExport::Cell(L"好")}),
              ListExport::WriteError::None);
  ASSERT_EQ(writer->Commit(), ListExport::WriteError::None);
  Sheet s;
  ASSERT_EQ(ListImport::LoadSheet(WidePath(path), 0, &s), ListImport::LoadError::None);
  EXPECT_EQ(s.RowCount(), rows);
  EXPECT_EQ(s.CellCount(), ListImport::kMaxSheetCells);
  EXPECT_EQ(CellText(s, rows - 1, 0), L"JY" + std::to_wstring(1000000 + rows - 1));
  EXPECT_EQ(CellText(s, rows - 1, 1), L"好");
}

// Rows come in the order the writer chose: placed all the same, a repeated cell's last
// value kept.
TEST(SheetReaders, XlsxRowsInAnyOrderArePlaced) {
  Sheet s;
  ASSERT_EQ(ListImport::ParseXlsx(XlsxOf(R"(<row r="3"><c r="B3"><v>32</v></c><c r="A3"><v>31</v></c></row>)"
                                         R"(<row r="1"><c r="A1"><v>11</v></c></row>)"
                                         R"(<row r="2"><c r="A2"><v>21</v></c></row>)"
                                         R"(<row r="1"><c r="A1"><v>12</v></c></row>)"),
                                  0, &s),
            ListImport::LoadError::None);
  EXPECT_EQ(s.RowCount(), 3);
  EXPECT_EQ(s.CellCount(), 4u);
  EXPECT_EQ(CellText(s, 0, 0), L"12");
  EXPECT_EQ(CellText(s, 1, 0), L"21");
  EXPECT_EQ(CellText(s, 2, 0), L"31");
  EXPECT_EQ(CellText(s, 2, 1), L"32");
}

TEST(SheetReaders, CsvFieldsQuotesLineFeedsAndEncodings) {
  Sheet s;
  ListImport::ParseCsv("\xEF\xBB\xBF" "a,\"b \"\"q\"\", c\",\"x\ny\"\r\n'=1,,\r\n\"last\"", &s);
  ASSERT_EQ(s.RowCount(), 3);
  EXPECT_EQ(CellText(s, 0, 0), L"a");
  EXPECT_EQ(CellText(s, 0, 1), L"b \"q\", c");
  EXPECT_EQ(CellText(s, 0, 2), L"x\ny");
  EXPECT_EQ(CellText(s, 1, 0), L"'=1");
  EXPECT_EQ(CellText(s, 1, 2), L"");
  EXPECT_EQ(CellText(s, 2, 0), L"last");
  // Bytes that are not UTF-8 are read as GBK.
  ListImport::ParseCsv("\xB9\xE3\xB6\xAB,1\n", &s);  // "广东"
  EXPECT_EQ(CellText(s, 0, 0), L"广东");
  ListImport::ParseCsv("广东,1\n", &s);
  EXPECT_EQ(CellText(s, 0, 0), L"广东");
}

TEST(SheetReaders, XlsCellsAndShortestNumberText) {
  Sheet s;
  ASSERT_EQ(ListImport::LoadSheet(WidePath(XlsFixture()), 0, &s), ListImport::LoadError::None);
  ASSERT_EQ(s.RowCount(), 4);
  EXPECT_EQ(CellText(s, 0, 0), L"物流公司");
  EXPECT_EQ(CellText(s, 1, 5), L"3");
  EXPECT_EQ(CellText(s, 2, 5), L"12.35") << "one decimal would read 12.4";
  EXPECT_EQ(CellText(s, 3, 5), L"0.1");
  EXPECT_EQ(CellText(s, 3, 1), L"");
  EXPECT_EQ(CellText(s, 9, 9), L"");
  EXPECT_EQ(ListImport::LoadSheet(WidePath(XlsFixture()), 2, &s), ListImport::LoadError::NoSheet);
}

// Workbooks whose string table is damaged are refused whole, never read in part:
// FreeXL runs in a child process and what it hands back must be text.
TEST(SheetReaders, XlsWithDamagedStringsIsRefused) {
  const std::string good = qvtest::ReadFileBytes(XlsFixture());
  // The first shared string: its character count (2 bytes), flags, then UTF-16 text.
  const std::size_t sst = good.find(std::string("\xFC\x00", 2));
  ASSERT_NE(sst, std::string::npos);
  const std::size_t first = sst + 4 + 8;
  struct Case {
    const char* name;
    std::size_t at;
    std::string bytes;
  } cases[] = {
      {"a length past its record", first, std::string("\xFF\x7F", 2)},
      {"a lone surrogate", first + 3, std::string("\x00\xD8", 2)},
      {"a length of zero with text after it", first, std::string("\x00\x00", 2)},
  };
  qvtest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    bytes.replace(c.at, c.bytes.size(), c.bytes);
    qvtest::WriteFileBytes(dir / "d.xls", bytes);
    Sheet s;
    EXPECT_EQ(ListImport::LoadSheet(WidePath(dir / "d.xls"), 0, &s), ListImport::LoadError::File);
    EXPECT_EQ(s.RowCount(), 0);
  }
}

// The choosers list every sheet of a workbook by name, in order; a file that is no
// workbook gives none.
TEST(SheetReaders, SheetNamesOfEveryKind) {
  qvtest::TempDir dir;
  std::vector<ZipPart> parts = {
      StoredPart("xl/workbook.xml",
                 R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                 R"(<sheets><sheet name="运单" sheetId="1" r:id="rId1"/><sheet name="O'Neil &amp; 2" sheetId="2" )"
                 R"(r:id="rId2"/></sheets></workbook>)"),
      StoredPart("xl/_rels/workbook.xml.rels",
                 R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/>)"
                 R"(<Relationship Id="rId2" Target="worksheets/sheet2.xml"/></Relationships>)"),
      StoredPart("xl/worksheets/sheet1.xml", "<worksheet><sheetData/></worksheet>"),
      StoredPart("xl/worksheets/sheet2.xml",
                 R"(<worksheet><sheetData><row r="1"><c r="A1"><v>75312345678901</v></c></row></sheetData></worksheet>)")};
  qvtest::WriteFileBytes(dir / "two.xlsx", ZipOf(parts));
  qvtest::WriteFileBytes(dir / "运单.csv", "物流单号\nZT1\n");
  qvtest::WriteFileBytes(dir / "bad.xls", "not a workbook");
  struct Case {
    fs::path path;
    ListImport::LoadError err;
    std::vector<std::wstring> names;
  } cases[] = {
      {XlsFixture(), ListImport::LoadError::None, {L"地区", L"空"}},
      {dir / "two.xlsx", ListImport::LoadError::None, {L"运单", L"O'Neil & 2"}},
      {dir / "运单.csv", ListImport::LoadError::None, {L"运单"}},
      {dir / "bad.xls", ListImport::LoadError::File, {}},
      {dir / "missing.xlsx", ListImport::LoadError::File, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::wstring> names{L"stale"};
    EXPECT_EQ(ListImport::ListSheetNames(WidePath(c.path), &names), c.err) << c.path;
    EXPECT_EQ(names, c.names) << c.path;
  }
  // A numeric waybill reads back whole, as the choosers show it.
  Sheet s;
  ASSERT_EQ(ListImport::LoadSheet(WidePath(dir / "two.xlsx"), 1, &s), ListImport::LoadError::None);
  EXPECT_EQ(CellText(s, 0, 0), L"75312345678901");
}

TEST(SheetReaders, XlsxWrittenByTheExportReadsBack) {
  qvtest::TempDir dir;
  ListExport::WriteError err;
  auto w = ListExport::OpenFileWriter(ListExport::FileKind::Xlsx, WidePath(dir / "a.xlsx"), L"", &err);
  ASSERT_TRUE(w);
  w->Header({L"名称", L"数量"});
  w->Row({ListExport::Cell(L"甲 & <乙>"), ListExport::Cell(L"12.35", true)});
  w->Row({ListExport::Cell(L""), ListExport::Cell(L"7", true)});
  ASSERT_EQ(w->Commit(), ListExport::WriteError::None);
  Sheet s;
  ASSERT_EQ(ListImport::LoadSheet(WidePath(dir / "a.xlsx"), 0, &s), ListImport::LoadError::None);
  ASSERT_EQ(s.RowCount(), 3);
  EXPECT_EQ(CellText(s, 1, 0), L"甲 & <乙>");
  EXPECT_EQ(CellText(s, 1, 1), L"12.35");
  EXPECT_EQ(CellText(s, 2, 0), L"");
  EXPECT_EQ(CellText(s, 2, 1), L"7");
  EXPECT_EQ(ListImport::LoadSheet(WidePath(dir / "a.xlsx"), 1, &s), ListImport::LoadError::NoSheet);
}

// A part unpacking above the zip reader's cap is a file too large, not a missing sheet,
// and shared strings that cannot be read never leave cells pointing at nothing.
TEST(SheetReaders, XlsxPartAboveTheEntryCapIsTooLarge) {
  qvtest::TempDir dir;
  for (bool inStrings : {false, true}) {
    SCOPED_TRACE(inStrings ? "shared strings" : "sheet");
    const std::string bytes = XlsxWithPartAboveTheCap(inStrings);
    ASSERT_LT(bytes.size(), ListImport::kMaxImportFileSize);
    qvtest::WriteFileBytes(dir / "big.xlsx", bytes);
    Sheet s;
    EXPECT_EQ(ListImport::LoadSheet(WidePath(dir / "big.xlsx"), 0, &s), ListImport::LoadError::PartTooLarge);
    EXPECT_EQ(s.RowCount(), 0);
  }
}

// Damaged files of every kind end in an error or a sheet, never in a crash.
TEST(SheetReaders, MutatedFilesAreSurvived) {
  qvtest::TempDir dir;
  ListExport::WriteError err;
  auto w = ListExport::OpenFileWriter(ListExport::FileKind::Xlsx, WidePath(dir / "a.xlsx"), L"", &err);
  ASSERT_TRUE(w);
  w->Header({L"名称", L"数量"});
  for (int i = 0; i < 20; ++i) w->Row({ListExport::Cell(L"货品" + std::to_wstring(i)), ListExport::Cell(L"1.5", true)});
  ASSERT_EQ(w->Commit(), ListExport::WriteError::None);
  const std::string xlsx = qvtest::ReadFileBytes(dir / "a.xlsx");
  const std::string xls = qvtest::ReadFileBytes(XlsFixture());
  const std::string csv = "a,\"b\"\"c\",d\r\n\"x\ny\",2,3\r\n";
  std::mt19937 rng(35);
  for (int round = 0; round < 300; ++round) {
    for (const std::string* base : {&xlsx, &xls, &csv}) {
      std::string bytes = *base;
      const int edits = 1 + static_cast<int>(rng() % 8);
      for (int e = 0; e < edits; ++e) {
        std::size_t at = rng() % bytes.size();
        switch (rng() % 3) {
          case 0: bytes[at] = static_cast<char>(rng()); break;
          case 1: bytes.erase(at, 1 + rng() % 16); break;
          default: bytes.insert(at, 1 + rng() % 4, static_cast<char>(rng())); break;
        }
        if (bytes.empty()) bytes = "x";
      }
      Sheet s;
      if (base == &csv) {
        ListImport::ParseCsv(bytes, &s);
      } else if (base == &xlsx) {
        ListImport::ParseXlsx(bytes, 0, &s);
      } else {
        qvtest::WriteFileBytes(dir / "m.xls", bytes);
        ListImport::LoadSheet(WidePath(dir / "m.xls"), 0, &s);
      }
      for (int r = 0; r < std::min(s.RowCount(), 50); ++r) CellText(s, r, 0);
    }
  }
}

TEST(ImportHeadingMap, PairsFromTheStartUntilTheFirstNonPair) {
  auto cols = ListImport::ParseHeadingMap(L"(Tel,手机号)(NickName,昵称)(A,b,c)x(Z,z)", L" Tel ,NickName");
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols[0].name, L"Tel");
  EXPECT_EQ(cols[0].caption, L"手机号");
  EXPECT_TRUE(cols[0].required);
  EXPECT_TRUE(cols[1].required);
  EXPECT_EQ(cols[2].name, L"A");
  EXPECT_EQ(cols[2].caption, L"b,c");
  EXPECT_FALSE(cols[2].required);
  EXPECT_TRUE(ListImport::ParseHeadingMap(L"x(Tel,a)", L"").empty());
  EXPECT_TRUE(ListImport::ParseHeadingMap(L"(,a)", L"").empty());
}

class ImportRun : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ListImport::InstallListImport();
    ListImport::ImportChoices c;
    c.selectFile = [this](win::HWND, const std::wstring& tmpl, std::wstring* path, int* sheet) {
      seenTemplate = tmpl;
      *path = file;
      *sheet = sheetIndex;
      return !file.empty();
    };
    // The mapping by caption that the window presets; the window itself is driven
    // in ImportWindows.
    c.mapColumns = [](win::HWND owner, const std::vector<ListImport::ImportColumn>& columns,
                      const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      if (missing.empty()) return true;
      ShowMessage(true, missing + L"不能为空", owner);
      return false;
    };
    ListImport::SetImportChoices(c);
  }
  void TearDown() override {
    ListImport::SetImportChoices({});
    SetImportExcelFileFunction(nullptr);
    EXPECT_EQ(boxes.PendingSteps(), 0u);
    AppTest::TearDown();
  }
  std::wstring Csv(const std::string& name, const std::string& bytes) {
    qvtest::WriteFileBytes(dir / name, bytes);
    return WidePath(dir / name);
  }
  bool Run(const ImportRowCallback& cb) {
    return ImportExcelFile(nullptr, kColumns, L"LogisticName,ProvinceName", L"物流公司***原因", L"tmpl.xls", cb);
  }
  static int Bar() {
    return qvtest::Find(FindOpenWindow("progress_window", false), L"#progress").get_value().get(-1);
  }

  static constexpr const wchar_t* kColumns = L"(LogisticName,物流公司)(ProvinceName,省份)(Remark,备注)(Tel,电话)";
  qvtest::TempDir dir;
  qvtest::ScriptedResponder boxes;
  std::wstring file;
  int sheetIndex = 0;
  std::wstring seenTemplate;
};

TEST_F(ImportRun, CsvRowsReachTheCallbackWithProgressAndRefusalsGiveFalse) {
  file = Csv("Data.Csv",
             "\xEF\xBB\xBF 物流公司 ,省份,备注\r\n"
             "顺丰,广东,\"多行\n备注\"\r\n"
             "'=韵达, 浙江 ,\"a,b\"\r\n"
             "中通,上海,'-1\r\n"
             " , ,\r\n"
             ",,首列空白的行照样读入\r\n"
             "\r\n"
             "申通,' 江苏,\r\n"
             ",,\r\n\r\n");
  std::vector<Row> rows;
  std::vector<int> bars;
  boxes.ExpectMessageBox(win::IDOK);
  bool ok = Run([&](const Row& r) {
    rows.push_back(r);
    bars.push_back(Bar());
    return r.at(L"LogisticName") == L"=韵达" ? L"=韵达***不支持" : L"";
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(seenTemplate, L"tmpl.xls");
  // Blank rows inside the data are skipped and counted; those after it are no data.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, L"已跳过2个空行");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[3].at(L"LogisticName"), L"");
  EXPECT_EQ(rows[3].at(L"Remark"), L"首列空白的行照样读入");
  EXPECT_EQ(rows[4].at(L"LogisticName"), L"申通");
  EXPECT_EQ(rows[4].at(L"ProvinceName"), L"江苏") << "trimmed also behind the formula guard";
  EXPECT_EQ(rows[0].at(L"Remark"), L"多行\n备注");
  EXPECT_EQ(rows[1].at(L"LogisticName"), L"=韵达");
  EXPECT_EQ(rows[1].at(L"ProvinceName"), L"浙江");
  EXPECT_EQ(rows[2].at(L"Remark"), L"-1");
  EXPECT_EQ(rows[2].at(L"Tel"), L"") << "an unmapped field reads as empty";
  // Progress before each row, by sheet row out of the last data row (7).
  EXPECT_EQ(bars, (std::vector<int>{0, 14, 28, 57, 85}));
  win::PumpUntilIdle();
  EXPECT_EQ(FindOpenWindow("progress_window", false), nullptr);
  ASSERT_EQ(OpenWindowCount(), 1u);
  EXPECT_EQ(win::GetWindowTextW(FirstOpenWindow()->hwnd()), L"导入错误列表");
}

TEST_F(ImportRun, XlsWorkbookImportsAndAnsweredRowsGiveTrue) {
  file = WidePath(XlsFixture());
  std::vector<Row> rows;
  EXPECT_TRUE(Run([&](const Row& r) {
    rows.push_back(r);
    return L"";
  }));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].at(L"LogisticName"), L"韵达");
  EXPECT_EQ(rows[2].at(L"ProvinceName"), L"");
  win::PumpUntilIdle();
  EXPECT_EQ(OpenWindowCount(), 0u);
}

TEST_F(ImportRun, BadInputGetsItsMessageAndImportsNothing) {
  const std::string header = "物流公司,省份\r\n";
  struct Case {
    std::string name, bytes;
    int sheet;
    std::wstring message;
  } cases[] = {
      {"missing.xls", "", 0, L"载入excel文件出错,请检查文件是否已经打开"},
      {"damaged.xlsx", "PK\x03\x04 not really", 0, L"载入excel文件出错,请检查文件是否已经打开"},
      {"foreign.xls", "<html>a page</html>", 0, L"载入excel文件出错,请检查文件是否已经打开"},
      {"", "", 3, L"打开第4个sheet失败！"},  // the .xls fixture has two sheets
      {"one.csv", header, 0, L"文件无数据!"},
      {"blank.csv", header + " ,广东\r\n,\r\n ,江苏\r\n", 0, L"Excel列设置有错误，请调整Excel文件!"},
      {"noprov.csv", "物流公司,备注\r\n顺丰,x\r\n", 0, L"省份不能为空"},
      {"throws.csv", header + "顺丰,广东\r\n", 0, L"网络错误，请重试"},
      {"shared.xlsx", qvtest::ReadFileBytes(qvtest::DataDir() / "import" / "shared_1mb_640_cells.xlsx"), 0,
       L"表格文字过多，无法导入（单元格最多32767个字，全表最多32M个字）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.name.empty())
      file = WidePath(XlsFixture());
    else if (c.name == "missing.xls")
      file = WidePath(dir / c.name);
    else
      file = Csv(c.name, c.bytes);
    sheetIndex = c.sheet;
    boxes.ExpectMessageBox(win::IDOK).Text(c.message);
    int calls = 0;
    EXPECT_FALSE(Run([&](const Row&) -> std::wstring {
      ++calls;
      if (c.name == "throws.csv") throw std::runtime_error("server gone");
      return L"";
    }));
    EXPECT_EQ(calls, c.name == "throws.csv" ? 1 : 0);
    win::PumpUntilIdle();
    EXPECT_EQ(OpenWindowCount(), 0u);
  }
}

TEST_F(ImportRun, OversizedFileIsRefusedUnread) {
  file = WidePath(dir / "big.csv");
  qvtest::WriteFileBytes(dir / "big.csv", "a\n");
  fs::resize_file(dir / "big.csv", ListImport::kMaxImportFileSize + 1);  // sparse
  boxes.ExpectMessageBox(win::IDOK);
  EXPECT_FALSE(Run([](const Row&) { return L""; }));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_NE(boxes.Boxes()[0].text.find(L"文件过大"), std::wstring::npos);
}

TEST_F(ImportRun, SheetAboveTheEntryCapGetsTheTooLargeMessage) {
  file = WidePath(dir / "big.xlsx");
  qvtest::WriteFileBytes(dir / "big.xlsx", XlsxWithPartAboveTheCap(false));
  boxes.ExpectMessageBox(win::IDOK).Text(L"文件过大，无法导入（表格解压后不能超过256MB）");
  int calls = 0;
  EXPECT_FALSE(Run([&](const Row&) {
    ++calls;
    return L"";
  }));
  EXPECT_EQ(calls, 0);
}

// The rows the sheet-at-once import hands over hold what the row-by-row import's maps
// hold, read by name or by rank.
TEST_F(ImportRun, SheetRowsHoldWhatTheRowMapsHold) {
  // Headings: 物流公司 -> LogisticName, 省份 -> ProvinceName and Alias, 备注 -> nothing,
  // 别名 -> Alias again (a later heading of a name wins, even blank).
  file = Csv("rows.csv",
             "物流公司,省份,备注,别名\r\n"
             "顺丰, 广东 ,x,粤\r\n"
             "'=韵达,' 浙江,,\r\n"
             " , ,\r\n"
             ",,只有未映射的列有字,\r\n"
             "中通,上海,,\r\n");
  ListImport::ImportChoices c;
  c.selectFile = [this](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
    *path = file;
    *sheet = 0;
    return true;
  };
  c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>&, const std::vector<std::wstring>& headings,
                    std::vector<std::vector<std::wstring>>* chosen) {
    EXPECT_EQ(headings.size(), 4u);
    *chosen = {{L"LogisticName"}, {L"ProvinceName", L"Alias"}, {}, {L"Alias"}};
    return true;
  };
  ListImport::SetImportChoices(c);

  ListImport::SheetRows sheet;
  boxes.ExpectMessageBox(win::IDOK).Text(L"已跳过1个空行");
  EXPECT_TRUE(ListImport::ImportExcelRows(nullptr, kColumns, L"", L"物流公司***原因", L"",
                                          [&](ListImport::SheetRows& rows) {
                                            sheet = std::move(rows);
                                            return std::vector<std::wstring>(sheet.rows.size());
                                          }));
  std::vector<Row> maps;
  boxes.ExpectMessageBox(win::IDOK).Text(L"已跳过1个空行");
  EXPECT_TRUE(Run([&](const Row& r) {
    maps.push_back(r);
    return L"";
  }));

  struct Case {
    const wchar_t* name;
    std::vector<std::wstring> texts;  // per kept row; empty: the import holds no such field
  } cases[] = {
      {L"LogisticName", {L"顺丰", L"=韵达", L"", L"中通"}},
      {L"ProvinceName", {L"广东", L"浙江", L"", L"上海"}},
      {L"Alias", {L"粤", L"", L"", L""}},
      {L"Remark", {L"", L"", L"", L""}},  // a column no heading was mapped to
      {L"Tel", {L"", L"", L"", L""}},
      {L"Count", {}},
  };
  ASSERT_EQ(sheet.rows.size(), 4u) << "a row with text only in an unmapped column is not blank";
  ASSERT_EQ(maps.size(), sheet.rows.size());
  for (const Case& k : cases) {
    SCOPED_TRACE(qv::WideToUtf8(k.name));
    const std::size_t rank = sheet.Rank(k.name);
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
      const ListImport::SheetRow& row = sheet.rows[r];
      if (k.texts.empty()) {
        EXPECT_EQ(rank, ListImport::SheetFields::npos);
        EXPECT_EQ(row.find(k.name), nullptr);
        EXPECT_THROW(row.at(k.name), std::out_of_range);
        EXPECT_EQ(row[k.name], L"");
        EXPECT_EQ(row.Text(rank), L"");
        EXPECT_EQ(maps[r].count(k.name), 0u);
        continue;
      }
      ASSERT_NE(row.find(k.name), nullptr);
      EXPECT_EQ(row.at(k.name), k.texts[r]);
      EXPECT_EQ(row[k.name], k.texts[r]);
      EXPECT_EQ(row.Text(rank), k.texts[r]);
      EXPECT_EQ(maps[r].at(k.name), k.texts[r]);
    }
  }
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) EXPECT_EQ(sheet.rows[r].TakeMap(), maps[r]);
}

// The two windows of an import, driven as a user would; each test stands in for the
// other window's choice, since one posted step serves one modal window.
class ImportWindows : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ListImport::InstallListImport();
    previousOpener = win::SetUrlOpener(&opener);
  }
  void TearDown() override {
    ListImport::SetImportChoices({});
    win::SetUrlOpener(previousOpener);
    SetImportExcelFileFunction(nullptr);
    EXPECT_EQ(boxes.PendingSteps(), 0u);
    AppTest::TearDown();
  }
  // The file is the .xls fixture and the mapping window is the real one.
  void StandInForTheFileChoice() {
    ListImport::ImportChoices c;
    c.selectFile = [](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
      *path = WidePath(XlsFixture());
      *sheet = 0;
      return true;
    };
    ListImport::SetImportChoices(c);
  }
  // The file window is the real one; the mapping is the preset, recorded.
  void StandInForTheMapping() {
    ListImport::ImportChoices c;
    c.mapColumns = [this](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                          const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      mapped = true;
      return true;
    };
    ListImport::SetImportChoices(c);
  }
  // The heading chosen for each field line, as "caption[*]=heading".
  static std::vector<std::wstring> Lines(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    for (const auto& tr : qvtest::Find(w, L"#field_list").select_all(L"tr")) {
      const auto select = tr.find_first(L"select");
      std::wstring shown;
      for (const auto& o : select.select_all(L"option"))
        if (o.get_attribute(L"value", L"") == select.get_value().to_string()) shown = o.text();
      out.push_back(tr.find_first(L"td.caption").text() + L"=" + shown);
    }
    return out;
  }
  bool Run(const std::wstring& templ = L"") {
    rows.clear();
    return ImportExcelFile(nullptr, L"(LogisticName,物流公司)(ProvinceName,省份)(Alias,别名)(Count, 数量 )",
                           L"LogisticName,Alias", L"物流公司***原因", templ, [this](const Row& r) {
                             rows.push_back(r);
                             return L"";
                           });
  }

  qvtest::ScriptedResponder boxes;
  win::RecordingUrlOpener opener;
  win::UrlOpener* previousOpener = nullptr;
  std::vector<Row> rows;
  bool mapped = false;
};

TEST_F(ImportWindows, FileAndSheetChosenInTheFileWindow) {
  StandInForTheMapping();
  // Picked with the open dialog; the workbook's second sheet is empty.
  boxes.ExpectFileDialog(win::FileDialogKind::Open, WidePath(XlsFixture()));
  boxes.ExpectMessageBox(win::IDOK).Text(L"文件无数据!");
  qvtest::InWindow("SelectExcelWindow", [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(win::GetWindowTextW(w->hwnd()), L"选择Excel");
    htmlayout::input::Click(qvtest::Find(w, L"#btn_browse"));
    EXPECT_EQ(qvtest::Find(w, L"#excel_path").get_value().to_string(), WidePath(XlsFixture()));
    htmlayout::input::SetEditValue(qvtest::Find(w, L"#sheet"), L"2");
    htmlayout::input::Click(qvtest::Find(w, L"#btn_ok"));
  });
  EXPECT_FALSE(Run());
  EXPECT_FALSE(mapped);

  // Typed path, first sheet.
  qvtest::InWindow("SelectExcelWindow", [&](htmlayout::CCoolWindow* w) {
    htmlayout::input::SetEditValue(qvtest::Find(w, L"#excel_path"), WidePath(XlsFixture()));
    htmlayout::input::Click(qvtest::Find(w, L"#btn_ok"));
  });
  EXPECT_TRUE(Run());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].at(L"LogisticName"), L"韵达");
}

TEST_F(ImportWindows, MappingPresetByCaptionAndChangedByHand) {
  StandInForTheFileChoice();
  // Captions preset by trimmed heading, required ones starred; the user maps the alias
  // onto the district alias column and the province onto the city column.
  std::vector<std::wstring> preset;
  qvtest::InWindow("ImportFieldWindow", [&](htmlayout::CCoolWindow* w) {
    preset = Lines(w);
    auto lines = qvtest::Find(w, L"#field_list").select_all(L"tr");
    htmlayout::input::ChooseOption(lines[2].find_first(L"select"), json::value(L"区县别名"));
    htmlayout::input::ChooseOption(lines[1].find_first(L"select"), json::value(L"城市"));
    htmlayout::input::Click(qvtest::Find(w, L"#btn_ok"));
  });
  EXPECT_TRUE(Run());
  EXPECT_EQ(preset, (std::vector<std::wstring>{L"物流公司*=物流公司", L"省份=省份", L"别名*=", L" 数量 =数量"}));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].at(L"Alias"), L"南山");
  EXPECT_EQ(rows[1].at(L"ProvinceName"), L"杭州");
  EXPECT_EQ(rows[1].at(L"Count"), L"12.35");
  EXPECT_EQ(rows[2].at(L"LogisticName"), L"中通");

  // Two fields on one column both get its cell.
  qvtest::InWindow("ImportFieldWindow", [&](htmlayout::CCoolWindow* w) {
    auto lines = qvtest::Find(w, L"#field_list").select_all(L"tr");
    htmlayout::input::ChooseOption(lines[2].find_first(L"select"), json::value(L"物流公司"));
    htmlayout::input::Click(qvtest::Find(w, L"#btn_ok"));
  });
  EXPECT_TRUE(Run());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].at(L"Alias"), L"中通");
  EXPECT_EQ(rows[2].at(L"LogisticName"), L"中通");
}

TEST_F(ImportWindows, RefusedAndCancelledChoices) {
  // No file typed, then a sheet number that is none: the window says so and stays.
  StandInForTheMapping();
  boxes.ExpectMessageBox(win::IDOK).Text(L"请选择要导入的文件!");
  boxes.ExpectMessageBox(win::IDOK).Text(L"请输入正确的sheet序号!");
  qvtest::InWindow("SelectExcelWindow", [&](htmlayout::CCoolWindow* w) {
    htmlayout::input::Click(qvtest::Find(w, L"#btn_ok"));
    htmlayout::input::SetEditValue(qvtest::Find(w, L"#excel_path"), L"/x.csv");
    htmlayout::input::SetEditValue(qvtest::Find(w, L"#sheet"), L"1x");
    htmlayout::input::Click(qvtest::Find(w, L"#btn_ok"));
    EXPECT_EQ(FirstOpenWindow(), w);
    // The template the caller names opens from here.
    htmlayout::input::Click(qvtest::Find(w, L"#btn_template"));
    htmlayout::input::Click(qvtest::Find(w, L"#btn_cancel"));
  });
  EXPECT_FALSE(Run(L"/tmpl/import.xls"));
  EXPECT_EQ(opener.opened, std::vector<std::wstring>{L"/tmpl/import.xls"});
  EXPECT_FALSE(mapped);

  // A required field left without a column: its caption and "不能为空"; cancelling
  // then imports nothing.
  StandInForTheFileChoice();
  boxes.ExpectMessageBox(win::IDOK).Text(L"别名不能为空");
  qvtest::InWindow("ImportFieldWindow", [&](htmlayout::CCoolWindow* w) {
    htmlayout::input::Click(qvtest::Find(w, L"#btn_ok"));
    EXPECT_EQ(FirstOpenWindow(), w);
    htmlayout::input::Click(qvtest::Find(w, L"#btn_cancel"));
  });
  EXPECT_FALSE(Run());
  EXPECT_TRUE(rows.empty());
}

}  // namespace
