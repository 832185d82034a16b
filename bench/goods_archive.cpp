// The goods archive's pages and its batch search, each against its reference in the
// same run over the in-process dti test peer (time_ratio is own / reference; the
// calling thread's CPU time for the pages):
// - a page of 100, 1,000 and 3,000 rows of goods_mgr__all_goodslist bound into the
//   open archive list through the db-list's page_bind (count, header from the captions,
//   the warehouse names of each row, row attributes, the window's flag-colour row hook), against the bare fetch of its
//   count and the same page;
// - a batch search of 5,000 codes typed one per line (split at line breaks, commas and
//   blanks, repeats left to the unique index, bound 500 to a statement), against
//   InsertRowsBound of the same 5,000 rows, repeats ignored, into a table of the same
//   shape.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/sql/list_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "goods/common/batch_lookup.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/htmlayout.h"
#include "services/basic_tools/bound_insert.h"
#include "services/field_transform/transforms.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"
#include "widgets/decorators/after_bind.h"

namespace {

constexpr int kGoods = 3000;
constexpr int kCodes = 5000;

struct ArchiveServer {
  qvtest::DtiSqliteExecutor db;
  std::unique_ptr<qvtest::DtiPeer> peer;
  std::string css;
  std::wstring typed;
  std::vector<db::SqlValues> rows;
  ArchiveServer() {
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec(
        "create table g_cfg_sys(CfgKey VARCHAR(64) PRIMARY KEY, CfgValue VARCHAR(255));"
        "create table g_cfg_ui_layout(RecID INTEGER PRIMARY KEY AUTOINCREMENT, Type INT DEFAULT 0,"
        " UserID INT DEFAULT 0, LayoutName VARCHAR(255), LayoutData VARCHAR(4000));"
        "create table g_cfg_warehouselist(WarehouseID INTEGER PRIMARY KEY, WarehouseName VARCHAR(255));"
        "insert into g_cfg_warehouselist values (1, '杭州主仓'), (2, '广州分仓');"
        "create table g_goods_goodslist(GoodsID INTEGER PRIMARY KEY, GoodsNO VARCHAR(255), GoodsName VARCHAR(255),"
        " GoodsName2 VARCHAR(255) DEFAULT '', ClassID INT DEFAULT 0, BrandID INT DEFAULT 0, FlagID INT DEFAULT 0,"
        " bMultiSpec TINYINT DEFAULT 0, PriceDetail DECIMAL DEFAULT 0, PriceWholesale DECIMAL DEFAULT 0,"
        " PriceMember DECIMAL DEFAULT 0, PriceBottom DECIMAL DEFAULT 0, PricePurchase DECIMAL DEFAULT 0,"
        " Origin VARCHAR(255) DEFAULT '', Weight DECIMAL DEFAULT 0, Remark VARCHAR(255) DEFAULT '',"
        " NewTime DATETIME, GWIDList VARCHAR(255) DEFAULT '', bFit TINYINT DEFAULT 0, bBlockUp TINYINT DEFAULT 0);"
        "create table g_goods_goodsclass(ClassID INTEGER PRIMARY KEY, FatherID INT, ClassName VARCHAR(255));"
        "create table g_goods_goodsbrand(BrandID INTEGER PRIMARY KEY, FatherID INT, Brand VARCHAR(255));"
        "insert into g_goods_goodsclass values (1, 0, '数码'), (2, 1, '手机');"
        "insert into g_goods_goodsbrand values (1, 0, '雀洛电子');"
        "create temp table tmp_goods_select_goodsno(GoodsNO VARCHAR(100) UNIQUE);"
        "create table ref_goodsno(GoodsNO VARCHAR(100) UNIQUE);");
    std::string goods =
        "insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName, GoodsName2, ClassID, BrandID, PriceDetail,"
        " PricePurchase, Origin, Weight, NewTime, GWIDList) values";
    for (int i = 1; i <= kGoods; ++i) {
      const std::string n = std::to_string(i);
      goods += std::string(i > 1 ? "," : "") + "(" + n + ",'QA" + n + "','雀洛手机" + n + "','手机" + n + "'," +
               std::to_string(1 + i % 2) + ",1," + std::to_string(10 + i % 90) + ".5,6.2,'深圳',0.25," +
               "'2026-03-01 10:00:00','" + (i % 2 ? "1,2" : "2") + "')";
    }
    db.Exec(goods);
    for (int i = 0; i < kCodes; ++i) {
      const std::wstring code = L"QA" + std::to_wstring(100000 + i % 4900);  // some repeated
      typed += code + (i % 7 ? L"\r\n" : L", ");
      rows.push_back({code});
    }
    qvtest::DtiPeer::Options o;
    o.on_request = [this](const qvtest::DtiBytes& body) { return db.Serve(body); };
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
    // the archive window's own row rule: every row is asked for its flag's colour after the bind
    RegisterAfterBindHandlers();
    css = qvtest::ReadFileBytes(QV_SOURCE_DIR "/resources/common/listview.css") +
          "#goods_list > tr { -after-bind: bgcolor; -bgcolor-field: FlagID; }";
  }
};

ArchiveServer& SharedArchive() {
  static ArchiveServer s;
  return s;
}

void BM_GoodsArchivePage(benchmark::State& state) {
  ArchiveServer& server = SharedArchive();
  const int rows = static_cast<int>(state.range(0));
  const std::string sql = ResolveSql("goods_mgr__all_goodslist") + " LIMIT 0," + std::to_string(rows);
  // the count the list's page_bind runs first
  const std::string count = db::BuildStatementText("goods_mgr__all_goodslist", {}).count_sql;
  // the open window's page: each round binds it again, as its search does
  htmlayout::Document doc;
  doc.LoadHtml("<html><body><table class=listview id=goods_list fixedrows=1 page_size=" + std::to_string(rows) +
               "></table></body></html>");
  doc.AppendStyleSheet(server.css);
  doc.UpdateBehaviors();
  const htmlayout::dom::element list = doc.root().find_first(L"#goods_list");
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value r;
        list.xcall("page_bind", {json::value("goods_mgr__all_goodslist")}, &r);
        doc.DoPostedEvents();
      },
      [&] {
        // the same statements: the page's count, then the page
        for (const std::string* text : {&count, &sql}) {
          if (text->empty()) continue;
          ForEachServerRow(*text, [&](const soci::row& r) {
            cells += static_cast<long long>(r.size());
            return true;
          });
        }
      },
      [&] { ok = ok && list.children_count() == static_cast<unsigned>(rows) + 1; });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the page was not filled");
}
// A first page of 100 rows takes well under a millisecond: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_GoodsArchivePage)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));
BENCHMARK(BM_GoodsArchivePage)->Arg(1000)->Arg(kGoods)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

void BM_GoodsArchiveBatchSearch5000Codes(benchmark::State& state) {
  ArchiveServer& server = SharedArchive();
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
        BasicTools::InsertRowsBound(s, "ref_goodsno", {"GoodsNO"}, server.rows, goods_common::kBatchInsertRows,
                                    ignore);
      });
  if (!ok) state.SkipWithError("pieces lost");
}
BENCHMARK(BM_GoodsArchiveBatchSearch5000Codes)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

}  // namespace
