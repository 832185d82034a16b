// 200 stock-in bills of 10 lines filled from their template into the print page
// (layout once, then each bill and line cloned and bound: the stock bill path), against
// the bare block renderer drawing the same blocks and lines anew for every bill, in the
// same run (counter "ratio" = stock bill time / bare renderer time). Neither adds the
// sum row.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/loaders/res_loader.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "platform/htmlayout/dom.h"
#include "services/bill_printer/document_print.h"
#include "services/bill_template/bill_render.h"
#include "services/bill_template/bill_template.h"
#include "services/stock_bill/stock_bill.h"

namespace {

using htmlayout::dom::element;

// With 10 lines each, one run of either side draws 200 * 10 = 2,000 goods lines, which at four
// columns makes 8,000 cells in the bare renderer.
constexpr int kBills = 200;
constexpr int kLines = 10;

// The bare renderer takes title, header and footer from this text but has its own list of the four
// table fields, so a column added or renamed here must be changed there too, or the two sides no
// longer draw the same cells.
const char kTemplate[] =
    R"({"width":"210","height":"140","USE_TABLE_WIDTH":1,)"
    R"("title":{"rows":[{"fields":[{"field":"StaticText","name":"入库单","width":"60%"},)"
    R"({"field":"StockinNO","name":"入库单号","single":true,"barcode":true,"width":"40%"}]}]},)"
    R"("header":{"rows":[{"fields":[{"field":"StockinNO","name":"单号","width":"50%"},)"
    R"({"field":"WarehouseID","name":"仓库","width":"50%"}]},{"field":"Remark","name":"备注"}]},)"
    R"("table":{"rows":[{"field":"SeqNO","name":"序号","hstyle":{"table_width":"10%"}},)"
    R"({"field":"GoodsName","name":"货品","hstyle":{"table_width":"50%"}},)"
    R"({"field":"GoodsCount","name":"数量","hstyle":{"table_width":"20%"}},)"
    R"({"field":"Price","name":"单价","hstyle":{"table_width":"20%"}}]},)"
    R"("footer":{"rows":[{"field":"PrintOperator","name":"制单人"}]}})";

// Both sides look up #trade_list and put their bills under it, so that id has to stay.
const char kPage[] =
    "<html><head><link rel=stylesheet href='app:/common/bill_print.css'></head><body>"
    "<div id=trade_list></div><div class=temp><div></div><table></table></div></body></html>";

// Both maps are keyed by bill id; ids holds the same keys in the order the bills are drawn.
struct Bills {
  PrintDocumentMap docs;
  PrintGoodsMap goods;
  std::vector<int> ids;
};

// Built on the first call and kept for the process, so both sides read the same values and later
// rounds don't pay for building them.
const Bills& Data() {
  static const Bills b = [] {
    Bills out;
    for (int id = 1; id <= kBills; ++id) {
      json::value doc = json::value::make_map();
      SetJsonRowField("StockinNO", doc, json::value(L"RK-" + std::to_wstring(id)));
      SetJsonRowField("WarehouseID", doc, json::value(L"主仓"));
      SetJsonRowField("Remark", doc, json::value(L"春季补货"));
      SetJsonRowField("PrintOperator", doc, json::value(L"王五"));
      out.docs[id] = doc;
      for (int l = 0; l < kLines; ++l) {
        json::value line = json::value::make_map();
        // Numbering starts at 1 while the name's suffix starts at 0: the first line is number 1
        // with a name ending in 0, the tenth is number 10 ending in 9.
        SetJsonRowField("SeqNO", line, json::value(l + 1));
        SetJsonRowField("GoodsName", line, json::value(L"帆布包 " + std::to_wstring(l)));
        SetJsonRowField("GoodsCount", line, json::value(L"3"));
        SetJsonRowField("Price", line, json::value(L"12.5"));
        // The map entry comes into being with the bill's first line. With kLines at 0 there would
        // be none, and the at(id) lookup in BareRenderer would throw.
        out.goods[id].push_back(line);
      }
      out.ids.push_back(id);
    }
    return out;
  }();
  return b;
}

// Takes the document from an element already in it; the callers here append the result themselves.
element Create(const element& near, const wchar_t* tag) { return element::create(*near.document(), tag); }

// Each call loads a fresh page, so bills of earlier rounds don't pile up in the list.
void StockBills() {
  htmlayout::CCoolPrint doc;
  doc.LoadHtml(L"app:/Stock/stock_print/bench.html", kPage);
  const StockBillKind& kind = StockBillKindOf(StockBillKindId::Stockin);
  RenderedDocumentTemplate tpl;
  // Runs once, before the loop, because it fills tpl, which every bill is then made from.
  RenderDocumentTemplate(kind.print, doc.root(), ParseBillTemplate(std::string_view(kTemplate)), L"", &tpl);
  const Bills& b = Data();
  element list = doc.root().find_first(L"#trade_list");
  for (int id : b.ids) FillPrintDocument(kind.print, list, tpl, id, b.docs, b.goods, false);
}

// Every bill drawn from the template by the block renderer itself, its lines as plain
// cells: no prototype, no binding.
void BareRenderer() {
  htmlayout::CCoolPrint doc;
  doc.LoadHtml(L"app:/Stock/stock_print/bench.html", kPage);
  const json::value tpl = ParseBillTemplate(std::string_view(kTemplate));
  const Bills& b = Data();
  element list = doc.root().find_first(L"#trade_list");
  for (int id : b.ids) {
    element bill = Create(list, L"div");
    list.append(bill);
    // Title and header go in before the table and the footer after it, since blocks are appended
    // in reading order.
    for (const char* key : {"title", "header"}) RenderDocumentBillBlock(tpl.get_item(key), AppendBillBlock(bill));
    element table = Create(bill, L"table");
    bill.append(table);
    for (const json::value& line : b.goods.at(id)) {
      element tr = Create(table, L"tr");
      table.append(tr);
      for (const char* f : {"SeqNO", "GoodsName", "GoodsCount", "Price"}) {
        element td = Create(tr, L"td");
        tr.append(td);
        td.set_text(GetJsonRowField(f, line).to_string());
      }
    }
    RenderDocumentBillBlock(tpl.get_item("footer"), AppendBillBlock(bill));
  }
}

void StockBillsAgainstTheBareRenderer(benchmark::State& state) {
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  qvbench::CompareWithReference(state, 1, StockBills, BareRenderer);
  // Copies a counter the comparison has set, so it must follow it; read earlier, the lookup would
  // create a zero entry. For example, 30 ms against 20 ms gives 1.5.
  state.counters["ratio"] = state.counters["time_ratio"];
  FreeResourceLoaders();
}
BENCHMARK(StockBillsAgainstTheBareRenderer)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

}  // namespace
