// The SKU provider list at its largest page against its reference in the same run over
// the in-process dti test peer (time_ratio is own / reference): a 3,000-row page of
// goods_spec__providerlist_all bound into the list through the db-list's page_bind
// (count, header from the captions, 14 columns, six row attributes), against the bare
// fetch of the same page by the same statement.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <memory>
#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/htmlayout.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"

namespace {

// Has to equal both the page_size in the markup and the LIMIT of the reference statement. It also
// has to be even, because rows are generated in pairs, one pair for each SKU.
constexpr int kPairings = 3000;

// Builds the data in the executor first, then starts the peer, then connects to it, as the
// connection needs the peer's parameters. The request handler keeps a pointer to this object, so
// it must stay at one address while the peer lives.
struct Server {
  // Declared ahead of the peer so that it is destroyed after it; the peer's handler calls into
  // this executor.
  qvtest::DtiSqliteExecutor db;
  std::unique_ptr<qvtest::DtiPeer> peer;
  std::string css;
  Server() {
    LoadSqlCatalog();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec(
        "create table g_cfg_sys(CfgKey VARCHAR(64) PRIMARY KEY, CfgValue VARCHAR(255));"
        "create table g_cfg_ui_layout(RecID INTEGER PRIMARY KEY AUTOINCREMENT, Type INT DEFAULT 0,"
        " UserID INT DEFAULT 0, LayoutName VARCHAR(255), LayoutData VARCHAR(4000));"
        "create table g_goods_goodslist(GoodsID INTEGER PRIMARY KEY, GoodsNO VARCHAR(255), GoodsName "
        "VARCHAR(255),"
        " GoodsName2 VARCHAR(255) DEFAULT '', ClassID INT DEFAULT 0, BrandID INT DEFAULT 0, bMultiSpec INT "
        "DEFAULT 1,"
        " bFit TINYINT DEFAULT 0, bBlockUp TINYINT DEFAULT 0);"
        "create table g_goods_goodsspec(SpecID INTEGER PRIMARY KEY, GoodsID INT, SpecBarcode VARCHAR(255),"
        " SpecCode VARCHAR(255), SpecName VARCHAR(255), bBlockUp TINYINT DEFAULT 0);"
        "create table g_goods_goodsclass(ClassID INTEGER PRIMARY KEY, FatherID INT, ClassName VARCHAR(255));"
        "create table g_goods_goodsbrand(BrandID INTEGER PRIMARY KEY, FatherID INT, Brand VARCHAR(255));"
        "create table g_goods_provider(RecID INTEGER PRIMARY KEY, SpecID INT, ProviderID INT, Price DECIMAL "
        "DEFAULT 0,"
        " LastPurchasePrice DECIMAL DEFAULT 0, ProviderGoodsNO VARCHAR(255) DEFAULT '', Remark VARCHAR(255) "
        "DEFAULT '');"
        "create table g_cfg_providerlist(ProviderID INTEGER PRIMARY KEY, ProviderName VARCHAR(255),"
        " bBlockUp TINYINT DEFAULT 0);"
        "insert into g_goods_goodsclass values (1, 0, '服装'), (2, 1, '上衣');"
        "insert into g_goods_goodsbrand values (1, 0, '雀洛');"
        "insert into g_cfg_providerlist(ProviderID, ProviderName) values (1, '杭州织造有限公司'), (2, "
        "'宁波家居用品厂');");
    // Each table is filled by a single multi-row insert, grown as text in the loop below.
    std::string goods = "insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName, ClassID, BrandID) values";
    std::string specs =
        "insert into g_goods_goodsspec(SpecID, GoodsID, SpecBarcode, SpecCode, SpecName) values";
    std::string pairings =
        "insert into g_goods_provider(RecID, SpecID, ProviderID, Price, ProviderGoodsNO) values";
    // Makes 1,500 SKUs and pairs each with providers 1 and 2, which gives the 3,000 rows of the
    // page.
    for (int i = 1; i <= kPairings / 2; ++i) {
      const std::string n = std::to_string(i);
      // One goods row serves three SKUs and takes the number of the first. SKUs 4, 5 and 6 belong
      // to goods 4: for SKU 5, 5 - (5 - 1) % 3 = 4.
      if (i % 3 == 1)
        goods += std::string(i > 1 ? "," : "") + "(" + n + ",'QV" + n + "','速干T恤" + n + "'," +
                 std::to_string(1 + i % 2) + ",1)";
      specs += std::string(i > 1 ? "," : "") + "(" + n + "," + std::to_string(i - (i - 1) % 3) + ",'69" + n +
               "','S" + n + "','小码" + n + "')";
      // SKU i gets record numbers 2i - 1 and 2i, so they run without gaps or repeats. SKU 7 yields
      // record 13 at 17.5 from provider 1 and record 14 at 27.25 from provider 2.
      pairings += std::string(i > 1 ? "," : "") + "(" + std::to_string(2 * i - 1) + "," + n + ",1," +
                  std::to_string(10 + i % 90) + ".5,'HZ-" + n + "'),(" + std::to_string(2 * i) + "," + n +
                  ",2," + std::to_string(20 + i % 50) + ".25,'NB-" + n + "')";
    }
    db.Exec(goods);
    db.Exec(specs);
    db.Exec(pairings);
    qvtest::DtiPeer::Options o;
    o.on_request = [this](const qvtest::DtiBytes& body) { return db.Serve(body); };
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
    css = qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css");
  }
};

void BM_ProviderListPage3000(benchmark::State& state) {
  // A function-local static is built on the first call and kept, so the data and connection are
  // set up once even if the benchmark library calls this function several times.
  static Server server;
  const std::string sql = ResolveSql("goods_spec__providerlist_all") + " LIMIT 0,3000";
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        // The document is made, styled, filled and destroyed inside the timed side, so the ratio
        // covers the life of the whole page, not the binding alone.
        htmlayout::Document doc;
        doc.LoadHtml(
            "<html><body><table class=listview id=spec_provider_list fixedrows=1 page_size=3000></table>"
            "</body></html>");
        // Behaviors are attached through style rules, so the sheet has to be loaded before
        // UpdateBehaviors; page_bind is a call the list's behavior has to answer.
        doc.AppendStyleSheet(server.css);
        doc.UpdateBehaviors();
        json::value r;
        const htmlayout::dom::element list = doc.root().find_first(L"#spec_provider_list");
        list.xcall("page_bind", {json::value("goods_spec__providerlist_all")}, &r);
        // The extra child is the header row, so a full page has 3,001 children. The flag is
        // sticky: one short page fails the benchmark even if later ones are full.
        ok = ok && list.children_count() == kPairings + 1;
        // Runs the events that binding left queued while the document still exists, and counts
        // their cost.
        doc.DoPostedEvents();
      },
      [&] {
        // Returning true asks for the next row, so the whole page is read. Adding up the column
        // counts gives the loop a result that is used after timing.
        ForEachServerRow(sql, [&](const soci::row& r) {
          cells += static_cast<long long>(r.size());
          return true;
        });
      });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the page was not filled");
}
BENCHMARK(BM_ProviderListPage3000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
