// The order picker's list over 10,000 generated orders: the first page and the count
// as the picker binds them (the list's page_bind with a catalog key and, for a
// search, its bound filter: count, one page, cells through the transforms) against
// the bare fetch of the same two statements through SOCI, measured in the same run
// over the dti test peer; the page is loaded and freed outside both clocks. time_ratio
// is own / reference on the wall clock, cpu_ratio on the calling thread's CPU.
//
//   BM_PickerFirstPage/0  all orders, as the picker opens
//   BM_PickerFirstPage/1  a receiver search (a bound prefix filter, about 1,100 orders)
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
#include "orders/trade_select/trade_select_window.h"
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

constexpr int kOrders = 10000;
constexpr int kPageSize = 30;

// The server's date arithmetic and index hint in the test database's dialect; both
// sides of the comparison get the same rewrite.
std::string ForTestDatabase(std::string sql) {
  const std::string hint = " FORCE KEY (PRIMARY)";
  for (std::size_t at; (at = sql.find(hint)) != std::string::npos;) sql.erase(at, hint.size());
  const std::string days =
      "DATEDIFF(NOW(), IF(DATE(tt.PayTime)='0000-00-00' OR tt.TradeType=4, tt.TradeTime, tt.PayTime))";
  if (std::size_t at = sql.find(days); at != std::string::npos)
    sql.replace(at, days.size(), "CAST(julianday('2026-12-18') - julianday(IFNULL(tt.PayTime, tt.TradeTime)) AS INTEGER)");
  return sql;
}

struct Server {
  qvtest::DtiSqliteExecutor db;
  std::unique_ptr<qvtest::DtiPeer> peer;
  std::string css;
  Server() {
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec(
        "create table g_cfg_sys(CfgKey VARCHAR(64) PRIMARY KEY, CfgValue VARCHAR(255));"
        "create table g_cfg_ui_layout(RecID INTEGER PRIMARY KEY AUTOINCREMENT, Type INT DEFAULT 0,"
        " UserID INT DEFAULT 0, LayoutName VARCHAR(255), LayoutData VARCHAR(4000));"
        "create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255), TradeNO2 VARCHAR(255),"
        " CustomerID INT, SndTo VARCHAR(255), Adr VARCHAR(255), Tel VARCHAR(255), PostID VARCHAR(64),"
        " bStockout TINYINT, GoodsTotal DECIMAL, PostageTotal DECIMAL, AllTotal VARCHAR(255), RcvTotal DECIMAL,"
        " TradeStatus INT, LogisticID INT, TradeType INT, ShopID INT, TradeTime DATETIME, PayTime DATETIME);"
        "create table g_trade_extend(TradeID INTEGER PRIMARY KEY, PayAccount VARCHAR(255));"
        "create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, NickName VARCHAR(255));"
        // the names the shop and logistics columns show: read once, then kept by the client
        "create table g_cfg_shoplist(ShopID INTEGER PRIMARY KEY, ShopName VARCHAR(255));"
        "create table g_cfg_logisticlist(LogisticID INTEGER PRIMARY KEY, LogisticName VARCHAR(255));"
        "insert into g_cfg_shoplist values (1, '雀洛旗舰店');"
        "insert into g_cfg_logisticlist values (1, '顺丰速运'), (2, '中通快递'), (3, '韵达快递');");
    const char* const receivers[] = {"林", "陈", "王", "张", "李", "赵", "刘", "黄", "周"};
    std::string orders =
        "insert into g_trade_tradelist(TradeID, TradeNO, TradeNO2, CustomerID, SndTo, Adr, Tel, PostID, bStockout,"
        " GoodsTotal, PostageTotal, AllTotal, RcvTotal, TradeStatus, LogisticID, TradeType, ShopID, TradeTime,"
        " PayTime) values";
    std::string extend = "insert into g_trade_extend values";
    std::string customers = "insert into g_customer_customerlist values";
    for (int i = 1; i <= kOrders; ++i) {
      const std::string n = std::to_string(i);
      const std::string day = std::to_string(10 + i % 18);
      orders += std::string(i > 1 ? "," : "") + "(" + n + ",'QT2026" + std::to_string(100000 + i) + "','TB88" + n +
                "'," + std::to_string(1 + i % 500) + ",'" + receivers[i % 9] + "小" + n + "','浙江省杭州市西湖区文三路" +
                n + "号','138" + std::to_string(10000000 + i) + "','SF" + n + "'," + std::to_string(i % 2) + "," +
                std::to_string(50 + i % 400) + ".5,8,'" + std::to_string(58 + i % 400) + ".5'," +
                std::to_string(58 + i % 400) + ".5," + std::to_string(1 + i % 11) + "," + std::to_string(1 + i % 3) +
                ",1," + std::to_string(1 + i % 3) + ",'2026-12-" + day + " 10:11:12','2026-12-" + day +
                " 10:20:00')";
      extend += std::string(i > 1 ? "," : "") + "(" + n + ",'buyer" + n + "@example.com')";
      if (i <= 500) customers += std::string(i > 1 ? "," : "") + "(" + n + ",'买家" + n + "')";
    }
    db.Exec(orders);
    db.Exec(extend);
    db.Exec(customers);
    qvtest::DtiPeer::Options o;
    o.on_request = [this](const qvtest::DtiBytes& body) {
      qvtest::DtiRequest q = qvtest::DecodeDtiRequest(body);
      if (q.command >= 1 && q.command <= 3) return db.Serve(body);  // transaction commands
      q.sql = ForTestDatabase(q.sql);
      return qvtest::EncodeDtiReply(db.Run(q));
    };
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
    css = qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css");
  }
};

Server& SharedServer() { return qvbench::Shared<Server>(); }

void BM_PickerFirstPage(benchmark::State& state) {
  Server& server = SharedServer();
  const bool search = state.range(0) == 1;
  const CTradeSelectWindow::Search s =
      search ? CTradeSelectWindow::BuildSearch(5, L"林小") : CTradeSelectWindow::Search{};
  const char* key = search ? s.key : "trade_query__trade_selector_onload";
  if (!key) return state.SkipWithError("the search was refused");
  const db::SqlValues values = search ? db::SqlValues{db::SqlValue(s.filter.ToValue())} : db::SqlValues{};
  const db::ListStatement ls = db::BuildStatementText(key, values);
  db::SqlValues bound;
  for (const auto& [name, v] : ls.named) bound.push_back(v);
  const std::string page = ls.sql + " LIMIT " + std::to_string(kPageSize);
  const std::wstring expectedTotal = search ? L"1111" : std::to_wstring(kOrders);
  bool ok = ls.error.empty();
  long long cells = 0;
  // The picker's page, just opened: made and freed outside both clocks.
  std::unique_ptr<Document> doc;
  const auto open = [&] {
    doc.reset();
    doc = std::make_unique<Document>();
    doc->LoadHtml(
        "<html><body><select id=sel_page_size><option value=30 selected>30</option></select>"
        "<span id=total_count>0</span><table class=listview id=trade_list fixedrows=1 page_size=\"#sel_page_size\""
        " total_count=\"#total_count\"></table></body></html>");
    doc->AppendStyleSheet(server.css);
    doc->UpdateBehaviors();
  };
  const auto bind = [&] {
    htmlayout::dom::element list = doc->root().find_first(L"#trade_list");
    json::value r;
    if (search)
      list.xcall("page_bind", {json::value(key), s.filter.ToValue()}, &r);
    else
      list.xcall("page_bind", {json::value(key)}, &r);
    ok = ok && list.children_count() == kPageSize + 1 &&
         doc->root().find_first(L"#total_count").text() == expectedTotal;
    doc->DoPostedEvents();
  };
  // The shop and logistics names are read by the first bind of the run, as by the
  // program's first list that shows them.
  open();
  bind();
  open();
  qvbench::CompareOnBothClocks(
      state, bind,
      [&] {
        ForEachServerRow(ls.count_sql, [&](const soci::row& r) { return cells += r.size(), true; }, bound);
        ForEachServerRow(page, [&](const soci::row& r) { return cells += r.size(), true; }, bound);
      },
      open);
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the picker's list did not show the first page and the count");
}
// One page takes this thread about a millisecond or less: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_PickerFirstPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));

}  // namespace
