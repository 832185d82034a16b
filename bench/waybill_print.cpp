// 1,000 waybills through the print window's run (opened without preview, so the run
// follows its loading; order by order in one job) to the recording printer service,
// against the same 1,000 rows rendered and printed page by page by CListPrint alone in
// the same run; and the print marks of
// 1,000 orders (one transaction, log lines, status reports) against the bare bound
// updates of the same orders. A dti test peer answers every statement at once, so the
// ratios show the client's own work. Counters "time_ratio" = own / reference.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/cool_window.h"
#include "app/loaders/res_loader.h"
#include "app/print/printers.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/window_bench.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/win/printer.h"
#include "printing/waybill/trade_express_window.h"
#include "services/basic_tools/current_user.h"
#include "services/list_print/list_print.h"
#include "services/waybill_print/waybill_marks.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"
#include "support/dti_test_keys.h"

namespace {

using qvtest::DtiResultSet;
using qvtest::DtiValue;

// Read once at start-up. atoi turns text that is not a number into 0, and then the order rows and
// the id lists are all empty.
const int kWaybills = std::getenv("QV_BENCH_WAYBILLS") ? std::atoi(std::getenv("QV_BENCH_WAYBILLS")) : 1000;
// OrderRows, the print run and the mark request all count up from this id, so the rows served
// belong to the orders asked for: with 1,000 waybills, 500000 to 500999.
constexpr int kFirstId = 500000;

// Each sprite's field is a column of OrderRows in other letter case. The page size of 100 by 75
// has to agree with the paper the reference side sets up below.
const char kTemplate[] =
    R"({"width":400,"height":300,"page_width":"100","page_height":"75","sprites":[)"
    R"({"field":"SndTo","left":0.05,"top":0.05,"width":0.5,"height":0.1},)"
    R"({"field":"Adr","left":0.05,"top":0.2,"width":0.9,"height":0.15},)"
    R"({"field":"TradeNO","left":0.05,"top":0.4,"width":0.5,"height":0.1},)"
    R"({"field":"PostID","left":0.05,"top":0.6,"width":0.6,"height":0.2,"barcode":1,"encoding":20}]})";

std::string Num(int id) {
  return std::to_string(id);
}

// Column type 6 goes with DtiValue::Int and 0 with DtiValue::Str, and the cells of a row must keep
// the order of the columns. For i = 2 the row has id 500002, trade number QV500002 and waybill
// number SF500002.
DtiResultSet OrderRows() {
  DtiResultSet r;
  r.columns = {{"TRADEID", 6}, {"SHOPID", 6}, {"SHOPTYPE", 6}, {"CHARGETYPE", 6}, {"SNDTO", 0},
               {"ADR", 0},     {"TRADENO", 0}, {"POSTID", 0}};
  for (int i = 0; i < kWaybills; ++i) {
    const int id = kFirstId + i;
    r.rows.push_back({DtiValue::Int(id, 6), DtiValue::Int(3, 6), DtiValue::Int(1, 6), DtiValue::Int(1, 6),
                      DtiValue::Str("收件人" + Num(id)), DtiValue::Str("浙江省杭州市西湖区文三路" + Num(id) + "号"),
                      DtiValue::Str("QV" + Num(id)), DtiValue::Str("SF" + Num(id))});
  }
  return r;
}

// Answers the window's statements: its template, the orders, every write as done.
qvtest::DtiBytes Serve(const qvtest::DtiBytes& body) {
  // Built on the first request and kept, so later replies copy the rows instead of composing their
  // texts again.
  static const DtiResultSet orders = OrderRows();
  const qvtest::DtiRequest q = qvtest::DecodeDtiRequest(body);
  const std::string& sql = q.sql;
  if (std::getenv("QV_BENCH_TRACE")) std::fprintf(stderr, "SQL %s\n", sql.substr(0, 160).c_str());
  DtiResultSet r;
  // The order of these tests matters, since the first match wins and the later ones are broader. A
  // count over g_trade_tradelist that also names SndTo must get its single number, not the order
  // rows, and the bare SELECT test would swallow every query if it came first.
  if (sql.find("billStyle,billData") != std::string::npos) {
    r.columns = {{"BILLSTYLE", 0}, {"BILLDATA", 0}, {"LOGISTICNAME", 0}};
    r.rows = {{DtiValue::Str(""), DtiValue::Str(kTemplate), DtiValue::Str("压测快递")}};
  } else if (sql.rfind("SELECT", 0) == 0 && sql.find("g_cfg_sys") != std::string::npos) {
    // The reply has no rows unless one of the bound texts names the setting below, so other
    // g_cfg_sys lookups find nothing.
    r.columns = {{"CFGVALUE", 0}};
    // order by order: one document of 1,000 panels is more than the page engine lays out
    for (const std::string& use : q.UseTexts())
      if (use.find("trade_Print_logistic_usenew") != std::string::npos) r.rows = {{DtiValue::Str("1")}};
  } else if (sql.find("SELECT COUNT(*)") != std::string::npos) {
    r.columns = {{"C", 6}};
    r.rows = {{DtiValue::Int(1, 6)}};
  } else if ((sql.rfind("SELECT", 0) == 0 || sql.rfind("select", 0) == 0) &&
             sql.find("g_trade_tradelist") != std::string::npos && sql.find("SndTo") != std::string::npos) {
    // The whole set goes out whatever ids the statement names; this fits because the window is
    // opened with exactly these orders.
    r = orders;
  } else if (sql.rfind("SELECT", 0) == 0 || sql.rfind("select", 0) == 0) {
    // Any other query gets one column and no rows.
    r.columns = {{"X", 0}};
  } else {
    // Whatever is not a query is reported as having changed one row.
    r = DtiResultSet::Affected(1);
  }
  return qvtest::EncodeDtiReply(r);
}

// The windows member is declared first, so the window system is reset and the local configuration
// open before the constructor body runs, and both are torn down last, after the printers, session
// and peer.
struct Setup {
  Setup() {
    LoadSqlCatalog();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    qvtest::DtiPeer::Options o;
    o.on_request = Serve;
    // The peer has to exist before the session opens, because the session connects with the
    // parameters it hands out.
    peer = std::make_unique<qvtest::DtiPeer>(o);
    session = std::make_unique<soci::session>();
    soci::dti::OpenSession(*session, peer->Parameters());
    SetThreadDbSession(session.get());
    CurrentUserRecord u;
    // The same id and name are bound as PrinterID and PrinterName in the bare updates, so both
    // sides write the same user.
    u.UID = 7;
    u.UserName = L"bench";
    BasicTools::SetCurrentUser(u);
    win::FakePrinterService::Printer p;
    // The name must match the logistic_5_printer setting and the name the reference side opens.
    p.name = L"Label";
    p.dpi = 203;
    p.marginTenthsMm = 0;
    printers.AddPrinter(p);
    previous = win::SetPrinterService(&printers);
    AddResourceLoader(new CBarcodeResLoader());
  }
  ~Setup() {
    // The former service goes back while printers still exists. The thread's session pointer is
    // likewise cleared before the session it points to is destroyed, and the session closes before
    // its peer.
    win::SetPrinterService(previous);
    SetThreadDbSession(nullptr);
    session.reset();
    peer.reset();
    BasicTools::ResetLoginState();
    soci::dti::SetSettings(soci::dti::Settings());
  }
  qvbench::WindowBench windows;
  std::unique_ptr<qvtest::DtiPeer> peer;
  std::unique_ptr<soci::session> session;
  win::FakePrinterService printers;
  win::PrinterService* previous = nullptr;
};

void WaybillRunAgainstTheEngineAlone(benchmark::State& state) {
  Setup setup;
  {
    // The 5 in the key is the LogisticID passed to the window; together they lead the run to the
    // Label printer.
    std::string k = "logistic_5_printer", v = "Label";
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
    // soci::use binds by reference, but the first insert has already executed at the end of its
    // statement, so both strings can be reused.
    k = "trade_bPrintExpressPreview", v = "0";
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  std::vector<int> ids;
  for (int i = 0; i < kWaybills; ++i) ids.push_back(kFirstId + i);
  // the engine's side gets the rows as the window holds them
  std::vector<json::value> rows;
  const DtiResultSet served = OrderRows();
  for (const auto& cells : served.rows) {
    json::value row = json::value::make_map();
    for (std::size_t c = 0; c < served.columns.size(); ++c)
      row.set_item(json::value(qv::Utf8ToWide(served.columns[c].name)),
                   cells[c].type == 6 ? json::value(static_cast<int>(cells[c].i)) : json::value(qv::Utf8ToWide(cells[c].s)));
    rows.push_back(row);
  }
  const std::wstring templateText = qv::Utf8ToWide(kTemplate);
  const json::value tmpl = json::value::parse_json(kTemplate);
  win::HANDLE printer = nullptr;
  OpenPrinterByName(&printer, L"Label");
  win::DEVMODEW paper;
  // The printer's own settings are loaded first and then overridden; the flags added to fields
  // mark which members count.
  win::GetPrinterSettingsW(printer, &paper);
  paper.fields |= win::DM_PAPERSIZE | win::DM_PAPERWIDTH | win::DM_PAPERLENGTH | win::DM_ORIENTATION;
  paper.paperSize = win::DMPAPER_USER;
  // Paper sizes are in tenths of a millimetre: 1000 by 750 is 100 mm by 75 mm.
  paper.paperWidth = 1000;
  paper.paperLength = 750;
  paper.orientation = win::DMORIENT_PORTRAIT;

  bool ok = true;
  int ownPages = 0, refPages = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        WaybillPrintParams params;
        params.LogisticID = 5;
        params.TradeIDs = ids;
        params.noPreview = 1;
        // a run that stopped leaves the window open: close it, so the bench cannot hang
        PostGuiTask([] {
          // Queued ahead of the modal call, which does not return while its window is open. The
          // null test covers a task that runs with no window left.
          if (htmlayout::CCoolWindow* w = FirstOpenWindow()) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
        });
        // The call stands left of && so that it still runs after an earlier round has failed,
        // while ok stays false from then on.
        ok = RunWindowModalByName("TradeExpressWindow", nullptr, &params, nullptr) == 1 && ok;
        // Jobs are kept across rounds, so the last one is this round's; the empty test guards
        // back() when nothing was printed.
        ownPages = setup.printers.Jobs().empty() ? 0 : setup.printers.Jobs().back().pages;
      },
      [&] {
        CListPrint engine;
        engine.LoadPage(tmpl);
        win::HDC dc = CreatePrinterDc(&printer, &paper);
        PrintJobRecord record;
        ok = StartPrintJob(printer, record, dc, L"物流单", &paper, 0, 0) > 0 && ok;
        // All rows go to one device context and one record, so the pages land in a single job.
        for (const json::value& row : rows) engine.PrintWaybillPages(row, dc, record, templateText, {});
        ok = win::EndDoc(dc) > 0 && ok;
        DeleteDcHandle(&dc);
        refPages = setup.printers.Jobs().empty() ? 0 : setup.printers.Jobs().back().pages;
      });
  ClosePrinterHandle(&printer);
  // Both page counts are only reported, not compared, so read them before trusting the ratio: it
  // is meaningful when they agree.
  state.counters["pages"] = ownPages;
  state.counters["reference_pages"] = refPages;
  if (!ok) state.SkipWithError("a print did not complete");
}
BENCHMARK(WaybillRunAgainstTheEngineAlone)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(2));

void MarksAgainstBareUpdates(benchmark::State& state) {
  Setup setup;
  WaybillMarkRequest request;
  for (int i = 0; i < kWaybills; ++i) request.tradeIds.push_back(kFirstId + i);
  request.batchNo = L"PC20261219090000";
  request.name = L"压测快递";
  // The reference mirrors this by binding a running PrintOrder.
  request.numbering = true;
  bool ok = true;
  qvbench::CompareWithReference(
      state, 1, [&] { ok = MarkWaybillsPrinted(request).empty() && ok; },
      [&] {
        soci::session& s = *CreateDbConnection();
        // Restarts each round, so order 500000 gets 1 and 500001 gets 2 every time.
        int n = 0;
        for (int id : request.tradeIds)
          ExecuteCountingRows(s,
                              "UPDATE g_trade_tradelist SET bPrintExpress=?, PrintBatchNO=?, PrinterID=?, "
                              "PrinterName=?, PrinterTime=NOW(), PrintOrder=? WHERE TradeID=?",
                              {1, request.batchNo, 7, std::wstring(L"bench"), ++n, id});
      });
  if (!ok) state.SkipWithError("orders were reported unknown");
}
BENCHMARK(MarksAgainstBareUpdates)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
