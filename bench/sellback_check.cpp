// The return review list over 10,000 generated returns (bench/sellback_bench_server.h)
// through the developer's server: a 1,000-row page of the returns awaiting review with
// its captions, row columns and flag colours, and a row click's detail binds (info
// strip, returned and exchange lines, notes, log), each against reading the same bare
// statements' rows in the same run (time_ratio = list / bare statements).
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/sellback_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/htmlayout.h"
#include "support/test_paths.h"

namespace {

constexpr const char* kFolder = QV_BINARY_DIR "/bench-sellbackcheck-devdb";
// Awaiting review, with an exchange line and a note.
constexpr int kClicked = qvbench::kFirstSellbackId + 24;

// Adds the stylesheet both benchmarks need, read once so that file access stays out of the
// timings.
struct Server : qvbench::SellbackBenchServer {
  std::string css;
  Server() : SellbackBenchServer(kFolder, "sales_service/sellback/sellback_check.html") {
    // The rule is appended to the shared list styles and applies only to the review list's id. It
    // switches on the row colouring after a bind, taken from FlagID.
    css = qvtest::ReadFileBytes(QV_SOURCE_DIR "/resources/common/listview.css") +
          "#sellback_check_list > tr { -after-bind: bgcolor; -bgcolor-field: FlagID; }";
  }
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_ReviewPage1000(benchmark::State& state) {
  Server& server = TheServer();
  // The name is resolved to its text so that the limit can be appended; the reference then reads
  // the same first 1,000 rows that the list shows.
  const std::string sql = ResolveSql("sellback__all_needcheck") + " LIMIT 0,1000";
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        // A new document for each run, so parsing, styling and attaching behaviors count towards
        // the list's side.
        htmlayout::Document doc;
        doc.LoadHtml("<html><body><table class=listview id=sellback_check_list multiple checkable fixedrows=1 "
                     "page_size=1000></table></body></html>");
        doc.AppendStyleSheet(server.css);
        // Behaviors are attached through CSS, so this has to follow the stylesheet and precede the
        // xcall that relies on them.
        doc.UpdateBehaviors();
        const htmlayout::dom::element list = doc.root().find_first(L"#sellback_check_list");
        list.xcall("page_bind", {json::value("sellback__all_needcheck")});
        // One fixed heading row plus the 1,000 rows of a full page. The generated data has 5,000
        // returns in review, so the page cannot run short.
        ok = ok && list.children_count() == 1001;
        // Runs the events the bind posted, so that deferred work is measured too.
        doc.DoPostedEvents();
      },
      [&] { cells += qvbench::FetchCells(sql); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the page was not filled");
}
BENCHMARK(BM_ReviewPage1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

// Here the document is built once, outside the comparison, because a row click binds again into a
// page that is already open.
void BM_RowClickDetails(benchmark::State& state) {
  Server& server = TheServer();
  htmlayout::Document doc;
  doc.LoadHtml("<html><body><div id=info style='behavior: ~db-info'><input field=NickName><input field=SellBackNO>"
               "<input field=OrigTradeNO><input field=RcvPostID></div>"
               "<table class=listview id=back fixedrows=1></table><table class=listview id=send fixedrows=1></table>"
               "<table class=listview id=notes fixedrows=1 multiple checkable></table>"
               "<table class=listview id=log fixedrows=1></table></body></html>");
  doc.AppendStyleSheet(server.css);
  doc.UpdateBehaviors();
  const auto el = [&](const wchar_t* id) { return doc.root().find_first(id); };
  const htmlayout::dom::element info = el(L"#info"), back = el(L"#back"), send = el(L"#send"), notes = el(L"#notes"),
                                log = el(L"#log");
  // Offset 24, id 400025, meets every condition of the generator: 24 is even, so it awaits review;
  // 24 divides by 3, so it has an exchange line; 400025 divides by 5, so it has a note.
  const json::value id(kClicked);
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 20,
      [&] {
        info.xcall("bind", {json::value("sellback_all_stockin_simple_info"), id});
        back.xcall("bind", {json::value("sellback_all_check_backgoodslist"), id});
        send.xcall("bind", {json::value("sellback_all_check_sendbackgoodslist"), id});
        // The extra 3 is the NoteType under which the generated notes were stored.
        notes.xcall("bind", {json::value("sellback_mgr__get_note_list"), id, json::value(3)});
        log.xcall("bind", {json::value("sellback_all_stockin_sellbacklog"), id});
        // Each count includes the fixed heading row: one returned line, one exchange line and one
        // note give 2, two log rows give 3. As the same tables are bound again on each run, this
        // also proves that a bind replaces the old rows instead of adding to them.
        ok = ok && back.children_count() == 2 && send.children_count() == 2 && notes.children_count() == 2 &&
             log.children_count() == 3;
        doc.DoPostedEvents();
      },
      [&] {
        // The same five statements with the same parameters, fetched without any element to fill.
        cells += qvbench::FetchCells("sellback_all_stockin_simple_info", {kClicked});
        cells += qvbench::FetchCells("sellback_all_check_backgoodslist", {kClicked});
        cells += qvbench::FetchCells("sellback_all_check_sendbackgoodslist", {kClicked});
        cells += qvbench::FetchCells("sellback_mgr__get_note_list", {kClicked, 3});
        cells += qvbench::FetchCells("sellback_all_stockin_sellbacklog", {kClicked});
      });
  // Keeps the fetched total in use, so the reads cannot be dropped as having no effect.
  benchmark::DoNotOptimize(cells);
  // One failed run is enough, because ok never turns true again.
  if (!ok) state.SkipWithError("the details were not filled");
}
BENCHMARK(BM_RowClickDetails)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

}  // namespace
