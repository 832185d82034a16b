// Three sheet imports on a private MariaDB (scripts/devdb.sh, schema and demo data, the
// server's own procedures) through the developer's server in this process, each whole
// as its window runs it (the sheet read where the choices are made, the rows checked and
// staged 100 a statement on the worker's own session, the procedure, its answer and the
// done message), on the wall clock against the same sheet read plus the bare statements
// the run must send (time_ratio = own / bare):
//   BM_DistributorGoodsImport       5,000 distributor goods rows (two distributors times
//                                   2,500 generated SKUs) into the distributors' goods
//   BM_CallHistoryImport            2,000 calls of the call history, twenty attributes
//   BM_OperatorRegistrationImport   1,000 orders' scanner registered by order number
// What each run made is checked and put back outside both times; the database is
// stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/import_bench.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "crm/crm_call_search/call_history_import.h"
#include "db/sql/row_cells.h"
#include "money/distri_distributor_goods/distri_distributor_goods_window.h"
#include "statistics/import_performance/import_performance_window.h"
#include "support/test_paths.h"

namespace {

// The literals join at compile time. The base class and the Sql call below must get the same
// folder to reach the same database.
constexpr char kFolder[] = QV_BINARY_DIR "/bench-member-imports-devdb";
constexpr int kSkus = 2500;
// The generated SpecIDs run from 3000001 to 3002500. Counting and putting back select SpecID >=
// this value, so other distributor goods must stay below it.
constexpr int kFirstSku = 3000001;
// The factor two is the length of kDistributors; adding a distributor without changing it makes
// the row check fail.
constexpr int kGoodsRows = 2 * kSkus;
constexpr int kCalls = 2000;
constexpr int kRegistrations = 1000;
constexpr const char* kDistributors[] = {"杭州星河分销", "宁波海港分销"};

// Holds every import's input twice: as a sheet file, and as a BareImport whose rows carry the
// values to be staged by hand. Both are filled in the same loop, and a change to one has to be
// made to the other, or the two sides no longer do the same work.
struct ImportServer : qvbench::OrderBenchServer {
  ImportServer() : OrderBenchServer(kFolder, 8, "money/distributor/distri_distributor_goods.html") {
    // The recursion yields i from 0 to 2499, one SKU each, with barcodes QVBD-0 to QVBD-2499 that
    // the goods sheet names. The session's recursion limit is raised first, in the same call, so
    // that a lower one cannot cut the series short.
    qvbench::Sql(kFolder,
                 "SET SESSION max_recursive_iterations = 100000; "
                 "INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, SpecPriceDetail) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kSkus - 1) + ") SELECT " + std::to_string(kFirstSku) +
                     " + i, 31301, 'BM', CONCAT('压测', i), CONCAT('QVBD-', i), 50 FROM n;");
    std::string text = "分销商,商家编码,备注\n";
    // Both distributors get a line for each SKU: lines one and two are QVBD-0 for either
    // distributor, and 2,500 SKUs give 5,000 lines.
    for (int i = 0; i < kSkus; ++i)
      for (const char* d : kDistributors) {
        text += std::string(d) + ",QVBD-" + std::to_string(i) + ",压测\n";
        goods.rows.push_back({qv::Utf8ToWide(d), L"QVBD-" + std::to_wstring(i), std::wstring(L"压测")});
      }
    qvtest::WriteFileBytes(goodsSheet, text);

    text = "来电号码,客户网名,处理人,来电类型,业务日期,处理时间,上次处理内容,自定义属性1,自定义属性2\n";
    for (int i = 0; i < kCalls; ++i) {
      // Adding 1000000 keeps the numbers at eleven digits, 19901000000 to 19901001999. The prefix
      // 1990 is how the check and the clean-up find these calls again, so other calls must not
      // start with it.
      const std::string tel = "1990" + std::to_string(1000000 + i);
      text += tel + ",buyer_" + std::to_string(i) + ",admin,,2026-12-01 09:00:00,2026-12-01 10:00:00,问发货时间,甲,乙\n";
      // These values follow the order of calls.columns, not that of the sheet: type and order
      // number are empty, and the handling time (10:00) comes before the business time (09:00).
      db::SqlValues v{qv::Utf8ToWide(tel), std::wstring(), std::wstring(L"admin"),
                      L"buyer_" + std::to_wstring(i), std::wstring(L"问发货时间"), std::wstring(),
                      std::wstring(L"2026-12-01 10:00:00"), std::wstring(L"2026-12-01 09:00:00")};
      v.emplace_back(std::wstring(L"甲"));
      v.emplace_back(std::wstring(L"乙"));
      // The sheet fills two attributes, but the staging table takes twenty. Eight fixed values,
      // two filled and eighteen empty ones make 28, matching the 28 entries of calls.columns.
      for (int r = 3; r <= 20; ++r) v.emplace_back(std::wstring());
      calls.rows.push_back(std::move(v));
    }
    qvtest::WriteFileBytes(callSheet, text);

    text = "订单编号,用户编号\n";
    for (int i = 0; i < kRegistrations; ++i) {
      // This constructor adds no orders: BM0 to BM999 must already be in the database. User 0002
      // is the one the check later expects as ScannerID 2.
      text += "BM" + std::to_string(i) + ",0002\n";
      registrations.rows.push_back({L"BM" + std::to_wstring(i), std::wstring(L"0002")});
    }
    qvtest::WriteFileBytes(registrationSheet, text);

    // The temporary table stays with the session between rounds, so creating it does nothing from
    // the second round on and the truncate is what guarantees an empty start.
    goods.before = {
        "CREATE TEMPORARY TABLE IF NOT EXISTS temp_import_distri_goods(DistributorName varchar(50),"
        "SpecBarcode varchar(50),Remark varchar(200))",
        "TRUNCATE TABLE temp_import_distri_goods"};
    goods.table = "temp_import_distri_goods";
    goods.columns = {"DistributorName", "SpecBarcode", "Remark"};
    goods.procedure = "call SP_IMPORT_DISTRIBUTOR_GOODS(:OperatorID)";
    // Bound to :OperatorID; the window's side passes the same 1 to ImportMember.
    goods.procedureValues = {1};
    goods.after = {"TRUNCATE TABLE temp_import_distri_goods"};

    // The staging table is a session-private copy of the permanent table's layout. It is built
    // under the _qv name because a temporary table cannot be created LIKE a table of its own name,
    // then renamed, after which it hides the permanent one in this session. The drops say
    // TEMPORARY, so they cannot remove the permanent table, and they clear leftovers that would
    // make the create or the rename fail.
    calls.before = {"DROP TEMPORARY TABLE IF EXISTS g_tmp_hiscalllist_qv",
                    "DROP TEMPORARY TABLE IF EXISTS g_tmp_hiscalllist",
                    "CREATE TEMPORARY TABLE g_tmp_hiscalllist_qv LIKE g_tmp_hiscalllist",
                    "ALTER TABLE g_tmp_hiscalllist_qv RENAME TO g_tmp_hiscalllist"};
    calls.table = "g_tmp_hiscalllist";
    calls.columns = {"Tel", "TelType", "Operator", "NickName", "HandleInfo", "TradeNO", "LastHandleTime", "BusTime"};
    for (int i = 1; i <= 20; ++i) calls.columns.push_back("Reserve" + std::to_string(i));
    calls.procedure = "CALL SP_IMPORT_HISCALL(@HISCALL_ResultCode, @HISCALL_ErrorMsg);";
    // The procedure answers through user variables, which belong to a session, so this must run on
    // the session that made the call.
    calls.answers = {"SELECT @HISCALL_ResultCode, @HISCALL_ErrorMsg;"};
    // Dropping the temporary copy makes the permanent table visible to this session again.
    calls.after = {"DROP TEMPORARY TABLE IF EXISTS g_tmp_hiscalllist"};

    registrations.before = {"DROP TEMPORARY TABLE IF EXISTS g_temp_import_matchper_qv",
                            "DROP TEMPORARY TABLE IF EXISTS g_temp_import_matchper",
                            "CREATE TEMPORARY TABLE g_temp_import_matchper_qv LIKE g_temp_import_matchper",
                            "ALTER TABLE g_temp_import_matchper_qv RENAME TO g_temp_import_matchper"};
    registrations.table = "g_temp_import_matchper";
    registrations.columns = {"TradeUseID", "UserNO"};
    registrations.procedure = "call SP_IMPORT_BATCH_PERFORMANCE(:ImportTypeNO,:ImportType,:Cover)";
    // Bound to the three placeholders; the window's side passes the same three ones to
    // OperatorImport.
    registrations.procedureValues = {1, 1, 1};
    registrations.after = {"DROP TEMPORARY TABLE IF EXISTS g_temp_import_matchper"};
  }

  // Gives the first cell of the first row. The comma expression stores the number and then returns
  // false, which ends the reading; without a row the result stays 0.
  int Count(const std::string& sql) {
    int n = 0;
    ForEachRow(sql, session, [&](const soci::row& r) { return n = static_cast<int>(db::CellInt(r, 0)), false; });
    return n;
  }

  // Declared before the sheet paths because their initializers use it, and members are initialized
  // in declaration order. The constructor body writes the files afterwards.
  qvtest::TempDir dir;
  std::string goodsSheet = (dir.path() / "distributor_goods.csv").string();
  std::string callSheet = (dir.path() / "hiscall.csv").string();
  std::string registrationSheet = (dir.path() / "performance.csv").string();
  qvbench::BareImport goods, calls, registrations;
  qvbench::WindowBench windows;
};

// Both sides of one import, one call each per round; `made` counts what a side left
// and `putBack` undoes it, outside both times.
template <typename Made, typename PutBack>
void CompareImport(benchmark::State& state, ImportServer& server, const ListImport::ImportMember& member,
                   const std::string& sheet, std::size_t sheetRows, const qvbench::BareImport& bare, int expected,
                   Made&& made, PutBack&& putBack) {
  qvbench::SheetChoices choices(sheet);
  bool ran = true, read = true;
  int short_ = 0;
  // Clears what the database may already hold, so that the first side's count starts from zero.
  putBack();
  qvbench::CompareWithReferenceAndReset(
      state, [&] { ran = ran && ListImport::RunImportTold(nullptr, member) == ListImport::ImportEnd::kDone; },
      [&] { read = read && qvbench::SendBareImport(server.session, sheet, sheetRows, bare); },
      [&] {
        // The comparison is exact: with 5,000 expected, 4,999 and 5,001 both count as wrong.
        // Counting has to come before putBack, which removes the very rows being counted.
        if (made() != expected) ++short_;
        putBack();
      });
  // Google Benchmark keeps the first error it is given, so the import's own failure is reported
  // ahead of the row count that it would also spoil.
  if (!ran) state.SkipWithError("the import did not end done");
  if (!read) state.SkipWithError("the sheet was not read whole");
  if (short_) state.SkipWithError("a side did not make every row");
}

void BM_DistributorGoodsImport(benchmark::State& state) {
  ImportServer* server = qvbench::SharedServer<ImportServer>();
  if (!server) return state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
  // Each generated SKU should appear once per distributor, so 2,500 SKUs make 5,000 rows.
  const std::string made = "SELECT COUNT(*) FROM g_distri_speclist WHERE SpecID >= " + std::to_string(kFirstSku);
  CompareImport(
      state, *server, CDistributorGoodsWindow::ImportMember(1), server->goodsSheet, kGoodsRows, server->goods,
      kGoodsRows, [&] { return server->Count(made); },
      [&] { ExecuteWithValues(server->session, "DELETE FROM g_distri_speclist WHERE SpecID >= :S", {kFirstSku}); });
}
BENCHMARK(BM_DistributorGoodsImport)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

void BM_CallHistoryImport(benchmark::State& state) {
  ImportServer* server = qvbench::SharedServer<ImportServer>();
  if (!server) return state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
  CompareImport(
      state, *server, call_search::HisCallImport(), server->callSheet, kCalls, server->calls, kCalls,
      [&] { return server->Count("SELECT COUNT(*) FROM g_callcenter_list WHERE Tel LIKE '1990%'"); },
      [&] {
        // Notes go first: they are found through the RecID of their calls, so deleting the calls
        // first would leave the subquery empty and the notes behind.
        ExecuteWithValues(server->session,
                          "DELETE FROM g_note_list WHERE NoteType = 5 AND TargetID IN "
                          "(SELECT RecID FROM g_callcenter_list WHERE Tel LIKE '1990%')");
        ExecuteWithValues(server->session, "DELETE FROM g_callcenter_list WHERE Tel LIKE '1990%'");
      });
}
BENCHMARK(BM_CallHistoryImport)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

void BM_OperatorRegistrationImport(benchmark::State& state) {
  ImportServer* server = qvbench::SharedServer<ImportServer>();
  if (!server) return state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
  const std::string first = std::to_string(qvbench::kFirstId);
  CompareImport(
      state, *server, sta_perf::OperatorImport(1, 1, 1), server->registrationSheet, kRegistrations,
      server->registrations, kRegistrations,
      [&] { return server->Count("SELECT COUNT(*) FROM g_trade_tradelist WHERE ScannerID = 2 AND TradeID >= " + first); },
      [&] {
        // The import changes existing orders instead of adding rows, so putting back means
        // clearing the scanner. Otherwise the next side's count would reach 1,000 without any work
        // done.
        ExecuteWithValues(server->session,
                          "UPDATE g_trade_tradelist SET ScannerID = 0, ScannerName = '' WHERE TradeID >= " + first);
      });
}
BENCHMARK(BM_OperatorRegistrationImport)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
