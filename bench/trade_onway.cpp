// The in-transit list over 10,000 orders in status 8: the first page and the count as
// the window binds them (page_bind of trade_onway__trade_info: count, one page,
// cells through the transforms, row attributes) against the bare fetch of the same
// two statements through SOCI, measured in the same run over the dti test peer;
// time_ratio is own / reference.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <memory>
#include <string>

#include "bench/bench_ratio.h"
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
#include "support/dti_test_keys.h"
#include "support/test_paths.h"

using htmlayout::Document;

namespace {

constexpr int kOnwayOrders = 10000;
constexpr int kOnwayPageSize = 30;

struct OnwayServer {
  qvtest::DtiSqliteExecutor db;
  std::unique_ptr<qvtest::DtiPeer> peer;
  std::string css;
  OnwayServer() {
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    // The server's view as a table: both sides read the same rows.
    db.Exec(
        "create table g_cfg_sys(CfgKey VARCHAR(64) PRIMARY KEY, CfgValue VARCHAR(255));"
        "create table g_cfg_ui_layout(RecID INTEGER PRIMARY KEY AUTOINCREMENT, Type INT DEFAULT 0,"
        " UserID INT DEFAULT 0, LayoutName VARCHAR(255), LayoutData VARCHAR(4000));"
        "create table V_TradeList3(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255), TradeStatus INT,"
        " HandleDays INT, NickName VARCHAR(255), SndTo VARCHAR(255), Adr VARCHAR(255), LogisticName VARCHAR(255),"
        " PostID VARCHAR(64), TradeType INT, ShopName VARCHAR(255), GoodsTotal DECIMAL, AllTotal DECIMAL,"
        " CustomerRemark VARCHAR(255), Remark VARCHAR(255), AppendRemark VARCHAR(255), TradeFlagID INT,"
        " bFreezed INT);");
    std::string orders = "insert into V_TradeList3 values";
    for (int i = 1; i <= kOnwayOrders; ++i) {
      const std::string n = std::to_string(i);
      orders += std::string(i > 1 ? "," : "") + "(" + n + ",'QT2026" + std::to_string(100000 + i) + "',8," +
                std::to_string(i % 41) + ",'买家" + n + "','收件人" + n + "','浙江省杭州市西湖区文三路" + n +
                "号','顺丰速运','SF" + n + "',1,'雀洛旗舰店'," + std::to_string(50 + i % 400) + ".5," +
                std::to_string(58 + i % 400) + ".5,'请尽快发货','','易碎'," + std::to_string(i % 6) + "," +
                std::to_string(i % 50 == 0) + ")";
    }
    db.Exec(orders);
    qvtest::DtiPeer::Options o;
    o.on_request = [this](const qvtest::DtiBytes& body) {
      qvtest::DtiRequest q = qvtest::DecodeDtiRequest(body);
      if (q.command >= 1 && q.command <= 3) return db.Serve(body);
      return qvtest::EncodeDtiReply(db.Run(q));
    };
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
    css = qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css");
  }
};

OnwayServer& SharedOnwayServer() {
  static OnwayServer s;
  return s;
}

void BM_OnwayFirstPage(benchmark::State& state) {
  OnwayServer& server = SharedOnwayServer();
  const char* key = "trade_onway__trade_info";
  const db::ListStatement ls = db::BuildStatementText(key, {});
  const std::string page = ls.sql + " LIMIT " + std::to_string(kOnwayPageSize);
  bool ok = ls.error.empty();
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        Document doc;
        doc.LoadHtml(
            "<html><body><select id=sel_page_size><option value=30 selected>30</option></select>"
            "<span id=total_count>0</span><table class=listview id=trade_list fixedrows=1 page_size=\"#sel_page_size\""
            " total_count=\"#total_count\"></table></body></html>");
        doc.AppendStyleSheet(server.css);
        doc.UpdateBehaviors();
        htmlayout::dom::element list = doc.root().find_first(L"#trade_list");
        json::value r;
        list.xcall("page_bind", {json::value(key)}, &r);
        ok = ok && list.children_count() == kOnwayPageSize + 1 &&
             doc.root().find_first(L"#total_count").text() == std::to_wstring(kOnwayOrders);
        doc.DoPostedEvents();
      },
      [&] {
        ForEachServerRow(ls.count_sql, [&](const soci::row& r) { return cells += r.size(), true; });
        ForEachServerRow(page, [&](const soci::row& r) { return cells += r.size(), true; });
      });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show the first page and the count");
}
BENCHMARK(BM_OnwayFirstPage)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
