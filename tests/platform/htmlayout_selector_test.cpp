#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "htmlayout_fixture.h"
#include "platform/htmlayout/impl.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/select_outside.h"

using htmlayout::Document;
using htmlayout::dom::element;

namespace {

class HtmlSelectors : public ::testing::Test {
 protected:
  void SetUp() override { qvtest::LoadFixturePage(doc, loader, "page.html"); }
  element Id(const std::wstring& id) { return doc.root().find_first(L"#" + id); }
  // ids of all matches under root, joined with ","
  std::wstring Ids(const element& root, const std::wstring& sel) {
    std::wstring r;
    root.select(sel, [&](const element& e) {
      r += (r.empty() ? L"" : L",") + e.get_attribute(L"id", L"?");
      return false;
    });
    return r;
  }
  qvtest::HtmlFixtureLoader loader;
  Document doc;
};

TEST_F(HtmlSelectors, EveryFormAgainstTheFixturePage) {
  struct Case {
    const wchar_t* root;  // id of the search root, or null for the document root
    const wchar_t* selector;
    const wchar_t* ids;  // all matches in document order
  } cases[] = {
      {nullptr, L"#r2", L"r2"},
      {nullptr, L"tr#r2", L"r2"},
      {nullptr, L"td#r2", L""},
      {nullptr, L"ul > li", L"li1,li2,li3"},
      {nullptr, L".last", L"li3"},
      {nullptr, L"li.last.item", L"li3"},
      {nullptr, L"li.item.other", L""},
      {nullptr, L"[check]", L"r2"},
      {nullptr, L"[check=1]", L"r2"},
      {nullptr, L"tr[rec_id=\"12\"]", L"r3"},
      {nullptr, L"tr[rec_id='13']", L"r4"},
      {nullptr, L"[rec_id^=1]", L"r1,r2,r3,r4"},
      {nullptr, L"[id^=in_]", L"in_text"},
      {nullptr, L"[field*=Free]", L"chk"},
      {nullptr, L"[field]:not([field=name]):not(th)", L"sel_text,chk,amount"},
      {L"f1", L"[field]:not([not_bind])", L"in_text,chk,amount"},
      {nullptr, L"[type=date][check_month]", L"dt"},
      {nullptr, L"widget[type=select-dropdown]", L"sel_text"},
      {nullptr, L"form input", L"in_text,chk,pwd,amount"},
      {nullptr, L"body > form > edit", L"e1,e2"},
      {nullptr, L"#list > tr", L"?,r1,r2,r3,r4"},
      {L"list", L":root > tr", L"?,r1,r2,r3,r4"},
      {L"list", L":root > tr:first-child", L"?"},
      {L"list", L"tr:not(.header):not(.fixed)", L"r1,r2,r3,r4"},
      {L"list", L":root > tr:checked,:root > tr[check=1]", L"r2"},
      {L"list", L"tr:last-child", L"r4"},
      {L"list", L"tr:nth-child(2)", L"r1"},
      {L"list", L"tr:nth-child(2n+1)", L"?,r2,r4"},
      {L"list", L"tr:first-child.header", L"?"},
      {L"r2", L"td:nth-child(3)", L"?"},  // cells have no ids: checked below
      {L"menu1", L":root", L""},          // the root itself is never a match
      {nullptr, L"#p1, #li2 ,#nothing", L"p1,li2"},
      {nullptr, L"#box span", L"box_s1,box_s2"},
      {nullptr, L"#box > span", L"box_s1"},
      {nullptr, L"#li1 + li", L"li2"},
      {nullptr, L"#li1 ~ li", L"li2,li3"},
      {nullptr, L"*[data-x]", L"r4"},
      {nullptr, L"", L""},
      {nullptr, L"tr[", L""},
      {nullptr, L"p:unknown-state", L""},
      {nullptr, L"div >", L""},
  };
  for (auto& c : cases) {
    element root = c.root ? Id(c.root) : doc.root();
    ASSERT_TRUE(root) << c.root;
    EXPECT_EQ(Ids(root, c.selector), c.ids) << c.selector;
    element first = root.find_first(c.selector);
    std::wstring want = c.ids;
    want = want.substr(0, want.find(L','));
    EXPECT_EQ(first ? first.get_attribute(L"id", L"?") : L"", want) << c.selector;
  }
  EXPECT_EQ(Id(L"r2").find_first(L"td:nth-child(3)").text(), L"5");
  EXPECT_EQ(Id(L"tree").select_all(L"option").size(), 3u);
  EXPECT_EQ(Id(L"tree").find_first(L"option:first").get_attribute(L"value", L""), L"1");
}

TEST_F(HtmlSelectors, StatePseudoClassesFollowStateChanges) {
  element list = Id(L"list");
  EXPECT_EQ(Ids(list, L"tr:checked"), L"");
  Id(L"r3").set_state(htmlayout::STATE_CHECKED);
  Id(L"r1").set_state(htmlayout::STATE_CURRENT | htmlayout::STATE_CHECKED);
  EXPECT_EQ(Ids(list, L"tr:checked"), L"r1,r3");
  EXPECT_EQ(Ids(list, L"tr:current"), L"r1");
  EXPECT_EQ(Ids(list, L"tr:checked:not(:current)"), L"r3");
  Id(L"r1").set_state(0, htmlayout::STATE_CHECKED);
  EXPECT_EQ(Ids(list, L"tr:checked"), L"r3");

  struct Case {
    unsigned bit;
    const wchar_t* pseudo;
  } states[] = {{htmlayout::STATE_DISABLED, L":disabled"},   {htmlayout::STATE_FOCUS, L":focus"},
                {htmlayout::STATE_HOVER, L":hover"},         {htmlayout::STATE_EXPANDED, L":expanded"},
                {htmlayout::STATE_COLLAPSED, L":collapsed"}, {htmlayout::STATE_READONLY, L":read-only"},
                {htmlayout::STATE_VISITED, L":visited"},     {htmlayout::STATE_ANCHOR, L":anchor"}};
  element e = Id(L"e2");
  for (auto& s : states) {
    std::wstring sel = std::wstring(L"edit") + s.pseudo;
    EXPECT_EQ(Ids(doc.root(), sel), L"") << s.pseudo;
    e.set_state(s.bit);
    EXPECT_EQ(Ids(doc.root(), sel), L"e2") << s.pseudo;
    EXPECT_TRUE(e.test(sel));
    e.set_state(0, s.bit);
  }
  EXPECT_EQ(Ids(doc.root(), L"edit:enabled"), L"e1,e2");
}

TEST_F(HtmlSelectors, ClosestAncestorAndSelfTest) {
  element cell = Id(L"r2").child(1);
  EXPECT_EQ(cell.find_nearest_parent(L"tr").get_attribute(L"id", L""), L"r2");
  EXPECT_EQ(cell.find_nearest_parent(L"td"), cell);
  EXPECT_EQ(cell.find_nearest_parent(L"table.listview").get_attribute(L"id", L""), L"list");
  EXPECT_EQ(cell.find_nearest_parent(L"form"), element());
  EXPECT_TRUE(doc.root().test(L":root"));
  EXPECT_TRUE(Id(L"r2").test(L"table > tr[check=1]"));
  EXPECT_FALSE(Id(L"r2").test(L"tbody > tr"));
}

TEST_F(HtmlSelectors, QuotedValuesCannotChangeTheSelector) {
  element r1 = Id(L"r1");
  const std::wstring nasty[] = {L"a\"],#r2,[x=\"", L"it's [x] \\ \"q\"", L"line\nbreak", L"]", L"",
                                L"中文 值"};
  for (auto& v : nasty) {
    r1.set_attribute(L"name", v);
    std::wstring sel = L"tr[name=" + htmlayout::dom::QuoteSelectorValue(v) + L"]";
    EXPECT_EQ(Ids(doc.root(), sel), L"r1") << sel;
    sel = L"[name^=" + htmlayout::dom::QuoteSelectorValue(v) + L"]";
    EXPECT_EQ(Ids(doc.root(), sel), v.empty() ? L"" : L"r1") << sel;
  }
  // the raw text pasted in would have matched another row
  std::wstring raw = L"tr[name=\"" + nasty[0] + L"\"]";
  r1.set_attribute(L"name", nasty[0]);
  EXPECT_NE(Ids(doc.root(), raw), L"r1");
}

}  // namespace

// A search that leaves out a list's bound rows finds what the whole page's search finds
// outside them, in the same order: rows holding the same ids and classes as the labels
// and buttons around the list, header rows before the cut, ids, classes, mixed lists,
// :not and :root as element::test reads it.
// Lookups by #id and [name=value] answer from an index of the page kept per attribute:
// each change must show in the next lookup, whatever else was changed since.
TEST(HtmlIndexedLookups, SeeEveryChangeOfTheirAttribute) {
  Document doc;
  std::wstring rows;
  for (int i = 0; i < 50; ++i)
    rows += L"<tr id=r" + std::to_wstring(i) + L" data-spec=" + std::to_wstring(i) + L"><td>x</td></tr>";
  doc.LoadHtmlW(L"<table id=list>" + rows + L"</table><div id=tail></div>");
  const element list = doc.root().find_first(L"#list");
  auto id = [&](const std::wstring& sel) {
    // twice: the second lookup is the one that builds or reads the index
    doc.root().find_first(sel);
    const element e = doc.root().find_first(sel);
    return e ? e.get_attribute(L"id", L"?") : std::wstring(L"-");
  };
  ASSERT_EQ(id(L"[data-spec='7']"), L"r7");
  ASSERT_EQ(id(L"#r9"), L"r9");
  struct Case {
    const char* what;
    std::function<void()> change;
    const wchar_t* sel;
    const wchar_t* found;
  } cases[] = {
      {"a value changed", [&] { list.child(7).set_attribute(L"data-spec", L"70"); }, L"[data-spec='70']", L"r7"},
      {"the old value gone", [] {}, L"[data-spec='7']", L"-"},
      {"another attribute changed, then this one",
       [&] {
         list.child(8).set_attribute(L"data-other", L"1");
         list.child(8).set_attribute(L"data-spec", L"80");
       },
       L"[data-spec='80']", L"r8"},
      {"an id given", [&] { list.child(3).set_attribute(L"id", L"third"); }, L"#third", L"third"},
      {"an id taken away", [&] { list.child(4).remove_attribute(L"id"); }, L"#r4", L"-"},
      {"a text changed leaves the index good", [&] { list.child(5).child(0).set_text(L"y"); }, L"#r5", L"r5"},
      {"a row appended", [&] { list.append(list.child(0).clone()); }, L"[data-spec='0']", L"r0"},
      {"a row removed", [&] { list.child(0).destroy(); }, L"#r0", L"r0"},
      {"all attributes cleared", [&] { list.child(9).clear_attributes(); }, L"#r10", L"-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(id(c.sel), c.found);
  }
}

// Attribute names match in any case, whether the lookup walks, reads the page's index
// or walks one row only; both spellings share the index of the one name.
TEST(HtmlIndexedLookups, UpperCaseAttributeNamesFindTheirElements) {
  Document doc;
  std::wstring rows;
  for (int i = 0; i < 60; ++i)
    rows += L"<tr id=r" + std::to_wstring(i) + L" Data-Key=k" + std::to_wstring(i) + L"><td FIELD=f" +
            std::to_wstring(i) + L">x</td></tr>";
  doc.LoadHtmlW(L"<table id=list>" + rows + L"</table>");
  const element list = doc.root().find_first(L"#list");
  const element row = list.child(41);
  const struct {
    element under;
    const wchar_t* sel;
    const wchar_t* found;  // the found element's id, or its field
  } cases[] = {
      {doc.root(), L"[DATA-KEY='k7']", L"r7"},     {doc.root(), L"[data-key='k8']", L"r8"},
      {doc.root(), L"[Data-Key=k9]", L"r9"},       {doc.root(), L"tr[DATA-key=k59]", L"r59"},
      {row, L"[FIELD=f41]", L"f41"},               {row, L"[field=f41]", L"f41"},
      {row, L"[FIELD=f42]", L"-"},                 {list, L"td[Field=f30]", L"f30"},
      {doc.root(), L"[DATA-KEY='K7']", L"-"},      {doc.root(), L"[DATA-KEY='K7' i]", L"r7"},
  };
  for (int pass = 0; pass < 3; ++pass)  // the first walks, later ones read the index
    for (const auto& c : cases) {
      const element e = c.under.find_first(c.sel);
      const std::wstring got = !e ? L"-" : e.get_attribute(L"id", L"") + e.get_attribute(L"field", L"");
      EXPECT_EQ(got, c.found) << qv::WideToUtf8(c.sel) << " pass " << pass;
    }
}

// A row appended at the end of its parent adds its own elements to the indexes kept
// per attribute, where a walk of the page would find them: before anything that follows
// its parent, after what comes before, inside the appended row as well as on it. One
// taken away takes its own out.
TEST(HtmlIndexedLookups, AppendedRowsJoinTheIndexInDocumentOrder) {
  Document doc;
  std::wstring rows;
  for (int i = 0; i < 200; ++i)
    rows += L"<tr id=r" + std::to_wstring(i) + L" data-spec=" + std::to_wstring(i) + L"><td field=n>x</td></tr>";
  doc.LoadHtmlW(L"<div id=head data-spec=top></div><table id=list>" + rows +
                L"</table><p id=tail data-spec=new><b id=deep data-spec=t1 field=n></b></p><div id=bin></div>");
  const element root = doc.root(), list = root.find_first(L"#list"), bin = root.find_first(L"#bin");
  // The answer of a walk of the page.
  auto walked = [&](const element& from, const std::wstring& sel) {
    element first;
    from.select(sel, [&](const element& e) { return (first = e), true; });
    return first;
  };
  auto lookups = [&](const char* what) {
    SCOPED_TRACE(what);
    for (const element& from : {root, list, bin})
      for (const wchar_t* sel : {L"#r5", L"#a1", L"#a2", L"#t1", L"#deep", L"#tail", L"[data-spec='new']",
                                 L"[data-spec='t1']", L"tr[data-spec='new']", L"[field=n]", L"b[field=n]",
                                 L"#r199", L"#r50", L"#gone"}) {
        SCOPED_TRACE(qv::WideToUtf8(sel));
        from.find_first(sel);  // the second look-up reads the index
        EXPECT_EQ(from.find_first(sel), walked(from, sel));
      }
    // Each index still good lists every element of each value, in document order.
    for (auto& [name, index] : doc.impl()->attr_index) {
      if (index.gen != doc.impl()->tree_gen) continue;
      std::map<std::wstring, std::vector<htmlayout::dom::Node*>> all;
      root.select(L"[" + name + L"]", [&](const element& e) {
        all[e.get_attribute(name, L"")].push_back(e.node());
        return false;
      });
      std::map<std::wstring, std::vector<htmlayout::dom::Node*>> listed(index.by_value.begin(), index.by_value.end());
      EXPECT_EQ(listed, all) << qv::WideToUtf8(name);
    }
  };
  auto row = [&](const wchar_t* id, const wchar_t* spec) {
    const element tr = element::create(doc, L"tr");
    tr.set_attribute(L"id", id);
    tr.set_attribute(L"data-spec", spec);
    const element td = element::create(doc, L"td");
    td.set_attribute(L"field", L"n");
    td.set_attribute(L"id", (std::wstring(id) + L"c").c_str());
    tr.append(td);
    return tr;
  };
  // Made before the indexes are: giving a new element its attributes is a change too.
  const element a1 = row(L"a1", L"new"), a2 = row(L"a2", L"new"), t1 = row(L"t1", L"t1"), fill = row(L"f", L"new");
  const element detached = element::create(doc, L"table");
  detached.append(row(L"gone", L"new"));
  lookups("as loaded");
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a row appended to the list, its value also before and after the list", [&] { list.append(a1); }},
      {"a second row of the same value", [&] { list.append(a2); }},
      {"a row appended to an element after the list", [&] { bin.append(t1); }},
      {"a table holding a row appended", [&] { bin.append(detached); }},
      {"the appended row's value changed",
       [&] { list.child(list.children_count() - 1).set_attribute(L"data-spec", L"x"); }},
      {"a row moved to the end of its list", [&] { list.append(list.child(0)); }},
      {"the last row taken away", [&] { list.child(list.children_count() - 1).destroy(); }},
      {"a row in the middle taken away", [&] { list.child(50).destroy(); }},
      {"the only element of a value taken out", [&] { root.find_first(L"#deep").detach(); }},
      {"a list filled and emptied row by row with no look-up between",
       [&] {
         for (int i = 0; i < 40; ++i) list.append(fill.clone());
         for (int i = 0; i < 45; ++i) list.child(list.children_count() - 1).destroy();
       }},
  };
  for (const Case& c : cases) {
    c.change();
    lookups(c.what);
  }
  // Kept, not built again: a row appended and taken away again costs the walks of its
  // own elements, where building one index walks the page's 400 and more.
  const element kept = row(L"kept", L"new");
  const wchar_t* const keptSelectors[] = {L"[data-spec='new']", L"[field=n]", L"#keptc", L"#r5"};
  for (const wchar_t* sel : keptSelectors) root.find_first(sel), root.find_first(sel);
  const unsigned long long before = doc.impl()->indexed;
  for (int i = 0; i < 20; ++i) {
    list.append(kept.clone());
    for (const wchar_t* sel : keptSelectors) {
      SCOPED_TRACE(qv::WideToUtf8(sel));
      EXPECT_EQ(root.find_first(sel), walked(root, sel));
    }
    if (i % 2) list.child(list.children_count() - 1).destroy();
  }
  EXPECT_LT(doc.impl()->indexed - before, 300u);
}

TEST(HtmlSelectOutside, FindsWhatTheWholeSearchFindsOutsideTheCutRows) {
  Document doc;
  doc.LoadHtmlW(
      L"<html><body><div id=top><span id=total class=status>0</span><button id=prev class=pager/></div>"
      L"<table id=list class=listview fixedrows=2>"
      L"<tr id=head><th id=total2 class=status>h</th></tr>"
      L"<tr id=filter><td><input id=find class=pager></td></tr>"
      L"<tr id=row1><td><span id=total class=status>r</span></td></tr>"
      L"<tr id=row2><td id=prev class=pager>x</td></tr>"
      L"</table>"
      L"<div id=bottom><button id=next class=pager/><span id=total>1</span><b><i id=deep class=status/></b></div>"
      L"</body></html>");
  const element root = doc.root();
  const element list = root.find_first(L"#list");
  ASSERT_TRUE(list);
  // The whole page's matches, less those below a row from `cutFrom` on.
  auto expected = [&](const std::wstring& sel, unsigned cutFrom, bool firstOnly) {
    std::vector<element> out;
    for (const element& e : root.select_all(sel)) {
      if (e == root) continue;
      bool cut = false;
      for (element c = e; c && c.parent(); c = c.parent())
        if (c.parent() == list && c.index() >= cutFrom) cut = true;
      if (cut) continue;
      out.push_back(e);
      if (firstOnly) break;
    }
    return out;
  };
  const wchar_t* selectors[] = {L"#total",         L"#total,#prev,#next", L":not(.listview) #total", L".status",
                                L"#total,.pager",  L"[class]",            L":root > body > div",     L"#nowhere",
                                L"#list > tr",     L"span#total.status",  L"td#prev",                L"#find"};
  for (const wchar_t* sel : selectors)
    for (unsigned cutFrom : {0u, 2u, 3u, 99u})
      for (bool firstOnly : {false, true}) {
        const std::vector<element> got = htmlayout::dom::select_outside(root, sel, list, cutFrom, firstOnly);
        EXPECT_EQ(got, expected(sel, cutFrom, firstOnly))
            << qv::WideToUtf8(sel) << " cut from " << cutFrom << (firstOnly ? " first only" : "");
      }
  // All of them at once, with an empty entry and one that is no selector: each gets what
  // its own first-only search gives.
  std::vector<std::wstring> all(std::begin(selectors), std::end(selectors));
  all.insert(all.begin() + 3, L"");
  all.push_back(L"#total[");
  for (unsigned cutFrom : {0u, 2u, 3u, 99u}) {
    const std::vector<element> got = htmlayout::dom::select_outside_first_each(root, all, list, cutFrom);
    ASSERT_EQ(got.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
      const std::vector<element> one = htmlayout::dom::select_outside(root, all[i], list, cutFrom, true);
      EXPECT_EQ(got[i], one.empty() ? element() : one.front()) << qv::WideToUtf8(all[i]) << " cut from " << cutFrom;
    }
  }
  // What the cases rest on: the rows hold matches the search must pass over.
  EXPECT_EQ(root.select_all(L"#total").size(), 3u);
  EXPECT_EQ(htmlayout::dom::select_outside(root, L"#total", list, 2, false).size(), 2u);
  EXPECT_EQ(htmlayout::dom::select_outside(root, L"#find", list, 1, true).size(), 0u);
  EXPECT_TRUE(htmlayout::dom::select_outside(root, L"#total[", list, 2, false).empty());
  EXPECT_TRUE(htmlayout::dom::select_outside(element(), L"#total", list, 2, false).empty());
}
