// Drop-downs as the view shows them. An editable one: its caption is a text field over
// the engine's list, typing there reaches the drop-down's caption, a typed option's
// text chooses that option, and a press in the field opens the list. One holding a check list: its caption is the
// closed box, its popup opens where the engine opens it, and clicks on its rows tick.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/display/mirror.h"
#include "platform/htmlayout/controls.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/journal.h"

using htmlayout::Document;
using htmlayout::dom::element;
using Json = nlohmann::json;

namespace {

class DisplayEditableDropdown : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.LoadHtml(R"(<html><body><widget id="user" type="select-dropdown" editable><caption>li</caption>
<popup><option value="1">zhang</option><option value="2">li</option></popup></widget>
<widget id="shop" type="select-dropdown"><caption/><popup><option value="7">店</option></popup></widget>
<input id="next"></body></html>)",
                 L"app:/login/login.html");
    htmlayout::journal::Enable(doc);
    qvdisplay::ApplyViewMessage(doc, st, Json{{"t", "ready"}});
    ASSERT_EQ(qvdisplay::BuildOps(doc, st).size(), 1u);
    user = doc.root().find_first(L"#user");
    caption = user.find_first(L":root > caption");
    list = user.find_first(L":root > popup");
  }
  bool Edit(const std::string& prev, const std::string& value) {
    return qvdisplay::ApplyViewMessage(
        doc, st, Json{{"t", "edit"}, {"uid", caption.uid()}, {"serial", ++serial}, {"prev", prev}, {"value", value}});
  }
  Document doc;
  qvdisplay::MirrorState st;
  element user, caption, list;
  int serial = 0;
};

TEST_F(DisplayEditableDropdown, IsATextFieldWithItsOptionsBeside) {
  const Json tree = qvdisplay::ElementTree(user);
  ASSERT_EQ(tree.size(), 4u) << tree.dump();
  EXPECT_EQ(tree[0], "widget");
  EXPECT_TRUE(tree[1].contains("data-qv-combo"));
  const Json& field = tree[2];
  EXPECT_EQ(field[0], "input");
  EXPECT_EQ(field[1]["type"], "text");
  EXPECT_EQ(field[1]["$value"], "li");
  EXPECT_EQ(field[1]["data-uid"], std::to_string(caption.uid()));
  // the list is the engine's popup, every option a row of it whatever the field shows
  const Json& options = tree[3];
  EXPECT_EQ(options[0], "popup");
  EXPECT_FALSE(field[1].contains("list")) << "no list of the view's own, which would offer only what matches";
  ASSERT_EQ(options.size(), 4u);
  EXPECT_EQ(options[2][0], "div");
  EXPECT_TRUE(options[2][1].contains("data-qv-option"));
  EXPECT_EQ(options[3][2], "li");
  EXPECT_TRUE(qvdisplay::IsNativeTextControl(caption));
  // a drop-down that is not editable stays a select
  EXPECT_EQ(qvdisplay::ElementTree(doc.root().find_first(L"#shop"))[0], "select");
}

TEST_F(DisplayEditableDropdown, TypingReachesTheCaptionAndAnOptionsTextChoosesIt) {
  unsigned changes = 0;
  struct Counter : htmlayout::event_handler {
    unsigned* n;
    explicit Counter(unsigned* c) : htmlayout::event_handler(htmlayout::HANDLE_BEHAVIOR_EVENT), n(c) {}
    bool handle_event(element, htmlayout::BEHAVIOR_EVENT_PARAMS& p) override {
      if (p.cmd == htmlayout::SELECT_SELECTION_CHANGED) ++*n;
      return false;
    }
  } counter(&changes);
  user.attach_event_handler(&counter);

  // focus reported on the field is the drop-down's, and the view is told the field
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(doc, st, Json{{"t", "focus"}, {"uid", caption.uid()}, {"mouse", true}}));
  EXPECT_EQ(doc.focus(), user);
  ASSERT_TRUE(Edit("li", "wang"));
  EXPECT_EQ(htmlayout::ctl::EditText(caption), L"wang");
  EXPECT_EQ(doc.focus(), user) << "typing keeps the focus where Tab goes on from";
  EXPECT_EQ(changes, 0u);
  // picked from the view's list: the option is chosen in the engine
  ASSERT_TRUE(Edit("wang", "zhang"));
  EXPECT_TRUE(user.find_first(L"option[value=\"1\"]").get_state(htmlayout::STATE_CHECKED));
  EXPECT_EQ(htmlayout::ctl::EditText(caption), L"zhang");
  EXPECT_EQ(changes, 1u);
  qvdisplay::BuildOps(doc, st);

  // the engine's focus on the drop-down is the field's in the view
  doc.root().find_first(L"#next").set_focus();
  qvdisplay::BuildOps(doc, st);
  user.set_focus();
  Json ops = qvdisplay::BuildOps(doc, st);
  bool focused = false;
  for (const Json& op : ops) focused = focused || (op["op"] == "focus" && op["uid"] == caption.uid());
  EXPECT_TRUE(focused) << ops.dump();

  // options added later reach the view's list
  list.append(element::create(doc, L"option", L"zhao"));
  ops = qvdisplay::BuildOps(doc, st);
  bool listed = false;
  for (const Json& op : ops)
    if (op["op"] == "replace" && op["uid"] == list.uid()) listed = op["node"].dump().find("zhao") != std::string::npos;
  EXPECT_TRUE(listed) << ops.dump();
  user.detach_event_handler(&counter);
}

TEST_F(DisplayEditableDropdown, APressInTheFieldOpensTheListAndARowChoosesFromIt) {
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(doc, st, Json{{"t", "click"}, {"uid", caption.uid()}}));
  EXPECT_EQ(doc.focus(), user);
  EXPECT_TRUE(list.get_state(htmlayout::STATE_POPUP)) << "the field opens its list";
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(doc, st, Json{{"t", "click"}, {"uid", caption.uid()}}));
  EXPECT_TRUE(list.get_state(htmlayout::STATE_POPUP)) << "a second press in the text leaves it open";
  const element zhang = user.find_first(L"option[value=\"1\"]");
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(doc, st, Json{{"t", "click"}, {"uid", zhang.uid()}}));
  EXPECT_TRUE(zhang.get_state(htmlayout::STATE_CHECKED));
  EXPECT_EQ(htmlayout::ctl::EditText(caption), L"zhang");
  EXPECT_FALSE(list.get_state(htmlayout::STATE_POPUP));
  EXPECT_EQ(doc.focus(), user);
  // a disabled one stays shut
  user.set_state(htmlayout::STATE_DISABLED);
  qvdisplay::ApplyViewMessage(doc, st, Json{{"t", "click"}, {"uid", caption.uid()}});
  EXPECT_FALSE(list.get_state(htmlayout::STATE_POPUP));
}

const char* kCheckPage = R"(<html><body>
<widget id="dd" type="select-dropdown" class="dd_checks"><caption>京东</caption><popup>
<widget type="select" multiple="checks" id="list"><option value="1">淘宝</option><option value="2" selected>京东</option>
<option value="3" disabled>拼多多</option></widget></popup></widget>
<select id="fields" multiple="checks"><option value="a">甲</option></select>
<widget id="plain" type="select-dropdown"><caption/><popup><optgroup><option value="7">店</option></optgroup></popup></widget>
<div id="elsewhere">x</div></body></html>)";

class DisplayCheckDropdown : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.LoadHtml(kCheckPage, L"app:/setting/page.html");
    htmlayout::journal::Enable(doc);
    qvdisplay::ApplyViewMessage(doc, st, Json{{"t", "ready"}});
    ASSERT_EQ(qvdisplay::BuildOps(doc, st).size(), 1u);
    dd = doc.root().find_first(L"#dd");
    popup = dd.find_first(L"popup");
  }
  bool Click(const element& e) {
    return qvdisplay::ApplyViewMessage(doc, st, Json{{"t", "click"}, {"uid", e.uid()}});
  }
  // The attributes the next operations give the element, or null when none.
  Json AttrsSent(const Json& ops, const element& e) {
    for (const Json& op : ops) {
      if (op["op"] == "attrs" && op["uid"] == e.uid()) return op["attrs"];
      if (op["op"] == "replace") {
        std::function<Json(const Json&)> find = [&](const Json& n) -> Json {
          if (!n.is_array() || n.size() < 2) return nullptr;
          if (n[1].value("data-uid", "") == std::to_string(e.uid())) return n[1];
          for (size_t i = 2; i < n.size(); ++i)
            if (Json f = find(n[i]); !f.is_null()) return f;
          return nullptr;
        };
        if (Json f = find(op["node"]); !f.is_null()) return f;
      }
    }
    return nullptr;
  }
  Document doc;
  qvdisplay::MirrorState st;
  element dd, popup;
};

TEST_F(DisplayCheckDropdown, ShowsItsCaptionAndItsListAsRowsWithCheckBoxes) {
  const Json tree = qvdisplay::ElementTree(dd);
  EXPECT_EQ(tree[0], "widget") << "not a native select, which would show no caption and no ticks";
  EXPECT_TRUE(tree[1].contains("data-qv-dd"));
  const std::string all = tree.dump();
  EXPECT_NE(all.find("\"caption\""), std::string::npos);
  EXPECT_NE(all.find("京东"), std::string::npos);
  // the list: a widget of rows, each with its check box; the ticked one marked
  const Json list = qvdisplay::ElementTree(dd.find_first(L"#list"));
  EXPECT_EQ(list[0], "widget");
  EXPECT_TRUE(list[1].contains("data-qv-checks"));
  std::vector<Json> rows;
  for (size_t i = 2; i < list.size(); ++i)
    if (list[i].is_array()) rows.push_back(list[i]);
  ASSERT_EQ(rows.size(), 3u) << list.dump();
  for (const Json& r : rows) {
    EXPECT_EQ(r[0], "div");
    EXPECT_TRUE(r[1].contains("data-qv-check"));
  }
  EXPECT_FALSE(rows[0][1].contains("data-s-checked"));
  EXPECT_TRUE(rows[1][1].contains("data-s-checked"));
  EXPECT_TRUE(rows[2][1].contains("data-s-disabled"));
  // a check list of the page's own, outside a drop-down, is shown the same way
  const Json fields = qvdisplay::ElementTree(doc.root().find_first(L"#fields"));
  EXPECT_EQ(fields[0], "widget");
  EXPECT_TRUE(fields[1].contains("data-qv-checks"));
  // a drop-down of options stays the native select
  EXPECT_EQ(qvdisplay::ElementTree(doc.root().find_first(L"#plain"))[0], "select");
}

TEST_F(DisplayCheckDropdown, AClickOpensTheListRowsTickAndAClickElsewhereClosesIt) {
  ASSERT_TRUE(Click(dd.find_first(L"caption")));
  ASSERT_TRUE(popup.get_state(htmlayout::STATE_POPUP)) << "a click on the caption opens the list";
  Json a = AttrsSent(qvdisplay::BuildOps(doc, st), popup);
  ASSERT_TRUE(a.is_object());
  EXPECT_TRUE(a.contains("data-s-popup")) << "the view is told the list is open";

  const element taobao = dd.find_first(L"option[value=\"1\"]");
  ASSERT_TRUE(Click(taobao));
  EXPECT_TRUE(taobao.get_state(htmlayout::STATE_CHECKED));
  EXPECT_TRUE(popup.get_state(htmlayout::STATE_POPUP)) << "ticking keeps the list open";
  a = AttrsSent(qvdisplay::BuildOps(doc, st), taobao);
  ASSERT_TRUE(a.is_object());
  EXPECT_TRUE(a.contains("data-s-checked"));
  ASSERT_TRUE(Click(taobao));
  EXPECT_FALSE(taobao.get_state(htmlayout::STATE_CHECKED)) << "a second click takes the tick off";
  // a disabled row takes no tick
  const element pdd = dd.find_first(L"option[value=\"3\"]");
  Click(pdd);
  EXPECT_FALSE(pdd.get_state(htmlayout::STATE_CHECKED));
  qvdisplay::BuildOps(doc, st);

  ASSERT_TRUE(Click(doc.root().find_first(L"#elsewhere")));
  EXPECT_FALSE(popup.get_state(htmlayout::STATE_POPUP));
  a = AttrsSent(qvdisplay::BuildOps(doc, st), popup);
  ASSERT_TRUE(a.is_object());
  EXPECT_FALSE(a.contains("data-s-popup"));
}

}  // namespace

namespace {

// A tree in a drop-down's popup: the native list is flat, so a node shows its own
// name indented by its depth, never the names of its children run together.
TEST(DisplayTreeDropdown, NestedOptionsShowTheirOwnNamesIndented) {
  Document doc;
  doc.LoadHtmlW(LR"(<html><body><widget id="type" type="select-dropdown"><caption/><popup><option value="0">无</option>
<optgroup></optgroup></popup></widget></body></html>)",
               L"app:/sales/case.html");
  const element group = doc.root().find_first(L"#type optgroup");
  element top = element::create(doc, L"option", L"质量问题");
  top.set_attribute(L"value", L"1");
  group.append(top);
  element mid = element::create(doc, L"option", L"破损");
  mid.set_attribute(L"value", L"2");
  top.append(mid);
  element leaf = element::create(doc, L"option", L"外箱破损");
  leaf.set_attribute(L"value", L"3");
  mid.append(leaf);
  const Json tree = qvdisplay::ElementTree(doc.root().find_first(L"#type"));
  ASSERT_EQ(tree[0], "select") << tree.dump();
  std::vector<std::string> shown;
  for (std::size_t i = 2; i < tree.size(); ++i) shown.push_back(tree[i][2].get<std::string>());
  const std::string pad = "\u00a0\u00a0\u00a0";
  EXPECT_EQ(shown, (std::vector<std::string>{"无", "质量问题", pad + "破损", pad + pad + "外箱破损"}));
}

}  // namespace
