// One code scan at the futures verification desk on an order of 300 pieces, over the
// dti test peer with a SQLite file: the code typed into the code field and Enter (the
// code read on the server, its row found among 300 by its code and marked, the
// scanned count and the completeness test), against the bare code
// statement that the scan sends, measured in the same run (time_ratio = own / bare).
// Each scan takes the next code of the order, which is loaded again (outside both
// times) before its last code, so no scan finishes it. Calling thread's CPU.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <memory>
#include <string>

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

constexpr int kPieces = 300;

const char kCodeSql[] = "SELECT Ucode, `Status`, TradeID  FROM g_goods_ucode WHERE Ucode=:p1";

struct Server {
  qvtest::DtiSqliteExecutor db;
  qvtest::SqliteMySqlFunctions functions{db};
  std::unique_ptr<qvtest::DtiPeer> peer;
  qvtest::TempDir config;
  htmlayout::CCoolWindow* window = nullptr;

  Server() {
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec(
        "create table g_cfg_sys(RecID INTEGER PRIMARY KEY, CfgKey VARCHAR(255) UNIQUE, CfgValue VARCHAR(255));"
        "create table g_cfg_ui_layout(RecID INTEGER PRIMARY KEY AUTOINCREMENT, Type INT DEFAULT 0,"
        " UserID INT DEFAULT 0, LayoutName VARCHAR(255), LayoutData VARCHAR(4000));"
        "create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO TEXT, TradeStatus INT,"
        " OuterTradeStatus INT, LogisticID INT, PostID TEXT, bFreezed INT, FreezeReason TEXT, SndTo TEXT,"
        " Province TEXT, City TEXT, Town TEXT, Adr TEXT, CustomerRemark TEXT, Remark TEXT, AppendRemark TEXT,"
        " RefundStatus INT, bInvoice INT, CustomerID INT, ShopID INT, WarehouseID INT, EstimateWeight DECIMAL,"
        " SellSkuCount DECIMAL, CheckoutOperatorID INT);"
        "create table g_cfg_shoplist(ShopID INT, ShopName TEXT);"
        "create table g_customer_customerlist(CustomerID INT, NickName TEXT);"
        "create table g_cfg_warehouselist(WarehouseID INT, WarehouseName TEXT, WarehouseType INT);"
        "create table g_cfg_logisticlist(LogisticID INT, LogisticName TEXT, ErpLogisticCode TEXT);"
        "insert into g_cfg_logisticlist values(1, '圆通', 'YTO');"
        "create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT,"
        " TradeGoodsNO TEXT, TradeGoodsName TEXT, TradeSpecName TEXT, SellCount DECIMAL, Remark TEXT);"
        "create table g_goods_goodslist(GoodsID INT, GoodsName TEXT, GoodsName2 TEXT, PicName TEXT, PicUrl TEXT);"
        "create table g_goods_goodsspec(SpecID INT PRIMARY KEY, GoodsID INT, SpecCode TEXT, SpecBarcode TEXT,"
        " SpecPicName TEXT, SpecPicUrl TEXT);"
        "create table g_goods_ucode(Ucode TEXT PRIMARY KEY, Status INT, TradeID INT, SpecID INT);"
        "create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail TEXT);"
        "insert into g_trade_tradelist values(1, 'QB1', 10, 0, 1, 'YT1', 0, '', '张三', '浙江省', '杭州市', '西湖区',"
        " '文三路1号', '', '', '', 0, 0, 1, 1, 1, 1.5, 300, 0);"
        "insert into g_trade_goodslist values(1, 1, 1, 1, 'G1', '羽绒服', 'L', 300, '');"
        "insert into g_goods_goodslist values(1, '羽绒服', '', '', '');"
        "insert into g_goods_goodsspec values(1, 1, 'C1', 'SJ-1', '', '');");
    std::string codes = "insert into g_goods_ucode values";
    for (int i = 1; i <= kPieces; ++i)
      codes += std::string(i > 1 ? "," : "") + "('U" + std::to_string(i) + "', 2, 1, 1)";
    db.Exec(codes);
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
    window = OpenWindowByName(nullptr, nullptr, "TradeQhOrderConfirmWindow", nullptr, false, nullptr);
    if (window) Enter(L"#edt_tradeno", L"QB1");
  }
  ~Server() {
    CloseLocalConfigDb();
    ShutdownWindows();
    DrainGuiTasks();
    ReleaseThreadTimers();
    BasicTools::ResetLoginState();
    CloseDbConnection();
    peer.reset();
    soci::dti::SetSettings(soci::dti::Settings());
  }
  void Enter(const wchar_t* field, const wchar_t* text) {
    htmlayout::input::SetEditValue(window->root().find_first(field), text);
    htmlayout::input::Key(*window->root().document(), htmlayout::VK_RETURN);
  }
  int Rows() const { return static_cast<int>(window->root().select_all(L"#tab_goods_list > tr[data-Ucode]").size()); }
};

void BM_FuturesCodeScan300(benchmark::State& state) {
  Server* server = qvbench::SharedServer<Server>();
  if (!server || !server->window) return state.SkipWithError("the desk did not open");
  if (server->Rows() != kPieces) return state.SkipWithError("the order's codes were not all shown");
  // The scanner types into a field it already has: finding it is not the desk's cost.
  const htmlayout::dom::element field = server->window->root().find_first(L"#edt_scanno");
  int next = 1;
  std::wstring code;
  long long cells = 0, marked = 0;
  bool scanned = false;
  qvbench::CompareWithReferenceAndReset<qvbench::ThreadCpuClock>(
      state,
      [&] {
        code = L"U" + std::to_wstring(next++);
        htmlayout::input::SetEditValue(field, code);
        htmlayout::input::Key(*server->window->root().document(), htmlayout::VK_RETURN);
        scanned = true;
      },
      [&] {
        ForEachServerRow(
            kCodeSql,
            [&](const soci::row& r) {
              cells += static_cast<long long>(r.size());
              return true;
            },
            {qv::WideToUtf8(code)});
      },
      [&] {
        if (!scanned) return;
        scanned = false;
        const htmlayout::dom::element row =
            server->window->root().find_first((L"#tab_goods_list > tr[data-Ucode='" + code + L"']").c_str());
        marked += GetElemText(row, "[field=CheckStatus]") == L"已扫描";
        // Loaded again before the last code, so no scan finishes the order.
        if (next == kPieces) {
          server->Enter(L"#edt_tradeno", L"QB1");
          next = 1;
        }
      });
  benchmark::DoNotOptimize(cells);
  if (marked == 0) state.SkipWithError("no scan marked its row");
}
BENCHMARK(BM_FuturesCodeScan300)->Unit(benchmark::kMicrosecond);

}  // namespace
