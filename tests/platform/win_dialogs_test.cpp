/*
 * Checks message boxes, file dialogs and folder dialogs that are answered by a responder instead
 * of a user. A call such as MessageBoxW goes to the current responder, and the tests then look at
 * what the caller sees: the answer, the owner's enabled state, the filled buffer or the error
 * code. Expectations are registered before the call that uses them. Those still unused are
 * reported when the ScriptedResponder is destroyed, so tests of such failures give it a block of
 * its own.
 */
#include <gtest/gtest-spi.h>

#include <functional>
#include <thread>

#include "platform/base/textconv.h"
#include "platform/win/dialogs.h"
#include "platform/win/headless.h"
#include "support/test_paths.h"
#include "support/win_fixture.h"
#include "support/win_responder.h"

using namespace win;
using qvtest::ScriptedResponder;
using qvtest::ScriptedWindowClass;

namespace {

class WinDialogs : public qvtest::WinTest {};

TEST(WinHeadless, DefaultResponderDeclinesEveryBox) {
  // Null selects the default responder. The earlier one is put back at the end, since the setting
  // outlives this test.
  Responder* previous = SetResponder(nullptr);
  struct Case {
    // The expected answer is the declining button the box really has: Cancel where there is one,
    // No for Yes/No, Abort for Abort/Retry/Ignore, and OK when it stands alone. The icon bits do
    // not change the choice.
    UINT type;
    int answer;
  } cases[] = {{MB_OK, IDOK},         {MB_OKCANCEL, IDCANCEL},       {MB_YESNO | MB_ICONINFORMATION, IDNO},
               {MB_YESNOCANCEL, IDCANCEL}, {MB_ABORTRETRYIGNORE, IDABORT}, {MB_RETRYCANCEL, IDCANCEL}};
  for (auto& c : cases) EXPECT_EQ(MessageBoxW(nullptr, L"t", L"c", c.type), c.answer) << c.type;
  OPENFILENAMEW ofn;
  wchar_t buf[260] = L"";
  ofn.lpstrFile = buf;
  ofn.nMaxFile = 260;
  EXPECT_FALSE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);  // cancelled, not failed
  std::wstring folder;
  EXPECT_FALSE(BrowseForFolderW(nullptr, L"x", &folder));
  SetResponder(previous);
}

TEST_F(WinDialogs, TheFixtureFailsOnABoxNobodyScripted) {
  // The macro passes only if the statement produces exactly one non-fatal failure containing this
  // text.
  EXPECT_NONFATAL_FAILURE(MessageBoxW(nullptr, L"意外", L"出错", MB_OK), "unexpected message box");
}

TEST_F(WinDialogs, AScriptedAnswerCanLetAWorkersTaskRunWhileTheBoxIsOpen) {
  ScriptedWindowClass cls;
  HWND owner = cls.Create(nullptr, WS_POPUP | WS_VISIBLE);
  // The box is opened on this child, so the test can tell whether the disabling reaches its
  // top-level parent.
  HWND edit = cls.Create(owner, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10});
  bool taskRan = false, ownerDisabledDuringTask = false;
  // The message carries a pointer to the task, not a copy, so the task must stay alive until the
  // message has been dispatched.
  cls.SetHandler([&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_APP) {
      (*reinterpret_cast<std::function<void()>*>(l))();
      return 0;
    }
    return std::nullopt;
  });
  std::function<void()> task = [&] {
    taskRan = true;
    ownerDisabledDuringTask = !IsWindowEnabled(owner);
  };
  ScriptedResponder responder;
  responder.ExpectMessageBox(IDYES)
      .Caption(L"提示")
      .Text(L"确定删除吗?")
      .Icon(MB_ICONINFORMATION)
      .Buttons(MB_YESNO)
      .Owner(edit)
      .Before([&] {
        // Joining first guarantees that the message is queued before the pump runs; otherwise the
        // pump could go idle too early and the task would miss the open box.
        std::thread([&] { PostMessageW(owner, WM_APP, 0, reinterpret_cast<LPARAM>(&task)); }).join();
        PumpUntilIdle();
      });
  EXPECT_EQ(MessageBoxW(edit, L"确定删除吗?", L"提示", MB_YESNO | MB_ICONINFORMATION), IDYES);
  EXPECT_TRUE(taskRan);
  EXPECT_TRUE(ownerDisabledDuringTask);  // the box disables the owner's top-level window
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  ASSERT_EQ(responder.Boxes().size(), 1u);
}

TEST_F(WinDialogs, AnOwnerThatWasDisabledStaysDisabled) {
  ScriptedWindowClass cls;
  HWND owner = cls.Create(nullptr, WS_POPUP | WS_VISIBLE);
  // Disabled before the box opens, so closing the box must restore the earlier state and not
  // simply enable the owner.
  EnableWindow(owner, 0);
  ScriptedResponder responder;
  responder.ExpectMessageBox(IDOK);
  MessageBoxW(owner, L"x", L"y", MB_OK);
  EXPECT_FALSE(IsWindowEnabled(owner));
}

TEST_F(WinDialogs, UnexpectedOrMissingBoxesFailTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedResponder responder;
        EXPECT_EQ(MessageBoxW(nullptr, L"未预期", L"出错", MB_OKCANCEL), IDCANCEL);
      },
      "unexpected message box");
  // Nothing opens a box here; the failure comes from the responder's destruction at the end of the
  // block.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedResponder responder;
        responder.ExpectMessageBox(IDOK).Text(L"一定要来");
      },
      "never came");
  // The stray message box must not use up the queued file dialog. Exactly one failure is allowed,
  // so a second complaint about the dialog would fail the test. The empty path makes the dialog
  // return false.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedResponder responder;
        responder.ExpectFileDialog(FileDialogKind::Open, L"");
        MessageBoxW(nullptr, L"x", L"y", MB_OK);
        wchar_t buf[8] = L"";
        OPENFILENAMEW ofn;
        ofn.lpstrFile = buf;
        ofn.nMaxFile = 8;
        EXPECT_FALSE(GetOpenFileNameW(&ofn));  // the expected dialog still comes
      },
      "a file dialog was expected");
  // A scripted answer is checked against the buttons of the actual box: IDYES cannot come from
  // MB_OK.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedResponder responder;
        responder.ExpectMessageBox(IDYES);
        MessageBoxW(nullptr, L"x", L"y", MB_OK);  // no Yes button on this box
      },
      "not one of the box's buttons");
}

TEST_F(WinDialogs, FileDialogsHandTheirSettingsOverAndFillTheBuffer) {
  qvtest::TempDir dir;
  qvtest::WriteFileBytes(dir / "a.csv", "x");
  std::wstring folder = qv::Utf8ToWide(dir.path().string());
  ScriptedResponder responder;
  // The check runs inside GetSaveFileNameW. A failed ASSERT leaves only this lambda, so the rest
  // of the test still runs.
  responder.ExpectFileDialog(FileDialogKind::Save, folder + L"/report").Check([&](const FileDialogRequest& r) {
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filters[0], (std::pair<std::wstring, std::wstring>{L"CSV Files(*.csv)", L"*.csv"}));
    EXPECT_EQ(r.filters[1].second, L"*.*");
    EXPECT_EQ(r.defExt, L"csv");
    EXPECT_EQ(r.flags, OFN_OVERWRITEPROMPT | OFN_SHOWHELP);
  });
  wchar_t buf[260] = L"";
  OPENFILENAMEW ofn;
  // Label and pattern pairs are separated by nulls and the list ends with an empty string: the
  // written \0 plus the literal's own terminator.
  ofn.lpstrFilter = L"CSV Files(*.csv)\0*.csv\0All\0*.*\0";
  ofn.lpstrFile = buf;
  ofn.nMaxFile = 260;
  ofn.lpstrDefExt = L"csv";
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_SHOWHELP;
  ASSERT_TRUE(GetSaveFileNameW(&ofn));
  EXPECT_EQ(std::wstring(buf), folder + L"/report.csv");  // the default extension is added
  // Both offsets index into the buffer, the first just past the last slash and the second just
  // past the dot.
  EXPECT_EQ(std::wstring(buf + ofn.nFileOffset), L"report.csv");
  EXPECT_EQ(std::wstring(buf + ofn.nFileExtension), L"csv");

  // An open dialog that requires an existing file never hands back a missing one.
  responder.ExpectFileDialog(FileDialogKind::Open, folder + L"/missing.csv");
  // Answers are used in order: the first call gets missing.csv and fails, the second gets a.csv,
  // which was created above.
  responder.ExpectFileDialog(FileDialogKind::Open, folder + L"/a.csv");
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  buf[0] = 0;
  EXPECT_FALSE(GetOpenFileNameW(&ofn));
  EXPECT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(std::wstring(buf), folder + L"/a.csv");

  // A path longer than the buffer is refused with the system's error code.
  responder.ExpectFileDialog(FileDialogKind::Open, folder + L"/a.csv");
  // Only the stated size shrinks. "/a.csv" alone is six characters, so the path cannot fit
  // whatever the temporary folder is called.
  ofn.nMaxFile = 5;
  EXPECT_FALSE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);

  responder.ExpectFileDialog(FileDialogKind::Folder, folder);
  std::wstring chosen;
  EXPECT_TRUE(BrowseForFolderW(nullptr, L"选择目录", &chosen));
  EXPECT_EQ(chosen, folder);
  EXPECT_EQ(responder.FileDialogs().back().title, L"选择目录");
}

}  // namespace
