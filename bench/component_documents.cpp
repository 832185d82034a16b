// The component print documents for 1,000 orders on a private MariaDB (scripts/devdb.sh,
// schema and demo data) through the developer's server, against the bare three
// statements over the same ids in the same run (time_ratio = own / bare):
//   BM_Documents1000  BuildComponentPrintDocuments for a Cainiao batch of 1,000 orders
//                     (two goods lines each, stored print data, a template with order
//                     and goods fields); bare: the print data, order and goods
//                     statements over the same ids, every cell read
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "services/print_component/component_documents.h"

namespace {

constexpr int kDocuments = 1000;
constexpr int kCompany = 1;
constexpr int kTemplate = 12201;  // a demo Cainiao template with order and goods fields

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-componentdocs-devdb", 5, "trade/trade_print/trade_cainiao_print.html") {
    session.uppercase_column_names(true);
    qvbench::Sql(QV_BINARY_DIR "/bench-componentdocs-devdb",
                 "INSERT INTO g_logistic_printinfo (tradeid, logisticid, printdata) SELECT TradeID, " +
                     std::to_string(kCompany) +
                     ", CONCAT('{\\\"encryptedData\\\":\\\"ENC', TradeID, '\\\",\\\"signature\\\":\\\"S\\\"}') "
                     "FROM g_trade_tradelist WHERE TradeID >= " + std::to_string(qvbench::kFirstId) +
                     " AND TradeID < " + std::to_string(qvbench::kFirstId + kDocuments) + ";");
    for (int i = 0; i < kDocuments; ++i) ids.push_back(qvbench::kFirstId + i);
  }
  std::vector<int> ids;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_Documents1000(benchmark::State& state) {
  Server& server = TheServer();
  const std::string joined = JoinIntsA(",", server.ids);
  int built = 0;
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        PrintComponent::DocumentRequest r;
        r.LogisticID = kCompany;
        r.TradeIDs = server.ids;
        r.TemplateID = kTemplate;
        r.taskId = "TK2026122010000001";
        r.variant = PrintComponent::DocumentVariant::kBatchCainiao;
        built = PrintComponent::BuildComponentPrintDocuments(r).length();
      },
      [&] {
        cells = qvbench::FetchCells("select tradeid,printdata from g_logistic_printinfo where tradeid in (" + joined +
                                        ") and logisticid = :LogisticID",
                                    {kCompany});
        cells += qvbench::FetchCells(ReplaceWhereMarker(ResolveSql("trade_print__get_tradeinfo_cainiao"), joined));
        cells += qvbench::FetchCells(ReplaceWhereMarker(ResolveSql("trade_print__get_goodsinfo_cainiao"), joined));
      });
  state.counters["documents"] = built;
  if (built != kDocuments || cells == 0) state.SkipWithError("the documents were not built");
}
BENCHMARK(BM_Documents1000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
