// The return search on a private MariaDB (scripts/devdb.sh, schema and demo data,
// 10,000 generated returns in every state with a returned line each, every second
// one an exchange line) through the
// developer's server, against the bare list statements in the same run
// (time_ratio = list / bare statement):
//   BM_SellbackSearchPage3000  a 3,000-row page of sellback__all with its captions,
//                              status, user and warehouse transforms and row columns;
//                              bare: the statement's first 3,000 rows
//   BM_SellbackSearchContains  a contains search over the returned goods' names (a
//                              page of 30 and its count); bare: the same statement and
//                              count read alone
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/htmlayout.h"
#include "support/test_paths.h"

namespace {

constexpr int kReturns = 10000;
constexpr const char* kFolder = QV_BINARY_DIR "/bench-sellbacksearch-devdb";

struct Server : qvbench::OrderBenchServer {
  std::string css;
  Server() : OrderBenchServer(kFolder, 2, "sales_service/sellback/sellback_search.html") {
    qvbench::Sql(kFolder,
                 "SET SESSION max_recursive_iterations = 100000; "
                 "INSERT INTO g_sellback_list (SellbackID, SellBackNO, TradeStatus, SellbackType, OrigTradeID, "
                 " CustomerID, ShopID, WarehouseID, TheCause, LogisticID, RcvPostID, AllTotalPay, GoodsCost, BatchNo, "
                 " RegOperator, RegTime, Remark) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kReturns - 1) +
                     ") SELECT 500001 + i, CONCAT('BMSB', i), MOD(i, 12), 0, 1 + MOD(i, 50), 1 + MOD(i, 20), "
                     " 1 + MOD(i, 3), 1 + MOD(i, 2), '质量问题', 1 + MOD(i, 3), CONCAT('SF', i), 50, 30, "
                     " CONCAT('B', MOD(i, 100)), 1 + MOD(i, 3), NOW() - INTERVAL MOD(i, 60) DAY, '' FROM n; "
                     "INSERT INTO g_sellback_goodslist (SellbackID, GoodsID, SpecID, SellCount, SellPrice, SellDis) "
                     "SELECT sl.SellbackID, gs.GoodsID, gs.SpecID, 1, 50, 1 FROM g_sellback_list sl "
                     "JOIN g_goods_goodsspec gs ON gs.SpecID = 1 + MOD(sl.SellbackID, 60) WHERE sl.SellbackID > 500000; "
                     "INSERT INTO g_sellback_goodslist_out (SellbackID, GoodsID, SpecID, SellCount, SellPrice, SellDis) "
                     "SELECT sl.SellbackID, gs.GoodsID, gs.SpecID, 1, 50, 1 FROM g_sellback_list sl "
                     "JOIN g_goods_goodsspec gs ON gs.SpecID = 2 + MOD(sl.SellbackID, 60) WHERE sl.SellbackID > 500000 "
                     "AND MOD(sl.SellbackID, 2) = 0;");
    css = qvtest::ReadFileBytes(QV_SOURCE_DIR "/resources/common/listview.css") +
          "#sellback_list > tr { -after-bind: bgcolor; -bgcolor-field: FlagID; }";
  }
};

Server& TheServer() { return qvbench::Shared<Server>(); }

htmlayout::dom::element NewList(htmlayout::Document& doc, const std::string& css, int pageSize) {
  doc.LoadHtml("<html><body><table class=listview id=sellback_list fixedrows=1 multiple checkable page_size=" +
               std::to_string(pageSize) + "></table></body></html>");
  doc.AppendStyleSheet(css);
  doc.UpdateBehaviors();
  return doc.root().find_first(L"#sellback_list");
}

void BM_SellbackSearchPage3000(benchmark::State& state) {
  Server& server = TheServer();
  const std::string sql = std::string(ResolveSql("sellback__all")) + " LIMIT 0,3000";
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        htmlayout::Document doc;
        const htmlayout::dom::element list = NewList(doc, server.css, 3000);
        json::value r;
        list.xcall("page_bind", {json::value("sellback__all")}, &r);
        ok = ok && list.children_count() == 3001;
        doc.DoPostedEvents();
      },
      [&] { cells += qvbench::FetchCells(sql); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the page was not filled");
}
BENCHMARK(BM_SellbackSearchPage3000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

void BM_SellbackSearchContains(benchmark::State& state) {
  Server& server = TheServer();
  const std::wstring pattern = L"%卫衣%";
  const std::string sql = std::string(ResolveSql("sellback__all_backgoodsname")) + " LIMIT 0,30";
  const std::string count = GetCatalogCountSql("sellback__all_backgoodsname");
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        htmlayout::Document doc;
        const htmlayout::dom::element list = NewList(doc, server.css, 30);
        json::value r;
        list.xcall("page_bind", {json::value("sellback__all_backgoodsname"), json::value(pattern)}, &r);
        ok = ok && list.children_count() > 1;
        doc.DoPostedEvents();
      },
      [&] {
        cells += qvbench::FetchCells(sql, {pattern});
        cells += qvbench::FetchCells(count, {pattern});
      });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("nothing was found");
}
BENCHMARK(BM_SellbackSearchContains)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
