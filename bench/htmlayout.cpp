/*
 * Times the HTML engine alone, with no database or reference side: parsing a table page, finding
 * rows by selector, and filling a list from a template row. The first two work on the same
 * generated 2,000-row page, parsed anew for each parsing iteration but only once, before the
 * clock, for the lookups. The filling benchmark builds its own small page in every iteration.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/events.h"

namespace {

// Row i carries i in both its id and its rec_id, so either selector form can find it. Row 7 is
// checked and shows quantity 7 and amount 21.50; row 14 is checked with quantity 1.
std::string TablePage(int rows) {
  std::string s =
      "<html><head><style>table.listview{behavior:grid db-list}</style></head><body>"
      "<table id=list class=listview fixedrows=1><tr class=header><th>编号<th>名称<th>数量<th>金额</tr>";
  for (int i = 0; i < rows; ++i) {
    std::string n = std::to_string(i);
    s += "<tr id=r" + n + " rec_id=" + n + (i % 7 == 0 ? " check=1" : "") + "><td>" + n + "<td>商品" + n +
         "<td>" + std::to_string(i % 13) + "<td>" + std::to_string(i * 3) + ".50</tr>";
  }
  return s + "</table></body></html>";
}

void BM_ParseTablePage(benchmark::State& st) {
  std::string page = TablePage(2000);
  for (auto _ : st) {
    htmlayout::Document doc;
    doc.LoadHtml(page);
    benchmark::DoNotOptimize(doc.root().children_count());
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(page.size()));
}
BENCHMARK(BM_ParseTablePage)->Unit(benchmark::kMillisecond);

// 10,000 lookups per iteration, half by id and half by attribute value.
void BM_SelectorLookups(benchmark::State& st) {
  htmlayout::Document doc;
  doc.LoadHtml(TablePage(2000));
  auto root = doc.root();
  for (auto _ : st) {
    for (int i = 0; i < 10000; ++i) {
      // 7919 shares no factor with 2000, so the lookups jump around the table and reach each row
      // five times in 10,000 steps: 0, 1919, 1838 and so on.
      int row = (i * 7919) % 2000;
      std::wstring sel =
          (i & 1) ? L"#r" + std::to_wstring(row) : L"tr[rec_id=\"" + std::to_wstring(row) + L"\"]";
      benchmark::DoNotOptimize(root.find_first(sel));
    }
  }
}
BENCHMARK(BM_SelectorLookups)->Unit(benchmark::kMillisecond);

// Filling a list the way a list behavior does: clone the template row, append it, set
// each cell's value, then raise an event (which brings behaviors up to date).
void BM_FillRows(benchmark::State& st) {
  for (auto _ : st) {
    htmlayout::Document doc;
    doc.LoadHtml(
        "<style>table.listview{behavior:grid db-list} tr.sum{behavior:sum-row}</style>"
        "<table id=list class=listview><tr class=header><th>a<th>b<th>c<th>d</tr>"
        "<tr id=tpl hidden><td field=a><td field=b><td field=c><td field=d></tr></table>");
    auto list = doc.root().find_first(L"#list");
    auto tpl = doc.root().find_first(L"#tpl");
    for (int i = 0; i < 2000; ++i) {
      auto row = tpl.clone();
      // The copy carries the template's id and hidden state; without these removals ids would
      // repeat and the rows would stay hidden.
      row.remove_attribute(L"id");
      row.remove_attribute(L"hidden");
      list.append(row);
      for (unsigned c = 0; c < row.children_count(); ++c)
        row.child(c).set_value(json::value(i * 10 + int(c)));
      row.send_event(0x100 + 5);
    }
    benchmark::DoNotOptimize(list.children_count());
  }
}
BENCHMARK(BM_FillRows)->Unit(benchmark::kMillisecond);

}  // namespace
