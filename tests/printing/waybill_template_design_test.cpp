// The waybill designer's page-free rules: fixed barcode values, the edge and paper
// checks, the log text, and what a ".wlt" file may bring in or take out.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/textconv.h"
#include "services/waybill_template/waybill_template_design.h"

namespace waybill_template_design_test {

// The JSON in these tests is written as narrow literals; this reads their bytes as UTF-8 to get
// the wide text that the template functions take and return.
std::wstring W(const std::string& s) { return qv::Utf8ToWide(s); }

// Each sprite gets a field name and the barcode flag and nothing else, so the three numbers come
// from ApplyFixedBarcodeValues, which changes the sprite in place. The names overlap (PostID,
// PostIDCode, PostIDCodeSF), yet their values differ, so a match on the beginning of a name would
// give wrong results. PostID is the row that must stay at 0 throughout.
TEST(WaybillDesignRulesTest, FixedBarcodeValuesSurviveAZeroChoice) {
  struct Case {
    const wchar_t* field;
    int encoding, range, notext;
  } cases[] = {
      {L"QRCode", 58, 0, 0},      {L"packageadr", 58, 0, 0},   {L"TradeNOCode", 8, 0, 0},
      {L"PostIDCodeSF", 20, 0, 0}, {L"PostIDCodeZT", 0, 270, 0}, {L"PostIDCode", 0, 0, 1},
      {L"PostIDNOTEXT", 0, 0, 1},  {L"PackageBarcode", 8, 0, 1}, {L"PostID", 0, 0, 0},
  };
  for (const Case& c : cases) {
    WaybillSprite s;
    s.field = c.field;
    s.barcode = true;
    ApplyFixedBarcodeValues(s);
    EXPECT_EQ(s.encoding, c.encoding) << c.field;
    EXPECT_EQ(s.range, c.range) << c.field;
    EXPECT_EQ(s.notext, c.notext) << c.field;
  }
  // An encoding of 0 is left out of the preview text, and an empty scale is written as 0.5. The
  // second call shows both members present, with encoding ahead of scale.
  EXPECT_EQ(WaybillBarcodePreview(0, L"", 0, 0), L"barcode:scale=0.5;notext=0;range=0;value=EXPRESS123456");
  EXPECT_EQ(WaybillBarcodePreview(58, L"1", 1, 90), L"barcode:encoding=58;scale=1;notext=1;range=90;value=EXPRESS123456");
}

// The third and fourth arguments are the right and bottom edges, not a width and height: a box at
// 10 with a width of 760 would end at 770 and fail the first check.
TEST(WaybillDesignRulesTest, EdgesAndPaperSize) {
  // a box touching the right or bottom edge is inside, one pixel more is not
  EXPECT_EQ(WaybillBoundsProblems(10, 10, 760, 460, 760, 460), L"");
  EXPECT_EQ(WaybillBoundsProblems(10, 10, 761, 460, 760, 460), L"【右侧超范围】");
  // Several problems are joined in one text in a fixed order: top, left, bottom, right.
  EXPECT_EQ(WaybillBoundsProblems(-1, -2, 761, 461, 760, 460), L"【上方超范围】【左侧超范围】【下方超范围】【右侧超范围】");
  // Paper sizes arrive as text but compare as numbers, fractions included. Exactly 30 by 50 is
  // still large enough, and an empty side counts as too small whatever the other one is.
  EXPECT_FALSE(WaybillPaperTooSmall(L"30", L"50"));
  EXPECT_TRUE(WaybillPaperTooSmall(L"29.9", L"50"));
  EXPECT_TRUE(WaybillPaperTooSmall(L"30", L"49.99"));
  EXPECT_TRUE(WaybillPaperTooSmall(L"", L"120"));
}

// A source is either a bare file name or an http or https address, with the scheme accepted in
// either case.
TEST(WaybillDesignRulesTest, PictureSources) {
  for (const wchar_t* ok : {L"logo.png", L"https://img.example.com/a.png", L"HTTP://img.example.com/b.jpg"})
    EXPECT_TRUE(IsWaybillPictureSource(ok)) << ok;
  // These fail for a path separator, a leading dot, a blank inside the address or another scheme.
  // A bare name with a folder in front, such as sub/a.png, is already too much.
  for (const wchar_t* bad : {L"", L"file:///etc/passwd", L"../secret.png", L"C:\\a.png", L"sub/a.png", L".hidden",
                             L"https://a b", L"javascript:alert(1)"})
    EXPECT_FALSE(IsWaybillPictureSource(bad)) << bad;
  // Plain letters would pass as a file name, so this refusal comes from the length alone.
  EXPECT_FALSE(IsWaybillPictureSource(std::wstring(101, L'a')));
}

// The log text is built from the written template, not from the struct, so this covers the
// writer's escaping and the reading back as well.
TEST(WaybillDesignRulesTest, LogTextKeepsQuotesAndNamesTheAddOnPage) {
  WaybillTemplate t;
  t.goodsFields = 3;
  t.gFieldsStr = L"GoodsName,SpecName";
  t.separateWord = L"'\"";
  WaybillAddInfo a;
  a.gtrMaxCount = 4;
  a.gBeginNum = 2;
  t.addInfo = a;
  // The double quote of separateWord is escaped inside the JSON and must appear decoded in the
  // log. After addinfo:true the add-on page repeats goods_fields and GFieldsStr with its own
  // values, here 0 and empty. The false argument brings temp:9 into the line; the import call
  // below passes true and its line has no temp part.
  EXPECT_EQ(WaybillTemplateLogEvents(L"保存物流单模板：", 7, false, 9, WriteWaybillTemplate(t)),
            L"保存物流单模板：logi:7;temp:9;goods_fields:3;GFieldsStr:GoodsName,SpecName;separate_word:'\";"
            L"spec_separate_word:;addinfo:true;goods_fields:0;GFieldsStr:;Gtrmaxcount:4;borderpos:0;GBeginNum:2;"
            L"GBeyondCnt:0;usetradegoodsremark:0;");
  // a static text naming the add-on page is no add-on page
  WaybillTemplate plain;
  WaybillSprite s;
  s.field = L"StaticText";
  s.desc = L"addinfo";
  plain.sprites.push_back(s);
  EXPECT_EQ(WaybillTemplateLogEvents(L"导入物流单模板：", 7, true, 9, WriteWaybillTemplate(plain)),
            L"导入物流单模板：logi:7;goods_fields:0;GFieldsStr:;separate_word:;spec_separate_word:;");
}

TEST(WaybillDesignRulesTest, ImportTakesOnlyWhatATemplateMayHold) {
  const std::string good = R"({"width":760,"height":460,"page_width":"230","page_height":"127","goods_fields":1,)"
                           R"("GFieldsStr":"GoodsName","sprites":[{"left":0.1,"top":0.2,"width":0.3,"height":0.05,)"
                           R"("field":"SndTo","desc":"收件人"}]})";
  // Files are refused whole for their size, for not being a map or for a number no double can
  // hold. Smaller faults cost just the member or sprite concerned: width 4294967296 is stored as
  // 0, an unknown member disappears, and a sprite with SQL in its field name is dropped while its
  // neighbour Adr stays.
  struct Case {
    const char* name;
    std::string bytes;
    const wchar_t* error;          // null: accepted
    const wchar_t* stored = nullptr;  // part the stored text holds
    const wchar_t* absent = nullptr;  // part it must not hold
  } cases[] = {
      {"empty", "", kWltSizeText},
      {"over the limit", std::string(102401, ' '), kWltSizeText},
      {"not a map", "[1,2,3]", kWltNotMapText},
      {"no value", "{\"width\":", kWltNotMapText},
      {"number beyond a double", R"({"sprites":[{"field":"SndTo","xoff":1e999}]})", kWltNotMapText},
      {"number beyond a double, deep", R"({"addinfo":{"x":[{"y":-2e308}]}})", kWltNotMapText},
      {"integer beyond 32 bits", R"({"width":4294967296,"sprites":[{"left":1e308}]})", nullptr, L"\"width\":0",
       L"null"},
      {"unknown member", R"({"width":10,"evil":"x; DROP TABLE t"})", nullptr, L"\"width\":10", L"evil"},
      {"member of another type", R"j({"width":"10; x","page_width":"1); y"})j", nullptr, L"\"width\":0",
       L"1); y"},
      {"scale that is no number", R"j({"sprites":[{"field":"PostID","barcode":1,"scale":"1;value=x"}]})j", nullptr,
       L"\"barcode\":1", L"value=x"},
      {"local picture", R"({"sprites":[{"field":"StaticPicture","desc":"file:///etc/passwd"}]})", nullptr,
       L"\"field\":\"StaticPicture\"", L"passwd"},
      {"web picture", R"({"sprites":[{"field":"StaticPicture","desc":"https://img.example.com/a.png"}]})", nullptr,
       L"https://img.example.com/a.png"},
      {"field name with SQL", R"j({"sprites":[{"field":"SndTo`,(select 1)","desc":"x"},{"field":"Adr"}]})j", nullptr,
       L"\"field\":\"Adr\"", L"select"},
      {"goods list with SQL", R"j({"GFieldsStr":"GoodsName,1);drop"})j", nullptr, L"\"GFieldsStr\":\"\"", L"drop"},
      {"add-on page", R"({"addinfo":{"Gtrmaxcount":2,"sprites":[{"field":"TopPackageCode","desc":"/tmp/x.png"}],)"
                      R"("x":1}})",
       nullptr, L"\"Gtrmaxcount\":2", L"/tmp/x.png"},
      {"GBK text", qv::WideToAnsi(W(good)), nullptr, L"\"desc\":\"收件人\""},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + good, nullptr, L"\"desc\":\"收件人\""},
  };
  for (const Case& c : cases) {
    std::wstring error;
    const auto text = ImportWaybillTemplateFile(c.bytes, &error);
    // A refused file yields no text, so the row ends after the exact message is compared; the
    // round trip below needs a stored text.
    if (c.error) {
      EXPECT_FALSE(text) << c.name;
      EXPECT_EQ(error, c.error) << c.name;
      continue;
    }
    // An ASSERT is needed because the optional is dereferenced from here on. It ends the whole
    // test, so later rows do not run after a failure.
    ASSERT_TRUE(text) << c.name << ": " << qv::WideToUtf8(error);
    if (c.stored) {
      EXPECT_NE(text->find(c.stored), std::wstring::npos) << c.name << ": " << qv::WideToUtf8(*text);
    }
    if (c.absent) {
      EXPECT_EQ(text->find(c.absent), std::wstring::npos) << c.name << ": " << qv::WideToUtf8(*text);
    }
    // what was stored, exported and imported again, stores the same text
    const auto bytes = ExportWaybillTemplateFile(*text);
    ASSERT_TRUE(bytes) << c.name;
    std::wstring again_error;
    // Both sides are optionals: a refused second import compares unequal instead of being
    // dereferenced. Equality means that cleaning an already cleaned template changes nothing more.
    EXPECT_EQ(ImportWaybillTemplateFile(*bytes, &again_error), text) << c.name;
  }
  // exactly at the limit: a map padded with blanks
  std::string padded = "{\"width\":5}";
  // The blanks follow the closing brace, where JSON permits them, so only the size is under test.
  // The table above has the other side of the limit, 102401 blanks.
  padded.resize(kWltMaxBytes, ' ');
  std::wstring error;
  EXPECT_TRUE(ImportWaybillTemplateFile(padded, &error)) << qv::WideToUtf8(error);
}

TEST(WaybillDesignRulesTest, ExportRefusesCharactersWithoutAGbkForm) {
  // A question mark typed by the user must survive. Code that took a question mark in the
  // converted bytes as the sign of a lost character would refuse this text.
  EXPECT_EQ(ExportWaybillTemplateFile(W(R"({"desc":"收件人 ?"})")), qv::WideToAnsi(W(R"({"desc":"收件人 ?"})")));
  // The emoji has no GBK form, so the export gives nothing instead of bytes with a substitute in
  // them.
  EXPECT_FALSE(ExportWaybillTemplateFile(W(R"({"desc":"易碎 😀"})")));
}

}  // namespace waybill_template_design_test
