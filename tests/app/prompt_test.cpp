// The prompt window and the prompt functions, run modally from the page archive and
// driven through simulated input.
#include <functional>

#include "app/common/prompt.h"
#include "app/common/text_view.h"
#include "platform/htmlayout/input.h"
#include "tests/app/app_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace {

// The real prompt window, which also records the list binds it asks for and answers
// them with two rows as the list would: its list leaves its data-bound behavior, so
// the window sees the bind.
class CRecordingPrompt : public CFeedBackWindow {
 public:
  // One entry per bind_select call, holding that call's arguments. It is static because the window
  // is gone by the time a test checks it; SetUp empties it, and so does each case that counts its
  // own calls.
  static inline std::vector<std::vector<json::value>> binds;
  // The prompt now open. The modal call creates the window itself and hands the test no pointer,
  // so posted tasks reach it through here; it is null when no prompt is open.
  static inline CRecordingPrompt* last = nullptr;
  void OnCreate(void* param) override {
    last = this;
    // Done before the base class sets the page up, so the list no longer has its behavior by the
    // time its rows are asked for.
    qvtest::Find(this, L"#sel_text").set_style_attribute(L"behavior", L"none");
    CFeedBackWindow::OnCreate(param);
  }
  ~CRecordingPrompt() override {
    // Clears the pointer only if it still names this window, so a late destruction cannot drop a
    // newer prompt.
    if (last == this) last = nullptr;
  }
  bool OnScriptCall(const element& he, htmlayout::XCALL_PARAMS& p) override {
    if (p.method_name != "bind_select") return CFeedBackWindow::OnScriptCall(he, p);
    binds.push_back(p.argv);
    // An existing popup is reused and its content replaced, so a repeated bind does not pile up
    // rows. The two rows do not include 默认; a case that expects that entry checks that the window
    // adds it.
    element popup = he.find_first(L":root > popup");
    if (!popup) {
      popup = element::create(*he.document(), L"popup");
      he.append(popup);
    }
    popup.set_html(L"<option value=\"1\">顺丰</option><option value=\"2\">圆通</option>");
    return true;
  }
};

class PromptTest : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Takes over the name the real prompt is created under, so the prompt functions open the
    // recorder without knowing of it.
    RegisterWindowCreatorImpl("FeedBackWindow", &StandardWindowCreator<CRecordingPrompt>,
                              typeid(CRecordingPrompt));
    CRecordingPrompt::binds.clear();
  }
  void TearDown() override {
    // Puts the real class back under the name, so a later test in the same process does not get
    // the recorder.
    RegisterWindowCreatorImpl("FeedBackWindow", &StandardWindowCreator<CFeedBackWindow>,
                              typeid(CFeedBackWindow));
    AppTest::TearDown();
  }
  static element El(const wchar_t* sel) { return qvtest::Find(CRecordingPrompt::last, sel); }
  // Which of the three inputs the page shows.
  static std::wstring Shown() {
    // Ids of visible inputs are joined with "+", so a page showing two at once gives
    // "#input_text+#sel_text" and fails the comparison; none visible gives an empty string.
    std::wstring s;
    for (const wchar_t* id : {L"#input_text", L"#input_textarea_text", L"#sel_text"})
      if (El(id).is_visible()) s += s.empty() ? id : std::wstring(L"+") + id;
    return s;
  }
};

enum class Act { Save, Cancel, CaptionClose };

// Ends the open prompt, so a task calls this last, after reading all it needs from the page.
void Finish(Act a) {
  switch (a) {
    case Act::Save:
      in::Click(qvtest::Find(CRecordingPrompt::last, L"#btn_save"));
      break;
    case Act::Cancel:
      in::Click(qvtest::Find(CRecordingPrompt::last, L"#btn_cancel"));
      break;
    case Act::CaptionClose:
      // Closes by the system command of the title bar, a path that touches no button of the page.
      win::SendMessageW(CRecordingPrompt::last->hwnd(), win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
      break;
  }
}

TEST_F(PromptTest, PromptTextOverModesAndActions) {
  struct Case {
    int mode;
    const wchar_t* def;
    const wchar_t* typed;
    Act act;
    bool ok;
    std::wstring out;
    std::wstring shown;
  };
  // Typed text lands after the default: 备注 with 一 typed saves as 备注一. Mode 1 shows the multi-line
  // input, modes 0 and 2 the single-line one. Rows that are not saved expect 原值, the text out held
  // before the call.
  const Case cases[] = {
      {0, L"备注", L"一", Act::Save, true, L"备注一", L"#input_text"},
      {0, nullptr, L"二", Act::Save, true, L"二", L"#input_text"},
      {1, L"第一行", L"第二行", Act::Save, true, L"第一行第二行", L"#input_textarea_text"},
      {2, L"x", L"y", Act::Save, true, L"xy", L"#input_text"},
      {0, L"备注", L"一", Act::Cancel, false, L"原值", L"#input_text"},
      {1, L"备注", L"一", Act::CaptionClose, false, L"原值", L"#input_textarea_text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " act " << static_cast<int>(c.act));
    std::wstring out = L"原值", shown, title, hint, tip, initial;
    // Posted before the modal call, because that call returns only once the window closes; its
    // message loop runs the task. Results are copied to locals, as the page no longer exists when
    // they are compared.
    PostGuiTask([&] {
      ASSERT_NE(CRecordingPrompt::last, nullptr);
      shown = Shown();
      title = win::GetWindowTextW(CRecordingPrompt::last->hwnd());
      hint = El(L"#hint_text").text();
      tip = El(L"#tip").text();
      element input = El(c.mode == 1 ? L"#input_textarea_text" : L"#input_text");
      // Read before typing, so it holds the default alone; a null default reads as empty.
      initial = input.get_value().get(L"");
      in::TypeText(input, c.typed);
      Finish(c.act);
    });
    EXPECT_EQ(PromptText(out, L"请输入备注", nullptr, L"修改备注", c.def, c.mode, L"最多200字"), c.ok);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(title, L"修改备注");
    EXPECT_EQ(hint, L"请输入备注");
    EXPECT_EQ(tip, L"最多200字");
    EXPECT_EQ(initial, c.def ? c.def : L"");
    EXPECT_EQ(OpenWindowCount(), 0u);
  }
}

TEST_F(PromptTest, PromptSelectListsAndDefaults) {
  struct Case {
    const char* what;
    int mode, def, useId;
    std::function<void(const element&)> pick;  // null: keep the preselection
    Act act;
    bool ok;
    int out;
    std::vector<std::wstring> options;
    json::value preselected;
  };
  const std::vector<std::wstring> withDefault{L"默认", L"顺丰", L"圆通"}, plain{L"顺丰", L"圆通"};
  // Mode 3 puts 默认, value -1, ahead of the bound rows; mode 4 lists the rows alone. In the third
  // case 2 preselects 圆通, picking -1 answers -1, and the id 7 must show up as the second bind
  // argument.
  const Case cases[] = {
      {"mode 4 picks a row", 4, 1, 0, [](const element& s) { in::ChooseOption(s, json::value(2)); },
       Act::Save, true, 2, plain, json::value(1)},
      {"mode 3 default -1 preselects 默认", 3, -1, 0, nullptr, Act::Save, true, -1, withDefault,
       json::value(-1)},
      {"mode 3 picking 默认 answers -1", 3, 2, 7,
       [](const element& s) { in::ChooseOption(s, json::value(-1)); }, Act::Save, true, -1, withDefault,
       json::value(2)},
      {"mode 4 cancelled", 4, 1, 0, [](const element& s) { in::ChooseOption(s, json::value(2)); },
       Act::Cancel, false, 99, plain, json::value(1)},
      {"mode 3 closed from the caption", 3, 1, 0, nullptr, Act::CaptionClose, false, 99, withDefault,
       json::value(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole loop, and each case expects exactly one bind of its own.
    CRecordingPrompt::binds.clear();
    // No option has the value 99, so finding it afterwards proves a prompt that was not saved left
    // out alone.
    int out = 99;
    std::vector<std::wstring> options;
    json::value preselected;
    std::wstring shown;
    bool editable = true;
    PostGuiTask([&] {
      ASSERT_NE(CRecordingPrompt::last, nullptr);
      shown = Shown();
      element sel = El(L"#sel_text");
      editable = sel.has_attribute(L"editable");
      sel.select(L"option", [&](const element& o) {
        options.push_back(o.text());
        // Returning false lets the search go on to the next option, so the whole list is
        // collected.
        return false;
      });
      // Must come before the pick, which would replace the preselected value.
      preselected = sel.get_value();
      if (c.pick) c.pick(sel);
      Finish(c.act);
    });
    EXPECT_EQ(
        PromptSelect(out, L"物流", nullptr, L"选择物流", c.def, c.mode, L"dict_logistics_list", c.useId),
        c.ok);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(shown, L"#sel_text");
    EXPECT_FALSE(editable);
    EXPECT_EQ(options, c.options);
    // The two fallbacks differ, so values that are both not numbers fail here instead of comparing
    // equal.
    EXPECT_EQ(preselected.get(-100), c.preselected.get(-200));
    // UseID 0 binds with the key alone; otherwise the id follows it
    ASSERT_EQ(CRecordingPrompt::binds.size(), 1u);
    const auto& args = CRecordingPrompt::binds[0];
    ASSERT_EQ(args.size(), c.useId ? 2u : 1u);
    EXPECT_EQ(args[0].get(L""), L"dict_logistics_list");
    if (c.useId) {
      EXPECT_EQ(args[1].get(0), c.useId);
    }
  }
}

TEST_F(PromptTest, EmptyListKeyLeavesOnlyTheDefaultEntry) {
  int out = 5;
  std::vector<std::wstring> options;
  PostGuiTask([&] {
    El(L"#sel_text").select(L"option", [&](const element& o) {
      options.push_back(o.text());
      return false;
    });
    Finish(Act::Save);
  });
  // With no key there is nothing to bind: the list holds 默认 alone, and saving it turns 5 into -1.
  EXPECT_TRUE(PromptSelect(out, L"", nullptr, L"", -1, 3, nullptr, 0));
  EXPECT_EQ(out, -1);
  EXPECT_EQ(options, std::vector<std::wstring>{L"默认"});
  EXPECT_TRUE(CRecordingPrompt::binds.empty());
}

TEST_F(PromptTest, TextViewSavesOnlyEditableText) {
  RegisterWindowCreatorImpl("ExpandEditDisplayWindow", &StandardWindowCreator<CExpandEditDisplayWindow>,
                            typeid(CExpandEditDisplayWindow));
  auto editAndSave = [] {
    // The cast gives null if the first open window is of another class, which the next check
    // reports.
    auto* w = dynamic_cast<CExpandEditDisplayWindow*>(FirstOpenWindow());
    ASSERT_NE(w, nullptr);
    element ed = qvtest::Find(w, L"#expand_edit");
    if (!ed.has_attribute(L"readonly"))
      in::TypeText(ed, L"+");
    else
      ed.set_value(json::value(L"改过"));  // even a changed read-only text is not taken back
    in::Click(qvtest::Find(w, L"#btn_save"));
  };
  // Carried through all three calls: the first appends "+", and the other two must leave that
  // result as it is.
  std::wstring text = L"长文本";
  PostGuiTask(editAndSave);
  EXPECT_TRUE(ShowExpandEdit(text, nullptr, false));
  EXPECT_EQ(text, L"长文本+");
  PostGuiTask(editAndSave);
  // Saving a read-only view still answers true; only the text stays unchanged.
  EXPECT_TRUE(ShowExpandEdit(text, nullptr, true));
  EXPECT_EQ(text, L"长文本+");
  PostGuiTask([] { in::Click(qvtest::Find(FirstOpenWindow(), L"#btn_cancel")); });
  EXPECT_FALSE(ShowExpandEdit(text, nullptr, false));
  EXPECT_EQ(text, L"长文本+");
}

}  // namespace
