// Futures unique codes on a private MariaDB, 1,000 at a time (time_ratio = own / reference):
// - preparing 1,000 labels: the codes' print rows read through the session's pick table,
//   each row's twenty cells named by the list's header texts as a print hands them, and
//   their merge data (one named set per label, as the glabels backend writes it) written
//   to a file, against the same statements sent bare (the pick table filled, the rows
//   fetched and dropped) and the same merge file written alone; statements_ns and
//   file_ns split the reference, cpu_ratio is own / reference on the calling thread's
//   CPU alone (the developer's server and MariaDB work elsewhere);
// - registering 1,000 scanned codes as arrived (the conditional update, its count and
//   one log line each in one transaction), against the same update and log statement
//   sent bare in one transaction, on the calling thread's CPU (the server's work is in
//   neither side).
// The codes are put back untimed between rounds, so each round starts from the same rows.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/label_engine/glabels_engine.h"
#include "services/trade_utils/futures_ucodes.h"

namespace {

constexpr int kCodes = 1000;
constexpr char kFolder[] = QV_BINARY_DIR "/bench-ucodelabels-devdb";

// The label list's header texts and the statement's columns behind them.
const wchar_t* const kHeaders[] = {L"唯一码",   L"订单编号", L"商家编码", L"订单ID",   L"交易时间",
                                   L"订单货品总数", L"订单货品种类", L"仓库", L"物流公司", L"供货商",
                                   L"货品编号", L"图片",     L"品牌",     L"分类",     L"货品名称",
                                   L"货品简称", L"规格名",   L"规格码",   L"成本价",   L"打印个数"};
const char* const kColumns[] = {"UCode",       "TradeNO",      "SpecBarcode",   "TradeID",    "TradeTime",
                                "SellSkuCount", "GoodsTypeCount", "WarehouseName", "LogisticID", "ProviderNames",
                                "GoodsNO",     "",             "Brand",         "ClassName",  "GoodsName",
                                "GoodsName2",  "SpecName",     "SpecCode",      "PriceCost",  ""};

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(kFolder, 1, "trade/trade_qh/trade_qh_ucode_print.html") {
    // Waiting for their label (QVBL-), and printed but not arrived (QVBA-), on the
    // generated orders' goods.
    qvbench::Sql(kFolder,
                 "SET SESSION max_recursive_iterations = 100000; "
                 "INSERT INTO g_goods_ucode (SpecID, TradeID, bArrive, Status, Ucode) WITH RECURSIVE n AS (SELECT 0 AS i "
                 "UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(2 * kCodes - 1) +
                     ") SELECT 1 + MOD(i, 60), " + std::to_string(qvbench::kFirstId) +
                     " + MOD(i, 200), 0, IF(i < " + std::to_string(kCodes) + ", 1, 2), IF(i < " +
                     std::to_string(kCodes) + ", CONCAT('QVBL-', i), CONCAT('QVBA-', i)) FROM n");
    for (int i = 0; i < kCodes; ++i) {
      toPrint.push_back(L"QVBL-" + std::to_wstring(i));
      toRegister.push_back(L"QVBA-" + std::to_wstring(kCodes + i));
    }
    db::SqlValues values;
    std::string in = "(";
    for (const std::wstring& c : toRegister) {
      in += values.empty() ? "?" : ",?";
      values.emplace_back(c);
    }
    bareUpdate = "UPDATE g_goods_ucode SET bArrive =1 WHERE Ucode IN " + in + ") AND bArrive=0 AND `Status`=2";
    bareLog = "INSERT INTO g_goods_ucode_log(Ucode, OperatorID, LogDetail) SELECT Ucode, IFNULL(FN_CUR_USER_ID(), 0), ? "
              "FROM g_goods_ucode WHERE Ucode IN " + in + ")";
    logValues.emplace_back(std::wstring(L"采购到货唯一码登记"));
    logValues.insert(logValues.end(), values.begin(), values.end());
    registerValues = std::move(values);
  }
  std::vector<std::wstring> toPrint, toRegister;
  std::string bareUpdate, bareLog;
  db::SqlValues registerValues, logValues;
};

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void BM_Prepare1000UcodeLabels(benchmark::State& state) {
  Server* server = qvbench::SharedServer<Server>();
  if (!server) return state.SkipWithError("the private MariaDB did not start");
  const std::string merge = qvbench::Joined(kFolder, "-merge.csv");
  const FieldTransformFn logistics = FindFieldTransform("logistics");
  std::string expected;
  std::size_t labels = 0;
  // The bare statements of the preparation: the pick table filled in one insert, then the rows.
  std::string fill = "INSERT INTO tmp_qh_ucode_pick(Ucode) VALUES ";
  db::SqlValues fillValues;
  for (const std::wstring& c : server->toPrint) {
    fill += fillValues.empty() ? "(?)" : ",(?)";
    fillValues.emplace_back(c);
  }
  const std::string rowsSql =
      ReplaceWhereMarker(GetCatalogSql("trade_qh_ucode_print_rows"), TradeUtils::UcodePrintSortClause(1, 0, 0));
  using Clock = std::chrono::steady_clock;
  using Cpu = qvbench::ThreadCpuClock;
  Clock::duration statementTime{}, fileTime{};
  Cpu::duration ownCpu{}, refCpu{};
  Cpu::time_point ownStart, refStart;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        ownStart = Cpu::now();
        const std::vector<TradeUtils::UcodePrintRecord> rows =
            TradeUtils::ReadUcodePrintRows(server->toPrint, 1, 0, 0);
        std::string bytes;
        for (const TradeUtils::UcodePrintRecord& rec : rows) {
          std::vector<std::pair<std::string, std::string>> values;
          for (std::size_t c = 0; c < std::size(kHeaders); ++c) {
            // The picture cell has no text; every label is printed once.
            std::wstring text = *kColumns[c] ? std::wstring(TradeUtils::RecordText(rec, kColumns[c]))
                                             : std::wstring(c == 19 ? L"1" : L"");
            if (c == 8 && logistics) text = logistics(text.c_str(), "LogisticID", 0, nullptr, 0, nullptr);
            values.emplace_back(qv::WideToUtf8(kHeaders[c]), qv::WideToUtf8(text));
          }
          bytes += LabelMergeText(values);
        }
        WriteFile(merge, bytes);
        labels = rows.size();
        expected = std::move(bytes);
        ownCpu += Cpu::now() - ownStart;
      },
      [&] {
        refStart = Cpu::now();
        const auto t0 = Clock::now();
        soci::session& s = *CreateDbConnection();
        ExecuteWithValues(s, "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_qh_ucode_pick(Ucode VARCHAR(255) NOT NULL PRIMARY KEY)");
        ExecuteWithValues(s, "DELETE FROM tmp_qh_ucode_pick");
        ExecuteWithValues(s, fill, fillValues);
        long long cells = 0;
        ForEachRow(rowsSql, s, [&](const soci::row& r) {
          cells += static_cast<long long>(r.size());
          return true;
        });
        benchmark::DoNotOptimize(cells);
        const auto t1 = Clock::now();
        WriteFile(merge, expected);
        statementTime += t1 - t0;
        fileTime += Clock::now() - t1;
        refCpu += Cpu::now() - refStart;
      });
  if (state.iterations() > 0 && refCpu.count() > 0) {
    const double n = static_cast<double>(state.iterations());
    qvbench::SetCpuCounters(state, ownCpu, refCpu, state.iterations());
    state.counters["statements_ns"] = std::chrono::duration<double, std::nano>(statementTime).count() / n;
    state.counters["file_ns"] = std::chrono::duration<double, std::nano>(fileTime).count() / n;
  }
  std::remove(merge.c_str());
  if (labels != static_cast<std::size_t>(kCodes)) state.SkipWithError("not every code gave a label row");
}
BENCHMARK(BM_Prepare1000UcodeLabels)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

void BM_Register1000ScannedUcodes(benchmark::State& state) {
  Server* server = qvbench::SharedServer<Server>();
  if (!server) return state.SkipWithError("the private MariaDB did not start");
  bool failed = false;
  long long bare = 0;
  qvbench::CompareWithReferenceAndReset<qvbench::ThreadCpuClock>(
      state, [&] { failed |= !TradeUtils::RegisterUcodeArrivals(server->toRegister).ok; },
      [&] {
        CTransactionGuard guard(&server->session);
        bare += ExecuteCountingRows(server->session, server->bareUpdate, server->registerValues);
        ExecuteWithValues(server->session, server->bareLog, server->logValues);
        guard.Commit();
      },
      [&] {
        ExecuteWithValues(server->session, "UPDATE g_goods_ucode SET bArrive=0 WHERE Ucode LIKE 'QVBA-%'");
        ExecuteWithValues(server->session, "DELETE FROM g_goods_ucode_log WHERE Ucode LIKE 'QVBA-%'");
      });
  if (failed) state.SkipWithError("a registration was refused");
  if (bare != static_cast<long long>(state.iterations()) * kCodes) state.SkipWithError("the bare update missed codes");
}
BENCHMARK(BM_Register1000ScannedUcodes)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

}  // namespace
