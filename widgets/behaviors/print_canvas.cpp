// Print elements: a page of the archive loaded as a print document, printed on request.
#include <cwctype>
#include <string>

#include "app/loaders/res_loader.h"
#include "app/print/html_print.h"
#include "platform/htmlayout/value.h"
#include "widgets/behaviors/behaviors.h"

namespace htmlayout {

using dom::element;

namespace {

// The page in a print object, printed through the installed printer service.
class PagePrintJob : public PrintJob {
 public:
  bool LoadHtml(const std::string& bytes, const std::wstring& baseUrl) override {
    return doc_.LoadHtml(baseUrl, bytes);
  }
  int Print(const std::wstring& printerName) override { return PrintHtmlOnPrinter(doc_, printerName); }

 private:
  CCoolPrint doc_;
};

std::unique_ptr<PrintJob> MakeDefaultJob() { return std::make_unique<PagePrintJob>(); }

PrintJobFactory g_factory = &MakeDefaultJob;

bool SameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::towlower(wint_t(a[i])) != std::towlower(wint_t(b[i]))) return false;
  return i == a.size() && !b[i];
}

std::wstring BaseUrlOf(const std::wstring& src) {
  if (src.rfind(L"app:", 0) == 0) return src;
  return src.rfind(L"/", 0) == 0 ? L"app:" + src : L"app:/" + src;
}

}  // namespace

PrintJobFactory SetPrintJobFactory(PrintJobFactory factory) {
  PrintJobFactory previous = g_factory;
  g_factory = factory ? factory : &MakeDefaultJob;
  return previous;
}

print_canvas::print_canvas() : event_handler(HANDLE_METHOD_CALL | HANDLE_DRAW), job_(g_factory()) {}

print_canvas::~print_canvas() = default;

bool print_canvas::Load(const std::wstring& src) {
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  if (src.empty() || !LoadResource(src, &bytes, &size)) return false;
  std::string page(reinterpret_cast<const char*>(bytes), size);
  ReleaseResource(src);
  return job_ && job_->LoadHtml(page, BaseUrlOf(src));
}

void print_canvas::attached(element he) {
  // the document stays empty when no loader has the page
  Load(he.get_attribute(L"src", L""));
}

bool print_canvas::handle_method_call(element he, METHOD_PARAMS& p) {
  if (p.methodID != XCALL) return false;
  auto& x = static_cast<XCALL_PARAMS&>(p);
  if (SameName(x.method_name, "load") && x.argc() == 1) {
    source_ = x.argv[0].to_string();
    x.retval = json::value(Load(source_));
    return true;
  }
  if (SameName(x.method_name, "print") && x.argc() <= 1) {
    if (x.argc() == 1) {
      source_ = x.argv[0].to_string();
      if (!Load(source_)) {
        x.retval = json::value(false);
        return true;
      }
    }
    // The source path is no printer: the page goes to the default printer.
    x.retval = json::value(job_ ? job_->Print(std::wstring()) : 0);
    return true;
  }
  return false;
}

namespace {
canvas_factory<print_canvas> g_print("print");
}  // namespace

}  // namespace htmlayout
