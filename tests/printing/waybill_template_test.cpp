// The waybill template's reader and writer, goods-field choice and the .wlt byte form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/textconv.h"
#include "services/waybill_template/waybill_template.h"

namespace waybill_template_test {

// Used where a text is easier to write as a raw narrow literal; its bytes are read as UTF-8.
std::wstring W(const std::string& s) {
  return qv::Utf8ToWide(s);
}

// The four fractions are powers of two, which a double holds exactly, so writing and reading
// cannot introduce rounding. The other members keep their defaults, which the checks on optional
// members depend on.
WaybillSprite Sprite(const wchar_t* field) {
  WaybillSprite s;
  s.left = 0.25;
  s.top = 0.5;
  s.width = 0.125;
  s.height = 0.0625;
  s.field = field;
  return s;
}

TEST(WaybillTemplateTest, WritesMembersInOrderWithAddInfoLast) {
  WaybillTemplate t;
  t.width = 800;
  t.height = 450;
  t.pageWidth = L"230";
  t.pageHeight = L"127";
  t.goodsFields = 5;
  t.sprites.push_back(Sprite(L"SndTo"));
  // This sprite sets encoding, notext, bold and size but leaves scale, range and italic alone, so
  // that one sprite shows both the written and the omitted optional members.
  WaybillSprite code = Sprite(L"PostIDCode");
  code.barcode = true;
  code.encoding = 20;
  code.notext = 1;
  code.bold = true;
  code.size = L"12pt";
  t.sprites.push_back(code);
  WaybillAddInfo add;
  add.gtrMaxCount = 3;
  add.sprites.push_back(Sprite(L"GoodsInfo"));
  // The add-on is copied into the template here, so it has to be complete by this point.
  t.addInfo = add;

  const std::wstring text = WriteWaybillTemplate(t);
  // member names quoted and unspaced, addinfo after every template member, sprites
  // closing the add-on map
  const char* order[] = {"\"width\":", "\"height\":", "\"page_width\":", "\"page_height\":",
                         "\"goods_fields\":", "\"GFieldsStr\":", "\"sprites\":", "\"separate_word\":",
                         "\"spec_separate_word\":", "\"usetradegoodsremark\":", "\"addinfo\":"};
  // Each search starts at the previous hit, so a member written too early is not found and the
  // ASSERT names it. After the loop the position is that of addinfo, which the next check cuts
  // from.
  std::size_t at = 0;
  for (const char* name : order) {
    std::size_t found = text.find(W(name), at);
    ASSERT_NE(found, std::wstring::npos) << name << " in " << qv::WideToUtf8(text);
    at = found;
  }
  const std::wstring addPart = text.substr(at);
  EXPECT_LT(addPart.find(L"\"Gtrmaxcount\":3"), addPart.find(L"\"sprites\":"));
  // The three closing characters end the add-on's sprite list, the add-on map and the template, in
  // that order. A member written after the sprites or after addinfo would break this.
  EXPECT_EQ(text.substr(text.size() - 3), L"]}}");

  // optional sprite members only when set
  EXPECT_NE(text.find(L"\"encoding\":20"), std::wstring::npos);
  EXPECT_EQ(text.find(L"\"scale\""), std::wstring::npos);
  EXPECT_EQ(text.find(L"\"range\""), std::wstring::npos);
  EXPECT_EQ(text.find(L"\"italic\""), std::wstring::npos);
  EXPECT_NE(text.find(L"\"bold\":true"), std::wstring::npos);

  auto back = ReadWaybillTemplate(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 800);
  EXPECT_EQ(back->pageHeight, L"127");
  ASSERT_EQ(back->sprites.size(), 2u);
  EXPECT_DOUBLE_EQ(back->sprites[0].left, 0.25);
  EXPECT_TRUE(back->sprites[1].barcode);
  EXPECT_EQ(back->sprites[1].size, L"12pt");
  ASSERT_TRUE(back->addInfo);
  EXPECT_EQ(back->addInfo->gtrMaxCount, 3);
  // Writing the parsed template again has to give the identical text, which also covers the
  // written members that are not compared one by one above.
  EXPECT_EQ(WriteWaybillTemplate(*back), text);

  // A template without an add-on page leaves the member out altogether; it is not written as null
  // or as an empty map.
  t.addInfo.reset();
  EXPECT_EQ(WriteWaybillTemplate(t).find(L"addinfo"), std::wstring::npos);
}

// A wrong type costs only the member that has it. The text 800 and the fraction 450.5 both read as
// 0 where a whole number is wanted, and in the sprite left falls to 0 while top keeps 0.2.
TEST(WaybillTemplateTest, MistypedMembersReadAsDefaults) {
  auto t = ReadWaybillTemplate(
      W(R"({"width":"800","height":450.5,"goods_fields":true,"sprites":[{"left":"0.1","top":0.2,)"
        R"("field":7,"bold":false,"size":12,"scale":1.5}],"addinfo":[1,2]})"));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width, 0);
  EXPECT_EQ(t->height, 0);
  EXPECT_EQ(t->goodsFields, 1) << "a boolean reads as 0 or 1";
  ASSERT_EQ(t->sprites.size(), 1u);
  const WaybillSprite& s = t->sprites[0];
  EXPECT_EQ(s.left, 0);
  EXPECT_DOUBLE_EQ(s.top, 0.2);
  EXPECT_EQ(s.field, L"");
  EXPECT_FALSE(s.bold);
  EXPECT_EQ(s.size, L"") << "no text: 10.5 points";
  EXPECT_FALSE(t->addInfo) << "an add-on that is no map is none";
  // With no member at all, scale reads as the text 0.0 and not as an empty text.
  EXPECT_EQ(ReadWaybillSprite(json::value::make_map()).scale, L"0.0");

  // Besides broken JSON, well-formed JSON that is not a map, such as a list or a bare string, is
  // no template either.
  for (const char* bad : {"", "[1]", "{\"width\":", "\"text\"", "addinfo"})
    EXPECT_FALSE(ReadWaybillTemplate(W(bad))) << bad;
}

TEST(WaybillTemplateTest, AddInfoIsTheMemberNotTheFirstWord) {
  // texts that carry the words before the real member must not move the split
  const std::wstring tricky = W(
      R"({"width":100,"height":50,"sprites":[{"field":"StaticText","desc":"addinfo GoodsInfo"}],)"
      R"("addinfo":{"goods_fields":3,"Gtrmaxcount":2,"sprites":[{"field":"GoodsInfo"}]}})");
  json::value add = WaybillAddInfoValue(tricky);
  // A map is the sign that an add-on exists; the reader below is given the value only after that
  // is certain.
  ASSERT_TRUE(add.is_map());
  WaybillAddInfo a = ReadWaybillAddInfo(add);
  EXPECT_EQ(a.gtrMaxCount, 2);
  ASSERT_EQ(a.sprites.size(), 1u);
  EXPECT_EQ(a.sprites[0].field, L"GoodsInfo");

  // The word appears inside a sprite's text and nowhere as a member, so there is no add-on.
  EXPECT_FALSE(WaybillAddInfoValue(
                   W(R"({"width":100,"sprites":[{"field":"StaticText","desc":"addinfo: 见背面"}]})"))
                   .is_map());
  // Text that breaks off also gives a value that is no map, so callers have one check for both
  // cases.
  EXPECT_FALSE(WaybillAddInfoValue(L"{\"addinfo\":").is_map());
}

// Mask bits select positions in the given list, or in the built-in order when the list is empty.
// Mask 5 is bits 0 and 2, so SpecName,GoodsName,PlatGoodsName gives SpecName and PlatGoodsName.
// Mask 0x203 is bits 0, 1 and 9 of the built-in order, and bit 11 finds nothing there. With the
// remark flag, Remark takes the place of PlatSpecName in the row with mask 3.
TEST(WaybillTemplateTest, GoodsFieldChoice) {
  struct Case {
    unsigned mask;
    const wchar_t* list;
    bool remark;
    std::vector<std::wstring> want;
  } cases[] = {
      {5, L"", false, {L"GoodsName", L"SpecName"}},
      {5, L"SpecName,GoodsName,PlatGoodsName", false, {L"SpecName", L"PlatGoodsName"}},
      {0x203, L"", false, {L"GoodsName", L"GoodsName2", L"SellCount"}},
      {0x10, L"", true, {L"Remark"}},
      {3, L"SellCount,PlatSpecName", true, {L"SellCount", L"Remark"}},
      {5, L"GoodsName,SpecName,SellCount", false, {L"GoodsName", L"SellCount"}},
      {1u << 11, L"", false, {}},
      {0, L"GoodsName", false, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChooseGoodsFields(c.mask, c.list, c.remark), c.want) << c.mask << " " << qv::WideToUtf8(c.list);

  // An empty text splits into one empty entry, not into none. Blanks are kept, and a trailing
  // comma adds an empty entry.
  EXPECT_EQ(SplitCommaList(L""), std::vector<std::wstring>{L""});
  EXPECT_EQ(SplitCommaList(L"a, b,"), (std::vector<std::wstring>{L"a", L" b", L""}));
  // The caption is found without regard to case; a name with no caption, such as Weight, gives an
  // empty text.
  EXPECT_EQ(GoodsColumnCaption(L"sellcount"), L"货品数量");
  EXPECT_EQ(GoodsColumnCaption(L"Remark"), L"备注");
  EXPECT_EQ(GoodsColumnCaption(L"Weight"), L"");
}

TEST(WaybillTemplateTest, WltFiles) {
  const std::wstring text = W(R"({"width":100,"height":50,"sprites":[{"field":"StaticText","desc":"收件人"}]})");
  std::string bytes = WaybillTemplateToWlt(text);
  // The three characters take two GBK bytes each; the same text in UTF-8 would be nine bytes.
  EXPECT_NE(bytes.find("\xca\xd5\xbc\xfe\xc8\xcb"), std::string::npos) << "stored in GBK";
  // A terminator carried over from the conversion would end up in the file.
  EXPECT_EQ(bytes.find('\0'), std::string::npos);
  std::wstring back, error;
  ASSERT_TRUE(WaybillTemplateFromWlt(bytes, &back, &error));
  EXPECT_EQ(back, text);

  // sizes: 1..102400 bytes; the text is stored as read, blanks included
  std::string big = "{\"desc\":\"" + std::string(kWltMaxBytes - 11, 'a') + "\"}";
  // The text around the padding takes 11 bytes, 9 before and 2 after, which is what was subtracted
  // above.
  ASSERT_EQ(big.size(), kWltMaxBytes - 0);
  EXPECT_TRUE(WaybillTemplateFromWlt(big, &back, &error));
  // One byte beyond the limit is refused even though it is a blank that JSON would ignore.
  EXPECT_FALSE(WaybillTemplateFromWlt(big + " ", &back, &error));
  EXPECT_FALSE(WaybillTemplateFromWlt("", &back, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WaybillTemplateFromWlt("{\"width\":", &back, &error));
  // At this level the bytes need only be valid JSON within the size limit. That the text must be a
  // map is asked by ReadWaybillTemplate and ImportWaybillTemplateFile.
  EXPECT_TRUE(WaybillTemplateFromWlt("1", &back, &error));
}

}  // namespace waybill_template_test
