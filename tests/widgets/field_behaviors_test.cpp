// Barcode pictures, decimal checks, moving between row edits, date-time pairs and the
// picture preview, on pages with the shared sheet, driven by simulated input.
#include <gtest/gtest.h>

#include <memory>

#include "app/loaders/res_loader.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/htmlayout/value.h"
#include "platform/win/headless.h"
#include "support/master_sheets.h"
#include "support/test_paths.h"
#include "widgets/behaviors/field_behaviors.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Keys that reach the window: nobody on the page kept them.
struct KeySink : htmlayout::event_handler {
  KeySink() : event_handler(htmlayout::HANDLE_KEY) {}
  std::vector<unsigned> keysDown;
  bool handle_key(element, htmlayout::KEY_PARAMS& p) override {
    if (p.cmd == htmlayout::KEY_DOWN) keysDown.push_back(p.key_code);
    return false;
  }
};

class FieldPageTest : public ::testing::Test {
 protected:
  ProgramMasterSheets sheets_;  // the program's shared rules, before any page loads
  void Load(const std::string& body) {
    doc_ = std::make_unique<htmlayout::Document>();
    doc_->AttachWindowEventHandler(&sink_);
    doc_->LoadHtml("<html><body>" + body + "</body></html>", L"app:/test/page.html");
    doc_->AppendStyleSheet(ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/common.css"));
    doc_->UpdateBehaviors();
  }
  void TearDown() override {
    if (doc_) doc_->DetachWindowEventHandler(&sink_);
    doc_.reset();
  }
  element E(const wchar_t* sel) const { return doc_->root().find_first(sel); }
  std::wstring Attr(const wchar_t* sel, const wchar_t* name) const { return E(sel).get_attribute(name, L"<none>"); }

  std::unique_ptr<htmlayout::Document> doc_;
  KeySink sink_;
};

// ---- barcode ----

TEST_F(FieldPageTest, BarcodeAddressFollowsAttributesAndValue) {
  Load(R"(<img id="plain" class="barcode" value="123456">
<img id="full" class="barcode" notext="1" value="A1" scale="2" height="40" encoding="20" smalltext="1">
<img id="some" class="barcode" height="40" value="123456">
<img id="none" class="barcode">)");
  EXPECT_EQ(Attr(L"#plain", L"src"), L"barcode:value=123456");
  EXPECT_EQ(Attr(L"#full", L"src"), L"barcode:scale=2;height=40;notext=1;encoding=20;smalltext=1;value=A1");
  EXPECT_EQ(Attr(L"#some", L"src"), L"barcode:height=40;value=123456");
  EXPECT_EQ(Attr(L"#none", L"src"), L"<none>");

  E(L"#plain").set_value(json::value(789));
  EXPECT_EQ(Attr(L"#plain", L"src"), L"barcode:value=789");
  EXPECT_EQ(E(L"#plain").get_value().to_string(), L"789");
  // each element keeps its own value
  EXPECT_EQ(E(L"#some").get_value().to_string(), L"123456");
}

TEST_F(FieldPageTest, BarcodeValueWithPercentSemicolonAndEqualsDrawsThatText) {
  const std::wstring text = L"50%25;a=b%";
  Load(R"(<img id="b" class="barcode" value="x">)");
  E(L"#b").set_value(json::value(text));
  std::wstring src = Attr(L"#b", L"src");
  EXPECT_EQ(src, L"barcode:value=50%2525;a=b%25");

  CBarcodeResLoader loader;
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  ASSERT_TRUE(loader.Load(src, &bytes, &size));
  std::string viaPage(reinterpret_cast<const char*>(bytes), size);
  std::string direct, unescaped;
  ASSERT_TRUE(MakeBarcodePng("value=" + qv::WideToUtf8(text), &direct));
  ASSERT_TRUE(MakeBarcodePng("value=50%;a=b%", &unescaped));
  EXPECT_EQ(viaPage, direct);
  EXPECT_NE(viaPage, unescaped);  // the picture really depends on the escaping
}

// ---- decimal-check ----

TEST(DecimalText, DecimalsAreCountedAndBadTextsRefused) {
  struct Case {
    const wchar_t* text;
    bool validFour, validAny;
  } cases[] = {
      {L"1.23456", false, true}, {L"1.2345", true, true}, {L"1.23450", true, true},
      {L"1.234500", false, true}, {L"1..2", false, false}, {L"+3", true, true},
      {L"-0.5", true, true},     {L"12a", false, false},  {L"-1.-2", false, false},
      {L"0.00000", true, true}, {L"10", true, true},     {L"1,5", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(htmlayout::DecimalTextValid(c.text, 4), c.validFour) << qv::WideToUtf8(c.text);
    EXPECT_EQ(htmlayout::DecimalTextValid(c.text, -1), c.validAny) << qv::WideToUtf8(c.text);
  }
  EXPECT_FALSE(htmlayout::DecimalTextValid(L"1.5", 0));
  EXPECT_TRUE(htmlayout::DecimalTextValid(L"1.0", 0));
}

TEST_F(FieldPageTest, DecimalFieldIsMarkedWhenTheFocusLeaves) {
  Load(R"(<input id="four" filter="0~9."><input id="free" filter=".0~9" style="-fdigits: none">
<input id="zero" filter="0~9." style="-fdigits: 0" value="1.5"><input id="other">)");
  // checked once when the page opens
  EXPECT_TRUE(E(L"#zero").has_attribute(L"invalid"));

  struct Case {
    const wchar_t* field;
    const wchar_t* text;
    bool invalid;
  } cases[] = {
      {L"#four", L"1.23456", true}, {L"#four", L"1.23450", false}, {L"#four", L"1.2.3", true},
      {L"#free", L"1.23456", false}, {L"#free", L"1..2", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(std::wstring(c.field) + L" " + c.text));
    ASSERT_TRUE(in::SetEditValue(E(c.field), c.text));
    // focus got clears the mark while the user types
    EXPECT_FALSE(E(c.field).has_attribute(L"invalid"));
    doc_->SetFocus(E(L"#other"));
    EXPECT_EQ(E(c.field).has_attribute(L"invalid"), c.invalid);
  }
}

TEST_F(FieldPageTest, EmptiedDecimalFieldKeepsItsMarkUntilFocused) {
  Load(R"(<input id="d" filter="0~9." value="1.234567"><input id="other">)");
  ASSERT_EQ(Attr(L"#d", L"invalid"), L"true");
  E(L"#d").set_value(json::value(L""));  // emptied by code: no focus change
  doc_->SetFocus(E(L"#other"));
  EXPECT_EQ(Attr(L"#d", L"invalid"), L"true");
  doc_->SetFocus(E(L"#d"));
  EXPECT_FALSE(E(L"#d").has_attribute(L"invalid"));
  doc_->SetFocus(E(L"#other"));
  EXPECT_FALSE(E(L"#d").has_attribute(L"invalid"));
}

// ---- move-focus ----

TEST(NextSelector, TakesTheSelectorOutOfItsFunction) {
  EXPECT_EQ(htmlayout::NextSelector(L"selector(edit)"), L"edit");
  EXPECT_EQ(htmlayout::NextSelector(L" selector( input.qty ) "), L"input.qty");
  EXPECT_EQ(htmlayout::NextSelector(L"selector(\"td > input\")"), L"td > input");
  EXPECT_EQ(htmlayout::NextSelector(L"input.qty"), L"input.qty");
  EXPECT_EQ(htmlayout::NextSelector(L""), L"");
}

TEST_F(FieldPageTest, RowKeysMoveBetweenTheEditsOfNeighbouringRows) {
  Load(R"(<style>input.q { behavior: move-focus; -next: selector(input.q); }
input.bad { behavior: move-focus; -next: selector([); }
input.nonext { behavior: move-focus; }</style>
<table>
<tr id="r1"><td><input id="a1" class="q"></td><td><input id="x1" class="bad"></td></tr>
<tr id="r2"><td><input id="a2" class="q"></td><td><input id="n2" class="nonext"></td></tr>
<tr id="r3"><td>合计</td></tr>
<tr id="r4"><td><input id="a4" class="q"></td><td><input id="x4" class="bad"></td></tr>
</table><input id="loose" class="q">)");
  using htmlayout::VK_DOWN;
  using htmlayout::VK_RETURN;
  using htmlayout::VK_UP;
  struct Case {
    const wchar_t* from;
    unsigned key;
    const wchar_t* focusAfter;
    bool keyGoesOn;
  } cases[] = {
      {L"#a1", VK_RETURN, L"a2", false},
      {L"#a1", VK_DOWN, L"a2", false},
      {L"#a2", VK_UP, L"a1", false},
      {L"#a1", VK_UP, L"a1", false},     // first row: swallowed
      {L"#a4", VK_DOWN, L"a4", false},   // last row: swallowed
      {L"#a4", VK_RETURN, L"a4", false},
      {L"#a2", VK_DOWN, L"a2", true},    // the next row has no edit: the key goes on
      {L"#x1", VK_DOWN, L"x1", true},    // no valid selector finds nothing
      {L"#n2", VK_DOWN, L"n2", false},   // no -next: swallowed
      {L"#loose", VK_DOWN, L"loose", false},  // not in a row: swallowed
      {L"#a1", htmlayout::VK_LEFT, L"a1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.from) + " key " + std::to_string(c.key));
    doc_->SetFocus(E(c.from));
    sink_.keysDown.clear();
    in::Key(*doc_, c.key);
    EXPECT_EQ(doc_->focus().get_attribute(L"id", L""), c.focusAfter);
    EXPECT_EQ(!sink_.keysDown.empty(), c.keyGoesOn);
  }
}

// ---- datetime ----

TEST_F(FieldPageTest, DateTimeSplitsIntoItsWidgetsAndJoinsThemBack) {
  Load(R"(<div id="dt" class="datetime" value="2016-05-01 08:30:00"><widget type="date"></widget><widget type="time"></widget></div>)");
  element dt = E(L"#dt");
  element date = E(L"#dt > widget[type=date]"), time = E(L"#dt > widget[type=time]");
  EXPECT_EQ(date.get_attribute(L"value", L""), L"2016-05-01");
  EXPECT_EQ(time.get_attribute(L"value", L""), L"08:30:00");
  EXPECT_EQ(dt.get_value().to_string(), L"2016-05-01 08:30:00");

  dt.set_value(json::value(L"2017-12-31 23:59:59"));
  EXPECT_EQ(dt.get_value().to_string(), L"2017-12-31 23:59:59");

  dt.set_value(json::value(L"2016-05-01"));  // no blank: both emptied
  EXPECT_FALSE(date.has_attribute(L"value"));
  EXPECT_FALSE(time.has_attribute(L"value"));

  time.set_value(json::value(L"09:15:00"));
  EXPECT_EQ(dt.get_value().to_string(), L"0000-00-00 09:15:00");
}

// ---- picture_preview ----

class PicturePreviewTest : public FieldPageTest {
 protected:
  void SetUp() override {
    win::DisplayConfig d;
    d.desktop = {0, 0, 1600, 900};
    win::SetDisplayConfig(d);
    htmlayout::picture_preview_behavior::ForgetScreenSizeForTest();
  }
  void TearDown() override {
    FieldPageTest::TearDown();
    win::SetDisplayConfig(win::DisplayConfig{});
    htmlayout::picture_preview_behavior::ForgetScreenSizeForTest();
  }
  element Popup() const { return E(L"#popup_picture_preview"); }
  bool Shown() const { return Popup() && Popup().get_state(htmlayout::STATE_POPUP); }
};

TEST_F(PicturePreviewTest, HoveredPictureShowsItsAddressInOnePopupCentredOnTheScreen) {
  Load(R"(<picture id="thumb" src="a.png" pic_thumbnail="big/a.png"></picture><picture id="src" src="b.png"></picture>
<picture id="no" nopreview src="c.png"></picture><picture id="empty"></picture><div id="away">x</div>)");
  ASSERT_TRUE(in::Hover(E(L"#no")));
  EXPECT_FALSE(Popup());  // nothing at all, not even the popup

  ASSERT_TRUE(in::Hover(E(L"#thumb")));
  ASSERT_TRUE(Popup());
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Popup().parent(), E(L"body"));
  EXPECT_EQ(Popup().index(), E(L"body").children_count() - 1);
  EXPECT_EQ(Popup().find_first(L"img").get_attribute(L"src", L""), L"big/a.png");
  EXPECT_EQ(Popup().find_first(L"img").get_style_attribute(L"width"), L"400px");
  htmlayout::Point at;
  ASSERT_TRUE(Popup().popup_position(at));
  EXPECT_EQ(at, (htmlayout::Point{600, 235}));

  ASSERT_TRUE(in::Hover(E(L"#src")));
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Popup().find_first(L"img").get_attribute(L"src", L""), L"b.png");
  EXPECT_EQ(doc_->root().select_all(L"#popup_picture_preview").size(), 1u);

  ASSERT_TRUE(in::Hover(E(L"#empty")));
  EXPECT_FALSE(Shown());
}

TEST_F(PicturePreviewTest, PointerOutsideThePictureOrAPopupWithoutImageHides) {
  Load(R"(<picture id="p" src="a.png"></picture><picture id="q" src="b.png"></picture>)");
  ASSERT_TRUE(in::Hover(E(L"#p")));
  ASSERT_TRUE(Shown());

  htmlayout::picture_preview_behavior b;
  htmlayout::MOUSE_PARAMS mp;
  mp.cmd = htmlayout::MOUSE_ENTER;
  mp.target = E(L"#p");
  mp.pos_document = {E(L"#p").get_location().right + 5, E(L"#p").get_location().top};
  b.handle_mouse(E(L"#p"), mp);
  EXPECT_FALSE(Shown());

  Popup().clear_children();  // a page that brought its own popup without a picture
  ASSERT_TRUE(in::Hover(E(L"#q")));
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace qvtest
