// 5,000 sheet rows of the buyer blacklist import through its start step, row callback
// and bound batches into the session's staging table, then its merge into the
// blacklist, against InsertRowsBound of the same rows straight into the blacklist on
// the same dti test peer in the same run. The "ratio" counter is the run's time over
// the reference's: what staging and merging cost on top of sending the rows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_rounds.h"
#include "crm/blacklist_config/blacklist_config_window.h"
#include "db/dti/dti_backend.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/bound_insert.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"

namespace {

constexpr int kRows = 5000;

struct Fixture {
  qvtest::DtiSqliteExecutor db;
  std::unique_ptr<qvtest::DtiPeer> peer;
  ListImport::ImportMember member = blacklist_config::ImportMember();
  std::vector<ListImport::ImportRow> rows;
  std::vector<db::SqlValues> values;

  Fixture() {
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec("create table g_customer_blacklist(RecID INTEGER PRIMARY KEY, NickName VARCHAR(255), "
            "SendToName VARCHAR(255), Adr VARCHAR(255), Tel VARCHAR(255), Remark VARCHAR(255), UNIQUE(NickName))");
    qvtest::DtiPeer::Options o;
    o.on_request = [this](const qvtest::DtiBytes& body) { return db.Serve(body); };
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
    for (int i = 0; i < kRows; ++i) {
      const std::wstring n = std::to_wstring(i);
      ListImport::ImportRow row{{L"NickName", L"buyer_" + n}, {L"SendToName", L"收件人" + n},
                                {L"Adr", L"浙江省杭州市西湖区文三路" + n + L"号"}, {L"Tel", L"139" + n}};
      db::SqlValues v;
      for (const char* c : {"NickName", "SendToName", "Adr", "Tel"}) v.emplace_back(row.at(qv::Utf8ToWide(c)));
      rows.push_back(std::move(row));
      values.push_back(std::move(v));
    }
  }
};

void BM_BlacklistImportRows(benchmark::State& state) {
  static Fixture f;
  soci::session& session = MainServerSession();
  double mine = 0, reference = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    ListImport::ImportRunContext c(session, f.member.table, f.member.columns, f.member.form, f.member.batchRows);
    f.member.start(c);
    for (const auto& row : f.rows) f.member.appendRow(c, row);
    c.Flush();
    f.member.afterSheet(c);
    const auto t1 = std::chrono::steady_clock::now();
    state.PauseTiming();
    const bool complete = !c.Failed() && c.RowCount() == kRows &&
                          f.db.FirstText("select count(*) from g_customer_blacklist") == std::to_string(kRows);
    f.db.Exec("delete from g_customer_blacklist");
    state.ResumeTiming();
    const auto t2 = std::chrono::steady_clock::now();
    BasicTools::InsertRowsBound(session, "g_customer_blacklist", f.member.columns, f.values, f.member.batchRows);
    const auto t3 = std::chrono::steady_clock::now();
    state.PauseTiming();
    f.db.Exec("delete from g_customer_blacklist");
    state.ResumeTiming();
    if (!complete) state.SkipWithError("rows were lost");
    mine += std::chrono::duration<double>(t1 - t0).count();
    reference += std::chrono::duration<double>(t3 - t2).count();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["ratio"] = reference > 0 ? mine / reference : 0;
}
BENCHMARK(BM_BlacklistImportRows)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
