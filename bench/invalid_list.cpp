// Opening the refused-orders list with 5,000 rows under two captions (window, page,
// one element per cell as text) against parsing the same table written as one page
// text, measured in the same run; time_ratio is own / reference.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/core/thread_timers.h"
#include "app/framework/base_window.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_registry.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/headless.h"
#include "platform/win/win.h"
#include "services/trade_utils/invalid_list.h"

namespace {

constexpr int kRows = 5000;

TradeErrorRows Rows() {
  TradeErrorRows rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i)
    rows.push_back({L"QT2026" + std::to_wstring(100000 + i), L"订单已被张敏签出,不能操作 <" + std::to_wstring(i) + L">",
                    std::to_wstring(i)});
  return rows;
}

std::string Escaped(const std::wstring& text) {
  std::string out;
  for (char c : qv::WideToUtf8(text)) {
    if (c == '<')
      out += "&lt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

// The same table as the window shows it, as one page text.
std::string PageText(const std::vector<std::wstring>& captions, const TradeErrorRows& rows) {
  std::string s =
      "<html><body><table id=\"invalid_list\" class=\"listview\" fixedrows=\"1\" fixedlayout multiple>"
      "<tr class=\"header\">";
  for (const std::wstring& c : captions) s += "<td>" + Escaped(c) + "</td>";
  s += "</tr>";
  for (const TradeErrorRow& r : rows) {
    s += "<tr>";
    for (std::size_t k = 0; k < captions.size(); ++k) s += "<td>" + Escaped(r[k]) + "</td>";
    s += "</tr>";
  }
  return s + "</table></body></html>";
}

bool Ready() {
  static const bool ready = [] {
    SetUiThreadId(win::GetCurrentThreadId());
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    InitThreadTimers();
    return RegisterCoolWindowClasses(nullptr);
  }();
  return ready;
}

void BM_OpenInvalidList(benchmark::State& state) {
  if (!Ready()) return state.SkipWithError("window classes not registered");
  const std::vector<std::wstring> captions = {L"订单编号", L"操作失败原因"};
  const TradeErrorRows rows = Rows();
  const std::string page = PageText(captions, rows);
  bool shown = true;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        ShowInvalidList(L"签出失败订单", captions, rows);
        // Opened as a user gets it: with whatever the window's queue holds handled.
        win::PumpUntilIdle();
        CBaseWindow* w = static_cast<CBaseWindow*>(FirstOpenWindow());
        shown = shown && w && w->root().find_first(L"#invalid_list").children_count() == kRows + 1;
        if (w) win::DestroyWindow(w->hwnd());
        // The foreground timers of closed windows are dropped with the map.
        ReleaseThreadTimers();
        InitThreadTimers();
      },
      [&] {
        htmlayout::Document doc;
        doc.LoadHtml(page);
        benchmark::DoNotOptimize(doc.root().find_first(L"#invalid_list").children_count());
      });
  if (!shown) state.SkipWithError("the list did not show every row");
}
BENCHMARK(BM_OpenInvalidList)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(20));

}  // namespace
