// 10,000 goods rows of 33 columns through the goods import's row callback and its
// bound batches to the dti test peer, against InsertRowsBound of the same rows on
// the same peer in the same run. The "ratio" counter is the run's time over the
// reference's: what checking and building the rows costs on top of sending them.
// The order import the same way with 20,000 rows of 53 columns, and its 20,000 rows
// against its first 10,000 (a ratio near 2: no check grows with the rows before).
// The arrival import with 10,000 rows staged in the session's copy in bound batches
// of 500, against a bare bound insert of the same rows.
// The barcode import's whole run (BM_BarcodeImportRun): a CSV file of 20,000 rows chosen,
// read, checked, staged on the worker's session under the progress window, the procedure
// and the done message, against reading the same file into its sheet plus the bare
// statements (the session's copy, the bound inserts of 100 rows, the procedure, the drop).
// time_ratio on the wall clock; cpu_ratio on the client's threads alone (the calling
// thread and the run's worker; the peer's SQLite runs on the peer's threads): the gap
// between the two is what the stand-in server costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/common/progress_window.h"
#include "bench/bench_end.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/window_bench.h"
#include "db/dti/dti_backend.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/bound_insert.h"
#include "services/goods_utils/goods_imports.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/sheet_reader.h"
#include "services/list_import/staging.h"
#include "services/purchase_utils/purchase_imports.h"
#include "services/trade_utils/trade_imports.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"

namespace {

constexpr int kRows = 10000;

struct Fixture {
  qvtest::DtiSqliteExecutor db;
  std::unique_ptr<qvtest::DtiPeer> peer;
  ListImport::ImportMember member;
  std::vector<ListImport::ImportRow> rows;
  std::vector<db::SqlValues> values;

  Fixture() {
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec("create table g_cfg_sys(CfgKey VARCHAR(255), CfgValue VARCHAR(255))");
    db.Exec(
        "create table g_temp_import_goodsspec(Brand, ClassName, GoodsNO, GoodsName, GoodsName2, SpecCode, "
        "SpecName, "
        "SpecBarcode, Barcode, PriceDetail, PriceWholesale, PriceBottom, PriceMember, PricePurchase, "
        "LastPurchasePrice, Price1, Price2, Price3, Weight, Origin, Remark, SpecRemark, FlagName, "
        "PackGrades, "
        "GaugeCase, bNegativeStock, bNOCheckStockout, bLarge, bPackage, bNOScan, SpecLength, SpecWidth, "
        "SpecHeight)");
    db.Exec("create table g_temp_import_barcode(SpecBarCode VARCHAR(255), Barcode VARCHAR(255))");
    qvtest::DtiPeer::Options o;
    o.on_request = [this](const qvtest::DtiBytes& body) {
      // SQLite has no procedures: the import's call answers no rows, as a clean run does.
      qvtest::DtiRequest q = qvtest::DecodeDtiRequest(body);
      if (q.sql.rfind("call ", 0) == 0) {
        q.sql = "select 1 where 0";
        return qvtest::EncodeDtiReply(db.Run(q));
      }
      return db.Serve(body);
    };
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
    member = GoodsUtils::SpecImport();
    for (int i = 0; i < kRows; ++i) {
      ListImport::ImportRow row;
      db::SqlValues v;
      for (const std::string& c : member.columns) {
        const std::wstring name = qv::Utf8ToWide(c);
        std::wstring cell =
            c[0] == 'b' ? std::wstring(i % 2 ? L"是" : L"否") : name + L"-" + std::to_wstring(i);
        row[name] = cell;
        if (c[0] == 'b')
          v.emplace_back(i % 2);
        else
          v.emplace_back(cell);
      }
      rows.push_back(std::move(row));
      values.push_back(std::move(v));
    }
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_SpecImportRows(benchmark::State& state) {
  Fixture& f = Shared();
  soci::session& session = MainServerSession();
  double mine = 0, reference = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    ListImport::ImportRunContext c(session, f.member.table, f.member.columns);
    for (const auto& row : f.rows) f.member.appendRow(c, row);
    c.Flush();
    const auto t1 = std::chrono::steady_clock::now();
    state.PauseTiming();
    f.db.Exec("delete from g_temp_import_goodsspec");
    state.ResumeTiming();
    const auto t2 = std::chrono::steady_clock::now();
    BasicTools::InsertRowsBound(session, f.member.table, f.member.columns, f.values,
                                ListImport::kImportBatchRows);
    const auto t3 = std::chrono::steady_clock::now();
    state.PauseTiming();
    f.db.Exec("delete from g_temp_import_goodsspec");
    state.ResumeTiming();
    if (c.Failed() || c.RowCount() != kRows) state.SkipWithError("rows were refused");
    mine += std::chrono::duration<double>(t1 - t0).count();
    reference += std::chrono::duration<double>(t3 - t2).count();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["ratio"] = reference > 0 ? mine / reference : 0;
}
BENCHMARK(BM_SpecImportRows)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

constexpr int kTradeRows = 20000;

// One sheet row whose order number and merchant code are set per row (each row a
// new pair, so every row is accepted), and the values the accepted rows bind.
struct TradeRows {
  ListImport::ImportMember member;
  ListImport::ImportRow row;
  std::vector<std::wstring> tradeNos, codes;
  std::vector<db::SqlValues> values;

  TradeRows() {
    Fixture& f = Shared();  // the peer and the session
    f.db.Exec("create table g_sys_noplan(_TableName, _FieldName, PrefixStr)");
    f.db.Exec("insert into g_sys_noplan values('g_trade_tradelist', 'TradeNO', 'QT')");
    member = TradeUtils::TradeImport();
    std::string columns;
    for (const std::string& c : member.columns) columns += (columns.empty() ? "" : ",") + c;
    f.db.Exec("create table g_temp_import_trade(" + columns + ")");
    for (const std::string& c : member.columns)
      if (c != "AllTotal") row[qv::Utf8ToWide(c)] = qv::Utf8ToWide(c.substr(0, 6));
    row[L"TradeStatusName"] = L"待审核";
    row[L"PostageTotal"] = L"8.5";
    row[L"SellDis"] = L"0.9";
    row[L"PostID"] = L"NO:YT1234567";
    for (int i = 0; i < kTradeRows; ++i) {
      tradeNos.push_back(L"WB" + std::to_wstring(i / 3));
      codes.push_back(L"690" + std::to_wstring(i));
    }
    // What the callback binds for row i: the cells, AllTotal from RcvTotal, the
    // waybill number without "NO:".
    for (int i = 0; i < kTradeRows; ++i) {
      db::SqlValues v;
      for (const std::string& c : member.columns) {
        const std::wstring name = qv::Utf8ToWide(c == "AllTotal" ? "RcvTotal" : c);
        v.emplace_back(name == L"TradeNO"       ? tradeNos[i]
                       : name == L"SpecBarcode" ? codes[i]
                       : name == L"PostID"      ? std::wstring(L"YT1234567")
                                                : row.at(name));
      }
      values.push_back(std::move(v));
    }
  }

  // Seconds to run the first `rows` rows through the row callback and its batches.
  double Append(int rows) {
    soci::session& session = MainServerSession();
    std::wstring& tradeNo = row[L"TradeNO"];
    std::wstring& code = row[L"SpecBarcode"];
    const auto t0 = std::chrono::steady_clock::now();
    ListImport::ImportRunContext c(session, member.table, member.columns);
    for (int i = 0; i < rows; ++i) {
      tradeNo = tradeNos[i];
      code = codes[i];
      member.appendRow(c, row);
    }
    c.Flush();
    const auto t1 = std::chrono::steady_clock::now();
    if (c.Failed() || c.RowCount() != rows || !c.Errors().Rows.empty())
      throw std::runtime_error("rows were refused");
    return std::chrono::duration<double>(t1 - t0).count();
  }
  // A new run: the accepted pairs start empty.
  void Reset() {
    member = TradeUtils::TradeImport();
    Shared().db.Exec("delete from g_temp_import_trade");
  }
};

TradeRows& SharedTrades() {
  static TradeRows t;
  return t;
}

void BM_TradeImportRows(benchmark::State& state) {
  TradeRows& t = SharedTrades();
  soci::session& session = MainServerSession();
  double mine = 0, reference = 0;
  for (auto _ : state) {
    state.PauseTiming();
    t.Reset();
    state.ResumeTiming();
    try {
      mine += t.Append(kTradeRows);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    state.PauseTiming();
    Shared().db.Exec("delete from g_temp_import_trade");
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    BasicTools::InsertRowsBound(session, t.member.table, t.member.columns, t.values,
                                ListImport::kImportBatchRows);
    reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.SetItemsProcessed(state.iterations() * kTradeRows);
  state.counters["ratio"] = reference > 0 ? mine / reference : 0;
}
BENCHMARK(BM_TradeImportRows)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

void BM_TradeImportGrowth(benchmark::State& state) {
  TradeRows& t = SharedTrades();
  double full = 0, half = 0;
  for (auto _ : state) {
    try {
      state.PauseTiming();
      t.Reset();
      state.ResumeTiming();
      half += t.Append(kTradeRows / 2);
      state.PauseTiming();
      t.Reset();
      state.ResumeTiming();
      full += t.Append(kTradeRows);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
  }
  state.counters["ratio"] = half > 0 ? full / half : 0;
}
BENCHMARK(BM_TradeImportGrowth)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

// Every row accepted: the checks pass and the cells go as written.
struct ArrivalRows {
  ListImport::ImportMember member;
  std::vector<ListImport::ImportRow> rows;
  std::vector<db::SqlValues> values;

  ArrivalRows() {
    Fixture& f = Shared();
    f.db.Exec(
        "create table g_temp_import_arrivalorder(CreateDate, OrderNO, WarehouseName, ProviderName, RcvDate, "
        "SpecBarcode, GoodsCount, Price, Amount, PurchaseCost, RegDate, RegOperatorName, CHKDate, "
        "CHKOperatorName, ChargeDate)");
    member = PurchaseUtils::ArrivalOrderImport();
    for (int i = 0; i < kRows; ++i) {
      ListImport::ImportRow row;
      db::SqlValues v;
      for (const std::string& c : member.columns) {
        const std::wstring name = qv::Utf8ToWide(c);
        std::wstring cell = name + L"-" + std::to_wstring(i);
        row[name] = cell;
        v.emplace_back(cell);
      }
      rows.push_back(std::move(row));
      values.push_back(std::move(v));
    }
  }
};

void BM_ArrivalImportRows(benchmark::State& state) {
  static ArrivalRows a;
  Fixture& f = Shared();
  soci::session& session = MainServerSession();
  double mine = 0, reference = 0;
  for (auto _ : state) {
    bool complete = false;
    const auto t0 = std::chrono::steady_clock::now();
    {
      ListImport::SessionImportTable copy(session, a.member.table);
      ListImport::ImportRunContext c(session, a.member.table, a.member.columns, a.member.form, a.member.batchRows);
      for (const auto& row : a.rows) a.member.appendRow(c, row);
      c.Flush();
      complete = !c.Failed() && c.RowCount() == kRows;
    }
    const auto t1 = std::chrono::steady_clock::now();
    BasicTools::InsertRowsBound(session, a.member.table, a.member.columns, a.values, a.member.batchRows);
    const auto t2 = std::chrono::steady_clock::now();
    state.PauseTiming();
    f.db.Exec("delete from g_temp_import_arrivalorder");
    state.ResumeTiming();
    if (!complete) state.SkipWithError("rows were refused");
    mine += std::chrono::duration<double>(t1 - t0).count();
    reference += std::chrono::duration<double>(t2 - t1).count();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["ratio"] = reference > 0 ? mine / reference : 0;
}
BENCHMARK(BM_ArrivalImportRows)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

constexpr int kSheetRows = 20000;

void BM_BarcodeImportRun(benchmark::State& state) {
  using Cpu = qvbench::ThreadCpuClock;
  Shared();  // the server and its rows, made once
  qvbench::Shared<qvbench::WindowBench>();
  qvtest::TempDir dir;
  const std::string path = (dir.path() / "barcodes.csv").string();
  {
    std::ofstream out(path, std::ios::binary);
    out << "商家编码,条码\r\n";
    for (int i = 0; i < kSheetRows; ++i) out << "SP" << i << ",69" << 1000000 + i << "\r\n";
  }
  const std::wstring widePath = qv::Utf8ToWide(path);
  ListImport::ImportChoices choices;
  choices.selectFile = [&](win::HWND, const std::wstring&, std::wstring* chosen, int* sheet) {
    *chosen = widePath;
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
  soci::session& session = MainServerSession();
  const ListImport::ImportMember member = GoodsUtils::BarcodeImport();
  std::chrono::steady_clock::duration own{}, ref{};
  std::chrono::nanoseconds ownCpu{}, refCpu{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    auto t0 = std::chrono::steady_clock::now();
    auto c0 = Cpu::now();
    const auto w0 = ProgressWorkersCpuTime();
    ok = ok && ListImport::RunImportTold(nullptr, member) == ListImport::ImportEnd::kDone;
    own += std::chrono::steady_clock::now() - t0;
    ownCpu += (Cpu::now() - c0) + (ProgressWorkersCpuTime() - w0);

    t0 = std::chrono::steady_clock::now();
    c0 = Cpu::now();
    ListImport::Sheet sheet;
    ok = ok && ListImport::LoadSheet(widePath, 0, &sheet) == ListImport::LoadError::None;
    std::vector<db::SqlValues> values;
    values.reserve(kSheetRows);
    for (int r = 1; r < sheet.RowCount(); ++r)
      values.push_back({qv::WideToUtf8(BasicTools::GetExcelCellText(sheet, r, 0)),
                        qv::WideToUtf8(BasicTools::GetExcelCellText(sheet, r, 1))});
    {
      ListImport::SessionImportTable copy(session, member.table);
      BasicTools::InsertRowsBound(session, member.table, member.columns, values, ListImport::kImportBatchRows);
      ForEachRow(member.procedure, session, [](const soci::row&) { return true; });
    }
    ref += std::chrono::steady_clock::now() - t0;
    refCpu += Cpu::now() - c0;
  }
  ListImport::SetImportChoices({});
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (refCpu.count() > 0)
    state.counters["cpu_ratio"] = static_cast<double>(ownCpu.count()) / static_cast<double>(refCpu.count());
  if (!ok) state.SkipWithError("the run or the sheet failed");
}
BENCHMARK(BM_BarcodeImportRun)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
