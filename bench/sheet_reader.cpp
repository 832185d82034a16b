// The .xlsx reader over 100,000 rows written last-first, against the same rows written
// in order, in the same run. time_ratio is descending over ascending (goal: at most
// 1.5): where a row goes must not depend on the rows placed before it.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "services/list_import/sheet_reader.h"

namespace {

constexpr int kRows = 100000;

void Put16(std::string& o, unsigned v) { o.append({char(v & 0xFF), char(v >> 8 & 0xFF)}); }
void Put32(std::string& o, unsigned long v) {
  Put16(o, v & 0xFFFF);
  Put16(o, v >> 16 & 0xFFFF);
}

// A zip of stored entries.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string zip, dir;
  for (const auto& [name, data] : entries) {
    const unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    const std::size_t at = zip.size();
    Put32(zip, 0x04034b50);
    Put16(zip, 20), Put16(zip, 0), Put16(zip, 0), Put16(zip, 0), Put16(zip, 0);
    Put32(zip, crc), Put32(zip, data.size()), Put32(zip, data.size());
    Put16(zip, static_cast<unsigned>(name.size())), Put16(zip, 0);
    zip += name + data;
    Put32(dir, 0x02014b50);
    Put16(dir, 20), Put16(dir, 20), Put16(dir, 0), Put16(dir, 0), Put16(dir, 0), Put16(dir, 0);
    Put32(dir, crc), Put32(dir, data.size()), Put32(dir, data.size());
    Put16(dir, static_cast<unsigned>(name.size())), Put16(dir, 0), Put16(dir, 0), Put16(dir, 0), Put16(dir, 0);
    Put32(dir, 0), Put32(dir, at);
    dir += name;
  }
  const std::size_t dirAt = zip.size();
  zip += dir;
  Put32(zip, 0x06054b50);
  Put16(zip, 0), Put16(zip, 0), Put16(zip, static_cast<unsigned>(entries.size())),
      Put16(zip, static_cast<unsigned>(entries.size()));
  Put32(zip, dir.size()), Put32(zip, dirAt), Put16(zip, 0);
  return zip;
}

std::string Workbook(bool descending) {
  std::string rows;
  for (int i = 0; i < kRows; ++i) {
    const std::string r = std::to_string(descending ? kRows - i : i + 1);
    rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + r + "</v></c><c r=\"B" + r +
            "\" t=\"inlineStr\"><is><t>货品" + r + "</t></is></c></row>";
  }
  return StoredZip({
      {"xl/workbook.xml",
       R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
       R"(<sheets><sheet name="a" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)"},
      {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"},
  });
}

void Read(const std::string& xlsx) {
  ListImport::Sheet sheet;
  if (ListImport::ParseXlsx(xlsx, 0, &sheet) != ListImport::LoadError::None || sheet.RowCount() != kRows ||
      sheet.CellCount() != 2u * kRows)
    throw std::runtime_error("sheet not read");
  benchmark::DoNotOptimize(sheet);
}

void BM_XlsxDescendingRowsVsAscending(benchmark::State& state) {
  const std::string descending = Workbook(true), ascending = Workbook(false);
  // Parsing never waits: the thread's CPU time keeps the machine's load out of the ratio.
  qvbench::CompareWithReference<qvbench::ThreadCpuClock>(state, 1, [&] { Read(descending); },
                                                         [&] { Read(ascending); });
}
BENCHMARK(BM_XlsxDescendingRowsVsAscending)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
