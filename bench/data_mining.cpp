// Data mining on a private MariaDB (scripts/devdb.sh, schema and demo data) with 20,000
// generated customers and 100,000 orders of the last 60 days, one goods line each,
// through the developer's server in this process. The filter is the form's bound one
// (shop 1, two orders within 30 days: a GROUP BY ... HAVING condition):
// - the filtered list: page_bind of a 1,000-row page in the real page against fetching
//   its count and page statements, with the filter's text and values, through SOCI alone;
// - "添加到营销任务": the task and its members through the window's insert on the ids the
//   filter lists, in one transaction, against the bare insert and an INSERT ... SELECT
//   with the filter appended.
// The clock is the calling thread's CPU time: time_ratio = own / bare. Skipped with a
// message where no MariaDB can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "crm/data_mining/mining_actions.h"
#include "crm/data_mining/mining_filter.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/named_values.h"
#include "db/sql/row_cells.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/dom.h"
#include "widgets/db_list/db_list.h"

namespace {

constexpr char kMiningFolder[] = QV_BINARY_DIR "/bench-data-mining-devdb";
constexpr int kMiningCustomers = 20000;
constexpr int kMiningOrders = 100000;
constexpr int kMiningFirstCustomer = 400001;
constexpr int kMiningFirstOrder = 400001;
constexpr int kMiningPage = 1000;

struct MiningServer : qvbench::OrderBenchServer {
  MiningServer() : OrderBenchServer(kMiningFolder, 11, "crm/database_marketing/data_mining.html") {
    const std::string customers = std::to_string(kMiningCustomers);
    qvbench::Sql(
        kMiningFolder,
        "SET SESSION max_recursive_iterations = 200000; "
        "INSERT INTO g_customer_customerlist (CustomerID, ClassID, CustomerName, NickName, Tel, Province, "
        "city, "
        " RegTime, TradeCount, TradeTotal, BirthDay) "
        "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kMiningCustomers - 1) + ") SELECT " + std::to_string(kMiningFirstCustomer) +
            " + i, IF(MOD(i, 7) = 0, 33104, 0), CONCAT('挖掘', i), CONCAT('dmb', i), CONCAT('137', LPAD(i, "
            "8, '0')), "
            " ELT(1 + MOD(i, 3), '浙江省', '江苏省', '广东省'), ELT(1 + MOD(i, 3), '杭州市', '南京市', "
            "'广州市'), "
            " '2025-01-01 09:30:00' + INTERVAL i MINUTE, 5, 500, 19800101 + MOD(i, 12) * 100 FROM n; "
            "INSERT INTO g_trade_tradelist (TradeID, TradeNO, CustomerID, ShopID, RegOperatorID, "
            "TradeStatus, "
            " TradeTime, Province, City, AllTotal) "
            "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kMiningOrders - 1) + ") SELECT " + std::to_string(kMiningFirstOrder) +
            " + i, CONCAT('DMB', i), " + std::to_string(kMiningFirstCustomer) + " + MOD(i, " + customers +
            "), 1 + MOD(i DIV " + customers +
            ", 3), 1 + MOD(i, 2), 11, NOW() - INTERVAL MOD(i, 60) DAY, "
            " '浙江省', '杭州市', 100 FROM n; "
            "INSERT INTO g_trade_goodslist (TradeID, GoodsID, SpecID, SellCount, SellPrice) "
            " SELECT t.TradeID, gs.GoodsID, gs.SpecID, 1, 100 FROM g_trade_tradelist t "
            " JOIN g_goods_goodsspec gs ON gs.SpecID = 1 + MOD(t.TradeID, 60) WHERE t.TradeID >= " +
            std::to_string(kMiningFirstOrder) + ";");
    // A filtered page over the joined orders may take longer than the tests' five
    // seconds on a loaded machine: the same session, with a longer wait.
    SetThreadDbSession(nullptr);
    session.close();
    soci::dti::SetSettings(qvtest::DtiTestSettings(300000));
    soci::dti::OpenSession(session, peer->Parameters("account=demo pass='demo-admin'", "admin"));
    SetThreadDbSession(&session);
  }
};

db::SqlFilter BenchFilter() {
  data_mining::MiningForm form;
  form.shop = 1;
  form.total30Count = L"2";
  return data_mining::BuildMiningFilter(form).filter;
}

std::string WithFilter(std::string sql, const db::SqlFilter& filter) {
  const std::size_t at = sql.find("$WHERE$");
  if (at != std::string::npos) sql.replace(at, 7, filter.text());
  return sql;
}

long long NamedCells(const std::string& sql, const db::SqlValue::Members& values) {
  long long cells = 0;
  RunWithNamedValues(*CreateDbConnection(), sql, values, [&](const soci::row& r) {
    cells += static_cast<long long>(r.size());
    return true;
  });
  return cells;
}

void BM_DataMiningFilteredList(benchmark::State& state) {
  MiningServer* server = qvbench::SharedServer<MiningServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  const db::SqlFilter filter = BenchFilter();
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element list = doc.root().find_first(L"#customer_list");
  list.set_attribute(L"page_size", std::to_wstring(kMiningPage));
  const char* key = "data_mining__sort_customer";
  const std::string count = WithFilter(GetCatalogCountSql(key), filter);
  const std::string page = WithFilter(ResolveSql(key), filter) + " LIMIT " + std::to_string(kMiningPage);
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value(key), filter.ToValue()}, result);
      },
      [&] {
        for (const std::string* sql : {&count, &page}) cells += NamedCells(*sql, filter.values());
      },
      [&] { ok = ok && list.select_all(L"tr[rec_id]").size() == static_cast<std::size_t>(kMiningPage); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show a full page");
}
BENCHMARK(BM_DataMiningFilteredList)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

void BM_DataMiningAddToTask(benchmark::State& state) {
  if (!qvbench::SharedServer<MiningServer>()) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  const db::SqlFilter filter = BenchFilter();
  const std::string task =
      "INSERT INTO g_customer_marketing(CreateTime, MarketingName, Summary, CurStatus, DeadLine) "
      "VALUES(NOW(), "
      ":MarketingName, :Summary, 0, ADDDATE(NOW(), :RemainDays)) ";
  const std::string members =
      "INSERT INTO g_customer_marketingdetail(MarketingID, CustomerID) SELECT DISTINCT :MarketingID, "
      "cc.CustomerID "
      "FROM g_customer_customerlist cc LEFT JOIN g_trade_tradelist tt USING(CustomerID) LEFT JOIN "
      "g_trade_goodslist "
      "tg ON tt.TradeID=tg.TradeID LEFT JOIN g_goods_goodsspec gs ON tg.SpecID=gs.SpecID LEFT JOIN "
      "g_goods_goodslist "
      "gg ON gs.GoodsID=gg.GoodsID LEFT JOIN g_cfg_customerclass cccl ON cc.ClassID=cccl.ClassID WHERE TRUE" +
      filter.text();
  int made = 0;
  qvbench::CompareWithReference<qvbench::ThreadCpuClock>(
      state, 1, [&] { made += data_mining::AddToNewTask(filter, L"压测任务", L"", 30) > 0; },
      [&] {
        soci::session& s = *CreateDbConnection();
        RunWithNamedValues(
            s, task,
            {{"MarketingName", std::wstring(L"压测基准")}, {"Summary", std::wstring()}, {"RemainDays", 30}});
        long long id = 0;
        RunWithNamedValues(s, "SELECT LAST_INSERT_ID()", {},
                           [&](const soci::row& r) { return id = db::CellInt(r, 0), false; });
        db::SqlValue::Members values = filter.values();
        values.emplace_back("MarketingID", static_cast<int>(id));
        RunWithNamedValues(s, members, values);
      });
  if (made != static_cast<int>(state.iterations())) state.SkipWithError("a task was not made");
}
BENCHMARK(BM_DataMiningAddToTask)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
