// The distributor logins' order views, each against its bare statements read row by
// row in the same run (time_ratio = own / bare):
//   BM_DistributorOrderPageOf2000    a 2,000-order page of the order query over the
//                                    dti test peer with a SQLite file: the shop table
//                                    rebuilt on the server, the list bound with its
//                                    cell transforms and row decorators
//   BM_DistributorSalesDetailPageOf2000  a 2,000-line page of the sales detail on a
//                                    private MariaDB (the procedure runs only there):
//                                    the filter button (switch, query text, the paged
//                                    CALL bound into the list, the totals) against
//                                    the paging variables and the bare CALL
// Each half owns the process's window system in turn; the MariaDB one is skipped with
// a message where no MariaDB can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/base/query_params.h"
#include "app/core/gui_task.h"
#include "app/core/message_loop.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "bench/bench_end.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/localconfig/local_config.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "money/distri_trade_query/distri_trade_query_window.h"
#include "money/distributors_sell_detail/distributors_sell_detail_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/win/headless.h"
#include "services/basic_tools/current_user.h"
#include "services/field_transform/transforms.h"
#include "shell/rights/page_rights_source.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_sqlite_functions.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"
#include "widgets/page_init/page_rights.h"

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

constexpr int kLines = 2000;
constexpr int kFirstSaleOrder = 400001;
constexpr int kSaleShop = 31101;  // the demo's shop of distributor 31101
constexpr char kSalesFolder[] = QV_BINARY_DIR "/bench-distri-sell-detail-devdb";

// 1,000 orders of the distributor's shop on a day no demo order has, two lines each
// (one without cost), and the sales detail window of the distributor's login
// (fenxiao_a) with that shop chosen, over that day.
struct SalesDetailServer : qvbench::OrderBenchServer {
  SalesDetailServer()
      : OrderBenchServer(kSalesFolder, 11, "money/distributor/distributors_sell_detail.html") {
    qvbench::Sql(
        kSalesFolder,
        "SET SESSION max_recursive_iterations = 100000; "
        "INSERT INTO g_trade_tradelist (TradeID, TradeNO, TradeNO2, ShopID, WarehouseID, LogisticID, "
        " CustomerID, SndTo, Tel, Province, City, Town, Adr, TradeStatus, TradeFrom, TradeType, ChargeType, "
        " GoodsTotal, PostageTotal, RcvTotal, SellSkuCount, TradeTime, PayTime, RegTime, SndTime) "
        "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kLines / 2 - 1) + ") SELECT " + std::to_string(kFirstSaleOrder) +
            " + i, CONCAT('FXBM', i), CONCAT('TBFX', i), " + std::to_string(kSaleShop) +
            ", 1, 1 + MOD(i, 3), 1 + MOD(i, 20), CONCAT('收货人', i), CONCAT('137', LPAD(i, 8, '0')), "
            " '浙江省', '杭州市', '西湖区', CONCAT('文一路', i, '号'), 11, 1 + MOD(i, 5), 1, 1 + MOD(i, 6), "
            " 119.8, 8, 127.8, 2, "
            " '2030-01-01 09:00:00' + INTERVAL i SECOND, '2030-01-01 09:05:00', '2030-01-01 09:10:00', "
            " '2030-01-01 15:00:00' FROM n; "
            "INSERT INTO g_trade_goodslist (TradeID, GoodsID, SpecID, SellCount, SellPrice, DiscountMoney, "
            " TradeGoodsNO, TradeGoodsName, GoodsCost) "
            "SELECT t.TradeID, gs.GoodsID, gs.SpecID, 1, 59.9, 0.5, 'FXG', '分销压测货品', "
            " IF(gs.SpecID = 1 + MOD(t.TradeID, 60), 32.5, 0) FROM g_trade_tradelist t "
            " JOIN g_goods_goodsspec gs ON gs.SpecID IN (1 + MOD(t.TradeID, 60), 2 + MOD(t.TradeID, 60)) "
            " WHERE t.TradeID >= " +
            std::to_string(kFirstSaleOrder) + ";");
    // The distributor's own login, which the window locks to its distributor and shops.
    SetThreadDbSession(nullptr);
    session.close();
    soci::dti::OpenSession(session, peer->Parameters("account=demo pass='demo-distri'", "fenxiao_a"));
    // As the program's server sessions: result column names in upper case.
    session.uppercase_column_names(true);
    SetThreadDbSession(&session);
    CurrentUserRecord user;
    user.UID = 31101;
    user.UserName = L"fenxiao_a";
    BasicTools::SetCurrentUser(user);
    // The page as the program shows it: the master sheets (the date and time pairs read
    // as one value through them) and the user's page rights.
    (void)qvbench::ProgramPages();
    BasicTools::InstallPageRights();
    window = dynamic_cast<CDistributorsSellDetailWindow*>(
        OpenWindowByName(nullptr, nullptr, "DistributorsSellDetail", nullptr, false, nullptr));
    if (!window) return;
    for (htmlayout::dom::element o : window->root().select_all(L"#shopname option"))
      if (o.get_attribute(L"value", L"") == std::to_wstring(kSaleShop))
        o.set_state(htmlayout::STATE_CHECKED, 0);
    SetCtrlText(window, "#bussiness_date_begin", L"2030-01-01");
    SetCtrlText(window, "#bussiness_date_end", L"2030-01-01");
    SetCtrlInt(window, "#sel_page_size", kLines);
    query = CollectQueryParams(window->root());
  }
  ~SalesDetailServer() { SetPageRightsSource(nullptr); }
  qvbench::WindowBench windows;
  CDistributorsSellDetailWindow* window = nullptr;
  std::wstring query;
};

void BM_DistributorSalesDetailPageOf2000(benchmark::State& state) {
  // The order half's window system, peer and login give way to this half's.
  qvbench::SharedSlot<DistriQueryServer>().reset();
  SalesDetailServer* server = qvbench::SharedServer<SalesDetailServer>();
  if (!server) return state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
  if (!server->window) return state.SkipWithError("the sales detail did not open");
  const htmlayout::dom::element filter = server->window->root().find_first(L"#btn_filter");
  const std::string query = qv::WideToUtf8(server->query);
  const std::string paging =
      "SET @sys_page_no=0,@sys_page_size=" + std::to_string(kLines) + ",@sys_calc_rows=1";
  long long cells = 0;
  std::size_t rows = 0;
  bool full = true;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        htmlayout::input::Click(filter);
        qvview::Pump();
        rows = server->window->root().select_all(L"#trade_sell_detail_list > tr[rec_id]").size();
        full = full && rows == kLines;
      },
      [&] {
        ExecuteSql(paging);
        cells += qvbench::FetchCells("CALL SP_DISTRI_SALES_DETAIL_QUERY(:query)", {db::SqlValue(query)});
      });
  benchmark::DoNotOptimize(cells);
  // Every line of the day is on the page and in the totals.
  const std::wstring total = GetCtrlText(server->window, "#all_count", L"");
  if (!full || total != std::to_wstring(kLines))
    state.SkipWithError(("the page held " + std::to_string(rows) + " lines and the total quantity " +
                         qv::WideToUtf8(total) + ", not 2,000")
                            .c_str());
}
// A round trip to the server is noisy on a shared machine: min, median and max of five runs.
BENCHMARK(BM_DistributorSalesDetailPageOf2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(qvbench::Rounds(5))
    ->Apply([](benchmark::internal::Benchmark* b) { qvbench::MinMedianMax(b, 5); });

}  // namespace
