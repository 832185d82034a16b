// The purchase-return send list on a private MariaDB (scripts/devdb.sh, schema and demo
// data) through the developer's server, against the bare statements of the same work in
// the same run (time_ratio = own / bare):
//   BM_Send100  100 pending returns of five lines each sent at once (stock check, locked
//               re-read, stock-out with its lines checked at once, freight bill, flag,
//               log: one transaction per return); bare: per return one transaction of
//               the stock-out, its lines, the stock, the freight bill, the flag and log
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "purchase/common/purchase_return_actions.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kReturns = 100;
constexpr int kLines = 5;
constexpr int kFirstSpec = 930001;

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-purchase-return-send-devdb", 2,
                         "purchase/purchase_return/purchase_return_send.html") {
    ExecuteSql("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode) "
               "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 4) SELECT " +
               std::to_string(kFirstSpec) + " + i, 27102, CONCAT('S', i), '压测', CONCAT('QRBS-', i) FROM n");
    ExecuteSql("INSERT INTO g_stock_spec (WarehouseID, SpecID, Stock, SndCount) SELECT 1, SpecID, 10000000, 0 FROM "
               "g_goods_goodsspec WHERE SpecID >= " + std::to_string(kFirstSpec));
  }
};

Server& TheServer() { return qvbench::Shared<Server>(); }

// Fresh pending returns with logistics and five lines; their ids in order.
std::vector<int> MakeReturns(int round) {
  const int first = 900000 + round * 1000;
  ExecuteSql("INSERT INTO g_purchase_return (OrderID, OrderNO, ProviderID, WarehouseID, LogisticID, PostID, "
             "PostageFee, MoneyTotal, CurStatus, RegOperatorID, RegDate) WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL "
             "SELECT i + 1 FROM n WHERE i < " + std::to_string(kReturns - 1) + ") SELECT " + std::to_string(first) +
             " + i, CONCAT('BS', " + std::to_string(first) + " + i), 27101, 1, 1, '', 5, 37.5, 0, 1, NOW() FROM n");
  ExecuteSql("INSERT INTO g_purchase_returndetail (OrderID, SpecID, GoodsCount, Price, PriceDis, Amount) SELECT "
             "r.OrderID, s.SpecID, 1, 7.5, 1, 7.5 FROM g_purchase_return r JOIN g_goods_goodsspec s ON s.SpecID >= " +
             std::to_string(kFirstSpec) + " WHERE r.OrderID BETWEEN " + std::to_string(first) + " AND " +
             std::to_string(first + kReturns - 1));
  std::vector<int> ids;
  for (int i = 0; i < kReturns; ++i) ids.push_back(first + i);
  return ids;
}

// The same writes as statements alone, one transaction per return.
void SendBare(const std::vector<int>& ids) {
  soci::session& s = *CreateDbConnection();
  for (int id : ids) {
    CTransactionGuard guard(&s);
    ExecuteWithValues(s, "INSERT INTO g_stock_stockout (StockoutNO, WarehouseID, OperationType, BillID, TheCause, "
                         "Status, OperatorID, CreateTime, Remark) VALUES (CONCAT('BK', :id), 1, 4, :bill, "
                         "'采购退货出库', 1, 1, NOW(), '采购退货出库')",
                      {id, std::to_string(id)});
    ExecuteWithValues(s, "INSERT INTO g_stock_stockoutdetail (StockoutID, SpecID, PositionsID, GoodsCount, Price) "
                         "SELECT LAST_INSERT_ID(), SpecID, 0, GoodsCount, 0 FROM g_purchase_returndetail WHERE "
                         "OrderID=:id",
                      {id});
    ExecuteWithValues(s, "UPDATE g_stock_spec st JOIN g_purchase_returndetail d ON d.SpecID=st.SpecID SET "
                         "st.Stock=st.Stock-d.GoodsCount WHERE st.WarehouseID=1 AND d.OrderID=:id",
                      {id});
    ExecuteWithValues(s, "INSERT INTO g_money_postagecharge (OperationType, OperationID, LogisticID, PostID, Postage, "
                         "CurStatus, CreateTime, Summary) VALUES (4, :id, 1, '', 5, 0, NOW(), '采购退货')",
                      {id});
    ExecuteWithValues(s, "UPDATE g_purchase_return SET bSnd=1, SndDate=NOW(), SndOperatorID=1 WHERE OrderID=:id",
                      {id});
    ExecuteWithValues(s, "INSERT INTO g_purchasereturn_log (OrderID, OperatorID, LogDetail, LogTime) VALUES (:id, 1, "
                         "'发货确认', NOW())",
                      {id});
    guard.Commit();
  }
}

void BM_Send100(benchmark::State& state) {
  TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<int> mine = MakeReturns(2 * rounds);
    const std::vector<int> bare = MakeReturns(2 * rounds + 1);
    std::vector<purchase_return_actions::SendRow> rows;
    for (int id : mine) rows.push_back({id, L"BS" + std::to_wstring(id), 0, 0, 1});
    ++rounds;
    state.ResumeTiming();
    const auto t0 = Clock::now();
    ok = ok && purchase_return_actions::SendReturns(rows).empty();
    const auto t1 = Clock::now();
    SendBare(bare);
    ref += Clock::now() - t1;
    own += t1 - t0;
  }
  const double ownNs = std::chrono::duration<double, std::nano>(own).count() / rounds;
  const double refNs = std::chrono::duration<double, std::nano>(ref).count() / rounds;
  state.counters["own_ns"] = ownNs;
  state.counters["ref_ns"] = refNs;
  state.counters["time_ratio"] = refNs > 0 ? ownNs / refNs : 0;
  if (!ok) state.SkipWithError("a return was refused");
}
BENCHMARK(BM_Send100)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
