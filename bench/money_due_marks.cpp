// Marking a due list of 3,000 rows whose dues have unapproved receipts or payments
// (MarkRowsWithPendingInOut: the rows' ids, one grouped statement, the marked rows)
// against the bare fetch of that grouped statement's rows through SOCI, in the
// same run over the dti test peer; time_ratio is own / reference.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/htmlayout.h"
#include "services/money_utils/money_lists.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"

namespace {

constexpr int kDues = 3000;

struct DueServer {
  qvtest::DtiSqliteExecutor db;
  std::unique_ptr<qvtest::DtiPeer> peer;
  std::string page;
  std::vector<int> ids;
  DueServer() {
    LoadSqlCatalog();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec(
        "create table g_money_inout(InOutID INTEGER PRIMARY KEY, DueID INT, CurStatus INT);"
        "create index idx_due on g_money_inout(DueID);");
    // Every third due has two unapproved bills, every other one an approved one.
    std::string bills = "insert into g_money_inout(DueID, CurStatus) values";
    page = "<html><body><table id=t><tr class=header><th>单号</th><th>结果</th></tr>";
    bool first = true;
    for (int i = 1; i <= kDues; ++i) {
      const std::string n = std::to_string(i);
      ids.push_back(i);
      page += "<tr rec_id=" + n + "><td>" + n + "</td><td field=SaveResult></td></tr>";
      auto add = [&](int status) {
        bills += std::string(first ? "" : ",") + "(" + n + "," + std::to_string(status) + ")";
        first = false;
      };
      if (i % 3 == 0) add(0), add(0);
      if (i % 2 == 0) add(1);
    }
    page += "</table></body></html>";
    db.Exec(bills);
    qvtest::DtiPeer::Options o;
    o.on_request = [this](const qvtest::DtiBytes& body) { return db.Serve(body); };
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
  }
};

void BM_MarkDueListRows(benchmark::State& state) {
  static DueServer server;
  const std::string grouped = "SELECT DueID, COUNT(1) AS InOutCount FROM g_money_inout WHERE DueID IN (" +
                              JoinIntsA(", ", server.ids) + ") AND CurStatus=0 GROUP BY DueID";
  bool ok = true;
  // Marking again gives the same marks, so one page serves every round.
  htmlayout::Document doc;
  doc.LoadHtml(server.page);
  const htmlayout::dom::element table = doc.root().find_first(L"#t");
  qvbench::CompareWithReferenceAndCheck(
      state, 1,
      [&] {
        MoneyUtils::MarkRowsWithPendingInOut(table);
      },
      [&] {
        long long rows = 0;
        ForEachServerRow(grouped, [&](const soci::row& r) {
          rows += db::CellInt(r, 1) > 0;
          return true;
        });
        ok = ok && rows == kDues / 3;
      },
      [&] { ok = ok && table.select_all(L"tr[rec_id]:disabled").size() == kDues / 3; });
  if (!ok) state.SkipWithError("the rows were not marked as expected");
}
BENCHMARK(BM_MarkDueListRows)->Unit(benchmark::kMillisecond);

}  // namespace
