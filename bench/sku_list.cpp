// The SKU list at its largest page and its batch look-up, each against its reference
// in the same run over the in-process dti test peer (time_ratio is own / reference):
// - a 3,000-row page of goods_spec__speclist_all bound into the list through the
//   db-list's page_bind (count, header from the captions, 30 columns, row attributes),
//   against the bare fetch of the same page by the same statement;
// - a batch look-up of 5,000 typed codes (split, trimmed, repeats left to the unique
//   index, bound 500 to a statement), against InsertRowsBound of the same 5,000 rows,
//   repeats ignored, into a table of the same shape.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "goods/common/batch_lookup.h"
#include "goods/goods_spec/sku_list_actions.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/htmlayout.h"
#include "services/basic_tools/bound_insert.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"

namespace {

constexpr int kSkus = 3000;
constexpr int kCodes = 5000;

struct Server {
  qvtest::DtiSqliteExecutor db;
  std::unique_ptr<qvtest::DtiPeer> peer;
  std::string css;
  std::wstring typed;
  std::vector<db::SqlValues> rows;
  Server() {
    LoadSqlCatalog();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec(
        "create table g_cfg_sys(CfgKey VARCHAR(64) PRIMARY KEY, CfgValue VARCHAR(255));"
        "create table g_cfg_ui_layout(RecID INTEGER PRIMARY KEY AUTOINCREMENT, Type INT DEFAULT 0,"
        " UserID INT DEFAULT 0, LayoutName VARCHAR(255), LayoutData VARCHAR(4000));"
        "create table g_goods_goodslist(GoodsID INTEGER PRIMARY KEY, GoodsNO VARCHAR(255), GoodsName VARCHAR(255),"
        " GoodsName2 VARCHAR(255) DEFAULT '', ClassID INT DEFAULT 0, BrandID INT DEFAULT 0, FlagID INT DEFAULT 0,"
        " Origin VARCHAR(255) DEFAULT '', Remark VARCHAR(255) DEFAULT '', bFit TINYINT DEFAULT 0,"
        " bBlockUp TINYINT DEFAULT 0);"
        "create table g_goods_goodsspec(SpecID INTEGER PRIMARY KEY, GoodsID INT, SpecBarcode VARCHAR(255),"
        " Barcode VARCHAR(255) DEFAULT '', SpecCode VARCHAR(255), SpecName VARCHAR(255), bBlockUp TINYINT DEFAULT 0,"
        " SpecPriceDetail DECIMAL DEFAULT 0, SpecPriceWholesale DECIMAL DEFAULT 0, SpecPriceMember DECIMAL DEFAULT 0,"
        " SpecPriceBottom DECIMAL DEFAULT 0, SpecPricePurchase DECIMAL DEFAULT 0,"
        " SpecLastPurchasePrice DECIMAL DEFAULT 0, SpecPrice1 DECIMAL DEFAULT 0, SpecPrice2 DECIMAL DEFAULT 0,"
        " SpecPrice3 DECIMAL DEFAULT 0, OuterCode VARCHAR(255) DEFAULT '', SpecRemark VARCHAR(255) DEFAULT '',"
        " SpecWeight DECIMAL DEFAULT 0, PackGrades INT DEFAULT 0, SalesGrades INT DEFAULT 0,"
        " SpecLength DECIMAL DEFAULT 0, SpecWidth DECIMAL DEFAULT 0, SpecHeight DECIMAL DEFAULT 0);"
        "create table g_goods_goodsclass(ClassID INTEGER PRIMARY KEY, FatherID INT, ClassName VARCHAR(255));"
        "create table g_goods_goodsbrand(BrandID INTEGER PRIMARY KEY, FatherID INT, Brand VARCHAR(255));"
        "create table g_goods_provider(SpecID INT, ProviderID INT);"
        "create index ix_provider on g_goods_provider(SpecID);"
        "create table g_cfg_providerlist(ProviderID INTEGER PRIMARY KEY, ProviderName VARCHAR(255));"
        "insert into g_goods_goodsclass values (1, 0, '服装'), (2, 1, '上衣');"
        "insert into g_goods_goodsbrand values (1, 0, '雀洛');"
        "insert into g_cfg_providerlist values (1, '杭州织造有限公司'), (2, '宁波家居用品厂');"
        "create temp table tmp_goods_select_goodsno(GoodsNO VARCHAR(100) UNIQUE);"
        "create table ref_goodsno(GoodsNO VARCHAR(100) UNIQUE);");
    std::string goods = "insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName, ClassID, BrandID) values";
    std::string specs =
        "insert into g_goods_goodsspec(SpecID, GoodsID, SpecBarcode, SpecCode, SpecName, SpecPriceDetail) values";
    std::string providers = "insert into g_goods_provider values";
    for (int i = 1; i <= kSkus; ++i) {
      const std::string n = std::to_string(i);
      if (i % 3 == 1)
        goods += std::string(i > 1 ? "," : "") + "(" + n + ",'QV" + n + "','速干T恤" + n + "'," +
                 std::to_string(1 + i % 2) + ",1)";
      specs += std::string(i > 1 ? "," : "") + "(" + n + "," + std::to_string(i - (i - 1) % 3) + ",'69" + n +
               "','S" + n + "','小码" + n + "'," + std::to_string(10 + i % 90) + ".5)";
      providers += std::string(i > 1 ? "," : "") + "(" + n + ",1),(" + n + ",2)";
    }
    db.Exec(goods);
    db.Exec(specs);
    db.Exec(providers);
    for (int i = 0; i < kCodes; ++i) {
      const std::wstring code = L"QV" + std::to_wstring(100000 + i % 4900);  // some repeated
      typed += (i ? L", " : L" ") + code;
      rows.push_back({code});
    }
    qvtest::DtiPeer::Options o;
    o.on_request = [this](const qvtest::DtiBytes& body) { return db.Serve(body); };
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
    css = qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css");
  }
};

Server& Shared() {
  static Server s;
  return s;
}

void BM_SpecListPage3000(benchmark::State& state) {
  Server& server = Shared();
  const std::string sql = ResolveSql("goods_spec__speclist_all") + " LIMIT 0,3000";
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        htmlayout::Document doc;
        doc.LoadHtml("<html><body><table class=listview id=spec_list fixedrows=1 page_size=3000></table>"
                     "</body></html>");
        doc.AppendStyleSheet(server.css);
        doc.UpdateBehaviors();
        json::value r;
        const htmlayout::dom::element list = doc.root().find_first(L"#spec_list");
        list.xcall("page_bind", {json::value("goods_spec__speclist_all")}, &r);
        ok = ok && list.children_count() == kSkus + 1;
        doc.DoPostedEvents();
      },
      [&] {
        ForEachServerRow(sql, [&](const soci::row& r) {
          cells += static_cast<long long>(r.size());
          return true;
        });
      });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the page was not filled");
}
BENCHMARK(BM_SpecListPage3000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

void BM_BatchLookup5000Codes(benchmark::State& state) {
  Server& server = Shared();
  soci::session& s = MainServerSession();
  bool ok = true;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        ExecuteWithValues(s, "DELETE FROM tmp_goods_select_goodsno");
        const std::vector<std::wstring> pieces = goods_common::BatchPieces(server.typed);
        goods_common::InsertBatchPieces(s, goods_common::kBatchGoodsNo, pieces);
        ok = ok && pieces.size() == kCodes;
      },
      [&] {
        ExecuteWithValues(s, "DELETE FROM ref_goodsno");
        BasicTools::InsertForm ignore;
        ignore.ignore = true;
        BasicTools::InsertRowsBound(s, "ref_goodsno", {"GoodsNO"}, server.rows, goods_common::kBatchInsertRows, ignore);
      });
  if (!ok) state.SkipWithError("pieces lost");
}
BENCHMARK(BM_BatchLookup5000Codes)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

}  // namespace
