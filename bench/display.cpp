// The display back-end on a real display; run by hand, e.g.
//   xvfb-run -a build/bench/bench_display
// Each benchmark measures against a reference taken in the same run and reports the
// ratio as a counter. Without a display it reports an error and measures nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/display/display.h"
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
BENCHMARK(BM_ClickToPaintedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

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
BENCHMARK(BM_PooledAgainstNewDialogView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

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
BENCHMARK(BM_ThousandRowsFullPush)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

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
BENCHMARK(BM_ThousandRowsWindowed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
