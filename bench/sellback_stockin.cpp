// The return worklists after review over 10,000 generated returns
// (bench/sellback_bench_server.h, 1,500 of them moved to awaiting their parcel and about
// 1,300 to awaiting settlement) through the developer's server: a 1,000-row page of the
// stock-in list and of the settlement list, each against reading the same statement's
// rows, and a batch send-back of 500 returns (every row checked first, the update and
// 500 log rows in one transaction) against the bare statements of the same step
// (read, update, one log insert) that move the rows back. time_ratio = own / bare.
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>
#include <vector>

#include "aftersales/common/sellback_worklist.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/sellback_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/htmlayout.h"
#include "support/test_paths.h"

namespace {

constexpr const char* kFolder = QV_BINARY_DIR "/bench-sellbackstockin-devdb";
constexpr int kBatch = 500;

struct Server : qvbench::SellbackBenchServer {
  std::string css;
  std::vector<int> batch;
  Server() : SellbackBenchServer(kFolder, "sales_service/sellback/sellback_stockin.html") {
    const std::string first = std::to_string(qvbench::kFirstSellbackId);
    qvbench::Sql(kFolder, "UPDATE g_sellback_list SET TradeStatus=0 WHERE SellbackID >= " + first +
                              " AND TradeStatus=4 AND MOD(SellbackID, 10) < 3; "
                              "UPDATE g_sellback_list SET TradeStatus=1 WHERE SellbackID >= " + first +
                              " AND TradeStatus IN (3, 5)");
    css = qvtest::ReadFileBytes(QV_SOURCE_DIR "/resources/common/listview.css") +
          "#sellback_list > tr { -after-bind: bgcolor; -bgcolor-field: FlagID; }";
    ForEachServerRow("SELECT SellbackID FROM g_sellback_list WHERE TradeStatus=0 AND NewTradeID=0 AND SellbackID >= " +
                         first + " ORDER BY SellbackID LIMIT " + std::to_string(kBatch),
                     [&](const soci::row& r) {
                       batch.push_back(std::stoi(db::CellText(r, 0)));
                       return true;
                     });
  }
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void Page(benchmark::State& state, const char* key) {
  Server& server = TheServer();
  const std::string sql = ResolveSql(key) + " LIMIT 0,1000";
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        htmlayout::Document doc;
        doc.LoadHtml("<html><body><table class=listview id=sellback_list multiple checkable fixedrows=1 "
                     "page_size=1000></table></body></html>");
        doc.AppendStyleSheet(server.css);
        doc.UpdateBehaviors();
        const htmlayout::dom::element list = doc.root().find_first(L"#sellback_list");
        list.xcall("page_bind", {json::value(key)});
        ok = ok && list.children_count() == 1001;
        doc.DoPostedEvents();
      },
      [&] { cells += qvbench::FetchCells(sql); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the page was not filled");
}

void BM_StockInPage1000(benchmark::State& state) { Page(state, "sellback__all_stockin"); }
BENCHMARK(BM_StockInPage1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

void BM_SettlementPage1000(benchmark::State& state) { Page(state, "sellback__all_cleaning"); }
BENCHMARK(BM_SettlementPage1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

void BM_BatchSendBack500(benchmark::State& state) {
  Server& server = TheServer();
  const std::string ids = JoinIntsA(",", server.batch);
  bool ok = server.batch.size() == static_cast<std::size_t>(kBatch);
  qvbench::CompareWithReference(
      state, 1,
      [&] { ok = ok && sellback_worklist::SendBackSellbacks(server.batch, true).code == 0; },
      [&] {
        // The bare step, back to awaiting the parcel so the next round starts alike.
        soci::session& s = *CreateDbConnection();
        qvbench::FetchCells("select SellbackID,SellbackNO,NewTradeID,TradeStatus,OuterOrderNO,OuterWarehouseID, "
                            "IFNULL(WarehouseType, 0) AS WarehouseType from g_sellback_list sl left join "
                            "g_cfg_warehouselist cw on cw.WarehouseID = sl.OuterWarehouseID where SellBackID in (" +
                            ids + ")");
        s.begin();
        ExecuteWithValues(s, "update g_sellback_list set TradeStatus=0 where SellBackID in (" + ids + ")");
        ExecuteWithValues(s, "insert into g_sellback_log (SellbackID, operator, LogTime, LogDetail) select SellbackID, 1, "
                             "NOW(), CONCAT('退换单批量驳回审核:', SellbackNO) from g_sellback_list where SellBackID in (" +
                             ids + ")");
        s.commit();
      });
  if (!ok) state.SkipWithError("the batch was not sent back");
}
BENCHMARK(BM_BatchSendBack500)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
