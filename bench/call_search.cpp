// The call history over 50,000 generated calls with two handling notes each: a
// 1,000-row page as the window binds it (the list's page_bind with the history's key:
// count, one page with the notes joined into each row) against the bare fetch of the
// same count and page statements through SOCI, measured in the same run over the dti
// test peer; time_ratio is own / reference.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <memory>
#include <string>

#include "bench/bench_end.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/sql/list_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/htmlayout.h"
#include "platform/htmlayout/impl.h"
#include "services/field_transform/transforms.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_sqlite_functions.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"

using htmlayout::Document;

namespace {

// Times the binding of one call history page into a list against the bare fetch of its two
// statements. Server generates users, customers, calls and notes in SQLite, serves them through a
// dti peer and keeps the list's stylesheet in memory. The benchmark builds the statement text once
// from kKey. In each round one lambda loads a fresh document and calls page_bind with the same
// key, while the other sends the count and page statements directly.
constexpr int kCalls = 50000;
// Also written into the page's HTML as the selected option, 1000; the two must agree, or the row
// check fails and the sides fetch different pages.
constexpr int kPageSize = 1000;
const char kKey[] = "crm_callcenter_get_hiscall";

// The peer's handler captures this, so a Server must not be copied or moved once built, and db is
// declared first so that it is destroyed after the peer.
struct Server {
  qvtest::DtiSqliteExecutor db;
  qvtest::SqliteMySqlFunctions functions{db};
  std::unique_ptr<qvtest::DtiPeer> peer;
  std::string css;
  Server() {
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    std::string reserves;
    for (int n = 1; n <= 20; ++n) reserves += ", Reserve" + std::to_string(n) + " TEXT DEFAULT ''";
    // The index on TargetID and NoteType lets the notes of one call be found without reading all
    // 100,000.
    db.Exec(
        "create table g_cfg_sys(CfgKey VARCHAR(64) PRIMARY KEY, CfgValue VARCHAR(255));"
        "create table g_cfg_ui_layout(RecID INTEGER PRIMARY KEY AUTOINCREMENT, Type INT DEFAULT 0,"
        " UserID INT DEFAULT 0, LayoutName VARCHAR(255), LayoutData VARCHAR(4000));"
        "create table g_sys_userlist(Uid INTEGER PRIMARY KEY, UserName TEXT);"
        "insert into g_sys_userlist values(1, '客服甲'), (2, '客服乙'), (3, '客服丙');"
        "create table g_cfg_otherlist(RecID INTEGER PRIMARY KEY, ListType INT, ListValue TEXT);"
        "insert into g_cfg_otherlist values(1, 10, '咨询'), (2, 10, '投诉'), (3, 10, '售后');"
        "create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, NickName TEXT, CustomerName TEXT);"
        "create table g_note_list(RecID INTEGER PRIMARY KEY, NoteID INT, TargetID INT, CreateTime DATETIME,"
        " NoteInfo TEXT, NoteType INT, RegOperator TEXT);"
        "create index ix_note_target on g_note_list(TargetID, NoteType);"
        "create table g_callcenter_list(RecID INTEGER PRIMARY KEY, CreateTime DATETIME, CurStatus INT DEFAULT 0,"
        " TradeID INT DEFAULT 0, Tel TEXT, TelTypeID INT DEFAULT 0, OperatorID INT DEFAULT 0, CustomerID INT DEFAULT 0,"
        " HandleInfo TEXT DEFAULT '', BusTime TEXT, LastHandleTime DATETIME" + reserves + ");"
        "create index ix_call_time on g_callcenter_list(CreateTime);");
    std::string customers = "insert into g_customer_customerlist values";
    for (int i = 1; i <= 5000; ++i)
      customers += std::string(i > 1 ? "," : "") + "(" + std::to_string(i) + ",'nick" + std::to_string(i) + "','客户')";
    db.Exec(customers);
    std::string calls = "insert into g_callcenter_list(RecID, CreateTime, Tel, TelTypeID, OperatorID, CustomerID,"
                        " HandleInfo, Reserve1, LastHandleTime) values",
                notes = "insert into g_note_list(TargetID, CreateTime, NoteInfo, NoteType, RegOperator) values";
    for (int i = 1; i <= kCalls; ++i) {
      const std::string n = std::to_string(i), sep = i > 1 ? "," : "";
      // Month and day add 1 after the modulo, so their zero is needed for remainders below 9; the
      // hour adds nothing and needs it below 10. Days end at 28, which is valid in any month. Call
      // 12345 gives 2026-10-26 09:00:00. The times repeat every 168 calls, so about 298 calls
      // share each one.
      const std::string day = "2026-" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(1 + i % 12) + "-" +
                              std::string(i % 28 < 9 ? "0" : "") + std::to_string(1 + i % 28);
      const std::string time = day + " " + std::string(i % 24 < 10 ? "0" : "") + std::to_string(i % 24) + ":00:00";
      // The operator runs from 1 to 3 and matches g_sys_userlist. The customer id runs from 0 to
      // 5000, so call 5001 and its multiples get 0, which has no customer row.
      calls += sep + "(" + n + ",'" + time + "','139" + std::string(8 - n.size(), '0') + n + "'," +
               std::to_string(1 + i % 3) + "," + std::to_string(1 + i % 3) + "," + std::to_string(i % 5001) +
               ",'已回电','电话','" + time + "')";
      // Both notes point at the call through TargetID and share its time and note type 5. The
      // first carries the call's own operator, the second is always by user 1.
      notes += sep + "(" + n + ",'" + time + "','客户来电咨询发货时间'," + "5,'" + std::to_string(1 + i % 3) + "')," +
               "(" + n + ",'" + time + "','已回电告知单号',5,'1')";
    }
    db.Exec(calls);
    db.Exec(notes);
    qvtest::DtiPeer::Options o;
    // Commands 1 to 3 are passed on as the raw body; everything else runs from the request already
    // decoded here and is encoded as a reply.
    o.on_request = [this](const qvtest::DtiBytes& body) {
      qvtest::DtiRequest q = qvtest::DecodeDtiRequest(body);
      if (q.command >= 1 && q.command <= 3) return db.Serve(body);  // transaction commands
      return qvtest::EncodeDtiReply(db.Run(q));
    };
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
    // Read once here, so that the rounds parse the stylesheet but do not read it from disk.
    css = qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css");
  }
};

Server& SharedServer() { return qvbench::Shared<Server>(); }

void BM_CallHistoryPageOf50000Calls(benchmark::State& state) {
  Server& server = SharedServer();
  const db::ListStatement ls = db::BuildStatementText(kKey, {});
  // Gives the bare side the same first page of 1,000 rows that the list is set to show.
  const std::string page = ls.sql + " LIMIT " + std::to_string(kPageSize);
  bool ok = ls.error.empty();
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        // A new document each round means the list starts empty, and puts loading the HTML and
        // styles on the window's side of the ratio.
        Document doc;
        doc.LoadHtml(
            "<html><body><select id=sel_page_size><option value=1000 selected>1000</option></select>"
            "<span id=total_count>0</span><table class=listview id=tb_list fixedrows=1"
            " page_size=\"#sel_page_size\" total_count=\"#total_count\"></table></body></html>");
        doc.AppendStyleSheet(server.css);
        // Must come after the stylesheet, which ties the listview class to its behavior, and
        // before the xcall, which that behavior answers.
        doc.UpdateBehaviors();
        htmlayout::dom::element list = doc.root().find_first(L"#tb_list");
        json::value r;
        list.xcall("page_bind", {json::value(kKey)}, &r);
        // Expects 1001 children, the 1,000 calls and the one fixed row, and a total of 50000 in
        // the element that total_count names. One miss keeps ok false.
        ok = ok && list.children_count() == kPageSize + 1 &&
             doc.root().find_first(L"#total_count").text() == std::to_wstring(kCalls);
        // Runs the events that binding has posted while the document is still alive, so their cost
        // counts as part of the page.
        doc.DoPostedEvents();
      },
      [&] {
        // The comma operator adds the row's column count and then returns true whatever the sum
        // is.
        ForEachServerRow(ls.count_sql, [&](const soci::row& r) { return cells += r.size(), true; });
        ForEachServerRow(page, [&](const soci::row& r) { return cells += r.size(), true; });
      });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the call list did not show a full page and the count");
}
BENCHMARK(BM_CallHistoryPageOf50000Calls)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

}  // namespace
