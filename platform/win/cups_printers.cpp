/*
 * Maps CUPS queues to Windows-style printer settings, device capabilities and print jobs. A lookup
 * fetches the destination list anew, lays the caller's settings over the queue's defaults, and
 * derives a media name, margins and pixel sizes from the result. StartDoc creates the job on the
 * server and enters it in a table guarded by mu_; EndDoc sends the finished PDF, AbortDoc cancels,
 * and both first take the job out of that table. The class at the end turns the CupsApi calls into
 * libcups calls and frees what libcups allocates.
 */
#include "platform/win/cups_printers.h"

#include <cups/cups.h>

#include <cstdio>
#include <cstdlib>

#include "platform/base/textconv.h"

namespace win {
namespace {

constexpr unsigned kCupsFax = 0x40000;   // CUPS_PRINTER_FAX
constexpr unsigned kCupsRemote = 0x2;    // CUPS_PRINTER_REMOTE

// The pwg name is the one sent to the queue; legacy is only recognised when a queue's defaults are
// read.
struct Paper {
  short code;
  int width, length;  // tenths of a millimetre
  const char* pwg;
  const char* legacy;
};
constexpr Paper kPapers[] = {
    {DMPAPER_A4, 2100, 2970, "iso_a4_210x297mm", "A4"},
    {DMPAPER_A5, 1480, 2100, "iso_a5_148x210mm", "A5"},
    {DMPAPER_LETTER, 2159, 2794, "na_letter_8.5x11in", "Letter"},
};

// Null for DMPAPER_USER and for codes not in the table, so callers need a fallback.
const Paper* PaperOf(short code) {
  for (auto& p : kPapers)
    if (p.code == code) return &p;
  return nullptr;
}

// The unsigned char casts matter because tolower is undefined for negative values. Both strings
// must end together, so "A4" does not match "A4Small".
bool SameNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && !b[i];
}

// 2100 gives "210" and 2159 gives "215.9"; a whole number of millimetres gets no decimal part.
std::string Tenths(int tenths) {
  std::string s = std::to_string(tenths / 10);
  if (tenths % 10) s += "." + std::to_string(tenths % 10);
  return s;
}

// Paper size in tenths of a millimetre from the settings.
void PaperSize(const DEVMODEW& dm, int* w, int* h) {
  // An unknown or custom paper starts as A4, and each side is then replaced on its own. With only
  // DM_PAPERWIDTH set to 1000, A4 becomes 1000 by 2970.
  const Paper* p = PaperOf(dm.paperSize);
  *w = p ? p->width : 2100;
  *h = p ? p->length : 2970;
  if ((dm.fields & DM_PAPERWIDTH) && dm.paperWidth > 0) *w = dm.paperWidth;
  if ((dm.fields & DM_PAPERLENGTH) && dm.paperLength > 0) *h = dm.paperLength;
}

// A media name of the destination's defaults back into the settings' paper.
void ReadMedia(const std::string& media, DEVMODEW* dm) {
  for (auto& p : kPapers) {
    if (SameNoCase(media, p.pwg) || SameNoCase(media, p.legacy)) {
      dm->paperSize = p.code;
      dm->fields |= DM_PAPERSIZE;
      return;
    }
  }
  // "custom_..._100x150mm", "Custom.100x150mm"
  size_t x = media.rfind('x');
  // The length test comes before the compare so that size() - 2 cannot wrap. Names in other units,
  // such as inches, leave dm as it was.
  if (x == std::string::npos || media.size() < 3 || media.compare(media.size() - 2, 2, "mm") != 0) return;
  size_t start = media.find_last_of("_.", x);
  start = start == std::string::npos ? 0 : start + 1;
  double w = std::atof(media.substr(start, x - start).c_str());
  // The name ends in "mm", so the x lies before those two letters and this length cannot go below
  // zero. "Custom.100x150mm" yields 100 and 150, stored below as 1000 and 1500 tenths.
  double h = std::atof(media.substr(x + 1, media.size() - 2 - x - 1).c_str());
  // atof gives 0 for text that is no number, so a malformed name ends here before dm is touched.
  if (w <= 0 || h <= 0) return;
  dm->paperSize = DMPAPER_USER;
  dm->paperWidth = static_cast<short>(w * 10 + 0.5);
  dm->paperLength = static_cast<short>(h * 10 + 0.5);
  dm->fields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
}

// The option holds a bit mask written in decimal: "262146" is 0x40000 + 0x2, a remote fax queue.
// Without the option the result is 0, which Enumerate treats as a local printer.
unsigned TypeOf(const CupsApi::Dest& d) {
  auto it = d.options.find("printer-type");
  return it == d.options.end() ? 0 : static_cast<unsigned>(std::strtoul(it->second.c_str(), nullptr, 10));
}

}  // namespace

// Explicit dimensions win over the paper code: A4 with a width of 1000 tenths becomes
// "Custom.100x297mm", while plain A4 gives its PWG name. JobOptions leaves the media option out
// when the result is empty.
std::string CupsMediaName(const DEVMODEW& dm) {
  if (dm.paperSize != DMPAPER_USER && !(dm.fields & (DM_PAPERWIDTH | DM_PAPERLENGTH))) {
    const Paper* p = PaperOf(dm.paperSize);
    return p ? p->pwg : std::string();
  }
  int w = 0, h = 0;
  PaperSize(dm, &w, &h);
  return "Custom." + Tenths(w) + "x" + Tenths(h) + "mm";
}

CupsPrinterService::CupsPrinterService(std::unique_ptr<CupsApi> api) : api_(std::move(api)) {}

// The match is exact, including case, on the UTF-8 name. False covers an empty name, a failed list
// and an unknown queue alike; dest is written only on a match.
bool CupsPrinterService::FindDest(const std::wstring& name, CupsApi::Dest* dest) {
  std::vector<CupsApi::Dest> dests;
  if (name.empty() || !api_->GetDests(&dests)) return false;
  std::string n = qv::WideToUtf8(name);
  for (auto& d : dests) {
    if (d.name == n) {
      *dest = std::move(d);
      return true;
    }
  }
  return false;
}

// Appends to printers without clearing it. A remote queue needs PRINTER_ENUM_CONNECTIONS in flags,
// any other needs PRINTER_ENUM_LOCAL, and an empty list from the server still counts as success.
bool CupsPrinterService::Enumerate(DWORD flags, std::vector<PrinterInfo>* printers) {
  std::vector<CupsApi::Dest> dests;
  if (!api_->GetDests(&dests)) return false;
  for (auto& d : dests) {
    unsigned type = TypeOf(d);
    DWORD attributes = 0;
    if (type & kCupsFax) attributes |= PRINTER_ATTRIBUTE_FAX;
    if (type & kCupsRemote) attributes |= PRINTER_ATTRIBUTE_NETWORK;
    if (d.isDefault) attributes |= PRINTER_ATTRIBUTE_DEFAULT;
    bool network = attributes & PRINTER_ATTRIBUTE_NETWORK;
    if ((network && (flags & PRINTER_ENUM_CONNECTIONS)) || (!network && (flags & PRINTER_ENUM_LOCAL)))
      printers->push_back(PrinterInfo{qv::Utf8ToWide(d.name), attributes});
  }
  return true;
}

// Empty both when the list cannot be read and when no queue is marked as default.
std::wstring CupsPrinterService::DefaultPrinter() {
  std::vector<CupsApi::Dest> dests;
  if (!api_->GetDests(&dests)) return {};
  for (auto& d : dests)
    if (d.isDefault) return qv::Utf8ToWide(d.name);
  return {};
}

bool CupsPrinterService::Exists(const std::wstring& name) {
  CupsApi::Dest d;
  return FindDest(name, &d);
}

bool CupsPrinterService::GetDefaults(const std::wstring& name, DEVMODEW* settings) {
  CupsApi::Dest d;
  if (!settings || !FindDest(name, &d)) return false;
  DEVMODEW dm;
  dm.deviceName = name;
  // Set before the options are read, because ReadMedia adds the width and length bits to it for a
  // custom size.
  dm.fields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
  auto media = d.options.find("media");
  if (media != d.options.end()) ReadMedia(media->second, &dm);
  // IPP orientation values: 4 is landscape and 5 reverse landscape. Both become the one landscape
  // setting, and JobOptions later sends 4 for it.
  auto orientation = d.options.find("orientation-requested");
  if (orientation != d.options.end() && (orientation->second == "4" || orientation->second == "5"))
    dm.orientation = DMORIENT_LANDSCAPE;
  auto copies = d.options.find("copies");
  // atoi gives 0 for text that is no number, so "0" and junk both end up as one copy.
  if (copies != d.options.end()) dm.copies = static_cast<short>(std::max(1, std::atoi(copies->second.c_str())));
  *settings = dm;
  return true;
}

// Lays the fields marked in settings over the queue's defaults. The result of GetDefaults is not
// checked here; both callers have already made sure that the queue exists.
DEVMODEW CupsPrinterService::Effective(const std::wstring& name, const DEVMODEW* settings) {
  DEVMODEW dm;
  GetDefaults(name, &dm);
  if (settings) {
    if (settings->fields & DM_ORIENTATION) dm.orientation = settings->orientation;
    if (settings->fields & DM_PAPERSIZE) {
      dm.paperSize = settings->paperSize;
      // A newly chosen paper must drop the queue's own dimensions. If the queue defaults to
      // 100x150mm and the caller picks A4, leftover bits would make CupsMediaName return a custom
      // size instead of A4. Dimensions given by the caller come back through the lines below.
      dm.fields &= ~(DM_PAPERWIDTH | DM_PAPERLENGTH);
    }
    if (settings->fields & DM_PAPERLENGTH) dm.paperLength = settings->paperLength;
    if (settings->fields & DM_PAPERWIDTH) dm.paperWidth = settings->paperWidth;
    if (settings->fields & DM_COPIES) dm.copies = settings->copies;
    dm.fields |= settings->fields;
  }
  return dm;
}

CupsApi::Options CupsPrinterService::JobOptions(const DEVMODEW& dm) {
  CupsApi::Options options;
  std::string media = CupsMediaName(dm);
  if (!media.empty()) options.emplace_back("media", media);
  options.emplace_back("orientation-requested", dm.orientation == DMORIENT_LANDSCAPE ? "4" : "3");
  options.emplace_back("copies", std::to_string(std::max<short>(1, dm.copies)));
  // A queue that wants PostScript (CUPS-PDF, PostScript printers) converts the PDF
  // with Ghostscript unless told otherwise, which draws the glyphs as outlines: the
  // PDF such a queue writes has no text left. Cairo's PostScript keeps the embedded
  // fonts; queues that take the PDF as it is ignore the option.
  options.emplace_back("pdftops-renderer", "pdftocairo");
  return options;
}

// Sizes come from the settings and only the margins from the queue's media entry. Returns 0 for an
// unknown printer or an index not handled here.
int CupsPrinterService::DeviceCaps(const std::wstring& name, const DEVMODEW* settings, int index) {
  if (!Exists(name)) return 0;
  std::string dest = qv::WideToUtf8(name);
  DEVMODEW dm = Effective(name, settings);
  int w = 0, h = 0;
  PaperSize(dm, &w, &h);
  // margins in hundredths of a millimetre, from the destination's entry for the paper
  CupsApi::Media media;
  // The margins stay zero if the queue has no entry for the paper, which makes the printable area
  // the full sheet.
  int left = 0, right = 0, top = 0, bottom = 0;
  if (api_->GetMedia(dest, CupsMediaName(dm), &media)) {
    left = media.left;
    right = media.right;
    top = media.top;
    bottom = media.bottom;
  }
  int wh = w * 10, hh = h * 10;
  // Turns the sheet by a quarter: the portrait top edge becomes the left one and the right edge
  // becomes the top. Margins of left 300, right 400, top 500, bottom 600 become left 500, right
  // 600, top 400, bottom 300.
  if (dm.orientation == DMORIENT_LANDSCAPE) {
    std::swap(wh, hh);
    int l = left, r = right;
    left = top;
    right = bottom;
    top = r;
    bottom = l;
  }
  int dpi = api_->Resolution(dest);
  if (dpi <= 0) dpi = kDefaultDpi;
  // A4 width at 600 dpi is 21000 * 600 / 2540 = 4960 dots, rounded down. The product is 64-bit
  // because a large custom sheet at a high resolution can exceed an int.
  auto units = [&](int hundredths) { return static_cast<int>(static_cast<long long>(hundredths) * dpi / 2540); };
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      return dpi;
    case PHYSICALWIDTH:
      return units(wh);
    case PHYSICALHEIGHT:
      return units(hh);
    case PHYSICALOFFSETX:
      return units(left);
    case PHYSICALOFFSETY:
      return units(top);
    case HORZRES:
      // Each part is rounded by itself before subtracting, so offset, printable width and right
      // margin add up exactly to PHYSICALWIDTH.
      return units(wh) - units(left) - units(right);
    case VERTRES:
      return units(hh) - units(top) - units(bottom);
    case HORZSIZE:
      // Whole millimetres, rounded down: 21000 with margins of 300 on both sides gives 204.
      return (wh - left - right) / 100;
    case VERTSIZE:
      return (hh - top - bottom) / 100;
  }
  return 0;
}

// Returns the server's job id, or -1 on failure. The job exists on the server from here on without
// a document, so it has to be finished with EndDoc or AbortDoc.
int CupsPrinterService::StartDoc(const std::wstring& name, const DEVMODEW* settings, const std::wstring& docName) {
  if (!Exists(name)) return -1;
  std::string dest = qv::WideToUtf8(name);
  std::string title = docName.empty() ? std::string("Quorvane") : qv::WideToUtf8(docName);
  int job = api_->CreateJob(dest, title, JobOptions(Effective(name, settings)));
  if (job <= 0) return -1;
  // Locked only after the server has answered, so a slow request does not hold up calls for other
  // jobs.
  std::lock_guard<std::mutex> lk(mu_);
  jobs_[job] = Job{dest, title};
  return job;
}

// Pages send nothing to the server; this and EndPage only report whether the job is still open.
bool CupsPrinterService::StartPage(int job) {
  std::lock_guard<std::mutex> lk(mu_);
  return jobs_.count(job) > 0;
}

bool CupsPrinterService::EndPage(int job) {
  std::lock_guard<std::mutex> lk(mu_);
  return jobs_.count(job) > 0;
}

// Lookup and removal share one lock, so if EndDoc and AbortDoc race for a job, just one gets it
// and the other returns false.
bool CupsPrinterService::TakeJob(int job, Job* out) {
  std::lock_guard<std::mutex> lk(mu_);
  auto it = jobs_.find(job);
  if (it == jobs_.end()) return false;
  *out = std::move(it->second);
  jobs_.erase(it);
  return true;
}

// document is the path of the PDF file, not its contents. The job leaves the table even if sending
// fails, so the call cannot be repeated for the same id.
bool CupsPrinterService::EndDoc(int job, const std::string& document) {
  Job j;
  if (!TakeJob(job, &j)) return false;
  if (api_->SendDocument(j.dest, job, j.docName, document)) return true;
  api_->CancelJob(j.dest, job);  // a job without its document would wait for ever
  return false;
}

bool CupsPrinterService::AbortDoc(int job) {
  Job j;
  if (!TakeJob(job, &j)) return false;
  return api_->CancelJob(j.dest, job);
}

// ---- libcups ----

namespace {

class LibCups : public CupsApi {
 public:
  bool GetDests(std::vector<Dest>* out) override {
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    if (n < 0) return false;
    for (int i = 0; i < n; ++i) {
      if (dests[i].instance) continue;  // instances are option sets of a queue listed already
      Dest d;
      d.name = dests[i].name ? dests[i].name : "";
      d.isDefault = dests[i].is_default != 0;
      for (int k = 0; k < dests[i].num_options; ++k)
        d.options[dests[i].options[k].name] = dests[i].options[k].value ? dests[i].options[k].value : "";
      out->push_back(std::move(d));
    }
    // The names and options were copied into strings above, so nothing in out points into this
    // array.
    cupsFreeDests(n, dests);
    return true;
  }

  bool GetMedia(const std::string& name, const std::string& media, Media* out) override {
    bool ok = false;
    WithInfo(name, [&](cups_dest_t* dest, cups_dinfo_t* info) {
      // libcups also reports sizes in hundredths of a millimetre, so no conversion is needed. The
      // initialiser below is positional and must follow the member order of Media.
      cups_size_t size;
      if (cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, media.c_str(), CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
        *out = Media{size.width, size.length, size.left, size.right, size.top, size.bottom};
        ok = true;
      }
    });
    return ok;
  }

  int Resolution(const std::string& name) override {
    int dpi = 0;
    WithInfo(name, [&](cups_dest_t* dest, cups_dinfo_t* info) {
      // A missing default or one of another type leaves dpi at 0, for which DeviceCaps substitutes
      // kDefaultDpi.
      ipp_attribute_t* a = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution");
      if (!a || ippGetValueTag(a) != IPP_TAG_RESOLUTION) return;
      int y = 0;
      ipp_res_t units = IPP_RES_PER_INCH;
      int x = ippGetResolution(a, 0, &y, &units);
      // Per-centimetre values are converted and rounded: 118 * 2.54 = 299.72 becomes 300. Only the
      // x resolution is used.
      dpi = units == IPP_RES_PER_CM ? static_cast<int>(x * 2.54 + 0.5) : x;
    });
    return dpi;
  }

  int CreateJob(const std::string& dest, const std::string& title, const Options& options) override {
    cups_option_t* opts = nullptr;
    int n = 0;
    // cupsAddOption returns the new count and may move the array, so both n and opts carry over to
    // the next call.
    for (auto& [k, v] : options) n = cupsAddOption(k.c_str(), v.c_str(), n, &opts);
    int job = cupsCreateJob(CUPS_HTTP_DEFAULT, dest.c_str(), title.c_str(), n, opts);
    cupsFreeOptions(n, opts);
    return job;
  }

  bool SendDocument(const std::string& dest, int job, const std::string& docName, const std::string& pdf) override {
    FILE* f = std::fopen(pdf.c_str(), "rb");
    if (!f) return false;
    // The final 1 marks this as the job's last document, which lets the server start processing
    // it.
    bool ok = cupsStartDocument(CUPS_HTTP_DEFAULT, dest.c_str(), job, docName.c_str(), CUPS_FORMAT_PDF, 1) ==
              HTTP_STATUS_CONTINUE;
    char buf[65536];
    size_t n;
    // Sent in blocks of up to 64 KB, so the file is never held in memory whole; the first refused
    // block ends the loop.
    while (ok && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
      ok = cupsWriteRequestData(CUPS_HTTP_DEFAULT, buf, n) == HTTP_STATUS_CONTINUE;
    std::fclose(f);
    ipp_status_t status = cupsFinishDocument(CUPS_HTTP_DEFAULT, dest.c_str());
    return ok && status <= IPP_STATUS_OK_EVENTS_COMPLETE;
  }

  bool CancelJob(const std::string& dest, int job) override {
    // The 0 asks for a cancel rather than a purge of the job. Status values up to
    // IPP_STATUS_OK_EVENTS_COMPLETE are IPP's success codes.
    return cupsCancelJob2(CUPS_HTTP_DEFAULT, dest.c_str(), job, 0) <= IPP_STATUS_OK_EVENTS_COMPLETE;
  }

 private:
  template <typename Fn>
  void WithInfo(const std::string& name, Fn fn) {
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    if (n < 0) return;
    cups_dest_t* dest = cupsGetDest(name.c_str(), nullptr, n, dests);
    if (dest) {
      cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
      if (info) {
        fn(dest, info);
        cupsFreeDestInfo(info);
      }
    }
    cupsFreeDests(n, dests);
  }
};

}  // namespace

std::unique_ptr<CupsApi> MakeLibCupsApi() { return std::make_unique<LibCups>(); }

}  // namespace win
