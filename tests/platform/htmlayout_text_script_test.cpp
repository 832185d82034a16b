// Text selection of edits as pages use it, and the style-sheet script value-changed!.
#include <gtest/gtest.h>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/input.h"
#include "platform/htmlayout/value.h"

using htmlayout::Document;
using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace {

// The empty string passed to get is the fallback, so a control without a text value compares as
// empty.
std::wstring Text(const element& e) {
  return e.get_value().get(L"");
}

// Each case starts from the same four characters, sets a selection or caret, performs one action
// and compares the whole text, so a wrong caret shows up as text in the wrong place.
TEST(EditSelection, SelectedTextIsReplacedByWhatComesNext) {
  Document doc;
  doc.LoadHtmlW(L"<html><body><input id=k value=\"旧关键字\"><textarea id=t>abc</textarea>"
                L"<widget type=select-dropdown editable id=dd><caption>cap</caption></widget><p id=p>x</p></body></html>");
  element k = doc.root().find_first(L"#k");
  struct Case {
    const char* name;
    // An empty vector is the switch to setSelection, so a selectAll case has to pass its argument
    // explicitly, false included.
    std::vector<json::value> select;  // selectAll arguments; empty vector: setSelection below
    // Offsets count characters and the end is exclusive: 1 to 3 covers the second and third of the
    // four. Equal offsets are a caret.
    int from, to;                     // setSelection range when select is empty
    std::function<void()> act;
    std::wstring expect;
  } cases[] = {
      {"typing replaces", {json::value(true)}, 0, 0, [&] { in::TypeText(k, L"新"); }, L"新"},
      {"selectAll(false) keeps", {json::value(false)}, 0, 0, [&] { in::TypeText(k, L"新"); }, L"旧关键字新"},
      {"only the next input replaces", {json::value(true)}, 0, 0, [&] { in::TypeText(k, L"ab"); }, L"ab"},
      {"Backspace removes it all", {json::value(true)}, 0, 0, [&] { in::Key(doc, htmlayout::VK_BACK); }, L""},
      {"paste replaces", {json::value(true)}, 0, 0, [&] { in::Paste(k, L"贴"); }, L"贴"},
      {"setSelection over all", {}, 0, 4, [&] { in::TypeText(k, L"x"); }, L"x"},
      {"setSelection caret at the end", {}, 4, 4, [&] { in::TypeText(k, L"x"); }, L"旧关键字x"},
      {"replaceBy replaces the selection", {json::value(true)}, 0, 0,
       [&] { EXPECT_TRUE(k.xcall("replaceBy", {json::value(L"短语")})); }, L"短语"},
      {"replaceBy inserts at the caret", {json::value(false)}, 0, 0,
       [&] { EXPECT_TRUE(k.xcall("replaceBy", {json::value(L"短语")})); }, L"旧关键字短语"},
      {"replaceBy with nothing empties the selection", {json::value(true)}, 0, 0,
       [&] { EXPECT_TRUE(k.xcall("replaceBy", {json::value(L"")})); }, L""},
      // a caret or a selection inside the text
      {"typing at a caret inside goes on there", {}, 2, 2, [&] { in::TypeText(k, L"AB"); }, L"旧关AB键字"},
      {"typing replaces a part", {}, 1, 3, [&] { in::TypeText(k, L"x"); }, L"旧x字"},
      {"a range given backwards", {}, 3, 1, [&] { in::TypeText(k, L"x"); }, L"旧x字"},
      {"a range past both ends is the whole text", {}, -5, 99, [&] { in::TypeText(k, L"x"); }, L"x"},
      {"Backspace at a caret inside", {}, 2, 2,
       [&] {
         // The caret at 2 moves to 1 with the character removed, so y lands right after the first
         // character, not at the end.
         in::Key(doc, htmlayout::VK_BACK);
         in::TypeText(k, L"y");
       },
       L"旧y键字"},
      {"Backspace at the start removes nothing", {}, 0, 0, [&] { in::Key(doc, htmlayout::VK_BACK); }, L"旧关键字"},
      {"Backspace removes a part", {}, 1, 3, [&] { in::Key(doc, htmlayout::VK_BACK); }, L"旧字"},
      {"replaceBy at a caret inside, twice", {}, 1, 1,
       [&] {
         // The first phrase is five characters long and leaves the caret behind it, at 1 + 5 = 6,
         // where the second one goes in.
         EXPECT_TRUE(k.xcall("replaceBy", {json::value(L"{.a.}")}));
         EXPECT_TRUE(k.xcall("replaceBy", {json::value(L"{.b.}")}));
       },
       L"旧{.a.}{.b.}关键字"},
      {"replaceBy in place of a part", {}, 1, 3,
       [&] { EXPECT_TRUE(k.xcall("replaceBy", {json::value(L"短语")})); }, L"旧短语字"},
      {"a text set by the program puts the caret at its end", {}, 1, 1,
       [&] {
         // The caret set at 1 does not survive the new text; had it stayed, x would land between
         // the two characters.
         k.set_value(json::value(L"新的"));
         in::TypeText(k, L"x");
       },
       L"新的x"},
  };
  // The actions capture k and doc by reference, so the page must not be reloaded until this loop
  // is done.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    k.set_value(json::value(L"旧关键字"));
    // The Backspace cases send the key to the document and name no element, so the focus decides
    // that k receives it.
    k.set_focus();
    json::value r;
    if (!c.select.empty())
      EXPECT_TRUE(k.xcall("selectAll", c.select, &r));
    else
      EXPECT_TRUE(k.xcall("setSelection", {json::value(c.from), json::value(c.to)}, &r));
    // The selection has to be made after the text is set and right before the action, since
    // setting a value moves the caret.
    c.act();
    EXPECT_EQ(Text(k), c.expect);
  }
  // Other text controls and the typing place of an editable drop-down take it too.
  element t = doc.root().find_first(L"#t");
  EXPECT_TRUE(t.xcall("selectAll", {json::value(true)}));
  in::TypeText(t, L"z");
  EXPECT_EQ(Text(t), L"z");
  element dd = doc.root().find_first(L"#dd");
  EXPECT_TRUE(dd.xcall("selectAll", {json::value(true)}));
  in::TypeText(dd, L"q");
  // The typed text is read from the caption inside the drop-down: its old text "cap" was selected
  // and is replaced.
  EXPECT_EQ(dd.find_first(L"caption").text(), L"q");
  EXPECT_FALSE(doc.root().find_first(L"#p").xcall("selectAll", {json::value(true)})) << "no text control";
  // A plain-text area takes a phrase the same way, and the selection is gone after it.
  doc.LoadHtmlW(L"<html><body><plaintext id=a></plaintext></body></html>");
  // The load above replaced the page, so elements are looked up again from the new root.
  element a = doc.root().find_first(L"#a");
  in::TypeText(a, L"草稿");
  EXPECT_TRUE(a.xcall("selectAll", {json::value(true)}));
  EXPECT_TRUE(a.xcall("replaceBy", {json::value(L"已退款")}));
  // The first phrase used up the selection and left a caret behind itself, so this one is added
  // and does not overwrite it.
  EXPECT_TRUE(a.xcall("replaceBy", {json::value(L"。")}));
  EXPECT_EQ(Text(a), L"已退款。");
  // A range over lines counts the line break as one character.
  a.set_value(json::value(L"第一行\n第二行"));
  // The line break is at offset 3, so 2 to 5 takes the last character of line one, the break and
  // the first character of line two, which joins the lines.
  EXPECT_TRUE(a.xcall("setSelection", {json::value(2), json::value(5)}));
  EXPECT_TRUE(a.xcall("replaceBy", {json::value(L"|")}));
  EXPECT_EQ(Text(a), L"第一|二行");
  EXPECT_FALSE(doc.root().find_first(L"body").xcall("replaceBy", {json::value(L"x")})) << "no text control";
}

TEST(ValueChangedScript, StyleMarksElementsWhenAUserChangesAValue) {
  Document doc;
  doc.LoadHtmlW(
      L"<html><head><style>"
      L"#form input { value-changed!: $p(#form)@changed = \"true\"; }"
      L"#form select { value-changed!: self@dirty = 1; }"
      L"#box { value-changed!: $1(#flag)@mark = null; }"
      L"#bad { value-changed!: $1(#flag)@on click = 1; }"
      L"</style></head><body><div id=form><input id=name><select id=s><option value=1>一</option>"
      L"<option value=2>二</option></select></div>"
      L"<input type=checkbox id=box><input id=bad><p id=flag mark=x></p></body></html>");
  element form = doc.root().find_first(L"#form");
  // Run first, while the attribute is still absent, so that a script wrongly started by code would
  // be seen.
  form.find_first(L"#name").set_value(json::value(L"code"));
  EXPECT_FALSE(form.has_attribute(L"changed")) << "values set by code are no user change";
  in::TypeText(doc.root().find_first(L"#name"), L"张");
  EXPECT_EQ(form.get_attribute(L"changed", L""), L"true");
  // The number 2 picks the option whose value attribute is "2"; the unquoted 1 in the style is
  // stored as the text "1".
  in::ChooseOption(doc.root().find_first(L"#s"), json::value(2));
  EXPECT_EQ(doc.root().find_first(L"#s").get_attribute(L"dirty", L""), L"1");
  in::Click(doc.root().find_first(L"#box"));
  // The page starts with mark=x, and assigning null removes the attribute; it does not store an
  // empty or "null" text.
  EXPECT_FALSE(doc.root().find_first(L"#flag").has_attribute(L"mark"));
  // A statement that is not of the form does nothing.
  in::TypeText(doc.root().find_first(L"#bad"), L"x");
  // The flag began with id and mark, and the checkbox removed mark. One attribute left means the
  // malformed statement added nothing under any name.
  EXPECT_EQ(doc.root().find_first(L"#flag").attribute_count(), 1u);
  // A posted value change (a behavior reporting an edit it made) counts as well.
  form.remove_attribute(L"changed");
  // Posting only queues the event; the script runs once DoPostedEvents delivers it. The attribute
  // was removed before this, so the earlier "true" cannot satisfy the check.
  form.find_first(L"#name").post_event(htmlayout::EDIT_VALUE_CHANGED);
  doc.DoPostedEvents();
  EXPECT_EQ(form.get_attribute(L"changed", L""), L"true");
}

}  // namespace

namespace {

// Counts live instances through construction and destruction, so a handler that is leaked or
// deleted too early changes the number.
struct Counted : htmlayout::event_handler {
  static inline int live = 0;
  Counted() { ++live; }
  ~Counted() override { --live; }
};

// Follows the count of live handlers through the three ways an element gains or loses one: page
// load, style change and page replacement.
TEST(BehaviorResolver, HandlersMadeForAnElementGoWithItUnlessTheResolverKeepsThem) {
  Document doc;
  Counted kept;  // the window's own handler
  doc.SetOwningBehaviorResolver([&](const std::string& name, element, bool* owned) -> htmlayout::event_handler* {
    // The owned flag is left unset here, so the handler stays the caller's. It lives on the stack,
    // and the document must not delete it.
    if (name == "kept") return &kept;
    if (name != "made") return nullptr;
    *owned = true;
    // With the flag set, the document takes over this object; the resolver keeps no pointer to it.
    return new Counted;
  });
  // Already 1 here, because the kept handler counts itself.
  const int before = Counted::live;
  doc.LoadHtmlW(L"<html><body><p id=a style=\"behavior: made kept\"></p><p id=b style=\"behavior: made\"></p></body></html>");
  doc.UpdateBehaviors();
  // One handler made for each paragraph; the kept one attached to the first adds nothing to the
  // count.
  EXPECT_EQ(Counted::live, before + 2);
  // Takes both behaviors off the first paragraph, but only the made one is destroyed: the count
  // goes from 3 to 2, with the second paragraph's handler still alive.
  doc.root().find_first(L"#a").set_style_attribute(L"behavior", L"none");
  doc.UpdateBehaviors();
  EXPECT_EQ(Counted::live, before + 1);
  doc.LoadHtmlW(L"<html><body></body></html>");  // the page goes with its handlers
  EXPECT_EQ(Counted::live, before);
}

}  // namespace
