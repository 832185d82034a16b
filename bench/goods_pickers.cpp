// Adding 1,000 checked SKUs to the priced SKU picker's chosen list of the open window
// (one statement, a row per SKU from the template, each row's price and totals)
// against the bare fetch of the same rows by the same statement, measured in the same
// run over the dti test peer; the page is loaded and freed outside both clocks.
// time_ratio is own / reference on the wall clock, cpu_ratio on the calling thread's
// CPU.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <memory>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "goods/common/sku_filters.h"
#include "goods/goods_specinfo_select/goods_specinfo_select_window.h"
#include "platform/htmlayout/dom.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"

namespace {

constexpr int kSkus = 1000;

struct Server {
  qvtest::DtiSqliteExecutor db;
  std::unique_ptr<qvtest::DtiPeer> peer;
  std::string page;
  std::vector<int> ids;
  Server() {
    LoadSqlCatalog();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec(
        "create table g_cfg_sys(CfgKey VARCHAR(64) PRIMARY KEY, CfgValue VARCHAR(255));"
        "create table g_goods_goodslist(GoodsID INTEGER PRIMARY KEY, GoodsNO VARCHAR(255), GoodsName VARCHAR(255),"
        " bMultiSpec TINYINT DEFAULT 1, bFit TINYINT DEFAULT 0, bBlockUp TINYINT DEFAULT 0);"
        "create table g_goods_goodsspec(SpecID INTEGER PRIMARY KEY, GoodsID INT, SpecBarcode VARCHAR(255),"
        " SpecCode VARCHAR(255), SpecName VARCHAR(255), bBlockUp TINYINT DEFAULT 0, SpecPriceDetail DECIMAL,"
        " SpecPriceWholesale DECIMAL, SpecPriceMember DECIMAL, SpecPricePurchase DECIMAL, SpecPrice1 DECIMAL,"
        " SpecPrice2 DECIMAL, SpecPrice3 DECIMAL);");
    std::string goods = "insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName) values";
    std::string specs =
        "insert into g_goods_goodsspec(SpecID, GoodsID, SpecBarcode, SpecCode, SpecName, SpecPriceDetail) values";
    for (int i = 1; i <= kSkus; ++i) {
      const std::string n = std::to_string(i);
      if (i % 4 == 1) goods += std::string(i > 1 ? "," : "") + "(" + n + ",'QV" + n + "','速干T恤" + n + "')";
      specs += std::string(i > 1 ? "," : "") + "(" + n + "," + std::to_string(i - (i - 1) % 4) + ",'69" + n +
               "','S" + n + "','小码" + n + "'," + std::to_string(10 + i % 90) + ".5)";
      ids.push_back(i);
    }
    db.Exec(goods);
    db.Exec(specs);
    qvtest::DtiPeer::Options o;
    o.on_request = [this](const qvtest::DtiBytes& body) { return db.Serve(body); };
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
    page = qvtest::ReadFileBytes(QV_SOURCE_DIR "/resources/goods_mgr/goods_select/goods_specinfo_select.html");
  }
};

void BM_AddCheckedSkusToPricedList(benchmark::State& state) {
  static Server server;
  const std::string sql = goods_pick::ChosenRowsSql("goods_spec_multiple_select_specid_batch", server.ids);
  bool ok = true;
  long long cells = 0;
  // The picker's page as the open window holds it, made and freed outside both clocks:
  // the add fills a page that is there already.
  std::unique_ptr<htmlayout::Document> doc;
  const auto open = [&] {
    doc.reset();
    doc = std::make_unique<htmlayout::Document>();
    doc->LoadHtml(server.page);
    doc->UpdateBehaviors();
  };
  open();
  qvbench::CompareOnBothClocks(
      state,
      [&] {
        const htmlayout::dom::element list = doc->root().find_first(L"#spec_select_list");
        const goods_pick::PricedLoad load = goods_pick::LoadPricedRows(list, server.ids, 2, 0);
        ok = ok && load.ok && load.returned == kSkus && list.children_count() == kSkus + 1;
      },
      [&] {
        ForEachServerRow(sql, [&](const soci::row& r) {
          cells += static_cast<long long>(r.size());
          return true;
        });
      },
      open);
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("not every SKU was added");
}
BENCHMARK(BM_AddCheckedSkusToPricedList)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

}  // namespace
