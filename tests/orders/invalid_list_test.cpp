// The refused-orders list: the table built from captions and rows as plain text,
// one window per call with the newest in front, and the window's registration.
#include <string>
#include <vector>

#include "app/core/thread_timers.h"
#include "app/framework/view.h"
#include "platform/win/headless.h"
#include "services/trade_utils/invalid_list.h"
#include "tests/app/app_fixture.h"

using htmlayout::dom::element;

namespace {

class InvalidListTest : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    InitThreadTimers();
  }
  void TearDown() override {
    AppTest::TearDown();
    ReleaseThreadTimers();
  }
  // The table's texts, row by row (the header first).
  static std::vector<std::vector<std::wstring>> Cells(win::HWND h) {
    std::vector<std::vector<std::wstring>> out;
    element root = h ? qvview::GetRootElement(h) : element();
    element table = root ? root.find_first(L"#invalid_list") : element();
    for (unsigned i = 0; table && i < table.children_count(); ++i) {
      std::vector<std::wstring> row;
      for (unsigned k = 0; k < table.child(i).children_count(); ++k) row.push_back(table.child(i).child(k).text());
      out.push_back(row);
    }
    return out;
  }
  static win::HWND WindowTitled(const std::wstring& title) {
    for (win::HWND h : win::GetThreadTopLevelWindows())
      if (win::GetWindowTextW(h) == title) return h;
    return nullptr;
  }
};

TEST_F(InvalidListTest, ShowsCaptionsAndRowsAsWrittenOneCellPerCaption) {
  ShowInvalidList(L"解锁失败订单", {L"订单编号", L"操作失败原因"},
                  {{L"QT001", L"订单已被张敏签出\n请稍后", L"11"},
                   {L"QT002"},
                   {L"<b>&amp;", L"a\r\nb"},
                   {}});
  ASSERT_EQ(OpenWindowCount(), 1u);
  htmlayout::CCoolWindow* w = FirstOpenWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetWindowRegistryName(w), "InvalidListWindow");
  EXPECT_EQ(win::GetWindowTextW(w->hwnd()), L"解锁失败订单");
  EXPECT_EQ(qvtest::Find(w, L".sys_caption .sys_title").text(), L"解锁失败订单");
  // The order id of a refused row is not shown; a short row gets empty cells; markup
  // stays text; only line feeds become blanks.
  EXPECT_EQ(Cells(w->hwnd()), (std::vector<std::vector<std::wstring>>{{L"订单编号", L"操作失败原因"},
                                                               {L"QT001", L"订单已被张敏签出 请稍后"},
                                                               {L"QT002", L""},
                                                               {L"<b>&amp;", L"a\r b"},
                                                               {L"", L""}}));
  element table = qvtest::Find(w, L"#invalid_list");
  EXPECT_EQ(table.child(0).get_attribute(L"class", L""), L"header");
  EXPECT_FALSE(table.find_first(L"b"));
  EXPECT_EQ(win::GetForegroundWindow(), w->hwnd());
  win::RECT r;
  win::GetWindowRect(w->hwnd(), &r);
  EXPECT_EQ(r.right - r.left, 1100);
  EXPECT_EQ(r.bottom - r.top, 700);
}

TEST_F(InvalidListTest, EmptyCaptionsAndNoRows) {
  ShowInvalidList(L"无列", {}, {{L"a", L"b"}});
  ShowInvalidList(L"无行", {L"单号", L"原因\n(服务器)"}, {});
  EXPECT_EQ(Cells(WindowTitled(L"无列")), (std::vector<std::vector<std::wstring>>{{}, {}}));
  // A caption keeps its line feed.
  EXPECT_EQ(Cells(WindowTitled(L"无行")), (std::vector<std::vector<std::wstring>>{{L"单号", L"原因\n(服务器)"}}));
}

TEST_F(InvalidListTest, EveryCallGetsItsOwnWindowNewestInFront) {
  std::vector<TradeErrorRow> rows = {{L"QT1", L"第一批"}};
  ShowInvalidList(L"签出失败订单", {L"订单编号", L"操作失败原因"}, rows);
  rows = {{L"QT2", L"第二批"}};  // the caller may reuse its rows at once
  ShowInvalidList(L"签入失败订单", {L"订单编号", L"操作失败原因"}, rows);
  ASSERT_EQ(OpenWindowCount(), 2u);
  win::HWND first = WindowTitled(L"签出失败订单");
  win::HWND second = WindowTitled(L"签入失败订单");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(Cells(first).at(1), (std::vector<std::wstring>{L"QT1", L"第一批"}));
  EXPECT_EQ(Cells(second).at(1), (std::vector<std::wstring>{L"QT2", L"第二批"}));

  // Something else comes to the front; the timers bring the lists back, newest last.
  win::SetForegroundWindow(first);
  clock.Advance(100);
  win::PumpUntilIdle();
  EXPECT_EQ(win::GetForegroundWindow(), second);

  // Closing one leaves the other.
  win::SendMessageW(second, win::WM_CLOSE, 0, 0);
  win::PumpUntilIdle();
  EXPECT_EQ(OpenWindowCount(), 1u);
  EXPECT_EQ(WindowTitled(L"签入失败订单"), nullptr);
  EXPECT_EQ(WindowTitled(L"签出失败订单"), first);
  ShowInvalidList(L"再次失败", {L"订单编号"}, {{L"QT3"}});
  EXPECT_EQ(OpenWindowCount(), 2u);
}

}  // namespace
