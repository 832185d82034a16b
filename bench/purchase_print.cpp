// Purchase-order printing and the daily alarm, each against its bare part in the same
// run (counter "ratio" = own / bare):
//   BM_PurchaseOrderBills  200 bills of 10 lines laid out from the template and bound
//                          into the print page; bare: the block renderer drawing the
//                          same title, header and footer blocks 200 times, unbound
//   BM_AlarmPage2000       the alarm window showing a page of 2,000 SKUs in alarm on a
//                          private MariaDB; bare: the list statement with the window's
//                          default clause and its count
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/input.h"
#include "printing/purchase_order_print/purchase_order_print.h"
#include "purchase/purchase_alarm/purchase_alarm_window.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_template/bill_render.h"
#include "services/bill_template/bill_template.h"

namespace {

using Clock = std::chrono::steady_clock;
using htmlayout::dom::element;

constexpr int kBills = 200;
constexpr int kLines = 10;
// SpecIDs run from kFirstSku without gaps, 930001 to 932000 for 2,000 SKUs; the alarm setup finds
// its rows again by that lower bound.
constexpr int kSkus = 2000;
constexpr int kFirstSku = 930001;
constexpr int kWarehouse = 26850;

// The adjacent raw strings join into one JSON text. Its field names are the keys that Orders sets,
// so a rename has to be made in both places.
const char kTemplate[] =
    R"({"width":"210","height":"140",)"
    R"("title":{"rows":[{"field":"StaticText","name":"采购单","font_size":"16pt","text_align":"center"}]},)"
    R"("header":{"rows":[{"fields":[{"field":"OrderNO","name":"采购单号","width":"50%"},)"
    R"({"field":"ProviderName","name":"供货商名称","width":"50%"}]},{"fields":[{"field":"TotalFee","name":"合计总额"},)"
    R"({"field":"Note","name":"便签"}]}]},)"
    R"("table":{"rows":[{"field":"SeqNO","name":"序号"},{"field":"GoodsNO","name":"货品编号"},)"
    R"({"field":"GoodsName","name":"货品名称"},{"field":"PurchaseCount","name":"采购数量"},{"field":"Price","name":"单价"},)"
    R"({"field":"Amount","name":"总额"}]},)"
    R"("footer":{"rows":[{"fields":[{"field":"CurrentTime","name":"制单时间"}]}]}})";

// Fills the three containers under the same bill numbers, 1 to kBills, which is how an id leads to
// its header and its lines. It appends to ids and goods, so a second call on the same containers
// would double the lines of each bill.
void Orders(std::vector<int>* ids, PrintDocumentMap* docs, PrintGoodsMap* goods) {
  for (int b = 1; b <= kBills; ++b) {
    ids->push_back(b);
    json::value h = json::value::make_map();
    SetJsonRowField("OrderNO", h, json::value(L"CG2026" + std::to_wstring(10000 + b)));
    SetJsonRowField("ProviderName", h, json::value(L"宁波家居用品厂"));
    // Agrees with the lines below: 10 lines of 2 pieces at 7.5 make 10 x 15 = 150.
    SetJsonRowField("TotalFee", h, json::value(L"150"));
    SetJsonRowField("Note", h, json::value(L"2026-12-05 11:00:00\tadmin\t供货商已确认发货"));
    SetJsonRowField("CurrentTime", h, json::value(L"2026-12-20 10:00:00"));
    (*docs)[b] = h;
    for (int l = 1; l <= kLines; ++l) {
      json::value line = json::value::make_map();
      SetJsonRowField("SeqNO", line, json::value(l));
      SetJsonRowField("GoodsNO", line, json::value(L"YJ" + std::to_wstring(b * 100 + l)));
      SetJsonRowField("GoodsName", line, json::value(L"纯棉毛巾 白色"));
      SetJsonRowField("PurchaseCount", line, json::value(L"2"));
      SetJsonRowField("Price", line, json::value(L"7.5"));
      SetJsonRowField("Amount", line, json::value(L"15"));
      (*goods)[b].push_back(line);
    }
  }
}

void BM_PurchaseOrderBills(benchmark::State& state) {
  // Stays registered for both timed halves of each round; FreeResourceLoaders after the loop is
  // its counterpart, and the breaks inside the loop still reach it.
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  std::vector<int> ids;
  PrintDocumentMap docs;
  PrintGoodsMap goods;
  Orders(&ids, &docs, &goods);
  // Parsed once ahead of the loop, so neither side's time includes reading the JSON.
  const json::value tpl = ParseBillTemplate(std::string_view(kTemplate));
  const PurchaseOrderPrintKind k(0);
  Clock::duration own{}, ref{};
  bool ok = true;
  for (auto _ : state) {
    auto t0 = Clock::now();
    {
      // The braces end the document's life before the clock is read, so tearing it down counts in
      // own; the bare half is scoped the same way.
      DocumentPrintObject doc;
      RenderedDocumentTemplate rendered;
      // The template is laid out once per round, and the result in rendered then serves all 200
      // bills. Once ok is false the chain stops before loading anything.
      ok = ok && LoadPrintPage(doc, k.kind.printPage) && RenderDocumentTemplate(k.kind, doc.root(), tpl, L"", &rendered);
      const element list = doc.root().find_first(k.kind.list);
      if (!ok || !list) break;
      for (int id : ids) FillPrintDocument(k.kind, list, rendered, id, docs, goods, true);
      ok = ok && static_cast<int>(list.children_count()) == kBills;
    }
    own += Clock::now() - t0;
    t0 = Clock::now();
    {
      DocumentPrintObject doc;
      // The bare half loads the same print page, so that cost is on both sides of the ratio.
      ok = ok && LoadPrintPage(doc, k.kind.printPage);
      const element list = doc.root().find_first(k.kind.list);
      if (!ok || !list) break;
      for (int b = 0; b < kBills; ++b) {
        element bill = element::create(*list.document(), L"div");
        list.append(bill);
        // The table block is left out here, so the 2,000 detail lines of a round weigh on the own
        // side alone.
        for (const char* block : {"title", "header", "footer"}) {
          element div = element::create(*list.document(), L"div");
          bill.append(div);
          RenderDocumentBillBlock(tpl.get_item(block), div);
        }
      }
    }
    ref += Clock::now() - t0;
  }
  FreeResourceLoaders();
  const double o = std::chrono::duration<double>(own).count(), r = std::chrono::duration<double>(ref).count();
  // Both sums cover the same rounds, so they divide directly without a per-round average.
  state.counters["ratio"] = r > 0 ? o / r : 0;
  if (!ok) state.SkipWithError("the bills did not render");
}
// The time the library reports spans both halves of a round; only the ratio counter tells them
// apart.
BENCHMARK(BM_PurchaseOrderBills)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

struct AlarmServer : qvbench::OrderBenchServer {
  AlarmServer() : OrderBenchServer(QV_BINARY_DIR "/bench-palarm-devdb", 2, "purchase/purchase_auto/purchase_alarm.html") {
    // Counts i from 0 to 1999: the seed row is 0 and the last step starts from 1998, giving
    // exactly kSkus rows.
    const std::string n = "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(kSkus - 1) + ") ";
    const std::string first = std::to_string(kFirstSku);
    // The sequence needs 1,999 recursive steps, and MariaDB cuts a recursion off at this limit. It
    // is a session setting, so it has to come first and on the session that runs the inserts.
    ExecuteSql("SET SESSION max_recursive_iterations = 20000");
    // For i = 7 the SpecID is 930008 and the Barcode 6939900000007: LPAD keeps the number at eight
    // digits.
    ExecuteSql("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecName, SpecBarcode, Barcode) " + n + "SELECT " +
               first + " + i, 26850, CONCAT('规格', i), CONCAT('BMYJ', i), CONCAT('69399', LPAD(i, 8, '0')) FROM n");
    // Reads its SpecIDs from the rows just inserted, so it must follow that statement. Each SKU
    // gets a stock of 1 against an alarm count of 5.
    ExecuteSql("INSERT INTO g_stock_spec (WarehouseID, SpecID, Stock, OrderCount, SndCount, AlarmCount, AlarmDays) "
               "SELECT " + std::to_string(kWarehouse) + ", SpecID, 1, 2, 1, 5, 5 FROM g_goods_goodsspec WHERE SpecID >= " +
               first);
    // The pieces join to {"WarehouseIDList":"26850"}, the same warehouse the stock rows use and
    // the bare query is built for.
    BasicTools::SetSysConfig("purchase_alarm_setting", R"({"WarehouseIDList":")" + std::to_string(kWarehouse) + "\"}");
  }
  // Constructed after the server base but before the constructor body runs its SQL, and destroyed
  // before the base.
  qvbench::WindowBench windows;
};

AlarmServer& TheAlarmServer() { return qvbench::Shared<AlarmServer>(); }

void BM_AlarmPage2000(benchmark::State& state) {
  // Called for its effect: the SKUs and the setting must exist before the window or the bare
  // statements read them.
  TheAlarmServer();
  const purchase_alarm::AlarmQuery q = purchase_alarm::DefaultQuery({kWarehouse});
  std::string bare = ResolveSql(q.key);
  ReplaceAllA("$WHERE$", q.filter.text(), bare);
  Clock::duration own{}, ref{};
  bool ok = true;
  for (auto _ : state) {
    // Queued before the modal call because that call blocks until the window closes, and this task
    // is what closes it. Capturing by reference works since the locals outlive the call.
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (w) {
        const auto t0 = Clock::now();
        // The clock starts with the window already open, so opening is not in own. A page size of
        // 3,000 is above the 2,000 SKUs, so they fit on one page.
        htmlayout::input::ChooseOption(w->root().find_first(L"#sel_page_size"), json::value(3000));
        // Runs the work the choice has queued while the clock is still going.
        qvview::Pump();
        own += Clock::now() - t0;
        const element list = w->root().find_first(L"#auto_list");
        // Strictly more than kSkus: 2,000 children would not pass, the list needs at least 2,001.
        ok = ok && list && static_cast<int>(list.children_count()) > kSkus;
        // Posted rather than sent, so the close is handled after this task has finished with w.
        win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
      }
    });
    RunWindowModalByName("PurchaseAlarmWindow", nullptr, nullptr, nullptr);
    const auto t0 = Clock::now();
    // The limit matches the page size chosen in the window, while the count below runs over the
    // whole unlimited statement. MariaDB requires the alias on that derived table.
    qvbench::FetchCells(bare + " LIMIT 0, 3000");
    qvbench::FetchCells("SELECT COUNT(*) FROM (" + bare + ") _TABLE_ALIAS_");
    ref += Clock::now() - t0;
  }
  const double o = std::chrono::duration<double>(own).count(), r = std::chrono::duration<double>(ref).count();
  state.counters["ratio"] = r > 0 ? o / r : 0;
  if (!ok) state.SkipWithError("the page did not show the SKUs");
}
BENCHMARK(BM_AlarmPage2000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
