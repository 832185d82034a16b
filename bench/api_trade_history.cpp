// The archived platform orders' list over 10,000 generated archived orders: the
// first page and the count as the window binds them (the list's page_bind with a
// catalog key and, for the filter, its bound days and shops: count, one page, cells
// through the transforms) against the bare fetch of the same statements through
// SOCI, measured in the same run over the dti test peer; time_ratio is own / reference.
//
//   BM_ArchivedOrdersFirstPage/0  all archived orders, as the window opens
//   BM_ArchivedOrdersFirstPage/1  a nickname prefix search (about 1,100 orders)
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
#include "orders/api_trade_history/api_trade_history_window.h"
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

// The unfiltered case must show this number as its total. The search case's total is written out
// as 1111 further down and follows from this constant too, so a change here means working that one
// out again.
constexpr int kOrders = 10000;
// Has to equal the selected option of sel_page_size in the benchmark's HTML: the list reads its
// page size there, while the bare fetch puts this constant into its LIMIT.
constexpr int kPageSize = 30;

// The peer is declared after db, so it is destroyed first, while the database its handler calls is
// still there. The handler also keeps `this`, so the object has to stay where it was constructed.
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
        "create table g_cfg_shoplist(ShopID INTEGER PRIMARY KEY, ShopName VARCHAR(255));"
        "insert into g_cfg_shoplist values(1,'淘宝店'),(2,'京东店'),(3,'拼多多店');"
        "create table g_api_his_tradelist(BillID VARCHAR(64) PRIMARY KEY, ShopID INT, TradeNO VARCHAR(255),"
        " TradeTime DATETIME, CurStatus INT, NickName VARCHAR(255), CustomerName VARCHAR(255), Province VARCHAR(255),"
        " City VARCHAR(255), Town VARCHAR(255), Adr VARCHAR(255), CustomerRemark VARCHAR(255), Remark VARCHAR(255),"
        " PostFee DECIMAL, GoodsFee DECIMAL, FavourableMoney DECIMAL, TotalMoney DECIMAL, SynStatus INT,"
        " CreateTime DATETIME, Phone VARCHAR(255), Mobile VARCHAR(255), bDelayForUnpay INT, RefundStatus INT);"
        "create index idx_his_time on g_api_his_tradelist(TradeTime);");
    // Nine names picked by i % 9. The search looks for nicks[0], which the multiples of 9 get: 9,
    // 18, ... 9999, or 1111 orders. None of the other names begins with it, so the prefix matches
    // no more than these.
    const char* const nicks[] = {"小鱼", "晴天", "海风", "星河", "木棉", "青松", "白云", "细雨", "流年"};
    std::string orders =
        "insert into g_api_his_tradelist(BillID, ShopID, TradeNO, TradeTime, CurStatus, NickName, CustomerName,"
        " Province, City, Town, Adr, CustomerRemark, Remark, PostFee, GoodsFee, FavourableMoney, TotalMoney,"
        " SynStatus, CreateTime, Phone, Mobile, bDelayForUnpay, RefundStatus) values";
    // Worked row for i = 9: shop 1 + 9 % 3 = 1, day 10 + 9 % 18 = 19, status 9 % 8 = 1, nickname
    // 小鱼9, goods fee 59. The day stays within 10 to 27, so it needs no leading zero and is a valid
    // day in June.
    for (int i = 1; i <= kOrders; ++i) {
      const std::string n = std::to_string(i);
      const std::string day = std::to_string(10 + i % 18);
      orders += std::string(i > 1 ? "," : "") + "('" + n + "'," + std::to_string(1 + i % 3) + ",'TB2026" +
                std::to_string(100000 + i) + "','2026-06-" + day + " 10:11:12'," + std::to_string(i % 8) + ",'" +
                nicks[i % 9] + n + "','客户" + n + "','浙江省','杭州市','西湖区','浙江省杭州市西湖区文三路" + n +
                "号','',''," + std::to_string(i % 10) + "," + std::to_string(50 + i % 400) + ",0," +
                std::to_string(50 + i % 400) + "," + std::to_string(i % 2) + ",'2026-06-" + day +
                " 10:12:00','','139" + std::to_string(10000000 + i) + "',0,0)";
    }
    db.Exec(orders);
    qvtest::DtiPeer::Options o;
    // Commands 1 to 3 are passed on as the undecoded body, because Serve answers them itself; for
    // the rest the decoded request is run and its result encoded here.
    o.on_request = [this](const qvtest::DtiBytes& body) {
      qvtest::DtiRequest q = qvtest::DecodeDtiRequest(body);
      if (q.command >= 1 && q.command <= 3) return db.Serve(body);  // transaction commands
      return qvtest::EncodeDtiReply(db.Run(q));
    };
    peer = std::make_unique<qvtest::DtiPeer>(o);
    // The connection string comes from the peer, so the peer has to exist first; by now the tables
    // are filled as well.
    ConnectServerDb("dti://" + peer->Parameters());
    // Read once here, which keeps the file access out of the timed rounds; each round still pays
    // for applying the sheet to its document.
    css = qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css");
  }
};

Server& SharedServer() { return qvbench::Shared<Server>(); }

void BM_ArchivedOrdersFirstPage(benchmark::State& state) {
  Server& server = SharedServer();
  const bool search = state.range(0) == 1;
  const CApiTradeHistoryWindow::Search s =
      search ? CApiTradeHistoryWindow::BuildSearch(2, L"小鱼") : CApiTradeHistoryWindow::Search{};
  // Without a search the key is given here and the values stay those of an empty Search. A null
  // key can come only from BuildSearch.
  const char* key = search ? s.key : "original_history_trade__tradelist_all";
  if (!key) return state.SkipWithError("the search was refused");
  db::SqlValues values;
  for (const json::value& v : s.values) values.push_back(db::SqlValue(v));
  const db::ListStatement ls = db::BuildStatementText(key, values);
  // The bare fetch takes one flat list of values: the positional ones first, then the named ones
  // in the order the statement builder gave them.
  db::SqlValues bound = ls.positional;
  for (const auto& [name, v] : ls.named) bound.push_back(v);
  const std::string page = ls.sql + " LIMIT " + std::to_string(kPageSize);
  const std::wstring expectedTotal = search ? L"1111" : std::to_wstring(kOrders);
  // Once false it stays false, since each round only ands its check to it; one bad round fails the
  // whole case.
  bool ok = ls.error.empty();
  long long cells = 0;
  // One call of each side per round. The own side is charged for the whole document, from loading
  // the HTML to destroying it; the reference only for the two statements, counting columns without
  // reading a cell's value.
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
        // page_bind takes the catalog key first and the search's values after it, the same values
        // that went into the reference's statements.
        std::vector<json::value> args{json::value(key)};
        args.insert(args.end(), s.values.begin(), s.values.end());
        json::value r;
        list.xcall("page_bind", args, &r);
        // The table has one fixed header row, so a full page is 30 + 1 = 31 children; both cases
        // have more than 30 orders. The total starts as "0" in the HTML, so a match shows that the
        // bind wrote it. Both must be in place when page_bind returns, before the posted events
        // run.
        ok = ok && list.children_count() == kPageSize + 1 &&
             doc.root().find_first(L"#total_count").text() == expectedTotal;
        doc.DoPostedEvents();
      },
      [&] {
        ForEachServerRow(ls.count_sql, [&](const soci::row& r) { return cells += r.size(), true; }, bound);
        ForEachServerRow(page, [&](const soci::row& r) { return cells += r.size(), true; }, bound);
      });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the archived orders' list did not show the first page and the count");
}
// One page takes this thread about a millisecond or less: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_ArchivedOrdersFirstPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));

}  // namespace
