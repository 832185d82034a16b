// Ctrl+F in a tree: the keyword asked with the real prompt window (answered by
// script), the forward walk with its one wrap-around, and the not-found message.
#include "widgets/treeview_search/treeview_search.h"

#include <deque>
#include <memory>

#include "app/app_fixture.h"
#include "app/common/prompt.h"
#include "platform/htmlayout/input.h"
#include "support/win_responder.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace {

struct Answer {
  std::wstring text;  // replaces what the prompt shows
  bool cancel = false;
};

// The real prompt window, answering each time it opens with the next scripted answer
// and keeping the text it offered.
class CScriptedPrompt : public CFeedBackWindow {
 public:
  static inline std::deque<Answer> answers;
  static inline std::vector<std::wstring> offered;
  void OnCreate(void* param) override {
    CFeedBackWindow::OnCreate(param);
    offered.push_back(qvtest::Find(this, L"#input_text").get_value().get(L""));
    CScriptedPrompt* self = this;
    PostGuiTask([self] {
      Answer a;
      if (answers.empty()) {
        ADD_FAILURE() << "a prompt nobody expected";
        a.cancel = true;
      } else {
        a = answers.front();
        answers.pop_front();
      }
      if (!a.cancel) {
        in::SetEditValue(qvtest::Find(self, L"#input_text"), a.text);
        in::Click(qvtest::Find(self, L"#btn_save"));
      } else {
        in::Click(qvtest::Find(self, L"#btn_cancel"));
      }
    });
  }
};

struct SelectionSink : htmlayout::event_handler {
  SelectionSink() : event_handler(htmlayout::HANDLE_BEHAVIOR_EVENT) {}
  std::vector<std::wstring> selected;
  bool handle_event(element, htmlayout::BEHAVIOR_EVENT_PARAMS& p) override {
    if (p.cmd == htmlayout::SELECT_SELECTION_CHANGED) selected.push_back(p.he.get_attribute(L"id", L""));
    return false;
  }
};

const char* kTree = R"(<html><head><link rel="stylesheet" href="app:/common/common.css"></head><body>
<widget type="tree" id="tree">
<option id="a"><caption>华北仓</caption>
  <option id="a1">北京 Beijing</option>
  <option id="a2"><caption>天津</caption><option id="a21">滨海 binhai</option></option>
</option>
<option id="b"><caption>华南仓</caption><option id="b1">广州 GuangZhou</option></option>
<option id="c">杂项 Misc</option>
</widget><p id="other">不是树</p></body></html>)";

class TreeSearchTest : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    RegisterWindowCreatorImpl("FeedBackWindow", &StandardWindowCreator<CScriptedPrompt>, typeid(CScriptedPrompt));
    CScriptedPrompt::answers.clear();
    CScriptedPrompt::offered.clear();
    doc_ = std::make_unique<htmlayout::Document>([this](const std::wstring& url, std::string& bytes) {
      const unsigned char* b = nullptr;
      std::size_t n = 0;
      if (!zip_.Load(url, &b, &n)) return false;
      bytes.assign(reinterpret_cast<const char*>(b), n);
      return true;
    });
    doc_->AttachWindowEventHandler(&sink_);
    doc_->LoadHtml(kTree, L"app:/test/tree.html");
    doc_->UpdateBehaviors();
    for (const element& o : E(L"#tree").select_all(L"option"))
      if (o.find_first(L"option")) o.set_state(htmlayout::STATE_COLLAPSED);
  }
  void TearDown() override {
    doc_->DetachWindowEventHandler(&sink_);
    doc_.reset();
    RegisterWindowCreatorImpl("FeedBackWindow", &StandardWindowCreator<CFeedBackWindow>, typeid(CFeedBackWindow));
    AppTest::TearDown();
  }
  element E(const wchar_t* sel) { return doc_->root().find_first(sel); }
  void Search(std::vector<Answer> answers, const wchar_t* on = L"#tree") {
    CScriptedPrompt::answers.assign(answers.begin(), answers.end());
    E(on).set_focus();
    in::Key(*doc_, 'F', htmlayout::CONTROL_KEY_PRESSED);
    doc_->DoPostedEvents();
    EXPECT_TRUE(CScriptedPrompt::answers.empty()) << "the dialog ended early";
  }
  std::wstring Current() {
    element c = E(L"#tree option:current");
    return c ? c.get_attribute(L"id", L"") : L"-";
  }
  void ExpectNotFound() {
    responder_.ExpectMessageBox(win::IDOK).Text(L"未找到包含该关键字的节点!").Caption(L"雀洛管理系统");
  }

  htmlayout::CZipResLoader zip_{L"SKIN"};
  std::unique_ptr<htmlayout::Document> doc_;
  SelectionSink sink_;
  qvtest::ScriptedResponder responder_;
};

TEST_F(TreeSearchTest, FindsInACollapsedBranchIgnoringLatinCaseAndAsksAgain) {
  ASSERT_FALSE(E(L"#a21").is_visible());
  Search({{L"BINHAI"}, {L"", true}});
  EXPECT_EQ(Current(), L"a21");
  EXPECT_TRUE(E(L"#a21").is_visible());
  EXPECT_TRUE(E(L"#a2").get_state(htmlayout::STATE_EXPANDED));
  EXPECT_TRUE(E(L"#a").get_state(htmlayout::STATE_EXPANDED));
  EXPECT_FALSE(E(L"#b").get_state(htmlayout::STATE_EXPANDED)) << "other branches stay closed";
  EXPECT_EQ(sink_.selected, std::vector<std::wstring>{L"a21"});
  // The question comes back offering the keyword as it was searched.
  EXPECT_EQ(CScriptedPrompt::offered, (std::vector<std::wstring>{L"", L"binhai"}));
  EXPECT_EQ(responder_.PendingSteps(), 0u);
}

TEST_F(TreeSearchTest, EnterFindsTheNextMatchAndWrapsToTheTopOnce) {
  // "仓" labels the nodes a and b; Chinese matches as written. Without a current node
  // the search starts after the first node, so a is reached by wrapping round.
  Search({{L"仓"}, {L"仓"}, {L"仓"}, {L"", true}});
  EXPECT_EQ(sink_.selected, (std::vector<std::wstring>{L"b", L"a", L"b"}));
  EXPECT_EQ(Current(), L"b");

  // From the last node, a match before it is found by wrapping round.
  E(L"#b").set_state(0, htmlayout::STATE_CURRENT);
  E(L"#c").set_state(htmlayout::STATE_CURRENT);
  sink_.selected.clear();
  Search({{L"guangzhou"}, {L"", true}});
  EXPECT_EQ(Current(), L"b1");
  EXPECT_TRUE(E(L"#b1").is_visible());
}

TEST_F(TreeSearchTest, NoMatchAndTheFirstNodeCasesShowTheMessage) {
  ExpectNotFound();
  Search({{L"不存在"}, {L"  \t", false}});
  EXPECT_EQ(Current(), L"-");
  EXPECT_TRUE(sink_.selected.empty());

  // Only the first node matches and it is the current one: it is excluded and no
  // wrap-around is made from the first node.
  E(L"#a").set_state(htmlayout::STATE_CURRENT);
  ExpectNotFound();
  Search({{L"华北"}, {L"", true}});
  EXPECT_EQ(Current(), L"a");
  EXPECT_TRUE(sink_.selected.empty());
  EXPECT_EQ(responder_.PendingSteps(), 0u);
}

TEST_F(TreeSearchTest, OnlyCtrlFOnATreeAsks) {
  E(L"#tree").set_focus();
  in::Key(*doc_, 'F');
  E(L"#other").set_focus();
  in::Key(*doc_, 'F', htmlayout::CONTROL_KEY_PRESSED);
  EXPECT_TRUE(CScriptedPrompt::offered.empty());
}

}  // namespace
