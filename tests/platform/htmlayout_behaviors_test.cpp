#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "htmlayout_fixture.h"
#include "platform/htmlayout/htmlayout.h"
#include "platform/htmlayout/impl.h"

using htmlayout::Document;
using htmlayout::dom::element;
using namespace htmlayout;

namespace {

struct EventLog : event_handler {
  EventLog() : event_handler(HANDLE_BEHAVIOR_EVENT) {}
  bool handle_event(element, BEHAVIOR_EVENT_PARAMS& p) override {
    if (p.cmd & SINKING) return false;
    if (!text.empty()) text += " ";
    text += qv::WideToUtf8(p.heTarget.get_attribute(L"id", L"?")) + ":" + std::to_string(p.cmd);
    if (p.he != p.heTarget) text += "<" + qv::WideToUtf8(p.he.get_attribute(L"id", L"?"));
    return false;
  }
  std::string text;
};

class HtmlBehaviors : public ::testing::Test {
 public:
  void SetUp() override {
    qvtest::LoadFixturePage(doc, loader, "controls.html");
    doc.root().attach_event_handler(&log);
  }
  void TearDown() override { doc.root().detach_event_handler(&log); }
  element Id(const std::wstring& id) { return doc.root().find_first(L"#" + id); }
  qvtest::HtmlFixtureLoader loader;
  Document doc;
  EventLog log;
};

TEST_F(HtmlBehaviors, AccessKeysClickOrFocus) {
  input::Key(doc, 'C', ALT_KEY_PRESSED);
  EXPECT_TRUE(Id(L"chk").get_state(STATE_CHECKED));
  EXPECT_EQ(log.text, "chk:2 chk:0");
  log.text.clear();
  input::Key(doc, 'G', ALT_KEY_PRESSED);
  EXPECT_EQ(log.text, "btn:0");
  // a disabled target and keys without Alt do nothing
  log.text.clear();
  input::Key(doc, 'D', ALT_KEY_PRESSED);
  input::Key(doc, 'C');
  EXPECT_EQ(log.text, "");
  EXPECT_TRUE(Id(L"chk").get_state(STATE_CHECKED));
}

// A letter key answers Ctrl too, except a text field's editing keys while it has the
// focus (there Ctrl+C copies).
TEST_F(HtmlBehaviors, LetterAccessKeysAnswerCtrlButNotATextFieldsEditingKeys) {
  input::Key(doc, 'G', CONTROL_KEY_PRESSED);
  EXPECT_EQ(log.text, "btn:0");
  log.text.clear();
  Id(L"name").set_focus();
  input::Key(doc, 'C', CONTROL_KEY_PRESSED);
  EXPECT_FALSE(Id(L"chk").get_state(STATE_CHECKED)) << "Ctrl+C in a text field is its copy";
  input::Key(doc, 'G', CONTROL_KEY_PRESSED);
  EXPECT_EQ(log.text, "btn:0") << "a key that is no editing key works from the field";
  log.text.clear();
  Id(L"r1").set_focus();
  input::Key(doc, 'C', CONTROL_KEY_PRESSED);
  EXPECT_TRUE(Id(L"chk").get_state(STATE_CHECKED));
  log.text.clear();
  input::Key(doc, 'D', CONTROL_KEY_PRESSED);  // disabled
  EXPECT_EQ(log.text, "");
}

TEST_F(HtmlBehaviors, PopupOpensClosesOnItemAndOutside) {
  element owner = Id(L"pop1"), popup = Id(L"pop1_popup");
  EXPECT_FALSE(popup.is_visible());
  input::Click(owner);
  EXPECT_TRUE(popup.is_visible());
  EXPECT_EQ(log.text, "pop1:7<pop1_popup pop1:8<pop1_popup");
  log.text.clear();
  input::Click(Id(L"pop_btn"));  // an item click closes it and still bubbles
  EXPECT_FALSE(popup.is_visible());
  EXPECT_EQ(log.text, "pop1:9<pop1_popup pop_btn:0");
  input::Click(owner);
  input::Click(owner);  // pressing the owner again closes it
  EXPECT_FALSE(popup.is_visible());
  input::Click(owner);
  input::Click(Id(L"name"));  // pressing elsewhere closes it
  EXPECT_FALSE(popup.is_visible());
}

TEST_F(HtmlBehaviors, DropdownMenusAndMenuBar) {
  element file = Id(L"m_file"), edit = Id(L"m_edit");
  input::Click(file);
  EXPECT_TRUE(Id(L"menu_file").is_visible());
  input::Hover(edit);  // with a menu open, moving along the bar switches menus
  EXPECT_FALSE(Id(L"menu_file").is_visible());
  EXPECT_TRUE(Id(L"menu_edit").is_visible());
  log.text.clear();
  input::Click(Id(L"mi_copy"));
  EXPECT_EQ(log.text, "m_edit:9<menu_edit mi_copy:11");
  EXPECT_FALSE(Id(L"menu_edit").is_visible());
  input::Hover(file);  // no menu open: hovering opens nothing
  EXPECT_FALSE(Id(L"menu_file").is_visible());
}

// An open menu has the keyboard: the arrows walk its usable items round, Right and
// Enter open a submenu, Left closes it or goes to the bar's neighbour, Enter chooses
// the item and closes the menus; the focused button does not get the keys meanwhile.
TEST(HtmlMenuKeys, AnOpenMenuIsWorkedWithTheKeyboard) {
  qvtest::HtmlFixtureLoader loader;
  Document doc;
  qvtest::LoadFixturePage(doc, loader, "menus.html");
  EventLog log;
  doc.root().attach_event_handler(&log);
  auto id = [&](const wchar_t* i) { return doc.root().find_first(std::wstring(L"#") + i); };
  auto current = [&](const wchar_t* menu) {
    element c = id(menu).find_first(L":root > li:current");
    return c ? qv::WideToUtf8(c.get_attribute(L"id", L"")) : std::string();
  };
  id(L"btn").set_focus();
  input::Click(id(L"m_file"));
  id(L"btn").set_focus();
  ASSERT_TRUE(id(L"menu_file").is_visible());
  struct Step {
    unsigned key;
    const wchar_t* menu;  // the menu whose current item is checked
    const char* current;
  } steps[] = {
      {VK_DOWN, L"menu_file", "mi_open"},
      {VK_DOWN, L"menu_file", "mi_recent"},  // the disabled item is passed over
      {VK_DOWN, L"menu_file", "mi_save"},
      {VK_DOWN, L"menu_file", "mi_open"},  // round to the first
      {VK_UP, L"menu_file", "mi_save"},
      {VK_UP, L"menu_file", "mi_recent"},
      {VK_RIGHT, L"menu_recent", "mi_r1"},
      {VK_DOWN, L"menu_recent", "mi_r2"},
      {VK_LEFT, L"menu_file", "mi_recent"},
      {VK_RETURN, L"menu_recent", "mi_r1"},
  };
  for (const Step& s : steps) {
    input::Key(doc, s.key);
    EXPECT_EQ(current(s.menu), s.current) << s.key;
  }
  EXPECT_TRUE(id(L"menu_recent").is_visible());
  log.text.clear();
  input::Key(doc, VK_DOWN);
  input::Key(doc, VK_RETURN);
  EXPECT_NE(log.text.find("mi_r2:11"), std::string::npos) << log.text;
  EXPECT_EQ(log.text.find("btn:0"), std::string::npos) << "the focused button took the key";
  EXPECT_FALSE(id(L"menu_recent").is_visible());
  EXPECT_FALSE(id(L"menu_file").is_visible()) << "choosing closes the menus around the item";

  // Right and Left in a top menu go along the bar, past a title without a menu
  input::Click(id(L"m_file"));
  input::Key(doc, VK_RIGHT);
  EXPECT_FALSE(id(L"menu_file").is_visible());
  EXPECT_TRUE(id(L"menu_edit").is_visible());
  EXPECT_EQ(current(L"menu_edit"), "mi_copy");
  input::Key(doc, VK_LEFT);
  EXPECT_TRUE(id(L"menu_file").is_visible());
  input::Key(doc, VK_ESCAPE);
  EXPECT_FALSE(id(L"menu_file").is_visible());
  // no menu open: the keys are the page's again
  log.text.clear();
  id(L"btn").set_focus();
  input::Key(doc, VK_RETURN);
  EXPECT_EQ(log.text, "btn:0");
  doc.root().detach_event_handler(&log);
}

TEST_F(HtmlBehaviors, TabsSelectByClickKeysAndValue) {
  element tabs = Id(L"tabs1");
  EXPECT_EQ(tabs.get_value().to_string(), L"p2");
  EXPECT_TRUE(Id(L"p2").is_visible());
  EXPECT_FALSE(Id(L"p1").is_visible());
  EXPECT_TRUE(Id(L"t2").test(L":current"));
  input::Click(Id(L"t1"));
  EXPECT_EQ(log.text, "tabs1:146<t1");
  EXPECT_TRUE(Id(L"p1").is_visible());
  EXPECT_FALSE(Id(L"p2").is_visible());
  EXPECT_TRUE(Id(L"t1").has_attribute(L"selected"));
  EXPECT_FALSE(Id(L"t2").has_attribute(L"selected"));
  EXPECT_FALSE(input::Click(Id(L"t3")));  // disabled tab
  EXPECT_EQ(tabs.get_value().to_string(), L"p1");
  Id(L"t1").set_focus();
  input::Key(doc, VK_TAB, CONTROL_KEY_PRESSED);  // skips the disabled tab
  EXPECT_EQ(tabs.get_value().to_string(), L"p2");
  input::Key(doc, VK_TAB, CONTROL_KEY_PRESSED | SHIFT_KEY_PRESSED);
  EXPECT_EQ(tabs.get_value().to_string(), L"p1");
  tabs.set_value(json::value(L"p2"));
  EXPECT_TRUE(Id(L"p2").is_visible());
}

TEST_F(HtmlBehaviors, SplitterResizesItsNeighbours) {
  element bar = Id(L"bar");
  bar.set_location({200, 100, 205, 300});  // a vertical bar: widths change
  input::Drag(bar, 50, 3);
  EXPECT_EQ(Id(L"left").get_style_attribute(L"width"), L"250px");
  EXPECT_EQ(Id(L"right").get_style_attribute(L"width"), L"250px");
  EXPECT_FALSE(bar.get_state(STATE_PRESSED));
  input::Drag(bar, -1000, 0);
  EXPECT_EQ(Id(L"left").get_style_attribute(L"width"), L"0px");
  EXPECT_EQ(Id(L"right").get_style_attribute(L"width"), L"500px");
  input::Drag(bar, 9000, 0);
  EXPECT_EQ(Id(L"left").get_style_attribute(L"width"), L"500px");
}

TEST(HtmlDrag, MovesGoToTheElementUnderThePointerUnlessCaptured) {
  Document doc;
  doc.LoadHtmlW(
      L"<body><table id=t><tr id=a><td>1</td></tr><tr id=b><td>2</td></tr><tr id=c><td>3</td></tr>"
      L"<tr id=d><td>4</td></tr></table></body>");
  struct Rows : event_handler {
    Rows() : event_handler(HANDLE_MOUSE) {}
    bool handle_mouse(element, MOUSE_PARAMS& p) override {
      if (p.cmd & SINKING) return false;
      element row = p.target.find_nearest_parent(L"tr");
      seen += std::to_string(p.cmd) + ":" + (row ? qv::WideToUtf8(row.get_attribute(L"id", L"")) : "-") + " ";
      if (capture && p.cmd == MOUSE_DOWN) p.target.document()->SetCapture(p.target);
      return false;
    }
    std::string seen;
    bool capture = false;
  } rows;
  doc.root().attach_event_handler(&rows);
  EXPECT_EQ(doc.ElementAt(10, 45).find_nearest_parent(L"tr").get_attribute(L"id", L""), L"c");
  input::Drag(doc.root().find_first(L"#a td"), 0, 60, 3);
  EXPECT_EQ(rows.seen, "4:a 2:b 2:c 2:d 3:d ");
  rows.seen.clear();
  rows.capture = true;  // a handler that captures the mouse gets every move
  input::Drag(doc.root().find_first(L"#a td"), 0, 60, 3);
  EXPECT_EQ(rows.seen, "4:a 2:a 2:a 2:a 3:a ");
  EXPECT_FALSE(doc.capture());
  doc.root().detach_event_handler(&rows);
}

TEST_F(HtmlBehaviors, BehaviorsFollowClassAndStyleChanges) {
  static int live = 0;
  struct Counting : behavior {
    Counting() : behavior(HANDLE_BEHAVIOR_EVENT, "test-counting") {}
    void attached(element he) override {
      ++live;
      he.set_attribute(L"attached", L"");
    }
    void detached(element he) override {
      --live;
      he.remove_attribute(L"attached");
    }
  } counting;
  live = 0;
  doc.AppendStyleSheet(".counting { behavior: ~test-counting } .plain { behavior: none }");
  element name = Id(L"name");
  name.set_attribute(L"class", L"counting");
  doc.UpdateBehaviors();
  EXPECT_EQ(live, 1);
  EXPECT_TRUE(name.has_attribute(L"attached"));
  name.set_attribute(L"class", L"counting plain");  // later rule empties the list
  doc.UpdateBehaviors();
  EXPECT_EQ(live, 0);
  name.set_attribute(L"class", L"");
  name.set_style_attribute(L"behavior", L"test-counting unknown-name");  // unknown names attach nothing
  doc.UpdateBehaviors();
  EXPECT_EQ(live, 1);
  name.set_style_attribute(L"behavior", nullptr);
  doc.UpdateBehaviors();
  EXPECT_EQ(live, 0);
  // the tabs container keeps its behavior; removing its rule detaches it
  EXPECT_EQ(Id(L"tabs1").behaviors(), std::vector<std::wstring>{L"tabs"});
  Id(L"tabs1").set_attribute(L"id", L"tabs_gone");
  input::Click(Id(L"t1"));
  EXPECT_TRUE(Id(L"t2").has_attribute(L"selected"));  // nothing switches any more
  // a resolver chosen by the window replaces the registry
  doc.SetBehaviorResolver([&](const std::string& n, element) -> event_handler* {
    return n == "accesskeys" ? &counting : nullptr;
  });
  doc.UpdateBehaviors();
  EXPECT_EQ(live, 1);
  EXPECT_TRUE(doc.root().has_attribute(L"attached"));
  doc.root().set_style_attribute(L"behavior", L"none");
  doc.UpdateBehaviors();
  EXPECT_EQ(live, 0);
}

// Whatever a rule's last compound asks of an element (an id, one class of several, an
// attribute, a tag, nothing), the elements it matches get its behavior and no others.
TEST(HtmlBehaviorRules, EachRuleReachesTheElementsItsSelectorMatches) {
  static int live = 0;
  struct Counting : behavior {
    Counting() : behavior(HANDLE_BEHAVIOR_EVENT, "test-rule-counting") {}
    void attached(element he) override { ++live, he.set_attribute(L"attached", L""); }
    void detached(element he) override { --live, he.remove_attribute(L"attached"); }
  } counting;
  struct Case {
    const char* selector;
    const wchar_t* attached;  // ids of the elements that get the behavior, in page order
  };
  const Case cases[] = {
      {"#b", L"b"},
      {".second", L"b c"},
      {"td.second", L"c"},
      {".first.second", L"b"},
      {"[data-k]", L"a c"},
      {"[data-k=\"2\"]", L"c"},
      {"span", L"a b"},
      {"tr > td", L"c d"},
      {"*.third", L"c"},
      {":root", L"root"},
      {"div span[data-k]", L"a"},
      {"#none, em", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    live = 0;
    Document doc;
    doc.LoadHtml(
        "<html id=root><body><div><span id=a data-k=1>a</span><span id=b class=\"first second\">b</span></div>"
        "<table><tr><td id=c class=\"x second  third\" data-k=2>c</td><td id=d>d</td></tr></table></body></html>");
    doc.AppendStyleSheet(std::string(c.selector) + " { behavior: ~test-rule-counting }");
    doc.UpdateBehaviors();
    std::vector<element> all{doc.root()};
    for (const element& e : doc.root().select_all(L"*")) all.push_back(e);
    std::wstring got;
    int count = 0;
    for (const element& e : all) {
      if (!e.has_attribute(L"attached")) continue;
      ++count;
      EXPECT_TRUE(e.may_ever_have_property(L"behavior"));
      got += (got.empty() ? L"" : L" ") + std::wstring(e.get_attribute(L"id", L"?"));
    }
    EXPECT_EQ(qv::WideToUtf8(got), qv::WideToUtf8(c.attached));
    EXPECT_EQ(live, count);
  }
}

// Rows cloned from one template and synced one by one get, cell by cell, what their
// rules give them: a cell a rule names, not its neighbour; the neighbour once a sheet
// added later names it; and a clone's cell whose runtime style names one, though its
// attributes are the template cell's.
TEST(HtmlBehaviorRules, ClonedRowsTakeTheBehaviorsTheirRulesGiveEachTime) {
  static std::vector<element>* seen = nullptr;
  struct Counting : behavior {
    Counting() : behavior(HANDLE_BEHAVIOR_EVENT, "test-clone-counting") {}
    void attached(element he) override { seen->push_back(he); }
  } counting;
  std::vector<element> attached;
  seen = &attached;
  const auto has = [&](const element& e) { return std::find(attached.begin(), attached.end(), e) != attached.end(); };
  Document doc;
  doc.LoadHtml(
      "<html><body><table id=list></table><table><tr id=tpl><td class=b>1</td><td class=plain>2</td>"
      "<td><input type=text class=b></td></tr></table></body></html>");
  doc.AppendStyleSheet(".b { behavior: ~test-clone-counting }");
  doc.UpdateBehaviors();
  const element list = doc.root().find_first(L"#list"), templ = doc.root().find_first(L"#tpl");
  const auto add = [&](bool runtime) {
    const element row = templ.clone();
    if (runtime) row.child(1).set_style_attribute(L"behavior", L"test-clone-counting");
    list.append(row);
    doc.UpdateBehaviors();
    return row;
  };
  for (int i = 0; i < 3; ++i) {
    const element row = add(false);
    EXPECT_TRUE(has(row.child(0))) << "row " << i;
    EXPECT_FALSE(has(row.child(1))) << "row " << i;
    EXPECT_TRUE(has(row.child(2).child(0))) << "row " << i;
  }
  EXPECT_TRUE(has(add(true).child(1))) << "its runtime style names it";
  EXPECT_FALSE(has(add(false).child(1)));
  doc.AppendStyleSheet(".plain { behavior: ~test-clone-counting }");
  doc.UpdateBehaviors();
  for (int i = 0; i < 2; ++i) {
    const element row = add(false);
    EXPECT_TRUE(has(row.child(1))) << "the later sheet names it, row " << i;
  }
  for (unsigned i = 0; i < list.children_count(); ++i) EXPECT_TRUE(has(list.child(i).child(1))) << "line " << i;
  seen = nullptr;
}

TEST(HtmlPrint, RecordingDocumentLaysOutPrintMedia) {
  RecordingPrintDocument pd;
  pd.SetLoader([](const std::wstring& url, std::string& bytes) {
    if (url != L"app:/print/style.css") return false;
    bytes = ".noprint { display: none } .page { height: 100px } .break { page-break-before: always }";
    return true;
  });
  std::string page =
      "<html><head><link rel=stylesheet href=\"style.css\"></head><body>"
      "<div class=noprint>屏幕</div>"
      "<div class=page><p>第一页</p></div>"
      "<div class=page><p>仍在第一页</p></div>"
      "<div class=break><p>第二页</p></div>"
      "<style media=screen>.page { display: none }</style>"
      "</body></html>";
  EXPECT_TRUE(pd.LoadHtml(page, L"app:/print/order.html"));
  EXPECT_EQ(pd.document().media_type(), L"print");
  EXPECT_EQ(pd.Measure(nullptr, 800, 250, 4800, 1500), 2);
  EXPECT_TRUE(pd.RenderPage(nullptr, 30, 40, 0));
  EXPECT_TRUE(pd.RenderPage(nullptr, 30, 40, 1));
  EXPECT_FALSE(pd.RenderPage(nullptr, 30, 40, 2));
  EXPECT_FALSE(pd.RenderPage(nullptr, 30, 40, -1));
  ASSERT_EQ(pd.rendered().size(), 2u);
  EXPECT_EQ(pd.rendered()[0], L"第一页\n仍在第一页");
  EXPECT_EQ(pd.rendered()[1], L"第二页");
  EXPECT_EQ(pd.calls().front(), "SetLoader");
  EXPECT_EQ(pd.calls()[1], "LoadHtml app:/print/order.html " + std::to_string(page.size()));
  EXPECT_EQ(pd.calls()[2], "Measure 800x250 on 4800x1500");
  EXPECT_EQ(pd.calls()[3], "RenderPage 0 at 30,40");
}

}  // namespace

namespace {

std::wstring OptionOrder(const element& list) {
  std::wstring s;
  list.select(L"option", [&](const element& o) {
    s += o.get_attribute(L"value", L"?");
    if (o.get_state(STATE_CHECKED)) s += L"*";
    return false;
  });
  return s;
}

TEST(HtmlDrag, OptionsOfACheckListCanBePutInAnotherOrder) {
  Document doc;
  doc.LoadHtmlW(
      L"<html><style>option { display: block; height: 20px; } #l option { -draggable: true; }"
      L" #l.nodraggable option { -draggable: false; }</style>"
      L"<body><widget id=l type=select multiple=checks>"
      L"<option value=a>A</option><option value=b selected>B</option><option value=c>C</option>"
      L"<option value=d>D</option></widget>"
      L"<widget id=m type=select multiple=checks><option value=x>X</option></widget></body></html>");
  element l = doc.root().find_first(L"#l");
  auto opt = [&](const wchar_t* v) { return l.find_first(std::wstring(L"option[value=") + v + L"]"); };
  ASSERT_EQ(OptionOrder(l), L"ab*cd");
  int y = opt(L"a").get_location().top;
  int rowH = opt(L"b").get_location().top - y;
  ASSERT_GT(rowH, 0);

  struct Case {
    const wchar_t* what;
    const wchar_t* option;
    int rows;  // rows to move, down when positive
    std::wstring order;
  };
  const Case cases[] = {
      {L"down onto a later option: after it", L"a", 2, L"b*cad"},
      {L"up onto an earlier option: before it", L"d", -3, L"db*ca"},
      {L"a short move of one row", L"c", -1, L"dcb*a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.what));
    input::Drag(opt(c.option), 0, c.rows * rowH, 4);
    EXPECT_EQ(OptionOrder(l), c.order);
  }
  // not into another list
  element x = doc.root().find_first(L"#m option");
  int dy = x.get_location().top - opt(L"a").get_location().top;
  input::Drag(opt(L"a"), 0, dy, 4);
  EXPECT_EQ(OptionOrder(l), L"dcb*a");
  EXPECT_EQ(OptionOrder(doc.root().find_first(L"#m")), L"x");
  // a list marked nodraggable keeps its order
  l.set_attribute(L"class", L"nodraggable");
  input::Drag(opt(L"d"), 0, 3 * rowH, 4);
  EXPECT_EQ(OptionOrder(l), L"dcb*a");
}

}  // namespace

// A method call or a value set answers with the behaviors its element's latest change
// gave it, though a call or a value set on another element before it left the page's
// changes waiting; rows a bind appended and dropped in between are not kept alive by that
// wait, so the next bind takes them back.
TEST(HtmlMethodCalls, AnElementAnswersWithTheBehaviorsItsChangeGaveIt) {
  struct Answering : behavior {
    Answering() : behavior(HANDLE_METHOD_CALL, "test-answering") {}
    bool handle_method_call(element, METHOD_PARAMS& p) override {
      if (p.methodID == SET_VALUE) {
        taken = static_cast<VALUE_PARAMS&>(p).val.to_string();
        return true;
      }
      if (p.methodID != XCALL) return false;
      static_cast<XCALL_PARAMS&>(p).retval = json::value(L"answered");
      return true;
    }
    std::wstring taken;
  } answering;
  struct Case {
    const char* change;
    std::function<element(Document&)> make;
  };
  const Case cases[] = {
      {"its class",
       [](Document& d) {
         element e = d.root().find_first(L"#plain");
         e.set_attribute(L"class", L"answers");
         return e;
       }},
      {"its parent's class",
       [](Document& d) {
         d.root().find_first(L"#box").set_attribute(L"class", L"answering-kids");
         return d.root().find_first(L"#plain");
       }},
      {"its own style",
       [](Document& d) {
         element e = d.root().find_first(L"#plain");
         e.set_style_attribute(L"behavior", L"test-answering");
         return e;
       }},
      {"a new element",
       [](Document& d) {
         element e = element::create(d, L"p", L"new");
         e.set_attribute(L"class", L"answers");
         d.root().find_first(L"#box").append(e);
         return e;
       }},
      {"a sheet appended",
       [](Document& d) {
         d.AppendStyleSheet("#plain { behavior: test-answering }");
         return d.root().find_first(L"#plain");
       }},
  };
  for (const bool by_value : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.change) + (by_value ? ", by value" : ", by call"));
      Document doc;
      doc.LoadHtml(
          "<html><body><div id=box><p id=plain>x</p></div><table id=list></table><span id=label></span>"
          "</body></html>");
      doc.AppendStyleSheet(".answers, .answering-kids > p { behavior: test-answering }");
      doc.UpdateBehaviors();
      const element list = doc.root().find_first(L"#list");
      const element e = c.make(doc);
      if (by_value) {
        // a pager's label set after a fill, then the element the change reached
        doc.root().find_first(L"#label").set_value(json::value(L"1/3"));
        answering.taken.clear();
        e.set_value(json::value(L"given"));
        EXPECT_EQ(answering.taken, L"given");
        EXPECT_EQ(e.text(), c.change == std::string("a new element") ? L"new" : L"x");
        continue;
      }
      list.xcall("nothing", {});
      json::value r;
      EXPECT_TRUE(e.xcall("who", {}, &r));
      EXPECT_EQ(r.to_string(), L"answered");
    }

  Document doc;
  doc.LoadHtml("<html><body><table id=list></table><table hidden><tr id=t><td>a</td></tr></table></body></html>");
  doc.UpdateBehaviors();
  const element list = doc.root().find_first(L"#list"), tpl = doc.root().find_first(L"#t");
  element row = tpl.clone();
  list.append(row);
  list.xcall("nothing", {});
  row.detach();
  std::unique_ptr<dom::kid_maker> maker;
  EXPECT_TRUE(row.reuse_without_kids(tpl, maker, {}));
}

// An attribute written after the page's last sync lists its element for the next one
// where a rule giving a behavior or a style set reads it, in any part of its selector:
// the element answers as a page loaded with the attribute already set does. A name only
// a colour rule reads brings no behavior.
TEST(HtmlMethodCalls, AnAttributeWrittenLaterGivesTheBehaviorsOfTheRulesReadingIt) {
  struct Answering : behavior {
    Answering() : behavior(HANDLE_METHOD_CALL, "test-flag-answering") {}
    bool handle_method_call(element, METHOD_PARAMS& p) override {
      if (p.methodID != XCALL) return false;
      static_cast<XCALL_PARAMS&>(p).retval = json::value(L"answered");
      return true;
    }
  } answering;
  struct Case {
    const char* what;
    const char* sheet;
    const wchar_t *on, *name, *value;  // the element written (#box or #plain) and its attribute
    bool answers;
  };
  const Case cases[] = {
      {"the element's own value", "p[flag=on] { behavior: test-flag-answering }", L"#plain", L"flag", L"on", true},
      {"its parent's value", "div[flag=on] > p { behavior: test-flag-answering }", L"#box", L"flag", L"on", true},
      {"a value a :not() reads", "p:not([flag=off]) { behavior: test-flag-answering }", L"#plain", L"flag", L"on",
       true},
      {"a style set given by the value", "@set s { p { behavior: test-flag-answering } } div[flag=on] { style-set: s }",
       L"#box", L"flag", L"on", true},
      {"a set's rule reading it", "@set s { div[flag=on] p { behavior: test-flag-answering } } body { style-set: s }",
       L"#box", L"flag", L"on", true},
      {"one value coloured, another given a behavior",
       "p[flag=off] { color: red } p[flag=on] { behavior: test-flag-answering }", L"#plain", L"flag", L"on", true},
      {"the style attribute", "p[flag] { color: red }", L"#plain", L"style", L"behavior: test-flag-answering", true},
      {"a colour rule only", "p[flag=on] { color: red } .other { behavior: test-flag-answering }", L"#plain",
       L"flag", L"on", false},
  };
  auto open = [](Document& doc, const Case& c, bool written) {
    // #plain holds flag=off until written
    const std::string name = qv::WideToUtf8(c.name), value = qv::WideToUtf8(c.value);
    const bool onBox = std::wstring(c.on) == L"#box", flag = name == "flag";
    const std::string box = written && onBox ? name + "=\"" + value + "\"" : "";
    std::string plain = "flag=\"" + (written && !onBox && flag ? value : "off") + "\"";
    if (written && !onBox && !flag) plain += " " + name + "=\"" + value + "\"";
    doc.LoadHtml("<html><body><div id=box " + box + "><p id=plain " + plain +
                 ">x</p></div><span id=label></span></body></html>");
    doc.AppendStyleSheet(c.sheet);
    doc.UpdateBehaviors();
  };
  auto answers = [](Document& doc) {
    doc.root().find_first(L"#label").xcall("nothing", {});  // another element's call first
    json::value r;
    return doc.root().find_first(L"#plain").xcall("who", {}, &r) && r.to_string() == L"answered";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document loaded, written;
    open(loaded, c, true);
    open(written, c, false);
    ASSERT_FALSE(answers(written));
    written.root().find_first(c.on).set_attribute(c.name, c.value);
    EXPECT_EQ(answers(loaded), c.answers);
    EXPECT_EQ(answers(written), c.answers);
  }
}

// An element's marks of the document's dirty round and behavior pass are kept short and
// the document's counters come round again: a mark left from a round long gone must not
// read as the current one, or the element's new behaviors would never be attached.
TEST(HtmlMethodCalls, AMarkLeftFromLongAgoIsNotTakenForTheCurrentRoundOrPass) {
  struct Answering : behavior {
    Answering() : behavior(HANDLE_METHOD_CALL, "test-round-answering") {}
    bool handle_method_call(element, METHOD_PARAMS& p) override {
      if (p.methodID != XCALL) return false;
      static_cast<XCALL_PARAMS&>(p).retval = json::value(L"answered");
      return true;
    }
  } answering;
  auto answers = [](const element& e) {
    json::value r;
    return e.xcall("who", {}, &r) && r.to_string() == L"answered";
  };
  for (const bool pass : {false, true}) {
    SCOPED_TRACE(pass ? "behavior pass" : "dirty round");
    Document doc;
    doc.LoadHtml("<html><body><p id=a flag=off>a</p><p id=b flag=off>b</p><p id=c flag=off>c</p></body></html>");
    doc.AppendStyleSheet("p[flag=on] { behavior: test-round-answering }");
    doc.UpdateBehaviors();
    const element a = doc.root().find_first(L"#a"), b = doc.root().find_first(L"#b"),
                  c = doc.root().find_first(L"#c");
    DocumentImpl* d = doc.impl();
    // a marked once (with b, so that the pass has subtrees to tell apart), then left
    a.set_attribute(L"flag", L"x");
    b.set_attribute(L"flag", L"x");
    doc.UpdateBehaviors();
    const unsigned mark = pass ? a.node()->sync_pass : a.node()->dirty_round;
    ASSERT_NE(mark, 0u);
    // other elements change until the document's counter stands where a's mark was left
    // (the pass is taken as the next sync begins)
    auto at_mark = [&] { return pass ? unsigned(d->sync_pass + 1) % 65536 == mark : d->dirty_round == mark; };
    int rounds = 0;
    for (; !at_mark() && rounds < 70000; ++rounds) {
      b.set_attribute(L"flag", rounds % 2 ? L"x" : L"y");
      c.set_attribute(L"flag", rounds % 2 ? L"x" : L"y");
      doc.UpdateBehaviors();
    }
    ASSERT_TRUE(at_mark()) << rounds;
    EXPECT_GT(rounds, 60000);
    b.set_attribute(L"flag", L"z");  // the pass takes two subtrees again
    a.set_attribute(L"flag", L"on");
    EXPECT_TRUE(answers(a));
    EXPECT_FALSE(answers(b));
  }
}
