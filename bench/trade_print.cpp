// The print centre's order list on a private MariaDB (scripts/devdb.sh, schema and demo
// data) with 10,000 generated orders awaiting printing (status 5), through the
// developer's server in this process: page_bind at page size 3,000 and the next pages
// to the last, in the real page, against fetching the same count and pages with the
// same statements through SOCI alone, in the same run. The clock is the calling
// thread's CPU time (the client's; the server's threads are not counted):
// time_ratio = own / bare. Skipped with a message where no MariaDB can be started.
//
// Second case: 500 and 2,000 delivery notes of 12 lines with a barcode, printed from the
// print centre's selection with the preview off (loading in parts, numbering, pages, a
// job and its marks per 25 notes) to the PDF-folder printer, against the same notes
// rendered from rows already in memory through the template renderer alone and printed
// as one job. ms_per_note tells whether the run stays linear in its size.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <filesystem>

#include "app/loaders/res_loader.h"
#include "app/print/printers.h"
#include "bench/bench_folder.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/localconfig/local_config.h"
#include "db/sql/thread_session.h"
#include "platform/win/printer.h"
#include "services/bill_printer/document_print.h"
#include "services/bill_template/bill_template.h"
#include "services/sendbill_print/send_bill_pages.h"
#include "services/sendbill_print/send_bill_print.h"
#include "platform/htmlayout/dom.h"
#include "services/basic_tools/current_user.h"
#include "services/field_transform/transforms.h"
#include "support/dti_dev_login.h"
#include "support/dti_peer.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"
#include "widgets/db_list/db_list.h"

namespace {

using qvbench::FetchCells;

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-tradeprint-devdb", 5, "trade/trade_print/trade_print.html") {}
};


constexpr char kList[] = "trade_print__all_trades";
constexpr int kPageSize = 3000;

void BM_PageBindToTheLastPage(benchmark::State& state) {
  Server* server = qvbench::SharedServer<Server>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element list = doc.root().find_first(L"#trade_list");
  list.set_attribute(L"page_size", std::to_wstring(kPageSize));
  const std::string sql = ResolveSql(kList);
  // the record's own count statement, or the count the list makes of the statement
  const char* own = GetCatalogCountSql(kList);
  const std::string count = own && *own ? std::string(own) : "SELECT COUNT(*) FROM (" + sql + ") t";
  long long total = 0;
  ForEachServerRow(count, [&](const soci::row& r) {
    total = std::stoll(db::CellText(r, 0));
    return false;
  });
  const int pages = static_cast<int>((total + kPageSize - 1) / kPageSize);
  bool ok = pages > 0;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value(kList)}, result);
        for (int p = 1; p < pages; ++p) {
          json::value r;
          list.xcall("next_page", {}, &r);
        }
      },
      [&] {
        cells += FetchCells(count);
        for (int p = 0; p < pages; ++p)
          cells += FetchCells(sql + " LIMIT " + std::to_string(p * kPageSize) + ", " + std::to_string(kPageSize));
      },
      [&] { ok = ok && !list.select_all(L"tr[rec_id]").empty(); });
  benchmark::DoNotOptimize(cells);
  state.counters["rows"] = static_cast<double>(total);
  state.counters["pages"] = pages;
  if (!ok) state.SkipWithError("the list was not filled");
}
BENCHMARK(BM_PageBindToTheLastPage)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

constexpr int kMostNotes = 2000;
constexpr char kNoteTemplate[] =
    R"({"width":"100","height":"150","title":{"rows":[{"fields":[{"field":"StaticText","name":"发货单"},)"
    R"({"field":"TradeNO","name":"订单条码","single":true,"barcode":true}]}]},)"
    R"("header":{"rows":[{"fields":[{"field":"SndTo","name":"收货人"},{"field":"Tel","name":"电话"}]},)"
    R"({"field":"Adr","name":"地址"}]},"table":{"rows":[{"field":"TradeGoodsNO","name":"编号"},)"
    R"({"field":"TradeGoodsName","name":"货品"},{"field":"SellCount","name":"数量"},{"field":"SellPrice","name":"单价"}]},)"
    R"("footer":{"rows":[{"field":"PrintOrder","name":"序号"}]}})";

void BM_SendBillsFromTheSelection(benchmark::State& state) {
  Server* server = qvbench::SharedServer<Server>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  const int notes = static_cast<int>(state.range(0));
  std::vector<int> ids, most;
  for (int i = 0; i < kMostNotes; ++i) most.push_back(qvbench::kFirstId + i);
  ids.assign(most.begin(), most.begin() + notes);
  const std::string idText = JoinIntsA(",", most);
  // ten more lines each: twelve per note
  static bool lines = false;
  if (!lines) {
    ExecuteSql("INSERT INTO g_trade_goodslist (TradeID, GoodsID, SpecID, SellCount, SellPrice, TradeGoodsNO, "
               "TradeGoodsName) SELECT t.TradeID, gs.GoodsID, gs.SpecID, 1, 9.9, 'BMX', '压测配件' FROM "
               "g_trade_tradelist t JOIN g_goods_goodsspec gs ON gs.SpecID BETWEEN 11 AND 20 WHERE t.TradeID IN (" +
               idText + ")");
    ExecuteSql("INSERT INTO g_cfg_sys(CfgKey, CfgValue) VALUES('trade_SendBillTemplate', :CfgValue) ON DUPLICATE KEY "
               "UPDATE CfgValue=VALUES(CfgValue)",
               {kNoteTemplate});
    lines = true;
  }
  const auto dir = BenchFolder("qv_bench_send_bills");
  std::filesystem::create_directories(dir);
  OpenLocalConfigDb("sqlite3://db=" + (dir / "config.qvx").string());
  for (const char* key : {"trade_bPrintSendBillPreview", "show_printer_dlg"}) {
    std::string k = key, v = "0";
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  win::PdfFolderPrinterService service(dir.string());
  win::FakePrinterService::Printer printer;
  printer.name = L"PDF";
  printer.dpi = 300;
  service.AddPrinter(printer);
  service.SetDefault(L"PDF");
  win::PrinterService* previous = win::SetPrinterService(&service);
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));

  SendBillData loaded;
  bool ok = LoadSendBillData(ids, loaded);
  const json::value tpl = ParseBillTemplate(std::string(kNoteTemplate));
  qvbench::CompareWithReference<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        htmlayout::dom::element none;
        std::vector<int> selection = ids;
        ok = PrintSendBills(none, nullptr, selection, false, -1) && ok;
      },
      [&] {
        DocumentPrintObject doc;
        LoadPrintPage(doc, L"trade/trade_print/trade_sendbill_print_new.html");
        SendBillTemplate rendered;
        RenderSendBillTemplateFrom(doc.root(), tpl, L"", &rendered);
        SendBillBuild build;
        build.tpl = &rendered;
        BuildSendBills(doc.root(), loaded, ids, build);
        win::HANDLE h = nullptr;
        OpenPrinterByName(&h, L"PDF");
        ok = PrintDocumentNow(h, rendered.paperWidth, rendered.paperHeight, 1, doc, L"发货单", 0, 0, 0, 30, 0, 40) > 0 &&
             ok;
        ClosePrinterHandle(&h);
      });
  state.counters["notes"] = notes;
  state.counters["ms_per_note"] = state.counters["own_ns"].value / 1e6 / notes;
  state.counters["pages"] = service.Jobs().empty() ? 0 : service.Jobs().back().pages;
  win::SetPrinterService(previous);
  FreeResourceLoaders();
  CloseLocalConfigDb();
  std::filesystem::remove_all(dir);
  if (!ok) state.SkipWithError("a print failed");
}
BENCHMARK(BM_SendBillsFromTheSelection)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(2));

}  // namespace
