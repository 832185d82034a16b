// The platform goods match list over 10,000 generated matches: a 1,000-row page as the
// window binds it (the list's page_bind with the match list's key: count, one page,
// every cell through the key's transforms: warehouse names, the sync mode, yes/no
// flags) against the bare fetch of the same count and page statements through SOCI,
// measured in the same run over the dti test peer; time_ratio is own / reference.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <memory>
#include <string>

#include "bench/bench_end.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/sql/list_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/htmlayout.h"
#include "platform/htmlayout/impl.h"
#include "services/field_transform/transforms.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_sqlite_functions.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"

using htmlayout::Document;

namespace {

// Both the number of generated rows and the total the page must show in the check below.
constexpr int kMatches = 10000;
// Has to agree with the option value in the page's HTML: the window side takes its page size from
// there, the reference side from this constant.
constexpr int kPageSize = 1000;
const char kKey[] = "api_goods__matchlist_all";

// The database, the peer that answers for it and the stylesheet. The member order matters:
// functions is built from db, and the peer, whose callback uses db, is declared later and so
// destroyed earlier.
struct Server {
  qvtest::DtiSqliteExecutor db;
  qvtest::SqliteMySqlFunctions functions{db};
  std::unique_ptr<qvtest::DtiPeer> peer;
  std::string css;
  Server() {
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    // The configuration and layout tables stay empty; shops and warehouses get three rows each,
    // which the ids generated below refer to.
    db.Exec(
        "create table g_cfg_sys(CfgKey VARCHAR(64) PRIMARY KEY, CfgValue VARCHAR(255));"
        "create table g_cfg_ui_layout(RecID INTEGER PRIMARY KEY AUTOINCREMENT, Type INT DEFAULT 0,"
        " UserID INT DEFAULT 0, LayoutName VARCHAR(255), LayoutData VARCHAR(4000));"
        "create table g_cfg_shoplist(ShopID INTEGER PRIMARY KEY, ShopName VARCHAR(255));"
        "insert into g_cfg_shoplist values(1,'淘宝店'),(2,'京东店'),(3,'拼多多店');"
        "create table g_cfg_warehouselist(WarehouseID INTEGER PRIMARY KEY, WarehouseName VARCHAR(255));"
        "insert into g_cfg_warehouselist values(1,'杭州主仓'),(2,'广州分仓'),(3,'成都仓');"
        "create table g_goods_goodslist(GoodsID INTEGER PRIMARY KEY, GoodsNO VARCHAR(64), GoodsName VARCHAR(255));"
        "create table g_goods_goodsspec(SpecID INTEGER PRIMARY KEY, GoodsID INT, SpecBarcode VARCHAR(64),"
        " SpecName VARCHAR(255));"
        "create table g_api_specmatch(RecID INTEGER PRIMARY KEY, ShopID INT, NumIID VARCHAR(64), SkuID VARCHAR(64),"
        " OuterID VARCHAR(64), Title VARCHAR(255), SkuOuterID VARCHAR(64), PlatBarcode VARCHAR(255),"
        " SkuName VARCHAR(255), Price DECIMAL, GoodsID INT, SpecID INT, bFit INT, bUseCustomerBind INT,"
        " bUseCustomerRule INT, SynRuleID INT, SynRuleName VARCHAR(255), bAutoSyn INT, WarehouseIDList VARCHAR(255),"
        " SynModeID INT, SynPercent INT, MinSynStock INT, bSynEmpty INT, bAutoListing INT, SaveStock INT,"
        " bForceUpdate INT, LastSynStock DECIMAL, LastSynTime DATETIME, LastModifyTime DATETIME,"
        " CreateTime DATETIME);");
    // Spec i belongs to goods i, so one number can serve as both ids in a match. Each table is
    // filled by one insert with many rows, the comma being left out before the first.
    std::string goods = "insert into g_goods_goodslist values", specs = "insert into g_goods_goodsspec values";
    for (int i = 1; i <= 500; ++i) {
      const std::string n = std::to_string(i);
      goods += std::string(i > 1 ? "," : "") + "(" + n + ",'QV" + n + "','演示货品" + n + "')";
      specs += std::string(i > 1 ? "," : "") + "(" + n + "," + n + ",'69000" + n + "','规格" + n + "')";
    }
    db.Exec(goods);
    db.Exec(specs);
    std::string matches = "insert into g_api_specmatch values";
    // The empty list makes every fourth match one without warehouses, next to those with one and
    // two.
    const char* const lists[] = {"1", "1,2", "2,3", ""};
    for (int i = 1; i <= kMatches; ++i) {
      const std::string n = std::to_string(i);
      // Every seventh match has no goods, marked by 0. The others run over the ids 1 to 500: match
      // 8 gets 9, match 499 gets 500 and match 500 starts again at 1.
      const int spec = i % 7 == 0 ? 0 : 1 + i % 500;
      // The insert names no columns, so the values must follow the order of the create statement.
      // Match 14 gets shop 3, price 24, goods and spec 0, warehouses "2,3" and sync mode 5. The
      // comparisons turn into 0 or 1 for the flag columns.
      matches += std::string(i > 1 ? "," : "") + "(" + n + "," + std::to_string(1 + i % 3) + ",'NUM" + n + "','SKU" +
                 n + "','PT" + n + "','平台货品 " + n + "','" + (i % 5 ? "SK" + n : std::string()) + "','PB" + n +
                 "','颜色" + std::to_string(i % 9) + "'," + std::to_string(10 + i % 90) + "," + std::to_string(spec) +
                 "," + std::to_string(spec) + "," + std::to_string(i % 11 == 0) + "," + std::to_string(i % 4 == 0) +
                 "," + std::to_string(i % 6 == 0) + "," + std::to_string(i % 3) + ",'策略" + std::to_string(i % 3) +
                 "',1,'" + lists[i % 4] + "'," + std::to_string(1 + i % 5) + ",100,0,1,0,0," +
                 std::to_string(i % 13 == 0) + ",0,NULL,'2026-12-01 09:00:00','2026-12-01 09:00:00')";
    }
    db.Exec(matches);
    qvtest::DtiPeer::Options o;
    // Transaction commands are passed on as raw bytes; other requests are decoded, run and encoded
    // as a reply. The callback holds this, so the Server object must not move while the peer
    // lives.
    o.on_request = [this](const qvtest::DtiBytes& body) {
      qvtest::DtiRequest q = qvtest::DecodeDtiRequest(body);
      if (q.command >= 1 && q.command <= 3) return db.Serve(body);  // transaction commands
      return qvtest::EncodeDtiReply(db.Run(q));
    };
    // The peer has to exist before the connection, whose address is made from its parameters.
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
    // Read once here, so that file access does not count in the measured page.
    css = qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css");
  }
};

Server& SharedServer() { return qvbench::Shared<Server>(); }

void BM_MatchListPage(benchmark::State& state) {
  Server& server = SharedServer();
  // Built once, outside both measured parts, from the same key that page_bind gets. With no offset
  // after the limit, the reference reads the first page.
  const db::ListStatement ls = db::BuildStatementText(kKey, {});
  const std::string page = ls.sql + " LIMIT " + std::to_string(kPageSize);
  // Gathers failures from the statement and from every run; it can only go from true to false, so
  // one bad run is enough to fail the benchmark.
  bool ok = ls.error.empty();
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        // A new document for each run, so every bind starts from an empty list and building the
        // page is part of the measured time.
        Document doc;
        doc.LoadHtml(
            "<html><body><select id=sel_page_size><option value=1000 selected>1000</option></select>"
            "<span id=total_count>0</span><table class=listview id=spec_match_list fixedrows=1 multiple"
            " page_size=\"#sel_page_size\" total_count=\"#total_count\"></table></body></html>");
        doc.AppendStyleSheet(server.css);
        // The behaviors are brought up to date before the call to page_bind below, which is made
        // on the list element.
        doc.UpdateBehaviors();
        htmlayout::dom::element list = doc.root().find_first(L"#spec_match_list");
        json::value r;
        list.xcall("page_bind", {json::value(kKey)}, &r);
        // A full page is 1000 data rows plus the one fixed header row, so 1001 children.
        ok = ok && list.children_count() == kPageSize + 1 &&
             doc.root().find_first(L"#total_count").text() == std::to_wstring(kMatches);
        // Posted events are worked off inside the measured part, while the document still exists.
        doc.DoPostedEvents();
      },
      [&] {
        // The comma expression adds the number of cells in the row and then yields true as the
        // callback's result.
        ForEachServerRow(ls.count_sql, [&](const soci::row& r) { return cells += r.size(), true; });
        ForEachServerRow(page, [&](const soci::row& r) { return cells += r.size(), true; });
      });
  // Uses the sum, so the compiler can't drop the counting as dead work.
  benchmark::DoNotOptimize(cells);
  // Marks the benchmark as failed instead of letting it report a time for a page that was not
  // filled.
  if (!ok) state.SkipWithError("the match list did not show a full page and the count");
}
BENCHMARK(BM_MatchListPage)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

}  // namespace
