// The text view and edit window, run modally from the page archive.
#include <functional>

#include "app/common/list_io.h"
#include "app/common/text_view.h"
#include "platform/htmlayout/input.h"
#include "tests/app/app_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace {

// Plays the installed import function for the window under test. Everything is static, so Fn can
// be handed over as a plain function address while a test sets rows and answer beforehand and
// reads columns and key afterwards.
struct ImportStandIn {
  static inline std::vector<std::map<std::wstring, std::wstring>> rows;
  static inline bool answer = true;
  static inline std::wstring columns, key;
  static bool Fn(win::HWND, const std::wstring& cols, const std::wstring& k, const std::wstring&,
                 const std::wstring&, const ImportRowCallback& cb) {
    columns = cols;
    key = k;
    // An empty string from the callback is expected for each row. Rows are handed over whatever
    // answer holds, so a cancelled import still delivers data before it reports false.
    for (const auto& r : rows) EXPECT_EQ(cb(r), L"");
    return answer;
  }
};

class TextViewTest : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Other tests of this program put a stand-in under the name.
    RegisterWindowCreatorImpl("ExpandEditDisplayWindow", &StandardWindowCreator<CExpandEditDisplayWindow>,
                              typeid(CExpandEditDisplayWindow));
    // Static members outlive a test, so leftovers must go here. columns and key are not reset and
    // mean something only after Fn has run.
    ImportStandIn::rows.clear();
    ImportStandIn::answer = true;
  }
  void TearDown() override {
    SetImportExcelFileFunction(nullptr);
    AppTest::TearDown();
  }
  // Gives null when no window is open or the first one is of another class.
  static CExpandEditDisplayWindow* Open() {
    return dynamic_cast<CExpandEditDisplayWindow*>(FirstOpenWindow());
  }
  static element Editor() { return qvtest::Find(Open(), L"#expand_edit"); }
  // Runs the window on `map` while `act` drives it.
  static int Run(json::value* map, std::function<void()> act) {
    // The modal call below does not return until the window ends, so act has to be queued first;
    // it then runs inside the modal loop and must close the window itself.
    PostGuiTask(std::move(act));
    return RunWindowModalByName("ExpandEditDisplayWindow", nullptr, map, nullptr);
  }
};

TEST_F(TextViewTest, RegistrationRow) {
  const WindowClassRegistration* r = FindWindowClassData("ExpandEditDisplayWindow");
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->caption, L"文本浏览");
  EXPECT_EQ(r->width, 620);
  EXPECT_EQ(r->height, 450);
  EXPECT_STREQ(r->page, L"common/expand_edit.html");
}

TEST_F(TextViewTest, ReadOnlyFlagWithSaveAndCancel) {
  struct Case {
    const char* readonly;  // null: absent
    bool save;
    bool editable;
    int result;
    std::wstring txt;
  };
  // An absent flag acts like "1". Saving gives 1 even when read-only, cancelling gives 2, and only
  // the editable save changes the text.
  const Case cases[] = {
      {"1", true, false, 1, L"原文"}, {"1", false, false, 2, L"原文"},    {"0", true, true, 1, L"原文，改"},
      {"0", false, true, 2, L"原文"}, {nullptr, true, false, 1, L"原文"}, {nullptr, false, false, 2, L"原文"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.readonly ? c.readonly : "absent") + (c.save ? " save" : " cancel"));
    json::value map = json::value::make_map();
    map.set_item("txt", json::value(L"原文"));
    if (c.readonly) map.set_item("readonly", json::value(c.readonly));
    bool sawReadonly = false;
    std::wstring shown;
    int r = Run(&map, [&] {
      ASSERT_NE(Open(), nullptr);
      shown = Editor().get_value().get(L"");
      sawReadonly = Editor().has_attribute(L"readonly");
      if (!sawReadonly) in::TypeText(Editor(), L"，改");
      in::Click(qvtest::Find(Open(), c.save ? L"#btn_save" : L"#btn_cancel"));
    });
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(shown, L"原文");
    EXPECT_EQ(sawReadonly, !c.editable);
    // In the fourth case the suffix was typed and then cancelled, so 原文 here shows that txt is
    // written on saving only.
    EXPECT_EQ(map.get_item("txt").get(L""), c.txt);
  }
}

TEST_F(TextViewTest, WithoutAParameterMapItEndsWithTwo) {
  // Nothing is queued to press a button, so the window has to end by itself.
  EXPECT_EQ(RunWindowModalByName("ExpandEditDisplayWindow", nullptr, nullptr, nullptr), 2);
  EXPECT_EQ(OpenWindowCount(), 0u);
}

TEST_F(TextViewTest, ImportReplacesTheTextWithTheColumnJoined) {
  SetImportExcelFileFunction(&ImportStandIn::Fn);
  ImportStandIn::rows = {{{L"ImportText", L"A"}}, {{L"ImportText", L"B"}}, {{L"ImportText", L"C"}}};
  json::value map = json::value::make_map();
  map.set_item("txt", json::value(L"旧"));
  map.set_item("readonly", json::value(L"0"));
  std::wstring afterImport, afterCancelledImport, afterNoImport;
  // One modal run covers three presses in order: the text stays 旧, becomes A,B,C, and is still
  // A,B,C after the cancelled import of X.
  int r = Run(&map, [&] {
    // without an import installed the press changes nothing
    SetImportExcelFileFunction(nullptr);
    in::Click(qvtest::Find(Open(), L"#btn_import"));
    afterNoImport = Editor().get_value().get(L"");
    SetImportExcelFileFunction(&ImportStandIn::Fn);
    in::Click(qvtest::Find(Open(), L"#btn_import"));
    afterImport = Editor().get_value().get(L"");
    // a cancelled import, even after handing over rows, leaves the editor as it was
    ImportStandIn::answer = false;
    ImportStandIn::rows = {{{L"ImportText", L"X"}}};
    in::Click(qvtest::Find(Open(), L"#btn_import"));
    afterCancelledImport = Editor().get_value().get(L"");
    in::Click(qvtest::Find(Open(), L"#btn_save"));
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(afterNoImport, L"旧");
  EXPECT_EQ(afterImport, L"A,B,C");
  EXPECT_EQ(afterCancelledImport, L"A,B,C");
  EXPECT_EQ(map.get_item("txt").get(L""), L"A,B,C");
  EXPECT_EQ(ImportStandIn::columns, L"(ImportText,导入文本列)");
  EXPECT_EQ(ImportStandIn::key, L"ImportText");
}

}  // namespace
