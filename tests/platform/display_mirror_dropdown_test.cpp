// An editable drop-down as the view shows it: its caption is a text field with the
// options offered beside it, typing there reaches the drop-down's caption, and a
// typed option's text chooses that option.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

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
  const Json& options = tree[3];
  EXPECT_EQ(options[0], "datalist");
  EXPECT_EQ(options[1]["id"], field[1]["list"]);
  ASSERT_EQ(options.size(), 4u);
  EXPECT_EQ(options[2][1]["value"], "zhang");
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

}  // namespace
