#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>

#include "htmlayout_fixture.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/impl.h"
#include "platform/htmlayout/journal.h"

using htmlayout::Document;
using htmlayout::dom::element;

namespace {

std::wstring Join(const std::vector<std::wstring>& v) {
  std::wstring r;
  for (auto& s : v) r += (r.empty() ? L"" : L" ") + s;
  return r;
}

// A clone of tpl, without its id, appended to list for each flag, given `flag=` that
// value unless it is null: rows made as a list makes them.
std::vector<element> AppendClones(const element& list, const element& tpl, std::initializer_list<const wchar_t*> flags) {
  std::vector<element> rows;
  for (const wchar_t* f : flags) {
    element r = tpl.clone();
    r.remove_attribute(L"id");
    if (f) r.set_attribute(L"flag", f);
    list.append(r);
    rows.push_back(r);
  }
  return rows;
}

class HtmlCascade : public ::testing::Test {
 protected:
  void SetUp() override {
    htmlayout::ClearMasterCSS();
    htmlayout::AppendMasterCSS(qvtest::ReadFileBytes(qvtest::DataDir() / "htmlayout" / "master.css"));
    qvtest::LoadFixturePage(doc, loader, "page.html");
  }
  void TearDown() override { htmlayout::ClearMasterCSS(); }
  element Id(const std::wstring& id) { return doc.root().find_first(L"#" + id); }
  qvtest::HtmlFixtureLoader loader;
  Document doc;
};

TEST_F(HtmlCascade, BehaviorListsAppendWithTilde) {
  EXPECT_EQ(Join(Id(L"list").behaviors()), L"grid column-resizer db-list");
  EXPECT_EQ(Join(Id(L"f1").behaviors()), L"db-info");
  // the master sheet gives barcode elements their behavior; a page rule appends or replaces
  doc.AppendStyleSheet(
      "barcode.more { behavior: ~ extra; } barcode.other { behavior: plain; } barcode.none { behavior: none; "
      "}"
      "table.listview.sortable { behavior:~sorter db-list; }");
  element bc = element::create(doc, L"barcode");
  doc.root().find_first(L"body").append(bc);
  EXPECT_EQ(Join(bc.behaviors()), L"barcode");
  bc.set_attribute(L"class", L"more");
  EXPECT_EQ(Join(bc.behaviors()), L"barcode extra");
  bc.set_attribute(L"class", L"more other");  // same specificity, later rule wins
  EXPECT_EQ(Join(bc.behaviors()), L"plain");
  bc.set_attribute(L"class", L"none");
  EXPECT_EQ(Join(bc.behaviors()), L"");
  bc.set_attribute(L"style", L"behavior: ~inline-one");
  EXPECT_EQ(Join(bc.behaviors()), L"inline-one");
  Id(L"list").set_attribute(L"class", L"listview sortable");
  EXPECT_EQ(Join(Id(L"list").behaviors()), L"grid column-resizer db-list sorter");
  EXPECT_EQ(Id(L"list").get_style_attribute(L"behavior"), L"grid column-resizer db-list sorter");
}

TEST_F(HtmlCascade, StyleSetRulesApplyOnlyInsideTheirOwner) {
  element box = Id(L"box");
  EXPECT_EQ(box.get_style_attribute(L"style-set"), L"boxed-set");
  EXPECT_EQ(box.get_style_attribute(L"-set-root"), L"yes");
  EXPECT_EQ(Id(L"box_s1").get_style_attribute(L"-scoped"), L"direct");
  EXPECT_EQ(Id(L"box_s2").get_style_attribute(L"-scoped"), L"");
  EXPECT_EQ(Id(L"box_s2").get_style_attribute(L"color"), L"blue");
  EXPECT_EQ(Id(L"hid_span").get_style_attribute(L"color"), L"");
  EXPECT_EQ(doc.root().get_style_attribute(L"-set-root"), L"");
  // leaving the set's owner drops the scoped rules
  box.set_attribute(L"class", L"plain");
  EXPECT_EQ(Id(L"box_s1").get_style_attribute(L"-scoped"), L"");
  // the master sheet's standard sets name the control
  EXPECT_EQ(Id(L"e1").get_style_attribute(L"style-set"), L"std-edit");
  EXPECT_EQ(Id(L"e1").get_style_attribute(L"white-space"), L"pre");
}

TEST_F(HtmlCascade, HiddenRowsAndVisibilityIncludeAncestors) {
  EXPECT_TRUE(Id(L"r2").is_visible());
  EXPECT_FALSE(Id(L"r3").is_visible());
  EXPECT_FALSE(Id(L"r3").child(0).is_visible());
  EXPECT_EQ(Id(L"r3").get_style_attribute(L"display"), L"none");
  EXPECT_EQ(Id(L"r2").get_style_attribute(L"display"), L"table-row");
  Id(L"r3").remove_attribute(L"hidden");
  EXPECT_TRUE(Id(L"r3").child(0).is_visible());
  Id(L"r1").set_attribute(L"hidden", L"");
  EXPECT_FALSE(Id(L"r1").is_visible());
  EXPECT_FALSE(Id(L"hid_span").is_visible());  // visibility: hidden is inherited
  EXPECT_FALSE(doc.root().find_first(L"head").is_visible());
  EXPECT_FALSE(Id(L"sel_text").find_first(L"popup").is_visible());
  Id(L"sel_text").find_first(L"popup").set_state(htmlayout::STATE_POPUP);
  EXPECT_TRUE(Id(L"sel_text").find_first(L"popup").is_visible());
  Id(L"f1").set_style_attribute(L"display", L"none");
  EXPECT_FALSE(Id(L"chk").is_visible());
  Id(L"f1").set_style_attribute(L"display", nullptr);
  EXPECT_TRUE(Id(L"chk").is_visible());
}

// A page whose sheets name no visibility answers from its boxes; inline and run-time
// visibility, and a sheet added later that declares it, are still heeded.
TEST(HtmlVisibility, WithoutVisibilityRulesDisplayAloneHides) {
  Document doc;
  doc.LoadHtmlW(LR"(<html><head><style>.gone { display: none } .shown { display: block }</style></head><body>
<div id=outer><div id=mid><span id=leaf>x</span></div></div>
<div class=gone><span id=under_gone>y</span></div><div id=hid hidden><b id=under_hid>z</b></div>
<div id=styled style="display: none"><i id=under_styled>w</i></div></body></html>)");
  auto id = [&](const wchar_t* name) { return doc.root().find_first(std::wstring(L"#") + name); };
  EXPECT_TRUE(id(L"leaf").is_visible());
  EXPECT_FALSE(id(L"under_gone").is_visible());
  EXPECT_FALSE(id(L"under_hid").is_visible());
  EXPECT_FALSE(id(L"under_styled").is_visible());
  EXPECT_FALSE(doc.root().find_first(L"head").is_visible());
  id(L"hid").remove_attribute(L"hidden");
  EXPECT_TRUE(id(L"under_hid").is_visible());
  id(L"mid").set_style_attribute(L"display", L"none");
  EXPECT_FALSE(id(L"leaf").is_visible());
  id(L"mid").set_style_attribute(L"display", nullptr);
  EXPECT_TRUE(id(L"leaf").is_visible());
  id(L"mid").set_attribute(L"class", L"gone");
  EXPECT_FALSE(id(L"leaf").is_visible());
  id(L"mid").set_attribute(L"class", L"shown");
  EXPECT_TRUE(id(L"leaf").is_visible());

  id(L"outer").set_style_attribute(L"visibility", L"hidden");
  EXPECT_FALSE(id(L"leaf").is_visible());
  id(L"outer").set_style_attribute(L"visibility", nullptr);
  id(L"outer").set_attribute(L"style", L"VISIBILITY: collapse");
  EXPECT_FALSE(id(L"leaf").is_visible());
  id(L"outer").remove_attribute(L"style");
  EXPECT_TRUE(id(L"leaf").is_visible());
  doc.AppendStyleSheet("#mid { visibility: hidden }");
  EXPECT_FALSE(id(L"leaf").is_visible());
  EXPECT_TRUE(id(L"outer").is_visible());
}

TEST_F(HtmlCascade, CustomPropertiesReadByName) {
  element amount = Id(L"amount");
  EXPECT_EQ(amount.get_style_attribute(L"-format"), L"%0.2f");
  EXPECT_EQ(amount.get_style_attribute(L"-after-bind"), L"red_neg, bold_text");
  EXPECT_EQ(Id(L"f1").get_style_attribute(L"-db_src"), L"trade_list");
  EXPECT_EQ(Id(L"e1").get_style_attribute(L"-next"), L"selector(edit)");
  EXPECT_EQ(Id(L"e2").get_style_attribute(L"-next"), L"");
  amount.set_attribute(L"style", L"-format: %0.4f; color: red !important");
  EXPECT_EQ(amount.get_style_attribute(L"-format"), L"%0.4f");
  EXPECT_EQ(amount.get_style_attribute(L"color"), L"red");
}

TEST_F(HtmlCascade, MediaPrintIgnoredOnScreen) {
  EXPECT_EQ(Id(L"title").get_style_attribute(L"color"), L"green");
  EXPECT_TRUE(Id(L"title").is_visible());
  doc.SetMediaType(L"print");
  EXPECT_EQ(Id(L"title").get_style_attribute(L"color"), L"red");
  EXPECT_FALSE(Id(L"title").is_visible());
}

TEST(HtmlCascadeRules, SpecificityOrderOriginsAndImports) {
  htmlayout::ClearMasterCSS();
  htmlayout::AppendMasterCSS("div { -m: master; -n: master; } p { -x: master; }");
  Document doc([](const std::wstring& url, std::string& bytes) {
    if (url == L"app:/css/base.css") {
      bytes = "div { -imported: yes } @media print { div { -imported: print } }";
      return true;
    }
    if (url == L"app:/common.css") {
      bytes = "#a { -linked: yes }";
      return true;
    }
    return false;
  });
  doc.LoadHtmlW(
      L"<head><style>@import url(css/base.css);"
      L"div.c { -s: class; } #a { -s: id; } div { -s: type; -n: page; }"
      L"div[k] { -t: attr } div[k] { -t: later } div.c { -u: one !important } #a { -u: two }"
      L"p { -x: page }</style>"
      L"<link rel=stylesheet href=\"/common.css\">"
      L"<style media=print>#a { -print-only: 1 }</style></head>"
      L"<body><div id=a class=c k style=\"-i: inline\"></div><p id=p style=\"-x: inline\"></p></body>",
      L"app:/page.html");
  element a = doc.root().find_first(L"#a");
  EXPECT_EQ(a.get_style_attribute(L"-s"), L"id");
  EXPECT_EQ(a.get_style_attribute(L"-t"), L"later");
  EXPECT_EQ(a.get_style_attribute(L"-u"), L"one");
  EXPECT_EQ(a.get_style_attribute(L"-m"), L"master");
  EXPECT_EQ(a.get_style_attribute(L"-n"), L"page");
  EXPECT_EQ(a.get_style_attribute(L"-i"), L"inline");
  EXPECT_EQ(a.get_style_attribute(L"-imported"), L"yes");
  EXPECT_EQ(a.get_style_attribute(L"-linked"), L"yes");
  EXPECT_EQ(a.get_style_attribute(L"-print-only"), L"");
  EXPECT_EQ(doc.root().find_first(L"#p").get_style_attribute(L"-x"), L"inline");
  a.set_style_attribute(L"-i", L"runtime");
  EXPECT_EQ(a.get_style_attribute(L"-i"), L"runtime");
  htmlayout::ClearMasterCSS();
  EXPECT_EQ(a.get_style_attribute(L"-m"), L"");
}

// A page included many times brings its sheet each time; only the last copy is kept,
// and the cascade is the one of all copies: the later copy wins over a sheet between.
TEST(HtmlCascadeRules, RepeatedSheetsOfIncludedPagesCascadeAsAllCopies) {
  Document doc([](const std::wstring& url, std::string& bytes) {
    if (url != L"app:/part.html") return false;
    bytes = "<style>b { -c: part; -d: part !important }</style><b></b>";
    return true;
  });
  std::wstring page = L"<style>b { -e: page }</style>";
  for (int i = 0; i < 50; ++i) page += L"<include src=part.html></include>";
  page += L"<style>b { -c: between; -d: between; -e: between }</style><include src=part.html></include>";
  doc.LoadHtmlW(page, L"app:/page.html");
  const std::vector<htmlayout::journal::SheetText> sheets = htmlayout::journal::StyleSheetTexts(doc);
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(sheets[1].text, L"b { -c: between; -d: between; -e: between }");
  EXPECT_EQ(sheets[2].text, L"b { -c: part; -d: part !important }");
  int bs = 0;
  doc.root().select(L"b", [&](const element& b) {
    ++bs;
    EXPECT_EQ(b.get_style_attribute(L"-c"), L"part");
    EXPECT_EQ(b.get_style_attribute(L"-d"), L"part");
    EXPECT_EQ(b.get_style_attribute(L"-e"), L"between");
    return false;
  });
  EXPECT_EQ(bs, 51);
}

// Reading a property nothing declares is answered without a cascade; whatever later
// starts to declare it must be seen on the next read.
TEST(HtmlCascadeRules, PropertiesDeclaredAfterAReadAreSeen) {
  htmlayout::ClearMasterCSS();
  Document doc;
  doc.LoadHtmlW(
      L"<head><style>@set inner { span { -in-set: yes } } #s { style-set: inner }</style></head>"
      L"<body><div id=a></div><div id=s><span id=in></span></div></body>");
  element a = doc.root().find_first(L"#a");
  element in = doc.root().find_first(L"#in");
  EXPECT_EQ(in.get_style_attribute(L"-in-set"), L"yes");
  struct Step {
    const wchar_t* name;
    std::function<void()> declare;
    const wchar_t* value;
  } steps[] = {
      {L"-late", [&] { doc.AppendStyleSheet("div { -late: sheet }"); }, L"sheet"},
      {L"-m2", [&] { htmlayout::AppendMasterCSS("div { -m2: master }"); }, L"master"},
      {L"-inl", [&] { a.set_attribute(L"style", L"-INL: inline"); }, L"inline"},
      {L"-rt", [&] { a.set_style_attribute(L"-rt", L"runtime"); }, L"runtime"},
      {L"color", [&] { doc.root().find_first(L"body").set_attribute(L"style", L"color: red"); }, L"red"},
  };
  for (auto& s : steps) {
    EXPECT_EQ(a.get_style_attribute(s.name), L"") << s.name;
    s.declare();
    EXPECT_EQ(a.get_style_attribute(s.name), s.value) << s.name;
  }
  htmlayout::ClearMasterCSS();
  EXPECT_EQ(a.get_style_attribute(L"-m2"), L"");
}

// A property only some rules declare is answered for other elements without a cascade;
// an element those rules come to match by a class, a state, an attribute or a move
// under another parent must get the value at once.
TEST(HtmlCascadeRules, PropertiesOfRulesAnElementComesToMatch) {
  htmlayout::ClearMasterCSS();
  Document doc;
  doc.LoadHtmlW(
      L"<head><style>#l > tr { -hook: row } #l > tr.hot td { -hook: hot } td:checked { -hook: on }"
      L" td[mark=x] { -hook: marked } #m td { -hook: moved }</style></head>"
      L"<body><table id=l><tr id=r><td id=c>1</td><td id=d>2</td></tr></table>"
      L"<table id=m><tr id=t></tr></table></body>");
  element r = doc.root().find_first(L"#r");
  element c = doc.root().find_first(L"#c");
  element d = doc.root().find_first(L"#d");
  EXPECT_EQ(r.get_style_attribute(L"-hook"), L"row");
  EXPECT_EQ(c.get_style_attribute(L"-hook"), L"");
  r.set_attribute(L"class", L"hot");
  EXPECT_EQ(c.get_style_attribute(L"-hook"), L"hot");
  r.set_attribute(L"class", L"");
  EXPECT_EQ(c.get_style_attribute(L"-hook"), L"");
  c.set_state(htmlayout::STATE_CHECKED);
  EXPECT_EQ(c.get_style_attribute(L"-hook"), L"on");
  d.set_attribute(L"mark", L"x");
  EXPECT_EQ(d.get_style_attribute(L"-hook"), L"marked");
  d.set_attribute(L"mark", L"y");
  EXPECT_EQ(d.get_style_attribute(L"-hook"), L"");
  doc.root().find_first(L"#t").append(d);
  EXPECT_EQ(d.get_style_attribute(L"-hook"), L"moved");
}

// A plain cell is told to be no control without its style; a rule, a sheet, an inline or
// runtime style or a style set that comes later to give it a behavior or a standard set
// makes it the control they name, and its value goes through that control.
TEST(HtmlCascadeRules, ControlTypesOfCellsFromRulesAddedLater) {
  htmlayout::ClearMasterCSS();
  Document doc;
  doc.LoadHtmlW(
      L"<head><style>@set boxed { td.in { behavior: checkbox } }</style></head>"
      L"<body><table id=l><tr><td id=a>1</td><td id=b>2</td><td id=c>3</td><td id=d>4</td>"
      L"<td id=e class=in>5</td><td id=f>6</td><td id=g>7</td></tr></table>"
      L"<a id=h href=x>link</a><span id=lab>0</span></body>");
  auto E = [&](const wchar_t* id) { return doc.root().find_first(std::wstring(L"#") + id); };
  const struct {
    const wchar_t* id;
    std::function<void()> declare;
    int type;
  } cases[] = {
      {L"a", [&] { doc.AppendStyleSheet("#a { behavior: edit }"); }, htmlayout::CTL_EDIT},
      {L"b", [&] { htmlayout::AppendMasterCSS("td#b { behavior: checkbox }"); }, htmlayout::CTL_CHECKBOX},
      {L"c", [&] { E(L"c").set_attribute(L"style", L"BEHAVIOR: button"); }, htmlayout::CTL_BUTTON},
      {L"d", [&] { E(L"d").set_style_attribute(L"behavior", L"date"); }, htmlayout::CTL_DATE},
      {L"e", [&] { doc.AppendStyleSheet("#l { style-set: boxed }"); }, htmlayout::CTL_CHECKBOX},
      {L"f", [&] { doc.AppendStyleSheet("#f { style-set: std-edit }"); }, htmlayout::CTL_EDIT},
      {L"g", [&] { E(L"g").set_attribute(L"class", L"in"); }, htmlayout::CTL_CHECKBOX},
  };
  EXPECT_EQ(E(L"h").get_ctl_type(), htmlayout::CTL_HYPERLINK);
  for (auto& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.id));
    const element e = E(c.id);
    EXPECT_EQ(e.get_ctl_type(), htmlayout::CTL_NO);
    e.set_value_text(L"plain");
    EXPECT_EQ(e.text(), L"plain");
    c.declare();
    EXPECT_EQ(e.get_ctl_type(), c.type);
  }
  // a label given a behavior by a sheet after its first value takes later ones through it
  const element lab = E(L"lab");
  lab.set_value_text(L"1");
  doc.AppendStyleSheet("#lab { behavior: number }");
  EXPECT_EQ(lab.get_ctl_type(), htmlayout::CTL_NUMERIC);
  lab.set_value(json::value(5));
  EXPECT_EQ(lab.get_value().to_string(json::CVT_JSON_LITERAL), L"5");
  htmlayout::ClearMasterCSS();
  EXPECT_EQ(E(L"b").get_ctl_type(), htmlayout::CTL_NO);
}

// Elements alike to the cascade share one computed answer; a change to one of them, or
// to what sets them apart, must reach that element only.
TEST(HtmlStyleSharing, ClonedRowsKeepTheirOwnStyles) {
  htmlayout::ClearMasterCSS();
  Document doc;
  doc.LoadHtmlW(
      L"<style>tr { height: 20px } tr.big { height: 40px } tr:current { height: 30px }"
      L" td:first-child { padding: 5px 0 } tr[check='1'] > td:first-child { foreground-image: url(x.png) }"
      L" tr[check='1'] { behavior: checked-row } #special { behavior: special }</style>"
      L"<table id=list><tr id=tpl><td>a<td>b</tr></table>");
  element list = doc.root().find_first(L"#list");
  element tpl = doc.root().find_first(L"#tpl");
  std::vector<element> rows = AppendClones(list, tpl, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
  auto height = [](const element& e) { return e.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS).height(); };
  auto icon = [](const element& e) { return e.get_box(htmlayout::ICON_BOX, htmlayout::DOCUMENT_COORDS).width() > 0; };
  // first cells are padded, second ones are not: a class keeps the place among siblings
  const int padded = height(rows[0].child(0)), plain = height(rows[0].child(1));
  EXPECT_EQ(padded, plain + 10);

  rows[1].set_attribute(L"check", L"1");
  rows[2].set_attribute(L"class", L"big");
  rows[3].set_state(htmlayout::STATE_CURRENT);
  rows[4].set_style_attribute(L"height", L"50px");
  rows[5].set_attribute(L"id", L"special");
  doc.UpdateBehaviors();
  const struct {
    int row;
    int height;
    bool icon;
    const wchar_t* behaviors;
  } want[] = {{0, 20, false, L""},      {1, 20, true, L"checked-row"}, {2, 40, false, L""},
              {3, 30, false, L""},      {4, 50, false, L""},           {5, 20, false, L"special"}};
  for (auto& w : want) {
    SCOPED_TRACE(w.row);
    EXPECT_EQ(height(rows[size_t(w.row)]), w.height);
    EXPECT_EQ(icon(rows[size_t(w.row)].child(0)), w.icon);
    EXPECT_FALSE(icon(rows[size_t(w.row)].child(1)));
    EXPECT_EQ(Join(rows[size_t(w.row)].behaviors()), w.behaviors);
    EXPECT_EQ(height(rows[size_t(w.row)].child(0)), padded);
  }
  EXPECT_EQ(height(tpl), 20);
  EXPECT_FALSE(icon(tpl.child(0)));
  EXPECT_EQ(Join(tpl.behaviors()), L"");

  // undoing the changes brings the rows back to the others' answer
  rows[1].remove_attribute(L"check");
  rows[2].remove_attribute(L"class");
  rows[3].set_state(0, htmlayout::STATE_CURRENT);
  rows[4].set_style_attribute(L"height", nullptr);
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(height(rows[size_t(i)]), 20) << i;
    EXPECT_FALSE(icon(rows[size_t(i)].child(0))) << i;
    EXPECT_EQ(Join(rows[size_t(i)].behaviors()), L"") << i;
  }
}

// A list keeps its data on its rows in attributes no selector reads; setting them must
// leave every answer as it was, while one a selector reads (also inside :not, or only in
// a sheet that came later) restyles as ever. Alike cells share answers, not an element
// that has a runtime style of its own.
TEST(HtmlStyleSharing, AttributesNoSelectorReadsChangeNoAnswer) {
  htmlayout::ClearMasterCSS();
  Document doc;
  doc.LoadHtmlW(
      L"<style>tr[mark] td { -hook: marked } td { -after: plain } td:not([off]) { behavior: live }</style>"
      L"<table id=l><tr id=r><td id=c>1</td><td id=d>2</td></tr><tr id=r2><td id=c2>3</td><td>4</td></tr></table>");
  auto E = [&](const wchar_t* id) { return doc.root().find_first(std::wstring(L"#") + id); };
  EXPECT_EQ(E(L"c").get_style_attribute(L"-after"), L"plain");
  EXPECT_EQ(E(L"c2").get_style_attribute(L"-after"), L"plain");
  const struct {
    std::function<void()> change;
    const wchar_t* hook;       // -hook of #c afterwards
    const wchar_t* behaviors;  // behaviors of #d afterwards
  } steps[] = {
      {[&] { E(L"r").set_attribute(L"data-x", L"1"); }, L"", L"live"},
      {[&] { E(L"r").set_attribute(L"rec_id", L"7"); }, L"", L"live"},
      {[&] { E(L"r").set_attribute(L"mark", L""); }, L"marked", L"live"},
      {[&] { E(L"r").remove_attribute(L"mark"); }, L"", L"live"},
      {[&] { E(L"d").set_attribute(L"off", L""); }, L"", L""},
      {[&] { E(L"d").remove_attribute(L"off"); }, L"", L"live"},
      {[&] {
         doc.AppendStyleSheet("tr[data-x='2'] td { -hook: late }");
         E(L"r").set_attribute(L"data-x", L"2");
       },
       L"late", L"live"},
      {[&] {
         htmlayout::AppendMasterCSS("tr[rec_id='8'] td { -hook: master }");
         E(L"r").set_attribute(L"data-x", L"3");
         E(L"r").set_attribute(L"rec_id", L"8");
       },
       L"master", L"live"},
  };
  int i = 0;
  for (auto& s : steps) {
    SCOPED_TRACE(i++);
    s.change();
    EXPECT_EQ(E(L"c").get_style_attribute(L"-hook"), s.hook);
    EXPECT_EQ(Join(E(L"d").behaviors()), s.behaviors);
  }
  E(L"c2").set_style_attribute(L"-after", L"own");
  EXPECT_EQ(E(L"c2").get_style_attribute(L"-after"), L"own");
  EXPECT_EQ(E(L"c").get_style_attribute(L"-after"), L"plain");
  htmlayout::ClearMasterCSS();
}

// Rows carrying more attribute names than the engine keeps answers for at once: each
// name read by a selector (written in any case) still restyles its row's cells, each
// other name changes nothing, however the names crowd each other out.
TEST(HtmlStyleSharing, ManyAttributeNamesEachAnsweredForItself) {
  htmlayout::ClearMasterCSS();
  constexpr int kNames = 150;
  const auto read = [](int i) { return i % 3 == 0; };
  std::wstring css, rows;
  for (int i = 0; i < kNames; ++i) {
    const std::wstring n = std::to_wstring(i);
    if (read(i)) css += (i % 2 ? L"tr[DATA-A" : L"tr[data-a") + n + L"='1'] td { -hook: h" + n + L" }\n";
    rows += L"<tr id=r" + n + L"><td id=c" + n + L">x</td></tr>";
  }
  Document doc;
  doc.LoadHtmlW(L"<style>" + css + L"</style><table>" + rows + L"</table>");
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < kNames; ++i) {
      const std::wstring n = std::to_wstring(i);
      // every row carries every name; only its own is 1 (set in upper case on odd rows)
      element row = doc.root().find_first(L"#r" + n);
      for (int j = 0; j < kNames; j += 7) row.set_attribute(L"data-a" + std::to_wstring(j), L"0");
      row.set_attribute((i % 2 ? L"DATA-A" : L"data-a") + n, round ? L"0" : L"1");
    }
    for (int i = 0; i < kNames; ++i) {
      const std::wstring n = std::to_wstring(i);
      const element cell = doc.root().find_first(L"#c" + n);
      EXPECT_EQ(cell.get_style_attribute(L"-hook"), read(i) && round == 0 ? L"h" + n : L"")
          << "row " << i << ", round " << round;
    }
  }
}

TEST(HtmlStyleSharing, AlikeElementsStillDifferWhereSelectorsLook) {
  htmlayout::ClearMasterCSS();
  {
    // sibling combinators: an element follows its siblings
    Document doc;
    doc.LoadHtmlW(L"<style>i + b { behavior: after-i }</style><p><i></i><b id=b1></b></p><p><u></u><b id=b2></b></p>");
    EXPECT_EQ(Join(doc.root().find_first(L"#b1").behaviors()), L"after-i");
    EXPECT_EQ(Join(doc.root().find_first(L"#b2").behaviors()), L"");
  }
  Document doc;
  doc.LoadHtmlW(
      L"<style>td:empty { behavior: blank } td:nth-child(3) { behavior: third }"
      L" .ed { style-set: std-edit } @set boxed { :root > span { behavior: in-set } }"
      L" div.box { style-set: boxed } :root { behavior: page-root }</style>"
      L"<table><tr><td id=c1>x<td id=c2><td id=c5>w</tr><tr><td id=c3><td id=c4>y<td id=c6></tr></table>"
      L"<div class=ed id=e1></div><div class=ed id=e2></div>"
      L"<div class=box id=d1><span id=s1></span></div><div class=box id=d2><span id=s2></span></div>"
      L"<div id=d3><span id=s3></span></div>");
  auto E = [&](const wchar_t* id) { return doc.root().find_first(std::wstring(L"#") + id); };
  const struct {
    const wchar_t* id;
    const wchar_t* behaviors;
  } want[] = {{L"c1", L""},       {L"c2", L"blank"},  {L"c5", L"third"}, {L"c3", L"blank"}, {L"c4", L""},
              {L"c6", L"third"},  {L"s1", L"in-set"}, {L"s2", L"in-set"}, {L"s3", L""}};
  for (auto& w : want) EXPECT_EQ(Join(E(w.id).behaviors()), w.behaviors) << w.id;
  // each of two alike siblings owns its own style set
  EXPECT_EQ(E(L"e1").get_ctl_type(), htmlayout::CTL_EDIT);
  EXPECT_EQ(E(L"e2").get_ctl_type(), htmlayout::CTL_EDIT);
  // the page's root is not any element named html
  EXPECT_EQ(Join(doc.root().behaviors()), L"page-root");
  EXPECT_EQ(Join(element::create(doc, L"html").behaviors()), L"");
  // a cell that gets content is no longer empty
  E(L"c2").set_text(L"z");
  EXPECT_EQ(Join(E(L"c2").behaviors()), L"");
  EXPECT_EQ(Join(E(L"c3").behaviors()), L"blank");
}

// A style set's rules match relative to the element that owns the set: an element moved
// to another depth under an owner, under another owner or out of every set answers from
// where it is now, cached answers of the elements around it notwithstanding.
TEST(HtmlStyleSharing, AStyleSetsOwnerFollowsTheElementAsItMoves) {
  htmlayout::ClearMasterCSS();
  Document doc;
  doc.LoadHtmlW(
      L"<style>@set boxed { :root > span { behavior: in-set } :root > p > span { behavior: deep } }"
      L" div.box { style-set: boxed }</style>"
      L"<div class=box id=d1><span id=s1></span><p id=p1><span id=s2></span></p></div>"
      L"<div class=box id=d2><p id=p2></p></div><div id=d3></div>");
  auto E = [&](const wchar_t* id) { return doc.root().find_first(std::wstring(L"#") + id); };
  EXPECT_EQ(Join(E(L"s1").behaviors()), L"in-set");
  EXPECT_EQ(Join(E(L"s2").behaviors()), L"deep");
  const struct {
    const wchar_t* span;
    const wchar_t* to;
    const wchar_t* want;
  } moves[] = {
      {L"s1", L"p2", L"deep"},    // one level further from another owner
      {L"s2", L"d2", L"in-set"},  // one level nearer
      {L"s1", L"d3", L""},        // out of every set
      {L"s1", L"p1", L"deep"},    // back under the first owner
  };
  for (const auto& m : moves) {
    E(m.to).append(E(m.span));
    EXPECT_EQ(Join(E(m.span).behaviors()), m.want) << m.span << L" to " << m.to;
  }
  // an owner moved under another owner keeps its own set for its subtree
  E(L"d2").append(E(L"d1"));
  EXPECT_EQ(Join(E(L"s1").behaviors()), L"deep");
}

// Cells cloned from one template carry the same attribute block in every row: their
// class still follows their own row, their state and their own later writes, whichever
// row was styled first.
TEST(HtmlStyleSharing, ClonedCellsTakeTheClassOfTheirOwnRow) {
  htmlayout::ClearMasterCSS();
  Document doc;
  doc.LoadHtmlW(
      L"<style>td[field=a] { behavior: fa } tr[flag='1'] > td { behavior: ~flagged }"
      L" td:current { behavior: ~cur } td.x { behavior: ~x }</style>"
      L"<table id=list></table><table><tr id=tpl><td field=a>1<td field=b>2</tr></table>");
  element list = doc.root().find_first(L"#list");
  element tpl = doc.root().find_first(L"#tpl");
  std::vector<element> rows = AppendClones(list, tpl, {nullptr, L"1", nullptr, L"1", nullptr, L"1"});
  rows[4].child(1).set_state(htmlayout::STATE_CURRENT);
  rows[5].child(0).set_attribute(L"class", L"x");
  const struct {
    int row, cell;
    const wchar_t* behaviors;
  } want[] = {{1, 0, L"fa flagged"}, {0, 0, L"fa"},         {0, 1, L""},        {1, 1, L"flagged"},
              {2, 0, L"fa"},         {3, 1, L"flagged"},    {4, 1, L"cur"},     {4, 0, L"fa"},
              {5, 0, L"fa x flagged"}, {5, 1, L"flagged"}};
  for (auto& w : want)
    EXPECT_EQ(Join(rows[size_t(w.row)].child(unsigned(w.cell)).behaviors()), w.behaviors) << w.row << "/" << w.cell;
  auto key = [&](int row, int cell) { return rows[size_t(row)].child(unsigned(cell)).style_class_key(); };
  EXPECT_NE(key(0, 0), 0u);
  EXPECT_EQ(key(0, 0), key(2, 0));
  EXPECT_EQ(key(1, 0), key(3, 0));
  EXPECT_NE(key(0, 0), key(1, 0));
  EXPECT_NE(key(0, 1), key(4, 1));
  EXPECT_NE(key(1, 0), key(5, 0));
  // a row whose flag goes moves its cells back to the others' class
  rows[1].remove_attribute(L"flag");
  EXPECT_EQ(key(1, 0), key(0, 0));
  EXPECT_EQ(Join(rows[1].child(1).behaviors()), L"");
}

// Elements alike but for one of many attributes the rules read, among more names than
// the answers by name hold at once, take classes of their own, whichever is styled first.
TEST(HtmlStyleSharing, ManyReadAttributesStillTellElementsApart) {
  htmlayout::ClearMasterCSS();
  std::wstring css = L"<style>";
  for (int i = 0; i < 20; ++i) css += L"tr[a" + std::to_wstring(i) + L"='1'] > td { behavior: ~a" + std::to_wstring(i) + L" } ";
  std::wstring html = css + L"</style><table id=t>";
  for (int last : {19, 17, 0, 19}) {  // the one attribute of the row that is not 1
    html += L"<tr";
    for (int i = 0; i < 300; ++i) html += L" u" + std::to_wstring(i) + L"=1";  // read by no rule
    for (int i = 0; i < 20; ++i) html += L" a" + std::to_wstring(i) + (i == last ? L"=0" : L"=1");
    html += L"><td>x</tr>";
  }
  Document doc;
  doc.LoadHtmlW(html + L"</table>");
  element t = doc.root().find_first(L"#t");
  auto want = [](int last) {
    std::wstring w;
    for (int i = 0; i < 20; ++i)
      if (i != last) w += (w.empty() ? L"a" : L" a") + std::to_wstring(i);
    return w;
  };
  const int lasts[] = {19, 17, 0, 19};
  for (unsigned r : {3u, 1u, 0u, 2u}) EXPECT_EQ(Join(t.child(r).child(0).behaviors()), want(lasts[r])) << r;
  EXPECT_EQ(t.child(0).child(0).style_class_key(), t.child(3).child(0).style_class_key());
  EXPECT_NE(t.child(0).child(0).style_class_key(), t.child(1).child(0).style_class_key());
}

// Rows carrying tens of attributes (a list's data) take their class by the values of
// the names rules read, wherever those stand among the others: rows of the same names in
// another order, rows of other names as many, and an id among them that a rule asks for.
TEST(HtmlStyleSharing, LongAttributeListsTellRowsApartByTheNamesRead) {
  htmlayout::ClearMasterCSS();
  // each row: the names a0..a9 in an order, flag at `at`, an id when given
  const struct {
    const wchar_t* id;
    int at;          // place of flag among the names
    bool reversed;   // a9..a0
    const wchar_t* other;  // a name in place of a5
    const wchar_t* flag;
    const wchar_t* want;   // behaviors of the row's cell
  } rows[] = {
      {nullptr, 3, false, nullptr, L"1", L"f"},      {nullptr, 3, false, nullptr, L"0", L""},
      {nullptr, 9, true, nullptr, L"1", L"f"},       {nullptr, 9, true, nullptr, L"0", L""},
      {nullptr, 0, false, nullptr, L"1", L"f"},      {L"r7", 3, false, nullptr, L"0", L"seven"},
      {L"r8", 3, false, nullptr, L"0", L""},         {nullptr, 3, false, L"b5", L"1", L"f"},
      {nullptr, 3, false, nullptr, L"1", L"f"},      {L"r7", 9, true, nullptr, L"1", L"f seven"},
  };
  std::wstring html =
      L"<style>tr[flag='1'] > td { behavior: ~f } #r7 > td { behavior: ~seven }</style><table id=t>";
  for (const auto& r : rows) {
    std::vector<std::wstring> names;
    for (int k = 0; k < 10; ++k) names.push_back(L"a" + std::to_wstring(r.reversed ? 9 - k : k));
    if (r.other) names[5] = r.other;
    html += L"<tr";
    if (r.id) html += std::wstring(L" id=") + r.id;
    for (int k = 0; k < 10; ++k) {
      if (k == r.at) html += std::wstring(L" flag=") + r.flag;
      html += L" " + names[size_t(k)] + L"=x";
    }
    html += L"><td>x</tr>";
  }
  Document doc;
  doc.LoadHtmlW(html + L"</table>");
  const element t = doc.root().find_first(L"#t");
  // styled from the last row up, then down, so that no order of lookups decides
  for (unsigned i = unsigned(std::size(rows)); i-- > 0;)
    EXPECT_EQ(Join(t.child(i).child(0).behaviors()), rows[i].want) << i;
  for (unsigned i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(Join(t.child(i).child(0).behaviors()), rows[i].want) << i;
  auto key = [&](unsigned i) { return t.child(i).style_class_key(); };
  EXPECT_EQ(key(0), key(8));  // the same names and values
  EXPECT_NE(key(0), key(1));
  EXPECT_NE(key(2), key(3));
  EXPECT_NE(key(5), key(6));  // an id a rule asks for
  EXPECT_EQ(key(6), key(1));  // one none asks for
}

// A list's rows take turns among a few classes, each unlike the row before: a row alike
// but for one read value, its length or its state to one of the classes met just before
// takes a class of its own, in short and long attribute lists alike.
TEST(HtmlStyleSharing, RowsTakingTurnsAmongClassesKeepTheirOwn) {
  htmlayout::ClearMasterCSS();
  const struct {
    const wchar_t* a;
    const wchar_t* b;
    const wchar_t* c;
    bool current;
    const wchar_t* want;  // behaviors of the row's cell
  } rows[] = {
      {L"0", L"0", L"0", false, L""},    {L"0", L"0", L"1", false, L"c"},  {L"0", L"1", L"0", false, L"b"},
      {L"1", L"0", L"0", false, L"a"},   {L"0", L"0", L"0", false, L""},   {L"0", L"0", L"1", false, L"c"},
      {L"0", L"1", L"1", false, L"b c"}, {L"0", L"0", L"10", false, L""},  {L"0", L"1", L"0", false, L"b"},
      {L"0", L"0", L"1", true, L"c cur"}, {L"1", L"0", L"0", false, L"a"}, {L"0", L"0", L"0", true, L"cur"},
      {L"0", L"0", L"1", false, L"c"},   {L"1", L"0", L"1", false, L"a c"}, {L"0", L"0", L"0", false, L""},
  };
  for (const bool long_list : {false, true}) {
    SCOPED_TRACE(long_list ? "long" : "short");
    std::wstring html =
        L"<style>tr[a='1'] > td { behavior: ~a } tr[b='1'] > td { behavior: ~b } tr[c='1'] > td { behavior: ~c }"
        L" tr:current > td { behavior: ~cur }</style><table id=t>";
    for (size_t i = 0; i < std::size(rows); ++i) {
      html += L"<tr";
      // data no rule reads, between and after the names read
      if (long_list) html += L" rec_id=" + std::to_wstring(i) + L" d1=x d2=y";
      html += std::wstring(L" a=") + rows[i].a + L" b=" + rows[i].b;
      if (long_list) html += L" d3=" + std::to_wstring(i % 3) + L" d4=z";
      html += std::wstring(L" c=") + rows[i].c;
      if (long_list) html += L" d5=w";
      html += L"><td>x</tr>";
    }
    Document doc;
    doc.LoadHtmlW(html + L"</table>");
    element t = doc.root().find_first(L"#t");
    for (unsigned i = 0; i < std::size(rows); ++i)
      if (rows[i].current) t.child(i).set_state(htmlayout::STATE_CURRENT);
    for (unsigned i = 0; i < std::size(rows); ++i) EXPECT_EQ(Join(t.child(i).child(0).behaviors()), rows[i].want) << i;
    for (unsigned i = 0; i < std::size(rows); ++i)
      for (unsigned j = 0; j < i; ++j) {
        const bool alike = std::wstring_view(rows[i].a) == rows[j].a && std::wstring_view(rows[i].b) == rows[j].b &&
                           std::wstring_view(rows[i].c) == rows[j].c && rows[i].current == rows[j].current;
        EXPECT_EQ(t.child(i).style_class_key() == t.child(j).style_class_key(), alike) << i << " " << j;
      }
  }
}

// The cells of the first row of a row class are given classes of their own; a cell whose
// attributes were written after the clone is not taken for the cell one row up.
TEST(HtmlStyleSharing, CellsOfARowClassNewToThePageKeepTheirOwnAttributes) {
  htmlayout::ClearMasterCSS();
  Document doc;
  doc.LoadHtmlW(
      L"<style>td[field=a] { behavior: fa } td[field=c] { behavior: fc } tr[flag='1'] > td { behavior: ~flagged }"
      L" td[field=b] { height: 30px } td { height: 20px }</style>"
      L"<table id=list></table><table><tr id=tpl><td field=a>1<td field=b>2<td>3</tr></table>");
  element list = doc.root().find_first(L"#list");
  element tpl = doc.root().find_first(L"#tpl");
  std::vector<element> rows = AppendClones(list, tpl, {L"0", L"1", L"2", L"1", L"2", L"0"});
  // written in the first row of its class, and in a later one
  rows[1].child(0).set_attribute(L"field", L"c");
  rows[4].child(1).set_attribute(L"field", L"a");
  const struct {
    int row, cell;
    const wchar_t* behaviors;
    int height;
  } want[] = {{0, 0, L"fa", 20},        {0, 1, L"", 30},         {0, 2, L"", 20},  {1, 0, L"fc flagged", 20},
              {1, 1, L"flagged", 30},   {1, 2, L"flagged", 20},  {2, 0, L"fa", 20}, {2, 1, L"", 30},
              {3, 0, L"fa flagged", 20}, {3, 1, L"flagged", 30}, {4, 1, L"fa", 20}, {4, 0, L"fa", 20},
              {5, 1, L"", 30}};
  auto height = [](const element& e) { return e.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS).height(); };
  // laid out first, top down, then asked in another order
  for (auto& w : want) {
    const element cell = rows[size_t(w.row)].child(unsigned(w.cell));
    EXPECT_EQ(height(cell), w.height) << w.row << "/" << w.cell;
  }
  for (size_t i = std::size(want); i-- > 0;) {
    const auto& w = want[i];
    EXPECT_EQ(Join(rows[size_t(w.row)].child(unsigned(w.cell)).behaviors()), w.behaviors) << w.row << "/" << w.cell;
  }
  auto key = [&](int row, int cell) { return rows[size_t(row)].child(unsigned(cell)).style_class_key(); };
  EXPECT_EQ(key(3, 0) == key(1, 0), false);
  EXPECT_EQ(key(3, 1), key(1, 1));
  EXPECT_EQ(key(4, 1) == key(2, 1), false);
  EXPECT_EQ(key(4, 0), key(2, 0));
  EXPECT_EQ(key(5, 0), key(0, 0));
}

// Appending at the end of a list restyles only what can see it: the rules on the last
// rows follow, the others keep their cached answers.
TEST(HtmlStyleSharing, AppendedRowsMoveTheLastRowRules) {
  htmlayout::ClearMasterCSS();
  for (const wchar_t* last : {L"tr:last-child", L"tr:nth-last-child(1)"}) {
    SCOPED_TRACE(last);
    Document doc;
    doc.LoadHtmlW(L"<style>tr:first-child { behavior: ~first } tr:nth-child(2) { behavior: ~second } " +
                  std::wstring(last) + L" { behavior: ~last }</style>" +
                  L"<table id=t></table>");
    element t = doc.root().find_first(L"#t");
    std::vector<element> rows;
    for (int i = 0; i < 4; ++i) {
      rows.push_back(element::create(doc, L"tr", std::to_wstring(i)));
      t.append(rows.back());
      EXPECT_EQ(Join(rows.back().behaviors()), i == 0 ? L"first last" : i == 1 ? L"second last" : L"last");
      if (i > 0) {
        EXPECT_EQ(Join(rows[size_t(i - 1)].behaviors()), i == 1 ? L"first" : i == 2 ? L"second" : L"");
      }
    }
  }
}

// Pages of the same sheets, master sheets and media take the styles one of them worked
// out; a page whose sheets, imported text, appended sheet, master sheet or media differ,
// or changed after it was styled, shows its own. Each page is opened after pages of every
// other kind, the one before it still open or already gone.
TEST(HtmlStyleSharing, PagesTakeOnlyTheStylesOfTheirOwnSheets) {
  htmlayout::ClearMasterCSS();
  const std::wstring base =
      L"tr { height: 20px } tr[flag='1'] { height: 30px; behavior: flagged } td { -hook: plain }"
      L" div.boxed { style-set: \"boxed\" } @set boxed { p { behavior: in-set } :root > p { -hook: set } }"
      L" @media print { tr { height: 25px } td { -hook: printed } }";
  struct Seen {
    int row = 0, flagged = 0;
    std::wstring flagged_behaviors, hook, set_behaviors, set_hook, mark;
    bool only = false;
    bool operator==(const Seen&) const = default;
  };
  struct Case {
    const char* name;
    std::wstring sheet;
    const char* imported = "";
    const char* appended = nullptr;
    const char* master = nullptr;
    bool print = false;
    Seen want;
  };
  const Seen plain{20, 30, L"flagged", L"plain", L"in-set", L"set", L"", false};
  const Case cases[] = {
      {"the sheets alone", base, "", nullptr, nullptr, false, plain},
      {"other bytes in the page's sheet", base + L" tr[flag='1'] { height: 34px; behavior: other }", "", nullptr,
       nullptr, false, {20, 34, L"other", L"plain", L"in-set", L"set", L"", false}},
      {"a sheet appended after the page was styled", base, "", "tr { -only: 1; height: 22px } td { -hook: late }",
       nullptr, false, {22, 30, L"flagged", L"late", L"in-set", L"set", L"", true}},
      {"an imported text", L"@import url(more.css); " + base, "tr { -mark: one }", nullptr, nullptr, false,
       {20, 30, L"flagged", L"plain", L"in-set", L"set", L"one", false}},
      {"another text at the same address", L"@import url(more.css); " + base, "tr { -mark: two; -only: 2 }", nullptr,
       nullptr, false, {20, 30, L"flagged", L"plain", L"in-set", L"set", L"two", true}},
      {"the print media", base, "", nullptr, nullptr, true,
       {25, 30, L"flagged", L"printed", L"in-set", L"set", L"", false}},
      {"a master sheet", base, "", nullptr, "tr { -mark: master } tr[flag='1'] { behavior: mastered; height: 9px }",
       false, {20, 30, L"flagged", L"plain", L"in-set", L"set", L"master", false}},
  };
  auto open = [&](const Case& c) {
    auto doc = std::make_unique<Document>();
    doc->SetLoader([text = std::string(c.imported)](const std::wstring& url, std::string& bytes) {
      bytes = text;
      return url.find(L"more.css") != std::wstring::npos;
    });
    if (c.master) htmlayout::AppendMasterCSS(c.master);
    if (c.print) doc->SetMediaType(L"print");
    doc->LoadHtmlW(L"<style>" + c.sheet +
                   L"</style><table id=l><tr><td>a</td><td>b</td></tr><tr flag=1><td>c</td><td>d</td></tr></table>"
                   L"<div class=boxed><p id=in>x</p></div>", L"app:/page.html");
    return doc;
  };
  auto seen = [](Document& doc) {
    const element l = doc.root().find_first(L"#l"), in = doc.root().find_first(L"#in");
    auto height = [](const element& e) { return e.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS).height(); };
    doc.UpdateBehaviors();
    return Seen{height(l.child(0)),
                height(l.child(1)),
                Join(l.child(1).behaviors()),
                l.child(1).child(1).get_style_attribute(L"-hook"),
                Join(in.behaviors()),
                in.get_style_attribute(L"-hook"),
                l.child(0).get_style_attribute(L"-mark"),
                l.child(0).may_ever_have_property(L"-only")};
  };
  auto check = [&](const Case& c, std::unique_ptr<Document>& kept) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Document> doc = open(c);
    if (c.appended) {
      EXPECT_TRUE(seen(*doc) == plain);
      doc->AppendStyleSheet(c.appended);
    }
    const Seen s = seen(*doc);
    EXPECT_TRUE(s == c.want) << s.row << " " << s.flagged << " " << qv::WideToUtf8(s.flagged_behaviors) << " "
                             << qv::WideToUtf8(s.hook) << " " << qv::WideToUtf8(s.set_behaviors) << " "
                             << qv::WideToUtf8(s.set_hook) << " " << qv::WideToUtf8(s.mark) << " " << s.only;
    if (c.master) htmlayout::ClearMasterCSS();
    kept = std::move(doc);  // the page before is gone from here on
  };
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    std::unique_ptr<Document> last;
    for (const Case& c : cases) {
      check(c, last);
      if (pass == 1) last.reset();
    }
    for (size_t i = std::size(cases); i-- > 0;) check(cases[i], last);
  }
}

// The first row of each class on a page takes its cells' boxes from a row of that class
// laid out on another page of the same sheets only where nothing the sheets read tells a
// cell apart from the one kept: a class, a runtime style, a state, its content, its place
// or another sheet. Each case is laid out after the plain page and before it, on sheets no
// page used yet, so that either one's rows are the ones kept; each page shows its own.
TEST(HtmlStyleSharing, FirstRowsTakeKeptCellBoxesOnlyForCellsAlike) {
  htmlayout::ClearMasterCSS();
  const std::wstring sheet =
      L"td { width: 20px; padding: 1px } td:first-child { width: 30px } td:last-child { width: 40px }"
      L" tr[flag='1'] > td { padding: 4px } td.wide { width: 70px } td:empty { width: 10px }"
      L" td:current { width: 60px }";
  using Widths = std::vector<std::vector<int>>;  // border-box widths of the cells, row by row
  // two middle cells a row: the second is of the class of the one before it
  const std::wstring plain_rows =
      L"<tr><td>a</td><td>b</td><td>c</td><td>d</td></tr><tr><td>e</td><td>f</td><td>g</td><td>h</td></tr>"
      L"<tr flag=1><td>i</td><td>j</td><td>k</td><td>l</td></tr>";
  const Widths plain = {{32, 22, 22, 42}, {32, 22, 22, 42}, {38, 28, 28, 48}};
  struct Case {
    const char* name;
    std::wstring rows = L"";       // in place of the plain rows
    std::wstring more_sheet = L""; // after the sheet
    std::function<void(Document&)> before = nullptr, after = nullptr;  // around the first layout
    Widths want;
  };
  auto cell = [](Document& doc, unsigned row, unsigned col) { return doc.root().find_first(L"#l").child(row).child(col); };
  const Case cases[] = {
      {"the same rows", L"", L"", nullptr, nullptr, plain},
      {"a cell of a class the sheets read",
       L"<tr><td>a</td><td>b</td><td class=wide>c</td><td>d</td></tr><tr><td>e</td><td>f</td><td>g</td><td>h</td></tr>"
       L"<tr flag=1><td>i</td><td>j</td><td class=wide>k</td><td>l</td></tr>",
       L"", nullptr, nullptr, {{32, 22, 72, 42}, {32, 22, 22, 42}, {38, 28, 78, 48}}},
      {"a runtime style", L"", L"",
       [&](Document& doc) { cell(doc, 0, 2).set_style_attribute(L"width", L"50px"); }, nullptr,
       {{32, 22, 52, 42}, {32, 22, 22, 42}, {38, 28, 28, 48}}},
      {"a state the sheets read", L"", L"", [&](Document& doc) { cell(doc, 2, 2).set_state(htmlayout::STATE_CURRENT); },
       nullptr, {{32, 22, 22, 42}, {32, 22, 22, 42}, {38, 28, 68, 48}}},
      {"an empty cell",
       L"<tr><td>a</td><td>b</td><td></td><td>d</td></tr><tr><td>e</td><td>f</td><td>g</td><td>h</td></tr>"
       L"<tr flag=1><td>i</td><td>j</td><td>k</td><td></td></tr>",
       L"", nullptr, nullptr, {{32, 22, 12, 42}, {32, 22, 22, 42}, {38, 28, 28, 18}}},
      {"rows of another count of cells",
       L"<tr><td>a</td><td>b</td><td>c</td><td>x</td><td>d</td></tr>"
       L"<tr><td>e</td><td>f</td><td>g</td><td>y</td><td>h</td></tr><tr flag=1><td>i</td><td>j</td><td>l</td></tr>",
       L"", nullptr, nullptr, {{32, 22, 22, 22, 42}, {32, 22, 22, 22, 42}, {38, 28, 48}}},
      {"the flagged row first",
       L"<tr flag=1><td>i</td><td>j</td><td>k</td><td>l</td></tr><tr><td>a</td><td>b</td><td>c</td><td>d</td></tr>"
       L"<tr><td>e</td><td>f</td><td>g</td><td>h</td></tr>",
       L"", nullptr, nullptr, {{38, 28, 28, 48}, {32, 22, 22, 42}, {32, 22, 22, 42}}},
      {"another sheet", L"", L" td { padding: 2px }", nullptr, nullptr,
       {{34, 24, 24, 44}, {34, 24, 24, 44}, {38, 28, 28, 48}}},
      {"a class given after the first layout", L"", L"", nullptr,
       [&](Document& doc) {
         cell(doc, 0, 2).set_attribute(L"class", L"wide");
         cell(doc, 2, 0).set_attribute(L"class", L"wide");
       },
       {{32, 22, 72, 42}, {32, 22, 22, 42}, {78, 28, 28, 48}}},
      {"a sheet appended after the first layout", L"", L"", nullptr,
       [](Document& doc) { doc.AppendStyleSheet("td { padding: 3px }"); },
       {{36, 26, 26, 46}, {36, 26, 26, 46}, {38, 28, 28, 48}}},
  };
  int fresh = 0;  // sheets no page used yet: nothing of them is kept
  auto open = [&](const std::wstring& own_sheet, const std::wstring& rows) {
    auto doc = std::make_unique<Document>();
    doc->LoadHtmlW(L"<style>" + own_sheet + L"</style><table id=l>" + rows + L"</table>", L"app:/rows.html");
    return doc;
  };
  auto widths = [&](Document& doc) {
    Widths w;
    const element l = doc.root().find_first(L"#l");
    for (unsigned r = 0; r < l.children_count(); ++r) {
      w.emplace_back();
      for (unsigned c = 0; c < l.child(r).children_count(); ++c)
        w.back().push_back(l.child(r).child(c).get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS).width());
    }
    return w;
  };
  auto show = [](const Widths& w) {
    std::string s;
    for (auto& r : w) {
      s += "[";
      for (int x : r) s += " " + std::to_string(x);
      s += " ]";
    }
    return s;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool case_first : {false, true}) {
      SCOPED_TRACE(case_first ? "laid out first" : "laid out after the plain page");
      const std::wstring own = sheet + L" tr { -pass: " + std::to_wstring(++fresh) + L" }";
      auto plain_page = [&] {
        std::unique_ptr<Document> doc = open(own, plain_rows);
        EXPECT_EQ(show(widths(*doc)), show(plain));
        return doc;
      };
      std::unique_ptr<Document> before;
      if (!case_first) before = plain_page();
      std::unique_ptr<Document> doc = open(own + c.more_sheet, c.rows.empty() ? plain_rows : c.rows);
      if (c.before) c.before(*doc);
      const Widths first = widths(*doc);
      if (c.after) {
        c.after(*doc);
        EXPECT_EQ(show(widths(*doc)), show(c.want));
      } else {
        EXPECT_EQ(show(first), show(c.want));
      }
      if (case_first) plain_page();
      // and a page of the case's rows again, now that one is kept either way
      std::unique_ptr<Document> again = open(own + c.more_sheet, c.rows.empty() ? plain_rows : c.rows);
      if (c.before) c.before(*again);
      widths(*again);
      if (c.after) c.after(*again);
      EXPECT_EQ(show(widths(*again)), show(c.want));
    }
  }
}

}  // namespace

namespace {

// Pages of the same sheet text share its parse; what its imports read decides whether a
// parse may be taken again. Each step changes the files, then loads the page into a new
// document or into the one before, and the page before keeps what it showed.
TEST(HtmlSheetReuse, ChangedImportsAndLinkedSheetsAreReadAgain) {
  std::map<std::wstring, std::string> files = {{L"app:/x/a.css", "@import url(b.css); p { -a: one }"},
                                               {L"app:/x/b.css", "p { -b: one }"},
                                               {L"app:/x/l.css", "p { -l: one }"},
                                               {L"app:/y/a.css", "p { -a: other }"},
                                               {L"app:/y/l.css", "p { -l: other }"},
                                               // one sheet of two pages: its import resolves against each page
                                               {L"app:/c/shared.css", "@import url(near.css);"},
                                               {L"app:/x/near.css", "p { -near: x }"},
                                               {L"app:/y/near.css", "p { -near: y }"}};
  const auto loader = [&files](const std::wstring& url, std::string& bytes) {
    auto it = files.find(url);
    if (it == files.end()) return false;
    bytes = it->second;
    return true;
  };
  const std::wstring page =
      L"<style>@import url(a.css); p { -own: page }</style><link rel=stylesheet href=l.css>"
      L"<link rel=stylesheet href=/c/shared.css><p id=p></p>";
  struct Step {
    const char* name;
    std::function<void()> change;
    const wchar_t* base;
    bool reload;  // into the document before instead of a new one
    const wchar_t *a, *b, *l;
  };
  const Step steps[] = {
      {"first load", [] {}, L"app:/x/page.html", false, L"one", L"one", L"one"},
      {"nothing changed", [] {}, L"app:/x/page.html", false, L"one", L"one", L"one"},
      {"the nested import changed", [&] { files[L"app:/x/b.css"] = "p { -b: two }"; }, L"app:/x/page.html", false,
       L"one", L"two", L"one"},
      {"same length, other bytes", [&] { files[L"app:/x/b.css"] = "p { -b: twp }"; }, L"app:/x/page.html", true,
       L"one", L"twp", L"one"},
      {"the import is gone", [&] { files.erase(L"app:/x/a.css"); }, L"app:/x/page.html", false, L"", L"", L"one"},
      {"it is back without its own import", [&] { files[L"app:/x/a.css"] = "p { -a: three }"; },
       L"app:/x/page.html", true, L"three", L"", L"one"},
      {"the linked sheet changed", [&] { files[L"app:/x/l.css"] = "p { -l: two }"; }, L"app:/x/page.html", false,
       L"three", L"", L"two"},
      {"the same text at another address", [] {}, L"app:/y/page.html", false, L"other", L"", L"other"},
      {"back at the first address", [] {}, L"app:/x/page.html", true, L"three", L"", L"two"},
  };
  std::unique_ptr<Document> before;
  std::wstring before_a;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change();
    std::unique_ptr<Document> doc = s.reload && before ? std::move(before) : std::make_unique<Document>(loader);
    doc->LoadHtmlW(page, s.base);
    const element p = doc->root().find_first(L"#p");
    EXPECT_EQ(p.get_style_attribute(L"-own"), L"page");
    EXPECT_EQ(p.get_style_attribute(L"-a"), s.a);
    EXPECT_EQ(p.get_style_attribute(L"-b"), s.b);
    EXPECT_EQ(p.get_style_attribute(L"-l"), s.l);
    const bool y = std::wstring_view(s.base).find(L"/y/") != std::wstring_view::npos;
    EXPECT_EQ(p.get_style_attribute(L"-near"), y ? L"y" : L"x");
    if (before) {
      EXPECT_EQ(before->root().find_first(L"#p").get_style_attribute(L"-a"), before_a);
    }
    before = std::move(doc);
    before_a = s.a;
  }
}

}  // namespace

namespace {

// A sibling rule keeps apart only the elements its part after the combinator may
// match (and what lies under them); every other element still shares its style with
// the elements alike, and each gets what the rules give it.
TEST(HtmlStyleShare, SiblingRulesKeepTheirElementsApartOnly) {
  Document doc;
  doc.LoadHtmlW(
      L"<style>i:focus + b { color: red } .x ~ p span { color: blue } td { color: green }</style>"
      L"<table id=t><tr><td>1</td><td>2</td></tr><tr><td>3</td><td>4</td></tr></table>"
      L"<div><i tabindex=0 id=i1></i><b id=b1></b></div><div><u></u><b id=b2></b></div>"
      L"<section><em class=x></em><p><span id=s1></span></p></section>"
      L"<section><em></em><p><span id=s2></span></p></section>");
  element root = doc.root(), t = root.find_first(L"#t");
  const element a = t.child(0).child(0), b = t.child(1).child(0);
  EXPECT_NE(a.style_class_key(), 0u) << "cells share although the page has sibling rules";
  EXPECT_EQ(a.style_class_key(), b.style_class_key());
  EXPECT_EQ(b.get_style_attribute(L"color"), L"green");
  for (const wchar_t* id : {L"#b1", L"#b2", L"#s1", L"#s2"})
    EXPECT_EQ(root.find_first(id).style_class_key(), 0u) << id;
  EXPECT_EQ(root.find_first(L"#s1").get_style_attribute(L"color"), L"blue");
  EXPECT_EQ(root.find_first(L"#s2").get_style_attribute(L"color"), L"");
  EXPECT_EQ(root.find_first(L"#b1").get_style_attribute(L"color"), L"");
  root.find_first(L"#i1").set_state(STATE_FOCUS);
  EXPECT_EQ(root.find_first(L"#b1").get_style_attribute(L"color"), L"red");
  EXPECT_EQ(root.find_first(L"#b2").get_style_attribute(L"color"), L"");
}

// An element's light, box and class answers are each found good on their own: one
// found good after a change leaves the others to be checked, whichever is asked first.
TEST(HtmlStyleStamps, EachAnswerFollowsAChangeWhicheverIsAskedFirst) {
  htmlayout::ClearMasterCSS();
  using htmlayout::dom::Node;
  enum Ask { kLight, kBox, kClass, kKidBox };
  const std::vector<std::vector<Ask>> orders = {
      {kLight, kBox, kClass, kKidBox}, {kBox, kLight, kKidBox, kClass}, {kClass, kKidBox, kBox, kLight},
      {kKidBox, kClass, kLight, kBox}};
  for (const auto& order : orders) {
    SCOPED_TRACE(int(order[0]));
    Document doc;
    doc.LoadHtmlW(
        L"<style>.a { width: 10px; behavior: one } .b { width: 20px; behavior: two }"
        L" .a > i { height: 5px } .b > i { height: 7px }</style><div id=d class=a><i id=i></i></div>");
    Node* d = doc.root().find_first(L"#d").node();
    Node* i = doc.root().find_first(L"#i").node();
    // every answer found good once, at one mark
    EXPECT_EQ(htmlayout::css::ComputedBox(d).width, 10);
    EXPECT_EQ(Join(htmlayout::css::ComputedLight(d).behaviors), L"one");
    EXPECT_EQ(htmlayout::css::ComputedBox(i).height, 5);
    const unsigned was = htmlayout::css::ClassIdOf(d);
    element(d).set_attribute(L"class", L"b");
    for (Ask a : order) switch (a) {
        case kLight: EXPECT_EQ(Join(htmlayout::css::ComputedLight(d).behaviors), L"two"); break;
        case kBox: EXPECT_EQ(htmlayout::css::ComputedBox(d).width, 20); break;
        case kClass: EXPECT_NE(htmlayout::css::ClassIdOf(d), was); break;
        case kKidBox: EXPECT_EQ(htmlayout::css::ComputedBox(i).height, 7); break;
      }
  }
}

// Box styles and behavior sets are held by number: many hundreds apart, made at once or
// one by one among the others, each element keeps its own.
TEST(HtmlStyleStamps, ManyDistinctStylesEachKeepTheirOwn) {
  htmlayout::ClearMasterCSS();
  Document doc;
  std::wstring sheet = L"<style>", body;
  constexpr int kMany = 700;
  for (int i = 0; i < kMany; ++i) {
    sheet += L"#e" + std::to_wstring(i) + L" { width: " + std::to_wstring(i + 1) + L"px; behavior: b" + std::to_wstring(i) + L" }";
    body += L"<div id=e" + std::to_wstring(i) + L"></div>";
  }
  doc.LoadHtmlW(sheet + L"</style>" + body);
  for (int i = kMany; i-- > 0;) {
    const element e = doc.root().find_first(L"#e" + std::to_wstring(i));
    ASSERT_EQ(e.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS).width(), i + 1) << i;
    ASSERT_EQ(Join(e.behaviors()), L"b" + std::to_wstring(i)) << i;
  }
  // an element given another's style takes that one's, the others keep theirs
  doc.root().find_first(L"#e3").set_attribute(L"id", L"e650");
  EXPECT_EQ(doc.root().select_all(L"#e650").size(), 2u);
  for (const element& e : doc.root().select_all(L"#e650")) {
    EXPECT_EQ(e.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS).width(), 651);
    EXPECT_EQ(Join(e.behaviors()), L"b650");
  }
  EXPECT_EQ(doc.root().find_first(L"#e4").get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS).width(), 5);
}

}  // namespace
