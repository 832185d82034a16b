// The label template layout as stored: what the designer writes comes back equal,
// reloading places elements by the canvas size of the save, and stored text that is
// partial or foreign still reads.
#include <gtest/gtest.h>

#include <string>

#include "services/bill_template/barcode_label.h"

namespace {

BarcodeLabelTemplate ThreeLabelSprites() {
  BarcodeLabelTemplate t;
  t.width = 227;
  t.height = 151;
  t.page_width = L"62.5";
  t.page_height = L"40";
  BarcodeLabelSprite name;
  name.field = L"GoodsName";
  name.left = 0.125;
  name.top = 0.0625;
  name.width = 0.5;
  name.height = 0.25;
  name.xoff = 0.03125;
  name.yoff = 0.046875;
  name.desc = L"货品名称";
  name.size = L"12pt";
  name.bold = true;
  name.italic = true;
  BarcodeLabelSprite fixed;
  fixed.field = L"StaticText";
  fixed.left = 0.75;
  fixed.top = 0.5;
  fixed.width = 0.2;
  fixed.height = 0.125;
  fixed.desc = L"合格证 \"A\"";
  fixed.indent = 0.015625;
  fixed.indenty = 0.03125;
  fixed.underline = true;
  fixed.single_line = true;
  fixed.text_align = L"right";
  BarcodeLabelSprite bars;
  bars.barcode = true;
  bars.field = L"Barcode";
  bars.left = 0.0625;
  bars.top = 0.625;
  bars.line_height = 10;
  t.sprites = {name, fixed, bars};
  return t;
}

TEST(BarcodeLabel, WrittenTemplateReadsBackEqual) {
  const BarcodeLabelTemplate t = ThreeLabelSprites();
  const std::string text = WriteBarcodeLabel(t);
  EXPECT_EQ(ReadBarcodeLabel(text), t) << text;
  // A barcode element stores only its five keys; a text element no flag it lacks.
  EXPECT_NE(text.find("\"barcode\":1,\"line_height\":10}"), std::string::npos) << text;
  EXPECT_EQ(text.find("\"underline\":false"), std::string::npos) << text;
  EXPECT_EQ(text.find("\"size\":\"\""), std::string::npos) << text;
  EXPECT_EQ(text.rfind("{\"width\":227,\"height\":151,\"page_width\":\"62.5\",\"page_height\":\"40\",", 0), 0u) << text;
}

TEST(BarcodeLabel, ReloadPlacesElementsByTheSavedCanvas) {
  const BarcodeLabelTemplate saved = ReadBarcodeLabel(WriteBarcodeLabel(ThreeLabelSprites()));
  // Millimetres of an element: its pixels over the saved canvas, times the page size.
  const double pageW = 62.5, pageH = 40;
  for (const BarcodeLabelSprite& s : saved.sprites) {
    const LabelSpriteBox b = PlaceLabelSprite(s, saved.width, saved.height);
    EXPECT_NEAR(b.x * pageW / saved.width, s.left * pageW, pageW / saved.width);
    EXPECT_NEAR(b.y * pageH / saved.height, s.top * pageH, pageH / saved.height);
  }
  const LabelSpriteBox name = PlaceLabelSprite(saved.sprites[0], saved.width, saved.height);
  EXPECT_EQ(name.x, 28);            // 0.125 x 227
  EXPECT_EQ(name.w, 113 - 7);       // border box less twice the right border and padding
  EXPECT_EQ(name.h, 37 - 7);
  const LabelSpriteBox fixed = PlaceLabelSprite(saved.sprites[1], saved.width, saved.height);
  EXPECT_EQ(fixed.ix, 3);
  EXPECT_EQ(fixed.iy, 4);
}

TEST(BarcodeLabel, PartialAndForeignTextReads) {
  struct Case {
    const char* what;
    std::string text;
    std::wstring pageWidth, pageHeight;
    std::size_t sprites;
  } cases[] = {
      {"new template", "", L"60", L"40", 0},
      {"not JSON", "{oops", L"60", L"40", 0},
      {"zero sizes", R"({"page_width":"0","page_height":"0"})", L"60", L"40", 0},
      {"sizes as numbers", R"({"page_width":70,"page_height":50.5,"sprites":[]})", L"70", L"50.5", 0},
      {"unknown keys and a stray item", R"({"zoom":2,"sprites":[3,{"left":0.5,"colour":"red"}]})", L"60", L"40", 1},
      {"sizes no label has", R"({"page_width":"61e57","page_height":1e400})", L"60", L"40", 0},
      {"sizes beyond a kilometre", R"({"page_width":"1000000","page_height":"999999.5"})", L"60", L"999999.5", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BarcodeLabelTemplate t = ReadBarcodeLabel(c.text);
    EXPECT_EQ(t.page_width, c.pageWidth);
    EXPECT_EQ(t.page_height, c.pageHeight);
    EXPECT_EQ(t.sprites.size(), c.sprites);
  }
  // Missing numbers read as 0, missing texts as empty; alignment only counts on one line.
  const BarcodeLabelTemplate t = ReadBarcodeLabel(R"({"sprites":[{"left":0.5,"text_align":"center"}]})");
  ASSERT_EQ(t.sprites.size(), 1u);
  EXPECT_EQ(t.sprites[0].left, 0.5);
  EXPECT_EQ(t.sprites[0].width, 0);
  EXPECT_TRUE(t.sprites[0].desc.empty());
  EXPECT_TRUE(t.sprites[0].text_align.empty());
  // An empty layout is a layout like any other.
  BarcodeLabelTemplate empty;
  empty.width = 227;
  empty.height = 151;
  EXPECT_EQ(WriteBarcodeLabel(empty),
            R"({"width":227,"height":151,"page_width":"60","page_height":"40","sprites":[]})");
}

// Numbers the layout cannot hold read as missing, so a save of what was read reads
// back the same; places beyond the int range are no places.
TEST(BarcodeLabel, NumbersOutOfRangeReadAsMissing) {
  const BarcodeLabelTemplate t = ReadBarcodeLabel(
      R"({"width":7E77,"height":4294967296,"sprites":[{"left":1e400,"top":-1e999,"width":0.5,"xoff":1e309},)"
      R"({"barcode":1,"line_height":2147483648,"top":0.5}]})");
  EXPECT_EQ(t.width, 0);
  EXPECT_EQ(t.height, 0);
  ASSERT_EQ(t.sprites.size(), 2u);
  EXPECT_EQ(t.sprites[0].left, 0);
  EXPECT_EQ(t.sprites[0].top, 0);
  EXPECT_EQ(t.sprites[0].width, 0.5);
  EXPECT_EQ(t.sprites[0].xoff, 0);
  EXPECT_EQ(t.sprites[1].line_height, 0);
  const std::string stored = WriteBarcodeLabel(t);
  EXPECT_EQ(stored.find("null"), std::string::npos) << stored;
  EXPECT_EQ(ReadBarcodeLabel(stored), t) << stored;
  EXPECT_EQ(ReadBarcodeLabel(R"({"width":-2147483648.9})").width, -2147483647 - 1);

  struct Case {
    const char* what;
    BarcodeLabelSprite s;
    int W, H;
    LabelSpriteBox want;
  };
  BarcodeLabelSprite far;
  far.top = 1e30;
  far.left = -3;
  far.width = 1e9;
  far.xoff = -1e9;
  far.indent = 0.5;
  BarcodeLabelSprite wide;  // both products fit, their difference does not
  wide.width = 1;
  wide.xoff = -1;
  wide.height = 0.5;
  const Case cases[] = {
      {"beyond the range", far, 1000, 1000, {-3000, 0, 0, 0, 500, 0}},
      {"difference beyond the range", wide, 2000000000, 100, {0, 0, 0, 50, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LabelSpriteBox b = PlaceLabelSprite(c.s, c.W, c.H);
    EXPECT_EQ(b.x, c.want.x);
    EXPECT_EQ(b.y, c.want.y);
    EXPECT_EQ(b.w, c.want.w);
    EXPECT_EQ(b.h, c.want.h);
    EXPECT_EQ(b.ix, c.want.ix);
    EXPECT_EQ(b.iy, c.want.iy);
  }
}

}  // namespace
