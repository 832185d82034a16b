// Every registered window on a real screen: a private X server of a common laptop size
// with a window manager, the private MariaDB with the demo data, logged in as admin.
// Each window that opens without its caller's parameters is opened, given time for its
// data, photographed into build/gallery/<name>.png and checked on the view's own
// geometry (measured in the web view, not taken from the engine). Runs only when asked
// (QV_XVFB_TEST=1, its own ctest entry), since the toolkit starts once per process.
#include <gtest/gtest.h>
#include <soci/soci.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "db/decimal.h"
#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/core/message_loop.h"
#include "app/core/thread_timers.h"
#include "app/entry/quorv_entry.h"
#include "app/entry/startup_steps.h"
#include "app/framework/base_window.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/localconfig/local_config.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/checklists/check_lists.h"
#include "widgets/list_rows/list_rows.h"
#include "db/sql/thread_session.h"
#include "services/list_import/import_excel.h"
#include "support/transfer_demo.h"
#include "support/transfer_editor_demo.h"
#include "support/transfer_query_demo.h"
#include "aftersales/sellback_worklists_demo.h"
#include "platform/htmlayout/input.h"
#include "platform/base/textconv.h"
#include "platform/display/display.h"
#include "platform/display/gtk_internal.h"
#include "platform/htmlayout/controls.h"
#include "platform/win/dialogs.h"
#include "platform/win/headless.h"
#include "platform/win/printer.h"
#include "platform/win/waiter.h"
#include "app/base/cool_panel.h"
#include "support/stand_in_windows.h"
#include "services/basic_tools/current_user.h"
#include "services/bill_printer/waybill_params.h"
#include "services/bill_printer/document_print.h"
#include "services/bill_template/bill_template.h"
#include "services/goods_utils/picker_params.h"
#include "shell/main/main_window.h"
#include "support/dti_dev_login.h"
#include "support/dti_peer.h"
#include "support/dti_test_keys.h"
#include "support/print_fixture.h"
#include "support/when_window_opens.h"
#include "support/test_paths.h"
#include "support/xvfb_server.h"

// Last: the X headers define short macro names.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

using htmlayout::dom::element;

namespace {

constexpr int kWait = 30000;

// Windows that cannot be opened alone, with why: each is opened by its caller with the
// block, the record or the state it shows, and tells a missing one in a box or closes.
const std::map<std::string, const char*> kOpenedByCallers = {
    {"SellbackStockInDetailWindow", "opened with a return (退换单ID小于0，异常! without one; checked in its own case)"},
    {"SellbackStockInOPWindow", "opened by the stock-in list with its return (退换单ID异常! without one; checked in its own case)"},
    {"RepairHandleOpWindow", "opened by the repair handling desk with the address of its order id (checked in its own case)"},
    {"PurchaseAOrderWindow", "opened by the arrival openers with its arrival (请选择到库单 without one)"},
    {"MoneyCommonDetailWindow", "opened by the money lists' openers with a filter value and a callback"},
    {"MoneyPostageDetailWindow", "opened by the money lists' openers with a settlement bill"},
    {"RepairStockinOpWindow", "opened by the repair stock-in desk with its order (checked in its own case)"},
    {"RepairStockoutOpWindow", "opened by the repair ship-back desk with the address of its order id (checked in its own case)"},
    {"BaseSettingWindow", "a settings page of its caller's block (无效的传入参数！)"},
    {"OtherConfigWindow", "a settings page of its caller's block (无效的传入参数！)"},
    {"ProviderWindow", "opened with the goods' provider block (无效的传入参数！)"},
    {"CBillFieldMapWindow", "opened by a designer with the fields to map (无效的传入参数!)"},
    {"FieldMapWindow", "opened by an import with the fields to map (加载对应字段失败)"},
    {"ClientUpdateWindow", "opened by the login with an update address and version"},
    {"PrintSalesBillWindow", "opened by the counter sale and the order query with the address of an order id"},
    {"CommonTreeSelectorWindow", "opened with the tree to choose from (无效的传入参数！)"},
    {"DateTimeSelectorWindow", "opened with the value to edit (无效的界面交互!)"},
    {"EstimateGrossProfitWindow", "opened with an order (该订单不存在)"},
    {"ExpressOneHundredWindow", "opened with an order's courier (未找到所使用的物流信息)"},
    {"LogisticTraceOuterWindow", "opened with an order's courier (物流公司不存在)"},
    {"ExpandEditDisplayWindow", "opened by a remark cell with its text"},
    {"TabHeaderConfig", "opened by a list's header menu with the list's columns"},
    {"GoodsFitSelectWindow", "a picker opened with its parameter block (无效的参数传递!)"},
    {"ClassBrandSelectWindow", "a picker opened with its parameter block (无效的参数传递!)"},
    {"GoodsSelectWindow", "a picker opened with its parameter block (无效的参数传递!)"},
    {"GoodsSpecInfoSelectWindow", "a picker opened with its parameter block (无效的界面参数传递)"},
    {"GoodsSpecMultipleSelectWindow", "a picker opened with its parameter block (无效的界面参数传递)"},
    {"WarehouseSpecSelectWindow", "a picker opened with its parameter block (无效的界面参数传递)"},
    {"StockinDetailWindow", "opened with a stock-in id (参数错误)"},
    {"PurchaseOrderSelectBatchWindow", "opened by the batch arrival check with its provider (closes without one)"},
    {"PurchaseMergeWindow", "opened by the review desk with the orders to merge (合并的采购单不能小于2个! without two)"},
    {"SellbackCleaningOPWindow", "opened by the settlement list with its return (错误的界面交互 without one)"},
    {"StockoutDetailWindow", "opened with a stock-out id (参数错误)"},
    {"StockInOutDetailWindow", "opened by the stock windows with a SKU's map (无效的界面交互)"},
    {"SpecStockinDetailWindow", "opened by the reports with a SKU's block (参数有误)"},
    {"SpecStockoutDetailWindow", "opened by the reports with a SKU's block (参数有误)"},
    {"SystemAnnouncementWindow", "opened by the main window with announcements to show; closes without"},
    {"TradeAdvancedSearchWindow", "opened by the print centre with the condition to edit (界面交互失败)"},
    {"TradeCancelReasonWindow", "opened with the orders to cancel (无效的传入参数)"},
    {"TradeChangeGoodsWindow", "opened with the order's goods line (无效的界面交互)"},
    {"TradeCommonGoodsWindow", "opened with the orders to change (无效的传入参数!)"},
    {"TradeSplitGoodsWindow", "opened with the order to split (无效的传入参数!)"},
    {"TradeQhAddUcode", "a picker opened by the code label desk with its code list (无效的界面参数传递)"},
    {"ApiDownloadResultWindow", "opened by the goods match window for the chosen shop (参数有误)"},
    {"BarcodePrintFromOrderWindow", "opened by the barcode labels with the list to fill (无效的参数传递!)"},
    {"SNcodePrintFindWindow", "opened by the SN labels with the list to fill (无效的参数传递!)"},
    {"TransferDetailWindow", "opened with a transfer id (参数错误)"},
    {"ServicesCaseDetailWindow", "opened with a case's {CaseID, bView} (无效的界面交互 without one; checked in its own case)"},
    {"AppendHandleWindow", "opened by the case windows with the text to fill (无效的界面交互 without one)"},
    {"PurchaseAbortReasonWindow", "opened by the purchase abort with its title and lists (无效的传入参数)"},
    {"StockDuringdetailWindow", "opened by the per-warehouse stock with a SKU's period (无效的界面交互参数)"},
    {"TradeDrawBackWindow", "opened by the order query with the orders to compensate (无效的界面交互,请重新打开界面!)"},
    {"SellbackCheckDetailWindow", "opened by the return review list with its return (checked in its own case)"},
    {"SellbackCheckGoodsDetailWindow", "opened by the return review list with a goods line (checked in its own case)"},
    {"TradeHgSpecBindWindow", "opened by the filings list with the address of a filing id (无效的关联ID without one)"},
    {"TradeHgCustomerSelectWindow", "opened by SelectHgCustomer with its site map (无效的传入参数! without one)"},
};

// Windows that still break a rule, with the rule: reported on every run, and the
// case fails once one keeps it (take it off here) or breaks another.
const std::map<std::string, const char*> kStillBroken = {};

// Windows the test program's own cases register (stand-ins and test pages served by
// those cases): no window of the program.
const std::set<std::string> kTestWindows = {"GalleryTall", "BrokenWindow", "DisplayChild", "DisplayChoice", "DisplayDrag",  "DisplayFilled", "DisplayList",
                                            "DisplayMain",  "DisplayMenu",  "DisplayPanel", "QvHostWindow",
                                            "QvListWindow", "QvSampleWindow", "QvTabWindow", "ShapedWindow"};

// A box a window shows while it opens is answered as a user who closes it would, and
// noted: a window that cannot show itself without a box fails.
class NotingResponder : public win::Responder {
 public:
  int OnMessageBox(const win::MessageBoxRequest& r) override {
    boxes.push_back(r.text);
    if (!answers.empty()) {
      const int a = answers.front();
      answers.erase(answers.begin());
      return a;
    }
    return win::DeclineAnswer(r.type);
  }
  bool OnFileDialog(const win::FileDialogRequest&, std::wstring*) override { return false; }
  std::vector<std::wstring> boxes;
  std::vector<int> answers;  // given to the next boxes in turn, as a user would answer them
};

qvtest::XvfbServer g_x;

// A framed window sized for a large desktop, with its action bar at the bottom.
class CGalleryTallWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{
        "GalleryTall", "CGalleryTallWindow", L"gallery/tall.html", L"大窗口", 1600, 1000, 0x90C80000, 0x90C80000, 0};
    return r;
  }
};
QV_REGISTER_WINDOW(CGalleryTallWindow);

const char* kTallPage = R"(<html><head><style>
html { height: 100%; flow: vertical; } body { margin: 0; height: *; flow: vertical; }
#form { height: *; overflow: auto; } #form div { height: 40px; }
</style></head><body><div id="form"><div>1</div><div>2</div><div>3</div><div>4</div><div>5</div><div>6</div>
<div>7</div><div>8</div><div>9</div><div>10</div><div>11</div><div>12</div><div>13</div><div>14</div><div>15</div>
<div>16</div><div>17</div><div>18</div><div>19</div><div>20</div><div>21</div><div>22</div></div>
<div id="bar"><button id="save">保存</button></div></body></html>)";

// The checks, run in the view: every rule the window breaks, as {rule, what}.
const char* kRulesScript = R"JS((function () {
const out = [];
const vw = window.innerWidth, vh = window.innerHeight;
const add = (rule, el, more) => { if (out.length < 40) out.push({rule: rule, at: name(el) + (more ? ' ' + more : '')}); };
function name(el) {
  if (!el || !el.tagName) return '';
  let s = el.tagName.toLowerCase();
  if (el.id) return s + '#' + el.id;
  for (const a of ['field', 'hf', 'panel', 'name', 'class'])
    if (el.getAttribute(a)) return s + '[' + a + '=' + el.getAttribute(a) + ']' + (el.parentElement && el.parentElement.id ? ' in #' + el.parentElement.id : '');
  return s + (el.parentElement ? ' in ' + name(el.parentElement) : '');
}
function shown(el) {
  const r = el.getBoundingClientRect();
  if (r.width < 1 || r.height < 1) return null;
  if (getComputedStyle(el).visibility === 'hidden') return null;
  return r;
}
function lineHeight(cs) {
  const lh = parseFloat(cs.lineHeight);
  return isNaN(lh) ? parseFloat(cs.fontSize) * 1.45 : lh;
}
// The part of the element its scrolling or clipping ancestors let show, in the viewport.
function visiblePart(el) {
  const r = el.getBoundingClientRect();
  let l = r.left, t = r.top, rt = r.right, b = r.bottom, scrolled = false;
  for (let p = el.parentElement; p && p !== document.body && p !== document.documentElement; p = p.parentElement) {
    const cs = getComputedStyle(p);
    if (cs.overflowX === 'visible' && cs.overflowY === 'visible') continue;
    const q = p.getBoundingClientRect();
    l = Math.max(l, q.left); t = Math.max(t, q.top); rt = Math.min(rt, q.right); b = Math.min(b, q.bottom);
    if (p.scrollHeight > p.clientHeight + 1 || p.scrollWidth > p.clientWidth + 1) scrolled = true;
  }
  return {l: Math.max(l, 0), t: Math.max(t, 0), r: Math.min(rt, vw), b: Math.min(b, vh), scrolled: scrolled};
}
function inPopup(el) { return !!el.closest('menu,popup,[data-s-popup]'); }

// no cell's text draws outside its cell
let cells = 0;
for (const table of document.querySelectorAll('table')) {
  let rows = 0;
  for (const tr of table.rows || []) {
    if (++rows > 40) break;
    for (const c of tr.cells) {
      if (++cells > 4000) break;
      const r = shown(c);
      if (!r) continue;
      const cs = getComputedStyle(c);
      if (c.scrollWidth > c.clientWidth + 2 && cs.overflowX === 'visible')
        add('cell text outside its cell', c, JSON.stringify((c.textContent || '').trim().slice(0, 20)));
      else if (c.scrollHeight > c.clientHeight + 2 && cs.overflowY === 'visible')
        add('cell text outside its cell', c, JSON.stringify((c.textContent || '').trim().slice(0, 20)) + ' (below)');
    }
  }
}
// no two sibling boxes overlap except where the page positions them
let parents = 0;
for (const p of document.querySelectorAll('body, body *')) {
  if (p.children.length < 2 || ++parents > 3000) continue;
  if (p.tagName === 'SELECT' || p.tagName === 'TR' || inPopup(p) || !shown(p)) continue;
  const kids = [];
  for (const k of p.children) {
    const cs = getComputedStyle(k);
    if (cs.display === 'inline' || cs.display === 'none' || cs.display === 'contents') continue;
    if (cs.position === 'absolute' || cs.position === 'fixed' || cs.position === 'sticky') continue;
    if (cs.position === 'relative' && ((parseFloat(cs.top) || 0) || (parseFloat(cs.left) || 0))) continue;
    if (cs.float !== 'none' || parseFloat(cs.marginLeft) < 0 || parseFloat(cs.marginTop) < 0) continue;
    const r = shown(k);
    if (r) kids.push([k, r]);
    if (kids.length > 60) break;
  }
  for (let i = 0; i < kids.length; i++)
    for (let j = i + 1; j < kids.length && j < i + 8; j++) {
      const a = kids[i][1], b = kids[j][1];
      const w = Math.min(a.right, b.right) - Math.max(a.left, b.left), h = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
      if (w > 2 && h > 2) add('sibling boxes overlap', kids[i][0], 'and ' + name(kids[j][0]));
    }
}
// a list window shows at least 10 rows; a header cell is at most two lines high
let main = null, mainArea = 0;
for (const t of document.querySelectorAll('table.listview')) {
  const r = shown(t);
  if (!r) continue;
  const v = visiblePart(t);
  const area = Math.max(0, v.r - v.l) * Math.max(0, v.b - v.t);
  if (area > mainArea) { main = t; mainArea = area; }
  const head = t.querySelector(':scope > tr.header') || t.querySelector(':scope > tr');
  if (head && head.querySelector(':scope > th'))
    for (const c of head.children) {
      const cr = shown(c);
      if (!cr) continue;
      const cs = getComputedStyle(c);
      const inner = c.clientHeight - parseFloat(cs.paddingTop) - parseFloat(cs.paddingBottom);
      if (inner > lineHeight(cs) * 2 + 3) add('header cell more than two lines', c, Math.round(inner / lineHeight(cs)) + ' lines');
    }
}
const stats = {vw: vw, vh: vh, scrollH: document.documentElement.scrollHeight};
if (main && mainArea > vw * vh * 0.1) {
  const v = visiblePart(main);
  // the fixed rows (heading, filters) stand above the rows that scroll
  const fixed = Math.max(1, +main.getAttribute('fixedrows') || 1);
  let headH = 0, rowH = 0, i = 0;
  for (const tr of main.querySelectorAll(':scope > tr:not([data-rw-space])')) {
    const h = tr.getBoundingClientRect().height;
    if (i++ < fixed) headH += h;
    else if (h >= 8) { rowH = h; break; }
  }
  if (!rowH) rowH = 22;
  const rows = Math.floor((v.b - v.t - headH) / rowH + 0.05);
  stats.listRows = rows;
  if (rows < 10) add('list shows fewer than 10 rows', main, rows + ' rows of ' + Math.round(rowH) + ' px');
}
// a closed drop-down is at most one and a half lines high
for (const s of document.querySelectorAll('select')) {
  if (s.multiple || s.size > 1) continue;
  const r = shown(s);
  if (!r) continue;
  const cs = getComputedStyle(s);
  if (r.height > lineHeight(cs) * 1.5 + 10) add('closed drop-down higher than 1.5 lines', s, Math.round(r.height) + ' px');
}
// the buttons of the action bar are inside the visible window (inner panels may scroll)
for (const b of document.querySelectorAll('button, input[type=button], input[type=submit]')) {
  if (inPopup(b) || !shown(b)) continue;
  const v = visiblePart(b);
  if (v.scrolled) continue;
  if (v.r > vw + 1 || v.b > vh + 1 || v.r <= v.l || v.b <= v.t)
    add('button outside the visible window', b, JSON.stringify((b.textContent || '').trim().slice(0, 12)));
}
// a checkable list's check box stays clear of the first column's text
for (const t of document.querySelectorAll('table.listview[checkable]')) {
  let rows = 0;
  for (const tr of t.querySelectorAll(':scope > tr')) {
    if (++rows > 12) break;
    const c = tr.firstElementChild;
    if (!c || !shown(c) || !(c.textContent || '').trim()) continue;
    const range = document.createRange();
    range.selectNodeContents(c);
    const r = range.getBoundingClientRect();
    if (r.width > 0 && r.left < c.getBoundingClientRect().left + 15) { add('check box over the first column', c); break; }
  }
}
// under the window manager's title the page draws no title of its own
if (document.documentElement.hasAttribute('data-qv-framed'))
  for (const t of document.querySelectorAll('.sys_caption .sys_title'))
    if (shown(t)) add('page caption beside the frame title', t);
// a tab strip's tabs share one line, and only the selected panel shows
for (const strip of document.querySelectorAll('[data-qv-strip]')) {
  let top = null;
  for (const tab of strip.querySelectorAll(':scope > [data-qv-tab]')) {
    const r = shown(tab);
    if (!r) continue;
    if (top === null) top = r.top;
    else if (Math.abs(r.top - top) > 3) { add('tabs on more than one line', strip); break; }
  }
}
for (const tabs of document.querySelectorAll('[data-qv-tabs]')) {
  let n = 0;
  for (const panel of tabs.querySelectorAll('[data-qv-panel]'))
    if (panel.closest('[data-qv-tabs]') === tabs && shown(panel)) ++n;
  if (n > 1) add('more than one tab panel shown', tabs, n + ' panels');
}
return JSON.stringify({broken: out, stats: stats});
})())JS";

struct Outcome {
  std::string name;
  std::vector<std::string> broken;  // "rule: where"
};

class WindowGallery : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("QV_XVFB_TEST")) return;
    setenv("GSETTINGS_BACKEND", "memory", 1);  // no session bus on the private server
    // the private database the server cases share; started here when run alone
    const std::string status = "bash " QV_SOURCE_DIR "/scripts/devdb.sh status " QV_GALLERY_DEVDB " >/dev/null";
    if (std::system(status.c_str()) != 0) {
      const std::string start =
          "bash " QV_SOURCE_DIR "/tests/server/devdb_fixture.sh start " QV_GALLERY_DEVDB " >/dev/null";
      if (std::system(start.c_str()) != 0) return;
      startedDb_ = true;
    }
    g_x.SetScreen("1366x768x24");
    if (!g_x.Start() || !qvdisplay::Start(qvdisplay::Choice::Display)) return;
    started_ = true;
  }
  static void TearDownTestSuite() {
    qvdisplay::Stop();
    g_x.Stop();
    if (startedDb_)
      (void)!std::system("bash " QV_SOURCE_DIR "/tests/server/devdb_fixture.sh stop " QV_GALLERY_DEVDB " >/dev/null");
  }

  void SetUp() override {
    if (!std::getenv("QV_XVFB_TEST")) GTEST_SKIP() << "real windows run in their own test entry";
    ASSERT_TRUE(started_) << "the database, Xvfb or the display back-end did not start";
    SetUiThreadId(win::GetCurrentThreadId());
    win::SetTaskDrain(&DrainGuiTasks);
    LoadSqlCatalog();
    RegisterDbBackends();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    qvtest::DevLoginSettings settings;
    settings.target = qvtest::MariadbTarget::FromDevDb(QV_GALLERY_DEVDB, "quorv");
    settings.account = "demo";
    peer_ = std::make_unique<qvtest::DtiPeer>(qvtest::DevServerOptions(settings));
    ConnectServerDb("dti://" + peer_->Parameters("account=demo pass='demo-admin'", "admin"));
    CurrentUserRecord admin;
    admin.UID = 1;
    admin.UserName = L"admin";
    BasicTools::SetCurrentUser(admin);
    OpenLocalConfigDb("sqlite3://db=" + (config_.path() / "config.qvx").string());
    htmlayout::ClearMasterCSS();
    ASSERT_TRUE(AppendMasterStyleSheets());
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    AddResourceLoader(new CBarcodeResLoader());
    InitThreadTimers();
    static bool once = false;  // registrations made once per process
    if (!once) {
      qv::RunStartupSteps();
      ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
    }
    once = true;
    previous_ = win::SetResponder(&boxes_);
  }
  void TearDown() override {
    if (!started_ || !std::getenv("QV_XVFB_TEST")) return;
    CloseAll();
    win::SetResponder(previous_);
    ReleaseThreadTimers();
    CloseDbConnection();
    peer_.reset();
    BasicTools::ResetLoginState();
    CloseLocalConfigDb();
    htmlayout::ClearMasterCSS();
    soci::dti::SetSettings(soci::dti::Settings());
  }

  static void CloseAll() {
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) win::DestroyWindow(w->hwnd());
    DrainGuiTasks();
    qvview::Pump();
    qvdisplay::Flush();
    // a main window that closes ends the program's loop; the next window is no program's end
    win::MSG m;
    while (win::PeekMessageW(&m, nullptr, win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE)) {
    }
  }

  // The main window's tab of a menu item, once it has shown its data; a failure names it.
  static CBaseWindow* OpenTabWithData(CMainWindow* main, const wchar_t* id, const char* name) {
    const element item = main->root().find_first(id);
    EXPECT_TRUE(item) << name;
    if (!item || !main->OpenMenuItem(item)) return nullptr;
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          CBaseWindow* t = main->ActiveTabWindow();
          return t && GetWindowRegistryName(t) == name;
        },
        kWait))
        << name;
    CBaseWindow* t = main->ActiveTabWindow();
    if (!t || GetWindowRegistryName(t) != name) return nullptr;
    WaitForData(t->hwnd(), t->root());
    return t;
  }

  // The window's reads are answered and the view has shown them: the view has painted
  // nothing new for a while (bounded; nothing here asserts on time).
  static void WaitForData(win::HWND h, const element& root) {
    using clock = std::chrono::steady_clock;
    // first the view shows the page at all (a new view's process starts slowly)
    qvdisplay::RunUntil(
        [&] {
          std::string shown;
          return !win::IsWindow(h) || !root ||
                 (qvdisplay::RunViewScript(h, "document.body&&document.body.childElementCount>0?'1':''", &shown) &&
                  shown == "1");
        },
        kWait);
    unsigned long frames = qvdisplay::PaintedFrames();
    auto quiet = clock::now();
    qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          qvview::Pump();
          if (qvdisplay::PaintedFrames() != frames) {
            frames = qvdisplay::PaintedFrames();
            quiet = clock::now();
          }
          return clock::now() - quiet > std::chrono::milliseconds(500);
        },
        10000);
    qvdisplay::Flush(true);
  }

  // Opens the window alone, photographs it and checks it; empty `broken` when it
  // keeps every rule.
  Outcome Check(const std::string& name) {
    Outcome o{name, {}};
    boxes_.boxes.clear();
    CBaseWindow* w = OpenWindowByName(nullptr, nullptr, name.c_str(), nullptr, true, nullptr);
    if (!w) {
      o.broken.push_back("does not open" +
                         (boxes_.boxes.empty() ? std::string() : ": " + qv::WideToUtf8(boxes_.boxes.front())));
      CloseAll();
      return o;
    }
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    if (!win::IsWindow(h)) {
      o.broken.push_back("closed itself" +
                         (boxes_.boxes.empty() ? std::string() : ": " + qv::WideToUtf8(boxes_.boxes.front())));
      CloseAll();
      return o;
    }
    for (const std::wstring& b : boxes_.boxes) o.broken.push_back("shows a box while opening: " + qv::WideToUtf8(b));
    std::filesystem::create_directories(Folder());
    // (a window the window manager maps late has nothing to photograph before)
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] { return qvdisplay::SaveWindowSnapshot(h, (Folder() / (name + ".png")).wstring()); }, kWait))
        << name;
    // the window fits the screen's work area
    win::RECT rc{};
    win::GetWindowRect(h, &rc);
    const win::RECT work = win::GetDisplayConfig().workArea;
    if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
      o.broken.push_back("window larger than the work area: " + std::to_string(rc.right - rc.left) + "x" +
                         std::to_string(rc.bottom - rc.top) + " at " + std::to_string(rc.left) + "," +
                         std::to_string(rc.top));
    for (std::string& b : ViewRules(h, name)) o.broken.push_back(std::move(b));
    CloseAll();
    return o;
  }

  // The rules the window's view breaks, measured in the view.
  static std::vector<std::string> ViewRules(win::HWND h, const std::string& name, nlohmann::json* stats = nullptr) {
    std::vector<std::string> broken;
    std::string text;
    if (const char* js = std::getenv("QV_GALLERY_PROBE")) {  // a developer's question to the view
      qvdisplay::RunViewScript(h, js, &text);
      std::fprintf(stderr, "gallery: %s probe %s\n", name.c_str(), text.c_str());
    }
    if (!qvdisplay::RunViewScript(h, kRulesScript, &text)) return {"its view does not answer"};
    const auto r = nlohmann::json::parse(text, nullptr, false);
    if (!r.is_object()) return {"its view answers no measures: " + text.substr(0, 80)};
    for (const auto& b : r["broken"]) broken.push_back(b.value("rule", "") + ": " + b.value("at", ""));
    std::fprintf(stderr, "gallery: %s %s\n", name.c_str(), r["stats"].dump().c_str());
    if (stats) *stats = r["stats"];
    return broken;
  }

  static std::filesystem::path Folder() { return std::filesystem::path(QV_BINARY_DIR) / "gallery"; }

  static inline bool started_ = false, startedDb_ = false;
  std::unique_ptr<qvtest::DtiPeer> peer_;
  qvtest::TempDir config_, pages_;
  NotingResponder boxes_;
  win::Responder* previous_ = nullptr;
};

TEST_F(WindowGallery, EveryWindowIsReadableAndWorkableAtLaptopSize) {
  const win::RECT work = win::GetDisplayConfig().workArea;
  ASSERT_LE(work.right - work.left, 1366);
  ASSERT_LE(work.bottom - work.top, 768);
  std::vector<std::string> only;
  if (const char* o = std::getenv("QV_GALLERY_ONLY"))  // a developer's look at a few
    for (std::string s = o; !s.empty();) {
      const size_t c = s.find(',');
      only.push_back(s.substr(0, c));
      s = c == std::string::npos ? "" : s.substr(c + 1);
    }
  int checked = 0;
  for (const std::string& name : RegisteredWindowNames()) {
    if (kOpenedByCallers.count(name) || kTestWindows.count(name)) continue;
    if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
    const Outcome o = Check(name);
    ++checked;
    auto known = kStillBroken.find(name);
    if (known == kStillBroken.end()) {
      for (const std::string& b : o.broken) ADD_FAILURE() << name << ": " << b;
      continue;
    }
    bool still = false;
    for (const std::string& b : o.broken) {
      std::fprintf(stderr, "gallery: %s still breaks: %s\n", name.c_str(), b.c_str());
      still = still || b.rfind(known->second, 0) == 0;
    }
    EXPECT_TRUE(still) << name << " keeps \"" << known->second << "\" now: take it off the list";
  }
  EXPECT_GT(checked, 0);
  for (const auto& [name, why] : kOpenedByCallers) {
    EXPECT_TRUE(IsWindowRegistered(name.c_str())) << name << " is listed as opened by callers but not registered";
    std::fprintf(stderr, "gallery: %s not opened alone: %s\n", name.c_str(), why);
  }
}

// The X windows mapped over the screen by themselves: menus and drop-down popups.
std::set<Window> PopupWindows() {
  std::set<Window> out;
  Display* dpy = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  Window root = DefaultRootWindow(dpy), parent = 0, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, root, &root, &parent, &kids, &n)) return out;
  for (unsigned i = 0; i < n; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(dpy, kids[i], &a) && a.map_state == IsViewable && a.override_redirect) out.insert(kids[i]);
  }
  if (kids) XFree(kids);
  return out;
}

bool Xdo(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  const pid_t pid = qvtest::SpawnProgram(args);
  if (pid < 0) return false;
  int status = -1;
  if (!qvdisplay::RunUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, kWait)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(WindowGallery, ReviewDeskSearchKindOpensOnClickAndPicksByOrderNumber) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "TradeCheckWindow", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const element kind = w->root().find_first(L"#sel_search_type");
  const element byNumber = w->root().find_first(L"#sel_search_type option[value=\"1\"]");
  ASSERT_TRUE(kind && byNumber);
  ASSERT_FALSE(byNumber.get_state(htmlayout::STATE_CHECKED));
  win::RECT at{};
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return qvdisplay::ElementScreenRect(h, kind, &at) && at.right > at.left; }, kWait));
  // closed, it is one line: a list box here would be picked from at the first click
  EXPECT_LT(at.bottom - at.top, 36);
  const std::set<Window> before = PopupWindows();
  ASSERT_TRUE(Xdo({"mousemove", std::to_string((at.left + at.right) / 2), std::to_string((at.top + at.bottom) / 2)}));
  ASSERT_TRUE(Xdo({"click", "1"}));
  Window popup = 0;
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        for (Window x : PopupWindows())
          if (!before.count(x)) popup = x;
        return popup != 0;
      },
      kWait))
      << "the click opened no list of search kinds";
  // the open list starts at the chosen kind; the next one down is 按订单编号查询
  ASSERT_TRUE(Xdo({"key", "Down"}));
  ASSERT_TRUE(Xdo({"key", "Return"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return byNumber.get_state(htmlayout::STATE_CHECKED); }, kWait));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return PopupWindows().size() == before.size(); }, kWait));
  win::DestroyWindow(h);
}

// As the program opens it: a tab of the maximized main window (its menu's 订单审核, F2).
TEST_F(WindowGallery, TheReviewDeskAsATabOfTheMainWindowKeepsTheRules) {
  ASSERT_TRUE(RegisterCoolPanelClass());  // the program registers it at start-up
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  ASSERT_TRUE(CMainWindow::OpenTab("TradeCheckWindow", main, L"TradeCheckWindow", L"订单审核"));
  CBaseWindow* desk = main->ActiveTabWindow();
  ASSERT_NE(desk, nullptr);
  const win::HWND h = desk->hwnd();
  WaitForData(h, desk->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeCheckWindow-in-main.png").wstring()));
  nlohmann::json stats;
  for (const std::string& b : ViewRules(h, "TradeCheckWindow in main", &stats)) ADD_FAILURE() << b;
  EXPECT_GE(stats.value("listRows", 0), 10);
  EXPECT_GE(stats.value("vw", 0), 1000) << "the tab has the main window's width";
  CloseAll();
}

// 库 存 > 货品出入库 > 货品入库 opens the stock-in editor as a tab; a scanned SKU shows
// as a line on screen, within the rules, and the save stores the document.
TEST_F(WindowGallery, TheStockInEditorFromTheStockMenuScansAndSaves) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_stock #li_stockio #li_m_stockin");
  ASSERT_TRUE(item);
  for (const char* path : {"#li_stock", "#li_stockio"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  CBaseWindow* editor = main->ActiveTabWindow();
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(GetWindowRegistryName(editor), "StockInWindow");
  const win::HWND h = editor->hwnd();
  WaitForData(h, editor->root());
  const std::string last = [&] {
    std::string out = "0";
    ForEachServerRow("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin", [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  }();
  EXPECT_TRUE(htmlayout::input::ChooseOption(editor->root().find_first(L"#sel_warehouselist"), json::value(41002)));
  const element edit = editor->root().find_first(L"#edt_barcode");
  edit.set_focus();
  htmlayout::input::TypeText(edit, L"6900001000001");
  htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
  qvview::Pump();
  WaitForData(h, editor->root());
  std::string shown;
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#spec_list > tr').length)", &shown) &&
               shown == "2";
      },
      kWait))
      << "rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockInWindow-scanned.png").wstring()));
  for (const std::string& b : ViewRules(h, "StockInWindow scanned")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(editor->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  std::vector<std::string> stored;
  ForEachServerRow(
      "SELECT CONCAT(d.SpecID, '|', CAST(d.GoodsCount AS CHAR), '|', d.PositionsID) FROM g_stock_stockin s JOIN "
      "g_stock_stockindetail d ON d.StockinID=s.StockinID WHERE s.StockinID>" + last,
      [&](const soci::row& r) {
        stored.push_back(db::CellText(r, 0));
        return true;
      });
  EXPECT_EQ(stored, std::vector<std::string>{"1|1.0000|-41002"});
  ExecuteSql("DELETE FROM g_stockin_log WHERE StockID>" + last);
  ExecuteSql("DELETE FROM g_stock_stockindetail WHERE StockinID>" + last);
  ExecuteSql("DELETE FROM g_stock_stockin WHERE StockinID>" + last);
  CloseAll();
}

// The arrival order editor over the main window, as the arrival openers run it: a demo
// arrival awaiting review within the rules, a count changed and saved.
TEST_F(WindowGallery, TheArrivalEditorOverTheMainWindowKeepsTheRulesAndSaves) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  json::value params = json::value::make_map();
  params.set_item("type", json::value(L"mod"));
  params.set_item("order_id", json::value(26101));
  params.set_item("use_sn", json::value(0));
  std::vector<std::string> broken;
  std::vector<std::wstring> saved;
  bool seen = false;
  boxes_.boxes.clear();
  PostGuiTask([&] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!w || GetWindowRegistryName(w) != "PurchaseAOrderWindow") return;
    seen = true;
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    win::RECT rc{};
    win::GetWindowRect(h, &rc);
    const win::RECT work = win::GetDisplayConfig().workArea;
    if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
      broken.push_back("window larger than the work area");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PurchaseAOrderWindow-26101.png").wstring()));
    for (std::string& b : ViewRules(h, "PurchaseAOrderWindow 26101")) broken.push_back(std::move(b));
    element count;
    for (const element& row : w->root().find_first(L"#purchase_detail").select_all(L"tr"))
      if (row.get_attribute_int(L"data-SpecID", 0) == 26101) count = row.find_first(L"[field=GoodsCount]");
    if (!count) return broken.push_back("no line of SKU 26101");
    count.set_focus();
    count.set_value(json::value(L"5"));
    w->root().find_first(L"#edit_barcode").set_focus();
    qvview::Pump();
    boxes_.boxes.clear();
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    saved = boxes_.boxes;
    if (win::IsWindow(h) && w->ModalResult == -1) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(RunWindowModalByName("PurchaseAOrderWindow", main->hwnd(), &params, nullptr), 1);
  EXPECT_TRUE(seen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(saved, std::vector<std::wstring>{L"操作完成"});
  std::string stored;
  ForEachServerRow("SELECT CAST(GoodsCount AS CHAR) FROM g_purchase_arrivalorderdetail WHERE RecID=26101",
                   [&](const soci::row& r) {
                     stored = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(stored, "5.0000");
  // An SN arrival shows its codes beside the lines, within the same rules.
  params.set_item("order_id", json::value(26105));
  params.set_item("use_sn", json::value(1));
  std::size_t codes = 0;
  PostGuiTask([&] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!w || GetWindowRegistryName(w) != "PurchaseAOrderWindow") return;
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PurchaseAOrderWindow-26105-sn.png").wstring()));
    for (std::string& b : ViewRules(h, "PurchaseAOrderWindow 26105")) broken.push_back("SN: " + std::move(b));
    codes = w->root().find_first(L"#tab_goodssncode_list").select_all(L"tr[data-SNcode]").size();
    win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  });
  broken.clear();
  RunWindowModalByName("PurchaseAOrderWindow", main->hwnd(), &params, nullptr);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(codes, 3u);
  // The demo rows as they were.
  for (const char* undo : {
           "UPDATE g_purchase_arrivalorderdetail SET GoodsCount=4, Amount=80 WHERE RecID=26101",
           "UPDATE g_purchase_orderdetail SET OnwayCount=3, GoodsCount=7 WHERE RecID=26101",
           "UPDATE g_purchase_order SET CurStatus=3 WHERE OrderID=26101",
           "UPDATE g_purchase_arrivalorder SET GoodsTotal=132, TotalFee=137, LastModifyTime='2026-12-12 10:00:00' "
           "WHERE AOrderID=26101",
           "DELETE FROM g_purchase_arrivallog WHERE AOrderID=26101",
           "DELETE FROM g_goods_provider WHERE ProviderID=26101 AND RecID<>26101",
           "UPDATE g_goods_provider SET Price=11.5 WHERE RecID=26101"})
    ExecuteSql(undo);
  CloseAll();
}

// 采  购 > 到货单审核 and 到货单查询 as tabs with the demo arrivals: 审核 turns one into a
// stock-in, a double click opens the editor on another; both within the rules.
TEST_F(WindowGallery, TheArrivalReviewAndQueryTabsFromThePurchaseMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 26301 AND 26302");
  const auto open = [&](const wchar_t* id, const char* name) -> CBaseWindow* {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
    qvview::Pump();
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(std::wstring(L"#li_purchase #") + id)));
    qvview::Pump();
    CBaseWindow* w = main->ActiveTabWindow();
    EXPECT_TRUE(w && GetWindowRegistryName(w) == name) << name;
    if (w) WaitForData(w->hwnd(), w->root());
    return w && GetWindowRegistryName(w) == name ? w : nullptr;
  };
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  const auto rowsShown = [](win::HWND h, std::size_t atLeast) {
    std::string shown;
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] {
          return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#purchase_order_list > tr').length)",
                                          &shown) &&
                 static_cast<std::size_t>(std::atoi(shown.c_str())) >= atLeast;
        },
        kWait))
        << "rows in the view: " << shown;
  };
  std::filesystem::create_directories(Folder());

  CBaseWindow* review = open(L"li_m_purchaseareview", "PurchaseAReviewWindow");
  ASSERT_NE(review, nullptr);
  const win::HWND hr = review->hwnd();
  rowsShown(hr, 10);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hr, (Folder() / "PurchaseAReviewWindow.png").wstring()));
  for (const std::string& b : ViewRules(hr, "PurchaseAReviewWindow in main")) ADD_FAILURE() << b;
  const element target = review->root().find_first(L"#purchase_order_list > tr[rec_id='26305']");
  ASSERT_TRUE(target);
  htmlayout::input::Click(target);
  qvview::Pump();
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(review->root().find_first(L"#btn_purchase_check")));
  qvview::Pump();
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.empty() ? L"" : boxes_.boxes.front());
  EXPECT_EQ(one("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26305"), "1");
  EXPECT_EQ(one("SELECT COUNT(*) FROM g_stock_stockin WHERE TargetID=26305 AND OperationType=1 AND Status=1"), "1");
  bool edited = false;
  PostGuiTask([&] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!w || GetWindowRegistryName(w) != "PurchaseAOrderWindow") return;
    edited = w->root().find_first(L"#purchase_detail").select_all(L"tr[data-SpecID='26301']").size() == 1;
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  const element other = review->root().find_first(L"#purchase_order_list > tr[rec_id='26304']");
  ASSERT_TRUE(other);
  htmlayout::input::Click(other);
  htmlayout::input::DoubleClick(other);
  qvview::Pump();
  EXPECT_TRUE(edited) << "the double click opened no editor with the arrival's line";

  CBaseWindow* query = open(L"li_m_purchaseasearch", "PurchaseAStockWindow");
  ASSERT_NE(query, nullptr);
  const win::HWND hq = query->hwnd();
  rowsShown(hq, 20);
  const element inStock = query->root().find_first(L"#purchase_order_list > tr[rec_id='26305']");
  if (inStock) {
    htmlayout::input::Click(inStock);
    qvview::Pump();
    htmlayout::input::Click(query->root().find_first(L"#purchase_tab [panel=stockin]"));
    qvview::Pump();
  }
  WaitForData(hq, query->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hq, (Folder() / "PurchaseAStockWindow-stockin.png").wstring()));
  for (const std::string& b : ViewRules(hq, "PurchaseAStockWindow in main")) ADD_FAILURE() << b;

  // The demo rows as they were.
  for (const char* undo : {
           "DELETE FROM g_stockin_log WHERE StockID IN (SELECT StockinID FROM g_stock_stockin WHERE TargetID=26305 AND "
           "OperationType=1)",
           "DELETE FROM g_stock_stockindetail WHERE StockinID IN (SELECT StockinID FROM g_stock_stockin WHERE "
           "TargetID=26305 AND OperationType=1)",
           "DELETE FROM g_stock_stockin WHERE TargetID=26305 AND OperationType=1",
           "UPDATE g_purchase_arrivalorder SET CurStatus=0, StockInStatus=0, ChkDate=NULL, CHKOperatorID=0 WHERE "
           "AOrderID=26305",
           "UPDATE g_purchase_arrivalorderdetail SET GoodsCount=2, StockinCount=0 WHERE AOrderID=26305",
           "UPDATE g_purchase_orderdetail SET GoodsCount=36, StockinCount=30 WHERE RecID=26301",
           "DELETE FROM g_stock_positions WHERE WarehouseID=26301",
           "UPDATE g_stock_spec SET Stock=30 WHERE RecID=26301",
           "DELETE FROM g_stock_spec WHERE WarehouseID=26301 AND RecID<>26301",
           "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 26301 AND 26302"})
    ExecuteSql(undo);
  CloseAll();
}

// 采  购 > 到库验货 as a new user: the order picked in the picker by its number, one
// piece scanned by typing and Enter, 保存, then 继续验货; the desk, its picker and the
// checked view keep the rules.
TEST_F(WindowGallery, TheArrivalCheckFromThePurchaseMenuPicksScansAndSaves) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID IN (25501, 25502, 25503, 25505)");
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_m_purchasestockin")));
  qvview::Pump();
  CBaseWindow* desk = main->ActiveTabWindow();
  ASSERT_TRUE(desk && GetWindowRegistryName(desk) == "PurchaseCheckWindow");
  const win::HWND hd = desk->hwnd();
  WaitForData(hd, desk->root());
  std::filesystem::create_directories(Folder());
  bool picked = false;
  std::vector<std::string> pickerRules;
  PostGuiTask([&] {
    auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!box || GetWindowRegistryName(box) != "PurchaseOrderSelectWindow") return;
    WaitForData(box->hwnd(), box->root());
    htmlayout::input::ChooseOption(box->root().find_first(L"#search_cause"), json::value(6));
    qvview::Pump();
    htmlayout::input::TypeText(box->root().find_first(L"#search_item"), L"CG25501");
    htmlayout::input::Click(box->root().find_first(L"#btn_search"));
    qvview::Pump();
    const element row = box->root().find_first(L"#purchase_order_list > tr[rec_id='25501']");
    if (row) {
      htmlayout::input::Click(row);
      qvview::Pump();
      WaitForData(box->hwnd(), box->root());
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / "PurchaseOrderSelectWindow.png").wstring()));
      pickerRules = ViewRules(box->hwnd(), "PurchaseOrderSelectWindow from the arrival check");
      htmlayout::input::DoubleClick(row);
      qvview::Pump();
      picked = true;
    }
    if (win::IsWindow(box->hwnd())) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_get_order")));
  qvview::Pump();
  EXPECT_TRUE(picked) << "引用采购单>> opened no picker with the demo order";
  for (const std::string& b : pickerRules) ADD_FAILURE() << b;
  EXPECT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#sel_warehouselist"), json::value(25501)));
  qvview::Pump();
  const element edit = desk->root().find_first(L"#edit_barcode");
  edit.set_focus();
  htmlayout::input::TypeText(edit, L"6925500000011");
  htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
  qvview::Pump();
  WaitForData(hd, desk->root());
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(hd, "String(document.querySelectorAll('#purchase_detail > tr').length)",
                                        &shown) &&
               shown == "4";
      },
      kWait))
      << "rows in the view: " << shown;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "PurchaseCheckWindow-scanned.png").wstring()));
  for (const std::string& b : ViewRules(hd, "PurchaseCheckWindow with an order scanned")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  WaitForData(hd, desk->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "PurchaseCheckWindow-checked.png").wstring()));
  for (const std::string& b : ViewRules(hd, "PurchaseCheckWindow after the save")) ADD_FAILURE() << b;
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(desk->root().find_first(L"#btn_save").text(), L"保存");
  std::string arrived;
  ForEachServerRow("SELECT CAST(GoodsCount AS SIGNED) FROM g_purchase_orderdetail WHERE RecID=25501",
                   [&](const soci::row& r) {
                     arrived = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(arrived, "1");

  // The demo rows as they were.
  for (const char* undo : {
           "DELETE FROM g_purchase_arrivallog WHERE AOrderID IN (SELECT AOrderID FROM g_purchase_arrivalorder WHERE "
           "OrderID=25501)",
           "DELETE FROM g_purchase_arrivalorderdetail WHERE AOrderID IN (SELECT AOrderID FROM "
           "g_purchase_arrivalorder WHERE OrderID=25501)",
           "DELETE FROM g_purchase_arrivalorder WHERE OrderID=25501",
           "DELETE FROM g_purchase_log WHERE OrderID=25501",
           "UPDATE g_purchase_orderdetail SET OnwayCount=PurchaseCount, GoodsCount=0 WHERE OrderID=25501",
           "UPDATE g_purchase_order SET CurStatus=1 WHERE OrderID=25501",
           "UPDATE g_goods_goodsspec SET PurchaseCount=11 WHERE SpecID=25501",
           "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID IN (25501, 25502, 25503, 25505)"})
    ExecuteSql(undo);
  CloseAll();
}

// 设  置 > 库存同步策略 and 库存同步全局设置 open as dialogs with the demo rules and settings;
// 修改 on a rule opens the rule editor with its shops and warehouses ticked.
TEST_F(WindowGallery, TheStockSyncDialogsFromTheSettingsMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  auto active = [](const char* name) -> htmlayout::CCoolWindow* {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    return w && GetWindowRegistryName(w) == name ? w : nullptr;
  };
  std::vector<std::string> broken;
  bool rulesSeen = false, editorSeen = false, globalSeen = false;
  std::string ticked;
  PostGuiTask([&] {
    htmlayout::CCoolWindow* rules = active("StockSynSettingWindow");
    if (!rules) return;
    rulesSeen = true;
    WaitForData(rules->hwnd(), rules->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(rules->hwnd(), (Folder() / "StockSynSettingWindow.png").wstring()));
    for (const std::string& b : ViewRules(rules->hwnd(), "StockSynSettingWindow")) broken.push_back(b);
    PostGuiTask([&] {
      htmlayout::CCoolWindow* editor = active("StockSynSpecialSettingWindow");
      if (!editor) return;
      editorSeen = true;
      WaitForData(editor->hwnd(), editor->root());
      EXPECT_TRUE(
          qvdisplay::SaveWindowSnapshot(editor->hwnd(), (Folder() / "StockSynSpecialSettingWindow.png").wstring()));
      for (const std::string& b : ViewRules(editor->hwnd(), "StockSynSpecialSettingWindow")) broken.push_back(b);
      qvdisplay::RunViewScript(editor->hwnd(), "String(document.querySelectorAll('#div_shoplist input:checked').length)",
                               &ticked);
      win::PostMessageW(editor->hwnd(), win::WM_CLOSE, 0, 0);
    });
    const element row = rules->root().find_first(L"#synrules_list > tr[rec_id='72002']");
    if (row) {
      htmlayout::input::Click(row);
      htmlayout::input::Click(rules->root().find_first(L"#btn_modify_special"));
      qvview::Pump();
    }
    win::PostMessageW(rules->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting #li_m_stock_sync_setting")));
  qvview::Pump();
  PostGuiTask([&] {
    htmlayout::CCoolWindow* global = active("StockSynGlobalSettingWindow");
    if (!global) return;
    globalSeen = true;
    WaitForData(global->hwnd(), global->root());
    EXPECT_TRUE(
        qvdisplay::SaveWindowSnapshot(global->hwnd(), (Folder() / "StockSynGlobalSettingWindow.png").wstring()));
    for (const std::string& b : ViewRules(global->hwnd(), "StockSynGlobalSettingWindow")) broken.push_back(b);
    win::PostMessageW(global->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting #li_m_stock_sync_global")));
  qvview::Pump();
  EXPECT_TRUE(rulesSeen);
  EXPECT_TRUE(editorSeen);
  EXPECT_TRUE(globalSeen);
  EXPECT_EQ(ticked, "1");  // rule 72002 names shop 1
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

// 库 存 > 平台货品管理 opens the match list as a tab with the demo matches on screen; a
// double-clicked row opens the match editor within the rules, and its save is stored.
TEST_F(WindowGallery, ThePlatformGoodsTabFromTheStockMenuEditsAMatch) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_stock")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_stock #li_m_platform_goods_search")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "ApiGoodsMatchSearchWindow");
  const win::HWND h = tab->hwnd();
  WaitForData(h, tab->root());
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#spec_match_list > tr').length)",
                                        &shown) &&
               std::atoi(shown.c_str()) >= 12;
      },
      kWait))
      << "rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "ApiGoodsMatchSearchWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "ApiGoodsMatchSearchWindow in main")) ADD_FAILURE() << b;
  std::vector<std::string> broken;
  std::string underRule;
  bool seen = false;
  PostGuiTask([&] {
    auto* editor = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!editor || GetWindowRegistryName(editor) != "ApiMatchDetailWindow") return;
    seen = true;
    const win::HWND eh = editor->hwnd();
    WaitForData(eh, editor->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(eh, (Folder() / "ApiMatchDetailWindow-72005.png").wstring()));
    broken = ViewRules(eh, "ApiMatchDetailWindow");
    // Under the rule the settings are greyed and take no input on screen either.
    htmlayout::input::Click(editor->root().find_first(L"input[name=bUseCustomerRule][value='0']"));
    qvview::Pump();
    qvdisplay::Flush(true);
    qvdisplay::RunViewScript(eh, "String(document.querySelector('#match_syn_config input').matches(':disabled'))",
                             &underRule);
    htmlayout::input::Click(editor->root().find_first(L"input[name=bUseCustomerRule][value='1']"));
    qvview::Pump();
    const element percent = editor->root().find_first(L"[field=SynPercent]");
    if (percent) percent.set_value(json::value(L"40"));
    htmlayout::input::Click(editor->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(eh)) win::PostMessageW(eh, win::WM_CLOSE, 0, 0);
  });
  const element row = tab->root().find_first(L"#spec_match_list > tr[rec_id='72005']");
  ASSERT_TRUE(row);
  htmlayout::input::Click(row);
  htmlayout::input::DoubleClick(row);
  qvview::Pump();
  EXPECT_TRUE(seen) << "the double click opened no editor";
  EXPECT_EQ(underRule, "true");
  for (const std::string& b : broken) ADD_FAILURE() << b;
  std::string stored;
  ForEachServerRow("SELECT SynPercent FROM g_api_specmatch WHERE RecID=72005", [&](const soci::row& r) {
    stored = db::CellText(r, 0);
    return false;
  });
  EXPECT_EQ(stored, "40");
  ExecuteSql("UPDATE g_api_specmatch SET SynPercent=50 WHERE RecID=72005");
  CloseAll();
}

// The stock-out editor's SKU button runs the warehouse SKU picker on the editor's
// warehouse; on screen within the rules, its double-clicked and saved SKU becomes a line.
TEST_F(WindowGallery, TheWarehouseSkuPickerFromTheStockOutEditor) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(CMainWindow::OpenTab("StockOutWindow", main, L"StockOutWindow", L"货品出库"));
  CBaseWindow* editor = main->ActiveTabWindow();
  ASSERT_NE(editor, nullptr);
  WaitForData(editor->hwnd(), editor->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(editor->root().find_first(L"#sel_warehouselist"), json::value(1)));
  std::vector<std::string> broken;
  std::string rows;
  bool seen = false;
  PostGuiTask([&] {
    auto* picker = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!picker || GetWindowRegistryName(picker) != "WarehouseSpecSelectWindow") return;
    seen = true;
    const win::HWND h = picker->hwnd();
    WaitForData(h, picker->root());
    qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#spec_list > tr').length)", &rows);
    std::filesystem::create_directories(Folder());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "WarehouseSpecSelectWindow-from-stockout.png").wstring()));
    broken = ViewRules(h, "WarehouseSpecSelectWindow");
    const element row = picker->root().find_first(L"#spec_list > tr[rec_id='1']");
    if (row) htmlayout::input::DoubleClick(row);
    qvview::Pump();
    htmlayout::input::Click(picker->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(editor->root().find_first(L"#btn_add_spec")));
  qvview::Pump();
  EXPECT_TRUE(seen) << "the button opened no picker";
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_GT(std::atoi(rows.c_str()), 1) << "rows in the picker's view: " << rows;
  EXPECT_TRUE(editor->root().find_first(L"#spec_list > tr[rec_id='1']"));
  CloseAll();
}

// 库 存 > 货品出入库 > 入库单审核 and 入库单查询 as a warehouse clerk uses them: two
// documents checked from the check window, a note added in the search window, both
// on screen within the rules.
TEST_F(WindowGallery, TheStockInCheckAndSearchWindowsFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto open = [&](const wchar_t* id, const char* name) -> CBaseWindow* {
    for (const char* path : {"#li_stock", "#li_stockio"}) {
      EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
      qvview::Pump();
    }
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(std::wstring(L"#li_stockio #") + id)));
    qvview::Pump();
    CBaseWindow* w = main->ActiveTabWindow();
    EXPECT_TRUE(w && GetWindowRegistryName(w) == name) << name;
    if (w) WaitForData(w->hwnd(), w->root());
    return w && GetWindowRegistryName(w) == name ? w : nullptr;
  };
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  const std::string lastNote = one("SELECT IFNULL(MAX(RecID), 0) FROM g_note_list");

  CBaseWindow* check = open(L"li_m_stockinchk", "StockInCheckWindow");
  ASSERT_NE(check, nullptr);
  const win::HWND hc = check->hwnd();
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(hc, "String(document.querySelectorAll('#stockin_list > tr').length)", &shown) &&
               std::atoi(shown.c_str()) >= 4;
      },
      kWait))
      << "rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hc, (Folder() / "StockInCheckWindow.png").wstring()));
  for (const std::string& b : ViewRules(hc, "StockInCheckWindow in main")) ADD_FAILURE() << b;
  for (const wchar_t* id : {L"42001", L"42003"}) {
    const element row = check->root().find_first(std::wstring(L"#stockin_list > tr[rec_id='") + id + L"']");
    ASSERT_TRUE(row) << qv::WideToUtf8(id);
    htmlayout::input::Click(row, htmlayout::CONTROL_KEY_PRESSED);
    qvview::Pump();
  }
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(check->root().find_first(L"#btn_ok")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"审核完成"});
  EXPECT_EQ(one("SELECT GROUP_CONCAT(Status ORDER BY StockinID) FROM g_stock_stockin WHERE StockinID BETWEEN 42001 "
                "AND 42003"),
            "1,0,1");

  CBaseWindow* search = open(L"li_m_stockinsearch", "StockInSearchWindow");
  ASSERT_NE(search, nullptr);
  const win::HWND hs = search->hwnd();
  const element doc = search->root().find_first(L"#stockin_list > tr[rec_id='42004']");
  ASSERT_TRUE(doc);
  htmlayout::input::Click(doc);
  qvview::Pump();
  htmlayout::input::Click(search->root().find_first(L"#stock_tab [panel=tab_note]"));
  qvview::Pump();
  bool prompted = false;
  PostGuiTask([&] {
    auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!box || GetWindowRegistryName(box) != "FeedBackWindow") return;
    prompted = true;
    htmlayout::input::SetEditValue(box->root().find_first(L"#input_textarea_text"), L"外箱破损，已拍照");
    htmlayout::input::Click(box->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(box->hwnd())) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(search->root().find_first(L"#btn_new_note")));
  qvview::Pump();
  EXPECT_TRUE(prompted) << "the note button opened no input box";
  EXPECT_EQ(one("SELECT NoteInfo FROM g_note_list WHERE NoteType=6 AND TargetID=42004 AND RecID>" + lastNote),
            "外箱破损，已拍照");
  WaitForData(hs, search->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hs, (Folder() / "StockInSearchWindow-note.png").wstring()));
  for (const std::string& b : ViewRules(hs, "StockInSearchWindow with a note")) ADD_FAILURE() << b;

  ExecuteSql("DELETE FROM g_note_list WHERE RecID>" + lastNote);
  ExecuteSql("UPDATE g_stock_stockin SET Status=0, ChkOperatorID=0, ChkTime=NULL WHERE StockinID IN (42001, 42003)");
  ExecuteSql("UPDATE g_stock_spec SET Stock=CASE RecID WHEN 42001 THEN 20 WHEN 42002 THEN 5 ELSE 1 END WHERE RecID "
             "BETWEEN 42001 AND 42003");
  ExecuteSql("UPDATE g_stock_positions SET Stock=CASE RecID WHEN 42001 THEN 20 WHEN 42002 THEN 5 ELSE 1 END WHERE "
             "RecID BETWEEN 42001 AND 42003");
  CloseAll();
}

// The stocktaking windows from 库 存 > 货品盘点: today's goods of the demo warehouse
// listed and saved as a sheet, which the search window then lists, and the gain and loss
// report. All within the rules.
TEST_F(WindowGallery, TheStocktakingWindowsFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto open = [&](const wchar_t* id, const char* name) -> CBaseWindow* {
    for (const char* path : {"#li_stock", "#li_stockpd"}) {
      EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
      qvview::Pump();
    }
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(std::wstring(L"#li_stockpd #") + id)));
    qvview::Pump();
    CBaseWindow* w = main->ActiveTabWindow();
    EXPECT_TRUE(w && GetWindowRegistryName(w) == name) << name;
    if (w) WaitForData(w->hwnd(), w->root());
    return w && GetWindowRegistryName(w) == name ? w : nullptr;
  };
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  const std::string lastPd = one("SELECT IFNULL(MAX(PdID), 0) FROM g_stock_pd");
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 49001 AND 49006");
  ExecuteSql("UPDATE g_goods_goodsspec SET CreateTime=NOW() WHERE SpecID=49011");

  CBaseWindow* fresh = open(L"li_m_stockpd_new", "StockPdNewWindow");
  ASSERT_NE(fresh, nullptr);
  const win::HWND hn = fresh->hwnd();
  EXPECT_TRUE(htmlayout::input::ChooseOption(fresh->root().find_first(L"#sel_warehouselist"), json::value(49001)));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(fresh->root().find_first(L"#mnu_pd_today")));
  qvview::Pump();
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(hn, "String(document.querySelectorAll('#pd_list > tr').length)", &shown) &&
               std::atoi(shown.c_str()) >= 11;
      },
      kWait))
      << "rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hn, (Folder() / "StockPdNewWindow.png").wstring()));
  for (const std::string& b : ViewRules(hn, "StockPdNewWindow in main")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(fresh->root().find_first(L"#btn_pd_ok")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"盘点单已保存"});
  EXPECT_EQ(one("SELECT COUNT(*) FROM g_stock_pddetail d JOIN g_stock_pd p ON p.PdID=d.PdID WHERE p.PdID>" + lastPd),
            "10");

  CBaseWindow* search = open(L"li_m_stockpd_search", "StockPdSearchWindow");
  ASSERT_NE(search, nullptr);
  const win::HWND hs = search->hwnd();
  const std::string pd = one("SELECT IFNULL(MAX(PdID), 0) FROM g_stock_pd");
  EXPECT_TRUE(search->root().find_first(qv::Utf8ToWide("#pd_list > tr[rec_id='" + pd + "']")));
  WaitForData(hs, search->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hs, (Folder() / "StockPdSearchWindow.png").wstring()));
  for (const std::string& b : ViewRules(hs, "StockPdSearchWindow in main")) ADD_FAILURE() << b;

  // The gain and loss report of the last seven days: the demo's posted sheets.
  CBaseWindow* report = open(L"li_m_stockpd_exceed", "StockPdExceedWindow");
  ASSERT_NE(report, nullptr);
  const win::HWND hr = report->hwnd();
  EXPECT_TRUE(report->root().find_first(L"#pd_exceed_detail_list > tr[rec_id='50001']"));
  WaitForData(hr, report->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hr, (Folder() / "StockPdExceedWindow.png").wstring()));
  for (const std::string& b : ViewRules(hr, "StockPdExceedWindow in main")) ADD_FAILURE() << b;

  // Counting the one-line demo sheet: chosen in the picker, typed, confirmed.
  const std::string stockBefore = one("SELECT Stock FROM g_stock_positions WHERE RecID=49001");
  const std::string lastStockin = one("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin");
  CBaseWindow* entry = open(L"li_m_stockpd_entry", "StockPdEntryWindow");
  ASSERT_NE(entry, nullptr);
  const win::HWND he = entry->hwnd();
  bool picked = false;
  PostGuiTask([&] {
    auto* picker = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!picker || GetWindowRegistryName(picker) != "StockPdSelectWindow") return;
    WaitForData(picker->hwnd(), picker->root());
    const element row = picker->root().find_first(L"#pd_list > tr[rec_id='50006']");
    picked = row && htmlayout::input::DoubleClick(row);
    qvview::Pump();
    if (picker->ModalResult == -1) win::PostMessageW(picker->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(entry->root().find_first(L"#btn_pd_select")));
  qvview::Pump();
  EXPECT_TRUE(picked);
  WaitForData(he, entry->root());
  EXPECT_EQ(GetCtrlInt(entry, "#edit_pdid", 0), 50006);
  const element count = entry->root().find_first(L"#pddetail_list > tr [field='StockPd']");
  ASSERT_TRUE(count);
  EXPECT_TRUE(htmlayout::input::Click(count));
  EXPECT_TRUE(htmlayout::input::TypeText(count, L"9"));
  qvview::Pump();
  WaitForData(he, entry->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(he, (Folder() / "StockPdEntryWindow.png").wstring()));
  for (const std::string& b : ViewRules(he, "StockPdEntryWindow in main")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(entry->root().find_first(L"#btn_ok")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"盘点完成"});
  EXPECT_EQ(one("SELECT CONCAT(p.Status, '|', d.StockPd) FROM g_stock_pd p JOIN g_stock_pddetail d ON d.PdID=p.PdID "
                "WHERE p.PdID=50006"),
            "1|9.0000");
  ExecuteSql("DELETE FROM g_stock_stockindetail WHERE StockinID>" + lastStockin);
  ExecuteSql("DELETE FROM g_stock_stockin WHERE StockinID>" + lastStockin);
  ExecuteSql("UPDATE g_stock_positions SET Stock=" + stockBefore + ", LastPdCount=Stock WHERE RecID=49001");
  ExecuteSql("UPDATE g_stock_spec s JOIN g_stock_pddetail d ON d.SpecID=s.SpecID SET s.Stock=s.Stock-d.ExceedCount "
             "WHERE d.PdID=50006 AND s.WarehouseID=49001");
  ExecuteSql("UPDATE g_stock_pddetail SET StockPd=0, ExceedCount=0, ExceedMoney=0, PriceCost=0, Remark='' WHERE "
             "PdID=50006");
  ExecuteSql("UPDATE g_stock_pd SET Status=0, PdTime=NULL, PdUid=0 WHERE PdID=50006");

  ExecuteSql("DELETE FROM g_stock_pddetail WHERE PdID>" + lastPd);
  ExecuteSql("DELETE FROM g_stock_pd WHERE PdID>" + lastPd);
  ExecuteSql("UPDATE g_goods_goodsspec SET CreateTime='2026-06-01 09:00:00' WHERE SpecID=49011");
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 49001 AND 49006");
  CloseAll();
}

// 盘点导入 from 库 存 > 货品盘点: the demo warehouse chosen, the demo counting sheet picked in
// the real picker and saved as a posted sheet; then the quick count of one SKU as the
// stock lists open it. Both within the rules.
TEST_F(WindowGallery, TheStocktakingImportAndTheQuickCount) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  const std::string lastPd = one("SELECT IFNULL(MAX(PdID), 0) FROM g_stock_pd");
  const std::string lastStockin = one("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin");
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 49001 AND 49006");
  ExecuteSql("CREATE TEMPORARY TABLE qv_gallery_pos SELECT RecID, Stock, LastPdCount FROM g_stock_positions WHERE "
             "WarehouseID=49001");
  ExecuteSql("CREATE TEMPORARY TABLE qv_gallery_spec SELECT RecID, Stock FROM g_stock_spec WHERE WarehouseID=49001");
  std::filesystem::create_directories(Folder());

  for (const char* path : {"#li_stock", "#li_stockpd", "#li_stockpd #li_m_stockpd_import"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path)))) << path;
    qvview::Pump();
  }
  CBaseWindow* import = main->ActiveTabWindow();
  ASSERT_TRUE(import && GetWindowRegistryName(import) == "StockPdImportWindow");
  const win::HWND hi = import->hwnd();
  WaitForData(hi, import->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(import->root().find_first(L"#sel_warehouse"), json::value(49001)));
  qvview::Pump();
  bool picked = false;
  PostGuiTask([&] {
    auto* picker = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!picker || GetWindowRegistryName(picker) != "StockCheckSpecSelcetWindow") return;
    WaitForData(picker->hwnd(), picker->root());
    const element row = picker->root().find_first(L"#order_list > tr[rec_id='50006']");
    picked = row && htmlayout::input::Click(row) && htmlayout::input::DoubleClick(row);
    qvview::Pump();
    if (picker->ModalResult == -1) win::PostMessageW(picker->hwnd(), win::WM_CLOSE, 0, 0);
  });
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(import->root().find_first(L"#btn_get_stockcheckorder")));
  qvview::Pump();
  EXPECT_TRUE(picked);
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"引用计数单完成"});
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(hi, "String(document.querySelectorAll('#pd_list > tr').length)", &shown) &&
               std::atoi(shown.c_str()) >= 6;
      },
      kWait))
      << "rows in the view: " << shown;
  WaitForData(hi, import->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hi, (Folder() / "StockPdImportWindow.png").wstring()));
  for (const std::string& b : ViewRules(hi, "StockPdImportWindow in main")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(import->root().find_first(L"#btn_ok")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  EXPECT_EQ(one("SELECT CONCAT(p.Status, '|', COUNT(d.RecID), '|', SUM(d.StockPd)) FROM g_stock_pd p JOIN "
                "g_stock_pddetail d ON d.PdID=p.PdID WHERE p.PdID>" + lastPd + " GROUP BY p.PdID"),
            "1|5|19.0000");

  // The quick count of SKU 49002 in the demo warehouse, as the per-warehouse list opens it.
  json::value p = json::value::make_map();
  p.set_item("type", json::value(1));
  p.set_item("GoodsID", json::value(49001));
  p.set_item("SpecID", json::value(49002));
  p.set_item("WarehouseID", json::value(49001));
  CBaseWindow* fast = OpenWindowByName(nullptr, nullptr, "StockFastPdWindow", &p, true, nullptr);
  ASSERT_NE(fast, nullptr);
  const win::HWND hf = fast->hwnd();
  WaitForData(hf, fast->root());
  const element count = fast->root().find_first(L"#spec_list > tr [field='StockPd']");
  ASSERT_TRUE(count);
  EXPECT_TRUE(htmlayout::input::Click(count));
  EXPECT_TRUE(htmlayout::input::TypeText(count, L"3"));
  qvview::Pump();
  WaitForData(hf, fast->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hf, (Folder() / "StockFastPdWindow.png").wstring()));
  for (const std::string& b : ViewRules(hf, "StockFastPdWindow")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(fast->root().find_first(L".btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"盘点成功"});
  EXPECT_EQ(one("SELECT CONCAT(p.Status, '|', COUNT(d.RecID), '|', SUM(d.StockPd)) FROM g_stock_pd p JOIN "
                "g_stock_pddetail d ON d.PdID=p.PdID WHERE p.PdID>" + lastPd + " GROUP BY p.PdID ORDER BY p.PdID DESC "
                "LIMIT 1"),
            "1|1|3.0000");

  ExecuteSql("UPDATE g_stock_positions p JOIN qv_gallery_pos k ON k.RecID=p.RecID SET p.Stock=k.Stock, "
             "p.LastPdCount=k.LastPdCount");
  ExecuteSql("UPDATE g_stock_spec s JOIN qv_gallery_spec k ON k.RecID=s.RecID SET s.Stock=k.Stock");
  ExecuteSql("DROP TEMPORARY TABLE qv_gallery_pos");
  ExecuteSql("DROP TEMPORARY TABLE qv_gallery_spec");
  ExecuteSql("DELETE FROM g_stock_stockindetail WHERE StockinID>" + lastStockin);
  ExecuteSql("DELETE FROM g_stock_stockin WHERE StockinID>" + lastStockin);
  ExecuteSql("DELETE FROM g_stock_pddetail WHERE PdID>" + lastPd);
  ExecuteSql("DELETE FROM g_stock_pd WHERE PdID>" + lastPd);
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 49001 AND 49006");
  CloseAll();
}

// The stock-out check window from the menu: one document inspected by scanning its
// pieces and then checked; the search window beside it. Both within the rules.
TEST_F(WindowGallery, TheStockOutCheckWithAnInspectionAndTheSearchWindow) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto open = [&](const wchar_t* id, const char* name) -> CBaseWindow* {
    for (const char* path : {"#li_stock", "#li_stockio"}) {
      EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
      qvview::Pump();
    }
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(std::wstring(L"#li_stockio #") + id)));
    qvview::Pump();
    CBaseWindow* w = main->ActiveTabWindow();
    EXPECT_TRUE(w && GetWindowRegistryName(w) == name) << name;
    if (w) WaitForData(w->hwnd(), w->root());
    return w && GetWindowRegistryName(w) == name ? w : nullptr;
  };
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  // The demo keeps its goods blocked; scanning needs them.
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=44001");

  CBaseWindow* check = open(L"li_m_stockoutchk", "StockOutCheckWindow");
  ASSERT_NE(check, nullptr);
  const win::HWND hc = check->hwnd();
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(hc, "String(document.querySelectorAll('#stockout_list > tr').length)", &shown) &&
               std::atoi(shown.c_str()) >= 4;
      },
      kWait))
      << "rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hc, (Folder() / "StockOutCheckWindow.png").wstring()));
  for (const std::string& b : ViewRules(hc, "StockOutCheckWindow in main")) ADD_FAILURE() << b;
  const element row = check->root().find_first(L"#stockout_list > tr[rec_id='44001']");
  ASSERT_TRUE(row);
  htmlayout::input::Click(row);
  qvview::Pump();

  bool inspected = false;
  std::vector<std::string> inspectionRules;
  std::wstring totals;
  PostGuiTask([&] {
    auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!box || GetWindowRegistryName(box) != "StockOutCheckOkWindow") return;
    inspected = true;
    WaitForData(box->hwnd(), box->root());
    const element edit = box->root().find_first(L"#edt_barcode");
    for (int i = 0; i < 2; ++i) {
      edit.set_focus();
      htmlayout::input::TypeText(edit, L"6944000000001");
      htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
      qvview::Pump();
    }
    const element half = box->root().find_first(L"#spec_list > tr[rec_id='44002'] [field='OriginalGoodsCount']");
    if (half) {
      half.set_value(json::value(L""));
      half.set_focus();
      htmlayout::input::TypeText(half, L"0.5");
      box->root().find_first(L"#spec_list > tr[rec_id='44001'] [field='OriginalGoodsCount']").set_focus();
      qvview::Pump();
    }
    totals = box->root().find_first(L"#originalgoodscount").text();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / "StockOutCheckOkWindow-scanned.png").wstring()));
    inspectionRules = ViewRules(box->hwnd(), "StockOutCheckOkWindow after two scans");
    htmlayout::input::Click(box->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(box->hwnd())) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  });
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(check->root().find_first(L"#btn_check_ok")));
  qvview::Pump();
  EXPECT_TRUE(inspected) << "the inspection window did not open";
  for (const std::string& b : inspectionRules) ADD_FAILURE() << b;
  EXPECT_EQ(totals, L"2.5");
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"审核完成"});
  EXPECT_EQ(one("SELECT Status FROM g_stock_stockout WHERE StockoutID=44001"), "1");

  CBaseWindow* search = open(L"li_m_stockoutsearch", "StockOutSearchWindow");
  ASSERT_NE(search, nullptr);
  const win::HWND hs = search->hwnd();
  const element doc = search->root().find_first(L"#stockout_list > tr[rec_id='44004']");
  ASSERT_TRUE(doc);
  htmlayout::input::Click(doc);
  qvview::Pump();
  htmlayout::input::Click(search->root().find_first(L"#stock_tab [panel=tab_note]"));
  qvview::Pump();
  WaitForData(hs, search->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hs, (Folder() / "StockOutSearchWindow-notes.png").wstring()));
  for (const std::string& b : ViewRules(hs, "StockOutSearchWindow with notes")) ADD_FAILURE() << b;

  ExecuteSql("UPDATE g_stock_stockout SET Status=0, CHKOperatorID=0, CHKTime=NULL WHERE StockoutID=44001");
  ExecuteSql("UPDATE g_stock_spec SET Stock=IF(RecID=44001, 10, 1) WHERE RecID BETWEEN 44001 AND 44002");
  ExecuteSql("UPDATE g_stock_positions SET Stock=IF(RecID=44001, 10, 1) WHERE RecID BETWEEN 44001 AND 44002");
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=44001");
  CloseAll();
}

// 库 存 > 货品调拨 as warehouse staff use it: an order chosen in the picker, its goods
// scanned out and saved, then a taken-out order received in 调拨入库; every window on
// screen within the rules.
TEST_F(WindowGallery, TheTransferScanningWindowsFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto open = [&](const wchar_t* id, const char* name) -> CBaseWindow* {
    for (const char* path : {"#li_stock", "#li_transfer"}) {
      EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
      qvview::Pump();
    }
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(std::wstring(L"#li_transfer #") + id)));
    qvview::Pump();
    CBaseWindow* w = main->ActiveTabWindow();
    EXPECT_TRUE(w && GetWindowRegistryName(w) == name) << name;
    if (w) WaitForData(w->hwnd(), w->root());
    return w && GetWindowRegistryName(w) == name ? w : nullptr;
  };
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  // The picker: the order's lines shown by a click, the order taken by a double click.
  const auto choose = [&](CBaseWindow* w, int id, const char* shot) {
    bool picked = false;
    std::vector<std::string> rules;
    PostGuiTask([&, id, shot] {
      auto* picker = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!picker || GetWindowRegistryName(picker) != "TransferSelectWindow") return;
      WaitForData(picker->hwnd(), picker->root());
      const element row = picker->root().find_first(L"#transfer_list > tr[rec_id='" + std::to_wstring(id) + L"']");
      if (row) {
        htmlayout::input::Click(row);
        qvview::Pump();
        WaitForData(picker->hwnd(), picker->root());
        EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(picker->hwnd(), (Folder() / shot).wstring()));
        rules = ViewRules(picker->hwnd(), std::string("TransferSelectWindow ") + shot);
        picked = htmlayout::input::DoubleClick(row);
        qvview::Pump();
      }
      if (picker->ModalResult == -1) win::PostMessageW(picker->hwnd(), win::WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_get_order")));
    qvview::Pump();
    EXPECT_TRUE(picked) << "order " << id;
    for (const std::string& b : rules) ADD_FAILURE() << b;
    WaitForData(w->hwnd(), w->root());
  };
  const auto scan = [](CBaseWindow* w, const wchar_t* code) {
    const element edit = w->root().find_first(L"#edt_barcode");
    edit.set_focus();
    htmlayout::input::TypeText(edit, code);
    htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  };
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 24701 AND 24702");
  std::filesystem::create_directories(Folder());

  CBaseWindow* out = open(L"li_m_transferout", "TransferOutWindow");
  ASSERT_NE(out, nullptr);
  choose(out, 24701, "TransferSelectWindow-out.png");
  for (int i = 0; i < 3; ++i) scan(out, L"6947000000001");
  scan(out, L"6947000000002");
  WaitForData(out->hwnd(), out->root());
  const element whiteM = out->root().find_first(L"#transfer_detail > tr[data-SpecID='24701']");
  ASSERT_TRUE(whiteM);
  EXPECT_EQ(std::wstring(whiteM.get_style_attribute(L"background")), L"green");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(out->hwnd(), (Folder() / "TransferOutWindow-scanned.png").wstring()));
  for (const std::string& b : ViewRules(out->hwnd(), "TransferOutWindow scanned")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(out->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes,
            (std::vector<std::wstring>{L"调出数量不等于开单调拨数量，是否继续？", L"调拨出库操作成功"}));
  EXPECT_EQ(one("SELECT Status FROM g_stock_transfer WHERE TransferID=24701"), "2");

  CBaseWindow* in = open(L"li_m_transferin", "TransferInWindow");
  ASSERT_NE(in, nullptr);
  choose(in, 24706, "TransferSelectWindow-in.png");
  scan(in, L"6947000000002");
  EXPECT_TRUE(htmlayout::input::Click(in->root().find_first(L"#btn_get_ordercount")));
  qvview::Pump();
  WaitForData(in->hwnd(), in->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(in->hwnd(), (Folder() / "TransferInWindow-counted.png").wstring()));
  for (const std::string& b : ViewRules(in->hwnd(), "TransferInWindow counted")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(in->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"调拨入库操作成功"});
  EXPECT_EQ(one("SELECT Status FROM g_stock_transfer WHERE TransferID=24706"), "3");

  qvtest::RestoreTransferDemo(*CreateDbConnection());
  CloseAll();
}

TEST_F(WindowGallery, TheTransferEditorFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  qvtest::UnblockTransferEditorDemo(*CreateDbConnection());
  const std::string before = one("SELECT IFNULL(MAX(TransferID), 0) FROM g_stock_transfer");
  std::filesystem::create_directories(Folder());
  for (const char* path : {"#li_stock", "#li_transfer", "#li_transfer #li_m_transfernew"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path)))) << path;
    qvview::Pump();
  }
  CBaseWindow* w = main->ActiveTabWindow();
  ASSERT_TRUE(w && GetWindowRegistryName(w) == "StockTransferWindow");
  WaitForData(w->hwnd(), w->root());
  const element root = w->root();
  EXPECT_TRUE(htmlayout::input::ChooseOption(root.find_first(L"#sel_warehouse_out"), json::value(24551)));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::ChooseOption(root.find_first(L"#sel_warehouse_in"), json::value(24552)));
  qvview::Pump();
  // The smart transfer with what the in warehouse has to send and has on order.
  for (const wchar_t* id : {L"#psw_right", L"#sndcount", L"#ordercount", L"#chk_noprepare", L"#btn_auto_transfer"}) {
    EXPECT_TRUE(htmlayout::input::Click(root.find_first(id)));
    qvview::Pump();
  }
  const element blueS = root.find_first(L"#spec_list > tr[rec_id='24551']");
  ASSERT_TRUE(blueS);
  EXPECT_EQ(ElementValueText(blueS.find_first(L"[field=GoodsCount]"), L""), L"6");
  // Two pairs of socks where one is in stock: the line turns pink.
  const element edit = root.find_first(L"#edit_barcode");
  for (int i = 0; i < 2; ++i) {
    edit.set_focus();
    htmlayout::input::TypeText(edit, L"6945500000005");
    htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  }
  const element socks = root.find_first(L"#spec_list > tr[rec_id='24555']");
  ASSERT_TRUE(socks);
  EXPECT_EQ(std::wstring(socks.get_style_attribute(L"background")), L"pink");
  WaitForData(w->hwnd(), root);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "StockTransferWindow-proposed.png").wstring()));
  for (const std::string& b : ViewRules(w->hwnd(), "StockTransferWindow proposed")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(root.find_first(L"#btn_ok")));
  qvview::Pump();
  ASSERT_EQ(boxes_.boxes.size(), 2u);
  EXPECT_EQ(boxes_.boxes[1], L"创建调拨成功");
  const std::string made = one("SELECT IFNULL(MAX(TransferID), 0) FROM g_stock_transfer");
  EXPECT_NE(made, before);
  EXPECT_EQ(one("SELECT CONCAT(Status, '|', COUNT(d.RecID)) FROM g_stock_transfer t JOIN g_stock_transferdetail d ON "
                "d.TransferID=t.TransferID WHERE t.TransferID=" + made + " GROUP BY t.TransferID"),
            "0|3");
  qvtest::RestoreTransferEditorDemo(*CreateDbConnection());
  CloseAll();
}

// 库 存 > 货品计数 as a counting clerk uses it: two barcodes scanned at a position and
// saved, the sheet found in 计数单查看, and the sheet picker run from the stock-in
// editor's "引用计数单>>"; every window on screen within the rules.
TEST_F(WindowGallery, TheCountingSheetWindowsFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto open = [&](const char* group, const wchar_t* id, const char* name) -> CBaseWindow* {
    for (const char* path : {"#li_stock", group}) {
      EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
      qvview::Pump();
    }
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(group) + L" #" + id)));
    qvview::Pump();
    CBaseWindow* w = main->ActiveTabWindow();
    EXPECT_TRUE(w && GetWindowRegistryName(w) == name) << name;
    if (w) WaitForData(w->hwnd(), w->root());
    return w && GetWindowRegistryName(w) == name ? w : nullptr;
  };
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  const std::string lastSheet = one("SELECT IFNULL(MAX(StockCheckID), 0) FROM g_stock_checkspec");
  const std::string lastLog = one("SELECT IFNULL(MAX(RecID), 0) FROM g_stock_checkspec_log");

  CBaseWindow* editor = open("#li_checkspec", L"li_m_checkspec_new", "StockCheckSpecNewWindow");
  ASSERT_NE(editor, nullptr);
  const win::HWND he = editor->hwnd();
  EXPECT_TRUE(htmlayout::input::ChooseOption(editor->root().find_first(L"#sel_warehouse"), json::value(1)));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(editor->root().find_first(L"#chk_havepositions")));
  qvview::Pump();
  const element edit = editor->root().find_first(L"#edit_barcode");
  for (const wchar_t* code : {L"A-01-01", L"6900001000001", L"6900001000001", L"6900001000004"}) {
    edit.set_focus();
    htmlayout::input::TypeText(edit, code);
    htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  }
  WaitForData(he, editor->root());
  std::string shown;
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(he, "String(document.querySelectorAll('#spec_list > tr').length)", &shown) &&
               shown == "3";
      },
      kWait))
      << "rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(he, (Folder() / "StockCheckSpecNewWindow-scanned.png").wstring()));
  for (const std::string& b : ViewRules(he, "StockCheckSpecNewWindow scanned at a position")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(editor->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"创建计数单成功"});
  const std::string sheet = one("SELECT IFNULL(MAX(StockCheckID), 0) FROM g_stock_checkspec");
  EXPECT_EQ(one("SELECT GROUP_CONCAT(CONCAT(SpecID, '@', PositionsID, 'x', CAST(GoodsCount AS SIGNED)) ORDER BY "
                "SpecID) FROM g_stock_checkspec_detail WHERE StockCheckID=" + sheet),
            "1@1x2,4@1x1");
  EXPECT_EQ(one("SELECT LogDetail FROM g_stock_checkspec_log WHERE StockCheckID=" + sheet), "新建计数单");

  CBaseWindow* search = open("#li_checkspec", L"li_m_checkspec_search", "StockCheckSpecSearchWindow");
  ASSERT_NE(search, nullptr);
  const win::HWND hs = search->hwnd();
  const element row = search->root().find_first(std::wstring(L"#order_list > tr[rec_id='") + qv::Utf8ToWide(sheet) +
                                                L"']");
  ASSERT_TRUE(row) << "the new sheet is not listed";
  htmlayout::input::Click(row);
  qvview::Pump();
  WaitForData(hs, search->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hs, (Folder() / "StockCheckSpecSearchWindow-lines.png").wstring()));
  for (const std::string& b : ViewRules(hs, "StockCheckSpecSearchWindow with lines")) ADD_FAILURE() << b;

  CBaseWindow* stockin = open("#li_stockio", L"li_m_stockin", "StockInWindow");
  ASSERT_NE(stockin, nullptr);
  EXPECT_TRUE(htmlayout::input::ChooseOption(stockin->root().find_first(L"#sel_warehouselist"), json::value(1)));
  qvview::Pump();
  bool picked = false;
  std::vector<std::string> pickerRules;
  PostGuiTask([&] {
    auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!box || GetWindowRegistryName(box) != "StockCheckSpecSelcetWindow") return;
    picked = true;
    WaitForData(box->hwnd(), box->root());
    const element mine = box->root().find_first(std::wstring(L"#order_list > tr[rec_id='") + qv::Utf8ToWide(sheet) +
                                                L"']");
    if (mine) {
      htmlayout::input::Click(mine);
      qvview::Pump();
      WaitForData(box->hwnd(), box->root());
    }
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / "StockCheckSpecSelcetWindow.png").wstring()));
    pickerRules = ViewRules(box->hwnd(), "StockCheckSpecSelcetWindow from the stock-in editor");
    htmlayout::input::Click(box->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(box->hwnd())) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(stockin->root().find_first(L"#btn_get_stockcheckorder")));
  qvview::Pump();
  EXPECT_TRUE(picked) << "引用计数单>> opened no picker";
  for (const std::string& b : pickerRules) ADD_FAILURE() << b;
  EXPECT_TRUE(stockin->root().find_first(L"#spec_list > tr[rec_id='1']")) << "the sheet's SKU became no line";

  // Lines of the sheets made here only: other demo files keep lines of higher ids.
  ExecuteSql("DELETE FROM g_stock_checkspec_detail WHERE StockCheckID IN (SELECT StockCheckID FROM g_stock_checkspec "
             "WHERE StockCheckID>" + lastSheet + ")");
  ExecuteSql("DELETE FROM g_stock_checkspec WHERE StockCheckID>" + lastSheet);
  ExecuteSql("DELETE FROM g_stock_checkspec_log WHERE RecID>" + lastLog);
  CloseAll();
}

// 新建委外出入库单 from the menu as a new user would try it: the header rules as the types
// change, the sample sheet imported, a scan, a save; on screen within the rules.
TEST_F(WindowGallery, TheOutsourcedOrderEditorFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  for (const char* path : {"#li_stock", "#li_outerstock"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_outerstock #li_m_outerstock_new")));
  qvview::Pump();
  CBaseWindow* editor = main->ActiveTabWindow();
  ASSERT_TRUE(editor && GetWindowRegistryName(editor) == "OuterStockOrderNewWindow");
  const win::HWND he = editor->hwnd();
  WaitForData(he, editor->root());
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  const std::string lastOrder = one("SELECT IFNULL(MAX(OrderID), 0) FROM g_outerstock_order");
  const std::string lastLog = one("SELECT IFNULL(MAX(RecID), 0) FROM g_outerstock_orderlog");
  const auto choose = [&](const wchar_t* selector, int value) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(editor->root().find_first(selector), json::value(value)))
        << qv::WideToUtf8(selector);
    qvview::Pump();
  };
  const auto shown = [&](const wchar_t* selector) {
    const element e = editor->root().find_first(selector);
    return e && std::wstring(e.get_style_attribute(L"display")) != L"none";
  };
  // 出库 其他 of an SF warehouse: 目的仓库 offered; 调拨 of a Qimen one: 目的仓库 again, no
  // goods type; 出库 其他 there: the goods type instead; 入库: neither.
  std::vector<std::string> rules;
  const auto note = [&] {
    rules.push_back(std::string(shown(L"#div_warehouse2") ? "目的仓库" : "-") + (shown(L"#sel_goods_type") ? "+货品类型" : ""));
  };
  note();
  choose(L"#sel_warehouse_type", 9);
  choose(L"#sel_order_subtype", 1);
  note();
  choose(L"#sel_order_subtype", 0);
  note();
  choose(L"#sel_order_type", 1);
  note();
  EXPECT_EQ(rules, (std::vector<std::string>{"目的仓库", "目的仓库", "-+货品类型", "-"}));
  choose(L"#sel_order_type", 0);
  choose(L"#sel_warehouse_type", 3);
  choose(L"#sel_warehouse", 24250);

  ListImport::ImportChoices choices;
  choices.selectFile = [](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
    *path = qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/outerstock_lines.csv");
    *sheet = 0;
    return true;
  };
  choices.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                          const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return missing.empty();
  };
  ListImport::SetImportChoices(choices);
  // The refused rows' list, should it come up as a dialog, is closed again.
  PostGuiTask([&] {
    auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (box && GetWindowRegistryName(box) == "ErrorListWindow") win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  });
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(editor->root().find_first(L".import")));
  qvview::Pump();
  ListImport::SetImportChoices({});
  const element edit = editor->root().find_first(L"#edit_barcode");
  edit.set_focus();
  htmlayout::input::TypeText(edit, L"6900001000010");
  htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
  qvview::Pump();
  WaitForData(he, editor->root());
  std::string rows;
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(he, "String(document.querySelectorAll('#spec_list > tr').length)", &rows) &&
               rows == "4";
      },
      kWait))
      << "rows in the view: " << rows;
  EXPECT_EQ(GetCtrlText(editor, "#goodscount", L""), L"5.50");
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(he, (Folder() / "OuterStockOrderNewWindow-lines.png").wstring()));
  for (const std::string& b : ViewRules(he, "OuterStockOrderNewWindow with imported and scanned lines")) ADD_FAILURE() << b;
  ASSERT_TRUE(htmlayout::input::Click(editor->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"创建委外出入库单成功"});
  const std::string order = one("SELECT IFNULL(MAX(OrderID), 0) FROM g_outerstock_order");
  EXPECT_EQ(one("SELECT GROUP_CONCAT(CONCAT(SpecID, 'x', GoodsCount, '@', GoodsPrice) ORDER BY SpecID) FROM "
                "g_outerstock_orderdetail WHERE OrderID=" + order),
            "10x4.0000@66.5000,11x0.0000@68.2500,13x1.5000@0.0000");

  ExecuteSql("DELETE FROM g_outerstock_orderdetail WHERE OrderID>" + lastOrder);
  ExecuteSql("DELETE FROM g_outerstock_order WHERE OrderID>" + lastOrder);
  ExecuteSql("DELETE FROM g_outerstock_orderlog WHERE RecID>" + lastLog);
  CloseAll();
}

// A stock-in document's detail window as its openers run it: header, lines and a
// picture cell on screen within the rules.
TEST_F(WindowGallery, AStockInDocumentsDetailWindow) {
  int id = 46002;
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "StockinDetailWindow", &id, true, nullptr);
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#detail_list > tr').length)", &shown) &&
               shown == "3";
      },
      kWait))
      << "rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockinDetailWindow-46002.png").wstring()));
  for (const std::string& b : ViewRules(h, "StockinDetailWindow")) ADD_FAILURE() << b;
  CloseAll();
}

// 库 存 > 货品出入库 > 货品出库: a SKU without a stock row shows pink on screen, and the
// save, refused for it, stores the document once the line is gone.
TEST_F(WindowGallery, TheStockOutEditorFromTheStockMenuShowsAShortLineAndSaves) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_stock #li_stockio #li_m_stockout");
  ASSERT_TRUE(item);
  for (const char* path : {"#li_stock", "#li_stockio"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  CBaseWindow* editor = main->ActiveTabWindow();
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(GetWindowRegistryName(editor), "StockOutWindow");
  const win::HWND h = editor->hwnd();
  WaitForData(h, editor->root());
  std::string last = "0";
  ForEachServerRow("SELECT IFNULL(MAX(StockoutID), 0) FROM g_stock_stockout", [&](const soci::row& r) {
    last = db::CellText(r, 0);
    return false;
  });
  // Warehouse 1 stocks SKU 1; warehouse 43002 of the stock-out demo stocks neither.
  EXPECT_TRUE(htmlayout::input::ChooseOption(editor->root().find_first(L"#sel_warehouselist"), json::value(43002)));
  const element edit = editor->root().find_first(L"#edt_barcode");
  const auto scan = [&](const wchar_t* code) {
    edit.set_focus();
    htmlayout::input::TypeText(edit, code);
    htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  };
  scan(L"6900001000001");
  WaitForData(h, editor->root());
  const element line = editor->root().find_first(L"#spec_list > tr[rec_id='1']");
  ASSERT_TRUE(line);
  std::string colour;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h,
                                        "(function(){const e=document.querySelector('[data-uid=\"" +
                                            std::to_string(line.uid()) +
                                            "\"]');return e?getComputedStyle(e).backgroundColor:'';})()",
                                        &colour) &&
               colour == "rgb(255, 192, 203)";
      },
      kWait))
      << "the short line's colour in the view: " << colour;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockOutWindow-short.png").wstring()));
  for (const std::string& b : ViewRules(h, "StockOutWindow short")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(editor->root().find_first(L"#btn_save")));
  qvview::Pump();
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].rfind(L"指定仓库不存在该货品", 0), 0u) << qv::WideToUtf8(boxes_.boxes[0]);
  // In warehouse 1 the same line is stocked: no colour, and the save stores it.
  EXPECT_TRUE(htmlayout::input::ChooseOption(editor->root().find_first(L"#sel_warehouselist"), json::value(1)));
  qvview::Pump();
  EXPECT_EQ(line.get_style_attribute(L"background"), L"");
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(editor->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  std::vector<std::string> stored;
  ForEachServerRow(
      "SELECT CONCAT(s.WarehouseID, '|', d.SpecID, '|', CAST(d.GoodsCount AS CHAR)) FROM g_stock_stockout s JOIN "
      "g_stock_stockoutdetail d ON d.StockoutID=s.StockoutID WHERE s.StockoutID>" + last,
      [&](const soci::row& r) {
        stored.push_back(db::CellText(r, 0));
        return true;
      });
  EXPECT_EQ(stored, std::vector<std::string>{"1|1|1.0000"});
  ExecuteSql("DELETE FROM g_stockout_log WHERE StockID>" + last);
  ExecuteSql("DELETE FROM g_stock_stockoutdetail WHERE StockoutID>" + last);
  ExecuteSql("DELETE FROM g_stock_stockout WHERE StockoutID>" + last);
  CloseAll();
}

// The scan desk from the main window's menu (订单 > 扫描物流单) as a tab: a scanner's
// number and Enter, typed into the real view, add the orders of that waybill as rows.
TEST_F(WindowGallery, TheScanDeskFromTheMenuAddsTheScannedOrdersAsRows) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_m_exportbypost");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "TradeExportPostWindow";
      },
      kWait));
  CBaseWindow* desk = main->ActiveTabWindow();
  const win::HWND h = desk->hwnd();
  WaitForData(h, desk->root());
  const element list = desk->root().find_first(L"#tab_sorter_trade");
  ASSERT_TRUE(list);
  // Into the edit, as the user puts the cursor there once.
  const element edit = desk->root().find_first(L"#edit_post");
  win::RECT at{};
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return qvdisplay::ElementScreenRect(h, edit, &at) && at.right > at.left; }, kWait));
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((at.left + at.right) / 2), std::to_string((at.top + at.bottom) / 2),
                   "click", "1"}));
  ASSERT_TRUE(Xdo({"type", "--delay", "20", "YT157410000"}));
  ASSERT_TRUE(Xdo({"key", "Return"}));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return list.children_count() == 3;
      },
      kWait))
      << "the shared waybill adds its two orders; the edit holds \"" << qv::WideToUtf8(edit.text()) << "\"";
  win::RECT row{};
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return qvdisplay::ElementScreenRect(h, list.child(1), &row) && row.bottom - row.top >= 16; }, kWait))
      << "the new row is drawn as a list row";
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeExportPostWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "TradeExportPostWindow in main")) ADD_FAILURE() << b;
  CloseAll();
}

// Where the element is on screen, once the window manager has placed the windows.
win::RECT ScreenRectOf(win::HWND h, const element& e) {
  win::RECT r{};
  qvdisplay::RunUntil(
      [&] {
        return !qvdisplay::gtk::AwaitingWindowManager() && qvdisplay::ElementScreenRect(h, e, &r) && r.right > r.left;
      },
      kWait);
  return r;
}

std::string InView(win::HWND h, const element& e, const std::string& what) {
  std::string out;
  qvdisplay::RunViewScript(h, "(e => e ? String(" + what + ") : '')(document.querySelector('[data-uid=\"" +
                                  std::to_string(e.uid()) + "\"]'))", &out);
  return out;
}

// 订  单 > 手工新建 opens the manual order as a tab: two scans of one SKU make one line on
// screen, a count typed into the line with the keyboard changes the amounts there, and
// the tab keeps the rules.
TEST_F(WindowGallery, TheManualOrderFromTheOrderMenuScansFollowsTypedCountsAndSaves) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_m_li_newtrade_manual");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "TradeManualWindow";
      },
      kWait));
  CBaseWindow* form = main->ActiveTabWindow();
  const win::HWND h = form->hwnd();
  WaitForData(h, form->root());
  // the trade time's date and time fields show today and now
  const std::string now = qv::WideToUtf8(GetCtrlText(form, "#trade_date", L"") + L" " +
                                         GetCtrlText(form, "#trade_time", L""));
  const std::string field = "(e.tagName === 'INPUT' ? e : e.querySelector('input')).value";
  EXPECT_EQ(now.size(), 19u) << now;
  EXPECT_EQ(InView(h, form->root().find_first(L"#trade_date"), field) + " " +
                InView(h, form->root().find_first(L"#trade_time"), field),
            now);
  EXPECT_TRUE(htmlayout::input::ChooseOption(form->root().find_first(L"#warehouse"), json::value(1)));
  const element code = form->root().find_first(L"#barcode");
  for (int i = 0; i < 2; ++i) {
    code.set_focus();
    htmlayout::input::TypeText(code, L"6900001000001");
    htmlayout::input::Key(*code.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  }
  const element list = form->root().find_first(L"#tradegoods");
  ASSERT_EQ(list.children_count(), 2u) << "the header and one line";
  const element count = list.child(1).find_first(L"[field=SellCount]");
  const element goods = form->root().find_first(L"#edt_goodstotal");
  ASSERT_TRUE(count && goods);
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return InView(h, goods, "e.value") == "258.0000"; }, kWait))
      << InView(h, goods, "e.value");
  // The count typed as a user does: a click into the cell, the old text replaced.
  const win::RECT at = ScreenRectOf(h, count);
  ASSERT_GT(at.right, at.left);
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(at.left + 6), std::to_string((at.top + at.bottom) / 2),
                   "click", "1"}));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return form->root().document()->focus() == count; }, kWait));
  ASSERT_TRUE(Xdo({"key", "ctrl+a", "BackSpace"}));
  ASSERT_TRUE(Xdo({"type", "--delay", "20", "3"}));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return InView(h, goods, "e.value") == "387.0000";
      },
      kWait))
      << "the goods total on screen: " << InView(h, goods, "e.value");
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeManualWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "TradeManualWindow in main")) ADD_FAILURE() << b;

  // Saved as a pre-order with a click on screen: the typed nickname brings its
  // customer, the form locks, the order is stored.
  std::string last;
  ForEachServerRow("SELECT CAST(IFNULL(MAX(TradeID),0) AS CHAR) FROM g_trade_tradelist", [&](const soci::row& r) {
    last = db::CellText(r, 0);
    return false;
  });
  const element nickname = form->root().find_first(L"#edt_nickname");
  nickname.set_focus();
  htmlayout::input::TypeText(nickname, L"qv_save16201");
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::ChooseOption(form->root().find_first(L"#shop"), json::value(1)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(form->root().find_first(L"#account"), json::value(5501)));
  boxes_.boxes.clear();
  const element save = form->root().find_first(L"#chk_bpretrade");
  const win::RECT b = ScreenRectOf(h, save);
  ASSERT_GT(b.right, b.left) << "the save button is in view";
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((b.left + b.right) / 2), std::to_string((b.top + b.bottom) / 2),
                   "click", "1"}));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return !boxes_.boxes.empty();
      },
      kWait));
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"新建订单成功!"});
  EXPECT_EQ(form->root().find_first(L"body").get_attribute(L"show_mode", L""), L"new");
  std::vector<std::string> stored;
  ForEachServerRow(
      "SELECT CONCAT(t.TradeStatus, '|', t.CustomerID, '|', g.SpecID, '|', CAST(g.SellCount AS SIGNED)) FROM "
      "g_trade_tradelist t JOIN g_trade_goodslist g ON g.TradeID=t.TradeID WHERE t.TradeID>" + last,
      [&](const soci::row& r) {
        stored.push_back(db::CellText(r, 0));
        return true;
      });
  EXPECT_EQ(stored, std::vector<std::string>{"1|16201|1|3"});
  for (const char* table : {"g_trade_goodslist", "g_trade_log", "g_trade_extend", "g_trade_tradelist"})
    ExecuteSql(std::string("DELETE FROM ") + table + " WHERE TradeID>" + last);
  CloseAll();
}

// 订  单 > 周期订单 opens the periodic order as a tab: demo cycle goods 8301 over three
// months is priced on screen, and a click on "保存为预订单" makes its three pre-orders
// and locks the form.
TEST_F(WindowGallery, ThePeriodicOrderFromTheOrderMenuIsPricedAndSavedFromItsTab) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // The cycle goods picker is a modal window of its own: it answers with 8301.
  qvtest::StandInWindows standIns;
  standIns.Register("CycleGoodsInfoSelectWindow", 1, [](const qvtest::StandInRun&, void* param) {
    json::value m = json::value::make_map();
    m.set_item("CycleID", json::value(8301));
    static_cast<std::vector<json::value>*>(param)->push_back(m);
  });
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_m_cycletrade");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "TradeCycleWindow";
      },
      kWait));
  CBaseWindow* form = main->ActiveTabWindow();
  const win::HWND h = form->hwnd();
  WaitForData(h, form->root());
  std::string last;
  ForEachServerRow("SELECT CAST(IFNULL(MAX(TradeID),0) AS CHAR) FROM g_trade_tradelist", [&](const soci::row& r) {
    last = db::CellText(r, 0);
    return false;
  });
  EXPECT_TRUE(htmlayout::input::ChooseOption(form->root().find_first(L"#shop"), json::value(1)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(form->root().find_first(L"#warehouse"), json::value(1)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(form->root().find_first(L"#account"), json::value(5501)));
  const element nickname = form->root().find_first(L"#edt_nickname");
  nickname.set_focus();
  htmlayout::input::TypeText(nickname, L"qv_cycle_gallery");
  for (const auto& [sel, text] : {std::pair{L"#edt_customername", L"周期新客"}, std::pair{L"#edt_tel", L"13900016299"},
                                  std::pair{L"#edt_adr", L"浙江省杭州市西湖区保俶路299号"}})
    htmlayout::input::SetEditValue(form->root().find_first(sel), text);
  qvview::Pump();
  // The goods added with a click on screen; the total follows there.
  const auto clickOn = [&](const element& e) {
    const win::RECT b = ScreenRectOf(h, e);
    return b.right > b.left && Xdo({"mousemove", "--sync", std::to_string((b.left + b.right) / 2),
                                    std::to_string((b.top + b.bottom) / 2), "click", "1"});
  };
  // The period in the two date fields: the end as the view's date field hands over a
  // picked day, the start set by the program; the view shows both, the form holds them.
  SetCtrlText(form, "#trade_start_date", L"2027-01-01");
  const element start = form->root().find_first(L"#trade_start_date"), end = form->root().find_first(L"#trade_end_date");
  ASSERT_TRUE(htmlayout::input::SetDateValue(end, L"2027-03-31"));
  // a widget's box holds the view's date field
  const std::string field = "(e.tagName === 'INPUT' ? e : e.querySelector('input')).value";
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return GetCtrlText(form, "#trade_end_date", L"") == L"2027-03-31";
      },
      kWait))
      << qv::WideToUtf8(GetCtrlText(form, "#trade_end_date", L""));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return InView(h, start, field) == "2027-01-01" && InView(h, end, field) == "2027-03-31";
      },
      kWait))
      << InView(h, start, field) << " " << InView(h, end, field);
  ASSERT_TRUE(clickOn(form->root().find_first(L"#btn_select_goods"))) << "the add button is in view";
  const element total = form->root().find_first(L"#alltotal");
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return InView(h, total, "e.value") == "387.0000";
      },
      kWait))
      << "the total on screen: " << InView(h, total, "e.value");
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeCycleWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "TradeCycleWindow in main")) ADD_FAILURE() << b;

  boxes_.boxes.clear();
  ASSERT_TRUE(clickOn(form->root().find_first(L"#btn_save"))) << "the save button is in view";
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return !boxes_.boxes.empty();
      },
      kWait));
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"周期订单新建成功！"});
  EXPECT_EQ(form->root().find_first(L"body").get_attribute(L"show_mode", L""), L"new");
  std::vector<std::string> stored;
  ForEachServerRow(
      "SELECT CONCAT(t.TradeStatus, '|', t.CustomerID, '|', g.SpecID, '|', DATE_FORMAT(t.TradeTime, '%m-%d')) FROM "
      "g_trade_tradelist t JOIN g_trade_goodslist g ON g.TradeID=t.TradeID WHERE t.TradeID>" + last +
          " ORDER BY t.TradeID",
      [&](const soci::row& r) {
        stored.push_back(db::CellText(r, 0));
        return true;
      });
  std::string customer;
  ForEachServerRow("SELECT CAST(CustomerID AS CHAR) FROM g_customer_customerlist WHERE NickName='qv_cycle_gallery'",
                   [&](const soci::row& r) {
                     customer = db::CellText(r, 0);
                     return false;
                   });
  ASSERT_FALSE(customer.empty()) << "the typed customer is made by the save";
  EXPECT_EQ(stored, (std::vector<std::string>{"1|" + customer + "|1|01-05", "1|" + customer + "|1|02-05",
                                              "1|" + customer + "|1|03-05"}));
  for (const char* table : {"g_trade_goodslist", "g_trade_log", "g_trade_extend", "g_trade_tradelist"})
    ExecuteSql(std::string("DELETE FROM ") + table + " WHERE TradeID>" + last);
  ExecuteSql("DELETE FROM g_customer_customerlist WHERE CustomerID=" + customer);
  CloseAll();
}

// As the menu opens it: the filter row's select is a closed drop-down, and the couriers'
// drop-down of ticks opens on a click and shows what was ticked.
TEST_F(WindowGallery, TemplateDownloadTabHasOneLineFiltersAndATickDropDownThatWorks) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  ASSERT_TRUE(CMainWindow::OpenTab("CaiNiaoTemplateDownWindow", main, L"CaiNiaoTemplateDownWindow", L"菜鸟物流单模板下载"));
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  WaitForData(h, tab->root());
  const element blocked = tab->root().find_first(L"select[filter_field=bBlockUp]");
  const element couriers = tab->root().find_first(L"#logistics");
  ASSERT_TRUE(blocked && couriers);
  const element caption = couriers.find_first(L"caption"), popup = couriers.find_first(L"popup");
  const std::vector<element> options = couriers.select_all(L"option");
  ASSERT_FALSE(options.empty()) << "the demo couriers are listed";

  const win::RECT sel = ScreenRectOf(h, blocked);
  EXPECT_LT(sel.bottom - sel.top, 36) << "是否停用 is one line";
  EXPECT_EQ(InView(h, blocked, "e.tagName + ':' + e.size"), "SELECT:0");

  const win::RECT box = ScreenRectOf(h, caption);
  ASSERT_GT(box.bottom - box.top, 10);
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((box.left + box.right) / 2),
                   std::to_string((box.top + box.bottom) / 2), "click", "1"}));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return popup.get_state(htmlayout::STATE_POPUP) != 0; }, kWait));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return InView(h, popup, "getComputedStyle(e).display") == "block"; }, kWait));
  const element first = options.front();
  const win::RECT row = ScreenRectOf(h, first);
  EXPECT_GE(row.top, box.bottom - 2) << "the list opens under its box";
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(row.left + 20), std::to_string((row.top + row.bottom) / 2),
                   "click", "1"}));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return first.get_state(htmlayout::STATE_CHECKED) != 0; }, kWait));
  const std::string name = qv::WideToUtf8(first.text());
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return (shown = InView(h, caption, "e.textContent")) == name; }, kWait))
      << shown << " for " << name;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "CaiNiaoTemplateDownWindow-ticked.png").wstring()));
  CloseAll();
}

// 订单 > 财务审核 opens the finance check as a tab: its rows are drawn as list rows with
// the flag's colour, and an order checked through the row's context menu leaves status 4.
TEST_F(WindowGallery, TheFinanceCheckFromTheOrderMenuListsStyledRowsAndChecksAnOrder) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_m_trade_finchk");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "TradeFinanceCheckWindow";
      },
      kWait));
  CBaseWindow* desk = main->ActiveTabWindow();
  const win::HWND h = desk->hwnd();
  WaitForData(h, desk->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeFinanceCheckWindow-in-main.png").wstring()));
  nlohmann::json stats;
  for (const std::string& b : ViewRules(h, "TradeFinanceCheckWindow in main", &stats)) ADD_FAILURE() << b;
  EXPECT_GE(stats.value("listRows", 0), 10);
  const element list = desk->root().find_first(L"#trade_list");
  const element flagged = list.find_first(L":root > tr[rec_id=\"16304\"]");
  const element order = list.find_first(L":root > tr[rec_id=\"16307\"]");
  ASSERT_TRUE(flagged && order);
  EXPECT_EQ(InView(h, flagged, "getComputedStyle(e).backgroundColor"), "rgb(153, 255, 153)") << "the flag's colour";

  // A click checks the order, a right click opens the menu over it, 财务审核 passes it.
  const win::RECT cell = ScreenRectOf(h, order.find_first(L"[field=Adr]"));
  const std::string x = std::to_string((cell.left + cell.right) / 2), y = std::to_string((cell.top + cell.bottom) / 2);
  ASSERT_TRUE(Xdo({"mousemove", "--sync", x, y, "click", "1"}));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return order.get_state(htmlayout::STATE_CHECKED); }, kWait));
  // the window's row handler lists the order's goods on screen
  const element goods = desk->root().find_first(L"#goods_list");
  std::string shownGoods;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return (shownGoods = InView(h, goods, "e.textContent")).find("牛仔裤") != std::string::npos; }, kWait))
      << shownGoods;
  ASSERT_TRUE(Xdo({"click", "3"}));
  const element check = desk->root().find_first(L"#mnu_trade_fincheck");
  win::RECT at{};
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] { return check.is_visible() && qvdisplay::ElementScreenRect(h, check, &at) && at.right > at.left; }, kWait))
      << "the right click opened no menu";
  EXPECT_FALSE(check.get_state(htmlayout::STATE_DISABLED));
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((at.left + at.right) / 2),
                   std::to_string((at.top + at.bottom) / 2), "click", "1"}));
  std::string status;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        ForEachServerRow("SELECT TradeStatus FROM g_trade_tradelist WHERE TradeID=16307", [&](const soci::row& r) {
          status = db::CellText(r, 0);
          return false;
        });
        return status == "5";
      },
      kWait))
      << "status " << status;
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !list.find_first(L":root > tr[rec_id=\"16307\"]"); }, kWait))
      << "the list is read again without the checked order";
  ExecuteSql("UPDATE g_trade_tradelist SET TradeStatus=4, ChkTime=NULL, ChkOperatorID=0, ChkOperatorName='' "
             "WHERE TradeID=16307");
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID=16307");
  CloseAll();
}

TEST_F(WindowGallery, ThePreOrdersFromTheOrderMenuListRowsAndATransferRemovesTheRow) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_m_pretrade");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "PreTradeWindow";
      },
      kWait));
  CBaseWindow* desk = main->ActiveTabWindow();
  const win::HWND h = desk->hwnd();
  WaitForData(h, desk->root());
  nlohmann::json stats;
  for (const std::string& b : ViewRules(h, "PreTradeWindow in main", &stats)) ADD_FAILURE() << b;
  EXPECT_GE(stats.value("listRows", 0), 10);
  const element list = desk->root().find_first(L"#trade_list");
  const element covered = list.find_first(L":root > tr[rec_id=\"16408\"]");
  ASSERT_TRUE(covered);

  const auto clickCell = [&](const element& e) {
    const win::RECT r = ScreenRectOf(h, e);
    return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
                "click", "1"});
  };
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PreTradeWindow-in-main.png").wstring()));

  // A pointer click on a row reaches the window's row handler: the order's notes are
  // counted and its goods listed, on screen.
  const element noted = list.find_first(L":root > tr[rec_id=\"16409\"]");
  ASSERT_TRUE(noted);
  ASSERT_TRUE(clickCell(noted.find_first(L"[field=Adr]")));
  const element count = desk->root().find_first(L"#note_count"), goods = desk->root().find_first(L"#goods_list");
  std::string shownCount, shownGoods;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        shownCount = InView(h, count, "e.textContent");
        shownGoods = InView(h, goods, "e.textContent");
        return shownCount != "0" && !shownCount.empty() && shownGoods.find("连帽卫衣") != std::string::npos &&
               shownGoods.find("羽绒背心") != std::string::npos;
      },
      kWait))
      << "notes " << shownCount << ", goods " << shownGoods;
  EXPECT_TRUE(noted.get_state(htmlayout::STATE_CHECKED));
  element(noted).set_state(0, htmlayout::STATE_CHECKED);

  // The covered order alone, then 转入审核: it leaves the pre-orders and the list. The
  // rows' check marks follow their states as after the list's own clicks: a mark left
  // from the click above would move the noted order as well.
  element(covered).set_state(htmlayout::STATE_CHECKED);
  htmlayout::listview_select_behavior::SyncCheckMarks(list);
  ASSERT_TRUE(clickCell(desk->root().find_first(L"#btn_submit")));
  std::string status;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        ForEachServerRow("SELECT TradeStatus FROM g_trade_tradelist WHERE TradeID=16408", [&](const soci::row& r) {
          status = db::CellText(r, 0);
          return false;
        });
        return status == "2";
      },
      kWait))
      << "status " << status;
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !list.find_first(L":root > tr[rec_id=\"16408\"]"); }, kWait))
      << "the moved order's row stays";
  std::string notedStatus;
  ForEachServerRow("SELECT TradeStatus FROM g_trade_tradelist WHERE TradeID=16409", [&](const soci::row& r) {
    notedStatus = db::CellText(r, 0);
    return false;
  });
  EXPECT_EQ(notedStatus, "1") << "the unchecked order was moved too";
  ExecuteSql("UPDATE g_trade_tradelist SET TradeStatus=1 WHERE TradeID IN (16408, 16409)");
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID=16408");
  CloseAll();
}

// A tree node, a keyword search and the filter panel, each started with the pointer,
// change the pre-orders listed.
TEST_F(WindowGallery, ThePreOrderFiltersChangeTheListFromATreeASearchAndThePanel) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_m_pretrade");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item));
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "PreTradeWindow";
      },
      kWait));
  CBaseWindow* desk = main->ActiveTabWindow();
  const win::HWND h = desk->hwnd();
  WaitForData(h, desk->root());
  const element list = desk->root().find_first(L"#trade_list");
  const auto ids = [&] {
    std::set<int> out;
    for (const element& r : list.select_all(L":root > tr[rec_id]")) out.insert(r.get_attribute_int(L"rec_id", 0));
    return out;
  };
  const auto click = [&](const element& e) {
    qvdisplay::Flush(true);
    const win::RECT r = ScreenRectOf(h, e);
    return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
                "click", "1"});
  };
  const auto showsOnly = [&](const std::set<int>& want) {
    return qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          return ids() == want;
        },
        kWait);
  };
  ASSERT_TRUE(list.find_first(L":root > tr[rec_id=\"16521\"]"));
  std::set<int> cod;
  ForEachServerRow("SELECT TradeID FROM g_trade_tradelist WHERE TradeStatus=1 AND ChargeType=4", [&](const soci::row& r) {
    cod.insert(static_cast<int>(db::CellInt(r, 0)));
    return true;
  });
  ASSERT_TRUE(cod.count(16523));

  // The panel first, as the window opens on it: 货到付款 是, 筛选, then 全部.
  std::filesystem::create_directories(Folder());
  ASSERT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#sel_filter_cod"), json::value(1)));
  // Choosing the option scrolled the panel down to it; the wheel brings its top back.
  {
    qvdisplay::Flush(true);
    const win::RECT panel = ScreenRectOf(h, desk->root().find_first(L"#left_tabs > [name=trade_sort]"));
    ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((panel.left + panel.right) / 2),
                     std::to_string((panel.top + panel.bottom) / 2), "click", "--repeat", "15", "4"}));
    ASSERT_TRUE(qvdisplay::RunUntil(
        [&] {
          qvdisplay::Flush(true);
          return ScreenRectOf(h, desk->root().find_first(L"#btn_sort")).top >= panel.top;
        },
        kWait));
  }
  ASSERT_TRUE(click(desk->root().find_first(L"#btn_sort")));
  EXPECT_TRUE(showsOnly(cod)) << "the panel";
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PreTradeWindow-filter-panel.png").wstring()));
  for (const std::string& b : ViewRules(h, "PreTradeWindow filter panel")) ADD_FAILURE() << b;
  ASSERT_TRUE(click(desk->root().find_first(L"#btn_show_all")));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return ids().size() > cod.size();
      },
      kWait));

  // 类型 > 货到付款
  ASSERT_TRUE(click(desk->root().find_first(L"#left_tabs .strip > [panel=trade_type]")));
  const element codNode = desk->root().find_first(L"#trade_filter_type option[value=\"27\"]");
  ASSERT_TRUE(codNode);
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return codNode.is_visible(); }, kWait));
  ASSERT_TRUE(click(codNode));
  EXPECT_TRUE(showsOnly(cod)) << "the cash-on-delivery node";

  // 按客户网名查询 "同名买家"
  ASSERT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#sel_search_type"), json::value(2)));
  SetCtrlText(desk, "#search_keyword", L"同名买家");
  ASSERT_TRUE(click(desk->root().find_first(L"#btn_search")));
  EXPECT_TRUE(showsOnly({16521, 16522})) << "the nickname search";
  CloseAll();
}

// A tree node, a keyword search and the filter panel, each started with the pointer,
// change the orders awaiting the finance check.
TEST_F(WindowGallery, TheFinanceCheckFiltersChangeTheListFromATreeASearchAndThePanel) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_m_trade_finchk");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item));
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "TradeFinanceCheckWindow";
      },
      kWait));
  CBaseWindow* desk = main->ActiveTabWindow();
  const win::HWND h = desk->hwnd();
  WaitForData(h, desk->root());
  const element list = desk->root().find_first(L"#trade_list");
  const auto ids = [&] {
    std::set<int> out;
    for (const element& r : list.select_all(L":root > tr[rec_id]")) out.insert(r.get_attribute_int(L"rec_id", 0));
    return out;
  };
  const auto click = [&](const element& e) {
    qvdisplay::Flush(true);
    const win::RECT r = ScreenRectOf(h, e);
    return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
                "click", "1"});
  };
  const auto showsOnly = [&](const std::set<int>& want) {
    return qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          return ids() == want;
        },
        kWait);
  };
  ASSERT_TRUE(list.find_first(L":root > tr[rec_id=\"16501\"]"));
  std::set<int> cod;
  ForEachServerRow("SELECT TradeID FROM g_trade_tradelist WHERE TradeStatus=4 AND ChargeType=4", [&](const soci::row& r) {
    cod.insert(static_cast<int>(db::CellInt(r, 0)));
    return true;
  });
  ASSERT_TRUE(cod.count(16502));

  // The panel first, as the window opens on it: 货到付款 是, 筛选, then 全部.
  std::filesystem::create_directories(Folder());
  ASSERT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#sel_filter_cod"), json::value(1)));
  // Choosing the option scrolled the panel down to it; the wheel brings its top back.
  {
    qvdisplay::Flush(true);
    const win::RECT panel = ScreenRectOf(h, desk->root().find_first(L"#left_tabs > [name=trade_sort]"));
    ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((panel.left + panel.right) / 2),
                     std::to_string((panel.top + panel.bottom) / 2), "click", "--repeat", "15", "4"}));
    ASSERT_TRUE(qvdisplay::RunUntil(
        [&] {
          qvdisplay::Flush(true);
          return ScreenRectOf(h, desk->root().find_first(L"#btn_sort")).top >= panel.top;
        },
        kWait));
  }
  ASSERT_TRUE(click(desk->root().find_first(L"#btn_sort")));
  EXPECT_TRUE(showsOnly(cod)) << "the panel";
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeFinanceCheckWindow-filter-panel.png").wstring()));
  for (const std::string& b : ViewRules(h, "TradeFinanceCheckWindow filter panel")) ADD_FAILURE() << b;
  ASSERT_TRUE(click(desk->root().find_first(L"#btn_show_all")));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return ids().size() > cod.size();
      },
      kWait));

  // 类型 > 货到付款
  ASSERT_TRUE(click(desk->root().find_first(L"#left_tabs .strip > [panel=trade_type]")));
  const element codNode = desk->root().find_first(L"#trade_filter_type option[value=\"27\"]");
  ASSERT_TRUE(codNode);
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return codNode.is_visible(); }, kWait));
  ASSERT_TRUE(click(codNode));
  EXPECT_TRUE(showsOnly(cod)) << "the cash-on-delivery node";

  // 按订单编号查询 "QVF202616503"
  ASSERT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#sel_search_type"), json::value(1)));
  SetCtrlText(desk, "#search_keyword", L"QVF202616503");
  ASSERT_TRUE(click(desk->root().find_first(L"#btn_search")));
  EXPECT_TRUE(showsOnly({16503})) << "the order number search";
  CloseAll();
}

// Opened alone it has no orders to show: here as the print centre opens it, with demo
// orders of the demo courier, their waybills composed on its template.
TEST_F(WindowGallery, WaybillPrintWithDemoOrdersKeepsTheRules) {
  WaybillPrintParams params;
  params.LogisticID = 12000;
  params.TradeIDs = {12000, 12001, 12002, 12003};
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "TradeExpressWindow", &params, true, nullptr);
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  ASSERT_TRUE(win::IsWindow(h)) << (boxes_.boxes.empty() ? "" : qv::WideToUtf8(boxes_.boxes.front()));
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  EXPECT_GE(w->root().select_all(L"#panel > .panel").size(), 4u) << "a waybill for each order";
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeExpressWindow-orders.png").wstring()); }, kWait));
  win::RECT rc{};
  win::GetWindowRect(h, &rc);
  const win::RECT work = win::GetDisplayConfig().workArea;
  EXPECT_TRUE(rc.left >= work.left && rc.top >= work.top && rc.right <= work.right && rc.bottom <= work.bottom);
  for (const std::string& b : ViewRules(h, "TradeExpressWindow with orders")) ADD_FAILURE() << b;
  CloseAll();
}

TEST_F(WindowGallery, AWindowSizedForALargerScreenFitsTheWorkAreaFrameIncluded) {
  std::filesystem::create_directories(pages_.path() / "gallery");
  qvtest::WriteFileBytes(pages_.path() / "gallery" / "tall.html", kTallPage);
  AddResourceLoader(new htmlayout::CFileResLoader(pages_.path().wstring()));
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "GalleryTall", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const win::RECT work = win::GetDisplayConfig().workArea;
  // the page restores a size saved on a larger screen once the window is up
  win::SetWindowPos(h, nullptr, 0, 0, 1500, 950, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
  qvdisplay::RunUntil([] { return false; }, 1500);  // the window manager's answer
  // the window manager's frame lies round the window and inside the work area too
  GtkWindow* gw = qvdisplay::gtk::WindowOf(h);
  ASSERT_TRUE(gw);
  GdkRectangle frame{};
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(gw));
        if (!g || !gtk_widget_get_mapped(GTK_WIDGET(gw))) return false;
        gdk_window_get_frame_extents(g, &frame);
        return frame.width > 0 && frame.width <= work.right - work.left && frame.height <= work.bottom - work.top;
      },
      kWait))
      << "frame " << frame.width << "x" << frame.height;
  EXPECT_GE(frame.x, work.left);
  EXPECT_GE(frame.y, work.top);
  EXPECT_LE(frame.x + frame.width, work.right);
  EXPECT_LE(frame.y + frame.height, work.bottom);
  // the page's inner panel scrolls; its button is in view
  win::RECT save{};
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] { return qvdisplay::ElementScreenRect(h, w->root().find_first(L"#save"), &save) && save.right > save.left; },
      kWait));
  EXPECT_LE(save.bottom, frame.y + frame.height);
  win::DestroyWindow(h);
}

// The box's width and the width its title needs in the frame's font, measured while
// it is up; then it is answered.
struct BoxLook {
  int width = 0, title = 0;
  bool seen = false;
};
BoxLook g_box;
void LookAtBox(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next) {
    if (!GTK_IS_MESSAGE_DIALOG(l->data) || !gtk_widget_get_mapped(GTK_WIDGET(l->data))) continue;
    GtkWidget* d = GTK_WIDGET(l->data);
    const char* title = gtk_window_get_title(GTK_WINDOW(d));
    PangoLayout* layout = gtk_widget_create_pango_layout(d, title ? title : "");
    int h = 0;
    pango_layout_get_pixel_size(layout, &g_box.title, &h);
    g_object_unref(layout);
    g_box.width = gtk_widget_get_allocated_width(d);
    g_box.seen = true;
    win::KillTimer(nullptr, id);
    gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_OK);
    break;
  }
  g_list_free(all);
}

TEST_F(WindowGallery, ABoxIsWideEnoughForItsTitle) {
  win::SetResponder(previous_);  // the display's own boxes
  g_box = BoxLook();
  const win::UINT_PTR timer = win::SetTimer(nullptr, 0, 100, &LookAtBox);
  win::MessageBoxW(nullptr, L"好", L"雀洛ERP 提示：本次导入已完成", win::MB_OK);
  win::KillTimer(nullptr, timer);
  win::SetResponder(&boxes_);
  ASSERT_TRUE(g_box.seen);
  // the title's own width and the frame's buttons beside it
  EXPECT_GE(g_box.width, g_box.title + 100) << "title " << g_box.title;
}

// 设  置 > 模板设计: each stock bill designer takes a dragged field and saves it; the
// demo templates are put back afterwards.
TEST_F(WindowGallery, EachStockBillDesignerFromTheMenuTakesADragAndASave) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const struct {
    const wchar_t* item;
    const char* designer;
    const char* key;
    const wchar_t* field;
  } designers[] = {
      {L"li_m_stock_stockin_print_design", "StockinPrintTemplate", "print_stockin_data", L"WarehouseID"},
      {L"li_m_stock_stockout_print_design", "StockoutPrintTemplate", "print_stockout_data", L"WarehouseID"},
      {L"li_m_stock_stocktransfer_print_design", "StockTransferPrintTemplate", "print_stocktransfer_data",
       L"OutWarehouseID"},
      {L"li_m_sellback_print_design", "SellbackPrintDesignWindow", "print_sellback_data", L"SellbackNO"},
  };
  auto stored = [](const char* key) {
    std::string out;
    ForEachServerRow(std::string("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='") + key + "'",
                     [&](const soci::row& r) {
                       out = db::CellText(r, 0);
                       return false;
                     });
    return out;
  };
  for (const auto& d : designers) {
    SCOPED_TRACE(d.designer);
    const std::string before = stored(d.key);
    std::vector<std::string> broken;
    bool seen = false;
    PostGuiTask([&] {
      auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!w || GetWindowRegistryName(w) != d.designer) return;
      seen = true;
      const win::HWND h = w->hwnd();
      WaitForData(h, w->root());
      broken = ViewRules(h, d.designer);
      const element tool = w->root().find_first(std::wstring(L"#tools [field=") + d.field + L"]");
      const element footer = w->root().find_first(L"#panel").child(3);
      htmlayout::Document& doc = *tool.document();
      const htmlayout::Point from = tool.get_location().center(), to = footer.get_location().center();
      htmlayout::input::MouseDown(doc, from);
      htmlayout::input::MouseMove(doc, {from.x + 6, from.y + 6});
      htmlayout::input::MouseMove(doc, to);
      htmlayout::input::MouseUp(doc, to);
      qvview::Pump();
      std::filesystem::create_directories(Folder());
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (std::string(d.designer) + "-dragged.png")).wstring()));
      htmlayout::input::Click(w->root().find_first(L"#btn_save"));
      qvview::Pump();
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    for (const char* path : {"#li_setting", "#li_template_design"}) {
      ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
      qvview::Pump();
    }
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(std::wstring(L"#") + d.item)));
    qvview::Pump();
    EXPECT_TRUE(seen) << "the menu item opened no designer";
    for (const std::string& b : broken) ADD_FAILURE() << b;
    const std::string after = stored(d.key);
    // the footer holds the dragged field once more than before
    auto inFooter = [&](const std::string& text) {
      const json::value footer = ParseBillTemplate(std::string_view(text)).get_item("footer");
      const std::wstring quoted = L"\"" + std::wstring(d.field) + L"\"";
      const std::wstring all = footer.to_string(json::CVT_JSON_LITERAL);
      int n = 0;
      for (size_t at = all.find(quoted); at != std::wstring::npos; at = all.find(quoted, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(inFooter(after), inFooter(before) + 1) << after;
    ExecuteSql(std::string("UPDATE g_cfg_sys SET CfgValue=? WHERE CfgKey='") + d.key + "'", {before});
  }
  CloseAll();
}

// The stock-in preview as the search windows open it, with the two demo stock-ins.
TEST_F(WindowGallery, AStockinPreviewShowsTheDemoBills) {
  std::vector<int> ids{45001, 45002};
  PrintRequestRecord request;
  MakePrintRequest(request, &ids, element(), -1);
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "StockinPrintWindow", &request, true, nullptr);
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#trade_list > div').length)", &shown) &&
               shown == "2";
      },
      kWait))
      << "bills in the view: " << shown << (boxes_.boxes.empty() ? std::string() : ", box: " + qv::WideToUtf8(boxes_.boxes.front()));
  std::string text;
  qvdisplay::RunViewScript(h, "document.querySelector('#trade_list').textContent", &text);
  EXPECT_NE(text.find("RK-45001"), std::string::npos) << text;
  EXPECT_NE(text.find("RK-45002"), std::string::npos) << text;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockinPrintWindow-demo.png").wstring()));
  for (const std::string& b : ViewRules(h, "StockinPrintWindow demo")) ADD_FAILURE() << b;
  CloseAll();
}

TEST_F(WindowGallery, DraggingOnADesignersCanvasSelectsNoText) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "SendBillDesignWindow", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const element panel = w->root().find_first(L"#panel");
  ASSERT_TRUE(panel);
  win::RECT at{};
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return qvdisplay::ElementScreenRect(h, panel, &at) && at.right > at.left; }, kWait));
  // across the canvas's captions, from its empty bottom left corner up to its top right
  ASSERT_TRUE(Xdo({"mousemove", std::to_string(at.left + 6), std::to_string(at.bottom - 6)}));
  ASSERT_TRUE(Xdo({"mousedown", "1"}));
  ASSERT_TRUE(Xdo({"mousemove", std::to_string((at.left + at.right) / 2), std::to_string((at.top + at.bottom) / 2)}));
  ASSERT_TRUE(Xdo({"mousemove", std::to_string(at.right - 6), std::to_string(at.top + 6)}));
  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  qvdisplay::Flush(true);
  // (a text field the program focused may hold its own selected text: that is no drag's)
  std::string selected = "?";
  ASSERT_TRUE(qvdisplay::RunViewScript(h,
                                       "(function(){const a=document.activeElement;"
                                       "if(a&&(a.tagName==='INPUT'||a.tagName==='TEXTAREA'))return '';"
                                       "return String(window.getSelection());})()",
                                       &selected));
  EXPECT_EQ(selected, "");
  win::DestroyWindow(h);
}

// A tab opened from the 订  单 menu by its item, once the tab shows that window.
CBaseWindow* OpenOrderMenuTab(CMainWindow* main, const wchar_t* item, const char* name) {
  const element li = main->root().find_first(item);
  if (!li || !main->OpenMenuItem(li)) return nullptr;
  CBaseWindow* found = nullptr;
  qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        if (t && GetWindowRegistryName(t) == name) found = t;
        return found != nullptr;
      },
      kWait);
  return found;
}

// A scanner's keystrokes into the field: a click into it, the text, Enter.
bool ScanInto(win::HWND h, const element& field, const std::string& text) {
  win::RECT at{};
  if (!qvdisplay::RunUntil([&] { return qvdisplay::ElementScreenRect(h, field, &at) && at.right > at.left; }, kWait))
    return false;
  return Xdo({"mousemove", "--sync", std::to_string((at.left + at.right) / 2),
              std::to_string((at.top + at.bottom) / 2), "click", "1"}) &&
         Xdo({"type", "--delay", "20", text}) && Xdo({"key", "Return"});
}

std::string ServerText(const std::string& sql) {
  std::string out;
  ForEachServerRow(sql, [&](const soci::row& r) {
    out = db::CellText(r, 0);
    return false;
  });
  return out;
}

// At the packing table and the sorting desk as a new user: a packer on a demo sorting
// bill (refused: partly stocked out), then a sorting batch scanned, saved and printed
// from its preview to the PDF printer.
TEST_F(WindowGallery, PackingTableAndSortingDeskFromTheMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  qvtest::TempDir pdfDir;
  win::PdfFolderPrinterService printers(pdfDir.path().string());
  win::FakePrinterService::Printer pdf;
  pdf.name = L"PDF";
  printers.AddPrinter(pdf);
  printers.SetDefault(L"PDF");
  win::PrinterService* before = win::SetPrinterService(&printers);
  {
    std::string k = "show_printer_dlg", v = "0";
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  const std::string lastLog = ServerText("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);

  CBaseWindow* packer = OpenOrderMenuTab(main, L"#li_m_recordpack", "RecordPackerWindow");
  ASSERT_NE(packer, nullptr);
  win::HWND h = packer->hwnd();
  WaitForData(h, packer->root());
  ASSERT_TRUE(ScanInto(h, packer->root().find_first(L"#edit_packer_no"), "DB13300"));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return GetCtrlText(packer, "#edit_packer_name") == L"孙打包";
      },
      kWait));
  ASSERT_TRUE(ScanInto(h, packer->root().find_first(L"#edit_post"), "FJ2612190001"));
  const element result = packer->root().find_first(L"#txt_tradeerror");
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return result.text() == L"部分订单出库, 部分订单未出库,登记失败 FJ2612190001";
      },
      kWait))
      << qv::WideToUtf8(result.text()) << " / " << qv::WideToUtf8(GetCtrlText(packer, "#edit_post"));
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "RecordPackerWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "RecordPackerWindow in main")) ADD_FAILURE() << b;

  CBaseWindow* sorter = OpenOrderMenuTab(main, L"#li_m_recordsort", "RecordSorterWindow");
  ASSERT_NE(sorter, nullptr);
  h = sorter->hwnd();
  WaitForData(h, sorter->root());
  ASSERT_TRUE(ScanInto(h, sorter->root().find_first(L"#edit_sorter"), "JH13302"));
  const element list = sorter->root().find_first(L"#tab_sorter_trade");
  unsigned rows = 1;
  for (const char* no : {"ZT1330000007", "ZT1330000008", "ZT1330000009"}) {
    ASSERT_TRUE(ScanInto(h, sorter->root().find_first(L"#edit_post"), no));
    // the next parcel comes once this one is on the list
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          return list.children_count() > rows;
        },
        kWait))
        << no << ": the field holds " << qv::WideToUtf8(GetCtrlText(sorter, "#edit_post"));
    rows = list.children_count();
  }
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return list.children_count() == 4;
      },
      kWait))
      << list.children_count() << " rows; picker " << qv::WideToUtf8(GetCtrlText(sorter, "#edit_name"));
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "RecordSorterWindow-batch.png").wstring()));
  for (const std::string& b : ViewRules(h, "RecordSorterWindow with a batch")) ADD_FAILURE() << b;
  htmlayout::input::Click(sorter->root().find_first(L"#btn_save"));
  EXPECT_EQ(sorter->root().find_first(L"body").get_attribute(L"show_mode", L""), L"view");
  std::wstring shownNo;
  PostGuiTask([&] {
    auto* preview = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!preview || GetWindowRegistryName(preview) != "PrintRecordSorterWindow") {
      ADD_FAILURE() << "the preview is not the active window";
      return;
    }
    WaitForData(preview->hwnd(), preview->root());
    shownNo = preview->root().find_first(L"#trade_list [field=PrintCollectNO]").text();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(preview->hwnd(), (Folder() / "PrintRecordSorterWindow-batch.png").wstring()));
    for (const std::string& b : ViewRules(preview->hwnd(), "PrintRecordSorterWindow with a batch")) ADD_FAILURE() << b;
    htmlayout::input::Click(preview->root().find_first(L"#btn_print"));
    if (preview->ModalResult == -1) win::PostMessageW(preview->hwnd(), win::WM_CLOSE, 0, 0);
  });
  htmlayout::input::Click(sorter->root().find_first(L"#btn_print"));
  DrainGuiTasks();
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_FALSE(shownNo.empty());
  EXPECT_EQ(ServerText("SELECT CONCAT_WS(':', PickerName, PrintOrder, PrintCollectNO) FROM g_trade_tradelist "
                       "WHERE TradeID=13309"),
            "郑拣货:3:" + qv::WideToUtf8(shownNo));
  CloseAll();
  win::SetPrinterService(before);
  // the demo orders as their file has them
  ExecuteSql(
      "UPDATE g_trade_tradelist SET PrintCollectNO=IF(TradeID<=13304, 'FJ2612190001', ''), "
      "PrintOrder=IF(TradeID<=13304, TradeID-13299, 0), PackagerID=IF(TradeID=13305, 13300, 0), "
      "PackagerName=IF(TradeID=13305, '孙打包', ''), WatcherID=0, WatcherName='', "
      "PickerID=IF(TradeID=13313, 13302, 0), PickerName=IF(TradeID=13313, '郑拣货', '') "
      "WHERE TradeID BETWEEN 13300 AND 13313");
  ExecuteSql("DELETE FROM g_trade_log WHERE RecID > " + lastLog);
}

// The goods trees and the goods pickers and batch dialogs as their openers show them:
// 货品管理 > 货品品牌 with the demo brands, its node dialog saving a brand; the rename and
// batch-brand dialogs over demo goods saving their change; the barcode-hit, position
// and class/brand pickers with demo rows; every one within the rules.
TEST_F(WindowGallery, TheGoodsTreesPickersAndBatchDialogsWithDemoGoods) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  const auto look = [&](htmlayout::CCoolWindow* w, const std::string& name, const char* rows) {
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    std::string shown;
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] {
          return qvdisplay::RunViewScript(h, std::string("String(document.querySelectorAll(\"") + rows + "\").length)",
                                          &shown) &&
                 shown != "0" && !shown.empty();
        },
        kWait))
        << name << ": nothing shown of " << rows;
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (name + ".png")).wstring()));
    for (std::string& b : ViewRules(h, name)) broken.push_back(std::move(b));
  };
  const auto one = [](const std::string& sql) {
    std::string v;
    ForEachServerRow(sql, [&](const soci::row& r) {
      v = db::CellText(r, 0);
      return false;
    });
    return v;
  };
  auto active = [](const char* name) -> htmlayout::CCoolWindow* {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    return w && GetWindowRegistryName(w) == name ? w : nullptr;
  };

  // The brand tree from the menu, and a new brand through its node dialog.
  const std::string lastBrand = one("SELECT CAST(IFNULL(MAX(BrandID), 0) AS CHAR) FROM g_goods_goodsbrand");
  bool treeSeen = false, nodeSeen = false;
  PostGuiTask([&] {
    htmlayout::CCoolWindow* tree = active("GoodsBrandWindow");
    if (!tree) return;
    treeSeen = true;
    look(tree, "GoodsBrandWindow-menu", "#wigt_brand *");
    PostGuiTask([&] {
      htmlayout::CCoolWindow* node = active("GoodsBrandNewWindow");
      if (!node) return;
      nodeSeen = true;
      look(node, "GoodsBrandNewWindow-new", "input");
      const element name = node->root().find_first(L"#edt_brandname");
      if (name) {
        name.set_focus();
        htmlayout::input::TypeText(name, L"画廊品牌");
      }
      htmlayout::input::Click(node->root().find_first(L"#btn_save"));
      qvview::Pump();
      if (win::IsWindow(node->hwnd())) win::PostMessageW(node->hwnd(), win::WM_CLOSE, 0, 0);
    });
    htmlayout::input::Click(tree->root().find_first(L"#btn_new_brand"));
    qvview::Pump();
    win::PostMessageW(tree->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_goodsbrand")));
  qvview::Pump();
  EXPECT_TRUE(treeSeen);
  EXPECT_TRUE(nodeSeen);
  EXPECT_EQ(one("SELECT Brand FROM g_goods_goodsbrand WHERE BrandID>" + lastBrand), "画廊品牌");
  ExecuteSql("DELETE FROM g_goods_goodsbrand WHERE BrandID>" + lastBrand);

  // Rename and batch brand over demo goods of the archive, as the archive's batch menu
  // hands them its checked rows.
  const std::string name1 = one("SELECT GoodsName FROM g_goods_goodslist WHERE GoodsID=20121");
  const std::string name2 = one("SELECT GoodsName FROM g_goods_goodslist WHERE GoodsID=20122");
  const std::string brands = one("SELECT GROUP_CONCAT(BrandID ORDER BY GoodsID) FROM g_goods_goodslist WHERE GoodsID IN "
                                 "(20121, 20122)");
  htmlayout::Document rowsDoc;
  rowsDoc.LoadHtml("<html><body><table><tr rec_id=20121><td field=GoodsName>" + name1 +
                   "</td></tr><tr rec_id=20122><td field=GoodsName>" + name2 + "</td></tr></table></body></html>");
  std::vector<element> rows;
  for (const element& r : rowsDoc.root().select_all(L"tr")) rows.push_back(r);
  const std::string lastLog = one("SELECT CAST(IFNULL(MAX(RecID), 0) AS CHAR) FROM g_goods_editlog");
  CBaseWindow* rename = OpenWindowByName(nullptr, nullptr, "GoodsNameWindow", &rows, true, nullptr);
  ASSERT_NE(rename, nullptr);
  look(rename, "GoodsNameWindow-two-goods", "input");
  const element head = rename->root().find_first(L"#head");
  ASSERT_TRUE(head);
  head.set_focus();
  htmlayout::input::TypeText(head, L"【画廊】");
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES};  // nothing to delete from the names: go on
  htmlayout::input::Click(rename->root().find_first(L"#btn_save"));
  qvview::Pump();
  boxes_.answers.clear();
  EXPECT_EQ(boxes_.boxes.size(), 1u);  // the question only: the dialog closes on success
  EXPECT_EQ(one("SELECT GoodsName FROM g_goods_goodslist WHERE GoodsID=20121"), "【画廊】" + name1);
  CloseAll();
  CBaseWindow* batch = OpenWindowByName(nullptr, nullptr, "GoodsBrandMultiModWindow", &rows, true, nullptr);
  ASSERT_NE(batch, nullptr);
  look(batch, "GoodsBrandMultiModWindow-two-goods", "#sel_brand");
  EXPECT_TRUE(htmlayout::input::ChooseOption(batch->root().find_first(L"#sel_brand"), json::value(20102)));
  htmlayout::input::Click(batch->root().find_first(L"#btn_save"));
  qvview::Pump();
  EXPECT_EQ(one("SELECT GROUP_CONCAT(BrandID ORDER BY GoodsID) FROM g_goods_goodslist WHERE GoodsID IN (20121, 20122)"),
            "20102,20102");
  CloseAll();
  {
    const std::size_t comma = brands.find(',');
    ASSERT_NE(comma, std::string::npos) << brands;
    ExecuteSql("UPDATE g_goods_goodslist SET GoodsName='" + name1 + "', BrandID=" + brands.substr(0, comma) +
               " WHERE GoodsID=20121");
    ExecuteSql("UPDATE g_goods_goodslist SET GoodsName='" + name2 + "', BrandID=" + brands.substr(comma + 1) +
               " WHERE GoodsID=20122");
  }
  ExecuteSql("DELETE FROM g_goods_editlog WHERE RecID>" + lastLog);

  // The pickers with what their callers hand them.
  std::vector<json::value> hits;
  for (int spec : {20101, 31}) {
    json::value m = json::value::make_map();
    m.set_item("SpecID", json::value(spec));
    m.set_item("bFit", json::value(spec == 31 ? 1 : 0));
    m.set_item("GoodsCount", json::value(1));
    m.set_item("bSNCode", json::value(0));
    hits.push_back(m);
  }
  CBaseWindow* barcode = OpenWindowByName(nullptr, nullptr, "BarCodeSelectWindow", &hits, true, nullptr);
  ASSERT_NE(barcode, nullptr);
  look(barcode, "BarCodeSelectWindow-two-hits", "#goods_barcode_list > tr");
  CloseAll();
  json::value position = json::value::make_map();
  position.set_item("WarehouseID", json::value(1));
  position.set_item("PositionsID", json::value(0));
  CBaseWindow* positions = OpenWindowByName(nullptr, nullptr, "GoodsPositionsSelectWindow", &position, true, nullptr);
  ASSERT_NE(positions, nullptr);
  look(positions, "GoodsPositionsSelectWindow-warehouse-1", "#positions_list > tr");
  CloseAll();
  std::vector<int> classIds, brandIds;
  ClassBrandPickParams pick = {{"ClassID", &classIds}, {"BrandID", &brandIds}};
  CBaseWindow* classBrand = OpenWindowByName(nullptr, nullptr, "ClassBrandSelectWindow", &pick, true, nullptr);
  ASSERT_NE(classBrand, nullptr);
  look(classBrand, "ClassBrandSelectWindow-trees", "widget *");
  CloseAll();
  for (const std::string& b : broken) ADD_FAILURE() << b;
}

// 订  单 > 单据打印, two demo orders of the incrementing company found by address and
// ticked, 填写物流单号: on the real screen the entry window lists them, a typed first
// number and 生成 fill the second, and 保存 stores both with their log lines.
TEST_F(WindowGallery, WaybillNumbersTypedGeneratedAndSavedFromThePrintCentre) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  const auto one = [](const std::string& sql) {
    std::string v;
    ForEachServerRow(sql, [&](const soci::row& r) {
      v = db::CellText(r, 0);
      return false;
    });
    return v;
  };
  const std::string lastLog = one("SELECT CAST(IFNULL(MAX(RecID), 0) AS CHAR) FROM g_trade_log");
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade #li_m_tradeprint")));
  qvview::Pump();
  CBaseWindow* centre = main->ActiveTabWindow();
  ASSERT_NE(centre, nullptr);
  ASSERT_EQ(GetWindowRegistryName(centre), "TradePrintWindow");
  WaitForData(centre->hwnd(), centre->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(centre->root().find_first(L"#sel_search_type"), json::value(4)));
  const element keyword = centre->root().find_first(L"#t_search_keyword");
  ASSERT_TRUE(keyword);
  keyword.set_focus();
  htmlayout::input::TypeText(keyword, L"文三路1230");
  ASSERT_TRUE(htmlayout::input::Click(centre->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(centre->hwnd(), centre->root());
  // a click on the first, Ctrl and a click on the second, as a user ticks two rows
  for (const wchar_t* id : {L"12305", L"12306"}) {
    const element row = centre->root().find_first(std::wstring(L"#trade_list > tr[rec_id='") + id + L"']");
    ASSERT_TRUE(row) << qv::WideToUtf8(id);
    const unsigned keys = std::wstring(id) == L"12306" ? htmlayout::CONTROL_KEY_PRESSED : 0;
    ASSERT_TRUE(htmlayout::input::Click(row, keys)) << qv::WideToUtf8(id);
    qvview::Pump();
  }
  bool entrySeen = false;
  std::vector<std::string> broken;
  std::vector<std::wstring> numbers;
  PostGuiTask([&] {
    auto* entry = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!entry || GetWindowRegistryName(entry) != "WritePostIDWindow") return;
    entrySeen = true;
    const win::HWND h = entry->hwnd();
    WaitForData(h, entry->root());
    const std::vector<element> rows = entry->root().select_all(L"#tradelist > tr[rec_id]");
    if (rows.size() == 2) {
      const element first = rows[0].find_first(L"[field=PostID]");
      first.set_focus();
      htmlayout::input::TypeText(first, L"QV00012345");
      const element increment = entry->root().find_first(L"#edt_increment");
      increment.set_focus();
      htmlayout::input::SetEditValue(increment, L"1");
      htmlayout::input::Click(entry->root().find_first(L"#btn_generate"));
      qvview::Pump();
      for (const element& r : rows)
        numbers.push_back(ValueToText(r.find_first(L"[field=PostID]").get_value(), L"", false));
    }
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "WritePostIDWindow-generated.png").wstring()));
    for (std::string& b : ViewRules(h, "WritePostIDWindow generated")) broken.push_back(std::move(b));
    htmlayout::input::Click(entry->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  });
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(centre->root().find_first(L"#btn_fill_postid")));
  qvview::Pump();
  EXPECT_TRUE(entrySeen);
  EXPECT_EQ(numbers, (std::vector<std::wstring>{L"QV00012345", L"QV00012346"}));
  for (const std::wstring& b : boxes_.boxes) std::fprintf(stderr, "gallery: print centre said %s\n", qv::WideToUtf8(b).c_str());
  EXPECT_EQ(one("SELECT GROUP_CONCAT(PostID ORDER BY TradeID) FROM g_trade_tradelist WHERE TradeID IN (12305, 12306)"),
            "QV00012345,QV00012346");
  EXPECT_EQ(one("SELECT COUNT(*) FROM g_trade_log WHERE TradeID IN (12305, 12306) AND RecID>" + lastLog), "2");
  ExecuteSql("UPDATE g_trade_tradelist SET PostID='' WHERE TradeID IN (12305, 12306)");
  ExecuteSql("DELETE FROM g_trade_log WHERE RecID>" + lastLog);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

// 物流单套打 from the print centre for two demo orders of the demo courier: the entry
// window in print mode, 打印 hands the orders to the waybill print, which prints them
// to a PDF printer and marks them printed.
TEST_F(WindowGallery, WaybillNumberEntryInPrintModeHandsOverToAPdfPrint) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  const auto one = [](const std::string& sql) {
    std::string v;
    ForEachServerRow(sql, [&](const soci::row& r) {
      v = db::CellText(r, 0);
      return false;
    });
    return v;
  };
  const auto active = [](const char* name) -> htmlayout::CCoolWindow* {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    return w && GetWindowRegistryName(w) == name ? w : nullptr;
  };
  const std::string lastLog = one("SELECT CAST(IFNULL(MAX(RecID), 0) AS CHAR) FROM g_trade_log");
  ExecuteSql("DROP TABLE IF EXISTS qv_gallery_marks_backup");
  ExecuteSql("CREATE TABLE qv_gallery_marks_backup AS SELECT * FROM g_trade_tradelist WHERE TradeID IN (12100, 12101)");
  qvtest::TempDir pdfDir;
  win::PdfFolderPrinterService printers(pdfDir.path().string());
  win::FakePrinterService::Printer pdf;
  pdf.name = L"PDF";
  pdf.dpi = 150;
  printers.AddPrinter(pdf);
  win::PrinterService* previous = win::SetPrinterService(&printers);

  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade #li_m_tradeprint")));
  qvview::Pump();
  CBaseWindow* centre = main->ActiveTabWindow();
  ASSERT_NE(centre, nullptr);
  WaitForData(centre->hwnd(), centre->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(centre->root().find_first(L"#sel_search_type"), json::value(4)));
  const element keyword = centre->root().find_first(L"#t_search_keyword");
  keyword.set_focus();
  htmlayout::input::TypeText(keyword, L"文三路1210");
  ASSERT_TRUE(htmlayout::input::Click(centre->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(centre->hwnd(), centre->root());
  for (const wchar_t* id : {L"12100", L"12101"}) {
    const element row = centre->root().find_first(std::wstring(L"#trade_list > tr[rec_id='") + id + L"']");
    ASSERT_TRUE(row) << qv::WideToUtf8(id);
    const unsigned keys = std::wstring(id) == L"12101" ? htmlayout::CONTROL_KEY_PRESSED : 0;
    ASSERT_TRUE(htmlayout::input::Click(row, keys));
    qvview::Pump();
  }
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(centre->root().find_first(L"#btn_print_express")));
  qvview::Pump();
  htmlayout::CCoolWindow* entry = nullptr;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        qvview::Pump();
        return (entry = active("WritePostIDWindow")) != nullptr;
      },
      kWait));
  for (const std::wstring& b : boxes_.boxes) ADD_FAILURE() << "print centre said " << qv::WideToUtf8(b);
  ASSERT_NE(entry, nullptr);
  const win::HWND entryWindow = entry->hwnd();
  WaitForData(entryWindow, entry->root());
  EXPECT_EQ(entry->root().find_first(L"#btn_save").text(), L"打印");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(entryWindow, (Folder() / "WritePostIDWindow-print.png").wstring()));
  for (const std::string& b : ViewRules(entryWindow, "WritePostIDWindow print")) ADD_FAILURE() << b;
  bool printSeen = false;
  std::function<void(int)> printWhenOpen = [&](int tries) {
    htmlayout::CCoolWindow* w = active("TradeExpressWindow");
    if (!w) {
      // the hand-over opens the print window from a timer: look again a little later
      if (tries > 0) SetTimeout(50, [&, tries] { printWhenOpen(tries - 1); });
      return;
    }
    printSeen = true;
    WaitForData(w->hwnd(), w->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "TradeExpressWindow-handed-over.png").wstring()));
    SetCtrlText(w, L"#sel_printer_setting", L"PDF");
    htmlayout::input::Click(w->root().find_first(L"#btn_print"));
    qvview::Pump();
    if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  };
  SetTimeout(50, [&] { printWhenOpen(400); });
  ASSERT_TRUE(htmlayout::input::Click(entry->root().find_first(L"#btn_save")));
  qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        qvview::Pump();
        return printSeen && !active("TradeExpressWindow");
      },
      kWait);
  win::SetPrinterService(previous);
  EXPECT_TRUE(printSeen);
  ASSERT_EQ(printers.Jobs().size(), 1u);
  const std::string text = printtest::Shell("pdftotext " + printtest::Quote(printers.PathOf(printers.Jobs()[0].id)) + " -");
  EXPECT_NE(text.find("林一"), std::string::npos) << text;
  EXPECT_NE(text.find("王二"), std::string::npos) << text;
  EXPECT_EQ(one("SELECT GROUP_CONCAT(bPrintExpress ORDER BY TradeID) FROM g_trade_tradelist WHERE TradeID IN (12100, 12101)"),
            "1,1");
  ExecuteSql("DELETE FROM g_trade_tradelist WHERE TradeID IN (12100, 12101)");
  ExecuteSql("INSERT INTO g_trade_tradelist SELECT * FROM qv_gallery_marks_backup");
  ExecuteSql("DROP TABLE qv_gallery_marks_backup");
  ExecuteSql("DELETE FROM g_trade_log WHERE RecID>" + lastLog);
  CloseAll();
}

// 订单 > 出库验货 opens the verification desk as a tab whose first field takes the keys
// typed next, without a click; its Ctrl keys press the desk's buttons.
TEST_F(WindowGallery, TheVerificationDeskTakesTheKeyboardAtOnceAndAnswersItsCtrlKeys) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        GtkWindow* gw = qvdisplay::gtk::WindowOf(main->hwnd());
        return gw && gtk_window_is_active(gw);
      },
      kWait))
      << "the window manager gave the main window no keyboard";
  const element item = main->root().find_first(L"#li_m_confirm_tradegoods");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "ConfirmTradeGoodsWindow";
      },
      kWait));
  CBaseWindow* desk = main->ActiveTabWindow();
  const win::HWND h = desk->hwnd();
  WaitForData(h, desk->root());
  const element order = desk->root().find_first(L"#edt_tradeno");
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return order.document()->focus() == order; }, kWait));
  ASSERT_TRUE(Xdo({"type", "--delay", "40", "QV"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlText(desk, "#edt_tradeno", L"") == L"QV"; }, kWait))
      << "typed into " << qv::WideToUtf8(GetCtrlText(desk, "#edt_tradeno", L""));
  // 拣货出错 (Ctrl+E) and 确认出库 (Ctrl+S) without an order say so, on the page and in a box
  ASSERT_TRUE(Xdo({"key", "ctrl+e"}));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return InView(h, desk->root().find_first(L"#txt_goodserror"), "e.textContent") == "请选择订单"; }, kWait));
  boxes_.boxes.clear();
  ASSERT_TRUE(Xdo({"key", "ctrl+s"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !boxes_.boxes.empty(); }, kWait));
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"请选择订单"});
  CloseAll();
}

TEST_F(WindowGallery, TheWaybillPoolFromTheOrderMenuListsStyledRows) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_m_trade_logistics_mgr");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "TradeLogisticsMgr";
      },
      kWait));
  CBaseWindow* pool = main->ActiveTabWindow();
  const win::HWND h = pool->hwnd();
  WaitForData(h, pool->root());
  nlohmann::json stats;
  for (const std::string& b : ViewRules(h, "TradeLogisticsMgr in main", &stats)) ADD_FAILURE() << b;
  EXPECT_GE(stats.value("listRows", 0), 10);
  EXPECT_TRUE(pool->root().find_first(L"#logistics_no_info > tr[rec_id=\"16611\"]"));
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeLogisticsMgr-in-main.png").wstring()));
  CloseAll();
}

// 库 存 > 委外出入库 and 货品出入库 > 入库单推送 as a warehouse clerk tries them: the three
// order lists, the query window's context menu and a note, then a stock-in pushed; each
// on screen within the rules.
TEST_F(WindowGallery, TheOutsourcedOrderListsAndTheStockinPushFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto open = [&](const char* group, const wchar_t* id, const char* name) -> CBaseWindow* {
    for (const char* path : {"#li_stock", group}) {
      EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
      qvview::Pump();
    }
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(std::wstring(L"#") + id)));
    qvview::Pump();
    CBaseWindow* w = main->ActiveTabWindow();
    EXPECT_TRUE(w && GetWindowRegistryName(w) == name) << name;
    if (w) WaitForData(w->hwnd(), w->root());
    return w && GetWindowRegistryName(w) == name ? w : nullptr;
  };
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  const auto rows = [](win::HWND h, const char* list, int atLeast) {
    std::string shown;
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] {
          return qvdisplay::RunViewScript(
                     h, std::string("String(document.querySelectorAll('") + list + " > tr').length)", &shown) &&
                 std::atoi(shown.c_str()) >= atLeast;
        },
        kWait))
        << list << " rows in the view: " << shown;
  };
  const std::string lastNote = one("SELECT IFNULL(MAX(RecID), 0) FROM g_note_list");
  const std::string lastLog = one("SELECT IFNULL(MAX(RecID), 0) FROM g_outerstock_orderlog");
  std::filesystem::create_directories(Folder());

  const std::pair<const wchar_t*, const char*> lists[] = {{L"li_m_outerstock_check", "OuterStockOrderCheckWindow"},
                                                          {L"li_m_outerstock_send", "OuterStockOrderSendWindow"},
                                                          {L"li_m_outerstock_query", "OuterStockOrderQueryWindow"}};
  CBaseWindow* query = nullptr;
  for (const auto& [id, name] : lists) {
    CBaseWindow* w = open("#li_outerstock", id, name);
    ASSERT_NE(w, nullptr);
    rows(w->hwnd(), "#order_list", 2);
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / (std::string(name) + "-in-main.png")).wstring()));
    for (const std::string& b : ViewRules(w->hwnd(), std::string(name) + " in main")) ADD_FAILURE() << b;
    query = w;
  }
  const win::HWND hq = query->hwnd();
  const element order = query->root().find_first(L"#order_list > tr[rec_id='24414']");
  ASSERT_TRUE(order);
  htmlayout::input::Click(order);
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::RightClick(order));
  qvview::Pump();
  WaitForData(hq, query->root());
  std::string menu;
  for (const wchar_t* item : {L"#mnu_check", L"#mnu_retcheck", L"#mnu_over", L"#mnu_retcheck_force"})
    menu += query->root().find_first(item).get_state(htmlayout::STATE_DISABLED) ? '0' : '1';
  // 部分执行 and partly executed: of these only 标记已完成 and the hidden forced reject.
  EXPECT_EQ(menu, "0011");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hq, (Folder() / "OuterStockOrderQueryWindow-context.png").wstring()));
  for (const std::string& b : ViewRules(hq, "OuterStockOrderQueryWindow with its context menu")) ADD_FAILURE() << b;
  htmlayout::input::Key(*order.document(), htmlayout::VK_ESCAPE, 0, 0);
  qvview::Pump();

  htmlayout::input::Click(query->root().find_first(L"#order_tab [panel=tab_note]"));
  qvview::Pump();
  bool prompted = false;
  PostGuiTask([&] {
    auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!box || GetWindowRegistryName(box) != "FeedBackWindow") return;
    prompted = true;
    htmlayout::input::SetEditValue(box->root().find_first(L"#input_textarea_text"), L"仓库反馈少一件，待核对");
    htmlayout::input::Click(box->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(box->hwnd())) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(query->root().find_first(L"#btn_new_note")));
  qvview::Pump();
  EXPECT_TRUE(prompted) << "the note button opened no input box";
  EXPECT_EQ(one("SELECT NoteInfo FROM g_note_list WHERE NoteType=13 AND TargetID=24414 AND RecID>" + lastNote),
            "仓库反馈少一件，待核对");
  rows(hq, "#note_list", 2);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hq, (Folder() / "OuterStockOrderQueryWindow-note.png").wstring()));
  for (const std::string& b : ViewRules(hq, "OuterStockOrderQueryWindow with a note")) ADD_FAILURE() << b;

  CBaseWindow* push = open("#li_stockio", L"li_m_stockin_push", "OuterSysStockinPushWindow");
  ASSERT_NE(push, nullptr);
  const win::HWND hp = push->hwnd();
  rows(hp, "#stockin_list", 3);
  const element stockin = push->root().find_first(L"#stockin_list > tr[rec_id='24400']");
  ASSERT_TRUE(stockin);
  htmlayout::input::Click(stockin);
  qvview::Pump();
  rows(hp, "#stockin_detail", 2);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hp, (Folder() / "OuterSysStockinPushWindow-lines.png").wstring()));
  for (const std::string& b : ViewRules(hp, "OuterSysStockinPushWindow with lines")) ADD_FAILURE() << b;
  ASSERT_TRUE(htmlayout::input::RightClick(stockin));
  qvview::Pump();
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(push->root().find_first(L"#mnu_stockin_push")));
  qvview::Pump();
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.empty() ? L"" : boxes_.boxes.front());
  EXPECT_EQ(one("SELECT CONCAT(OuterOrderStatus, '|', OperationLog) FROM g_stock_stockin WHERE StockinID=24400"),
            "2|推送成功");
  WaitForData(hp, push->root());
  EXPECT_FALSE(push->root().find_first(L"#stockin_list > tr[rec_id='24400']"));

  ExecuteSql("DELETE FROM g_note_list WHERE RecID>" + lastNote);
  ExecuteSql("DELETE FROM g_outerstock_orderlog WHERE RecID>" + lastLog);
  ExecuteSql("UPDATE g_stock_stockin SET OuterOrderStatus=0, OperationLog='' WHERE StockinID=24400");
  CloseAll();
}

// 采  购 > 到货单结算 as a tab: an arrival chosen in 选择到货单 by a double click and settled
// with an account, then a free settlement of scanned goods; the tab and the picker
// within the rules.
TEST_F(WindowGallery, TheArrivalSettlementTabFromThePurchaseMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=26701");
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_m_purchasebalance")));
  qvview::Pump();
  CBaseWindow* w = main->ActiveTabWindow();
  ASSERT_TRUE(w && GetWindowRegistryName(w) == "PurchaseBalanceWindow");
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PurchaseBalanceWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "PurchaseBalanceWindow in main")) ADD_FAILURE() << b;

  std::vector<std::string> broken;
  bool picked = false;
  PostGuiTask([&] {
    auto* picker = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!picker || GetWindowRegistryName(picker) != "PurchaseAOrderSelectWindow") return;
    const win::HWND hp = picker->hwnd();
    WaitForData(hp, picker->root());
    win::RECT rc{};
    win::GetWindowRect(hp, &rc);
    const win::RECT work = win::GetDisplayConfig().workArea;
    if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
      broken.push_back("picker larger than the work area");
    const element row = picker->root().find_first(L"#purchase_order_list > tr[rec_id='26701']");
    if (!row) {
      broken.push_back("no arrival 26701 in the picker");
      win::PostMessageW(hp, win::WM_CLOSE, 0, 0);
      return;
    }
    htmlayout::input::Click(row);
    qvview::Pump();
    WaitForData(hp, picker->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hp, (Folder() / "PurchaseAOrderSelectWindow-26701.png").wstring()));
    for (std::string& b : ViewRules(hp, "PurchaseAOrderSelectWindow")) broken.push_back(std::move(b));
    picked = true;
    htmlayout::input::DoubleClick(row);
    qvview::Pump();
  });
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_get_order")));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_TRUE(picked);
  WaitForData(h, w->root());
  EXPECT_EQ(GetCtrlText(w, "#edt_orderno", L""), L"SJ26701");
  EXPECT_EQ(GetCtrlText(w, "[field=GoodsTotal]", L""), L"138.0000");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PurchaseBalanceWindow-arrival.png").wstring()));
  for (const std::string& b : ViewRules(h, "PurchaseBalanceWindow with an arrival")) ADD_FAILURE() << b;
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_account"), json::value(26701)));
  EXPECT_TRUE(htmlayout::input::SetEditValue(w->root().find_first(L"[field=CashTotal]"), L"100"));
  qvview::Pump();
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{
                              L"该到货单对应的采购单有预付款记录,确认本次不使用预付款进行结算?", L"操作成功"}));
  EXPECT_EQ(one("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26701"), "2");
  WaitForData(h, w->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PurchaseBalanceWindow-settled.png").wstring()));

  // 继续结算, then goods scanned without an arrival.
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_provider"), json::value(26701)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_ware"), json::value(26701)));
  qvview::Pump();
  const element scan = w->root().find_first(L"#edit_barcode");
  for (int i = 0; i < 2; ++i) {
    scan.set_focus();
    htmlayout::input::TypeText(scan, L"6926700000001");
    htmlayout::input::Key(*scan.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  }
  WaitForData(h, w->root());
  EXPECT_EQ(GetCtrlText(w, "[field=GoodsTotal]", L""), L"24.0000");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PurchaseBalanceWindow-free.png").wstring()));
  for (const std::string& b : ViewRules(h, "PurchaseBalanceWindow free lines")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  EXPECT_EQ(one("SELECT COUNT(*) FROM g_stock_stockin WHERE WarehouseID=26701 AND TargetID=0 AND Status=1"), "1");

  // The demo rows as they were.
  for (const char* undo : {
           "DELETE FROM g_money_due WHERE CustomerType=1 AND CustomerID=26701",
           "DELETE FROM g_stockin_log WHERE StockID IN (SELECT StockinID FROM g_stock_stockin WHERE WarehouseID=26701 "
           "AND StockinID NOT BETWEEN 26700 AND 26849)",
           "DELETE FROM g_stock_stockindetail WHERE StockinID IN (SELECT StockinID FROM g_stock_stockin WHERE "
           "WarehouseID=26701 AND StockinID NOT BETWEEN 26700 AND 26849)",
           "DELETE FROM g_stock_stockin WHERE WarehouseID=26701 AND StockinID NOT BETWEEN 26700 AND 26849",
           "UPDATE g_stock_stockin SET LogisticID=0, LogisticNO='' WHERE StockinID=26701",
           "DELETE FROM g_stock_positions WHERE WarehouseID=26701",
           "DELETE FROM g_stock_spec WHERE WarehouseID=26701 AND RecID NOT BETWEEN 26700 AND 26849",
           "UPDATE g_stock_spec SET Stock=IF(RecID=26701, 16, 5.5) WHERE RecID IN (26701, 26702)",
           "UPDATE g_purchase_arrivalorder SET CurStatus=1, OtherFee=5.5, FavourableTotal=2, TotalFee=141.5 WHERE "
           "AOrderID=26701",
           "DELETE FROM g_purchase_arrivallog WHERE AOrderID=26701",
           "UPDATE g_cfg_inoutaccountlist SET Balance=10000 WHERE AccountID=26701",
           "UPDATE g_goods_goodsspec SET SpecLastPurchasePrice=0 WHERE SpecID BETWEEN 26701 AND 26704",
           "UPDATE g_goods_goodslist SET LastPurchasePrice=0 WHERE GoodsID BETWEEN 26701 AND 26704",
           "DELETE FROM g_goods_provider WHERE ProviderID=26701 AND RecID<>26701",
           "UPDATE g_goods_provider SET LastPurchasePrice=0 WHERE RecID=26701",
           "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=26701"})
    ExecuteSql(undo);
  CloseAll();
}

// 售 后 > 事务跟踪 > 新建事务 as a tab of the main window: the form within the rules, empty and
// filled from a demo order, a case with a picture typed and saved for the order.
TEST_F(WindowGallery, TheNewServiceCaseTabFromTheAfterSalesMenuSavesACase) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // The order picker answers with demo order 29502; the picture's address, its name and
  // the preview are answered as a user would.
  qvtest::StandInWindows standIns;
  standIns.Register("TradeSelectWindow", 1, [](const qvtest::StandInRun&, void* param) {
    auto* info = static_cast<json::value*>((*static_cast<std::map<std::string, void*>*>(param))["tradeinfo"]);
    *info = json::value::make_map();
    info->set_item("TradeID", json::value(29502));
    info->set_item("SpecID", json::value(0));
  });
  std::vector<std::wstring> answers = {L"https://pictures.example.com/case/box.jpg", L"外箱照片"};
  standIns.Register("FeedBackWindow", 1, [&](const qvtest::StandInRun&, void* param) {
    if (answers.empty()) return;
    static_cast<json::value*>(param)->set_item("feedback", json::value(answers.front()));
    answers.erase(answers.begin());
  });
  standIns.Register("ImagePreviewWindow", 1);
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_salesservice #li_servicecase #li_m_servicecase_new");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "NewServiceCaseWindow";
      },
      kWait));
  CBaseWindow* form = main->ActiveTabWindow();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(GetWindowRegistryName(form), "NewServiceCaseWindow");
  const win::HWND h = form->hwnd();
  WaitForData(h, form->root());
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  const std::string last = one("SELECT IFNULL(MAX(CaseID), 0) FROM g_services_caselist");
  const std::string lastMsg = one("SELECT IFNULL(MAX(MsgID), 0) FROM g_msg_list");
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "NewServiceCaseWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "NewServiceCaseWindow in main")) ADD_FAILURE() << b;
  ASSERT_TRUE(htmlayout::input::Click(form->root().find_first(L"#btn_sel_tradeno")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(form->root().find_first(L"#btn_add_pic")));
  qvview::Pump();
  WaitForData(h, form->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "NewServiceCaseWindow-order.png").wstring()));
  for (const std::string& b : ViewRules(h, "NewServiceCaseWindow with an order")) ADD_FAILURE() << b;
  const element summary = form->root().find_first(L"#edt_summary");
  summary.set_focus();
  htmlayout::input::TypeText(summary, L"外箱破损");
  const element content = form->root().find_first(L"#edt_caseinfo");
  content.set_focus();
  htmlayout::input::TypeText(content, L"客户收到时外箱压坏");
  EXPECT_TRUE(htmlayout::input::ChooseOption(form->root().find_first(L"#sel_assigned"), json::value(2)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(form->root().find_first(L"#sel_thecause"), json::value(29502)));
  qvview::Pump();
  WaitForData(h, form->root());
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(form->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"保存成功!"});
  EXPECT_EQ(one("SELECT CONCAT(LEFT(CaseNO, 2), '|', Summary, '|', CaseType, '|', AssignedStaff, '|', CurStatus, '|', "
                "TradeID, '|', QQ) FROM g_services_caselist WHERE CaseID>" + last),
            "SW|外箱破损|29502|2|0|29502|10029500");
  EXPECT_EQ(one("SELECT CONCAT(MapValue, '|', MapValue2) FROM g_cfg_maplist WHERE MapType=1 AND CAST(MapKey AS SIGNED)>" +
                last),
            "https://pictures.example.com/case/box.jpg|外箱照片");
  EXPECT_EQ(one("SELECT LogDetail FROM g_services_caselog WHERE CaseID>" + last), "新建事务");
  EXPECT_EQ(one("SELECT ReceiverList FROM g_msg_list WHERE MsgID>" + lastMsg), "2");
  EXPECT_EQ(form->root().find_first(L"#btn_save").text(), L"新建");
  ExecuteSql("DELETE FROM g_msg_list WHERE MsgID>" + lastMsg);
  ExecuteSql("DELETE FROM g_cfg_maplist WHERE MapType=1 AND CAST(MapKey AS SIGNED)>" + last);
  ExecuteSql("DELETE FROM g_services_caselog WHERE CaseID>" + last);
  ExecuteSql("DELETE FROM g_services_caselist WHERE CaseID>" + last);
  CloseAll();
}

// 采  购 > 采购退货 > 退货查询: two demo returns checked and 打印 opens the bill preview,
// which keeps the rules and prints both bills to the PDF printer.
TEST_F(WindowGallery, TheReturnQueryPreviewsAndPrintsTheCheckedBills) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  qvtest::TempDir pdfDir;
  win::PdfFolderPrinterService printers(pdfDir.path().string());
  win::FakePrinterService::Printer pdf;
  pdf.name = L"PDF";
  printers.AddPrinter(pdf);
  printers.SetDefault(L"PDF");
  struct PrintersBack {
    win::PrinterService* previous;
    ~PrintersBack() { win::SetPrinterService(previous); }
  } printersBack{win::SetPrinterService(&printers)};
  {
    std::string k = "show_printer_dlg", v = "0";
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_purchasereturn")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchasereturn #li_m_li_purchasereturn_stock")));
  qvview::Pump();
  CBaseWindow* w = main->ActiveTabWindow();
  ASSERT_TRUE(w && GetWindowRegistryName(w) == "PurchaseReturnStockWindow");
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const element list = w->root().find_first(L"#purchase_order_list");
  for (const wchar_t* id : {L"27401", L"27402"}) {
    const element row = list.find_first((std::wstring(L":root > tr[rec_id='") + id + L"']").c_str());
    ASSERT_TRUE(row) << qv::WideToUtf8(id);
    row.set_state(htmlayout::STATE_CHECKED, 0);
  }
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  std::size_t bills = 0;
  PostGuiTask([&] {
    auto* preview = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!preview || GetWindowRegistryName(preview) != "PrintReturnBillWindow") {
      broken.push_back("打印 opened no preview");
      return;
    }
    const win::HWND hp = preview->hwnd();
    WaitForData(hp, preview->root());
    bills = preview->root().find_first(L"#trade_list").select_all(L"#trade_list > div").size();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hp, (Folder() / "PrintReturnBillWindow.png").wstring()));
    for (std::string& b : ViewRules(hp, "PrintReturnBillWindow")) broken.push_back(std::move(b));
    htmlayout::input::Click(preview->root().find_first(L"#btn_print"));
    qvview::Pump();
    if (win::IsWindow(hp)) win::PostMessageW(hp, win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_print")));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(bills, 2u);
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_EQ(printers.Jobs()[0].docName, L"退货单-CT27401");
  win::DestroyWindow(main->hwnd());
}

TEST_F(WindowGallery, TheNewReturnFromTheAftersalesMenuFillsFromAnOrderAndSaves) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_sellback #li_m_newsellback");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "SellbackNewWindow";
      },
      kWait));
  CBaseWindow* w = main->ActiveTabWindow();
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  const std::string last = one("SELECT IFNULL(MAX(SellbackID), 0) FROM g_sellback_list");
  // The order number typed and Enter, as a user fills the form.
  const element number = w->root().find_first(L"#edt_tradeno");
  number.set_focus();
  htmlayout::input::TypeText(number, L"QT2026128101");
  htmlayout::input::Key(*number.document(), htmlayout::VK_RETURN, 0, L'\r');
  qvview::Pump();
  const element reason = w->root().find_first(L"#sel_thecause option");
  ASSERT_TRUE(reason);
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_thecause"),
                                             json::value(reason.get_attribute_int(L"value", 0))));
  qvview::Pump();
  WaitForData(h, w->root());
  std::string rows;
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#sellback_backgoods > tr').length)",
                                        &rows) &&
               rows == "5";
      },
      kWait))
      << "rows in the view: " << rows;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackNewWindow-returned.png").wstring()));
  nlohmann::json stats;
  for (const std::string& b : ViewRules(h, "SellbackNewWindow with an order's goods", &stats)) ADD_FAILURE() << b;
  // The exchange tab: shop, warehouse, the exchange address and its buttons in view.
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#goods_tab [panel='sendback']")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_copy_back_goods")));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackNewWindow-exchange.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackNewWindow on its exchange tab")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"保存成功!"});
  const std::string id = one("SELECT IFNULL(MAX(SellbackID), 0) FROM g_sellback_list");
  EXPECT_EQ(one("SELECT CONCAT(TradeStatus, '|', OrigTradeID, '|', (SELECT COUNT(*) FROM g_sellback_goodslist_out o "
                "WHERE o.SellbackID=" + id + ")) FROM g_sellback_list WHERE SellbackID=" + id),
            "4|28101|4");
  EXPECT_EQ(GetCtrlText(w, "#btn_save", L""), L"新建");
  for (const char* t : {"g_sellback_goodslist", "g_sellback_goodslist_out", "g_sellback_log"})
    ExecuteSql(std::string("DELETE FROM ") + t + " WHERE SellbackID>" + last);
  ExecuteSql("DELETE FROM g_sellback_list WHERE SellbackID>" + last);
  CloseAll();
}

// 售 后 > 保修管理 > 保修登记 as a tab of the main window, then a demo repair order shown
// read-only with its handling records, as the repair lists open it.
TEST_F(WindowGallery, TheRepairRegistrationFromTheMenuAndARepairOrderShownReadOnly) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_salesservice #li_repair #li_m_li_repair_new");
  ASSERT_TRUE(item);
  for (const char* path : {"#li_salesservice", "#li_repair"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "RepairNewWindow");
  WaitForData(tab->hwnd(), tab->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "RepairNewWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "RepairNewWindow in main")) ADD_FAILURE() << b;

  json::value params = json::value::make_map();
  params.set_item("open_mode", json::value(3));
  params.set_item("repair_id", json::value(30105));
  params.set_item("caption", json::value(L"保修单明细"));
  CBaseWindow* view = OpenWindowByName(nullptr, "RepairNewWindow-30105", "RepairNewWindow", &params, true, nullptr);
  ASSERT_NE(view, nullptr);
  const win::HWND h = view->hwnd();
  WaitForData(h, view->root());
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#handle_his tr').length)", &shown) &&
               shown == "3";
      },
      kWait))
      << "rows in the view: " << shown;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "RepairNewWindow-30105.png").wstring()));
  win::RECT rc{};
  win::GetWindowRect(h, &rc);
  const win::RECT work = win::GetDisplayConfig().workArea;
  EXPECT_TRUE(rc.left >= work.left && rc.top >= work.top && rc.right <= work.right && rc.bottom <= work.bottom);
  for (const std::string& b : ViewRules(h, "RepairNewWindow view")) ADD_FAILURE() << b;
  CloseAll();
}

// The return settlement dialog on a demo return and the return bill preview of two
// demo returns, each as a user meets it.
TEST_F(WindowGallery, TheReturnSettlementDialogAndTheReturnBillPreview) {
  int id = 29301;
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "SellbackCleaningOPWindow", &id, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  EXPECT_EQ(GetCtrlText(w, "#edt_pay_total"), L"60.0000");
  EXPECT_GE(w->root().find_first(L"#sel_account").select_all(L"option").size(), 2u);
  // no account is proposed: the user chooses one
  EXPECT_EQ(GetCtrlInt(w, "#sel_account"), 0);
  EXPECT_EQ(w->root().find_first(L"#sel_account > caption").text(), L"请选择账户");
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackCleaningOPWindow-29301.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackCleaningOPWindow")) ADD_FAILURE() << b;
  CloseAll();

  std::vector<int> ids{29304, 29306};
  PrintRequestRecord request;
  MakePrintRequest(request, &ids, element(), -1);
  w = OpenWindowByName(nullptr, nullptr, "SellbackPrintWindow", &request, true, nullptr);
  ASSERT_NE(w, nullptr);
  h = w->hwnd();
  WaitForData(h, w->root());
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#trade_list > div').length)", &shown) &&
               shown == "2";
      },
      kWait))
      << "bills in the view: " << shown;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackPrintWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackPrintWindow")) ADD_FAILURE() << b;
  CloseAll();
}

// 总库存 as a user meets it: opened from 库 存, two warehouses chosen, a class, a row's
// warehouse detail, and a flag set on the row, which the server keeps.
TEST_F(WindowGallery, TheTotalStockOverTwoWarehouses) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID IN (47001, 47002)");
  std::filesystem::create_directories(Folder());
  for (const char* path : {"#li_stock", "#li_stock #li_m_totalstock"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path)))) << path;
    qvview::Pump();
  }
  CBaseWindow* w = main->ActiveTabWindow();
  ASSERT_TRUE(w && GetWindowRegistryName(w) == "StockAllWindow");
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const auto find = [&](const wchar_t* sel) { return w->root().find_first(sel); };
  EXPECT_TRUE(htmlayout::dd_checks_behavior::SetValue(find(L"#sel_warehouse_ids"), json::value(L"47001,47002")));
  boxes_.boxes.clear();
  EXPECT_TRUE(htmlayout::input::Click(find(L"#btn_sel_ids")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功！"});
  EXPECT_TRUE(htmlayout::input::ChooseOption(find(L"#goods_class"), json::value(47001)));
  qvview::Pump();
  WaitForData(h, w->root());
  const htmlayout::dom::element flagged = find(L"#all_goods_list > tr[rec_id='47002']");
  const htmlayout::dom::element over = find(L"#all_goods_list > tr[rec_id='47003']");
  ASSERT_TRUE(flagged && over);
  EXPECT_EQ(std::wstring(flagged.get_attribute(L"title", L"")), L"待补货");
  EXPECT_EQ(std::wstring(over.get_attribute(L"title", L"")), L"高于容量库存");
  EXPECT_EQ(find(L".lv_page_info [tinit=TotalStock]").text(), L"61.0000");
  const htmlayout::dom::element row = find(L"#all_goods_list > tr[rec_id='47001']");
  ASSERT_TRUE(row);
  EXPECT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  WaitForData(h, w->root());
  std::size_t warehouseRows = 0;
  for (const htmlayout::dom::element& r : w->root().find_first(L"#spec_list").select_all(L"tr[data-Stock]"))
    warehouseRows += r ? 1 : 0;
  EXPECT_EQ(warehouseRows, 2u);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockAllWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "StockAllWindow in main")) ADD_FAILURE() << b;

  EXPECT_TRUE(htmlayout::input::ChooseOption(find(L"#sel_flag"), json::value(47001)));
  qvview::Pump();
  std::string flags;
  ForEachServerRow("SELECT GROUP_CONCAT(FlagID ORDER BY RecID) FROM g_stock_spec WHERE SpecID=47001",
                   [&](const soci::row& r) {
                     flags = db::CellText(r, 0);
                     return false;
                   });
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID IN (47001, 47002)");
  ExecuteSql("UPDATE g_stock_spec SET FlagID=0 WHERE SpecID=47001");
  // The row names its first stock record; that record carries the flag now.
  EXPECT_EQ(flags, "47001,0,0");
  EXPECT_EQ(std::wstring(row.get_attribute(L"data-FlagID", L"")), L"47001");
  CloseAll();
}

TEST_F(WindowGallery, ThePurchaseOrderReviewAndQueryTabsFromThePurchaseMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto open = [&](const wchar_t* id, const char* name) -> CBaseWindow* {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
    qvview::Pump();
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(std::wstring(L"#li_purchase #") + id)));
    qvview::Pump();
    CBaseWindow* w = main->ActiveTabWindow();
    EXPECT_TRUE(w && GetWindowRegistryName(w) == name) << name;
    if (w) WaitForData(w->hwnd(), w->root());
    return w && GetWindowRegistryName(w) == name ? w : nullptr;
  };
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  const auto rowsShown = [](win::HWND h, std::size_t atLeast) {
    std::string shown;
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] {
          return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#purchase_order_list > tr').length)",
                                          &shown) &&
                 static_cast<std::size_t>(std::atoi(shown.c_str())) >= atLeast;
        },
        kWait))
        << "rows in the view: " << shown;
  };
  std::filesystem::create_directories(Folder());

  CBaseWindow* review = open(L"li_m_purchasereview", "PurchaseReviewWindow");
  ASSERT_NE(review, nullptr);
  const win::HWND hr = review->hwnd();
  rowsShown(hr, 5);
  const element target = review->root().find_first(L"#purchase_order_list > tr[rec_id='25301']");
  ASSERT_TRUE(target);
  htmlayout::input::Click(target);
  qvview::Pump();
  WaitForData(hr, review->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hr, (Folder() / "PurchaseReviewWindow.png").wstring()));
  for (const std::string& b : ViewRules(hr, "PurchaseReviewWindow in main")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(review->root().find_first(L"#btn_check_purchase")));
  qvview::Pump();
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.empty() ? L"" : boxes_.boxes.front());
  EXPECT_EQ(one("SELECT CurStatus FROM g_purchase_order WHERE OrderID=25301"), "1");
  EXPECT_FALSE(review->root().find_first(L"#purchase_order_list > tr[rec_id='25301']"));
  // Merge two orders awaiting review through the dialog.
  bool merged = false;
  PostGuiTask([&] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!w || GetWindowRegistryName(w) != "PurchaseMergeWindow") return;
    WaitForData(w->hwnd(), w->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "PurchaseMergeWindow.png").wstring()));
    for (const std::string& b : ViewRules(w->hwnd(), "PurchaseMergeWindow")) ADD_FAILURE() << b;
    merged = htmlayout::input::Click(w->root().find_first(L"#btn_save"));
  });
  for (const wchar_t* id : {L"25312", L"25313"})
    htmlayout::input::Click(review->root().find_first((std::wstring(L"#purchase_order_list > tr[rec_id='") + id + L"']").c_str()),
                            htmlayout::CONTROL_KEY_PRESSED);
  qvview::Pump();
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(review->root().find_first(L"#mnu_merge_purchase")));
  qvview::Pump();
  EXPECT_TRUE(merged) << "no merge dialog came up";
  EXPECT_EQ(one("SELECT COUNT(*) FROM g_purchase_order WHERE OrderID IN (25312, 25313)"), "1");
  // The list shows 25313 first (newest first), so it is the order kept.
  EXPECT_EQ(one("SELECT CAST(SUM(PurchaseCount) AS SIGNED) FROM g_purchase_orderdetail WHERE OrderID=25313"), "50");

  CBaseWindow* query = open(L"li_m_purchasestock", "PurchaseStockWindow");
  ASSERT_NE(query, nullptr);
  const win::HWND hq = query->hwnd();
  rowsShown(hq, 10);
  htmlayout::input::ChooseOption(query->root().find_first(L"#search_cause"), json::value(6));
  qvview::Pump();
  htmlayout::input::TypeText(query->root().find_first(L"#search_item"), L"CG2530");
  ASSERT_TRUE(htmlayout::input::Click(query->root().find_first(L"#btn_search")));
  qvview::Pump();
  const element reviewed = query->root().find_first(L"#purchase_order_list > tr[rec_id='25304']");
  ASSERT_TRUE(reviewed);
  htmlayout::input::Click(reviewed);
  qvview::Pump();
  WaitForData(hq, query->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hq, (Folder() / "PurchaseStockWindow.png").wstring()));
  for (const std::string& b : ViewRules(hq, "PurchaseStockWindow in main")) ADD_FAILURE() << b;

  // The demo rows as they were.
  for (const char* undo :
       {"UPDATE g_purchase_order SET CurStatus=0, CHKOperatorID=0, CHKDate=NULL WHERE OrderID=25301",
        "DELETE FROM g_purchase_log WHERE OrderID IN (25301, 25312, 25313) AND RecID NOT BETWEEN 25301 AND 25302",
        "DELETE FROM g_purchase_orderdetail WHERE OrderID IN (25312, 25313)",
        "DELETE FROM g_purchase_order WHERE OrderID IN (25312, 25313)",
        "INSERT INTO g_purchase_order (OrderID, OrderNO, ProviderID, CurStatus, WarehouseIDList, PriceID, RcvDate, "
        "GoodsTotal, OtherFee, TotalFee, Remark, RegOperatorID, RegDate) VALUES (25312, 'CG25312', 25301, 0, '25301', 1, "
        "CURDATE() + INTERVAL 7 DAY, 100, 0, 100, '甲', 1, CURDATE() - INTERVAL 40 DAY), (25313, 'CG25313', 25301, 0, "
        "'25301', 1, CURDATE() + INTERVAL 7 DAY, 50, 0, 50, '乙', 2, CURDATE() - INTERVAL 40 DAY)",
        "INSERT INTO g_purchase_orderdetail (RecID, OrderID, SpecID, PurchaseCount, Price, PriceDis, Amount, Remark) "
        "VALUES (25312, 25312, 25301, 20, 5, 1, 100, ''), (25313, 25313, 25301, 20, 5, 0.5, 50, ''), (25314, 25313, "
        "25302, 10, 8, 1, 80, '只在乙')"})
    ExecuteSql(undo);
  CloseAll();
}

TEST_F(WindowGallery, TheReturnReviewListFromTheAftersalesMenuShowsARowsDetailsAndCancels) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_sellback #li_m_sellbackcheck");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "SellbackCheckWindow";
      },
      kWait));
  CBaseWindow* w = main->ActiveTabWindow();
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  std::string rows;
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#sellback_check_list > tr[rec_id]').length)",
                                        &rows) &&
               std::atoi(rows.c_str()) >= 6;
      },
      kWait))
      << "rows in the view: " << rows;
  const element row = w->root().find_first(L"#sellback_check_list > tr[rec_id='28201']");
  ASSERT_TRUE(row);
  ASSERT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  WaitForData(h, w->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackCheckWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackCheckWindow with a row's goods")) ADD_FAILURE() << b;
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#detail_tab [panel='sendback']")));
  qvview::Pump();
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackCheckWindow-exchange.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackCheckWindow on its exchange tab")) ADD_FAILURE() << b;
  // The context menu's single cancel, as a user would.
  const element cancelRow = w->root().find_first(L"#sellback_check_list > tr[rec_id='28205']");
  ASSERT_TRUE(cancelRow);
  ASSERT_TRUE(htmlayout::input::Click(cancelRow));
  qvview::Pump();
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  ASSERT_TRUE(htmlayout::input::RightClick(cancelRow));
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#menu_cancel")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确定取消该退换单[RB2026121528205]", L"取消该退换单成功!"}));
  std::string status;
  ForEachServerRow("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=28205", [&](const soci::row& r) {
    status = db::CellText(r, 0);
    return false;
  });
  EXPECT_EQ(status, "2");
  ExecuteSql("UPDATE g_sellback_list SET TradeStatus=4 WHERE SellbackID=28205");
  ExecuteSql("UPDATE g_sms_send SET CurStatus=2 WHERE RecID=28201");
  ExecuteSql("DELETE FROM g_sellback_log WHERE SellbackID=28205 AND RecID>28399");
}

TEST_F(WindowGallery, TheRepairReviewListFromTheMenuWithItsOrdersAndDetails) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_salesservice #li_repair #li_m_li_repair_check");
  ASSERT_TRUE(item);
  for (const char* path : {"#li_salesservice", "#li_repair"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "RepairCheckWindow");
  WaitForData(tab->hwnd(), tab->root());
  const element row = tab->root().find_first(L"#repair_list > tr[rec_id=\"30404\"]");
  ASSERT_TRUE(row) << "the demo orders awaiting review are listed";
  ASSERT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "RepairCheckWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "RepairCheckWindow in main")) ADD_FAILURE() << b;
  CloseAll();
}

TEST_F(WindowGallery, TheRepairStockinDeskFromTheMenuAndItsReceivingDialog) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_salesservice #li_repair #li_m_li_repair_stockin");
  ASSERT_TRUE(item);
  for (const char* path : {"#li_salesservice", "#li_repair"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "RepairStockinWindow");
  WaitForData(tab->hwnd(), tab->root());
  ASSERT_TRUE(tab->root().find_first(L"#repair_list > tr[rec_id=\"30412\"]")) << "orders awaiting stock-in are listed";
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "RepairStockinWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "RepairStockinWindow in main")) ADD_FAILURE() << b;

  json::value params = json::value::make_map();
  params.set_item("repair_id", json::value(30412));
  CBaseWindow* dialog = OpenWindowByName(nullptr, "RepairStockinOpWindow-30412", "RepairStockinOpWindow", &params, true,
                                         nullptr);
  ASSERT_NE(dialog, nullptr);
  const win::HWND h = dialog->hwnd();
  WaitForData(h, dialog->root());
  EXPECT_EQ(GetCtrlText(dialog, "[field=RepairNO]"), L"BX202600030412");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "RepairStockinOpWindow-30412.png").wstring()));
  for (const std::string& b : ViewRules(h, "RepairStockinOpWindow")) ADD_FAILURE() << b;
  CloseAll();
}

TEST_F(WindowGallery, TheRepairQueryWindowFromTheMenuWithOrdersInEveryState) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_salesservice #li_repair #li_m_li_repair_query");
  ASSERT_TRUE(item);
  for (const char* path : {"#li_salesservice", "#li_repair"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "RepairQueryWindow");
  WaitForData(tab->hwnd(), tab->root());
  ASSERT_TRUE(tab->root().find_first(L"#repair_list > tr[rec_id=\"30426\"]")) << "orders of every state are listed";
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "RepairQueryWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "RepairQueryWindow in main")) ADD_FAILURE() << b;
  CloseAll();
}

// 采  购 > 采购退货 > 退货结算 as a tab with the demo returns: its check, logistics and
// settlement dialogs within the rules, and 发货确认 sends a return.
TEST_F(WindowGallery, ThePurchaseReturnSendListAndItsDialogsFromTheMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  for (const wchar_t* id : {L"#li_purchase", L"#li_purchasereturn", L"#li_m_li_purchasereturn_send"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(id))) << qv::WideToUtf8(id);
    qvview::Pump();
  }
  CBaseWindow* list = main->ActiveTabWindow();
  ASSERT_TRUE(list && GetWindowRegistryName(list) == "PurchaseReturnSendWindow");
  WaitForData(list->hwnd(), list->root());
  const win::HWND h = list->hwnd();
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#purchase_order_list > tr').length)",
                                        &shown) &&
               std::atoi(shown.c_str()) >= 8;
      },
      kWait))
      << "rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PurchaseReturnSendWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "PurchaseReturnSendWindow in main")) ADD_FAILURE() << b;

  const element row = list->root().find_first(L"#purchase_order_list > tr[rec_id='27701']");
  ASSERT_TRUE(row);
  htmlayout::input::Click(row);
  qvview::Pump();
  for (const auto& [button, name] : std::vector<std::pair<const wchar_t*, std::string>>{
           {L"#btn_checkout", "PurchaseReturnCheckWindow"},
           {L"#btn_logistic", "PurchaseReturnLogisticWindow"},
           {L"#btn_balance", "PurchaseReturnChargeWindow"}}) {
    bool seen = false;
    PostGuiTask([&, name = name] {
      auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!w || GetWindowRegistryName(w) != name) return;
      seen = true;
      WaitForData(w->hwnd(), w->root());
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / (name + "-27701.png")).wstring()));
      for (const std::string& b : ViewRules(w->hwnd(), name + " 27701")) ADD_FAILURE() << b;
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(htmlayout::input::Click(list->root().find_first(button)));
    qvview::Pump();
    EXPECT_TRUE(seen) << name;
  }

  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  const std::string towels = one("SELECT Stock FROM g_stock_spec WHERE RecID=27101");
  const std::string cups = one("SELECT Stock FROM g_stock_spec WHERE RecID=27102");
  boxes_.boxes.clear();
  EXPECT_TRUE(htmlayout::input::Click(list->root().find_first(L"#btn_send_goods")));
  qvview::Pump();
  EXPECT_EQ(one("SELECT bSnd FROM g_purchase_return WHERE OrderID=27701"), "1");
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"发货成功"});
  // The demo rows as they were.
  for (const char* undo :
       {"DELETE FROM g_stock_stockoutdetail WHERE StockoutID IN (SELECT StockoutID FROM g_stock_stockout WHERE "
        "OperationType=4 AND BillID='27701')",
        "DELETE FROM g_stockout_log WHERE StockoutID IN (SELECT StockoutID FROM g_stock_stockout WHERE "
        "OperationType=4 AND BillID='27701')",
        "DELETE FROM g_stock_stockout WHERE OperationType=4 AND BillID='27701'",
        "DELETE FROM g_money_postagecharge WHERE OperationType=4 AND OperationID=27701",
        "DELETE FROM g_purchasereturn_log WHERE OrderID=27701 AND RecID<>27701",
        "UPDATE g_purchase_return SET bSnd=0, SndDate=NULL, SndOperatorID=0 WHERE OrderID=27701"})
    ExecuteSql(undo);
  ExecuteSql("UPDATE g_stock_spec SET Stock=" + towels + " WHERE RecID=27101");
  ExecuteSql("UPDATE g_stock_spec SET Stock=" + cups + " WHERE RecID=27102");
  CloseAll();
}

// 库 存 > 货品调拨 as a supervisor goes through it: a pending order approved in 调拨单审核,
// a taken-out order's context menu and stock-out write-off in 调拨单查询, its detail and a
// print preview, then 调拨异常统计 over two months; every window within the rules.
TEST_F(WindowGallery, TheTransferApprovalQueryAndStatisticsFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  qvtest::RestoreTransferQueryDemo(*CreateDbConnection());
  const auto open = [&](const wchar_t* id, const char* name) -> CBaseWindow* {
    for (const char* path : {"#li_stock", "#li_transfer"}) {
      EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
      qvview::Pump();
    }
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(std::wstring(L"#li_transfer #") + id)));
    qvview::Pump();
    CBaseWindow* w = main->ActiveTabWindow();
    EXPECT_TRUE(w && GetWindowRegistryName(w) == name) << name;
    if (w) WaitForData(w->hwnd(), w->root());
    return w && GetWindowRegistryName(w) == name ? w : nullptr;
  };
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  const auto row = [](CBaseWindow* w, const wchar_t* list, int id) {
    return w->root().find_first(std::wstring(list) + L" > tr[rec_id='" + std::to_wstring(id) + L"']");
  };
  // Runs `act` in the modal window the next step opens, if it is `name`, then closes it.
  const auto inDialog = [](const char* name, std::function<void(CBaseWindow*)> act, bool* seen) {
    PostGuiTask([name, act, seen] {
      auto* d = reinterpret_cast<CBaseWindow*>(win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!d || GetWindowRegistryName(d) != name) return;
      *seen = true;
      WaitForData(d->hwnd(), d->root());
      act(d);
      if (win::IsWindow(d->hwnd())) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
    });
  };
  std::filesystem::create_directories(Folder());

  CBaseWindow* check = open(L"li_m_transfercheck", "TransferCheckWindow");
  ASSERT_NE(check, nullptr);
  const element pending = row(check, L"#transfer_list", 24851);
  ASSERT_TRUE(pending);
  htmlayout::input::Click(pending);
  qvview::Pump();
  WaitForData(check->hwnd(), check->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(check->hwnd(), (Folder() / "TransferCheckWindow-lines.png").wstring()));
  for (const std::string& b : ViewRules(check->hwnd(), "TransferCheckWindow with lines")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(check->root().find_first(L"#btn_ok")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"审核完成"});
  EXPECT_EQ(one("SELECT Status FROM g_stock_transfer WHERE TransferID=24851"), "1");

  CBaseWindow* search = open(L"li_m_transfersearch", "TransferSearchWindow");
  ASSERT_NE(search, nullptr);
  const win::HWND hs = search->hwnd();
  const element out = row(search, L"#transfer_list", 24856);
  ASSERT_TRUE(out);
  htmlayout::input::Click(out);
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::RightClick(out));
  qvview::Pump();
  WaitForData(hs, search->root());
  std::string menu;
  for (const wchar_t* item :
       {L"#mnu_transfer_cancel", L"#mnu_transferout_writeoff", L"#mnu_transferin_writeoff", L"#mnu_transfer_stop"})
    menu += search->root().find_first(item).get_state(htmlayout::STATE_DISABLED) ? '0' : '1';
  EXPECT_EQ(menu, "0100");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hs, (Folder() / "TransferSearchWindow-context.png").wstring()));
  for (const std::string& b : ViewRules(hs, "TransferSearchWindow with its context menu")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(search->root().find_first(L"#mnu_transferout_writeoff")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"撤销出库成功"});
  EXPECT_EQ(one("SELECT Status FROM g_stock_transfer WHERE TransferID=24856"), "1");

  bool detailSeen = false;
  inDialog("TransferDetailWindow", [&](CBaseWindow* d) {
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "TransferDetailWindow-24858.png").wstring()));
    for (const std::string& b : ViewRules(d->hwnd(), "TransferDetailWindow")) ADD_FAILURE() << b;
  }, &detailSeen);
  const element done = row(search, L"#transfer_list", 24858);
  ASSERT_TRUE(done);
  htmlayout::input::DoubleClick(done);
  qvview::Pump();
  EXPECT_TRUE(detailSeen) << "a double click opened no detail";

  bool previewSeen = false;
  inDialog("StockTransferPrintWindow", [&](CBaseWindow* d) {
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "StockTransferPrintWindow-24858.png").wstring()));
    for (const std::string& b : ViewRules(d->hwnd(), "StockTransferPrintWindow from the query")) ADD_FAILURE() << b;
  }, &previewSeen);
  htmlayout::input::Click(row(search, L"#transfer_list", 24858));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(search->root().find_first(L"#btn_print")));
  qvview::Pump();
  EXPECT_TRUE(previewSeen) << "打印 with 打印预览 opened no preview";

  CBaseWindow* count = open(L"li_m_transfercount", "TransferCountWindow");
  ASSERT_NE(count, nullptr);
  SetCtrlText(count, "#date_begin", L"2026-05-01");
  SetCtrlText(count, "#date_end", L"2026-06-30");
  ASSERT_TRUE(htmlayout::input::Click(count->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(count->hwnd(), count->root());
  EXPECT_EQ(count->root().select_all(L"#transfer_count_list > tr[rec_id]").size() >= 4u, true);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(count->hwnd(), (Folder() / "TransferCountWindow-two-months.png").wstring()));
  for (const std::string& b : ViewRules(count->hwnd(), "TransferCountWindow over two months")) ADD_FAILURE() << b;

  qvtest::RestoreTransferQueryDemo(*CreateDbConnection());
  CloseAll();
}

// The return review's head editor on a demo return, and its goods-line editor opened
// from the review list to change a line: both fit and keep the rules at 1366x768.
TEST_F(WindowGallery, TheReturnHeadEditorAndALineChangedFromTheReviewList) {
  int id = 28201;
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "SellbackCheckDetailWindow", &id, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  EXPECT_EQ(GetCtrlText(w, "#edt_tradeno"), L"QT2026128104");
  EXPECT_EQ(w->root().find_first(L"#sel_thecause > caption").text(), L"尺码不合适");
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackCheckDetailWindow-28201.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackCheckDetailWindow")) ADD_FAILURE() << b;
  CloseAll();

  // A line changed from the review list, as a user would: the return's row, its line,
  // 修改, the editor, 保存.
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  ASSERT_TRUE(main->OpenMenuItem(main->root().find_first(L"#li_sellback #li_m_sellbackcheck")));
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "SellbackCheckWindow";
      },
      kWait));
  CBaseWindow* list = main->ActiveTabWindow();
  WaitForData(list->hwnd(), list->root());
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return bool(list->root().find_first(L"#sellback_check_list > tr[rec_id='28202']")); },
                                  kWait));
  ASSERT_TRUE(htmlayout::input::Click(list->root().find_first(L"#sellback_check_list > tr[rec_id='28202']")));
  qvview::Pump();
  WaitForData(list->hwnd(), list->root());
  const element line = list->root().find_first(L"#sellback_backgoods > tr[rec_id='28203']");
  ASSERT_TRUE(line);
  ASSERT_TRUE(htmlayout::input::Click(line));
  qvview::Pump();
  std::vector<std::string> broken;
  std::wstring shown;
  bool seen = false;
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  PostGuiTask([&] {
    auto* d = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!d || GetWindowRegistryName(d) != "SellbackCheckGoodsDetailWindow") return;
    seen = true;
    const win::HWND dh = d->hwnd();
    WaitForData(dh, d->root());
    win::RECT rc{};
    win::GetWindowRect(dh, &rc);
    const win::RECT work = win::GetDisplayConfig().workArea;
    if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
      broken.push_back("window larger than the work area");
    shown = GetCtrlText(d, "#sellback_goods_info [field='SpecBarCode']");
    if (!d->root().find_first(L"#btn_select_sendback_goods").get_state(htmlayout::STATE_DISABLED))
      broken.push_back("the goods of a stored line can be changed");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(dh, (Folder() / "SellbackCheckGoodsDetailWindow-28203.png").wstring()));
    for (std::string& b : ViewRules(dh, "SellbackCheckGoodsDetailWindow")) broken.push_back(std::move(b));
    const element count = d->root().find_first(L"#sellback_goods_info [field='SellCount']");
    count.set_focus();
    count.set_value(json::value(L"2"));
    qvview::Pump();
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(dh) && d->ModalResult == -1) win::PostMessageW(dh, win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(list->root().find_first(L"#btn_backgoods_chg")));
  qvview::Pump();
  EXPECT_TRUE(seen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(shown, L"TH28101-BL");
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"保存成功!"});
  std::string totals;
  ForEachServerRow("SELECT CONCAT(CAST(GoodsTotalPay AS CHAR), '|', CAST(AllTotalPay AS CHAR)) FROM g_sellback_list "
                   "WHERE SellbackID=28202",
                   [&](const soci::row& r) {
                     totals = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(totals, "160.0000|160.0000");  // 1 × 50 + 2 × 55
  ExecuteSql("UPDATE g_sellback_goodslist SET SellCount=1 WHERE RecID=28203");
  ExecuteSql("UPDATE g_sellback_list SET GoodsTotalPay=105, AllTotalPay=105 WHERE SellbackID=28202");
  ExecuteSql("DELETE FROM g_sellback_log WHERE SellbackID=28202 AND RecID>28399");
  CloseAll();
}

// 订单 > 订单查询 with the demo compensations: 订单补款明细 opens the query on today's
// rows and sums, and 售后操作 > 订单补款 on a demo order books it through the dialog,
// whose order cell then shows the new value.
TEST_F(WindowGallery, TheOrderCompensationDialogAndQueryFromTheOrderQuery) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::string lastRec = "0", lastBill = "0";
  ForEachServerRow("SELECT CONCAT(IFNULL(MAX(RecID),0)) FROM g_trade_drawback", [&](const soci::row& r) {
    lastRec = db::CellText(r, 0);
    return false;
  });
  ForEachServerRow("SELECT CONCAT(IFNULL(MAX(InOutID),0)) FROM g_money_inout", [&](const soci::row& r) {
    lastBill = db::CellText(r, 0);
    return false;
  });
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade #li_m_tradesearch")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_TRUE(tab && GetWindowRegistryName(tab) == "TradeQueryWindow");
  WaitForData(tab->hwnd(), tab->root());
  std::filesystem::create_directories(Folder());

  std::size_t listed = 0;
  std::wstring waiting;
  std::vector<std::string> queryRules;
  PostGuiTask([&] {
    auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!box || GetWindowRegistryName(box) != "TradeDrawbackQueryWindow") return;
    WaitForData(box->hwnd(), box->root());
    listed = box->root().find_first(L"#tb_list").select_all(L":root > tr[rec_id]").size();
    waiting = box->root().find_first(L"#nocheck_money_count").text();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / "TradeDrawbackQueryWindow.png").wstring()));
    queryRules = ViewRules(box->hwnd(), "TradeDrawbackQueryWindow from the order query");
    win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_drawback_detail")));
  qvview::Pump();
  EXPECT_GE(listed, 3u) << "today's demo compensations";
  EXPECT_FALSE(waiting.empty() || waiting == L"0.0000") << qv::WideToUtf8(waiting);
  for (const std::string& b : queryRules) ADD_FAILURE() << b;

  // One demo order found by its number, booked from its context menu.
  SetCtrlText(tab, "#time_limit", L"2000-01-01");
  EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#select_type"), json::value(1)));
  SetCtrlText(tab, "#search_content", L"QVB202615505");
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  const element row = tab->root().find_first(L"#trade_list > tr[rec_id=\"15505\"]");
  ASSERT_TRUE(row);
  ASSERT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  std::vector<std::string> dialogRules;
  bool saved = false;
  PostGuiTask([&] {
    auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!box || GetWindowRegistryName(box) != "TradeDrawBackWindow") return;
    WaitForData(box->hwnd(), box->root());
    const element reasons = box->root().find_first(L"#sel_reason");
    htmlayout::input::Click(reasons);
    qvview::Pump();
    if (const element o = reasons.find_first(L"option[value=\"15501\"]")) htmlayout::input::Click(o);
    htmlayout::input::Key(*reasons.document(), htmlayout::VK_ESCAPE, 0, 0);
    qvview::Pump();
    EXPECT_TRUE(htmlayout::input::ChooseOption(box->root().find_first(L"#sel_account"), json::value(5501)));
    htmlayout::input::SetEditValue(box->root().find_first(L"#edt_backvalue"), L"10");
    qvview::Pump();
    WaitForData(box->hwnd(), box->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / "TradeDrawBackWindow-15505.png").wstring()));
    dialogRules = ViewRules(box->hwnd(), "TradeDrawBackWindow from the order query");
    boxes_.boxes.clear();
    htmlayout::input::Click(box->root().find_first(L"#btn_save"));
    qvview::Pump();
    saved = boxes_.boxes == std::vector<std::wstring>{L"订单补款成功!"};
    if (win::IsWindow(box->hwnd())) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  });
  const element item = tab->root().find_first(L"#mnu_drawback");
  ASSERT_TRUE(item);
  item.parent().show_popup(item.parent().parent());
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  EXPECT_TRUE(saved) << "订单补款 booked nothing";
  for (const std::string& b : dialogRules) ADD_FAILURE() << b;
  std::string booked;
  ForEachServerRow("SELECT CONCAT(d.DrawBackValue, ':', m.AmountOut) FROM g_trade_drawback d JOIN g_money_inout m "
                   "ON m.InOutID=d.InOutID WHERE d.TradeID=15505 AND d.RecID>" + lastRec,
                   [&](const soci::row& r) {
                     booked = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(booked, "-10.0000:10.0000");

  // The demo rows as they were.
  ExecuteSql("DELETE FROM g_trade_drawback WHERE RecID>" + lastRec);
  ExecuteSql("DELETE FROM g_money_inout WHERE InOutID>" + lastBill);
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID=15505 AND LogDetail='订单补款'");
  ExecuteSql("UPDATE g_trade_tradelist SET DrawbackValue=0 WHERE TradeID=15505");
  CloseAll();
}

// 售 后 > 事务跟踪 > 事务处理, 事务关闭, 事务查询: each list opens as a tab showing today's demo
// cases and keeps the rules; in 事务处理 two ticked cases go on to closing.
TEST_F(WindowGallery, TheServiceCaseListsFromTheAfterSalesMenuPassCasesOn) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  const std::string lastLog = one("SELECT IFNULL(MAX(RecID), 0) FROM g_services_caselog");
  std::filesystem::create_directories(Folder());
  CBaseWindow* handling = nullptr;
  for (const auto& [itemId, name] : std::vector<std::pair<const wchar_t*, std::string>>{
           {L"#li_m_servicecase_close", "ServiceCaseCloseWindow"},
           {L"#li_m_servicecase_search", "ServiceCaseSearchWindow"},
           {L"#li_m_servicecase_handle", "ServiceCaseHandleWindow"}}) {
    const element item = main->root().find_first(std::wstring(L"#li_salesservice #li_servicecase ") + itemId);
    ASSERT_TRUE(item) << name;
    ASSERT_TRUE(main->OpenMenuItem(item)) << name;
    ASSERT_TRUE(qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          CBaseWindow* t = main->ActiveTabWindow();
          return t && GetWindowRegistryName(t) == name;
        },
        kWait))
        << name;
    CBaseWindow* tab = main->ActiveTabWindow();
    WaitForData(tab->hwnd(), tab->root());
    EXPECT_TRUE(tab->root().find_first(L"#tb_caselist tr[rec_id='29720']") || name != "ServiceCaseCloseWindow");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / (name + "-in-main.png")).wstring()));
    for (const std::string& b : ViewRules(tab->hwnd(), name + " in main")) ADD_FAILURE() << b;
    handling = tab;
  }
  const element list = handling->root().find_first(L"#tb_caselist");
  for (const wchar_t* id : {L"29700", L"29701"}) {
    const element row = list.find_first(std::wstring(L":root > tr[rec_id='") + id + L"']");
    ASSERT_TRUE(row) << qv::WideToUtf8(id);
    EXPECT_TRUE(htmlayout::input::Click(row, htmlayout::CONTROL_KEY_PRESSED));
    qvview::Pump();
  }
  WaitForData(handling->hwnd(), handling->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(handling->hwnd(), (Folder() / "ServiceCaseHandleWindow-picked.png").wstring()));
  for (const std::string& b : ViewRules(handling->hwnd(), "ServiceCaseHandleWindow with a case picked")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(handling->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_TRUE(boxes_.boxes.empty());
  EXPECT_FALSE(list.find_first(L":root > tr[rec_id='29700']"));
  EXPECT_EQ(one("SELECT GROUP_CONCAT(CurStatus ORDER BY CaseID) FROM g_services_caselist WHERE CaseID IN (29700, 29701)"),
            "1,1");
  EXPECT_EQ(one("SELECT COUNT(*) FROM g_services_caselog WHERE LogDetail='事务转入审核' AND RecID>" + lastLog), "2");
  ExecuteSql("DELETE FROM g_services_caselog WHERE RecID>" + lastLog);
  ExecuteSql("UPDATE g_services_caselist SET CurStatus=0, ToConfirmTime=NULL, HandleInfo='' WHERE CaseID IN (29700, 29701)");
  CloseAll();
}

TEST_F(WindowGallery, TheWarehouseStockWithItsPanelAndTheLedgerFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID IN (48001, 48002, 48003)");
  std::filesystem::create_directories(Folder());
  // F10 anywhere in the main window opens 分仓库存.
  htmlayout::input::Key(*main->root().document(), 0x79, 0, 0);
  qvview::Pump();
  CBaseWindow* w = main->ActiveTabWindow();
  ASSERT_TRUE(w && GetWindowRegistryName(w) == "StockWarehouseWindow");
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const auto find = [&](const wchar_t* sel) { return w->root().find_first(sel); };
  EXPECT_TRUE(htmlayout::input::ChooseOption(find(L"#warehouse_list"), json::value(48001)));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_EQ(find(L".lv_page_info [tinit=TotalStock]").text(), L"28.0000");
  // The panel as a user fills it: stock from 5.
  EXPECT_TRUE(htmlayout::input::Click(find(L"#side [panel=p_sort]")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::SetEditValue(find(L"#stock_min"), L"5"));
  EXPECT_TRUE(htmlayout::input::Click(find(L"#btn_sort")));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_TRUE(find(L"#all_goods_list > tr[rec_id='48001']"));
  EXPECT_TRUE(find(L"#all_goods_list > tr[rec_id='48003']"));
  EXPECT_FALSE(find(L"#all_goods_list > tr[rec_id='48002']"));
  EXPECT_EQ(find(L".lv_page_info [tinit=TotalStock]").text(), L"28.0000");
  // The filter row under the captions: a merchant code typed there, then Enter.
  const htmlayout::dom::element code = find(L"#all_goods_list > tr.fixed > [ff=SpecBarCode] input");
  EXPECT_TRUE(code && code.is_visible());
  EXPECT_TRUE(htmlayout::input::Click(code));
  EXPECT_TRUE(htmlayout::input::TypeText(code, L"QV48002"));
  EXPECT_TRUE(htmlayout::input::Key(*w->root().document(), htmlayout::VK_RETURN));
  qvview::Pump();
  EXPECT_TRUE(find(L"#all_goods_list > tr[rec_id='48001']").has_attribute(L"hidden"));
  EXPECT_FALSE(find(L"#all_goods_list > tr[rec_id='48003']").has_attribute(L"hidden"));
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockWarehouseWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "StockWarehouseWindow in main")) ADD_FAILURE() << b;

  for (const char* path : {"#li_stock", "#li_stock #li_m_stock_history"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path)))) << path;
    qvview::Pump();
  }
  CBaseWindow* l = main->ActiveTabWindow();
  ASSERT_TRUE(l && GetWindowRegistryName(l) == "StockHistoryWindow");
  const win::HWND hl = l->hwnd();
  WaitForData(hl, l->root());
  EXPECT_TRUE(htmlayout::input::SetDateValue(l->root().find_first(L"#sta_date_begin"), L"2026-10-01"));
  EXPECT_TRUE(htmlayout::input::SetDateValue(l->root().find_first(L"#sta_date_end"), L"2026-11-30"));
  EXPECT_TRUE(htmlayout::input::SetDateValue(l->root().find_first(L"#sta_time_end"), L"23:59:59"));
  EXPECT_TRUE(htmlayout::input::ChooseOption(l->root().find_first(L"#sel_ware"), json::value(48001)));
  EXPECT_TRUE(htmlayout::input::Click(l->root().find_first(L"#btn_filter")));
  qvview::Pump();
  WaitForData(hl, l->root());
  EXPECT_TRUE(l->root().find_first(L"#stock_history_list > tr[rec_id='48001']"));
  EXPECT_EQ(l->root().find_first(L"#total_endstock").text(), L"30.0000");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hl, (Folder() / "StockHistoryWindow.png").wstring()));
  for (const std::string& b : ViewRules(hl, "StockHistoryWindow in main")) ADD_FAILURE() << b;
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID IN (48001, 48002, 48003)");
  CloseAll();
}

// 采  购 > 每日预警 as a new user meets it: the warehouse picker with the demo's setting,
// then the alarm tab with the demo SKUs; the purchase-order preview with two demo bills
// and the purchase-order designer taking a drag and a save.
TEST_F(WindowGallery, TheDailyPurchaseAlarmThePurchaseOrderPreviewAndItsDesigner) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  bool picked = false;
  PostGuiTask([&] {
    auto* picker = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!picker || GetWindowRegistryName(picker) != "PurchaseSelectWarehouseWindow") return;
    const win::HWND hp = picker->hwnd();
    WaitForData(hp, picker->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hp, (Folder() / "PurchaseSelectWarehouseWindow.png").wstring()));
    for (std::string& b : ViewRules(hp, "PurchaseSelectWarehouseWindow")) broken.push_back(std::move(b));
    const element box = picker->root().find_first(L"#div_warelist [field=WarehouseID][value='26850']");
    if (!box || !box.get_state(htmlayout::STATE_CHECKED)) broken.push_back("the demo setting is not ticked");
    picked = true;
    htmlayout::input::Click(picker->root().find_first(L"#btn_save"));
    qvview::Pump();
  });
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_m_purchaserealarm")));
  qvview::Pump();
  EXPECT_TRUE(picked);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CBaseWindow* alarm = main->ActiveTabWindow();
  ASSERT_TRUE(alarm && GetWindowRegistryName(alarm) == "PurchaseAlarmWindow");
  const win::HWND ha = alarm->hwnd();
  WaitForData(ha, alarm->root());
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(ha, "String(document.querySelectorAll('#auto_list > tr[rec_id]').length)",
                                        &shown) &&
               shown == "4";
      },
      kWait))
      << "rows in the view: " << shown;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(ha, (Folder() / "PurchaseAlarmWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(ha, "PurchaseAlarmWindow in main")) ADD_FAILURE() << b;
  // 每日预警 again with the tab open: one warehouse now, the same tab reloaded
  PostGuiTask([&] {
    auto* picker = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!picker || GetWindowRegistryName(picker) != "PurchaseSelectWarehouseWindow") return;
    WaitForData(picker->hwnd(), picker->root());
    htmlayout::input::Click(picker->root().find_first(L"#div_warelist [field=WarehouseID][value='26850']"));
    qvview::Pump();
    htmlayout::input::Click(picker->root().find_first(L"#btn_save"));
    qvview::Pump();
  });
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_m_purchaserealarm")));
  qvview::Pump();
  EXPECT_EQ(main->ActiveTabWindow(), alarm);
  EXPECT_EQ(main->root().select_all(L"#tab_strip > [panel='PurchaseAlarmWindow']").size(), 1u);
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(ha, "String(document.querySelectorAll('#auto_list > tr[rec_id]').length)",
                                        &shown) &&
               shown == "2";
      },
      kWait))
      << "rows for 预警分仓 alone: " << shown;
  ExecuteSql("UPDATE g_cfg_sys SET CfgValue='{\"WarehouseIDList\":\"26850,26851\"}' WHERE CfgKey='purchase_alarm_setting'");

  std::vector<int> ids{26851, 26852};
  PrintRequestRecord request;
  MakePrintRequest(request, &ids, element(), 0);
  CBaseWindow* preview = OpenWindowByName(nullptr, nullptr, "PurchaseOrderPrintWindow", &request, true, nullptr);
  ASSERT_NE(preview, nullptr);
  const win::HWND hv = preview->hwnd();
  WaitForData(hv, preview->root());
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(hv, "String(document.querySelectorAll('#trade_list > div').length)", &shown) &&
               shown == "2";
      },
      kWait))
      << "bills in the view: " << shown;
  std::string text;
  qvdisplay::RunViewScript(hv, "document.querySelector('#trade_list').textContent", &text);
  EXPECT_NE(text.find("CG26851"), std::string::npos) << text;
  EXPECT_NE(text.find("CG26852"), std::string::npos) << text;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hv, (Folder() / "PurchaseOrderPrintWindow-demo.png").wstring()));
  for (const std::string& b : ViewRules(hv, "PurchaseOrderPrintWindow demo")) ADD_FAILURE() << b;
  win::DestroyWindow(hv);

  std::string before;
  ForEachServerRow("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='print_purchase_order_data'",
                   [&](const soci::row& r) {
                     before = db::CellText(r, 0);
                     return false;
                   });
  broken.clear();
  bool designed = false;
  auto design = [&] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!w || GetWindowRegistryName(w) != "PurchaseOrderTemplateWindow") return;
    designed = true;
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    broken = ViewRules(h, "PurchaseOrderTemplateWindow");
    const element tool = w->root().find_first(L"#tools [field=ProviderTel]");
    const element footer = w->root().find_first(L"#panel").child(3);
    htmlayout::Document& doc = *tool.document();
    const htmlayout::Point from = tool.get_location().center(), to = footer.get_location().center();
    htmlayout::input::MouseDown(doc, from);
    htmlayout::input::MouseMove(doc, {from.x + 6, from.y + 6});
    htmlayout::input::MouseMove(doc, to);
    htmlayout::input::MouseUp(doc, to);
    qvview::Pump();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PurchaseOrderTemplateWindow-dragged.png").wstring()));
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  };
  // 打印机设置 from the menu, then the purchase order's template button
  bool printers = false;
  PostGuiTask([&] {
    auto* p = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!p || GetWindowRegistryName(p) != "select_printer") return;
    printers = true;
    WaitForData(p->hwnd(), p->root());
    PostGuiTask(design);
    htmlayout::input::Click(p->root().find_first(L"#btn_purchase_order_page_setting"));
    qvview::Pump();
    win::PostMessageW(p->hwnd(), win::WM_CLOSE, 0, 0);
  });
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_m_printer_setting")));
  qvview::Pump();
  EXPECT_TRUE(printers);
  EXPECT_TRUE(designed);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  std::string after;
  ForEachServerRow("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='print_purchase_order_data'",
                   [&](const soci::row& r) {
                     after = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_NE(after.find("ProviderTel"), std::string::npos) << after;
  ExecuteSql("UPDATE g_cfg_sys SET CfgValue=? WHERE CfgKey='print_purchase_order_data'", {before});
  CloseAll();
}

// 售 后 > 退换管理 > 退货预入库 and 退货预入库查询 as tabs, a parcel scanned and saved and
// one deleted, then a demo case's detail with its note dialog, as a new user meets them.
TEST_F(WindowGallery, TheReturnedParcelTabsFromTheMenuAndACasesDetail) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 28801 AND 28803");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const auto openTab = [&](const wchar_t* item, const char* name) -> CBaseWindow* {
    const element li = main->root().find_first(std::wstring(L"#li_sellback ") + item);
    EXPECT_TRUE(li) << name;
    if (!li || !main->OpenMenuItem(li)) return nullptr;
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          CBaseWindow* t = main->ActiveTabWindow();
          return t && GetWindowRegistryName(t) == name;
        },
        kWait));
    CBaseWindow* t = main->ActiveTabWindow();
    if (t) WaitForData(t->hwnd(), t->root());
    return t;
  };
  std::filesystem::create_directories(Folder());

  CBaseWindow* reg = openTab(L"#li_m_backgoods_register", "BackGoodsRegisteWindow");
  ASSERT_NE(reg, nullptr);
  ASSERT_TRUE(htmlayout::input::ChooseOption(reg->root().find_first(L"#sel_warehouse"), json::value(1)));
  for (const wchar_t* code : {L"6928800000014", L"6928800000012", L"6928800000012"}) {
    const element scan = reg->root().find_first(L"#edt_barcode");
    scan.set_value(json::value(L""));
    scan.set_focus();
    htmlayout::input::TypeText(scan, code);
    htmlayout::input::Key(*scan.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  }
  WaitForData(reg->hwnd(), reg->root());
  EXPECT_EQ(reg->root().find_first(L"#sp_goodscount").text(), L"3");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(reg->hwnd(), (Folder() / "BackGoodsRegisteWindow.png").wstring()));
  for (const std::string& b : ViewRules(reg->hwnd(), "BackGoodsRegisteWindow with scanned goods")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};  // no tracking number: save anyway
  ASSERT_TRUE(htmlayout::input::Click(reg->root().find_first(L"#btn_save")));
  qvview::Pump();
  ASSERT_EQ(boxes_.boxes.size(), 2u);
  EXPECT_EQ(boxes_.boxes.back(), L"保存成功!");
  std::string saved;
  ForEachServerRow("SELECT MAX(RegisteID) FROM g_sellback_preback", [&](const soci::row& r) {
    saved = db::CellText(r, 0);
    return false;
  });

  CBaseWindow* view = openTab(L"#li_m_backgoods_detail", "BackGoodsDetailWindow");
  ASSERT_NE(view, nullptr);
  const element row = view->root().find_first(L"#tb_list > tr[rec_id='" + qv::Utf8ToWide(saved) + L"']");
  ASSERT_TRUE(row) << saved;
  ASSERT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  WaitForData(view->hwnd(), view->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(view->hwnd(), (Folder() / "BackGoodsDetailWindow.png").wstring()));
  for (const std::string& b : ViewRules(view->hwnd(), "BackGoodsDetailWindow with a parcel's goods")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  ASSERT_TRUE(htmlayout::input::RightClick(row));
  ASSERT_TRUE(htmlayout::input::Click(view->root().find_first(L"#mnu_del_prestockin")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes.back(), L"删除成功!");
  std::string left;
  ForEachServerRow("SELECT COUNT(*) FROM g_sellback_preback WHERE RegisteID=" + saved, [&](const soci::row& r) {
    left = db::CellText(r, 0);
    return false;
  });
  EXPECT_EQ(left, "0");

  json::value params = json::value::make_map();
  params.set_item("CaseID", json::value(28802));
  params.set_item("bView", json::value(0));
  CBaseWindow* detail = OpenWindowByName(nullptr, "ServicesCaseDetailWindow-28802", "ServicesCaseDetailWindow", &params,
                                         true, nullptr);
  ASSERT_NE(detail, nullptr);
  WaitForData(detail->hwnd(), detail->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(detail->hwnd(), (Folder() / "ServicesCaseDetailWindow.png").wstring()));
  for (const std::string& b : ViewRules(detail->hwnd(), "ServicesCaseDetailWindow")) ADD_FAILURE() << b;
  // The phone corrected and saved, as a user would.
  const element tel = detail->root().find_first(L"#edt_tel");
  ASSERT_TRUE(tel);
  tel.set_value(json::value(L""));
  tel.set_focus();
  htmlayout::input::TypeText(tel, L"13900000009");
  qvview::Pump();
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(detail->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_TRUE(boxes_.boxes.empty());
  std::string logged;
  ForEachServerRow("SELECT LogDetail FROM g_services_caselog WHERE CaseID=28802 ORDER BY RecID DESC LIMIT 1",
                   [&](const soci::row& r) {
                     logged = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(logged, "修改事务:联系电话从\"13928800002\"修改为\"13900000009\"; ");
  std::wstring note;
  CBaseWindow* append = OpenWindowByName(nullptr, "AppendHandleWindow-gallery", "AppendHandleWindow", &note, true, nullptr);
  ASSERT_NE(append, nullptr);
  WaitForData(append->hwnd(), append->root());
  // A quick phrase reaches the note field on the screen.
  ASSERT_TRUE(htmlayout::input::Click(append->root().find_first(L"#btn_qt1")));
  qvview::Pump();
  std::string typed;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(append->hwnd(), "document.querySelector('#append_txt').value", &typed) &&
               typed == "已联系客户，等待回复";
      },
      kWait))
      << "the note field shows: " << typed;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(append->hwnd(), (Folder() / "AppendHandleWindow.png").wstring()));
  for (const std::string& b : ViewRules(append->hwnd(), "AppendHandleWindow")) ADD_FAILURE() << b;
  CloseAll();
  for (const char* undo : {"DELETE FROM g_stock_stockindetail WHERE StockinID IN (SELECT StockinID FROM g_stock_stockin "
                           "WHERE StockinID>28999 AND TheCause='售后退货预入库')",
                           "DELETE FROM g_stock_stockin WHERE StockinID>28999 AND TheCause='售后退货预入库'",
                           "DELETE FROM g_services_caselog WHERE CaseID=28802 AND RecID>28999",
                           "UPDATE g_services_caselist SET Tel='13928800002' WHERE CaseID=28802",
                           "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 28801 AND 28803"})
    ExecuteSql(undo);
}

TEST_F(WindowGallery, TheReturnSearchFromTheAftersalesMenuSearchesPicksANodeAndSendsAReturnBackToReview) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_sellback #li_m_sellbacksearch");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "SellbackSearchWindow";
      },
      kWait));
  CBaseWindow* w = main->ActiveTabWindow();
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  // The demo's returns on one page, whatever later demo files list above them.
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_page_size"), json::value(100)));
  qvview::Pump();
  WaitForData(h, w->root());
  std::string rows;
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#sellback_list > tr[rec_id]').length)",
                                        &rows) &&
               std::atoi(rows.c_str()) >= 20;
      },
      kWait))
      << "rows in the view: " << rows;
  const element row = w->root().find_first(L"#sellback_list > tr[rec_id='28402']");
  ASSERT_TRUE(row);
  ASSERT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  WaitForData(h, w->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackSearchWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackSearchWindow with a row's goods")) ADD_FAILURE() << b;
  // A batch search and a tree node, as a user tries them.
  ASSERT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#search_style"), json::value(13)));
  htmlayout::input::TypeText(w->root().find_first(L"#search_text"), L"B1");
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_TRUE(w->root().find_first(L"#sellback_list > tr[rec_id='28401']"));
  EXPECT_FALSE(w->root().find_first(L"#sellback_list > tr[rec_id='28402']")) << "B10 is another batch";
  ASSERT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sellback_tree"), json::value(1)));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_TRUE(w->root().find_first(L"#sellback_list > tr[rec_id='28403']"));
  EXPECT_FALSE(w->root().find_first(L"#sellback_list > tr[rec_id='28401']")) << "only returns awaiting the parcel";
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackSearchWindow-tree.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackSearchWindow on a tree node")) ADD_FAILURE() << b;
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#side_tab [panel='custom']")));
  qvview::Pump();
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackSearchWindow-filter.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackSearchWindow on its filter tab")) ADD_FAILURE() << b;
  // A return awaiting its parcel sent back to review from the context menu.
  const element back = w->root().find_first(L"#sellback_list > tr[rec_id='28403']");
  ASSERT_TRUE(back);
  ASSERT_TRUE(htmlayout::input::Click(back));
  qvview::Pump();
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  ASSERT_TRUE(htmlayout::input::RightClick(back));
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#menu_sellback_chk_writeoff")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确定驳回审核退换单[RB2026121828403]", L"驳回审核该退换单成功!"}));
  std::string status;
  ForEachServerRow("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=28403", [&](const soci::row& r) {
    status = db::CellText(r, 0);
    return false;
  });
  EXPECT_EQ(status, "4");
  ExecuteSql("UPDATE g_sellback_list SET TradeStatus=0 WHERE SellbackID=28403");
  ExecuteSql("DELETE FROM g_sellback_log WHERE SellbackID=28403");
  CloseAll();
}

// The position editor as the positions window runs it, a framed dialog over the
// desk: a row of 红色 changed to another position and its date, which the server
// keeps; then the expiry-date shelving of 蓝色 with its dated positions.
TEST_F(WindowGallery, ThePositionEditorAndTheExpiryShelvingAsDialogs) {
  std::filesystem::create_directories(Folder());
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  const auto restore = [] {
    ExecuteSql("UPDATE g_stock_positions SET PositionsID=51002, ProductionDate='2026-05-01' WHERE RecID=51005");
    ExecuteSql("DELETE FROM g_stock_operpositionslog WHERE SpecID=51002");
  };
  restore();
  json::value m = json::value::make_map();
  for (const auto& [k, v] : std::vector<std::pair<const char*, json::value>>{
           {"Type", json::value(0)}, {"SpecID", json::value(51002)}, {"WarehouseID", json::value(51001)},
           {"PositionsID", json::value(51002)}, {"Shelflife", json::value(L"2027-05-01")},
           {"ProductionDate", json::value(L"2026-05-01")}})
    m.set_item(k, v);
  bool seen = false;
  PostGuiTask([&] {
    auto* d = reinterpret_cast<CBaseWindow*>(win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!d || GetWindowRegistryName(d) != "AddPositionsWindow") return;
    seen = true;
    WaitForData(d->hwnd(), d->root());
    EXPECT_EQ(d->root().find_first(L"#sel_pos > caption").text(), L"HW-A-02");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "AddPositionsWindow.png").wstring()));
    for (const std::string& b : ViewRules(d->hwnd(), "AddPositionsWindow")) ADD_FAILURE() << b;
    EXPECT_TRUE(htmlayout::input::ChooseOption(d->root().find_first(L"#sel_pos"), json::value(51003)));
    EXPECT_TRUE(htmlayout::input::SetDateValue(d->root().find_first(L"#productiondate"), L"2026-05-02"));
    boxes_.boxes.clear();
    boxes_.answers = {win::IDOK};
    EXPECT_TRUE(htmlayout::input::Click(d->root().find_first(L"#btn_save")));
    qvview::Pump();
    if (win::IsWindow(d->hwnd())) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(RunWindowModalByName("AddPositionsWindow", nullptr, &m, nullptr), 1);
  EXPECT_TRUE(seen);
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"修改成功"});
  EXPECT_EQ(one("SELECT CONCAT(PositionsID, ' ', ProductionDate) FROM g_stock_positions WHERE RecID=51005"),
            "51003 2026-05-02");
  restore();

  json::value s = json::value::make_map();
  s.set_item("SpecID", json::value(51001));
  s.set_item("WarehouseID", json::value(51001));
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "LimitDateTransferWindow", &s, true, nullptr);
  ASSERT_NE(w, nullptr);
  WaitForData(w->hwnd(), w->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_pos_in"), json::value(51001)));
  qvview::Pump();
  EXPECT_EQ(w->root().find_first(L"#in_limitdate").text(), L"2026-03-01");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "LimitDateTransferWindow.png").wstring()));
  for (const std::string& b : ViewRules(w->hwnd(), "LimitDateTransferWindow")) ADD_FAILURE() << b;
  CloseAll();
}

TEST_F(WindowGallery, ThePurchaseOrderQueryAbortsWithAReasonAndFiltersByCheckLists) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_m_purchasestock")));
  qvview::Pump();
  CBaseWindow* query = main->ActiveTabWindow();
  ASSERT_TRUE(query && GetWindowRegistryName(query) == "PurchaseStockWindow");
  const win::HWND hq = query->hwnd();
  WaitForData(hq, query->root());
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  std::filesystem::create_directories(Folder());

  // 筛选 with the warehouse list: the outsourced warehouse 53 ticked.
  ASSERT_TRUE(htmlayout::input::Click(query->root().find_first(L"#side_tab span[panel=sort]")));
  qvview::Pump();
  const element w53 = query->root().find_first(L"#warehouse option[value=\"53\"]");
  ASSERT_TRUE(w53);
  htmlayout::input::Click(w53);
  qvview::Pump();
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hq, (Folder() / "PurchaseStockWindowFilter.png").wstring()));
  for (const std::string& b : ViewRules(hq, "PurchaseStockWindow filter panel")) ADD_FAILURE() << b;
  ASSERT_TRUE(htmlayout::input::Click(query->root().find_first(L"#btn_sort_purchase")));
  qvview::Pump();
  EXPECT_TRUE(query->root().find_first(L"#purchase_order_list > tr[rec_id='25310']"));
  EXPECT_FALSE(query->root().find_first(L"#purchase_order_list > tr[rec_id='25302']"));
  ASSERT_TRUE(htmlayout::input::Click(query->root().find_first(L"#btn_reset_purchase")));
  ASSERT_TRUE(htmlayout::input::Click(query->root().find_first(L"#btn_sort_purchase")));
  qvview::Pump();

  // 中止 on CG25302 (执行中): yes, then the real reason dialog.
  bool chosen = false;
  PostGuiTask([&] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!w || GetWindowRegistryName(w) != "PurchaseAbortReasonWindow") return;
    WaitForData(w->hwnd(), w->root());
    for (const std::string& b : ViewRules(w->hwnd(), "PurchaseAbortReasonWindow")) ADD_FAILURE() << b;
    htmlayout::input::ChooseOption(w->root().find_first(L"#sel_item"), json::value(26851));
    qvview::Pump();
    chosen = htmlayout::input::Click(w->root().find_first(L"#btn_save"));
  });
  const element row = query->root().find_first(L"#purchase_order_list > tr[rec_id='25302']");
  ASSERT_TRUE(row);
  htmlayout::input::Click(row);
  qvview::Pump();
  boxes_.answers = {win::IDYES};
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(query->root().find_first(L"#mnu_abort_purchase")));
  qvview::Pump();
  EXPECT_TRUE(chosen) << "no reason dialog came up";
  EXPECT_EQ(one("SELECT CurStatus FROM g_purchase_order WHERE OrderID=25302"), "6");
  EXPECT_EQ(one("SELECT LogDetail FROM g_purchase_log WHERE OrderID=25302 ORDER BY RecID DESC"),
            "中止采购单，原因：采购价格变动");

  for (const char* undo : {"UPDATE g_purchase_order SET CurStatus=1 WHERE OrderID=25302",
                           "UPDATE g_purchase_orderdetail SET OnwayCount=20 WHERE RecID=25302",
                           "DELETE FROM g_purchase_log WHERE OrderID=25302"})
    ExecuteSql(undo);
  CloseAll();
}

// 售 后 > 售后追责 > 追责查询 as a tab with the demo faults; 修改 on a fault opens the new-fault
// dialog filled, and a double click its detail, each within the rules.
TEST_F(WindowGallery, TheFaultQueryFromTheMenuWithItsEditAndDetailDialogs) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_salesservice #li_fault #li_m_fault_query");
  ASSERT_TRUE(item);
  for (const char* path : {"#li_salesservice", "#li_fault"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "FaultQueryWindow");
  WaitForData(tab->hwnd(), tab->root());
  const element row = tab->root().find_first(L"#tb_faultlist > tr[rec_id=\"29403\"]");
  ASSERT_TRUE(row) << "the demo faults are listed";
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "FaultQueryWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "FaultQueryWindow in main")) ADD_FAILURE() << b;

  const auto inDialog = [&](const char* name, const char* png, std::vector<std::string>& rules, std::wstring& seen,
                            const wchar_t* field) {
    PostGuiTask([&rules, &seen, name, png, field, this] {
      auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!box || GetWindowRegistryName(box) != name) return;
      WaitForData(box->hwnd(), box->root());
      if (const element e = box->root().find_first(field)) seen = ElementValueText(e, L"");
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / png).wstring()));
      rules = ViewRules(box->hwnd(), std::string(name) + " from the fault query");
      win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
    });
  };
  ASSERT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  std::vector<std::string> editRules, detailRules;
  std::wstring sourceNo, faultNo;
  inDialog("FaultNewWindow", "FaultNewWindow-29403.png", editRules, sourceNo, L"#flt_sourceno");
  ASSERT_TRUE(htmlayout::input::RightClick(row));
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#li_modify")));
  qvview::Pump();
  EXPECT_EQ(sourceNo, L"QVZ202629400");
  for (const std::string& b : editRules) ADD_FAILURE() << b;
  inDialog("FaultDetailWindow", "FaultDetailWindow-29403.png", detailRules, faultNo, L"[field=FaultNO]");
  ASSERT_TRUE(htmlayout::input::DoubleClick(tab->root().find_first(L"#tb_faultlist > tr[rec_id=\"29403\"]")));
  qvview::Pump();
  EXPECT_EQ(faultNo, L"ZR29403");
  for (const std::string& b : detailRules) ADD_FAILURE() << b;
  // 设置追责模板 > 追责事务: the templates of cases, titled by their type.
  std::vector<std::string> ruleRules;
  std::string title;
  PostGuiTask([&] {
    auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!box || GetWindowRegistryName(box) != "ServicesRuleWindow") return;
    WaitForData(box->hwnd(), box->root());
    title = qv::WideToUtf8(win::GetWindowTextW(box->hwnd()));
    if (!box->root().find_first(L"#tb_list > tr[rec_id=\"29403\"]")) ADD_FAILURE() << "the demo case template";
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / "ServicesRuleWindow-3.png").wstring()));
    ruleRules = ViewRules(box->hwnd(), "ServicesRuleWindow from the fault query");
    win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  });
  const element ruleItem = tab->root().find_first(L"#btn_rules li[rule_type=\"3\"]");
  ASSERT_TRUE(ruleItem);
  ruleItem.parent().show_popup(ruleItem.parent().parent());
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(ruleItem));
  qvview::Pump();
  EXPECT_EQ(title, "追责事务模板");
  for (const std::string& b : ruleRules) ADD_FAILURE() << b;
  CloseAll();
}

// The pack price refresh dialog as the pack list hands it checked demo packs: its
// choices and buttons within the rules.
TEST_F(WindowGallery, ThePackPriceRefreshDialogOverDemoPacks) {
  std::filesystem::create_directories(Folder());
  htmlayout::Document rowsDoc;
  rowsDoc.LoadHtml("<html><body><table><tr rec_id=20601><td>x</td></tr><tr rec_id=20602><td>x</td></tr>"
                   "</table></body></html>");
  std::vector<element> rows;
  for (const element& r : rowsDoc.root().select_all(L"tr")) rows.push_back(r);
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "GoodsFitPriceWindow", &rows, true, nullptr);
  ASSERT_NE(w, nullptr);
  WaitForData(w->hwnd(), w->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "GoodsFitPriceWindow.png").wstring()));
  EXPECT_EQ(ViewRules(w->hwnd(), "GoodsFitPriceWindow"), std::vector<std::string>{});
  CloseAll();
}

// 库 存 > 货位库存管理 as a tab over the demo warehouse: the tree, a position's SKUs and
// one SKU's rows in view; 上移 on its second row makes that row the default on the server;
// then the position editor framed over the tab from 修改货位信息.
TEST_F(WindowGallery, ThePositionsWindowFromTheStockMenuReordersARow) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  const auto restore = [] {
    ExecuteSql("UPDATE g_stock_positions SET Priority = CASE RecID WHEN 52001 THEN 100 WHEN 52002 THEN 200 ELSE 300 "
               "END WHERE RecID IN (52001, 52002, 52003)");
    ExecuteSql("UPDATE g_stock_spec SET PositionsID=52001 WHERE SpecID=52001 AND WarehouseID=52001");
    ExecuteSql("DELETE FROM g_stock_operpositionslog WHERE SpecID=52001 AND OperateDetail LIKE '货位交换%'");
  };
  restore();
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=52001");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_stock")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_stock #li_m_positionsstock")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "StockPositionsWindow");
  WaitForData(tab->hwnd(), tab->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#warehouse_list"), json::value(52001)));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  const element shelf = tab->root().find_first(L"#positions_list option[level='1'][value='52001']");
  ASSERT_TRUE(shelf);
  htmlayout::input::Click(shelf);
  qvview::Pump();
  const element position = shelf.find_first(L":root > option[value='52002']");
  ASSERT_TRUE(position);
  htmlayout::input::Click(position);
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  const element sku = tab->root().find_first(L"#all_spec_list > tr[rec_id='52001']");
  ASSERT_TRUE(sku) << "the position lists 大号";
  EXPECT_FALSE(tab->root().find_first(L"#all_spec_list > tr[rec_id='52002']"));
  htmlayout::input::Click(sku);
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  const element second = tab->root().find_first(L"#spec_positions > tr[rec_id='52002']");
  ASSERT_TRUE(second);
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "StockPositionsWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "StockPositionsWindow in main")) ADD_FAILURE() << b;
  htmlayout::input::Click(second);
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_moveup")));
  qvview::Pump();
  std::string def;
  ForEachServerRow("SELECT PositionsID FROM g_stock_spec WHERE SpecID=52001 AND WarehouseID=52001",
                   [&](const soci::row& r) {
                     def = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(def, "52002");

  bool seen = false;
  PostGuiTask([&] {
    auto* d = reinterpret_cast<CBaseWindow*>(win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!d || GetWindowRegistryName(d) != "AddPositionsWindow") return;
    seen = true;
    WaitForData(d->hwnd(), d->root());
    EXPECT_EQ(d->root().find_first(L"#sel_pos > caption").text(), L"52-A-02");
    for (const std::string& b : ViewRules(d->hwnd(), "AddPositionsWindow over the positions window")) ADD_FAILURE() << b;
    win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_chg_sp")));
  qvview::Pump();
  EXPECT_TRUE(seen);
  restore();
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=52001");
  CloseAll();
}

TEST_F(WindowGallery, TheReturnStockInReviewListFromTheMenuApprovesAStockIn) {
  const auto restore = [] {
    qvtest::RestoreReceivingDemoRows([](const std::string& sql) { ExecuteSql(sql); });
  };
  // The review books stock of the demo SKU; it goes back afterwards.
  ExecuteSql("DROP TABLE IF EXISTS qv_gallery_stock_291");
  ExecuteSql("CREATE TABLE qv_gallery_stock_291 AS SELECT * FROM g_stock_spec WHERE SpecID=28111");
  restore();
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  std::filesystem::create_directories(Folder());
  ASSERT_TRUE(main->OpenMenuItem(main->root().find_first(L"#li_sellback #li_m_sellback_stockin_chk")));
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "SellbackStockInChkWindow";
      },
      kWait));
  CBaseWindow* review = main->ActiveTabWindow();
  WaitForData(review->hwnd(), review->root());
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return bool(review->root().find_first(L"#sellback_list > tr[rec_id='29101']")); },
                                  kWait));
  htmlayout::input::Click(review->root().find_first(L"#sellback_list > tr[rec_id='29101']"));
  qvview::Pump();
  WaitForData(review->hwnd(), review->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(review->hwnd(), (Folder() / "SellbackStockInChkWindow-29101.png").wstring()));
  for (const std::string& b : ViewRules(review->hwnd(), "SellbackStockInChkWindow")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  EXPECT_TRUE(htmlayout::input::Click(review->root().find_first(L"#btn_stockin_chk")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"批量退货入库审核成功!"}));
  std::string status;
  ForEachServerRow("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=29101", [&](const soci::row& r) {
    status = db::CellText(r, 0);
    return false;
  });
  EXPECT_EQ(status, "1");
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !review->root().find_first(L"#sellback_list > tr[rec_id='29101']"); },
                                  kWait));
  CloseAll();
  restore();
  ExecuteSql("DELETE FROM g_stock_spec WHERE SpecID=28111");
  ExecuteSql("INSERT INTO g_stock_spec SELECT * FROM qv_gallery_stock_291");
  ExecuteSql("DROP TABLE IF EXISTS qv_gallery_stock_291");
}

}  // namespace

// 采  购 > 批量到库验货: the provider chosen, three orders ticked in the batch picker,
// a barcode scanned six times (five to the oldest order, one to the next), 保存.
TEST_F(WindowGallery, TheBatchArrivalCheckFromThePurchaseMenuTicksOrdersScansAndSaves) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID IN (26501, 26502, 26504)");
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_m_purchasestockin_batch")));
  qvview::Pump();
  CBaseWindow* desk = main->ActiveTabWindow();
  ASSERT_TRUE(desk && GetWindowRegistryName(desk) == "PurchaseCheckBatchWindow");
  const win::HWND hd = desk->hwnd();
  WaitForData(hd, desk->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#sel_providername"), json::value(26501)));
  qvview::Pump();
  bool picked = false;
  std::vector<std::string> pickerRules;
  PostGuiTask([&] {
    auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!box || GetWindowRegistryName(box) != "PurchaseOrderSelectBatchWindow") return;
    WaitForData(box->hwnd(), box->root());
    int ticked = 0;
    for (int id : {26501, 26502, 26503}) {
      const element row = box->root().find_first(L"#purchase_order_list > tr[rec_id='" + std::to_wstring(id) + L"']");
      if (row) ticked += htmlayout::input::Click(row, htmlayout::CONTROL_KEY_PRESSED) ? 1 : 0;
      qvview::Pump();
    }
    WaitForData(box->hwnd(), box->root());
    EXPECT_TRUE(
        qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / "PurchaseOrderSelectBatchWindow.png").wstring()));
    pickerRules = ViewRules(box->hwnd(), "PurchaseOrderSelectBatchWindow from the batch check");
    htmlayout::input::Click(box->root().find_first(L"#btn_save"));
    qvview::Pump();
    picked = ticked == 3;
    if (win::IsWindow(box->hwnd())) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_get_order")));
  qvview::Pump();
  EXPECT_TRUE(picked) << "引用采购单>> opened no batch picker with the demo orders";
  for (const std::string& b : pickerRules) ADD_FAILURE() << b;
  EXPECT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#sel_warehouselist"), json::value(26501)));
  qvview::Pump();
  const element edit = desk->root().find_first(L"#edit_barcode");
  for (int i = 0; i < 6; ++i) {
    edit.set_focus();
    htmlayout::input::TypeText(edit, L"6926500000011");
    htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  }
  WaitForData(hd, desk->root());
  EXPECT_EQ(desk->root().find_first(L"#goodstotalcount").text(), L"6.0000");
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(hd, "String(document.querySelectorAll('#order_list > tr').length)", &shown) &&
               shown == "4";
      },
      kWait))
      << "order rows in the view: " << shown;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "PurchaseCheckBatchWindow-scanned.png").wstring()));
  for (const std::string& b : ViewRules(hd, "PurchaseCheckBatchWindow with orders scanned")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  EXPECT_EQ(desk->root().find_first(L"#btn_save").text(), L"继续验货");
  std::string arrivals;
  ForEachServerRow("SELECT COUNT(*) FROM g_purchase_arrivalorder WHERE OrderID IN (26501, 26502, 26503)",
                   [&](const soci::row& r) {
                     arrivals = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(arrivals, "2");

  // The demo rows as they were.
  for (const char* undo : {
           "DELETE FROM g_purchase_arrivallog WHERE AOrderID IN (SELECT AOrderID FROM g_purchase_arrivalorder WHERE "
           "OrderID BETWEEN 26501 AND 26503)",
           "DELETE FROM g_purchase_arrivalorderdetail WHERE AOrderID IN (SELECT AOrderID FROM "
           "g_purchase_arrivalorder WHERE OrderID BETWEEN 26501 AND 26503)",
           "DELETE FROM g_purchase_arrivalorder WHERE OrderID BETWEEN 26501 AND 26503",
           "DELETE FROM g_purchase_log WHERE OrderID BETWEEN 26501 AND 26503",
           "UPDATE g_purchase_orderdetail SET OnwayCount=5, GoodsCount=0 WHERE RecID=26501",
           "UPDATE g_purchase_orderdetail SET OnwayCount=2, GoodsCount=0 WHERE RecID=26502",
           "UPDATE g_purchase_orderdetail SET OnwayCount=3, GoodsCount=1 WHERE RecID=26503",
           "UPDATE g_purchase_orderdetail SET OnwayCount=4, GoodsCount=0 WHERE RecID=26504",
           "UPDATE g_purchase_order SET CurStatus=1 WHERE OrderID=26501",
           "UPDATE g_purchase_order SET CurStatus=3 WHERE OrderID=26502",
           "UPDATE g_goods_goodsspec SET PurchaseCount=10 WHERE SpecID=26501",
           "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID IN (26501, 26502, 26504)"})
    ExecuteSql(undo);
  CloseAll();
}

// 采  购 > SN码到库验货 as a new user: order CGB26509 taken in through the picker, the
// goods chosen by its barcode, two SN codes scanned by typing and Enter, 保存.
TEST_F(WindowGallery, TheSnArrivalCheckFromThePurchaseMenuScansCodesAndSaves) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=26504");
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_m_purchasestockin_sn")));
  qvview::Pump();
  CBaseWindow* desk = main->ActiveTabWindow();
  ASSERT_TRUE(desk && GetWindowRegistryName(desk) == "PurchaseCheckSNWindow");
  const win::HWND hd = desk->hwnd();
  WaitForData(hd, desk->root());
  std::filesystem::create_directories(Folder());
  bool picked = false;
  PostGuiTask([&] {
    auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!box || GetWindowRegistryName(box) != "PurchaseOrderSelectWindow") return;
    WaitForData(box->hwnd(), box->root());
    htmlayout::input::ChooseOption(box->root().find_first(L"#search_cause"), json::value(6));
    qvview::Pump();
    htmlayout::input::TypeText(box->root().find_first(L"#search_item"), L"CGB26509");
    htmlayout::input::Click(box->root().find_first(L"#btn_search"));
    qvview::Pump();
    if (const element row = box->root().find_first(L"#purchase_order_list > tr[rec_id='26509']")) {
      htmlayout::input::DoubleClick(row);
      qvview::Pump();
      picked = true;
    }
    if (win::IsWindow(box->hwnd())) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_get_order")));
  qvview::Pump();
  EXPECT_TRUE(picked) << "引用采购单>> opened no picker with the demo order";
  EXPECT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#sel_warehouselist"), json::value(26501)));
  qvview::Pump();
  const element edit = desk->root().find_first(L"#edit_barcode");
  for (const wchar_t* code : {L"6926500000051", L"GAL-SN-1", L"GAL-SN-2"}) {
    edit.set_focus();
    htmlayout::input::TypeText(edit, code);
    htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  }
  WaitForData(hd, desk->root());
  EXPECT_EQ(desk->root().find_first(L"#goodstotalcount").text(), L"2.00");
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(hd, "String(document.querySelectorAll('#tab_goodssncode_list > tr').length)",
                                        &shown) &&
               shown == "3";
      },
      kWait))
      << "SN rows in the view: " << shown;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "PurchaseCheckSNWindow-scanned.png").wstring()));
  for (const std::string& b : ViewRules(hd, "PurchaseCheckSNWindow with codes scanned")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  EXPECT_EQ(desk->root().find_first(L"#btn_save").text(), L"继续验货");
  std::string codes;
  ForEachServerRow("SELECT COUNT(*) FROM g_goods_sncode WHERE SpecID=26505 AND SNcode LIKE 'GAL-SN-%'",
                   [&](const soci::row& r) {
                     codes = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(codes, "2");

  // The demo rows as they were.
  for (const char* undo : {
           "DELETE FROM g_goods_snlog WHERE SNID IN (SELECT SNID FROM g_goods_sncode WHERE SpecID=26505 AND SNID<>26501)",
           "DELETE FROM g_goods_sncode WHERE SpecID=26505 AND SNID<>26501",
           "DELETE FROM g_purchase_arrivallog WHERE AOrderID IN (SELECT AOrderID FROM g_purchase_arrivalorder WHERE "
           "OrderID=26509)",
           "DELETE FROM g_purchase_arrivalorderdetail WHERE AOrderID IN (SELECT AOrderID FROM "
           "g_purchase_arrivalorder WHERE OrderID=26509)",
           "DELETE FROM g_purchase_arrivalorder WHERE OrderID=26509",
           "DELETE FROM g_purchase_log WHERE OrderID=26509",
           "UPDATE g_purchase_orderdetail SET OnwayCount=5, GoodsCount=0 WHERE RecID=26511",
           "UPDATE g_purchase_order SET CurStatus=1 WHERE OrderID=26509",
           "UPDATE g_goods_goodsspec SET PurchaseCount=5 WHERE SpecID=26505",
           "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=26504"})
    ExecuteSql(undo);
  CloseAll();
}

// 货品管理 > 包装管理 as a new user: the list, 新建 with a material saved as the new
// default, 已停用 and 包装使用统计 over the demo's shipped orders.
TEST_F(WindowGallery, ThePackagingMaterialsFromTheGoodsMenuSaveADefaultAndCountTheirUse) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_goodspackage")));
  qvview::Pump();
  CBaseWindow* desk = main->ActiveTabWindow();
  ASSERT_TRUE(desk && GetWindowRegistryName(desk) == "GoodsPackageWindow");
  const win::HWND hd = desk->hwnd();
  WaitForData(hd, desk->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "GoodsPackageWindow.png").wstring()));
  for (const std::string& b : ViewRules(hd, "GoodsPackageWindow")) ADD_FAILURE() << b;

  // Each dialog: its rules, then `act` in it.
  const auto inDialog = [&](const char* name, const char* button, std::function<void(htmlayout::CCoolWindow*)> act) {
    bool opened = false;
    std::vector<std::string> rules;
    PostGuiTask([&, name] {
      auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!box || GetWindowRegistryName(box) != name) return;
      opened = true;
      WaitForData(box->hwnd(), box->root());
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / (std::string(name) + ".png")).wstring()));
      rules = ViewRules(box->hwnd(), name);
      if (act) act(box);
      if (win::IsWindow(box->hwnd()) && box->ModalResult == -1) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
    });
    ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(qv::Utf8ToWide(button).c_str())));
    qvview::Pump();
    EXPECT_TRUE(opened) << button << " opened no " << name;
    for (const std::string& b : rules) ADD_FAILURE() << b;
  };
  boxes_.boxes.clear();
  // Yes to making it the default in place of 标准纸箱, then 新建成功.
  boxes_.answers = {win::IDYES, win::IDOK};
  inDialog("GoodsNewPackageWindow", "#btn_new", [&](htmlayout::CCoolWindow* d) {
    htmlayout::input::TypeText(d->root().find_first(L"[field=PackageName]"), L"画廊纸箱");
    htmlayout::input::TypeText(d->root().find_first(L"[field=Barcode]"), L"QVGAL-BOX");
    htmlayout::input::Click(d->root().find_first(L"[field=bAutomaticUse]"));
    qvview::Pump();
    htmlayout::input::Click(d->root().find_first(L"#btn_new"));
    qvview::Pump();
  });
  std::string marked;
  ForEachServerRow("SELECT GROUP_CONCAT(Barcode) FROM g_goods_package WHERE bAutomaticUse=1 AND bBlockUp=0",
                   [&](const soci::row& r) {
                     marked = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(marked, "QVGAL-BOX");
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"有其它包装为默认包装，是否设置此包装为默认包装?", L"新建成功"}));
  inDialog("GoodsPackageBlockWindow", "#btn_block", {});
  inDialog("GoodsPackageCountWindow", "#btn_count", {});

  // The demo rows as they were.
  ExecuteSql("DELETE FROM g_goods_package WHERE Barcode='QVGAL-BOX'");
  ExecuteSql("UPDATE g_goods_package SET bAutomaticUse=1 WHERE Barcode='BOX0001'");
  CloseAll();
}

// 货品管理 > 规格管理 with the class 颜色 chosen, then the SKU generator as the goods editor
// opens it for goods 21632: two colours by two sizes generated and listed.
TEST_F(WindowGallery, TheSpecOptionsListAClassAndTheGeneratorListsItsCombinations) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_spec_management")));
  qvview::Pump();
  CBaseWindow* desk = main->ActiveTabWindow();
  ASSERT_TRUE(desk && GetWindowRegistryName(desk) == "SpecManagementWindow");
  const win::HWND hd = desk->hwnd();
  WaitForData(hd, desk->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#wgt_class"), json::value(21621)));
  qvview::Pump();
  WaitForData(hd, desk->root());
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(hd, "String(document.querySelectorAll('#option_value_list > tr').length)",
                                        &shown) &&
               shown == "4";
      },
      kWait))
      << "option rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "SpecManagementWindow-colours.png").wstring()));
  for (const std::string& b : ViewRules(hd, "SpecManagementWindow with 颜色")) ADD_FAILURE() << b;

  json::value goods = json::value::make_map();
  goods.set_item("GoodsID", json::value(21632));
  goods.set_item("SpecID", json::value(0));
  goods.set_item("bMultiSpec", json::value(0));
  bool seen = false;
  std::vector<std::string> rules;
  PostGuiTask([&] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!w || GetWindowRegistryName(w) != "GoodsSpecAutoWindow") return;
    seen = true;
    WaitForData(w->hwnd(), w->root());
    for (const auto& [pos, ids] : {std::pair{0, L"21621,21622"}, std::pair{1, L"21624,21625"}}) {
      const element dd =
          w->root().find_first((L"[pos=" + std::to_wstring(pos) + L"] widget[type='select-dropdown']").c_str());
      htmlayout::dd_checks_behavior::SetValue(dd, json::value(ids));
      htmlayout::dd_checks_behavior::RebuildCaption(dd);
    }
    htmlayout::input::Click(w->root().find_first(L"#btn_auto"));
    qvview::Pump();
    WaitForData(w->hwnd(), w->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "GoodsSpecAutoWindow-generated.png").wstring()));
    rules = ViewRules(w->hwnd(), "GoodsSpecAutoWindow with four rows");
    if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  RunWindowModalByName("GoodsSpecAutoWindow", main->hwnd(), &goods, nullptr);
  EXPECT_TRUE(seen);
  for (const std::string& b : rules) ADD_FAILURE() << b;
  CloseAll();
}

TEST_F(WindowGallery, TheReturnStockInAndSettlementListsFromTheMenuCancelAndRejectAStockIn) {
  const auto restore = [] { qvtest::RestoreWorklistDemoRows([](const std::string& sql) { ExecuteSql(sql); }); };
  restore();
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  std::filesystem::create_directories(Folder());
  const auto openTab = [&](const wchar_t* item, const std::string& name) -> CBaseWindow* {
    if (!main->OpenMenuItem(main->root().find_first(std::wstring(L"#li_sellback ") + item))) return nullptr;
    if (!qvdisplay::RunUntil(
            [&] {
              DrainGuiTasks();
              CBaseWindow* t = main->ActiveTabWindow();
              return t && GetWindowRegistryName(t) == name;
            },
            kWait))
      return nullptr;
    CBaseWindow* t = main->ActiveTabWindow();
    WaitForData(t->hwnd(), t->root());
    return t;
  };
  // A row chosen and its context menu item clicked, as a user would.
  const auto act = [&](CBaseWindow* t, int id, const wchar_t* item) {
    const element row = t->root().find_first(L"#sellback_list > tr[rec_id='" + std::to_wstring(id) + L"']");
    if (!row) return false;
    htmlayout::input::Click(row);
    qvview::Pump();
    WaitForData(t->hwnd(), t->root());
    htmlayout::input::RightClick(row);
    const bool clicked = htmlayout::input::Click(t->root().find_first(item));
    qvview::Pump();
    return clicked;
  };
  const auto status = [](int id) {
    std::string s;
    ForEachServerRow("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=" + std::to_string(id),
                     [&](const soci::row& r) {
                       s = db::CellText(r, 0);
                       return false;
                     });
    return s;
  };

  CBaseWindow* stockin = openTab(L"#li_m_sellback_stockin", "SellbackStockInWindow");
  ASSERT_NE(stockin, nullptr);
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return bool(stockin->root().find_first(L"#sellback_list > tr[rec_id='28605']")); },
                                  kWait));
  htmlayout::input::Click(stockin->root().find_first(L"#sellback_list > tr[rec_id='28602']"));
  qvview::Pump();
  WaitForData(stockin->hwnd(), stockin->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(stockin->hwnd(), (Folder() / "SellbackStockInWindow-28602.png").wstring()));
  for (const std::string& b : ViewRules(stockin->hwnd(), "SellbackStockInWindow")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  EXPECT_TRUE(act(stockin, 28605, L"#menu_cancel"));
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确定取消该退换单[RB2026121728605]", L"取消该退换单成功!"}));
  EXPECT_EQ(status(28605), "2");
  EXPECT_FALSE(stockin->root().find_first(L"#sellback_list > tr[rec_id='28605']"));

  CBaseWindow* cleaning = openTab(L"#li_m_sellbackcleaning", "SellbackCleaningWindow");
  ASSERT_NE(cleaning, nullptr);
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return bool(cleaning->root().find_first(L"#sellback_list > tr[rec_id='28611']")); },
                                  kWait));
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(cleaning->hwnd(), (Folder() / "SellbackCleaningWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(cleaning->hwnd(), "SellbackCleaningWindow")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  EXPECT_TRUE(act(cleaning, 28611, L"#menu_stockin_writeoff"));
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确定要将选中的退换单驳回入库吗?", L"驳回入库成功!"}));
  EXPECT_EQ(status(28611), "0");
  CloseAll();
  restore();
}

TEST_F(WindowGallery, TheGoodsArchiveAddsAProviderToCheckedGoodsThroughTheProviderChooser) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_goods #li_m_goodsstock");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "GoodsStockWindow";
      },
      kWait));
  CBaseWindow* w = main->ActiveTabWindow();
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  ASSERT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#search_cause"), json::value(2)));
  htmlayout::input::TypeText(w->root().find_first(L"#search_item"), L"QB203");
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(h, w->root());
  for (int id : {20301, 20302}) {
    const element row = w->root().find_first(L"#goods_list > tr[rec_id='" + std::to_wstring(id) + L"']");
    ASSERT_TRUE(row) << id;
    htmlayout::input::Click(row, htmlayout::CONTROL_KEY_PRESSED);
    qvview::Pump();
  }
  std::vector<std::string> broken;
  bool chooserSeen = false;
  PostGuiTask([&] {
    auto* d = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!d || GetWindowRegistryName(d) != "GoodsProviderMultiModWindow") return;
    chooserSeen = true;
    const win::HWND dh = d->hwnd();
    WaitForData(dh, d->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(dh, (Folder() / "GoodsProviderMultiModWindow.png").wstring()));
    for (std::string& b : ViewRules(dh, "GoodsProviderMultiModWindow")) broken.push_back(std::move(b));
    htmlayout::input::TypeText(d->root().find_first(L"#edt_text"), L"雀洛'联合");
    htmlayout::input::Click(d->root().find_first(L"#btn_search"));
    qvview::Pump();
    WaitForData(dh, d->root());
    const element provider = d->root().find_first(L"#provider_list > tr[rec_id='20301']");
    EXPECT_TRUE(provider) << "the quoted name is found";
    if (provider) htmlayout::input::Click(provider);
    qvview::Pump();
    boxes_.answers = {win::IDOK};
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(dh)) win::PostMessageW(dh, win::WM_CLOSE, 0, 0);
  });
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_mnu_all")));
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#mnu_add_provider")));
  qvview::Pump();
  EXPECT_TRUE(chooserSeen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"添加成功!"});
  std::string specs;
  ForEachServerRow("SELECT CAST(GROUP_CONCAT(SpecID ORDER BY SpecID) AS CHAR) FROM g_goods_provider WHERE ProviderID=20301",
                   [&](const soci::row& r) {
                     specs = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(specs, "20301,20302,20303");
  ExecuteSql("DELETE FROM g_goods_provider WHERE ProviderID=20301");
  CloseAll();
}

TEST_F(WindowGallery, TheRepairHandlingDeskFromTheMenuWithItsHandlingRecords) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_salesservice #li_repair #li_m_li_repair_handle");
  ASSERT_TRUE(item);
  for (const char* path : {"#li_salesservice", "#li_repair"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "RepairHandleWindow");
  WaitForData(tab->hwnd(), tab->root());
  const element row = tab->root().find_first(L"#repair_list > tr[rec_id=\"30705\"]");
  ASSERT_TRUE(row) << "orders awaiting handling are listed";
  EXPECT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  EXPECT_TRUE(tab->root().find_first(L"#handle_his > tr[rec_id=\"30701\"]")) << "its handling record is shown";
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "RepairHandleWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "RepairHandleWindow in main")) ADD_FAILURE() << b;
  CloseAll();
}

TEST_F(WindowGallery, TheRepairShipBackDeskFromTheMenuWithItsHandledOrders) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_salesservice #li_repair #li_m_li_repair_stockout");
  ASSERT_TRUE(item);
  for (const char* path : {"#li_salesservice", "#li_repair"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "RepairStockoutWindow");
  WaitForData(tab->hwnd(), tab->root());
  const element row = tab->root().find_first(L"#repair_list > tr[rec_id=\"30711\"]");
  ASSERT_TRUE(row) << "handled orders are listed";
  EXPECT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "RepairStockoutWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "RepairStockoutWindow in main")) ADD_FAILURE() << b;

  static int repairId = 30714;  // the dialog keeps the address while it is open
  CBaseWindow* dialog = OpenWindowByName(nullptr, "RepairStockoutOpWindow-30714", "RepairStockoutOpWindow", &repairId,
                                         true, nullptr);
  ASSERT_NE(dialog, nullptr);
  const win::HWND h = dialog->hwnd();
  WaitForData(h, dialog->root());
  EXPECT_EQ(GetCtrlText(dialog, "[field=RepairNO]"), L"BX202600030714");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "RepairStockoutOpWindow-30714.png").wstring()));
  for (const std::string& b : ViewRules(h, "RepairStockoutOpWindow")) ADD_FAILURE() << b;
  CloseAll();
}

// The goods editor over the main window, as the goods archive runs it: the multi-SKU demo
// goods with its SKU rows, and a new goods, both within the rules at this screen size.
TEST_F(WindowGallery, TheGoodsEditorOverTheMainWindowShowsTheDemoGoodsWithinTheRules) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  for (int goods : {20402, 0}) {
    SCOPED_TRACE(goods);
    std::vector<std::string> broken;
    std::size_t skus = 0;
    std::wstring name, flag;
    PostGuiTask([&] {
      auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!w || GetWindowRegistryName(w) != "GoodsDetailWindow") return broken.push_back("editor not active");
      const win::HWND h = w->hwnd();
      WaitForData(h, w->root());
      win::RECT rc{};
      win::GetWindowRect(h, &rc);
      const win::RECT work = win::GetDisplayConfig().workArea;
      if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
        broken.push_back("window larger than the work area");
      const std::string shot = "GoodsDetailWindow-" + std::to_string(goods) + ".png";
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / shot).wstring()));
      for (std::string& b : ViewRules(h, "GoodsDetailWindow " + std::to_string(goods))) broken.push_back(std::move(b));
      skus = w->root().select_all(L"#goods_spec_list > tr[rec_id]").size();
      name = w->root().find_first(L"[field=GoodsName]").get_value().to_string();
      flag = w->root().find_first(L"#sel_flag caption").text();
      win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    int id = goods;
    RunWindowModalByName("GoodsDetailWindow", main->hwnd(), goods ? &id : nullptr, nullptr);
    for (const std::string& b : broken) ADD_FAILURE() << b;
    EXPECT_EQ(skus, goods ? 3u : 0u);
    EXPECT_EQ(name, goods ? L"编辑演示陶瓷马克杯" : L"");
    // Neither goods has a flag: the bound options do not push their first one in.
    EXPECT_EQ(flag, L"无");
  }
  CloseAll();
}

// 货品档案 > 已停用 as a new user: the blocked goods dialog within the rules, a demo
// goods searched, ticked and given back; the archive lists it after the dialog closes.
TEST_F(WindowGallery, TheBlockedGoodsFromTheArchiveGiveAGoodsBack) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_goods #li_m_goodsstock");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "GoodsStockWindow";
      },
      kWait));
  CBaseWindow* w = main->ActiveTabWindow();
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  std::vector<std::string> broken;
  bool seen = false;
  PostGuiTask([&] {
    auto* d = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!d || GetWindowRegistryName(d) != "GoodsBlockWindow") return;
    seen = true;
    const win::HWND dh = d->hwnd();
    WaitForData(dh, d->root());
    htmlayout::input::TypeText(d->root().find_first(L"#search_item"), L"停用演示");
    htmlayout::input::Click(d->root().find_first(L"#btn_search"));
    qvview::Pump();
    WaitForData(dh, d->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(dh, (Folder() / "GoodsBlockWindow-from-archive.png").wstring()));
    for (std::string& b : ViewRules(dh, "GoodsBlockWindow")) broken.push_back(std::move(b));
    const element row = d->root().find_first(L"#goods_list > tr[rec_id='20310']");
    EXPECT_TRUE(row);
    if (row) htmlayout::input::Click(row);
    qvview::Pump();
    htmlayout::input::Click(d->root().find_first(L"#btn_resume"));
    qvview::Pump();
    if (win::IsWindow(dh)) win::SendMessageW(dh, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_blockup")));
  qvview::Pump();
  EXPECT_TRUE(seen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  ASSERT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#search_cause"), json::value(2)));
  htmlayout::input::TypeText(w->root().find_first(L"#search_item"), L"TY20310");
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_TRUE(w->root().find_first(L"#goods_list > tr[rec_id='20310']")) << "the archive lists it again";
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=20310");
  ExecuteSql("DELETE FROM g_goods_editlog WHERE GoodsID=20310");
  CloseAll();
}

TEST_F(WindowGallery, TheRefundsWindowFromTheMenuShowsThisMonthsRefundsAndTheirGoods) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_m_li_ptrefund");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "TradeRefundWindow";
      },
      kWait));
  CBaseWindow* refunds = main->ActiveTabWindow();
  const win::HWND h = refunds->hwnd();
  WaitForData(h, refunds->root());
  const element list = refunds->root().find_first(L"#refund_list");
  ASSERT_TRUE(list);
  const element row = list.find_first(L":root > tr[rec_id=\"15703\"]");
  ASSERT_TRUE(row) << "the demo refund applied for yesterday";
  // A click on the refund as the user does: its goods lines fill the bottom tab.
  const element cell = row.find_first(L"td[field=BuyerNickName]");
  win::RECT at{};
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return qvdisplay::ElementScreenRect(h, cell, &at) && at.right > at.left; }, kWait));
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((at.left + at.right) / 2), std::to_string((at.top + at.bottom) / 2),
                   "click", "1"}));
  const element goods = refunds->root().find_first(L"#refund_goodslist");
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return goods.select_all(L":root > tr[rec_id]").size() == 3;
      },
      kWait))
      << "the three goods lines of refund 15703";
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeRefundWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "TradeRefundWindow in main")) ADD_FAILURE() << b;
  CloseAll();
}

// The handling dialog as the desk opens it on an order registered to admin, with its
// handling records and one part row, at this screen size.
TEST_F(WindowGallery, TheRepairHandlingDialogWithItsHistoryAndAPartsRow) {
  static int repairId = 30702;  // the dialog keeps the address while it is open
  CBaseWindow* dialog = OpenWindowByName(nullptr, "RepairHandleOpWindow-30702", "RepairHandleOpWindow", &repairId,
                                         true, nullptr);
  ASSERT_NE(dialog, nullptr);
  const win::HWND h = dialog->hwnd();
  WaitForData(h, dialog->root());
  EXPECT_EQ(GetCtrlText(dialog, "[field=RepairNO]"), L"BX202600030702");
  EXPECT_EQ(dialog->root().select_all(L"#handle_his > tr[rec_id]").size(), 2u);
  EXPECT_GT(dialog->root().select_all(L"#sel_handle_type option").size(), 1u) << "handling types listed";
  // A part row as 添加货品 leaves it, so the parts table is seen with its count edit.
  const element templ = dialog->root().find_first(L"table.detail > tr");
  const element parts = dialog->root().find_first(L"#tb_goodslist");
  ASSERT_TRUE(templ && parts);
  element row = templ.clone();
  parts.append(row);
  SetElemText(row, "[field=SpecBarCode]", L"QV30701-PX");
  SetElemText(row, "[field=GoodsName]", L"保修配件");
  SetElemText(row, "[field=SpecName]", L"屏幕排线");
  qvview::Pump();
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "RepairHandleOpWindow-30702.png").wstring()));
  for (const std::string& b : ViewRules(h, "RepairHandleOpWindow")) ADD_FAILURE() << b;
  const element history = dialog->root().find_first(L"#op_tab .tab_strip > [panel=history]");
  ASSERT_TRUE(history);
  EXPECT_TRUE(htmlayout::input::Click(history));
  qvview::Pump();
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "RepairHandleOpWindow-30702-history.png").wstring()));
  for (const std::string& b : ViewRules(h, "RepairHandleOpWindow history")) ADD_FAILURE() << b;
  CloseAll();
}

TEST_F(WindowGallery, ThePositionTransferDialogsOverThePositionsWindowAndThePositionQueryTab) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  const auto restore = [] {
    ExecuteSql("UPDATE g_stock_positions SET Stock = CASE RecID WHEN 52001 THEN 5 ELSE 3 END WHERE RecID IN "
               "(52001, 52002)");
    ExecuteSql("DELETE FROM g_stock_operpositionslog WHERE SpecID=52001 AND OperateDetail LIKE '货位调拨%'");
  };
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  restore();
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=52001");
  std::filesystem::create_directories(Folder());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_stock")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_stock #li_m_positionsstock")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  WaitForData(tab->hwnd(), tab->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#warehouse_list"), json::value(52001)));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  const element sku = tab->root().find_first(L"#all_spec_list > tr[rec_id='52001']");
  ASSERT_TRUE(sku);
  htmlayout::input::Click(sku);
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());

  // 货位调拨 framed over the tab: 1 of 大号 from 52-A-01 to 52-A-02.
  bool seen = false;
  PostGuiTask([&] {
    auto* d = reinterpret_cast<CBaseWindow*>(win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!d || GetWindowRegistryName(d) != "PositionsTransferWindow") return;
    seen = true;
    WaitForData(d->hwnd(), d->root());
    EXPECT_TRUE(htmlayout::input::ChooseOption(d->root().find_first(L"#sel_pos_out"), json::value(52001)));
    EXPECT_TRUE(htmlayout::input::ChooseOption(d->root().find_first(L"#sel_pos_in"), json::value(52002)));
    qvview::Pump();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "PositionsTransferWindow.png").wstring()));
    for (const std::string& b : ViewRules(d->hwnd(), "PositionsTransferWindow over the positions window"))
      ADD_FAILURE() << b;
    SetCtrlText(d, "#transfer_count", L"1");
    boxes_.boxes.clear();
    boxes_.answers = {win::IDOK};
    EXPECT_TRUE(htmlayout::input::Click(d->root().find_first(L"#btn_transfer")));
    qvview::Pump();
    if (win::IsWindow(d->hwnd())) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_transfer")));
  qvview::Pump();
  EXPECT_TRUE(seen);
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"调拨成功"});
  EXPECT_EQ(one("SELECT FLOOR(Stock) FROM g_stock_positions WHERE RecID=52002"), "4");

  // 单品调拨 at its size: both sides, the picker button and the count in view.
  WaitForData(tab->hwnd(), tab->root());
  htmlayout::input::Click(tab->root().find_first(L"#all_spec_list > tr[rec_id='52001']"));
  qvview::Pump();
  seen = false;
  PostGuiTask([&] {
    auto* d = reinterpret_cast<CBaseWindow*>(win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!d || GetWindowRegistryName(d) != "SpecTransferWindow") return;
    seen = true;
    WaitForData(d->hwnd(), d->root());
    EXPECT_EQ(d->root().find_first(L"#transferout_detail [field=SpecBarcode]").get_value().to_string(), L"QV52001-L");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "SpecTransferWindow.png").wstring()));
    for (const std::string& b : ViewRules(d->hwnd(), "SpecTransferWindow over the positions window")) ADD_FAILURE() << b;
    win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_spec_transfer")));
  qvview::Pump();
  EXPECT_TRUE(seen);

  // 自定义导入: the notice, then the settings window at its size.
  seen = false;
  PostGuiTask([&] {
    auto* d = reinterpret_cast<CBaseWindow*>(win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!d || GetWindowRegistryName(d) != "StockPositionImportSettingWindow") return;
    seen = true;
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "StockPositionImportSettingWindow.png").wstring()));
    for (const std::string& b : ViewRules(d->hwnd(), "StockPositionImportSettingWindow")) ADD_FAILURE() << b;
    win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  });
  boxes_.answers = {win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_import_sp_adv")));
  qvview::Pump();
  EXPECT_TRUE(seen);

  // 货品库位查询 from the same menu, a goods number searched.
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_stock")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_stock #li_m_positionsquery")));
  qvview::Pump();
  CBaseWindow* query = main->ActiveTabWindow();
  ASSERT_NE(query, nullptr);
  ASSERT_EQ(GetWindowRegistryName(query), "StockPositionsQueryWindow");
  WaitForData(query->hwnd(), query->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(query->root().find_first(L"#warehouse"), json::value(52001)));
  SetCtrlText(query, "#edit_searchcontent", L"QV52001");
  ASSERT_TRUE(htmlayout::input::Click(query->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(query->hwnd(), query->root());
  EXPECT_EQ(query->root().select_all(L"#tab_sorter_trade > tr:not(.header)").size(), 7u);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(query->hwnd(), (Folder() / "StockPositionsQueryWindow.png").wstring()));
  for (const std::string& b : ViewRules(query->hwnd(), "StockPositionsQueryWindow in main")) ADD_FAILURE() << b;
  restore();
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=52001");
  CloseAll();
}

TEST_F(WindowGallery, TheSkuEditorOverTheMainWindowShowsTheDemoSkuWithinTheRules) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  struct Case {
    int goods, spec;
    const wchar_t* name;
    const wchar_t* price;
  } cases[] = {{20402, 20403, L"黑色", L"39.0000"}, {20401, 0, L"", L"129"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    std::vector<std::string> broken;
    std::wstring name, price;
    PostGuiTask([&] {
      auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!w || GetWindowRegistryName(w) != "GoodsSpecNewWindow") return broken.push_back("SKU editor not active");
      const win::HWND h = w->hwnd();
      WaitForData(h, w->root());
      win::RECT rc{};
      win::GetWindowRect(h, &rc);
      const win::RECT work = win::GetDisplayConfig().workArea;
      if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
        broken.push_back("window larger than the work area");
      const std::string shot = "GoodsSpecNewWindow-" + std::to_string(c.spec) + ".png";
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / shot).wstring()));
      for (std::string& b : ViewRules(h, "GoodsSpecNewWindow " + std::to_string(c.spec))) broken.push_back(std::move(b));
      name = w->root().find_first(L"[field=SpecName]").get_value().to_string();
      price = w->root().find_first(L"[field=SpecPriceDetail]").get_value().to_string();
      win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    json::value map = json::value::make_map();
    map.set_item("GoodsID", json::value(c.goods));
    map.set_item("SpecID", json::value(c.spec));
    map.set_item("bMultiSpec", json::value(c.spec ? 1 : 0));
    RunWindowModalByName("GoodsSpecNewWindow", main->hwnd(), &map, nullptr);
    for (const std::string& b : broken) ADD_FAILURE() << b;
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(price, c.price);
  }
  CloseAll();
}

TEST_F(WindowGallery, TheGoodsEditorTabsShowTheDemoRowsWithinTheRules) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  struct Tab {
    const wchar_t* panel;
    const wchar_t* list;
    std::size_t rows;
  };
  const Tab tabs[] = {{L"goods_warehouse", L"#goods_warehouse_list", 5}, {L"goods_provider", L"#goods_provider_list", 2},
                      {L"goods_cost", L"#goods_cost_list", 5},           {L"goods_match", L"#spec_match_list", 3},
                      {L"goods_log", L"#goods_log_list", 3},             {L"goods_warehouse_province", L"#goods_warehouse_province", 2}};
  std::vector<std::string> broken;
  std::vector<std::size_t> rows;
  PostGuiTask([&] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!w || GetWindowRegistryName(w) != "GoodsDetailWindow") return broken.push_back("editor not active");
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    for (const Tab& t : tabs) {
      const htmlayout::dom::element strip = w->root().find_first(L"[panel=\"" + std::wstring(t.panel) + L"\"]");
      if (!strip || !htmlayout::input::Click(strip)) {
        broken.push_back("no tab " + qv::WideToUtf8(t.panel));
        continue;
      }
      WaitForData(h, w->root());
      const std::string name = "GoodsDetailWindow-" + qv::WideToUtf8(t.panel);
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (name + ".png")).wstring()));
      for (std::string& b : ViewRules(h, name)) broken.push_back(std::move(b));
      rows.push_back(w->root().select_all(std::wstring(t.list) + L" > tr[rec_id]").size());
    }
    win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  });
  int id = 20501;
  RunWindowModalByName("GoodsDetailWindow", main->hwnd(), &id, nullptr);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  std::vector<std::size_t> expected;
  for (const Tab& t : tabs) expected.push_back(t.rows);
  EXPECT_EQ(rows, expected);
  CloseAll();
}

TEST_F(WindowGallery, TheGoodsEditorTabDialogsOverTheMainWindowAreWithinTheRules) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  json::value rule = json::value::make_map();
  rule.set_item("RecID", json::value(20501));
  rule.set_item("GoodsID", json::value(20501));
  decimal cost(0);
  json::value provider = json::value::make_map();
  provider.set_item("GoodsID", json::value(20501));
  provider.set_item("RecID", json::value(20501));
  provider.set_item("SpecName", json::value(L"蓝色"));
  provider.set_item("SpecID", json::value(20501));
  struct Case {
    const char* name;
    void* param;
  } cases[] = {{"GoodsWarehouseProvinceWindow", &rule}, {"GoodsSetFixCostWindow", &cost}, {"GoodsProviderNewWindow", &provider}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> broken;
    std::wstring province;
    PostGuiTask([&] {
      auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!w || GetWindowRegistryName(w) != c.name) return broken.push_back("dialog not active");
      const win::HWND h = w->hwnd();
      WaitForData(h, w->root());
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (std::string(c.name) + ".png")).wstring()));
      for (std::string& b : ViewRules(h, c.name)) broken.push_back(std::move(b));
      if (const htmlayout::dom::element p = w->root().find_first(L"#sd_snd_province")) province = p.get_value().to_string();
      win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName(c.name, main->hwnd(), c.param, nullptr);
    for (const std::string& b : broken) ADD_FAILURE() << b;
    if (c.param == &rule) EXPECT_EQ(province, L"浙江省");
  }
  CloseAll();
}

// The waybill designer as the logistics settings open it: the demo company's layout over
// its paper form, palette, goods-field list and buttons in view at this screen size; a
// field dragged onto the form is saved and there when the designer opens again.
TEST_F(WindowGallery, TheWaybillDesignerShowsTheDemoCompanysLayoutWithinTheRules) {
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  std::size_t sprites = 0, dropped = 0;
  std::wstring title;
  PostGuiTask([&] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!w || GetWindowRegistryName(w) != "listdesign") return broken.push_back("designer not active");
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    title = win::GetWindowTextW(h);
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "listdesign-12150.png").wstring()));
    for (std::string& b : ViewRules(h, "listdesign 12150")) broken.push_back(std::move(b));
    sprites = w->root().select_all(L"#panel > .sprite").size();
    // the goods-field list opens under its palette group and stays inside the window
    const element goods = w->root().find_first(L"#tools .sprite > p[field=GoodsInfo]").parent();
    htmlayout::input::Click(goods);
    qvview::Pump();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "listdesign-goods-fields.png").wstring()));
    nlohmann::json stats;
    for (std::string& b : ViewRules(h, "listdesign goods fields", &stats)) broken.push_back(std::move(b));
    if (stats.value("scrollH", 0) > stats.value("vh", 0)) broken.push_back("the goods-field list reaches below the window");
    htmlayout::input::Click(goods);
    // a field dragged from the palette onto the form, then saved
    const element tel = w->root().find_first(L"#tools .sprite > p[field=Tel]").parent();
    const htmlayout::Rect form = w->root().find_first(L"#panel").get_location();
    htmlayout::Document& doc = *w->root().document();
    const htmlayout::Point from = tel.get_location().center();
    htmlayout::input::MouseDown(doc, from);
    htmlayout::input::MouseMove(doc, {from.x + 8, from.y + 8});
    htmlayout::input::MouseMove(doc, {form.left + 300, form.top + 200});
    htmlayout::input::MouseUp(doc, {form.left + 300, form.top + 200});
    qvview::Pump();
    dropped = w->root().select_all(L"#panel > .sprite").size();
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    if (win::IsWindow(h) && w->ModalResult == -1) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  });
  std::string demo;
  ForEachServerRow("SELECT BillData FROM g_cfg_logisticlist WHERE LogisticID=12150", [&](const soci::row& r) {
    demo = db::CellText(r, 0);
    return false;
  });
  json::value m = json::value::make_map();
  m.set_item("logistic_id", json::value(12150));
  m.set_item("bill_style", json::value(L"qv_demo_waybill.png"));
  m.set_item("is_default", json::value(1));
  const int saved = RunWindowModalByName("listdesign", nullptr, &m, nullptr);
  // opened again, the dropped field is there
  std::size_t reopened = 0;
  PostGuiTask([&] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!w || GetWindowRegistryName(w) != "listdesign") return broken.push_back("designer not active again");
    WaitForData(w->hwnd(), w->root());
    reopened = w->root().select_all(L"#panel > .sprite").size();
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  json::value again = json::value::make_map();
  again.set_item("logistic_id", json::value(12150));
  again.set_item("bill_style", json::value(L"qv_demo_waybill.png"));
  again.set_item("is_default", json::value(1));
  RunWindowModalByName("listdesign", nullptr, &again, nullptr);
  // the other cases see the demo layout as it was
  if (!demo.empty())
    ExecuteSql("UPDATE g_cfg_logisticlist SET BillData=:BillData WHERE LogisticID=12150", {db::SqlValue(demo)});
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(sprites, 6u);
  EXPECT_EQ(title, L"单据设计-雀洛演示快递");
  EXPECT_EQ(dropped, 7u);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(reopened, 7u);
  CloseAll();
}

// 售 后 > 退换管理 > 退货入库: a return awaiting receipt found by its number, 收货入库 opened
// over the list, the expected counts taken and received; then 按批次审核 and the return's
// detail over the main window, each within the rules.
TEST_F(WindowGallery, TheReceivingDialogFromTheStockInListReceivesAReturn) {
  const auto restore = [] {
    qvtest::RestoreReceivingDemoRows([](const std::string& sql) { ExecuteSql(sql); });
  };
  std::string last;
  ForEachServerRow("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin", [&](const soci::row& r) {
    last = db::CellText(r, 0);
    return false;
  });
  restore();
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  std::filesystem::create_directories(Folder());
  ASSERT_TRUE(main->OpenMenuItem(main->root().find_first(L"#li_sellback #li_m_sellback_stockin")));
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "SellbackStockInWindow";
      },
      kWait));
  CBaseWindow* list = main->ActiveTabWindow();
  WaitForData(list->hwnd(), list->root());
  SetCtrlText(list, "#search_text", L"RB2026112029111");
  htmlayout::input::Click(list->root().find_first(L"#btn_search"));
  qvview::Pump();
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return bool(list->root().find_first(L"#sellback_list > tr[rec_id='29111']")); },
                                  kWait));
  htmlayout::input::Click(list->root().find_first(L"#sellback_list > tr[rec_id='29111']"));
  qvview::Pump();
  std::vector<std::string> broken;
  std::vector<std::wstring> told;
  bool seen = false;
  const auto dialogRules = [&](const char* name, const char* shot, std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([&, name, shot, act] {
      auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!w || GetWindowRegistryName(w) != name) return broken.push_back(std::string("no ") + name);
      seen = true;
      const win::HWND h = w->hwnd();
      WaitForData(h, w->root());
      win::RECT rc{};
      win::GetWindowRect(h, &rc);
      const win::RECT work = win::GetDisplayConfig().workArea;
      if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
        broken.push_back(std::string(name) + " larger than the work area");
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / shot).wstring()));
      for (std::string& b : ViewRules(h, name)) broken.push_back(std::move(b));
      if (act) act(w);
      if (win::IsWindow(h) && w->ModalResult == -1) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
  };
  dialogRules("SellbackStockInOPWindow", "SellbackStockInOPWindow-29111.png", [&](htmlayout::CCoolWindow* w) {
    htmlayout::input::Click(w->root().find_first(L"#btn_default_number"));
    qvview::Pump();
    boxes_.boxes.clear();
    boxes_.answers = {win::IDOK};
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    told = boxes_.boxes;
  });
  htmlayout::input::Click(list->root().find_first(L"#btn_stockin"));
  qvview::Pump();
  EXPECT_TRUE(seen);
  EXPECT_EQ(told, std::vector<std::wstring>{L"操作成功"});
  std::string status;
  ForEachServerRow("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=29111", [&](const soci::row& r) {
    status = db::CellText(r, 0);
    return false;
  });
  EXPECT_EQ(status, "5");

  seen = false;
  dialogRules("SellbackStockInBatchWindow", "SellbackStockInBatchWindow.png", {});
  RunWindowModalByName("SellbackStockInBatchWindow", main->hwnd(), nullptr, nullptr);
  EXPECT_TRUE(seen);
  seen = false;
  int id = 29101;
  dialogRules("SellbackStockInDetailWindow", "SellbackStockInDetailWindow-29101.png", {});
  RunWindowModalByName("SellbackStockInDetailWindow", main->hwnd(), &id, nullptr);
  EXPECT_TRUE(seen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
  restore();
  ExecuteSql("DELETE FROM g_stock_stockindetail WHERE StockinID>" + last);
  ExecuteSql("DELETE FROM g_stock_stockin WHERE StockinID>" + last);
  ExecuteSql("DELETE FROM g_sellback_log WHERE SellbackID=29111");
}

// 货品管理 > 货品组合装 as a tab over the demo packs, a pack's members shown; then the
// pack editor over a demo pack and the blocked packs, both from the list's buttons.
TEST_F(WindowGallery, ThePackListFromTheGoodsMenuWithItsEditorAndBlockedPacks) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_goodsfit")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "GoodsFitWindow");
  WaitForData(tab->hwnd(), tab->root());
  const element pack = tab->root().find_first(L"#goodsfit_list > tr[rec_id='20601']");
  ASSERT_TRUE(pack) << "the demo pack is listed";
  htmlayout::input::Click(pack);
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  EXPECT_EQ(tab->root().select_all(L"#goodsfit_detail > tr[rec_id]").size(), 2u);
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "GoodsFitWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "GoodsFitWindow in main")) ADD_FAILURE() << b;

  std::vector<std::string> broken;
  for (const char* name : {"GoodsFitEditWindow", "GoodsFitBlockWindow"}) {
    PostGuiTask([&, name] {
      auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!w || GetWindowRegistryName(w) != name) return broken.push_back(std::string(name) + " not active");
      const win::HWND h = w->hwnd();
      WaitForData(h, w->root());
      win::RECT rc{};
      win::GetWindowRect(h, &rc);
      const win::RECT work = win::GetDisplayConfig().workArea;
      if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
        broken.push_back(std::string(name) + " larger than the work area");
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (std::string(name) + ".png")).wstring()));
      for (std::string& b : ViewRules(h, name)) broken.push_back(std::move(b));
      if (std::string(name) == "GoodsFitEditWindow") {
        // The second member's quantity typed as a user does, then 保存.
        const element num = w->root().find_first(L"#goodsfit_detail > tr[rec_id='4'] [field=num]");
        if (!num) return broken.push_back("no member row of SKU 4");
        num.set_value(json::value(L""));
        htmlayout::input::TypeText(num, L"3");
        qvview::Pump();
        htmlayout::input::Click(w->root().find_first(L"#btn_save"));
        qvview::Pump();
      }
      if (win::IsWindow(h) && w->ModalResult == -1) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    const bool edit = std::string(name) == "GoodsFitEditWindow";
    ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(edit ? L"#btn_chg_goodsfit" : L"#btn_block")));
    qvview::Pump();
  }
  for (const std::string& b : broken) ADD_FAILURE() << b;
  std::vector<std::string> members;
  ForEachServerRow("SELECT CONCAT(SpecID, ':', GoodsCount, ':', WeightRate) FROM g_goods_fitdetail WHERE FitID=20601 "
                   "ORDER BY RecID",
                   [&](const soci::row& r) {
                     members.push_back(db::CellText(r, 0));
                     return true;
                   });
  EXPECT_EQ(members, (std::vector<std::string>{"1:1.0000:0.4179", "4:3.0000:0.5821"}));
  ExecuteSql("DELETE FROM g_goods_fitdetail WHERE FitID=20601");
  ExecuteSql("INSERT INTO g_goods_fitdetail (RecID, FitID, SpecID, GoodsCount, Price, WeightRate, bFixFlag) VALUES "
             "(20601, 20601, 1, 1, 129, 0.5185, 0), (20602, 20601, 4, 2, 59.9, 0.4815, 0)");
  ExecuteSql("DELETE FROM g_goods_editlog WHERE GoodsID=20601 AND RecID<>20601");
  CloseAll();
}

// The warehouse settings dialog over the main window, for a new row and for the demo
// stock row of SKU 20501 in warehouse 1 with its settings loaded.
TEST_F(WindowGallery, TheWarehouseSettingsDialogOverTheMainWindowIsWithinTheRules) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  for (const int rec : {0, 20501}) {
    SCOPED_TRACE(rec);
    json::value m = json::value::make_map();
    m.set_item("GoodsID", json::value(20501));
    m.set_item("SpecID", json::value(rec ? 20501 : 0));
    m.set_item("WarehouseID", json::value(rec ? 1 : 0));
    m.set_item("RecID", json::value(rec));
    m.set_item("SpecName", json::value(rec ? L"蓝色" : L""));
    m.set_item("WarehouseName", json::value(L""));
    std::vector<std::string> broken;
    std::wstring goods;
    PostGuiTask([&] {
      auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!w || GetWindowRegistryName(w) != "GoodsWarehouseNewWindow") return broken.push_back("dialog not active");
      const win::HWND h = w->hwnd();
      WaitForData(h, w->root());
      const std::string shot = "GoodsWarehouseNewWindow" + std::string(rec ? "_edit" : "_new") + ".png";
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / shot).wstring()));
      for (std::string& b : ViewRules(h, "GoodsWarehouseNewWindow")) broken.push_back(std::move(b));
      if (const htmlayout::dom::element g = w->root().find_first(L"[field=GoodsName]")) goods = g.get_value().to_string();
      win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("GoodsWarehouseNewWindow", main->hwnd(), &m, nullptr);
    for (const std::string& b : broken) ADD_FAILURE() << b;
    EXPECT_EQ(goods, L"编辑演示保温杯");
  }
  CloseAll();
}

// 采  购 > 智能采购 as a new user meets it: the condition dialog, 杭州主仓 and 7 days on
// the days tab, then the suggestion tab with the demo SKUs, a provider chosen and its
// 生成采购单 in view.
TEST_F(WindowGallery, SmartPurchaseConditionsAndTheirSuggestions) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  ExecuteSql("DELETE FROM g_cfg_sys WHERE CfgKey='purchase_condition'");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  bool saved = false;
  PostGuiTask([&] {
    auto* dialog = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!dialog || GetWindowRegistryName(dialog) != "PurchaseAutoWindow") return;
    const win::HWND hd = dialog->hwnd();
    WaitForData(hd, dialog->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "PurchaseAutoWindow-from-menu.png").wstring()));
    for (std::string& b : ViewRules(hd, "PurchaseAutoWindow from the menu")) broken.push_back(std::move(b));
    htmlayout::input::Click(dialog->root().find_first(L"#div_warelist1 [field=WarehouseID][value='1']"));
    htmlayout::input::TypeText(dialog->root().find_first(L"#edt_count"), L"7");
    qvview::Pump();
    saved = true;
    htmlayout::input::Click(dialog->root().find_first(L"#btn_save"));
    qvview::Pump();
  });
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_m_purchaseauto")));
  qvview::Pump();
  EXPECT_TRUE(saved);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_TRUE(tab && GetWindowRegistryName(tab) == "PurchaseAutoOrderWindow");
  const win::HWND ht = tab->hwnd();
  WaitForData(ht, tab->root());
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(ht, "String(document.querySelectorAll('#auto_list > tr[rec_id=\"25701\"]').length)",
                                        &shown) &&
               shown == "1";
      },
      kWait))
      << "demo SKU 25701 in the view: " << shown;
  EXPECT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#sel_provider option[value='25701']")));
  qvview::Pump();
  WaitForData(ht, tab->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(ht, (Folder() / "PurchaseAutoOrderWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(ht, "PurchaseAutoOrderWindow in main")) ADD_FAILURE() << b;
  const element make = tab->root().find_first(L"#btn_purchase_order");
  EXPECT_TRUE(make && make.is_visible()) << "生成采购单 is not shown under a provider";
  // 生成采购单: the editor with the provider's suggested line, saved as it comes
  const auto one = [](const std::string& sql) {
    std::string out;
    ForEachServerRow(sql, [&](const soci::row& r) {
      out = db::CellText(r, 0);
      return false;
    });
    return out;
  };
  const std::string lastOrder = one("SELECT IFNULL(MAX(OrderID), 0) FROM g_purchase_order");
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=25701");
  std::vector<std::string> editorBroken;
  std::wstring lines;
  PostGuiTask([&] {
    auto* editor = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!editor || GetWindowRegistryName(editor) != "PurchaseOrderWindow") return;
    const win::HWND he = editor->hwnd();
    WaitForData(he, editor->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(he, (Folder() / "PurchaseOrderWindow-smart.png").wstring()));
    for (std::string& b : ViewRules(he, "PurchaseOrderWindow from 智能采购")) editorBroken.push_back(std::move(b));
    for (const element& row : editor->root().select_all(L"#purchase_list > tr[rec_id]"))
      lines += std::wstring(row.get_attribute(L"rec_id")) + L" ";
    htmlayout::input::Click(editor->root().find_first(L"#btn_save"));
    qvview::Pump();
  });
  EXPECT_TRUE(htmlayout::input::Click(make));
  qvview::Pump();
  for (const std::string& b : editorBroken) ADD_FAILURE() << b;
  EXPECT_EQ(lines, L"25701 ");
  EXPECT_EQ(one("SELECT COUNT(*) FROM g_purchase_order WHERE OrderID>" + lastOrder + " AND ProviderID=25701"), "1");
  ExecuteSql("DELETE FROM g_purchase_log WHERE OrderID>" + lastOrder);
  ExecuteSql("DELETE FROM g_purchase_orderdetail WHERE OrderID>" + lastOrder);
  ExecuteSql("DELETE FROM g_purchase_order WHERE OrderID>" + lastOrder);
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=25701");
  ExecuteSql("DELETE FROM g_cfg_sys WHERE CfgKey='purchase_condition'");
  CloseAll();
}

// The provider record over the main window, for a new provider and for the demo
// provider 3 with its row loaded and the outer warehouses offered.
TEST_F(WindowGallery, TheProviderRecordOverTheMainWindowIsWithinTheRules) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  for (int id : {0, 3}) {
    SCOPED_TRACE(id);
    std::vector<std::string> broken;
    std::wstring name;
    int warehouses = 0;
    PostGuiTask([&] {
      auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!w || GetWindowRegistryName(w) != "GoodsProviderDetailWindow") return broken.push_back("dialog not active");
      const win::HWND h = w->hwnd();
      WaitForData(h, w->root());
      const std::string shot = "GoodsProviderDetailWindow" + std::string(id ? "_edit" : "_new") + ".png";
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / shot).wstring()));
      for (std::string& b : ViewRules(h, "GoodsProviderDetailWindow")) broken.push_back(std::move(b));
      if (const htmlayout::dom::element n = w->root().find_first(L"[field=ProviderName]")) name = n.get_value().to_string();
      warehouses = static_cast<int>(w->root().select_all(L"#sel_warehouse optgroup > option").size());
      win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("GoodsProviderDetailWindow", main->hwnd(), id ? &id : nullptr, nullptr);
    for (const std::string& b : broken) ADD_FAILURE() << b;
    EXPECT_EQ(name.empty(), id == 0);
    EXPECT_GT(warehouses, 0);
  }
  CloseAll();
}

// 货品管理 > 货品组合装 with two demo packs ticked and 批量刷新价格 from 批量处理: the
// dialog framed over the tab, both updates ticked and saved; the packs are priced from
// their members on the server and the list shows the new retail price.
TEST_F(WindowGallery, APackPriceRefreshFromThePackListPricesTheTickedPacks) {
  const auto restore = [] {
    ExecuteSql("UPDATE g_goods_goodslist SET PriceDetail=IF(GoodsID=20601, 248.80, 169.70) WHERE GoodsID IN (20601, "
               "20602)");
    ExecuteSql("UPDATE g_goods_goodsspec SET SpecPriceDetail=IF(SpecID=20601, 248.80, 169.70) WHERE SpecID IN "
               "(20601, 20602)");
    ExecuteSql("UPDATE g_goods_fitdetail SET Price=IF(SpecID=1, 129, 59.9), WeightRate=IF(SpecID=1, 0.5185, 0.4815) "
               "WHERE FitID=20601");
  };
  // Prices off the members' so the refresh has something to set.
  ExecuteSql("UPDATE g_goods_goodslist SET PriceDetail=1 WHERE GoodsID IN (20601, 20602)");
  ExecuteSql("UPDATE g_goods_goodsspec SET SpecPriceDetail=1 WHERE SpecID IN (20601, 20602)");
  ExecuteSql("UPDATE g_goods_fitdetail SET Price=1, WeightRate=0.5 WHERE FitID=20601");
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_goodsfit")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "GoodsFitWindow");
  WaitForData(tab->hwnd(), tab->root());
  for (const wchar_t* row : {L"#goodsfit_list > tr[rec_id='20601']", L"#goodsfit_list > tr[rec_id='20602']"}) {
    const element r = tab->root().find_first(row);
    ASSERT_TRUE(r);
    htmlayout::input::Click(r, htmlayout::CONTROL_KEY_PRESSED);
    qvview::Pump();
  }
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  bool done = false;
  PostGuiTask([&] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!w || GetWindowRegistryName(w) != "GoodsFitPriceWindow") return broken.push_back("price dialog not active");
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    for (const wchar_t* box : {L"#change_fitprice", L"#change_fitdetailprice"})
      htmlayout::input::Click(w->root().find_first(box));
    qvview::Pump();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "GoodsFitPriceWindow-from-list.png").wstring()));
    for (std::string& b : ViewRules(h, "GoodsFitPriceWindow from the pack list")) broken.push_back(std::move(b));
    boxes_.boxes.clear();
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    done = boxes_.boxes == std::vector<std::wstring>{L"刷新完成！"};
    if (win::IsWindow(h) && w->ModalResult == -1) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  });
  const element item = tab->root().find_first(L"#mnu_chenge_price");
  ASSERT_TRUE(item);
  item.parent().show_popup(item.parent().parent());
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_TRUE(done) << (boxes_.boxes.empty() ? std::string("no box") : qv::WideToUtf8(boxes_.boxes.front()));
  WaitForData(tab->hwnd(), tab->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "GoodsFitWindow-priced.png").wstring()));
  const element priced = tab->root().find_first(L"#goodsfit_list > tr[rec_id='20601']");
  ASSERT_TRUE(priced);
  EXPECT_NE(priced.text().find(L"248.8"), std::wstring::npos) << qv::WideToUtf8(priced.text());
  std::vector<std::string> stored;
  ForEachServerRow("SELECT CONCAT(g.GoodsID, ':', g.PriceDetail, '/', gs.SpecPriceDetail) FROM g_goods_goodslist g JOIN "
                   "g_goods_goodsspec gs ON gs.GoodsID=g.GoodsID WHERE g.GoodsID IN (20601, 20602) ORDER BY g.GoodsID",
                   [&](const soci::row& r) {
                     stored.push_back(db::CellText(r, 0));
                     return true;
                   });
  EXPECT_EQ(stored, (std::vector<std::string>{"20601:248.8000/248.8000", "20602:169.7000/169.7000"}));
  CloseAll();
  restore();
}

// 订单 > 订单查询 with the demo orders of its undo actions: the context menu raised on
// the checked shipped order offers 取消发货, which takes it back to 待发货, and the
// list shows the new state; the refund marks of two orders are cleared from the menu.
TEST_F(WindowGallery, TheOrderQueryMenuActsOnTheCheckedOrdersAndTheListFollows) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade #li_m_tradesearch")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_TRUE(tab && GetWindowRegistryName(tab) == "TradeQueryWindow");
  WaitForData(tab->hwnd(), tab->root());
  std::filesystem::create_directories(Folder());
  const auto search = [&](int type, const wchar_t* text) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#select_type"), json::value(type)));
    SetCtrlText(tab, "#search_content", text);
    ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_search")));
    qvview::Pump();
    WaitForData(tab->hwnd(), tab->root());
  };
  search(1, L"QVA202615307");
  element row = tab->root().find_first(L"#trade_list > tr[rec_id=\"15307\"]");
  ASSERT_TRUE(row);
  ASSERT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::RightClick(row));
  qvview::Pump();
  const element reject = tab->root().find_first(L"#mnu_trade_reject");
  ASSERT_TRUE(reject);
  EXPECT_FALSE(reject.get_state(htmlayout::STATE_DISABLED)) << "a shipped, stocked-out order";
  EXPECT_TRUE(tab->root().find_first(L"#mnu_trade_check").get_state(htmlayout::STATE_DISABLED));
  // the menu stands at the row it was raised on, not at the page's corner
  win::RECT rowAt{}, itemAt{};
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::ElementScreenRect(tab->hwnd(), row, &rowAt) &&
               qvdisplay::ElementScreenRect(tab->hwnd(), tab->root().find_first(L"#mnu_trade_detail"), &itemAt) &&
               itemAt.top >= rowAt.top - 2 && itemAt.left > rowAt.left + 20;
      },
      kWait))
      << "row " << rowAt.left << "," << rowAt.top << " item " << itemAt.left << "," << itemAt.top;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "TradeQueryWindow-undo-menu.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "TradeQueryWindow with its context menu")) ADD_FAILURE() << b;
  ASSERT_TRUE(htmlayout::input::Click(reject));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  row = tab->root().find_first(L"#trade_list > tr[rec_id=\"15307\"]");
  ASSERT_TRUE(row);
  EXPECT_EQ(row.get_attribute(L"data-TradeStatus", L""), L"5");
  EXPECT_EQ(GetElemText(row, "[field=TradeStatus]"), L"待发货");
  std::string state;
  ForEachServerRow("SELECT CONCAT(TradeStatus, ':', bStockout) FROM g_trade_tradelist WHERE TradeID=15307",
                   [&](const soci::row& r) {
                     state = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(state, "5:0");

  search(9, L"退款标记演示");  // the service remark of 15315 and 15316
  std::size_t marked = 0;
  for (int id : {15315, 15316}) {
    const element r = tab->root().find_first((L"#trade_list > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str());
    ASSERT_TRUE(r) << id;
    htmlayout::input::Click(r, id == 15316 ? htmlayout::CONTROL_KEY_PRESSED : 0);
    qvview::Pump();
    marked += r.get_state(htmlayout::STATE_CHECKED) ? 1 : 0;
  }
  EXPECT_EQ(marked, 2u);
  boxes_.answers.push_back(win::IDYES);
  ASSERT_TRUE(htmlayout::input::RightClick(tab->root().find_first(L"#trade_list > tr[rec_id=\"15316\"]")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#mnu_clear_refund")));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  std::string refunds;
  ForEachServerRow("SELECT GROUP_CONCAT(RefundStatus ORDER BY TradeID) FROM g_trade_tradelist WHERE TradeID IN "
                   "(15315, 15316)",
                   [&](const soci::row& r) {
                     refunds = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(refunds, "0,0");

  ExecuteSql("UPDATE g_trade_tradelist SET TradeStatus=8, bStockout=1 WHERE TradeID=15307");
  ExecuteSql("UPDATE g_trade_tradelist SET RefundStatus=1 WHERE TradeID=15315");
  ExecuteSql("UPDATE g_trade_tradelist SET RefundStatus=2 WHERE TradeID=15316");
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID IN (15307, 15315, 15316) AND "
             "LogDetail IN ('取消发货', '订单清除退款')");
  CloseAll();
}

// 库 存 > 其他库存管理 > 外部仓库库存 as a new user meets it: the demo's Kejie warehouse,
// its differing SKUs and the row commands' menu; then the access settings dialog over
// the cross-border demo warehouse's stored settings, a shop's code typed and saved.
TEST_F(WindowGallery, TheOutsourcedStockFromTheStockMenuAndTheWarehouseAuthorisationDialog) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=81001");
  std::filesystem::create_directories(Folder());
  for (const char* path : {"#li_stock", "#li_other_stock", "#li_other_stock #li_m_stock_outer"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path)))) << path;
    qvview::Pump();
  }
  CBaseWindow* w = main->ActiveTabWindow();
  ASSERT_TRUE(w && GetWindowRegistryName(w) == "StockOuterWindow");
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#warehouse_list"), json::value(81001)));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_TRUE(w->root().find_first(L"#goods_list > tr[rec_id='81001']"));
  EXPECT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_exception")));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_FALSE(w->root().find_first(L"#goods_list > tr[rec_id='81001']"));
  const element row = w->root().find_first(L"#goods_list > tr[rec_id='81002']");
  ASSERT_TRUE(row);
  EXPECT_TRUE(htmlayout::input::RightClick(row));
  qvview::Pump();
  EXPECT_TRUE(w->root().find_first(L"#mnu_adjust_outerstock").is_visible());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockOuterWindow_menu.png").wstring()));
  htmlayout::input::Key(*w->root().document(), htmlayout::VK_ESCAPE);
  qvview::Pump();
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockOuterWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "StockOuterWindow in main")) ADD_FAILURE() << b;

  // The warehouse editor keeps its settings map as the JSON text of OuterInfo.
  std::string stored;
  ForEachServerRow("SELECT OuterInfo FROM g_cfg_warehouselist WHERE WarehouseID=81008", [&](const soci::row& r) {
    stored = db::CellText(r, 0);
    return false;
  });
  bool ok = false;
  json::value map = json::value::parse_json(stored, &ok);
  ASSERT_TRUE(ok && map.is_map()) << stored;
  std::vector<std::string> broken;
  std::wstring code;
  PostGuiTask([&] {
    auto* d = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!d || GetWindowRegistryName(d) != "WarehouseAuthorizeWindow") return broken.push_back("dialog not active");
    const win::HWND hd = d->hwnd();
    WaitForData(hd, d->root());
    EXPECT_TRUE(htmlayout::input::ChooseOption(d->root().find_first(L"#hg_sel_shopid"), json::value(1)));
    qvview::Pump();
    code = d->root().find_first(L"#hg_edt_shopkey").get_value().to_string();
    EXPECT_TRUE(htmlayout::input::ChooseOption(d->root().find_first(L"#hg_sel_shopid"), json::value(3)));
    qvview::Pump();
    const element edit = d->root().find_first(L"#hg_edt_shopkey");
    EXPECT_TRUE(htmlayout::input::Click(edit));
    EXPECT_TRUE(htmlayout::input::TypeText(edit, L"NB-SHOP-3"));
    qvview::Pump();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "WarehouseAuthorizeWindow_hg.png").wstring()));
    for (std::string& b : ViewRules(hd, "WarehouseAuthorizeWindow")) broken.push_back(std::move(b));
    EXPECT_TRUE(htmlayout::input::Click(d->root().find_first(L"#btn_save")));
    qvview::Pump();
  });
  EXPECT_EQ(RunWindowModalByName("WarehouseAuthorizeWindow", main->hwnd(), &map, nullptr), 1);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(code, L"NB-SHOP-1");
  const json::value codes =
      json::value::from_string(map.get_item("ShopKeyInfo").get(L""), json::CVT_JSON_LITERAL, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(codes.get_item("3").get(L""), L"NB-SHOP-3");
  EXPECT_EQ(map.get_item("Password").get(L""), L"demo-hg-pass");  // never shown, kept
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=81001");
  CloseAll();
}

// 货品管理 > 周期货品档案 as a tab over the demo records, the goods of 21102 shown; its
// editor from 修改 and, from the editor, the per-period dialog, whose three periods are
// confirmed and saved again, as a user stores a record of different goods.
TEST_F(WindowGallery, TheCycleGoodsArchiveFromTheGoodsMenuWithItsEditorAndPeriodDialog) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_goodscycle")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "GoodsCycleWindow");
  WaitForData(tab->hwnd(), tab->root());
  const element record = tab->root().find_first(L"#goods_list > tr[rec_id='21102']");
  ASSERT_TRUE(record) << "the demo record is listed";
  htmlayout::input::Click(record);
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  EXPECT_EQ(tab->root().select_all(L"#goods_speclist > tr[rec_id]").size(), 3u);
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "GoodsCycleWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "GoodsCycleWindow in main")) ADD_FAILURE() << b;

  std::vector<std::string> broken;
  const auto active = [] {
    return reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
  };
  const auto look = [&](htmlayout::CCoolWindow* w, const std::string& name) {
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    win::RECT rc{};
    win::GetWindowRect(h, &rc);
    const win::RECT work = win::GetDisplayConfig().workArea;
    if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
      broken.push_back(name + " larger than the work area");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (name + ".png")).wstring()));
    for (std::string& b : ViewRules(h, name)) broken.push_back(std::move(b));
  };
  boxes_.boxes.clear();
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = active();
    if (!w || GetWindowRegistryName(w) != "GoodsCycleDetailWindow") return broken.push_back("editor not active");
    look(w, "GoodsCycleDetailWindow");
    PostGuiTask([&] {
      htmlayout::CCoolWindow* d = active();
      if (!d || GetWindowRegistryName(d) != "GoodsCycleAddWindow") return broken.push_back("period dialog not active");
      look(d, "GoodsCycleAddWindow");
      if (d->root().select_all(L"#goods_detail > tr[rec_id]").size() != 3u) broken.push_back("not three periods");
      htmlayout::input::Click(d->root().find_first(L"#btn_save"));
      qvview::Pump();
      if (win::IsWindow(d->hwnd()) && d->ModalResult == -1) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
    });
    htmlayout::input::Click(w->root().find_first(L"#btn_add"));
    qvview::Pump();
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_chg_goods")));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"保存成功!"});
  std::vector<std::string> periods, log;
  ForEachServerRow("SELECT CONCAT(SpecID, ':', CycleNumber, ':', GoodsCount) FROM g_goods_cycle_extend WHERE "
                   "CycleID=21102 ORDER BY CycleNumber",
                   [&](const soci::row& r) {
                     periods.push_back(db::CellText(r, 0));
                     return true;
                   });
  EXPECT_EQ(periods, (std::vector<std::string>{"55:1:1", "56:2:2", "25:3:1"}));
  ForEachServerRow("SELECT Summary FROM g_goods_cycle_log WHERE CycleID=21102 ORDER BY LogTime DESC LIMIT 1",
                   [&](const soci::row& r) {
                     log.push_back(db::CellText(r, 0));
                     return false;
                   });
  EXPECT_EQ(log, (std::vector<std::string>{"修改每期货品;"}));
  ExecuteSql("DELETE FROM g_goods_cycle_log WHERE CycleID=21102 ORDER BY LogTime DESC LIMIT 1");
  CloseAll();
}

// 货品管理 > 货品加工 as a new user: the templates with the lines of 毛巾香皂礼盒, a run of
// three from warehouse 1 booked in 加工, the editor, and 批量加工 booking one run.
TEST_F(WindowGallery, TheProcessingTemplatesFromTheGoodsMenuBookARunAndABatch) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::string lastLog, lastIn, lastOut;
  ForEachServerRow("SELECT IFNULL(MAX(ProcessLogID),0), (SELECT IFNULL(MAX(StockinID),0) FROM g_stock_stockin), "
                   "(SELECT IFNULL(MAX(StockoutID),0) FROM g_stock_stockout) FROM g_goods_processlog",
                   [&](const soci::row& r) {
                     lastLog = db::CellText(r, 0), lastIn = db::CellText(r, 1), lastOut = db::CellText(r, 2);
                     return false;
                   });
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_goodsprocessrules")));
  qvview::Pump();
  CBaseWindow* desk = main->ActiveTabWindow();
  ASSERT_TRUE(desk && GetWindowRegistryName(desk) == "GoodsProcessRulesWindow");
  const win::HWND hd = desk->hwnd();
  WaitForData(hd, desk->root());
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#tab_rules_list tr[rec_id=\"21501\"]")));
  qvview::Pump();
  WaitForData(hd, desk->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "GoodsProcessRulesWindow.png").wstring()));
  for (const std::string& b : ViewRules(hd, "GoodsProcessRulesWindow")) ADD_FAILURE() << b;

  const auto inDialog = [&](const char* name, const char* button, std::function<void(htmlayout::CCoolWindow*)> act) {
    bool opened = false;
    std::vector<std::string> rules;
    PostGuiTask([&, name] {
      auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!box || GetWindowRegistryName(box) != name) return;
      opened = true;
      WaitForData(box->hwnd(), box->root());
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / (std::string(name) + "-from-list.png")).wstring()));
      rules = ViewRules(box->hwnd(), name);
      if (act) act(box);
      if (win::IsWindow(box->hwnd()) && box->ModalResult == -1) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
    });
    ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(qv::Utf8ToWide(button).c_str())));
    qvview::Pump();
    EXPECT_TRUE(opened) << button << " opened no " << name;
    for (const std::string& b : rules) ADD_FAILURE() << b;
  };
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  inDialog("GoodsProcessWindow", "#btn_process", [&](htmlayout::CCoolWindow* d) {
    htmlayout::input::ChooseOption(d->root().find_first(L"#sel_material_warehouse"), json::value(1));
    htmlayout::input::ChooseOption(d->root().find_first(L"#sel_products_warehouse"), json::value(1));
    htmlayout::input::ChooseOption(d->root().find_first(L"#sel_account"), json::value(21501));
    htmlayout::input::TypeText(d->root().find_first(L"#edt_process_number"), L"3");
    qvview::Pump();
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
  });
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"操作成功"}));
  inDialog("GoodsNewProcessRulesWindow", "#btn_newrules", {});
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  inDialog("GoodsProcessBatchWindow", "#btn_process_batch", [&](htmlayout::CCoolWindow* d) {
    htmlayout::input::ChooseOption(d->root().find_first(L"#sel_material_warehouse"), json::value(1));
    htmlayout::input::ChooseOption(d->root().find_first(L"#sel_products_warehouse"), json::value(1));
    htmlayout::input::ChooseOption(d->root().find_first(L"#sel_account"), json::value(21501));
    htmlayout::input::TypeText(d->root().find_first(L"#tab_process [field=ProcessNum]"), L"1");
    qvview::Pump();
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
  });
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"处理完成，处理成功的方案已从页面移除"}));
  std::string runs;
  ForEachServerRow("SELECT GROUP_CONCAT(CAST(ProcessNum AS SIGNED) ORDER BY ProcessLogID) FROM g_goods_processlog "
                   "WHERE ProcessLogID > " + lastLog,
                   [&](const soci::row& r) { return runs = db::CellText(r, 0), false; });
  EXPECT_EQ(runs, "3,1");

  // The demo rows as they were.
  for (const std::string& undo : {
           "DELETE FROM g_goods_processlogdetail WHERE ProcessLogID > " + lastLog,
           "DELETE FROM g_goods_processlog WHERE ProcessLogID > " + lastLog,
           "DELETE FROM g_stock_stockindetail WHERE StockinID > " + lastIn,
           "DELETE FROM g_stock_stockin WHERE StockinID > " + lastIn,
           "DELETE FROM g_stock_stockoutdetail WHERE StockoutID > " + lastOut,
           "DELETE FROM g_stock_stockout WHERE StockoutID > " + lastOut,
           std::string("UPDATE g_stock_spec SET Stock=5 WHERE RecID=21501"),
           std::string("UPDATE g_stock_spec SET Stock=100 WHERE RecID=21502"),
           std::string("UPDATE g_stock_spec SET Stock=60 WHERE RecID=21503"),
           std::string("UPDATE g_cfg_inoutaccountlist SET Balance=1000 WHERE AccountID=21501")})
    ExecuteSql(undo);
  CloseAll();
}

TEST_F(WindowGallery, TheArchivedStockoutsFromTheOrderArchiveMenuWithTheirThreeTabs) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  for (const char* path : {"#li_trade", "#li_trade_history", "#li_trade_history #li_m_stockout_history"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path)))) << path;
    qvview::Pump();
  }
  CBaseWindow* w = main->ActiveTabWindow();
  ASSERT_TRUE(w && GetWindowRegistryName(w) == "StockoutHistoryWindow");
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const element row = w->root().find_first(L"#stockout_list > tr[rec_id='15601']");
  ASSERT_TRUE(row);
  EXPECT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_EQ(w->root().find_first(L"#stockout_detail").select_all(L"tr[rec_id]").size(), 2u);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockoutHistoryWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "StockoutHistoryWindow in main")) ADD_FAILURE() << b;
  CloseAll();
}

TEST_F(WindowGallery, TheArchivedOrdersFromTheOrderArchiveMenuRestoreRemovesTheirRows) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  for (const char* path : {"#li_trade", "#li_trade_history", "#li_trade_history #li_m_trade_history"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path)))) << path;
    qvview::Pump();
  }
  CBaseWindow* w = main->ActiveTabWindow();
  ASSERT_TRUE(w && GetWindowRegistryName(w) == "TradeHistoryWindow");
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const element row = w->root().find_first(L"#trade_list > tr[rec_id='15620']");
  ASSERT_TRUE(row);
  EXPECT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeHistoryWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "TradeHistoryWindow in main")) ADD_FAILURE() << b;

  row.set_attribute(L"check", L"1");
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  EXPECT_TRUE(htmlayout::input::Click(w->root().find_first(L"#mnu_restore_histrade")));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确定恢复选择的订单?", L"恢复订单1个"}));
  EXPECT_FALSE(w->root().find_first(L"#trade_list > tr[rec_id='15620']"));
  ExecuteSql("CALL SP_SPECIAL_HISTORY_DATA(@h111_summary, '15620')");
  CloseAll();
}

// 设  置 > 店铺授权 opens the shop list as a tab with the demo shops on screen; cancelling
// the authorised demo shop clears its flag and keeps its key and date.
TEST_F(WindowGallery, TheShopAuthorisationTabFromTheSettingsMenuCancelsAnAuthorisation) {
  // 店铺授权 is a restricted item: the administrator's group sees it.
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.UserName = L"admin";
  admin.GroupIds = L"0";
  BasicTools::SetCurrentUser(admin);
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting #li_m_shop_authorize")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "ShopAuthorizeWindow");
  const win::HWND h = tab->hwnd();
  WaitForData(h, tab->root());
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(
                   h, "String(document.querySelectorAll('#shop_list > tr[rec_id^=\"710\"]').length)", &shown) &&
               std::atoi(shown.c_str()) >= 9;
      },
      kWait))
      << "demo shops in the view: " << shown;
  EXPECT_FALSE(tab->root().find_first(L"#shop_list > tr[rec_id='71010']")) << "a blocked shop is listed";
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "ShopAuthorizeWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "ShopAuthorizeWindow in main")) ADD_FAILURE() << b;

  const element row = tab->root().find_first(L"#shop_list > tr[rec_id='71009']");
  ASSERT_TRUE(row);
  htmlayout::input::Click(row);
  qvview::Pump();
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  htmlayout::input::Click(tab->root().find_first(L"#btn_cancel"));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确认取消对店铺【雀洛淘宝二店】的授权？", L"授权已取消"}));
  std::string stored;
  ForEachServerRow("SELECT CONCAT(bAuthorize, '|', SessionKey, '|', SessionDate) FROM g_cfg_shoplist WHERE ShopID=71009",
                   [&](const soci::row& r) {
                     stored = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(stored, "0|demo-session-key|2026-12-01 09:30:00");
  ExecuteSql("UPDATE g_cfg_shoplist SET bAuthorize=1 WHERE ShopID=71009");
  CloseAll();
}

// 订单 > 委外订单 opens the outsourced orders as a tab; a type-tree node picked with the
// pointer narrows the list, and 委外发货 clicked on screen ships the two waiting orders.
TEST_F(WindowGallery, TheOutsourcedOrdersFromTheOrderMenuFilterByTypeAndShipDirectly) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_m_trade_outsend");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "TradeOutSendWindow";
      },
      kWait));
  CBaseWindow* desk = main->ActiveTabWindow();
  const win::HWND h = desk->hwnd();
  WaitForData(h, desk->root());
  nlohmann::json stats;
  for (const std::string& b : ViewRules(h, "TradeOutSendWindow in main", &stats)) ADD_FAILURE() << b;
  EXPECT_GE(stats.value("listRows", 0), 10);
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeOutSendWindow-in-main.png").wstring()));
  const element list = desk->root().find_first(L"#trade_list");
  const auto clickAt = [&](const element& e) {
    const win::RECT r = ScreenRectOf(h, e);
    return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
                "click", "1"});
  };

  // 科捷 in the type tree: only the 科捷 orders stay.
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#trade_filter_type option[value=\"31\"]")));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return list.find_first(L":root > tr[rec_id=\"79011\"]") && !list.find_first(L":root > tr[rec_id=\"79007\"]");
      },
      kWait))
      << "the 科捷 node did not narrow the list";
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#trade_filter_type option[value=\"0\"]")));
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return list.find_first(L":root > tr[rec_id=\"79007\"]") && list.find_first(L":root > tr[rec_id=\"79009\"]");
      },
      kWait));

  for (int id : {79007, 79009}) {
    element row = list.find_first((L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str());
    ASSERT_TRUE(row) << id;
    row.set_state(htmlayout::STATE_CHECKED);
  }
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#btn_trade_direct_send")));
  std::string shipped;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        ForEachServerRow("SELECT GROUP_CONCAT(TradeStatus ORDER BY TradeID) FROM g_trade_tradelist "
                         "WHERE TradeID IN (79007, 79009)",
                         [&](const soci::row& r) { return shipped = db::CellText(r, 0), false; });
        return shipped == "8,8";
      },
      kWait))
      << "states " << shipped;
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !list.find_first(L":root > tr[rec_id=\"79007\"]"); }, kWait))
      << "the shipped order's row stays";
  ExecuteSql("UPDATE g_trade_tradelist SET TradeStatus=10, bSnd=0, SndTime=NULL WHERE TradeID IN (79007, 79009)");
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID IN (79007, 79009) AND LogDetail='委外发货'");
  CloseAll();
}

// 货品条码 from the goods menu with its editor saving a change, and 条码设计 from the
// template menu: the template list and the designer taking a drop, a bold and a save.
TEST_F(WindowGallery, GoodsBarcodesAndTheLabelDesignerFromTheirMenus) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_goodsbarcode")));
  qvview::Pump();
  CBaseWindow* list = main->ActiveTabWindow();
  ASSERT_TRUE(list && GetWindowRegistryName(list) == "GoodsBarCodeWindow");
  const win::HWND hl = list->hwnd();
  WaitForData(hl, list->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hl, (Folder() / "GoodsBarCodeWindow.png").wstring()));
  for (const std::string& b : ViewRules(hl, "GoodsBarCodeWindow")) ADD_FAILURE() << b;

  // The active dialog registered under `name`: its rules, a snapshot and the act.
  const auto inDialog = [&](const char* name, std::function<void(htmlayout::CCoolWindow*)> act, bool* opened) {
    PostGuiTask([=] {
      auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!box || GetWindowRegistryName(box) != name) return;
      *opened = true;
      WaitForData(box->hwnd(), box->root());
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / (std::string(name) + ".png")).wstring()));
      for (const std::string& b : ViewRules(box->hwnd(), name)) ADD_FAILURE() << b;
      if (act) act(box);
      if (win::IsWindow(box->hwnd()) && box->ModalResult == -1) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
    });
  };
  bool editorOpened = false;
  inDialog("GoodsBarCodeNewWindow", [](htmlayout::CCoolWindow* d) {
    const htmlayout::dom::element code = d->root().find_first(L"#spec_detail [field=BarCode]");
    SetCtrlText(d, "#spec_detail [field=BarCode]", L"");
    htmlayout::input::TypeText(code, L"6921301000127");
    qvview::Pump();
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
  }, &editorOpened);
  ASSERT_TRUE(htmlayout::input::Click(list->root().find_first(L"#goods_list tr[rec_id=\"21303\"]")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(list->root().find_first(L"#btn_chg_goods")));
  qvview::Pump();
  EXPECT_TRUE(editorOpened);
  std::string changed;
  ForEachServerRow("SELECT Barcode FROM g_goods_barcode WHERE RecID=21303",
                   [&](const soci::row& r) { return changed = db::CellText(r, 0), false; });
  EXPECT_EQ(changed, "6921301000127");
  ExecuteSql("UPDATE g_goods_barcode SET Barcode='6921301000035' WHERE RecID=21303");
  ExecuteSql("DELETE FROM g_goods_editlog WHERE GoodsID=21301");

  std::string before;
  ForEachServerRow("SELECT Data FROM g_cfg_barcode_template WHERE RecID=21301",
                   [&](const soci::row& r) { return before = db::CellText(r, 0), false; });
  bool listOpened = false, designerOpened = false;
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  inDialog("BarcodeTemplateWindow", [&](htmlayout::CCoolWindow* t) {
    htmlayout::input::Click(t->root().find_first(L"#displaylist tr[rec_id=\"21301\"]"));
    qvview::Pump();
    inDialog("BarcodeDesignWindow", [](htmlayout::CCoolWindow* d) {
      const htmlayout::dom::element panel = d->root().find_first(L"#panel");
      const htmlayout::dom::element tool = d->root().find_first(L"#tools .sprite[desc=\"价格\"]");
      htmlayout::Document& doc = *tool.document();
      const htmlayout::Rect canvas = panel.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
      const htmlayout::Point from = tool.get_location().center(), to{canvas.left + 150, canvas.top + 110};
      htmlayout::input::MouseDown(doc, from);
      htmlayout::input::MouseMove(doc, {from.x + 6, from.y + 6});
      htmlayout::input::MouseMove(doc, to);
      htmlayout::input::MouseUp(doc, to);
      qvview::Pump();
      htmlayout::input::Click(d->root().find_first(L"#btn_bold"));
      qvview::Pump();
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "BarcodeDesignWindow-dragged.png").wstring()));
      htmlayout::input::Click(d->root().find_first(L"#btn_save"));
      qvview::Pump();
    }, &designerOpened);
    htmlayout::input::Click(t->root().find_first(L"#btn_chg_temp"));
    qvview::Pump();
  }, &listOpened);
  for (const char* path : {"#li_setting", "#li_template_design"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_m_barcode_design")));
  qvview::Pump();
  EXPECT_TRUE(listOpened);
  EXPECT_TRUE(designerOpened);
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"保存成功"}));
  std::string after;
  ForEachServerRow("SELECT Data FROM g_cfg_barcode_template WHERE RecID=21301",
                   [&](const soci::row& r) { return after = db::CellText(r, 0), false; });
  EXPECT_NE(after.find("\"field\":\"Price\""), std::string::npos) << after;
  EXPECT_NE(after.find("\"bold\":true"), std::string::npos) << after;
  ExecuteSql("UPDATE g_cfg_barcode_template SET Data=? WHERE RecID=21301", {before});
  CloseAll();
}

// 订  单 > 物流同步 and 物流推送 as shipping staff open them: both tabs list their demo
// orders within the rules (home-installation rows coloured), and 修改物流 opens framed
// over the sync tab on a double click.
TEST_F(WindowGallery, TheLogisticsSyncAndPushTabsFromTheOrderMenuWithTheLogisticsDialog) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const auto open = [&](const wchar_t* id, const char* name) { return OpenTabWithData(main, id, name); };
  CBaseWindow* syn = open(L"#li_m_trade_syn", "LogisticSynWindow");
  ASSERT_NE(syn, nullptr);
  for (const std::string& b : ViewRules(syn->hwnd(), "LogisticSynWindow in main")) ADD_FAILURE() << b;
  const element home = syn->root().find_first(L"#trade_list > tr[rec_id=\"16636\"]");
  ASSERT_TRUE(home) << "the failed home-installation order";
  EXPECT_TRUE(syn->root().find_first(L"#trade_list > tr[rec_id=\"16632\"]"));
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(syn->hwnd(), (Folder() / "LogisticSynWindow-in-main.png").wstring()));

  bool seen = false;
  PostGuiTask([&] {
    auto* d = reinterpret_cast<CBaseWindow*>(win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!d || GetWindowRegistryName(d) != "LogisticSynDetailWindow") return;
    seen = true;
    WaitForData(d->hwnd(), d->root());
    for (const std::string& b : ViewRules(d->hwnd(), "LogisticSynDetailWindow over the sync tab")) ADD_FAILURE() << b;
    EXPECT_FALSE(GetCtrlText(d, "#edt_postid").empty());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "LogisticSynDetailWindow.png").wstring()));
    win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  });
  EXPECT_TRUE(htmlayout::input::DoubleClick(home.find_first(L"td")));
  qvview::Pump();
  EXPECT_TRUE(seen) << "the logistics dialog over the tab";

  CBaseWindow* push = open(L"#li_m_trade_logistic", "TradeLogisticPush");
  ASSERT_NE(push, nullptr);
  for (const std::string& b : ViewRules(push->hwnd(), "TradeLogisticPush in main")) ADD_FAILURE() << b;
  EXPECT_TRUE(push->root().find_first(L"#trade_list > tr[rec_id=\"16642\"]"));
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(push->hwnd(), (Folder() / "TradeLogisticPush-in-main.png").wstring()));
  CloseAll();
}

// 订  单 > 跨境电商 as a customs clerk opens it: the filings and the consumers in tabs
// on the demo rows (consumer numbers masked), then a filing's binding window from the
// list; each on screen within the rules.
TEST_F(WindowGallery, TheCustomsFilingsAndConsumersFromTheOrderMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto open = [&](const wchar_t* id, const char* name) -> CBaseWindow* {
    for (const wchar_t* path : {L"#li_trade", L"#li_trade_hg", id}) {
      EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(path))) << qv::WideToUtf8(path);
      qvview::Pump();
    }
    CBaseWindow* w = main->ActiveTabWindow();
    EXPECT_TRUE(w && GetWindowRegistryName(w) == name) << name;
    if (w) WaitForData(w->hwnd(), w->root());
    return w && GetWindowRegistryName(w) == name ? w : nullptr;
  };
  std::filesystem::create_directories(Folder());
  CBaseWindow* filings = open(L"#li_m_trade_hg_specmatch", "TradeHgSpecMatchWindow");
  ASSERT_NE(filings, nullptr);
  EXPECT_TRUE(filings->root().find_first(L"#tb_list > tr[rec_id=\"82004\"]"));
  for (const std::string& b : ViewRules(filings->hwnd(), "TradeHgSpecMatchWindow in main")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(filings->hwnd(), (Folder() / "TradeHgSpecMatchWindow-in-main.png").wstring()));

  bool bindShown = false;
  PostGuiTask([&] {
    auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!box || GetWindowRegistryName(box) != "TradeHgSpecBindWindow") return;
    WaitForData(box->hwnd(), box->root());
    bindShown = box->root().find_first(L"[field=ProductID]").get_value().to_string() == L"KJ-82004";
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / "TradeHgSpecBindWindow-from-list.png").wstring()));
    for (const std::string& b : ViewRules(box->hwnd(), "TradeHgSpecBindWindow")) ADD_FAILURE() << b;
    win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  });
  const element row = filings->root().find_first(L"#tb_list > tr[rec_id=\"82004\"]");
  ASSERT_TRUE(row);
  htmlayout::input::Click(row);
  qvview::Pump();
  htmlayout::input::DoubleClick(row);
  qvview::Pump();
  EXPECT_TRUE(bindShown);

  CBaseWindow* consumers = open(L"#li_m_trade_hg_customer", "TradeHgCustomerWindow");
  ASSERT_NE(consumers, nullptr);
  const std::wstring text = consumers->root().find_first(L"#tb_list").text();
  EXPECT_NE(text.find(L"tb_kj_buyer01"), std::wstring::npos);
  EXPECT_EQ(text.find(L"330106199001011234"), std::wstring::npos);
  for (const std::string& b : ViewRules(consumers->hwnd(), "TradeHgCustomerWindow in main")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(consumers->hwnd(), (Folder() / "TradeHgCustomerWindow-in-main.png").wstring()));
  CloseAll();
}

// 订  单 > 现款销售 (F7) as a tab: two scans of a demo barcode make one line of two on
// screen, the form passes the view rules, and a click on 保存 records a completed order.
TEST_F(WindowGallery, TheCounterSaleFromTheOrderMenuScansAndSavesACompletedOrder) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 13200 AND 13202");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  CBaseWindow* sale = OpenOrderMenuTab(main, L"#li_m_cashsales", "TradeCashSalesWindow");
  ASSERT_NE(sale, nullptr);
  const win::HWND h = sale->hwnd();
  WaitForData(h, sale->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(sale->root().find_first(L"#shop"), json::value(1)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(sale->root().find_first(L"#warehouse"), json::value(1)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(sale->root().find_first(L"#account"), json::value(5501)));
  qvview::Pump();
  const element code = sale->root().find_first(L"#barcode");
  const element goods = sale->root().find_first(L"#edt_goodstotal");
  for (int i = 0; i < 2; ++i) {
    code.set_focus();
    htmlayout::input::TypeText(code, L"6913200000012");
    htmlayout::input::Key(*code.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          return InView(h, goods, "e.value") == (i == 0 ? "100.0000" : "200.0000");
        },
        kWait))
        << "the goods total on screen: " << InView(h, goods, "e.value");
  }
  const element list = sale->root().find_first(L"#tradegoods");
  ASSERT_EQ(list.select_all(L":root > tr:not(.header)").size(), 1u);
  htmlayout::input::SetEditValue(sale->root().find_first(L"#edt_cash"), L"200");
  qvview::Pump();
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeCashSalesWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "TradeCashSalesWindow in main")) ADD_FAILURE() << b;

  const std::string last = ServerText("SELECT CAST(IFNULL(MAX(TradeID),0) AS CHAR) FROM g_trade_tradelist");
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  const win::RECT b = ScreenRectOf(h, sale->root().find_first(L"#btn_save"));
  ASSERT_GT(b.right, b.left) << "the save button is in view";
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((b.left + b.right) / 2), std::to_string((b.top + b.bottom) / 2),
                   "click", "1"}));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return !boxes_.boxes.empty();
      },
      kWait));
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"新建订单成功！"});
  EXPECT_EQ(sale->root().find_first(L"#btn_save").text(), L"新建");
  EXPECT_EQ(ServerText("SELECT CONCAT(t.TradeStatus, '|', g.SpecID, '|', CAST(g.SellCount AS SIGNED)) FROM "
                       "g_trade_tradelist t JOIN g_trade_goodslist g ON g.TradeID=t.TradeID WHERE t.TradeID>" + last),
            "11|13200|2");
  for (const char* table : {"g_trade_goodslist", "g_trade_log", "g_trade_tradelist"})
    ExecuteSql(std::string("DELETE FROM ") + table + " WHERE TradeID>" + last);
  ExecuteSql("UPDATE g_stock_spec SET Stock=50 WHERE RecID=13200");
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 13200 AND 13202");
  CloseAll();
}

// 货品管理 > 货品SN码 and 仓储SN码管理 as a new user: the demo codes listed, a code saved
// in the editor, and the return-to-factory dialog run on two ticked codes.
TEST_F(WindowGallery, TheSnCodeListsFromTheGoodsMenuSaveACodeAndReturnTwoToTheFactory) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  const auto active = [] {
    return reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
  };
  const auto look = [&](htmlayout::CCoolWindow* w, const std::string& name) {
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    win::RECT rc{};
    win::GetWindowRect(h, &rc);
    const win::RECT work = win::GetDisplayConfig().workArea;
    if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
      broken.push_back(name + " larger than the work area");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (name + ".png")).wstring()));
    for (std::string& b : ViewRules(h, name)) broken.push_back(std::move(b));
  };
  const auto openTab = [&](const wchar_t* item, const char* name) -> CBaseWindow* {
    htmlayout::input::Click(main->root().find_first(L"#li_goods"));
    qvview::Pump();
    htmlayout::input::Click(main->root().find_first(item));
    qvview::Pump();
    CBaseWindow* tab = main->ActiveTabWindow();
    if (!tab || GetWindowRegistryName(tab) != name) return nullptr;
    WaitForData(tab->hwnd(), tab->root());
    look(tab, std::string(name) + "-in-main");
    return tab;
  };

  CBaseWindow* list = openTab(L"#li_goods #li_m_goodssncode", "GoodsSNCodeWindow");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->root().find_first(L"#goods_list > tr[rec_id='21203']")) << "the demo code is listed";
  boxes_.boxes.clear();
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = active();
    if (!w || GetWindowRegistryName(w) != "GoodsSNCodeNewWindow") return broken.push_back("editor not active");
    look(w, "GoodsSNCodeNewWindow");
    SetCtrlText(w, "#spec_detail [field=SpecID]", L"21202");
    htmlayout::input::TypeText(w->root().find_first(L"#spec_detail [field=SNCode]"), L"QVG-21202-Z");
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(list->root().find_first(L"#btn_new_goods")));
  qvview::Pump();
  WaitForData(list->hwnd(), list->root());
  int saved = 0;
  ForEachServerRow("SELECT COUNT(*) FROM g_goods_sncode s JOIN g_goods_snlog l ON l.SNID=s.SNID WHERE "
                   "s.SNcode='QVG-21202-Z' AND l.LogDetail='手工新建SN码'",
                   [&](const soci::row& r) { return saved = static_cast<int>(db::CellInt(r, 0)), false; });
  EXPECT_EQ(saved, 1);

  CBaseWindow* outer = openTab(L"#li_goods #li_m_goodsoutersncode", "GoodsOuterSnCodeWindow");
  ASSERT_NE(outer, nullptr);
  for (const wchar_t* id : {L"21211", L"21212"}) {
    const element row = outer->root().find_first((std::wstring(L"#goodssncode_list > tr[rec_id='") + id + L"']").c_str());
    ASSERT_TRUE(row) << "demo code " << qv::WideToUtf8(id);
    htmlayout::input::Click(row, htmlayout::CONTROL_KEY_PRESSED);
    qvview::Pump();
  }
  boxes_.answers = {win::IDOK};
  PostGuiTask([&] {
    htmlayout::CCoolWindow* d = active();
    if (!d || GetWindowRegistryName(d) != "GoodsSncodeBackLoseWindow") return broken.push_back("dialog not active");
    look(d, "GoodsSncodeBackLoseWindow");
    if (d->root().select_all(L"#goodssncode_list > tr:not(.header)").size() != 2u) broken.push_back("not two codes");
    htmlayout::input::ChooseOption(d->root().find_first(L"#qvx_warehouse"), json::value(21201));
    htmlayout::input::ChooseOption(d->root().find_first(L"#qvx_type"), json::value(1));
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(d->hwnd()) && d->ModalResult == -1) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  });
  const element ticked = outer->root().find_first(L"#goodssncode_list > tr[rec_id='21211']");
  htmlayout::input::RightClick(ticked);
  htmlayout::input::Click(outer->root().find_first(L"#li_sncode_bl"));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  std::string states;
  ForEachServerRow("SELECT GROUP_CONCAT(CurStatus ORDER BY RecID) FROM g_cfg_sncode WHERE RecID IN (21211, 21212)",
                   [&](const soci::row& r) { return states = db::CellText(r, 0), false; });
  EXPECT_EQ(states, "6,6");

  // The demo rows as they were.
  for (const char* undo : {
           "DELETE FROM g_goods_snlog WHERE SNcode='QVG-21202-Z'",
           "DELETE FROM g_goods_sncode WHERE SNcode='QVG-21202-Z'",
           "DELETE FROM g_stock_stockoutdetail WHERE StockoutID IN (SELECT StockoutID FROM g_stock_stockout WHERE "
           "WarehouseID=21201 AND StockoutID<>21202)",
           "DELETE FROM g_stock_stockout WHERE WarehouseID=21201 AND StockoutID<>21202",
           "DELETE FROM g_cfg_sncode_io WHERE Type=4 AND SnCode IN ('SNW-1A','SNW-1B')",
           "DELETE FROM g_cfg_sncode_log WHERE RecID > 21204 AND SnCode IN ('SNW-1A','SNW-1B')",
           "UPDATE g_cfg_sncode SET CurStatus=1 WHERE RecID IN (21211, 21212)"})
    ExecuteSql(undo);
  CloseAll();
}

// 订  单 > 现款销售 as a clerk at the till: 建单后立即打印小票 ticked, a scanned demo barcode
// saved, the receipt preview within the rules, and 打印 sends the receipt with the
// demo template to the PDF printer.
TEST_F(WindowGallery, TheCounterSalePrintsItsReceiptToThePdfPrinter) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  qvtest::TempDir pdfDir;
  win::PdfFolderPrinterService printers(pdfDir.path().string());
  win::FakePrinterService::Printer pdf;
  pdf.name = L"PDF";
  printers.AddPrinter(pdf);
  printers.SetDefault(L"PDF");
  win::PrinterService* before = win::SetPrinterService(&printers);
  for (const char* key : {"show_printer_dlg", "cashsale_bprintonsubmit", "trade_bSalesBillPreview"}) {
    std::string k = key, v = k == "show_printer_dlg" ? "0" : "1";
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 13200 AND 13202");
  const std::string last = ServerText("SELECT CAST(IFNULL(MAX(TradeID),0) AS CHAR) FROM g_trade_tradelist");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  CBaseWindow* sale = OpenOrderMenuTab(main, L"#li_m_cashsales", "TradeCashSalesWindow");
  ASSERT_NE(sale, nullptr);
  const win::HWND h = sale->hwnd();
  WaitForData(h, sale->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(sale->root().find_first(L"#shop"), json::value(1)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(sale->root().find_first(L"#warehouse"), json::value(1)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(sale->root().find_first(L"#account"), json::value(5501)));
  qvview::Pump();
  EXPECT_TRUE(GetCtrlBool(sale, "[name='bprint_bill_on_submit']")) << "the till keeps its print-on-save choice";
  const element code = sale->root().find_first(L"#barcode");
  const element goods = sale->root().find_first(L"#edt_goodstotal");
  code.set_focus();
  htmlayout::input::TypeText(code, L"6913200000012");
  htmlayout::input::Key(*code.document(), htmlayout::VK_RETURN, 0, L'\r');
  qvview::Pump();
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return InView(h, goods, "e.value") == "100.0000";
      },
      kWait))
      << "the goods total on screen: " << InView(h, goods, "e.value");
  htmlayout::input::SetEditValue(sale->root().find_first(L"#edt_cash"), L"100");
  qvview::Pump();

  std::filesystem::create_directories(Folder());
  std::wstring shownTradeNo;
  qvtest::WhenWindowOpens("PrintSalesBillWindow", [&](htmlayout::CCoolWindow* preview) {
    WaitForData(preview->hwnd(), preview->root());
    shownTradeNo = preview->root().find_first(L"#trade_list [field=TradeNO]").text();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(preview->hwnd(), (Folder() / "PrintSalesBillWindow-sale.png").wstring()));
    for (const std::string& b : ViewRules(preview->hwnd(), "PrintSalesBillWindow after a sale")) ADD_FAILURE() << b;
    htmlayout::input::Click(preview->root().find_first(L"#btn_print"));
    if (win::IsWindow(preview->hwnd()) && preview->ModalResult == -1)
      win::PostMessageW(preview->hwnd(), win::WM_CLOSE, 0, 0);
  });
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  const win::RECT b = ScreenRectOf(h, sale->root().find_first(L"#btn_save"));
  ASSERT_GT(b.right, b.left) << "the save button is in view";
  // The pointer may still rest where an earlier case left it, over this very button:
  // a synchronous move there would wait for motion that never comes.
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(b.left + 1), std::to_string(b.top + 1)}));
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((b.left + b.right) / 2), std::to_string((b.top + b.bottom) / 2),
                   "click", "1"}));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return !boxes_.boxes.empty();
      },
      kWait));
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"新建订单成功！"}) << "no 小票打印失败 after the sale";
  const std::string tradeNo = ServerText("SELECT TradeNO FROM g_trade_tradelist WHERE TradeID>" + last);
  ASSERT_FALSE(tradeNo.empty()) << "the sale was recorded";
  EXPECT_EQ(qv::WideToUtf8(shownTradeNo), tradeNo);
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_EQ(printers.Jobs()[0].docName, L"小票-" + qv::Utf8ToWide(tradeNo));
  const std::string text =
      printtest::Shell("pdftotext " + printtest::Quote(printers.PathOf(printers.Jobs()[0].id)) + " -");
  for (const std::string& part : {tradeNo, std::string("应收合计"), std::string("小计")})
    EXPECT_NE(text.find(part), std::string::npos) << part << " on the receipt: " << text;
  EXPECT_EQ(ServerText("SELECT GROUP_CONCAT(LogDetail) FROM g_trade_log WHERE TradeID>" + last + " AND LogDetail='打印小票'"),
            "打印小票");

  CloseAll();
  win::SetPrinterService(before);
  for (const char* table : {"g_trade_goodslist", "g_trade_log", "g_trade_tradelist"})
    ExecuteSql(std::string("DELETE FROM ") + table + " WHERE TradeID>" + last);
  ExecuteSql("UPDATE g_stock_spec SET Stock=50 WHERE RecID=13200");
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 13200 AND 13202");
  for (const char* key : {"show_printer_dlg", "cashsale_bprintonsubmit", "trade_bSalesBillPreview"}) {
    std::string k = key;
    LocalConfigSession() << "delete from config where key=?", soci::use(k);
  }
}

// 订单 > 称重发货 and 快速验货发货 as a packer uses them, typing on the screen: the weigh
// desk takes demo order 13102 by its waybill number and a typed weight and sends it; the
// quick desk ships demo order 13100 by one scan of its waybill number. Both with sending on.
TEST_F(WindowGallery, TheWeighDeskSendsATypedWeightAndTheQuickDeskShipsByOneScan) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  const auto one = [](const std::string& sql) {
    std::string v;
    ForEachServerRow(sql, [&](const soci::row& r) { return v = db::CellText(r, 0), false; });
    return v;
  };
  const auto setting = [](const char* key, const char* value) {
    ExecuteSql(std::string("DELETE FROM g_cfg_sys WHERE CfgKey='") + key + "'");
    if (value) ExecuteSql(std::string("INSERT INTO g_cfg_sys(CfgKey, CfgValue) VALUES('") + key + "', '" + value + "')");
  };
  const std::string before = one("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='trade_bOpenSendGoods'");
  setting("trade_bOpenSendGoods", "1");
  const std::string lastLog = one("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        GtkWindow* gw = qvdisplay::gtk::WindowOf(main->hwnd());
        return gw && gtk_window_is_active(gw);
      },
      kWait))
      << "the window manager gave the main window no keyboard";
  const auto openTab = [&](const wchar_t* id, const char* name) -> CBaseWindow* {
    const element item = main->root().find_first(id);
    EXPECT_TRUE(item) << name;
    if (!item || !main->OpenMenuItem(item)) return nullptr;
    const bool open = qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          CBaseWindow* t = main->ActiveTabWindow();
          return t && GetWindowRegistryName(t) == name;
        },
        kWait);
    if (!open) return nullptr;
    CBaseWindow* t = main->ActiveTabWindow();
    WaitForData(t->hwnd(), t->root());
    return t;
  };
  // Clicked with the pointer, emptied and typed into with the keyboard, then Enter.
  const auto typeInto = [&](CBaseWindow* w, const wchar_t* selector, const std::string& text) {
    const element field = w->root().find_first(selector);
    if (!field) return false;
    const win::RECT r = ScreenRectOf(w->hwnd(), field);
    return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
                "click", "1"}) &&
           qvdisplay::RunUntil([&] { return field.document()->focus() == field; }, kWait) &&
           Xdo({"key", "ctrl+a", "BackSpace"}) && Xdo({"type", "--delay", "40", text}) && Xdo({"key", "Return"});
  };
  const auto result = [](CBaseWindow* w) { return GetCtrlText(w, "#txt_tradeerror", L""); };

  CBaseWindow* weigh = openTab(L"#li_m_tradesend", "TradeSendWindow");
  ASSERT_NE(weigh, nullptr);
  nlohmann::json stats;
  for (const std::string& b : ViewRules(weigh->hwnd(), "TradeSendWindow in main", &stats)) ADD_FAILURE() << b;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(weigh->hwnd(), (Folder() / "TradeSendWindow-in-main.png").wstring()));
  boxes_.boxes.clear();
  ASSERT_TRUE(typeInto(weigh, L"#edt_tradeno", "YT1310000003"));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlText(weigh, "[field=TradeNO]", L"") == L"QVCZ13102"; }, kWait))
      << qv::WideToUtf8(result(weigh));
  ASSERT_TRUE(typeInto(weigh, L"[field=Weight]", "1.2"));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return result(weigh) == L"发货成功"; }, kWait)) << qv::WideToUtf8(result(weigh));
  EXPECT_EQ(one("SELECT CONCAT(TradeStatus, ':', bStockout, ':', bWeight, ':', Weight) FROM g_trade_tradelist WHERE "
                "TradeID=13102"),
            "8:1:1:1.2000");
  EXPECT_EQ(one("SELECT COUNT(1) FROM g_trade_log WHERE TradeID=13102 AND LogDetail='打包称重' AND RecID>" + lastLog),
            "1");

  CBaseWindow* fast = openTab(L"#li_m_tradefast", "TradeFastWindow");
  ASSERT_NE(fast, nullptr);
  for (const std::string& b : ViewRules(fast->hwnd(), "TradeFastWindow in main", &stats)) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(fast->hwnd(), (Folder() / "TradeFastWindow-in-main.png").wstring()));
  ASSERT_TRUE(typeInto(fast, L"#edt_tradeno", "YT1310000001"));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return result(fast) == L"快速验货成功 YT1310000001"; }, kWait))
      << qv::WideToUtf8(result(fast));
  EXPECT_EQ(one("SELECT CONCAT(TradeStatus, ':', bStockout, ':', bSnd) FROM g_trade_tradelist WHERE TradeID=13100"),
            "8:1:1");
  EXPECT_EQ(one("SELECT COUNT(1) FROM g_trade_log WHERE TradeID=13100 AND LogDetail='快速验货' AND RecID>" + lastLog),
            "1");
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{});
  CloseAll();

  // The demo orders, their stock and the setting as they were.
  for (const char* id : {"13100", "13102"}) {
    const std::string t = id;
    ExecuteSql("UPDATE g_stock_spec ss JOIN (SELECT sd.SpecID, sd.GoodsCount FROM g_stock_stockoutdetail sd JOIN "
               "g_stock_stockout so ON so.StockoutID=sd.StockoutID WHERE so.BillID=" + t +
               " AND so.OperationType=1) d ON d.SpecID=ss.SpecID SET ss.Stock=ss.Stock+d.GoodsCount WHERE "
               "ss.WarehouseID=1");
    ExecuteSql("DELETE sd FROM g_stock_stockoutdetail sd JOIN g_stock_stockout so ON so.StockoutID=sd.StockoutID "
               "WHERE so.BillID=" + t);
    ExecuteSql("DELETE FROM g_stock_stockout WHERE BillID=" + t);
    ExecuteSql("DELETE FROM g_trade_log WHERE TradeID=" + t + " AND RecID>" + lastLog);
    ExecuteSql("UPDATE g_trade_tradelist SET bStockout=0, PickerID=0, WatcherID=0, WatchTime=NULL, TradeStatus=5, "
               "bSnd=0, SndTime=NULL, SndOperatorID=0 WHERE TradeID=" + t);
  }
  ExecuteSql("UPDATE g_trade_tradelist SET bWeight=0, Weight=0, WeightTime=NULL, PostCost=0, PackageID=0, "
             "PackageCost=0, PackagerID=0, PackagerName='' WHERE TradeID=13102");
  setting("trade_bOpenSendGoods", before.empty() ? nullptr : before.c_str());
}

// 订单 > 委外订单 > 筛选 as a clerk uses it: the panel with its times and four drop-downs
// within the rules, a pay-time span and 筛选 clicked with the pointer list the demo orders
// paid in it; then 80001 and 80002 ticked and moved with 仓库 > 委外演示FBP乙仓: 80001 moves,
// 80002 (checked out by another user) is reported.
TEST_F(WindowGallery, TheOutsourcedOrderFilterNarrowsByPayTimeAndTheWarehouseMenuMovesAnOrder) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  int reports = 0;
  qvtest::StandInWindows standIns;
  standIns.Register("ErrorListWindow", 1, [&](const qvtest::StandInRun&, void*) { ++reports; });
  const auto one = [](const std::string& sql) {
    std::string v;
    ForEachServerRow(sql, [&](const soci::row& r) { return v = db::CellText(r, 0), false; });
    return v;
  };
  const std::string lastLog = one("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_m_trade_outsend");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "TradeOutSendWindow";
      },
      kWait));
  CBaseWindow* desk = main->ActiveTabWindow();
  const win::HWND h = desk->hwnd();
  WaitForData(h, desk->root());
  const auto clickAt = [&](const element& e) {
    const win::RECT r = ScreenRectOf(h, e);
    return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
                "click", "1"});
  };
  const element list = desk->root().find_first(L"#trade_list");
  const auto shown = [&] {
    std::vector<int> ids;
    for (const element& row : list.select_all(L":root > tr[rec_id]")) {
      const int id = row.get_attribute_int(L"rec_id", 0);
      if (id >= 80001 && id <= 80010) ids.push_back(id);
    }
    return ids;
  };
  ASSERT_TRUE(clickAt(desk->root().find_first(L"div[panel=trade_sort]")));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return desk->root().find_first(L"#btn_sort").is_visible(); }, kWait));
  WaitForData(h, desk->root());
  nlohmann::json stats;
  for (const std::string& b : ViewRules(h, "TradeOutSendWindow filter panel", &stats)) ADD_FAILURE() << b;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeOutSendWindow-filter.png").wstring()));
  desk->root().find_first(L"#pay_begin_dt").set_value(json::value(L"2026-11-10 00:00:00"));
  desk->root().find_first(L"#pay_end_dt").set_value(json::value(L"2026-11-21 00:00:00"));
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#btn_sort")));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        WaitForData(h, desk->root());
        return shown() == std::vector<int>{80008, 80007, 80006, 80005, 80004};
      },
      kWait));

  ASSERT_TRUE(clickAt(desk->root().find_first(L"#btn_reset")));
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#btn_sort")));
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        WaitForData(h, desk->root());
        return shown().size() == 10u;
      },
      kWait));
  for (const element& row : list.select_all(L":root > tr[rec_id]")) row.set_state(0, htmlayout::STATE_CHECKED);
  for (int id : {80001, 80002})
    list.find_first(L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").set_state(htmlayout::STATE_CHECKED);
  const element menu = desk->root().find_first(L"#trade_ctx_menu");
  menu.show_popup(list.find_first(L":root > tr[rec_id=\"80001\"]"));
  const element sub = desk->root().find_first(L"#mnu_modify_warehouse_batch");
  if (!sub.is_visible()) sub.show_popup(sub.parent());
  qvview::Pump();
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES};
  EXPECT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#mnu_modify_warehouse_batch > li[value=\"80002\"]")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"确定要对选中的 2 个订单修改仓库?"});
  EXPECT_EQ(reports, 1);  // 80002 is checked out by another user
  EXPECT_EQ(one("SELECT CONCAT(WarehouseID, '/', (SELECT WarehouseID FROM g_trade_tradelist WHERE TradeID=80002)) "
                "FROM g_trade_tradelist WHERE TradeID=80001"),
            "80002/80001");
  EXPECT_EQ(GetElemText(list.find_first(L":root > tr[rec_id=\"80001\"]"), "[field=WarehouseID]"), L"委外演示FBP乙仓");
  ExecuteSql("UPDATE g_trade_tradelist SET WarehouseID=80001 WHERE TradeID=80001");
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID BETWEEN 80001 AND 80010 AND RecID>" + lastLog);
  CloseAll();
}

// 订  单 > 跨境电商 > 跨境订单管理 as a customs clerk opens it: the demo customs orders in a
// tab with their states, a clicked order's goods with their filings below, on screen
// within the rules.
TEST_F(WindowGallery, TheCustomsOrdersFromTheOrderMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  for (const wchar_t* path : {L"#li_trade", L"#li_trade_hg", L"#li_m_trade_hg_order"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(path))) << qv::WideToUtf8(path);
    qvview::Pump();
  }
  CBaseWindow* orders = main->ActiveTabWindow();
  ASSERT_TRUE(orders && GetWindowRegistryName(orders) == "TradeHgOrderWindow");
  WaitForData(orders->hwnd(), orders->root());
  const element row = orders->root().find_first(L"#trade_list > tr[rec_id=\"83010\"]");
  ASSERT_TRUE(row);
  EXPECT_EQ(GetElemText(row, "[field=OuterTradeStatus]"), L"海关验证失败");
  htmlayout::input::Click(row.child(1));
  qvview::Pump();
  WaitForData(orders->hwnd(), orders->root());
  EXPECT_TRUE(orders->root().find_first(L"#tradegoods_list > tr:not(.header)"));
  std::filesystem::create_directories(Folder());
  for (const std::string& b : ViewRules(orders->hwnd(), "TradeHgOrderWindow in main")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(orders->hwnd(), (Folder() / "TradeHgOrderWindow-in-main.png").wstring()));
  CloseAll();
}

#include <fstream>

#include "platform/win/sound.h"
#include "services/shipping_desk/desk_sounds.h"

// 订  单 > 期货订单 > 期货订单验货 opens the futures desk as a tab that passes the view
// rules with a loaded order; scanning the order's one code verifies it on the server
// with the desk's sounds (three wave files told apart by their last byte).
TEST_F(WindowGallery, TheFuturesVerificationDeskVerifiesADemoOrderByItsCode) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  qvtest::TempDir wav;
  for (const auto& [name, mark] : {std::pair{"success.wav", 'S'}, {"normal.wav", 'N'}, {"fail.wav", 'F'}})
    std::ofstream(wav / name, std::ios::binary) << std::string("RIFF\x05\0\0\0WAVE", 12) + mark;
  ShippingDesk::SetDeskSoundFolderForTest(qv::Utf8ToWide(wav.path().string()));
  win::RecordingSoundService sounds;
  win::SoundService* previousSounds = win::SetSoundService(&sounds);
  auto lastSound = [&] { return sounds.played.empty() ? '-' : static_cast<char>(sounds.played.back().bytes.back()); };
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_m_trade_qh_order_confirm");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "TradeQhOrderConfirmWindow";
      },
      kWait));
  CBaseWindow* desk = main->ActiveTabWindow();
  const win::HWND h = desk->hwnd();
  WaitForData(h, desk->root());
  auto enter = [&](const wchar_t* field, const wchar_t* text) {
    ASSERT_TRUE(htmlayout::input::SetEditValue(desk->root().find_first(field), text));
    htmlayout::input::Key(*desk->root().document(), htmlayout::VK_RETURN);
    qvview::Pump();
  };
  enter(L"#edt_tradeno", L"QH75002");
  EXPECT_EQ(GetCtrlText(desk, "#txt_tradeid", L""), L"75002");
  EXPECT_EQ(lastSound(), 'N');
  for (const std::string& b : ViewRules(h, "TradeQhOrderConfirmWindow in main")) ADD_FAILURE() << b;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeQhOrderConfirmWindow-in-main.png").wstring()));
  enter(L"#edt_tradeno", L"QH75000");
  enter(L"#edt_scanno", L"QH75000-01");
  EXPECT_EQ(GetCtrlText(desk, "#txt_goodserror", L""), L"验货完毕");
  EXPECT_EQ(lastSound(), 'S');
  std::string state;
  ForEachServerRow("SELECT CONCAT(t.OuterTradeStatus, '/', u.Status) FROM g_trade_tradelist t JOIN g_goods_ucode u ON "
                   "u.TradeID=t.TradeID WHERE t.TradeID=75000",
                   [&](const soci::row& r) { return state = db::CellText(r, 0), false; });
  EXPECT_EQ(state, "2/3");
  for (const char* undo : {"UPDATE g_trade_tradelist SET OuterTradeStatus=0 WHERE TradeID=75000",
                           "UPDATE g_goods_ucode SET Status=2 WHERE TradeID=75000",
                           "UPDATE g_trade_goodslist SET bscan='' WHERE TradeID IN (75000, 75002)",
                           "DELETE FROM g_trade_log WHERE TradeID IN (75000, 75002)"})
    ExecuteSql(undo);
  CloseAll();
  win::SetSoundService(previousSounds);
  ShippingDesk::SetDeskSoundFolderForTest(L"");
}

TEST_F(WindowGallery, TheLabelWindowsFromTheGoodsMenuWithTheirDialogs) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  const auto active = [] {
    return reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
  };
  const auto look = [&](htmlayout::CCoolWindow* w, const std::string& name) {
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    win::RECT rc{};
    win::GetWindowRect(h, &rc);
    const win::RECT work = win::GetDisplayConfig().workArea;
    if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
      broken.push_back(name + " larger than the work area");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (name + ".png")).wstring()));
    for (std::string& b : ViewRules(h, name)) broken.push_back(std::move(b));
  };
  const auto openTab = [&](const wchar_t* item, const char* name) -> CBaseWindow* {
    htmlayout::input::Click(main->root().find_first(L"#li_goods"));
    qvview::Pump();
    htmlayout::input::Click(main->root().find_first(item));
    qvview::Pump();
    CBaseWindow* tab = main->ActiveTabWindow();
    if (!tab || GetWindowRegistryName(tab) != name) return nullptr;
    WaitForData(tab->hwnd(), tab->root());
    look(tab, std::string(name) + "-in-main");
    return tab;
  };
  const auto inDialog = [&](const std::string& name, std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([&, name, act] {
      htmlayout::CCoolWindow* d = active();
      if (!d || GetWindowRegistryName(d) != name) return broken.push_back(name + " not active");
      look(d, name);
      act(d);
      if (win::IsWindow(d->hwnd()) && d->ModalResult == -1) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
    });
  };

  CBaseWindow* sn = openTab(L"#li_goods #li_m_goodssncodeprint", "SNcodePrintWindow");
  ASSERT_NE(sn, nullptr);
  inDialog("SNcodePrintFindWindow", [&](htmlayout::CCoolWindow* d) {
    if (!d->root().find_first(L"#order_list > tr[rec_id='21401']")) broken.push_back("demo code 21401 not found");
    htmlayout::input::Click(d->root().find_first(L"#order_list > tr[rec_id='21401']"));
    qvview::Pump();
    htmlayout::input::DoubleClick(d->root().find_first(L"#order_list > tr[rec_id='21401']"));
    qvview::Pump();
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
  });
  ASSERT_TRUE(htmlayout::input::Click(sn->root().find_first(L"#btn_add_spec")));
  qvview::Pump();
  EXPECT_TRUE(sn->root().find_first(L"#goods_list > tr[rec_id='21401']")) << "the picked code is listed";
  look(sn, "SNcodePrintWindow-with-a-code");

  CBaseWindow* barcodes = openTab(L"#li_goods #li_m_barcode_print", "BarcodePrintWindow");
  ASSERT_NE(barcodes, nullptr);
  inDialog("BarcodePrintFromOrderWindow", [&](htmlayout::CCoolWindow* d) {
    htmlayout::input::TypeText(d->root().find_first(L"#edt_keyword"), L"QVCG21401");
    htmlayout::input::Click(d->root().find_first(L"#btn_search"));
    qvview::Pump();
    WaitForData(d->hwnd(), d->root());
    htmlayout::input::Click(d->root().find_first(L"#order_list > tr[rec_id='21401']"));
    qvview::Pump();
    WaitForData(d->hwnd(), d->root());
    look(d, "BarcodePrintFromOrderWindow-with-lines");
    htmlayout::input::Click(d->root().find_first(L".btn_save"));
    qvview::Pump();
  });
  htmlayout::input::Click(barcodes->root().find_first(L"#btn_from_order"));
  qvview::Pump();
  htmlayout::input::Click(barcodes->root().find_first(L"[fromorder='1']"));
  qvview::Pump();
  EXPECT_EQ(barcodes->root().select_all(L"#goods_list > tr:not(.header)").size(), 3u) << "three barcode rows";
  look(barcodes, "BarcodePrintWindow-with-lines");
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

#include "services/label_engine/glabels_engine.h"

// A new user's first SN label on the real label backend: the demo label folder's format
// is offered, a code picked in the search dialog prints through glabels on the PDF
// printer, and the code is marked printed with its log row.
TEST_F(WindowGallery, AnSnLabelPrintsThroughGlabelsAndMarksItsCode) {
  if (access("/usr/bin/glabels-3-batch", X_OK) != 0) GTEST_SKIP() << "glabels-3-batch is not installed";
  ASSERT_TRUE(RegisterCoolPanelClass());
  const std::string folder = (qvtest::DataDir() / ".." / ".." / "server" / "demo-labels").string();
  {
    std::string k = kLabelFolderKey, v = folder;
    LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);
  }
  qvtest::TempDir pdfs;
  win::PdfFolderPrinterService printers(pdfs.path().string());
  printers.AddPrinter({L"PDF"});
  win::PrinterService* previousPrinters = win::SetPrinterService(&printers);
  LabelEngineConnector previousLabels = SetLabelEngineConnector(GlabelsConnector());
  const auto undo = [] {
    ExecuteSql("DELETE FROM g_goods_snlog WHERE SNID=21405");
    ExecuteSql("UPDATE g_goods_sncode SET bPrint=0 WHERE SNID=21405");
  };
  undo();

  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  htmlayout::input::Click(main->root().find_first(L"#li_goods"));
  qvview::Pump();
  htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_goodssncodeprint"));
  qvview::Pump();
  CBaseWindow* sn = main->ActiveTabWindow();
  ASSERT_TRUE(sn && GetWindowRegistryName(sn) == "SNcodePrintWindow");
  WaitForData(sn->hwnd(), sn->root());
  const std::vector<element> formats = sn->root().select_all(L"#print_template option");
  ASSERT_FALSE(formats.empty()) << "the demo label folder is not listed";
  EXPECT_EQ(formats[0].text(), L"货品标签");
  EXPECT_EQ(GetCtrlText(sn, "#printer_list"), L"PDF");

  std::vector<std::string> broken;
  PostGuiTask([&] {
    auto* d = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!d || GetWindowRegistryName(d) != "SNcodePrintFindWindow") return broken.push_back("the search dialog is not active");
    WaitForData(d->hwnd(), d->root());
    const element row = d->root().find_first(L"#order_list > tr[rec_id='21405']");
    if (!row) broken.push_back("demo code 21405 not found");
    htmlayout::input::Click(row);
    qvview::Pump();
    htmlayout::input::DoubleClick(row);
    qvview::Pump();
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(d->hwnd()) && d->ModalResult == -1) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(sn->root().find_first(L"#btn_add_spec")));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  ASSERT_TRUE(sn->root().find_first(L"#goods_list > tr[rec_id='21405']"));

  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(sn->root().find_first(L"#btn_print")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确定打印SN码？", L"处理完成！"}));
  EXPECT_EQ(printers.Jobs().size(), 1u);
  std::string state;
  ForEachServerRow("SELECT CONCAT(s.bPrint, ':', COUNT(l.SNID)) FROM g_goods_sncode s LEFT JOIN g_goods_snlog l "
                   "ON l.SNID=s.SNID AND l.LogDetail='打印SN码' WHERE s.SNID=21405 GROUP BY s.bPrint",
                   [&](const soci::row& r) { return state = db::CellText(r, 0), false; });
  EXPECT_EQ(state, "1:1") << "printed, with one log row";

  undo();
  LocalConfigSession() << "delete from config where key='label_format_folder'";
  SetLabelEngineConnector(std::move(previousLabels));
  win::SetPrinterService(previousPrinters);
  CloseAll();
}

// A new user's first barcode labels on the real label backend: the demo label folder's
// format is offered, a purchase order's lines fill the list, one count applied to all and
// one line emptied, and each remaining line prints as one job of that many copies through
// glabels on the PDF printer, which is kept for the next time.
TEST_F(WindowGallery, BarcodeLabelsPrintThroughGlabelsAsRunsOfCopies) {
  if (access("/usr/bin/glabels-3-batch", X_OK) != 0) GTEST_SKIP() << "glabels-3-batch is not installed";
  ASSERT_TRUE(RegisterCoolPanelClass());
  const std::string folder = (qvtest::DataDir() / ".." / ".." / "server" / "demo-labels").string();
  {
    std::string k = kLabelFolderKey, v = folder;
    LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);
    LocalConfigSession() << "delete from config where key='goods_BarcodePrinter'";
  }
  qvtest::TempDir pdfs;
  win::PdfFolderPrinterService printers(pdfs.path().string());
  printers.AddPrinter({L"办公打印机"});
  printers.AddPrinter({L"PDF"});
  win::PrinterService* previousPrinters = win::SetPrinterService(&printers);
  LabelEngineConnector previousLabels = SetLabelEngineConnector(GlabelsConnector());

  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  htmlayout::input::Click(main->root().find_first(L"#li_goods"));
  qvview::Pump();
  htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_barcode_print"));
  qvview::Pump();
  CBaseWindow* barcodes = main->ActiveTabWindow();
  ASSERT_TRUE(barcodes && GetWindowRegistryName(barcodes) == "BarcodePrintWindow");
  WaitForData(barcodes->hwnd(), barcodes->root());
  const std::vector<element> formats = barcodes->root().select_all(L"#print_template option");
  ASSERT_FALSE(formats.empty()) << "the demo label folder is not listed";
  EXPECT_EQ(formats[0].text(), L"货品标签");
  ASSERT_TRUE(htmlayout::input::ChooseOption(barcodes->root().find_first(L"#printer_list"), json::value(L"PDF")));
  qvview::Pump();
  ASSERT_EQ(GetCtrlText(barcodes, "#printer_list"), L"PDF");

  std::vector<std::string> broken;
  PostGuiTask([&] {
    auto* d = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!d || GetWindowRegistryName(d) != "BarcodePrintFromOrderWindow")
      return broken.push_back("the documents dialog is not active");
    WaitForData(d->hwnd(), d->root());
    htmlayout::input::TypeText(d->root().find_first(L"#edt_keyword"), L"QVCG21401");
    htmlayout::input::Click(d->root().find_first(L"#btn_search"));
    qvview::Pump();
    WaitForData(d->hwnd(), d->root());
    htmlayout::input::Click(d->root().find_first(L"#order_list > tr[rec_id='21401']"));
    qvview::Pump();
    WaitForData(d->hwnd(), d->root());
    htmlayout::input::Click(d->root().find_first(L".btn_save"));
    qvview::Pump();
    if (win::IsWindow(d->hwnd()) && d->ModalResult == -1) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  });
  htmlayout::input::Click(barcodes->root().find_first(L"#btn_from_order"));
  qvview::Pump();
  htmlayout::input::Click(barcodes->root().find_first(L"[fromorder='1']"));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  const std::vector<element> lines = barcodes->root().select_all(L"#goods_list > tr:not(.header)");
  ASSERT_EQ(lines.size(), 3u) << "the order's three barcode rows";

  htmlayout::input::TypeText(barcodes->root().find_first(L"#print_num"), L"3");
  ASSERT_TRUE(htmlayout::input::Click(barcodes->root().find_first(L"#btn_apply")));
  qvview::Pump();
  lines[2].find_first(L"[field='PrintCount']").set_value(json::value(L""));
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES};
  ASSERT_TRUE(htmlayout::input::Click(barcodes->root().find_first(L"#btn_print")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确定打印条码？"}));
  ASSERT_EQ(printers.Jobs().size(), 2u) << "one job per line with a count";
  for (const auto& job : printers.Jobs()) {
    EXPECT_EQ(job.printer, L"PDF");
    EXPECT_EQ(job.settings.copies, 3);
    EXPECT_TRUE(job.ended);
    EXPECT_GT(std::filesystem::file_size(pdfs.path() / ("job-" + std::to_string(job.id) + ".pdf")), 0u);
  }
  std::string saved;
  soci::indicator ind = soci::i_null;
  LocalConfigSession() << "select value from config where key='goods_BarcodePrinter'", soci::into(saved, ind);
  EXPECT_EQ(saved, "PDF") << "the printer is kept after the run";

  LocalConfigSession() << "delete from config where key in ('label_format_folder','goods_BarcodePrinter')";
  SetLabelEngineConnector(std::move(previousLabels));
  win::SetPrinterService(previousPrinters);
  CloseAll();
}

// 订  单 > 订单抓取 and 库 存 > 平台货品管理's download result as a merchant uses them: the
// authorised demo shops listed, a download by order number logged, then the result
// of shop 73001 with its counts, its unmatched goods at hand; each on screen within the rules.
TEST_F(WindowGallery, TheOrderDownloadTabAndTheGoodsDownloadResultFromTheirMenus) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const auto open = [&](const wchar_t* id, const char* name) { return OpenTabWithData(main, id, name); };
  std::filesystem::create_directories(Folder());
  int logFrom = 0;
  ForEachServerRow("SELECT IFNULL(MAX(LogID), 0) FROM g_api_tradedown_log",
                   [&](const soci::row& r) { return logFrom = static_cast<int>(db::CellInt(r, 0)), false; });

  CBaseWindow* down = open(L"#li_m_li_newtrade_down", "ApiTradeDownWindow");
  ASSERT_NE(down, nullptr);
  element shop;
  down->root().select(L"#shop_list > tr", [&](const element& row) {
    const element c = row.find_first(L"td[field=ShopID]");
    if (c && c.text() == L"73001") shop = row;
    return bool(shop);
  });
  ASSERT_TRUE(shop) << "demo shop 73001 listed";
  for (const std::string& b : ViewRules(down->hwnd(), "ApiTradeDownWindow in main")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(down->hwnd(), (Folder() / "ApiTradeDownWindow-in-main.png").wstring()));
  htmlayout::input::Click(shop);
  qvview::Pump();
  htmlayout::input::TypeText(down->root().find_first(L"#edt_tradeno"), L"TB73001-GALLERY");
  htmlayout::input::Click(down->root().find_first(L"#btn_download"));
  qvview::Pump();
  EXPECT_NE(down->root().find_first(L"#trade_log").text().find(L"下载任务已提交"), std::wstring::npos);
  int logged = 0;
  ForEachServerRow("SELECT COUNT(*) FROM g_api_tradedown_log WHERE TradeNO='TB73001-GALLERY' AND ShopID=73001",
                   [&](const soci::row& r) { return logged = static_cast<int>(db::CellInt(r, 0)), false; });
  EXPECT_EQ(logged, 1);
  ExecuteSql("DELETE FROM g_api_tradedown_log WHERE LogID > " + std::to_string(logFrom));

  CBaseWindow* goods = open(L"#li_m_platform_goods_search", "ApiGoodsMatchSearchWindow");
  ASSERT_NE(goods, nullptr);
  ASSERT_TRUE(htmlayout::input::ChooseOption(goods->root().find_first(L"#sel_shoplist_down"), json::value(73001)));
  qvview::Pump();
  std::vector<std::string> broken;
  std::wstring counts;
  bool unmatchedSeen = false;
  PostGuiTask([&] {
    auto* d = reinterpret_cast<CBaseWindow*>(win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!d || GetWindowRegistryName(d) != "ApiDownloadResultWindow") return broken.push_back("result not active");
    WaitForData(d->hwnd(), d->root());
    for (const char* id : {"#t_download_all", "#t_download_succ", "#t_download_fail"}) counts += GetCtrlText(d, id) + L"/";
    for (std::string& b : ViewRules(d->hwnd(), "ApiDownloadResultWindow")) broken.push_back(std::move(b));
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "ApiDownloadResultWindow-73001.png").wstring()));
    unmatchedSeen = !d->root().find_first(L"#btn_goto_import").get_attribute(L"disabled");
    win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  });
  htmlayout::input::Click(goods->root().find_first(L"#btn_show_result"));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(counts, L"10/8/2/");
  EXPECT_TRUE(unmatchedSeen);
  CloseAll();
}

#include "services/pictures/goods_pictures.h"
#include "services/print_component/printer_manager.h"
#include "support/http_test_server.h"
#include "support/ws_test_peer.h"

// 菜鸟打印 from the print centre for three demo orders of the Cainiao e-waybill
// company, with a stand-in print component on its port: the component print window
// lists them with the company's template, its preview shows the picture the component
// answers, and 直接打印 marks them printed with the component's task id.
TEST_F(WindowGallery, TheComponentPrintWindowFromThePrintCentreListsTheTickedOrders) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  qvtest::HttpTestServer pictures;
  // a waybill-sized picture, 760 pixels wide, as the component renders one
  pictures.Serve("bill.png",
                 qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/images/express/qv_demo_waybill.png"));
  const std::string picture = pictures.Url("/file/bill.png");
  qvtest::WsTestPeer component;
  component.SetScript([picture](const std::string& frame) {
    const json::value task = json::value::parse_json(frame);
    json::value r = json::value::make_map();
    r.set_item("requestID", task.get_item("requestID"));
    r.set_item("taskID", task.get_item("task").get_item("taskID"));
    r.set_item("status", json::value("success"));
    json::value images = json::value::make_array();
    images.append(json::value(picture));
    r.set_item("previewImage", images);
    return std::vector<std::string>{r.to_utf8(json::CVT_JSON_LITERAL)};
  });
  // The preview shows a web picture from the picture folder's download cache: the case
  // gets a folder of its own, and the next cases the default one again.
  qvtest::TempDir pictureFolder;
  struct DefaultPictureFolder {
    ~DefaultPictureFolder() {
      LocalConfigSession() << "delete from config where key='setting_goodspic_directory'";
      InitGoodsPictureFolder();
    }
  } restorePictureFolder;
  const std::string pictureDir = pictureFolder.path().string();
  LocalConfigSession() << "insert or replace into config(key, value) values('setting_goodspic_directory', ?)",
      soci::use(pictureDir);
  InitPictureSupport();
  InitGoodsPictureFolder();
  ASSERT_EQ(qv::WideToUtf8(GetGoodsPictureFolder()), pictureDir + "/");
  PrinterManager::ResetForTest();
  PrinterManager::SetPortOverride(PrintComponent::kCainiaoUrl, component.port());
  win::FakePrinterService printers;
  printers.AddPrinter({L"演示热敏打印机"});
  win::PrinterService* previousPrinters = win::SetPrinterService(&printers);
  std::string lastLog;
  ForEachServerRow("SELECT CAST(IFNULL(MAX(RecID), 0) AS CHAR) FROM g_trade_log",
                   [&](const soci::row& r) { return lastLog = db::CellText(r, 0), false; });
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade #li_m_tradeprint")));
  qvview::Pump();
  CBaseWindow* centre = main->ActiveTabWindow();
  ASSERT_NE(centre, nullptr);
  ASSERT_EQ(GetWindowRegistryName(centre), "TradePrintWindow");
  WaitForData(centre->hwnd(), centre->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(centre->root().find_first(L"#sel_search_type"), json::value(4)));
  const element keyword = centre->root().find_first(L"#t_search_keyword");
  ASSERT_TRUE(keyword);
  keyword.set_focus();
  htmlayout::input::TypeText(keyword, L"组件路1225");
  ASSERT_TRUE(htmlayout::input::Click(centre->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(centre->hwnd(), centre->root());
  for (const wchar_t* id : {L"12251", L"12252", L"12253"}) {
    const element row = centre->root().find_first(std::wstring(L"#trade_list > tr[rec_id='") + id + L"']");
    ASSERT_TRUE(row) << qv::WideToUtf8(id);
    const unsigned keys = std::wstring(id) == L"12251" ? 0 : htmlayout::CONTROL_KEY_PRESSED;
    ASSERT_TRUE(htmlayout::input::Click(row, keys)) << qv::WideToUtf8(id);
    qvview::Pump();
  }
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(centre->root().find_first(L"#btn_cn_print_express")));
  qvview::Pump();
  htmlayout::CCoolWindow* w = FindOpenWindow("菜鸟打印", false);
  ASSERT_NE(w, nullptr) << (boxes_.boxes.empty() ? std::string() : qv::WideToUtf8(boxes_.boxes.front()));
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  EXPECT_EQ(w->root().select_all(L"#tradelist > tr[rec_id]").size(), 3u);
  EXPECT_TRUE(w->root().find_first(L"#sel_template popup option[value=\"12251\"]")) << "the company's template";
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return qvdisplay::SaveWindowSnapshot(h, (Folder() / "CaiNiaoPrintWindow.png").wstring()); }, kWait));
  std::vector<std::string> broken = ViewRules(h, "CaiNiaoPrintWindow");

  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_print_preview")));
  qvview::Pump();
  htmlayout::CCoolWindow* preview = FindOpenWindow("菜鸟打印预览", false);
  ASSERT_NE(preview, nullptr);
  const win::HWND ph = preview->hwnd();
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return preview->root().select_all(L"#pic > picture.bill_pic").size() == 1; },
                                  kWait))
      << "the component's picture";
  element billPic;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();  // the download's arrival
        qvview::Pump();
        billPic = preview->root().find_first(L"#pic > picture.bill_pic");
        return billPic && billPic.get_attribute(L"src", L"").rfind(L"file://", 0) == 0;
      },
      kWait))
      << "the downloaded picture is the element's source";
  std::string naturalWidth;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        naturalWidth.clear();
        if (!billPic) return false;
        qvview::Pump();
        qvdisplay::Flush();
        qvdisplay::RunViewScript(ph,
                                 "String((e => e && e.complete ? e.naturalWidth : 0)(document.querySelector("
                                 "'[data-uid=\"" + std::to_string(billPic.uid()) + "\"]')))",
                                 &naturalWidth);
        return naturalWidth == "760";
      },
      kWait))
      << "the view draws the served picture (natural width " << naturalWidth << ")";
  std::string shownWidth;
  qvdisplay::RunViewScript(ph,
                           "String((e => e ? e.getBoundingClientRect().width : 0)(document.querySelector("
                           "'[data-uid=\"" + std::to_string(billPic.uid()) + "\"]')))",
                           &shownWidth);
  EXPECT_EQ(shownWidth, "800") << "at the page's waybill width";
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return qvdisplay::SaveWindowSnapshot(ph, (Folder() / "CainiaoPrintPreviewWindow.png").wstring()); }, kWait));
  for (std::string& b : ViewRules(ph, "CainiaoPrintPreviewWindow")) broken.push_back(std::move(b));
  htmlayout::input::Click(preview->root().find_first(L"#btn_save"));
  qvview::Pump();

  SetCtrlText(w, L"#sel_printer", L"演示热敏打印机");
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_print")));
  qvview::Pump();
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !win::IsWindow(h); }, kWait)) << "success closes the window";
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"打印成功！可在菜鸟打印组件中查看打印详情！"});
  std::string batches;
  ForEachServerRow("SELECT GROUP_CONCAT(CONCAT(bPrintExpress, ':', LENGTH(PrintBatchNO)) ORDER BY TradeID) FROM "
                   "g_trade_tradelist WHERE TradeID IN (12251, 12252, 12253)",
                   [&](const soci::row& r) { return batches = db::CellText(r, 0), false; });
  EXPECT_EQ(batches, "1:18,1:18,1:18") << "printed, the component's task id as their batch";
  for (const wchar_t* id : {L"12251", L"12252", L"12253"}) {
    const element row = centre->root().find_first(std::wstring(L"#trade_list > tr[rec_id='") + id + L"']");
    EXPECT_TRUE(row && row.get_attribute(L"data-bPrintExpress", L"") == L"1") << "the centre shows the mark";
  }
  for (const std::string& b : broken) ADD_FAILURE() << b;
  ExecuteSql("UPDATE g_trade_tradelist SET bPrintExpress=0, PrintBatchNO='', PrinterID=0, PrinterName='' "
             "WHERE TradeID IN (12251, 12252, 12253)");
  ExecuteSql("DELETE FROM g_trade_log WHERE RecID>" + lastLog);
  win::SetPrinterService(previousPrinters);
  PrinterManager::ResetForTest();
  CloseAll();
}

// 订 单 > 订单查询 with the shipping-action demo orders found by their phones' prefix;
// the waybill number of the order never tracked changed through its input dialog,
// stored with its log line, then put back; a printed order's reprint reaches its
// number entry after the question.
TEST_F(WindowGallery, TheOrderQueryFromTheMenuChangesAWaybillNumberThroughItsDialog) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade #li_m_tradesearch")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_TRUE(tab && GetWindowRegistryName(tab) == "TradeQueryWindow");
  WaitForData(tab->hwnd(), tab->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#select_type"), json::value(7)));
  SetCtrlText(tab, "#search_content", L"1391231540");
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  for (int id = 15401; id <= 15409; ++id)
    EXPECT_TRUE(tab->root().find_first((L"#trade_list > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str())) << id;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "TradeQueryWindow-shipping-orders.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "TradeQueryWindow with the shipping-action orders")) ADD_FAILURE() << b;

  const element row = tab->root().find_first(L"#trade_list > tr[rec_id=\"15403\"]");
  ASSERT_TRUE(row);
  ASSERT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::RightClick(row));
  qvview::Pump();
  const element change = tab->root().find_first(L"#mnu_modify_postid");
  ASSERT_TRUE(change);
  std::vector<std::string> broken;
  std::wstring shown;
  qvtest::WhenWindowOpens("TradeInputWindow", [&](htmlayout::CCoolWindow* w) {
    WaitForData(w->hwnd(), w->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "TradeInputWindow-waybill.png").wstring()));
    for (std::string& b : ViewRules(w->hwnd(), "TradeInputWindow for a waybill number")) broken.push_back(std::move(b));
    shown = GetCtrlText(w, "#edt_input");
    SetCtrlText(w, "#edt_input", L"QVA15403009");
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(change));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(shown, L"QVA15403001") << "the dialog starts from the stored number";
  EXPECT_EQ(GetElemText(tab->root().find_first(L"#trade_list > tr[rec_id=\"15403\"]"), "td[field=PostID]"),
            L"QVA15403009");
  std::string stored, logged;
  ForEachServerRow("SELECT PostID FROM g_trade_tradelist WHERE TradeID=15403",
                   [&](const soci::row& r) { return stored = db::CellText(r, 0), false; });
  ForEachServerRow("SELECT GROUP_CONCAT(LogDetail) FROM g_trade_log WHERE TradeID=15403",
                   [&](const soci::row& r) { return logged = db::CellText(r, 0), false; });
  EXPECT_EQ(stored, "QVA15403009");
  EXPECT_EQ(logged, "物流单号从：QVA15403001改为：QVA15403009");

  // A printed order's reprint asks once, then its number entry opens over the list.
  const element printed = tab->root().find_first(L"#trade_list > tr[rec_id=\"15401\"]");
  ASSERT_TRUE(printed);
  ASSERT_TRUE(htmlayout::input::Click(printed));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::RightClick(printed));
  qvview::Pump();
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES};
  bool entryOpened = false;
  qvtest::WhenWindowOpens("WritePostIDWindow", [&](htmlayout::CCoolWindow* w) {
    entryOpened = true;
    WaitForData(w->hwnd(), w->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "WritePostIDWindow-reprint.png").wstring()));
    for (std::string& b : ViewRules(w->hwnd(), "WritePostIDWindow for a reprint")) broken.push_back(std::move(b));
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  broken.clear();
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#mnu_print_express")));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_TRUE(entryOpened);
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"QVA202615401已打印物流单，确定重新打印吗？"});

  ExecuteSql("UPDATE g_trade_tradelist SET PostID='QVA15403001' WHERE TradeID=15403");
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID=15403 AND LogDetail LIKE '物流单号从：%'");
  CloseAll();
}

// 订  单 > 期货订单 > 期货订单管理 opens the futures order desk as a tab with the demo
// futures orders first; it passes the view rules with an order clicked, and a search
// by platform number narrows the list to the buyer's order.
TEST_F(WindowGallery, TheFuturesOrderDeskListsTheDemoFuturesOrdersAndSearchesThem) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_m_trade_qh_order");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "TradeQhOrderWindow";
      },
      kWait));
  CBaseWindow* desk = main->ActiveTabWindow();
  const win::HWND h = desk->hwnd();
  WaitForData(h, desk->root());
  const element list = desk->root().find_first(L"#trade_list");
  const element first = list.find_first(L":root > tr[rec_id]");
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get_attribute(L"rec_id", L""), std::wstring(L"76039"));
  const element row = list.find_first(L":root > tr[rec_id=\"76035\"]");
  ASSERT_TRUE(row);
  EXPECT_TRUE(htmlayout::input::Click(row.find_first(L"[field=Adr]")));
  qvview::Pump();
  EXPECT_EQ(GetCtrlText(desk, "#edt_tradeno", L""), L"QH76035");
  for (const std::string& b : ViewRules(h, "TradeQhOrderWindow in main")) ADD_FAILURE() << b;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeQhOrderWindow-in-main.png").wstring()));
  htmlayout::input::ChooseOption(desk->root().find_first(L"#select_type"), json::value(4));
  ASSERT_TRUE(htmlayout::input::SetEditValue(desk->root().find_first(L"#search_content"), L"PT760001"));
  EXPECT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(h, desk->root());
  std::vector<std::wstring> found;
  for (const element& r : list.select_all(L":root > tr[rec_id]")) found.push_back(r.get_attribute(L"rec_id", L""));
  EXPECT_EQ(found, (std::vector<std::wstring>{L"76000"}));
  CloseAll();
}

// 订  单 > 期货订单: the code management lists the demo order's codes by its number and
// invalidates one, the arrival registration registers a scanned demo code, and the
// label printing tab shows its bars; all three pass the view rules.
TEST_F(WindowGallery, TheFuturesCodeTabsFromTheOrderMenuInvalidateAndRegisterDemoCodes) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto open = [&](const wchar_t* id, const char* name) -> CBaseWindow* {
    for (const wchar_t* path : {L"#li_trade", L"#li_trade_qh", id}) {
      EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(path))) << qv::WideToUtf8(path);
      qvview::Pump();
    }
    CBaseWindow* w = main->ActiveTabWindow();
    EXPECT_TRUE(w && GetWindowRegistryName(w) == name) << name;
    if (w) WaitForData(w->hwnd(), w->root());
    return w && GetWindowRegistryName(w) == name ? w : nullptr;
  };
  const auto one = [](const char* sql) {
    std::string v;
    ForEachServerRow(sql, [&](const soci::row& r) { return v = db::CellText(r, 0), false; });
    return v;
  };
  std::filesystem::create_directories(Folder());

  CBaseWindow* codes = open(L"#li_m_trade_qh_ucode", "TradeQhUcodeWindow");
  ASSERT_NE(codes, nullptr);
  htmlayout::input::TypeText(codes->root().find_first(L"#search_item"), L"QH78006");
  htmlayout::input::Click(codes->root().find_first(L"#btn_search"));
  qvview::Pump();
  WaitForData(codes->hwnd(), codes->root());
  EXPECT_EQ(codes->root().select_all(L"#ucode_list > tr[data-UCode]").size(), 7u);
  for (const std::string& b : ViewRules(codes->hwnd(), "TradeQhUcodeWindow in main")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(codes->hwnd(), (Folder() / "TradeQhUcodeWindow-in-main.png").wstring()));
  element toSend;
  for (const element& r : codes->root().select_all(L"#ucode_list > tr[data-UCode]"))
    if (r.get_attribute(L"data-UCode", L"") == L"UC78006-06") toSend = r;
  ASSERT_TRUE(toSend);
  htmlayout::input::Click(toSend);
  qvview::Pump();
  boxes_.answers = {win::IDOK};
  htmlayout::input::Click(codes->root().find_first(L"#btn_ucode_disable"));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  EXPECT_EQ(one("SELECT CONCAT(u.Status, '/', COUNT(l.Ucode)) FROM g_goods_ucode u LEFT JOIN g_goods_ucode_log l "
                "ON l.Ucode=u.Ucode AND l.LogDetail='批量作废唯一码' WHERE u.Ucode='UC78006-06' GROUP BY u.Status"),
            "0/1");

  CBaseWindow* reg = open(L"#li_m_trade_qh_purchase_arrive_reg", "TradeQhPAUcodeRegWindow");
  ASSERT_NE(reg, nullptr);
  ASSERT_TRUE(htmlayout::input::SetEditValue(reg->root().find_first(L"#edit_ucode"), L"UC78006-01"));
  htmlayout::input::Key(*reg->root().document(), htmlayout::VK_RETURN);
  qvview::Pump();
  EXPECT_EQ(reg->root().select_all(L"#ucode_detail > tr[data-Ucode]").size(), 1u);
  EXPECT_EQ(GetCtrlText(reg, "#goodstotalcount"), L"1");
  for (const std::string& b : ViewRules(reg->hwnd(), "TradeQhPAUcodeRegWindow in main")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(reg->hwnd(), (Folder() / "TradeQhPAUcodeRegWindow-in-main.png").wstring()));
  boxes_.answers = {win::IDOK};
  boxes_.boxes.clear();
  htmlayout::input::Click(reg->root().find_first(L"#btn_save"));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"登记成功"});
  EXPECT_EQ(GetCtrlText(reg, "#btn_save"), L"继续登记");
  EXPECT_EQ(one("SELECT bArrive FROM g_goods_ucode WHERE Ucode='UC78006-01'"), "1");

  CBaseWindow* print = open(L"#li_m_trade_qh_ucode_print", "TradeQhUcodePrintWindow");
  ASSERT_NE(print, nullptr);
  EXPECT_TRUE(print->root().find_first(L"#add_ucode"));
  for (const std::string& b : ViewRules(print->hwnd(), "TradeQhUcodePrintWindow in main")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(print->hwnd(), (Folder() / "TradeQhUcodePrintWindow-in-main.png").wstring()));

  // The demo rows as they were.
  for (const char* undo : {"UPDATE g_goods_ucode SET Status=3 WHERE Ucode='UC78006-06'",
                           "UPDATE g_goods_ucode SET bArrive=0 WHERE Ucode='UC78006-01'",
                           "DELETE FROM g_goods_ucode_log WHERE Ucode IN ('UC78006-06','UC78006-01')"})
    ExecuteSql(undo);
  CloseAll();
}

// 订  单 > 期货订单 > 期货唯一码打印 as a new user prints code labels on the real label
// backend: the demo label folder's code label chosen, two waiting codes of a demo order
// picked in the picker, and 打印 runs glabels once per code onto the PDF printer; each
// PDF reads back with its code and order, the codes wait for inspection with one log
// line each, and the printer is kept.
TEST_F(WindowGallery, FuturesCodeLabelsPrintThroughGlabelsAndTheCodesAwaitInspection) {
  if (access("/usr/bin/glabels-3-batch", X_OK) != 0) GTEST_SKIP() << "glabels-3-batch is not installed";
  ASSERT_TRUE(RegisterCoolPanelClass());
  const std::string folder = (qvtest::DataDir() / ".." / ".." / "server" / "demo-labels").string();
  {
    std::string k = kLabelFolderKey, v = folder;
    LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);
    LocalConfigSession() << "delete from config where key='goods_UcodePrinter'";
  }
  qvtest::TempDir pdfs;
  win::PdfFolderPrinterService printers(pdfs.path().string());
  printers.AddPrinter({L"办公打印机"});
  printers.AddPrinter({L"PDF"});
  win::PrinterService* previousPrinters = win::SetPrinterService(&printers);
  LabelEngineConnector previousLabels = SetLabelEngineConnector(GlabelsConnector());
  const auto undo = [] {
    ExecuteSql("UPDATE g_goods_ucode SET Status=1 WHERE Ucode LIKE 'UC78004-%'");
    ExecuteSql("DELETE FROM g_goods_ucode_log WHERE Ucode LIKE 'UC78004-%'");
  };
  undo();
  std::filesystem::create_directories(Folder());

  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* print = OpenTabWithData(main, L"#li_m_trade_qh_ucode_print", "TradeQhUcodePrintWindow");
  ASSERT_NE(print, nullptr);
  std::vector<std::wstring> formats;
  for (const element& o : print->root().select_all(L"#print_template option")) formats.push_back(o.text());
  ASSERT_EQ(formats, (std::vector<std::wstring>{L"货品标签", L"验货唯一码标签"})) << "the demo label folder's formats";
  ASSERT_TRUE(htmlayout::input::ChooseOption(print->root().find_first(L"#print_template"), json::value(2)));
  ASSERT_TRUE(htmlayout::input::ChooseOption(print->root().find_first(L"#printer_list"), json::value(L"PDF")));
  qvview::Pump();
  ASSERT_EQ(GetCtrlInt(print, "#print_template", 0), 2);
  ASSERT_EQ(GetCtrlText(print, "#printer_list"), L"PDF");

  std::vector<std::string> broken;
  std::vector<std::wstring> picked;
  qvtest::WhenWindowOpens("TradeQhAddUcode", [&](htmlayout::CCoolWindow* d) {
    WaitForData(d->hwnd(), d->root());
    htmlayout::input::ChooseOption(d->root().find_first(L"#sel_search_type"), json::value(2));
    htmlayout::input::TypeText(d->root().find_first(L"#edit_keyword"), L"QH78004");
    htmlayout::input::Click(d->root().find_first(L"#btn_search"));
    qvview::Pump();
    WaitForData(d->hwnd(), d->root());
    const std::vector<element> found = d->root().select_all(L"#ucode_list > tr[data-UCode]");
    if (found.size() != 10u) broken.push_back("the order's ten waiting codes: " + std::to_string(found.size()));
    if (found.size() >= 2) {
      htmlayout::input::Click(found[0]);
      htmlayout::input::Click(found[1], htmlayout::CONTROL_KEY_PRESSED);
      qvview::Pump();
      htmlayout::input::RightClick(found[1]);
      htmlayout::input::Click(d->root().find_first(L"#mnu_add"));
      qvview::Pump();
      for (const element& r : d->root().select_all(L"#select_list > tr[Ucode]"))
        picked.push_back(r.get_attribute(L"Ucode", L""));
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "TradeQhAddUcode-picked.png").wstring()));
      for (std::string& b : ViewRules(d->hwnd(), "TradeQhAddUcode with two picked codes")) broken.push_back(std::move(b));
    }
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(d->hwnd()) && d->ModalResult == -1) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(print->root().find_first(L"#add_ucode")));
  qvview::Pump();
  WaitForData(print->hwnd(), print->root());
  for (const std::string& b : broken) ADD_FAILURE() << b;
  ASSERT_EQ(picked.size(), 2u);
  std::vector<std::wstring> listed;
  for (const element& r : print->root().select_all(L"#ucode_list > tr[data-Ucode]"))
    listed.push_back(r.get_attribute(L"data-Ucode", L""));
  std::vector<std::wstring> sortedPicked = picked;
  std::sort(sortedPicked.begin(), sortedPicked.end());
  std::sort(listed.begin(), listed.end());
  ASSERT_EQ(listed, sortedPicked);
  for (const std::string& b : ViewRules(print->hwnd(), "TradeQhUcodePrintWindow with two codes")) ADD_FAILURE() << b;
  EXPECT_TRUE(
      qvdisplay::SaveWindowSnapshot(print->hwnd(), (Folder() / "TradeQhUcodePrintWindow-two-codes.png").wstring()));

  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(print->root().find_first(L"#btn_print")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确定打印唯一码？", L"打印完成"}));
  ASSERT_EQ(printers.Jobs().size(), 2u) << "one job per code";
  std::string texts;
  for (const auto& job : printers.Jobs()) {
    EXPECT_EQ(job.printer, L"PDF");
    EXPECT_TRUE(job.ended);
    texts += printtest::Shell("pdftotext " + printtest::Quote(printers.PathOf(job.id)) + " -");
  }
  // The barcode's human-readable line comes back with spaces between its glyph runs.
  std::string joined;
  for (char c : texts)
    if (c != ' ' && c != '\n') joined += c;
  for (const std::wstring& code : picked) EXPECT_NE(joined.find(qv::WideToUtf8(code)), std::string::npos) << texts;
  EXPECT_NE(texts.find("QH78004"), std::string::npos) << texts;

  std::vector<std::string> states;
  ForEachServerRow("SELECT CONCAT(u.Ucode, ':', u.Status, ':', COUNT(l.Ucode)) FROM g_goods_ucode u LEFT JOIN "
                   "g_goods_ucode_log l ON l.Ucode=u.Ucode AND l.LogDetail='打印唯一码' WHERE u.Ucode LIKE "
                   "'UC78004-%' AND (u.Status<>1 OR l.Ucode IS NOT NULL) GROUP BY u.Ucode, u.Status ORDER BY u.Ucode",
                   [&](const soci::row& r) { return states.push_back(db::CellText(r, 0)), true; });
  std::vector<std::string> expected;
  for (const std::wstring& code : sortedPicked) expected.push_back(qv::WideToUtf8(code) + ":2:1");
  EXPECT_EQ(states, expected) << "the printed codes wait for inspection, one log line each";
  std::string saved;
  soci::indicator ind = soci::i_null;
  LocalConfigSession() << "select value from config where key='goods_UcodePrinter'", soci::into(saved, ind);
  EXPECT_EQ(saved, "PDF") << "the printer is kept after the run";

  undo();
  LocalConfigSession() << "delete from config where key in ('label_format_folder','goods_UcodePrinter')";
  SetLabelEngineConnector(std::move(previousLabels));
  win::SetPrinterService(previousPrinters);
  CloseAll();
}

// 期货订单管理 as a new user works it with the mouse: a buyer search, the advanced filter
// by payment kind, a flag from the context menu and the export of the filtered list;
// the database holds the flag, the file the filtered orders with named values. The
// demo rows are put back.
TEST_F(WindowGallery, TheFuturesOrderDeskSearchesFiltersFlagsAndExportsAsANewUserWould) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  const auto one = [](const std::string& sql) {
    std::string v;
    ForEachServerRow(sql, [&](const soci::row& r) { return v = db::CellText(r, 0), false; });
    return v;
  };
  const std::string lastLog = one("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  for (const wchar_t* path : {L"#li_trade", L"#li_trade_qh", L"#li_m_trade_qh_order"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(path))) << qv::WideToUtf8(path);
    qvview::Pump();
  }
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "TradeQhOrderWindow";
      },
      kWait));
  CBaseWindow* desk = main->ActiveTabWindow();
  const win::HWND h = desk->hwnd();
  WaitForData(h, desk->root());
  const auto clickAt = [&](const element& e) {
    const win::RECT r = ScreenRectOf(h, e);
    return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
                "click", "1"});
  };
  const element list = desk->root().find_first(L"#trade_list");
  const auto shown = [&] {
    std::vector<int> ids;
    for (const element& row : list.select_all(L":root > tr[rec_id]")) {
      const int id = row.get_attribute_int(L"rec_id", 0);
      if (id >= 76000 && id <= 76039) ids.push_back(id);
    }
    return ids;
  };
  const auto row = [&](int id) { return list.find_first((L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str()); };
  std::filesystem::create_directories(Folder());

  // The buyer with a quote in the name, as typed.
  EXPECT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#select_type"), json::value(2)));
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#search_content")));
  EXPECT_TRUE(htmlayout::input::TypeText(desk->root().find_first(L"#search_content"), L"O'Brien期货"));
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#btn_search")));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        WaitForData(h, desk->root());
        return shown().size() == 10u;
      },
      kWait));
  for (int id : shown()) EXPECT_TRUE(id >= 76000 && id <= 76009) << id;

  // 筛选 by 货到付款: the three cash-on-delivery orders, newest review first.
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#left_tabs div[panel=trade_sort]")));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return desk->root().find_first(L"#btn_sort").is_visible(); }, kWait));
  WaitForData(h, desk->root());
  for (const std::string& b : ViewRules(h, "TradeQhOrderWindow filter panel")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeQhOrderWindow-filter.png").wstring()));
  EXPECT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#chargetype"), json::value(4)));
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#btn_sort")));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        WaitForData(h, desk->root());
        return shown() == std::vector<int>{76030, 76005, 76004};
      },
      kWait));
  ASSERT_EQ(shown(), (std::vector<int>{76030, 76005, 76004}));

  // 设置标记 > 清仓 on QH76004 from its context menu: one order, no question.
  const element order = row(76004);
  ASSERT_TRUE(order);
  ASSERT_TRUE(clickAt(order.find_first(L"[field=Adr]")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::RightClick(order.find_first(L"[field=Adr]")));
  qvview::Pump();
  const element flagItem = desk->root().find_first(L"#mnu_sel_flag > li[value=\"5\"]");
  ASSERT_TRUE(flagItem) << "the flag submenu lists 清仓";
  if (!flagItem.parent().is_visible()) flagItem.parent().show_popup(flagItem.parent().parent());
  qvview::Pump();
  boxes_.boxes.clear();
  EXPECT_TRUE(htmlayout::input::Click(flagItem));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{});
  EXPECT_EQ(one("SELECT TradeFlagID FROM g_trade_tradelist WHERE TradeID=76004"), "5");
  EXPECT_EQ(GetElemText(row(76004), "[field=TradeFlagID]"), L"清仓");
  EXPECT_EQ(GetCtrlInt(desk, "#sel_flag", -1), 5);

  // 导出 of the filtered list into a file the user names.
  struct SavingResponder : NotingResponder {
    std::wstring path;
    bool OnFileDialog(const win::FileDialogRequest&, std::wstring* out) override {
      *out = path;
      return true;
    }
  } saving;
  const std::filesystem::path file = Folder() / "TradeQhOrderWindow-export.csv";
  std::filesystem::remove(file);
  saving.path = qv::Utf8ToWide(file.string());
  win::Responder* before = win::SetResponder(&saving);
  std::vector<std::string> broken;
  bool chooser = false;
  qvtest::WhenWindowOpens("ExportFieldWindow", [&](htmlayout::CCoolWindow* w) {
    chooser = true;
    WaitForData(w->hwnd(), w->root());
    for (std::string& b : ViewRules(w->hwnd(), "ExportFieldWindow over the futures orders")) broken.push_back(std::move(b));
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "ExportFieldWindow-futures.png").wstring()));
    htmlayout::input::Click(w->root().find_first(L"#btn_ok"));
    qvview::Pump();
    if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#btn_export")));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return std::filesystem::exists(file) && !saving.boxes.empty();
      },
      kWait));
  win::SetResponder(before);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_TRUE(chooser);
  EXPECT_EQ(saving.boxes, std::vector<std::wstring>{L"导出成功,是否立即打开相应文件?"});
  const std::string csv = qvtest::ReadFileBytes(file);
  const std::string company = one("SELECT LogisticName FROM g_cfg_logisticlist WHERE LogisticID=3");
  const std::size_t a = csv.find("QH76030"), b = csv.find("QH76005"), c = csv.find("QH76004");
  EXPECT_TRUE(a != std::string::npos && b != std::string::npos && c != std::string::npos && a < b && b < c) << csv;
  EXPECT_EQ(csv.find("QH76000"), std::string::npos) << "only the filtered orders";
  for (const char* text : {"待验货", "待发货", "API抓单"}) EXPECT_NE(csv.find(text), std::string::npos) << text;
  EXPECT_FALSE(company.empty());
  EXPECT_NE(csv.find(company), std::string::npos) << company;

  ExecuteSql("UPDATE g_trade_tradelist SET TradeFlagID=0 WHERE TradeID=76004");
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID BETWEEN 76000 AND 76039 AND RecID>" + lastLog);
  CloseAll();
}

// 订  单 > 期货订单 > 期货订单管理: a demo futures order found by its number gets a new
// waybill number through the input dialog (the database holds it with its log line),
// and the unique-code arrival summary opens over the desk with the demo codes; the
// dialog and the summary pass the view rules.
TEST_F(WindowGallery, TheFuturesOrderDeskChangesAWaybillNumberAndShowsTheArrivalSummary) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* desk = OpenTabWithData(main, L"#li_m_trade_qh_order", "TradeQhOrderWindow");
  ASSERT_NE(desk, nullptr);
  const win::HWND h = desk->hwnd();
  std::filesystem::create_directories(Folder());
  htmlayout::input::ChooseOption(desk->root().find_first(L"#select_type"), json::value(1));
  ASSERT_TRUE(htmlayout::input::SetEditValue(desk->root().find_first(L"#search_content"), L"QH77500"));
  EXPECT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(h, desk->root());
  const element row = desk->root().find_first(L"#trade_list > tr[rec_id=\"77500\"]");
  ASSERT_TRUE(row);
  ASSERT_TRUE(htmlayout::input::Click(row.find_first(L"[field=Adr]")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::RightClick(row.find_first(L"[field=Adr]")));
  qvview::Pump();
  std::vector<std::string> broken;
  std::wstring shown;
  qvtest::WhenWindowOpens("TradeInputWindow", [&](htmlayout::CCoolWindow* w) {
    WaitForData(w->hwnd(), w->root());
    for (std::string& b : ViewRules(w->hwnd(), "TradeInputWindow for a futures waybill")) broken.push_back(std::move(b));
    shown = GetCtrlText(w, "#edt_input");
    SetCtrlText(w, "#edt_input", L"YT7750008888");
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#mnu_modify_postid")));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(shown, L"YT7750000000") << "the dialog starts from the stored number";
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"修改成功"});
  EXPECT_EQ(GetElemText(row, "td[field=PostID]"), L"YT7750008888");
  EXPECT_EQ(GetCtrlText(desk, "#edt_postid", L""), L"YT7750008888");
  std::string stored, logged;
  ForEachServerRow("SELECT PostID FROM g_trade_tradelist WHERE TradeID=77500",
                   [&](const soci::row& r) { return stored = db::CellText(r, 0), false; });
  ForEachServerRow("SELECT GROUP_CONCAT(LogDetail) FROM g_trade_log WHERE TradeID=77500",
                   [&](const soci::row& r) { return logged = db::CellText(r, 0), false; });
  EXPECT_EQ(stored, "YT7750008888");
  EXPECT_EQ(logged, "物流单号从：YT7750000000改为：YT7750008888");

  // The summary lists the two-piece order's codes, the single-piece one only with the box.
  SetCtrlBool(desk, "#include_one_one", false);
  std::vector<std::wstring> codes;
  broken.clear();
  qvtest::WhenWindowOpens("MoneyCommonDetailWindow", [&](htmlayout::CCoolWindow* w) {
    WaitForData(w->hwnd(), w->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "TradeQhUcodeArriveSort.png").wstring()));
    for (std::string& b : ViewRules(w->hwnd(), "the futures arrival summary")) broken.push_back(std::move(b));
    for (const element& r : w->root().select_all(L"#tb_list > tr:not(.header)"))
      if (const element c = r.find_first(L"[field=Ucode]"))
        if (c.text().rfind(L"UC775", 0) == 0) codes.push_back(c.text());
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#ucode_arrive_sort")));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(codes, (std::vector<std::wstring>{L"UC77500-01", L"UC77500-02"}));
  for (const std::string& b : ViewRules(h, "TradeQhOrderWindow after a waybill change")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeQhOrderWindow-logistics.png").wstring()));

  ExecuteSql("UPDATE g_trade_tradelist SET PostID='YT7750000000' WHERE TradeID=77500");
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID=77500 AND LogDetail LIKE '物流单号从：%'");
  CloseAll();
}

// 库 存 > 平台货品管理 > 查看下载结果 of shop 73001, then 查看未匹配货品 from it as a merchant
// goes through them: the unmatched goods open over the result, which waits for them
// (it takes no input meanwhile), and the result is at hand again once they close;
// each on screen within the rules.
TEST_F(WindowGallery, TheDownloadResultOpensItsUnmatchedGoodsOverItself) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  std::filesystem::create_directories(Folder());
  CBaseWindow* goods = OpenTabWithData(main, L"#li_m_platform_goods_search", "ApiGoodsMatchSearchWindow");
  ASSERT_NE(goods, nullptr);
  ASSERT_TRUE(htmlayout::input::ChooseOption(goods->root().find_first(L"#sel_shoplist_down"), json::value(73001)));
  qvview::Pump();
  std::vector<std::string> broken;
  std::wstring counts;
  bool unmatchedSeen = false, resultWaited = false, resultBack = false;
  qvtest::WhenWindowOpens("ApiDownloadResultWindow", [&](htmlayout::CCoolWindow* d) {
    WaitForData(d->hwnd(), d->root());
    for (const char* id : {"#t_download_all", "#t_goods_matched_part", "#t_goods_matched_no"})
      counts += GetCtrlText(d, id) + L"/";
    qvtest::WhenWindowOpens("ApiGoodsImportWindow", [&](htmlayout::CCoolWindow* u) {
      WaitForData(u->hwnd(), u->root());
      unmatchedSeen = bool(u->root().find_first(L"#goods_list > tr[data-NumIID=\"73008\"]"));
      resultWaited = win::IsWindow(d->hwnd()) && !win::IsWindowEnabled(d->hwnd());
      for (std::string& b : ViewRules(u->hwnd(), "ApiGoodsImportWindow over the result")) broken.push_back(std::move(b));
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(u->hwnd(), (Folder() / "ApiGoodsImportWindow-73001.png").wstring()));
      win::PostMessageW(u->hwnd(), win::WM_CLOSE, 0, 0);
    }, 20000);
    htmlayout::input::Click(d->root().find_first(L"#btn_goto_import"));
    qvview::Pump();
    resultBack = win::IsWindow(d->hwnd()) && win::IsWindowEnabled(d->hwnd()) && qvtest::ActiveCoolWindow() == d;
    for (std::string& b : ViewRules(d->hwnd(), "ApiDownloadResultWindow")) broken.push_back(std::move(b));
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "ApiDownloadResultWindow-73001.png").wstring()));
    win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  }, 20000);
  htmlayout::input::Click(goods->root().find_first(L"#btn_show_result"));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(counts, L"10/2/3/");
  EXPECT_TRUE(unmatchedSeen);
  EXPECT_TRUE(resultWaited) << "the result took input while the unmatched goods were open";
  EXPECT_TRUE(resultBack);
  CloseAll();
}

// 订  单 > 期货订单 > 期货订单管理: a demo futures order is checked out and frozen, another
// shipped, as a user does it from the tab's button and context menu; the database holds
// the lock, the freeze and the shipment, and the tab passes the view rules afterwards.
TEST_F(WindowGallery, TheFuturesOrderDeskChecksOutFreezesAndShipsDemoOrders) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* desk = OpenTabWithData(main, L"#li_m_trade_qh_order", "TradeQhOrderWindow");
  ASSERT_NE(desk, nullptr);
  const win::HWND h = desk->hwnd();
  const auto one = [](const char* sql) {
    std::string v;
    ForEachServerRow(sql, [&](const soci::row& r) { return v = db::CellText(r, 0), false; });
    return v;
  };
  // Finds the order by its number and ticks its row, as a click does.
  const auto pick = [&](const wchar_t* number, const wchar_t* id) -> element {
    htmlayout::input::ChooseOption(desk->root().find_first(L"#select_type"), json::value(1));
    EXPECT_TRUE(htmlayout::input::SetEditValue(desk->root().find_first(L"#search_content"), number));
    EXPECT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_search")));
    qvview::Pump();
    WaitForData(h, desk->root());
    const element row = desk->root().find_first((std::wstring(L"#trade_list > tr[rec_id=\"") + id + L"\"]").c_str());
    EXPECT_TRUE(row) << qv::WideToUtf8(number);
    if (row) EXPECT_TRUE(htmlayout::input::Click(row.find_first(L"[field=Adr]")));
    qvview::Pump();
    return row;
  };
  const auto menu = [&](const element& row, const wchar_t* selector) {
    ASSERT_TRUE(htmlayout::input::RightClick(row.find_first(L"[field=Adr]")));
    qvview::Pump();
    const element entry = desk->root().find_first(selector);
    ASSERT_TRUE(entry) << qv::WideToUtf8(selector);
    ASSERT_TRUE(htmlayout::input::Click(entry)) << qv::WideToUtf8(selector);
    qvview::Pump();
  };

  const element order = pick(L"QH77000", L"77000");
  ASSERT_TRUE(order);
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_checkout_trade")));
  qvview::Pump();
  EXPECT_EQ(order.get_attribute(L"checkio", L""), std::wstring(L"1"));
  qvtest::WhenWindowOpens("TradeInputWindow", [&](htmlayout::CCoolWindow* w) {
    WaitForData(w->hwnd(), w->root());
    SetCtrlText(w, "#edt_input", L"等工厂到货");
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  menu(order, L"#mnu_freeze");
  WaitForData(h, desk->root());
  EXPECT_EQ(order.get_attribute(L"data-bFreezed", L""), std::wstring(L"1"));
  EXPECT_EQ(one("SELECT CONCAT(t.bFreezed, '/', t.FreezeReason, '/', u.UserName) FROM g_trade_tradelist t "
                "JOIN g_sys_userlist u ON u.Uid = t.CheckoutOperatorID WHERE t.TradeID=77000"),
            "1/等工厂到货/admin");
  for (const std::string& b : ViewRules(h, "TradeQhOrderWindow with a locked and frozen order")) ADD_FAILURE() << b;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeQhOrderWindow-state-changes.png").wstring()));

  const element waiting = pick(L"QH77005", L"77005");
  ASSERT_TRUE(waiting);
  menu(waiting, L"#mnu_qh_send");
  WaitForData(h, desk->root());
  EXPECT_FALSE(desk->root().find_first(L"#trade_list > tr[rec_id=\"77005\"]")) << "a shipped order leaves the list";
  EXPECT_EQ(one("SELECT CONCAT(t.TradeStatus, '/', u.Status) FROM g_trade_tradelist t JOIN g_goods_ucode u "
                "ON u.TradeID = t.TradeID WHERE t.TradeID=77005"),
            "8/4");

  // The demo rows as they were.
  for (const char* undo :
       {"UPDATE g_trade_tradelist SET bFreezed=0, FreezeReason='', CheckoutOperatorID=0, CheckoutOperatorName='', "
        "CheckoutTime=NULL WHERE TradeID=77000",
        "UPDATE g_trade_tradelist SET TradeStatus=10 WHERE TradeID=77005",
        "UPDATE g_goods_ucode SET Status=3 WHERE TradeID=77005",
        "DELETE FROM g_trade_log WHERE TradeID IN (77000, 77005)"})
    ExecuteSql(undo);
  CloseAll();
}
