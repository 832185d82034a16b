// The scan-to-export desk over 10,000 generated orders: 500 scans of waybill numbers
// (each shared by two orders), each looked up and its orders inserted and bound
// under the list's header as the window does (duplicates skipped), against the bare
// lookup of the same statement through SOCI, measured in the same run over the dti
// test peer; time_ratio is own / reference.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <memory>
#include <string>

#include "bench/bench_end.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "orders/trade_export_bypost/trade_export_post_window.h"
#include "platform/htmlayout/htmlayout.h"
#include "platform/htmlayout/impl.h"
#include "services/field_transform/transforms.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"

using htmlayout::Document;

namespace {

// Two orders share each waybill number, so 10,000 orders give 5,000 numbers. The modulus 5000 in
// the scan number formula depends on this.
constexpr int kOrders = 10000;
constexpr int kScans = 500;

// The peer's handler keeps a pointer to this object and uses db, so db is declared first: members
// are destroyed in reverse order, and the peer goes before the database it serves.
struct ScanServer {
  qvtest::DtiSqliteExecutor db;
  std::unique_ptr<qvtest::DtiPeer> peer;
  ScanServer() {
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    // The two warehouse ids are the ones the orders below use, since 1 + i % 2 gives only 1 or 2.
    db.Exec(
        "create table g_cfg_sys(CfgKey VARCHAR(64) PRIMARY KEY, CfgValue VARCHAR(255));"
        "create table g_cfg_warehouselist(WarehouseID INTEGER PRIMARY KEY, WarehouseName VARCHAR(255));"
        "insert into g_cfg_warehouselist values(1,'杭州主仓'),(2,'上海仓');"
        "create table V_TradeList3(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(64), TradeNO2 VARCHAR(255),"
        " NickName VARCHAR(255), SndTo VARCHAR(255), Province VARCHAR(255), City VARCHAR(255), Town VARCHAR(255),"
        " DistrictAlias VARCHAR(255), Adr VARCHAR(255), Zip VARCHAR(32), Tel VARCHAR(64), PostID VARCHAR(64),"
        " LogisticName VARCHAR(255), WarehouseID INT, ShopName VARCHAR(255), SellSkuCount DECIMAL);"
        "create index idx_scan_post on V_TradeList3(PostID);"
        "create index idx_scan_no on V_TradeList3(TradeNO);");
    // All orders go into one insert statement, so the table is filled by a single Exec.
    std::string orders = "insert into V_TradeList3 values";
    // Integer division pairs the orders: i = 1 and i = 2 both give YT500001, i = 3 and i = 4 give
    // YT500002, and i = 10000 gives YT505000.
    for (int i = 1; i <= kOrders; ++i) {
      const std::string n = std::to_string(i);
      orders += std::string(i > 1 ? "," : "") + "(" + n + ",'QVT" + std::to_string(100000 + i) + "','TB" + n +
                "','买家" + n + "','收件人" + n + "','浙江省','杭州市','西湖区','','文三路" + n + "号','310000','139" +
                std::to_string(10000000 + i) + "','YT" + std::to_string(500000 + (i + 1) / 2) + "','圆通'," +
                std::to_string(1 + i % 2) + ",'雀洛旗舰店'," + std::to_string(1 + i % 4) + ")";
    }
    db.Exec(orders);
    qvtest::DtiPeer::Options o;
    // Commands 1 to 3 are passed to the database helper as the raw body, which answers them
    // itself. The others are run from the decoded request, and their reply is encoded here.
    o.on_request = [this](const qvtest::DtiBytes& body) {
      qvtest::DtiRequest q = qvtest::DecodeDtiRequest(body);
      if (q.command >= 1 && q.command <= 3) return db.Serve(body);
      return qvtest::EncodeDtiReply(db.Run(q));
    };
    // The peer has to exist before the connection is made, because the connection string is built
    // from its parameters.
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
  }
};

void BM_ScanToExport(benchmark::State& state) {
  // Called for its effect: the constructor loads the catalog and connects, which the statement
  // lookup and the scans below rely on. The reference itself is not needed.
  ScanServer& server = qvbench::Shared<ScanServer>();
  (void)server;
  const std::string sql = ResolveSql("trade_export__bypost");
  // The waybill number of scan k: every fourth number again, as a second scan.
  auto number = [](int k) { return "YT" + std::to_string(500000 + 1 + (k % 4 == 3 ? k - 1 : k) * 7 % 5000); };
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        // A new document each round starts the list with its header alone. Orders left from an
        // earlier round would turn every later scan into a duplicate.
        Document doc;
        doc.LoadHtml(
            "<html><body><table class=listview id=list fixedrows=1><tr class=header><th>物流单号</th><th>订单编号</th>"
            "<th>货品总数</th></tr></table><table class=template><tr><td field=PostID></td><td field=TradeNO></td>"
            "<td field=TradeNO2></td><td field=NickName></td><td field=SndTo></td><td field=Province></td>"
            "<td field=City></td><td field=Town></td><td field=DistrictAlias></td><td field=Adr></td>"
            "<td field=Zip></td><td field=Tel></td><td field=LogisticName></td><td field=WarehouseName></td>"
            "<td field=ShopName></td><td field=SellSkuCount></td></tr></table></body></html>");
        const htmlayout::dom::element list = doc.root().find_first(L"#list");
        const htmlayout::dom::element templ = doc.root().find_first(L".template tr");
        // Scans 2 and 3 both ask for YT500015, as 2 * 7 + 1 is 15. Of 500 scans 125 are such
        // repeats, leaving 375 different numbers with 750 orders. After a failed scan the && skips
        // the remaining ones.
        for (int k = 0; k < kScans; ++k)
          ok = ok && CTradeExportPostWindow::AddScannedOrders(list, templ, number(k)).outcome ==
                         db::GuardedOutcome::kDone;
        // With repeats adding nothing, the list holds 750 orders and the header, 751 children,
        // well above the 500 tested here.
        ok = ok && list.children_count() > kScans;
      },
      [&] {
        // The bare side looks up the repeated numbers too, so both sides work through the same 500
        // scans. The comma expression adds the row's column count and then returns true.
        for (int k = 0; k < kScans; ++k)
          ForEachServerRow(sql, [&](const soci::row& r) { return cells += r.size(), true; },
                           {db::SqlValue(number(k))});
      });
  // Keeps the cell total observable, so the compiler cannot drop the counting as unused work.
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the scans did not add their orders");
}
BENCHMARK(BM_ScanToExport)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
