// In-page search of menus and tables: Ctrl+F, typing, walking matches with the keys
// and closing the box, on pages with the shared sheet and a manual clock.
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/htmlayout/value.h"
#include "support/master_sheets.h"
#include "support/test_paths.h"
#include "widgets/behaviors/html_search.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

constexpr unsigned kCtrl = htmlayout::CONTROL_KEY_PRESSED;

class HtmlSearchTest : public ::testing::Test {
 protected:
  // As the first member it is set up before any document exists and taken down after the last one
  // is gone.
  ProgramMasterSheets sheets_;  // the program's shared rules, before any page loads
  void Load(const std::string& body) {
    doc_ = std::make_unique<htmlayout::Document>();
    // The document reads now_ on every query, so time stands still until a test adds to it and
    // then calls DoTimers.
    doc_->SetClock([this] { return now_; });
    doc_->LoadHtml("<html><body>" + body + "</body></html>", L"app:/test/page.html");
    // The sheet has to be in place before UpdateBehaviors, which attaches behaviors according to
    // the styles.
    doc_->AppendStyleSheet(ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/common.css"));
    doc_->UpdateBehaviors();
  }
  element E(const wchar_t* sel) const { return doc_->root().find_first(sel); }
  // Returns the ids of the highlighted elements in page order. An element without an id appears as
  // "?", so an unexpected highlight still fails the comparison.
  std::vector<std::wstring> Highlighted() const {
    std::vector<std::wstring> ids;
    for (auto& e : doc_->root().select_all(L"[highlight]")) ids.push_back(e.get_attribute(L"id", L"?"));
    return ids;
  }
  // Gives an empty element when the container has no search box, which is how the tests check that
  // a box is gone.
  element Box(const wchar_t* container) const { return E(container).find_first(L"edit.search_box"); }

  uint64_t now_ = 1000;
  std::unique_ptr<htmlayout::Document> doc_;
};

using Ids = std::vector<std::wstring>;

// Only the basic letters A to Z fold. The pair starting with Ä and the fullwidth pair differ in
// case alone and still do not match.
TEST(SearchText, LatinLettersMatchInEitherCaseOtherTextExactly) {
  struct Case {
    const wchar_t *text, *keyword;
    bool match;
  } cases[] = {
      {L"Apple Pie", L"apple", true}, {L"apple", L"APP", true},  {L"苹果手机", L"果手", true},
      {L"苹果", L"平果", false},      {L"ÄBC", L"äbc", false},   {L"Ａｂｃ", L"ａｂｃ", false},
      {L"x", L"xy", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(htmlayout::SearchTextContains(c.text, c.keyword), c.match) << qv::WideToUtf8(c.text);
}

TEST_F(HtmlSearchTest, CtrlFMakesOneBoxAndTypingHighlightsEveryMenuEntry) {
  Load(R"(<ul id="menu" class="html_search" style="height: 40px; overflow: auto">
<li id="i1">打开</li><li id="i2">保存</li><li id="i3">xyz</li>
<li id="i4">ABC 导出</li><li id="i5"><span id="s5">导入 abc</span></li><li id="i6">aBcd</li></ul>
<input id="elsewhere">)");
  // The focus is on an entry, not on the menu, so the key has to find its way up to the enclosing
  // search container.
  doc_->SetFocus(E(L"#i1"));
  in::Key(*doc_, 'F', kCtrl);
  element box = Box(L"#menu");
  ASSERT_TRUE(box);
  EXPECT_EQ(box.parent(), E(L"#menu"));
  // The box is appended after the entries as one more child of the menu.
  EXPECT_EQ(box.index(), E(L"#menu").children_count() - 1);
  EXPECT_EQ(doc_->focus(), box);

  in::TypeText(box, L"abc");
  // For i5 the text sits in a span, but the entry is highlighted and not the span.
  EXPECT_EQ(Highlighted(), (Ids{L"i4", L"i5", L"i6"}));
  htmlayout::Point pos;
  htmlayout::Rect view;
  htmlayout::Point size;
  E(L"#menu").get_scroll_info(pos, view, size);
  // The first match is scrolled to the top of the view, so the offset equals its distance from the
  // first entry.
  EXPECT_EQ(pos.y, E(L"#i4").get_location().top - E(L"#i1").get_location().top);

  // narrowing keeps only what still matches; the box itself never matches
  in::TypeText(box, L"d");
  EXPECT_EQ(Highlighted(), (Ids{L"i6"}));

  // A second Ctrl+F keeps the one box, empties it and clears the highlights. The highlights go
  // because of the key: setting an empty text, as done further down, leaves them alone.
  in::Key(*doc_, 'F', kCtrl);
  EXPECT_EQ(doc_->root().select_all(L"edit.search_box").size(), 1u);
  EXPECT_EQ(box.get_value().to_string(), L"");
  EXPECT_TRUE(Highlighted().empty());
  EXPECT_EQ(doc_->focus(), box);

  // a page's own box is reused
  in::TypeText(box, L"abc");
  ASSERT_FALSE(Highlighted().empty());
  in::SetEditValue(box, L"");  // an empty keyword changes nothing
  EXPECT_EQ(Highlighted(), (Ids{L"i4", L"i5", L"i6"}));
}

TEST_F(HtmlSearchTest, MenuItemsHoldingAMatchAreHighlightedButNotNestedSearchMenus) {
  Load(R"(<ul id="menu" class="html_search"><li id="file">文件<ul id="sub"><li id="c1">Abc 导出</li><li id="c2">打印</li></ul></li>
<li id="nested" class="html_search"><span id="ns">abc</span></li><li id="plain">abc</li>
<edit id="box" class="search_box" preserve></edit></ul>)");
  in::TypeText(E(L"#box"), L"ABC");
  // The entry "file" is included because its submenu holds c1. The nested search menu is left out
  // together with its text, as it is a search area of its own.
  EXPECT_EQ(Highlighted(), (Ids{L"file", L"c1", L"plain"}));
}

TEST_F(HtmlSearchTest, TableKeysWalkTheMatchingCellsOnly) {
  // Only m1, m2 and m3 count as matches. The others contain the word but are passed over: h1 is in
  // a cell marked hf, "deep" is not directly inside its cell, "hidden" is in a cell that is not
  // displayed, and one cell has bare text without an element.
  Load(R"(<div id="c" class="html_search" search_target="table"><table>
<tr><td><span id="m1">Apple 红</span></td><td hf><span id="h1">apple</span></td></tr>
<tr><td><div><span id="deep">apple</span></div></td><td><span id="m2">青APPLE</span></td></tr>
<tr><td style="display: none"><span id="hidden">apple</span></td><td>apple</td></tr>
<tr><td><span id="m3">pineapple</span></td><td><span id="no">pear</span></td></tr>
</table></div>)");
  doc_->SetFocus(E(L"#m1"));
  in::Key(*doc_, 'F', kCtrl);
  element box = Box(L"#c");
  ASSERT_TRUE(box);
  in::SetEditValue(box, L"apple");
  // A table shows one match at a time, unlike a menu, which highlights all of them.
  EXPECT_EQ(Highlighted(), (Ids{L"m1"}));

  // The steps build on each other: each key starts from the match that the one before it left
  // highlighted, so their order matters.
  struct Step {
    unsigned key;
    Ids highlighted;
  } steps[] = {
      {htmlayout::VK_RETURN, {L"m2"}}, {htmlayout::VK_DOWN, {L"m3"}}, {htmlayout::VK_UP, {L"m2"}},
      {htmlayout::VK_UP, {L"m1"}},
      {htmlayout::VK_UP, {L"m2"}},  // nothing before the first: the next one after it
      {htmlayout::VK_RETURN, {L"m3"}}, {htmlayout::VK_RETURN, {}},  // past the last: nothing
      {htmlayout::VK_RETURN, {L"m1"}},                              // and from the top again
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.key);
    in::Key(*doc_, s.key);
    EXPECT_EQ(Highlighted(), s.highlighted);
  }
  // typing starts over from the top
  in::SetEditValue(box, L"APPLE");
  EXPECT_EQ(Highlighted(), (Ids{L"m1"}));
}

TEST_F(HtmlSearchTest, KeysOutsideTheBoxAreNotSearches) {
  Load(R"(<div id="c" class="html_search"><table><tr><td><span id="m1">apple</span></td></tr>
<tr><td><input id="cell" value="apple"></td></tr></table>
<edit id="box" class="search_box" preserve>apple</edit></div>)");
  // The input holds the same word as the box, so the test shows that the place of the focus
  // decides and not the text.
  doc_->SetFocus(E(L"#cell"));
  in::Key(*doc_, htmlayout::VK_RETURN);
  EXPECT_TRUE(Highlighted().empty());
  doc_->SetFocus(E(L"#box"));
  in::Key(*doc_, htmlayout::VK_RETURN);
  // The box came with its text and nothing was typed, so Enter starts at the first match.
  EXPECT_EQ(Highlighted(), (Ids{L"m1"}));
}

TEST_F(HtmlSearchTest, EscRemovesACreatedBoxTenMillisecondsLaterAndReturnsTheFocus) {
  Load(R"(<div id="c" class="html_search" search_target="#list"><ul id="list"><li id="i1">apple</li><li id="i2">pear</li></ul></div>)");
  doc_->SetFocus(E(L"#i2"));
  in::Key(*doc_, 'F', kCtrl);
  in::TypeText(Box(L"#c"), L"app");
  ASSERT_EQ(Highlighted(), (Ids{L"i1"}));

  in::Key(*doc_, htmlayout::VK_ESCAPE);
  // Esc was pressed at 1000, so at 1009 the box must still be there and at 1010 it goes.
  now_ += 9;
  doc_->DoTimers();
  ASSERT_TRUE(Box(L"#c"));
  now_ += 1;
  doc_->DoTimers();
  EXPECT_FALSE(Box(L"#c"));
  // The focus goes to the element named by search_target, not back to the entry that had it
  // before.
  EXPECT_EQ(doc_->focus(), E(L"#list"));
  EXPECT_TRUE(Highlighted().empty());
  EXPECT_LT(doc_->NextTimerDelay(), 0);  // the timer does not come back
}

TEST_F(HtmlSearchTest, EscOrTheClearIconInAPreservedBoxOnlyClearsHighlights) {
  Load(R"(<style>edit.search_box { foreground-image: url(clear.png); foreground-position: right; }</style>
<ul id="menu" class="html_search"><li id="i1">apple</li><li id="i2">apricot</li>
<edit id="box" class="search_box" preserve></edit></ul>)");
  element box = E(L"#box");
  in::TypeText(box, L"ap");
  ASSERT_EQ(Highlighted(), (Ids{L"i1", L"i2"}));
  in::Key(*doc_, htmlayout::VK_ESCAPE);
  EXPECT_TRUE(Highlighted().empty());
  EXPECT_TRUE(E(L"#box"));
  // A negative delay means that no timer is waiting: for a preserved box the removal is not even
  // scheduled.
  EXPECT_LT(doc_->NextTimerDelay(), 0);

  in::TypeText(box, L"r");
  ASSERT_EQ(Highlighted(), (Ids{L"i2"}));
  htmlayout::Point icon = box.get_box(htmlayout::ICON_BOX, htmlayout::DOCUMENT_COORDS).center();
  // the context or middle button over the icon is no click
  for (unsigned button : {htmlayout::PROP_MOUSE_BUTTON, htmlayout::MIDDLE_MOUSE_BUTTON}) {
    in::MouseDown(*doc_, icon, button);
    in::MouseUp(*doc_, icon, 0, button);
  }
  EXPECT_EQ(Highlighted(), (Ids{L"i2"}));
  in::MouseDown(*doc_, icon);
  in::MouseUp(*doc_, icon);
  EXPECT_TRUE(Highlighted().empty());
  EXPECT_TRUE(E(L"#box"));
  // the menu closing empties its box for the next time
  E(L"#i1").send_event(htmlayout::POPUP_DISMISSED, 0, E(L"#i1"));
  EXPECT_EQ(box.get_value().to_string(), L"");
}

TEST_F(HtmlSearchTest, ThePrimaryClickOnTheClearIconClosesACreatedBoxLikeEsc) {
  Load(R"(<style>edit.search_box { foreground-image: url(clear.png); foreground-position: right; }</style>
<ul id="menu" class="html_search"><li id="i1">apple</li></ul>)");
  doc_->SetFocus(E(L"#i1"));
  in::Key(*doc_, 'F', kCtrl);
  element box = Box(L"#menu");
  ASSERT_TRUE(box);
  htmlayout::Point icon = box.get_box(htmlayout::ICON_BOX, htmlayout::DOCUMENT_COORDS).center();
  in::MouseDown(*doc_, icon, htmlayout::PROP_MOUSE_BUTTON);
  in::MouseUp(*doc_, icon, 0, htmlayout::PROP_MOUSE_BUTTON);
  // Lets the 10 ms removal delay run out, so a box that is still there proves that no removal was
  // started.
  now_ += 10;
  doc_->DoTimers();
  ASSERT_TRUE(Box(L"#menu"));  // a context click leaves the box open
  in::MouseDown(*doc_, icon);
  in::MouseUp(*doc_, icon);
  now_ += 10;
  doc_->DoTimers();
  EXPECT_FALSE(Box(L"#menu"));
  // Without a search_target the focus returns to the container itself.
  EXPECT_EQ(doc_->focus(), E(L"#menu"));
}

}  // namespace
}  // namespace qvtest
