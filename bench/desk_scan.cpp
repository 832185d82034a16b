// One goods scan at the stock-out verification desk on an order of 200 goods lines,
// over the dti test peer with a SQLite file: the code typed into the goods field and
// Enter, as a scanner sends it (the barcode resolved on the server, the line found,
// its count raised, coloured, the piece total and the completeness test), against the
// bare barcode statement that the resolution sends, measured in the same run
// (time_ratio = own / bare, calling thread's CPU). And one order scan at the
// weigh-and-send desk (the order looked up, its goods estimate, the package for
// automatic use and the estimated postage) against the same four statements sent bare
// (calling thread's CPU; `requests` counts what the desk sent per scan).
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <sqlite3.h>

#include <memory>
#include <string>

#include "services/goods_utils/goods_queries.h"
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
#include "platform/win/dialogs.h"
#include "platform/win/headless.h"
#include "services/basic_tools/current_user.h"
#include "services/field_transform/transforms.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_sqlite_functions.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"
#include "widgets/layouts/cache_items.h"

namespace {

// The seeded data and the check at the start of BM_GoodsScan200 both follow this number, so the
// order keeps as many lines as the benchmark expects.
constexpr int kLines = 200;
// Must lie in 1 to kLines, because the seeding makes one barcode per line, B1 to B200; 150 scans
// B150.
constexpr int kScanned = 150;  // the line whose barcode is scanned

// Taken from the goods queries' own constant, so a change to that statement reaches the reference
// too. The four weigh desk statements below are written out as text and have to be kept in step by
// hand.
const char* const kBarcodeSql =
    GoodsUtils::kBarcodeLookupSql;

// The scanned number may match TradeNO or PostID, so it is bound twice. The left join keeps an
// order whose LogisticID has no row in g_cfg_logisticlist, with '' and 0 in place of its name and
// weight.
const char kWeighOrderSql[] =
    "select TradeID, TradeStatus, bStockout, bFreezed, FreezeReason, SndTo, Province, City, Town, Adr, TradeNO, "
    "IFNULL(cl.LogisticName, ''), RefundStatus, PackagerID,IFNULL(cl.LogisticWeight,0),bWeight  from "
    "g_trade_tradelist tl left join g_cfg_logisticlist cl on tl.LogisticID=cl.LogisticID  where TradeNO=:TradeNO or "
    "PostID=:PostID ";
// SUM over no rows is NULL, which IFNULL turns into 0: that is the result for BM2. For BM1 it is
// 200 lines * 100000 pieces * 0.25 = 5000000.
const char kWeighGoodsSql[] =
    "SELECT IFNULL(SUM(gs.SpecWeight*tg.SellCount),0) AS AllWeight FROM g_trade_goodslist tg  LEFT JOIN "
    "g_goods_goodsspec gs ON tg.SpecID=gs.SpecID WHERE TradeID=:TradeID";
const char kWeighPackageSql[] =
    "select IFNULL(PackageID,0),IFNULL(Weight,0),IFNULL(PackageCost,0) from g_goods_package where bAutomaticUse=1";
// :Weight comes before :TradeID in the text, and the bound values are given in that order. The
// function exists in SQLite through PostCost, which reads just the third argument.
const char kWeighPostageSql[] =
    "SELECT FN_CALC_POST_COST(TradeID, WarehouseID, :Weight) FROM g_trade_tradelist WHERE TradeID=:TradeID";

// The postage stand-in of the SQLite file: 5 plus 2 per kilogram.
void PostCost(sqlite3_context* c, int, sqlite3_value** v) { sqlite3_result_double(c, 5 + 2 * sqlite3_value_double(v[2])); }

// Holds both ends of the connection in one process: the SQLite tables behind the peer, and the two
// desk windows that are its clients. Both benchmarks obtain it through SharedServer and do their
// timing after its constructor has run, so seeding and opening windows stay out of the figures.
struct Server {
  qvtest::DtiSqliteExecutor db;
  // Built from db, so it has to stay declared after it; members are initialised in the order of
  // their declaration.
  qvtest::SqliteMySqlFunctions functions{db};
  // A pointer, because the peer can start only once its options are filled in, and because the
  // destructor has to end it at a chosen point.
  std::unique_ptr<qvtest::DtiPeer> peer;
  qvtest::TempDir config;
  // Null when the window could not be opened, as is weigh; each benchmark tests its own window and
  // reports an error instead of measuring.
  htmlayout::CCoolWindow* window = nullptr;
  htmlayout::CCoolWindow* weigh = nullptr;
  long long requests = 0;  // what the peer was sent

  // Works from the server outwards: tables and rows, the peer, the connection and user, the window
  // system, and last the windows, which need all of these.
  Server() {
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    // Set before connecting; the destructor puts the default settings back.
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    // The order BM1 is inserted without a column list, so its 25 values must match the 25 columns
    // declared here. Columns needed later are added by alter table with defaults, after the rows
    // are in.
    db.Exec(
        "create table g_cfg_sys(RecID INTEGER PRIMARY KEY, CfgKey VARCHAR(255) UNIQUE, CfgValue VARCHAR(255));"
        "create table g_cfg_ui_layout(RecID INTEGER PRIMARY KEY AUTOINCREMENT, Type INT DEFAULT 0,"
        " UserID INT DEFAULT 0, LayoutName VARCHAR(255), LayoutData VARCHAR(4000));"
        "create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO TEXT, TradeStatus INT, bStockout INT,"
        " bFreezed INT, FreezeReason TEXT, SndTo TEXT, Province TEXT, City TEXT, Town TEXT, Adr TEXT,"
        " CustomerRemark TEXT, Remark TEXT, AppendRemark TEXT, PostID TEXT, RefundStatus INT, bInvoice INT,"
        " PickerID INT, CustomerID INT, ShopID INT, WarehouseID INT, EstimateWeight DECIMAL, RcvTotal DECIMAL,"
        " bPrintSndBill INT, PickErrorCount INT DEFAULT 0);"
        "create table g_cfg_shoplist(ShopID INT, ShopName TEXT);"
        "create table g_customer_customerlist(CustomerID INT, NickName TEXT, TradeCount DECIMAL);"
        "create table g_cfg_warehouselist(WarehouseID INT, WarehouseName TEXT);"
        "create table g_sys_userlist(UID INT, UserName TEXT, UserNO TEXT, bPicker INT, bBlockUp INT);"
        "create table g_cfg_sendbilltemplate(TemplateID INT, TemplateName TEXT, bBlockUp INT);"
        "create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT,"
        " TradeGoodsNO TEXT, TradeGoodsName TEXT, TradeSpecName TEXT, SellCount DECIMAL, Remark TEXT);"
        "create table g_goods_goodslist(GoodsID INT, GoodsName TEXT, GoodsName2 TEXT, bBlockUp INT, bNeedSNcode INT,"
        " bNOCheckStockout INT, bNOScan INT, PicName TEXT, PicUrl TEXT);"
        "create table g_goods_goodsspec(SpecID INT PRIMARY KEY, GoodsID INT, SpecCode TEXT, SpecBarcode TEXT,"
        " Barcode TEXT, bBlockUp INT, SpecPicName TEXT, SpecPicUrl TEXT);"
        "create table g_goods_barcode(SpecID INT, BarCode TEXT, type INT, GoodsCount DECIMAL);"
        "create index barcode_code on g_goods_barcode(BarCode);"
        "insert into g_trade_tradelist values(1, 'BM1', 5, 0, 0, '', '张三', '浙江省', '杭州市', '西湖区', '文三路1号',"
        " '', '', '', 'YT1', 0, 0, 0, 1, 1, 1, 1.5, 100, 0, 0);");
    std::string lines = "insert into g_trade_goodslist values", goods = "insert into g_goods_goodslist values",
                specs = "insert into g_goods_goodsspec values", codes = "insert into g_goods_barcode values";
    for (int i = 1; i <= kLines; ++i) {
      // The comma goes before each row but the first, so the finished list has none left over at
      // its end.
      const std::string n = std::to_string(i), sep = i > 1 ? "," : "";
      // Lines never complete: every scan runs the whole path.
      lines += sep + "(" + n + ", 1, " + n + ", " + n + ", 'G" + n + "', '货品" + n + "', '规格', 100000, '')";
      goods += sep + "(" + n + ", '货品" + n + "', '', 0, 0, 0, 0, '', '')";
      specs += sep + "(" + n + ", " + n + ", 'C" + n + "', 'SJ-" + n + "', 'B" + n + "', 0, '', '')";
      codes += sep + "(" + n + ", 'B" + n + "', 0, 1)";
    }
    // Has to run before SpecWeight is added below: the spec rows give eight values without naming
    // columns, and SQLite refuses such an insert once the table has nine.
    for (const std::string& sql : {lines, goods, specs, codes}) db.Exec(sql);
    // The weigh desk's columns and tables; BM2 has no goods, so scans alternate orders.
    db.Exec(
        "alter table g_trade_tradelist add column LogisticID INT DEFAULT 1;"
        "alter table g_trade_tradelist add column PackagerID INT DEFAULT 0;"
        "alter table g_trade_tradelist add column bWeight INT DEFAULT 0;"
        "alter table g_goods_goodsspec add column SpecWeight DECIMAL DEFAULT 0.25;"
        "create table g_cfg_logisticlist(LogisticID INT, LogisticName TEXT, LogisticWeight DECIMAL, bBlockUp INT);"
        "insert into g_cfg_logisticlist values(1, '圆通', 0, 0);"
        "create table g_goods_package(PackageID INT, PackageName TEXT, Barcode TEXT, bAutomaticUse INT,"
        " bBlockUp INT, Weight DECIMAL, PackageCost DECIMAL);"
        "insert into g_goods_package values(1, '纸箱', '', 1, 0, 0.15, 1.2);"
        "alter table g_sys_userlist add column bPackager INT DEFAULT 0;"
        "insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus, bStockout, bFreezed, FreezeReason, SndTo,"
        " PostID, RefundStatus, ShopID, WarehouseID) values(2, 'BM2', 5, 0, 0, '', '李四', 'YT2', 0, 1, 1);");
    // Registered on the handle that holds the tables, for exactly three arguments, as
    // kWeighPostageSql passes them.
    sqlite3_create_function(db.handle(), "FN_CALC_POST_COST", 3, SQLITE_UTF8, nullptr, &PostCost, nullptr, nullptr);
    qvtest::DtiPeer::Options o;
    // Wraps the executor's handler to count requests on their way in. It keeps a pointer to this
    // Server, so the peer must not outlive it.
    o.on_request = [this, serve = db.Handler()](const qvtest::DtiBytes& r) {
      ++requests;
      return serve(r);
    };
    // The peer must be running before the next line, since the connection string is made from its
    // parameters.
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
    CurrentUserRecord u;
    u.UID = 1;
    u.UserName = L"bench";
    BasicTools::SetCurrentUser(u);
    // as a login does: settings and drop-down lists are read once, not per scan
    htmlayout::RememberLoginReads(true);
    win::ResetWindowSystemForTest();
    SetUiThreadId(win::GetCurrentThreadId());
    InitThreadTimers();
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    RegisterCoolWindowClasses(nullptr);
    // Kept in the temporary folder, so a run starts with a local configuration of its own and
    // leaves the user's alone.
    OpenLocalConfigDb("sqlite3://db=" + (config.path() / "config.qvx").string());
    window = OpenWindowByName(nullptr, nullptr, "ConfirmTradeGoodsWindow", nullptr, false, nullptr);
    // Loads the order once, outside the timing; the goods scans then work on the lines it brought
    // up, which Lines() counts.
    if (window) Enter(L"#edt_tradeno", L"BM1");
    weigh = OpenWindowByName(nullptr, nullptr, "TradeSendWindow", nullptr, false, nullptr);
  }
  // Windows are shut and pending GUI tasks drained while the connection is still open, so work
  // done on closing can still reach the server. The connection is closed before the peer at its
  // other end goes.
  ~Server() {
    CloseLocalConfigDb();
    ShutdownWindows();
    DrainGuiTasks();
    ReleaseThreadTimers();
    BasicTools::ResetLoginState();
    htmlayout::RememberLoginReads(false);
    CloseDbConnection();
    peer.reset();
    soci::dti::SetSettings(soci::dti::Settings());
  }
  void Enter(const wchar_t* field, const wchar_t* text) { Enter(window, field, text); }
  // Looks the field up on every call, which suits set-up; the timed scans use the overload below
  // with an element found beforehand.
  static void Enter(htmlayout::CCoolWindow* w, const wchar_t* field, const wchar_t* text) {
    Enter(w, w->root().find_first(field), text);
  }
  // The scanner types into a field it already has: finding it is not the desk's cost.
  static void Enter(htmlayout::CCoolWindow* w, const htmlayout::dom::element& field, const wchar_t* text) {
    htmlayout::input::SetEditValue(field, text);
    // The key is sent to the window's document, not to the field, after the whole text is in
    // place.
    htmlayout::input::Key(*w->root().document(), htmlayout::VK_RETURN);
  }
  // Counts direct child rows that carry data-SpecID, so a row without goods, such as a heading,
  // does not add to the total.
  int Lines() const { return static_cast<int>(window->root().select_all(L"#tab_goods_list > tr[data-SpecID]").size()); }
};

void BM_GoodsScan200(benchmark::State& state) {
  Server* server = qvbench::SharedServer<Server>();
  if (!server || !server->window) return state.SkipWithError("the desk did not open");
  // A desk showing fewer lines would have less to search and make the scan look cheaper than it is
  // on a full order.
  if (server->Lines() != kLines) return state.SkipWithError("the order's lines were not all shown");
  const std::wstring code = L"B" + std::to_wstring(kScanned);
  std::wstring codeText = code;
  const htmlayout::dom::element field = server->window->root().find_first(L"#edt_scanno");
  long long cells = 0;
  // The first function is the desk's scan, the second the bare statement; the ratio divides the
  // first by the second. The second converts the barcode to UTF-8 inside the timing, so that cost
  // falls on the reference.
  qvbench::CompareWithReference<qvbench::ThreadCpuClock>(
      state, 10, [&] { Server::Enter(server->window, field, code.c_str()); },
      [&] {
        ForEachServerRow(
            kBarcodeSql,
            [&](const soci::row& r) {
              cells += static_cast<long long>(r.size());
              return true;
            },
            {qv::WideToUtf8(codeText)});
      });
  benchmark::DoNotOptimize(cells);
  // A check on the result: if the desk still shows 0 pieces, the scans did not take effect and
  // their times mean nothing.
  const std::wstring counted = GetCtrlText(server->window, "#txt_scan_goodscount", L"");
  if (counted == L"0") state.SkipWithError("no scan was counted");
}
BENCHMARK(BM_GoodsScan200)->Unit(benchmark::kMicrosecond);

void BM_WeighDeskOrderScan(benchmark::State& state) {
  Server* server = qvbench::SharedServer<Server>();
  if (!server || !server->weigh) return state.SkipWithError("the weigh desk did not open");
  // Each side flips a flag of its own, so its orders alternate however the calls of the two sides
  // are interleaved. Both start at false and flip first, so each begins with BM2.
  bool second = false, bareSecond = false;
  long long cells = 0, scans = 0, sent = 0;
  const htmlayout::dom::element field = server->weigh->root().find_first(L"#edt_tradeno");
  auto count = [&](const soci::row& r) {
    cells += static_cast<long long>(r.size());
    return false;
  };
  qvbench::CompareWithReference<qvbench::ThreadCpuClock>(
      state, 10,
      [&] {
        // Another order each time: the same number again would confirm the order.
        second = !second;
        // The counter also holds set-up and other traffic to the peer, so the difference around
        // the scan is what belongs to the desk.
        const long long before = server->requests;
        Server::Enter(server->weigh, field, second ? L"BM2" : L"BM1");
        sent += server->requests - before;
        ++scans;
      },
      [&] {
        bareSecond = !bareSecond;
        const std::string no = bareSecond ? "BM2" : "BM1";
        // The TradeID values given to BM1 and BM2 when they were inserted.
        const int trade = bareSecond ? 2 : 1;
        ForEachServerRow(kWeighOrderSql, count, {no, no});
        ForEachServerRow(kWeighGoodsSql, count, {trade});
        ForEachServerRow(kWeighPackageSql, count);
        // The weight is fixed text, not computed from the rows just read. PostCost makes 5 + 2 *
        // 0.15 = 5.3 of it for either order.
        ForEachServerRow(kWeighPostageSql, count, {std::string("0.1500"), trade});
      });
  benchmark::DoNotOptimize(cells);
  // The average per scan: 40 requests over 10 scans give 4. The test avoids dividing by zero when
  // no scan ran.
  if (scans) state.counters["requests"] = static_cast<double>(sent) / static_cast<double>(scans);
  // An empty field means the last scan did not get as far as the postage, so the run is reported
  // as an error.
  if (GetCtrlText(server->weigh, "#edt_esti_postcost", L"").empty()) state.SkipWithError("no estimate was priced");
}
BENCHMARK(BM_WeighDeskOrderScan)->Unit(benchmark::kMicrosecond);

}  // namespace
