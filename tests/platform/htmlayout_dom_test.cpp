#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "htmlayout_fixture.h"
#include "platform/htmlayout/attribute_key.h"
#include "platform/htmlayout/row_kids.h"
#include "platform/htmlayout/impl.h"

using htmlayout::Document;
using htmlayout::dom::element;

namespace {

class HtmlPage : public ::testing::Test {
 protected:
  void SetUp() override { qvtest::LoadFixturePage(doc, loader, "page.html"); }
  element Id(const wchar_t* id) { return doc.root().find_first(std::wstring(L"#") + id); }
  qvtest::HtmlFixtureLoader loader;
  Document doc;
};

TEST_F(HtmlPage, TablesKeepDirectRowsWithoutImpliedBody) {
  element list = Id(L"list");
  ASSERT_TRUE(list);
  ASSERT_EQ(list.children_count(), 5u);
  for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(list.child(i).tag(), L"tr") << i;
  // implicit closing of td/th/tr: every row has exactly three cells
  for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(list.child(i).children_count(), 3u) << i;
  EXPECT_EQ(list.child(0).child(1).text(), L"名称");
  EXPECT_EQ(list.child(2).child(1).text(), L"乙");
  EXPECT_EQ(list.child(4).child(2).text(), L"9");
  EXPECT_EQ(list.get_attribute_int(L"fixedrows", -1), 1);
  EXPECT_TRUE(list.has_attribute(L"multiple"));
  EXPECT_EQ(list.find_first(L"tbody"), element());
}

TEST_F(HtmlPage, WidgetsKeepCaptionPopupAndTreeNesting) {
  element sel = Id(L"sel_text");
  ASSERT_EQ(sel.children_count(), 2u);
  EXPECT_EQ(sel.child(0).tag(), L"caption");
  EXPECT_EQ(sel.child(0).text(), L"请选择");
  element popup = sel.child(1);
  EXPECT_EQ(popup.tag(), L"popup");
  ASSERT_EQ(popup.children_count(), 3u);  // options closed implicitly
  EXPECT_EQ(popup.child(2).get_attribute(L"value", L""), L"3");
  EXPECT_TRUE(popup.child(1).has_attribute(L"selected"));
  // inside a tree, options nest as written
  element tree = Id(L"tree");
  ASSERT_EQ(tree.children_count(), 1u);
  EXPECT_EQ(tree.child(0).children_count(), 2u);
  EXPECT_EQ(tree.child(0).child(1).get_attribute(L"value", L""), L"12");
}

TEST_F(HtmlPage, PlaintextScriptTextareaAndIncludes) {
  element pt = Id(L"expand_edit");
  ASSERT_EQ(pt.tag(), L"plaintext");
  ASSERT_EQ(pt.children_count(), 2u);  // parsed as markup, not swallowed
  EXPECT_EQ(pt.child(1).text(), L"第二行");
  EXPECT_EQ(pt.get_attribute(L"def_btn", L""), L"#btn_save");
  // the element after the plaintext is a sibling, not its content
  EXPECT_EQ(pt.next_sibling().get_attribute(L"id", L""), L"ta");
  EXPECT_EQ(Id(L"ta").text(), L"a < b\n  keep   spaces");
  element script = doc.root().find_first(L"script");
  EXPECT_NE(script.text().find(L"x = \"</div>\""), std::wstring::npos);
  EXPECT_EQ(doc.root().find_first(L"title").text(), L"订单 & 库存");
  // include replaced by the caption bar's body
  EXPECT_EQ(doc.root().find_first(L"include"), element());
  element cap = doc.root().find_first(L"body > .sys_caption");
  ASSERT_TRUE(cap);
  EXPECT_EQ(cap.index(), 0u);
  EXPECT_EQ(cap.find_first(L".sys_title").text(), L"雀洛管理系统");
  EXPECT_EQ(cap.next_sibling().get_attribute(L"title", L""), L"关闭");
  EXPECT_EQ(cap.get_style_attribute(L"-sys-ctl-pos"), L"caption");  // the included page's sheet applies
  EXPECT_EQ(loader.asked.back(), L"app:/sys_ctl.html");
}

TEST_F(HtmlPage, ImpliedParagraphAndListItemEnds) {
  element p1 = Id(L"p1"), p2 = Id(L"p2");
  EXPECT_EQ(p1.parent(), p2.parent());
  EXPECT_EQ(p1.text(), L"first paragraph");
  EXPECT_EQ(p2.text(), L"second bold paragraph");
  // the ul closes the open paragraph
  EXPECT_EQ(Id(L"menu1").parent().tag(), L"body");
  EXPECT_EQ(Id(L"menu1").children_count(), 3u);
  EXPECT_EQ(Id(L"li3").get_attribute(L"class", L""), L"last item");
}

TEST_F(HtmlPage, AttributesInAllQuotingStylesAndEntities) {
  element r4 = Id(L"r4");
  EXPECT_EQ(r4.get_attribute(L"rec_id", L""), L"13");
  EXPECT_EQ(r4.get_attribute(L"data-x", L""), L"a\"b");
  EXPECT_EQ(Id(L"chk").get_attribute(L"FIELD", L""), L"bFreezed");
  EXPECT_EQ(doc.root().find_first(L"body").get_attribute(L"show_mode", L""), L"1");
  ASSERT_GE(r4.attribute_count(), 3u);
  EXPECT_EQ(r4.attribute_name(0), L"id");
  EXPECT_EQ(r4.attribute_name(1), L"rec_id");
}

TEST(HtmlDom, ForeignContentInTablesStaysInPlace) {
  Document doc;
  doc.LoadHtmlW(
      L"<table id=t><caption>标题</caption><div id=d>浮动</div><tr><td>1<td><table><tr><td>inner</table>"
      L"<td>3</tr>text<thead><tr><th>h</thead></table>");
  element t = doc.root().find_first(L"#t");
  ASSERT_EQ(t.children_count(), 4u);
  EXPECT_EQ(t.child(0).tag(), L"caption");
  EXPECT_EQ(t.child(1).get_attribute(L"id", L""), L"d");
  EXPECT_EQ(t.child(2).children_count(), 3u);  // the nested table did not end the outer row
  EXPECT_EQ(t.child(2).child(2).text(), L"3");
  EXPECT_EQ(t.child(3).tag(), L"thead");
  EXPECT_EQ(t.select_all(L":root > tr").size(), 1u);
  EXPECT_NE(t.text().find(L"text"), std::wstring::npos);
}

TEST(HtmlDom, AttributesStateAndIntegers) {
  Document doc;
  doc.LoadHtmlW(L"<div id=a width='7px' n=abc neg=-5 big=99999999999></div>");
  element a = doc.root().find_first(L"#a");
  EXPECT_EQ(a.get_attribute_int(L"width", 0), 7);
  EXPECT_EQ(a.get_attribute_int(L"n", 9), 0);
  EXPECT_EQ(a.get_attribute_int(L"missing", 9), 9);
  EXPECT_EQ(a.get_attribute_int(L"neg", 0), -5);
  EXPECT_EQ(a.get_attribute_int(L"big", 0), 2147483647);
  a.set_attribute(L"Width", L"8");
  EXPECT_EQ(a.attribute_count(), 5u);
  EXPECT_EQ(a.get_attribute(L"width", L""), L"8");
  a.set_attribute(L"width", nullptr);
  EXPECT_EQ(a.get_attribute(L"width"), nullptr);
  a.set_attribute(L"new", L"");
  EXPECT_TRUE(a.has_attribute(L"new"));
  EXPECT_EQ(a.attribute_name(a.attribute_count() - 1), L"new");
  a.remove_attribute(L"id");
  EXPECT_FALSE(a.has_attribute(L"id"));
  // a write at a guessed place: there when the name is there, else wherever it is, or new
  const unsigned n = a.attribute_count();
  a.set_attribute_at(0, L"n", L"x");         // not at 0: found further on
  a.set_attribute_at(99, L"neg", L"1");      // past the end
  a.set_attribute_at(1, L"data-qty", L"3");  // new, at the end
  a.set_attribute_at(n, L"data-qty", L"4");  // where it now is
  EXPECT_EQ(a.attribute_count(), n + 1);
  EXPECT_EQ(a.get_attribute(L"n", L""), L"x");
  EXPECT_EQ(a.get_attribute(L"NEG", L""), L"1");
  EXPECT_EQ(a.get_attribute(L"Data-Qty", L""), L"4");
  a.set_attribute(L"Data-QTY", L"5");
  EXPECT_EQ(a.attribute_count(), n + 1);
  EXPECT_EQ(a.attribute_name(n), L"data-qty");
  EXPECT_EQ(a.get_attribute(L"data-qty", L""), L"5");
  // the same by key, a name looked up once
  const htmlayout::dom::attribute_key qty(L"data-qty"), key(L"data-key");
  htmlayout::dom::set_attribute_at(a, n, qty, L"6");  // where it is
  EXPECT_EQ(a.get_attribute(L"data-qty", L""), L"6");
  htmlayout::dom::set_attribute_at(a, 0, qty, L"7");  // elsewhere: found, not added
  htmlayout::dom::append_new_attribute(a, key, L"8");
  EXPECT_EQ(a.attribute_count(), n + 2);
  EXPECT_EQ(a.get_attribute(L"data-qty", L""), L"7");
  EXPECT_EQ(a.get_attribute(L"DATA-KEY", L""), L"8");
  htmlayout::dom::set_attribute_at(a, 0, key, L"9");
  EXPECT_EQ(a.attribute_count(), n + 2);
  EXPECT_EQ(a.get_attribute(L"data-key", L""), L"9");
  // names held in arrays longer than their text, and in arrays that are changed
  static const wchar_t kRoomy[16] = L"data-qty";
  wchar_t typed[16] = L"data-key";
  EXPECT_EQ(a.get_attribute(kRoomy, L""), L"7");
  EXPECT_EQ(a.get_attribute(typed, L""), L"9");
  typed[5] = L'q';
  typed[6] = L't';
  typed[7] = L'y';
  EXPECT_EQ(a.get_attribute(typed, L""), L"7");
  EXPECT_FALSE(a.has_attribute(L"data"));

  a.set_state(htmlayout::STATE_CHECKED | htmlayout::STATE_DISABLED);
  a.set_state(htmlayout::STATE_CURRENT, htmlayout::STATE_DISABLED);
  EXPECT_EQ(a.get_state(), unsigned(htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT));
  EXPECT_EQ(htmlayout::STATE_FOCUS, 0x8u);
  EXPECT_EQ(htmlayout::STATE_READONLY, 0x100u);
  EXPECT_EQ(htmlayout::STATE_ANCHOR, 0x4000u);
}

// A keyed look-up or change is the one by name, whatever case the name was written in.
TEST(HtmlDom, KeyedAttributeCallsAnswerAndChangeAsCallsByName) {
  Document doc;
  doc.LoadHtmlW(
      L"<table id=t FixedRows=2 Row_Template='#x'><tr HIDDEN><td Field=A>1</td></tr><tr class=c><td>2</td></tr>"
      L"<tr><td field=b not_bind>3</td></tr><tr Hidden=no class=''><td>4</td></tr></table>");
  element t = doc.root().find_first(L"#t");
  t.set_attribute(L"Data-Mixed", L"12x");
  t.append_new_attribute(L"APPENDED", L"-3");
  t.set_attribute(L"empty", L"");
  const std::vector<element> els = {t, t.child(0), t.child(0).child(0), t.child(2).child(0), t.child(3)};
  const wchar_t* names[] = {L"fixedrows", L"row_template", L"data-mixed", L"appended", L"empty", L"hidden",
                            L"class", L"field", L"not_bind", L"id", L"missing"};
  auto attrs = [](const element& e) {
    std::vector<std::pair<std::wstring, std::wstring>> out;
    for (unsigned i = 0; i < e.attribute_count(); ++i)
      out.emplace_back(e.attribute_name(i), e.get_attribute(e.attribute_name(i), L"-"));
    return out;
  };
  for (const wchar_t* name : names) {
    const htmlayout::dom::attribute_key key(name);
    for (const element& e : els) {
      SCOPED_TRACE(testing::Message() << std::string(name, name + wcslen(name)) << " on " << e.tag().size());
      const wchar_t* byName = e.get_attribute(name);
      const wchar_t* byKey = htmlayout::dom::get_attribute(e, key);
      ASSERT_EQ(byName == nullptr, byKey == nullptr);
      if (byName) {
        EXPECT_EQ(std::wstring(byName), std::wstring(byKey));
      }
      EXPECT_EQ(e.has_attribute(name), htmlayout::dom::has_attribute(e, key));
      EXPECT_EQ(e.get_attribute_int(name, 77), htmlayout::dom::get_attribute_int(e, key, 77));
      for (const std::wstring_view value : {std::wstring_view(L"v"), std::wstring_view(L"")}) {
        element a = e.clone(), b = e.clone();
        a.set_attribute(name, value);
        htmlayout::dom::set_attribute(b, key, value);
        EXPECT_EQ(attrs(a), attrs(b));
      }
      element a = e.clone(), b = e.clone();
      a.remove_attribute(name);
      htmlayout::dom::remove_attribute(b, key);
      EXPECT_EQ(attrs(a), attrs(b));
    }
    for (unsigned from : {0u, 1u, 3u, 9u})
      EXPECT_EQ(t.kids_marked(from, 0, name), htmlayout::dom::kids_marked(t, from, key));
    for (const element& e : els)
      for (unsigned room : {0u, 2u, 8u}) {
        const wchar_t* got[8] = {};
        EXPECT_EQ(htmlayout::dom::kids_attribute(e, key, got, room), e.children_count());
        for (unsigned i = 0; i < std::min(room, e.children_count()); ++i) {
          const wchar_t* byName = e.child(i).get_attribute(name);
          ASSERT_EQ(byName == nullptr, got[i] == nullptr) << i;
          if (byName) {
            EXPECT_EQ(std::wstring(byName), std::wstring(got[i])) << i;
          }
        }
      }
  }
}

// Kids taken out from a place on at once are what taking the last out one by one leaves
// and gives: text between them stays, and what a look-up by attribute and a rule reading
// the kids' places find afterwards is the same.
TEST(HtmlDom, KidsTakenOutAtOnceAreThoseTakenOutOneByOne) {
  const wchar_t* pages[] = {
      L"<style>tr:last-child { color: red } tr:nth-child(2) { color: blue }</style>"
      L"<table id=t><tr k=a><td>1</td></tr><tr k=b><td>2</td></tr><tr k=a><td>3</td></tr><tr k=c><td>4</td></tr>"
      L"</table>",
      L"<div id=t>x<p k=a>1</p> y <p k=b>2</p><p k=a>3</p>z</div>",
      L"<div id=t></div>",
  };
  for (const wchar_t* page : pages) {
    for (unsigned from = 0; from < 6; ++from) {
      SCOPED_TRACE(testing::Message() << from);
      Document one, all;
      one.LoadHtmlW(page);
      all.LoadHtmlW(page);
      const element a = one.root().find_first(L"#t"), b = all.root().find_first(L"#t");
      // the attribute's look-up index in use before
      EXPECT_EQ(one.root().select_all(L"[k=a]").size(), all.root().select_all(L"[k=a]").size());
      {
        std::vector<element> byIndex;
        for (unsigned i = 0; i < b.children_count(); ++i) byIndex.push_back(b.child(i));
        EXPECT_EQ(htmlayout::dom::element_kids(b), byIndex) << "the element kids in one pass";
      }
      std::vector<element> taken;
      for (unsigned n = a.children_count(); n > from; --n) {
        element k = a.child(n - 1);
        k.detach();
        taken.insert(taken.begin(), k);
      }
      const std::vector<element> atOnce = htmlayout::dom::detach_kids_from(b, from);
      ASSERT_EQ(atOnce.size(), taken.size());
      for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(atOnce[i].html(), taken[i].html());
        EXPECT_FALSE(atOnce[i].parent());
      }
      EXPECT_EQ(b.html(), a.html());
      EXPECT_EQ(b.children_count(), a.children_count());
      EXPECT_EQ(all.root().select_all(L"[k=a]").size(), one.root().select_all(L"[k=a]").size());
      for (unsigned i = 0; i < a.children_count(); ++i)
        EXPECT_EQ(b.child(i).get_style_attribute(L"color"), a.child(i).get_style_attribute(L"color")) << i;
      // put back, the kids take their places and styles again
      for (std::size_t i = 0; i < taken.size(); ++i) {
        a.append(taken[i]);
        b.append(atOnce[i]);
      }
      EXPECT_EQ(b.html(), a.html());
      for (unsigned i = 0; i < a.children_count(); ++i)
        EXPECT_EQ(b.child(i).get_style_attribute(L"color"), a.child(i).get_style_attribute(L"color")) << i;
    }
  }
}

TEST(HtmlDom, TextHtmlCreateCloneAndTreeChanges) {
  Document doc;
  doc.LoadHtmlW(L"<body><ul id=u><li>c</li><li>a</li><li>b</li></ul><div id=d>x &amp; <b>y</b></div></body>");
  element u = doc.root().find_first(L"#u");
  element d = doc.root().find_first(L"#d");
  EXPECT_EQ(d.text(), L"x & y");
  EXPECT_EQ(d.html(false), L"x &amp; <b>y</b>");
  EXPECT_EQ(d.html(), L"<div id=\"d\">x &amp; <b>y</b></div>");
  d.set_html(L"<span class=s>1</span><span class=s>2</span>");
  EXPECT_EQ(d.children_count(), 2u);
  d.set_text(L"<plain>");
  EXPECT_EQ(d.children_count(), 0u);
  EXPECT_EQ(d.html(false), L"&lt;plain&gt;");

  u.sort(0, 3, [](const element& x, const element& y) { return x.text().compare(y.text()); });
  EXPECT_EQ(u.child(0).text() + u.child(1).text() + u.child(2).text(), L"abc");
  u.sort(1, 3, [](const element& x, const element& y) { return y.text().compare(x.text()); });
  EXPECT_EQ(u.child(0).text() + u.child(1).text() + u.child(2).text(), L"acb");

  element li = element::create(doc, L"LI", L"new");
  EXPECT_EQ(li.tag(), L"li");
  EXPECT_FALSE(li.is_connected());
  u.insert(li, 1);
  EXPECT_EQ(li.index(), 1u);
  EXPECT_EQ(u.children_count(), 4u);
  EXPECT_TRUE(li.is_connected());
  EXPECT_EQ(doc.GetElementByUID(li.uid()), li);

  element copy = u.clone();
  EXPECT_EQ(copy.children_count(), 4u);
  EXPECT_NE(copy.child(1).uid(), li.uid());
  d.append(copy);
  EXPECT_EQ(copy.parent(), d);
  EXPECT_EQ(doc.root().select_all(L"ul").size(), 2u);

  // swap the first and last items; then move an item to another parent
  element first = u.child(0), last = u.child(3);
  first.swap(last);
  EXPECT_EQ(u.child(0), last);
  EXPECT_EQ(u.child(3), first);
  d.insert(first, 0);
  EXPECT_EQ(first.parent(), d);
  EXPECT_EQ(u.children_count(), 3u);
  // an element cannot go inside itself
  copy.insert(d, 0);
  EXPECT_EQ(d.parent().tag(), L"body");

  unsigned uid = li.uid();
  li.detach();
  EXPECT_EQ(doc.GetElementByUID(uid), element());  // no longer in the page
  EXPECT_EQ(li.text(), L"new");                    // the handle keeps it alive
  EXPECT_EQ(li.prev_sibling(), element());
}

// Element children counted and found by index through every kind of change of a child
// list, texts among them, each read right after the change (appends keep the index as
// it was, other changes have it made again) and after a read of the whole list.
TEST(HtmlDom, ElementChildrenByIndexFollowEveryChangeOfTheList) {
  Document doc;
  doc.LoadHtmlW(L"<div id=p>t0<i>a</i>t1<i>b</i>t2</div><div id=q></div>");
  const element p = doc.root().find_first(L"#p"), q = doc.root().find_first(L"#q");
  std::vector<element> want{p.child(0), p.child(1)};
  auto make = [&] { return element::create(doc, L"b", L"x"); };
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"an element appended after a text", [&] { want.push_back(make()), p.append(want.back()); }},
      {"another appended", [&] { want.push_back(make()), p.append(want.back()); }},
      {"the last one gone", [&] { want.back().detach(), want.pop_back(); }},
      {"one from the middle gone", [&] { want[1].detach(), want.erase(want.begin() + 1); }},
      {"one put first", [&] { want.insert(want.begin(), make()), p.insert(want.front(), 0); }},
      {"one put at the end by index", [&] { want.push_back(make()), p.insert(want.back(), 99); }},
      {"one moved in from another parent", [&] {
         const element e = make();
         q.append(e);
         want.insert(want.begin() + 2, e), p.insert(e, 2);
       }},
      {"one moved out to another parent", [&] { q.append(want[0]), want.erase(want.begin()); }},
      {"a text appended, then an element", [&] {
         p.set_html(L"<i>u</i>v");
         want = {p.child(0)};
         want.push_back(make()), p.append(want.back());
       }},
      {"the list emptied", [&] { p.clear_children(), want.clear(); }},
      {"a held text, then an element", [&] {
         p.set_text(L"held");
         want.push_back(make()), p.append(want.back());
       }},
  };
  for (const auto& c : changes) {
    c.change();
    for (int read = 0; read < 2; ++read) {
      ASSERT_EQ(p.children_count(), want.size()) << c.what;
      for (unsigned i = 0; i < want.size(); ++i) {
        EXPECT_EQ(p.child(i), want[i]) << c.what << " " << i;
        EXPECT_EQ(want[i].index(), i) << c.what << " " << i;
      }
      EXPECT_EQ(p.child(unsigned(want.size())), element()) << c.what;
    }
  }
  EXPECT_EQ(q.children_count(), 1u);
}

// A child list keeps one kid in its own word and more in a block: every change, copy and
// move reads back as the same change of a plain vector, across none, one and many kids.
TEST(HtmlDom, AChildListReadsAsAVectorThroughEveryChange) {
  using htmlayout::dom::KidList;
  using htmlayout::dom::Node;
  alignas(8) static char slots[64][8];  // stand-ins, never read through
  auto kid = [](size_t i) { return reinterpret_cast<Node*>(slots[i % 64]); };
  KidList list;
  std::vector<Node*> want;
  auto same = [&](const KidList& l, const char* what, int step) {
    ASSERT_EQ(l.size(), want.size()) << what << " " << step;
    ASSERT_EQ(l.empty(), want.empty()) << what << " " << step;
    ASSERT_GE(l.capacity(), l.size()) << what << " " << step;
    ASSERT_TRUE(std::equal(l.begin(), l.end(), want.begin(), want.end())) << what << " " << step;
    if (!want.empty()) {
      ASSERT_EQ(l.back(), want.back()) << what << " " << step;
    }
  };
  unsigned r = 12345;
  for (int step = 0; step < 4000; ++step) {
    r = r * 1103515245u + 12345u;
    const unsigned op = (r >> 16) % 10;
    const size_t n = want.size();
    const char* what = "";
    // short lists most of the time: the one-kid word is crossed often
    if (op < 3 && n < 20) {
      what = "push_back", list.push_back(kid(step)), want.push_back(kid(step));
    } else if (op == 3 && n) {
      what = "pop_back", list.pop_back(), want.pop_back();
    } else if (op == 4) {
      const size_t at = n ? (r >> 8) % (n + 1) : 0;
      what = "insert";
      list.insert(list.begin() + at, kid(step));
      want.insert(want.begin() + std::ptrdiff_t(at), kid(step));
    } else if (op == 5 && n) {
      const size_t at = (r >> 8) % n;
      what = "erase";
      list.erase(list.begin() + at);
      want.erase(want.begin() + std::ptrdiff_t(at));
    } else if (op == 6 && (r >> 9) % 4 == 0) {
      what = "clear", list.clear(), want.clear();
    } else if (op == 7) {
      what = "reserve", list.reserve((r >> 8) % 24);
    } else if (op == 8) {
      what = "copies";
      KidList copy(list);
      same(copy, "copy", step);
      KidList assigned;
      assigned.push_back(kid(63));
      assigned = list;
      same(assigned, "assigned", step);
      list = KidList(copy);  // moved back in
    } else if (op == 9) {
      what = "moves";
      KidList moved(std::move(list));
      same(moved, "moved", step);
      ASSERT_TRUE(list.empty());
      list = std::move(moved);
      ASSERT_TRUE(moved.empty());
    }
    same(list, what, step);
    if (!want.empty()) list.front() = want.front() = kid(step + 7);  // written in place
  }
}

// An element's attributes in order, as "name=value" joined by blanks.
std::wstring AttrsOf(const element& e) {
  std::wstring r;
  for (unsigned i = 0; i < e.attribute_count(); ++i)
    r += (r.empty() ? L"" : L" ") + e.attribute_name(i) + L"=" + e.attribute_value(i);
  return r;
}

// Clones share their template's attribute list until one of them changes it.
TEST(HtmlDom, ClonedAttributesChangeOnlyWhereWritten) {
  Document doc;
  doc.LoadHtmlW(L"<table id=t><tr id=tpl class=row hidden><td field=a format=money>1</td></tr></table>");
  element t = doc.root().find_first(L"#t");
  element tpl = doc.root().find_first(L"#tpl");
  std::vector<element> rows;
  for (int i = 0; i < 4; ++i) {
    rows.push_back(tpl.clone());
    t.append(rows.back());
  }
  element grandchild = rows[3].clone();  // a clone of a clone
  rows[0].set_attribute(L"rec_id", L"7");
  rows[1].remove_attribute(L"hidden");
  rows[2].set_attribute(L"CLASS", L"row current");
  rows[3].clear_attributes();
  rows[0].child(0).set_attribute(L"format", L"date");
  tpl.set_attribute(L"id", L"template");
  const struct {
    element e;
    const wchar_t* attrs;
  } want[] = {
      {tpl, L"id=template class=row hidden="},
      {rows[0], L"id=tpl class=row hidden= rec_id=7"},
      {rows[1], L"id=tpl class=row"},
      {rows[2], L"id=tpl class=row current hidden="},
      {rows[3], L""},
      {grandchild, L"id=tpl class=row hidden="},
      {rows[0].child(0), L"field=a format=date"},
      {rows[1].child(0), L"field=a format=money"},
      {tpl.child(0), L"field=a format=money"},
  };
  for (auto& w : want) EXPECT_EQ(AttrsOf(w.e), w.attrs) << w.e.uid();
  // the selectors see each element's own list
  EXPECT_EQ(t.select_all(L"tr[hidden]").size(), 3u);  // template, row 0, row 2
  EXPECT_EQ(t.select_all(L"td[format=money]").size(), 4u);
  EXPECT_EQ(t.find_first(L"tr[rec_id='7']"), rows[0]);
}

// A clone taking off one attribute after another from the list it shares (a row made
// from a template drops its id and hidden) keeps the rest in order, takes new ones after
// them, and leaves the template and the other clones as they were.
TEST(HtmlDom, AttributesTakenOffACloneLeaveTheRestInOrder) {
  Document doc;
  doc.LoadHtmlW(L"<table id=t><tr id=tpl class=row hidden></tr></table>");
  element t = doc.root().find_first(L"#t");
  element tpl = doc.root().find_first(L"#tpl");
  const struct {
    std::vector<const wchar_t*> off;
    const wchar_t* want;
  } cases[] = {
      {{L"id"}, L"class=row hidden= rec_id=9 n=1"},
      {{L"class"}, L"id=tpl hidden= rec_id=9 n=1"},
      {{L"hidden"}, L"id=tpl class=row rec_id=9 n=1"},
      {{L"id", L"hidden"}, L"class=row rec_id=9 n=1"},
      {{L"hidden", L"id", L"class"}, L"rec_id=9 n=1"},
  };
  std::vector<element> rows;
  for (auto& c : cases) {
    element r = tpl.clone();
    element other = tpl.clone();
    t.append(r);
    t.append(other);
    for (const wchar_t* name : c.off) r.remove_attribute(name);
    r.set_attribute(L"rec_id", L"9");
    r.set_attribute(L"n", L"1");
    EXPECT_EQ(AttrsOf(r), c.want);
    EXPECT_EQ(AttrsOf(other), L"id=tpl class=row hidden=");
    EXPECT_EQ(r.test(L"tr[hidden]"), AttrsOf(r).find(L"hidden") != std::wstring::npos) << c.want;
    rows.push_back(r);
  }
  EXPECT_EQ(AttrsOf(tpl), L"id=tpl class=row hidden=");
  EXPECT_EQ(t.find_first(L"tr[rec_id='9']:not([id])"), rows[0]);
}

// A clone's values are its template's until written: each write, longer, shorter, empty,
// from the value's own text or with a NUL in it, reads back whole and leaves the
// template and the other clones as they were.
TEST(HtmlDom, ClonedValuesWrittenInPlaceReadBackWhole) {
  Document doc;
  doc.LoadHtmlW(L"<div id=tpl format=money note=abcdef></div>");
  const element tpl = doc.root().find_first(L"#tpl");
  const element a = tpl.clone(), b = tpl.clone();
  const std::wstring nul(L"x\0y", 3);
  const struct {
    const char* what;
    std::wstring_view value;  // null data: the value's own text past its first character
    std::wstring want;
  } writes[] = {
      {"shared, then its own", L"date", L"date"},
      {"shorter, in place", L"d", L"d"},
      {"longer than its room", L"date and time", L"date and time"},
      {"from its own text", {}, L"ate and time"},
      {"empty", L"", L""},
      {"with a NUL", nul, nul},
  };
  for (const auto& w : writes) {
    SCOPED_TRACE(::testing::Message() << w.what);
    const std::wstring_view v = w.value.data() ? w.value : std::wstring_view(a.get_attribute(L"format")).substr(1);
    a.set_attribute(L"format", v);
    EXPECT_EQ(a.get_attribute(L"format", L"-"), w.want);
    EXPECT_EQ(std::wstring(a.get_attribute(L"format")), w.want.substr(0, w.want.find(L'\0')));
    EXPECT_EQ(a.get_attribute(L"note", L"-"), L"abcdef");
    EXPECT_EQ(tpl.get_attribute(L"format", L"-"), L"money");
    EXPECT_EQ(b.get_attribute(L"format", L"-"), L"money");
  }
  // one short value written on two elements, then changed on one
  a.set_attribute(L"format", L"1");
  b.set_attribute(L"format", L"1");
  a.set_attribute(L"format", L"2");
  EXPECT_EQ(b.get_attribute(L"format", L"-"), L"1");
  b.set_attribute(L"note", L"b");
  EXPECT_EQ(a.get_attribute(L"note", L"-"), L"abcdef");
  EXPECT_EQ(tpl.get_attribute(L"note", L"-"), L"abcdef");
  EXPECT_EQ(doc.root().select_all(L"[format=money]").size(), 1u);  // the template
}

// A bound row reset for the next page is what a fresh clone of its template would be.
TEST(HtmlDom, RowReusedAsCloneMatchesAFreshClone) {
  Document doc;
  doc.LoadHtmlW(
      L"<style>tr[rec_id='1'] td { color: red }</style><table id=t></table>"
      L"<table><tr id=tpl class=row><td field=a></td><td field=b>-</td><td><b>x</b></td></tr></table>");
  element t = doc.root().find_first(L"#t");
  element tpl = doc.root().find_first(L"#tpl");
  auto bound = [&] {
    element r = tpl.clone();
    t.append(r);
    r.set_attribute(L"rec_id", L"1");
    r.child(0).set_text(L"甲");
    r.child(1).set_text(L"2");
    r.child(2).child(0).set_attribute(L"class", L"on");
    r.set_state(htmlayout::STATE_CHECKED);
    r.set_style_attribute(L"background-color", L"red");
    (void)r.child(0).get_style_attribute(L"color");  // a cached style that must not survive
    r.detach();
    doc.UpdateBehaviors();  // as before the next dispatch: the changes were taken in
    return r;
  };
  const std::wstring fresh = tpl.clone().html();

  element row = bound();
  const unsigned oldUid = row.uid(), oldCell = row.child(0).uid();
  ASSERT_TRUE(row.reuse_as_clone_of(tpl));
  EXPECT_EQ(row.html(), fresh);
  EXPECT_EQ(row.get_state() & htmlayout::STATE_CHECKED, 0u);
  EXPECT_EQ(row.get_style_attribute(L"background-color"), tpl.get_style_attribute(L"background-color"));
  EXPECT_GT(row.uid(), oldCell) << "fresh uids, the row's first";
  EXPECT_LT(row.uid(), row.child(0).uid());
  EXPECT_LT(row.child(0).uid(), row.child(2).child(0).uid());
  t.append(row);
  EXPECT_EQ(doc.GetElementByUID(oldUid), element());
  EXPECT_EQ(doc.GetElementByUID(row.uid()), row);
  element clone = tpl.clone();
  t.append(clone);
  EXPECT_EQ(row.child(0).get_style_attribute(L"color"), clone.child(0).get_style_attribute(L"color"))
      << "restyled without rec_id";
  row.detach();

  // Refused rows stay as they were: the caller clones instead.
  std::vector<element> held;
  struct Case {
    const char* name;
    std::function<void(const element&)> change;
  } cases[] = {
      {"attached", [&](const element& r) { t.append(r); }},
      {"another shape",
       [](const element& r) { r.child(2).append(element::create(*r.document(), L"i", L"")); }},
      {"other tag", [](const element& r) { r.child(1).set_html(L"<span>2</span>"); }},
      {"held cell", [&](const element& r) { held.push_back(r.child(0)); }},
      {"expando",
       [&](const element& r) {
         r.child(1).set_expando(&fresh, new int(1), [](void* p) { delete static_cast<int*>(p); });
       }},
  };
  for (const Case& c : cases) {
    element r = bound();
    c.change(r);
    const std::wstring before = r.html();
    const unsigned uid = r.uid();
    EXPECT_FALSE(r.reuse_as_clone_of(tpl)) << c.name;
    EXPECT_EQ(r.html(), before) << c.name;
    EXPECT_EQ(r.uid(), uid) << c.name;
    r.destroy();
  }
}

// What few nodes carry (a fixed box, a scroll, a runtime style, kids not made yet) is
// their own: a clone takes its own copy of what it copies, and a row reused as a clone
// keeps none of it, however many times it is reused.
TEST(HtmlDom, ARowReusedAfterItsBoxesWereFixedAndScrolledLaysOutAsAFreshClone) {
  Document doc;
  doc.LoadHtmlW(
      L"<table id=t style='width:300px'></table><table><tr id=tpl style='color:red'>"
      L"<td id=c0>a</td><td id=c1 style='height:20px'><div style='height:100px'>b</div></td></tr></table>");
  element t = doc.root().find_first(L"#t");
  element tpl = doc.root().find_first(L"#tpl");
  auto relative = [](const element& cell) {
    const Rect r = cell.get_location(), p = cell.parent().get_location();
    return std::vector<int>{r.left - p.left, r.top - p.top, r.width(), r.height()};
  };
  auto scroll = [](const element& cell) {
    Point pos, content;
    Rect view;
    cell.get_scroll_info(pos, view, content);
    return std::vector<int>{pos.x, pos.y, content.x, content.y};
  };
  element fresh = tpl.clone();
  t.append(fresh);
  element row = tpl.clone();
  t.append(row);
  for (int round = 0; round < 3; ++round) {
    row.child(0).set_location({5, 5, 50, 90});
    row.child(1).set_scroll_pos({0, 40});
    ASSERT_EQ(scroll(row.child(1))[1], 40) << round;
    row.set_style_attribute(L"background-color", L"blue");
    element copy = row.clone();
    copy.set_style_attribute(L"background-color", L"green");
    EXPECT_EQ(row.get_style_attribute(L"background-color"), L"blue") << round;
    row.detach();
    doc.UpdateBehaviors();
    ASSERT_TRUE(row.reuse_as_clone_of(tpl)) << round;
    t.append(row);
    for (unsigned i = 0; i < 2; ++i) {
      EXPECT_EQ(relative(row.child(i)), relative(fresh.child(i))) << round << " cell " << i;
      EXPECT_EQ(scroll(row.child(i)), scroll(fresh.child(i))) << round << " cell " << i;
    }
    EXPECT_EQ(row.get_style_attribute(L"background-color"), fresh.get_style_attribute(L"background-color")) << round;
    EXPECT_EQ(row.html(), fresh.html()) << round;
  }
  // a row whose kids wait, taken back with its kids still waiting, makes the new ones
  struct Cells : htmlayout::dom::kid_maker {
    Cells(element t, std::wstring s) : tpl(std::move(t)), text(std::move(s)) {}
    void make(const element& e) override {
      for (unsigned i = 0; i < tpl.children_count(); ++i) e.append(tpl.child(i).clone());
      e.child(0).set_text(text);
    }
    bool may_hold(std::wstring_view, std::wstring_view) const override { return true; }
    element tpl;
    std::wstring text;
  };
  element waiting = tpl.clone_without_kids(std::make_unique<Cells>(tpl, L"first"));
  ASSERT_TRUE(waiting.kids_pending());
  std::unique_ptr<htmlayout::dom::kid_maker> next = std::make_unique<Cells>(tpl, L"second");
  ASSERT_TRUE(waiting.reuse_without_kids(tpl, next, {}));
  EXPECT_TRUE(waiting.kids_pending());
  EXPECT_EQ(waiting.child(0).text(), L"second");
  EXPECT_FALSE(waiting.kids_pending());
  ASSERT_TRUE(waiting.reuse_as_clone_of(tpl));
  EXPECT_EQ(waiting.html(), fresh.html());
}

// A reused row keeps each written cell's text node, emptied, for the next text: whatever
// is then done to a cell, it reads, matches and styles as the same cell of a fresh clone.
TEST(HtmlDom, CellsOfAReusedRowActAsThoseOfAFreshClone) {
  Document doc;
  doc.LoadHtmlW(
      L"<style>td:empty { color: blue } td { color: green }</style><table id=t></table>"
      L"<table><tr id=tpl><td field=a></td><td field=b></td></tr></table>");
  element t = doc.root().find_first(L"#t");
  element tpl = doc.root().find_first(L"#tpl");
  struct Case {
    const char* name;
    std::function<void(const element&)> change;
    bool reusableAgain;  // a cell of text only
  } cases[] = {
      {"left unwritten", [](const element&) {}, true},
      {"new text", [](const element& c) { c.set_text(L"乙"); }, true},
      {"text twice", [](const element& c) { c.set_text(L"乙乙乙乙乙乙乙乙乙乙乙乙"), c.set_text(L"丙"); }, true},
      {"emptied", [](const element& c) { c.set_text(L""); }, true},
      {"value", [](const element& c) { c.set_value(json::value(L"12.50")); }, true},
      {"markup", [](const element& c) { c.set_html(L"<b>x</b>"); }, false},
      {"element added", [](const element& c) { c.append(element::create(*c.document(), L"i", L"y")); }, false},
  };
  for (const Case& c : cases) {
    element row = tpl.clone();
    t.append(row);
    row.child(0).set_text(L"甲");
    row.child(1).set_text(L"written");
    row.detach();
    doc.UpdateBehaviors();  // as before the next dispatch
    ASSERT_TRUE(row.reuse_as_clone_of(tpl)) << c.name;
    t.append(row);
    element fresh = tpl.clone();
    t.append(fresh);
    c.change(row.child(0));
    c.change(fresh.child(0));
    for (unsigned i = 0; i < 2; ++i) {
      const element a = row.child(i), b = fresh.child(i);
      EXPECT_EQ(a.html(), b.html()) << c.name << " cell " << i;
      EXPECT_EQ(a.text(), b.text()) << c.name << " cell " << i;
      EXPECT_EQ(a.children_count(), b.children_count()) << c.name << " cell " << i;
      EXPECT_EQ(a.test(L":empty"), b.test(L":empty")) << c.name << " cell " << i;
      EXPECT_EQ(a.get_style_attribute(L"color"), b.get_style_attribute(L"color")) << c.name << " cell " << i;
    }
    row.detach();
    doc.UpdateBehaviors();
    EXPECT_EQ(row.reuse_as_clone_of(tpl), c.reusableAgain) << c.name;
    row.destroy();
    fresh.destroy();
  }
}

// The list's own templates hold a text in each cell: a row whose cells the last fill
// emptied is still taken back, and comes out as a fresh clone; an emptied cell whose
// template holds an element is not.
TEST(HtmlDom, RowsWhoseCellsTheFillEmptiedAreReusedAsFreshClones) {
  Document doc;
  doc.LoadHtmlW(
      L"<style>td:empty { color: blue } td { color: green }</style><table id=t></table>"
      L"<table><tr id=tpl><td field=a> </td><td field=b> </td></tr><tr id=marked><td><b>x</b></td></tr></table>");
  element t = doc.root().find_first(L"#t");
  element tpl = doc.root().find_first(L"#tpl"), marked = doc.root().find_first(L"#marked");
  element row = tpl.clone();
  t.append(row);
  row.child(0).set_text(L"");
  row.child(1).set_text(L"乙");
  row.detach();
  doc.UpdateBehaviors();
  ASSERT_TRUE(row.reuse_as_clone_of(tpl));
  EXPECT_EQ(row.html(), tpl.clone().html());
  EXPECT_LT(row.uid(), row.child(0).uid());
  EXPECT_LT(row.child(0).uid(), row.child(1).uid());
  t.append(row);
  element fresh = tpl.clone();
  t.append(fresh);
  for (unsigned i = 0; i < 2; ++i) {
    EXPECT_EQ(row.child(i).text(), fresh.child(i).text()) << i;
    EXPECT_EQ(row.child(i).test(L":empty"), fresh.child(i).test(L":empty")) << i;
    EXPECT_EQ(row.child(i).get_style_attribute(L"color"), fresh.child(i).get_style_attribute(L"color")) << i;
  }
  element other = marked.clone();
  t.append(other);
  other.child(0).set_text(L"");
  other.detach();
  doc.UpdateBehaviors();
  EXPECT_FALSE(other.reuse_as_clone_of(marked));
  EXPECT_EQ(other.child(0).children_count(), 0u);
}

TEST(HtmlDom, ExpandosFinalizeOnDeathAndReplacement) {
  static int finalized = 0;
  finalized = 0;
  auto fin = [](void* p) { finalized += *static_cast<int*>(p); };
  int one = 1, ten = 10;
  {
    Document doc;
    doc.LoadHtmlW(L"<div id=a><span id=b></span></div>");
    element b = doc.root().find_first(L"#b");
    static const int key = 0;
    b.set_expando(&key, &one, fin);
    EXPECT_EQ(b.get_expando(&key), &one);
    b.set_expando(&key, &ten, fin);  // replacing finalizes the old data
    EXPECT_EQ(finalized, 1);
    b.destroy();
    EXPECT_EQ(finalized, 11);
    EXPECT_EQ(b.get_expando(&key), nullptr);
    element a = doc.root().find_first(L"#a");
    a.set_expando(nullptr, &one, fin);
  }  // document goes away: remaining nodes die
  EXPECT_EQ(finalized, 12);
}

TEST(HtmlDom, HandlesOutliveTheirDocument) {
  element keep;
  {
    Document doc;
    doc.LoadHtmlW(L"<p id=x>kept</p>");
    keep = doc.root().find_first(L"#x");
  }
  EXPECT_EQ(keep.text(), L"kept");
  EXPECT_EQ(keep.document(), nullptr);
  EXPECT_FALSE(keep.is_connected());
  EXPECT_FALSE(keep.is_visible());
  // documents made after it, side by side and one after another, each have their own
  // nodes: the one kept names none of them
  for (int round = 0; round < 3; ++round) {
    auto a = std::make_unique<Document>();
    Document b;
    a->LoadHtmlW(L"<p id=x>a</p>");
    b.LoadHtmlW(L"<p id=x>b</p>");
    element ea = a->root().find_first(L"#x"), eb = b.root().find_first(L"#x");
    EXPECT_EQ(ea.document(), a.get()) << round;
    EXPECT_EQ(eb.document(), &b) << round;
    EXPECT_EQ(keep.document(), nullptr) << round;
    element moved = ea.clone();
    b.root().append(moved);
    EXPECT_EQ(moved.document(), &b) << round;
    a.reset();
    EXPECT_EQ(ea.document(), nullptr) << round;
    EXPECT_EQ(moved.document(), &b) << round;
    EXPECT_EQ(b.root().select_all(L"#x").size(), 2u) << round;
  }
}

TEST(HtmlDom, IncludeLoopsStopAndMissingIncludesStay) {
  Document doc([](const std::wstring& url, std::string& bytes) {
    if (url == L"app:/self.html") {
      bytes = "<b>x</b><include src=self.html>";
      return true;
    }
    return false;
  });
  doc.LoadHtmlW(L"<div id=a><include src=\"self.html\"/></div><div id=b><include src=missing.html></div>",
                L"app:/page.html");
  EXPECT_EQ(doc.root().select_all(L"#a b").size(), 8u);  // stops at the include depth
  element miss = doc.root().find_first(L"#b > include");
  ASSERT_TRUE(miss);
  EXPECT_EQ(miss.get_attribute(L"src", L""), L"missing.html");
}

TEST(HtmlDom, IncludedPagesResolveTheirOwnRelativeUrls) {
  std::vector<std::wstring> asked;
  Document doc([&](const std::wstring& url, std::string& bytes) {
    asked.push_back(url);
    if (url == L"app:/common/bar.html")
      bytes = "<style src=bar.css></style><div id=bar><include src=inner.html></div>";
    else if (url == L"app:/common/inner.html")
      bytes = "<span id=inner>in</span>";
    else if (url == L"app:/common/bar.css")
      bytes = "#inner { -from: bar-css }";
    else
      return false;
    return true;
  });
  doc.LoadHtmlW(L"<body><include src=\"../common/bar.html\"></body>", L"app:/trade/page.html");
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"app:/common/bar.html", L"app:/common/bar.css",
                                              L"app:/common/inner.html"}));
  EXPECT_EQ(doc.root().find_first(L"#bar > #inner").get_style_attribute(L"-from"), L"bar-css");
}

// A page loaded again is copied from its first parse while what that parse read (its
// includes, nested ones too, and linked sheets) reads the same; else it is parsed anew.
// The copy is the page as written, whatever became of the documents before.
TEST(HtmlDom, APageLoadedAgainShowsWhatItsFilesHoldNow) {
  std::map<std::wstring, std::string> files = {
      {L"app:/x/part.html", "<p id=part>one</p><include src=inner.html>"},
      {L"app:/x/inner.html", "<i id=inner>one</i>"},
      {L"app:/x/l.css", "#part { -l: one }"},
      {L"app:/y/part.html", "<p id=part>other</p>"},
      {L"app:/y/l.css", "#part { -l: other }"}};
  const auto loader = [&files](const std::wstring& url, std::string& bytes) {
    auto it = files.find(url);
    if (it == files.end()) return false;
    bytes = it->second;
    return true;
  };
  const std::wstring page =
      L"<html lang=zh><head><link rel=stylesheet href=l.css></head><body><input type=checkbox id=c checked>"
      L"<div id=in><include src=part.html></div></body></html>";
  struct Step {
    const char* name;
    std::function<void()> change;
    const wchar_t* base;
    bool reload;  // into the document before instead of a new one
    const wchar_t* in;  // #in's text
    const wchar_t* l;
  };
  const Step steps[] = {
      {"first load", [] {}, L"app:/x/page.html", false, L"oneone", L"one"},
      {"nothing changed", [] {}, L"app:/x/page.html", false, L"oneone", L"one"},
      {"the nested include changed", [&] { files[L"app:/x/inner.html"] = "<i id=inner>two</i>"; },
       L"app:/x/page.html", true, L"onetwo", L"one"},
      {"same length, other bytes", [&] { files[L"app:/x/inner.html"] = "<i id=inner>twp</i>"; }, L"app:/x/page.html",
       false, L"onetwp", L"one"},
      {"the include is gone", [&] { files.erase(L"app:/x/part.html"); }, L"app:/x/page.html", false, L"", L""},
      {"it is back without its own include", [&] { files[L"app:/x/part.html"] = "<p id=part>three</p>"; },
       L"app:/x/page.html", true, L"three", L"one"},
      {"the linked sheet changed", [&] { files[L"app:/x/l.css"] = "#part { -l: two }"; }, L"app:/x/page.html",
       false, L"three", L"two"},
      {"the same text at another address", [] {}, L"app:/y/page.html", false, L"other", L"other"},
      {"back at the first address", [] {}, L"app:/x/page.html", true, L"three", L"two"},
  };
  std::unique_ptr<Document> before;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change();
    std::unique_ptr<Document> doc = s.reload && before ? std::move(before) : std::make_unique<Document>(loader);
    doc->LoadHtmlW(page, s.base);
    EXPECT_EQ(doc->root().get_attribute(L"lang", L""), L"zh");
    const element c = doc->root().find_first(L"#c");
    EXPECT_TRUE(c.get_state() & htmlayout::STATE_CHECKED);
    EXPECT_EQ(doc->root().find_first(L"#in").text(), s.in);
    EXPECT_EQ(doc->root().find_first(L"#part").get_style_attribute(L"-l"), s.l);
    // What the page does to its copy stays in it.
    c.set_state(0, htmlayout::STATE_CHECKED);
    doc->root().find_first(L"#in").set_text(L"changed");
    doc->root().set_attribute(L"lang", L"en");
    before = std::move(doc);
  }
}

// A page given as UTF-8 is found again by its bytes: a wide text whose characters are
// those bytes is another page.
TEST(HtmlDom, PagesGivenAsBytesOrAsTextAreToldApart) {
  const struct {
    bool bytes;
    const char* utf8;
    std::wstring want;
  } loads[] = {
      {true, "<p id=t>\xC3\xA9</p>", L"\u00E9"},
      {false, "<p id=t>\xC3\xA9</p>", L"\u00C3\u00A9"},  // taken one character a byte
      {true, "\xEF\xBB\xBF<p id=t>\xC3\xA9</p>", L"\u00E9"},
      {false, "<p id=t>\xC3\xA9</p>", L"\u00C3\u00A9"},
      {true, "<p id=t>\xC3\xA9</p>", L"\u00E9"},
  };
  for (const auto& l : loads) {
    Document doc;
    if (l.bytes) {
      doc.LoadHtml(l.utf8, L"app:/t.html");
    } else {
      std::wstring text;
      for (const char* c = l.utf8; *c; ++c) text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
      doc.LoadHtmlW(text, L"app:/t.html");
    }
    EXPECT_EQ(doc.root().find_first(L"#t").text(), l.want);
  }
}

// Pages are found again by the bytes they were given in: bytes that happen to be a wide
// page's memory are a page of their own, and so is a wide page at an address that only
// starts like another's.
TEST(HtmlDom, APageIsFoundAgainOnlyByItsOwnTextAndAddress) {
  const std::wstring wide = L"<p id=t>wide</p>";
  const std::string memory(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
  const std::wstring other = L"<p id=t>other</p>";
  const struct {
    const char* name;
    bool bytes;
    std::wstring base;
    const wchar_t* want;  // #t's text, or null for no #t
  } loads[] = {
      {"wide", false, L"app:/k/p.html", L"wide"},
      {"wide again, now kept", false, L"app:/k/p.html", L"wide"},
      {"its memory as bytes", true, L"app:/k/p.html", nullptr},
      {"its memory as bytes again", true, L"app:/k/p.html", nullptr},
      {"another text at a longer address", false, L"app:/k/p.html2", L"other"},
      {"again", false, L"app:/k/p.html2", L"other"},
      {"the first one again", false, L"app:/k/p.html", L"wide"},
  };
  for (const auto& l : loads) {
    SCOPED_TRACE(l.name);
    Document doc;
    if (l.bytes)
      doc.LoadHtml(memory, l.base);
    else
      doc.LoadHtmlW(l.base == L"app:/k/p.html" ? wide : other, l.base);
    const element t = doc.root().find_first(L"#t");
    if (l.want)
      EXPECT_EQ(t.text(), l.want);
    else
      EXPECT_FALSE(t);
  }
}

TEST(HtmlDom, ResolvesUrlsAgainstThePage) {
  Document doc;
  doc.LoadHtmlW(L"", L"app:/trade/trade_check/trade_check.html");
  EXPECT_EQ(doc.ResolveUrl(L"x.css"), L"app:/trade/trade_check/x.css");
  EXPECT_EQ(doc.ResolveUrl(L"../../common/sys_ctl.html"), L"app:/common/sys_ctl.html");
  EXPECT_EQ(doc.ResolveUrl(L"/common/a.css"), L"app:/common/a.css");
  EXPECT_EQ(doc.ResolveUrl(L"barcode:value=1"), L"barcode:value=1");
}

TEST(HtmlDom, ControlTypesMatchBindingKinds) {
  Document doc;
  htmlayout::ClearMasterCSS();
  htmlayout::AppendMasterCSS(qvtest::ReadFileBytes(qvtest::DataDir() / "htmlayout" / "master.css"));
  doc.LoadHtmlW(
      L"<input id=a type=checkbox><input id=b type=radio><select id=c></select>"
      L"<widget id=d type=select-dropdown></widget><widget id=e type=date></widget><input id=f type=time>"
      L"<input id=g type=number><input id=h type=decimal><widget id=i type=currency></widget>"
      L"<input id=j><edit id=k></edit><chkbox id=l></chkbox><btn id=m></btn><textarea id=n></textarea>"
      L"<plaintext id=o></plaintext><widget id=p type=tree></widget><widget id=q type=progress></widget>"
      L"<select id=r multiple></select><div id=s></div><input id=t type=password>"
      // a type in capitals is the same type
      L"<input id=u type=CheckBox><widget id=v type=Select-Dropdown></widget><select id=w type=TREE></select>"
      L"<input id=x type=TEXT>");
  struct Case {
    const wchar_t* id;
    int type;
  } cases[] = {{L"a", 5},  {L"b", 6},  {L"c", 3},  {L"d", 17}, {L"e", 13}, {L"f", 15}, {L"g", 22},
               {L"h", 23}, {L"i", 24}, {L"j", 2},  {L"k", 2},  {L"l", 5},  {L"m", 7},  {L"n", 4},
               {L"o", 9},  {L"p", 25}, {L"q", 11}, {L"r", 18}, {L"s", 0},  {L"t", 8},
               {L"u", 5},  {L"v", 17}, {L"w", 25}, {L"x", 2}};
  for (auto& c : cases)
    EXPECT_EQ(doc.root().find_first(std::wstring(L"#") + c.id).get_ctl_type(), c.type) << c.id;
  htmlayout::ClearMasterCSS();
}

TEST(HtmlDom, WindowHooksSizesAndUrlEscapes) {
  Document doc;
  std::vector<std::wstring> created;
  doc.SetCreateControlCallback(
      [&](const element& e) { created.push_back(e.get_attribute(L"wnd_class", L"?")); });
  doc.LoadHtmlW(
      L"<style>#a { min-width: 300px } #b { height: 50px; width: 120px }</style>"
      L"<body><div id=a></div><div id=b></div><widget type=wnd wnd_class=OrderList></widget>"
      L"<widget type=activex></widget><widget type=select></widget></body>");
  EXPECT_EQ(created, (std::vector<std::wstring>{L"OrderList", L"?"}));
  EXPECT_EQ(doc.GetMinWidth(), 300);
  EXPECT_EQ(doc.GetMinHeight(800), 20 + 50 + 3 * 20);
  doc.root().find_first(L"body").set_html(L"<widget type=wnd wnd_class=Later></widget>");
  EXPECT_EQ(created.back(), L"Later");

  EXPECT_EQ(htmlayout::UrlUnescape("value%3D12%3b34%"), "value=12;34%");
  EXPECT_EQ(htmlayout::UrlUnescape("%E4%B8%AD%zz"), "\xE4\xB8\xAD%zz");
}

}  // namespace

// White space is collapsed as text is read and trimmed at the ends of each element once
// it closes, however it closes; preformatted elements keep theirs, also inside others.
TEST(HtmlDom, WhiteSpaceAndClosingAcrossNesting) {
  struct Case {
    const wchar_t* markup;
    const wchar_t* body;  // inner markup of the body afterwards
  } cases[] = {
      {L"<div>  a  <b> x </b>  c  </div>", L"<div>a <b>x</b> c</div>"},
      {L"<div><pre>  a\n  b </pre>  y  </div>", L"<div><pre>  a\n  b </pre> y</div>"},
      {L"<pre> <i> in </i> </pre>", L"<pre> <i> in </i> </pre>"},
      {L"<p>a&#32;&#32; &#9;b</p>", L"<p>a b</p>"},
      {L"<div> open <span> to the end ", L"<div>open <span>to the end</span></div>"},
      {L"<x-a><x-b> in </x-b> after </x-a><x-b>next</x-b>",
       L"<x-a><x-b>in</x-b> after</x-a><x-b>next</x-b>"},
      {L"<div><span>a</div> b", L"<div><span>a</span></div> b"},
      {L"<table><tr><td> 1 <td>2 </table><textarea>\n t </textarea>",
       L"<table><tr><td>1</td><td>2</td></tr></table><textarea> t </textarea>"},
      {L"<ul><li> one <li>two</ul> <p> para <div>blk</div>",
       L"<ul><li>one</li><li>two</li></ul><p>para</p><div>blk</div>"},
  };
  for (const auto& c : cases) {
    Document doc;
    doc.LoadHtmlW(std::wstring(L"<html><body>") + c.markup);
    EXPECT_EQ(doc.root().find_first(L"body").html(false), c.body) << c.markup;
  }
}

namespace {
double HeapInUse() {
  const struct mallinfo2 mi = mallinfo2();
  return double(mi.uordblks) + double(mi.hblkhd);
}
}  // namespace

// A list page of a thousand rows, once closed, leaves the heap about as it found it:
// its nodes' slots go back rather than waiting in the engine for a page that may never
// come.
TEST(HtmlDom, AClosedListOfAThousandRowsGivesItsNodesBack) {
  auto page = [](int rows) {
    std::wstring html = L"<html><body><table id=list>";
    for (int i = 0; i < rows; ++i) {
      html += L"<tr rec_id=" + std::to_wstring(i) + L">";
      for (int c = 0; c < 10; ++c) html += L"<td>单元" + std::to_wstring(i * 10 + c) + L"</td>";
      html += L"</tr>";
    }
    return html + L"</table></body></html>";
  };
  {
    // what any page leaves for the next (styles, names) is made by a small one first
    Document warm;
    warm.LoadHtmlW(page(20));
  }
  const std::wstring big = page(1000);
  const double before = HeapInUse();
  double peak = 0;
  {
    Document doc;
    doc.LoadHtmlW(big);
    ASSERT_EQ(doc.root().find_first(L"#list").children_count(), 1000u);
    peak = HeapInUse();
  }
  const double after = HeapInUse();
  ASSERT_GT(peak - before, 1e6);
  EXPECT_LT(after - before, (peak - before) / 10) << "before " << before << " peak " << peak << " after " << after;
}
