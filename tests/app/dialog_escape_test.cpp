// Escape in a dialog: it is the dialog's cancel (its own cancel handler or the
// framework's), an open drop-down takes it first, and a window of running work keeps it.
#include <filesystem>
#include <functional>
#include <string>

#include "app/base/base_window.h"
#include "app/common/progress_window.h"
#include "app/registry/open_windows.h"
#include "platform/htmlayout/input.h"
#include "platform/win/headless.h"
#include "services/list_import/import_windows.h"
#include "support/when_window_opens.h"
#include "tests/app/app_fixture.h"

namespace {

constexpr int kNotClosed = 99;

void PressEscape(htmlayout::CCoolWindow* w) {
  htmlayout::input::Key(*w->root().document(), htmlayout::VK_ESCAPE);
  qvview::Pump();
}

// After the window's turn: a window still open is closed with kNotClosed, so a case
// whose Escape did nothing ends instead of waiting.
void CloseIfStillOpen(htmlayout::CCoolWindow* w) {
  const win::HWND h = w->hwnd();
  PostGuiTask([h, w] {
    PostGuiTask([h, w] {
      if (win::IsWindow(h)) htmlayout::CCoolWindow::CloseWithResult(w, kNotClosed);
    });
  });
}

// A dialog whose cancel is the framework's: a hidden and a disabled cancel come first
// in its page, and a drop-down may be open.
class CEscapeSampleWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{
        "QvEscapeSampleWindow", "CEscapeSampleWindow", L"escape/sample.html", L"样例", 400, 300, 0x928C0000,
        0x928C0000, 0};
    return r;
  }
};
QV_REGISTER_WINDOW(CEscapeSampleWindow);

class DialogEscape : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    std::filesystem::create_directories(root.path() / "escape");
    qvtest::WriteFileBytes(root.path() / "escape" / "sample.html",
                           "<html><body><widget type=select-dropdown id=pick><caption></caption><popup>"
                           "<option value=1>一</option><option value=2>二</option></popup></widget><div style=\"display:none\"><button class=btn_cancel>隐藏</button></div>"
                           "<button class=btn_cancel disabled>停用</button><button class=btn_cancel>取消</button>"
                           "</body></html>");
  }
};

TEST_F(DialogEscape, EscapeIsTheDialogsCancel) {
  ListImport::ImportFieldParam columns;
  columns.columns = {{L"GoodsNO", L"货品编号", true}, {L"Count", L"数量", false}};
  columns.headings = {L"货品编号", L"数量"};
  json::value excel;
  excel.set_item("template_path", json::value(L""));
  struct Case {
    const char* what;
    const char* window;
    void* param;
    std::function<void(htmlayout::CCoolWindow*)> before;  // done before Escape
    bool openAfterFirst;                                 // the first Escape left it open
  };
  bool openBetween = false;
  const Case cases[] = {
      {"own handler of #btn_cancel", "ImportFieldWindow", &columns, nullptr, false},
      {"own handler, popup style", "SelectExcelWindow", &excel, nullptr, false},
      {"the framework's .btn_cancel", "QvEscapeSampleWindow", nullptr, nullptr, false},
      {"an open drop-down closes first", "QvEscapeSampleWindow", nullptr,
       [](htmlayout::CCoolWindow* w) {
         htmlayout::input::Click(qvtest::Find(w, L"#pick"));
         qvview::Pump();
         ASSERT_TRUE(qvtest::Find(w, L":popup"));
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openBetween = false;
    qvtest::WhenWindowOpens(c.window, [&](htmlayout::CCoolWindow* w) {
      if (c.before) c.before(w);
      PressEscape(w);
      if (c.openAfterFirst) {
        const win::HWND h = w->hwnd();
        // the posted cancel has had its turn when this runs
        PostGuiTask([&, h, w] {
          PostGuiTask([&, h, w] {
            openBetween = win::IsWindow(h) && !qvtest::Find(w, L":popup");
            if (openBetween) PressEscape(w);
            CloseIfStillOpen(w);
          });
        });
        return;
      }
      CloseIfStillOpen(w);
    });
    EXPECT_EQ(RunWindowModalByName(c.window, nullptr, c.param, nullptr), 2);
    EXPECT_EQ(openBetween, c.openAfterFirst);
  }
  EXPECT_TRUE(columns.chosen.empty());
  EXPECT_FALSE(excel.get_item("excel_path").is_string());
}

// The progress window shows work that goes on to its end: Escape leaves it.
TEST_F(DialogEscape, TheProgressWindowStays) {
  ShowProgress(L"正在审核...", nullptr);
  htmlayout::CCoolWindow* w = FindOpenWindowByName("progress_window");
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  PressEscape(w);
  win::PumpUntilIdle();
  DrainGuiTasks();
  EXPECT_TRUE(win::IsWindow(h));
  CloseProgress();
}

}  // namespace
