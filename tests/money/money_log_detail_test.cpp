// The money log browser: failed rows never listed, the filter's bound dates, text,
// operators and bill kind, and the bill a row opens by its kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "money/money_log_detail/money_log_detail_window.h"
#include "tests/money/money_inout_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Adds a small set of log rows to the bill fixture, so that a row can open a bill that exists
// there.
class MoneyLogDetailTest : public MoneyInOutListTest {
 protected:
  // The base set-up has to come first, because the rows go into the database it prepares.
  void SetUp() override {
    MoneyInOutListTest::SetUp();
    // Each row serves a case. Row 3 has result 1 and must never be listed, while row 2 with -1
    // must be. Row 4 holds a single quote, written doubled in SQL. Row 6 has no bill number and is
    // earlier in the day than row 5.
    db_.Exec(R"(
      insert into g_money_log(RecID, CreateTime, Operator, BillType, BillID, LogType, LogDetail, OptResult) values
        (1, '2026-12-01 09:00:00', 7, 5, 101, 2, '审核收支单 房租', 0),
        (2, '2026-12-02 09:00:00', 8, 3, 201, 2, '结算应收 货款', -1),
        (3, '2026-12-03 09:00:00', 7, 5, 102, 2, '审核失败的收支单', 1),
        (4, '2026-12-04 09:00:00', 9, 6, 3, 2, '日志''s 备注', 0),
        (5, '2026-12-05 12:00:00', 8, 7, 301, 2, '邮资结算 十二月', 0),
        (6, '2026-12-05 08:00:00', 7, 5, 0, 2, '没有单号', 0);
    )");
  }
  static element LogList(htmlayout::CCoolWindow* w) { return Find(w, L"#log_list"); }
  // Keeps the order on screen, which the filter test relies on.
  static std::vector<int> LogIds(htmlayout::CCoolWindow* w) {
    std::vector<int> ids;
    for (const element& r : LogList(w).select_all(L"tr[rec_id]")) ids.push_back(r.get_attribute_int(L"rec_id", 0));
    return ids;
  }
};

// The order tells the two lists apart. The opening list runs by falling record number, 6 before 5,
// while a filtered one runs by falling time, so row 5 at 12:00 comes before row 6 at 08:00.
TEST_F(MoneyLogDetailTest, FiltersOnBoundDatesTextOperatorsAndSourceAndNeverListsFailures) {
  struct Case {
    const wchar_t* begin;
    const wchar_t* end;
    // A blank separates parts that need not stand side by side: 收支 房租 finds 审核收支单 房租, although 单
    // lies between them.
    const wchar_t* text;
    // Several operators can be ticked, and a row of any one of them matches. With 7 and 8 only row
    // 4, written by 9, drops out.
    std::vector<int> operators;
    int src;
    const wchar_t* message;
    std::vector<int> ids;
  } cases[] = {
      {L"", L"", L"", {}, -1, nullptr, {5, 6, 4, 2, 1}},
      {L"2026-12-01", L"", L"", {}, -1, L"日志时间填写不完整!", {6, 5, 4, 2, 1}},
      // The end time 23:59:59 set at opening takes in the whole end day.
      {L"2026-12-02", L"2026-12-05", L"", {}, -1, nullptr, {5, 6, 4, 2}},
      {L"", L"", L"收支 房租", {}, -1, nullptr, {1}},
      {L"", L"", L"'s", {}, -1, nullptr, {4}},
      {L"", L"", L"", {7, 8}, -1, nullptr, {5, 6, 2, 1}},
      {L"", L"", L"", {}, 5, nullptr, {6, 1}},
  };
  for (const Case& c : cases) {
    std::vector<int> all, ids;
    std::string sent;
    Run("MoneyLogDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      all = LogIds(w);
      // An empty value clears the field explicitly, so a date the window may have set at opening
      // does not take part.
      Find(w, L"#date_reg_begin").set_value(*c.begin ? json::value(c.begin) : json::value());
      Find(w, L"#date_reg_end").set_value(*c.end ? json::value(c.end) : json::value());
      Find(w, L"#search_text").set_value(json::value(c.text));
      for (int id : c.operators) {
        element option = Find(w, L"#sel_operator").find_first((L"option[value='" + std::to_wstring(id) + L"']").c_str());
        // Inside a lambda a failed ASSERT leaves only the lambda, so the checks after Run still
        // execute.
        ASSERT_TRUE(option) << id;
        option.set_state(htmlayout::STATE_CHECKED, 0);
      }
      if (c.src != -1) Choose(w, L"#sel_src", c.src);
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_filter"));
      ids = LogIds(w);
      sent = LastSent("WHERE OptResult IN (-1, 0)  AND");
    });
    EXPECT_EQ(all, (std::vector<int>{6, 5, 4, 2, 1})) << qv::WideToUtf8(c.text);
    // A refused filter must leave the opening list as it was, in its own order, so those cases
    // compare with what was read before the click.
    EXPECT_EQ(ids, c.message ? all : c.ids) << qv::WideToUtf8(c.begin) << qv::WideToUtf8(c.text) << c.src;
    EXPECT_EQ(sent.find("2026-12"), std::string::npos) << sent;
    if (*c.text) {
      EXPECT_EQ(sent.find(qv::WideToUtf8(c.text)), std::string::npos) << sent;
    }
  }
}

// A search the session cannot run says so: the server's refusal in its words, a
// connection lost twice (the list reads once more after a reconnect) as the program's
// "网络错误，请重试", never the transport's text.
TEST_F(MoneyLogDetailTest, AFailedSearchSaysWhatFailed) {
  const struct {
    const char* what;
    bool lost;
    const wchar_t* told;
  } cases[] = {
      {"refused", false, L"Table doesn't exist"},
      {"lost twice", true, L"网络错误，请重试"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Run("MoneyLogDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // Makes sure the opening list was read without trouble, so the message below can only belong
      // to the search.
      ASSERT_FALSE(LogIds(w).empty());
      // The connection has to drop twice, because a single loss would be hidden by the one retry
      // after a reconnect.
      if (c.lost)
        DropWhen("OptResult IN (-1, 0)  AND", false, 2);
      else
        FailWhen("OptResult IN (-1, 0)  AND");
      boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
      in::Click(Find(w, L"#btn_filter"));
    });
    FailWhen("");
    // Shows that the expected message really appeared, since a search failing in silence would
    // leave it waiting.
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
  }
}

// The bill type of the row is mapped to the kind of window to open, and 0 means there is none for
// it.
TEST_F(MoneyLogDetailTest, ARowOpensItsBillByKindOrSaysWhyNot) {
  EXPECT_EQ(CMoneyLogDetailWindow::DocumentKind(5), 6);
  EXPECT_EQ(CMoneyLogDetailWindow::DocumentKind(1), 8);
  EXPECT_EQ(CMoneyLogDetailWindow::DocumentKind(7), 9);
  EXPECT_EQ(CMoneyLogDetailWindow::DocumentKind(6), 0);
  EXPECT_EQ(CMoneyLogDetailWindow::DocumentKind(8), 0);
  WatchDetail();
  Run("MoneyLogDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const auto open = [&](int rec) {
      element row = LogList(w).find_first((L"tr[rec_id='" + std::to_wstring(rec) + L"']").c_str());
      ASSERT_TRUE(row) << rec;
      // The ticks of earlier calls are cleared first, so the menu finds only the wanted row.
      for (element r : LogList(w).select_all(L"tr:checked")) r.set_state(0, htmlayout::STATE_CHECKED);
      row.set_state(htmlayout::STATE_CHECKED, 0);
      ClickMenu(w, L"#mnu_src_detail");
    };
    open(1);
    // Row 4 has bill type 6, which maps to 0. Row 6 fails differently: its type 5 is known, but
    // its bill number is 0.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"未找到该对应界面!");
    open(4);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的来源或类型!");
    open(6);
  });
  EXPECT_EQ(detailOpened_, (std::vector<int>{101}));
}

}  // namespace
}  // namespace qvtest
