// Memory of long lists in the engine. A list page is filled with N rows of ten text
// cells the way a db-list bind fills it (template row cloned, rec_id set, each cell's
// value set, then the row window laid out), and closed again.
// Counters:
//   bytes_per_row    heap in use at the peak, less the heap in use before the first page, per row
//   ref_bytes_per_row  the same cell texts held as std::wstring in a vector: the least a
//                    program holding the rows pays (the reference, same run)
//   x_ref_bytes      bytes_per_row / ref_bytes_per_row
//   returned_pct     share of that peak given back to the allocator once the page closed
//   rss_returned_pct share of the resident growth given back to the system
//   own_ms / ref_ms / time_ratio  the fill against building the reference texts
// The in-use figures come from mallinfo2, so run one size per process for exact peaks
// (--benchmark_filter=.../100000): a process keeps what earlier runs left behind.
// Goal: at most 2 KB per row, at least 90% returned.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_rounds.h"
#include "platform/htmlayout/htmlayout.h"

using htmlayout::Document;
using htmlayout::dom::element;

namespace {

double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double HeapInUse() {
  struct mallinfo2 mi = mallinfo2();
  return double(mi.uordblks) + double(mi.hblkhd);
}

double ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE));
}

const char kPage[] =
    "<html><head><style>table.listview{height:600px} table.listview tr{height:20px}"
    " td[format=money]{text-align:right} tr:current{background:#cde}</style></head><body>"
    "<table id=list class=listview fixedrows=1><tr class=header>"
    "<th>编号<th>出库单号<th>操作员<th>审核员<th>仓库<th>类型<th>状态<th>时间<th>原因<th>备注</tr>"
    "<tr id=tpl hidden><td field=StockoutID data_type=integer><td field=StockoutNO data_type=string>"
    "<td field=OperatorID><td field=CHKOperatorID><td field=WarehouseID><td field=OperationType>"
    "<td field=Status><td field=CreateTime data_type=string><td field=TheCause><td field=Remark></tr>"
    "</table></body></html>";

// The shown texts of row i, as a bind formats them.
void RowTexts(int i, std::wstring (&cells)[10]) {
  cells[0] = std::to_wstring(i + 1);
  cells[1] = L"CK2026" + std::to_wstring(100000 + i);
  cells[2] = L"操作员" + std::to_wstring(1 + i % 9);
  cells[3] = i % 4 ? L"审核员" + std::to_wstring(i % 4) : L"";
  cells[4] = L"仓库" + std::to_wstring(1 + i % 3);
  cells[5] = L"类型" + std::to_wstring(i % 5);
  cells[6] = i % 4 ? L"已审核" : L"编辑中";
  cells[7] = L"2026-12-" + std::to_wstring(10 + i % 18) + L" 10:11:12";
  cells[8] = L"盘点出库";
  cells[9] = i % 3 ? L"" : L"加急";
}

void FillList(Document& doc, int rows) {
  element list = doc.root().find_first(L"#list");
  element tpl = doc.root().find_first(L"#tpl");
  std::wstring cells[10];
  for (int i = 0; i < rows; ++i) {
    RowTexts(i, cells);
    element tr = tpl.clone();
    tr.remove_attribute(L"id");
    tr.remove_attribute(L"hidden");
    list.append(tr);
    tr.set_attribute(L"rec_id", cells[0]);
    for (unsigned c = 0; c < 10; ++c) tr.child(c).set_value(json::value(cells[c]));
  }
  doc.DoPostedEvents();  // the row window: one layout of the page
}

void BM_ListRowsInMemory(benchmark::State& st) {
  const int rows = int(st.range(0));
  double own = 0, ref = 0, bytes = 0, ref_bytes = 0, returned = 0, rss_returned = 0;
  // Taken once: what an engine keeps for reuse after a page closed counts against it
  // while the next page uses it, and as not returned after that page closed.
  const double m0 = HeapInUse(), r0 = ResidentBytes();
  for (auto _ : st) {
    {
      double t0 = CpuMs(), m0 = HeapInUse();
      std::vector<std::wstring> texts;
      texts.reserve(size_t(rows) * 10);
      std::wstring cells[10];
      for (int i = 0; i < rows; ++i) {
        RowTexts(i, cells);
        for (auto& c : cells) texts.push_back(c);
      }
      ref_bytes += HeapInUse() - m0;
      benchmark::DoNotOptimize(texts.data());
      texts.clear();
      texts.shrink_to_fit();
      ref += CpuMs() - t0;
    }
    double t0 = CpuMs();
    double peak = 0, rpeak = 0;
    {
      Document doc;
      doc.LoadHtml(kPage);
      FillList(doc, rows);
      own += CpuMs() - t0;
      peak = HeapInUse();
      rpeak = ResidentBytes();
      if (doc.root().find_first(L"#list").children_count() != unsigned(rows) + 2)
        st.SkipWithError("the list was not filled");
    }
    double m1 = HeapInUse(), r1 = ResidentBytes();
    bytes += peak - m0;
    returned += peak > m0 ? (peak - m1) / (peak - m0) : 1;
    rss_returned += rpeak > r0 ? (rpeak - r1) / (rpeak - r0) : 1;
  }
  const double n = double(st.iterations()), per = n * rows;
  st.counters["bytes_per_row"] = bytes / per;
  st.counters["ref_bytes_per_row"] = ref_bytes / per;
  st.counters["x_ref_bytes"] = ref_bytes > 0 ? bytes / ref_bytes : 0;
  st.counters["returned_pct"] = 100 * returned / n;
  st.counters["rss_returned_pct"] = 100 * rss_returned / n;
  st.counters["own_ms"] = own / n;
  st.counters["ref_ms"] = ref / n;
  st.counters["time_ratio"] = ref > 0 ? own / ref : 0;
  st.counters["us_per_row"] = 1000 * own / per;
  st.SetItemsProcessed(int64_t(st.iterations()) * rows);
}
BENCHMARK(BM_ListRowsInMemory)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
