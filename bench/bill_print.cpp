// 100 delivery notes built from a bill template (blocks rendered once, then cloned and
// bound per note and per goods line) and printed through the print path to the
// PDF-folder printer, against the same texts as a hand-written page printed through
// the same path in the same run (counter "ratio" = template time / hand-written time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/loaders/res_loader.h"
#include "app/print/html_print.h"
#include "app/print/printers.h"
#include "bench/bench_folder.h"
#include "bench/bench_rounds.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/printer.h"
#include "services/bill_printer/document_print.h"
#include "services/bill_template/bill_render.h"
#include "services/bill_template/bill_template.h"
#include "services/goods_fit_sheet/goods_fit_sheet.h"

namespace {

using htmlayout::dom::element;

constexpr int kNotes = 100;
// Also the step between the SKU numbers of two notes, see Notes().
constexpr int kItems = 12;

// One goods line. Count and price are ready-made texts, so neither side spends time on formatting
// numbers.
struct Line {
  std::string sku, name, count, price;
};
struct Note {
  std::string tradeNo, title, receiver, tel, address, total;
  std::vector<Line> lines;
};

// Built on the first call and shared by both sides, so they print the same texts. HandWrittenPage
// calls it before the timed loop, which keeps the building out of both times.
const std::vector<Note>& Notes() {
  static const auto notes = [] {
    std::vector<Note> out(kNotes);
    char buf[160];
    for (int p = 0; p < kNotes; ++p) {
      Note& n = out[p];
      std::snprintf(buf, sizeof buf, "FH-2026%05d", p);
      n.tradeNo = buf;
      n.title = "发货单 " + n.tradeNo;
      n.receiver = "张三";
      n.tel = "13800000000";
      n.address = "浙江省杭州市西湖区文三路 100 号";
      // A fixed text, not the sum of the lines: nothing here adds up prices.
      n.total = "￥1234.56";
      for (int i = 0; i < kItems; ++i) {
        Line l;
        std::snprintf(buf, sizeof buf, "SKU-%04d", p * kItems + i);
        l.sku = buf;
        l.name = "棉质短袖T恤 白色 XL";
        l.count = std::to_string(i % 5 + 1);
        std::snprintf(buf, sizeof buf, "%d.%02d", 20 + i, i * 7 % 100);
        l.price = buf;
        n.lines.push_back(l);
      }
    }
    return out;
  }();
  return notes;
}

// The reference: the texts in a hand-written page, as bench/print.cpp builds it.
std::string HandWrittenPage() {
  std::string html =
      "<html><head><style>body { font-family: 宋体; font-size: 12px } h1 { font-size: 20px } "
      "table { width: 100%; border-collapse: collapse } td { border: 1px solid black }</style></head><body>";
  // The texts go into the markup unescaped, which works as long as Notes() holds no markup
  // characters. The order number appears only within the title here; the template also shows it as
  // a barcode.
  for (const auto& n : Notes()) {
    html += "<div class=panel><h1>" + n.title + "</h1><p>收货人：" + n.receiver + " 电话：" + n.tel +
            "</p><p>地址：" + n.address + "</p><table>";
    for (const auto& l : n.lines) html += "<tr><td>" + l.sku + "</td><td>" + l.name + "</td><td>" + l.count +
                                          "</td><td>" + l.price + "</td></tr>";
    html += "</table><p>合计：" + n.total + "</p></div>";
  }
  return html + "</body></html>";
}

// The field names have to match the columns that BuildFromTemplate sets for each note. There is no
// "table" section: the goods table is made by hand there.
const char kTemplate[] = R"({"width": "210", "height": "297",
  "title": {"rows": [{"fields": [
      {"field": "Title", "name": "发货单", "single": true, "width": "60%", "font_size": "15pt"},
      {"field": "TradeNO", "name": "订单条码", "single": true, "barcode": true, "width": "40%"}]}]},
  "header": {"rows": [
      {"fields": [{"field": "ReceiverName", "name": "收货人", "width": "50%"},
                  {"field": "Tel", "name": "电话", "width": "50%"}]},
      {"field": "Address", "name": "地址"}]},
  "footer": {"rows": [{"fields": [{"field": "Total", "name": "合计", "width": "100%"}]}]}})";

// Repeats the body and table styles of HandWrittenPage, so that both pages are laid out with the
// same font and borders. BuildFromTemplate looks for the notes div.
const char kSkeleton[] =
    "<html><head><link rel=stylesheet href='app:/common/bill_print.css'><style>body { font-family: 宋体; "
    "font-size: 12px } table { width: 100%; border-collapse: collapse } td { border: 1px solid black }</style>"
    "</head><body><div id=notes></div></body></html>";

// The new element belongs to the document of `near` but has no place in it until the caller
// appends it.
element Create(const element& near, const wchar_t* tag) {
  return element::create(*near.document(), tag);
}

// The column set and field list start empty on each call and are dropped afterwards, so nothing
// carries over from one note or line to the next.
void Bind(const element& container, const json::value& row) {
  std::set<std::string> columns;
  std::vector<std::string> fields;
  BindJsonFields(columns, "", row, container, fields);
}

// The page built from the template: the blocks rendered once into a prototype note.
void BuildFromTemplate(htmlayout::CCoolPrint& doc) {
  element notes = doc.root().find_first(L"#notes");
  // Parsing is part of the own time: it happens again for each printed document.
  const json::value tpl = ParseBillTemplate(std::string_view(kTemplate));
  element proto = Create(notes, L"div");
  proto.set_attribute(L"class", L"panel");
  notes.append(proto);
  element table;
  // The order of the keys is the order on the page, which puts the goods table between header and
  // footer. The "table" turn also sets `table`, which the line prototype below needs.
  for (const char* key : {"title", "header", "table", "footer"}) {
    if (std::string(key) == "table") {
      table = Create(proto, L"table");
      proto.append(table);
      continue;
    }
    element block = Create(proto, L"div");
    block.set_attribute(L"block", L"");
    proto.append(block);
    RenderBillTemplateBlock(tpl.get_item(key), block);
  }
  // Kept out of the table on purpose of cloning: the prototype's table stays empty, so each cloned
  // note starts without goods lines.
  element lineProto = Create(table, L"tr");
  for (const wchar_t* f : {L"SpecBarCode", L"GoodsName", L"SellCount", L"Price"}) {
    element td = Create(lineProto, L"td");
    lineProto.append(td);
    td.set_attribute(L"field", f);
  }
  // Taken out of the page once the blocks are rendered; left in, it would print as an extra,
  // unbound note. The handle still holds it for cloning.
  proto.detach();
  for (const auto& n : Notes()) {
    element note = proto.clone();
    notes.append(note);
    json::value row = json::value::make_map();
    SetJsonRowField("Title", row, json::value(n.title));
    SetJsonRowField("TradeNO", row, json::value(n.tradeNo));
    SetJsonRowField("ReceiverName", row, json::value(n.receiver));
    SetJsonRowField("Tel", row, json::value(n.tel));
    SetJsonRowField("Address", row, json::value(n.address));
    SetJsonRowField("Total", row, json::value(n.total));
    Bind(note, row);
    // Looked up in the clone, because `table` still refers to the prototype's own table.
    element goods = note.find_first(L"table");
    for (const auto& l : n.lines) {
      // The row is cloned, put in its place and then bound, 100 * 12 = 1200 times per document, so
      // this loop carries most of the binding.
      element tr = lineProto.clone();
      goods.append(tr);
      json::value line = json::value::make_map();
      SetJsonRowField("SpecBarCode", line, json::value(l.sku));
      SetJsonRowField("GoodsName", line, json::value(l.name));
      SetJsonRowField("SellCount", line, json::value(l.count));
      SetJsonRowField("Price", line, json::value(l.price));
      Bind(tr, line);
    }
  }
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Opens the printer by the name the benchmark registered with its service; the two must stay the
// same. The callers take a job number of zero or less as a failure.
int PrintDoc(htmlayout::CCoolPrint& doc) {
  win::HANDLE h = nullptr;
  OpenPrinterByName(&h, L"PDF");
  const int job = PrintHtmlDocument(h, nullptr, doc, L"发货单", 0, 0, 0, 30, 0, 40, true);
  ClosePrinterHandle(&h);
  return job;
}

void DeliveryNotesFromTemplate(benchmark::State& state) {
  const auto dir = BenchFolder("qv_bench_bill_print");
  std::filesystem::create_directories(dir);
  win::PdfFolderPrinterService service(dir.string());
  win::FakePrinterService::Printer printer;
  printer.name = L"PDF";
  printer.dpi = 600;
  service.AddPrinter(printer);
  // The service is a local object, so the previous one has to be put back before this function
  // returns.
  win::PrinterService* previous = win::SetPrinterService(&service);
  // Needed before the first document loads: the skeleton links a style sheet by an app: address,
  // and the template has a barcode field.
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  AddResourceLoader(new CBarcodeResLoader());
  // Made once, so the reference's time covers loading and printing the page but not putting its
  // text together, while the own side builds its page in each round.
  const std::string hand = HandWrittenPage();
  double own = 0, ref = 0;
  int ownPages = 0, refPages = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      // The inner scope destroys the document before the clock is read, so both sides pay for
      // tearing theirs down.
      htmlayout::CCoolPrint doc;
      doc.LoadHtml(L"app:/print/delivery.html", hand);
      if (PrintDoc(doc) <= 0) state.SkipWithError("printing the hand-written page failed");
    }
    ref += Seconds(start);
    // Read after the clock, from the job just printed; 0 if there is none.
    refPages = service.Jobs().empty() ? 0 : service.Jobs().back().pages;

    start = std::chrono::steady_clock::now();
    {
      htmlayout::CCoolPrint doc;
      doc.LoadHtml(L"app:/print/delivery.html", kSkeleton);
      BuildFromTemplate(doc);
      if (PrintDoc(doc) <= 0) state.SkipWithError("printing the template page failed");
    }
    own += Seconds(start);
    ownPages = service.Jobs().empty() ? 0 : service.Jobs().back().pages;
  }
  win::SetPrinterService(previous);
  FreeResourceLoaders();
  std::filesystem::remove_all(dir);
  // The page counts stand beside the ratio because the times compare well only if both sides print
  // about as many pages.
  state.counters["pages"] = ownPages;
  state.counters["reference_pages"] = refPages;
  // A ratio of the sums over all rounds, not a mean of each round's ratio; 0 when no reference
  // time was taken.
  state.counters["ratio"] = ref > 0 ? own / ref : 0;
}
BENCHMARK(DeliveryNotesFromTemplate)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

// 100 combination packs of 12 components, 12 columns wrapped at 6 and 10 rows a
// sheet (two sheets a pack), rendered from the pack template and filled sheet by
// sheet, against the same sheets written by hand; both printed the same way.
constexpr int kPacks = 100;
// At 10 rows a sheet this gives a full sheet and one of 2 rows, so the case covers a pack that
// runs over.
constexpr int kPackRows = 12;
constexpr int kPackColumns = 12;

// The columns are SeqNO and C1 to C11. The wrap at 6 and the 10 rows a sheet are repeated as plain
// numbers in HandWrittenSheets and must change together. Unlike the title, the table's "rows"
// lists the fields directly.
std::string PackTemplate() {
  std::string cols = R"({"field":"SeqNO","name":"序号"})";
  for (int c = 1; c < kPackColumns; ++c)
    cols += ",{\"field\":\"C" + std::to_string(c) + "\",\"name\":\"列" + std::to_string(c) + "\"}";
  return R"({"width":"210","height":"297","WRAP_COLS":6,"MAX_ROWS_FIT":10,)"
         R"("title":{"rows":[{"fields":[{"field":"GoodsNO","name":"组合装编号","width":"50%"},)"
         R"({"field":"GoodsName","name":"组合装名称","width":"50%"}]}]},"table":{"border_style":"solid","rows":[)" +
         cols + "]}}";
}

// Both sides take their cells from here. Column 0 is the row's number from 1; the others name
// pack, row and column from 0: (3, 0, 0) gives "1" and (3, 0, 7) gives "P3-0-7".
std::string CellText(int pack, int row, int col) {
  return col == 0 ? std::to_string(row + 1)
                  : "P" + std::to_string(pack) + "-" + std::to_string(row) + "-" + std::to_string(col);
}

// Both maps are keyed by the pack's index, which the fill loop passes later. Rows are appended, so
// `detail` must come in empty, or the packs grow longer.
void PackMaps(GoodsFitInfoMap& info, GoodsFitDetailMap& detail) {
  for (int p = 0; p < kPacks; ++p) {
    json::value pack = json::value::make_map();
    SetJsonRowField("GoodsNO", pack, json::value(L"FIT-" + std::to_wstring(p)));
    SetJsonRowField("GoodsName", pack, json::value(L"组合装 " + std::to_wstring(p)));
    info[p] = pack;
    for (int r = 0; r < kPackRows; ++r) {
      json::value row = json::value::make_map();
      for (int c = 0; c < kPackColumns; ++c)
        SetJsonRowField(c == 0 ? "SeqNO" : ("C" + std::to_string(c)).c_str(), row,
                        json::value(qv::Utf8ToWide(CellText(p, r, c))));
      detail[p].push_back(row);
    }
  }
}

std::string HandWrittenSheets() {
  std::string html =
      "<html><head><style>body { font-size: 10.5pt } table { width: 100%; border-collapse: collapse } "
      "td { border: 1px solid black; padding: 1mm } .sheet { page-break-before: always }</style></head><body>";
  // Two table rows of six cells, as the template's wrap gives; repeated on each sheet.
  auto header = [] {
    std::string h = "<tr>";
    for (int c = 0; c < 6; ++c) h += "<td>" + std::string(c ? "列" + std::to_string(c) : "序号") + "</td>";
    h += "</tr><tr>";
    for (int c = 6; c < kPackColumns; ++c) h += "<td>列" + std::to_string(c) + "</td>";
    return h + "</tr>";
  };
  for (int p = 0; p < kPacks; ++p)
    for (int first = 0; first < kPackRows; first += 10) {
      html += "<div class=sheet><div>组合装编号：FIT-" + std::to_string(p) + " 组合装名称：组合装 " +
              std::to_string(p) + "</div><table>" + header();
      // `first` is 0, then 10: rows 0 to 9 go on the first sheet, and the min stops the second
      // after rows 10 and 11. Each data row takes two table rows, columns 0 to 5 and 6 to 11.
      for (int r = first; r < std::min(first + 10, kPackRows); ++r) {
        html += "<tr>";
        for (int c = 0; c < 6; ++c) html += "<td>" + CellText(p, r, c) + "</td>";
        html += "</tr><tr>";
        for (int c = 6; c < kPackColumns; ++c) html += "<td>" + CellText(p, r, c) + "</td>";
        html += "</tr>";
      }
      html += "</table></div>";
    }
  return html + "</body></html>";
}

// The paper size is a parameter because the template side takes it from the rendered sheet, while
// the hand-written side passes 2100 by 2970, ten times the template's 210 by 297.
int PrintPacks(htmlayout::CCoolPrint& doc, int width, int height) {
  win::HANDLE h = nullptr;
  OpenPrinterByName(&h, L"PDF");
  const int job = PrintDocumentNow(h, width, height, 1, doc, L"组合装详单", 0, 0, 0, 30, 0, 40);
  ClosePrinterHandle(&h);
  return job;
}

void PackSheetsFromTemplate(benchmark::State& state) {
  const auto dir = BenchFolder("qv_bench_pack_print");
  std::filesystem::create_directories(dir);
  win::PdfFolderPrinterService service(dir.string());
  win::FakePrinterService::Printer printer;
  printer.name = L"PDF";
  printer.dpi = 600;
  service.AddPrinter(printer);
  win::PrinterService* previous = win::SetPrinterService(&service);
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  const std::string hand = HandWrittenSheets();
  // Parsed once, outside the times, unlike in the delivery note case; here the own side is charged
  // for loading the page, rendering, filling and printing.
  const json::value tpl = ParseBillTemplate(std::string_view(PackTemplate()));
  GoodsFitInfoMap info;
  GoodsFitDetailMap detail;
  PackMaps(info, detail);
  double own = 0, ref = 0;
  int ownPages = 0, refPages = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      htmlayout::CCoolPrint doc;
      doc.LoadHtml(L"app:/trade/trade_print/hand.html", hand);
      if (PrintPacks(doc, 2100, 2970) <= 0) state.SkipWithError("printing the hand-written sheets failed");
    }
    ref += Seconds(start);
    refPages = service.Jobs().empty() ? 0 : service.Jobs().back().pages;

    start = std::chrono::steady_clock::now();
    {
      htmlayout::CCoolPrint doc;
      GoodsFitSheetTemplate sheet;
      // The template is rendered only if the page loaded. Rendering fills `sheet` with the block,
      // the row template and the paper size that the calls below use.
      if (!LoadPrintPage(doc, L"trade/trade_print/trade_sendbill_print_new.html") ||
          !RenderGoodsFitTemplate(doc.root(), tpl, &sheet)) {
        state.SkipWithError("the pack template did not render");
        // Leaves the loop, not the function, so the printer service, the loaders and the folder
        // are still cleaned up.
        break;
      }
      element list = doc.root().find_first(L"#trade_list");
      // Adds the packs one after another to the same list, so all of them go out in one print job
      // like the hand-written sheets.
      for (int p = 0; p < kPacks; ++p) FillGoodsFitDetailSheet(list, sheet.block, p, detail, sheet.rowTemplate, info);
      if (PrintPacks(doc, sheet.paperWidth, sheet.paperHeight) <= 0)
        state.SkipWithError("printing the pack sheets failed");
    }
    own += Seconds(start);
    ownPages = service.Jobs().empty() ? 0 : service.Jobs().back().pages;
  }
  // From here on the steps run after a failed round too; they undo the setup above the loop.
  win::SetPrinterService(previous);
  FreeResourceLoaders();
  std::filesystem::remove_all(dir);
  state.counters["pages"] = ownPages;
  state.counters["reference_pages"] = refPages;
  state.counters["ratio"] = ref > 0 ? own / ref : 0;
}
BENCHMARK(PackSheetsFromTemplate)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
