// The CUPS printer service's mapping, through a scripted stand-in for libcups.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/win/cups_printers.h"
#include "support/test_paths.h"

namespace {

using win::CupsApi;

// Replies are read from the public members at the moment of each call, so a test can change them
// between two calls and see whether the service asks again. The log keeps job calls in the order
// they arrive.
class ScriptedCups : public CupsApi {
 public:
  std::vector<Dest> dests;
  std::map<std::string, Media> media;  // by media name
  int dpi = 0;
  bool reachable = true, sendFails = false;
  // Raised before it is returned, so the first job of a test is 42.
  int nextJob = 41;
  std::vector<std::string> log;
  Options lastOptions;
  std::string sentBytes;

  bool GetDests(std::vector<Dest>* out) override {
    // Leaves the output untouched, which keeps "cannot reach the server" apart from "no queues",
    // where the call succeeds with an empty list.
    if (!reachable) return false;
    *out = dests;
    return true;
  }
  // The queue name plays no part in the lookup: a paper put in the map exists on every queue.
  bool GetMedia(const std::string& dest, const std::string& name, Media* out) override {
    auto it = media.find(name);
    if (it == media.end()) return false;
    *out = it->second;
    return true;
  }
  int Resolution(const std::string&) override { return dpi; }
  int CreateJob(const std::string& dest, const std::string& title, const Options& options) override {
    log.push_back("create " + dest + " " + title);
    lastOptions = options;
    return ++nextJob;
  }
  bool SendDocument(const std::string& dest, int job, const std::string& docName, const std::string& pdf) override {
    log.push_back("send " + dest + " " + std::to_string(job));
    // Reads the whole file during the call, before the failure flag is looked at, so sentBytes is
    // filled even when the send is reported as failed.
    std::ifstream in(pdf, std::ios::binary);
    sentBytes.assign(std::istreambuf_iterator<char>(in), {});
    return !sendFails;
  }
  bool CancelJob(const std::string& dest, int job) override {
    log.push_back("cancel " + dest + " " + std::to_string(job));
    return true;
  }
};

// The type is written last, as decimal text, and replaces any "printer-type" passed in the
// options: 0x800C becomes "32780".
CupsApi::Dest MakeDest(std::string name, unsigned type, bool isDefault = false,
                       std::map<std::string, std::string> options = {}) {
  CupsApi::Dest d;
  d.name = std::move(name);
  d.isDefault = isDefault;
  d.options = std::move(options);
  d.options["printer-type"] = std::to_string(type);
  return d;
}

struct Cups : ::testing::Test {
  // The raw pointer is taken before ownership moves into the service. It stays usable only as long
  // as the service keeps its api object, and the tests use it to steer replies and read the log.
  Cups() {
    auto api = std::make_unique<ScriptedCups>();
    cups = api.get();
    // Tests rely on this order and on the single default, Label at index 1. Fax alone has 0x40000
    // in its type and Shared alone has 0x2, which is what the fax and network expectations rest
    // on.
    cups->dests = {MakeDest("Office", 0x800C, false),
                   MakeDest("Label", 0x4, true, {{"media", "Custom.100x150mm"}, {"orientation-requested", "4"}}),
                   MakeDest("Fax", 0x40004),
                   MakeDest("Shared", 0x2 | 0x4, false, {{"media", "iso_a5_148x210mm"}, {"copies", "2"}})};
    service = std::make_unique<win::CupsPrinterService>(std::move(api));
  }
  ScriptedCups* cups;
  std::unique_ptr<win::CupsPrinterService> service;
};

TEST_F(Cups, QueuesMapToPrintersWithFaxNetworkAndDefaultMarked) {
  std::vector<win::PrinterInfo> all;
  ASSERT_TRUE(service->Enumerate(win::PRINTER_ENUM_LOCAL | win::PRINTER_ENUM_CONNECTIONS, &all));
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].name, L"Office");
  EXPECT_EQ(all[0].attributes, 0u);
  EXPECT_EQ(all[1].attributes, win::PRINTER_ATTRIBUTE_DEFAULT);
  EXPECT_EQ(all[2].attributes, win::PRINTER_ATTRIBUTE_FAX);
  EXPECT_EQ(all[3].attributes, win::PRINTER_ATTRIBUTE_NETWORK);
  std::vector<win::PrinterInfo> local;
  // Without the connections flag Shared drops out, leaving 4 - 1 = 3; the fax queue still counts
  // as local.
  ASSERT_TRUE(service->Enumerate(win::PRINTER_ENUM_LOCAL, &local));
  EXPECT_EQ(local.size(), 3u) << "the remote queue is a connection";
  EXPECT_EQ(service->DefaultPrinter(), L"Label");
  EXPECT_TRUE(service->Exists(L"Fax"));
  EXPECT_FALSE(service->Exists(L"Nowhere"));

  // Label has already been reported as the default, so an answer remembered by the service would
  // fail here.
  cups->dests[1].isDefault = false;
  EXPECT_EQ(service->DefaultPrinter(), L"") << "no default queue";
  // An unreachable server makes Enumerate fail, while DefaultPrinter gives the same empty name as
  // when no queue is the default.
  cups->reachable = false;
  std::vector<win::PrinterInfo> none;
  EXPECT_FALSE(service->Enumerate(win::PRINTER_ENUM_LOCAL, &none));
  EXPECT_EQ(service->DefaultPrinter(), L"");
}

TEST_F(Cups, QueueDefaultsBecomeSettingsAndSettingsBecomeJobOptions) {
  win::DEVMODEW label;
  // Sizes in the settings are tenths of a millimetre: "Custom.100x150mm" has no paper constant
  // here, so it becomes DMPAPER_USER with 100 * 10 = 1000 and 150 * 10 = 1500. Orientation "4"
  // reads as landscape.
  ASSERT_TRUE(service->GetDefaults(L"Label", &label));
  EXPECT_EQ(label.paperSize, win::DMPAPER_USER);
  EXPECT_EQ(label.paperWidth, 1000);
  EXPECT_EQ(label.paperLength, 1500);
  EXPECT_EQ(label.orientation, win::DMORIENT_LANDSCAPE);
  win::DEVMODEW shared;
  ASSERT_TRUE(service->GetDefaults(L"Shared", &shared));
  EXPECT_EQ(shared.paperSize, win::DMPAPER_A5);
  EXPECT_EQ(shared.copies, 2);
  EXPECT_FALSE(service->GetDefaults(L"Nowhere", &shared));

  // A width of 0 leaves the width and length fields unflagged, and the height is then ignored too.
  auto dm = [](short paper, short w, short h, short orientation, short copies) {
    win::DEVMODEW d;
    d.fields = win::DM_PAPERSIZE | win::DM_ORIENTATION | win::DM_COPIES;
    d.paperSize = paper;
    d.orientation = orientation;
    d.copies = copies;
    if (w) {
      d.fields |= win::DM_PAPERWIDTH | win::DM_PAPERLENGTH;
      d.paperWidth = w;
      d.paperLength = h;
    }
    return d;
  };
  // the PostScript a queue makes of the PDF keeps its text
  const std::pair<std::string, std::string> kKeepsText{"pdftops-renderer", "pdftocairo"};
  // Two cases carry edge values: 0 copies goes out as "1", and a length of 1505 tenths becomes
  // "150.5" while a width of 1000 is written as "100" with no decimals.
  struct Case {
    win::DEVMODEW settings;
    CupsApi::Options options;
  } cases[] = {
      {dm(win::DMPAPER_A4, 0, 0, win::DMORIENT_PORTRAIT, 1),
       {{"media", "iso_a4_210x297mm"}, {"orientation-requested", "3"}, {"copies", "1"}, kKeepsText}},
      {dm(win::DMPAPER_A5, 0, 0, win::DMORIENT_LANDSCAPE, 3),
       {{"media", "iso_a5_148x210mm"}, {"orientation-requested", "4"}, {"copies", "3"}, kKeepsText}},
      {dm(win::DMPAPER_LETTER, 0, 0, win::DMORIENT_PORTRAIT, 0),
       {{"media", "na_letter_8.5x11in"}, {"orientation-requested", "3"}, {"copies", "1"}, kKeepsText}},
      {dm(win::DMPAPER_USER, 1000, 1505, win::DMORIENT_PORTRAIT, 1),
       {{"media", "Custom.100x150.5mm"}, {"orientation-requested", "3"}, {"copies", "1"}, kKeepsText}},
  };
  // Whole option sets are compared, so an extra option fails as surely as a missing one.
  for (auto& c : cases) EXPECT_EQ(win::CupsPrinterService::JobOptions(c.settings), c.options);

  // a job on the label queue with A4 asked for
  win::DEVMODEW a4 = dm(win::DMPAPER_A4, 0, 0, win::DMORIENT_PORTRAIT, 2);
  // Label's own defaults are a custom landscape paper. The settings passed in must win, giving A4,
  // portrait and two copies.
  int job = service->StartDoc(L"Label", &a4, L"发货单");
  EXPECT_EQ(job, 42);
  EXPECT_EQ(cups->log.back(), "create Label 发货单");
  EXPECT_EQ(cups->lastOptions,
            (CupsApi::Options{{"media", "iso_a4_210x297mm"}, {"orientation-requested", "3"}, {"copies", "2"}, kKeepsText}));
}

TEST_F(Cups, MediaMarginsAndResolutionGiveTheDeviceCaps) {
  // Hundredths of a millimetre: width, height, then left, right, top and bottom margins. Pixels
  // are value * dpi / 2540, rounded down, so at 600 dpi the left margin is 500 * 600 / 2540 = 118
  // and the top 400 * 600 / 2540 = 94.
  cups->media["iso_a4_210x297mm"] = CupsApi::Media{21000, 29700, 500, 300, 400, 600};
  // The printable area subtracts margins that were each rounded down first: 300 gives 70 on the
  // right and 600 gives 141 at the bottom. HORZSIZE is in millimetres, 210 - 5 - 3 = 202. In
  // landscape the sides swap, so the width is 29700 * 300 / 2540 = 3507.
  struct Case {
    int dpi;
    short orientation;
    int index, value;
  } cases[] = {
      {0, win::DMORIENT_PORTRAIT, win::LOGPIXELSX, 600},  // unknown: 600
      {0, win::DMORIENT_PORTRAIT, win::PHYSICALWIDTH, 4960},
      {0, win::DMORIENT_PORTRAIT, win::PHYSICALHEIGHT, 7015},
      {0, win::DMORIENT_PORTRAIT, win::PHYSICALOFFSETX, 118},
      {0, win::DMORIENT_PORTRAIT, win::PHYSICALOFFSETY, 94},
      {0, win::DMORIENT_PORTRAIT, win::HORZRES, 4960 - 118 - 70},
      {0, win::DMORIENT_PORTRAIT, win::VERTRES, 7015 - 94 - 141},
      {0, win::DMORIENT_PORTRAIT, win::HORZSIZE, 202},
      {300, win::DMORIENT_PORTRAIT, win::LOGPIXELSY, 300},
      {300, win::DMORIENT_PORTRAIT, win::PHYSICALWIDTH, 2480},
      {300, win::DMORIENT_LANDSCAPE, win::PHYSICALWIDTH, 3507},
      {300, win::DMORIENT_LANDSCAPE, win::PHYSICALOFFSETX, 47},  // the top margin turns left
  };
  for (auto& c : cases) {
    cups->dpi = c.dpi;
    win::DEVMODEW dm;
    dm.fields = win::DM_PAPERSIZE | win::DM_ORIENTATION;
    dm.paperSize = win::DMPAPER_A4;
    dm.orientation = c.orientation;
    EXPECT_EQ(service->DeviceCaps(L"Office", &dm, c.index), c.value)
        << "index " << c.index << " at " << c.dpi << " dpi, orientation " << c.orientation;
  }
  // a paper the queue does not list: no margins
  win::DEVMODEW a5;
  a5.fields = win::DM_PAPERSIZE;
  a5.paperSize = win::DMPAPER_A5;
  // The loop left 300 here; 0 brings back the 600 dpi fallback that the expected width of 3496
  // pixels is computed with.
  cups->dpi = 0;
  EXPECT_EQ(service->DeviceCaps(L"Office", &a5, win::PHYSICALOFFSETX), 0);
  EXPECT_EQ(service->DeviceCaps(L"Office", &a5, win::HORZRES), 1480 * 600 / 254);
  // An unknown printer answers 0 and does not fall back to the paper's size.
  EXPECT_EQ(service->DeviceCaps(L"Nowhere", &a5, win::HORZRES), 0);
}

TEST_F(Cups, JobsSendTheirPdfOrAreCancelled) {
  qvtest::TempDir dir;
  std::string pdf = (dir.path() / "cups-job.pdf").string();
  {
    // The inner scope closes the stream, so the bytes are on disk before EndDoc has the file read.
    std::ofstream out(pdf, std::ios::binary);
    out << "%PDF-1.5 test";
  }
  // Null settings and an empty title are both accepted. A positive number means success; a refused
  // job gives 0 or less.
  int job = service->StartDoc(L"Office", nullptr, L"");
  ASSERT_GT(job, 0);
  EXPECT_TRUE(service->StartPage(job));
  EXPECT_TRUE(service->EndPage(job));
  EXPECT_TRUE(service->EndDoc(job, pdf));
  EXPECT_EQ(cups->sentBytes, "%PDF-1.5 test");
  // The PDF still exists, so the refusal comes from the job number no longer being valid.
  EXPECT_FALSE(service->EndDoc(job, pdf)) << "a job ends once";

  int aborted = service->StartDoc(L"Office", nullptr, L"x");
  EXPECT_TRUE(service->AbortDoc(aborted));
  EXPECT_EQ(cups->log.back(), "cancel Office " + std::to_string(aborted));

  // The file itself is readable; only the send reports failure. EndDoc must then cancel the job as
  // its last call and pass the failure on.
  cups->sendFails = true;
  int failing = service->StartDoc(L"Office", nullptr, L"x");
  EXPECT_FALSE(service->EndDoc(failing, pdf));
  EXPECT_EQ(cups->log.back(), "cancel Office " + std::to_string(failing)) << "no job left waiting for data";

  EXPECT_LE(service->StartDoc(L"Nowhere", nullptr, L"x"), 0);
  // Job numbers here start at 42 and rise by one, so 9999 was never handed out.
  EXPECT_FALSE(service->StartPage(9999));
  std::remove(pdf.c_str());
}

}  // namespace
