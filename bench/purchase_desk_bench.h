#pragma once
// What the purchase desks' list benchmarks share: a click on a desk's row against the
// three statements it binds (lines, log, notes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "bench/bench_ratio.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "platform/htmlayout/input.h"

namespace qvbench {

using DeskRun = std::function<void(std::function<void(htmlayout::CCoolWindow*)>)>;

// `inDesk` runs a step in the open desk; the row `id` is clicked there, and the bare
// side runs the lines and log statements with the id and the note statement with
// (1, noteTarget).
inline void RowClickAgainstItsStatements(benchmark::State& state, const DeskRun& inDesk, int id,
                                         const char* linesKey, const char* logKey, int noteTarget) {
  using Clock = std::chrono::steady_clock;
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    inDesk([&](htmlayout::CCoolWindow* w) {
      const htmlayout::dom::element row =
          w->root().find_first((L"#purchase_order_list > tr[rec_id='" + std::to_wstring(id) + L"']").c_str());
      if (!row) {
        ok = false;
        return;
      }
      // laid out before the user can click it, as a shown window is
      row.get_location();
      const auto t0 = Clock::now();
      htmlayout::input::Click(row);
      qvview::Pump();
      own += Clock::now() - t0;
      ok = ok && w->root().find_first(L"#purchase_detail").children_count() >= 2;
    });
    const auto t0 = Clock::now();
    FetchCells(ResolveSql(linesKey), {id});
    FetchCells(ResolveSql(logKey), {id});
    FetchCells(ResolveSql("purchase_mgr__get_note_list"), {1, noteTarget});
    ref += Clock::now() - t0;
  }
  SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the click did not show the row's lines");
}

}  // namespace qvbench
