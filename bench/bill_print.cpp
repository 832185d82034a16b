// 100 delivery notes built from a bill template (blocks rendered once, then cloned and
// bound per note and per goods line) and printed through the print path to the
// PDF-folder printer, against the same texts as a hand-written page printed through
// the same path in the same run (counter "ratio" = template time / hand-written time).
#include <benchmark/benchmark.h>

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
#include "platform/htmlayout/dom.h"
#include "platform/win/printer.h"
#include "services/bill_template/bill_render.h"
#include "services/bill_template/bill_template.h"

namespace {

using htmlayout::dom::element;

constexpr int kNotes = 100;
constexpr int kItems = 12;

struct Line {
  std::string sku, name, count, price;
};
struct Note {
  std::string tradeNo, title, receiver, tel, address, total;
  std::vector<Line> lines;
};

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
  for (const auto& n : Notes()) {
    html += "<div class=panel><h1>" + n.title + "</h1><p>收货人：" + n.receiver + " 电话：" + n.tel +
            "</p><p>地址：" + n.address + "</p><table>";
    for (const auto& l : n.lines) html += "<tr><td>" + l.sku + "</td><td>" + l.name + "</td><td>" + l.count +
                                          "</td><td>" + l.price + "</td></tr>";
    html += "</table><p>合计：" + n.total + "</p></div>";
  }
  return html + "</body></html>";
}

const char kTemplate[] = R"({"width": "210", "height": "297",
  "title": {"rows": [{"fields": [
      {"field": "Title", "name": "发货单", "single": true, "width": "60%", "font_size": "15pt"},
      {"field": "TradeNO", "name": "订单条码", "single": true, "barcode": true, "width": "40%"}]}]},
  "header": {"rows": [
      {"fields": [{"field": "ReceiverName", "name": "收货人", "width": "50%"},
                  {"field": "Tel", "name": "电话", "width": "50%"}]},
      {"field": "Address", "name": "地址"}]},
  "footer": {"rows": [{"fields": [{"field": "Total", "name": "合计", "width": "100%"}]}]}})";

const char kSkeleton[] =
    "<html><head><link rel=stylesheet href='app:/common/bill_print.css'><style>body { font-family: 宋体; "
    "font-size: 12px } table { width: 100%; border-collapse: collapse } td { border: 1px solid black }</style>"
    "</head><body><div id=notes></div></body></html>";

element Create(const element& near, const wchar_t* tag) {
  return element::create(*near.document(), tag);
}

void Bind(const element& container, const json::value& row) {
  std::set<std::string> columns;
  std::vector<std::string> fields;
  BindJsonFields(columns, "", row, container, fields);
}

// The page built from the template: the blocks rendered once into a prototype note.
void BuildFromTemplate(htmlayout::CCoolPrint& doc) {
  element notes = doc.root().find_first(L"#notes");
  const json::value tpl = ParseBillTemplate(std::string_view(kTemplate));
  element proto = Create(notes, L"div");
  proto.set_attribute(L"class", L"panel");
  notes.append(proto);
  element table;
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
  element lineProto = Create(table, L"tr");
  for (const wchar_t* f : {L"SpecBarCode", L"GoodsName", L"SellCount", L"Price"}) {
    element td = Create(lineProto, L"td");
    lineProto.append(td);
    td.set_attribute(L"field", f);
  }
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
    element goods = note.find_first(L"table");
    for (const auto& l : n.lines) {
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

int PrintDoc(htmlayout::CCoolPrint& doc) {
  win::HANDLE h = nullptr;
  OpenPrinterByName(&h, L"PDF");
  const int job = PrintHtmlDocument(h, nullptr, doc, L"发货单", 0, 0, 0, 30, 0, 40, true);
  ClosePrinterHandle(&h);
  return job;
}

void DeliveryNotesFromTemplate(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "qv_bench_bill_print";
  std::filesystem::create_directories(dir);
  win::PdfFolderPrinterService service(dir.string());
  win::FakePrinterService::Printer printer;
  printer.name = L"PDF";
  printer.dpi = 600;
  service.AddPrinter(printer);
  win::PrinterService* previous = win::SetPrinterService(&service);
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  AddResourceLoader(new CBarcodeResLoader());
  const std::string hand = HandWrittenPage();
  double own = 0, ref = 0;
  int ownPages = 0, refPages = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      htmlayout::CCoolPrint doc;
      doc.LoadHtml(L"app:/print/delivery.html", hand);
      if (PrintDoc(doc) <= 0) state.SkipWithError("printing the hand-written page failed");
    }
    ref += Seconds(start);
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
  state.counters["pages"] = ownPages;
  state.counters["reference_pages"] = refPages;
  state.counters["ratio"] = ref > 0 ? own / ref : 0;
}
BENCHMARK(DeliveryNotesFromTemplate)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
