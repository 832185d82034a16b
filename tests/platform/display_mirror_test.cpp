// The toolkit-free half of the display: what a view is told about a document (element
// trees, translated style sheets, operations from the change journal) and what the
// view's messages do to the engine. No display is needed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/base/textconv.h"
#include "platform/display/mirror.h"
#include "platform/htmlayout/controls.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/impl.h"
#include "platform/htmlayout/journal.h"
#include "platform/htmlayout/value.h"
#include "support/test_paths.h"

using htmlayout::Document;
using htmlayout::dom::element;
using Json = nlohmann::json;

namespace {

std::string Dump(const Json& j) {
  return j.dump();
}

// A document whose loader serves a few files by url.
struct Page {
  std::map<std::wstring, std::string> files;
  Document doc;
  Page() {
    doc.SetLoader([this](const std::wstring& url, std::string& bytes) {
      auto it = files.find(url);
      if (it == files.end()) return false;
      bytes = it->second;
      return true;
    });
  }
  void Load(const std::string& html) { doc.LoadHtml(html, L"app:/orders/page.html"); }
  element Q(const wchar_t* sel) { return doc.root().find_first(sel); }
};

// ---------------- element trees ----------------

TEST(DisplayElementTree, WhatTheViewIsToldAboutElements) {
  Page p;
  p.Load(R"HTML(<html><head><style>a{}</style><script>x()</script></head><body onload="evil()">
<input id="name" value="张三" onclick="steal()">
<input id="pw" type="password" value="x">
<textarea id="memo">a&lt;b</textarea>
<select id="list"><option value="1">一</option><option value="2" selected>二</option></select>
<select id="box" size="3"><option value="1">一</option></select>
<widget id="dd" type="select-dropdown"><caption>c</caption><popup><option value="9">九</option></popup></widget>
<table id="t"><tr><td>cell</td></tr></table>
<img id="ok" src="img/a.png"><img id="far" src="http://example.com/x.png">
<a id="link" href="https://example.com/">x</a><img id="set" srcset="http://example.com/a.png 2x">
<object id="obj" data="file:///etc/passwd"></object><form id="f" action="http://example.com/"></form>
<div id="tree" class="c"><script>y()</script>text<b>bold</b></div>
<input type="checkbox" id="chk" checked>
</body></html>)HTML");
  element name = p.Q(L"#name");
  Json t = qvdisplay::ElementTree(name);
  EXPECT_EQ(t[0], "input");
  EXPECT_EQ(t[1]["type"], "text");
  EXPECT_EQ(t[1]["$value"], "张三");
  EXPECT_EQ(t[1]["data-uid"], std::to_string(name.uid()));
  EXPECT_FALSE(t[1].contains("value")) << "the value is a property, never an attribute the user cannot change";
  EXPECT_FALSE(t[1].contains("onclick"));

  EXPECT_EQ(qvdisplay::ElementTree(p.Q(L"#pw"))[1]["type"], "password");
  Json memo = qvdisplay::ElementTree(p.Q(L"#memo"));
  EXPECT_EQ(memo[0], "textarea");
  EXPECT_EQ(memo[1]["$value"], "a<b");
  EXPECT_EQ(memo.size(), 2u) << "a field's text is its value, not child nodes";

  Json list = qvdisplay::ElementTree(p.Q(L"#list"));
  ASSERT_EQ(list.size(), 4u);
  EXPECT_FALSE(list[1].contains("size")) << "a plain select drops down, as pages mean it";
  EXPECT_EQ(qvdisplay::ElementTree(p.Q(L"#box"))[1]["size"], "3") << "one the page gives a size is a list box";
  EXPECT_EQ(list[2][0], "option");
  EXPECT_FALSE(list[2][1].contains("data-s-checked"));
  EXPECT_TRUE(list[3][1].contains("data-s-checked"));
  EXPECT_EQ(list[3][2], "二");

  Json dd = qvdisplay::ElementTree(p.Q(L"#dd"));
  EXPECT_EQ(dd[0], "select");
  ASSERT_EQ(dd.size(), 3u) << "a drop-down shows its options natively, not its caption and popup";
  EXPECT_EQ(dd[2][0], "option");

  Json table = qvdisplay::ElementTree(p.Q(L"#t"));
  EXPECT_EQ(table[2][0], "tr") << "rows stay where the engine has them; no tbody is made up";

  EXPECT_EQ(qvdisplay::ElementTree(p.Q(L"#ok"))[1]["src"], "app:/orders/img/a.png");
  EXPECT_FALSE(qvdisplay::ElementTree(p.Q(L"#far"))[1].contains("src"));
  EXPECT_FALSE(qvdisplay::ElementTree(p.Q(L"#link"))[1].contains("href"));
  EXPECT_FALSE(qvdisplay::ElementTree(p.Q(L"#set"))[1].contains("srcset"));
  EXPECT_FALSE(qvdisplay::ElementTree(p.Q(L"#obj"))[1].contains("data"));
  EXPECT_FALSE(qvdisplay::ElementTree(p.Q(L"#f"))[1].contains("action"));

  Json tree = qvdisplay::ElementTree(p.Q(L"#tree"));
  EXPECT_EQ(Dump(tree).find("y()"), std::string::npos) << "page scripts never reach the view";
  EXPECT_EQ(tree[2], "text");
  EXPECT_EQ(tree[3][0], "b");

  Json chk = qvdisplay::ElementTree(p.Q(L"#chk"));
  EXPECT_EQ(chk[1]["$checked"], true);
  EXPECT_TRUE(chk[1].contains("data-s-checked"));
}

// Pictures of the picture cache and of print components are local files: they reach
// the view through its own scheme, as pictures only, and only for regular files.
TEST(DisplayElementTree, LocalPicturesReachTheViewThroughItsOwnSchemeOnly) {
  qvtest::TempDir dir;
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of a picture";
  const std::filesystem::path pic = dir.path() / "缓存 1", text = dir.path() / "notes.txt";
  qvtest::WriteFileBytes(pic, png);
  qvtest::WriteFileBytes(text, "BX no picture");
  std::filesystem::create_directories(dir.path() / "sub");
  ASSERT_EQ(mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink(pic, dir.path() / "link");
  const std::string d = dir.path().string();
  Page p;
  p.Load("<html><body><picture id=\"pic\" src=\"file://" + pic.string() + "\"></picture>"
         "<img id=\"host\" src=\"file://localhost" + pic.string() + "\">"
         "<img id=\"text\" src=\"file://" + text.string() + "\">"
         "<img id=\"dir\" src=\"file://" + d + "/sub\"><img id=\"pipe\" src=\"file://" + d + "/pipe\">"
         "<img id=\"up\" src=\"file://" + d + "/sub/../缓存 1\"><img id=\"gone\" src=\"file://" + d + "/none.png\">"
         "<img id=\"rel\" src=\"file:缓存 1\"><img id=\"link\" src=\"file://" + d + "/link\">"
         "<a id=\"a\" href=\"file://" + pic.string() + "\">x</a><object id=\"obj\" data=\"file://" + pic.string() +
         "\"></object><div id=\"bg\" style=\"background-image:url(file://" + pic.string() + ")\"></div>"
         "<div id=\"far\" style=\"background-image:url(file:///etc/passwd)\"></div></body></html>");
  const Json tree = qvdisplay::ElementTree(p.Q(L"#pic"));
  EXPECT_EQ(tree[0], "img") << "the engine's picture is an image in the view";
  const std::string url = tree[1].value("src", "");
  ASSERT_EQ(url.rfind(std::string(qvdisplay::kLocalFileScheme) + ":/", 0), 0u) << url;
  EXPECT_EQ(url.find(' '), std::string::npos) << "escaped: " << url;
  std::string bytes, mime;
  ASSERT_TRUE(qvdisplay::LoadLocalPicture(url, &bytes, &mime));
  EXPECT_EQ(bytes, png);
  EXPECT_EQ(mime, "image/png");
  EXPECT_EQ(qvdisplay::ElementTree(p.Q(L"#host"))[1].value("src", ""), url);
  EXPECT_NE(qvdisplay::ElementTree(p.Q(L"#link"))[1].value("src", ""), "") << "a link to a regular file is one";

  // a regular file that holds no picture is named but never served
  const std::string textUrl = qvdisplay::ElementTree(p.Q(L"#text"))[1].value("src", "");
  ASSERT_FALSE(textUrl.empty());
  EXPECT_FALSE(qvdisplay::LoadLocalPicture(textUrl, &bytes, &mime));
  // no directory, fifo, dotted path, missing or relative file; a local file is a
  // picture's source only
  for (const wchar_t* id : {L"#dir", L"#pipe", L"#up", L"#gone", L"#rel"})
    EXPECT_FALSE(qvdisplay::ElementTree(p.Q(id))[1].contains("src")) << qv::WideToUtf8(id);
  EXPECT_FALSE(qvdisplay::ElementTree(p.Q(L"#a"))[1].contains("href"));
  EXPECT_FALSE(qvdisplay::ElementTree(p.Q(L"#obj"))[1].contains("data"));
  // a background picture from the picture cache shows; a file that is no picture does not
  EXPECT_NE(qvdisplay::ElementTree(p.Q(L"#bg"))[1].value("style", "").find("localfile:/"), std::string::npos);
  const std::string far = qvdisplay::ElementTree(p.Q(L"#far"))[1].value("style", "");
  const size_t at = far.find("localfile:");
  if (at != std::string::npos) {
    EXPECT_FALSE(qvdisplay::LoadLocalPicture(far.substr(at, far.find('"', at) - at), &bytes, &mime)) << far;
  }

  // only what the mirror named is served: not another file, nor one changed since
  const std::filesystem::path other = dir.path() / "other.png";
  qvtest::WriteFileBytes(other, png);
  EXPECT_FALSE(qvdisplay::LoadLocalPicture(std::string(qvdisplay::kLocalFileScheme) + ":" + other.string(), &bytes, &mime));
  EXPECT_FALSE(qvdisplay::LoadLocalPicture("localfile:/etc/passwd", &bytes, &mime));
  std::filesystem::remove(pic);
  ASSERT_EQ(mkfifo(pic.c_str(), 0600), 0);
  EXPECT_FALSE(qvdisplay::LoadLocalPicture(url, &bytes, &mime)) << "a fifo put in the picture's place";
}

TEST(DisplayElementTree, StatesAndStylesSetByCode) {
  Page p;
  p.Load(R"(<html><body><div id="d" style="flow:vertical; color:red">x</div></body></html>)");
  element d = p.Q(L"#d");
  d.set_state(htmlayout::STATE_CURRENT | htmlayout::STATE_EXPANDED | htmlayout::STATE_DISABLED);
  d.set_style_attribute(L"width", L"2*");
  Json a = qvdisplay::ElementAttributes(d);
  EXPECT_TRUE(a.contains("data-s-current"));
  EXPECT_TRUE(a.contains("data-s-expanded"));
  EXPECT_TRUE(a.contains("data-s-disabled"));
  std::string style = a["style"];
  EXPECT_NE(style.find("display:flex;flex-direction:column"), std::string::npos) << style;
  EXPECT_NE(style.find("color:red"), std::string::npos) << style;
  EXPECT_NE(style.find("flex:2 1 0px"), std::string::npos) << style;
}

// Texts, attribute values and styles reach the view as JSON text written as it is made:
// every character as itself, escaped where JSON needs it, one that is no character as
// U+FFFD, also where a long text is written in several runs.
TEST(DisplayElementTree, TextsReachTheViewCharacterForCharacter) {
  Page p;
  p.Load(R"(<html><body><div id="d">x</div></body></html>)");
  element d = p.Q(L"#d");
  std::wstring odd = L"a\"b\\c/\b\f\n\r\t\x01\x1f\x7f é 张三 \U0001F600 ";
  odd += static_cast<wchar_t>(0xD800);    // a lone surrogate
  odd += static_cast<wchar_t>(0x110000);  // past the last character
  std::string oddU8 = "a\"b\\c/\b\f\n\r\t\x01\x1f\x7f \xC3\xA9 \xE5\xBC\xA0\xE4\xB8\x89 \xF0\x9F\x98\x80 ";
  oddU8 += "\xEF\xBF\xBD\xEF\xBF\xBD";
  const struct {
    const char* what;
    std::wstring text;
    std::string shown;
  } cases[] = {
      {"plain", L"BX-2024/07", "BX-2024/07"},
      {"empty", L"", ""},
      {"escapes and characters of every length", odd, oddU8},
      {"runs of CJK across the writer's runs", std::wstring(300, L'张') + L"\"", [] {
         std::string s;
         for (int i = 0; i < 300; ++i) s += "\xE5\xBC\xA0";
         return s + "\"";
       }()},
      {"escapes across the writer's runs", std::wstring(250, L'a') + std::wstring(20, L'\x02') + L"z",
       std::string(250, 'a') + std::string(20, '\x02') + "z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    d.set_text(c.text);
    d.set_attribute(L"title", c.text.c_str());
    d.set_style_attribute(L"font-family", L"'微软\"雅黑'");
    Json t;
    ASSERT_NO_THROW(t = qvdisplay::ElementTree(d));
    EXPECT_EQ(t[1]["title"], c.shown);
    if (c.text.empty())
      EXPECT_EQ(t.size(), 2u);
    else
      EXPECT_EQ(t[2], c.shown);
    EXPECT_NE(t[1]["style"].get<std::string>().find("微软\"雅黑"), std::string::npos) << t[1]["style"];
  }
}

// ---------------- the engine's layout in the view ----------------

// A style's declarations as a map, the later one of a name winning as in CSS.
std::map<std::string, std::string> Decls(const Json& attrs) {
  std::map<std::string, std::string> out;
  const std::string style = attrs.value("style", "");
  for (size_t a = 0; a < style.size();) {
    size_t b = style.find(';', a);
    if (b == std::string::npos) b = style.size();
    const std::string d = style.substr(a, b - a);
    const size_t c = d.find(':');
    if (c != std::string::npos) out[d.substr(0, c)] = d.substr(c + 1);
    a = b + 1;
  }
  return out;
}

TEST(DisplayLayout, StarLengthsShareAlongTheParentsFlowAndStretchAcross) {
  Page p;
  p.Load(R"(<html><head><style>
#v { flow: vertical; height: 300px; } #h { flow: horizontal; }
.tall { height: *; } .wide { width: 2*; } .both { width: *; height: *; }
</style></head><body>
<div id="v"><div id="v-tall" class="tall"></div><div id="v-wide" class="wide"></div><div id="v-plain">p</div></div>
<div id="h"><div id="h-wide" class="wide"></div><div id="h-both" class="both"></div><button id="h-button">保存</button></div>
<div id="block"><div id="b-tall" class="tall"></div></div>
</body></html>)");
  struct Case {
    const wchar_t* id;
    std::map<std::string, std::string> want;  // "" : must not be there
  } cases[] = {
      {L"#v-tall", {{"flex", "1 1 0px"}, {"height", "auto"}, {"min-height", "0"}}},
      // a `*` across the flow takes no share along it, whatever the sheet's `*` gave it
      {L"#v-wide", {{"flex", "0 0 auto"}, {"align-self", "stretch"}, {"width", "auto"}}},
      {L"#v-plain", {{"flex", "0 0 auto"}}},
      {L"#h-wide", {{"flex", "2 1 0px"}, {"width", "auto"}, {"min-width", "0"}}},
      {L"#h-both", {{"flex", "1 1 0px"}, {"align-self", "stretch"}, {"height", "auto"}}},
      {L"#h-button", {{"flex", "0 0 auto"}}},
      {L"#b-tall", {{"flex", ""}, {"flex-shrink", ""}}},  // no flow: nothing to share
  };
  for (const Case& c : cases) {
    const auto d = Decls(qvdisplay::ElementAttributes(p.Q(c.id)));
    for (const auto& [name, value] : c.want) {
      auto it = d.find(name);
      if (value.empty())
        EXPECT_EQ(it, d.end()) << qv::WideToUtf8(c.id) << " " << name;
      else
        EXPECT_TRUE(it != d.end() && it->second == value) << qv::WideToUtf8(c.id) << " " << name;
    }
  }
}

// A page that sizes heading cells in em or % (each row lies as a table of its own) gets
// the same length for every row's cell, left for the view to resolve, with the measured
// room as the least; px stay measured here.
TEST(DisplayLayout, HeadingWidthsInEmOrPercentReachEveryRowOfTheColumn) {
  Page p;
  p.Load(R"(<html><head><style>table { font-size: 12px; } #code { width: 9em; } #name { width: 30%; }
#qty { width: 50px; }</style></head><body>
<table class="listview" id="list">
<tr class="header"><th id="code">商家编码</th><th id="name">货品名称</th><th id="qty">数量</th></tr>
<tr><td>6900001000001</td><td>纯棉T恤</td><td>1</td></tr>
</table></body></html>)");
  const auto d = Decls(qvdisplay::ElementAttributes(p.Q(L"#list")));
  const std::string c1 = d.at("--qv-c1"), c2 = d.at("--qv-c2"), c3 = d.at("--qv-c3");
  EXPECT_EQ(c1.rfind("max(", 0), 0u) << c1;
  EXPECT_NE(c1.find(",9em)"), std::string::npos) << c1;
  EXPECT_NE(c2.find(",30%)"), std::string::npos) << c2;
  EXPECT_EQ(c3, "50px");
  const std::string w = d.at("--qv-w");
  EXPECT_NE(w.find("9em"), std::string::npos) << w;
  EXPECT_EQ(w.find('%'), std::string::npos) << "a share of the room does not size the room: " << w;
  // the view's sheet gives the measured lengths the last word over the page's own rule
  const std::string css = qvdisplay::PageStyleSheet(p.doc);
  EXPECT_NE(css.find("table.listview>tr>:nth-child(1){width:var(--qv-g1,var(--qv-c1))!important}"), std::string::npos);
}

TEST(DisplayLayout, ListColumnsKeepTheirHeadingOnOneLineAndLongCellsATooltip) {
  Page p;
  p.Load(R"(<html><head><style>table { font-size: 12px; } #wide { width: 200px; }</style></head><body>
<table class="listview" id="list" checkable>
<tr class="header"><th id="no">订单编号</th><th id="wide">地址</th><th hidden>隐藏列</th><th>二行<br>表头长</th></tr>
<tr><td id="short">QV1</td><td id="long">浙江省杭州市西湖区文三路一百号</td><td></td><td id="many">浙江省杭州市西湖区文三路一百号</td></tr>
</table></body></html>)");
  const auto d = Decls(qvdisplay::ElementAttributes(p.Q(L"#list")));
  auto px = [&](const char* name) {
    auto it = d.find(name);
    return it == d.end() ? -1 : std::atoi(it->second.c_str());
  };
  // four CJK characters at 12 px, padding, and the check box of the first column
  EXPECT_GE(px("--qv-c1"), 4 * 12 + 18);
  EXPECT_EQ(px("--qv-c2"), 200) << "the page's width wins over a narrower heading";
  EXPECT_GE(px("--qv-c4"), 3 * 12) << "a heading broken by the page is as wide as its longest line";
  EXPECT_LT(px("--qv-c4"), 5 * 12);
  EXPECT_EQ(px("--qv-w"), px("--qv-c1") + px("--qv-c2") + px("--qv-c4")) << "hidden columns take no room";
  EXPECT_FALSE(qvdisplay::ElementAttributes(p.Q(L"#short")).contains("title"));
  EXPECT_FALSE(qvdisplay::ElementAttributes(p.Q(L"#long")).contains("title")) << "200 px hold it";
  EXPECT_EQ(qvdisplay::ElementAttributes(p.Q(L"#many"))["title"], "浙江省杭州市西湖区文三路一百号");
  EXPECT_FALSE(qvdisplay::ElementAttributes(p.Q(L"#no")).contains("title")) << "headings are measured";
  // room to spare goes to the cut column alone, not to every column by its width
  EXPECT_EQ(d.at("--qv-g4"), "auto");
  EXPECT_FALSE(d.contains("--qv-g1")) << "a column shown whole keeps its width";
  EXPECT_FALSE(d.contains("--qv-g2")) << "200 px hold the address";

  // a heading the user widens sends the list's widths along
  htmlayout::journal::Enable(p.doc);
  qvdisplay::MirrorState st;
  qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "ready"}});
  (void)qvdisplay::BuildOps(p.doc, st);
  p.Q(L"#no").set_style_attribute(L"width", L"300px");
  bool listSent = false;
  for (const auto& o : qvdisplay::BuildOps(p.doc, st))
    if (o["op"] == "attrs" && o["uid"] == p.Q(L"#list").uid())
      listSent = Decls(o["attrs"])["--qv-c1"] == "300px";
  EXPECT_TRUE(listSent);
}

// A list's rows are clones of one template row, and their cells share the template
// cells' attributes: the view is told of each cell what it is told of that cell alone,
// also where a row or a cell was made different after its clone (a rule reaching one
// row, an attribute or a style set by code). Measuring the columns leaves the cells'
// texts held as the fill wrote them.
TEST(DisplayLayout, CellsClonedFromOneTemplateShowAsEachAlone) {
  Page p;
  p.Load(R"(<html><head><style>tr.pick > td.flag { behavior: checkbox; }
tr.big > td { font-size: 40px; } tr.grab > td { -draggable: true; }</style></head><body>
<table class="listview" id="list"><tr class="header"><th>编号</th><th>标记</th><th>名称</th></tr>
<tr id="tpl" hidden><td field="No"></td><td class="flag" field="Flag"></td><td field="GoodsName"></td></tr>
</table></body></html>)");
  element list = p.Q(L"#list"), tpl = p.Q(L"#tpl");
  std::vector<element> rows;
  for (int i = 0; i < 7; ++i) {
    element tr = tpl.clone();
    tr.remove_attribute(L"id");
    tr.remove_attribute(L"hidden");
    list.append(tr);
    tr.child(0).set_text(L"QV" + std::to_wstring(1000 + i));
    tr.child(2).set_text(L"G" + std::to_wstring(i));
    rows.push_back(tr);
  }
  ASSERT_TRUE(rows[0].child(2).node()->attrs.shares_with(rows[6].child(2).node()->attrs))
      << "the cells of a column share their template cell's attributes";
  struct Change {
    int row, cell;
    const char* told;  // what the view is told of that cell alone
    const char* what;
  };
  const Change changes[] = {
      {2, 1, "$checked", "a rule reaches this row's flag cell: a check box"},
      {3, 2, "data-qv-drag", "code makes the cell draggable"},
      {4, 0, "$checked", "code gives the cell a check box behavior of its own"},
      {5, 2, "title", "code gives the cell a tooltip of its own"},
      // what a cell's style decides goes by its own style, not its template's
      {1, 2, "title", "a rule sets the row in a larger font: the name no longer fits its column"},
      {6, 0, "data-qv-drag", "a rule makes the row's cells draggable"},
  };
  rows[1].set_attribute(L"class", L"big");
  rows[6].set_attribute(L"class", L"grab");
  rows[2].set_attribute(L"class", L"pick");
  rows[3].child(2).set_attribute(L"draggable", L"true");
  rows[4].child(0).set_style_attribute(L"behavior", L"checkbox");
  rows[5].child(2).set_attribute(L"title", L"整行说明");

  // the whole list in one go, as an update sends it, by uid
  std::map<unsigned, Json> told;
  const Json tree = qvdisplay::ElementTree(list);
  for (size_t r = 2; r < tree.size(); ++r)
    for (size_t c = 2; c < tree[r].size(); ++c)
      if (tree[r][c].is_array()) told[std::stoul(tree[r][c][1]["data-uid"].get<std::string>())] = tree[r][c][1];
  for (size_t r = 0; r < rows.size(); ++r)
    for (unsigned c = 0; c < 3; ++c) {
      const element cell = rows[r].child(c);
      ASSERT_TRUE(told.count(cell.uid())) << r << "," << c;
      EXPECT_EQ(Dump(told[cell.uid()]), Dump(qvdisplay::ElementAttributes(cell))) << "row " << r << ", cell " << c;
      if (c != 1) {
        EXPECT_TRUE(cell.node()->held_text) << "row " << r << ", cell " << c;
      }
    }
  for (const Change& ch : changes) {
    EXPECT_TRUE(told[rows[ch.row].child(ch.cell).uid()].contains(ch.told)) << ch.what;
    EXPECT_FALSE(told[rows[ch.row - 1].child(ch.cell).uid()].contains(ch.told)) << "the row before: " << ch.what;
    if (ch.row + 1 < static_cast<int>(rows.size())) {
      EXPECT_FALSE(told[rows[ch.row + 1].child(ch.cell).uid()].contains(ch.told)) << "the row after: " << ch.what;
    }
  }
  EXPECT_EQ(told[rows[5].child(2).uid()].value("title", ""), "整行说明");
}

// An update leaves out of a list's cells the column attributes the cell above holds
// alike; what the view is told of an element's own attributes hangs on its name and
// on that alone, whatever was written before it in the same update.
TEST(DisplayLayout, AnUpdateTellsEachElementItsOwnAttributes) {
  Page p;
  p.Load(R"HTML(<html><body>
<div id="before" field="Lead" data-type="x" onclick="evil()" href="http://example.com/">前</div>
<table class="listview" id="list"><tr><th>编号</th><th>名称</th></tr>
<tr id="r1" data-No="1" onclick="x()"><td field="No" data_type="int">1</td><td field="GoodsName" transform="t">甲</td></tr>
<tr id="r2" data-No="2" onclick="x()"><td field="No" data_type="int">2</td><td field="GoodsName" transform="t">乙</td></tr>
</table>
<div id="after" field="Tail" data_type="str" transform="u" href="app:/x.html">后</div>
</body></html>)HTML");
  htmlayout::journal::Enable(p.doc);
  qvdisplay::MirrorState st;
  qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "ready"}});
  const Json ops = qvdisplay::BuildOps(p.doc, st);
  ASSERT_FALSE(ops.empty());
  ASSERT_EQ(ops[0]["op"], "page");
  // every element the update writes by uid; a cell that tells its uid by the one before
  // ("$c" 1) takes the uid after it
  std::map<unsigned, Json> told;
  std::function<void(const Json&, unsigned&)> walk = [&](const Json& n, unsigned& last) {
    if (!n.is_array() || n.size() < 2 || !n[1].is_object()) return;
    const Json& a = n[1];
    unsigned uid = 0;
    if (a.contains("data-uid")) uid = static_cast<unsigned>(std::stoul(a["data-uid"].get<std::string>()));
    else if (a.value("$c", 0) & 1) uid = last + 1;
    if (uid) told[uid] = a, last = uid;
    for (size_t i = 2; i < n.size(); ++i) walk(n[i], last);
  };
  unsigned last = 0;
  for (const Json& k : ops[0]["kids"]) walk(k, last);
  auto of = [&](const element& e) { return told.count(e.uid()) ? told[e.uid()] : Json(); };
  const Json before = of(p.Q(L"#before")), after = of(p.Q(L"#after"));
  EXPECT_EQ(before.value("field", ""), "Lead");
  EXPECT_FALSE(before.contains("onclick"));
  EXPECT_FALSE(before.contains("href")) << "no url outside the program";
  EXPECT_EQ(after.value("field", ""), "Tail") << "an element below no like cell keeps its column attributes";
  EXPECT_EQ(after.value("data_type", ""), "str");
  EXPECT_EQ(after.value("transform", ""), "u");
  EXPECT_EQ(after.value("href", ""), "app:/x.html");
  for (const wchar_t* id : {L"#r1", L"#r2"}) {
    const Json row = of(p.Q(id));
    EXPECT_EQ(row.value("data-no", ""), std::string(id == std::wstring(L"#r1") ? "1" : "2"));
    EXPECT_FALSE(row.contains("onclick"));
  }
  const element r1 = p.Q(L"#r1"), r2 = p.Q(L"#r2");
  for (unsigned c = 0; c < 2; ++c) {
    const Json first = of(r1.child(c)), second = of(r2.child(c));
    ASSERT_TRUE(first.is_object() && second.is_object()) << c;
    EXPECT_EQ(first.value("field", ""), c == 0 ? "No" : "GoodsName") << "the first row tells its columns";
    EXPECT_TRUE(second.value("$c", 0) & 2) << "the row below is told its column is the one above";
    EXPECT_FALSE(second.contains("field"));
    EXPECT_FALSE(second.contains("data_type"));
    EXPECT_FALSE(second.contains("transform"));
  }
}

// Numbers, dates and amounts a clerk must read whole widen their column past its heading
// and its saved width; free texts (CJK, several words) keep the column and get a tooltip.
TEST(DisplayLayout, ListColumnsHoldTheNumbersDatesAndAmountsTheirRowsShow) {
  Page p;
  p.Load(R"(<html><head><style>table { font-size: 12px; } #price { width: 30px; } #memo { width: 40px; }</style></head>
<body><table class="listview" id="list" fixedrows="2" checkable>
<tr class="header"><th>单号</th><th id="price">单价</th><th>时间</th><th>地址</th><th id="memo">备注</th><th>小计</th></tr>
<tr><td>WAYBILL-HEADING-ROW-NOT-DATA</td><td></td><td></td><td></td><td></td><td></td></tr>
<tr><td id="no">QVA2026123000001</td><td>129.00</td><td id="time">2026-12-30 12:30:00</td>
<td>浙江省杭州市西湖区文三路一百号</td><td id="words">see the note on the back</td><td colspan="1">8</td></tr>
<tr><td>QV1</td><td>-1,234,567.89</td><td></td><td></td><td></td><td colspan="2">QVA20261230000010000000</td></tr>
</table></body></html>)");
  const auto d = Decls(qvdisplay::ElementAttributes(p.Q(L"#list")));
  auto px = [&](const char* name) {
    auto it = d.find(name);
    return it == d.end() ? -1 : std::atoi(it->second.c_str());
  };
  // what each text takes at 12 px in the view's Latin font (DejaVu Sans: digits 0.636 em,
  // these capitals at most 0.787, ".,-:" and the blank at most 0.361), with the cell's
  // padding and borders (12 px); the first column also holds the check box
  auto em = [](double w) { return static_cast<int>(w * 12 + 0.999); };
  EXPECT_GE(px("--qv-c1"), em(3 * 0.787 + 13 * 0.636) + 12 + 18) << "order number";
  EXPECT_LT(px("--qv-c1"), 260) << "the fixed second row is no data";
  EXPECT_GE(px("--qv-c2"), em(9 * 0.636 + 4 * 0.361) + 12) << "the widest amount, past the page's 30 px";
  EXPECT_GE(px("--qv-c3"), em(14 * 0.636 + 5 * 0.361) + 12) << "date and time";
  EXPECT_LT(px("--qv-c4"), 15 * 12) << "an address may end in an ellipsis";
  EXPECT_EQ(px("--qv-c5"), 40) << "several words are free text";
  EXPECT_LT(px("--qv-c6"), 100) << "a cell spanning columns widens none of them";
  EXPECT_EQ(px("--qv-w"), px("--qv-c1") + px("--qv-c2") + px("--qv-c3") + px("--qv-c4") + px("--qv-c5") + px("--qv-c6"));
  EXPECT_FALSE(qvdisplay::ElementAttributes(p.Q(L"#no")).contains("title")) << "shown whole";
  EXPECT_EQ(qvdisplay::ElementAttributes(p.Q(L"#words"))["title"], "see the note on the back");

  // a row that gets a longer number sends the list's widths along
  htmlayout::journal::Enable(p.doc);
  qvdisplay::MirrorState st;
  qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "ready"}});
  (void)qvdisplay::BuildOps(p.doc, st);
  const int before = px("--qv-c3");
  p.Q(L"#time").set_text(L"2026-12-30T12:30:00.000000");
  int sent = -1;
  for (const auto& o : qvdisplay::BuildOps(p.doc, st))
    if (o["op"] == "attrs" && o["uid"] == p.Q(L"#list").uid()) sent = std::atoi(Decls(o["attrs"])["--qv-c3"].c_str());
  EXPECT_GT(sent, before);
}

// A notes column (its field a remark or summary) shows a short note whole, as a names
// column does; a line's edits widen their column to the number they hold.
TEST(DisplayLayout, ListColumnsHoldShortNotesAndTheNumbersOfTheirEdits) {
  Page p;
  p.Load(R"(<html><head><style>table { font-size: 12px; } td input { width: 90%; }</style></head>
<body><table class="listview" id="list" fixedrows="1">
<tr class="header"><th hf="Summary">备注</th><th hf="OrderRemark">说明</th><th>单价</th><th>数量</th></tr>
<tr><td>货架A加一盘点</td><td>一二三四五六七八九十一二三四五六七八九十一二三四五</td>
<td><input type="text" field="Price" value="200.0000"></td><td><input type="text" field="num" value="x"></td></tr>
</table></body></html>)");
  const auto d = Decls(qvdisplay::ElementAttributes(p.Q(L"#list")));
  auto px = [&](const char* name) {
    auto it = d.find(name);
    return it == d.end() ? -1 : std::atoi(it->second.c_str());
  };
  EXPECT_GE(px("--qv-c1"), 6 * 12 + 9 + 14) << "a short note whole (its capital 0.684 em)";
  EXPECT_LT(px("--qv-c2"), 25 * 12) << "a note of 25 characters may end in an ellipsis";
  // the amount's eight characters (digits 0.636 em, the point 0.361) inside an edit's
  // frame at 90 % of its cell
  EXPECT_GE(px("--qv-c3"), static_cast<int>((7 * 0.636 + 0.361) * 12 / 0.9) + 8 + 14) << "the price's edit";
  EXPECT_LT(px("--qv-c4"), 60) << "an edit's free text widens nothing";

  // an amount worked out anew (a count typed) sends the list's widths along
  htmlayout::journal::Enable(p.doc);
  qvdisplay::MirrorState st;
  qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "ready"}});
  (void)qvdisplay::BuildOps(p.doc, st);
  htmlayout::ctl::SetEditText(p.Q(L"input[field=Price]"), L"123456.0000");
  int sent = -1;
  for (const auto& o : qvdisplay::BuildOps(p.doc, st))
    if (o["op"] == "attrs" && o["uid"] == p.Q(L"#list").uid()) sent = std::atoi(Decls(o["attrs"])["--qv-c3"].c_str());
  EXPECT_GT(sent, px("--qv-c3"));
}

TEST(DisplayLayout, TabStripsPanelsTreesAndTheFramedCaption) {
  Page p;
  p.Load(R"(<html><body>
<div class="sys_caption" id="cap"><img class="sys_icon"><span class="sys_title">订单审核</span></div>
<div class="sys_caption" id="cap2"><span class="sys_title">主窗口</span><button id="btn_restore">还原</button></div>
<div id="tabs" style="behavior: tabs">
  <div id="strip"><span panel="a" selected>甲</span><span panel="b">乙</span></div>
  <div name="a" id="pa" selected><input type="radio" name="b" id="radio"></div><div name="b" id="pb">
    <div id="inner" style="behavior: tabs"><div id="strip2"><span panel="c" id="tc">丙</span></div>
    <div name="c" id="pc"></div><div name="a" id="pa2"></div></div></div>
  <div name="other" id="po"></div>
</div>
<widget type="tree" id="tree"><option value="1" id="node">全部<option value="2">子</option></option></widget>
<select id="sel"><option value="1" id="opt">一</option></select>
</body></html>)");
  auto has = [&](const wchar_t* id, const char* attr) { return qvdisplay::ElementAttributes(p.Q(id)).contains(attr); };
  EXPECT_TRUE(has(L"#tabs", "data-qv-tabs"));
  EXPECT_TRUE(has(L"#strip", "data-qv-strip"));
  EXPECT_TRUE(has(L"#strip > [panel=b]", "data-qv-tab"));
  EXPECT_TRUE(has(L"#pa", "data-qv-panel"));
  EXPECT_TRUE(has(L"#pb", "data-qv-panel"));
  EXPECT_FALSE(has(L"#po", "data-qv-panel")) << "no tab selects it";
  EXPECT_FALSE(has(L"#radio", "data-qv-panel")) << "a field's name is no panel";
  EXPECT_FALSE(has(L"#tabs", "data-qv-strip"));
  // the same in one build of them all, where tabs, strips and panels ask for their owner
  // one after another: the nearest one's
  std::map<std::string, Json> byId;
  std::function<void(const Json&)> walk = [&](const Json& n) {
    if (!n.is_array() || n.size() < 2 || !n[1].is_object()) return;
    if (n[1].contains("id")) byId[n[1]["id"].get<std::string>()] = n[1];
    for (size_t i = 2; i < n.size(); ++i) walk(n[i]);
  };
  walk(qvdisplay::ElementTree(p.Q(L"#tabs")));
  for (const char* id : {"strip", "strip2"}) EXPECT_TRUE(byId[id].contains("data-qv-strip")) << id;
  for (const char* id : {"tc"}) EXPECT_TRUE(byId[id].contains("data-qv-tab")) << id;
  for (const char* id : {"pa", "pb", "pc"}) EXPECT_TRUE(byId[id].contains("data-qv-panel")) << id;
  EXPECT_FALSE(byId["pa2"].contains("data-qv-panel")) << "its own tabs select no panel a";
  EXPECT_FALSE(byId["po"].contains("data-qv-panel"));
  EXPECT_TRUE(byId["inner"].contains("data-qv-tabs"));
  // a tree's options are blocks the view draws; a select's stay options
  EXPECT_EQ(qvdisplay::ElementTree(p.Q(L"#node"))[0], "div");
  EXPECT_TRUE(has(L"#node", "data-qv-option"));
  EXPECT_EQ(qvdisplay::ElementTree(p.Q(L"#sel"))[2][0], "option");
  // under the window manager's title the page's caption steps aside, its own buttons stay
  EXPECT_TRUE(has(L"#cap", "data-qv-caption"));
  EXPECT_FALSE(has(L"#cap2", "data-qv-caption"));
  htmlayout::journal::Enable(p.doc);
  qvdisplay::MirrorState st;
  st.framed = true;
  qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "ready"}});
  const Json ops = qvdisplay::BuildOps(p.doc, st);
  ASSERT_FALSE(ops.empty());
  EXPECT_TRUE(ops[0]["root"].contains("data-qv-framed"));
  EXPECT_NE(ops[0]["css"].get<std::string>().find("html[data-qv-framed] [data-qv-caption]"), std::string::npos);
}

// ---------------- style sheets ----------------

TEST(DisplayStyleSheets, EngineDialectBecomesStandardCss) {
  struct Case {
    const char* what;
    const wchar_t* css;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"state pseudo-classes", L"option:current{color:red} tr:checked, li:expanded > a{color:blue}",
       {"option[data-s-current]{color:red;}", "tr[data-s-checked],li[data-s-expanded] > a{color:blue;}"},
       {":current", ":checked"}},
      {"enabled, pressed, first", L"button:enabled:pressed{x:y} li:first{a:b}",
       {"button:not([data-s-disabled]):active{x:y;}", "li:first-child{a:b;}"}, {}},
      {"flows", L"div{flow:vertical} p{flow:horizontal} ul{flow:h-flow}",
       {"div{display:flex;flex-direction:column;}", "p{display:flex;flex-direction:row;}",
        "ul{display:flex;flex-wrap:wrap;}"},
       {"flow"}},
      {"star lengths", L"td{width:1*; height:*; margin-left:*}",
       {"flex:1 1 0px;min-width:0", "flex:1 1 0px;min-height:0", "margin-left:auto"}, {"*"}},
      {"percent of the rest", L"div{height:100%%}", {"height:100%;"}, {"%%"}},
      {"the program's own properties go", L"div{behavior:edit; -db_src:x; style-set:\"s\"; color:red}",
       {"div{color:red;}"}, {"behavior", "db_src", "style-set"}},
      {"foreground images show as the box's picture",
       L"div{foreground-image:url(barcode:value=CG1); foreground-position:right; foreground-size:16px; color:red}",
       {"background-image:url(\"barcode:value=CG1\");background-repeat:no-repeat;", "background-position:right;",
        "background-size:16px;", "color:red;"},
       {"foreground"}},
      {"a foreground image from outside the program is dropped", L"div{foreground-image:url(http://x.cn/a.png)}",
       {}, {"x.cn", "background-repeat"}},
      {"vendor properties stay", L"div{-webkit-user-select:none}", {"-webkit-user-select:none"}, {}},
      {"urls resolve against the sheet", L"div{background:url(img/a.png)}",
       {"url(\"app:/orders/img/a.png\")"}, {}},
      {"urls out of the program are dropped", L"div{background:url(http://example.com/x.png); color:red}",
       {"div{color:red;}"}, {"example.com"}},
      {"media blocks", L"@media screen { a{color:red} }", {"@media screen{a{color:red;}"}, {}},
      {"style sets are scoped to their owner", L"@set edit-set { :root{color:red} input{border:0} }",
       {"[data-set=\"edit-set\"]{color:red;}", "[data-set=\"edit-set\"] input{border:0;}"}, {"@set"}},
      {"comments and strings", L"/* a{} */ a::after{content:\"}{\"}", {"a::after{content:\"}{\";}"},
       {"/*"}},
      {"important", L"a{color:red !important}", {"a{color:red !important;}"}, {}},
      {"bare numbers are pixels where lengths go",
       L"p{left:20;top:-15; margin:0 4 2.5 auto; width:160px; line-height:1.5; z-index:3; font-weight:700}",
       {"left:20px;", "top:-15px;", "margin:0 4px 2.5px auto;", "width:160px;", "line-height:1.5;", "z-index:3;",
        "font-weight:700;"},
       {"160pxpx", "margin:0px"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = qvdisplay::TranslateStyleSheet(c.css, L"app:/orders/page.html", nullptr);
    for (auto& s : c.present) EXPECT_NE(out.find(s), std::string::npos) << out << "\nwants " << s;
    for (auto& s : c.absent) EXPECT_EQ(out.find(s), std::string::npos) << out << "\nhas " << s;
  }
}

TEST(DisplayStyleSheets, ImportsAreInlinedThroughTheLoadersAndBounded) {
  Page p;
  p.files[L"app:/common/base.css"] = "@import url(deep.css); li:current{color:red}";
  p.files[L"app:/common/deep.css"] = "b:checked{color:blue}";
  p.files[L"app:/common/self.css"] = "@import url(self.css); i{color:green}";
  std::string out = qvdisplay::TranslateStyleSheet(L"@import url(../common/base.css); a{x:y}",
                                                   L"app:/orders/page.html", &p.doc);
  EXPECT_NE(out.find("li[data-s-current]{color:red;}"), std::string::npos) << out;
  EXPECT_NE(out.find("b[data-s-checked]{color:blue;}"), std::string::npos) << out;
  EXPECT_EQ(out.find("@import"), std::string::npos);
  // a sheet importing itself ends at the depth limit instead of looping
  std::string loop = qvdisplay::TranslateStyleSheet(L"@import url(/common/self.css);", L"app:/x.html", &p.doc);
  EXPECT_NE(loop.find("i{color:green;}"), std::string::npos);
}

TEST(DisplayStyleSheets, PageSheetHoldsMasterAndPageSheets) {
  htmlayout::AppendMasterCSS("p:current{color:red}");
  Page p;
  p.Load("<html><head><style>li:expanded{color:blue}</style></head><body></body></html>");
  std::string css = qvdisplay::PageStyleSheet(p.doc);
  htmlayout::ClearMasterCSS();
  EXPECT_NE(css.find("p[data-s-current]"), std::string::npos);
  EXPECT_NE(css.find("li[data-s-expanded]"), std::string::npos);
  EXPECT_LT(css.find("p[data-s-current]"), css.find("li[data-s-expanded]")) << "master sheets come first";
}

// ---------------- journal to operations ----------------

class DisplayOps : public ::testing::Test {
 protected:
  void SetUp() override {
    p.Load(R"(<html><body><div id="box"><span id="s">a</span></div><input id="in" value="x">
<button id="b">ok</button><select id="sel"><option value="1">1</option><option value="2">2</option></select>
</body></html>)");
    htmlayout::journal::Enable(p.doc);
    qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "ready"}});
    Json first = qvdisplay::BuildOps(p.doc, st);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(first[0]["op"], "page");
  }
  Json Ops() { return qvdisplay::BuildOps(p.doc, st); }
  static std::vector<std::string> Kinds(const Json& ops) {
    std::vector<std::string> k;
    for (auto& o : ops) k.push_back(o["op"]);
    return k;
  }
  Page p;
  qvdisplay::MirrorState st;
};

TEST_F(DisplayOps, PageOnceThenOnlyWhatChanged) {
  EXPECT_TRUE(Ops().empty()) << "nothing changed";
  element s = p.Q(L"#s");
  s.set_attribute(L"class", L"hot");
  Json ops = Ops();
  ASSERT_EQ(Kinds(ops), std::vector<std::string>{"attrs"});
  EXPECT_EQ(ops[0]["uid"], s.uid());
  EXPECT_EQ(ops[0]["attrs"]["class"], "hot");

  s.set_state(htmlayout::STATE_CHECKED);
  ops = Ops();
  ASSERT_EQ(Kinds(ops), std::vector<std::string>{"attrs"});
  EXPECT_TRUE(ops[0]["attrs"].contains("data-s-checked"));
  EXPECT_TRUE(Ops().empty());
}

TEST_F(DisplayOps, SubtreeReplacedOnceWithChangesInsideFolded) {
  element box = p.Q(L"#box");
  p.Q(L"#s").set_attribute(L"title", L"t");
  box.set_html(L"<b id=n>new</b><i>2</i>");
  box.find_first(L"#n").set_attribute(L"class", L"x");
  Json ops = Ops();
  ASSERT_EQ(Kinds(ops), std::vector<std::string>{"replace"});
  EXPECT_EQ(ops[0]["uid"], box.uid());
  EXPECT_EQ(ops[0]["node"][2][0], "b");
  EXPECT_EQ(ops[0]["node"][2][1]["class"], "x");
  EXPECT_EQ(ops[0]["node"][3][0], "i");
}

// A node made since the last update reaches the view within the node it was put in,
// as it stands then; once sent, its changes go as anyone's.
TEST_F(DisplayOps, NodesMadeSinceTheLastUpdateGoWithWhereTheyWerePut) {
  element box = p.Q(L"#box"), s = p.Q(L"#s");
  element made = element::create(p.doc, L"b", L"new");
  made.set_attribute(L"class", L"x");
  box.append(made);
  made.set_attribute(L"title", L"t");
  made.set_state(htmlayout::STATE_CHECKED);
  s.set_attribute(L"title", L"s");
  Json ops = Ops();
  ASSERT_EQ(Kinds(ops), std::vector<std::string>{"replace"});
  EXPECT_EQ(ops[0]["uid"], box.uid());
  const Json& b = ops[0]["node"][3];
  ASSERT_EQ(b[0], "b");
  EXPECT_EQ(b[1]["data-uid"], std::to_string(made.uid()));
  EXPECT_EQ(b[1]["class"], "x");
  EXPECT_EQ(b[1]["title"], "t");
  EXPECT_TRUE(b[1].contains("data-s-checked"));
  EXPECT_EQ(ops[0]["node"][2][1]["title"], "s");

  made.set_attribute(L"class", L"y");
  s.set_attribute(L"class", L"z");
  ops = Ops();
  ASSERT_EQ(Kinds(ops), (std::vector<std::string>{"attrs", "attrs"}));
  std::set<unsigned> uids;
  for (const auto& o : ops) uids.insert(o["uid"].get<unsigned>());
  EXPECT_EQ(uids, (std::set<unsigned>{made.uid(), s.uid()}));
}

// A list's rows whose cells wait are made as an update writes them: the view holds them
// then, and the next update sends them no more. Rows made by the program between
// updates still go, and so does a change made after.
TEST_F(DisplayOps, RowsMadeAsAnUpdateWritesThemAreSentOnce) {
  struct Cells : htmlayout::dom::kid_maker {
    explicit Cells(int row) : row(row) {}
    void make(const element& e) override {
      for (int c = 0; c < 2; ++c) e.append(element::create(*e.document(), L"td", L"r" + std::to_wstring(row * 10 + c)));
    }
    bool may_hold(std::wstring_view, std::wstring_view) const override { return true; }
    int row;
  };
  element box = p.Q(L"#box");
  element list = element::create(p.doc, L"table");
  const element tpl = element::create(p.doc, L"tr");
  for (int r = 0; r < 3; ++r) list.append(tpl.clone_without_kids(std::make_unique<Cells>(r)));
  // the rows are older than the last update (as a window's first page's are), and are
  // shown after it
  EXPECT_TRUE(Ops().empty());
  box.append(list);
  Json ops = Ops();
  ASSERT_EQ(Kinds(ops), std::vector<std::string>{"replace"});
  EXPECT_NE(ops[0].dump().find("r21"), std::string::npos) << "the rows go with their cells";
  EXPECT_TRUE(Ops().empty()) << "rows made as they were written are no change";

  // made by the program itself: the view has never had its cells
  list.append(tpl.clone_without_kids(std::make_unique<Cells>(3)));
  ops = Ops();
  ASSERT_EQ(Kinds(ops), std::vector<std::string>{"replace"});
  EXPECT_NE(ops[0].dump().find("r31"), std::string::npos);
  element row4 = tpl.clone_without_kids(std::make_unique<Cells>(4));
  list.append(row4);
  EXPECT_EQ(row4.children_count(), 2u);  // read between updates: made then
  ops = Ops();
  ASSERT_EQ(Kinds(ops), std::vector<std::string>{"replace"});
  EXPECT_NE(ops[0].dump().find("r41"), std::string::npos);
  EXPECT_TRUE(Ops().empty());

  list.child(1).child(0).set_text(L"changed");
  ops = Ops();
  ASSERT_FALSE(ops.empty()) << "a change after the update goes";
  EXPECT_NE(ops.dump().find("changed"), std::string::npos);
}

TEST_F(DisplayOps, ChangesOnTheBodyOrANewPageSendTheWholePage) {
  element body = p.Q(L"body");
  body.append(element::create(p.doc, L"p", L"added"));
  EXPECT_EQ(Kinds(Ops()), std::vector<std::string>{"page"});
  p.Load("<html><body><p>other</p></body></html>");
  Json ops = Ops();
  ASSERT_EQ(Kinds(ops), std::vector<std::string>{"page"});
  EXPECT_TRUE(ops[0].contains("css"));
}

// The ops are written as text: whatever a cell or an attribute holds comes through as
// it stands, and a character no text can carry as one that says so.
TEST_F(DisplayOps, AnyTextReachesTheViewAsItStands) {
  struct Case {
    std::wstring engine;
    std::string view;
  } const cases[] = {
      {L"say \"hi\" \\ back", "say \"hi\" \\ back"},
      {L"line\nnext\ttab\r\x01\x1f", "line\nnext\ttab\r\x01\x1f"},
      {L"张三 ¥12.50 ©", "张三 ¥12.50 ©"},
      {std::wstring(1, static_cast<wchar_t>(0x1F600)), "\xF0\x9F\x98\x80"},
      {std::wstring(L"a") + static_cast<wchar_t>(0xD800) + L"b", "a\xEF\xBF\xBD" "b"},
      {std::wstring(L"x") + static_cast<wchar_t>(0x110000), "x\xEF\xBF\xBD"},
      {L"</script><!--", "</script><!--"},
  };
  element box = p.Q(L"#box");
  for (const Case& c : cases) {
    element b = element::create(p.doc, L"b", c.engine.c_str());
    b.set_attribute(L"title", c.engine.c_str());
    box.set_html(L"");
    box.append(b);
    const std::string text = qvdisplay::BuildOpsText(p.doc, st);
    const Json ops = Json::parse(text, nullptr, false);
    ASSERT_FALSE(ops.is_discarded()) << "not JSON: " << text;
    ASSERT_EQ(Kinds(ops), std::vector<std::string>{"replace"}) << text;
    const Json& node = ops[0]["node"][2];
    EXPECT_EQ(node[2], c.view) << text;
    EXPECT_EQ(node[1]["title"], c.view) << text;
  }
  // a whole page too, with its style sheet
  p.Load("<html><head><style>p{content:\"\\\\\"}</style></head><body title='\"'><p>\"</p></body></html>");
  const Json page = Json::parse(qvdisplay::BuildOpsText(p.doc, st), nullptr, false);
  ASSERT_FALSE(page.is_discarded());
  ASSERT_EQ(Kinds(page), std::vector<std::string>{"page"});
  EXPECT_EQ(page[0]["body"]["title"], "\"");
  EXPECT_EQ(page[0]["kids"][0][2], "\"");
  EXPECT_NE(page[0]["css"].get<std::string>().find("p{content:\"\\\\\";}"), std::string::npos);
  EXPECT_EQ(qvdisplay::BuildOpsText(p.doc, st), "[]") << "nothing changed since";
}

TEST(DisplayPointerMarks, ABodyModeThatMakesContentSizableMarksIt) {
  // the designers' width mode: a rule under the body's attribute gives columns a sizer
  Page p;
  p.Load(R"(<html><head><style>body[mode="size"] [col] { behavior: sizer }
[drag] { -draggable: true }</style></head>
<body><div id="t"><div col id="c1">a</div><div id="plain">b</div><div drag id="d">c</div></div></body></html>)");
  htmlayout::journal::Enable(p.doc);
  qvdisplay::MirrorState st;
  qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "ready"}});
  const Json first = qvdisplay::BuildOps(p.doc, st);
  ASSERT_EQ(first.size(), 1u);
  const std::string kids = first[0]["kids"].dump();
  EXPECT_EQ(kids.find("data-qv-drag"), kids.rfind("data-qv-drag")) << "only the draggable one";
  p.Q(L"body").set_attribute(L"mode", L"size");
  const Json ops = qvdisplay::BuildOps(p.doc, st);
  std::vector<unsigned> marked;
  for (const auto& o : ops)
    if (o["op"] == "attrs" && o["attrs"].contains("data-qv-drag")) marked.push_back(o["uid"].get<unsigned>());
  EXPECT_EQ(marked, (std::vector<unsigned>{p.Q(L"#c1").uid(), p.Q(L"#d").uid()}));
}

TEST_F(DisplayOps, ElementsThatLeftThePageSendNothing) {
  element s = p.Q(L"#s");
  p.Q(L"#box").clear_children();
  Ops();
  s.set_attribute(L"class", L"gone");
  s.set_state(htmlayout::STATE_CURRENT);
  EXPECT_TRUE(Ops().empty());
}

TEST_F(DisplayOps, FieldValuesGoOnlyWhenTheEngineHasSomethingElse) {
  element in = p.Q(L"#in");
  // the view's own typing is not echoed back
  EXPECT_TRUE(qvdisplay::ApplyViewMessage(p.doc, st,
                                          Json{{"t", "edit"}, {"uid", in.uid()}, {"serial", 1}, {"prev", "x"},
                                               {"value", "xy"}}));
  EXPECT_EQ(htmlayout::ctl::EditText(in), L"xy");
  Json ops = Ops();
  for (auto& o : ops) EXPECT_NE(o["op"], "value") << ops.dump();

  // the engine clearing it does go, with the edit it was based on
  in.set_value(json::value(L""));
  ops = Ops();
  ASSERT_EQ(Kinds(ops), std::vector<std::string>{"value"});
  EXPECT_EQ(ops[0]["value"], "");
  EXPECT_EQ(ops[0]["base"], 1);
  EXPECT_TRUE(Ops().empty());
}

TEST_F(DisplayOps, FocusFollowsTheEngineButNotItsOwnReport) {
  element b = p.Q(L"#b");
  p.doc.SetFocus(b);
  Json ops = Ops();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops.back()["op"], "focus");
  EXPECT_EQ(ops.back()["uid"], b.uid());
  element in = p.Q(L"#in");
  qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "focus"}, {"uid", in.uid()}});
  EXPECT_EQ(p.doc.focus(), in);
  for (auto& o : Ops()) EXPECT_NE(o["op"], "focus");
}

TEST_F(DisplayOps, NothingGoesBeforeTheViewIsReady) {
  qvdisplay::MirrorState fresh;
  p.Q(L"#s").set_attribute(L"class", L"x");
  EXPECT_TRUE(qvdisplay::BuildOps(p.doc, fresh).empty());
  qvdisplay::ApplyViewMessage(p.doc, fresh, Json{{"t", "ready"}});
  EXPECT_EQ(Kinds(qvdisplay::BuildOps(p.doc, fresh)), std::vector<std::string>{"page"});
}

// ---------------- view messages to input ----------------

struct Recorder : htmlayout::event_handler {
  std::vector<std::string> seen;
  bool handle_event(element he, htmlayout::BEHAVIOR_EVENT_PARAMS& p) override {
    if (p.cmd == htmlayout::BUTTON_CLICK) seen.push_back("click:" + qv::WideToUtf8(p.heTarget.get_attribute(L"id", L"")));
    if (p.cmd == htmlayout::EDIT_VALUE_CHANGED) seen.push_back("changed:" + qv::WideToUtf8(p.heTarget.get_attribute(L"id", L"")));
    if (p.cmd == htmlayout::SELECT_SELECTION_CHANGED) seen.push_back("selected");
    return false;
  }
  bool handle_key(element he, htmlayout::KEY_PARAMS& p) override {
    if (p.cmd == htmlayout::KEY_DOWN) seen.push_back("key:" + std::to_string(p.key_code) + "/" + std::to_string(p.alt_state));
    return false;
  }
};

TEST_F(DisplayOps, ViewMessagesEnterThroughSimulatedInput) {
  Recorder rec;
  p.doc.root().attach_event_handler(&rec);
  element b = p.Q(L"#b"), in = p.Q(L"#in"), sel = p.Q(L"#sel");

  EXPECT_TRUE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "click"}, {"uid", b.uid()}}));
  EXPECT_EQ(p.doc.focus(), b);
  EXPECT_TRUE(qvdisplay::ApplyViewMessage(
      p.doc, st, Json{{"t", "edit"}, {"uid", in.uid()}, {"serial", 1}, {"prev", "x"}, {"value", "x客户"}}));
  EXPECT_EQ(htmlayout::ctl::EditText(in), L"x客户");
  EXPECT_EQ(p.doc.focus(), in);
  EXPECT_TRUE(qvdisplay::ApplyViewMessage(p.doc, st,
                                          Json{{"t", "key"}, {"vk", 13}, {"ctrl", true}, {"shift", false}}));
  EXPECT_TRUE(qvdisplay::ApplyViewMessage(
      p.doc, st, Json{{"t", "choose"}, {"uid", sel.uid()}, {"option", sel.child(1).uid()}}));
  EXPECT_EQ(sel.get_value(), json::value(2));
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"click:b", "changed:in", "key:13/1", "selected"}));
  p.doc.root().detach_event_handler(&rec);
}

TEST_F(DisplayOps, TypingOnTopOfATextTheEngineReplacedIsKept) {
  element in = p.Q(L"#in");
  // a scanner: code, Enter (the engine clears the field), the next code's first digit
  // typed before the view heard of the clearing
  qvdisplay::ApplyViewMessage(p.doc, st,
                              Json{{"t", "edit"}, {"uid", in.uid()}, {"serial", 1}, {"prev", "x"}, {"value", "123"}});
  in.set_value(json::value(L""));
  Json ops = Ops();
  qvdisplay::ApplyViewMessage(p.doc, st,
                              Json{{"t", "edit"}, {"uid", in.uid()}, {"serial", 2}, {"prev", "123"}, {"value", "1234"}});
  EXPECT_EQ(htmlayout::ctl::EditText(in), L"4");
  ops = Ops();
  ASSERT_EQ(Kinds(ops), std::vector<std::string>{"value"});
  EXPECT_EQ(ops[0]["value"], "4");
  EXPECT_EQ(ops[0]["base"], 2) << "the view takes it only if it typed nothing since";
}

// Pages hold a drop-down's options in its popup and add more at run time (printer
// lists): an option the user picks in the view is the engine's choice, though the
// engine's own popup is closed; the select's text is the option's when it has no value.
TEST(DisplayChoices, AnOptionPickedInTheViewIsChosenThoughTheEnginesPopupIsClosed) {
  struct Case {
    const char* html;
    int pick;  // option index
    std::wstring text;
  };
  const Case cases[] = {
      {R"(<select id="sel"><popup><option value="">请选择</option></popup></select>)", 1, L"QvPDF"},
      {R"(<select id="sel"><popup></popup></select>)", 0, L"QvPDF"},
      {R"(<select id="sel"><popup><option value="">请选择</option></popup></select>)", 2, L"网络打印机"},
      {R"(<select id="sel"><option value="1">一</option><option value="2">二</option></select>)", 1, L"2"},
  };
  for (const Case& c : cases) {
    Page p;
    p.Load(std::string("<html><body>") + c.html + "</body></html>");
    element sel = p.Q(L"#sel");
    element holder = p.Q(L"#sel > popup") ? p.Q(L"#sel > popup") : sel;
    if (p.Q(L"#sel > popup"))
      for (const wchar_t* name : {L"QvPDF", L"网络打印机"})
        holder.append(element::create(p.doc, L"option", name));
    htmlayout::journal::Enable(p.doc);
    qvdisplay::MirrorState st;
    qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "ready"}});
    qvdisplay::BuildOps(p.doc, st);
    std::vector<element> options = htmlayout::ctl::Options(sel);
    ASSERT_GT(options.size(), static_cast<size_t>(c.pick)) << c.html;
    EXPECT_TRUE(qvdisplay::ApplyViewMessage(
        p.doc, st, Json{{"t", "choose"}, {"uid", sel.uid()}, {"option", options[c.pick].uid()}}))
        << c.html;
    EXPECT_EQ(sel.get_value().to_string(), c.text) << c.html;
  }
}

TEST_F(DisplayOps, BadMessagesAreRefused) {
  element b = p.Q(L"#b");
  unsigned stale = p.Q(L"#s").uid();
  p.Q(L"#box").clear_children();
  const Json bad[] = {
      Json::array({1, 2}),
      Json{{"t", "click"}},
      Json{{"t", "click"}, {"uid", "7"}},
      Json{{"t", "click"}, {"uid", stale}},
      Json{{"t", "nonsense"}, {"uid", b.uid()}},
      Json{{"t", "key"}, {"vk", 0}},
      Json{{"t", "key"}, {"vk", 100000}},
      Json{{"t", "edit"}, {"uid", b.uid()}, {"value", "x"}},
      Json{{"t", "choose"}, {"uid", b.uid()}, {"option", p.Q(L"#sel").child(0).uid()}},
  };
  for (const Json& m : bad) EXPECT_FALSE(qvdisplay::ApplyViewMessage(p.doc, st, m)) << m.dump();
}

// The engine and the view agree on a field's whole text being selected: the program
// selects it (a refused password), the view is told once, after the focus; the user
// selects in the view (Ctrl+A, a double click), the engine hears it and nothing echoes.
TEST_F(DisplayOps, WholeTextSelectionGoesBothWaysWithoutEcho) {
  element in = p.Q(L"#in");
  in.set_focus();
  json::value done;
  ASSERT_TRUE(in.xcall("selectAll", {}, &done));
  Json ops = Ops();
  ASSERT_EQ(Kinds(ops), (std::vector<std::string>{"focus", "select"})) << ops.dump();
  EXPECT_EQ(ops[1]["uid"], in.uid());
  EXPECT_TRUE(Ops().empty());

  // typing replaces the selection in the view; the engine takes the new text whole
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(
      p.doc, st, Json{{"t", "edit"}, {"uid", in.uid()}, {"serial", 1}, {"prev", "x"}, {"value", "y"}}));
  EXPECT_EQ(htmlayout::ctl::EditText(in), L"y");
  EXPECT_FALSE(htmlayout::ctl::WholeTextSelected(in));
  EXPECT_TRUE(Ops().empty());

  // selected in the view, then Backspace reaches the engine: the text goes as a whole
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "selection"}, {"uid", in.uid()}, {"all", true}}));
  EXPECT_TRUE(htmlayout::ctl::WholeTextSelected(in));
  EXPECT_TRUE(Ops().empty()) << "the view's own selection is not sent back";
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "selection"}, {"uid", in.uid()}, {"all", false}}));
  EXPECT_FALSE(htmlayout::ctl::WholeTextSelected(in));

  // only fields take a selection
  EXPECT_FALSE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "selection"}, {"uid", p.Q(L"#b").uid()}, {"all", true}}));
}

// The user's caret or selection in the view (UTF-16 offsets) is where the program's text
// goes in; the view's caret then follows the inserted text, and its own reports echo
// nothing back.
TEST_F(DisplayOps, CaretAndSelectionGoBothWaysInUtf16) {
  element in = p.Q(L"#in");
  in.set_focus();
  in.set_value(json::value(L"\U0001F600ab卡d"));  // a character outside the BMP counts 2 in the view
  Ops();
  // the view's caret after "😀a" is at 3 UTF-16 units
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(
      p.doc, st, Json{{"t", "selection"}, {"uid", in.uid()}, {"all", false}, {"start", 3}, {"end", 3}}));
  EXPECT_EQ(htmlayout::ctl::SelectionRange(in), (std::pair<size_t, size_t>{2, 2}));
  EXPECT_TRUE(Ops().empty()) << "the view's own caret is not sent back";
  ASSERT_TRUE(in.xcall("replaceBy", {json::value(L"{.x.}")}));
  EXPECT_EQ(htmlayout::ctl::EditText(in), L"\U0001F600a{.x.}b卡d");
  Json ops = Ops();
  ASSERT_EQ(Kinds(ops), (std::vector<std::string>{"value", "caret"})) << ops.dump();
  EXPECT_EQ(ops[1]["start"], 8);
  EXPECT_EQ(ops[1]["end"], 8);
  EXPECT_TRUE(Ops().empty());

  // a selection of "b卡" replaced
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(
      p.doc, st, Json{{"t", "selection"}, {"uid", in.uid()}, {"all", false}, {"start", 10}, {"end", 8}}));
  ASSERT_TRUE(in.xcall("replaceBy", {json::value(L"-")}));
  EXPECT_EQ(htmlayout::ctl::EditText(in), L"\U0001F600a{.x.}-d");
  // the view typed meanwhile: its caret wins, as its text does
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(
      p.doc, st, Json{{"t", "edit"}, {"uid", in.uid()}, {"serial", 7}, {"prev", "x"}, {"value", "typed"}}));
  ops = Ops();
  for (const auto& o : ops) EXPECT_NE(o["op"], "caret") << ops.dump();
  EXPECT_EQ(htmlayout::ctl::SelectionRange(in), (std::pair<size_t, size_t>{5, 5})) << "engine caret at the end";
  // offsets past the text or not numbers are clamped or ignored
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(
      p.doc, st, Json{{"t", "selection"}, {"uid", in.uid()}, {"all", false}, {"start", -4}, {"end", 1e12}}));
  EXPECT_TRUE(htmlayout::ctl::WholeTextSelected(in));
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(
      p.doc, st, Json{{"t", "selection"}, {"uid", in.uid()}, {"all", false}, {"start", "1"}, {"end", 2}}));
  EXPECT_FALSE(htmlayout::ctl::WholeTextSelected(in));
}

TEST_F(DisplayOps, BoxesFromTheViewBecomeTheEnginesRectangles) {
  element b = p.Q(L"#b");
  EXPECT_TRUE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "boxes"}, {"list", {b.uid(), 10, 20, 30, 40}}}));
  htmlayout::Rect r = b.get_location();
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right, 40);
  EXPECT_EQ(r.bottom, 60);
  // Numbers beyond an int are bounded, not cast: within a million pixels, the far edge
  // an int too; a uid beyond 32 bits names no element.
  EXPECT_TRUE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "boxes"}, {"list", {b.uid(), 3e9, -1e308, 4e9, 2147483647}}}));
  r = b.get_location();
  EXPECT_EQ(r.left, 1000000);
  EXPECT_EQ(r.top, -1000000);
  EXPECT_EQ(r.right, 2000000);
  EXPECT_EQ(r.bottom, 0);
  EXPECT_TRUE(qvdisplay::ApplyViewMessage(
      p.doc, st, Json{{"t", "boxes"}, {"list", {(1ull << 32) + b.uid(), 1, 1, 1, 1}}}));
  EXPECT_EQ(b.get_location().left, 1000000);
  EXPECT_FALSE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "key"}, {"vk", 1e10}}));
  EXPECT_FALSE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "key"}, {"vk", -1}}));
}

// ---------------- windowed lists ----------------

// A page of the given list tables, each 400 px high with rows of 20 px.
std::string WindowedListPage(const std::string& tables) {
  return "<html><head><style>table.listview{height:400px} table.listview tr{height:20px}</style></head><body>" +
         tables + "</body></html>";
}

// A long list is shown through the engine's row window: the rows in view between two
// spacers for the others. The view scrolls it and the engine answers with the rows now
// in view; changes reach the view only where it holds them.
class DisplayWindowedList : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tables = "<table id=list class=listview><tr id=h><th>编号<th>名称</tr>";
    for (int i = 0; i < 5000; ++i)
      tables += "<tr><td>" + std::to_string(i) + "<td>货品" + std::to_string(i) + "</tr>";
    tables += "</table><table id=small class=listview><tr><td>1</tr></table>";
    p.Load(WindowedListPage(tables));
    p.doc.SetViewSize(800, 600);
    htmlayout::journal::Enable(p.doc);
    qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "ready"}});
    Json first = qvdisplay::BuildOps(p.doc, st);
    ASSERT_EQ(first.size(), 1u);
    list = p.Q(L"#list");
    for (auto& k : first[0]["kids"])
      if (k.is_array() && k[1].value("id", "") == "list") shown = k;
    ASSERT_TRUE(shown.is_array());
  }
  // What a shown list holds: uids of its rows, spacer heights around them.
  struct Shown {
    std::vector<unsigned> rows;
    int before = 0, after = 0;
  };
  static Shown Read(const Json& kids, size_t from) {
    Shown r;
    for (size_t i = from; i < kids.size(); ++i) {
      if (kids[i].is_number()) {  // a row the view holds, kept
        r.rows.push_back(kids[i].get<unsigned>());
        continue;
      }
      const Json& a = kids[i][1];
      if (a.contains("data-rw-space")) {
        int h = std::stoi(a["style"].get<std::string>().substr(7));
        (r.rows.empty() ? r.before : r.after) = h;
      } else {
        r.rows.push_back(std::stoul(a["data-uid"].get<std::string>()));
      }
    }
    return r;
  }
  // The rows the engine's window holds, as the view should show them.
  void ExpectMatchesEngine(const Shown& v) {
    htmlayout::RowWindow w = list.row_window();
    ASSERT_EQ(v.rows.size(), w.end - w.first);
    for (unsigned i = w.first; i < w.end; ++i) EXPECT_EQ(v.rows[i - w.first], list.child(i).uid()) << i;
    EXPECT_EQ(v.before, w.space_before);
    EXPECT_EQ(v.after, w.space_after);
  }
  Json RowsOp(const Json& ops) {
    for (auto& o : ops)
      if (o["op"] == "rows" && o["uid"] == list.uid()) return o;
    return Json();
  }
  Page p;
  qvdisplay::MirrorState st;
  element list;
  Json shown;
};

TEST_F(DisplayWindowedList, OnlyTheRowsInViewAreBuilt) {
  EXPECT_TRUE(shown[1].contains("data-rw"));
  Shown v = Read(shown, 2);
  EXPECT_GE(v.rows.size(), 20u);  // 400 px of 20 px rows
  EXPECT_LE(v.rows.size(), 22u);
  EXPECT_EQ(v.rows.front(), p.Q(L"#h").uid());
  EXPECT_EQ(v.before, 0);
  EXPECT_GT(v.after, 4900 * 20);
  ExpectMatchesEngine(v);
  EXPECT_TRUE(qvdisplay::IsWindowedList(list));
  EXPECT_FALSE(qvdisplay::IsWindowedList(p.Q(L"#small")));  // short lists are shown whole
}

TEST_F(DisplayWindowedList, ScrollingMovesTheWindowBothWays) {
  // the view scrolled the list far down: the engine takes the position and answers
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "scroll"}, {"uid", list.uid()}, {"x", 0}, {"y", 50000}}));
  htmlayout::Point pos, content;
  htmlayout::Rect view;
  list.get_scroll_info(pos, view, content);
  EXPECT_EQ(pos.y, 50000);
  Json ops = qvdisplay::BuildOps(p.doc, st);
  ASSERT_EQ(ops.size(), 1u) << ops.dump();
  Json op = RowsOp(ops);
  ASSERT_TRUE(op.is_object());
  EXPECT_TRUE(op["attrs"].contains("data-rw"));
  Shown v = Read(op["kids"], 0);
  ExpectMatchesEngine(v);
  EXPECT_GT(v.before, 49000);
  EXPECT_TRUE(qvdisplay::BuildOps(p.doc, st).empty()) << "the window did not move again";

  // the engine scrolls (as keyboard navigation does): the view follows; beyond the end
  // is clamped by the engine
  list.set_scroll_pos(htmlayout::Point{0, 10000000});
  v = Read(RowsOp(qvdisplay::BuildOps(p.doc, st))["kids"], 0);
  ExpectMatchesEngine(v);
  EXPECT_EQ(v.rows.back(), list.child(list.children_count() - 1).uid());
  EXPECT_EQ(v.after, 0);

  // a position that is no number counts as the top
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "scroll"}, {"uid", list.uid()}, {"y", "far"}}));
  v = Read(RowsOp(qvdisplay::BuildOps(p.doc, st))["kids"], 0);
  EXPECT_EQ(v.rows.front(), p.Q(L"#h").uid());
}

// A window that moves sends the rows it now shows, but those the view already holds go
// by their uid alone and stay as the view holds them: their changes go on their own.
TEST_F(DisplayWindowedList, AMovedWindowSendsOnlyTheRowsTheViewLacks) {
  const auto rowsOp = [&](double y) {
    EXPECT_TRUE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "scroll"}, {"uid", list.uid()}, {"x", 0}, {"y", y}}));
    return qvdisplay::BuildOps(p.doc, st);
  };
  const auto kinds = [](const Json& kids, int* kept, int* whole) {
    *kept = *whole = 0;
    for (auto& k : kids)
      if (k.is_number()) ++*kept;
      else if (!k[1].contains("data-rw-space")) ++*whole;
  };
  const Shown first = Read(shown, 2);
  Json ops = rowsOp(100);  // five rows down
  Json op = RowsOp(ops);
  ASSERT_TRUE(op.is_object()) << ops.dump();
  ExpectMatchesEngine(Read(op["kids"], 0));
  int kept = 0, whole = 0;
  kinds(op["kids"], &kept, &whole);
  const htmlayout::RowWindow w = list.row_window();
  EXPECT_EQ(kept, static_cast<int>(first.rows.size()) - 5);
  EXPECT_EQ(kept + whole, static_cast<int>(w.end - w.first));
  for (auto& k : op["kids"])
    if (k.is_number()) {
      EXPECT_NE(std::find(first.rows.begin(), first.rows.end(), k.get<unsigned>()), first.rows.end());
    }

  // a held row that changed as the window moved: its change goes as an operation of its
  // own, and the row stays as the view holds it
  element held = list.child(w.first + 3);
  held.set_attribute(L"class", L"hot");
  held.child(1).set_text(L"改");
  ops = rowsOp(140);
  op = RowsOp(ops);
  ASSERT_TRUE(op.is_object()) << ops.dump();
  EXPECT_NE(std::find(op["kids"].begin(), op["kids"].end(), Json(held.uid())), op["kids"].end()) << op.dump();
  bool attrs = false, text = false;
  for (auto& o : ops) {
    attrs = attrs || (o["op"] == "attrs" && o["uid"] == held.uid() && o["attrs"]["class"] == "hot");
    text = text || (o["op"] == "replace" && o.dump().find("改") != std::string::npos);
  }
  EXPECT_TRUE(attrs && text) << ops.dump();

  // rows that came or went move the others' places: every row goes whole
  list.child(1).destroy();
  op = RowsOp(qvdisplay::BuildOps(p.doc, st));
  ASSERT_TRUE(op.is_object());
  kinds(op["kids"], &kept, &whole);
  EXPECT_EQ(kept, 0);
  ExpectMatchesEngine(Read(op["kids"], 0));
}

TEST_F(DisplayWindowedList, ChangesGoOnlyWhereTheViewHoldsThem) {
  element near = list.child(3), far = list.child(3000);
  far.set_attribute(L"class", L"hot");
  far.child(0).set_text(L"x");
  EXPECT_TRUE(qvdisplay::BuildOps(p.doc, st).empty());
  near.set_attribute(L"class", L"hot");
  Json ops = qvdisplay::BuildOps(p.doc, st);
  ASSERT_EQ(ops.size(), 1u) << ops.dump();
  EXPECT_EQ(ops[0]["op"], "attrs");
  EXPECT_EQ(ops[0]["uid"], near.uid());
  // the table's own attributes keep its window mark
  list.set_attribute(L"title", L"t");
  ops = qvdisplay::BuildOps(p.doc, st);
  ASSERT_EQ(ops.size(), 1u) << ops.dump();
  EXPECT_EQ(ops[0]["op"], "attrs");
  EXPECT_TRUE(ops[0]["attrs"].contains("data-rw"));
  // rows removed: the rows go again, the table stays (and with it the view's scrolling)
  for (int i = 0; i < 10; ++i) list.child(1).destroy();
  ops = qvdisplay::BuildOps(p.doc, st);
  ASSERT_EQ(ops.size(), 1u) << ops.dump();
  Json op = RowsOp(ops);
  ASSERT_TRUE(op.is_object()) << ops.dump();
  ExpectMatchesEngine(Read(op["kids"], 0));
  // down to a short list: shown whole again
  while (list.children_count() > 50) list.child(list.children_count() - 1).destroy();
  ops = qvdisplay::BuildOps(p.doc, st);
  ASSERT_EQ(ops.size(), 1u) << ops.dump();
  EXPECT_EQ(ops[0]["op"], "replace");
  EXPECT_FALSE(ops[0]["node"][1].contains("data-rw"));
  EXPECT_EQ(ops[0]["node"].size(), 2u + 50u);
  EXPECT_TRUE(st.windows.empty());
}

// A windowed list's fields: the view holds those of its rows in view, so only they hear
// of the engine's changes; a row scrolled into view brings its field's text then.
TEST(DisplayWindowedFields, OnlyFieldsInViewHearOfChangesAndRowsComingIntoViewBringTheirText) {
  std::string rows;
  for (int i = 0; i < 300; ++i) rows += "<tr><td><input id=f" + std::to_string(i) + " value=v" + std::to_string(i) + "></tr>";
  Page p;
  p.Load(WindowedListPage("<table id=list class=listview>" + rows + "</table>"));
  p.doc.SetViewSize(800, 600);
  htmlayout::journal::Enable(p.doc);
  qvdisplay::MirrorState st;
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "ready"}}));
  ASSERT_FALSE(qvdisplay::BuildOps(p.doc, st).empty());
  const element list = p.Q(L"#list"), near = p.Q(L"#f3"), far = p.Q(L"#f250");
  ASSERT_TRUE(qvdisplay::IsWindowedList(list));
  const auto valueOps = [](const Json& ops, const element& f) {
    std::vector<std::string> v;
    for (auto& o : ops)
      if (o["op"] == "value" && o["uid"] == f.uid()) v.push_back(o["value"]);
    return v;
  };
  near.set_value(json::value(L"近"));
  far.set_value(json::value(L"远"));
  Json ops = qvdisplay::BuildOps(p.doc, st);
  EXPECT_EQ(valueOps(ops, near), std::vector<std::string>{"近"}) << ops.dump();
  EXPECT_TRUE(valueOps(ops, far).empty()) << "the view holds no such field";
  // scrolled to it: the row comes with the text the engine holds, and hears of the next
  ASSERT_TRUE(
      qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "scroll"}, {"uid", list.uid()}, {"x", 0}, {"y", 250 * 20 - 100}}));
  ops = qvdisplay::BuildOps(p.doc, st);
  ASSERT_NE(ops.dump().find("\"$value\":\"远\""), std::string::npos) << ops.dump();
  far.set_value(json::value(L"又远"));
  EXPECT_EQ(valueOps(qvdisplay::BuildOps(p.doc, st), far), std::vector<std::string>{"又远"});
  // scrolled on a little as the engine changes it: the view keeps the row as it holds
  // it, and the field hears of the change
  far.set_value(json::value(L"再远"));
  ASSERT_TRUE(
      qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "scroll"}, {"uid", list.uid()}, {"x", 0}, {"y", 250 * 20 - 60}}));
  ops = qvdisplay::BuildOps(p.doc, st);
  EXPECT_EQ(valueOps(ops, far), std::vector<std::string>{"再远"}) << ops.dump();
  const unsigned farRow = far.parent().parent().uid();
  bool keptRow = false;
  for (auto& o : ops)
    if (o["op"] == "rows")
      for (auto& k : o["kids"]) keptRow = keptRow || (k.is_number() && k.get<unsigned>() == farRow);
  EXPECT_TRUE(keptRow) << ops.dump();
}

// Menu bars are shown as they stand (the engine's `dropdown` behavior also makes it
// take them for drop-down selects, which the view must not build): titles in a bar,
// menus opened and closed by the engine, items clicked through to the window.
TEST(DisplayMenus, BarShowsTitlesAndMenusFollowTheEngine) {
  Page p;
  p.Load(R"(<html><head><style>
#bar { behavior: ~ dropdown; } #bar > li { display: inline-block; behavior: dropdown; }
</style></head><body><ul id="bar">
<li id="t1">订单<menu><li id="i1" target="TradeQueryWindow">订单查询</li>
  <li id="sub">期货订单<menu><li id="i2">期货订单管理</li></menu></li></menu></li>
<li id="t2">采购<menu><li id="i3">采购开单</li></menu></li></ul>
<widget id="dd" type="select-dropdown"><caption></caption><popup><option value="1">一</option></popup></widget>
</body></html>)");
  element bar = p.Q(L"#bar"), t1 = p.Q(L"#t1"), menu1 = p.Q(L"#t1 > menu");

  auto kids = [](const Json& node) {  // element children, blanks left out
    std::vector<Json> r;
    for (size_t i = 2; i < node.size(); ++i)
      if (node[i].is_array()) r.push_back(node[i]);
    return r;
  };
  Json tree = qvdisplay::ElementTree(bar);
  ASSERT_EQ(tree[0], "ul") << Dump(tree);
  std::vector<Json> titles = kids(tree);
  ASSERT_EQ(titles.size(), 2u) << Dump(tree);
  EXPECT_EQ(titles[0][0], "li");
  EXPECT_EQ(titles[0][2], "订单") << Dump(titles[0]);
  ASSERT_EQ(kids(titles[0]).size(), 1u);
  const Json menu = kids(titles[0])[0];
  EXPECT_EQ(menu[0], "menu");
  ASSERT_EQ(kids(menu).size(), 2u);
  EXPECT_EQ(kids(menu)[0][1]["target"], "TradeQueryWindow");
  EXPECT_EQ(qvdisplay::ElementTree(p.Q(L"#dd"))[0], "select") << "a real drop-down stays a native select";

  // the view's sheet keeps closed menus hidden and shows an open one as a popup
  std::string css = qvdisplay::PageStyleSheet(p.doc);
  EXPECT_NE(css.find("li>menu{display:none}"), std::string::npos);
  EXPECT_NE(css.find("menu[data-s-popup]{display:block"), std::string::npos);

  htmlayout::journal::Enable(p.doc);
  qvdisplay::MirrorState st;
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "ready"}}));
  ASSERT_EQ(qvdisplay::BuildOps(p.doc, st).size(), 1u);

  struct Items : htmlayout::event_handler {
    std::vector<std::string> clicked;
    bool handle_event(element, htmlayout::BEHAVIOR_EVENT_PARAMS& e) override {
      if (e.cmd == htmlayout::MENU_ITEM_CLICK) clicked.push_back(qv::WideToUtf8(e.heTarget.get_attribute(L"id", L"")));
      return false;
    }
  } items;
  p.doc.root().attach_event_handler(&items);
  auto popupOp = [&](const element& m) {
    for (const Json& op : qvdisplay::BuildOps(p.doc, st))
      if (op["op"] == "attrs" && op["uid"] == m.uid()) return op["attrs"].contains("data-s-popup") ? 1 : 0;
    return -1;  // not told
  };

  // a click on a title opens its menu in the engine, and the view is told
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "click"}, {"uid", t1.uid()}}));
  EXPECT_TRUE(menu1.get_state(htmlayout::STATE_POPUP));
  EXPECT_EQ(popupOp(menu1), 1);
  EXPECT_TRUE(items.clicked.empty()) << "a title is no item";

  // moving onto the other title while the menu is open switches menus, and back
  element t2 = p.Q(L"#t2"), menu2 = p.Q(L"#t2 > menu");
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "hover"}, {"uid", t2.uid()}}));
  EXPECT_FALSE(menu1.get_state(htmlayout::STATE_POPUP));
  EXPECT_TRUE(menu2.get_state(htmlayout::STATE_POPUP));
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "hover"}, {"uid", t1.uid()}}));
  EXPECT_TRUE(menu1.get_state(htmlayout::STATE_POPUP));
  EXPECT_FALSE(menu2.get_state(htmlayout::STATE_POPUP));
  qvdisplay::BuildOps(p.doc, st);

  // a click on an item reaches the window and closes the menu; a submenu's item too
  const struct {
    const wchar_t* item;
    const wchar_t* title;
    const char* id;
  } cases[] = {{L"#i1", L"#t1", "i1"}, {L"#i2", L"#t1", "i2"}, {L"#i3", L"#t2", "i3"}};
  for (auto& c : cases) {
    element item = p.Q(c.item), title = p.Q(c.title);
    element menu = title.find_first(L":root > menu");
    if (!menu.get_state(htmlayout::STATE_POPUP)) {
      ASSERT_TRUE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "click"}, {"uid", title.uid()}}));
      qvdisplay::BuildOps(p.doc, st);
    }
    items.clicked.clear();
    ASSERT_TRUE(qvdisplay::ApplyViewMessage(p.doc, st, Json{{"t", "click"}, {"uid", item.uid()}})) << c.id;
    EXPECT_EQ(items.clicked, std::vector<std::string>{c.id});
    EXPECT_FALSE(menu.get_state(htmlayout::STATE_POPUP)) << c.id;
    EXPECT_EQ(popupOp(menu), 0) << c.id;
    EXPECT_FALSE(item.parent().get_state(htmlayout::STATE_POPUP)) << c.id << ": its own menu closes too";
  }
  p.doc.root().detach_event_handler(&items);
}

TEST(DisplayJournal, KeptOnlyWhileEnabled) {
  Page p;
  p.Load("<html><body><p id=a>x</p><p id=b></p><p id=c></p></body></html>");
  htmlayout::journal::Changes ch;
  p.Q(L"#a").set_attribute(L"class", L"c");
  EXPECT_FALSE(htmlayout::journal::Take(p.doc, &ch));
  htmlayout::journal::Enable(p.doc);
  ASSERT_TRUE(htmlayout::journal::Take(p.doc, &ch));
  EXPECT_TRUE(ch.whole);
  p.Q(L"#a").set_state(htmlayout::STATE_CURRENT);
  p.Q(L"#a").set_text(L"y");
  ASSERT_TRUE(htmlayout::journal::Take(p.doc, &ch));
  EXPECT_FALSE(ch.whole);
  ASSERT_EQ(ch.changed.size(), 1u);
  EXPECT_EQ(ch.changed[0].first, p.Q(L"#a").uid());
  EXPECT_EQ(ch.changed[0].second, unsigned(htmlayout::journal::STATE | htmlayout::journal::TREE));
  // noted again after a take; and notes of several elements, interleaved as a fill's
  // rows and their list's are, each keep all their element was noted for
  p.Q(L"#a").set_text(L"z");
  ASSERT_TRUE(htmlayout::journal::Take(p.doc, &ch));
  ASSERT_EQ(ch.changed.size(), 1u);
  EXPECT_EQ(ch.changed[0].second, unsigned(htmlayout::journal::TREE));
  const element a = p.Q(L"#a"), b = p.Q(L"#b"), c = p.Q(L"#c");
  a.set_attribute(L"class", L"e");
  b.set_attribute(L"class", L"e");
  a.set_attribute(L"title", L"t");
  c.set_attribute(L"class", L"e");
  b.set_text(L"w");
  a.set_state(htmlayout::STATE_CHECKED);
  ASSERT_TRUE(htmlayout::journal::Take(p.doc, &ch));
  std::map<unsigned, unsigned> kinds(ch.changed.begin(), ch.changed.end());
  EXPECT_EQ(kinds.size(), 3u);
  EXPECT_EQ(kinds[a.uid()], unsigned(htmlayout::journal::ATTRS | htmlayout::journal::STATE));
  EXPECT_EQ(kinds[b.uid()], unsigned(htmlayout::journal::ATTRS | htmlayout::journal::TREE));
  EXPECT_EQ(kinds[c.uid()], unsigned(htmlayout::journal::ATTRS));
  htmlayout::journal::Disable(p.doc);
  p.Q(L"#a").set_attribute(L"class", L"d");
  EXPECT_FALSE(htmlayout::journal::Take(p.doc, &ch));
}

}  // namespace
