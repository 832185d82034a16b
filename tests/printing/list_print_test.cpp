// The waybill print engine on the archive's list page: panels and sprites in the
// document, and pages printed to the PDF-folder printer and read back with poppler.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/base/textconv.h"
#include "services/list_print/list_print.h"
#include "services/pictures/goods_pictures.h"
#include "services/pictures/picture_codec.h"
#include "support/print_fixture.h"

namespace {

using htmlayout::dom::element;
using namespace printtest;

// A text that does not parse is recorded as a failure with the text itself, but the value is still
// returned, so the calling test runs on. Callers that need a template to be usable assert on
// LoadPage.
json::value Json(const std::string& text) {
  bool ok = false;
  json::value v = json::value::parse_json(text, &ok);
  EXPECT_TRUE(ok) << text;
  return v;
}

// Builds an order or goods record from literal pairs. The keys are plain pointers turned into json
// values here, so a pointer such as upper.c_str() only has to last until the call returns.
json::value Map(std::initializer_list<std::pair<const char*, json::value>> members) {
  json::value m = json::value::make_map();
  for (const auto& [k, v] : members) m.set_item(json::value(k), v);
  return m;
}

std::vector<json::value> GoodsLines(int count, const char* sellCount = "1") {
  std::vector<json::value> rows;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "G%02d", i);
    rows.push_back(Map({{"GoodsName", json::value(name)}, {"SellCount", json::value(sellCount)}}));
  }
  return rows;
}

// Test texts are UTF-8 literals, while AddWaybillPages takes the template's text, and OnLoadData
// the url, as wide strings.
std::wstring W(const std::string& s) {
  return qv::Utf8ToWide(s);
}

// Gives each test its own config database, picture folder and "Label" printer under the fixture's
// directory. SetUp points process-wide state at that directory, and TearDown has to put it back or
// the next test would inherit it.
class ListPrintTest : public PrintFixture {
 protected:
  // The steps build on each other: the base fixture supplies dir_ and AddPrinter, the database
  // must be open before the folder setting is stored, and the setting must be stored before the
  // picture folder is initialised.
  void SetUp() override {
    PrintFixture::SetUp();
    // a label printer without unprintable edge: device origin and paper origin agree
    AddPrinter(L"Label", 300, 0);
    // The old value is copied at once, because the pointer from getenv may become invalid when
    // setenv changes the variable.
    const char* old = std::getenv("XDG_DATA_HOME");
    // An unset variable and one set to an empty text are different states, so the flag is kept
    // apart from the saved text.
    hadXdg_ = old != nullptr;
    if (old) oldXdg_ = old;
    ::setenv("XDG_DATA_HOME", (dir_ + "/xdg").c_str(), 1);
    // Opened only after XDG_DATA_HOME points into the test's directory, and by an explicit path in
    // that directory.
    OpenLocalConfigDb("sqlite3://db=\"" + dir_ + "/config.qvx\"");
    std::string pics = dir_ + "/pics";
    std::filesystem::create_directories(pics);
    // soci::use binds pics by reference and the statement runs at the end of the full expression,
    // so the string has to be a named variable that is still alive then. "insert or replace" lets
    // the row be written whether or not the key is already there.
    LocalConfigSession()
        << "insert or replace into config(key, value) values('setting_goodspic_directory', ?)",
        soci::use(pics);
    // Picture state left from an earlier test is dropped first, so that the initialisation takes
    // up the folder just stored and not the previous test's.
    ResetPictureSupportForTest();
    InitGoodsPictureFolder();
    // This switch is not part of any CListPrint, so a test that turns it on would change the
    // printing of later ones. It is set to off both here and in TearDown.
    SetWaybillOnePagePerPanel(false);
  }
  // Undoes SetUp in reverse: the picture support goes before the database that held its folder
  // setting, and the base fixture comes last because the members used here build on it.
  void TearDown() override {
    SetWaybillOnePagePerPanel(false);
    ResetPictureSupportForTest();
    CloseLocalConfigDb();
    if (hadXdg_)
      ::setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    PrintFixture::TearDown();
  }

  // The child selector takes only panels directly under the body, so the hidden element templates
  // are not counted. The tests read the result by position: each waybill's own panel first, its
  // overflow panels after it. The list is a snapshot and must be fetched again after panels are
  // added or printed.
  static std::vector<element> Panels(CListPrint& doc) { return doc.root().select_all(L"body > .panel"); }
  // ind is the sprite's zero-based place in the "sprites" array its panel was built from: the
  // template's own on a waybill panel, addinfo's on an overflow panel. A sprite that was not
  // created gives an element that tests false, which several tests rely on.
  static element Sprite(const element& panel, int ind) {
    return panel.find_first(L"[ind='" + std::to_wstring(ind) + L"']");
  }

  bool hadXdg_ = false;
  std::string oldXdg_;
};

// One sprite's markup in a template.
std::string SpriteJson(const std::string& field, const std::string& extra = "", double left = 0.1,
                       double top = 0.1, double width = 0.5, double height = 0.1) {
  // The fixed text takes 33 characters and %g writes at most 13 for a double, so the four numbers
  // need at most 85 characters and the terminator.
  char box[160];
  // %g drops trailing zeros, so 0.1 is written as 0.1 and 1 as 1, both valid JSON numbers.
  std::snprintf(box, sizeof box, "\"left\":%g,\"top\":%g,\"width\":%g,\"height\":%g", left, top, width,
                height);
  // extra is pasted straight after the box, so it must be empty or begin with a comma, as in
  // ",\"barcode\":1". The field name goes in unescaped and must not hold quotes or backslashes.
  return "{\"field\":\"" + field + "\"," + box + extra + "}";
}

// Each sprite is a finished JSON object, and its place in the list becomes its ind. size is raw
// member text rather than two numbers, so that a test can leave the width out or give it the wrong
// type.
std::string TemplateJson(const std::vector<std::string>& sprites, const std::string& addinfo = "",
                         const std::string& size = "\"width\":100,\"height\":150") {
  std::string list;
  // The comma goes before every sprite but the first. An empty list gives "sprites":[], which
  // still is a valid template.
  for (const auto& s : sprites) list += (list.empty() ? "" : ",") + s;
  std::string text = "{" + size + ",\"sprites\":[" + list + "]";
  // Without overflow settings the member is left out altogether instead of being written as an
  // empty object, because its absence is what the tests of plain waybills need.
  if (!addinfo.empty()) text += ",\"addinfo\":" + addinfo;
  return text + "}";
}

// ---- loading and layout ----

TEST_F(ListPrintTest, LoadPageNeedsATemplateWidth) {
  struct Case {
    const char* size;
    // Only a positive JSON number counts as a width: the text "100" is refused rather than
    // converted, just like zero, a negative number and a missing member.
    bool loads;
  } cases[] = {
      {"\"width\":100,\"height\":60", true},
      {"\"width\":0,\"height\":60", false},
      {"\"height\":60", false},
      {"\"width\":\"100\",\"height\":60", false},
      {"\"width\":-5,\"height\":60", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    CListPrint doc;
    // The return value and loaded() are checked against the same expectation, so a refused
    // template must not leave the document looking loaded.
    EXPECT_EQ(doc.LoadPage(Json(TemplateJson({SpriteJson("StaticText")}, "", c.size))), c.loads);
    EXPECT_EQ(doc.loaded(), c.loads);
  }
  CListPrint doc;
  ASSERT_TRUE(doc.LoadPage(Json(TemplateJson({}, "", "\"width\":100,\"height\":60"))));
  // The ratio is height over width, 60 / 100 = 0.6.
  EXPECT_DOUBLE_EQ(doc.aspectRatio(), 0.6);
  // the page's two element templates stay hidden
  EXPECT_TRUE(doc.root().find_first(L".temp > div.sprite > p"));
  EXPECT_TRUE(doc.root().find_first(L".temp > picture.sprite"));
}

TEST_F(ListPrintTest, SpritesAreLaidOutAsFractionsOfThePanel) {
  std::string tmpl = TemplateJson(
      {SpriteJson("ReceiverName",
                  ",\"xoff\":0.05,\"yoff\":0.05,\"indent\":0.1,\"indenty\":0.05,\"size\":\"14px\",\"bold\":1,"
                  "\"italic\":true,\"font-family\":\"宋体\"",
                  0.1, 0.2, 0.5, 0.25),
       SpriteJson("StaticText", ",\"desc\":\"底部\"", 0, 0.9, 1, 0.2)},
      "", "\"width\":100,\"height\":60");
  // One document is laid out for three papers in turn. Pixels must therefore come from the
  // template's fractions each time; sizes worked out from the previous layout would drift from
  // case to case.
  CListPrint doc;
  ASSERT_TRUE(doc.LoadPage(Json(tmpl)));
  doc.AddWaybillPages(Map({{"RECEIVERNAME", json::value("李四")}}), W(tmpl), {});
  doc.AddWaybillPages(Map({{"RECEIVERNAME", json::value("王五")}}), W(tmpl), {});

  // The design keeps its proportions on any paper (one scale across and down, as the
  // preview draws it) and the panel fills the sheet; a design taller than the paper is
  // shrunk to fit its height.
  struct Case {
    // On 800x1200 the 100x60 design is scaled by 8 to 800x480. Left is 0.1*800 = 80 and top
    // 0.2*480 = 96; width is (0.5-0.05)*800 = 360 and height (0.25-0.05)*480 = 96, the offsets
    // being taken off. The bottom sprite starts at 0.9*480 = 432 and is 0.2*480 = 96 high.
    int paperWidth, paperHeight;
    const wchar_t *left, *top, *width, *height, *indent, *indentY, *bottomTop, *bottomHeight;
  } cases[] = {
      {800, 1200, L"80px", L"96px", L"360px", L"96px", L"80px", L"24px", L"432px", L"96px"},
      // 480 high exactly: the bottom sprite is cut one pixel above the sheet's edge
      {800, 480, L"80px", L"96px", L"360px", L"96px", L"80px", L"24px", L"432px", L"47px"},
      {800, 300, L"50px", L"60px", L"225px", L"60px", L"50px", L"15px", L"270px", L"29px"},
  };
  // At 800x300 the height decides: the scale is 5 and the design covers 500x300, so left is
  // 0.1*500 = 50 while the panel still is 800 wide. The bottom sprite starts at 270 and would end
  // at 330; cut at 299, it is 29 high. On 800x480 the same cut leaves 479-432 = 47.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.paperWidth) + "x" + std::to_string(c.paperHeight));
    PrintJobRecord r;
    r.layoutWidth = c.paperWidth;
    r.layoutHeight = c.paperHeight;
    doc.LayoutPage(r);
    // A height that was given is kept; the layout must not replace it with the design's own.
    EXPECT_EQ(r.layoutHeight, c.paperHeight);
    auto panels = Panels(doc);
    ASSERT_EQ(panels.size(), 2u);
    for (const auto& panel : panels) {
      EXPECT_EQ(panel.get_style_attribute(L"width"), std::to_wstring(c.paperWidth) + L"px");
      EXPECT_EQ(panel.get_style_attribute(L"height"), std::to_wstring(c.paperHeight) + L"px");
      element name = Sprite(panel, 0);
      ASSERT_TRUE(name);
      EXPECT_EQ(name.get_style_attribute(L"left"), c.left);
      EXPECT_EQ(name.get_style_attribute(L"top"), c.top);
      EXPECT_EQ(name.get_style_attribute(L"width"), c.width);    // less xoff
      EXPECT_EQ(name.get_style_attribute(L"height"), c.height);  // less yoff
      // The sprite's first child is the spacer that pushes the text in by indent and indenty; the
      // text itself sits in the p element.
      EXPECT_EQ(name.child(0).get_style_attribute(L"width"), c.indent);
      EXPECT_EQ(name.child(0).get_style_attribute(L"height"), c.indentY);
      EXPECT_EQ(name.get_style_attribute(L"font-size"), L"14px");
      EXPECT_EQ(name.get_style_attribute(L"font-weight"), L"bold");
      EXPECT_EQ(name.get_style_attribute(L"font-style"), L"italic");
      // The template sets no underline, so the style has to stay empty and not get a default
      // value.
      EXPECT_EQ(name.get_style_attribute(L"text-decoration"), L"");
      EXPECT_EQ(name.get_style_attribute(L"font-family"), L"宋体");
      element bottom = Sprite(panel, 1);
      EXPECT_EQ(bottom.get_style_attribute(L"top"), c.bottomTop);
      EXPECT_EQ(bottom.get_style_attribute(L"height"), c.bottomHeight);
    }
  }
  // The texts are read after all three layouts, which also shows that laying out again leaves each
  // panel the text of its own order.
  EXPECT_EQ(Sprite(Panels(doc)[0], 0).find_first(L"p").text(), L"李四");
  EXPECT_EQ(Sprite(Panels(doc)[1], 0).find_first(L"p").text(), L"王五");
}

// ---- what the fields show ----

TEST_F(ListPrintTest, FieldsShowTheirOwnTexts) {
  // The special treatment hangs on the exact spelling of the field name: "TEL2" masks 13812345678
  // to 138****5678, while "Tel2" shows it whole, although both read the order's TEL2. An undefined
  // value stands for an order without that member.
  struct Case {
    const char* field;
    json::value value;  // the order's, under the name in capitals
    const char* shown;  // a regular expression
  } cases[] = {
      {"REMARKFLAG", json::value(""), "灰色旗子"},
      {"REMARKFLAG", json::value(7), ""},
      {"REMARKFLAG", json::value("3"), "绿色旗子"},
      {"REMARKFLAG", json::value("旗"), "灰色旗子"},
      {"RemarkFlag", json::value("3"), "3"},  // only the exact name is a flag
      {"TEL2", json::value("13812345678"), "138\\*\\*\\*\\*5678"},
      {"SELLERTELHIDE", json::value("057188886666"), "0571\\*\\*\\*\\*8666"},
      {"SNDTO2", json::value("张三丰"), "张\\*丰"},
      {"LINKMANHIDE", json::value("李四"), "李\\*"},
      {"Tel2", json::value("13812345678"), "13812345678"},
      {"GoodsTotal", json::value("12.5"), "12\\.50"},
      {"allTotal", json::value(), "0\\.00"},
      {"PostageTotal", json::value(8), "8\\.00"},
      {"DSMONEY", json::value(3.456), "3\\.46"},
      {"SellCount", json::value("2.00"), "2"},
      {"SellCount", json::value("2.50"), "2\\.50"},
      {"UPPERALLTOTAL", json::value("1234.5"), "壹仟贰佰叁拾肆元伍角整"},
      {"ReceiverName", json::value("李四"), "李四"},
      {"ReceiverName", json::value(), ""},
      {"PrintDate", json::value(), "\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}"},
      {"PrintCurrentDate", json::value(), "\\d{4}/\\d{2}/\\d{2}"},
      {"printcurrenttime", json::value(), "\\d{2}:\\d{2}:\\d{2}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    std::string tmpl = TemplateJson({SpriteJson(c.field)});
    CListPrint doc;
    ASSERT_TRUE(doc.LoadPage(Json(tmpl)));
    std::string upper = c.field;
    // toupper is undefined for negative values, which bytes above 127 have where char is signed,
    // hence the cast.
    for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    json::value order = json::value::make_map();
    // The member is left out rather than stored as undefined, so rows such as allTotal with "0.00"
    // test a missing field.
    if (!c.value.is_undefined()) order.set_item(json::value(upper), c.value);
    doc.AddWaybillPages(order, W(tmpl), {});
    element sprite = Sprite(Panels(doc).at(0), 0);
    ASSERT_TRUE(sprite);
    // The attribute keeps the template's spelling, even though the value was looked up in
    // capitals.
    EXPECT_EQ(sprite.get_attribute(L"field", L""), W(c.field));
    std::string text = qv::WideToUtf8(sprite.find_first(L"p").text());
    // regex_match needs the whole text to fit, so an empty pattern accepts only an empty text, and
    // the masking asterisks are escaped to be taken literally. Dates and times are checked by
    // shape only, since they change with each run.
    EXPECT_TRUE(std::regex_match(text, std::regex(c.shown))) << text;
  }
}

TEST_F(ListPrintTest, StaticTextLineAndEmptyFieldSprites) {
  std::string tmpl = TemplateJson({SpriteJson("StaticText", ",\"desc\":\"寄件人：\""), SpriteJson("Line"),
                                   SpriteJson(""), SpriteJson("GoodsInfo")});
  CListPrint doc;
  ASSERT_TRUE(doc.LoadPage(Json(tmpl)));
  // Goods lines are handed over although the template has no overflow settings: they must produce
  // neither a second panel nor a table.
  doc.AddWaybillPages(Map({{"GOODSINFO", json::value("T恤*2")}}), W(tmpl), GoodsLines(3));
  auto panels = Panels(doc);
  ASSERT_EQ(panels.size(), 1u) << "no addinfo, no overflow panel";
  EXPECT_EQ(Sprite(panels[0], 0).find_first(L"p").text(), L"寄件人：");
  EXPECT_EQ(Sprite(panels[0], 1).get_style_attribute(L"background-color"), L"black");
  // A sprite with an empty field name still gets its element and keeps its ind. Were it skipped,
  // the GoodsInfo sprite after it could no longer be found under 3.
  element empty = Sprite(panels[0], 2);
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty.has_attribute(L"field"));
  EXPECT_EQ(empty.text(), L"");
  // on the waybill itself the goods are the order's text
  EXPECT_EQ(Sprite(panels[0], 3).find_first(L"p").text(), L"T恤*2");
  EXPECT_FALSE(Sprite(panels[0], 3).find_first(L"table"));
}

TEST_F(ListPrintTest, BarcodeSourcesCarryTheSpriteSettings) {
  struct Case {
    const char* field;
    // With no usable scale, encoding 58 gets 2.0 and the others get 0.5; "0.0" counts as not
    // given, while "1.5" is kept. location 1 and 5 select a position, whereas 10 falls back to the
    // same one as a missing location, which for PostIDCode is "center bottom" and not "0 bottom".
    const char* extra;
    const char* value;
    const wchar_t* src;
    const wchar_t* position;
  } cases[] = {
      {"TradeNO", ",\"encoding\":58", "JY123", L"barcode:encoding=58;scale=2.0;value=JY123", L"0 bottom"},
      {"TradeNO", ",\"encoding\":20,\"scale\":\"1.5\",\"notext\":1", "SF100",
       L"barcode:encoding=20;scale=1.5;notext=1;value=SF100", L"0 bottom"},
      {"TradeNO", "", "123", L"barcode:scale=0.5;value=123", L"0 bottom"},
      {"TradeNO", ",\"encoding\":20,\"scale\":\"0.0\",\"range\":2,\"location\":5", "A1",
       L"barcode:encoding=20;scale=0.5;range=2;value=A1", L"center center"},
      {"TradeNO", ",\"location\":10", "A1", L"barcode:scale=0.5;value=A1", L"0 bottom"},
      {"PostIDCode", "", "SF1", L"barcode:scale=0.5;value=SF1", L"center bottom"},
      {"QRCode", ",\"encoding\":58,\"location\":1", "Q", L"barcode:encoding=58;scale=2.0;value=Q",
       L"left top"},
      // the loader reads %XX escapes: the data's own "%" stays a "%"
      {"TradeNO", "", "50%OFF", L"barcode:scale=0.5;value=50%25OFF", L"0 bottom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + c.extra);
    std::string tmpl = TemplateJson({SpriteJson(c.field, std::string(",\"barcode\":1") + c.extra)});
    CListPrint doc;
    ASSERT_TRUE(doc.LoadPage(Json(tmpl)));
    std::string upper = c.field;
    for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    doc.AddWaybillPages(Map({{upper.c_str(), json::value(c.value)}}), W(tmpl), {});
    element pic = Sprite(Panels(doc).at(0), 0);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic.tag(), L"picture");
    EXPECT_TRUE(pic.has_attribute(L"barcode"));
    // The source is compared as a whole, so the order of its parts matters too: encoding, scale,
    // notext or range, and the value last. In the value "50%OFF" the percent sign becomes "%25",
    // which the loader turns back into "%".
    EXPECT_EQ(pic.get_attribute(L"src", L""), c.src);
    EXPECT_EQ(pic.get_style_attribute(L"foreground-position"), c.position);
  }
}

TEST_F(ListPrintTest, WatermarksArePicturesOfTheirOwnOrder) {
  std::string tmpl =
      TemplateJson({SpriteJson("WaterRemark"), SpriteJson(qv::WideToUtf8(kSecondWatermarkField))});
  CListPrint doc;
  ASSERT_TRUE(doc.LoadPage(Json(tmpl)));
  // Three orders cover the cases: an empty watermark with the second one at 0, both watermarks
  // set, and the first alone with no WATERREMARK2 member at all.
  doc.AddWaybillPages(Map({{"WATERREMARK", json::value("")}, {"WATERREMARK2", json::value(0)}}), W(tmpl), {});
  doc.AddWaybillPages(Map({{"WATERREMARK", json::value("加急")}, {"WATERREMARK2", json::value("1")}}),
                      W(tmpl), {});
  doc.AddWaybillPages(Map({{"WATERREMARK", json::value("到付件 请收款")}}), W(tmpl), {});
  auto panels = Panels(doc);
  ASSERT_EQ(panels.size(), 3u);

  element none = Sprite(panels[0], 0);
  ASSERT_TRUE(none);
  EXPECT_EQ(none.tag(), L"picture");
  EXPECT_EQ(none.get_attribute(L"field", L""), L"WaterRemark");
  EXPECT_TRUE(none.has_attribute(L"src"));
  // The default "x" would come back if src were missing, so getting an empty text proves that the
  // attribute is there and empty.
  EXPECT_EQ(none.get_attribute(L"src", L"x"), L"");
  EXPECT_FALSE(Sprite(panels[0], 1)) << "the second watermark only for the value 1";
  EXPECT_FALSE(Sprite(panels[2], 1));

  element second = Sprite(panels[1], 1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second.get_attribute(L"field", L""), kSecondWatermarkField);
  // each order's watermark prints as drawn for it, though the drawing reuses one file
  std::string first, third, fixed;
  // Follows the way a picture is loaded: the src is resolved against the document, OnLoadData
  // fills the bytes, and they must pass as a picture. When loading fails, && skips the check of
  // the bytes.
  auto bytes = [&](const element& pic, std::string* out) {
    std::wstring url = doc.root().document()->ResolveUrl(pic.get_attribute(L"src", L""));
    return doc.OnLoadData(url, *out) && CheckPictureBytes(*out);
  };
  // Nothing is loaded until all three orders have been added. If the panels shared the reused
  // file, the first order's picture would by now hold the third's drawing, and the comparison of
  // first and third would find them equal.
  EXPECT_TRUE(bytes(Sprite(panels[1], 0), &first));
  EXPECT_TRUE(bytes(Sprite(panels[2], 0), &third));
  EXPECT_TRUE(bytes(second, &fixed));
  EXPECT_NE(first, third);
  EXPECT_NE(first, fixed);
}

TEST_F(ListPrintTest, PicturesLoadOnlyFromThePictureFolder) {
  std::string tmpl =
      TemplateJson({SpriteJson("StaticPicture", ",\"desc\":\"logo.png\""), SpriteJson("TopPackageCode"),
                    SpriteJson("StaticPicture", ",\"desc\":\"../secret.png\"")});
  // a 1x1 PNG in the picture folder and one beside it
  static const unsigned char kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
                                       0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                                       0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
                                       0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
                                       0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00,
                                       0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  // The length is passed explicitly because the PNG holds zero bytes, at the first of which a
  // plain C string would end.
  std::string png(reinterpret_cast<const char*>(kPng), sizeof kPng);
  ASSERT_TRUE(CheckPictureBytes(png));
  // All three files hold the same valid picture, so whether one loads can depend only on where it
  // lies, not on its content.
  for (const char* name : {"/pics/logo.png", "/pics/pack.png", "/secret.png"}) {
    // The stream is a temporary that is closed at the end of the statement, so the bytes are on
    // disk before anything is loaded.
    std::ofstream(dir_ + name, std::ios::binary) << png;
  }
  CListPrint doc;
  ASSERT_TRUE(doc.LoadPage(Json(tmpl)));
  doc.AddWaybillPages(Map({{"TOPPACKAGECODE", json::value("pack.png")}}), W(tmpl), {});
  element panel = Panels(doc).at(0);
  // File names are appended directly below, so the folder's text has to end with its separator.
  std::string folder = qv::WideToUtf8(GetGoodsPictureFolder());
  EXPECT_EQ(qv::WideToUtf8(Sprite(panel, 0).get_attribute(L"src", L"")), folder + "logo.png");
  EXPECT_EQ(qv::WideToUtf8(Sprite(panel, 1).get_attribute(L"src", L"")), folder + "pack.png");
  // The path leading out of the folder is already dropped when the sprite is made, leaving an
  // empty src; the loader is then tested on its own with such paths.
  EXPECT_EQ(Sprite(panel, 2).get_attribute(L"src", L"x"), L"");

  std::string bytes;
  EXPECT_TRUE(doc.OnLoadData(L"app:" + W(folder + "logo.png"), bytes));
  EXPECT_EQ(bytes, png);
  // The second url starts with the folder's own path and leaves it through "..", so comparing the
  // beginning of the path would not be enough to refuse it.
  for (std::string url :
       {"app:" + dir_ + "/secret.png", "app:" + folder + "../secret.png", std::string("app:/etc/passwd")}) {
    bytes.clear();
    EXPECT_FALSE(doc.OnLoadData(W(url), bytes)) << url;
  }
}

// ---- goods-overflow panels ----

struct PanelRows {
  int firstNumber;  // row number of the first line shown
  int firstLine;    // 1-based goods line it shows
  int count;
};

// The rows of the goods table of an overflow panel as (number, goods name).
std::vector<std::pair<std::wstring, std::wstring>> TableRows(const element& panel) {
  // Fits only tables with row numbers switched on and the goods name as first column, since it
  // reads the first two cells of each row. A panel without a table gives an empty list.
  std::vector<std::pair<std::wstring, std::wstring>> rows;
  auto trs = panel.select_all(L"table tr");
  // Starts at 1 because the first row holds the captions.
  for (std::size_t i = 1; i < trs.size(); ++i)
    rows.emplace_back(trs[i].child(0).text(), trs[i].child(1).text());
  return rows;
}

TEST_F(ListPrintTest, OverflowPanelsPageTheGoodsLines) {
  struct Case {
    const char* name;
    // begin is 1-based, and 0 also means from the first line; perPage 0 puts everything on one
    // panel; beyond is the number of lines that still needs no overflow panel. Of 25 lines from 6
    // on, 20 remain, giving two panels of 10. With beyond at 5, five lines give none, while six
    // are all listed, starting from the first.
    int lines, perPage, begin, beyond;
    std::vector<PanelRows> panels;
  } cases[] = {
      {"25 lines from 6, 10 a panel", 25, 10, 6, 0, {{1, 6, 10}, {11, 16, 10}}},
      {"25 lines from 6, all on one", 25, 0, 6, 0, {{1, 6, 20}}},
      {"first line beyond the goods", 25, 10, 26, 0, {}},
      {"23 lines, 10 a panel: the last short", 23, 10, 0, 0, {{1, 1, 10}, {11, 11, 10}, {21, 21, 3}}},
      {"exactly one panel full", 10, 10, 1, 0, {{1, 1, 10}}},
      {"5 lines, overflow beyond 5", 5, 0, 0, 5, {}},
      {"6 lines, overflow beyond 5", 6, 0, 0, 5, {{1, 1, 6}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char addinfo[400];
    // goods_fields 1 selects the goods name alone and borderpos 1 adds the row numbers, which
    // makes the two columns that TableRows reads.
    std::snprintf(addinfo, sizeof addinfo,
                  "{\"GBeyondCnt\":%d,\"goods_fields\":1,\"borderpos\":1,\"GBeginNum\":%d,\"Gtrmaxcount\":%d,"
                  "\"sprites\":[%s,%s]}",
                  c.beyond, c.begin, c.perPage, SpriteJson("TradeNO").c_str(),
                  SpriteJson("GoodsInfo", "", 0, 0.2, 1, 0.7).c_str());
    std::string tmpl = TemplateJson({SpriteJson("ReceiverName")}, addinfo);
    CListPrint doc;
    ASSERT_TRUE(doc.LoadPage(Json(tmpl)));
    doc.AddWaybillPages(Map({{"TRADENO", json::value("JY01")}, {"RECEIVERNAME", json::value("李四")}}),
                        W(tmpl), GoodsLines(c.lines));
    auto panels = Panels(doc);
    // The extra one is the waybill's own panel, which is there even when no goods line overflows.
    ASSERT_EQ(panels.size(), 1 + c.panels.size());
    EXPECT_FALSE(panels[0].has_attribute(L"baddinfo"));
    EXPECT_EQ(Sprite(panels[0], 0).find_first(L"p").text(), L"李四");
    for (std::size_t p = 0; p < c.panels.size(); ++p) {
      SCOPED_TRACE("overflow panel " + std::to_string(p + 1));
      const element& panel = panels[p + 1];
      EXPECT_EQ(panel.get_attribute(L"baddinfo", L""), L"1");
      EXPECT_EQ(Sprite(panel, 0).find_first(L"p").text(), L"JY01") << "the overflow sprites";
      auto rows = TableRows(panel);
      // Asserted rather than expected, because the loop below indexes rows up to this count.
      ASSERT_EQ(static_cast<int>(rows.size()), c.panels[p].count);
      for (int n = 0; n < c.panels[p].count; ++n) {
        wchar_t name[16];
        std::swprintf(name, 16, L"G%02d", c.panels[p].firstLine + n);
        EXPECT_EQ(rows[n].first, std::to_wstring(c.panels[p].firstNumber + n));
        EXPECT_EQ(rows[n].second, name);
      }
    }
  }
}

TEST_F(ListPrintTest, OverflowSettingsDoNotLeakIntoTheNextWaybill) {
  // GoodsInfo stands both on the waybill and in the overflow settings, so the same field must show
  // the order's text on one and a table on the other. If the settings stayed in force after the
  // first order, the second waybill would get a table or lose its text.
  std::string addinfo =
      "{\"goods_fields\":1,\"GBeginNum\":2,\"Gtrmaxcount\":2,\"sprites\":[" + SpriteJson("GoodsInfo") + "]}";
  std::string tmpl = TemplateJson({SpriteJson("GoodsInfo")}, addinfo);
  CListPrint doc;
  ASSERT_TRUE(doc.LoadPage(Json(tmpl)));
  doc.AddWaybillPages(Map({{"GOODSINFO", json::value("A")}}), W(tmpl), GoodsLines(5));
  doc.AddWaybillPages(Map({{"GOODSINFO", json::value("B")}}), W(tmpl), GoodsLines(1));
  auto panels = Panels(doc);
  // A: waybill and lines 2-3, 4-5; B: waybill only, its overflow panel dropped
  ASSERT_EQ(panels.size(), 4u);
  EXPECT_EQ(Sprite(panels[0], 0).find_first(L"p").text(), L"A");
  EXPECT_EQ(Sprite(panels[3], 0).find_first(L"p").text(), L"B");
  EXPECT_FALSE(panels[3].has_attribute(L"baddinfo"));
  EXPECT_FALSE(panels[3].find_first(L"table")) << "the waybill shows the order's goods text";
}

TEST_F(ListPrintTest, NothingToPrintGivesNoSheet) {
  // the word in a text is no overflow setting
  std::string tmpl = TemplateJson({SpriteJson("StaticText", ",\"desc\":\"addinfo: 见背面\"")});
  CListPrint doc;
  ASSERT_TRUE(doc.LoadPage(Json(tmpl)));
  doc.AddWaybillPages(json::value::make_map(), W(tmpl), GoodsLines(3));
  EXPECT_EQ(Panels(doc).size(), 1u);

  // panels without height, page by page
  std::string flat =
      TemplateJson({SpriteJson("StaticText", ",\"desc\":\"X\"")}, "", "\"width\":100,\"height\":0");
  CListPrint single;
  ASSERT_TRUE(single.LoadPage(Json(flat)));
  // Paper sizes are in tenths of a millimetre, so this is 100 x 150 mm.
  win::DEVMODEW paper = Paper(win::DMPAPER_USER, 1000, 1500);
  win::HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterByName(&h, L"Label"));
  win::HDC dc = CreatePrinterDc(&h, &paper);
  PrintJobRecord record;
  // PrintWaybillPages prints into a job that is already running, so the job is started here and
  // ended by the test itself.
  ASSERT_GT(StartPrintJob(h, record, dc, L"面单", &paper, 0, 0), 0);
  // The result counts the sheets printed. A height of 0 passes LoadPage, which asks only for a
  // width, so it falls to the printing to give no sheet; the panel has to leave the document all
  // the same.
  EXPECT_EQ(single.PrintWaybillPages(json::value::make_map(), dc, record, W(flat), {}), 0);
  EXPECT_TRUE(Panels(single).empty());
  win::EndDoc(dc);
  win::DeleteDC(dc);
  // The job may exist in the print service, but it must not contain a blank page.
  for (const auto& job : service_->Jobs()) EXPECT_EQ(job.pages, 0);
  ClosePrinterHandle(&h);
}

TEST_F(ListPrintTest, GoodsColumnsFollowTheMaskAndTheirNames) {
  struct Case {
    const char* fields;  // GFieldsStr
    // Bit n of the mask picks the n-th name, counted from 0, of GFieldsStr, or of a built-in list
    // when that is empty. 5 is binary 101, so "GoodsName,SpecName,SellCount" yields the first and
    // third: name and count.
    int mask;
    // With remark on, the platform spec column is captioned as the remark column, both by name and
    // by bit 4 of the built-in list. rowNumbers puts a numbering column in front of the chosen
    // ones.
    int remark, rowNumbers;
    std::vector<std::wstring> captions;
  } cases[] = {
      {"GoodsName,SpecName,SellCount", 5, 0, 0, {L"货品名称", L"货品数量"}},
      {"", 5, 0, 0, {L"货品名称", L"规格名"}},
      {"", (1 << 4) | (1 << 9), 1, 0, {L"备注", L"货品数量"}},
      {"", (1 << 4) | (1 << 10), 0, 1, {L"序号", L"平台规格名", L"规格码"}},
      {"GoodsName,PlatSpecName,SellPrice,Weight", 15, 1, 0, {L"货品名称", L"备注", L"单价", L""}},
      {"", 0, 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fields) + " / " + std::to_string(c.mask));
    char addinfo[400];
    std::snprintf(addinfo, sizeof addinfo,
                  "{\"goods_fields\":%d,\"GFieldsStr\":\"%s\",\"usetradegoodsremark\":%d,\"borderpos\":%d,"
                  "\"sprites\":[%s]}",
                  c.mask, c.fields, c.remark, c.rowNumbers, SpriteJson("GoodsInfo").c_str());
    std::string tmpl = TemplateJson({}, addinfo);
    CListPrint doc;
    ASSERT_TRUE(doc.LoadPage(Json(tmpl)));
    doc.AddWaybillPages(json::value::make_map(), W(tmpl), GoodsLines(2));
    auto panels = Panels(doc);
    // Mask 0 still gives an overflow panel, only one without captions.
    ASSERT_EQ(panels.size(), 2u);
    std::vector<std::wstring> captions;
    // Without a header row the element tests false and captions stays empty, which is what the
    // case with mask 0 expects.
    if (element header = panels[1].find_first(L"table tr"))
      for (unsigned i = 0; i < header.children_count(); ++i) captions.push_back(header.child(i).text());
    EXPECT_EQ(captions, c.captions);
  }
}

TEST_F(ListPrintTest, GoodsTableCellsOfCountsAndPositions) {
  std::string addinfo = "{\"goods_fields\":" + std::to_string((1 << 8) | (1 << 9)) + ",\"sprites\":[" +
                        SpriteJson("GoodsInfo") + "]}";
  std::string tmpl = TemplateJson({}, addinfo);
  std::vector<json::value> rows;
  // Trailing zeros go ("2.0000" shows as 2), a real fraction stays (1.5), and a text that is no
  // number shows 0, as an empty one does.
  for (const char* count : {"2.0000", "1.5", "三", ""})
    rows.push_back(Map({{"PositionsName", json::value("A-01-02")}, {"SellCount", json::value(count)}}));
  // This count is a JSON number rather than a text, and must be shown in the same way.
  rows.push_back(Map({{"PositionsName", json::value("B")}, {"SellCount", json::value(4)}}));
  CListPrint doc;
  ASSERT_TRUE(doc.LoadPage(Json(tmpl)));
  doc.AddWaybillPages(json::value::make_map(), W(tmpl), rows);
  element panel = Panels(doc).at(1);
  element table = panel.find_first(L"table");
  ASSERT_TRUE(table);
  EXPECT_EQ(table.get_attribute(L"bstyle", L""), L"solid");
  auto trs = table.select_all(L"tr");
  // One caption row and five goods lines.
  ASSERT_EQ(trs.size(), 6u);
  // The class marks the positions column in the caption row as well as in each goods line, while
  // the caption of the count column has none.
  EXPECT_EQ(trs[0].child(0).get_attribute(L"class", L""), L"twnone");
  EXPECT_EQ(trs[0].child(1).get_attribute(L"class", L""), L"");
  const wchar_t* counts[] = {L"2", L"1.5", L"0", L"0", L"4"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(trs[i + 1].child(0).get_attribute(L"class", L""), L"twnone");
    EXPECT_EQ(trs[i + 1].child(1).text(), counts[i]) << i;
  }
}

// ---- printed pages ----

struct Word {
  std::string text;
  double xMin, yMin;
};

// Asks pdftotext for one page only and reads its word boxes, in points from the page's top left
// corner. Words are split at white space, so a test text without spaces comes back as one entry
// unless its characters were printed apart. Characters such as "&" would stay XML entities.
std::vector<Word> Words(const std::string& pdf, int page) {
  std::string p = std::to_string(page);
  std::string html = Shell("pdftotext -bbox -f " + p + " -l " + p + " " + Quote(pdf) + " -");
  std::vector<Word> words;
  std::regex re("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
  // The iterator keeps pointers into html and to re, so both must be named variables that outlive
  // the loop.
  for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it)
    words.push_back({(*it)[3], std::stod((*it)[1]), std::stod((*it)[2])});
  return words;
}

constexpr double kPtPerMm = 72 / 25.4;

TEST_F(ListPrintTest, SpritesPrintWhereTheTemplatePutsThemShiftedByTheOffsets) {
  std::string tmpl = TemplateJson({SpriteJson("StaticText", ",\"desc\":\"HALF\"", 0.5, 0.3, 0.4, 0.1)}, "",
                                  "\"width\":100,\"height\":150");
  struct Case {
    // Offsets are in hundredths of a millimetre: 150 moves the print 1.5 mm to the right, -200
    // moves it 2 mm up.
    int left, top;
  } cases[] = {{0, 0}, {150, -200}};
  win::DEVMODEW paper = Paper(win::DMPAPER_USER, 1000, 1500);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
    CListPrint doc;
    ASSERT_TRUE(doc.LoadPage(Json(tmpl)));
    doc.AddWaybillPages(json::value::make_map(), W(tmpl), {});
    win::HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterByName(&h, L"Label"));
    int job = doc.PrintDocument(L"面单", h, &paper, c.left, c.top);
    // Closed before the result is asserted, since a failing assertion leaves the test at once and
    // would keep the printer open.
    ClosePrinterHandle(&h);
    ASSERT_GT(job, 0);
    EXPECT_EQ(PdfPages(Pdf(job)), 1);
    auto size = PdfPageSize(Pdf(job), 1);
    EXPECT_NEAR(size.first, 283.5, 1);
    auto words = Words(Pdf(job), 1);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, "HALF");
    // Half of 283.5 points is 141.7, and the offset of 150 adds 4.3. The tolerance of 1 mm is
    // smaller than that shift of 1.5 mm, so an offset that was ignored would fail.
    EXPECT_NEAR(words[0].xMin, size.first / 2 + c.left / 100.0 * kPtPerMm, kPtPerMm);
    // the text's top lies a little below the box's
    double boxTop = size.second * 0.3 + c.top / 100.0 * kPtPerMm;
    EXPECT_GE(words[0].yMin, boxTop - kPtPerMm);
    EXPECT_LE(words[0].yMin, boxTop + 3 * kPtPerMm);
  }
}

// A design of other proportions than its paper (400x300 on 100x150 mm) prints as the
// preview draws it: the digits of a number stay together in one word, a long text fits
// its box, and each field sits at its fractions of the design.
TEST_F(ListPrintTest, ADesignOfOtherProportionsThanThePaperKeepsItsTextWhole) {
  std::string tmpl = TemplateJson(
      {SpriteJson("SndTo", ",\"size\":\"12pt\"", 0.05, 0.05, 0.4, 0.08),
       SpriteJson("Tel", "", 0.5, 0.05, 0.45, 0.08), SpriteJson("Adr", "", 0.05, 0.15, 0.9, 0.1),
       SpriteJson("StaticText", ",\"desc\":\"QVD00013500\"", 0.05, 0.6, 0.5, 0.08)},
      "", "\"width\":400,\"height\":300");
  CListPrint doc;
  ASSERT_TRUE(doc.LoadPage(Json(tmpl)));
  doc.AddWaybillPages(Map({{"SNDTO", json::value(L"林一日13500")},
                           {"TEL", json::value(L"139000013500")},
                           {"ADR", json::value(L"浙江省杭州市西湖区文三路13500号")}}),
                      W(tmpl), {});
  win::DEVMODEW paper = Paper(win::DMPAPER_USER, 1000, 1500);
  win::HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterByName(&h, L"Label"));
  int job = doc.PrintDocument(L"面单", h, &paper, 0, 0);
  ClosePrinterHandle(&h);
  ASSERT_GT(job, 0);
  ASSERT_EQ(PdfPages(Pdf(job)), 1);
  const auto size = PdfPageSize(Pdf(job), 1);
  // The width fills the paper, so the design is 283.5 * 300 / 400 = 212.6 points high, half of the
  // sheet. The last text is expected at 0.6 * 212.6 = 127.6 points; measured on the sheet's full
  // height it would lie near 255.
  const double designHeight = size.first * 300 / 400;
  struct Want {
    const char* text;
    double left, top;
  } wants[] = {{"林一日13500", 0.05, 0.05},
               {"139000013500", 0.5, 0.05},
               {"浙江省杭州市西湖区文三路13500号", 0.05, 0.15},
               {"QVD00013500", 0.05, 0.6}};
  const auto words = Words(Pdf(job), 1);
  // Four texts must give exactly four words: a number broken in two would raise the count. It is
  // asserted because the loop pairs words and wants by index, so wants has to follow the order in
  // which the words are read.
  ASSERT_EQ(words.size(), std::size(wants)) << PdfText(Pdf(job), 1);
  for (std::size_t i = 0; i < words.size(); ++i) {
    SCOPED_TRACE(wants[i].text);
    EXPECT_EQ(words[i].text, wants[i].text);
    EXPECT_NEAR(words[i].xMin, size.first * wants[i].left, kPtPerMm);
    EXPECT_GE(words[i].yMin, designHeight * wants[i].top - kPtPerMm);
    EXPECT_LE(words[i].yMin, designHeight * wants[i].top + 3 * kPtPerMm);
  }
}

TEST_F(ListPrintTest, FolderPicturesAndWatermarksReachThePaper) {
  // a black square in the picture folder, printed in the lower right quarter
  std::vector<unsigned char> black(64 * 64 * 4, 0);
  // Sets each pixel's fourth byte, the alpha, to opaque; the colour bytes stay 0, which is black
  // in any channel order.
  for (std::size_t i = 3; i < black.size(); i += 4) black[i] = 0xFF;
  ASSERT_TRUE(WriteArgbAsJpeg(black.data(), 64, 64, 64 * 4, dir_ + "/pics/square.jpg"));
  std::string tmpl =
      TemplateJson({SpriteJson("StaticPicture", ",\"desc\":\"square.jpg\"", 0.6, 0.6, 0.3, 0.3),
                    SpriteJson("WaterRemark", "", 0.05, 0.05, 0.9, 0.3)});
  CListPrint doc;
  ASSERT_TRUE(doc.LoadPage(Json(tmpl)));
  doc.AddWaybillPages(Map({{"WATERREMARK", json::value("加急")}}), W(tmpl), {});
  win::DEVMODEW paper = Paper(win::DMPAPER_USER, 1000, 1500);
  win::HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterByName(&h, L"Label"));
  int job = doc.PrintDocument(L"面单", h, &paper, 0, 0);
  ClosePrinterHandle(&h);
  ASSERT_GT(job, 0);
  Raster r = FirstPage(Pdf(job), 50, dir_);
  ASSERT_GT(r.width, 0);
  // The picture's box starts at 60 % both ways, so 62 % lies just inside its upper left corner.
  EXPECT_TRUE(r.Dark(r.width * 62 / 100, r.height * 62 / 100)) << "the folder's picture";
  EXPECT_TRUE(r.AnyDark(0, 0, r.width, r.height * 35 / 100)) << "the watermark's text";
  // The region left of 55 % and below 40 % touches neither box: the watermark's ends at 35 % of
  // the height, and the picture's begins at 60 % of the width.
  EXPECT_FALSE(r.AnyDark(0, r.height * 40 / 100, r.width * 55 / 100, r.height)) << "nothing else";
}

TEST_F(ListPrintTest, AGoodsTableLongerThanItsBoxAddsNoSheet) {
  // all 60 lines on one overflow panel: what its box cuts off is not printed anywhere
  std::string addinfo =
      "{\"goods_fields\":1,\"sprites\":[" + SpriteJson("GoodsInfo", "", 0.05, 0.1, 0.9, 0.3) + "]}";
  std::string tmpl = TemplateJson({SpriteJson("TradeNO")}, addinfo);
  win::DEVMODEW paper = Paper(win::DMPAPER_USER, 1000, 1500);
  // Both ways of printing must give the same four sheets: A1, its goods, A2, its goods. The loop
  // ends with the switch turned on, and TearDown turns it off again.
  for (bool onePerPanel : {false, true}) {
    SCOPED_TRACE(onePerPanel);
    SetWaybillOnePagePerPanel(onePerPanel);
    CListPrint doc;
    ASSERT_TRUE(doc.LoadPage(Json(tmpl)));
    doc.AddWaybillPages(Map({{"TRADENO", json::value("A1")}}), W(tmpl), GoodsLines(60));
    doc.AddWaybillPages(Map({{"TRADENO", json::value("A2")}}), W(tmpl), GoodsLines(2));
    win::HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterByName(&h, L"PDF"));
    int job = doc.PrintDocument(L"面单", h, &paper, 0, 0);
    ClosePrinterHandle(&h);
    ASSERT_GT(job, 0);
    ASSERT_EQ(PdfPages(Pdf(job)), 4);
    EXPECT_NE(PdfText(Pdf(job), 1).find("A1"), std::string::npos);
    EXPECT_NE(PdfText(Pdf(job), 2).find("G01"), std::string::npos);
    // G60 is the last of 60 lines and lies far below a box of 30 % of the height. It must be
    // missing here, while the page count shows that it did not move to a sheet of its own.
    EXPECT_EQ(PdfText(Pdf(job), 2).find("G60"), std::string::npos);
    EXPECT_NE(PdfText(Pdf(job), 3).find("A2"), std::string::npos);
    EXPECT_NE(PdfText(Pdf(job), 4).find("G02"), std::string::npos);
  }
}

TEST_F(ListPrintTest, StartPrintJobTakesThePaperAndTheOffsets) {
  struct Case {
    const char* name;
    win::DEVMODEW paper;
    int left, top;
    // At 300 dots per inch 1.5 mm is 17.7 dots, rounded to 18, and -2 mm is -23.6, rounded to -24.
    // The view width fits the rounded dots taken at 96 per inch with the fraction dropped:
    // 1181*96/300 = 377.92 gives 377, and 1772*96/300 = 567.04 gives 567.
    int pageWidth, pageHeight, x, y, viewWidth;
  } cases[] = {
      // 300 dpi: 100 mm are 1181 dots and 377 screen pixels
      {"label", Paper(win::DMPAPER_USER, 1000, 1500), 0, 0, 1181, 1772, 0, 0, 377},
      {"offsets", Paper(win::DMPAPER_USER, 1000, 1500), 150, -200, 1181, 1772, 18, -24, 377},
      {"landscape", Paper(win::DMPAPER_USER, 1000, 1500, win::DMORIENT_LANDSCAPE), 0, 0, 1772, 1181, 0, 0,
       567},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    win::HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterByName(&h, L"Label"));
    win::HDC dc = CreatePrinterDc(&h, &c.paper);
    ASSERT_TRUE(dc);
    PrintJobRecord r;
    EXPECT_GT(StartPrintJob(h, r, dc, L"面单", &c.paper, c.left, c.top), 0);
    EXPECT_EQ(r.printerDc, dc);
    EXPECT_EQ(r.pageWidth, c.pageWidth);
    EXPECT_EQ(r.pageHeight, c.pageHeight);
    EXPECT_EQ(r.left, c.x);
    EXPECT_EQ(r.top, c.y);
    // The offsets move the whole page rectangle without resizing it: with 18 and -24 it runs from
    // 18 to 1199 across and from -24 to 1748 down.
    EXPECT_EQ(r.right, c.x + c.pageWidth);
    EXPECT_EQ(r.bottom, c.y + c.pageHeight);
    EXPECT_EQ(r.extraLeft + r.extraTop + r.extraRight + r.extraBottom, 0);
    EXPECT_EQ(r.layoutWidth, c.viewWidth);
    // The started job is dropped rather than ended, as no page is printed in it. The device
    // context goes before the printer handle it was created from.
    win::AbortDoc(dc);
    win::DeleteDC(dc);
    ClosePrinterHandle(&h);
  }
}

TEST_F(ListPrintTest, BatchDocumentAndPageByPageGiveTheSamePages) {
  std::string addinfo =
      "{\"goods_fields\":513,\"borderpos\":1,\"GBeginNum\":3,\"Gtrmaxcount\":2,\"sprites\":[" +
      SpriteJson("TradeNO", "", 0.05, 0.05, 0.9, 0.1) + "," +
      SpriteJson("GoodsInfo", "", 0.05, 0.2, 0.9, 0.7) + "]}";
  std::string tmpl =
      TemplateJson({SpriteJson("TradeNO", "", 0.05, 0.05, 0.9, 0.1),
                    SpriteJson("PostID", ",\"barcode\":1,\"encoding\":20", 0.05, 0.3, 0.9, 0.2),
                    SpriteJson("ReceiverName", "", 0.05, 0.6, 0.9, 0.1)},
                   addinfo);
  struct Order {
    json::value record;
    std::vector<json::value> goods;
  };
  std::vector<Order> orders = {
      {Map({{"TRADENO", json::value("JY0001")},
            {"POSTID", json::value("SF1001")},
            {"RECEIVERNAME", json::value("Li")}}),
       GoodsLines(6)},
      // its overflow panel starts beyond its two lines: dropped, and no blank sheet for it
      {Map({{"TRADENO", json::value("JY0002")},
            {"POSTID", json::value("SF1002")},
            {"RECEIVERNAME", json::value("Wang")}}),
       GoodsLines(2)},
  };
  win::DEVMODEW paper = Paper(win::DMPAPER_USER, 1000, 1500);

  CListPrint batch;
  ASSERT_TRUE(batch.LoadPage(Json(tmpl)));
  // The batch document collects the panels of all orders before anything is printed, whereas the
  // second document below takes one order at a time.
  for (const auto& o : orders) batch.AddWaybillPages(o.record, W(tmpl), o.goods);
  win::HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterByName(&h, L"PDF"));
  int batchJob = batch.PrintDocument(L"面单", h, &paper, 0, 0);
  ASSERT_GT(batchJob, 0);

  CListPrint single;
  ASSERT_TRUE(single.LoadPage(Json(tmpl)));
  win::HDC dc = CreatePrinterDc(&h, &paper);
  ASSERT_TRUE(dc);
  PrintJobRecord record;
  // One job is started for all orders. The record it fills is passed to every PrintWaybillPages
  // call, and only after the last of them is the job ended.
  int pageJob = StartPrintJob(h, record, dc, L"面单", &paper, 0, 0);
  ASSERT_GT(pageJob, 0);
  EXPECT_EQ(record.printer, h);
  int printed = 0;
  for (const auto& o : orders) printed += single.PrintWaybillPages(o.record, dc, record, W(tmpl), o.goods);
  EXPECT_GT(win::EndDoc(dc), 0);
  win::DeleteDC(dc);
  ClosePrinterHandle(&h);
  EXPECT_TRUE(Panels(single).empty()) << "each panel leaves once printed";

  // JY0001, its lines 3-4 and 5-6, JY0002
  EXPECT_EQ(printed, 4);
  ASSERT_EQ(PdfPages(Pdf(batchJob)), 4);
  ASSERT_EQ(PdfPages(Pdf(pageJob)), 4);
  const char* expect[] = {"JY0001", "G03", "G05", "JY0002"};
  for (int p = 1; p <= 4; ++p) {
    SCOPED_TRACE("page " + std::to_string(p));
    std::string text = PdfText(Pdf(batchJob), p);
    EXPECT_NE(text.find(expect[p - 1]), std::string::npos) << text;
    // Page by page the text must agree exactly, so both ways have to place the same fields in the
    // same order.
    EXPECT_EQ(text, PdfText(Pdf(pageJob), p));
    // Compares only the amount of pixels, that is the page's size; the pixels themselves are
    // compared for the first page below.
    EXPECT_EQ(FirstPage(Pdf(batchJob), 30, dir_).px.size(), FirstPage(Pdf(pageJob), 30, dir_).px.size());
  }
  // the barcode was drawn: dark modules inside its box on both first pages
  Raster a = FirstPage(Pdf(batchJob), 50, dir_), b = FirstPage(Pdf(pageJob), 50, dir_);
  // Guards the comparisons after it: two pages that both failed to render would be equally empty
  // and pass as the same.
  ASSERT_GT(a.width, 0);
  // The barcode's box covers 30 to 50 % of the height, and no other sprite of the waybill reaches
  // into that band.
  EXPECT_TRUE(a.AnyDark(0, a.height * 30 / 100, a.width, a.height * 50 / 100));
  EXPECT_EQ(a.px, b.px);
}

}  // namespace
