// Field behaviors on plain cells: the editor they build, the value read and written
// through the outer element, what detaching leaves; and the set-value hook.
#include <gtest/gtest.h>

#include <memory>

#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/events.h"
#include "support/master_sheets.h"
#include "support/test_paths.h"
#include "widgets/fields/field_widgets.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

const char* kFieldsPage = R"(<html><head><link rel="stylesheet" href="common.css">
<style>
  td.sf { behavior: select-field; }
  td.ef { behavior: edit-field; }
  div.hook { behavior: svhook qvtest-value; }
</style></head><body>
<table><tr>
  <td id="remark" class="edit_with_btn" field="Remark">abc</td>
  <td id="locked" class="edit_with_btn" readonly>x</td>
  <td id="pick" class="sf">kept</td>
  <td id="plain" class="ef">old</td>
</tr></table>
<div id="hooked" class="hook"><option>A</option><option>B</option><option>B</option></div>
</body></html>)";

// A list's own value behavior after the hook: keeps the value in an attribute, so
// the option states show only what the hook did.
class TestValueBehavior : public htmlayout::behavior {
 public:
  TestValueBehavior() : behavior(htmlayout::HANDLE_METHOD_CALL, "qvtest-value") {}
  bool handle_method_call(element he, htmlayout::METHOD_PARAMS& p) override {
    auto& v = static_cast<htmlayout::VALUE_PARAMS&>(p);
    if (p.methodID == htmlayout::GET_VALUE)
      v.val = json::value(he.get_attribute(L"v", L""));
    else if (p.methodID == htmlayout::SET_VALUE)
      he.set_attribute(L"v", v.val.to_string());
    else
      return false;
    return true;
  }
};
TestValueBehavior g_testValue;

class FieldWidgets : public ::testing::Test {
 protected:
  ProgramMasterSheets sheets_;  // the program's shared rules, before any page loads
  void SetUp() override {
    const std::string css = ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/common.css");
    doc_ = std::make_unique<htmlayout::Document>([css](const std::wstring& url, std::string& bytes) {
      if (url.find(L"common.css") == std::wstring::npos) return false;
      bytes = css;
      return true;
    });
    doc_->LoadHtml(kFieldsPage);
    doc_->UpdateBehaviors();
  }
  void TearDown() override { SetValueHookEnabled(true); }
  element E(const wchar_t* sel) const { return doc_->root().find_first(sel); }
  // Stops naming the behaviors so that the engine detaches them.
  void Unstyle(const wchar_t* sel) {
    E(sel).remove_attribute(L"class");
    doc_->UpdateBehaviors();
  }

  std::unique_ptr<htmlayout::Document> doc_;
};

TEST_F(FieldWidgets, EditWithButtonHoldsTheValueInItsEditBox) {
  element cell = E(L"#remark");
  ASSERT_TRUE(cell.has_attribute(L"ewb"));
  element inner = cell.find_first(L":root > div > widget");
  element button = cell.find_first(L":root > div > btn");
  ASSERT_TRUE(inner && button);
  EXPECT_EQ(inner.text(), L"abc");
  EXPECT_EQ(button.text(), L"...");
  EXPECT_FALSE(button.is_visible()) << "the button shows only while the cell has the focus";
  inner.set_focus();
  EXPECT_TRUE(button.is_visible()) << "editing the cell shows its button";
  EXPECT_EQ(cell.children_count(), 1u);

  // Attaching once more changes nothing.
  const std::wstring before = cell.html();
  htmlayout::behavior::find("edit-with-btn")->attached(cell);
  EXPECT_EQ(cell.html(), before);

  // The cell's value is the edit box's, both ways.
  cell.set_value(json::value(L"改过"));
  EXPECT_EQ(inner.get_value().to_string(), L"改过");
  EXPECT_EQ(ElementValueText(cell, L""), L"改过");

  // A read-only cell makes its editor read-only too.
  EXPECT_TRUE(E(L"#locked > div > widget").has_attribute(L"readonly"));
  EXPECT_FALSE(E(L"#remark > div > widget").has_attribute(L"readonly"));

  Unstyle(L"#remark");
  EXPECT_EQ(cell.children_count(), 0u);
  EXPECT_EQ(cell.text(), L"改过");
  EXPECT_FALSE(cell.has_attribute(L"ewb"));
}

TEST_F(FieldWidgets, SelectFieldAndEditFieldBuildTheirEditorAndDetachToText) {
  element pick = E(L"#pick");
  EXPECT_TRUE(pick.has_attribute(L"sf"));
  element list = pick.find_first(L"widget");
  ASSERT_TRUE(list);
  EXPECT_EQ(list.get_attribute(L"type", L""), L"select-dropdown");
  EXPECT_NE(pick.text().find(L"kept"), std::wstring::npos) << "the former text stays beside the list";

  element plain = E(L"#plain");
  element edit = plain.find_first(L"widget");
  ASSERT_TRUE(edit);
  EXPECT_EQ(plain.children_count(), 1u);
  EXPECT_EQ(edit.text(), L"old");
  EXPECT_EQ(edit.get_style_attribute(L"behavior"), L"edit");
  plain.set_value(json::value(L"new"));
  EXPECT_EQ(GetElementValue(plain).to_string(), L"new");

  Unstyle(L"#plain");
  EXPECT_EQ(plain.text(), L"new");
  EXPECT_EQ(plain.children_count(), 0u);
  Unstyle(L"#pick");
  EXPECT_FALSE(pick.has_attribute(L"sf"));
  EXPECT_EQ(pick.children_count(), 0u);
}

// A page written out with its lists and read again, or a sheet that gives every
// element the behavior (its lists included): no field is built a second list, and the
// page read back stops changing (the parser may move a list out of a paragraph once).
TEST_F(FieldWidgets, SelectFieldMakesOneListHoweverItsPageComesBack) {
  const std::wstring written = doc_->root().html();
  for (const std::wstring& page :
       {written, std::wstring(L"<html style='behavior:select-field'>"),
        std::wstring(L"<html><style>*{behavior:select-field}</style><body><p id=pick>a</p></body></html>")}) {
    SCOPED_TRACE(qv::WideToUtf8(page.substr(0, 60)));
    std::wstring text = page;
    std::vector<std::wstring> rounds;
    for (int round = 0; round < 4; ++round) {
      htmlayout::Document d;
      d.LoadHtmlW(text);
      d.UpdateBehaviors();
      for (const element& field : d.root().select_all(L"[sf]")) {
        if (round > 0) break;  // later, lists the parser moved out of a paragraph count too
        unsigned lists = 0;
        for (unsigned i = 0; i < field.children_count(); ++i) lists += field.child(i).tag() == L"widget";
        EXPECT_LE(lists, 1u) << qv::WideToUtf8(field.tag());
      }
      text = d.root().html();
      rounds.push_back(text);
    }
    EXPECT_EQ(rounds[3], rounds[2]);
    EXPECT_EQ(rounds[2], rounds[1]);
  }
}

TEST_F(FieldWidgets, SetValueHookAnnouncesOnlyRealChanges) {
  element list = E(L"#hooked");
  std::vector<std::wstring> events;
  AttachBehaviorEventFunction(
      [&](htmlayout::BEHAVIOR_EVENT_PARAMS& p) {
        events.push_back(p.data.to_string());
        return false;
      },
      list, htmlayout::SetValueChangedEvent);
  auto marked = [&] {
    std::wstring out;
    for (unsigned i = 0; i < list.children_count(); ++i)
      out += list.child(i).get_state(htmlayout::STATE_CURRENT | htmlayout::STATE_CHECKED) ? L'x' : L'.';
    return out;
  };

  SetValueHookEnabled(false);
  list.set_value(json::value(L"Z"));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(list.get_value().to_string(), L"Z") << "the value is set all the same";
  SetValueHookEnabled(true);

  // The same text again: no event, nothing marked by the hook.
  const std::wstring before = marked();
  list.set_value(json::value(L"Z"));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(marked(), before);

  // Options are matched by their text: the first of two equal ones, and the first child.
  list.set_value(json::value(L"B"));
  EXPECT_EQ(events, (std::vector<std::wstring>{L"B"}));
  EXPECT_EQ(marked(), L".x.");
  list.set_value(json::value(L"A"));
  EXPECT_EQ(events, (std::vector<std::wstring>{L"B", L"A"}));
  EXPECT_EQ(marked(), L"xx.");
  EXPECT_EQ(list.get_value().to_string(), L"A");
}

}  // namespace
}  // namespace qvtest
