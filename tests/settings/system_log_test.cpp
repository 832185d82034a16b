// The system log browser: the day range rules, the search patterns, and filters
// whose dates, operator and module reach the server only as bound values.
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "settings/system_log/system_log_window.h"
#include "settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// BuildFilter is called without a window here, so the rules are checked on plain input. The
// outcome is either a refusal text with a null filter, or a filter whose SQL text and bound values
// can be read separately.
TEST(SystemLogFilter, DayRangeRulesAndOnlyBoundTexts) {
  using In = CSystemLogMgrWindow::FilterInput;
  // The limit falls between the first two rows: 1 January to 1 February is 31 days and passes, one
  // day more is refused. Equal days pass. An empty, blank, malformed or impossible date such as 30
  // February gets the same message as a missing one.
  struct Case {
    In in;
    const wchar_t* refusal;  // null: accepted
  } cases[] = {
      {{L"2026-01-01", L"2026-02-01", -1, L"全部"}, nullptr},  // 31 days
      {{L"2026-01-01", L"2026-02-02", -1, L"全部"}, L"筛选时间不得超过一个月！"},
      {{L"2026-03-05", L"2026-03-04", -1, L"全部"}, L"开始时间不能晚于截止时间！"},
      {{L"2026-03-05", L"2026-03-05", 7, L"系统设置"}, nullptr},
      {{L"", L"2026-03-05", -1, L"全部"}, L"请选择开始时间，截止时间！"},
      {{L"2026-03-05", L"  ", -1, L"全部"}, L"请选择开始时间，截止时间！"},
      {{L"2026-03-05' OR '1'='1", L"2026-03-05", -1, L"全部"}, L"请选择开始时间，截止时间！"},
      {{L"2026-02-30", L"2026-03-05", -1, L"全部"}, L"请选择开始时间，截止时间！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.in.begin + L" " + c.in.end));
    const CSystemLogMgrWindow::Filter f = CSystemLogMgrWindow::BuildFilter(c.in);
    if (c.refusal) {
      // A missing refusal is compared as an empty string, because building a wstring from null is
      // undefined.
      EXPECT_FALSE(f.filter);
      EXPECT_EQ(std::wstring(f.refusal ? f.refusal : L""), c.refusal);
      continue;
    }
    ASSERT_TRUE(f.filter);
    // Both dates of every accepted case start with 2026, so finding that in the SQL text would
    // mean a date was written into it.
    EXPECT_EQ(f.filter->text().find("2026"), std::string::npos) << f.filter->text();
  }
  // The end day counts to its last second; a hostile module stays a value.
  const auto f = CSystemLogMgrWindow::BuildFilter({L"2026-03-05", L"2026-03-05", 7, L"x' OR 1=1 -- "});
  ASSERT_TRUE(f.filter);
  EXPECT_EQ(f.filter->text().find("OR 1=1"), std::string::npos) << f.filter->text();
  // The operator id does stand in the text itself; it is an int, so it cannot carry a quote.
  EXPECT_NE(f.filter->text().find("gsl.Uid=7"), std::string::npos) << f.filter->text();
  std::vector<std::string> values;
  for (const auto& [name, value] : f.filter->values()) values.push_back(name + "=" + value.AsText());
  // The begin day gets 00:00:00 and the end day 23:59:59. The module loses its trailing space but
  // keeps its quote. The comparison also fixes the order in which values() lists the names.
  EXPECT_EQ(values, (std::vector<std::string>{"log_begin=2026-03-05 00:00:00", "log_end=2026-03-05 23:59:59",
                                              "log_modual=x' OR 1=1 --"}));
}

class SystemLogTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // Rows 2 and 3 lie one second apart across midnight, row 4 shares day and operator with row 2
    // but not the module, and rows 1 and 5 hold an a before a b.
    db_.Exec(R"(
      create table g_sys_userlist(Uid INT, UserName VARCHAR(255), bBlockUp TINYINT DEFAULT 0);
      insert into g_sys_userlist values (1, 'admin', 0), (2, 'zhangmin', 0);
      insert into g_sys_systemlog(RecID, CreateTime, Events, Modual, Uid) values
        (1, '2026-03-01 08:00:00', '修改了 a 和 b', '系统设置', 1),
        (2, '2026-03-05 23:59:59', '登录', '用户登录管理', 2),
        (3, '2026-03-06 00:00:00', '登录', '用户登录管理', 2),
        (4, '2026-03-05 10:00:00', '改设置', '系统设置', 2),
        (5, '2026-02-01 10:00:00', 'ab', '赠品策略', 1);
    )");
  }
  // Joins the rec_id of the listed rows in display order, so a comparison checks order as well as
  // content. A row without the attribute shows as "?".
  static std::wstring Ids(htmlayout::CCoolWindow* w) {
    std::wstring out;
    for (const element& row : Find(w, L"#log_list").select_all(L"tr:not(.header)")) {
      if (!out.empty()) out += L",";
      out += row.get_attribute(L"rec_id", L"?");
    }
    return out;
  }
};

TEST_F(SystemLogTest, SearchesAndFiltersListTheirRows) {
  Run("SystemLogMgrWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Ids(w), L"5,4,3,2,1");
    // "a b" finds events holding a, then b.
    in::ChooseOption(Find(w, L"#search_style"), json::value(2));
    in::TypeText(Find(w, L"#search_text"), L"a b");
    in::Click(Find(w, L"#btn_search"));
    // Row 5 holds "ab" with nothing between the letters and still matches, since % also stands for
    // no characters.
    EXPECT_EQ(Ids(w), L"1,5");
    EXPECT_EQ(GetCtrlText(w, "#search_text"), L"");
    bool sentPattern = false;
    for (const auto& r : Requests())
      for (const std::string& u : r.UseTexts()) sentPattern |= u.find("%a%b%") != std::string::npos;
    EXPECT_TRUE(sentPattern);
    // The expected box is registered before the click that raises it.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索内容！");
    in::TypeText(Find(w, L"#search_text"), L"  ");
    in::Click(Find(w, L"#btn_search"));
    in::Click(Find(w, L"#btn_search_cancel"));
    EXPECT_EQ(Ids(w), L"5,4,3,2,1");

    // One day, to its last second, of one operator and one module.
    SetCtrlText(w, "#reg_date_begin", L"2026-03-05");
    SetCtrlText(w, "#reg_date_end", L"2026-03-05");
    in::Click(Find(w, L"#btn_filter"));
    EXPECT_EQ(Ids(w), L"2,4");
    // Rows 2 and 4 both belong to operator 2, so it is the module choice that removes row 2.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#user_list"), json::value(2)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_sort_modual"), json::value(6)));
    in::Click(Find(w, L"#btn_filter"));
    EXPECT_EQ(Ids(w), L"4");

    // A range over a month is refused without an owner, and the rows stay.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"筛选时间不得超过一个月！").Caption(L"雀洛管理系统");
    // Only the begin date moves, which makes the range 63 days; row 4 must still be listed after
    // the refusal.
    SetCtrlText(w, "#reg_date_begin", L"2026-01-01");
    in::Click(Find(w, L"#btn_filter"));
    EXPECT_EQ(Ids(w), L"4");
  });
  for (const auto& r : Requests()) EXPECT_EQ(r.sql.find("2026-03-05"), std::string::npos) << r.sql;
}

}  // namespace
}  // namespace qvtest
