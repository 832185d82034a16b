/*
 * Drives HTML controls through the input helpers and through set_value, then compares the value,
 * state and events they end up with. The HtmlControls fixture loads controls.html and hangs a
 * ControlEventLog on the root, so an event raised deep in the page is read as text after it has
 * bubbled up. The plain TEST cases build a Document of their own from inline markup. The tables
 * are mostly scripts rather than independent rows: one document serves a whole test, so values,
 * focus and open popups left by one row are the starting point of the next. Handlers that are
 * local objects are detached before they go out of scope, because the document they hang on lives
 * longer.
 */
#include <gtest/gtest.h>

#include "htmlayout_fixture.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/input.h"
#include "platform/htmlayout/controls.h"

using htmlayout::Document;
using htmlayout::dom::element;
using namespace htmlayout;

namespace {

// Behavior events seen at the root while bubbling: "id:code".
struct ControlEventLog : event_handler {
  // Subscribes to behavior events alone, so mouse, key and focus traffic does not reach this log.
  ControlEventLog() : event_handler(HANDLE_BEHAVIOR_EVENT) {}
  bool handle_event(element, BEHAVIOR_EVENT_PARAMS& p) override {
    // An event passes the root twice, first sinking and then bubbling. Dropping the sinking pass
    // keeps one entry per event.
    if (p.cmd & SINKING) return false;
    if (!text.empty()) text += " ";
    // The target is the element that raised the event, not the root the handler sits on. Without
    // an id it is logged as "?", which is how typing into the editable dropdown comes out as
    // "?:4".
    text += qv::WideToUtf8(p.heTarget.get_attribute(L"id", L"?")) + ":" + std::to_string(p.cmd);
    // Popup events involve a second element, appended after "<". In "grid1:9<ctx" grid1 is the
    // target and ctx the other element; "dd:7<?" means that the other element has no id. Codes
    // outside this range, such as dd:5, get no suffix.
    if (p.cmd >= POPUP_REQUEST && p.cmd <= POPUP_DISMISSED)
      text += "<" + qv::WideToUtf8(p.he.get_attribute(L"id", L"?"));
    // Returning false leaves the event unhandled, so logging does not change what the page does
    // with it.
    return false;
  }
  std::string text;
};

// The members are public because the table lambdas reach them through an HtmlControls&. The test
// body is a derived class, and protected members could not be used through a reference to the
// base.
class HtmlControls : public ::testing::Test {
 public:
  // The log is attached after the page is loaded, so a test starts with an empty log whatever
  // loading may raise.
  void SetUp() override {
    qvtest::LoadFixturePage(doc, loader, "controls.html");
    doc.root().attach_event_handler(&log);
  }
  // Members are destroyed in reverse order, log before doc. Without this detach the document would
  // still hold a handler that no longer exists.
  void TearDown() override { doc.root().detach_event_handler(&log); }
  element Id(const std::wstring& id) { return doc.root().find_first(L"#" + id); }
  // The JSON literal form keeps the type visible: L"2" is a number while L"\"2\"" is a string, and
  // undefined, null and false stay distinct.
  std::wstring Value(const std::wstring& id) { return Id(id).get_value().to_string(json::CVT_JSON_LITERAL); }
  qvtest::HtmlFixtureLoader loader;
  Document doc;
  ControlEventLog log;
};

// The order of the rows matters. The name edit goes 张, 张三a, 张三, 张, 张三 over the first rows, and the
// last row pastes onto that 张三. Rows that call input::Key name no element: backspace, the check
// box's space and the select's key up go to whichever control the row before left focused.
TEST_F(HtmlControls, ValuesAfterSimulatedInput) {
  using input::Click;
  // One step of the script: act runs, then the value of the element called id and the events
  // raised meanwhile are compared. An empty act checks a value as the page or earlier rows left
  // it.
  struct Case {
    const char* what;
    std::function<void(HtmlControls&)> act;
    const wchar_t* id;
    const wchar_t* value;  // JSON literal of the value afterwards
    // Expected log text, in order. Typing raises one change per character, so "三a" gives "name:4
    // name:4", while a paste of two characters gives a single "name:4". Clicking a radio button
    // that is already on gives "r2:0" without the "r2:2" of a real change.
    const char* events;
  } cases[] = {
      {"initial edit", [](auto&) {}, L"name", L"\"张\"", ""},
      {"type into edit", [](auto& t) { input::TypeText(t.Id(L"name"), L"三a"); }, L"name", L"\"张三a\"",
       "name:4 name:4"},
      {"backspace", [](auto& t) { input::Key(t.doc, VK_BACK); }, L"name", L"\"张三\"", "name:4"},
      {"ctrl+a, then typing replaces",
       [](auto& t) {
         // Selecting everything raises no event of its own. The single "name:4" expected for this
         // row comes from the character that replaces the selection.
         input::Key(t.doc, 'A', CONTROL_KEY_PRESSED);
         input::TypeText(t.Id(L"name"), L"张");
       },
       L"name", L"\"张\"", "name:4"},
      {"typing after that appends", [](auto& t) { input::TypeText(t.Id(L"name"), L"三"); }, L"name",
       L"\"张三\"", "name:4"},
      {"password", [](auto& t) { input::TypeText(t.Id(L"pwd"), L"p1"); }, L"pwd", L"\"p1\"", "pwd:4 pwd:4"},
      {"textarea keeps lines", [](auto& t) { input::TypeText(t.Id(L"memo"), L"b\nc"); }, L"memo",
       L"\"ab\\nc\"", "memo:4 memo:4 memo:4"},
      {"plaintext lines", [](auto& t) { input::TypeText(t.Id(L"pt"), L"\n二"); }, L"pt", L"\"一\\n二\"",
       "pt:4 pt:4"},
      {"button", [](auto& t) { Click(t.Id(L"btn")); }, L"btn", L"\"go\"", "btn:0"},
      {"checkbox on", [](auto& t) { Click(t.Id(L"chk")); }, L"chk", L"true", "chk:2 chk:0"},
      {"checkbox space", [](auto& t) { input::Key(t.doc, VK_SPACE, 0, L' '); }, L"chk", L"false",
       "chk:2 chk:0"},
      {"three-state starts with no choice", [](auto&) {}, L"tri", L"null", ""},
      {"three-state checked", [](auto& t) { Click(t.Id(L"tri")); }, L"tri", L"true", "tri:2 tri:0"},
      {"three-state cleared", [](auto& t) { Click(t.Id(L"tri")); }, L"tri", L"false", "tri:2 tri:0"},
      {"three-state back to no choice", [](auto& t) { Click(t.Id(L"tri")); }, L"tri", L"null", "tri:2 tri:0"},
      {"radio initial", [](auto&) {}, L"r1", L"true", ""},
      {"radio other", [](auto& t) { Click(t.Id(L"r2")); }, L"r1", L"false", "r2:2 r2:0"},
      {"radio again", [](auto& t) { Click(t.Id(L"r2")); }, L"r2", L"true", "r2:0"},
      {"select none", [](auto&) {}, L"sel", L"undefined", ""},
      {"select option", [](auto& t) { input::ChooseOption(t.Id(L"sel"), json::value(2)); }, L"sel", L"2",
       "sel:5"},
      {"select by text", [](auto& t) { input::ChooseOption(t.Id(L"sel"), json::value(L"三")); }, L"sel",
       L"\"三\"", "sel:5"},
      {"select key up", [](auto& t) { input::Key(t.doc, VK_UP); }, L"sel", L"2", "sel:5"},
      {"checks",
       [](auto& t) {
         // 30 is chosen before 10, yet the value reads [10,30], so the array does not follow the
         // order of choosing. The next row chooses 30 again, which switches it off and leaves
         // [10].
         input::ChooseOption(t.Id(L"multi"), json::value(30));
         input::ChooseOption(t.Id(L"multi"), json::value(10));
       },
       L"multi", L"[10,30]", "multi:5 multi:5"},
      {"checks off", [](auto& t) { input::ChooseOption(t.Id(L"multi"), json::value(30)); }, L"multi", L"[10]",
       "multi:5"},
      {"dropdown from markup", [](auto&) {}, L"dd", L"2", ""},
      {"dropdown opens", [](auto& t) { Click(t.Id(L"dd")); }, L"dd", L"2", "dd:7<? dd:8<?"},
      {"dropdown chooses", [](auto& t) { Click(t.Id(L"dd").find_first(L"option[value=\"3\"]")); }, L"dd",
       L"3", "dd:9<? dd:5"},
      {"editable dropdown typed", [](auto& t) { input::TypeText(t.Id(L"edd"), L"九"); }, L"edd", L"\"九\"",
       "?:4"},
      {"editable dropdown chosen", [](auto& t) { input::ChooseOption(t.Id(L"edd"), json::value(8)); }, L"edd",
       L"8", "edd:7<? edd:8<? edd:9<? edd:5"},
      {"date", [](auto&) {}, L"date", L"\"2024-03-03\"", ""},
      {"tree node", [](auto& t) { Click(t.Id(L"tree").find_first(L"option[value=\"1\"]")); }, L"tree", L"1",
       "?:145 tree:5"},
      {"tree child", [](auto& t) { Click(t.Id(L"tree").find_first(L"option[value=\"12\"]")); }, L"tree",
       L"12", "tree:5"},
      {"progress", [](auto&) {}, L"prog", L"40", ""},
      {"number", [](auto& t) { input::TypeText(t.Id(L"num"), L"42"); }, L"num", L"42", "num:4 num:4"},
      {"disabled edit ignores input", [](auto& t) { EXPECT_FALSE(input::TypeText(t.Id(L"dis"), L"y")); },
       L"dis", L"\"x\"", ""},
      {"hyperlink", [](auto& t) { Click(t.Id(L"link")); }, L"link", L"\"链接\"", "link:128"},
      {"paste", [](auto& t) { input::Paste(t.Id(L"name"), L"粘贴"); }, L"name", L"\"张三粘贴\"", "name:4"},
  };
  for (auto& c : cases) {
    // Cleared before the action, so a row answers only for its own events.
    log.text.clear();
    c.act(*this);
    EXPECT_EQ(Value(c.id), c.value) << c.what;
    EXPECT_EQ(log.text, c.events) << c.what;
  }
  // End state of the script: the dropdown was left at 3 and the editable one at 8, and their
  // captions show the option's text, not its value.
  EXPECT_EQ(Id(L"dd").find_first(L"caption").text(), L"广州");
  EXPECT_FALSE(Id(L"dd").find_first(L"popup").is_visible());
  EXPECT_EQ(Id(L"edd").find_first(L"caption").text(), L"八");
  // The node was opened by the click on it in the "tree node" row and must still be open after its
  // child was chosen.
  EXPECT_TRUE(Id(L"tree").find_first(L"option[value=\"1\"]").test(L":expanded"));
}

// Covers how set_value converts what it is given. A number put into an edit becomes the string
// "12", the check box takes 0, L"1" and undefined as off, on and off, and a value that no option
// has (99) leaves the select undefined. Rows for the same element build on each other.
TEST_F(HtmlControls, ValuesSetByCode) {
  struct Case {
    const wchar_t* id;
    // A default-constructed json::value is undefined, which differs from null: the three-state box
    // reads null as no choice, whereas undefined switches a check box or radio button off.
    json::value set;
    const wchar_t* value;
  } cases[] = {
      {L"name", json::value(L"李四"), L"\"李四\""},
      {L"name", json::value(12), L"\"12\""},
      {L"chk", json::value(true), L"true"},
      {L"chk", json::value(0), L"false"},
      {L"chk", json::value(L"1"), L"true"},
      {L"chk", json::value(), L"false"},
      {L"tri", json::value(0), L"false"},
      {L"tri", json::value::null(), L"null"},
      {L"tri", json::value(true), L"true"},
      {L"r2", json::value(true), L"true"},
      {L"r1", json::value(), L"false"},
      {L"sel", json::value(1), L"1"},
      {L"sel", json::value(L"2"), L"2"},
      {L"sel", json::value(99), L"undefined"},
      {L"dd", json::value(1), L"1"},
      {L"edd", json::value(L"自由文字"), L"\"自由文字\""},
      {L"tree", json::value(11), L"11"},
      {L"prog", json::value(75), L"75"},
      {L"date", json::value::date(2025, 1, 31), L"\"2025-01-31\""},
      {L"num", json::value(L"abc"), L"undefined"},
      {L"pt", json::value(L"x\ny"), L"\"x\\ny\""},
      {L"cell1", json::value(L"合计:"), L"\"合计:\""},
  };
  for (auto& c : cases) {
    Id(c.id).set_value(c.set);
    EXPECT_EQ(Value(c.id), c.value) << c.id;
  }
  EXPECT_EQ(Id(L"dd").find_first(L"caption").text(), L"北京");
  EXPECT_TRUE(Id(L"date").get_value().is_date());
  // The string "2" selects the option, but what is read back is that option's own value, an
  // integer.
  Id(L"sel").set_value(json::value(L"2"));
  EXPECT_TRUE(Id(L"sel").get_value().is_int());  // option values read as typed values
  // The tree was set to 11 by code, and node 1 had to open for it without any click.
  EXPECT_TRUE(Id(L"tree").find_first(L"option[value=\"1\"]").test(L":expanded"));
  EXPECT_FALSE(Id(L"r1").get_state(STATE_CHECKED));
  json::value arr = json::value::make_array();
  arr.append(json::value(20));
  arr.append(json::value(30));
  Id(L"multi").set_value(arr);
  EXPECT_EQ(Value(L"multi"), L"[20,30]");
  // The log is not cleared anywhere in this test, so this covers the table as well as the later
  // sets on sel and multi.
  EXPECT_EQ(log.text, "");  // values set by code raise no events
}

// A text handed over without a value of its own must land as that text as a string
// value does: in a plain cell, in every kind of control, and through a behavior that
// takes values itself.
TEST_F(HtmlControls, TextValuesLandAsStringValuesDo) {
  // A behavior that takes SET_VALUE itself and keeps the text in the attribute `taken`, where the
  // test can see what arrived.
  struct TakesValue : event_handler {
    TakesValue() : event_handler(HANDLE_METHOD_CALL) {}
    bool handle_method_call(element he, METHOD_PARAMS& p) override {
      if (p.methodID != SET_VALUE) return false;
      // The downcast is valid only because methodID was checked first; other method calls carry
      // different parameters.
      he.set_attribute(L"taken", static_cast<VALUE_PARAMS&>(p).val.to_string());
      // True marks the call as handled, so the element's own way of setting its text does not run.
      // That is why #left still reads "L" at the end.
      return true;
    }
  };
  // A second copy of the same page. Each row goes into doc through set_value and into this one
  // through set_value_text, so both copies share the same history and can be compared row by row.
  Document other;
  qvtest::LoadFixturePage(other, loader, "controls.html");
  TakesValue ownA, ownB;
  Id(L"left").attach_event_handler(&ownA);
  other.root().find_first(L"#left").attach_event_handler(&ownB);
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"cell1", L"合计:"}, {L"cell1", L""},   {L"name", L"李四"}, {L"memo", L"x\ny"},
      {L"pt", L"二"},       {L"chk", L"1"},    {L"btn", L"走"},   {L"sel", L"2"},
      {L"dd", L"3"},        {L"edd", L"自由"}, {L"num", L"abc"},  {L"date", L"2025-02-01"},
      {L"prog", L"75"},     {L"left", L"L2"},  {L"link", L"改"},
  };
  for (const auto& [id, text] : cases) {
    Id(id).set_value(json::value(std::wstring(text)));
    const element e = other.root().find_first(L"#" + std::wstring(id));
    e.set_value_text(text);
    EXPECT_EQ(e.get_value().to_string(json::CVT_JSON_LITERAL), Value(id)) << id;
    // Comparing the markup too catches differences that the value alone would hide, such as an
    // attribute written by one path only.
    EXPECT_EQ(e.html(), Id(id).html()) << id;
  }
  EXPECT_EQ(other.root().find_first(L"#left").get_attribute(L"taken", L""), L"L2");
  EXPECT_EQ(Id(L"left").text(), L"L");  // the behavior took the value: the text stays
  // Both handlers need detaching: doc belongs to the fixture, and `other` was declared before ownA
  // and ownB, so it is destroyed after them.
  Id(L"left").detach_event_handler(&ownA);
  other.root().find_first(L"#left").detach_event_handler(&ownB);
}

TEST_F(HtmlControls, ScrollSizeAndExchangeReachHandlers) {
  struct All : event_handler {
    All() : event_handler(HANDLE_SCROLL | HANDLE_SIZE | HANDLE_EXCHANGE | HANDLE_MOUSE) {}
    bool handle_scroll(element, SCROLL_PARAMS& p) override {
      if (!(p.cmd & SINKING)) seen += "s" + std::to_string(p.cmd) + " ";
      return false;
    }
    bool handle_mouse(element, MOUSE_PARAMS& p) override {
      // The exact comparison also leaves out the sinking pass, whose cmd has the SINKING bit
      // added.
      if (p.cmd == MOUSE_WHEEL) seen += "w" + std::to_string(p.wheel_delta) + " ";
      return false;
    }
    void handle_size(element) override { seen += "size "; }
    bool handle_exchange(element, EXCHANGE_PARAMS& p) override {
      if (p.cmd & SINKING) return false;
      seen += "x:" + qv::WideToUtf8(p.data) + " ";
      // Because the root handler answers true, the edit must not insert the text; the name field
      // is checked below to hold only its 张.
      return true;  // takes the pasted text itself
    }
    std::string seen;
  } all;
  doc.root().attach_event_handler(&all);
  input::Scroll(Id(L"memo"), -2);
  doc.SetViewSize(1024, 768);
  input::Paste(Id(L"name"), L"x");
  // A scroll by -2 arrives as one wheel message with delta 2, sign turned round, followed by two
  // scroll events. The resize and the paste add one entry each.
  EXPECT_EQ(all.seen, "w2 s3 s3 size x:x ");
  EXPECT_EQ(Id(L"name").get_value().to_string(), L"张");  // handled: nothing appended
  EXPECT_EQ(doc.root().get_location().width(), 1024);
  doc.root().detach_event_handler(&all);
  // hidden inputs carry their value attribute
  Id(L"f").set_html(L"<input id=h type=hidden value=7>");
  EXPECT_EQ(Id(L"h").get_value().to_string(), L"7");
  // A hidden input stores its value in the attribute itself, so setting it by code has to show up
  // there.
  Id(L"h").set_value(json::value(8));
  EXPECT_EQ(Id(L"h").get_attribute(L"value", L""), L"8");
}

// States written in markup hold however the markup arrives: a loaded page, a page it
// includes, markup set into an element, the root's own attributes.
TEST(HtmlControlStates, FromMarkupOnEveryWayIn) {
  // Serves the included page only and refuses other addresses. The relative "part.html" is asked
  // for as "app:/part.html", resolved against the address given to LoadHtmlW.
  Document doc([](const std::wstring& url, std::string& bytes) {
    if (url != L"app:/part.html") return false;
    bytes = "<html><head><a id=inhead href=x></a></head><body><input id=inc disabled>"
            "<select><option id=inc_opt selected>1</select></body></html>";
    return true;
  });
  doc.LoadHtmlW(
      L"<html readonly><body><input id=a disabled><input id=b readonly><input id=c type=checkbox checked>"
      L"<a id=d href=x>链接</a><select><option id=e>1<option id=f selected>2</select>"
      L"<widget id=t type=tree><option id=g expanded>父<option id=h>子</option></option></widget>"
      L"<include src=\"part.html\"><div id=box></div><p id=plain>文字</p></body></html>",
      L"app:/page.html");
  // Covers markup set into an element after loading. #deep sits inside a span, so states must be
  // applied to nested elements and not just to the top ones.
  doc.root().find_first(L"#box").set_html(L"<input id=set disabled><span><input id=deep checked></span>");
  const struct {
    const wchar_t* sel;
    // Bits that must be set and bits that must be clear; a 0 checks nothing on that side. #a and
    // #plain list STATE_READONLY under off although the root is readonly, so the root's state must
    // not show up as theirs.
    unsigned on, off;
  } cases[] = {
      {L"#a", STATE_DISABLED, STATE_READONLY},
      {L"#b", STATE_READONLY, STATE_DISABLED},
      {L"#c", STATE_CHECKED, 0},
      {L"#d", STATE_LINK, 0},
      {L"#e", 0, STATE_CHECKED | STATE_CURRENT},
      {L"#f", STATE_CHECKED | STATE_CURRENT, 0},
      {L"#g", STATE_EXPANDED, STATE_COLLAPSED},
      {L"#inc", STATE_DISABLED, 0},
      {L"#inc_opt", STATE_CHECKED, 0},
      {L"#set", STATE_DISABLED, 0},
      {L"#deep", STATE_CHECKED, 0},
      {L"#plain", 0, STATE_DISABLED | STATE_READONLY | STATE_CHECKED | STATE_LINK},
  };
  for (auto& c : cases) {
    element e = doc.root().find_first(c.sel);
    // Stops the test if the element is missing, since the state checks after it would mean
    // nothing.
    ASSERT_TRUE(e) << c.sel;
    // Compared with the whole mask, so for #f both STATE_CHECKED and STATE_CURRENT have to be
    // present, not just one.
    EXPECT_EQ(e.get_state() & c.on, c.on) << c.sel;
    EXPECT_EQ(e.get_state() & c.off, 0u) << c.sel;
  }
  EXPECT_TRUE(doc.root().get_state(STATE_READONLY));
  EXPECT_FALSE(doc.root().find_first(L"#inhead")) << "only an included page's body comes in";
}

TEST_F(HtmlControls, ClicksOutsideAndEscapeClosePopups) {
  input::Click(Id(L"dd"));
  EXPECT_TRUE(Id(L"dd").find_first(L"popup").is_visible());
  EXPECT_TRUE(Id(L"dd").test(L":owns-popup"));
  input::Click(Id(L"btn"));
  EXPECT_FALSE(Id(L"dd").find_first(L"popup").is_visible());
  // Opened a second time so that Escape has a popup to close; the click on the button already
  // closed the first one.
  input::Click(Id(L"dd"));
  input::Key(doc, VK_ESCAPE);
  EXPECT_FALSE(Id(L"dd").find_first(L"popup").is_visible());
  // Tab walks the focusable controls in page order
  Id(L"name").set_focus();
  input::Key(doc, VK_TAB);
  EXPECT_EQ(doc.focus(), Id(L"pwd"));
  // Shift+Tab walks the same order backwards, from pwd to name.
  input::Key(doc, VK_TAB, SHIFT_KEY_PRESSED);
  EXPECT_EQ(doc.focus(), Id(L"name"));
}

// Keys on a focused button: Enter presses it as Space does, and a key whose press moved
// the keyboard elsewhere (a message about an empty field, then the field focused)
// types nothing into where the keyboard went.
TEST_F(HtmlControls, AFocusedButtonAnswersEnterAndItsKeyTypesNowhereElse) {
  // Counts presses of the element it is attached to and, when `to` is set, moves the focus there
  // in the middle of the key's handling.
  struct FocusOnClick : event_handler {
    FocusOnClick() : event_handler(HANDLE_BEHAVIOR_EVENT) {}
    bool handle_event(element he, BEHAVIOR_EVENT_PARAMS& p) override {
      // Accepts only the bubbling click raised by the button itself. The sinking pass does not
      // equal BUTTON_CLICK, and clicks from other elements have a different target.
      if (p.cmd != BUTTON_CLICK || p.heTarget != he) return false;
      ++clicks;
      if (to) to.set_focus();
      return false;
    }
    element to;
    int clicks = 0;
  } onClick;
  element btn = Id(L"btn"), name = Id(L"name");
  btn.attach_event_handler(&onClick);
  struct Case {
    const char* what;
    unsigned code, alt;
    wchar_t ch;
    bool focusName;  // the click puts the keyboard into the edit
    int clicks;
  } cases[] = {
      {"Enter", VK_RETURN, 0, 0, false, 1},
      {"Space", VK_SPACE, 0, L' ', false, 1},
      {"Ctrl+Enter is not a press", VK_RETURN, CONTROL_KEY_PRESSED, 0, false, 0},
      {"Space whose click focuses the edit", VK_SPACE, 0, L' ', true, 1},
      {"Enter whose click focuses the edit", VK_RETURN, 0, 0, true, 1},
  };
  for (const Case& c : cases) {
    // A known text makes a stray character visible: if the space followed the focus into the edit,
    // the value would read "pw " instead of "pw".
    name.set_value(json::value(L"pw"));
    // Needed for each row, since a row with focusName leaves the keyboard in the edit.
    btn.set_focus();
    onClick.clicks = 0;
    onClick.to = c.focusName ? name : element();
    input::Key(doc, c.code, c.alt, c.ch);
    EXPECT_EQ(onClick.clicks, c.clicks) << c.what;
    EXPECT_EQ(Value(L"name"), L"\"pw\"") << c.what;
    EXPECT_EQ(doc.focus(), c.focusName ? name : btn) << c.what;
  }
  // Enter on a check box leaves it as it was (only Space flips it)
  Id(L"chk").set_focus();
  const std::wstring before = Value(L"chk");
  input::Key(doc, VK_RETURN);
  EXPECT_EQ(Value(L"chk"), before);
  // the edit the keyboard went to still takes what is typed next
  name.set_focus();
  // Shows that only the key that pressed the button is held back. A new key typed after the focus
  // change is appended, making "pwX".
  input::Key(doc, 'X', SHIFT_KEY_PRESSED, L'X');
  EXPECT_EQ(Value(L"name"), L"\"pwX\"");
  btn.detach_event_handler(&onClick);
}

TEST_F(HtmlControls, MouseEventsPrecedeTheControlsReaction) {
  // Writes mouse (m), focus (f) and behavior (e) events into one string, so their order relative
  // to each other can be checked.
  struct Mouse : event_handler {
    Mouse() : event_handler(HANDLE_MOUSE | HANDLE_BEHAVIOR_EVENT | HANDLE_FOCUS) {}
    bool handle_mouse(element, MOUSE_PARAMS& p) override {
      if (!(p.cmd & SINKING)) seen += "m" + std::to_string(p.cmd) + " ";
      // With swallow set, the press is reported as handled. Only the bubbling press matches, so
      // the sinking one still passes.
      return swallow && p.cmd == MOUSE_DOWN;
    }
    bool handle_focus(element, FOCUS_PARAMS& p) override {
      if (!(p.cmd & SINKING)) seen += "f" + std::to_string(p.cmd) + " ";
      return false;
    }
    bool handle_event(element, BEHAVIOR_EVENT_PARAMS& p) override {
      if (!(p.cmd & SINKING)) seen += "e" + std::to_string(p.cmd) + " ";
      return false;
    }
    std::string seen;
    bool swallow = false;
  } m;
  element chk = Id(L"chk");
  chk.attach_event_handler(&m);
  input::DoubleClick(chk);
  // The first click's mouse and focus entries come before the check box's own e2 and e0. The
  // second press adds m5 and m3 but no further e entries, so the box is flipped once.
  EXPECT_EQ(m.seen, "m4 f1 m3 m255 e2 e0 m5 m3 ");
  EXPECT_TRUE(chk.get_state(STATE_CHECKED));  // the double-click message adds no second flip
  m.seen.clear();
  m.swallow = true;  // a handled mouse-down keeps the control from reacting
  input::Click(chk);
  // With the press handled there is no f1, e2 or e0: the box neither takes the focus nor changes,
  // though the mouse entries still arrive.
  EXPECT_EQ(m.seen, "m4 m3 m255 ");
  chk.detach_event_handler(&m);
  // right click: a consumed context-menu request shows no menu; otherwise the style's menu opens
  input::RightClick(Id(L"cell1"));
  EXPECT_TRUE(Id(L"ctx").get_state(STATE_POPUP));
  input::Click(Id(L"ctx_copy"));
  EXPECT_FALSE(Id(L"ctx").get_state(STATE_POPUP));
  // Searched for rather than compared whole, because the log still holds the check box events from
  // earlier in this test.
  EXPECT_NE(log.text.find("ctx_copy:11"), std::string::npos);
  EXPECT_NE(log.text.find("grid1:9<ctx"), std::string::npos);  // dismissed from its anchor
  // code may show any element as a popup for an anchor
  log.text.clear();
  Id(L"p_any").show_popup(Id(L"btn"));
  EXPECT_TRUE(Id(L"p_any").is_visible());
  EXPECT_TRUE(Id(L"btn").test(L":owns-popup"));
  input::Click(Id(L"name"));
  EXPECT_FALSE(Id(L"p_any").get_state(STATE_POPUP));
  EXPECT_EQ(log.text, "btn:7<p_any btn:8<p_any btn:9<p_any");
}

}  // namespace

// A display's date and time pickers hand over what the user set: only real dates and
// times are stored (a time with its seconds), each change once, none on a read-only one.
// An edit's `filter`: typed characters it refuses go in nowhere and raise nothing, a
// paste with one goes in not at all, a display's whole new text that brings one in is
// refused, while a loaded text it would not take can still be shortened; code sets any.
TEST(HtmlEditFilter, RefusesWhatItsFilterDoesNotLetIn) {
  Document doc;
  // In a filter "~" joins the two ends of a range and other characters stand for themselves.
  // "0~9a~zA~Z-_*" therefore takes "-", "_" and "*" but refuses "~", as the "AB-c_9*#+~" row
  // checks.
  doc.LoadHtml(R"(<html><body><input type="text" id="money" filter="-.0~9">
<input type="text" id="code" filter="0~9a~zA~Z-_*"><input type="text" id="free">
<widget type="select-dropdown" id="dd" editable filter="0~9"><caption></caption><popup></popup></widget>
<input type="text" id="loaded" filter="0~9"></body></html>)", L"app:/p.html");
  ControlEventLog log;
  doc.root().attach_event_handler(&log);
  enum How { kType, kPaste, kDisplay };
  struct Case {
    const char* id;
    How how;
    const wchar_t* text;
    // Text put in by code before the input, and the text expected after it. Equal values mean the
    // whole input was refused.
    const wchar_t* before;
    const wchar_t* after;
  };
  const Case cases[] = {
      {"money", kType, L"-12a.5元0", L"", L"-12.50"},
      {"money", kType, L"1,000", L"", L"1000"},
      {"code", kType, L"AB-c_9*#+~", L"", L"AB-c_9*"},
      {"free", kType, L"a-1 元", L"", L"a-1 元"},  // no filter: anything
      {"dd", kType, L"3x4", L"", L"34"},           // an editable drop-down's caption
      {"money", kPaste, L"12.5", L"1", L"112.5"},
      {"money", kPaste, L"12.5 kg", L"1", L"1"},  // not with the letters dropped
      {"money", kDisplay, L"12.50", L"12.5", L"12.50"},
      {"money", kDisplay, L"12.5a", L"12.5", L"12.5"},
      {"loaded", kDisplay, L"1x", L"1xy", L"1x"},  // a loaded text shortened
      {"loaded", kDisplay, L"1xz", L"1x", L"1x"},  // but nothing refused brought in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + qv::WideToUtf8(c.text));
    const element e = doc.root().find_first(L"#" + qv::Utf8ToWide(c.id));
    // The dropdown's text lives in its caption, so that is where it is set and read, while the
    // input itself is sent to the widget. The std::string is needed to compare characters and not
    // pointers.
    const element field = c.id == std::string("dd") ? e.find_first(L"caption") : e;
    // Set by code, which the filter does not restrict. This is how "1xy" gets into a field that
    // takes digits only. The log is cleared afterwards so that only the input's events count.
    ctl::SetEditText(field, c.before);
    log.text.clear();
    bool ok = true;
    if (c.how == kType) ok = input::TypeText(e, c.text);
    if (c.how == kPaste) ok = input::Paste(e, c.text);
    if (c.how == kDisplay) ok = input::SetEditValue(e, c.text);
    EXPECT_EQ(ctl::EditText(field), c.after);
    // Typing reports success even when some characters were dropped. Paste and the display's
    // change report success exactly when the text changed.
    EXPECT_EQ(ok, c.how == kType || std::wstring(c.before) != c.after);
    if (std::wstring(c.before) == c.after) {
      EXPECT_EQ(log.text, "") << "a refusal raises no change";
    }
  }
  doc.root().detach_event_handler(&log);
}

// Rows run in order on one page, so a refused row must leave the value the last accepted row
// stored: after "2027-02-29" the date is still 2027-03-15, while the leap day 2028-02-29 goes in.
// Accepted forms are stored in one shape: "20261101" as 2026-11-01, "0930" as 09:30:00.
TEST(HtmlDatePicker, StoresOnlyRealValuesAndTellsEachChange) {
  Document doc;
  doc.LoadHtml(R"(<html><body><widget type="date" id="d" value="2026-12-19"></widget>
<widget type="time" id="t" value="00:00:00"></widget><input type="date" id="ro" readonly value="2026-01-01">
<input type="text" id="x"></body></html>)", L"app:/p.html");
  ControlEventLog log;
  doc.root().attach_event_handler(&log);
  const element d = doc.root().find_first(L"#d"), t = doc.root().find_first(L"#t");
  const std::string changed = std::to_string(EDIT_VALUE_CHANGED);
  struct Case {
    const char* id;
    const wchar_t* typed;
    // What SetDateValue returns. It means accepted, not changed: the same date again, or blanks in
    // an empty field, give true without an event.
    bool ok;
    const wchar_t* stored;  // nullptr: no value
    // True when the log holds exactly one change event from this control; a second event would
    // make the comparison fail.
    bool told;
  };
  const Case cases[] = {
      {"d", L"2027-03-15", true, L"2027-03-15", true},
      {"d", L"2027-03-15", true, L"2027-03-15", false},  // the same again
      {"d", L"2027-02-29", false, L"2027-03-15", false},  // no such day
      {"d", L"2028-02-29", true, L"2028-02-29", true},
      {"d", L"15/03/2027", false, L"2028-02-29", false},
      // typed whole: its eight digits, blanks round it; never a part of a date
      {"d", L"20261101", true, L"2026-11-01", true},
      {"d", L" 2027-01-05 ", true, L"2027-01-05", true},
      {"d", L"20270230", false, L"2027-01-05", false},
      {"d", L"2027-1-5", false, L"2027-01-05", false},
      {"d", L"202701", false, L"2027-01-05", false},
      {"d", L"0000-00-00", false, L"2027-01-05", false},
      {"d", L"2027-01-05x", false, L"2027-01-05", false},
      {"d", L"", true, nullptr, true},  // cleared
      {"d", L"  ", true, nullptr, false},  // blanks are no date: still none
      {"t", L"10:30", true, L"10:30:00", true},
      {"t", L"10:30:45", true, L"10:30:45", true},
      {"t", L"24:00:00", false, L"10:30:45", false},
      {"t", L"083005", true, L"08:30:05", true},
      {"t", L"0930", true, L"09:30:00", true},
      {"t", L"12:60", false, L"09:30:00", false},
      {"t", L"930", false, L"09:30:00", false},
      {"ro", L"2026-02-02", false, L"2026-01-01", false},
      {"x", L"2026-02-02", false, nullptr, false},  // no date control
  };
  for (const Case& c : cases) {
    const element e = doc.root().find_first(L"#" + qv::Utf8ToWide(c.id));
    log.text.clear();
    EXPECT_EQ(input::SetDateValue(e, c.typed), c.ok) << c.id << " " << qv::WideToUtf8(c.typed);
    // get_attribute without a default gives a null pointer for a missing attribute. Clearing must
    // remove the attribute, not leave it as an empty string.
    const wchar_t* v = e.get_attribute(L"value");
    if (c.stored)
      EXPECT_EQ(v ? std::wstring(v) : L"-", c.stored) << c.id << " " << qv::WideToUtf8(c.typed);
    else
      EXPECT_EQ(v, nullptr) << c.id << " " << qv::WideToUtf8(c.typed);
    EXPECT_EQ(log.text == std::string(c.id) + ":" + changed, c.told) << log.text;
  }
  // The last rows address the read-only date and the plain edit. Both are refused, and neither may
  // take the focus away from the time picker.
  EXPECT_EQ(doc.focus(), t) << "the picker's control has the focus";
  doc.root().detach_event_handler(&log);
}
