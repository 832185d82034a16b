// The 200th goods line of a counter sale added by barcode, over the dti test peer with
// a SQLite file: the code typed into the scan field and Enter, as a scanner sends it
// (the barcode resolved on the server, the 199 lines searched for the goods, the goods
// row read and bound into a new line with its stock, then the goods sums and the
// receivable over all 200 lines), against the bare barcode statement that the
// resolution sends, measured in the same run (time_ratio = own / bare). The new line is
// removed again after each scan, inside the timed part, so every scan adds a line.
// A second case puts the same scan on the calling thread's CPU beside all three of its
// statements sent bare.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "services/goods_utils/goods_queries.h"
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
#include "platform/base/textconv.h"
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

constexpr int kLines = 200;

const char* const kCashBarcodeSql =
    GoodsUtils::kBarcodeLookupSql;

struct CashServer {
  qvtest::DtiSqliteExecutor db;
  qvtest::SqliteMySqlFunctions functions{db};
  std::unique_ptr<qvtest::DtiPeer> peer;
  qvtest::TempDir config;
  htmlayout::CCoolWindow* window = nullptr;

  CashServer() {
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec(
        "create table g_cfg_sys(RecID INTEGER PRIMARY KEY, CfgKey VARCHAR(255) UNIQUE, CfgValue VARCHAR(255));"
        "insert into g_cfg_sys(CfgKey, CfgValue) values('sys_IntGoodsCount', '0');"
        "create table g_cfg_ui_layout(RecID INTEGER PRIMARY KEY AUTOINCREMENT, Type INT DEFAULT 0,"
        " UserID INT DEFAULT 0, LayoutName VARCHAR(255), LayoutData VARCHAR(4000));"
        "create table g_cfg_shoplist(ShopID INT, ShopName TEXT, ShopType INT DEFAULT 0, bBlockUp INT DEFAULT 0,"
        " OrderPos INT DEFAULT 0);"
        "insert into g_cfg_shoplist(ShopID, ShopName) values(1, '门店');"
        "create table g_cfg_warehouselist(WarehouseID INT, WarehouseName TEXT, WarehouseType INT DEFAULT 0,"
        " bBlockUp INT DEFAULT 0, OrderPos INT DEFAULT 0);"
        "insert into g_cfg_warehouselist(WarehouseID, WarehouseName) values(1, '主仓');"
        "create table g_cfg_inoutaccountlist(AccountID INT, AccountName TEXT, bBlockUp INT DEFAULT 0,"
        " OrderPos INT DEFAULT 0);"
        "create table g_sys_userlist(UID INT, UserName TEXT, bBlockUp INT DEFAULT 0, bSalesman INT DEFAULT 1);"
        "create table g_goods_goodslist(GoodsID INT PRIMARY KEY, GoodsNO TEXT, GoodsName TEXT, bFit INT DEFAULT 0,"
        " bBlockUp INT DEFAULT 0, bNeedSNcode INT DEFAULT 0, bMultiSpec INT DEFAULT 0, GaugeCase TEXT DEFAULT '');"
        "create table g_goods_goodsspec(SpecID INT PRIMARY KEY, GoodsID INT, SpecCode TEXT, SpecName TEXT,"
        " SpecBarcode TEXT, bBlockUp INT DEFAULT 0, SpecWeight DECIMAL DEFAULT 0, SpecPriceDetail DECIMAL,"
        " SpecPriceWholesale DECIMAL DEFAULT 0, SpecPriceMember DECIMAL DEFAULT 0, SpecPricePurchase DECIMAL DEFAULT 0,"
        " SpecPrice1 DECIMAL DEFAULT 0, SpecPrice2 DECIMAL DEFAULT 0, SpecPrice3 DECIMAL DEFAULT 0,"
        " SpecLastPurchasePrice DECIMAL DEFAULT 0);"
        "create table g_goods_barcode(SpecID INT, BarCode TEXT, type INT, GoodsCount DECIMAL);"
        "create index cash_barcode_code on g_goods_barcode(BarCode);"
        "create table g_stock_spec(SpecID INT, WarehouseID INT, Stock DECIMAL);"
        "create index cash_stock_spec on g_stock_spec(SpecID, WarehouseID);");
    std::string goods = "insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName) values",
                specs = "insert into g_goods_goodsspec(SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, "
                        "SpecPriceDetail) values",
                codes = "insert into g_goods_barcode values", stock = "insert into g_stock_spec values";
    for (int i = 1; i <= kLines; ++i) {
      const std::string n = std::to_string(i), sep = i > 1 ? "," : "";
      goods += sep + "(" + n + ", 'G" + n + "', '货品" + n + "')";
      specs += sep + "(" + n + ", " + n + ", 'C" + n + "', '规格', 'SJ-" + n + "', " + std::to_string(10 + i % 7) + ".5)";
      codes += sep + "(" + n + ", 'B" + n + "', 0, 1)";
      stock += sep + "(" + n + ", 1, 100)";
    }
    for (const std::string& sql : {goods, specs, codes, stock}) db.Exec(sql);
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
    window = OpenWindowByName(nullptr, nullptr, "TradeCashSalesWindow", nullptr, false, nullptr);
    if (!window) return;
    htmlayout::input::ChooseOption(window->root().find_first(L"#warehouse"), json::value(1));
    for (int i = 1; i < kLines; ++i) Scan(L"B" + std::to_wstring(i));
  }
  ~CashServer() {
    CloseLocalConfigDb();
    ShutdownWindows();
    DrainGuiTasks();
    ReleaseThreadTimers();
    BasicTools::ResetLoginState();
    CloseDbConnection();
    peer.reset();
    soci::dti::SetSettings(soci::dti::Settings());
  }
  void Scan(const std::wstring& code) {
    htmlayout::input::SetEditValue(window->root().find_first(L"#barcode"), code);
    htmlayout::input::Key(*window->root().document(), htmlayout::VK_RETURN);
  }
  // The goods lines (#tradegoods > tr[data-SpecID]), read from the list's own rows: a
  // selector from the page's root tests every cell of every line, which is no part of
  // the scan.
  std::vector<htmlayout::dom::element> Lines() const {
    std::vector<htmlayout::dom::element> out;
    const htmlayout::dom::element list = window->root().find_first(L"#tradegoods");
    for (unsigned i = 0; list && i < list.children_count(); ++i)
      if (const htmlayout::dom::element row = list.child(i); row.tag() == L"tr" && row.has_attribute(L"data-SpecID"))
        out.push_back(row);
    return out;
  }
};

// The 200th line scanned and taken away again, against `bare(count)` sending bare
// statements whose rows `count` reads, timed on Clock.
template <typename Clock, typename Bare>
void ScanAgainst(benchmark::State& state, Bare&& bare) {
  CashServer* server = qvbench::SharedServer<CashServer>();
  if (!server || !server->window) return state.SkipWithError("the counter sale did not open");
  if (server->Lines().size() != kLines - 1) return state.SkipWithError("the first 199 lines were not added");
  const std::wstring code = L"B" + std::to_wstring(kLines);
  long long cells = 0;
  bool added = true;
  const std::function<bool(const soci::row&)> count = [&](const soci::row& r) {
    cells += static_cast<long long>(r.size());
    return true;
  };
  qvbench::CompareWithReference<Clock>(
      state, 10,
      [&] {
        server->Scan(code);
        const std::vector<htmlayout::dom::element> lines = server->Lines();
        added = added && lines.size() == kLines;
        if (!lines.empty()) lines.back().destroy();
      },
      [&] { bare(count); });
  benchmark::DoNotOptimize(cells);
  if (!added) state.SkipWithError("a scan added no 200th line");
}

const std::string kCode200 = "B" + std::to_string(kLines);

void BM_CashSale200thLine(benchmark::State& state) {
  ScanAgainst<std::chrono::steady_clock>(state, [](const auto& count) {
    ForEachServerRow(kCashBarcodeSql, count, {kCode200});
  });
}
BENCHMARK(BM_CashSale200thLine)->Unit(benchmark::kMicrosecond);

// The same scan on the calling thread's CPU against the three statements it sends (the
// barcode, the goods row of the new line, its stock), so that neither side holds the
// developer's server's share.
void BM_CashSale200thLineAgainstItsStatements(benchmark::State& state) {
  ScanAgainst<qvbench::ThreadCpuClock>(state, [](const auto& count) {
    ForEachServerRow(kCashBarcodeSql, count, {kCode200});
    ForEachServerRow("trade_manual__goodsinfo_goodsid", count, {kLines});
    ForEachServerRow("select Stock from g_stock_spec where SpecID=:SpecID and WarehouseID=:WarehouseID ", count,
                     {kLines, 1});
  });
}
BENCHMARK(BM_CashSale200thLineAgainstItsStatements)->Unit(benchmark::kMicrosecond);

}  // namespace
