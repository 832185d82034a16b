// A 2,000-order page of the distributor order query, over the dti test peer with a
// SQLite file: the shop table rebuilt on the server, the list bound with its cell
// transforms and row decorators; against the bare list statement read row by row,
// measured in the same run (time_ratio = own / bare). The sales detail's page is a
// server procedure, which the SQLite peer cannot run; it is measured on the server.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <memory>
#include <string>

#include "app/core/gui_task.h"
#include "app/core/message_loop.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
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
#include "money/distri_trade_query/distri_trade_query_window.h"
#include "platform/htmlayout/input.h"
#include "platform/win/headless.h"
#include "services/basic_tools/current_user.h"
#include "services/field_transform/transforms.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_sqlite_functions.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"

namespace {

constexpr int kOrders = 2000;

struct DistriQueryServer {
  qvtest::DtiSqliteExecutor db;
  qvtest::SqliteMySqlFunctions functions{db};
  std::unique_ptr<qvtest::DtiPeer> peer;
  qvtest::TempDir config;
  CDistributorTradeQueryWindow* window = nullptr;

  DistriQueryServer() {
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec(
        "create table g_cfg_sys(RecID INTEGER PRIMARY KEY, CfgKey VARCHAR(255) UNIQUE, CfgValue VARCHAR(255));"
        "create table g_cfg_ui_layout(RecID INTEGER PRIMARY KEY AUTOINCREMENT, Type INT DEFAULT 0,"
        " UserID INT DEFAULT 0, LayoutName VARCHAR(255), LayoutData VARCHAR(4000));"
        "create table g_sys_userlist(Uid INT, UserName TEXT, bDistribute INT DEFAULT 0, DistributorID INT DEFAULT 0);"
        "insert into g_sys_userlist values(1, '分销录单', 1, 5);"
        "create table g_cfg_shoplist(ShopID INT, ShopName TEXT, ShopType INT DEFAULT 1, OrderPos INT DEFAULT 0,"
        " bBlockUp INT DEFAULT 0, bDistribute INT DEFAULT 0, DistributorID INT DEFAULT 0);"
        "insert into g_cfg_shoplist(ShopID, ShopName, bDistribute, DistributorID) values(11, '分销店', 1, 5),"
        " (12, '分销店2', 1, 5);"
        "create table g_cfg_logisticlist(LogisticID INTEGER PRIMARY KEY, LogisticName TEXT, bBlockUp INT DEFAULT 0);"
        "insert into g_cfg_logisticlist values(1, '中通', 0);"
        "create table g_cfg_recordflag(FlagID INT, BgColor TEXT, FlagName TEXT, FlagType INT);"
        "create table temp_query_distri_shoplist(ShopID INT);"
        "create table province(ProvinceID TEXT, ProvinceName TEXT);"
        "create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, NickName TEXT);"
        "create table g_trade_extend(TradeID INTEGER PRIMARY KEY, bBalance INT DEFAULT 0);"
        "create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, CustomerID INT, TradeNO TEXT, TradeStatus INT,"
        " PayTime DATETIME, TradeTime DATETIME, TradeType INT DEFAULT 1, Tel TEXT, SndTo TEXT, Province TEXT,"
        " City TEXT, Town TEXT, Adr TEXT, Zip TEXT, SellSkuCount DECIMAL, GoodsTotal DECIMAL, PostageTotal DECIMAL,"
        " PostCost DECIMAL, FavourableTotal DECIMAL, RcvTotal DECIMAL, ShopID INT, RegTime DATETIME,"
        " ChkTime DATETIME, SndTime DATETIME, TradeNO2 TEXT, bInvoice INT DEFAULT 0, InvoiceTitle TEXT DEFAULT '',"
        " InvoiceContent TEXT DEFAULT '', bPrintInvoice INT DEFAULT 0, CustomerRemark TEXT DEFAULT '',"
        " LastModifyTime DATETIME, bFreezed INT DEFAULT 0, CheckoutOperatorID INT DEFAULT 0,"
        " RefundStatus INT DEFAULT 0, PostID TEXT, LogisticID INT, bStockout INT DEFAULT 0, PickerID INT DEFAULT 0,"
        " bPrintExpress INT DEFAULT 0);");
    std::string customers = "insert into g_customer_customerlist values",
                orders = "insert into g_trade_tradelist(TradeID, CustomerID, TradeNO, TradeStatus, PayTime, TradeTime,"
                         " Tel, SndTo, Province, City, Town, Adr, Zip, SellSkuCount, GoodsTotal, PostageTotal,"
                         " PostCost, FavourableTotal, RcvTotal, ShopID, RegTime, TradeNO2, LastModifyTime, PostID,"
                         " LogisticID) values",
                extend = "insert into g_trade_extend values";
    for (int i = 1; i <= kOrders; ++i) {
      const std::string n = std::to_string(i), sep = i > 1 ? "," : "";
      customers += sep + "(" + n + ", '客户" + n + "')";
      orders += sep + "(" + n + ", " + n + ", 'FX" + n + "', " + std::to_string(i % 12) +
                ", '2026-01-02 08:00:00', '2026-01-01 08:00:00', '1380000" + n + "', '收件人', '浙江省', '杭州市',"
                " '西湖区', '文三路" + n + "号', '310000', 2, 100, 5, 4, 0, 105, " + (i % 2 ? "11" : "12") +
                ", '2026-01-01 08:00:00', 'TB" + n + "', '2026-01-02 08:00:00', 'YT" + n + "', 1)";
      extend += sep + "(" + n + ", " + std::to_string(i % 2) + ")";
    }
    for (const std::string& sql : {customers, orders, extend}) db.Exec(sql);
    db.SetSessionVariable("cur_user_id", 1);
    qvtest::DtiPeer::Options o;
    o.on_request = db.Handler();
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
    CurrentUserRecord u;
    u.UID = 1;
    u.UserName = L"bench";
    BasicTools::SetCurrentUser(u);
    win::ResetWindowSystemForTest();
    SetUiThreadId(win::GetCurrentThreadId());
    InitThreadTimers();
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    RegisterCoolWindowClasses(nullptr);
    OpenLocalConfigDb("sqlite3://db=" + (config.path() / "config.qvx").string());
    window = dynamic_cast<CDistributorTradeQueryWindow*>(
        OpenWindowByName(nullptr, nullptr, "DistributorTradeQueryWindow", nullptr, false, nullptr));
    if (window) SetCtrlInt(window, "#sel_page_size", kOrders);
  }
  ~DistriQueryServer() {
    CloseLocalConfigDb();
    ShutdownWindows();
    DrainGuiTasks();
    ReleaseThreadTimers();
    BasicTools::ResetLoginState();
    CloseDbConnection();
    peer.reset();
    soci::dti::SetSettings(soci::dti::Settings());
  }
  std::size_t Rows() const { return window->root().select_all(L"#trade_list > tr[rec_id]").size(); }
};

void BM_DistributorOrderPageOf2000(benchmark::State& state) {
  DistriQueryServer* server = qvbench::SharedServer<DistriQueryServer>();
  if (!server || !server->window || !server->window->enabled())
    return state.SkipWithError("the distributor order query did not open");
  const htmlayout::dom::element all = server->window->root().find_first(L"#btn_all_trades");
  long long cells = 0;
  bool full = true;
  qvbench::CompareWithReference(
      state, 2,
      [&] {
        htmlayout::input::Click(all);
        full = full && server->Rows() == kOrders;
      },
      [&] {
        distri_trade_query::RebuildDistributorShopList();
        ForEachServerRow("distri_trade_query__select_all_trades", [&](const soci::row& r) {
          cells += static_cast<long long>(r.size());
          return true;
        });
      });
  benchmark::DoNotOptimize(cells);
  if (!full) state.SkipWithError("a page held fewer than 2,000 orders");
}
BENCHMARK(BM_DistributorOrderPageOf2000)->Unit(benchmark::kMillisecond);

}  // namespace
