/*
 * Checks the message, question and file-choosing helpers without real dialogs. A case queues the
 * box or dialog it expects on a scripted responder, together with the answer to give, and then
 * calls the helper and compares its return value. The responder holds the expected caption, icon,
 * buttons, owner and request, so the expectations have to be queued before the call they belong
 * to. The fixture's windows serve as owners and show where the focus ends.
 */
#include "app/common/dialogs.h"

#include "platform/base/textconv.h"
#include "platform/win/dialogs.h"
#include "support/test_paths.h"
#include "support/win_fixture.h"
#include "support/win_responder.h"

using namespace win;
using qvtest::ScriptedResponder;
using qvtest::ScriptedWindowClass;

namespace {

class Dialogs : public qvtest::WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    cls = std::make_unique<ScriptedWindowClass>();
    frame = cls->Create(nullptr, WS_POPUP | WS_VISIBLE);
    edit = cls->Create(frame, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10});
    other = cls->Create(frame, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10});
  }
  void TearDown() override {
    // The window class goes before the base fixture is torn down, since SetUp made it after the
    // base was ready.
    cls.reset();
    WinTest::TearDown();
  }
  std::unique_ptr<ScriptedWindowClass> cls;
  HWND frame = nullptr, edit = nullptr, other = nullptr;
};

TEST_F(Dialogs, MessagesUseTheProductCaptionAndGiveTheFocusBack) {
  struct Case {
    bool warning;
    UINT icon;
  } cases[] = {{true, MB_ICONWARNING}, {false, 0}};
  for (auto& c : cases) {
    // The focus starts on the other child, so finding it on edit afterwards proves that the
    // message moved it there.
    SetFocus(other);
    ScriptedResponder r;
    r.ExpectMessageBox(IDOK).Caption(L"雀洛管理系统").Text(L"保存失败").Icon(c.icon).Buttons(MB_OK).Owner(edit);
    ShowMessage(c.warning, L"保存失败", edit);
    EXPECT_EQ(GetFocus(), edit);
  }
  ScriptedResponder r;
  r.ExpectMessageBox(IDOK).Text(L"中文").Caption(L"雀洛管理系统").Owner(nullptr);
  ShowMessageA(false, "\xD6\xD0\xCE\xC4", nullptr);  // GBK
}

TEST_F(Dialogs, AskYesNoIsTrueOnlyForYes) {
  {
    ScriptedResponder r;
    r.ExpectMessageBox(IDYES).Caption(L"提示").Icon(MB_ICONINFORMATION).Buttons(MB_YESNO).Text(L"继续吗?");
    r.ExpectMessageBox(IDNO).Caption(L"雀洛管理系统");
    EXPECT_TRUE(AskYesNo(nullptr, edit, L"继续吗?"));
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_FALSE(AskYesNo(L"雀洛管理系统", nullptr, L"x"));
  }
  // With no responder set nobody can answer, and the question has to come back as a no instead of
  // waiting.
  Responder* previous = SetResponder(nullptr);
  EXPECT_FALSE(AskYesNo(nullptr, nullptr, L"没有人回答"));  // headless: declined
  SetResponder(previous);
}

TEST_F(Dialogs, SaveDialogFilterFollowsThePattern) {
  using Filters = std::vector<std::pair<std::wstring, std::wstring>>;
  // Matching ignores case, as *.CSV shows. A pattern such as *.wlt becomes its own description,
  // while *.txt and null get this whole list.
  Filters all = {{L"All Files(*.*)", L"*.*"},
                 {L"Excel Files(*.xls)", L"*.xls"},
                 {L"CSV Files(*.csv)", L"*.csv"},
                 {L"HTML Files(*.html)", L"*.html"}};
  struct Case {
    const wchar_t* pattern;
    Filters filters;
  } cases[] = {{L"*.xls", {{L"Excel Files(*.xls)", L"*.xls"}}},
               {L"*.CSV", {{L"CSV Files(*.csv)", L"*.csv"}}},
               {L"*.XLSX",
                {{L"Excel Files(*.xlsx)", L"*.xlsx"}, {L"CSV Files(*.csv)", L"*.csv"}, {L"HTML Files(*.html)", L"*.html"}}},
               {L"*.html", {{L"HTML Files(*.html)", L"*.html"}}},
               {L"*.wlt", {{L"*.wlt", L"*.wlt"}}},
               {L"*.txt", all},
               {nullptr, all}};
  for (auto& c : cases) {
    ScriptedResponder r;
    r.ExpectFileDialog(FileDialogKind::Save, L"/tmp/out.x").Owner(frame).Check([&](const FileDialogRequest& q) {
      EXPECT_EQ(q.filters, c.filters) << (c.pattern ? qv::WideToUtf8(c.pattern) : "null");
      EXPECT_EQ(q.flags, 0x12u);
      EXPECT_TRUE(q.initialDir.empty());
      EXPECT_EQ(q.defExt, L"xls");
    });
    EXPECT_EQ(ChooseFileToSave(c.pattern, frame, L"xls"), L"/tmp/out.x");
  }
  ScriptedResponder r;
  r.ExpectFileDialog(FileDialogKind::Save, L"");
  EXPECT_EQ(ChooseFileToSave(L"*.xls", frame, L"xls"), L"");
}

TEST_F(Dialogs, OpenDialogOnlyReturnsAnExistingFile) {
  qvtest::TempDir dir;
  qvtest::WriteFileBytes(dir / "goods.xls", "x");
  std::wstring folder = qv::Utf8ToWide(dir.path().string());
  // Pairs of description and pattern, each ended by a null, with an empty string closing the list.
  const wchar_t filter[] = L"Excel Files(*.xls)\0*.xls\0\0";
  ScriptedResponder r;
  r.ExpectFileDialog(FileDialogKind::Open, folder + L"/goods.xls").Check([&](const FileDialogRequest& q) {
    EXPECT_EQ(q.initialDir, folder);
    EXPECT_EQ(q.filters, (std::vector<std::pair<std::wstring, std::wstring>>{{L"Excel Files(*.xls)", L"*.xls"}}));
    EXPECT_EQ(q.flags, OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    EXPECT_TRUE(q.fileName.empty());
  });
  // The second answer names a file that was never written and the third is empty; both must come
  // back as an empty path.
  r.ExpectFileDialog(FileDialogKind::Open, folder + L"/missing.xls");
  r.ExpectFileDialog(FileDialogKind::Open, L"");
  EXPECT_EQ(ChooseFileToOpen(folder.c_str(), filter, frame, L"xls"), folder + L"/goods.xls");
  EXPECT_EQ(ChooseFileToOpen(folder.c_str(), filter, frame, L"xls"), L"");
  EXPECT_EQ(ChooseFileToOpen(folder.c_str(), filter, frame, L"xls"), L"");
}

}  // namespace
