// The component print documents for 1,000 orders on a private MariaDB (scripts/devdb.sh,
// schema and demo data) through the developer's server, against the bare three
// statements over the same ids in the same run (time_ratio = own / bare):
//   BM_Documents1000  BuildComponentPrintDocuments for a Cainiao batch of 1,000 orders
//                     (two goods lines each, stored print data, a template with order
//                     and goods fields); bare: the statements it runs, every cell read:
//                     the three settings and the template, then the print data, order
//                     and goods statements over the same ids, the goods in the order
//                     the demo's sort setting asks for
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "services/basic_tools/sys_config.h"
#include "services/print_component/component_documents.h"

namespace {

constexpr int kDocuments = 1000;
constexpr int kCompany = 1;
constexpr int kTemplate = 12201;  // a demo Cainiao template with order and goods fields
constexpr char kReadTemplate[] =
    "select TemplateName,UserStdTemplateUrl,UserStdTemplateCustomUrl,CustomFields,SimpleGoodsDetail,FieldInterval,"
    "GoodsInterval from g_logistic_printinfo_template where templateid=:TemplateID";
// the goods order of the demo's trade_express_sorttype 1, checked before the clock starts
constexpr char kSortByPosition[] = "ORDER BY tg.TradeID, cp.PositionsName ASC";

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
  if (BasicTools::GetSysConfigInt("trade_express_sorttype") != 1 ||
      BasicTools::GetSysConfigInt("trade_print_bprint_fitgoods_info_express") != 0) {
    state.SkipWithError("the demo's goods settings changed: the bare statements no longer are the batch's");
    return;
  }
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
        cells = 0;
        for (const char* key : {"cainiao_print_buseshopadr", "trade_print_bprint_fitgoods_info_express"})
          cells += qvbench::FetchCells("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=:CfgKey", {std::string(key)});
        cells += qvbench::FetchCells(kReadTemplate, {kTemplate});
        cells += qvbench::FetchCells("select tradeid,printdata from g_logistic_printinfo where tradeid in (" + joined +
                                        ") and logisticid = :LogisticID",
                                    {kCompany});
        cells += qvbench::FetchCells(ReplaceWhereMarker(ResolveSql("trade_print__get_tradeinfo_cainiao"), joined));
        cells += qvbench::FetchCells("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=:CfgKey",
                                     {std::string("trade_express_sorttype")});
        cells += qvbench::FetchCells(ReplaceWhereMarker(ResolveSql("trade_print__get_goodsinfo_cainiao"), joined) +
                                     kSortByPosition);
      });
  state.counters["documents"] = built;
  if (built != kDocuments || cells == 0) state.SkipWithError("the documents were not built");
}
BENCHMARK(BM_Documents1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
