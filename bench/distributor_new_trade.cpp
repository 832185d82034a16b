// 300 SKUs picked into an empty distribution order, over the dti test peer with a
// SQLite file: the picked goods read in one statement (ids and distributor bound, the
// rank price joined), 300 lines bound from the template, then the order's totals over
// them; against the bare picked-goods statement that the form sends, measured in the
// same run (time_ratio = own / bare). The lines are cleared again after each pick,
// inside the timed part, so every pick adds all 300.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/core/message_loop.h"
#include "app/core/thread_timers.h"
#include "app/framework/cool_window.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "bench/bench_end.h"
#include "bench/bench_ratio.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/localconfig/local_config.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "money/distributor_new_trade/distributor_new_trade_window.h"
#include "platform/win/headless.h"
#include "services/basic_tools/current_user.h"
#include "services/field_transform/transforms.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_sqlite_functions.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"

namespace {

// Sizes both the seeded data and the check after each pick. The benchmark's name and its error
// text spell the number out, so they have to change with it.
constexpr int kPicked = 300;

// Member order matters: functions is built on db, and the peer answers through a handler taken
// from db, so db is declared first and destroyed last. The window pointer stays null if the form
// could not be opened, which the benchmark checks before using it.
struct DistriTradeServer {
  qvtest::DtiSqliteExecutor db;
  qvtest::SqliteMySqlFunctions functions{db};
  std::unique_ptr<qvtest::DtiPeer> peer;
  qvtest::TempDir config;
  CDistributorNewTradeWindow* window = nullptr;
  std::vector<int> ids;

  // The steps build on each other: tables and rows first, then the peer that serves them, then the
  // connection to that peer, then the login and UI setup, and the window last.
  DistriTradeServer() {
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    // The user, shop and account rows all carry bDistribute 1 and DistributorID 5, and distributor
    // 5 has rank 50. The goods list and rank prices inserted below use the same 5 and 50, so these
    // values must change together.
    db.Exec(
        "create table g_cfg_sys(RecID INTEGER PRIMARY KEY, CfgKey VARCHAR(255) UNIQUE, CfgValue VARCHAR(255));"
        "insert into g_cfg_sys(CfgKey, CfgValue) values('sys_IntGoodsCount', '0');"
        "create table g_cfg_ui_layout(RecID INTEGER PRIMARY KEY AUTOINCREMENT, Type INT DEFAULT 0,"
        " UserID INT DEFAULT 0, LayoutName VARCHAR(255), LayoutData VARCHAR(4000));"
        "create table g_sys_userlist(Uid INT, Username TEXT, bBlockUp INT DEFAULT 0, bDistribute INT DEFAULT 0,"
        " DistributorID INT DEFAULT 0);"
        "insert into g_sys_userlist values(1, '分销录单', 0, 1, 5);"
        "create table g_cfg_shoplist(ShopID INT, ShopName TEXT, OrderPos INT DEFAULT 0, bBlockUp INT DEFAULT 0,"
        " bDistribute INT DEFAULT 0, DistributorID INT DEFAULT 0);"
        "insert into g_cfg_shoplist values(11, '分销店', 0, 0, 1, 5);"
        "create table g_cfg_inoutaccountlist(AccountID INT, AccountName TEXT, OrderPos INT DEFAULT 0,"
        " bBlockUp INT DEFAULT 0, bDistribute INT DEFAULT 0, DistributorID INT DEFAULT 0);"
        "insert into g_cfg_inoutaccountlist values(5, '分销账户', 0, 0, 1, 5);"
        "create table g_cfg_distributorlist(DistributorID INT PRIMARY KEY, RankID INT);"
        "insert into g_cfg_distributorlist values(5, 50);"
        "create table g_distri_rankspec_price(RankID INT, SpecID INT, RankPrice DECIMAL, PRIMARY KEY(RankID, SpecID));"
        "create table g_distri_speclist(RecID INTEGER PRIMARY KEY, DistributorID INT, SpecID INT);"
        "create index distri_speclist_spec on g_distri_speclist(SpecID);"
        "create table g_goods_goodslist(GoodsID INT PRIMARY KEY, GoodsNO TEXT, GoodsName TEXT);"
        "create table g_goods_goodsspec(SpecID INT PRIMARY KEY, GoodsID INT, SpecCode TEXT, SpecName TEXT,"
        " SpecBarcode TEXT);");
    // Each string grows into one multi-row insert, so the loop runs no statement itself.
    std::string goods = "insert into g_goods_goodslist values", specs = "insert into g_goods_goodsspec values",
                list = "insert into g_distri_speclist(DistributorID, SpecID) values",
                prices = "insert into g_distri_rankspec_price values";
    // GoodsID and SpecID both equal i, giving one SKU per goods. For i = 1 the rows are goods (1,
    // 'G1', '货品1') and barcode 'FX-1'.
    for (int i = 1; i <= kPicked; ++i) {
      const std::string n = std::to_string(i), sep = i > 1 ? "," : "";
      goods += sep + "(" + n + ", 'G" + n + "', '货品" + n + "')";
      specs += sep + "(" + n + ", " + n + ", 'C" + n + "', '规格', 'FX-" + n + "')";
      list += sep + "(5, " + n + ")";
      // Prices cycle through seven values from 10.5 to 16.5: i = 1 gives 11.5, i = 6 gives 16.5
      // and i = 7 gives 10.5 again.
      prices += sep + "(50, " + n + ", " + std::to_string(10 + i % 7) + ".5)";
      ids.push_back(i);
    }
    for (const std::string& sql : {goods, specs, list, prices}) db.Exec(sql);
    qvtest::DtiPeer::Options o;
    o.on_request = db.Handler();
    peer = std::make_unique<qvtest::DtiPeer>(o);
    // The connection parameters come from the peer, so it has to exist by now.
    ConnectServerDb("dti://" + peer->Parameters());
    CurrentUserRecord u;
    // Matches the Uid of the seeded user row that belongs to distributor 5.
    u.UID = 1;
    u.UserName = L"bench";
    BasicTools::SetCurrentUser(u);
    win::ResetWindowSystemForTest();
    SetUiThreadId(win::GetCurrentThreadId());
    InitThreadTimers();
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    RegisterCoolWindowClasses(nullptr);
    OpenLocalConfigDb("sqlite3://db=" + (config.path() / "config.qvx").string());
    // The cast also yields null when the name opens a window of another class.
    window = dynamic_cast<CDistributorNewTradeWindow*>(
        OpenWindowByName(nullptr, nullptr, "DistributorNewTradeWindow", nullptr, false, nullptr));
  }
  // Runs before any member is destroyed: the local config database is closed while its temporary
  // folder still exists, and the server connection is closed before the peer goes away.
  ~DistriTradeServer() {
    CloseLocalConfigDb();
    ShutdownWindows();
    DrainGuiTasks();
    ReleaseThreadTimers();
    BasicTools::ResetLoginState();
    CloseDbConnection();
    peer.reset();
    // The settings are global to the process, so the test ones are replaced with defaults.
    soci::dti::SetSettings(soci::dti::Settings());
  }
  // Counts only direct child rows that carry a data-SpecID attribute; other rows in the table are
  // left out.
  std::vector<htmlayout::dom::element> Lines() const {
    return window->root().select_all(L"#tradegoods > tr[data-SpecID]");
  }
};

void BM_DistributorOrder300PickedSkus(benchmark::State& state) {
  DistriTradeServer* server = qvbench::SharedServer<DistriTradeServer>();
  if (!server || !server->window) return state.SkipWithError("the distribution order did not open");
  if (server->window->distributorId() != 5) return state.SkipWithError("the login is no distributor's");
  // The statement is built for the number of ids, and its values go in order: the distributor
  // first, then the ids, 301 in all.
  const std::string sql = distributor_new_trade::PickedGoodsSql(server->ids.size());
  db::SqlValues values{db::SqlValue(5)};
  for (int id : server->ids) values.push_back(db::SqlValue(id));
  long long cells = 0;
  bool added = true;
  qvbench::CompareWithReference(
      state, 5,
      [&] {
        server->window->AddPickedGoods(server->ids);
        server->window->RecalcTotals();
        // Counted before the clear below empties the table. Once false, the flag stays false, so
        // one short pick fails the whole run.
        added = added && server->Lines().size() == kPicked;
        server->window->root().find_first(L"#tradegoods").xcall("clear_all", {});
      },
      [&] {
        ForEachServerRow(
            sql,
            [&](const soci::row& r) {
              // Adds the row's column count without converting any cell, so the reference side
              // stays a plain fetch.
              cells += static_cast<long long>(r.size());
              return true;
            },
            values);
      });
  benchmark::DoNotOptimize(cells);
  if (!added) state.SkipWithError("a pick added fewer than 300 lines");
}
BENCHMARK(BM_DistributorOrder300PickedSkus)->Unit(benchmark::kMicrosecond);

}  // namespace
