// 200 waybills of a template with 20 sprites (two of them barcodes) built as one batch
// document by the list print engine and printed with CListPrint::PrintDocument to the
// PDF-folder printer, against the same panels written by hand as absolutely placed HTML
// and printed through PrintHtmlDocument in the same run (counter "ratio" = engine time /
// hand-written time). Each side starts with fresh loaders, so neither reuses the
// other's barcode pictures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/loaders/res_loader.h"
#include "app/print/html_print.h"
#include "app/print/printers.h"
#include "bench/bench_folder.h"
#include "bench/bench_rounds.h"
#include "platform/base/textconv.h"
#include "platform/win/printer.h"
#include "services/list_print/list_print.h"

namespace {

// Orders() makes this many records, and the hand-written page gets one panel for each.
constexpr int kWaybills = 200;

// One box on the waybill. Position and size are fractions of the page, so left 0.05 on a view 400
// pixels wide is pixel 20. The template and the hand-written page both read this table, which
// keeps the two sides drawing the same boxes.
struct SpriteDef {
  const char* field;
  double left, top, width, height;
  int barcode;  // symbology, 0 for text
};

// 18 texts and two barcodes, as a waybill designer places them.
const SpriteDef kSprites[] = {
    {"SenderName", 0.05, 0.04, 0.4, 0.04, 0},      {"SenderTel", 0.5, 0.04, 0.4, 0.04, 0},
    {"SenderAddress", 0.05, 0.09, 0.9, 0.05, 0},   {"ReceiverName", 0.05, 0.16, 0.4, 0.05, 0},
    {"ReceiverTel", 0.5, 0.16, 0.4, 0.05, 0},      {"ReceiverProvince", 0.05, 0.22, 0.2, 0.04, 0},
    {"ReceiverCity", 0.27, 0.22, 0.2, 0.04, 0},    {"ReceiverDistrict", 0.5, 0.22, 0.2, 0.04, 0},
    {"ReceiverAddress", 0.05, 0.27, 0.9, 0.06, 0}, {"TradeNO", 0.05, 0.35, 0.4, 0.04, 0},
    {"ShopName", 0.5, 0.35, 0.4, 0.04, 0},         {"GoodsInfo", 0.05, 0.41, 0.9, 0.12, 0},
    {"Remark", 0.05, 0.55, 0.9, 0.05, 0},          {"Weight", 0.05, 0.62, 0.2, 0.04, 0},
    {"Count", 0.27, 0.62, 0.2, 0.04, 0},           {"Postage", 0.5, 0.62, 0.2, 0.04, 0},
    {"Destination", 0.05, 0.67, 0.4, 0.05, 0},     {"PrintTime", 0.5, 0.67, 0.4, 0.05, 0},
    {"PostID", 0.05, 0.74, 0.6, 0.12, 20},         {"QRValue", 0.7, 0.74, 0.2, 0.2, 58},
};

// The row number makes each text differ between waybills: field "Weight" with n = 7 starts with
// "Weight-0007".
std::string Field(const char* field, int n) {
  char buf[120];
  std::snprintf(buf, sizeof buf, "%s-%04d 浙江杭州", field, n);
  return buf;
}

// Builds the engine's template as JSON. The symbology is split in two: PostID gives "barcode":1
// and "encoding":20, while a text sprite gives 0 for both.
std::string TemplateText() {
  std::string sprites;
  char buf[256];
  for (const auto& s : kSprites) {
    std::snprintf(buf, sizeof buf,
                  "{\"field\":\"%s\",\"left\":%g,\"top\":%g,\"width\":%g,\"height\":%g,\"barcode\":%d,"
                  "\"encoding\":%d,\"notext\":1}",
                  s.field, s.left, s.top, s.width, s.height, s.barcode ? 1 : 0, s.barcode);
    // The comma goes before each sprite but the first, since JSON allows none after the last.
    sprites += (sprites.empty() ? "" : ",") + std::string(buf);
  }
  // The 100 x 150 size has to agree with the paper set in the benchmark and with the 1.5 used
  // there for the view's height.
  return "{\"width\":100,\"height\":150,\"sprites\":[" + sprites + "]}";
}

std::string Upper(std::string s) {
  // The cast to unsigned char matters because toupper is undefined for negative char values.
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Keys are stored in upper case, and HandWrittenPage must look them up the same way. Both barcode
// sprites of one waybill carry the same value, SF1000000007 for n = 7.
std::vector<json::value> Orders() {
  std::vector<json::value> out;
  for (int n = 0; n < kWaybills; ++n) {
    json::value order = json::value::make_map();
    for (const auto& s : kSprites) {
      std::string v = s.barcode ? "SF" + std::to_string(1000000000 + n) : Field(s.field, n);
      order.set_item(json::value(Upper(s.field)), json::value(v));
    }
    out.push_back(order);
  }
  return out;
}

// What the engine lays out, written by hand: the same boxes in pixels of the same view.
std::string HandWrittenPage(const std::vector<json::value>& orders, int W, int H) {
  std::string html =
      "<html><head><style>html,body{margin:0;padding:0}body{font-size:10.5pt}"
      ".panel{position:relative;page-break-before:always}.s{position:absolute;overflow:hidden}"
      ".s>p{margin:0;width:100%;height:100%}</style></head><body>";
  char buf[400];
  for (const auto& order : orders) {
    std::snprintf(buf, sizeof buf, "<div class=\"panel\" style=\"width:%dpx;height:%dpx\">", W, H);
    html += buf;
    for (const auto& s : kSprites) {
      // The casts drop the fraction of a pixel, so a box can be up to one pixel short of its exact
      // share.
      int left = static_cast<int>(s.left * W), top = static_cast<int>(s.top * H);
      int width = static_cast<int>(s.width * W), height = static_cast<int>(s.height * H);
      // Keeps a box from touching the bottom edge. With H = 1200, a box at top 1100 and height 150
      // is cut to 99 and ends at 1199. The present sprites don't reach this, as the lowest ends at
      // 0.94 of the height.
      if (top + height >= H) height = H - top - 1;
      std::string value = order.get_item(Upper(s.field)).to_utf8();
      if (s.barcode) {
        // Values are inserted without escaping, so test data added to Orders() must contain no
        // quotes or markup characters.
        std::snprintf(buf, sizeof buf,
                      "<picture class=\"s\" src=\"barcode:encoding=%d;scale=%s;notext=1;value=%s\" "
                      "style=\"left:%dpx;top:%dpx;width:%dpx;height:%dpx\"></picture>",
                      s.barcode, s.barcode == 58 ? "2.0" : "0.5", value.c_str(), left, top, width, height);
      } else {
        std::snprintf(buf, sizeof buf,
                      "<div class=\"s\" style=\"left:%dpx;top:%dpx;width:%dpx;height:%dpx\"><p>%s</p></div>",
                      left, top, width, height, value.c_str());
      }
      html += buf;
    }
    html += "</div>";
  }
  return html + "</body></html>";
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Frees the old loaders before adding new ones; in the reverse order the new ones would be freed
// too. Called before each side's clock starts, so the setup isn't counted.
void FreshLoaders() {
  FreeResourceLoaders();
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  AddResourceLoader(new CBarcodeResLoader());
}

void WaybillBatchThroughListPrint(benchmark::State& state) {
  const auto dir = BenchFolder("qv_bench_list_print");
  std::filesystem::create_directories(dir);
  win::PdfFolderPrinterService service(dir.string());
  win::FakePrinterService::Printer printer;
  printer.name = L"Label";
  printer.dpi = 300;
  printer.marginTenthsMm = 0;  // the whole paper is the page on both sides
  service.AddPrinter(printer);
  // The previous service is kept because this one is a local object and must be uninstalled before
  // the function returns.
  win::PrinterService* previous = win::SetPrinterService(&service);

  win::DEVMODEW paper;
  // The fields mask says which members of the structure are set. Sizes are in tenths of a
  // millimetre, so 1000 x 1500 is 100 x 150 mm.
  paper.fields = win::DM_PAPERSIZE | win::DM_PAPERWIDTH | win::DM_PAPERLENGTH | win::DM_ORIENTATION;
  paper.paperSize = win::DMPAPER_USER;
  paper.paperWidth = 1000;
  paper.paperLength = 1500;
  paper.orientation = win::DMORIENT_PORTRAIT;

  win::HANDLE h = nullptr;
  OpenPrinterByName(&h, L"Label");
  // the view the engine lays the panels out in
  PrintJobRecord view;
  // This device context serves only to fill the view record, whose layout width then sizes the
  // hand-written panels.
  win::HDC dc = CreatePrinterDc(&h, &paper);
  FillPrintJobRecord(h, view, dc, &paper, 0, 0);
  win::DeleteDC(dc);
  const int W = view.layoutWidth, H = static_cast<int>(W * 1.5);

  const std::string templateText = TemplateText();
  const std::wstring templateWide = qv::Utf8ToWide(templateText);
  const json::value tmpl = json::value::parse_json(templateText);
  const std::vector<json::value> orders = Orders();
  // Built once outside the loop, so the reference time covers loading and printing the HTML but
  // not composing it. The engine's time does include building its pages from the orders.
  const std::string hand = HandWrittenPage(orders, W, H);

  double own = 0, ref = 0;
  int ownPages = 0, refPages = 0;
  for (auto _ : state) {
    FreshLoaders();
    auto start = std::chrono::steady_clock::now();
    {
      // The inner scope destroys the document before the clock is read, so its teardown counts, as
      // it does for the engine below.
      htmlayout::CCoolPrint doc;
      doc.LoadHtml(L"app:/print/waybills.html", hand);
      if (PrintHtmlDocument(h, &paper, doc, L"面单", 0, 0, 0, 0, 0, 0, false) <= 0)
        state.SkipWithError("printing the hand-written page failed");
    }
    ref += Seconds(start);
    // The last job is this side's own only if read before the other side prints.
    refPages = service.Jobs().empty() ? 0 : service.Jobs().back().pages;

    FreshLoaders();
    start = std::chrono::steady_clock::now();
    {
      CListPrint doc;
      if (!doc.LoadPage(tmpl)) state.SkipWithError("the list page did not load");
      for (const auto& order : orders) doc.AddWaybillPages(order, templateWide, {});
      if (doc.PrintDocument(L"面单", h, &paper, 0, 0) <= 0)
        state.SkipWithError("printing the waybills failed");
    }
    own += Seconds(start);
    ownPages = service.Jobs().empty() ? 0 : service.Jobs().back().pages;
  }
  // The handle was opened while the local service was installed, so it is closed before the
  // previous service returns.
  ClosePrinterHandle(&h);
  win::SetPrinterService(previous);
  FreeResourceLoaders();
  std::filesystem::remove_all(dir);
  state.counters["pages"] = ownPages;
  state.counters["reference_pages"] = refPages;
  // The ratio compares like with like only when the two page counts above agree.
  state.counters["ratio"] = ref > 0 ? own / ref : 0;
}
// The time the library reports spans both sides and the loader resets, so the engine's cost is to
// be read from the ratio.
BENCHMARK(WaybillBatchThroughListPrint)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
