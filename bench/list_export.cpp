// Writing 100,000 rows x 10 columns as .xlsx and as CSV, each against writing the same
// texts with plain stdio in the same run (counter "ratio" = writer time / stdio time).
// The workbook is also measured against libxlsxwriter called directly with the same
// cells and options (counter "xlsx_ratio"): most of a workbook's time is zlib's deflate
// inside the library, which the stdio reference never pays.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/bench_rounds.h"
#include "platform/base/textconv.h"
#include "services/list_export/file_writers.h"

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 10;

const std::vector<std::vector<ListExport::Cell>>& Rows() {
  static const auto rows = [] {
    std::vector<std::vector<ListExport::Cell>> out(kRows);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c)
        out[r].emplace_back(c % 3 == 0 ? std::to_wstring(r * 7 + c) : L"货品名称" + std::to_wstring(r + c),
                            c % 3 == 0);
    return out;
  }();
  return rows;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The reference: the same texts, comma-separated, through fwrite.
double PlainStdio(const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for (const auto& row : Rows()) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c) line.push_back(',');
      line += qv::WideToUtf8(row[c].text);
    }
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), f);
  }
  std::fclose(f);
  return Seconds(start);
}

// The file writer alone: the same cells through libxlsxwriter, constant memory, a bold
// header, numbers as number cells.
double PlainXlsx(const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  for (int c = 0; c < kCols; ++c)
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), qv::WideToUtf8(L"列" + std::to_wstring(c)).c_str(),
                           bold);
  lxw_row_t r = 1;
  for (const auto& row : Rows()) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      const auto col = static_cast<lxw_col_t>(c);
      if (row[c].number)
        worksheet_write_number(sheet, r, col, std::wcstod(row[c].text.c_str(), nullptr), nullptr);
      else
        worksheet_write_string(sheet, r, col, qv::WideToUtf8(row[c].text).c_str(), nullptr);
    }
    ++r;
  }
  workbook_close(book);
  return Seconds(start);
}

void WriteKind(benchmark::State& state, ListExport::FileKind kind, const char* ext) {
  const auto dir = BenchFolder("qv_bench_write");
  const std::string ref = (dir / "qv_bench_ref.csv").string();
  const std::string out = (dir / (std::string("qv_bench_out.") + ext)).string();
  Rows();
  const std::string refXlsx = (dir / "qv_bench_ref.xlsx").string();
  double writer = 0, plain = 0, plainXlsx = 0;
  for (auto _ : state) {
    plain += PlainStdio(ref);
    if (kind == ListExport::FileKind::Xlsx) plainXlsx += PlainXlsx(refXlsx);
    const auto start = std::chrono::steady_clock::now();
    ListExport::WriteError err;
    auto w = ListExport::OpenFileWriter(kind, qv::Utf8ToWide(out), L"", &err);
    std::vector<std::wstring> header;
    for (int c = 0; c < kCols; ++c) header.push_back(L"列" + std::to_wstring(c));
    w->Header(header);
    for (const auto& row : Rows()) w->Row(row);
    if (w->Commit() != ListExport::WriteError::None) state.SkipWithError("write failed");
    const double s = Seconds(start);
    writer += s;
    state.SetIterationTime(s);
  }
  state.counters["ratio"] = plain > 0 ? writer / plain : 0;
  if (plainXlsx > 0) state.counters["xlsx_ratio"] = writer / plainXlsx;
  std::filesystem::remove_all(dir);
}

void BM_WriteXlsx(benchmark::State& state) {
  WriteKind(state, ListExport::FileKind::Xlsx, "xlsx");
}
void BM_WriteCsv(benchmark::State& state) {
  WriteKind(state, ListExport::FileKind::Csv, "csv");
}

BENCHMARK(BM_WriteXlsx)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(2));
BENCHMARK(BM_WriteCsv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
