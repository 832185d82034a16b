// Delivery notes printed from a template to the PDF-folder printer and read back:
// captions, bound values, barcodes, escaped static text, dashed borders and pictures
// that must not load.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/loaders/res_loader.h"
#include "platform/base/textconv.h"
#include "services/bill_template/bill_render.h"
#include "services/bill_template/bill_template.h"
#include "support/print_fixture.h"

namespace {

using htmlayout::dom::element;
using namespace printtest;

// Each part serves a check: the static text holds markup characters that must print literally, Tel
// has a replacement caption, and the two picture names are an absolute path and a parent-relative
// one, neither of which may end up as a src.
const char kTemplate[] = R"({"width": "210", "height": "140",
  "title": {"rows": [{"fields": [
      {"field": "StaticText", "name": "<b>& 发货单", "width": "50%"},
      {"field": "TradeNO", "name": "订单条码", "single": true, "barcode": true, "width": "50%"}]}]},
  "header": {"rows": [
      {"fields": [{"field": "ReceiverName", "name": "收货人", "width": "50%"},
                  {"field": "Tel", "name": "电话", "width": "50%", "breplace": "true", "replacename": "联系方式"}]},
      {"field": "StaticPicture", "name": "/etc/passwd"},
      {"field": "StaticPicture", "name": "../a.png"}]},
  "footer": {"rows": [{"fields": [{"field": "PrintOrder", "name": "序号", "width": "100%"}]}]}})";

class BillPrint : public PrintFixture {
 protected:
  // The base set-up runs first, then the resource loader is added, before a test loads a page that
  // links the app:/common/bill_print.css style sheet.
  void SetUp() override {
    PrintFixture::SetUp();
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  }
};

TEST_F(BillPrint, TwoDocumentsFromOneTemplate) {
  auto doc = Load(
      "<html><head><link rel=stylesheet href='app:/common/bill_print.css'>"
      "<style>body { margin: 0; font-family: 宋体 } .panel { width: 600px }</style></head>"
      "<body><div id=notes></div></body></html>");
  element notes = doc->root().find_first(L"#notes");
  const json::value tpl = ParseBillTemplate(std::string_view(kTemplate));

  // the template is rendered once into a prototype, which each document clones
  element proto = element::create(*notes.document(), L"div");
  // The prototype hangs in the page while its blocks are rendered, and the panel class gives it
  // the 600px width from the page's style.
  proto.set_attribute(L"class", L"panel");
  notes.append(proto);
  // The keys are rendered in reading order, one block element each, so the title lands above the
  // header and the header above the footer.
  for (const char* key : {"title", "header", "footer"}) {
    element block = element::create(*notes.document(), L"div");
    block.set_attribute(L"block", L"");
    proto.append(block);
    RenderBillTemplateBlock(tpl.get_item(key), block);
  }
  // Taking the prototype out of the page keeps it from printing as a third note and from being the
  // first barcode that the search below finds. The picture check runs before any values are bound,
  // as binding puts a src on the barcode.
  proto.detach();
  // pictures from a shared template never reach the file system outside the picture folder
  EXPECT_FALSE(proto.find_first(L"picture[single][src]")) << qv::WideToUtf8(proto.html(true));

  struct Doc {
    const char* tradeNo;
    const char* receiver;
    const char* tel;
  };
  const Doc docs[] = {{"JY0001", "张三", "13800000001"}, {"JY0002", "李四", "13800000002"}};
  int order = 0;
  for (const auto& d : docs) {
    // Each note gets its own deep copy, so binding the second row cannot overwrite the values of
    // the first.
    element note = proto.clone();
    notes.append(note);
    json::value row = json::value::make_map();
    SetJsonRowField("TradeNO", row, json::value(d.tradeNo));
    SetJsonRowField("ReceiverName", row, json::value(d.receiver));
    SetJsonRowField("Tel", row, json::value(d.tel));
    // The order number is incremented before use, so the notes are numbered 1 and 2.
    SetJsonRowField("PrintOrder", row, json::value(++order));
    std::set<std::string> columns;
    std::vector<std::string> fields;
    EXPECT_EQ(BindJsonFields(columns, "", row, note, fields), 1);
  }
  element barcode = notes.find_first(L"picture[barcode]");
  ASSERT_TRUE(barcode);
  // The first barcode in document order belongs to the first note, so its src must hold that
  // note's TradeNO.
  EXPECT_EQ(barcode.get_attribute(L"src", L""), L"barcode:value=JY0001");

  // Later steps need a valid job and exactly two pages, so these checks stop the test instead of
  // letting it read pages that do not exist.
  const int job = Print(*doc, nullptr, 0, 0, true);
  ASSERT_GT(job, 0);
  const std::string pdf = Pdf(job);
  ASSERT_EQ(PdfPages(pdf), 2);
  const std::string first = PdfText(pdf, 1), second = PdfText(pdf, 2);
  // The captions are expected with a full-width colon that the template does not contain, so the
  // renderer must add it. Finding "<b>&" in the page text shows that the name was printed as text
  // and not parsed as markup.
  for (const char* text : {"<b>& 发货单", "收货人：", "张三", "联系方式：", "13800000001", "序号", "1"})
    EXPECT_NE(first.find(text), std::string::npos) << text << " in\n" << first;
  // The replacement caption must stand in place of the original one, not beside it.
  EXPECT_EQ(first.find("电话"), std::string::npos);
  EXPECT_NE(second.find("李四"), std::string::npos) << second;
  EXPECT_NE(second.find("13800000002"), std::string::npos) << second;

  // one barcode picture per document, and nothing else: the two pictures stayed empty
  // (a page may also list a neighbour's picture that its clip cuts away: count objects)
  const std::string list = Shell("pdfimages -list " + Quote(pdf));
  // Header and separator lines drop out by themselves: the header has no "image" in its type
  // column, and a line with too few cells fails the extraction. The set keeps each object number
  // once, so a picture listed on both pages counts as one.
  std::istringstream lines(list);
  std::set<std::string> objects;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream cells(line);
    std::string page, num, type, width, height, color, comp, bpc, enc, interp, object;
    if (cells >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >> object &&
        type == "image")
      objects.insert(object);
  }
  EXPECT_EQ(objects.size(), 2u) << list;
}

TEST_F(BillPrint, BorderStylesPrintAsAsked) {
  struct Case {
    const char* style;
    bool dashed;
  };
  // The same empty text row is printed with both styles. With no text in it, the first dark row of
  // the page can only be the border's top edge.
  for (const auto& c : {Case{"dashed", true}, Case{"solid", false}}) {
    auto doc = Load(
        "<html><head><link rel=stylesheet href='app:/common/bill_print.css'>"
        "<style>body { margin: 0 } #b { width: 400px; margin: 20px }</style></head>"
        "<body><div block id=b></div></body></html>");
    const std::string tpl = std::string(R"({"rows": [{"field": "StaticText", "name": ""}], "border_style": ")") +
                            c.style + "\"}";
    RenderBillTemplateBlock(ParseBillTemplate(std::string_view(tpl)), doc->root().find_first(L"#b"));
    const int job = Print(*doc);
    ASSERT_GT(job, 0);
    const Raster r = FirstPage(Pdf(job), 150, dir_);
    // A negative row means there is no dark row to scan, so the test stops before using it as a
    // pixel coordinate.
    const int top = r.FirstDarkRow();
    ASSERT_GE(top, 0) << c.style;
    // the runs of dark pixels along the border's top edge
    int runs = 0, dark = 0;
    // A run starts at a dark pixel whose left neighbour is light, or at x = 0, where there is no
    // neighbour to look at. For example, dark, dark, light, dark gives dark = 3 and runs = 2.
    for (int x = 0; x < r.width; ++x) {
      if (r.Dark(x, top)) ++dark;
      if (r.Dark(x, top) && (x == 0 || !r.Dark(x - 1, top))) ++runs;
    }
    if (c.dashed) {
      EXPECT_GT(runs, 40) << "dashes with gaps between them";
    } else {
      EXPECT_EQ(runs, 1) << "one unbroken line";
    }
    // The run count alone would accept a solid line that is one pixel long, so the total of dark
    // pixels also has to show a border of real length.
    EXPECT_GT(dark, 150) << c.style;
  }
}

}  // namespace
