// 100 delivery-note pages laid out and drawn to PDF through the print path (litehtml
// layout, pagination, pango and cairo), against pango drawing the same texts onto the
// same kind of PDF surface in the same run (counter "ratio" = print time / pango time).
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/print/html_print.h"
#include "app/print/printers.h"
#include "bench/bench_folder.h"
#include "bench/bench_rounds.h"
#include "platform/win/printer.h"

namespace {

constexpr int kPages = 100;
constexpr int kItems = 12;

struct Note {
  std::vector<std::string> texts;
};

// Each note holds 52 texts in a fixed order that Page and PangoOnly both index into: three heading
// texts, then four cells for each of the 12 items, then the total last. A change to this order has
// to be made in those two as well.
const std::vector<Note>& Notes() {
  // The static is filled on the first call, which comes from Page before the timed loop, so
  // neither side's time includes making the texts.
  static const auto notes = [] {
    std::vector<Note> out(kPages);
    char buf[160];
    for (int p = 0; p < kPages; ++p) {
      auto& t = out[p].texts;
      std::snprintf(buf, sizeof buf, "发货单 FH-2026%05d", p);
      t.push_back(buf);
      t.push_back("收货人：张三 电话：13800000000");
      t.push_back("地址：浙江省杭州市西湖区文三路 100 号");
      for (int i = 0; i < kItems; ++i) {
        std::snprintf(buf, sizeof buf, "SKU-%04d", p * kItems + i);
        t.push_back(buf);
        t.push_back("棉质短袖T恤 白色 XL");
        std::snprintf(buf, sizeof buf, "%d", i % 5 + 1);
        t.push_back(buf);
        // Item 1 gives "21.07" and item 11 "31.77"; the two-digit padding keeps the cents from
        // reading as 21.7.
        std::snprintf(buf, sizeof buf, "%d.%02d", 20 + i, i * 7 % 100);
        t.push_back(buf);
      }
      t.push_back("合计：￥1234.56");
    }
    return out;
  }();
  return notes;
}

std::string Page() {
  std::string html =
      "<html><head><style>body { font-family: 宋体; font-size: 12px } h1 { font-size: 20px } "
      "table { width: 100%; border-collapse: collapse } td { border: 1px solid black }</style></head><body>";
  for (auto& n : Notes()) {
    const auto& t = n.texts;
    html += "<div class=panel><h1>" + t[0] + "</h1><p>" + t[1] + "</p><p>" + t[2] + "</p><table>";
    for (int i = 0; i < kItems; ++i) {
      html += "<tr>";
      // Skips the three heading texts, then four cells per item: the last cell of item 2 is t[3 +
      // 8 + 3], that is t[14].
      for (int c = 0; c < 4; ++c) html += "<td>" + t[3 + i * 4 + c] + "</td>";
      html += "</tr>";
    }
    html += "</table><p>" + t.back() + "</p></div>";
  }
  return html + "</body></html>";
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The reference: each note's texts placed by hand with pango on an A4 PDF surface.
double PangoOnly(const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  // The page size is in points of 1/72 inch.
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 595.3, 841.9);
  cairo_t* cr = cairo_create(surface);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Noto Serif CJK SC 9");
  pango_layout_set_font_description(layout, font);
  for (auto& n : Notes()) {
    double y = 20;
    for (std::size_t i = 0; i < n.texts.size(); ++i) {
      pango_layout_set_text(layout, n.texts[i].c_str(), -1);
      // Only the item cells are spread over columns, at x = 20, 150, 280 and 410; the headings and
      // the closing total stay at the left margin.
      double x = i >= 3 && i + 1 < n.texts.size() ? 20 + ((i - 3) % 4) * 130 : 20;
      cairo_move_to(cr, x, y);
      pango_cairo_show_layout(cr, layout);
      // The line moves down after each heading and after an item's fourth cell, so the 12 items
      // take 12 lines and the total lands at y = 20 + 15 * 14 = 230.
      if (i < 3 || (i - 3) % 4 == 3) y += 14;
    }
    cairo_show_page(cr);
  }
  pango_font_description_free(font);
  g_object_unref(layout);
  cairo_destroy(cr);
  // The context holds a reference to the surface, so it goes first; dropping the last reference
  // finishes the PDF, and the time is taken after that so writing the file counts.
  cairo_surface_destroy(surface);
  return Seconds(start);
}

void DeliveryNotes(benchmark::State& state) {
  const auto dir = BenchFolder("qv_bench_print");
  std::filesystem::create_directories(dir);
  win::PdfFolderPrinterService service(dir.string());
  win::FakePrinterService::Printer printer;
  printer.name = L"PDF";
  printer.dpi = 600;
  service.AddPrinter(printer);
  // The service is a local of this function, so the previous one is put back before it goes out of
  // scope.
  win::PrinterService* previous = win::SetPrinterService(&service);
  const std::string page = Page();
  const std::string ref = (dir / "reference.pdf").string();
  double print = 0, plain = 0;
  int pages = 0;
  for (auto _ : state) {
    plain += PangoOnly(ref);
    // The clock covers loading the HTML, opening the printer, printing and closing it; the page
    // text itself was built once before the loop.
    const auto start = std::chrono::steady_clock::now();
    htmlayout::CCoolPrint doc;
    doc.LoadHtml(L"app:/print/delivery.html", page);
    win::HANDLE h = nullptr;
    OpenPrinterByName(&h, L"PDF");
    int job = PrintHtmlDocument(h, nullptr, doc, L"发货单", 0, 0, 0, 30, 0, 40, true);
    ClosePrinterHandle(&h);
    print += Seconds(start);
    // Overwritten in each round, so the counter shows the page count of the last job, or 0 if
    // there was none.
    pages = service.Jobs().empty() ? 0 : service.Jobs().back().pages;
    if (job <= 0) state.SkipWithError("printing failed");
  }
  win::SetPrinterService(previous);
  std::filesystem::remove_all(dir);
  state.counters["pages"] = pages;
  state.counters["ratio"] = plain > 0 ? print / plain : 0;
}
BENCHMARK(DeliveryNotes)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
