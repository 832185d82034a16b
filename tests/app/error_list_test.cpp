// The error list report and its window: joining rules, the page built from a report,
// one window per report with the newest in front, the export seam.
#include <vector>

#include "app/common/error_list.h"
#include "app/common/list_io.h"
#include "app/core/thread_timers.h"
#include "platform/htmlayout/input.h"
#include "platform/win/headless.h"
#include "support/win_fixture.h"
#include "tests/app/app_fixture.h"

using htmlayout::dom::element;

namespace {

TEST(ErrorListReport, JoiningRules) {
  struct Case {
    const char* what;
    std::function<void(CErrorList&)> build;
    std::wstring header;
    std::vector<std::wstring> rows;
  };
  const Case cases[] = {
      {"two captions and six empty ones",
       [](CErrorList& r) { r.SetHeader(L"单号", L"原因"); },
       L"单号***原因",
       {}},
      {"an empty caption in the middle leaves no column",
       [](CErrorList& r) { r.SetHeader(L"a", L"b", L"", L"d", L"", L"", L"", L"h"); },
       L"a***b***d***h",
       {}},
      {"the first two stay even when empty", [](CErrorList& r) { r.SetHeader(L"", L""); }, L"***", {}},
      {"line feeds in a row become blanks",
       [](CErrorList& r) { r.AddRow(L"T1", L"库存\n不足", L"x\ny"); },
       L"",
       {L"T1***库存 不足***x y"}},
      {"AddLine keeps any text on one line",
       [](CErrorList& r) { r.AddLine(L"a***b\nc"); },
       L"",
       {L"a***b c"}},
      {"an empty line adds nothing", [](CErrorList& r) { r.AddLine(L""); }, L"", {}},
      {"SetHeaderText takes the text as it is",
       [](CErrorList& r) { r.SetHeaderText(L"x**y***z"); },
       L"x**y***z",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CErrorList r(L"题");
    c.build(r);
    EXPECT_EQ(r.Title, L"题");
    EXPECT_EQ(r.Header, c.header);
    EXPECT_EQ(r.Rows, c.rows);
  }
  // "***" inside a cell splits it into two columns.
  EXPECT_EQ(SplitErrorListLine(L"a***b***c"), (std::vector<std::wstring>{L"a", L"b", L"c"}));
  EXPECT_EQ(SplitErrorListLine(L"a****b"), (std::vector<std::wstring>{L"a", L"*b"}));
  EXPECT_EQ(SplitErrorListLine(L""), (std::vector<std::wstring>{L""}));
}

struct ExportSeen {
  static inline int calls = 0;
  static inline std::wstring table, name;
  static inline bool hadCallback = true;
  static bool Fn(const element& table, win::HWND, const std::wstring& name, const ExportRowCallback& cb) {
    ++calls;
    ExportSeen::table = table.get_attribute(L"id", L"") + L"|" + table.get_attribute(L"row_template", L"");
    ExportSeen::name = name;
    hadCallback = static_cast<bool>(cb);
    return true;
  }
};

class ErrorListWindowTest : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    InitThreadTimers();
  }
  void TearDown() override {
    SetExportFixedRowsFunction(nullptr);
    AppTest::TearDown();
    ReleaseThreadTimers();
  }
};

TEST_F(ErrorListWindowTest, BuildsTheTableFromTheReport) {
  CErrorList r(L"审核失败列表");
  r.SetHeader(L"订单号", L"原因", L"店铺");
  r.AddRow(L"T001", L"缺货\n待补", L"天猫店");
  r.AddLine(L"T002***地址***不全***多余");
  ShowErrorList(r, nullptr);
  ASSERT_EQ(OpenWindowCount(), 1u);
  htmlayout::CCoolWindow* w = FirstOpenWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(win::GetWindowTextW(w->hwnd()), L"审核失败列表");
  element list = qvtest::Find(w, L"#list");
  ASSERT_TRUE(list);
  EXPECT_EQ(list.get_attribute(L"row_template", L""), L".list_field_3 > tr");
  // the template table it names exists and has one cell per column
  element tmpl = w->root().find_first(L".list_field_3 > tr");
  ASSERT_TRUE(tmpl);
  ASSERT_EQ(tmpl.children_count(), 3u);
  EXPECT_EQ(tmpl.child(2).get_attribute(L"field", L""), L"field_3");
  for (int n : {2, 4, 5, 6, 7, 8, 11}) {
    element t = w->root().find_first(L".list_field_" + std::to_wstring(n) + L" > tr");
    ASSERT_TRUE(t) << n;
    EXPECT_EQ(t.children_count(), static_cast<unsigned>(n));
  }

  ASSERT_EQ(list.children_count(), 3u);
  element header = list.child(0);
  EXPECT_EQ(header.get_attribute(L"class", L""), L"header");
  ASSERT_EQ(header.children_count(), 3u);
  EXPECT_EQ(header.child(0).text(), L"订单号");
  EXPECT_EQ(header.child(2).text(), L"店铺");
  element row1 = list.child(1);
  ASSERT_EQ(row1.children_count(), 3u);
  EXPECT_EQ(row1.child(1).text(), L"缺货 待补");
  EXPECT_EQ(row1.child(1).get_attribute(L"field", L""), L"field_2");
  // more cells than captions: every cell still shown
  element row2 = list.child(2);
  ASSERT_EQ(row2.children_count(), 4u);
  EXPECT_EQ(row2.child(3).text(), L"多余");
  EXPECT_EQ(row2.child(3).get_attribute(L"field", L""), L"field_4");
}

TEST_F(ErrorListWindowTest, EveryReportGetsItsOwnWindowNewestInFront) {
  CErrorList first(L"第一批");
  first.SetHeader(L"a", L"b");
  first.AddRow(L"1", L"x");
  CErrorList second(L"第二批");
  second.SetHeader(L"a", L"b");
  second.AddRow(L"2", L"y");
  ShowErrorList(first, nullptr);
  ShowErrorList(second, nullptr);
  ASSERT_EQ(OpenWindowCount(), 2u);
  clock.Advance(100);
  win::PumpUntilIdle();
  win::HWND front = win::GetForegroundWindow();
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(win::GetWindowTextW(front), L"第二批");
  // the first report was not dropped: its window keeps its own rows
  int seen = 0;
  for (win::HWND h : win::GetThreadTopLevelWindows()) {
    std::wstring t = win::GetWindowTextW(h);
    if (t == L"第一批") ++seen;
  }
  EXPECT_EQ(seen, 1);
}

// Escape closes the report it is pressed in, and only that one; other keys leave it.
TEST_F(ErrorListWindowTest, EscapeClosesTheReport) {
  CErrorList first(L"第一批"), second(L"第二批");
  for (CErrorList* r : {&first, &second}) {
    r->SetHeader(L"订单号", L"错误信息");
    r->AddRow(L"1", L"x");
  }
  ShowErrorList(first, nullptr);
  ShowErrorList(second, nullptr);
  ASSERT_EQ(OpenWindowCount(), 2u);
  htmlayout::CCoolWindow* shown = nullptr;
  for (win::HWND h : win::GetThreadTopLevelWindows())
    if (win::GetWindowTextW(h) == L"第二批")
      shown = reinterpret_cast<htmlayout::CCoolWindow*>(win::GetWindowLongPtrW(h, win::GWLP_USERDATA));
  ASSERT_NE(shown, nullptr);
  const win::HWND h = shown->hwnd();
  htmlayout::input::Key(*shown->root().document(), 'A');
  win::PumpUntilIdle();
  EXPECT_TRUE(win::IsWindow(h));
  htmlayout::input::Key(*shown->root().document(), htmlayout::VK_ESCAPE);
  win::PumpUntilIdle();
  EXPECT_FALSE(win::IsWindow(h));
  EXPECT_EQ(OpenWindowCount(), 1u);
}

// Opened over a window that fills the work area, the report leaves its menu bar free
// and stays inside the work area.
TEST_F(ErrorListWindowTest, TheReportLeavesItsParentsMenuBarFree) {
  win::RECT work{};
  ASSERT_TRUE(win::SystemParametersInfoW(win::SPI_GETWORKAREA, 0, &work, 0));
  qvtest::ScriptedWindowClass cls(L"QvReportParent");
  const win::HWND parent = cls.Create(nullptr, win::WS_OVERLAPPEDWINDOW, work);
  CErrorList r(L"导入错误列表");
  r.SetHeader(L"来电号码", L"错误信息");
  r.AddRow(L"1", L"联系电话为空!");
  ShowErrorList(r, parent);
  htmlayout::CCoolWindow* shown = FirstOpenWindow();
  ASSERT_NE(shown, nullptr);
  win::RECT rc{};
  win::GetWindowRect(shown->hwnd(), &rc);
  EXPECT_GE(rc.top, work.top + 100);
  EXPECT_LE(rc.bottom, work.bottom);
  EXPECT_GE(rc.bottom - rc.top, 200);
  win::DestroyWindow(parent);
}

TEST_F(ErrorListWindowTest, ExportHandsTheTableToTheSeam) {
  CErrorList r(L"导出");
  r.SetHeader(L"a", L"b");
  r.AddRow(L"1", L"2");
  ShowErrorList(r, nullptr);
  htmlayout::CCoolWindow* w = FirstOpenWindow();
  ASSERT_NE(w, nullptr);
  // without an installed export the press does nothing and fails nothing
  EXPECT_TRUE(htmlayout::input::Click(qvtest::Find(w, L".export")));
  EXPECT_EQ(ExportSeen::calls, 0);
  SetExportFixedRowsFunction(&ExportSeen::Fn);
  EXPECT_TRUE(htmlayout::input::Click(qvtest::Find(w, L".export")));
  EXPECT_EQ(ExportSeen::calls, 1);
  EXPECT_EQ(ExportSeen::table, L"list|.list_field_2 > tr");
  EXPECT_EQ(ExportSeen::name, L"");
  EXPECT_FALSE(ExportSeen::hadCallback);
}

}  // namespace
