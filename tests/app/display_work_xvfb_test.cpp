// Business windows worked on a real screen as a user works them: Xvfb with a window
// manager, the program's own pages, a keyboard and a pointer driven by xdotool. The
// cases read what the engine got and what the view shows. Their own test entry
// (QV_XVFB_TEST=1), since the toolkit starts once per process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/base/cool_panel.h"
#include "app/core/gui_task.h"
#include "app/core/message_loop.h"
#include "app/elements/element_helpers.h"
#include "app/entry/quorv_entry.h"
#include "app/framework/base_window.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/localconfig/local_config.h"
#include "db/sql/row_cells.h"
#include "platform/htmlayout/input.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "orders/trade_info/trade_info_window.h"
#include "platform/base/textconv.h"
#include "platform/display/display.h"
#include "platform/display/gtk_internal.h"
#include "platform/htmlayout/controls.h"
#include "platform/win/headless.h"
#include "platform/win/printer.h"
#include "platform/win/waiter.h"
#include "services/basic_tools/current_user.h"
#include "services/field_transform/transforms.h"
#include "services/label_engine/glabels_engine.h"
#include "services/trade_utils/order_dialog_params.h"
#include "shell/main/main_window.h"
#include "shell/rights/page_rights_source.h"
#include "widgets/page_init/page_rights.h"
#include "support/dti_dev_login.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_sqlite_functions.h"
#include "support/dti_test_keys.h"
#include "support/test_db.h"
#include "support/test_paths.h"
#include "support/xvfb_server.h"
#include "tests/shell/shell_fixture.h"

// Last: the X headers define short macro names.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

using htmlayout::dom::element;

namespace {

constexpr int kWait = 30000;  // bounds the waits on a loaded machine; nothing is timed

// Shared by both fixtures in turn: one suite starts it and stops it again at its end.
// DisplayXvfbPurchase sets another screen size before the start and puts the first one back
// afterwards.
qvtest::XvfbServer g_screen;

// Waits for a child process and reaps it; true only when it exited by itself with status 0. The
// wait polls with WNOHANG inside RunUntil instead of blocking in waitpid. A child that outlasts
// kWait is killed and then reaped with a blocking call, so no zombie is left behind. A negative
// pid, meaning nothing was started, is false at once.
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

// Starts xdotool and returns its pid without waiting. The caller has to reap that pid: Finished
// does it for Xdo, StillActing for the stepwise cases and BoxTimer for the answers to boxes. Steps
// run from a timer use this form, because a click may open a dialog whose own loop must go on
// running.
pid_t XdoLater(std::vector<std::string> args) {
  return qvtest::SpawnProgram(qvtest::XdotoolArgv(args));
}

// The waiting form, for cases that drive a window from the test body: it returns once xdotool has
// ended. That does not mean the page has handled the input yet, so callers follow it with a
// RunUntil on the result they expect.
bool Xdo(std::vector<std::string> args) {
  return Finished(XdoLater(std::move(args)));
}

// Takes xdotool key names, such as "ctrl+a" or "Return", and presses them in order 40 ms apart.
// Text that is to be typed as it stands goes through TypeKeys instead, where "Return" would be six
// letters.
bool PressKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> args{"key", "--delay", "40"};
  args.insert(args.end(), keys.begin(), keys.end());
  return Xdo(args);
}

bool TypeKeys(const std::string& text) {
  return Xdo({"type", "--delay", "40", text});
}

// Clicks the middle of a screen rectangle: left 100 and right 140 give x 120. The --sync makes
// xdotool wait for the pointer to arrive before the click, which belongs to the same run. An empty
// rectangle would click at its corner, so callers check the size first where the element may not
// be laid out yet.
bool ClickOn(const win::RECT& r) {
  return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
              "click", "1"});
}

// The text the view's element shows: a button's caption, a field's value, else its text.
std::string Shown(win::HWND h, const element& e) {
  // The view's node is found by data-uid, which carries the engine's uid of the same element, so
  // the two sides can be compared. LI is kept out of the value branch because a list item has a
  // numeric value property of its own in HTML. A node the view does not have reads "(gone)", which
  // no expected text equals.
  std::string out;
  qvdisplay::RunViewScript(h,
                           "(function(){const e=document.querySelector('[data-uid=\"" + std::to_string(e.uid()) +
                               "\"]');return e?(e.tagName==='BUTTON'?e.textContent.trim():'value' in e&&e.tagName!=='LI'?"
                               "e.value:e.textContent):'(gone)';})()",
                           &out);
  return out;
}

// The view's focused element, as the uid the engine knows it by (0: none).
unsigned ViewFocus(win::HWND h) {
  // The unary plus turns a missing data-uid into 0, since a null attribute converts to 0, and the
  // ||0 catches whatever is not a number. With only the body focused the result is therefore 0 and
  // matches no field.
  std::string out;
  qvdisplay::RunViewScript(h, "String(+(document.activeElement&&document.activeElement.getAttribute('data-uid'))||0)",
                           &out);
  return static_cast<unsigned>(std::strtoul(out.c_str(), nullptr, 10));
}

// A click sent through the X server reaches the page a moment after xdotool ends: keys
// typed before its focus lands would go to the field focused before. True once the page
// and the view both have the field focused.
bool FocusLanded(htmlayout::CCoolWindow* w, const wchar_t* selector) {
  const element field = w->root().find_first(selector);
  return qvdisplay::RunUntil(
      [&] { return w->root().document()->focus() == field && ViewFocus(w->hwnd()) == field.uid(); }, kWait);
}

// Runs `step` from whatever loop is running (a message box's included) until it
// returns true.
std::function<bool()> g_loopStep;
// The timer behind WhileLooping. A thread timer fires in whichever loop is dispatching at the
// time, so the same step goes on through the window's modal loop, a dialog opened from it and a
// message box. It removes itself when the step has finished or when no step is set.
void LoopStepTimer(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
  static bool running = false;
  if (!g_loopStep) {
    win::KillTimer(nullptr, id);
    return;
  }
  // A step that waits runs the loop itself, so the timer can fire while the step is still on the
  // stack. Those calls are dropped; otherwise the same phase would start a second time in the
  // middle of itself.
  if (running) return;
  running = true;
  const bool done = g_loopStep();
  running = false;
  // The function is cleared only after the call has returned. Clearing it from inside would
  // destroy the closure that is being executed.
  if (done) {
    g_loopStep = nullptr;
    win::KillTimer(nullptr, id);
  }
}
// Installs the step and returns at once; nothing runs until a loop dispatches the 50 ms timer.
// Cases therefore call it before RunWindowModalByName, which blocks until the step has closed the
// window. There is one global step, so a second call replaces the first.
void WhileLooping(std::function<bool()> step) {
  g_loopStep = std::move(step);
  win::SetTimer(nullptr, 0, 50, &LoopStepTimer);
}

// Every message box a case meets is answered with Enter, however long it takes to
// take the key, and its text is kept: a box nobody expected fails the case instead of
// waiting for ever.
struct BoxAnswers {
  std::vector<std::string> said;
  GtkWidget* box = nullptr;  // the box being answered
  // The xdotool run that is sending Enter, or -1 when there is none. TearDown waits for it to
  // become negative, so that the child is reaped before the timer stops.
  pid_t typing = -1;
  std::chrono::steady_clock::time_point sent{};
};
BoxAnswers g_boxes;

// Looks through GTK's toplevels for a mapped message dialog and returns null when there is none.
// Only the list is freed: its widgets belong to GTK. The mapped test leaves out a dialog that is
// made but not shown yet, and one that is already hidden. With several boxes up the last in the
// list wins.
GtkWidget* ShownBox() {
  GtkWidget* box = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next)
    if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data))) box = GTK_WIDGET(l->data);
  g_list_free(all);
  return box;
}

// Runs every 50 ms and does at most one thing per tick: waits for the running xdotool, forgets a
// box that has gone, or records a new box and sends it Enter. A box still open 800 ms after its
// last Enter gets another one, but its text is kept only the first time, so a slow box counts once
// in said.
void BoxTimer(win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {
  BoxAnswers& a = g_boxes;
  if (a.typing > 0) {
    int status = 0;
    // One xdotool at a time: while the last one runs nothing more is sent. Its exit status is not
    // looked at, because whether the box is still there tells if the key worked.
    if (waitpid(a.typing, &status, WNOHANG) != a.typing) return;
    a.typing = -1;
  }
  GtkWidget* box = ShownBox();
  if (!box) {
    // A later box may be made at the address of one already answered.
    a.box = nullptr;
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (box == a.box && now - a.sent < std::chrono::milliseconds(800)) return;
  if (box != a.box) {
    // The property read returns a copy that has to be freed with g_free. The text is stored before
    // the key is sent, so a case can see the message while the box is still open; cases that type
    // afterwards also wait for ShownBox to be null.
    gchar* text = nullptr;
    g_object_get(box, "text", &text, nullptr);
    a.said.push_back(text ? text : "");
    g_free(text);
    a.box = box;
  }
  a.sent = now;
  // The focus change and the key go in one xdotool run, addressed by the box's X window id. Sent
  // alone, Return would go to whichever window has the keyboard at that moment.
  a.typing = XdoLater({"windowfocus", "--sync", std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(box))),
                       "key", "Return"});
}

// Holds what a case on the real screen needs. The X server and the display back-end start once per
// suite; the window classes, the local configuration in a temporary folder and the box timer are
// set up for each case. Without QV_XVFB_TEST the suite starts nothing and the cases are skipped.
class DisplayXvfbWork : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("QV_XVFB_TEST")) return;
    // Keeps GSettings in this process's memory, so neither stored desktop settings nor a settings
    // service has a part in the case. It is set before the back-end starts.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    // If the server fails the back-end is not tried. The failure is not reported here: SetUp turns
    // it into a failed case with a message.
    started_ = g_screen.Start() && qvdisplay::Start(qvdisplay::Choice::Display);
  }
  static void TearDownTestSuite() {
    // The back-end goes first because it is a client of the server stopped on the next line.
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
    // Boxes of an earlier case are forgotten before the timer starts, so said holds only what this
    // case met.
    g_boxes = BoxAnswers();
    boxTimer_ = win::SetTimer(nullptr, 0, 50, &BoxTimer);
  }
  void TearDown() override {
    // GoogleTest calls TearDown even after SetUp skipped or failed, so the same conditions are
    // tested again before anything is undone.
    if (!started_ || !std::getenv("QV_XVFB_TEST")) return;
    // Only BoxTimer answers boxes and reaps its xdotool, so the timer has to live until both are
    // gone. Killing it first would leave an open box with nobody to close it while the windows
    // shut down.
    qvdisplay::RunUntil([] { return !ShownBox() && g_boxes.typing < 0; }, kWait);
    win::KillTimer(nullptr, boxTimer_);
    ShutdownWindows();
    DrainGuiTasks();
    qvview::Pump();
    qvdisplay::Flush();
    CloseLocalConfigDb();
  }
  // Waits until the view reports a box with some width and returns it in screen pixels. After
  // kWait it returns what it has, which may be empty. Cases that depend on it check right against
  // left, or against 0, before they click.
  static win::RECT OnScreen(win::HWND h, const element& e) {
    win::RECT r{};
    qvdisplay::RunUntil([&] { return qvdisplay::ElementScreenRect(h, e, &r) && r.right > r.left; }, kWait);
    return r;
  }
  // Lets the window manager finish with a newly mapped window: until it has answered a
  // question asked after the window's requests, and the views have painted what they
  // were sent. The program's loop pumps the pages after every message, so the wait does
  // too: the main window's view reports where a tab goes after the tab is made, and only
  // a pump moves the tab there.
  static void Settle() {
    qvview::Pump();
    qvdisplay::Flush(true);
    qvtest::WindowManagerPing ping;
    qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          qvview::Pump();
          return ping.Answered() && !qvdisplay::gtk::AwaitingWindowManager();
        },
        kWait);
    qvview::Pump();
    qvdisplay::Flush(true);
  }
  // The screen box of a tab's page once the page covers its place in the main window.
  static bool TabFrame(CMainWindow* main, CBaseWindow* tab, win::RECT* frame) {
    const element place = main->root().find_first(L"#tab_panels > [name][selected] widget");
    // Both boxes are read again on every round because the place can still move while the window
    // manager works. The frame is filled even when the wait fails, so the caller can print where
    // the page ended up.
    win::RECT want{};
    return place && qvdisplay::RunUntil(
                        [&] {
                          DrainGuiTasks();
                          qvview::Pump();
                          // The window manager may still be placing the main window: wait for
                          // the page to settle inside the screen, not only inside its place.
                          return qvdisplay::ElementScreenRect(main->hwnd(), place, &want) &&
                                 qvdisplay::ElementScreenRect(tab->hwnd(), tab->root(), frame) &&
                                 want.right > want.left && *frame == want && frame->left >= 0 &&
                                 frame->top >= 0 && frame->right <= 1366 && frame->bottom <= 768;
                        },
                        kWait);
  }

  // Set by the suite's start and read by each SetUp and TearDown; it stays false when Xvfb or the
  // back-end did not come up.
  static inline bool started_ = false;
  qvtest::TempDir root_;
  win::UINT_PTR boxTimer_ = 0;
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
  // Builds the whole server side in the order it depends on: the tables are created before the
  // peer can hand requests to them, the peer exists before the connection asks it for its
  // parameters, and the signed-in user is set after the login state was cleared. The tables can be
  // swapped, as the label case does with kLabelTables.
  explicit OrderServer(const char* tables = kOrderTables) {
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec(tables);
    qvtest::DtiPeer::Options o;
    // Every request the peer receives is answered by the SQLite executor, so the program talks its
    // own protocol to a database that lives in this object.
    o.on_request = db.Handler();
    // as long as the developer's server waits: a label print on a loaded machine keeps
    // the session quiet for longer than the peer's few seconds, and the marks written
    // after it then failed as a network fault
    o.idle_timeout_ms = 12 * 3600 * 1000;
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
  // Undoes the constructor from the client's side inwards: the login state, then the connection,
  // then the peer it was connected to. The settings go back to their defaults, so the next case
  // starts without this one's.
  ~OrderServer() {
    BasicTools::ResetLoginState();
    CloseDbConnection();
    peer.reset();
    soci::dti::SetSettings(soci::dti::Settings());
    ResetTradeInfoSettingsForTest();
  }
  qvtest::DtiSqliteExecutor db;
  // Built on db and therefore declared after it: members are made in this order and destroyed in
  // reverse.
  qvtest::SqliteMySqlFunctions functions{db};
  std::unique_ptr<qvtest::DtiPeer> peer;
};

// A property of the view's element as the view computes it (its background colour,
// its outline while focused).
std::string ViewStyle(win::HWND h, const element& e, const char* property) {
  // Asks for the computed style, so a colour that comes from a style sheet or is inherited counts
  // too. The property name is pasted into the script between quotes and has to be a plain script
  // name, such as backgroundColor.
  std::string out;
  qvdisplay::RunViewScript(h,
                           "(function(){const e=document.querySelector('[data-uid=\"" + std::to_string(e.uid()) +
                               "\"]');return e?getComputedStyle(e)['" + property + "']:'(gone)';})()",
                           &out);
  return out;
}

// Typed into the cells of a goods line, with the pointer and the keyboard only: each
// edit reaches the engine, and the line's total, the goods total and the list's sum
// follow it on screen. A read-only remark looks read-only and shows no focus ring.
TEST_F(DisplayXvfbWork, DigitsTypedIntoAGoodsLineUpdateTheTotals) {
  OrderServer server;
  TradeInfoModifyParam p;
  p.TradeID = 8001;
  p.TradeFrom = L"1";
  bool done = false;
  // Until the editor is registered and has its page the step returns false and is called again.
  // After that the whole case runs in one call; its waits keep the loop turning, and LoopStepTimer
  // drops the ticks that arrive meanwhile.
  WhileLooping([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (!w || GetWindowRegistryName(w) != "TradeInfoModifyWindow" || !w->root()) return false;
    // The checks sit in a lambda of their own because a failed ASSERT returns from the function it
    // stands in. It then leaves only this lambda, and the lines after it still destroy the window;
    // without that the modal loop below would never end.
    [&] {
      win::HWND h = w->hwnd();
      const element list = w->root().find_first(L"#tradegoods_list");
      ASSERT_TRUE(list);
      const std::vector<element> lines = list.select_all(L":root > tr[rec_id]");
      ASSERT_EQ(lines.size(), 2u);
      // the last line: the list's own scroll bar runs along its bottom
      const element line = lines[1], total = line.find_first(L"[field=SellTotal]");
      const element goodsTotal = w->root().find_first(L"#edit_goods_total"),
                    sum = w->root().find_first(L"#span_all_selltotal");
      ASSERT_TRUE(total && goodsTotal && sum);
      Settle();
      // the first line stays 2 x 10; the second starts at 1 x 5 at 1.0
      const struct {
        const wchar_t* field;
        const char* typed;
        const char *lineTotal, *goodsTotal, *sum;
      } edits[] = {
          {L"SellCount", "3", "15.0000", "35.0000", "35.0000"},
          {L"SellPrice", "6", "18.0000", "38.0000", "38.0000"},
          {L"Discount", "0.5", "9.0000", "38.0000", "29.0000"},
      };
      for (const auto& c : edits) {
        SCOPED_TRACE(qv::WideToUtf8(c.field));
        const element cell = line.find_first(std::wstring(L"[field=") + c.field + L"]");
        ASSERT_TRUE(cell);
        const win::RECT at = OnScreen(h, cell);
        ASSERT_GT(at.right, at.left);
        // its left end: a neighbour's field may lie over the rest until cells clip
        ASSERT_TRUE(ClickOn(win::RECT{at.left + 4, at.top, at.left + 24, at.bottom}));
        // The engine's focus is a precondition for typing, so it ends the checks when it fails;
        // the view's focus is reported and the edit is tried all the same.
        ASSERT_TRUE(qvdisplay::RunUntil([&] { return w->root().document()->focus() == cell; }, kWait))
            << "the click on the cell did not reach it";
        EXPECT_TRUE(qvdisplay::RunUntil([&] { return ViewFocus(h) == cell.uid(); }, kWait)) << "the view's focus";
        // The old value is selected and removed first; otherwise the digits would be added to it
        // and 1 followed by 3 could read 13.
        ASSERT_TRUE(PressKeys({"ctrl+a", "BackSpace"}));
        ASSERT_TRUE(TypeKeys(c.typed));
        EXPECT_TRUE(qvdisplay::RunUntil([&] { return qv::WideToUtf8(htmlayout::ctl::EditText(cell)) == c.typed; },
                                        kWait))
            << "the engine has " << qv::WideToUtf8(htmlayout::ctl::EditText(cell)) << ", the view " << Shown(h, cell);
        EXPECT_EQ(Shown(h, cell), c.typed);
        // The totals are worked out after the edit has reached the engine and then travel to the
        // view, so each one is waited for. On failure the message shows what the view had instead.
        EXPECT_TRUE(qvdisplay::RunUntil([&] { return Shown(h, total) == c.lineTotal; }, kWait)) << Shown(h, total);
        EXPECT_TRUE(qvdisplay::RunUntil([&] { return Shown(h, goodsTotal) == c.goodsTotal; }, kWait))
            << Shown(h, goodsTotal);
        EXPECT_TRUE(qvdisplay::RunUntil([&] { return Shown(h, sum) == c.sum; }, kWait)) << Shown(h, sum);
      }

      // 客户备注 is read-only, 客服备注 is not: they look different, and the read-only
      // one, clicked, shows no focus ring and keeps its text
      const element readOnly = w->root().find_first(L"[field=CustomerRemark]"),
                    editable = w->root().find_first(L"[field=Remark]");
      ASSERT_TRUE(readOnly && editable);
      EXPECT_NE(ViewStyle(h, readOnly, "backgroundColor"), ViewStyle(h, editable, "backgroundColor"));
      ASSERT_TRUE(ClickOn(OnScreen(h, readOnly)));
      // The result is left unused on purpose: a read-only field may or may not take the focus. The
      // wait only gives a ring time to appear before the outline is read.
      qvdisplay::RunUntil([&] { return ViewFocus(h) == readOnly.uid(); }, 2000);
      EXPECT_EQ(ViewStyle(h, readOnly, "outlineStyle"), "none");
      ASSERT_TRUE(TypeKeys("1"));
      // A character that got through would need a moment to show. Settling first makes the
      // comparisons mean that the key changed nothing, not that it had not arrived yet.
      Settle();
      EXPECT_EQ(Shown(h, readOnly), "请尽快发货");
      EXPECT_EQ(htmlayout::ctl::EditText(readOnly), L"请尽快发货");
      ASSERT_TRUE(ClickOn(OnScreen(h, editable)));
      ASSERT_TRUE(qvdisplay::RunUntil([&] { return ViewFocus(h) == editable.uid(); }, kWait));
      EXPECT_NE(ViewStyle(h, editable, "outlineStyle"), "none");
    }();
    // Reached after a failed check too, so done only says that the editor opened and the step ran.
    // Destroying the window ends the modal loop that RunWindowModalByName is waiting in.
    done = true;
    win::DestroyWindow(w->hwnd());
    return true;
  });
  RunWindowModalByName("TradeInfoModifyWindow", nullptr, &p, nullptr);
  EXPECT_TRUE(done);
  // The part after << is evaluated only when the check fails, and then said is not empty, so
  // front() has an element to return.
  EXPECT_TRUE(g_boxes.said.empty()) << g_boxes.said.front();
  Settle();
}

// ---- the login ----

std::vector<std::string> g_opened;

// Stands in for the main window the login opens.
class CWorkMainStandIn : public CBaseWindow {
 public:
  // Registered under the name "main" in place of CMainWindow, so a successful login opens this
  // window. Its page is written by the case into the temporary folder and found through the file
  // loader the case adds.
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{"main", "CWorkMainStandIn", L"work/main.html", L"主窗口", 300, 200,
                                           0x90C80000, 0x90C80000, 0};
    return r;
  }
  // Leaves a mark for the case: a non-empty g_opened means that the login went through and asked
  // for the main window.
  void OnCreate(void*) override { g_opened.push_back("main"); }
};

// Only the keyboard, from the moment the window shows: the first empty field (the
// password) has it; Enter without a password is refused with the box, Enter closes
// the box, Tab and Shift+Tab move through the fields, and the password typed then
// logs in with Enter.
TEST_F(DisplayXvfbWork, TheKeyboardAloneLogsInAfterTheEmptyPasswordBox) {
  // The page, the loader and the replaced creator have to be in place before the login window
  // opens, since a successful login opens "main" by name at once.
  std::filesystem::create_directories(root_ / "work");
  qvtest::WriteFileBytes(root_ / "work" / "main.html", "<html><body>主窗口</body></html>");
  AddResourceLoader(new htmlayout::CFileResLoader(root_.path().wstring()));
  qvtest::LoginPeer server;
  RegisterWindowCreator("main", CWorkMainStandIn::Registration(), &StandardWindowCreator<CWorkMainStandIn>,
                        typeid(CWorkMainStandIn));
  g_opened.clear();
  // The real main window's creator comes back when the case ends, also when an ASSERT leaves it
  // early. The registry outlives the case, and the menu cases further down open the real "main".
  struct Restore {
    ~Restore() {
      RegisterWindowCreator("main", CMainWindow::Registration(), &StandardWindowCreator<CMainWindow>,
                            typeid(CMainWindow));
    }
  } restore;
  // Written before the window is opened, because what it finds there decides where it starts: with
  // LoginUser known the password is the first empty field. The port is the one the test peer
  // listens on.
  for (auto [k, v] : std::vector<std::pair<std::string, std::string>>{
           {"LoginUser", "zhang"}, {"svr_host", "127.0.0.1"}, {"svr_port", std::to_string(server.peer->port())}})
    LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);

  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "LoginWindow", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  const element pwd = w->root().find_first(L"#txt_password");
  ASSERT_TRUE(pwd);
  ASSERT_GT(OnScreen(h, pwd).right, 0);
  Settle();
  EXPECT_EQ(w->root().document()->focus(), pwd) << "the first empty field has no focus";
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return ViewFocus(h) == pwd.uid(); }, kWait)) << "nor in the view";

  ASSERT_TRUE(PressKeys({"Return"}));
  // The text is recorded before Enter is sent to the box, so a non-empty said alone is too early.
  // Only when the box is gone as well do the next keys reach the login window.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return !g_boxes.said.empty() && !ShownBox(); }, kWait)) << "no box";
  EXPECT_EQ(g_boxes.said, std::vector<std::string>{"请输入密码"});
  Settle();
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return ViewFocus(h) == pwd.uid(); }, kWait))
      << "after the box the keyboard is not in the password";
  ASSERT_TRUE(PressKeys({"Tab"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return w->root().document()->focus() != pwd; }, kWait)) << "Tab";
  ASSERT_TRUE(PressKeys({"shift+Tab"}));
  // Both focuses have to be back before typing: the key events go where the view has its focus,
  // and the text is then read from the engine.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return w->root().document()->focus() == pwd && ViewFocus(h) == pwd.uid(); },
                                  kWait))
      << "Shift+Tab";
  ASSERT_TRUE(TypeKeys("pw"));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return htmlayout::ctl::EditText(pwd) == L"pw"; }, kWait))
      << qv::WideToUtf8(htmlayout::ctl::EditText(pwd));
  ASSERT_TRUE(PressKeys({"Return"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !g_opened.empty() && !win::IsWindow(h); }, kWait));
  ASSERT_FALSE(server.peer->Connections().empty());
  EXPECT_EQ(server.peer->Connections().at(0).logins.at(0).password, "pw");
  // Still the one box from the empty password: the second Enter logged in without any further
  // message.
  EXPECT_EQ(g_boxes.said.size(), 1u);
}

// The first login on a workstation: no user is remembered, so the user field (an
// editable drop-down) has the keyboard; the name typed there and the password after
// Tab log in.
TEST_F(DisplayXvfbWork, AFirstLoginTypesItsUserNameIntoTheDropDown) {
  std::filesystem::create_directories(root_ / "work");
  qvtest::WriteFileBytes(root_ / "work" / "main.html", "<html><body>主窗口</body></html>");
  AddResourceLoader(new htmlayout::CFileResLoader(root_.path().wstring()));
  qvtest::LoginPeer server;
  RegisterWindowCreator("main", CWorkMainStandIn::Registration(), &StandardWindowCreator<CWorkMainStandIn>,
                        typeid(CWorkMainStandIn));
  g_opened.clear();
  struct Restore {
    ~Restore() {
      RegisterWindowCreator("main", CMainWindow::Registration(), &StandardWindowCreator<CMainWindow>,
                            typeid(CMainWindow));
    }
  } restore;
  // No LoginUser is written here, which is what makes it a first login: the user field is empty
  // and takes the focus ahead of the password.
  for (auto [k, v] : std::vector<std::pair<std::string, std::string>>{
           {"svr_host", "127.0.0.1"}, {"svr_port", std::to_string(server.peer->port())}})
    LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);

  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "LoginWindow", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  const element user = w->root().find_first(L"#cmb_user"), pwd = w->root().find_first(L"#txt_password");
  // The drop-down is one element for the engine, but the view's keyboard focus lies on its
  // caption. That is why the two focus checks below compare with different elements.
  const element caption = user.find_first(L":root > caption");
  ASSERT_TRUE(user && pwd && caption);
  ASSERT_GT(OnScreen(h, caption).right, 0);
  Settle();
  EXPECT_EQ(w->root().document()->focus(), user);
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return ViewFocus(h) == caption.uid(); }, kWait)) << "the view's focus";
  ASSERT_TRUE(TypeKeys("zhang"));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlText(w, "#cmb_user") == L"zhang"; }, kWait))
      << qv::WideToUtf8(GetCtrlText(w, "#cmb_user"));
  // Typing into the caption must not move the engine's focus off the drop-down, or the Tab that
  // follows would start from the wrong field.
  EXPECT_EQ(w->root().document()->focus(), user);
  ASSERT_TRUE(PressKeys({"Tab"}));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return ViewFocus(h) == pwd.uid(); }, kWait)) << "Tab";
  ASSERT_TRUE(TypeKeys("pw"));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return htmlayout::ctl::EditText(pwd) == L"pw"; }, kWait));
  ASSERT_TRUE(PressKeys({"Return"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !g_opened.empty() && !win::IsWindow(h); }, kWait));
  ASSERT_FALSE(server.peer->Connections().empty());
  EXPECT_EQ(server.peer->Connections().at(0).logins.at(0).user, "zhang");
  EXPECT_TRUE(g_boxes.said.empty()) << g_boxes.said.front();
}

// The 登录 button pressed from the keyboard while the password is empty, with Return
// and with Space: the box says so, the keyboard is back in the password, what is typed
// there is exactly what was typed (the key that pressed the button types nothing into
// it), and the same key on the button then logs in with that password.
TEST_F(DisplayXvfbWork, TheFocusedLoginButtonAnswersReturnAndSpaceAndTheBoxLeavesThePasswordAsTyped) {
  std::filesystem::create_directories(root_ / "work");
  qvtest::WriteFileBytes(root_ / "work" / "main.html", "<html><body>主窗口</body></html>");
  AddResourceLoader(new htmlayout::CFileResLoader(root_.path().wstring()));
  qvtest::LoginPeer server;
  RegisterWindowCreator("main", CWorkMainStandIn::Registration(), &StandardWindowCreator<CWorkMainStandIn>,
                        typeid(CWorkMainStandIn));
  struct Restore {
    ~Restore() {
      RegisterWindowCreator("main", CMainWindow::Registration(), &StandardWindowCreator<CMainWindow>,
                            typeid(CMainWindow));
    }
  } restore;
  for (auto [k, v] : std::vector<std::pair<std::string, std::string>>{
           {"LoginUser", "zhang"}, {"svr_host", "127.0.0.1"}, {"svr_port", std::to_string(server.peer->port())}})
    LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);

  // Number of connections the peer had seen when the last round ended. The peer serves both
  // rounds, so each round must raise this number before the newest connection's password is worth
  // checking.
  std::size_t logins = 0;
  for (const char* key : {"Return", "space"}) {
    SCOPED_TRACE(key);
    g_opened.clear();
    g_boxes.said.clear();
    CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "LoginWindow", nullptr, true, nullptr);
    ASSERT_NE(w, nullptr);
    win::HWND h = w->hwnd();
    const element pwd = w->root().find_first(L"#txt_password"), login = w->root().find_first(L"#btn_login");
    ASSERT_TRUE(pwd && login);
    ASSERT_GT(OnScreen(h, pwd).right, 0);
    Settle();
    ASSERT_TRUE(qvdisplay::RunUntil([&] { return ViewFocus(h) == pwd.uid(); }, kWait));
    // the keyboard walks from the password to the button
    auto tabToLogin = [&] {
      for (int i = 0; i < 12 && w->root().document()->focus() != login; ++i) {
        const element before = w->root().document()->focus();
        if (!PressKeys({"Tab"})) return false;
        qvdisplay::RunUntil([&] { return w->root().document()->focus() != before; }, kWait);
      }
      return w->root().document()->focus() == login &&
             qvdisplay::RunUntil([&] { return ViewFocus(h) == login.uid(); }, kWait);
    };
    ASSERT_TRUE(tabToLogin()) << "Tab never reaches 登录";

    ASSERT_TRUE(PressKeys({key}));
    // As in the case above, the box has to be gone and not only recorded before anything is typed.
    ASSERT_TRUE(qvdisplay::RunUntil([&] { return !g_boxes.said.empty() && !ShownBox(); }, kWait))
        << "the button did not answer";
    EXPECT_EQ(g_boxes.said, std::vector<std::string>{"请输入密码"});
    Settle();
    ASSERT_TRUE(qvdisplay::RunUntil([&] { return ViewFocus(h) == pwd.uid(); }, kWait))
        << "after the box the keyboard is not in the password";
    ASSERT_TRUE(TypeKeys("pw9"));
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return htmlayout::ctl::EditText(pwd) == L"pw9"; }, kWait));
    // The wait above may succeed an instant before a stray character arrives, for example the
    // space that pressed the button. After settling the two comparisons are exact, once for the
    // engine and once for the view.
    Settle();
    EXPECT_EQ(qv::WideToUtf8(htmlayout::ctl::EditText(pwd)), "pw9") << "the engine's password";
    EXPECT_EQ(Shown(h, pwd), "pw9") << "the view's password";

    ASSERT_TRUE(tabToLogin());
    ASSERT_TRUE(PressKeys({key}));
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return !g_opened.empty() && !win::IsWindow(h); }, kWait))
        << (g_boxes.said.empty() ? std::string() : g_boxes.said.back());
    ASSERT_GT(server.peer->Connections().size(), logins);
    EXPECT_EQ(server.peer->Connections().back().logins.at(0).password, "pw9");
    logins = server.peer->Connections().size();
    EXPECT_EQ(g_boxes.said.size(), 1u);
    if (htmlayout::CCoolWindow* m = FindOpenWindow("main", false)) win::DestroyWindow(m->hwnd());
    // logged out before the next way in
    BasicTools::ResetLoginState();
    CloseDbConnection();
    DrainGuiTasks();
    win::MSG m;
    // Takes out any quit message left in the queue, since it would end the next loop as soon as it
    // began. The filter names WM_QUIT only, so other messages stay where they are.
    while (win::PeekMessageW(&m, nullptr, win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE)) {
    }
  }
}

// ---- the order goods labels ----

const char* kLabelTables = R"(
create table g_cfg_sys(RecID INTEGER PRIMARY KEY, CfgKey VARCHAR(255) UNIQUE, CfgValue VARCHAR(255));
create table g_cfg_recordflag(FlagID INT, BgColor VARCHAR(255), FlagName VARCHAR(255), FlagType INT);
create table g_sys_systemlog(RecID INTEGER PRIMARY KEY, CreateTime DATETIME, Events VARCHAR(255),
  Modual VARCHAR(255), Uid INT);
create table g_cfg_warehouselist(WarehouseID INTEGER PRIMARY KEY, WarehouseName VARCHAR(255), WarehouseType INT);
create table g_cfg_logisticlist(LogisticID INTEGER PRIMARY KEY, LogisticName VARCHAR(255), bBlockUp INT);
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255), TradeStatus INT DEFAULT 5,
  WarehouseID INT DEFAULT 1, LogisticID INT DEFAULT 1, TradeFlagID INT DEFAULT 0,
  PrintCollectNO VARCHAR(255) DEFAULT '', PrintOrder INT DEFAULT 0, PostID VARCHAR(255) DEFAULT '',
  SellSkuCount DECIMAL DEFAULT 1, GoodsTypeCount DECIMAL DEFAULT 1);
create table g_goods_goodslist(GoodsID INT, GoodsNO VARCHAR(255), GoodsName VARCHAR(255),
  GoodsName2 VARCHAR(255) DEFAULT '', bBlockUp INT DEFAULT 0, bNeedSNcode INT DEFAULT 0);
create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecBarCode VARCHAR(255), BarCode VARCHAR(255),
  SpecCode VARCHAR(255) DEFAULT '', SpecName VARCHAR(255) DEFAULT '', bBlockUp INT DEFAULT 0);
create table g_goods_barcode(RecID INTEGER PRIMARY KEY, SpecID INT, BarCode VARCHAR(255),
  GoodsCount DECIMAL DEFAULT 1, type INT);
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT, SellCount DECIMAL,
  CheckMsg TEXT);
create table g_stock_spec(SpecID INT, WarehouseID INT, PositionsID INT);
create table g_cfg_positionslist(PositionsID INT, PositionsName VARCHAR(255));
insert into g_cfg_warehouselist values(1, '杭州主仓', 0);
insert into g_cfg_logisticlist values(1, '顺丰速运', 0);
insert into g_cfg_recordflag values(4, '#99FF99', '新品', 2);
insert into g_goods_goodslist values(13400, 'QV13400', '纯棉T恤', 'T恤', 0, 0), (13401, 'QV13401', '保温杯', '杯子', 0, 0);
insert into g_goods_goodsspec values(13400, 13400, 'QVTS-RM', '6913400000011', 'RM', '红色 M', 0),
  (13402, 13401, 'QVCUP-W5', '6913401000016', 'W5', '白色 500ml', 0);
insert into g_trade_tradelist(TradeID, TradeNO, PrintCollectNO, PrintOrder, PostID) values
  (13400, 'QVL202613400', 'FJ13400', 1, 'SF0013400'), (13401, 'QVL202613401', 'FJ13400', 2, 'SF0013401'),
  (13402, 'QVL202613402', 'FJ13401', 1, 'SF0013402');
insert into g_trade_goodslist(RecID, TradeID, GoodsID, SpecID, SellCount) values
  (13400, 13400, 13400, 13400, 2), (13401, 13400, 13401, 13402, 1), (13403, 13401, 13401, 13402, 0),
  (13404, 13402, 13401, 13402, 1);
)";

// The text of a drop-down's chosen option as the view shows it.
std::string ShownChoice(win::HWND h, const element& e) {
  // A native select answers with the text of its selected option, or with an empty string when
  // none is selected. Any other element, such as a drop-down the view builds itself, answers with
  // its whole text.
  std::string out;
  qvdisplay::RunViewScript(h,
                           "(function(){const e=document.querySelector('[data-uid=\"" + std::to_string(e.uid()) +
                               "\"]');if(!e)return '(gone)';if(e.options)return e.selectedIndex<0?'':"
                               "e.options[e.selectedIndex].text;return e.textContent;})()",
                           &out);
  return out;
}

// A new user's first labels: the label folder's formats are offered, the PDF printer
// is picked from the drop-down, a sorting bill typed with Enter lists its lines, 打印
// with its question answered prints every set through glabels, and filtering again
// shows the printed lines as 已打印.
TEST_F(DisplayXvfbWork, LabelsOfASortingBillPrintThroughGlabels) {
  // The labels are made by an installed program; where it is missing the case is skipped, not
  // failed.
  if (access("/usr/bin/glabels-3-batch", X_OK) != 0) GTEST_SKIP() << "glabels-3-batch is not installed";
  OrderServer server(kLabelTables);
  const std::string folder = (qvtest::DataDir() / ".." / ".." / "server" / "demo-labels").string();
  {
    // The label folder is stored in the local configuration before the window opens, as the window
    // lists its formats from there.
    std::string k = kLabelFolderKey, v = folder;
    LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);
  }
  qvtest::TempDir pdfs;
  win::PdfFolderPrinterService printers(pdfs.path().string());
  printers.AddPrinter({L"PDF"});
  printers.AddPrinter({L"办公室打印机"});
  // The service set here is a local object and the program keeps a pointer to it. Together with
  // the label connector it is put back after the modal run, while printers is still alive.
  win::PrinterService* previousPrinters = win::SetPrinterService(&printers);
  LabelEngineConnector previousLabels = SetLabelEngineConnector(GlabelsConnector());

  bool done = false;
  WhileLooping([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (!w || GetWindowRegistryName(w) != "TradeGoodsPrintWindow" || !w->root()) return false;
    [&] {
      win::HWND h = w->hwnd();
      const element root = w->root();
      Settle();
      const element format = root.find_first(L"#print_template");
      EXPECT_EQ(ShownChoice(h, format), "货品标签") << "the demo label folder is not listed";
      // The printer, as a user picks it: the first is chosen; the click opens the list,
      // Down and Enter take the second, and back to the first.
      const element printerList = root.find_first(L"#printer_list");
      EXPECT_EQ(GetCtrlText(w, "#printer_list"), L"PDF");
      EXPECT_EQ(ShownChoice(h, printerList), "PDF");
      ASSERT_TRUE(ClickOn(OnScreen(h, printerList)));
      Settle();
      // Both keys go in one run: Down moves to the second printer and Return takes it. The list
      // was opened by the click and settled before, so the keys reach the list and not the closed
      // field.
      ASSERT_TRUE(PressKeys({"Down", "Return"}));
      EXPECT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlText(w, "#printer_list") == L"办公室打印机"; }, kWait))
          << qv::WideToUtf8(GetCtrlText(w, "#printer_list")) << " view " << ShownChoice(h, printerList);
      ASSERT_TRUE(ClickOn(OnScreen(h, printerList)));
      Settle();
      ASSERT_TRUE(PressKeys({"Up", "Return"}));
      ASSERT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlText(w, "#printer_list") == L"PDF"; }, kWait));
      ASSERT_EQ(GetCtrlText(w, "#printer_list"), L"PDF");
      EXPECT_EQ(ShownChoice(h, printerList), "PDF");
      // The sorting bill, typed, and Enter filters.
      const element collect = root.find_first(L"#edt_trade_collectno");
      ASSERT_TRUE(ClickOn(OnScreen(h, collect)));
      ASSERT_TRUE(qvdisplay::RunUntil([&] { return ViewFocus(h) == collect.uid(); }, kWait));
      ASSERT_TRUE(TypeKeys("FJ13400"));
      ASSERT_TRUE(PressKeys({"Return"}));
      const element list = root.find_first(L"#goods_list");
      // FJ13400 belongs to orders 13400 and 13401, which have two lines and one line: three rows.
      // The line of order 13402 belongs to FJ13401 and must stay out.
      ASSERT_TRUE(qvdisplay::RunUntil([&] { return list.select_all(L":root > tr:not(.header)").size() == 3; }, kWait))
          << "the lines of FJ13400 are not listed";
      EXPECT_TRUE(qvdisplay::RunUntil([&] { return Shown(h, root.find_first(L"#total_count")) == "3"; }, kWait));
      // 打印, the question answered with Enter; three label sets (two labels of the first).
      ASSERT_TRUE(ClickOn(OnScreen(h, root.find_first(L"#btn_print"))));
      // Three rows but two jobs: the line with RecID 13403 has a SellCount of 0 and prints
      // nothing. The first line's SellCount of 2 shows up as the copies of its job. The box must
      // be gone too, and the wait is longer than elsewhere because the label program runs for each
      // job.
      ASSERT_TRUE(qvdisplay::RunUntil([&] { return printers.Jobs().size() == 2 && !ShownBox(); }, 60000))
          << printers.Jobs().size() << " jobs";
      EXPECT_EQ(printers.Jobs()[0].printer, L"PDF");
      EXPECT_EQ(printers.Jobs()[0].settings.copies, 2);
      const std::string text = (pdfs.path() / "first.txt").string();
      // Turns the first PDF into text with pdftotext, so the check looks for the goods name and
      // the sorting bill number in what was really printed and not in the request.
      ASSERT_EQ(std::system(("pdftotext '" + printers.PathOf(1) + "' '" + text + "'").c_str()), 0);
      const std::string printed = qvtest::ReadFileBytes(text);
      EXPECT_NE(printed.find("纯棉T恤 红色 M"), std::string::npos) << printed;
      EXPECT_NE(printed.find("FJ13400"), std::string::npos) << printed;
      // Filtering again shows the marks.
      ASSERT_TRUE(ClickOn(OnScreen(h, root.find_first(L"#btn_scan"))));
      std::vector<std::string> states;
      ASSERT_TRUE(qvdisplay::RunUntil(
          [&] {
            // Collected afresh on every round, since filtering builds the rows again. The third
            // row is the one with the zero count, which is why it stays 未打印.
            states.clear();
            for (const element& cell : list.select_all(L":root > tr:not(.header) > [field=CheckMsg]"))
              states.push_back(Shown(h, cell));
            return states == std::vector<std::string>{"已打印", "已打印", "未打印"};
          },
          kWait))
          << states.size();
      // Pictures are saved only when QV_WORK_SNAPSHOTS names a folder; the checks do not depend on
      // them.
      if (const char* d = std::getenv("QV_WORK_SNAPSHOTS"))
        qvdisplay::SaveWindowSnapshot(h, (std::filesystem::path(d) / "TradeGoodsPrintWindow-printed.png").wstring());
    }();
    done = true;
    win::DestroyWindow(w->hwnd());
    return true;
  });
  RunWindowModalByName("TradeGoodsPrintWindow", nullptr, nullptr, nullptr);
  SetLabelEngineConnector(std::move(previousLabels));
  win::SetPrinterService(previousPrinters);
  EXPECT_TRUE(done);
  EXPECT_EQ(g_boxes.said, std::vector<std::string>{"确定打印条码？"});
  Settle();
}

// ---- the purchase order editor ----

// On a laptop's screen, as a new user: 采购开单 opens on the demo database with the
// first provider shown, the user ticks a warehouse in the picker, scans a barcode, types
// the count over (BackSpace, then Ctrl+A) and saves with the pointer and the keyboard
// only; the order is stored with that count and the page locked.
class DisplayXvfbPurchase : public DisplayXvfbWork {
 protected:
  // The demo admin signed in through a dti peer on this process's database.
  void SignInAsAdmin() {
    // The steps follow their dependencies: the settings before any connection, the peer before the
    // connect string that comes from it, the user record after the old login state is cleared.
    // Cases that call this undo it themselves at their end: login state, connection, peer_,
    // settings.
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    qvtest::DevLoginSettings settings;
    settings.target = qvtest::TestDb("quorv");
    settings.account = "demo";
    peer_ = std::make_unique<qvtest::DtiPeer>(qvtest::DevServerOptions(settings));
    ConnectServerDb("dti://" + peer_->Parameters("account=demo pass='demo-admin'", "admin"));
    BasicTools::ResetLoginState();
    CurrentUserRecord admin;
    admin.UID = 1;
    admin.UserName = L"admin";
    BasicTools::SetCurrentUser(admin);
    FieldTransform::RegisterTransforms();
  }
  // The first cell of the statement's first row as text; empty for none or NULL.
  static std::string One(const std::string& sql) {
    std::string v;
    // Starts as null, so a statement that returns no row leaves it so and reads as empty, the same
    // as a NULL value. A case that needs to tell the two apart has to ask the database with
    // IFNULL, as the MAX queries do.
    soci::indicator ind = soci::i_null;
    *CreateDbConnection() << sql, soci::into(v, ind);
    return ind == soci::i_ok ? v : std::string();
  }
  // A picture for QV_WORK_SNAPSHOTS, when set.
  static void Snap(win::HWND h, const char* name) {
    if (const char* snaps = std::getenv("QV_WORK_SNAPSHOTS"))
      qvdisplay::SaveWindowSnapshot(h, (std::filesystem::path(snaps) / name).wstring());
  }
  // True while the xdotool run `acting` goes on; a finished one is reaped and cleared.
  static bool StillActing(pid_t& acting) {
    // -1 stands for no run. With WNOHANG waitpid returns 0 while the child works, so the step
    // comes back on the next tick instead of blocking the loop. The exit status is ignored: each
    // phase checks the window for the effect of the input.
    if (acting < 0) return false;
    int st = 0;
    if (waitpid(acting, &st, WNOHANG) != acting) return true;
    acting = -1;
    return false;
  }
  // An xdotool run that puts the pointer in the middle of the element and then does `then`.
  static pid_t CentreLater(win::HWND h, const element& e, std::vector<std::string> then) {
    // Waits for the element to have a box and then starts one xdotool run that moves and goes on
    // with the given words. {"click", "1"} makes it a click, and {"click", "--repeat", "2",
    // "--delay", "120", "1"} a double click.
    const win::RECT r = OnScreen(h, e);
    std::vector<std::string> args{"mousemove", "--sync", std::to_string((r.left + r.right) / 2),
                                  std::to_string((r.top + r.bottom) / 2)};
    args.insert(args.end(), then.begin(), then.end());
    return XdoLater(args);
  }
  // The element is wholly inside its window's frame and the laptop's screen.
  static bool WholeInView(win::HWND h, const element& e) {
    // True when all four edges are inside the window's frame and the 1366x768 screen and the
    // element has some width. An element scrolled out or pushed over an edge fails it, and so does
    // one that was not found, so a missing control is reported like a hidden one.
    win::RECT r{}, frame{};
    if (!e || !qvdisplay::ElementScreenRect(h, e, &r)) return false;
    win::GetWindowRect(h, &frame);
    // a window the window manager frames (an editor opened on its own) has its page below
    // the title bar: the frame is its bound
    if (GtkWindow* gw = qvdisplay::gtk::WindowOf(h))
      if (GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(gw)); g && gtk_window_get_decorated(gw)) {
        GdkRectangle f{};
        gdk_window_get_frame_extents(g, &f);
        frame = win::RECT{f.x, f.y, f.x + f.width, f.y + f.height};
      }
    return r.right > r.left && r.left >= frame.left && r.right <= frame.right && r.top >= frame.top &&
           r.bottom <= frame.bottom && r.bottom <= 768 && r.right <= 1366;
  }
  // The active window's user data holds its window object. Null until a window with this registry
  // name is active and has its page, so a phase waiting for a dialog returns false and asks again
  // on the next tick.
  static htmlayout::CCoolWindow* ActiveDialog(const char* name) {
    auto* d = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    return d && GetWindowRegistryName(d) == name && d->root() ? d : nullptr;
  }
  std::unique_ptr<qvtest::DtiPeer> peer_;

  static void SetUpTestSuite() {
    if (!std::getenv("QV_XVFB_TEST")) return;
    try {
      qvtest::TestDbFolder();  // this process's database, started now
    } catch (const std::exception&) {
      return;
    }
    // The size has to be chosen before the base suite starts the server. Hiding the base's
    // function means it must be called by hand, here and at the end.
    g_screen.SetScreen("1366x768x24");
    DisplayXvfbWork::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    DisplayXvfbWork::TearDownTestSuite();
    // The server object is shared with the other suite, which gets its own size back once this one
    // has stopped.
    g_screen.SetScreen("1280x900x24");
  }
};

TEST_F(DisplayXvfbPurchase, ANewUserWritesAPurchaseOrder) {
  SignInAsAdmin();
  // Marks the newest order before the case. A larger OrderID afterwards is this case's own, which
  // both proves the save and limits the clean-up. IFNULL makes an empty table read 0.
  const std::string lastOrder = One("SELECT CAST(IFNULL(MAX(OrderID), 0) AS CHAR) FROM g_purchase_order");
  const std::string lastPrice = One("SELECT CAST(IFNULL(MAX(RecID), 0) AS CHAR) FROM g_goods_provider");
  const auto snap = [&](win::HWND h, const char* name) { Snap(h, name); };

  // Each phase waits for the effect of the last input, gives the next one and names its follower.
  // The final value therefore tells how far the case came: 10 means that it ran to the end.
  int phase = 0, provider = 0;
  pid_t acting = -1;
  htmlayout::CCoolWindow* editor = nullptr;
  static constexpr const wchar_t* kCount = L"#purchase_list > tr[rec_id=\"1\"] [field=num]";
  std::vector<std::string> failures;
  const auto busy = [&] { return StillActing(acting); };
  const auto clickAt = [&](win::HWND h, const element& e) { acting = CentreLater(h, e, {"click", "1"}); };
  // Each call takes one step and returns at once: a step that opens a dialog must
  // not wait inside its own click, the dialog's loop calls the next one.
  WhileLooping([&] {
    // Nothing happens while xdotool is still typing or a box is open. Each phase can so rely on
    // the last input having been sent and on every message having been answered.
    if (busy() || ShownBox()) return false;
    switch (phase) {
      case 0: {
        editor = FirstOpenWindow();
        if (!editor || GetWindowRegistryName(editor) != "PurchaseOrderWindow" || !editor->root()) return false;
        Settle();
        snap(editor->hwnd(), "PurchaseOrderWindow-open.png");
        // the provider's field opens the list of every provider
        clickAt(editor->hwnd(), editor->root().find_first(L"#sel_provider > caption"));
        phase = 1;
        return false;
      }
      case 1: {
        const element list = editor->root().find_first(L"#sel_provider > popup");
        if (!qvdisplay::RunUntil([&] { return list.get_state(htmlayout::STATE_POPUP) != 0; }, 5000)) {
          failures.push_back("a click in the provider's field opened no list");
          win::DestroyWindow(editor->hwnd());
          return true;
        }
        Settle();
        element other;
        // Takes the first real provider that is not chosen yet. The editor opens with one already
        // shown, so picking that one again would prove nothing; options with a value of 0 or less
        // are not providers to pick.
        for (const element& o : list.select_all(L"option"))
          if (!other && !o.get_state(htmlayout::STATE_CHECKED) && o.get_attribute_int(L"value", 0) > 0) other = o;
        if (!other) {
          failures.push_back("the demo providers offer no second one");
          win::DestroyWindow(editor->hwnd());
          return true;
        }
        provider = other.get_attribute_int(L"value", 0);
        snap(editor->hwnd(), "PurchaseOrderWindow-providers.png");
        clickAt(editor->hwnd(), other);
        phase = 2;
        return false;
      }
      case 2:
        // The pick is compared with the value kept from the option that was clicked. Every failure
        // in these phases destroys the editor and returns true, which ends the modal loop and the
        // timer; the reasons are reported after the run.
        if (GetCtrlInt(editor, "#sel_provider", 0) != provider) {
          if (!qvdisplay::RunUntil([&] { return GetCtrlInt(editor, "#sel_provider", 0) == provider; }, 5000)) {
            failures.push_back("the provider picked with the pointer did not reach the window");
            win::DestroyWindow(editor->hwnd());
            return true;
          }
        }
        clickAt(editor->hwnd(), editor->root().find_first(L"#add_ware"));
        phase = 3;
        return false;
      case 3: {
        auto* d = reinterpret_cast<htmlayout::CCoolWindow*>(
            win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
        // The dialog may not be up yet when this phase first runs. Returning false keeps the
        // phase, and the dialog's own loop calls it again.
        if (!d || GetWindowRegistryName(d) != "PurchaseSelectWarehouseWindow" || !d->root()) return false;
        Settle();
        snap(d->hwnd(), "PurchaseSelectWarehouseWindow-open.png");
        clickAt(d->hwnd(), d->root().find_first(L"#div_warelist [field=WarehouseID][value=\"1\"]"));
        phase = 4;
        return false;
      }
      case 4: {
        auto* d = reinterpret_cast<htmlayout::CCoolWindow*>(
            win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
        if (!d || GetWindowRegistryName(d) != "PurchaseSelectWarehouseWindow") return false;
        const element box = d->root().find_first(L"#div_warelist [field=WarehouseID][value=\"1\"]");
        // The tick is confirmed before 保存 is clicked; saving earlier could close the picker
        // without a warehouse. On failure the dialog goes before the editor that opened it.
        if (!qvdisplay::RunUntil([&] { return box.get_state(htmlayout::STATE_CHECKED) != 0; }, 3000)) {
          failures.push_back("the warehouse box was not ticked");
          win::DestroyWindow(d->hwnd());
          win::DestroyWindow(editor->hwnd());
          return true;
        }
        clickAt(d->hwnd(), d->root().find_first(L"#btn_save"));
        phase = 5;
        return false;
      }
      case 5:
        // The picker has handed over its choice when the editor's field reads 1. Until then this
        // phase repeats without a limit of its own.
        if (GetCtrlText(editor, "[field=WarehouseIDList]", L"") != L"1") return false;
        clickAt(editor->hwnd(), editor->root().find_first(L"#edit_barcode"));
        phase = 6;
        return false;
      case 6:
        if (!FocusLanded(editor, L"#edit_barcode")) {
          failures.push_back("the barcode field did not take the focus");
          win::DestroyWindow(editor->hwnd());
          return true;
        }
        // The code and its Return are separate phases, so Return is sent only after the xdotool
        // run that typed the digits has ended, as a scanner ends a code with Enter.
        acting = XdoLater({"type", "--delay", "40", "6900001000001"});
        phase = 7;
        return false;
      case 7:
        acting = XdoLater({"key", "Return"});
        phase = 8;
        return false;
      case 8: {
        const element list = editor->root().find_first(L"#purchase_list");
        // Exactly one line is wanted: a scan that was handled twice must not pass as two lines.
        if (!qvdisplay::RunUntil([&] { return list.select_all(L":root > tr[rec_id=\"1\"]").size() == 1; }, 5000)) {
          failures.push_back("the scan made no line");
          win::DestroyWindow(editor->hwnd());
          return true;
        }
        Settle();
        snap(editor->hwnd(), "PurchaseOrderWindow-scanned.png");
        clickAt(editor->hwnd(), editor->root().find_first(kCount));
        phase = 80;
        return false;
      }
      // The count typed over key by key: BackSpace empties it, which is no error yet.
      case 80:
        if (!FocusLanded(editor, kCount)) {
          failures.push_back("the count did not take the focus");
          win::DestroyWindow(editor->hwnd());
          return true;
        }
        // End puts the caret behind the last digit, so BackSpace removes it. One BackSpace empties
        // the field, which the next phase expects, because a single scan leaves a one-digit count.
        acting = XdoLater({"key", "End", "BackSpace"});
        phase = 81;
        return false;
      case 81:
        if (!qvdisplay::RunUntil([&] { return GetCtrlText(editor, "#purchase_list [field=num]", L"").empty(); },
                                 5000))
          failures.push_back("BackSpace did not empty the count");
        acting = XdoLater({"type", "--delay", "40", "25"});
        phase = 82;
        return false;
      case 82:
        if (!qvdisplay::RunUntil([&] { return GetCtrlText(editor, "#purchase_list [field=num]", L"") == L"25"; },
                                 5000))
          failures.push_back("the count typed after BackSpace reads " +
                             qv::WideToUtf8(GetCtrlText(editor, "#purchase_list [field=num]", L"")));
        // every character of the count chosen, then typed over
        acting = XdoLater({"key", "ctrl+a"});
        phase = 83;
        return false;
      case 83:
        acting = XdoLater({"type", "--delay", "40", "3"});
        // The 3 has to replace the whole 25. Had ctrl+a selected nothing, the field would now read
        // something like 253 and the next phase would report it.
        phase = 84;
        return false;
      case 84:
        if (!qvdisplay::RunUntil([&] { return GetCtrlText(editor, "#purchase_list [field=num]", L"") == L"3"; },
                                 5000))
          failures.push_back("the count typed over reads " +
                             qv::WideToUtf8(GetCtrlText(editor, "#purchase_list [field=num]", L"")));
        clickAt(editor->hwnd(), editor->root().find_first(L"#btn_save"));
        phase = 9;
        return false;
      case 9:
        // The engine's caption changes to 新建 once the order is stored. Only then is the view asked
        // for the same text, with a time limit, so a view that lags behind is told apart from a
        // save that never happened.
        if (FindCtrl(editor, "#btn_save").text() != L"新建") return false;
        if (!qvdisplay::RunUntil(
                [&] { return Shown(editor->hwnd(), editor->root().find_first(L"#btn_save")) == "新建"; }, 3000))
          failures.push_back("the view's save button does not read 新建");
        Settle();
        snap(editor->hwnd(), "PurchaseOrderWindow-saved.png");
        win::DestroyWindow(editor->hwnd());
        phase = 10;
        return true;
    }
    // Reached only for a phase without a case; it stops the timer instead of calling the step for
    // ever.
    return true;
  });
  RunWindowModalByName("PurchaseOrderWindow", nullptr, nullptr, nullptr);
  // Failures are collected inside the step and reported here, because a failing ASSERT in there
  // would leave the modal loop running.
  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_EQ(phase, 10);
  EXPECT_EQ(g_boxes.said, std::vector<std::string>{"新建成功"});
  const std::string order = One("SELECT CAST(IFNULL(MAX(OrderID), 0) AS CHAR) FROM g_purchase_order");
  EXPECT_NE(order, lastOrder);
  EXPECT_GT(provider, 0);
  // Reads warehouse list, status and provider as one text. With warehouse 1, a new order's status
  // 0 and the provider picked with the pointer, provider 5 for example would give "1|0|5".
  EXPECT_EQ(One("SELECT CONCAT(WarehouseIDList, '|', CurStatus, '|', ProviderID) FROM g_purchase_order WHERE OrderID=" +
                order),
            "1|0|" + std::to_string(provider));
  // the count as typed over with the keyboard
  EXPECT_EQ(One("SELECT CONCAT(SpecID, '|', CAST(PurchaseCount AS CHAR)) FROM g_purchase_orderdetail WHERE OrderID=" +
                order),
            "1|3.0000");
  // The demo database is shared: what the case stored goes again.
  for (const char* t : {"g_purchase_log", "g_purchase_orderdetail", "g_purchase_order"})
    *CreateDbConnection() << (std::string("DELETE FROM ") + t + " WHERE OrderID>" + lastOrder);
  *CreateDbConnection() << ("DELETE FROM g_goods_provider WHERE RecID>" + lastPrice);
  *CreateDbConnection() << "UPDATE g_stock_spec SET LastPurchaseTime=NULL WHERE SpecID=1 AND WarehouseID=1";
  BasicTools::ResetLoginState();
  // The connection closes before the peer it talks to is destroyed.
  CloseDbConnection();
  peer_.reset();
  soci::dti::SetSettings(soci::dti::Settings());
  Settle();
}

// An arrival awaiting review corrected as a new user would: a count typed over, a SKU
// scanned, 保存; the editor ends with 1 and the database holds both lines.
TEST_F(DisplayXvfbPurchase, ANewUserCorrectsAnArrival) {
  SignInAsAdmin();
  *CreateDbConnection() << "UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 26101 AND 26104";
  g_boxes.said.clear();
  int phase = 0;
  pid_t acting = -1;
  htmlayout::CCoolWindow* editor = nullptr;
  std::vector<std::string> failures;
  const auto busy = [&] { return StillActing(acting); };
  const auto clickAt = [&](win::HWND h, const element& e) { acting = CentreLater(h, e, {"click", "1"}); };
  // Finds the count of SKU 26101 anew on each call instead of keeping the element, as an edit may
  // rebuild the rows. An empty element means there is no such line, which phase 0 reports.
  const auto countCell = [&]() -> element {
    for (const element& row : editor->root().find_first(L"#purchase_detail").select_all(L"tr"))
      if (row.get_attribute_int(L"data-SpecID", 0) == 26101) return row.find_first(L"[field=GoodsCount]");
    return element();
  };
  WhileLooping([&] {
    if (busy() || ShownBox()) return false;
    switch (phase) {
      case 0:
        editor = FirstOpenWindow();
        if (!editor || GetWindowRegistryName(editor) != "PurchaseAOrderWindow" || !editor->root()) return false;
        Settle();
        if (!countCell()) {
          failures.push_back("no line of SKU 26101");
          win::DestroyWindow(editor->hwnd());
          return true;
        }
        clickAt(editor->hwnd(), countCell());
        phase = 1;
        return false;
      case 1:
        // Deleting and typing are chained in one xdotool run: after the three BackSpace keys the
        // same command line goes on with type. BackSpace in an already empty field does no harm.
        acting = XdoLater({"key", "End", "BackSpace", "BackSpace", "BackSpace", "type", "--delay", "40", "6"});
        phase = 2;
        return false;
      case 2:
        clickAt(editor->hwnd(), editor->root().find_first(L"#edit_barcode"));
        phase = 3;
        return false;
      case 3:
        // The click on the barcode field in the phase before took the focus out of the count, so
        // the new value has been taken over by now. The typed 6 with the other lines' 2 and 1
        // makes 9; the scan in the next phases adds 1 and gives 10.
        if (GetCtrlText(editor, "[field=TotalCount]", L"") != L"9.0000") {
          failures.push_back("the typed count did not reach the totals: " +
                             qv::WideToUtf8(GetCtrlText(editor, "[field=TotalCount]", L"")));
          win::DestroyWindow(editor->hwnd());
          return true;
        }
        acting = XdoLater({"type", "--delay", "40", "6926100000004"});
        phase = 4;
        return false;
      case 4:
        acting = XdoLater({"key", "Return"});
        phase = 5;
        return false;
      case 5:
        if (!qvdisplay::RunUntil([&] { return GetCtrlText(editor, "[field=TotalCount]", L"") == L"10.0000"; }, 5000)) {
          failures.push_back("the scan made no line");
          win::DestroyWindow(editor->hwnd());
          return true;
        }
        Settle();
        Snap(editor->hwnd(), "PurchaseAOrderWindow-edited.png");
        clickAt(editor->hwnd(), editor->root().find_first(L"#btn_save"));
        phase = 6;
        return false;
      case 6:
        return false;  // the save closes the editor
    }
    return true;
  });
  // The editor is opened on an existing arrival, by its id, where the other editors in these cases
  // start empty.
  json::value params = json::value::make_map();
  params.set_item("type", json::value(L"mod"));
  params.set_item("order_id", json::value(26101));
  params.set_item("use_sn", json::value(0));
  EXPECT_EQ(RunWindowModalByName("PurchaseAOrderWindow", nullptr, &params, nullptr), 1);
  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_EQ(phase, 6);
  EXPECT_EQ(g_boxes.said, std::vector<std::string>{"操作完成"});
  // The cast to DOUBLE drops the trailing zeros, so 6.0000 reads 6, and the ORDER BY fixes the
  // sequence of the joined text. 26101 has the typed count, 26102 and 26103 are untouched and
  // 26104 is the scanned line.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(SpecID, ':', CAST(GoodsCount AS DOUBLE)) ORDER BY SpecID) FROM "
                "g_purchase_arrivalorderdetail WHERE AOrderID=26101"),
            "26101:6,26102:2,26103:1,26104:1");
  // The demo database is shared: the demo arrival goes back as it was.
  for (const char* undo : {
           "DELETE FROM g_purchase_arrivalorderdetail WHERE AOrderID=26101 AND SpecID=26104",
           "UPDATE g_purchase_arrivalorderdetail SET GoodsCount=4, Amount=80 WHERE RecID=26101",
           "DELETE FROM g_purchase_orderdetail WHERE OrderID=26101 AND SpecID=26104",
           "UPDATE g_purchase_orderdetail SET OnwayCount=3, GoodsCount=7 WHERE RecID=26101",
           "UPDATE g_purchase_order SET CurStatus=3 WHERE OrderID=26101",
           "UPDATE g_purchase_arrivalorder SET GoodsTotal=132, TotalFee=137, LastModifyTime='2026-12-12 10:00:00' "
           "WHERE AOrderID=26101",
           "DELETE FROM g_purchase_arrivallog WHERE AOrderID=26101",
           "DELETE FROM g_goods_provider WHERE ProviderID=26101 AND RecID<>26101",
           "UPDATE g_goods_provider SET Price=11.5 WHERE RecID=26101",
           "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 26101 AND 26104"})
    *CreateDbConnection() << undo;
  BasicTools::ResetLoginState();
  CloseDbConnection();
  peer_.reset();
  soci::dti::SetSettings(soci::dti::Settings());
  Settle();
}

// A return registered as a new user would on the after-sales screen: the order number
// typed with Enter, a reason picked from its list, the goods copied to the exchange tab,
// 保存; the window ends with 1 and the database holds the return with both line tables.
TEST_F(DisplayXvfbPurchase, ANewUserRegistersAReturnFromAnOrder) {
  SignInAsAdmin();
  // Returns with a larger id are this case's own; the clean-up deletes exactly those.
  const std::string last = One("SELECT CAST(IFNULL(MAX(SellbackID), 0) AS CHAR) FROM g_sellback_list");
  g_boxes.said.clear();
  int phase = 0;
  pid_t acting = -1;
  htmlayout::CCoolWindow* w = nullptr;
  std::vector<std::string> failures;
  const auto busy = [&] { return StillActing(acting); };
  const auto clickAt = [&](const element& e) {
    const win::RECT r = OnScreen(w->hwnd(), e);
    acting = XdoLater({"mousemove", "--sync", std::to_string((r.left + r.right) / 2),
                       std::to_string((r.top + r.bottom) / 2), "click", "1"});
  };
  // Notes the reason, destroys the window so that the modal loop ends, and returns true, so that a
  // phase can leave with a single return statement and the timer stops as well.
  const auto fail = [&](const std::string& what) {
    failures.push_back(what);
    win::DestroyWindow(w->hwnd());
    return true;
  };
  // Counts the lines without the list's first child, its heading: five children mean four goods. A
  // list that is not found gives -1, which differs from an empty one in the failure text.
  const auto rows = [&](const wchar_t* list) {
    const element l = w->root().find_first(list);
    return l ? static_cast<int>(l.children_count()) - 1 : -1;
  };
  WhileLooping([&] {
    if (busy() || ShownBox()) return false;
    switch (phase) {
      case 0:
        w = FirstOpenWindow();
        if (!w || GetWindowRegistryName(w) != "SellbackNewWindow" || !w->root()) return false;
        Settle();
        clickAt(w->root().find_first(L"#edt_tradeno"));
        phase = 1;
        return false;
      case 1:
        if (!FocusLanded(w, L"#edt_tradeno")) return fail("the order number field did not take the focus");
        acting = XdoLater({"type", "--delay", "40", "QT2026128101"});
        phase = 20;
        return false;
      case 20:
        // The number is compared in full before Return is sent. A lost character would otherwise
        // show up only later, as an order that cannot be found.
        if (GetCtrlText(w, "#edt_tradeno", L"") != L"QT2026128101")
          return fail("the typed number did not reach the window: " + qv::WideToUtf8(GetCtrlText(w, "#edt_tradeno", L"")));
        acting = XdoLater({"key", "Return"});
        phase = 2;
        return false;
      case 2:
        // Order 28101 has four goods lines, and the same count is expected again after they are
        // copied to the exchange tab.
        if (!qvdisplay::RunUntil([&] { return rows(L"#sellback_backgoods") == 4; }, 5000))
          return fail("the order's goods did not come: " + std::to_string(rows(L"#sellback_backgoods")));
        Settle();
        // A reason the list shows chosen already is kept, as a user would.
        if (!w->root().find_first(L"#sel_thecause > caption").text().empty()) {
          clickAt(w->root().find_first(L"#goods_tab [panel='sendback']"));
          phase = 5;
          return false;
        }
        clickAt(w->root().find_first(L"#sel_thecause"));
        phase = 3;
        return false;
      case 3: {
        const element list = w->root().find_first(L"#sel_thecause > popup");
        const element caption = w->root().find_first(L"#sel_thecause > caption");
        // The click opens the list, or (as the display's own drop-down does) chooses at once.
        if (!qvdisplay::RunUntil(
                [&] { return list.get_state(htmlayout::STATE_POPUP) != 0 || !caption.text().empty(); }, 5000))
          return fail("a click on the reason neither opened its list nor chose one");
        // The reason was chosen without a list, so there is no option to click; the next phase
        // checks the caption in both cases.
        if (list.get_state(htmlayout::STATE_POPUP) == 0) {
          phase = 4;
          return false;
        }
        Settle();
        const element first = list.find_first(L"option");
        if (!first) return fail("no return reason offered");
        clickAt(first);
        phase = 4;
        return false;
      }
      case 4: {
        const element caption = w->root().find_first(L"#sel_thecause > caption");
        if (!qvdisplay::RunUntil([&] { return caption && !caption.text().empty(); }, 5000))
          return fail("the reason picked with the pointer did not reach the window");
        clickAt(w->root().find_first(L"#goods_tab [panel='sendback']"));
        phase = 5;
        return false;
      }
      case 5: {
        const element panel = w->root().find_first(L"#goods_tab > [name='sendback']");
        // The copy button lies on the panel of this tab, so the tab must be the selected one
        // before the button is clicked.
        if (!qvdisplay::RunUntil([&] { return panel.has_attribute(L"selected"); }, 5000))
          return fail("a click on 换出货品 did not show its tab");
        Settle();
        clickAt(w->root().find_first(L"#btn_copy_back_goods"));
        phase = 6;
        return false;
      }
      case 6:
        if (!qvdisplay::RunUntil([&] { return rows(L"#sellback_sendbackgoods") == 4; }, 5000)) {
          Snap(w->hwnd(), "SellbackNewWindow-copy.png");
          return fail("the copy made no exchange lines");
        }
        Settle();
        Snap(w->hwnd(), "SellbackNewWindow-filled.png");
        clickAt(w->root().find_first(L"#btn_save"));
        phase = 7;
        return false;
      case 7:
        return false;  // the save closes the window
    }
    return true;
  });
  // Opened with order 0, so the window starts without an order and the typed number has to bring
  // the goods.
  json::value params = json::value::make_map();
  params.set_item("tradeid", json::value(0));
  EXPECT_EQ(RunWindowModalByName("SellbackNewWindow", nullptr, &params, nullptr), 1);
  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_EQ(phase, 7);
  EXPECT_EQ(g_boxes.said, std::vector<std::string>{"保存成功!"});
  // A database error here becomes a failure of the case instead of leaving it, so the sign-out
  // below still runs and the next case does not inherit the connection.
  try {
    const std::string id = One("SELECT CAST(IFNULL(MAX(SellbackID), 0) AS CHAR) FROM g_sellback_list");
    // One text holds the status, the order the return came from and the number of lines in each of
    // the two goods tables: "4|28101|4|4" means four taken back and four sent out for order 28101.
    EXPECT_EQ(One("SELECT CONCAT(TradeStatus, '|', OrigTradeID, '|', (SELECT COUNT(*) FROM g_sellback_goodslist g "
                  "WHERE g.SellbackID=" + id + "), '|', (SELECT COUNT(*) FROM g_sellback_goodslist_out o WHERE "
                  "o.SellbackID=" + id + ")) FROM g_sellback_list WHERE SellbackID=" + id),
              "4|28101|4|4");
    // The demo database is shared: what the save wrote goes again.
    for (const char* t : {"g_sellback_goodslist", "g_sellback_goodslist_out", "g_sellback_log", "g_sellback_list"})
      *CreateDbConnection() << (std::string("DELETE FROM ") + t + " WHERE SellbackID>" + last);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  BasicTools::ResetLoginState();
  CloseDbConnection();
  peer_.reset();
  soci::dti::SetSettings(soci::dti::Settings());
  Settle();
}

// The smart purchase window as a new user fills it in: one warehouse ticked in the first list and
// 保存. The stored conditions must then name that warehouse. The setting is deleted before the
// window opens, so the tick starts from nothing, and again at the end because the database is
// shared.
TEST_F(DisplayXvfbPurchase, ANewUserSetsTheSmartPurchaseConditions) {
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  qvtest::DevLoginSettings settings;
  settings.target = qvtest::TestDb("quorv");
  settings.account = "demo";
  auto peer = std::make_unique<qvtest::DtiPeer>(qvtest::DevServerOptions(settings));
  ConnectServerDb("dti://" + peer->Parameters("account=demo pass='demo-admin'", "admin"));
  BasicTools::ResetLoginState();
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.UserName = L"admin";
  BasicTools::SetCurrentUser(admin);
  *CreateDbConnection() << "DELETE FROM g_cfg_sys WHERE CfgKey='purchase_condition'";
  g_boxes.said.clear();
  int phase = 0;
  pid_t acting = -1;
  std::vector<std::string> failures;
  const auto busy = [&] { return StillActing(acting); };
  const auto clickAt = [&](win::HWND h, const element& e) { acting = CentreLater(h, e, {"click", "1"}); };
  htmlayout::CCoolWindow* d = nullptr;
  WhileLooping([&] {
    if (busy() || ShownBox()) return false;
    switch (phase) {
      case 0:
        d = FirstOpenWindow();
        if (!d || GetWindowRegistryName(d) != "PurchaseAutoWindow" || !d->root()) return false;
        Settle();
        clickAt(d->hwnd(), d->root().find_first(L"#div_warelist1 [field=WarehouseID][value=\"1\"]"));
        phase = 1;
        return false;
      case 1: {
        const element box = d->root().find_first(L"#div_warelist1 [field=WarehouseID][value=\"1\"]");
        // The click is waited for in the engine before saving, since the stored text is made from
        // the engine's state and not from what the view shows.
        if (!qvdisplay::RunUntil([&] { return box.get_state(htmlayout::STATE_CHECKED) != 0; }, 3000)) {
          failures.push_back("the warehouse box was not ticked");
          win::DestroyWindow(d->hwnd());
          return true;
        }
        clickAt(d->hwnd(), d->root().find_first(L"#btn_save"));
        phase = 2;
        return false;
      }
    }
    // Phase 2 has no case of its own: after the click on 保存 the next tick ends up here and stops
    // the timer. The save closes the window, and its result is what the modal call returns.
    return true;
  });
  const int result = RunWindowModalByName("PurchaseAutoWindow", nullptr, nullptr, nullptr);
  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(g_boxes.said.empty()) << g_boxes.said.front();
  const std::string stored = One("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='purchase_condition'");
  // Looks for the one pair this case set and ignores the rest of the stored JSON, so other
  // conditions with their defaults do not matter.
  EXPECT_NE(stored.find("\"WarehouseIDList1\":\"1\""), std::string::npos) << stored;
  *CreateDbConnection() << "DELETE FROM g_cfg_sys WHERE CfgKey='purchase_condition'";
  BasicTools::ResetLoginState();
  CloseDbConnection();
  peer_.reset();
  soci::dti::SetSettings(soci::dti::Settings());
  Settle();
}

}  // namespace

// The order query's filter panel as a new user works it on the screen: a date typed into
// the 成交时间 row part by part, a warehouse ticked in its check list, 筛选: the list follows.
TEST_F(DisplayXvfbPurchase, TheOrderQueryPanelTakesATypedDateAndATickOnTheScreen) {
  // the program's own sheets (a time row's date and time are one value by them) and the
  // page rights they check
  htmlayout::ClearMasterCSS();
  ASSERT_TRUE(AppendMasterStyleSheets());
  // Style sheets and page rights are process-wide, so both are taken back at the end of the case.
  BasicTools::InstallPageRights();
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  qvtest::DevLoginSettings settings;
  settings.target = qvtest::TestDb("quorv");
  settings.account = "demo";
  auto peer = std::make_unique<qvtest::DtiPeer>(qvtest::DevServerOptions(settings));
  ConnectServerDb("dti://" + peer->Parameters("account=demo pass='demo-admin'", "admin"));
  BasicTools::ResetLoginState();
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.UserName = L"admin";
  BasicTools::SetCurrentUser(admin);
  g_boxes.said.clear();
  int phase = 0;
  pid_t acting = -1;
  std::vector<std::string> failures;
  // before is the number of orders at the start, after the number once the filter has run, and
  // typed what the window read as the date. They are compared after the loop, where a failed check
  // can no longer leave the window open.
  std::wstring before, after, typed;
  bool ticked = false;
  int clicks = 0;
  const auto busy = [&] { return StillActing(acting); };
  htmlayout::CCoolWindow* w = nullptr;
  const auto fail = [&](std::string why) {
    failures.push_back(std::move(why));
    win::DestroyWindow(w->hwnd());
    return true;
  };
  // the filter panel is taller than the window: a row is brought into sight as a user
  // scrolls the panel to it
  const auto inSight = [&](const element& e) {
    // The engine and the view each keep a scroll position, so the row is brought into sight in
    // both. Settling afterwards lets the new place be reported before OnScreen is asked where to
    // click.
    e.scroll_to_view();
    std::string done;
    qvdisplay::RunViewScript(w->hwnd(),
                             "(e => e ? (e.scrollIntoView({block: 'center'}), '1') : '')(document.querySelector('[data-uid=\"" +
                                 std::to_string(e.uid()) + "\"]'))",
                             &done);
    Settle();
  };
  WhileLooping([&] {
    if (busy() || ShownBox()) return false;
    switch (phase) {
      case 0: {
        w = FirstOpenWindow();
        if (!w || GetWindowRegistryName(w) != "TradeQueryWindow" || !w->root()) return false;
        const element total = w->root().find_first(L"#total_count");
        // An empty total or a 0 means that the list is not loaded yet. The filter is expected to
        // bring the number down to 0, so the case needs a start that differs from it.
        if (!qvdisplay::RunUntil([&] { return total && !total.text().empty() && total.text() != L"0"; }, kWait))
          return fail("the order query listed no order");
        before = total.text();
        Settle();
        // the rows in view come with their cells, whose texts the list kept until shown
        // (all but its first row's), and a page longer than the view keeps the cells of
        // the rows below it as data
        const std::vector<element> rows = w->root().select_all(L"#trade_list > tr[rec_id]");
        if (rows.size() < 2) return fail("the order list has fewer than two orders");
        // The fifth row, or the last when there are fewer: with three rows the index is 2. The
        // first row would be no proof, since its cells are not kept back.
        const element shownRow = rows[std::min<std::size_t>(4, rows.size() - 1)];
        std::string cells;
        // The script answers with the number of cells and the length of their text, such as
        // "12:85". "0:0" is a row without cells and "12:0" one whose cells are still empty; both
        // keep the wait going.
        qvdisplay::RunUntil(
            [&] {
              qvdisplay::RunViewScript(w->hwnd(),
                                       "(r => r ? r.children.length + ':' + r.textContent.trim().length : '')"
                                       "(document.querySelector('[data-uid=\"" +
                                           std::to_string(shownRow.uid()) + "\"]'))",
                                       &cells);
              return !cells.empty() && cells[0] != '0' && cells.substr(cells.find(':') + 1) != "0";
            },
            kWait);
        if (cells.empty() || cells[0] == '0' || cells.substr(cells.find(':') + 1) == "0")
          return fail("an order row in view shows no cells on the screen: '" + cells + "'");
        if (shownRow.kids_pending()) return fail("the row in view kept its cells as data");
        // Tested only for more than 60 rows, where the last one is sure to lie below the view; a
        // shorter page may show it.
        if (rows.size() > 60 && !rows.back().kids_pending())
          return fail("the page's last row was made while out of view");
        // the year part of the date field, at its left end (dates read yyyy-MM-dd)
        const win::RECT r = OnScreen(w->hwnd(), w->root().find_first(L"#regtime_start"));
        acting = XdoLater({"mousemove", "--sync", std::to_string(r.left + 9), std::to_string((r.top + r.bottom) / 2),
                           "click", "1"});
        phase = 1;
        return false;
      }
      case 1: {
        // the keys go where the view and the engine both have the date field
        const element day = w->root().find_first(L"#regtime_start");
        // Three things must agree before typing: the engine's focus, the view's active element and
        // the window being the active one for GTK. The active element may be an inner part of the
        // date field without a data-uid, so the script climbs to the nearest element that has one.
        const bool ready = qvdisplay::RunUntil(
            [&] {
              std::string active;
              qvdisplay::RunViewScript(
                  w->hwnd(),
                  "(a => a ? (a.closest('[data-uid]') || a).getAttribute('data-uid') : '')(document.activeElement)",
                  &active);
              GtkWindow* gw = qvdisplay::gtk::WindowOf(win::GetAncestor(w->hwnd(), win::GA_ROOT));
              return day.document()->focus() == day && active == std::to_string(day.uid()) && gw &&
                     gtk_window_is_active(gw);
            },
            2000);
        if (!ready) {
          // The click is repeated in the same phase, up to five times; the sixth fruitless wait
          // fails the case.
          if (++clicks > 5) return fail("the date field never took the keys");
          const win::RECT r = OnScreen(w->hwnd(), day);
          acting = XdoLater({"mousemove", "--sync", std::to_string(r.left + 9),
                             std::to_string((r.top + r.bottom) / 2), "click", "1"});
          return false;
        }
        // a clerk types the whole date into the field and leaves it
        acting = XdoLater({"type", "--delay", "60", "2030-01-01"});
        phase = 5;
        return false;
      }
      case 5:
        // Leaving the field with Tab completes the entry; the value is read only in the phase
        // after that.
        acting = XdoLater({"key", "Tab"});
        phase = 6;
        return false;
      case 6: {
        // The assignment inside the condition keeps the last value read, so the failure text and
        // the check after the loop show what the window really had.
        if (!qvdisplay::RunUntil([&] { return (typed = GetCtrlText(w, "#regtime_start", L"")) == L"2030-01-01"; }, 5000)) {
          Snap(w->hwnd(), "TradeQueryWindow-date.png");
          std::string view;
          qvdisplay::RunViewScript(w->hwnd(),
                                   "(a => a ? a.tagName + ' ' + a.type + ' [' + a.value + '] ' + "
                                   "(a.closest('[data-uid]')||a).getAttribute('data-uid') : 'none')(document.activeElement)",
                                   &view);
          return fail("the typed date did not reach the window: " + qv::WideToUtf8(typed) + " view " + view +
                      " uid " + std::to_string(w->root().find_first(L"#regtime_start").uid()));
        }
        const element main = w->root().find_first(L"#warehouse option[value=\"1\"]");
        if (!main) return fail("the warehouse check list has no warehouse 1");
        inSight(main);
        const win::RECT r = OnScreen(w->hwnd(), main);
        acting = XdoLater({"mousemove", "--sync", std::to_string((r.left + r.right) / 2),
                           std::to_string((r.top + r.bottom) / 2), "click", "1"});
        phase = 7;
        return false;
      }
      case 7: {
        const element main = w->root().find_first(L"#warehouse option[value=\"1\"]");
        // The result is kept for the check after the loop; 筛选 is clicked only when the engine has
        // the warehouse ticked.
        ticked = qvdisplay::RunUntil([&] { return main.get_state(htmlayout::STATE_CHECKED) != 0; }, 5000);
        if (!ticked) return fail("a click on 杭州主仓 did not tick it");
        const element sort = w->root().find_first(L"#btn_sort");
        inSight(sort);
        const win::RECT r = OnScreen(w->hwnd(), sort);
        acting = XdoLater({"mousemove", "--sync", std::to_string((r.left + r.right) / 2),
                           std::to_string((r.top + r.bottom) / 2), "click", "1"});
        phase = 8;
        return false;
      }
      case 8: {
        const element total = w->root().find_first(L"#total_count");
        // The outcome of the wait is not tested here: a total that never changed is caught after
        // the loop, where after is compared with 0.
        qvdisplay::RunUntil([&] { return total.text() != before; }, 5000);
        after = total.text();
        Snap(w->hwnd(), "TradeQueryWindow-panel.png");
        // Closed through a posted message, so the step has returned before the window handles it.
        win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
        phase = 9;
        return true;
      }
    }
    return true;
  });
  RunWindowModalByName("TradeQueryWindow", nullptr, nullptr, nullptr);
  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_TRUE(g_boxes.said.empty()) << g_boxes.said.front();
  EXPECT_EQ(phase, 9);
  EXPECT_EQ(typed, L"2030-01-01");
  EXPECT_TRUE(ticked);
  // nothing was traded after the typed day
  EXPECT_EQ(after, L"0") << "before: " << qv::WideToUtf8(before);
  // The sheets and the rights source were installed for this case alone, and the next window must
  // not be styled or checked by them.
  htmlayout::ClearMasterCSS();
  SetPageRightsSource(nullptr);
  BasicTools::ResetLoginState();
  CloseDbConnection();
  peer_.reset();
  soci::dti::SetSettings(soci::dti::Settings());
  Settle();
}

// A new user's purchase return at 1366x768: provider and warehouse through the
// catalogue pickers ("..."), a scan, the barcode panel opened from its strip, 保存.
TEST_F(DisplayXvfbPurchase, ANewUserWritesAPurchaseReturn) {
  SignInAsAdmin();
  // The demo keeps these goods blocked; a user would have them in use.
  *CreateDbConnection() << "UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 27101 AND 27104";
  // Both newest ids are kept, since the log is cleaned by its own RecID and the other tables by
  // OrderID.
  const std::string lastReturn = One("SELECT CAST(IFNULL(MAX(OrderID), 0) AS CHAR) FROM g_purchase_return");
  const std::string lastLog = One("SELECT CAST(IFNULL(MAX(RecID), 0) AS CHAR) FROM g_purchasereturn_log");
  const auto snap = [&](win::HWND h, const char* name) { Snap(h, name); };
  g_boxes.said.clear();
  int phase = 0;
  pid_t acting = -1;
  htmlayout::CCoolWindow* editor = nullptr;
  std::vector<std::string> failures;
  const auto busy = [&] { return StillActing(acting); };
  const auto centre = [&](win::HWND h, const element& e, std::vector<std::string> then) {
    acting = CentreLater(h, e, std::move(then));
  };
  const auto clickAt = [&](win::HWND h, const element& e) { centre(h, e, {"click", "1"}); };
  const auto inView = &WholeInView;
  const auto activeDialog = &ActiveDialog;
  // A picker that is still open is destroyed before the editor under it. With both gone the nested
  // loops end, and true stops the timer.
  const auto fail = [&](const std::string& what) {
    failures.push_back(what);
    if (auto* d = activeDialog("BaseSettingWindow")) win::DestroyWindow(d->hwnd());
    win::DestroyWindow(editor->hwnd());
    return true;
  };
  // False when the picker lists no such row (the case has then ended).
  const auto pickRow = [&](htmlayout::CCoolWindow* d, const char* id) {
    Settle();
    const element row = d->root().find_first((L"#displaylist tr[rec_id=\"" + qv::Utf8ToWide(id) + L"\"]").c_str());
    if (!row) {
      fail(std::string("the picker lists no row ") + id);
      return false;
    }
    // Scrolls the engine's list and then the view's, so that both agree on where the row lies when
    // the pointer is sent to it.
    row.scroll_to_view();
    // the list is longer than the dialog: the row is brought into sight as a user scrolls to it
    std::string done;
    qvdisplay::RunViewScript(d->hwnd(),
                             "(e => e ? (e.scrollIntoView({block: 'center'}), '1') : '')(document.querySelector('[data-uid=\"" +
                                 std::to_string(row.uid()) + "\"]'))",
                             &done);
    Settle();
    // Two clicks 120 ms apart in one xdotool run, a double click that takes the row and closes the
    // picker.
    centre(d->hwnd(), row, {"click", "--repeat", "2", "--delay", "120", "1"});
    return true;
  };
  WhileLooping([&] {
    if (busy() || ShownBox()) return false;
    switch (phase) {
      case 0: {
        editor = FirstOpenWindow();
        if (!editor || GetWindowRegistryName(editor) != "PurchaseReturnWindow" || !editor->root()) return false;
        Settle();
        snap(editor->hwnd(), "PurchaseReturnWindow-open.png");
        // The controls are looked at before anything is done. One out of view is recorded without
        // ending the case, so a single run names all of them.
        for (const wchar_t* sel : {L"#add_provider", L"#add_ware", L"#edit_barcode", L"#btn_save", L"#btn_new_items",
                                   L"#btn_import", L"#btn_get_order", L"#btn_barcode_ps", L"#purchase_list"})
          if (!inView(editor->hwnd(), editor->root().find_first(sel)))
            failures.push_back("not in view: " + qv::WideToUtf8(sel));
        clickAt(editor->hwnd(), editor->root().find_first(L"#add_provider"));
        phase = 1;
        return false;
      }
      case 1: {
        htmlayout::CCoolWindow* d = activeDialog("BaseSettingWindow");
        if (!d) return false;
        if (!pickRow(d, "27101")) return true;
        phase = 2;
        return false;
      }
      case 2:
        // The editor has the provider's id only after the picker has closed and handed it over;
        // the warehouse picker is opened after that, so ActiveDialog cannot find the first one
        // again.
        if (!qvdisplay::RunUntil([&] { return GetCtrlInt(editor, "#sel_provider", 0) == 27101; }, 3000))
          return fail("the provider was not picked");
        clickAt(editor->hwnd(), editor->root().find_first(L"#add_ware"));
        phase = 3;
        return false;
      case 3: {
        htmlayout::CCoolWindow* d = activeDialog("BaseSettingWindow");
        if (!d) return false;
        if (!pickRow(d, "1")) return true;
        phase = 4;
        return false;
      }
      case 4:
        if (!qvdisplay::RunUntil([&] { return GetCtrlInt(editor, "#sel_ware", 0) == 1; }, 3000))
          return fail("the warehouse was not picked");
        Settle();
        // The drop-downs show what was picked.
        for (const auto& [sel, name] : {std::pair{L"#sel_provider", "退货演示供货商"}, std::pair{L"#sel_ware", "杭州主仓"}}) {
          // Compares the text on the screen with the name that was picked: an id that reached the
          // engine does not yet mean that the view shows it.
          const element dd = editor->root().find_first(sel);
          // The searchable provider list shows its choice in its caption.
          const std::string shown = dd.has_attribute(L"class") && dd.get_attribute(L"class", L"").find(L"dd_search") !=
                                                                      std::wstring::npos
                                        ? Shown(editor->hwnd(), dd.find_first(L"caption"))
                                        : ShownChoice(editor->hwnd(), dd);
          if (shown != name)
            failures.push_back(qv::WideToUtf8(sel) + " shows " + shown + " (engine caption " +
                               qv::WideToUtf8(dd.find_first(L"caption").text()) + ")");
        }
        clickAt(editor->hwnd(), editor->root().find_first(L"#edit_barcode"));
        phase = 5;
        return false;
      case 5:
        if (!FocusLanded(editor, L"#edit_barcode")) return fail("the barcode field did not take the focus");
        acting = XdoLater({"type", "--delay", "40", "6927100000011"});
        phase = 6;
        return false;
      case 6:
        acting = XdoLater({"key", "Return"});
        phase = 7;
        return false;
      case 7: {
        const element list = editor->root().find_first(L"#purchase_list");
        if (!qvdisplay::RunUntil([&] { return list.select_all(L":root > tr[rec_id=\"27101\"]").size() == 1; }, 5000))
          return fail("the scan made no line");
        clickAt(editor->hwnd(), editor->root().find_first(L"#btn_barcode_ps"));
        phase = 8;
        return false;
      }
      case 8: {
        const element panel = editor->root().find_first(L"#tab_goodsbarcode_list");
        if (!qvdisplay::RunUntil([&] { return inView(editor->hwnd(), panel); }, 3000))
          return fail("the barcode panel did not open");
        Settle();
        snap(editor->hwnd(), "PurchaseReturnWindow-panel.png");
        // Two children are the heading and the one scanned code.
        if (panel.children_count() != 2) failures.push_back("the panel does not hold the scanned code");
        if (!inView(editor->hwnd(), editor->root().find_first(L"#btn_save")))
          failures.push_back("保存 left the screen beside the panel");
        clickAt(editor->hwnd(), editor->root().find_first(L"#btn_save"));
        phase = 9;
        return false;
      }
      case 9:
        if (FindCtrl(editor, "#btn_save").text() != L"新建") return false;
        if (!qvdisplay::RunUntil(
                [&] { return Shown(editor->hwnd(), editor->root().find_first(L"#btn_save")) == "新建"; }, 3000))
          failures.push_back("the save button does not read 新建 on the screen");
        // below the panel's room, not beside it: a line wider than the list scrolls sideways
        if (win::RECT line{}, frame{};
            !qvdisplay::ElementScreenRect(editor->hwnd(), editor->root().find_first(L"#purchase_list > tr:last-child"), &line) ||
            !win::GetWindowRect(editor->hwnd(), &frame) || line.bottom <= line.top || line.bottom > frame.bottom)
          failures.push_back("the lines are pushed out of the window by the panel");
        Settle();
        snap(editor->hwnd(), "PurchaseReturnWindow-saved.png");
        win::DestroyWindow(editor->hwnd());
        phase = 10;
        return true;
    }
    return true;
  });
  RunWindowModalByName("PurchaseReturnWindow", nullptr, nullptr, nullptr);
  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_EQ(phase, 10);
  EXPECT_EQ(g_boxes.said, std::vector<std::string>{"新建成功"});
  const std::string id = One("SELECT CAST(IFNULL(MAX(OrderID), 0) AS CHAR) FROM g_purchase_return");
  EXPECT_NE(id, lastReturn);
  // Provider 27101, warehouse 1 and the total of the one scanned piece, 7.5, read as a single
  // text.
  EXPECT_EQ(One("SELECT CONCAT(ProviderID, '|', WarehouseID, '|', CAST(MoneyTotal AS CHAR)) FROM g_purchase_return "
                "WHERE OrderID=" + id),
            "27101|1|7.5000");
  EXPECT_EQ(One("SELECT CONCAT(Barcode, '=', CAST(BarcodeCount AS CHAR)) FROM g_purchase_returnbarcode WHERE OrderID=" +
                id),
            "6927100000011=1.0000");
  // The demo database is shared: what the case stored goes again.
  *CreateDbConnection() << ("DELETE FROM g_purchasereturn_log WHERE RecID>" + lastLog);
  for (const char* t : {"g_purchase_returnbarcode", "g_purchase_returndetail", "g_purchase_return"})
    *CreateDbConnection() << (std::string("DELETE FROM ") + t + " WHERE OrderID>" + lastReturn);
  *CreateDbConnection() << "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 27101 AND 27104";
  BasicTools::ResetLoginState();
  // The client side is closed first; the peer is destroyed after nothing is connected to it any
  // more.
  CloseDbConnection();
  peer_.reset();
  soci::dti::SetSettings(soci::dti::Settings());
  Settle();
}

// On a laptop's screen, as a new user: 到货单结算 takes the demo arrival SJ26701 from
// 选择到货单 by a double click and settles it from the provider's pre-payment, then 继续结算
// books two scanned cups the same way, with the pointer and the keyboard only.
TEST_F(DisplayXvfbPurchase, ANewUserSettlesAnArrivalAndThenScannedGoods) {
  // Signs in step by step instead of through SignInAsAdmin, because the peer's options are changed
  // before it is made.
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  qvtest::DevLoginSettings settings;
  settings.target = qvtest::TestDb("quorv");
  settings.account = "demo";
  qvtest::DtiPeer::Options options = qvtest::DevServerOptions(settings);
  // A user reads the screen between steps: the session waits as the server's does.
  options.idle_timeout_ms = -1;
  auto peer = std::make_unique<qvtest::DtiPeer>(options);
  ConnectServerDb("dti://" + peer->Parameters("account=demo pass='demo-admin'", "admin"));
  BasicTools::ResetLoginState();
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.UserName = L"admin";
  BasicTools::SetCurrentUser(admin);
  FieldTransform::RegisterTransforms();
  *CreateDbConnection() << "UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=26701";
  const auto snap = [&](win::HWND h, const char* name) { Snap(h, name); };
  g_boxes.said.clear();
  // scans counts the codes that were entered and sends the case through phases 6 and 7 twice.
  int phase = 0, scans = 0;
  pid_t acting = -1;
  htmlayout::CCoolWindow* w = nullptr;
  std::vector<std::string> failures;
  const auto busy = [&] { return StillActing(acting); };
  const auto centre = [&](win::HWND h, const element& e, std::vector<std::string> then) {
    acting = CentreLater(h, e, std::move(then));
  };
  const auto clickAt = [&](win::HWND h, const element& e) { centre(h, e, {"click", "1"}); };
  const auto inView = &WholeInView;
  const auto activeDialog = &ActiveDialog;
  // The arrival picker may be open over the window, so it is closed first.
  const auto fail = [&](const std::string& what) {
    failures.push_back(what);
    if (auto* d = activeDialog("PurchaseAOrderSelectWindow")) win::DestroyWindow(d->hwnd());
    win::DestroyWindow(w->hwnd());
    return true;
  };
  WhileLooping([&] {
    if (busy() || ShownBox()) return false;
    switch (phase) {
      case 0:
        w = FirstOpenWindow();
        if (!w || GetWindowRegistryName(w) != "PurchaseBalanceWindow" || !w->root()) return false;
        Settle();
        snap(w->hwnd(), "PurchaseBalanceWindow-open.png");
        for (const wchar_t* sel : {L"#btn_get_order", L"#edit_barcode", L"#btn_multisel_spec", L"#btn_import",
                                   L"#sel_account", L"#btn_mnu_all", L"#btn_save", L"#purchase_detail"})
          if (!inView(w->hwnd(), w->root().find_first(sel))) failures.push_back("not in view: " + qv::WideToUtf8(sel));
        clickAt(w->hwnd(), w->root().find_first(L"#btn_get_order"));
        phase = 1;
        return false;
      case 1: {
        htmlayout::CCoolWindow* d = activeDialog("PurchaseAOrderSelectWindow");
        if (!d) return false;
        Settle();
        const element row = d->root().find_first(L"#purchase_order_list > tr[rec_id=\"26701\"]");
        if (!row) return fail("the picker lists no SJ26701");
        snap(d->hwnd(), "PurchaseAOrderSelectWindow-open.png");
        centre(d->hwnd(), row, {"click", "--repeat", "2", "--delay", "120", "1"});
        phase = 2;
        return false;
      }
      case 2:
        // The double click has worked when the arrival's number stands in the window; the payable
        // is compared only after that.
        if (!qvdisplay::RunUntil([&] { return GetCtrlText(w, "#edt_orderno", L"") == L"SJ26701"; }, 5000))
          return fail("the arrival was not taken over");
        Settle();
        if (Shown(w->hwnd(), w->root().find_first(L"[field=AllTotal]")) != "141.5000")
          failures.push_back("the payable shows " + Shown(w->hwnd(), w->root().find_first(L"[field=AllTotal]")));
        clickAt(w->hwnd(), w->root().find_first(L"#chk_busepre"));
        phase = 3;
        return false;
      case 3:
        // The switch is confirmed before 保存, since without it the money would not come from the
        // pre-payment and the balance checked at the end would differ.
        if (!qvdisplay::RunUntil([&] { return GetCtrlInt(w, "#chk_busepre", 0) == 1; }, 3000))
          return fail("the pre-payment switch did not turn on");
        Settle();
        snap(w->hwnd(), "PurchaseBalanceWindow-arrival.png");
        clickAt(w->hwnd(), w->root().find_first(L"#btn_save"));
        phase = 4;
        return false;
      case 4:
        // Saved once the success box was answered.
        if (w->root().find_first(L"#btn_save").text() != L"继续结算" || g_boxes.said.size() < 1) return false;
        Settle();
        snap(w->hwnd(), "PurchaseBalanceWindow-settled.png");
        clickAt(w->hwnd(), w->root().find_first(L"#btn_save"));
        phase = 5;
        return false;
      case 5:
        // The first 继续结算 click empties the window for the next settlement; its button reads 保存
        // again when that is done.
        if (w->root().find_first(L"#btn_save").text() != L"保存") return false;
        Settle();
        clickAt(w->hwnd(), w->root().find_first(L"#edit_barcode"));
        phase = 6;
        return false;
      case 6:
        if (!FocusLanded(w, L"#edit_barcode")) return fail("the barcode field did not take the focus");
        acting = XdoLater({"type", "--delay", "40", "6926700000001"});
        phase = 7;
        return false;
      case 7:
        acting = XdoLater({"key", "Return"});
        // After the first Return scans is 1 and the case goes back to phase 6 for the same code;
        // after the second it is 2 and goes on to 8.
        phase = ++scans < 2 ? 6 : 8;
        return false;
      case 8: {
        // The same cup scanned twice has to give a count of 2 at 12 each, so 24 and not two
        // separate results.
        if (!qvdisplay::RunUntil([&] { return GetCtrlText(w, "[field=GoodsTotal]", L"") == L"24.0000"; }, 5000))
          return fail("two scans did not make 2 cups at 12: " + qv::WideToUtf8(GetCtrlText(w, "[field=GoodsTotal]", L"")));
        // The switch is clicked again because the new settlement starts with it off.
        clickAt(w->hwnd(), w->root().find_first(L"#chk_busepre"));
        phase = 9;
        return false;
      }
      case 9:
        if (!qvdisplay::RunUntil([&] { return GetCtrlInt(w, "#chk_busepre", 0) == 1; }, 3000))
          return fail("the pre-payment switch did not turn on again");
        Settle();
        snap(w->hwnd(), "PurchaseBalanceWindow-free.png");
        if (!inView(w->hwnd(), w->root().find_first(L"#purchase_detail > tr:last-child")))
          failures.push_back("the scanned line is out of view");
        clickAt(w->hwnd(), w->root().find_first(L"#btn_save"));
        phase = 10;
        return false;
      case 10:
        // The caption is the same as after the first settlement, so the second answered box is
        // what shows that this one was stored too.
        if (w->root().find_first(L"#btn_save").text() != L"继续结算" || g_boxes.said.size() < 2) return false;
        Settle();
        win::DestroyWindow(w->hwnd());
        phase = 11;
        return true;
    }
    return true;
  });
  RunWindowModalByName("PurchaseBalanceWindow", nullptr, nullptr, nullptr);
  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_EQ(phase, 11);
  EXPECT_EQ(g_boxes.said, (std::vector<std::string>{"操作成功", "操作成功"}));
  EXPECT_EQ(One("SELECT CAST(CurStatus AS CHAR) FROM g_purchase_arrivalorder WHERE AOrderID=26701"), "2");
  // 200 prepaid, 141.5 and 24 taken from it.
  EXPECT_EQ(One("SELECT CAST(Balance AS CHAR) FROM g_cfg_providerlist WHERE ProviderID=26701"), "-34.5000");
  // 16 in stock as loaded, the value the clean-up restores, plus the two scanned cups.
  EXPECT_EQ(One("SELECT CAST(Stock AS CHAR) FROM g_stock_spec WHERE WarehouseID=26701 AND SpecID=26701"), "18.0000");
  // The demo database is shared: what the case stored goes again.
  for (const char* undo : {
           "DELETE FROM g_stockin_log WHERE StockID IN (SELECT StockinID FROM g_stock_stockin WHERE WarehouseID=26701 "
           "AND StockinID NOT BETWEEN 26700 AND 26849)",
           "DELETE FROM g_stock_stockindetail WHERE StockinID IN (SELECT StockinID FROM g_stock_stockin WHERE "
           "WarehouseID=26701 AND StockinID NOT BETWEEN 26700 AND 26849)",
           "DELETE FROM g_stock_stockin WHERE WarehouseID=26701 AND StockinID NOT BETWEEN 26700 AND 26849",
           "DELETE FROM g_stock_positions WHERE WarehouseID=26701",
           "UPDATE g_stock_spec SET Stock=IF(RecID=26701, 16, 5.5) WHERE RecID IN (26701, 26702)",
           "UPDATE g_purchase_arrivalorder SET CurStatus=1, OtherFee=5.5, FavourableTotal=2, TotalFee=141.5 WHERE "
           "AOrderID=26701",
           "DELETE FROM g_purchase_arrivallog WHERE AOrderID=26701",
           "UPDATE g_cfg_providerlist SET Balance=-200 WHERE ProviderID=26701",
           "UPDATE g_money_pre SET CurStatus=1 WHERE PreID BETWEEN 26701 AND 26702",
           "UPDATE g_goods_goodsspec SET SpecLastPurchasePrice=0 WHERE SpecID BETWEEN 26701 AND 26704",
           "UPDATE g_goods_goodslist SET LastPurchasePrice=0 WHERE GoodsID BETWEEN 26701 AND 26704",
           "DELETE FROM g_goods_provider WHERE ProviderID=26701 AND RecID<>26701",
           "UPDATE g_goods_provider SET LastPurchasePrice=0 WHERE RecID=26701",
           "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=26701"})
    *CreateDbConnection() << undo;
  BasicTools::ResetLoginState();
  CloseDbConnection();
  peer_.reset();
  soci::dti::SetSettings(soci::dti::Settings());
  Settle();
}

// The same user finds the editor where the menu puts it: 采  购 > 采购退货 > 新建退货 opens
// it as a tab inside the main window, with its buttons and lines in view at 1366x768.
TEST_F(DisplayXvfbPurchase, TheMenuOpensThePurchaseReturnEditorAsATab) {
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  qvtest::DevLoginSettings settings;
  settings.target = qvtest::TestDb("quorv");
  settings.account = "demo";
  auto peer = std::make_unique<qvtest::DtiPeer>(qvtest::DevServerOptions(settings));
  ConnectServerDb("dti://" + peer->Parameters("account=demo pass='demo-admin'", "admin"));
  BasicTools::ResetLoginState();
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.UserName = L"admin";
  admin.GroupIds = L"0";  // every menu item allowed
  BasicTools::SetCurrentUser(admin);
  FieldTransform::RegisterTransforms();
  // The tabs of the main window live in panels of this class, so it is registered before the
  // window opens.
  ASSERT_TRUE(RegisterCoolPanelClass());
  // Cleans up in a destructor, because the ASSERTs below leave the case from many places. The main
  // window goes first, while the connection its tabs use is still open.
  struct Restore {
    ~Restore() {
      // the main window ends the program when it goes; the next case's loop must not
      if (CMainWindow* m = CMainWindow::Instance()) win::DestroyWindow(m->hwnd());
      win::MSG msg;
      while (win::PeekMessageW(&msg, nullptr, win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE)) {
      }
      BasicTools::ResetLoginState();
      CloseDbConnection();
      soci::dti::SetSettings(soci::dti::Settings());
    }
  } restore;
  CBaseWindow* opened = OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
  ASSERT_NE(opened, nullptr);
  CMainWindow* main = CMainWindow::Instance();
  ASSERT_TRUE(main);
  const win::HWND mh = main->hwnd();
  Settle();
  const element purchase = main->root().find_first(L"#li_purchase");
  const element returns = main->root().find_first(L"#li_purchasereturn");
  const element item = main->root().find_first(L"#li_m_li_purchasereturn_new");
  // All three entries exist in the page from the start; opening the menu only makes them visible,
  // which is what the waits below look for.
  ASSERT_TRUE(purchase && returns && item);
  ASSERT_TRUE(ClickOn(OnScreen(mh, purchase)));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return returns.is_visible(); }, kWait)) << "采  购 did not open";
  const win::RECT sub = OnScreen(mh, returns);
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((sub.left + sub.right) / 2),
                   std::to_string((sub.top + sub.bottom) / 2)}));
  // A user who finds the pointer not enough clicks the entry.
  if (!qvdisplay::RunUntil([&] { return item.is_visible(); }, 2000)) {
    ASSERT_TRUE(ClickOn(sub));
  }
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return item.is_visible(); }, kWait))
      << "采购退货 did not open; popup state " << returns.find_first(L":root > menu").get_state(htmlayout::STATE_POPUP);
  const win::RECT at = OnScreen(mh, item);
  // Moves sideways along the open entry's own height until it is above or below the item, then
  // straight to the item, and clicks. A direct diagonal could cross neighbouring entries, which
  // would open their menus instead.
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((at.left + at.right) / 2),
                   std::to_string((sub.top + sub.bottom) / 2), "mousemove", "--sync",
                   std::to_string((at.left + at.right) / 2), std::to_string((at.top + at.bottom) / 2), "click", "1"}));
  ASSERT_TRUE(qvdisplay::RunUntil([] { return FindOpenWindow("PurchaseReturnWindow", false) != nullptr; }, kWait))
      << "新建退货 opened nothing";
  // The cast gives null for a window of another kind, and the check after it ends the case before
  // the pointer is used.
  auto* editor = dynamic_cast<CBaseWindow*>(FindOpenWindow("PurchaseReturnWindow", false));
  ASSERT_TRUE(editor);
  // A tab of the main window, not a window of its own.
  EXPECT_EQ(win::GetAncestor(editor->hwnd(), win::GA_ROOT), mh);
  Settle();
  const char* snaps = std::getenv("QV_WORK_SNAPSHOTS");
  if (snaps) {
    qvdisplay::SaveWindowSnapshot(mh, (std::filesystem::path(snaps) / "PurchaseReturnWindow-main.png").wstring());
    qvdisplay::SaveWindowSnapshot(editor->hwnd(),
                                  (std::filesystem::path(snaps) / "PurchaseReturnWindow-tab.png").wstring());
  }
  // Every control lies inside the tab's page, and the page inside the screen.
  win::RECT frame{};
  // The page and the place reserved for it have to coincide before single controls are measured.
  // While the tab is still being moved, a control could seem to be out of view.
  ASSERT_TRUE(TabFrame(main, editor, &frame)) << "the tab does not fill its place on the screen: " << frame.left << ","
                                             << frame.top
                                              << " " << frame.right << "," << frame.bottom;
  EXPECT_TRUE(frame.left >= 0 && frame.top >= 0 && frame.right <= 1366 && frame.bottom <= 768)
      << "the tab's page at " << frame.left << "," << frame.top << " " << frame.right << "," << frame.bottom;
  for (const wchar_t* sel : {L"#add_provider", L"#add_ware", L"#edit_barcode", L"#btn_save", L"#btn_new_items",
                             L"#btn_sel_fit", L"#btn_del_items", L"#btn_import", L"#btn_get_order",
                             L"#btn_get_stockcheckorder", L"#btn_barcode_ps", L"#goods_count"}) {
    // Every control is measured on the screen and compared with the tab's page edge by edge. The
    // message gives both rectangles, so a control pushed out by a few pixels can be told from one
    // that was never laid out.
    win::RECT r{};
    const element e = editor->root().find_first(sel);
    EXPECT_TRUE(e && qvdisplay::RunUntil([&] { return qvdisplay::ElementScreenRect(editor->hwnd(), e, &r) && r.right > r.left; }, kWait))
        << qv::WideToUtf8(sel);
    EXPECT_TRUE(r.left >= frame.left && r.right <= frame.right && r.top >= frame.top && r.bottom <= frame.bottom)
        << qv::WideToUtf8(sel) << " out of view: " << r.left << "," << r.top << " " << r.right << "," << r.bottom
        << " in " << frame.left << "," << frame.top << " " << frame.right << "," << frame.bottom;
  }
  EXPECT_TRUE(g_boxes.said.empty()) << g_boxes.said.front();
  Settle();
}


// From the menu to an undone sending: 退货查询 opens as a tab, a search by number leaves one return,
// and its right-click menu takes the sending back. The database and the list must both show the
// change. The case alters a demo return, so it notes the stock and the newest log rows first and
// restores them however it ends.
TEST_F(DisplayXvfbPurchase, ANewUserFindsAReturnFromTheMenuAndTakesBackItsSending) {
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  qvtest::DevLoginSettings settings;
  settings.target = qvtest::TestDb("quorv");
  settings.account = "demo";
  auto peer = std::make_unique<qvtest::DtiPeer>(qvtest::DevServerOptions(settings));
  ConnectServerDb("dti://" + peer->Parameters("account=demo pass='demo-admin'", "admin"));
  BasicTools::ResetLoginState();
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.UserName = L"admin";
  admin.GroupIds = L"0";
  BasicTools::SetCurrentUser(admin);
  FieldTransform::RegisterTransforms();
  ASSERT_TRUE(RegisterCoolPanelClass());
  const std::string stock = One("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=27101");
  const std::string lastLog = One("SELECT IFNULL(MAX(RecID),0) FROM g_purchasereturn_log");
  const std::string lastOutLog = One("SELECT IFNULL(MAX(RecID),0) FROM g_stockout_log");
  // Runs at the end or after a failed ASSERT. The window goes first so that nothing uses the data
  // while it is restored, and the connection closes last because the statements need it. Errors
  // are caught, since an exception must not leave a destructor.
  struct Restore {
    std::string stock, lastLog, lastOutLog;
    ~Restore() {
      if (CMainWindow* m = CMainWindow::Instance()) win::DestroyWindow(m->hwnd());
      win::MSG msg;
      while (win::PeekMessageW(&msg, nullptr, win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE)) {
      }
      // The demo sending as it was loaded.
      try {
        ExecuteSql("UPDATE g_purchase_return SET bSnd=1, SndDate='2026-12-17 10:00:00', CurStatus=0 WHERE OrderID=27402");
        ExecuteSql("UPDATE g_stock_stockout SET Status=1, bWriteOff=0, WriteOffType=0 WHERE StockoutID=27401");
        ExecuteSql("UPDATE g_money_postagecharge SET CurStatus=0, Summary='采购退货运费' WHERE ChargeID=27401");
        ExecuteSql("UPDATE g_stock_spec SET Stock=" + stock + " WHERE WarehouseID=1 AND SpecID=27101");
        ExecuteSql("DELETE FROM g_purchasereturn_log WHERE RecID>" + lastLog);
        ExecuteSql("DELETE FROM g_stockout_log WHERE RecID>" + lastOutLog);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
      BasicTools::ResetLoginState();
      CloseDbConnection();
      soci::dti::SetSettings(soci::dti::Settings());
    }
  } restore{stock, lastLog, lastOutLog};
  CBaseWindow* opened = OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
  ASSERT_NE(opened, nullptr);
  CMainWindow* main = CMainWindow::Instance();
  ASSERT_TRUE(main);
  const win::HWND mh = main->hwnd();
  Settle();
  const element purchase = main->root().find_first(L"#li_purchase");
  const element returns = main->root().find_first(L"#li_purchasereturn");
  const element item = main->root().find_first(L"#li_m_li_purchasereturn_stock");
  ASSERT_TRUE(purchase && returns && item);
  ASSERT_TRUE(ClickOn(OnScreen(mh, purchase)));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return returns.is_visible(); }, kWait)) << "采  购 did not open";
  const win::RECT sub = OnScreen(mh, returns);
  ASSERT_TRUE(ClickOn(sub));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return item.is_visible(); }, kWait)) << "采购退货 did not open";
  const win::RECT at = OnScreen(mh, item);
  // The same path as in the case before: along the open entry first, then to the item.
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((at.left + at.right) / 2),
                   std::to_string((sub.top + sub.bottom) / 2), "mousemove", "--sync",
                   std::to_string((at.left + at.right) / 2), std::to_string((at.top + at.bottom) / 2), "click", "1"}));
  ASSERT_TRUE(qvdisplay::RunUntil([] { return FindOpenWindow("PurchaseReturnStockWindow", false) != nullptr; }, kWait))
      << "退货查询 opened nothing";
  auto* query = dynamic_cast<CBaseWindow*>(FindOpenWindow("PurchaseReturnStockWindow", false));
  ASSERT_TRUE(query);
  EXPECT_EQ(win::GetAncestor(query->hwnd(), win::GA_ROOT), mh);
  Settle();
  const element list = query->root().find_first(L"#purchase_order_list");
  // The query fills its list by itself on opening, so the demo return is waited for before the
  // search narrows it down.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return static_cast<bool>(list.find_first(L":root > tr[rec_id=\"27402\"]")); }, kWait));
  win::RECT frame{};
  ASSERT_TRUE(TabFrame(main, query, &frame)) << "the tab does not fill its place on the screen: " << frame.left << ","
                                             << frame.top
                                             << " " << frame.right << "," << frame.bottom;
  EXPECT_TRUE(frame.left >= 0 && frame.top >= 0 && frame.right <= 1366 && frame.bottom <= 768);
  for (const wchar_t* sel : {L"#search_cause", L"#search_item", L"#btn_search", L"#btn_search_cancel", L"#set_flag",
                             L"#btn_export_order", L"#btn_export", L"#btn_print", L"#purchase_class",
                             L"#btn_last_page", L"#btn_export_detail"}) {
    win::RECT r{};
    const element e = query->root().find_first(sel);
    EXPECT_TRUE(e && qvdisplay::RunUntil(
                         [&] { return qvdisplay::ElementScreenRect(query->hwnd(), e, &r) && r.right > r.left; }, kWait))
        << qv::WideToUtf8(sel);
    EXPECT_TRUE(r.left >= frame.left && r.right <= frame.right && r.top >= frame.top && r.bottom <= frame.bottom)
        << qv::WideToUtf8(sel) << " out of view: " << r.left << "," << r.top << " " << r.right << "," << r.bottom
        << " in " << frame.left << "," << frame.top << " " << frame.right << "," << frame.bottom;
  }
  // A search by the return number, typed as a user would.
  htmlayout::input::ChooseOption(query->root().find_first(L"#search_cause"), json::value(6));
  Settle();
  ASSERT_TRUE(ClickOn(OnScreen(query->hwnd(), query->root().find_first(L"#search_item"))));
  ASSERT_TRUE(TypeKeys("CT27402"));
  ASSERT_TRUE(ClickOn(OnScreen(query->hwnd(), query->root().find_first(L"#btn_search"))));
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        // The first row has to be the wanted return and the other demo return has to be gone:
        // before the search both may be listed, so finding 27402 alone would prove nothing.
        const element first = list.find_first(L":root > tr[rec_id]");
        return first && first.get_attribute_int(L"rec_id", 0) == 27402 && !list.find_first(L":root > tr[rec_id=\"27401\"]");
      },
      kWait))
      << "the search did not list CT27402 alone";
  // A click, a right click, 撤销发货.
  const element row = list.find_first(L":root > tr[rec_id=\"27402\"]");
  const win::RECT cell = OnScreen(query->hwnd(), row.find_first(L"td[field=OrderNO]"));
  ASSERT_TRUE(ClickOn(cell));
  // The row must be selected before the menu is used, as the menu's command works on the chosen
  // return.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return row.get_state(htmlayout::STATE_CHECKED); }, kWait));
  // Sent without a move, so it lands where the click before left the pointer, on the number cell
  // of the row.
  ASSERT_TRUE(Xdo({"click", "3"}));
  const element undo = query->root().find_first(L"#mnu_cancel_send");
  // Filled by the wait below, which needs the entry to be visible and to have a width; the click
  // then uses this box without asking again.
  win::RECT u{};
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] { return undo.is_visible() && qvdisplay::ElementScreenRect(query->hwnd(), undo, &u) && u.right > u.left; },
      kWait))
      << "the right click opened no menu";
  ASSERT_TRUE(ClickOn(u));
  std::string state;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        // Lets posted work run between the queries; the state is read from the database on each
        // round until status and sent mark are both 0.
        DrainGuiTasks();
        state = One("SELECT CONCAT(CurStatus,'|',bSnd) FROM g_purchase_return WHERE OrderID=27402");
        return state == "0|0";
      },
      kWait))
      << state;
  // The stock-out that belonged to the sending is now cancelled and written off, where the
  // clean-up sets it back to 1 and 0. The freight charge in the next check has likewise moved from
  // status 0 to 2.
  EXPECT_EQ(One("SELECT CONCAT(Status,'|',bWriteOff) FROM g_stock_stockout WHERE StockoutID=27401"), "-1|1");
  EXPECT_EQ(One("SELECT CONCAT(CurStatus) FROM g_money_postagecharge WHERE ChargeID=27401"), "2");
  // The list shows the undone sending.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        // The cell is looked up anew on each round, since a refreshed list may have replaced the
        // row clicked before.
        const element again = list.find_first(L":root > tr[rec_id=\"27402\"] td[field=bSnd]");
        return again && again.text() == L"否";
      },
      kWait));
  Snap(mh, "PurchaseReturnStockWindow-main.png");
  EXPECT_TRUE(g_boxes.said.empty()) << g_boxes.said.front();
  Settle();
}

// 到库验货 as a new user with the pointer and keys: 引用采购单>>, the order found by its
// number in the picker and double-clicked, a barcode typed and Enter, 保存, 继续验货.
TEST_F(DisplayXvfbPurchase, ANewUserChecksAnArrivalByScanning) {
  SignInAsAdmin();
  // The demo keeps these goods blocked; they are opened for the case and blocked again by the
  // restore below.
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID IN (25501, 25502, 25503, 25505)");
  // Puts the order, its lines and the purchase counts back and deletes the arrival the case made.
  // The logs and detail lines go before the arrival, because they are found through it.
  struct Restore {
    ~Restore() {
      // The demo order as it was loaded.
      try {
        for (const char* undo : {
                 "DELETE FROM g_purchase_arrivallog WHERE AOrderID IN (SELECT AOrderID FROM g_purchase_arrivalorder "
                 "WHERE OrderID=25502)",
                 "DELETE FROM g_purchase_arrivalorderdetail WHERE AOrderID IN (SELECT AOrderID FROM "
                 "g_purchase_arrivalorder WHERE OrderID=25502)",
                 "DELETE FROM g_purchase_arrivalorder WHERE OrderID=25502",
                 "DELETE FROM g_purchase_log WHERE OrderID=25502",
                 "UPDATE g_purchase_orderdetail SET OnwayCount=6, GoodsCount=4 WHERE RecID=25504",
                 "UPDATE g_purchase_orderdetail SET OnwayCount=3, GoodsCount=1 WHERE RecID=25506",
                 "UPDATE g_purchase_order SET CurStatus=3 WHERE OrderID=25502",
                 "UPDATE g_goods_goodsspec SET PurchaseCount=11 WHERE SpecID=25501",
                 "UPDATE g_goods_goodsspec SET PurchaseCount=5 WHERE SpecID=25503",
                 "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID IN (25501, 25502, 25503, 25505)"})
          ExecuteSql(undo);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
      BasicTools::ResetLoginState();
      CloseDbConnection();
      soci::dti::SetSettings(soci::dti::Settings());
    }
  } restore;
  const auto snap = [&](win::HWND h, const char* name) { Snap(h, name); };
  int phase = 0;
  pid_t acting = -1;
  htmlayout::CCoolWindow* desk = nullptr;
  htmlayout::CCoolWindow* picker = nullptr;
  std::vector<std::string> failures;
  const auto busy = [&] { return StillActing(acting); };
  // One function for both kinds of click: times is the repeat count, so 2 makes a double click
  // with 60 ms between.
  const auto clickAt = [&](win::HWND h, const element& e, int times = 1) {
    const win::RECT r = OnScreen(h, e);
    acting = XdoLater({"mousemove", "--sync", std::to_string((r.left + r.right) / 2),
                       std::to_string((r.top + r.bottom) / 2), "click", "--repeat", std::to_string(times), "--delay",
                       "60", "1"});
  };
  // Either window may be closed already, so each is checked before it is destroyed, the picker
  // ahead of the desk that opened it.
  const auto fail = [&](const std::string& why) {
    failures.push_back(why);
    if (picker && win::IsWindow(picker->hwnd())) win::DestroyWindow(picker->hwnd());
    if (desk && win::IsWindow(desk->hwnd())) win::DestroyWindow(desk->hwnd());
    return true;
  };
  // The desk's line for a SKU, found anew on each call; it is empty until the picked order's lines
  // have arrived, which phase 5 uses as its test.
  const auto line = [&](int spec) {
    return desk->root().find_first(L"#purchase_detail > tr[data-SpecID=\"" + std::to_wstring(spec) + L"\"]");
  };
  WhileLooping([&] {
    if (busy() || ShownBox()) return false;
    switch (phase) {
      case 0:
        desk = FirstOpenWindow();
        if (!desk || GetWindowRegistryName(desk) != "PurchaseCheckWindow" || !desk->root()) return false;
        Settle();
        snap(desk->hwnd(), "PurchaseCheckWindow-open.png");
        clickAt(desk->hwnd(), desk->root().find_first(L"#btn_get_order"));
        phase = 1;
        return false;
      case 1:
        picker = reinterpret_cast<htmlayout::CCoolWindow*>(
            win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
        if (!picker || GetWindowRegistryName(picker) != "PurchaseOrderSelectWindow" || !picker->root()) return false;
        Settle();
        htmlayout::input::ChooseOption(picker->root().find_first(L"#search_cause"), json::value(6));
        Settle();
        clickAt(picker->hwnd(), picker->root().find_first(L"#search_item"));
        phase = 2;
        return false;
      case 2:
        if (!FocusLanded(picker, L"#search_item")) return fail("the search field did not take the focus");
        acting = XdoLater({"type", "--delay", "40", "CG25502"});
        phase = 3;
        return false;
      case 3:
        clickAt(picker->hwnd(), picker->root().find_first(L"#btn_search"));
        phase = 4;
        return false;
      case 4: {
        const element list = picker->root().find_first(L"#purchase_order_list");
        // One row in all, and it is the wanted order: a search that was ignored would leave more
        // rows, and one that failed would leave none.
        if (!qvdisplay::RunUntil(
                [&] { return list.select_all(L":root > tr[rec_id]").size() == 1 && list.find_first(L":root > tr[rec_id=\"25502\"]"); },
                5000))
          return fail("the search by number did not list CG25502 alone");
        Settle();
        snap(picker->hwnd(), "PurchaseOrderSelectWindow-found.png");
        clickAt(picker->hwnd(), list.find_first(L":root > tr[rec_id=\"25502\"] td[field=OrderNO]"), 2);
        phase = 5;
        return false;
      }
      case 5:
        // The double click closes the picker. Only after that does the desk receive the order's
        // lines, so the phase repeats until the window is gone.
        if (win::IsWindow(picker->hwnd())) return false;
        picker = nullptr;
        if (!qvdisplay::RunUntil([&] { return line(25501) && line(25503); }, 5000))
          return fail("the picked order's lines did not come");
        Settle();
        clickAt(desk->hwnd(), desk->root().find_first(L"#edit_barcode"));
        phase = 6;
        return false;
      case 6:
        if (!FocusLanded(desk, L"#edit_barcode")) return fail("the barcode field did not take the focus");
        acting = XdoLater({"type", "--delay", "40", "6925500000011"});
        phase = 7;
        return false;
      case 7:
        acting = XdoLater({"key", "Return"});
        phase = 8;
        return false;
      case 8: {
        const element count = line(25501).find_first(L"[field=GoodsCount]");
        // One scan counts one piece: the arrival's count reads 1.0000, whatever is still open on
        // the order.
        if (!qvdisplay::RunUntil([&] { return ElementValueText(count, L"") == L"1.0000"; }, 5000))
          return fail("the scan did not count the piece");
        Settle();
        snap(desk->hwnd(), "PurchaseCheckWindow-scanned.png");
        clickAt(desk->hwnd(), desk->root().find_first(L"#btn_save"));
        phase = 9;
        return false;
      }
      case 9:
        if (desk->root().find_first(L"#btn_save").text() != L"继续验货") return false;
        if (!qvdisplay::RunUntil(
                [&] {
                  // The view's button is read by its id in the page and compared with what the
                  // engine already has; a difference is recorded and the case goes on.
                  std::string caption;
                  qvdisplay::RunViewScript(desk->hwnd(), "document.querySelector('#btn_save').textContent", &caption);
                  return caption == "继续验货";
                },
                3000))
          failures.push_back("the view's save button does not read 继续验货");
        Settle();
        snap(desk->hwnd(), "PurchaseCheckWindow-checked.png");
        clickAt(desk->hwnd(), desk->root().find_first(L"#btn_save"));
        phase = 10;
        return false;
      case 10:
        // 继续验货 clears the desk for the next delivery, and 保存 is back on the button when it is
        // ready.
        if (desk->root().find_first(L"#btn_save").text() != L"保存") return false;
        Settle();
        win::DestroyWindow(desk->hwnd());
        phase = 11;
        return true;
    }
    return true;
  });
  RunWindowModalByName("PurchaseCheckWindow", nullptr, nullptr, nullptr);
  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_EQ(phase, 11);
  EXPECT_EQ(g_boxes.said, std::vector<std::string>{"操作成功"});
  // The order line was loaded with 6 on the way and 4 received; the one checked piece moves over,
  // which gives 5 and 5.
  EXPECT_EQ(One("SELECT CONCAT(CAST(OnwayCount AS SIGNED), '|', CAST(GoodsCount AS SIGNED)) FROM "
                "g_purchase_orderdetail WHERE RecID=25504"),
            "5|5");
  // The save made exactly one arrival for the order, with status 0.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_arrivalorder WHERE OrderID=25502 AND CurStatus=0"), "1");
  Settle();
}
