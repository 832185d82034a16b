// Archive pages printed to the PDF-folder printer and read back with poppler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <regex>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>

#include <map>

#include "platform/win/cups_printers.h"
#include "support/cups_server.h"
#include "support/print_fixture.h"

namespace {

using namespace printtest;

// Keeps the record the print was laid out with.
class RecordingPrint : public htmlayout::CCoolPrint {
 public:
  // The base class fills the record first and the copy is taken after it, so a copy made before
  // the call would miss the layout's results. If the page is laid out more than once, the last
  // record stays.
  void LayoutPage(PrintJobRecord& r) override {
    CCoolPrint::LayoutPage(r);
    record = r;
  }
  // Holds defaults until a layout has run, so the tests read it after asserting that the print
  // returned a job above zero.
  PrintJobRecord record;
};

// Builds a full-width table of rows numbered from 1. The number is padded to three digits because
// RowsIn reads exactly three, so counts up to 999 survive the round trip. The style lands inside
// single quotes and must not contain one.
std::string Rows(int count, const char* style = "height:100px") {
  std::string html = "<table style='width:100%'>";
  // The fixed markup of a row with a three-digit number takes 34 characters, which leaves 125 for
  // the style before the terminator. snprintf would cut a longer row short and leave its tags
  // unclosed.
  char buf[160];
  for (int i = 1; i <= count; ++i) {
    std::snprintf(buf, sizeof buf, "<tr style='%s'><td>ROW-%03d</td></tr>", style, i);
    html += buf;
  }
  return html + "</table>";
}

// Row numbers in the order they appear in the text.
std::vector<int> RowsIn(const std::string& text) {
  // Duplicates are kept and nothing is sorted, so a caller can see a row that was printed twice or
  // out of order.
  std::vector<int> rows;
  std::regex re("ROW-(\\d{3})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    rows.push_back(std::stoi((*it)[1]));
  return rows;
}

// ---- unit conversions ----

class PrintUnits : public PrintFixture {};

// Each case can be checked by hand: device units are himetric * dpi / 2540, rounded to nearest.
// 21000 * 300 / 2540 is 2480.3 and gives 2480, while 29700 * 300 / 2540 is 3507.9 and gives 3508.
// In the last two cases 100 himetric at 600 dpi is 23.6 and gives 24.
TEST_F(PrintUnits, HimetricAndDeviceUnitsFollowTheDpiAndRoundLikeMulDiv) {
  AddPrinter(L"P600", 600, 42);
  struct Case {
    const wchar_t* printer;
    int mode;
    win::SIZE himetric, device;
  } cases[] = {
      {L"PDF", win::MM_TEXT, {21000, 29700}, {2480, 3508}},        // A4 at 300 dpi
      {L"P600", win::MM_TEXT, {21000, 29700}, {4961, 7016}},       // A4 at 600 dpi
      {L"P600", win::MM_TEXT, {20320, 20320}, {4800, 4800}},
      {L"P600", win::MM_HIMETRIC, {21000, 29700}, {4961, 7016}},   // through the extents
      {L"P600", win::MM_LOMETRIC, {20320, 100}, {4800, 24}},
      {L"P600", win::MM_ANISOTROPIC, {20320, 100}, {4800, 24}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " on " << c.printer);
    win::HDC dc = win::CreateDCW(nullptr, c.printer, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    // The mode is set before the conversion because the result must be in device pixels whatever
    // mode the DC is in. The later check of the mode shows that the conversion leaves no other
    // mode behind in the caller's DC.
    win::SetMapMode(dc, c.mode);
    win::SIZE dp = HimetricToDp(c.himetric, dc);
    EXPECT_EQ(dp.cx, c.device.cx);
    EXPECT_EQ(dp.cy, c.device.cy);
    EXPECT_EQ(win::GetMapMode(dc), c.mode) << "the map mode is restored";
    // The way back is checked just for 4800 because it is exact there: 4800 * 2540 / 600 = 20320.
    // The A4 widths were rounded on the way in, so 4961 would come back as 21002 and not as 21000.
    if (c.device.cx == 4800) {
      EXPECT_EQ(DpToHimetric(c.device, dc).cx, 20320);
    }
    win::DeleteDC(dc);
  }
  // Halves round away from zero, so 5/2 gives 3 and -5/2 gives -3; 7 * 2540 / 600 is 29.6 and
  // gives 30. A zero divisor gives -1, and so does a result that does not fit in an int:
  // 0x40000000 * 4 is 2 to the power 32.
  struct Mul {
    int a, b, c, r;
  } muls[] = {{5, 1, 2, 3}, {-5, 1, 2, -3}, {7, 2540, 600, 30}, {1, 1, 0, -1}, {0x40000000, 4, 1, -1}};
  for (auto& m : muls) EXPECT_EQ(win::MulDiv(m.a, m.b, m.c), m.r) << m.a << "*" << m.b << "/" << m.c;
}

// Follows one width through the whole chain: device units left on the paper, then layout pixels,
// then the width style set on the root element.
TEST_F(PrintUnits, PrintableWidthBecomesLayoutPixelsAtTheDisplayDpi) {
  // 4800 device units at 600 dpi: 20320 HIMETRIC, 768 px at 96 dpi
  AddPrinter(L"P600", 600, 0);
  RecordingPrint doc;
  ASSERT_TRUE(doc.LoadHtml(L"app:/print/t.html", "<html><body>x</body></html>"));
  win::HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterByName(&h, L"P600"));
  // Paper takes tenths of a millimetre, so 2100 x 2970 is 210 x 297 mm.
  win::DEVMODEW a4 = Paper(win::DMPAPER_A4, 2100, 2970);
  win::HDC dc = win::CreateDCW(nullptr, L"P600", nullptr, &a4);
  // The printable width is asked from a DC made with the same DEVMODE that the print gets; another
  // paper would give another width, and the margin derived from it would no longer leave 4800
  // units.
  int printable = win::GetDeviceCaps(dc, win::HORZRES);
  win::DeleteDC(dc);
  // the extra right margin leaves 4800 units of the printable width
  int job = PrintHtmlDocument(h, &a4, doc, L"", 0, 0, 0, 0, printable - 4800, 0, false);
  // Closed before the assertion, since a failing ASSERT returns from the test at once and would
  // skip the close.
  ClosePrinterHandle(&h);
  ASSERT_GT(job, 0);
  EXPECT_EQ(doc.record.pageWidth, 4961);  // 21000 x 29700 HIMETRIC
  EXPECT_EQ(doc.record.pageHeight, 7016);
  EXPECT_EQ(doc.record.right - doc.record.left, 4800);
  // 4800 units / 600 dpi * 96 dpi = 768 pixels.
  EXPECT_EQ(doc.record.layoutWidth, 768);
  EXPECT_EQ(doc.root().get_style_attribute(L"width"), L"768px");
}

// ---- pages ----

class PrintPages : public PrintFixture {
 protected:
  // Page count and every page's text of two jobs agree.
  void ExpectSamePages(int job, int reference) {
    // The loop runs over this job's pages, so when the reference has more of them it is the count
    // check above the loop that reports it.
    const int pages = PdfPages(Pdf(job));
    EXPECT_EQ(pages, PdfPages(Pdf(reference)));
    for (int p = 1; p <= pages; ++p)
      EXPECT_EQ(PdfText(Pdf(job), p), PdfText(Pdf(reference), p)) << "page " << p;
  }
};

// Expected sizes are the paper in points, millimetres / 25.4 * 72, so 210 mm is 595.3. The
// landscape case passes the same 2100 x 2970 as the portrait one and differs in the orientation
// alone, yet its pages must come out with the sides swapped.
TEST_F(PrintPages, PaperSizesGiveTheirPageSizeAndCount) {
  struct Case {
    const char* name;
    win::DEVMODEW dm;
    double widthPt, heightPt;
  } cases[] = {
      {"A4", Paper(win::DMPAPER_A4, 2100, 2970), 595.3, 841.9},
      {"A5", Paper(win::DMPAPER_A5, 1480, 2100), 419.5, 595.3},
      {"label 100x150", Paper(win::DMPAPER_USER, 1000, 1500), 283.5, 425.2},
      {"A4 landscape", Paper(win::DMPAPER_A4, 2100, 2970, win::DMORIENT_LANDSCAPE), 841.9, 595.3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPrint doc;
    ASSERT_TRUE(doc.LoadHtml(L"app:/print/t.html", "<html><body style='margin:0'>" + Rows(20) + "</body></html>"));
    win::HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterByName(&h, L"PDF"));
    int job = PrintHtmlDocument(h, &c.dm, doc, L"", 0, 0, 0, 0, 0, 0, false);
    ClosePrinterHandle(&h);
    ASSERT_GT(job, 0);
    // Integer division counts whole rows of 100 px, since a row that does not fit moves to the
    // next page. With a layout height of 1090, for example, 10 rows fit and 20 rows need (20 + 9)
    // / 10 = 2 pages; with 535 it is 5 rows and 4 pages.
    int perPage = doc.record.layoutHeight / 100;
    // Must stop the test here, because the next line divides by this number.
    ASSERT_GT(perPage, 0);
    int pages = (20 + perPage - 1) / perPage;
    EXPECT_EQ(PdfPages(Pdf(job)), pages);
    // The page count the print service recorded for the job has to agree with the PDF itself.
    EXPECT_EQ(service_->Jobs().back().pages, pages);
    for (int p = 1; p <= pages; ++p) {
      auto size = PdfPageSize(Pdf(job), p);
      EXPECT_NEAR(size.first, c.widthPt, 1.0) << "page " << p;
      EXPECT_NEAR(size.second, c.heightPt, 1.0) << "page " << p;
    }
  }
}

// The three panels would fit on one page, and the trailer forces a page of its own. Under the flag
// the number of pages is the number of panels, so the trailer's page is not printed as a fourth.
TEST_F(PrintPages, EachPanelGetsAPageUnderThePanelFlag) {
  std::string page =
      "<html><body>"
      "<div class=panel>PANEL-ONE</div><div class=panel>PANEL-TWO</div><div class=panel>PANEL-THREE</div>"
      "<div style='page-break-before:always'>TRAILER</div>"
      "</body></html>";
  auto doc = Load(page);
  int job = Print(*doc, nullptr, 0, 0, true);
  ASSERT_GT(job, 0);
  ASSERT_EQ(PdfPages(Pdf(job)), 3) << "no more pages than panels, though the page counts four";
  const char* words[] = {"PANEL-ONE", "PANEL-TWO", "PANEL-THREE"};
  for (int p = 1; p <= 3; ++p) {
    std::string text = PdfText(Pdf(job), p);
    // Checks both directions: the panel's own word is on its page and the other two are not. On
    // page 2, for instance, the comparison is true for w = 1 alone.
    for (int w = 0; w < 3; ++w)
      EXPECT_EQ(text.find(words[w]) != std::string::npos, w == p - 1) << words[w] << " on page " << p;
  }
  // An empty value shows that the print left no page break in the panel's own style, so a later
  // print without the flag is not split by it.
  EXPECT_EQ(doc->root().find_first(L"[class=panel]").get_style_attribute(L"page-break-before"), L"")
      << "the page is left as it was";
  // without the flag the panels share a page
  auto plain = Load(page);
  // Uses a freshly loaded document, since one that has been printed would start at its last page.
  // Here the panels share page 1 and the forced break puts the trailer on page 2.
  int job2 = Print(*plain);
  ASSERT_GT(job2, 0);
  EXPECT_EQ(PdfPages(Pdf(job2)), 2);
  EXPECT_NE(PdfText(Pdf(job2), 1).find("PANEL-THREE"), std::string::npos);
  EXPECT_TRUE(SpoolFiles().empty()) << "temporary PDFs are removed once spooled";
}

// A page hands the engine only the blocks that reach it. The reference is the same
// content beside an empty fixed box, which lays out nothing but keeps every block of the
// body drawn on every page: each page shows what it shows, with and without a page per
// panel, also where panels run over a page's end.
std::string DrawnWhole(const std::string& content) {
  // The body margin is zero here as in the documents compared with it; a different margin would
  // shift the page ends and make the texts differ for no reason that matters.
  return "<html><body style='margin:0'>" + content + "<div style='position:fixed'></div></body></html>";
}

TEST_F(PrintPages, ALongRunOfPanelsPrintsAsTheWholeDocument) {
  std::string panels;
  for (int i = 1; i <= 150; ++i) {
    const std::string n = std::to_string(i);
    // Heights run from 180 to 402 px in a cycle of 7 and the inner margins from 60 to 140 px in a
    // cycle of 5, so a combination comes back after 35 panels. Page ends therefore fall at many
    // different places: inside panels, between them, and between a panel's two paragraphs.
    panels += "<div class=panel style='height:" + std::to_string(180 + (i % 7) * 37) + "px'><p>TOP-" + n +
              "</p><p style='margin-top:" + std::to_string(60 + (i % 5) * 20) + "px'>END-" + n + "</p></div>";
  }
  // Both documents are loaded anew for each pass, because a document printed once no longer starts
  // at its first page.
  for (bool perPanel : {false, true}) {
    SCOPED_TRACE(perPanel ? "a page per panel" : "panels flow");
    auto cut = Load("<html><body style='margin:0'>" + panels + "</body></html>");
    auto whole = Load(DrawnWhole(panels));
    const int a = Print(*cut, nullptr, 0, 0, perPanel), b = Print(*whole, nullptr, 0, 0, perPanel);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    if (perPanel) {
      // Each panel is at most 402 px high and fits on a page, so 150 panels give exactly 150
      // pages.
      EXPECT_EQ(PdfPages(Pdf(a)), 150);
    }
    ExpectSamePages(a, b);
  }
}

// What a block draws outside its own box is still drawn on the page it reaches: text
// overflowing a short box, a child placed far below its parent, a float, and the nested
// blocks, lists and tables a page is cut between.
TEST_F(PrintPages, WhatABlockDrawsBeyondItsBoxPrintsOnThePageItReaches) {
  std::string content;
  for (int i = 1; i <= 12; ++i) {
    const std::string n = std::to_string(i);
    // Forty paragraphs go into a box 40 px high. The box counts for 40 px in the flow while its
    // text runs far below it, so a cut that goes by the box alone would drop most of the lines.
    content += "<div><div style='height:40px'>";
    for (int l = 1; l <= 40; ++l)
      content += "<p style='margin:0'>SPILL-" + n + "-" + std::to_string(l) + "</p>";
    // The absolutely placed paragraph sits 900 px below the top of a parent that is 30 px high,
    // which usually carries it to a later page than its parent. The float, the list, the table and
    // the nested blocks follow in the same block, so text of several kinds can overlap at a page
    // end.
    content +=
        "</div><div style='position:relative;height:30px'><p style='position:absolute;top:900px'>FAR-" + n +
        "</p></div><div style='float:right;height:300px'>FLOAT-" + n + "</div><ul><li>ITEM-" + n +
        "</li></ul>" + Rows(3) + "<div><div><p>DEEP-" + n + "</p></div></div></div>";
  }
  auto cut = Load("<html><body style='margin:0'>" + content + "</body></html>");
  auto whole = Load(DrawnWhole(content));
  const int a = Print(*cut), b = Print(*whole);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  // Makes sure the content covers enough pages for the comparison below to mean something.
  ASSERT_GT(PdfPages(Pdf(a)), 6);
  // the fixture does spill: the last lines of a short box print on a later page than it
  int firstSpill = 0, lastSpill = 0;
  for (int p = 1; p <= PdfPages(Pdf(a)); ++p) {
    const std::string text = PdfText(Pdf(a), p);
    // The newline keeps SPILL-5-1 from matching SPILL-5-10 to SPILL-5-19. The last line needs
    // none, as no number goes past 40.
    if (!firstSpill && text.find("SPILL-5-1\n") != std::string::npos) firstSpill = p;
    if (text.find("SPILL-5-40") != std::string::npos) lastSpill = p;
  }
  // Without this check a missing first line would leave firstSpill at 0, and the comparison that
  // follows would pass on any page where the last line is found.
  EXPECT_GT(firstSpill, 0);
  EXPECT_GT(lastSpill, firstSpill);
  ExpectSamePages(a, b);
}

// Covers both media blocks: the print rules must apply and the screen rules must not. The expected
// pages follow from the breaks: the class starts page 2, and the break after STILL-SECOND sends
// THIRD-PAGE to page 3.
TEST_F(PrintPages, ForcedBreaksFromThePrintRulesStartAPage) {
  auto doc = Load(
      "<html><head><style>"
      "@media print { .next { page-break-before: always } .screen-only { display: none } }"
      "@media screen { .print-only { display: none } }"
      "</style></head><body>"
      "<p>FIRST-PAGE</p><p class=screen-only>SCREEN-TEXT</p><p class=print-only>PRINT-TEXT</p>"
      "<p class=next>SECOND-PAGE</p><p style='page-break-after:always'>STILL-SECOND</p><p>THIRD-PAGE</p>"
      "</body></html>");
  int job = Print(*doc);
  ASSERT_GT(job, 0);
  ASSERT_EQ(PdfPages(Pdf(job)), 3);
  std::string p1 = PdfText(Pdf(job), 1), p2 = PdfText(Pdf(job), 2), p3 = PdfText(Pdf(job), 3);
  EXPECT_NE(p1.find("FIRST-PAGE"), std::string::npos);
  EXPECT_NE(p1.find("PRINT-TEXT"), std::string::npos);
  EXPECT_EQ(p1.find("SCREEN-TEXT"), std::string::npos);
  EXPECT_EQ(p1.find("SECOND-PAGE"), std::string::npos);
  EXPECT_NE(p2.find("SECOND-PAGE"), std::string::npos);
  EXPECT_NE(p2.find("STILL-SECOND"), std::string::npos);
  EXPECT_NE(p3.find("THIRD-PAGE"), std::string::npos);
}

TEST_F(PrintPages, EveryRowOfALongTableIsWholeOnExactlyOnePageInOrder) {
  // rows of one, two and three lines, so page ends fall inside rows
  std::string html = "<html><body><table style='width:100%' border=1>";
  char buf[200];
  for (int i = 1; i <= 120; ++i) {
    // The remainder decides the height: row 1 has one line, row 2 two and row 3 three, and then it
    // repeats. The extra lines carry texts of their own so that they can be counted separately
    // from the row number.
    std::string extra = i % 3 == 1 ? "" : i % 3 == 2 ? "<br>第二行" : "<br>第二行<br>第三行";
    std::snprintf(buf, sizeof buf, "<tr><td>ROW-%03d</td><td>商品%s</td></tr>", i, extra.c_str());
    html += buf;
  }
  html += "</table></body></html>";
  auto doc = Load(html);
  int job = Print(*doc);
  ASSERT_GT(job, 0);
  int pages = PdfPages(Pdf(job));
  // More than two pages means at least two page ends to examine.
  ASSERT_GT(pages, 2);
  std::vector<int> all;
  for (int p = 1; p <= pages; ++p) {
    std::string text = PdfText(Pdf(job), p);
    std::vector<int> rows = RowsIn(text);
    // Has to be an ASSERT, since the last element is taken from this list just below.
    ASSERT_FALSE(rows.empty()) << "page " << p << " is empty";
    // the last row of a page has all its lines on that page
    int last = rows.back();
    // The number of lines after the first that the row was built with: row 5 has 1, row 6 has 2
    // and row 7 has none.
    int lines = last % 3 == 1 ? 0 : last % 3 == 2 ? 1 : 2;
    // Everything from the last row number to the end of the page's text belongs to that row, so
    // counting the extra lines in this tail shows whether all of them stayed on the page.
    size_t at = text.rfind("ROW-");
    std::string tail = text.substr(at);
    size_t count = 0;
    for (size_t pos = tail.find("第二行"); pos != std::string::npos; pos = tail.find("第二行", pos + 1)) ++count;
    for (size_t pos = tail.find("第三行"); pos != std::string::npos; pos = tail.find("第三行", pos + 1)) ++count;
    // The last page is left out, as no page end follows its last row that could cut it.
    if (p < pages) {
      EXPECT_EQ(count, static_cast<size_t>(lines)) << "row " << last << " cut at the end of page " << p;
    }
    all.insert(all.end(), rows.begin(), rows.end());
  }
  std::vector<int> expected(120);
  for (int i = 0; i < 120; ++i) expected[i] = i + 1;
  // Comparing the joined list with 1 to 120 catches a lost row, a row repeated on the next page
  // and a wrong order in one step.
  EXPECT_EQ(all, expected);
}

TEST_F(PrintPages, ALargerLeftMarginMovesThePrintByThatAmount) {
  // With no body margin and a black block over the full width, the first dark column is the left
  // edge of the print area.
  std::string page = "<html><body style='margin:0'><div style='background:black;height:50px'></div></body></html>";
  auto doc = Load(page);
  int job0 = Print(*doc);
  auto doc2 = Load(page);
  // The margin is in hundredths of a millimetre. A second document is used because printing the
  // first one again would start from where it stopped.
  int job1 = Print(*doc2, nullptr, 1000);  // 10 mm
  ASSERT_GT(job0, 0);
  ASSERT_GT(job1, 0);
  // At 254 dpi a pixel is a tenth of a millimetre, so column numbers can be read directly as
  // lengths.
  Raster r0 = FirstPage(Pdf(job0), 254, dir_);
  Raster r1 = FirstPage(Pdf(job1), 254, dir_);
  ASSERT_GT(r0.width, 0);
  // 4.2 mm unprintable margin, then 10 mm more: 42 and 142 px at 254 dpi
  EXPECT_NEAR(r0.FirstDarkColumn(), 42, 1);
  EXPECT_NEAR(r1.FirstDarkColumn() - r0.FirstDarkColumn(), 100, 1);
}

// Each case must give a job, a bounded number of pages and its closing text on the last page. The
// text is looked for at the end because it comes after, or inside, the part that is hard to lay
// out.
TEST_F(PrintPages, OddPagesPrintWithoutHangingOrLosingContent) {
  std::string nested;
  // The tags are balanced, so what is tested is the depth of 500 and not the repair of broken
  // markup.
  for (int i = 0; i < 500; ++i) nested += "<div>";
  nested += "DEEP";
  for (int i = 0; i < 500; ++i) nested += "</div>";
  struct Case {
    const char* name;
    std::string html;
    int minPages;
    const char* lastText;
  } cases[] = {
      {"empty", "", 1, nullptr},
      {"unclosed table", "<table><tr><td>CELL", 1, "CELL"},
      {"row taller than a page", "<table><tr><td style='height:2500px'>TALL</td></tr><tr><td>AFTER</td></tr></table>",
       3, "AFTER"},
      {"word wider than the page", "<p>" + std::string(400, 'W') + "</p><p>END</p>", 1, "END"},
      {"deep nesting", nested, 1, "DEEP"},
      {"bad picture", "<img src='barcode:encoding=99999;value='><p>TEXT</p>", 1, "TEXT"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = Load(c.html);
    int job = Print(*doc);
    ASSERT_GT(job, 0);
    int pages = PdfPages(Pdf(job));
    EXPECT_GE(pages, c.minPages);
    // An upper bound as well as a lower one: a layout that keeps adding pages without getting
    // further through the content would exceed it.
    EXPECT_LT(pages, 10);
    if (c.lastText) {
      EXPECT_NE(PdfText(Pdf(job), pages).find(c.lastText), std::string::npos);
    }
  }
}

// A document remembers the page it stopped at, and a second print goes on from there. Tests that
// need the whole document twice therefore load it twice.
TEST_F(PrintPages, PrintingAgainStartsAtTheLastPage) {
  auto doc = Load("<html><body style='margin:0'>" + Rows(30) + "</body></html>");
  int first = Print(*doc);
  ASSERT_GT(first, 0);
  int pages = PdfPages(Pdf(first));
  ASSERT_GT(pages, 1);
  // The current page counts from 0 while the PDF's pages count from 1, so after three pages it
  // would be 2.
  EXPECT_EQ(doc->currentPage(), pages - 1);
  int second = Print(*doc);
  ASSERT_GT(second, 0);
  EXPECT_EQ(PdfPages(Pdf(second)), 1);
  // The one page printed the second time is the final page of the document and ends with row 30,
  // not the first page again.
  EXPECT_EQ(RowsIn(PdfText(Pdf(second), 1)).back(), 30);
}

// ---- content ----

class PrintContent : public PrintFixture {};

TEST_F(PrintContent, TitleIsDarkAndTheMarginBlank) {
  auto doc = Load(
      "<html><body style='margin:0'><h1 style='margin:0;font-size:40px'>████ 发货单</h1></body></html>");
  int job = Print(*doc);
  ASSERT_GT(job, 0);
  Raster r = FirstPage(Pdf(job), 100, dir_);
  ASSERT_GT(r.width, 0);
  // 4.2 / 25.4 * 100 is 16.5 and is cut to 16 pixels. The blank areas below stop one pixel
  // earlier, at 15, so a softened edge at the margin does not fail the test.
  int margin = static_cast<int>(4.2 / 25.4 * 100);  // the printer's unprintable margin
  EXPECT_FALSE(r.AnyDark(0, 0, r.width, margin - 1)) << "top margin";
  EXPECT_FALSE(r.AnyDark(0, 0, margin - 1, r.height)) << "left margin";
  // The title starts with solid block characters, so this small area at the corner of the print
  // area is dark whichever font draws the rest.
  EXPECT_TRUE(r.AnyDark(margin, margin, margin + 150, margin + 40)) << "title";
  EXPECT_FALSE(r.AnyDark(0, r.height / 2, r.width, r.height)) << "nothing below";
}

TEST_F(PrintContent, LongChineseTextWrapsInsideThePrintableWidth) {
  std::string para;
  // Seven characters 60 times make 420; at 20 px each they need about 8400 px, many times the
  // width of a page. There is no space to break at, so the lines must break between Chinese
  // characters.
  for (int i = 0; i < 60; ++i) para += "商品名称规格，";
  auto doc = Load("<html><body style='margin:0'><p style='font-size:20px'>" + para + "</p></body></html>");
  int job = Print(*doc);
  ASSERT_GT(job, 0);
  Raster r = FirstPage(Pdf(job), 100, dir_);
  ASSERT_GT(r.width, 0);
  int margin = static_cast<int>(4.2 / 25.4 * 100) - 1;
  EXPECT_FALSE(r.AnyDark(r.width - margin, 0, r.width, r.height)) << "nothing in the right margin";
  std::string text = PdfText(Pdf(job), 1);
  // pdftotext ends each line of the page with a newline, so the count shows that the paragraph was
  // wrapped and not cut off at the right edge.
  EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 5) << text;
}

// Where each word of page 1 starts, in points, by its text.
struct WordBox {
  // -1 stands for a word that was not found. Reading a missing key of the map creates such a box
  // without any error, which is why the tests assert the words' presence before comparing
  // positions.
  double x = -1, y = -1, right = -1, bottom = -1;
};
// Keyed by the word's text, so a word that occurs twice keeps its last position. Test pages give
// every word they measure a name of its own.
std::map<std::string, WordBox> WordBoxes(const std::string& pdf) {
  std::map<std::string, WordBox> out;
  // The -bbox option writes one element per word with its box in points, y growing downwards from
  // the top of the page. The range is limited to page 1, so words that moved to page 2 are missing
  // from the map.
  std::string html = Shell("pdftotext -bbox -f 1 -l 1 " + Quote(pdf) + " -");
  std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
    out[(*it)[5]] = {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])};
  return out;
}

TEST_F(PrintContent, ElementsOfOneStyleEachPrintWithIt) {
  // one style text on blocks, a paragraph and cells: each keeps its kind of box and
  // takes the style, the first as the later ones; and the defaults stay
  const char* pad = "padding-left:150px";
  auto doc = Load(std::string("<html><body style='margin:0'><div>REF</div>") + "<div style='" + pad +
                  "'>DIVA</div><div style='" + pad + "'>DIVB</div><p style='" + pad + "'>PARA</p>" +
                  "<table style='border-spacing:0'><tr><td style='" + pad + "'>CELLA</td><td style='" + pad +
                  "'>CELLB</td></tr></table><div style='" + pad + "'>DIVC</div>" +
                  // the defaults of tags made here and of those litehtml makes
                  "<ul style='margin:0'><li>ITEM</li></ul><div>LINEA<br>LINEB</div></body></html>");
  int job = Print(*doc);
  ASSERT_GT(job, 0);
  auto words = WordBoxes(Pdf(job));
  for (const char* w : {"REF", "DIVA", "DIVB", "PARA", "CELLA", "CELLB", "DIVC"})
    ASSERT_TRUE(words.count(w)) << w;
  // 150 px * 72 / 96 = 112.5 points.
  const double indent = 150 * 0.75;  // a layout pixel is 1/96 inch
  for (const char* w : {"DIVA", "DIVB", "PARA", "CELLA", "DIVC"})
    EXPECT_NEAR(words[w].x - words["REF"].x, indent, 1.0) << w;
  // Equal heights show that the styled cells are still table cells; as plain blocks they would
  // stand one below the other.
  EXPECT_NEAR(words["CELLB"].y, words["CELLA"].y, 0.5) << "cells share their row";
  // The distance has to exceed the padding itself, because CELLA's own text comes before the
  // second cell's padding.
  EXPECT_GT(words["CELLB"].x, words["CELLA"].x + indent) << "the second cell is padded too";
  ASSERT_TRUE(words.count("ITEM") && words.count("LINEA") && words.count("LINEB"));
  // The list has its margin removed but not its padding, so the item is moved by the default 40
  // px, which is 30 points.
  EXPECT_NEAR(words["ITEM"].x - words["REF"].x, 40 * 0.75, 1.0) << "a list's padding";
  EXPECT_GT(words["LINEB"].y, words["LINEA"].y + 5) << "a line break";
  EXPECT_NEAR(words["LINEB"].x, words["REF"].x, 0.5);
}

TEST_F(PrintContent, NotesOfOneShapeEachPrintWithTheirOwnStyles) {
  // one job of notes made from one template, each note styled its own way: the later
  // notes' elements take their own declarations, not the first one's, and a note's
  // cells take what their note gives them
  auto note = [](const char* panel, const char* cell, const std::string& tag) {
    // Every note has the same tree of elements and differs just in two style texts. The tag gives
    // each note two words to measure, such as REFP in the paragraph and REFC in the cell.
    return "<div class=panel style='" + std::string(panel) + "'><p>" + tag +
           "P</p><table style='width:100%;border-spacing:0'><tr><td style='" + cell + "'>" + tag +
           "C</td></tr></table></div>";
  };
  // The unstyled notes stand at both ends. The first supplies the positions the others are
  // compared with, and the last shows that nothing from the styled notes in between has carried
  // over.
  auto doc = Load("<html><body style='margin:0'>" + note("", "", "REF") + note("text-align:right", "", "RIGHT") +
                  note("padding-left:150px", "padding-left:150px", "PAD") + note("font-size:40px", "", "BIG") +
                  // presentational attributes, which litehtml reads on its own
                  "<div class=panel align=right><p>ATTRP</p><table style='width:100%;border-spacing:0'><tr>"
                  "<td align=right>ATTRC</td></tr></table></div>" +
                  note("", "", "LAST") + "</body></html>");
  int job = Print(*doc);
  ASSERT_GT(job, 0);
  auto words = WordBoxes(Pdf(job));
  for (const char* w :
       {"REFP", "REFC", "RIGHTP", "RIGHTC", "PADP", "PADC", "BIGP", "BIGC", "ATTRP", "ATTRC", "LASTP", "LASTC"})
    ASSERT_TRUE(words.count(w)) << w;
  const double indent = 150 * 0.75;  // a layout pixel is 1/96 inch
  const double height = words["REFP"].bottom - words["REFP"].y;
  EXPECT_GT(words["RIGHTP"].x, words["REFP"].x + 300) << "the note's alignment";
  EXPECT_GT(words["RIGHTC"].x, words["REFC"].x + 300) << "inherited by its cells";
  EXPECT_NEAR(words["PADP"].x - words["REFP"].x, indent, 1.0);
  // Here two paddings add up, 112.5 points from the note and as much from the cell, 225 in all. If
  // one of the two were lost, the word would be off by 112.5 points.
  EXPECT_NEAR(words["PADC"].x - words["REFC"].x, 2 * indent, 1.0) << "the note's padding and the cell's";
  EXPECT_GT(words["BIGP"].bottom - words["BIGP"].y, 2 * height) << "the note's font size";
  EXPECT_GT(words["BIGC"].bottom - words["BIGC"].y, 2 * height) << "inherited by its cells";
  EXPECT_GT(words["ATTRP"].x, words["REFP"].x + 300) << "a block's align attribute";
  EXPECT_GT(words["ATTRC"].x, words["REFC"].x + 300) << "a cell's align attribute";
  for (const char* w : {"LASTP", "LASTC"}) {
    // The fifth character is P or C, so LASTP is compared with REFP and LASTC with REFC.
    EXPECT_NEAR(words[w].x, words[std::string("REF") + w[4]].x, 0.5) << w << " as the first note";
    EXPECT_NEAR(words[w].bottom - words[w].y, height, 0.5) << w;
  }
}

// A table of a given width lays its columns out as the screen does: columns without a
// width share the table in proportion to their content, beside those with a share of
// their own; a table without a width keeps its content's.
TEST_F(PrintContent, ColumnsWithoutAWidthSpreadOverTheirTable) {
  // contents of one width: the shares are equal
  struct Case {
    const char* table;
    const char* first;  // the first column's cell
    // Worked from the widths: three equal columns over half the page start at 0, 1/6 and 1/3. With
    // the first column at 50%, the other two share the rest as 25% each and start at 0.5 and 0.75.
    // A negative value marks the table that stays packed.
    double b, c;        // where the second and third columns start, as parts of the page
  } cases[] = {
      {"width:100%", "", 1 / 3.0, 2 / 3.0},
      {"width:50%", "", 1 / 6.0, 1 / 3.0},
      {"width:100%;border-collapse:collapse", "", 1 / 3.0, 2 / 3.0},
      {"width:100%", " style='width:50%'", 0.5, 0.75},
      {"", "", -1, -1},  // packed: where its content ends
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    auto doc = Load(std::string("<html><body style='margin:0'><table style='") + c.table + "'><tr><td" + c.first +
                    ">甲甲</td><td>乙乙</td><td>丙丙</td></tr></table></body></html>");
    const int job = Print(*doc);
    ASSERT_GT(job, 0);
    const double page = PdfPageSize(Pdf(job), 1).first;
    auto words = WordBoxes(Pdf(job));
    // Both words must be found before their positions are read.
    ASSERT_EQ(words.count("乙乙") + words.count("丙丙"), 2u) << PdfText(Pdf(job), 1);
    if (c.b < 0) {
      EXPECT_LT(words["丙丙"].x, page * 0.2);
      continue;
    }
    // The parts are taken of the whole sheet, though the table starts after the unprintable
    // margin, and the tolerance has to cover that. On A4 a column at 1/6 of the print area starts
    // near 11.9 + 571.5 / 6 = 107 points, against 99 expected, within the 12 allowed.
    EXPECT_NEAR(words["乙乙"].x, page * c.b, page * 0.02);
    EXPECT_NEAR(words["丙丙"].x, page * c.c, page * 0.02);
  }
}

TEST_F(PrintContent, ChinesePagesEmbedACjkFontAndGiveTheirTextBack) {
  auto doc = Load(
      "<html><head><style>body { font-family: 宋体 } .b { font-family: \"微软雅黑\"; }</style></head><body>"
      "<p>收货人：张三 电话 13800000000</p><p class=b>发货单号 FH-0001 合计 ￥128.50</p></body></html>");
  int job = Print(*doc);
  ASSERT_GT(job, 0);
  // Reading the Chinese text back shows that the glyphs in the PDF are mapped to characters, which
  // a page that merely looks right would not prove.
  std::string text = PdfText(Pdf(job), 1);
  EXPECT_NE(text.find("收货人：张三"), std::string::npos) << text;
  EXPECT_NE(text.find("发货单号 FH-0001"), std::string::npos) << text;
  std::string fonts = Shell("pdffonts " + Quote(Pdf(job)));
  EXPECT_NE(fonts.find("NotoSerifCJK"), std::string::npos) << fonts;  // 宋体
  EXPECT_NE(fonts.find("NotoSansCJK"), std::string::npos) << fonts;   // 微软雅黑
  // pdffonts writes yes or no for embedding, for subsetting and for the Unicode map, so a no in
  // any of these columns fails the check, not just one for embedding.
  EXPECT_EQ(fonts.find(" no "), std::string::npos) << "every font embedded:\n" << fonts;
}

// Pictures by exact url.
class PictureLoader : public htmlayout::CResLoader {
 public:
  std::map<std::wstring, std::string> pictures;
  std::wstring Name() const override { return L"pictures"; }
  bool Load(const std::wstring& url, const unsigned char** bytes, std::size_t* size) override {
    // The url has to match in full, as the page's address has already been resolved into it. For
    // an unknown url the method returns false and does not touch the two outputs.
    auto it = pictures.find(url);
    return it != pictures.end() && Deliver(it->second, bytes, size);
  }
  bool Release(const std::wstring&) override { return false; }
};

std::string BlackJpeg() {
  // 16 x 16 pixels with 8 bits per channel and no alpha. The fill value is red, green, blue and
  // alpha from the highest byte down, so it means opaque black.
  GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 16, 16);
  gdk_pixbuf_fill(pb, 0x000000ff);
  gchar* data = nullptr;
  gsize size = 0;
  // The two null pointers are the error output, which is not wanted, and the end of the option
  // list, which gdk-pixbuf requires.
  gdk_pixbuf_save_to_buffer(pb, &data, &size, "jpeg", nullptr, nullptr);
  // Copied with its length because JPEG data contains zero bytes. The buffer belongs to the caller
  // and is freed with g_free once the copy exists.
  std::string out(data, size);
  g_free(data);
  g_object_unref(pb);
  return out;
}

TEST_F(PrintContent, PicturesFromTheLoadersPrintAndOutsideUrlsAreNotFetched) {
  auto* loader = new PictureLoader;
  loader->pictures[L"app:/img/black.jpg"] = BlackJpeg();
  // one black pixel
  loader->pictures[L"app:/img/black.gif"] = std::string(
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01\x00\x01\x00\x00"
      "\x02\x02\x44\x01\x00;",
      35);
  // Starts like a PNG but holds no picture, so the loader delivers it and it is the decoding that
  // fails.
  loader->pictures[L"app:/img/broken.png"] = "\x89PNG not really";
  AddResourceLoader(loader);
  struct Case {
    // The two relative forms must resolve to the loader's app:/img/ keys: one from the root, the
    // other by going up a directory from the page. The last two cases name places outside the
    // loaders, which must not be read at all.
    const char* src;
    bool dark;
  } cases[] = {
      {"barcode:encoding=20;height=40;value=12345678", true},
      {"/img/black.jpg", true},
      {"../img/black.gif", true},
      {"/img/broken.png", false},
      {"http://127.0.0.1:9/x.png", false},
      {"file:///usr/share/pixmaps/debian-logo.png", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.src);
    auto doc = Load(std::string("<html><body style='margin:0'><img style='width:80px;height:40px' src=\"") + c.src +
                    "\"></body></html>");
    int job = Print(*doc);
    ASSERT_GT(job, 0);
    Raster r = FirstPage(Pdf(job), 100, dir_);
    // The page holds nothing but the picture, so any dark pixel comes from it. The cases that
    // expect none also rule out a dark frame or sign in place of a missing picture.
    EXPECT_EQ(r.AnyDark(0, 0, r.width, r.height), c.dark);
  }
}

// ---- failures ----

class PrintFailures : public PrintFixture {};

// An engine whose layout fails.
class FailingEngine : public htmlayout::RecordingPrintDocument {
 public:
  // Zero pages is how the layout reports failure, and the print must then stop before it starts a
  // job.
  int Measure(win::HDC, int, int, int, int) override { return 0; }
};

// Runs out of memory on its second page.
class ThrowingEngine : public htmlayout::RecordingPrintDocument {
 public:
  // Three pages are promised so that the print gets to the second one.
  int Measure(win::HDC, int, int, int, int) override { return 3; }
  bool RenderPage(win::HDC, int, int, int page_no) override {
    // Pages count from 0, so the first is drawn and the second throws, at a time when the job is
    // already open.
    if (page_no >= 1) throw std::bad_alloc();
    return true;
  }
};

TEST_F(PrintFailures, APageTheEngineCannotDrawAbortsTheJob) {
  // The document takes its engine when it is constructed, so the factory is replaced just around
  // the constructor. It is put back before the first assertion; otherwise a failing ASSERT would
  // leave the throwing engine to the tests that follow.
  auto previous = SetPrintEngineFactory([]() -> std::unique_ptr<htmlayout::PrintDocument> {
    return std::make_unique<ThrowingEngine>();
  });
  htmlayout::CCoolPrint doc;
  SetPrintEngineFactory(previous);
  ASSERT_TRUE(doc.LoadHtml(L"app:/print/t.html", "<html><body><p>x</p></body></html>"));
  // The exception must not leave the print call; it is turned into the result 0.
  EXPECT_EQ(PrintHtmlOnPrinter(doc, L"PDF"), 0);
  ASSERT_FALSE(service_->Events().empty());
  // AbortDoc as the last event shows that the open job was dropped, and not ended as if it were
  // complete.
  EXPECT_EQ(service_->Events().back(), L"AbortDoc");
  EXPECT_TRUE(FilesInDir().empty());
}

TEST_F(PrintFailures, NothingIsPrintedOrReportedWhenThePrinterOrJobFails) {
  auto doc = Load("<html><body>x</body></html>");
  EXPECT_EQ(PrintHtmlOnPrinter(*doc, L"没有这台打印机"), 0);
  // An empty printer name means the default printer, so with the default removed the name has
  // nothing to stand for.
  service_->SetDefault(L"");
  EXPECT_EQ(PrintHtmlOnPrinter(*doc, L""), 0) << "no default printer";
  win::HANDLE h = nullptr;
  EXPECT_FALSE(GetDefaultPrinterName(&h));
  // A failed lookup leaves the handle null, so there is nothing for the caller to close.
  EXPECT_EQ(h, nullptr);
  // no printer DC: fails at once
  EXPECT_LE(PrintHtmlDocument(nullptr, nullptr, *doc, L"", 0, 0, 0, 0, 0, 0, false), 0);
  EXPECT_TRUE(service_->Jobs().empty());
  EXPECT_TRUE(FilesInDir().empty());
}

TEST_F(PrintFailures, AFailingStartDocRendersNothingAndReturnsTheFailure) {
  auto previous = SetPrintEngineFactory([]() -> std::unique_ptr<htmlayout::PrintDocument> {
    return std::make_unique<htmlayout::RecordingPrintDocument>();
  });
  htmlayout::CCoolPrint doc;
  SetPrintEngineFactory(previous);
  ASSERT_TRUE(doc.LoadHtml(L"app:/print/t.html", "<html><body><p>x</p></body></html>"));
  service_->SetFailStartDoc(true);
  // The failing start's own value is passed on, so the check accepts zero as well as a negative
  // number.
  EXPECT_LE(PrintHtmlOnPrinter(doc, L"PDF"), 0);
  // The cast relies on the factory above, which made an engine of exactly this type.
  auto& calls = static_cast<htmlayout::RecordingPrintDocument*>(doc.engine())->calls();
  // rfind with position 0 looks at the start of the string alone, so this is a prefix test: no
  // recorded call begins with RenderPage.
  EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](auto& c) { return c.rfind("RenderPage", 0) == 0; }));
  EXPECT_TRUE(service_->Events().empty());
  EXPECT_TRUE(FilesInDir().empty());
}

TEST_F(PrintFailures, AFailedLayoutLeavesNoJobAndNoFile) {
  // Setting a factory returns the one it replaces. The variable therefore holds the factory that
  // was in place before this test, and it is used at the end to put that one back.
  auto failing = SetPrintEngineFactory([]() -> std::unique_ptr<htmlayout::PrintDocument> {
    return std::make_unique<FailingEngine>();
  });
  {
    htmlayout::CCoolPrint doc;
    ASSERT_TRUE(doc.LoadHtml(L"app:/print/t.html", "<html><body><p>x</p></body></html>"));
    EXPECT_EQ(PrintHtmlOnPrinter(doc, L"PDF"), 0);
  }
  // and no engine at all
  SetPrintEngineFactory([]() -> std::unique_ptr<htmlayout::PrintDocument> { return nullptr; });
  {
    htmlayout::CCoolPrint doc;
    // Without an engine the load reports failure, and the document must still be usable for the
    // calls below: both ways of printing have to return 0 and not reach for an engine that is not
    // there.
    EXPECT_FALSE(doc.LoadHtml(L"app:/print/t.html", "<html><body><p>x</p></body></html>"));
    EXPECT_EQ(PrintHtmlOnPrinter(doc, L"PDF"), 0);
    win::HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterByName(&h, L"PDF"));
    // Called directly because the flag for a page per panel has to be true here; that path looks
    // for panels in a document that has none loaded.
    EXPECT_EQ(PrintHtmlDocument(h, nullptr, doc, L"", 0, 0, 0, 0, 0, 0, true), 0) << "panel pages";
    ClosePrinterHandle(&h);
  }
  SetPrintEngineFactory(failing);
  EXPECT_TRUE(service_->Jobs().empty());
  EXPECT_TRUE(service_->Events().empty());
  EXPECT_TRUE(FilesInDir().empty());
  EXPECT_TRUE(SpoolFiles().empty()) << "temporary PDFs left behind";
}

TEST_F(PrintFailures, EnumPrinterNamesAppendsAndLeavesOutFaxQueues) {
  AddPrinter(L"传真", 200, 0, win::PRINTER_ATTRIBUTE_FAX);
  AddPrinter(L"网络打印机", 600, 42, win::PRINTER_ATTRIBUTE_NETWORK);
  // Starts with one name in the list to show that the names are added after it and the list is not
  // cleared.
  std::vector<std::wstring> names{L"已有"};
  ASSERT_TRUE(EnumPrinterNames(&names));
  EXPECT_EQ(names, (std::vector<std::wstring>{L"已有", L"PDF", L"网络打印机"}));
}

// ---- through the CUPS service ----

class PdfCatcher : public win::CupsApi {
 public:
  explicit PdfCatcher(std::string dir) : dir_(std::move(dir)) {}
  bool GetDests(std::vector<Dest>* out) override {
    Dest d;
    d.name = "Office";
    d.isDefault = true;
    // The queue's paper is given by its media option alone, so a print on A5 proves that the
    // service read it from there.
    d.options["media"] = "iso_a5_148x210mm";
    out->push_back(d);
    return true;
  }
  bool GetMedia(const std::string&, const std::string& media, Media* out) override {
    // Refuses every other paper, so a request for the wrong one cannot pass unnoticed.
    if (media != "iso_a5_148x210mm") return false;
    *out = Media{14800, 21000, 300, 300, 300, 300};
    return true;
  }
  int Resolution(const std::string&) override { return 0; }
  // A fixed number that the test expects to get back as the result of the print.
  int CreateJob(const std::string&, const std::string&, const Options&) override { return 7; }
  bool SendDocument(const std::string&, int, const std::string&, const std::string& pdf) override {
    struct stat st {};
    // Mode and copy are taken during the call, as the PDF is a temporary file that need not exist
    // afterwards. The mask keeps the nine permission bits, and -1 stands for a file that cannot be
    // examined.
    mode = ::stat(pdf.c_str(), &st) == 0 ? (st.st_mode & 0777) : -1;
    copy = dir_ + "/sent.pdf";
    std::filesystem::copy_file(pdf, copy, std::filesystem::copy_options::overwrite_existing);
    return true;
  }
  bool CancelJob(const std::string&, int) override { return true; }
  std::string dir_, copy;
  // Starts at 0, so the check for 0600 also fails if no document was ever sent.
  int mode = 0;
};

TEST_F(PrintPages, TheDefaultCupsQueuePrintsOnItsOwnPaperFromAPrivateFile) {
  auto api = std::make_unique<PdfCatcher>(dir_);
  // Taken before the pointer is moved into the service. It stays valid as long as the service,
  // which lives to the end of the test.
  PdfCatcher* catcher = api.get();
  win::CupsPrinterService cups(std::move(api));
  win::SetPrinterService(&cups);
  auto doc = Load("<html><body>" + Rows(12) + "</body></html>");
  int job = PrintHtmlOnPrinter(*doc, L"");
  // The service in use is a local object, so the fixture's own is put back before the first
  // assertion; an early return would otherwise leave a pointer to a destroyed object.
  win::SetPrinterService(service_.get());
  ASSERT_EQ(job, 7);
  // Read and write for the owner and nothing for others, since the page may hold private data
  // while it waits to be sent.
  EXPECT_EQ(catcher->mode, 0600);
  // A5 less 3 mm at the top and bottom is 204 mm, or 771 px, which holds 7 rows of 100 px. The
  // other 5 go to a second page.
  EXPECT_EQ(PdfPages(catcher->copy), 2);
  auto size = PdfPageSize(catcher->copy, 1);
  EXPECT_NEAR(size.first, 419.5, 1.0);
  EXPECT_NEAR(size.second, 595.3, 1.0);
}

// The job goes through a real cupsd and its CUPS-PDF queue: the queue is listed and is
// the default, and what it writes holds the page's text on the queue's own A4.
TEST_F(PrintPages, ARealCupsQueueTakesTheJob) {
  qvtest::CupsServer server("QvPDF");
  ASSERT_TRUE(server.ok()) << server.why();
  win::CupsPrinterService cups(win::MakeLibCupsApi());
  win::SetPrinterService(&cups);
  std::vector<std::wstring> names;
  EXPECT_TRUE(EnumPrinterNames(&names));
  EXPECT_NE(std::find(names.begin(), names.end(), L"QvPDF"), names.end());
  std::wstring fallback;
  EXPECT_TRUE(win::GetDefaultPrinterW(&fallback));
  EXPECT_EQ(fallback, L"QvPDF");
  // digits alone, after Chinese and in a Latin word: one glyph each, which the
  // queue's PostScript keeps as text
  auto doc = Load("<html><body><h1>DELIVERY-NOTE</h1><p>13895010001</p><p>文三路13500号</p><p>EMS9501</p>" +
                  Rows(15) + "</body></html>");
  int job = PrintHtmlOnPrinter(*doc, L"QvPDF");
  win::SetPrinterService(service_.get());
  ASSERT_GT(job, 0);
  // cupsd handles the job after the print call has returned, so the file has to be waited for.
  auto pdfs = server.WaitForPdfs(1);
  ASSERT_EQ(pdfs.size(), 1u) << server.Log();
  const std::string pdf = pdfs[0].string();
  EXPECT_GE(PdfPages(pdf), 1);
  std::string text = PdfText(pdf, 1);
  EXPECT_NE(text.find("DELIVERY-NOTE"), std::string::npos) << text;
  for (const char* want : {"13895010001", "文三路13500号", "EMS9501"}) EXPECT_NE(text.find(want), std::string::npos) << text;
  ASSERT_FALSE(RowsIn(text).empty()) << text;
  // The heading and the paragraphs leave room for rows on page 1, and the table must begin there
  // with its first row.
  EXPECT_EQ(RowsIn(text).front(), 1);
  auto size = PdfPageSize(pdf, 1);
  EXPECT_NEAR(size.first, 595.3, 2.0);
  EXPECT_NEAR(size.second, 841.9, 2.0);
}

TEST_F(PrintPages, ContentABoxHidesMakesNoPage) {
  // 30 rows of 100 px in a 200 px box that hides its overflow, then one line
  auto doc = Load("<html><body style='margin:0'><div style='height:200px;overflow:hidden'>" + Rows(30) +
                  "</div><p>END</p></body></html>");
  int job = Print(*doc);
  ASSERT_GT(job, 0);
  EXPECT_EQ(PdfPages(Pdf(job)), 1);
  std::string text = PdfText(Pdf(job), 1);
  EXPECT_NE(text.find("END"), std::string::npos);
  // Rows 1 and 2 fill the 200 px. The 28 hidden ones, 2800 px in all, must neither appear in the
  // text nor push END to another page.
  EXPECT_EQ(RowsIn(text), (std::vector<int>{1, 2}));
}

// ---- resources of the library ----

TEST(ModuleResource, NamesAndTypesFollowTheUrl) {
  std::string bytes;
  EXPECT_TRUE(LoadModuleResource(L"", &bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(LoadModuleResource(L"setting/base_setting.html", &bytes));
  EXPECT_NE(bytes.find("<"), std::string::npos);
  std::string upper;
  // The extension is compared without regard to case, so both spellings give the same bytes.
  EXPECT_TRUE(LoadModuleResource(L"setting/base_setting.HTML", &upper));
  EXPECT_EQ(upper, bytes);
  std::string bare;
  EXPECT_TRUE(LoadModuleResource(L"setting/base_setting", &bare)) << "no extension: an HTML resource";
  EXPECT_EQ(bare, bytes);
  EXPECT_FALSE(LoadModuleResource(L"setting/nothing.html", &bytes));
  // 255 letters and the five characters of the extension.
  EXPECT_FALSE(LoadModuleResource(std::wstring(255, L'a') + L".html", &bytes)) << "260 characters";
}

}  // namespace
