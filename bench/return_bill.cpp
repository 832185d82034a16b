// 200 purchase return bills of 10 lines: the template rendered into the print page,
// every bill and line cloned and bound, and the page printed to the PDF-folder printer,
// against the renderer alone printing the same finished pages (loaded as written text)
// through the same print routine in the same run (counter "ratio" = own / renderer).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/loaders/res_loader.h"
#include "app/print/html_print.h"
#include "app/print/printers.h"
#include "bench/bench_folder.h"
#include "bench/bench_rounds.h"
#include "platform/base/textconv.h"
#include "platform/win/printer.h"
#include "services/bill_printer/return_bill_print.h"
#include "services/bill_template/bill_template.h"

namespace {

// With kLines this makes 2,000 bill lines in a run.
constexpr int kBills = 200;
constexpr int kLines = 10;

// Adjacent raw literals join into one JSON text. Its field names must match the keys Bills() sets,
// since binding works by field name; StaticText is the exception and gets no value there.
const char kTemplate[] =
    R"({"width":"210","height":"140",)"
    R"("title":{"rows":[{"field":"StaticText","name":"采购退货单","width":"100%","font_size":"16pt"}]},)"
    R"("header":{"rows":[{"fields":[{"field":"OrderNO","name":"退货单号","width":"50%"},)"
    R"({"field":"ProviderName","name":"供货商","width":"50%"}]},{"field":"Address","name":"地址"}]},)"
    R"("table":{"rows":[{"field":"SeqNO","name":"序号"},{"field":"SpecBarCode","name":"商家编码"},)"
    R"({"field":"GoodsName","name":"货品名称"},{"field":"GoodsCount","name":"数量"},{"field":"Price","name":"单价"},)"
    R"({"field":"Amount","name":"金额"}]},)"
    R"("footer":{"rows":[{"field":"Remark","name":"备注"}]}})";

// Builds the records in the shape FillPrintDocument takes: headers and lines are both keyed by
// bill id, so an id in ids finds its header and its ten lines. Ids run from 1 to 200 and are
// appended to the caller's vector, which must not be null and is not cleared first. Bill 3 gets
// the number CT202610003.
ReturnBillData Bills(std::vector<int>* ids) {
  ReturnBillData data;
  for (int b = 1; b <= kBills; ++b) {
    ids->push_back(b);
    json::value h = json::value::make_map();
    SetJsonRowField("OrderNO", h, json::value(L"CT2026" + std::to_wstring(10000 + b)));
    SetJsonRowField("ProviderName", h, json::value(L"宁波家居用品厂"));
    SetJsonRowField("Address", h, json::value(L"浙江 宁波 鄞州 工业园 8 号"));
    SetJsonRowField("Remark", h, json::value(L"破损退回"));
    data.headers[b] = h;
    for (int l = 1; l <= kLines; ++l) {
      json::value line = json::value::make_map();
      SetJsonRowField("SeqNO", line, json::value(l));
      SetJsonRowField("SpecBarCode", line, json::value(L"SKU-" + std::to_wstring(b * 100 + l)));
      SetJsonRowField("GoodsName", line, json::value(L"纯棉毛巾 白色"));
      SetJsonRowField("GoodsCount", line, json::value(L"2"));
      SetJsonRowField("Price", line, json::value(L"7.50"));
      SetJsonRowField("Amount", line, json::value(L"15.00"));
      data.lines[b].push_back(line);
    }
  }
  return data;
}

// Wall time up to the moment of the call, on a clock that system time changes do not move.
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Both sides print through here, so the printer, job title and the numeric arguments after it are
// identical and only the document differs. The name must be the one registered with the service
// below. The handle is closed before the job number goes back; the callers take zero or less as a
// failure.
int Print(htmlayout::CCoolPrint& doc, int width, int height) {
  win::HANDLE h = nullptr;
  OpenPrinterByName(&h, L"PDF");
  const int job = PrintDocumentNow(h, width, height, 1, doc, L"退货单", 0, 0, 0, 20, 0, 30);
  ClosePrinterHandle(&h);
  return job;
}

// Printer, loader, records and parsed template are prepared once, outside the timing. Each round
// then times the template route, keeps its finished page as text, and times the reference printing
// that text.
void ReturnBillsFromTemplate(benchmark::State& state) {
  const auto dir = BenchFolder("qv_bench_return_bill");
  std::filesystem::create_directories(dir);
  win::PdfFolderPrinterService service(dir.string());
  win::FakePrinterService::Printer printer;
  printer.name = L"PDF";
  printer.dpi = 300;
  service.AddPrinter(printer);
  // The service is a local object, so the previous one is kept here and put back before this
  // function returns; otherwise the global setting would point at a destroyed object.
  win::PrinterService* previous = win::SetPrinterService(&service);
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  std::vector<int> ids;
  const ReturnBillData data = Bills(&ids);
  const json::value tpl = ParseBillTemplate(std::string_view(kTemplate));
  double own = 0, ref = 0;
  int ownPages = 0, refPages = 0;
  for (auto _ : state) {
    // Declared outside both timed blocks because the first produces the text and paper size that
    // the second prints.
    std::wstring finished;
    int width = 0, height = 0;
    auto start = std::chrono::steady_clock::now();
    {
      // The inner block ends before the clock is read, so destroying the document counts as well;
      // the reference block is laid out the same way.
      DocumentPrintObject doc;
      RenderedDocumentTemplate rendered;
      if (!LoadPrintPage(doc, kReturnBillPrint.printPage) ||
          !RenderDocumentTemplate(kReturnBillPrint, doc.root(), tpl, L"", &rendered)) {
        state.SkipWithError("the return bill page did not render");
        // Leaves the benchmark loop, not the function, so the clean-up after it still runs. In the
        // first round ref is then still 0 and the ratio is reported as 0.
        break;
      }
      const htmlayout::dom::element list = doc.root().find_first(kReturnBillPrint.list);
      for (int id : ids) FillPrintDocument(kReturnBillPrint, list, rendered, id, data.headers, data.lines, false);
      width = rendered.paperWidth;
      height = rendered.paperHeight;
      if (Print(doc, width, height) <= 0) state.SkipWithError("printing the bills failed");
      // Serialised after printing, while the document still exists, and inside the timed block.
      finished = doc.root().html(true);
    }
    own += Seconds(start);
    ownPages = service.Jobs().empty() ? 0 : service.Jobs().back().pages;

    start = std::chrono::steady_clock::now();
    {
      DocumentPrintObject doc;
      // Loaded under the print page's own address, so relative references resolve from the same
      // place as in the first document.
      doc.LoadHtml(L"app:/" + std::wstring(kReturnBillPrint.printPage), qv::WideToUtf8(finished));
      if (Print(doc, width, height) <= 0) state.SkipWithError("printing the finished page failed");
    }
    ref += Seconds(start);
    refPages = service.Jobs().empty() ? 0 : service.Jobs().back().pages;
  }
  win::SetPrinterService(previous);
  FreeResourceLoaders();
  std::filesystem::remove_all(dir);
  // The page counts come from the last finished round. Equal counts show that both sides printed
  // the same amount.
  state.counters["pages"] = ownPages;
  state.counters["reference_pages"] = refPages;
  // Both times are sums over the same rounds, so they divide directly: 6 s against 4 s gives 1.5.
  state.counters["ratio"] = ref > 0 ? own / ref : 0;
}
BENCHMARK(ReturnBillsFromTemplate)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
