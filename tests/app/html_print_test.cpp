#include <gtest/gtest.h>

#include "tests/app/print_fixture.h"

namespace {

using namespace printtest;

class HtmlPrint : public PrintFixture {};

TEST_F(HtmlPrint, Smoke) {
  auto doc = Load("<html><body><h1>发货单 Delivery</h1><p>hello world</p></body></html>");
  win::DEVMODEW a4 = Paper(win::DMPAPER_A4, 2100, 2970);
  int job = Print(*doc, &a4);
  ASSERT_GT(job, 0);
  std::string pdf = Pdf(job);
  std::cout << Shell("pdfinfo " + pdf) << PdfText(pdf, 1) << Shell("pdffonts " + pdf);
  Raster r = FirstPage(pdf, 50, dir_);
  std::cout << r.width << "x" << r.height << " first dark " << r.FirstDarkColumn() << "," << r.FirstDarkRow() << "\n";
}

}  // namespace
