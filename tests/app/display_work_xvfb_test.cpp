// Business windows worked on a real screen as a user works them: Xvfb with a window
// manager, the program's own pages, a keyboard and a pointer driven by xdotool. The
// cases read what the engine got and what the view shows. Their own test entry
// (QV_XVFB_TEST=1), since the toolkit starts once per process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/core/message_loop.h"
#include "app/elements/element_helpers.h"
#include "app/framework/base_window.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/localconfig/local_config.h"
#include "db/sql/thread_session.h"
#include "orders/trade_info/trade_info_window.h"
#include "platform/base/textconv.h"
#include "platform/display/display.h"
#include "platform/display/gtk_internal.h"
#include "platform/htmlayout/controls.h"
#include "platform/win/headless.h"
#include "platform/win/waiter.h"
#include "services/basic_tools/current_user.h"
#include "services/field_transform/transforms.h"
#include "services/trade_utils/order_dialog_params.h"
#include "shell/main/main_window.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_sqlite_functions.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"
#include "support/xvfb_server.h"
#include "tests/shell/shell_fixture.h"

// Last: the X headers define short macro names.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

using htmlayout::dom::element;

namespace {

constexpr int kWait = 30000;  // bounds the waits on a loaded machine; nothing is timed

qvtest::XvfbServer g_screen;

bool Finished(pid_t pid) {
  if (pid < 0) return false;
  int status = -1;
  if (!qvdisplay::RunUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, kWait)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

pid_t XdoLater(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  return qvtest::SpawnProgram(args);
}

bool Xdo(std::vector<std::string> args) {
  return Finished(XdoLater(std::move(args)));
}

bool PressKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> args{"key", "--delay", "40"};
  args.insert(args.end(), keys.begin(), keys.end());
  return Xdo(args);
}

bool TypeKeys(const std::string& text) {
  return Xdo({"type", "--delay", "40", text});
}

bool ClickOn(const win::RECT& r) {
  return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
              "click", "1"});
}

// The text the view's element shows: a field's value, else its text.
std::string Shown(win::HWND h, const element& e) {
  std::string out;
  qvdisplay::RunViewScript(h,
                           "(function(){const e=document.querySelector('[data-uid=\"" + std::to_string(e.uid()) +
                               "\"]');return e?('value' in e&&e.tagName!=='LI'?e.value:e.textContent):'(gone)';})()",
                           &out);
  return out;
}

// The view's focused element, as the uid the engine knows it by (0: none).
unsigned ViewFocus(win::HWND h) {
  std::string out;
  qvdisplay::RunViewScript(h, "String(+(document.activeElement&&document.activeElement.getAttribute('data-uid'))||0)",
                           &out);
  return static_cast<unsigned>(std::strtoul(out.c_str(), nullptr, 10));
}

// Runs `step` from whatever loop is running (a message box's included) until it
// returns true.
std::function<bool()> g_loopStep;
void LoopStepTimer(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
  static bool running = false;
  if (!g_loopStep) {
    win::KillTimer(nullptr, id);
    return;
  }
  if (running) return;
  running = true;
  const bool done = g_loopStep();
  running = false;
  if (done) {
    g_loopStep = nullptr;
    win::KillTimer(nullptr, id);
  }
}
void WhileLooping(std::function<bool()> step) {
  g_loopStep = std::move(step);
  win::SetTimer(nullptr, 0, 50, &LoopStepTimer);
}

// The mapped message box's text; Enter typed into it once it has the keyboard.
std::string AnswerTheBoxWithEnter(pid_t* answer) {
  GtkWidget* box = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next)
    if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data))) box = GTK_WIDGET(l->data);
  g_list_free(all);
  if (!box) return {};
  gchar* text = nullptr;
  g_object_get(box, "text", &text, nullptr);
  std::string out = text ? text : "";
  g_free(text);
  *answer = XdoLater({"windowfocus", "--sync", std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(box))),
                      "key", "Return"});
  return out;
}

class DisplayXvfbWork : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("QV_XVFB_TEST")) return;
    setenv("GSETTINGS_BACKEND", "memory", 1);
    started_ = g_screen.Start() && qvdisplay::Start(qvdisplay::Choice::Display);
  }
  static void TearDownTestSuite() {
    qvdisplay::Stop();
    g_screen.Stop();
  }
  void SetUp() override {
    if (!std::getenv("QV_XVFB_TEST")) GTEST_SKIP() << "real windows run in their own test entry";
    ASSERT_TRUE(started_) << "Xvfb or the display back-end did not start";
    SetUiThreadId(win::GetCurrentThreadId());
    win::SetTaskDrain(&DrainGuiTasks);
    LoadSqlCatalog();
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
    OpenLocalConfigDb("sqlite3://db=" + (root_ / "config.qvx").string());
  }
  void TearDown() override {
    if (!started_ || !std::getenv("QV_XVFB_TEST")) return;
    ShutdownWindows();
    DrainGuiTasks();
    qvview::Pump();
    qvdisplay::Flush();
    CloseLocalConfigDb();
  }
  static win::RECT OnScreen(win::HWND h, const element& e) {
    win::RECT r{};
    qvdisplay::RunUntil([&] { return qvdisplay::ElementScreenRect(h, e, &r) && r.right > r.left; }, kWait);
    return r;
  }
  // Lets the window manager finish with a newly mapped window.
  static void Settle() {
    qvview::Pump();
    qvdisplay::Flush(true);
    qvdisplay::RunUntil([] { return false; }, 600);
  }

  static inline bool started_ = false;
  qvtest::TempDir root_;
};

// ---- the order edit ----

const char* kOrderTables = R"(
create table g_cfg_sys(RecID INTEGER PRIMARY KEY, CfgKey VARCHAR(255) UNIQUE, CfgValue VARCHAR(255));
create table g_cfg_recordflag(FlagID INT, BgColor VARCHAR(255), FlagName VARCHAR(255), FlagType INT);
create table g_sys_systemlog(RecID INTEGER PRIMARY KEY, CreateTime DATETIME, Events VARCHAR(255),
  Modual VARCHAR(255), Uid INT);
create table g_cfg_logisticlist(LogisticID INTEGER PRIMARY KEY, LogisticName VARCHAR(255),
  ErpLogisticCode VARCHAR(255), bBlockUp TINYINT, RegMailNO VARCHAR(255), bUnChkRegExp INT);
create table g_cfg_goodsspec(OptionClassID INT, OptionID INT, OptionName VARCHAR(255), OptionNO VARCHAR(255));
create table g_cfg_warehouselist(WarehouseID INTEGER PRIMARY KEY, WarehouseName VARCHAR(255), WarehouseType INT DEFAULT 0,
  bBlockUp INT DEFAULT 0, OrderPos INT DEFAULT 0);
insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(1, '主仓', 0);
create table g_cfg_shoplist(ShopID INT, ShopName VARCHAR(255), ShopType INT DEFAULT 0, bBlockUp INT DEFAULT 0,
  OrderPos INT DEFAULT 0);
insert into g_cfg_shoplist(ShopID, ShopName) values(1, '旗舰店');
create table g_cfg_inoutaccountlist(AccountID INT, AccountName VARCHAR(255), bBlockUp INT DEFAULT 0, OrderPos INT DEFAULT 0);
create table g_sys_userlist(UID INT, UserName VARCHAR(255), bBlockUp INT DEFAULT 0, bSalesman INT DEFAULT 1);
insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, bBlockUp) values(1, '顺丰', 'SF', 0);
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255), TradeNO2 VARCHAR(255) DEFAULT '',
  TradeStatus INT DEFAULT 2, TradeFrom INT DEFAULT 1, ShopID INT DEFAULT 1, WarehouseID INT DEFAULT 1,
  LogisticID INT DEFAULT 1, ChargeType INT DEFAULT 1, AccountID INT DEFAULT 0, SalesManID INT DEFAULT 0,
  CustomerID INT DEFAULT 0, SndTo VARCHAR(255) DEFAULT '张三', Tel VARCHAR(255) DEFAULT '13812345678',
  Zip VARCHAR(255) DEFAULT '', Province VARCHAR(255) DEFAULT '', City VARCHAR(255) DEFAULT '',
  Town VARCHAR(255) DEFAULT '', Adr VARCHAR(255) DEFAULT '某路1号', bInvoice INT DEFAULT 0,
  InvoiceTitle VARCHAR(255) DEFAULT '', InvoiceContent VARCHAR(255) DEFAULT '', CustomerRemark VARCHAR(255) DEFAULT '',
  Remark VARCHAR(255) DEFAULT '', AppendRemark VARCHAR(255) DEFAULT '', GoodsTotal DECIMAL DEFAULT 0,
  PostageTotal DECIMAL DEFAULT 0, RcvTotal DECIMAL DEFAULT 0, FavourableTotal DECIMAL DEFAULT 0, TradeTime DATETIME,
  DistrictAlias VARCHAR(255) DEFAULT '', LastModifyTime DATETIME DEFAULT '2026-01-02 03:04:05', bSplit INT DEFAULT 0);
create view V_TradeList3 as select t.*, '旗舰店' AS ShopName, '顺丰' AS LogisticName, '' AS NickName
  from g_trade_tradelist t;
insert into g_trade_tradelist(TradeID, TradeNO, GoodsTotal, RcvTotal, CustomerRemark)
  values(8001, 'JY8001', 25, 25, '请尽快发货');
create table V_TradeGoodsList(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT,
  SpecBarcode VARCHAR(255), TradeGoodsNO VARCHAR(255), TradeGoodsName VARCHAR(255), TradeSpecCode VARCHAR(255),
  TradeSpecName VARCHAR(255), PlatGoodsName VARCHAR(255) DEFAULT '', PlatSpecName VARCHAR(255) DEFAULT '',
  SellCount DECIMAL, SellPrice DECIMAL, DiscountMoney DECIMAL DEFAULT 0, SellTotal DECIMAL, Stock DECIMAL DEFAULT 5,
  Remark VARCHAR(255) DEFAULT '', bGift INT DEFAULT 0, SpecPicName VARCHAR(255) DEFAULT '',
  SpecPicUrl VARCHAR(255) DEFAULT '', PicName VARCHAR(255) DEFAULT '', PicUrl VARCHAR(255) DEFAULT '');
create view g_trade_goodslist as select RecID, TradeID, GoodsID, SpecID from V_TradeGoodsList;
insert into V_TradeGoodsList(RecID, TradeID, GoodsID, SpecID, SpecBarcode, TradeGoodsNO, TradeGoodsName,
  TradeSpecCode, TradeSpecName, SellCount, SellPrice, SellTotal) values
  (1, 8001, 11, 101, 'A-101', 'G11', '保温杯', 'C1', '蓝', 2, 10, 20),
  (2, 8001, 11, 102, 'A-102', 'G11', '保温杯', 'C2', '红', 1, 5, 5);
create table g_goods_goodslist(GoodsID INT, GoodsNO VARCHAR(255), GoodsName VARCHAR(255), bFit INT DEFAULT 0,
  bBlockUp INT DEFAULT 0, bNeedSNcode INT DEFAULT 0, PriceDetail DECIMAL DEFAULT 0, PicName VARCHAR(255) DEFAULT '',
  PicUrl VARCHAR(255) DEFAULT '');
insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName) values(11, 'G11', '保温杯');
create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecName VARCHAR(255), SpecCode VARCHAR(255),
  SpecBarcode VARCHAR(255), bBlockUp INT DEFAULT 0, SpecPriceDetail DECIMAL DEFAULT 0,
  SpecPicName VARCHAR(255) DEFAULT '', SpecPicUrl VARCHAR(255) DEFAULT '');
insert into g_goods_goodsspec(SpecID, GoodsID, SpecName, SpecCode, SpecBarcode, SpecPriceDetail) values
  (101, 11, '蓝', 'C1', 'A-101', 10), (102, 11, '红', 'C2', 'A-102', 5);
create table g_goods_barcode(SpecID INT, BarCode VARCHAR(255), type INT, GoodsCount DECIMAL);
create table g_stock_spec(SpecID INT, WarehouseID INT, Stock DECIMAL);
create table g_cfg_districtalias(Province VARCHAR(255), City VARCHAR(255), District VARCHAR(255), LogisticID INT,
  DistrictAlias VARCHAR(255));
insert into g_cfg_sys(CfgKey, CfgValue) values('trade_bModifySellPriceAndDiscount', '1');
)";

// The order edit's server: the dti test peer over a SQLite file with one awaiting order.
struct OrderServer {
  OrderServer() {
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec(kOrderTables);
    qvtest::DtiPeer::Options o;
    o.on_request = db.Handler();
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
    BasicTools::ResetLoginState();
    CurrentUserRecord u;
    u.UID = 9;
    u.UserName = L"tester";
    BasicTools::SetCurrentUser(u);
    FieldTransform::RegisterTransforms();
    ResetTradeInfoSettingsForTest();
  }
  ~OrderServer() {
    BasicTools::ResetLoginState();
    CloseDbConnection();
    peer.reset();
    soci::dti::SetSettings(soci::dti::Settings());
    ResetTradeInfoSettingsForTest();
  }
  qvtest::DtiSqliteExecutor db;
  qvtest::SqliteMySqlFunctions functions{db};
  std::unique_ptr<qvtest::DtiPeer> peer;
};

// A quantity typed into a goods line reaches the engine key by key, and the line's
// total, the goods total and the list's sum follow it on screen.
TEST_F(DisplayXvfbWork, AQuantityTypedIntoAGoodsLineUpdatesTheTotals) {
  OrderServer server;
  TradeInfoModifyParam p;
  p.TradeID = 8001;
  p.TradeFrom = L"1";
  bool done = false;
  WhileLooping([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (!w || GetWindowRegistryName(w) != "TradeInfoModifyWindow" || !w->root()) return false;
    [&] {
      win::HWND h = w->hwnd();
      const element list = w->root().find_first(L"#tradegoods_list");
      ASSERT_TRUE(list);
      const std::vector<element> lines = list.select_all(L":root > tr[rec_id]");
      ASSERT_EQ(lines.size(), 2u);
      // the last line: the list's own scroll bar runs along its bottom
      const element count = lines[1].find_first(L"[field=SellCount]"), total = lines[1].find_first(L"[field=SellTotal]");
      const element goodsTotal = w->root().find_first(L"#edit_goods_total"),
                    sum = w->root().find_first(L"#span_all_selltotal");
      ASSERT_TRUE(count && total && goodsTotal && sum);
      const win::RECT at = OnScreen(h, count);
      ASSERT_GT(at.right, at.left);
      Settle();

      ASSERT_TRUE(ClickOn(win::RECT{at.left + 4, at.top, at.left + 24, at.bottom}));
      ASSERT_TRUE(qvdisplay::RunUntil([&] { return w->root().document()->focus() == count; }, kWait))
          << "focus " << (w->root().document()->focus() ? qv::WideToUtf8(w->root().document()->focus().tag()) : "none")
          << " at " << at.left << "," << at.top << " " << at.right << "," << at.bottom << " view " << ViewFocus(h);
      EXPECT_TRUE(qvdisplay::RunUntil([&] { return ViewFocus(h) == count.uid(); }, kWait)) << "the view's focus";
      ASSERT_TRUE(PressKeys({"ctrl+a", "BackSpace"}));
      ASSERT_TRUE(TypeKeys("3"));
      EXPECT_TRUE(qvdisplay::RunUntil([&] { return htmlayout::ctl::EditText(count) == L"3"; }, kWait))
          << "the engine has " << qv::WideToUtf8(htmlayout::ctl::EditText(count)) << ", the view " << Shown(h, count);
      EXPECT_TRUE(qvdisplay::RunUntil([&] { return Shown(h, count) == "3"; }, kWait)) << Shown(h, count);
      // 2 x 10 + 3 x 5
      EXPECT_TRUE(qvdisplay::RunUntil([&] { return Shown(h, total) == "15.0000"; }, kWait)) << Shown(h, total);
      EXPECT_TRUE(qvdisplay::RunUntil([&] { return Shown(h, goodsTotal) == "35.0000"; }, kWait)) << Shown(h, goodsTotal);
      EXPECT_TRUE(qvdisplay::RunUntil([&] { return Shown(h, sum) == "35.0000"; }, kWait)) << Shown(h, sum);

    }();
    done = true;
    win::DestroyWindow(w->hwnd());
    return true;
  });
  RunWindowModalByName("TradeInfoModifyWindow", nullptr, &p, nullptr);
  EXPECT_TRUE(done);
  Settle();
}

}  // namespace
