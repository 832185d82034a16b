// The display back-end on a real display; run by hand, e.g.
//   xvfb-run -a -s "-screen 0 1366x768x24" sh -c 'openbox & build/bench/bench_display'
// Each benchmark measures against a reference taken in the same run and reports the
// ratio as a counter. Without a display it reports an error and measures nothing.
//
// The program's own windows on the demo orders (a private MariaDB, scripts/devdb.sh,
// with 10,000 orders awaiting review, through the developer's server), each against a
// bare GTK window holding a WebKit view (its own context, its process running, the
// same settings) that loads the HTML the program's view ended with:
//   BM_ClickToTab           订单审核 clicked in the menu until its tab is drawn with its
//                           first page of orders
//   BM_ClickToDialog        修改订单 clicked on the review desk until the dialog is drawn
//                           with its order
//   BM_ClickToUnavailable   a menu item of no window (once every item has one, a tab's
//                           window is made missing for the run) until its box
//                           "此功能暂不可用" is drawn; bare: the same box made by GTK itself
//   BM_MemoryFiveTabs       resident memory of this process and its web processes with
//                           five tabs and two dialogs open against one tab
//   BM_LongDayDesks         a clerk's day: the day's desks opened as tabs and closed again,
//                           50 times; resident and proportional memory of this process and
//                           of its web processes after cycles 1, 10 and 50, each the least
//                           of its readings over 16 s, and what of it they hold (their
//                           anonymous and shared memory; goal: after 50 within 10 % of
//                           after 10), the pages the web processes still hold; the heap a
//                           tab leaves against what a bare view made and destroyed
//                           leaves. One round a process: a repetition goes on with the
//                           day the round before left, its web processes too
// A window counts as drawn at the moment its view's report of the paint reaches this
// process, on either side, not when a loop next looks.
// Every click, the program's and the bare one's alike, comes after the same pause, as a
// user's does: the work a window's close leaves to the view process (or the bare one)
// is not the next click's.
// Goals: each ratio at most 1.5. `ratio` is that of the summed times; the click benches
// also give `ratio_median`, the median of each click's own ratio: the bare view draws
// some pages a frame sooner or later from one click to the next, which moves a mean of
// a few clicks far.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/base/cool_panel.h"
#include "app/framework/base_window.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "platform/base/textconv.h"
#include "platform/display/display.h"
#include "platform/display/gtk_internal.h"
#include "platform/htmlayout/input.h"
#include "shell/main/main_window.h"
#include "support/xvfb_server.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/events.h"
#include "platform/win/win.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWait = 10000;

win::LRESULT Plain(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
  return win::DefWindowProcW(h, m, w, l);
}

bool Ready() {
  static const bool started = [] {
    // the window system first: it is set up anew, and the display then takes it over.
    // Kept to the end of the process: its windows' documents go with other statics.
    new qvbench::WindowBench;
    if (!qvdisplay::Start(qvdisplay::Choice::Display)) return false;
    win::WNDCLASSEXW wc;
    wc.lpfnWndProc = &Plain;
    wc.lpszClassName = L"QvBenchView";
    return win::RegisterClassExW(&wc) != 0;
  }();
  return started;
}

// A window showing a document, the way the view layer sets one up.
struct Shown {
  win::HWND hwnd = nullptr;
  std::unique_ptr<htmlayout::Document> doc = std::make_unique<htmlayout::Document>();
  explicit Shown(const std::string& page) {
    doc->LoadHtml(page, L"app:/bench.html");
    hwnd = win::CreateWindowExW(0, L"QvBenchView", L"bench", win::WS_POPUP | win::WS_VISIBLE, 50, 50, 500, 400,
                                nullptr, nullptr, nullptr, nullptr);
    qvdisplay::AttachDocument(hwnd, doc.get());
  }
  ~Shown() {
    qvdisplay::DetachDocument(hwnd);
    win::DestroyWindow(hwnd);
  }
  bool Painted() {
    unsigned long before = qvdisplay::PaintedFrames();
    return qvdisplay::RunUntil([&] { return qvdisplay::PaintedFrames() != before; }, kWait);
  }
};

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Counter : htmlayout::event_handler {
  htmlayout::dom::element out;
  int n = 0;
  bool handle_event(htmlayout::dom::element, htmlayout::BEHAVIOR_EVENT_PARAMS& p) override {
    if (p.cmd != htmlayout::BUTTON_CLICK) return false;
    out.set_text(std::to_wstring(++n));
    return true;
  }
};

// A click in the view until the engine's answer is painted, against a bare script
// round trip into the same view.
void BM_ClickToPaintedFrame(benchmark::State& st) {
  if (!Ready()) return st.SkipWithError("no display");
  Shown w("<html><body><button id=b>按钮</button><span id=out>0</span></body></html>");
  Counter c;
  c.out = w.doc->root().find_first(L"#out");
  w.doc->root().attach_event_handler(&c);
  w.Painted();
  std::string click = "document.querySelector('[data-uid=\"" +
                      std::to_string(w.doc->root().find_first(L"#b").uid()) + "\"]').click();''";
  double clickMs = 0, tripMs = 0;
  for (auto _ : st) {
    auto t0 = Clock::now();
    unsigned long before = qvdisplay::PaintedFrames();
    int n = c.n;
    qvdisplay::RunViewScript(w.hwnd, click, nullptr);
    qvdisplay::RunUntil([&] { return c.n != n && qvdisplay::PaintedFrames() != before; }, kWait);
    auto t1 = Clock::now();
    std::string r;
    qvdisplay::RunViewScript(w.hwnd, "'1'", &r);
    auto t2 = Clock::now();
    clickMs += Ms(t1 - t0);
    tripMs += Ms(t2 - t1);
    st.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  st.counters["ratio"] = tripMs > 0 ? clickMs / tripMs : 0;
  w.doc->root().detach_event_handler(&c);
}
BENCHMARK(BM_ClickToPaintedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(50));

// A dialog's view from the pool against a new one, open until painted.
double OpenUntilPainted() {
  auto t0 = Clock::now();
  {
    Shown d("<html><body><p>对话框</p><input value=x><button>确定</button></body></html>");
    d.Painted();
  }
  qvdisplay::Flush();
  return Ms(Clock::now() - t0);
}

void BM_PooledAgainstNewDialogView(benchmark::State& st) {
  if (!Ready()) return st.SkipWithError("no display");
  double pooled = 0, fresh = 0;
  for (auto _ : st) {
    qvdisplay::SetViewPoolSize(2);
    OpenUntilPainted();  // fills the pool
    double p = OpenUntilPainted();
    qvdisplay::SetViewPoolSize(0);
    double f = OpenUntilPainted();
    pooled += p;
    fresh += f;
    st.SetIterationTime(p / 1000);
  }
  qvdisplay::SetViewPoolSize(2);
  st.counters["ratio"] = fresh > 0 ? pooled / fresh : 0;
}
BENCHMARK(BM_PooledAgainstNewDialogView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

// A 1,000-row table pushed to the view whole, until painted, against the same page
// with 10 rows.
std::string Table(int rows, const char* table = "<table>") {
  std::string s = std::string("<html><head><style>table.listview{height:360px} table.listview tr{height:20px}") +
                  "</style></head><body>" + table;
  for (int i = 0; i < rows; ++i)
    s += "<tr><td>" + std::to_string(i) + "</td><td>商品" + std::to_string(i) + "</td><td>" + std::to_string(i * 3) +
         ".50</td></tr>";
  return s + "</table></body></html>";
}

void BM_ThousandRowsFullPush(benchmark::State& st) {
  if (!Ready()) return st.SkipWithError("no display");
  std::string big = Table(1000), small = Table(10);
  double bigMs = 0, smallMs = 0;
  Shown w(small);
  w.Painted();
  for (auto _ : st) {
    auto t0 = Clock::now();
    w.doc->LoadHtml(big, L"app:/bench.html");
    w.Painted();
    auto t1 = Clock::now();
    w.doc->LoadHtml(small, L"app:/bench.html");
    w.Painted();
    auto t2 = Clock::now();
    bigMs += Ms(t1 - t0);
    smallMs += Ms(t2 - t1);
    st.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  st.counters["ratio"] = smallMs > 0 ? bigMs / smallMs : 0;
}
BENCHMARK(BM_ThousandRowsFullPush)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

// The same 1,000 rows in a list, shown through its row window, against the full push;
// then scrolling the list in the view until the rows now in view are painted.
void BM_ThousandRowsWindowed(benchmark::State& st) {
  if (!Ready()) return st.SkipWithError("no display");
  std::string windowed = Table(1000, "<table id=list class=listview>"), full = Table(1000), small = Table(10);
  double windowedMs = 0, fullMs = 0, scrollMs = 0;
  Shown w(small);
  w.Painted();
  int n = 0;
  for (auto _ : st) {
    auto t0 = Clock::now();
    w.doc->LoadHtml(windowed, L"app:/bench.html");
    w.Painted();
    auto t1 = Clock::now();
    htmlayout::dom::element list = w.doc->root().find_first(L"#list");
    std::string scroll = "document.querySelector('[data-uid=\"" + std::to_string(list.uid()) +
                         "\"]').scrollTop = " + std::to_string(4000 + 2000 * (n++ % 4)) + ";''";
    htmlayout::RowWindow before = list.row_window();
    qvdisplay::RunViewScript(w.hwnd, scroll, nullptr);
    qvdisplay::RunUntil([&] { return list.row_window() != before; }, kWait);
    w.Painted();
    auto t2 = Clock::now();
    w.doc->LoadHtml(full, L"app:/bench.html");
    w.Painted();
    auto t3 = Clock::now();
    w.doc->LoadHtml(small, L"app:/bench.html");
    w.Painted();
    windowedMs += Ms(t1 - t0);
    scrollMs += Ms(t2 - t1);
    fullMs += Ms(t3 - t2);
    st.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  double k = double(st.iterations());
  st.counters["full_ms"] = fullMs / k;
  st.counters["scroll_ms"] = scrollMs / k;
  st.counters["ratio"] = fullMs > 0 ? windowedMs / fullMs : 0;
}
BENCHMARK(BM_ThousandRowsWindowed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

// ---- the program's own windows on the demo orders, against bare views ----

using htmlayout::dom::element;

// Runs `step` from whatever loop runs (a modal one included) until it returns true.
std::function<bool()> g_step;
void StepTimer(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
  static bool running = false;
  if (!g_step) {
    win::KillTimer(nullptr, id);
    return;
  }
  if (running) return;
  running = true;
  bool done = g_step();
  running = false;
  if (done) {
    g_step = nullptr;
    win::KillTimer(nullptr, id);
  }
}
void OnLoop(std::function<bool()> step) {
  g_step = std::move(step);
  win::SetTimer(nullptr, 0, 2, &StepTimer);
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Before each click on either side: the program's loop runs meanwhile.
void Pause() {
  qvdisplay::RunUntil([] { return false; }, 1000);
}

// The window's document is on screen as it is now.
bool DrawnNow(win::HWND h) {
  qvview::Pump();
  qvdisplay::Flush();
  return qvdisplay::gtk::Drawn(h);
}

// Ms from `t0` (g_get_monotonic_time) until the last of the views' reports that made
// the windows drawn came: the moment of the bare view's own report. A loop looks later
// (a timer waits 10 ms at least), and that wait is no window's.
double DrawnMs(gint64 t0, std::initializer_list<win::HWND> windows) {
  gint64 at = 0;
  for (win::HWND h : windows) at = std::max(at, qvdisplay::gtk::DrawnAt(h));
  return at > 0 ? double(at - t0) / 1000 : -1;
}

// A bare GTK window holding a WebKit view, with a view of its own context kept
// running beside it as the program keeps one; app: urls are answered from what the
// program's view loaded.
class Bare {
 public:
  std::map<std::string, std::string> files;

  Bare() {
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
    context_ = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    webkit_web_context_register_uri_scheme(context_, "app", &OnRequest, this, nullptr);
    anchor_ = WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_,
                                                             "settings", Settings(), nullptr)));
    webkit_web_view_load_html(anchor_, "<html><body></body></html>", "app:/bare.html");
  }
  ~Bare() {
    gtk_widget_destroy(GTK_WIDGET(anchor_));
    g_object_unref(anchor_);
    g_object_unref(settings_);
    g_object_unref(context_);
  }

  // From the window's making until the view painted the page; in ms.
  double Open(const std::string& html, int width, int height) {
    auto t0 = Clock::now();
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    bool painted = false;
    gulong id = g_signal_connect(content, "script-message-received::done", G_CALLBACK(&OnDone), &painted);
    webkit_user_content_manager_register_script_message_handler(content, "done");
    WebKitUserScript* script = webkit_user_script_new(
        "requestAnimationFrame(() => webkit.messageHandlers.done.postMessage(''))", WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", anchor_, "user-content-manager",
                                              content, "settings", settings_, nullptr));
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show_all(window);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), html.c_str(), "app:/bare.html");
    auto limit = t0 + std::chrono::milliseconds(kWait);
    while (!painted && Clock::now() < limit) g_main_context_iteration(nullptr, TRUE);
    double ms = Ms(Clock::now() - t0);
    g_signal_handler_disconnect(content, id);
    webkit_user_content_manager_unregister_script_message_handler(content, "done");
    gtk_widget_destroy(window);
    g_object_unref(content);
    for (int i = 0; i < 50 && g_main_context_pending(nullptr); ++i) g_main_context_iteration(nullptr, FALSE);
    return ms;
  }

 private:
  WebKitSettings* Settings() {
    settings_ = webkit_settings_new();
    g_object_set(settings_, "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER,
                 "enable-page-cache", FALSE, "default-charset", "utf-8", nullptr);
    return settings_;
  }
  static void OnDone(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer flag) {
    *static_cast<bool*>(flag) = true;
  }
  static void OnRequest(WebKitURISchemeRequest* rq, gpointer self) {
    auto* bare = static_cast<Bare*>(self);
    auto it = bare->files.find(webkit_uri_scheme_request_get_uri(rq));
    if (it == bare->files.end()) {
      GError* err = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
      webkit_uri_scheme_request_finish_error(rq, err);
      g_error_free(err);
      return;
    }
    GInputStream* in = g_memory_input_stream_new_from_data(it->second.data(), static_cast<gssize>(it->second.size()),
                                                           nullptr);
    webkit_uri_scheme_request_finish(rq, in, static_cast<gint64>(it->second.size()), nullptr);
    g_object_unref(in);
  }

  WebKitWebContext* context_ = nullptr;
  WebKitWebView* anchor_ = nullptr;
  WebKitSettings* settings_ = nullptr;
};

// What the window's view shows, as a page, with the files it loaded.
std::string FinishedPage(win::HWND h, htmlayout::Document* doc, Bare& bare) {
  std::string html, urls;
  qvdisplay::RunViewScript(h, "'<!DOCTYPE html>' + document.documentElement.outerHTML", &html);
  qvdisplay::RunViewScript(h, "JSON.stringify(performance.getEntriesByType('resource').map(e => e.name))", &urls);
  auto list = nlohmann::json::parse(urls, nullptr, false);
  if (list.is_array())
    for (const auto& u : list) {
      if (!u.is_string()) continue;
      std::string bytes;
      const std::string url = u.get<std::string>();
      if (doc->LoadResource(qv::Utf8ToWide(htmlayout::UrlUnescape(url)), bytes)) bare.files[url] = bytes;
    }
  return html;
}

win::RECT ClientOf(win::HWND h) {
  win::RECT r{};
  win::GetClientRect(h, &r);
  return r;
}

int Rows(CBaseWindow* w, const wchar_t* selector) {
  return w ? static_cast<int>(w->root().select_all(selector).size()) : 0;
}

struct Desk : qvbench::OrderBenchServer {
  Desk() : OrderBenchServer(QV_BINARY_DIR "/bench-display-devdb", 2, "trade/trade_check/trade_check.html", false) {
    CurrentUserRecord admin = BasicTools::GetCurrentUser();
    admin.GroupIds = L"0";  // every menu item allowed
    BasicTools::SetCurrentUser(admin);
    RegisterCoolPanelClass();  // the program registers it at start-up: tabs are panels
  }
  CMainWindow* Main() {
    if (!CMainWindow::Instance()) {
      OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
      if (CMainWindow* m = CMainWindow::Instance())
        qvdisplay::RunUntil([&] { return DrawnNow(m->hwnd()); }, kWait);
    }
    return CMainWindow::Instance();
  }
  element Item(const wchar_t* id) { return Main()->root().find_first(std::wstring(L"#") + id); }
  // Opens the menu item's tab and waits until it is drawn with its rows; ms from the
  // click, or -1.
  // `tabMs` and `mainMs`: when each of the two views had drawn, from the click.
  double OpenTab(const wchar_t* item, CBaseWindow** tab, double* engineMs = nullptr, double* tabMs = nullptr,
                 double* mainMs = nullptr, double* sentMs = nullptr) {
    CMainWindow* m = Main();
    auto t0 = Clock::now();
    const gint64 t0us = g_get_monotonic_time();
    m->OpenMenuItem(Item(item));
    if (engineMs) *engineMs = Ms(Clock::now() - t0);  // the tab's window made and bound
    *tab = m->ActiveTabWindow();
    if (!*tab) return -1;
    win::HWND h = (*tab)->hwnd();
    bool ok = qvdisplay::RunUntil([&] { return DrawnNow(h) && DrawnNow(m->hwnd()); }, kWait);
    if (tabMs) *tabMs = DrawnMs(t0us, {h});
    if (mainMs) *mainMs = DrawnMs(t0us, {m->hwnd()});
    if (sentMs) *sentMs = double(qvdisplay::gtk::PageSentAt(h) - t0us) / 1000;
    return ok ? DrawnMs(t0us, {h, m->hwnd()}) : -1;
  }
  void CloseTabs() {
    CMainWindow* m = Main();
    for (element t : m->root().select_all(L"#tab_strip > *")) m->CloseTab(t);
    qvview::Pump();
    qvdisplay::Flush();
  }
};

Desk* TheDesk() {
  return Ready() ? qvbench::SharedServer<Desk>() : nullptr;
}

void BM_ClickToTab(benchmark::State& st) {
  Desk* desk = TheDesk();
  if (!desk) return st.SkipWithError("no display or no private database");
  Bare bare;
  desk->CloseTabs();
  double own = 0, ref = 0, engine = 0, tabDrawn = 0, mainDrawn = 0, pageSent = 0;
  std::vector<double> ratios;
  int rows = 0;
  for (auto _ : st) {
    CBaseWindow* tab = nullptr;
    double engineMs = 0, tabMs = 0, mainMs = 0, sentMs = 0;
    Pause();
    double ms = desk->OpenTab(L"li_m_tradechk", &tab, &engineMs, &tabMs, &mainMs, &sentMs);
    pageSent += sentMs;
    engine += engineMs;
    tabDrawn += tabMs;
    mainDrawn += mainMs;
    if (ms < 0) return st.SkipWithError("the review desk was not drawn");
    rows = Rows(tab, L"#trade_list > tr[rec_id]");
    win::RECT rc = ClientOf(tab->hwnd());
    std::string page = FinishedPage(tab->hwnd(), tab->root().document(), bare);
    desk->CloseTabs();
    own += ms;
    Pause();
    const double bareMs = bare.Open(page, rc.right, rc.bottom);
    ref += bareMs;
    if (bareMs > 0) ratios.push_back(ms / bareMs);
    st.SetIterationTime(ms / 1000);
  }
  double k = double(st.iterations());
  st.counters["own_ms"] = own / k;
  st.counters["bare_ms"] = ref / k;
  st.counters["rows"] = rows;
  st.counters["engine_ms"] = engine / k;
  // which of the two views the click waits for: the tab's page or the main window's
  // (its tab strip), each drawn at its own moment
  st.counters["tab_drawn_ms"] = tabDrawn / k;
  st.counters["main_drawn_ms"] = mainDrawn / k;
  // when the tab's page went to its view: what is before is the program's, what is
  // after the view's
  st.counters["page_sent_ms"] = pageSent / k;
  // what the display adds once the engine has made and bound the tab, against the bare
  // view's whole: the engine's own time (its reads from the database) is no view's
  st.counters["view_ratio"] = ref > 0 ? (own - engine) / ref : 0;
  st.counters["ratio"] = ref > 0 ? own / ref : 0;
  st.counters["ratio_median"] = Median(ratios);
}
BENCHMARK(BM_ClickToTab)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(15));

// The top-level window of this thread other than those given, drawn now; null if none.
CBaseWindow* OtherWindow(std::initializer_list<win::HWND> known) {
  for (win::HWND t : win::GetThreadTopLevelWindows()) {
    if (std::find(known.begin(), known.end(), t) != known.end() || !win::IsWindowVisible(t)) continue;
    auto* cool = reinterpret_cast<htmlayout::CCoolWindow*>(win::GetWindowLongPtrW(t, win::GWLP_USERDATA));
    if (auto* w = dynamic_cast<CBaseWindow*>(cool)) return w;
  }
  return nullptr;
}

void BM_ClickToDialog(benchmark::State& st) {
  Desk* desk = TheDesk();
  if (!desk) return st.SkipWithError("no display or no private database");
  Bare bare;
  desk->CloseTabs();
  CBaseWindow* tab = nullptr;
  if (desk->OpenTab(L"li_m_tradechk", &tab) < 0) return st.SkipWithError("the review desk was not drawn");
  element row = tab->root().find_first(L"#trade_list > tr[rec_id]");
  row.set_state(htmlayout::STATE_CHECKED);
  element button = tab->root().find_first(L"#btn_trade_modify");
  win::HWND mainHwnd = desk->Main()->hwnd();
  double own = 0, ref = 0, engine = 0, mapped = 0;
  std::vector<double> ratios;
  int lines = 0;
  for (auto _ : st) {
    std::string page;
    double ms = -1;
    win::RECT rc{};
    Pause();
    auto t0 = Clock::now();
    const gint64 t0us = g_get_monotonic_time();
    double rowsMs = -1, mappedMs = -1;
    OnLoop([&] {
      CBaseWindow* d = OtherWindow({mainHwnd});
      if (d && rowsMs < 0 && Rows(d, L"#tradegoods_list > tr[rec_id]") > 0) rowsMs = Ms(Clock::now() - t0);
      GtkWindow* gw = d ? qvdisplay::gtk::WindowOf(d->hwnd()) : nullptr;
      if (gw && mappedMs < 0 && gtk_widget_get_mapped(GTK_WIDGET(gw))) mappedMs = Ms(Clock::now() - t0);
      if (!d || Rows(d, L"#tradegoods_list > tr[rec_id]") == 0 || !DrawnNow(d->hwnd())) {
        if (Ms(Clock::now() - t0) < kWait) return false;
        if (d) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
        return true;
      }
      ms = DrawnMs(t0us, {d->hwnd()});
      lines = Rows(d, L"#tradegoods_list > tr[rec_id]");
      win::GetWindowRect(d->hwnd(), &rc);
      page = FinishedPage(d->hwnd(), d->root().document(), bare);
      win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
      return true;
    });
    htmlayout::input::Click(button);
    qvview::Pump();
    qvdisplay::Flush();
    if (ms < 0) return st.SkipWithError("the order's dialog was not drawn");
    own += ms;
    engine += rowsMs;
    mapped += mappedMs;
    Pause();
    const double bareMs = bare.Open(page, rc.right - rc.left, rc.bottom - rc.top);
    ref += bareMs;
    if (bareMs > 0) ratios.push_back(ms / bareMs);
    st.SetIterationTime(ms / 1000);
  }
  desk->CloseTabs();
  double k = double(st.iterations());
  st.counters["own_ms"] = own / k;
  st.counters["bare_ms"] = ref / k;
  st.counters["lines"] = lines;
  // until the engine's dialog held its order (its window made, the order read): the
  // rest is the view's
  st.counters["engine_ms"] = engine / k;
  // until the window manager had mapped the dialog's window
  st.counters["mapped_ms"] = mapped / k;
  st.counters["view_ratio"] = ref > 0 ? (own - engine) / ref : 0;
  st.counters["ratio"] = ref > 0 ? own / ref : 0;
  st.counters["ratio_median"] = Median(ratios);
}
BENCHMARK(BM_ClickToDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(15));

// A message box counts as drawn once mapped: GTK paints a mapped window in the frame
// that follows, for the program's box and the bare one alike. Both are timed at the
// moment GTK maps them, not when a loop next looks.
Clock::time_point g_boxMapped;
gboolean OnWidgetMapped(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
  if (GTK_IS_MESSAGE_DIALOG(g_value_get_object(params))) g_boxMapped = Clock::now();
  return TRUE;
}

GtkWidget* ShownBox() {
  GtkWidget* box = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next)
    if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data))) box = GTK_WIDGET(l->data);
  g_list_free(all);
  return box;
}

void BM_ClickToUnavailable(benchmark::State& st) {
  Desk* desk = TheDesk();
  if (!desk) return st.SkipWithError("no display or no private database");
  element item;
  for (element li : desk->Main()->root().select_all(L"li[target]"))
    if (!li.has_attribute(L"dlg") && !FindWindowCreator(qv::WideToUtf8(li.get_attribute(L"target", L"")).c_str())) {
      item = li;
      break;
    }
  // Once every item has its window, one tab's window is made missing for the run: the
  // box is the same whichever window is missing.
  TakenWindowRegistration taken;
  if (!item)
    for (element li : desk->Main()->root().select_all(L"li[target]"))
      if (!li.has_attribute(L"dlg") && li.get_attribute(L"id", L"") != std::wstring(L"li_m_tradechk")) {
        taken = TakeWindowRegistrationForTest(qv::WideToUtf8(li.get_attribute(L"target", L"")).c_str());
        item = li;
        break;
      }
  if (!item) return st.SkipWithError("no menu item opens a tab");
  struct Restore {
    TakenWindowRegistration& taken;
    ~Restore() {
      if (taken.creator) RestoreWindowRegistrationForTest(taken);
    }
  } restore{taken};
  const guint mapSignal = g_signal_lookup("map", GTK_TYPE_WIDGET);
  const gulong hook = g_signal_add_emission_hook(mapSignal, 0, &OnWidgetMapped, nullptr, nullptr);
  double own = 0, ref = 0;
  for (auto _ : st) {
    double ms = -1;
    Pause();
    auto t0 = Clock::now();
    OnLoop([&] {
      GtkWidget* box = ShownBox();
      if (!box) return Ms(Clock::now() - t0) > kWait;
      ms = Ms(g_boxMapped - t0);
      gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
      return true;
    });
    desk->Main()->OpenMenuItem(item);
    if (ms < 0) {
      g_signal_remove_emission_hook(mapSignal, hook);
      return st.SkipWithError("no box was shown");
    }
    // bare: the same box over the same window, made by GTK itself
    Pause();
    auto t1 = Clock::now();
    GtkWidget* box = gtk_message_dialog_new(qvdisplay::gtk::WindowOf(desk->Main()->hwnd()), GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER, GTK_BUTTONS_OK, "%s",
                                            "此功能暂不可用");
    gtk_window_present(GTK_WINDOW(box));
    while (!gtk_widget_get_mapped(box) && Ms(Clock::now() - t1) < kWait) g_main_context_iteration(nullptr, TRUE);
    double bareMs = Ms(g_boxMapped - t1);
    gtk_widget_destroy(box);
    own += ms;
    ref += bareMs;
    st.SetIterationTime(ms / 1000);
  }
  double k = double(st.iterations());
  g_signal_remove_emission_hook(mapSignal, hook);
  st.counters["own_ms"] = own / k;
  st.counters["bare_ms"] = ref / k;
  st.counters["ratio"] = ref > 0 ? own / ref : 0;
}
BENCHMARK(BM_ClickToUnavailable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

// This process and its web processes, in MiB, once the views have settled.
double ResidentMb() {
  qvdisplay::RunUntil([] { return false; }, 1500);
  long kb = qvtest::ResidentKb(getpid());
  for (pid_t p : qvtest::WebProcesses()) kb += qvtest::ResidentKb(p);
  return kb / 1024.0;
}

void BM_MemoryFiveTabs(benchmark::State& st) {
  Desk* desk = TheDesk();
  if (!desk) return st.SkipWithError("no display or no private database");
  double one = 0, seven = 0;
  std::size_t processes = 0;
  int tabs = 0;
  for (auto _ : st) {
    desk->CloseTabs();
    CBaseWindow* check = nullptr;
    if (desk->OpenTab(L"li_m_tradechk", &check) < 0) return st.SkipWithError("the review desk was not drawn");
    one = ResidentMb();
    tabs = 1;
    for (const wchar_t* item : {L"li_m_tradeprint", L"li_m_trade_goodsonway", L"li_m_original_trade",
                                L"li_m_trade_addinfo", L"li_m_apitrade_history", L"li_m_trade_history"}) {
      if (tabs == 5) break;
      CBaseWindow* t = nullptr;
      if (desk->OpenTab(item, &t) >= 0) ++tabs;
    }
    // the review desk's 修改订单, and over it the list's 选择列
    element list = check->root().find_first(L"#trade_list");
    list.find_first(L"tr[rec_id]").set_state(htmlayout::STATE_CHECKED);
    win::HWND mainHwnd = desk->Main()->hwnd();
    bool measured = false;
    OnLoop([&] {
      CBaseWindow* d = OtherWindow({mainHwnd});
      if (!d || !DrawnNow(d->hwnd())) return false;
      win::HWND dh = d->hwnd();
      // from the dialog's loop, once this step is over
      PostGuiTask([&, dh] {
        OnLoop([&, dh] {
          CBaseWindow* d2 = OtherWindow({mainHwnd, dh});
          if (!d2 || !DrawnNow(d2->hwnd())) return false;
          seven = ResidentMb();
          processes = qvtest::WebProcesses().size();
          measured = true;
          win::PostMessageW(d2->hwnd(), win::WM_CLOSE, 0, 0);
          win::PostMessageW(dh, win::WM_CLOSE, 0, 0);
          return true;
        });
        RunWindowModalByName("TabHeaderConfig", dh, &list, nullptr);
      });
      return true;
    });
    htmlayout::input::Click(check->root().find_first(L"#btn_trade_modify"));
    qvview::Pump();
    desk->CloseTabs();
    if (!measured) return st.SkipWithError("the dialogs were not drawn");
  }
  st.counters["one_tab_mb"] = one;
  st.counters["open_mb"] = seven;
  st.counters["tabs"] = tabs;
  st.counters["web_processes"] = static_cast<double>(processes);
  st.counters["ratio"] = one > 0 ? seven / one : 0;
}
BENCHMARK(BM_MemoryFiveTabs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(1));

// A process's proportional set size in kB (shared pages split among their users), and
// what of it is held: anonymous and shared memory, not the pages of mapped files. A file
// page's share moves with how many other processes map it at the moment (the libraries'
// part of one idle web process went from 19 to 43 MB in a minute as other WebKit
// processes on the machine ended), and the system can drop it; what a day keeps is held.
// From smaps_rollup; 0 where the kernel does not give it.
struct Proportional {
  long pssKb = 0, heldKb = 0;
};
Proportional ProportionalKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  Proportional p;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Pss:", 0) == 0) p.pssKb = std::atol(line.c_str() + 4);
    if (line.rfind("Pss_Anon:", 0) == 0 || line.rfind("Pss_Shmem:", 0) == 0) p.heldKb += std::atol(line.c_str() + 10);
  }
  return p;
}

struct DayMemory {
  double rssMb = 0, pssMb = 0, webRssMb = 0, webPssMb = 0, heapMb = 0, heldMb = 0, webHeldMb = 0;
  int views = 0;  // views not finalized yet
  int webPages = 0;  // pages the web processes still hold, closed ones included
  double Total() const { return heldMb + webHeldMb; }
  double TotalPss() const { return pssMb + webPssMb; }
};

DayMemory ReadMemory() {
  DayMemory m;
  m.rssMb = qvtest::ResidentKb(getpid()) / 1024.0;
  const Proportional own = ProportionalKb(getpid());
  m.pssMb = own.pssKb / 1024.0;
  m.heldMb = own.heldKb / 1024.0;
  m.heapMb = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
  m.views = qvdisplay::LiveViews();
  m.webPages = qvtest::WebPagesHeld();
  for (pid_t p : qvtest::WebProcesses()) {
    m.webRssMb += qvtest::ResidentKb(p) / 1024.0;
    const Proportional web = ProportionalKb(p);
    m.webPssMb += web.pssKb / 1024.0;
    m.webHeldMb += web.heldKb / 1024.0;
  }
  return m;
}

// With QV_BENCH_DAY_SMAPS=<folder>, the mappings of this process and of its web processes
// at the least reading go to <folder>/c<cycle>-<pid>.smaps, to tell what a day grows.
// Copied straight to the files: held in this process, they would be in its readings.
void KeepMappings(int cycle) {
  const char* dir = std::getenv("QV_BENCH_DAY_SMAPS");
  if (!dir) return;
  std::vector<pid_t> pids = qvtest::WebProcesses();
  pids.push_back(getpid());
  for (pid_t p : pids) {
    std::ifstream in("/proc/" + std::to_string(p) + "/smaps");
    std::ofstream(std::string(dir) + "/c" + std::to_string(cycle) + "-" + std::to_string(p) + ".smaps") << in.rdbuf();
  }
}

DayMemory MemoryNow(int cycle) {
  // The web process looks at its memory every 5 s and gives back what closed pages left
  // only then, and not at every look: through a day its size is a saw between 100 and
  // 290 MB, so one reading says where on the saw it fell, not what the day holds. The
  // least of the readings over three looks and more (once a second for 16 s, after one
  // look has surely passed) is what the day keeps.
  qvdisplay::RunUntil([] { return false; }, 6000);
  DayMemory least = ReadMemory();
  KeepMappings(cycle);
  for (int s = 0; s < 16; ++s) {
    qvdisplay::RunUntil([] { return false; }, 1000);
    const DayMemory m = ReadMemory();
    if (m.Total() < least.Total()) {
      least = m;
      KeepMappings(cycle);
    }
  }
  return least;
}

void BM_LongDayDesks(benchmark::State& st) {
  Desk* desk = TheDesk();
  if (!desk) return st.SkipWithError("no display or no private database");
  // 审单, 打印, 验货, 称重发货, 订单查询, 货品档案, 入库开单
  const wchar_t* const desks[] = {L"li_m_tradechk", L"li_m_tradeprint",  L"li_m_confirm_tradegoods",
                                  L"li_m_tradesend", L"li_m_tradesearch", L"li_m_goodsstock",
                                  L"li_m_stockin"};
  // the program's own setting: no views kept for the next windows (a case before may
  // have left some)
  qvdisplay::SetViewPoolSize(0);
  DayMemory after1, after10, after50;
  // QV_BENCH_DAY_CYCLES shortens the day for a profile of what one cycle leaves
  const char* cyclesText = std::getenv("QV_BENCH_DAY_CYCLES");
  const int cycles = cyclesText ? std::max(1, std::atoi(cyclesText)) : 50;
  for (auto _ : st) {
    desk->CloseTabs();
    for (int cycle = 1; cycle <= cycles; ++cycle) {
      for (const wchar_t* item : desks) {
        CBaseWindow* tab = nullptr;
        if (desk->OpenTab(item, &tab) < 0) return st.SkipWithError("a desk was not drawn");
      }
      desk->CloseTabs();
      if (cycle == 1) after1 = MemoryNow(cycle);
      if (cycle == 10) after10 = MemoryNow(cycle);
      if (cycle == cycles) after50 = MemoryNow(cycle);
    }
    st.SetIterationTime(1);
  }
  auto put = [&](const char* name, const DayMemory& m) {
    st.counters[std::string(name) + "_rss_mb"] = m.rssMb;
    st.counters[std::string(name) + "_pss_mb"] = m.pssMb;
    st.counters[std::string(name) + "_web_rss_mb"] = m.webRssMb;
    st.counters[std::string(name) + "_web_pss_mb"] = m.webPssMb;
    st.counters[std::string(name) + "_held_mb"] = m.heldMb;
    st.counters[std::string(name) + "_web_held_mb"] = m.webHeldMb;
    st.counters[std::string(name) + "_heap_mb"] = m.heapMb;
    st.counters[std::string(name) + "_views"] = m.views;
    st.counters[std::string(name) + "_web_pages"] = m.webPages;
  };
  put("c1", after1);
  put("c10", after10);
  put("c50", after50);
  st.counters["growth_50_over_10"] = after10.Total() > 0 ? after50.Total() / after10.Total() : 0;
  st.counters["pss_growth_50_over_10"] = after10.TotalPss() > 0 ? after50.TotalPss() / after10.TotalPss() : 0;
  // The reference for the heap: bare WebKit views, each made, shown with a page and
  // destroyed, as many as the tabs after cycle 10; what each leaves in this process is
  // the engine's, whoever makes the view.
  if (cycles <= 10) return;
  const int tabs = (cycles - 10) * static_cast<int>(std::size(desks));
  st.counters["heap_kb_per_tab"] = (after50.heapMb - after10.heapMb) * 1024 / tabs;
  Bare bare;
  const std::string page = "<html><body><table><tr><td>订单</td><td>1</td></tr></table></body></html>";
  bare.Open(page, 800, 600);
  const double before = static_cast<double>(mallinfo2().uordblks);
  for (int i = 0; i < tabs; ++i) bare.Open(page, 800, 600);
  st.counters["bare_view_heap_kb"] = (static_cast<double>(mallinfo2().uordblks) - before) / 1024 / tabs;
}
BENCHMARK(BM_LongDayDesks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(1));

}  // namespace
