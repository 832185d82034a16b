// The review desk on a private MariaDB (scripts/devdb.sh, schema and demo data) with
// 10,000 generated orders awaiting review, through the developer's server, against
// the bare fetch of the same statements in the same run (time_ratio = own / bare):
//   BM_PageBind/100, /1000   page_bind of the order list in the real page: the count
//                            and the first page, rows filled from the row template
//   BM_ClickSixTabs          a clicked order's six detail views bound in turn
//   BM_PageBind1k/100        BM_PageBind with 1,000 orders (runs last: it deletes
//                            the other 9,000)
// Goals: BM_PageBind/100 <= 3x, BM_ClickSixTabs <= 3x, and BM_PageBind1k's own time
// within 1.5x of BM_PageBind/100's. The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/dom.h"
#include "services/basic_tools/current_user.h"
#include "services/field_transform/transforms.h"
#include "support/dti_dev_login.h"
#include "support/dti_peer.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"
#include "widgets/db_info/db_info.h"
#include "widgets/db_list/db_list.h"

namespace {

using qvbench::FetchCells;

using qvbench::kFirstId;

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-tradecheck-devdb", 2, "trade/trade_check/trade_check.html") {}
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void PageBindVsFetch(benchmark::State& state) {
  Server& server = TheServer();
  const int pageSize = static_cast<int>(state.range(0));
  htmlayout::Document doc;
  doc.LoadHtml(server.page);
  const htmlayout::dom::element list = doc.root().find_first(L"#trade_list");
  list.set_attribute(L"page_size", std::to_wstring(pageSize));
  const std::string sql = ResolveSql("trade_chk__tradelist") + " LIMIT " + std::to_string(pageSize);
  const std::string count = GetCatalogCountSql("trade_chk__tradelist");
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value("trade_chk__tradelist")}, result);
      },
      [&] { cells += FetchCells(count) + FetchCells(sql); },
      [&] { ok = ok && list.select_all(L"tr[rec_id]").size() == static_cast<std::size_t>(pageSize); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the page was not filled");
}

void BM_PageBind(benchmark::State& state) { PageBindVsFetch(state); }
// A first page of 100 rows takes well under a millisecond: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_PageBind)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));
BENCHMARK(BM_PageBind)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(20));

void BM_ClickSixTabs(benchmark::State& state) {
  Server& server = TheServer();
  htmlayout::Document doc;
  doc.LoadHtml(server.page);
  const htmlayout::dom::element root = doc.root();
  struct View {
    const wchar_t* selector;
    const char* key;
  };
  const View views[] = {
      {L"#goods_list", "trade_chk__trade_goodslist"}, {L"#tradeinfo", "trade_chk__get_part_tradeinfo_by_tradeid"},
      {L"#tab_goods_stock", "trade_chk__trade_goods_stock"}, {L"#trade_paylist", "trade_chk__trade_pay"},
      {L"#trade_notelist", "trade_chk__trade_note"}, {L"#trade_loglist", "trade_chk__trade_log"},
  };
  int tradeId = kFirstId + 10;
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        for (const View& v : views) {
          const htmlayout::dom::element view = root.find_first(v.selector);
          json::value result;
          const std::vector<json::value> argv{json::value(v.key), json::value(tradeId)};
          if (view.tag() == L"div")
            htmlayout::db_info_behavior::Bind(view, argv, result);
          else
            htmlayout::db_list_behavior::Bind(view, argv, result);
        }
      },
      [&] {
        for (const View& v : views) cells += FetchCells(v.key, {tradeId});
      });
  benchmark::DoNotOptimize(cells);
}
BENCHMARK(BM_ClickSixTabs)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(20));

void BM_PageBind1k(benchmark::State& state) {
  static bool trimmed = [] {
    TheServer();
    ExecuteSql("DELETE FROM g_trade_tradelist WHERE TradeID >= " + std::to_string(kFirstId + 1000));
    return true;
  }();
  benchmark::DoNotOptimize(trimmed);
  PageBindVsFetch(state);
}
BENCHMARK(BM_PageBind1k)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(20));

}  // namespace
