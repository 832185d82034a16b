// The distributor lists: the ledger's period and distributor, its order-row actions, the
// recharge log's operator search and the directory's searches and recharge-detail
// period, with typed text and dates only ever bound.
#include <algorithm>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

#include "db/sql/sql_filter.h"
#include "money/common/period_check.h"
#include "money/distri_validbalance_chglog/distri_validbalance_chglog_window.h"
#include "money/distributor_setting/distributor_setting_window.h"
#include "tests/money/distributor_fixture.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

// Writes the bound values as "name=value;" in the filter's own order. Whatever is not a string
// goes through AsInt64, so this suits the integer and text values used here.
std::string Values(const db::SqlFilter& f) {
  std::string out;
  for (const auto& [name, v] : f.values())
    out += name + "=" + (v.kind() == db::SqlValue::String ? v.AsText() : std::to_string(v.AsInt64())) + ";";
  return out;
}

// A null refusal marks an accepted case. November 30 to December 31 is 31 days and passes, one day
// earlier makes 32 and is refused. The accepted end loses its 10:20:30 and becomes 23:59:59, so
// the whole last day counts. Both -1 (全部) and 0 are refused as no distributor.
TEST(DistributorLedgerFilter, PeriodAndDistributorAreCheckedThenBound) {
  struct Case {
    const char* what;
    std::wstring start, end;
    int distributor;
    const wchar_t* refusal;
    const char* values;
  } cases[] = {
      {"31 days", L"2026-11-30", L"2026-12-31 10:20:30", 5, nullptr,
       "start=2026-11-30 00:00:00;end=2026-12-31 23:59:59;distributor=5;"},
      {"32 days", L"2026-11-29", L"2026-12-31", 5, money::kPeriodTooLong, nullptr},
      {"reversed", L"2026-12-31", L"2026-12-30", 5, money::kPeriodReversed, nullptr},
      {"no start", L"", L"2026-12-30", 5, money::kPeriodMissing, nullptr},
      {"not a date", L"abcd-ef-gh", L"2026-12-30", 5, money::kPeriodMissing, nullptr},
      {"全部", L"2026-12-01", L"2026-12-30", -1, L"请选择分销商", nullptr},
      {"no choice", L"2026-12-01", L"2026-12-30", 0, L"请选择分销商", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const wchar_t* refusal = nullptr;
    const auto f = CDistriValdBalanceChglogWindow::LedgerFilter(c.start, c.end, c.distributor, refusal);
    if (c.refusal) {
      EXPECT_FALSE(f);
      EXPECT_EQ(std::wstring(refusal ? refusal : L""), c.refusal);
      continue;
    }
    ASSERT_TRUE(f);
    EXPECT_EQ(Values(*f), c.values);
    // The dates all contain 2026, so its absence from the text shows they travel as bound values.
    EXPECT_EQ(f->text().find("2026"), std::string::npos) << f->text();
  }
}

class DistributorListsTest : public DistributorTest {
 protected:
  void SetUp() override {
    DistributorTest::SetUp();
    // Each ledger row probes one edge for distributor 5 in December: 1 lies before the period, 4
    // is late on its last day with an operator missing from the user table, 3 is an order row with
    // target 77, 5 belongs to distributor 6, and 6 looks like a recharge except for its remark.
    // The names with quotes, percent signs, underscores and a backslash are there for the
    // searches.
    db_.Exec(R"(
      insert into g_distri_validbalance_chglog(RecID, DistributorID, OperatorID, TargetID, Balance, ValidBalance,
        UnPayTradeFee, Eachfee, IOType, OperationType, Remark, CreateTime) values
        (1, 5, 21, 0, 4000, 4000, 0, 1000, 1, 1, '充值', '2026-11-29 12:00:00'),
        (2, 5, 22, 0, 4500, 4500, 0, 500, 1, 1, '充值', '2026-12-01 08:00:00'),
        (3, 5, 21, 77, 4500, 4200, 300, 300, 0, 3, '订单占用', '2026-12-20 09:00:00'),
        (4, 5, 99, 0, 5000, 4200, 800, 500, 1, 1, '充值', '2026-12-31 23:30:00'),
        (5, 6, 21, 0, 100, 100, 0, 100, 1, 1, '充值', '2026-12-10 10:00:00'),
        (6, 5, 21, 0, 5000, 4200, 800, 1, 1, 1, '调整', '2026-12-11 10:00:00');
      insert into g_sys_userlist(Uid, UserName) values(40, 'o''neil'), (41, '50%_off\x');
      insert into g_distri_validbalance_chglog(RecID, DistributorID, OperatorID, Eachfee, IOType, Remark, CreateTime)
        values (7, 5, 40, 7, 1, '充值', '2026-12-12 00:00:00'), (8, 5, 41, 8, 1, '充值', '2026-12-13 00:00:00');
      insert into g_cfg_distributorlist(DistributorID, DistributorName, DistributorNO) values
        (8, 'it''s 分销', 'Q1'), (9, '百分之百%_分销', 'Q_2'), (10, '百分之百分销', 'Q%3');
    )");
  }
  static std::vector<std::wstring> Ids(const element& list) {
    std::vector<std::wstring> ids;
    // Rows without rec_id, such as a heading, are skipped. The ids keep the order on screen.
    for (const element& row : list.select_all(L"tr[rec_id]"))
      ids.push_back(row.get_attribute(L"rec_id", L""));
    return ids;
  }
};

TEST_F(DistributorListsTest, LedgerShowsOneDistributorsPeriodWithTheWholeEndDay) {
  std::vector<std::wstring> shown, afterReset;
  bool folded = false;
  std::wstring begin, distributor;
  Run("DistriValdBalanceChglogWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlText(w, "#reg_date_begin", L"2026-12-01");
    SetCtrlText(w, "#reg_date_end", L"2026-12-31");
    Choose(w, L"#distributor_list", 5);
    const std::size_t from = RequestCount();
    Click(w, L"#btn_filter");
    for (const std::string& sql : SqlSince(from)) EXPECT_EQ(sql.find("2026"), std::string::npos) << sql;
    shown = Ids(Find(w, L"#chg_list"));
    // Reset puts the form fields back but does not search again, so the rows found before must
    // still be listed afterwards.
    Click(w, L"#btn_reset");
    begin = GetCtrlText(w, "#reg_date_begin");
    distributor = GetCtrlText(w, "#distributor_list");
    afterReset = Ids(Find(w, L"#chg_list"));
    Click(w, L"#btn_fold");
    folded = Find(w, L"body").has_attribute(L"panel_hidden");
  });
  // Newest first by CreateTime, from December 31 23:30 for row 4 down to December 1 for row 2. Row
  // 4 would be lost if the period ended at midnight at the start of its last day.
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"4", L"3", L"8", L"7", L"6", L"2"}));
  EXPECT_EQ(begin, GetDateText(-1));
  EXPECT_EQ(distributor, L"-1");
  EXPECT_EQ(afterReset, shown);
  EXPECT_TRUE(folded);
}

TEST_F(DistributorListsTest, LedgerOrderActionsNeedAnOrderRow) {
  std::vector<std::wstring> opened;
  std::string where;
  standIns.Register("MoneyCommonDetailWindow", 1, [&](const StandInRun&, void* param) {
    const auto* m = static_cast<const json::value*>(param);
    opened.push_back(m->get_item("sqlname").get(L"") + L"|" + m->get_item("title").get(L""));
    const db::SqlFilter f = db::SqlFilter::FromValue(db::SqlValue(m->get_item("sqlwhere")));
    where = f.text() + "|" + Values(f);
  });
  std::vector<int> trades;
  standIns.Register("TradeDetailWindow", 1, [&](const StandInRun&, void* param) {
    trades.push_back(*static_cast<const int*>(param));
  });
  // The boxes come in the order of the clicks: first with nothing ticked, then twice with recharge
  // row 2, once for each menu entry.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择查看记录!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该记录非订单类型");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该记录非订单类型");
  Run("DistriValdBalanceChglogWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlText(w, "#reg_date_begin", L"2026-12-01");
    SetCtrlText(w, "#reg_date_end", L"2026-12-31");
    Choose(w, L"#distributor_list", 5);
    Click(w, L"#btn_filter");
    const element list = Find(w, L"#chg_list");
    Click(w, L"#mnu_trade_detail");
    list.find_first(L"tr[rec_id='2']").set_state(htmlayout::STATE_CHECKED);
    Click(w, L"#mnu_trade_detail");
    Click(w, L"#mnu_valid_chglog_trade");
    // The second argument names the bits to clear. Row 2 has to be unticked before row 3 is
    // ticked, or both would be selected.
    list.find_first(L"tr[rec_id='2']").set_state(0, htmlayout::STATE_CHECKED);
    list.find_first(L"tr[rec_id='3']").set_state(htmlayout::STATE_CHECKED);
    Click(w, L"#mnu_trade_detail");
    Click(w, L"#mnu_valid_chglog_trade");
  });
  EXPECT_EQ(trades, (std::vector<int>{77}));
  EXPECT_EQ(opened, (std::vector<std::wstring>{L"distri_valid_chglog_trade|可用余额变化明细"}));
  // The order's rows of every distributor, the order bound.
  EXPECT_EQ(where.find("77"), where.find("target=77") + 7);
  // The recorded string is the SQL text followed by the values, and the check above wants the
  // first 77 right after "target=", seven characters in, so the text itself holds no order id.
  // This line makes sure that "target=77" is there at all.
  EXPECT_NE(where.find("operation=3;target=77;"), std::string::npos) << where;
  EXPECT_EQ(where.find("Distributor"), std::string::npos) << where;
}

// As wildcards, "%_" would match every operator name of at least one character; taken literally it
// finds just 50%_off\x. The leading blank in " admin" is not trimmed, so nothing matches. "admin"
// gives row 1 alone: rows 3 and 6 have the same operator but are no recharges, and row 5 belongs
// to distributor 6.
TEST_F(DistributorListsTest, RechargeLogSearchesOperatorsLiterally) {
  struct Case {
    const char* what;
    std::wstring typed;
    std::vector<std::wstring> rows;
  } cases[] = {
      {"quote", L"o'n", {L"7"}},          {"wildcards", L"%_", {L"8"}}, {"backslash", L"\\", {L"8"}},
      {"end blanks kept", L" admin", {}}, {"admin", L"admin", {L"1"}},
  };
  int id = 5;
  std::vector<std::wstring> all;
  Run("DistributorRechargeLogWindow", &id, [&](htmlayout::CCoolWindow* w) {
    all = Ids(Find(w, L"#log_list"));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Type(w, L"#search_text", c.typed);
      Click(w, L"#btn_search");
      std::vector<std::wstring> rows = Ids(Find(w, L"#log_list"));
      std::sort(rows.begin(), rows.end());
      EXPECT_EQ(rows, c.rows);
    }
  });
  // Row 6 has the same IOType and OperationType as row 1, and rows 7 and 8 have another
  // OperationType, so among these columns it is the remark 充值 that tells a recharge. Row 4 must
  // appear although no user 99 exists.
  std::sort(all.begin(), all.end());
  // Recharges only, the deleted operator's included; the adjustment and order rows never.
  EXPECT_EQ(all, (std::vector<std::wstring>{L"1", L"2", L"4", L"7", L"8"}));
}

// Search item 1 looks in the name and 2 in the number. The blanks around " %_ " are dropped here,
// unlike in the recharge log. A lone "_" must find Q_2 and not every number, and "%" must find
// Q%3.
TEST_F(DistributorListsTest, DirectorySearchFindsQuotesAndWildcardsLiterally) {
  struct Case {
    const char* what;
    int by;
    std::wstring typed;
    std::vector<std::wstring> rows;
  } cases[] = {
      {"quote", 1, L"it's", {L"8"}},
      {"wildcards", 1, L" %_ ", {L"9"}},
      {"number with underscore", 2, L"_", {L"9"}},
      {"number with percent", 2, L"%", {L"10"}},
  };
  std::vector<std::wstring> all;
  Run("DistributorSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    all = Ids(Find(w, L"#distributorlist"));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Choose(w, L"#sel_item", c.by);
      Type(w, L"#edt_search", c.typed);
      Click(w, L"#btn_search");
      EXPECT_EQ(Ids(Find(w, L"#distributorlist")), c.rows);
    }
  });
  // Rows 5 and 6 of the base fixture plus 8, 9 and 10.
  EXPECT_EQ(all.size(), 5u);
}

// An empty result means the period is accepted. Without the setting the limit is 60 days: October
// 1 to November 30 is exactly 60, December 1 makes 61. The first call also fixes that limit for
// the login, so a missing setting is remembered too.
TEST_F(DistributorListsTest, RechargePeriodLimitIsTheSettingReadOncePerLogin) {
  EXPECT_EQ(CDistributorSettingWindow::CheckRechargePeriod(L"2026-10-01 00:00:00", L"2026-11-30 00:00:00"),
            L"");
  EXPECT_EQ(CDistributorSettingWindow::CheckRechargePeriod(L"2026-10-01 00:00:00", L"2026-12-01 00:00:00"),
            L"筛选时间不得超过60天！");
  EXPECT_EQ(CDistributorSettingWindow::CheckRechargePeriod(L"2026-10-02", L"2026-10-01"),
            L"开始时间不能晚于截止时间！");
  db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('data_time_selector', '30')");
  // Read once: the setting changed meanwhile counts from the next login on.
  EXPECT_EQ(CDistributorSettingWindow::CheckRechargePeriod(L"2026-10-01", L"2026-11-30"), L"");
  // Drops the remembered limit, so the next check reads the 30 inserted above. October 1 to
  // November 1 is 31 days.
  BasicTools::ResetLoginState();
  EXPECT_EQ(CDistributorSettingWindow::CheckRechargePeriod(L"2026-10-01", L"2026-11-01 00:00:00"),
            L"筛选时间不得超过30天！");
  // Whole days are compared: October 31 is day 30, and its 23:59:59 does not push the period over
  // the limit.
  EXPECT_EQ(CDistributorSettingWindow::CheckRechargePeriod(L"2026-10-01", L"2026-10-31 23:59:59"), L"");
}

// The first click has nothing ticked and must change no row. With 6 and 8 both ticked, one click
// blocks 6 alone, and the list shown afterwards has it in last place.
TEST_F(DistributorListsTest, DirectoryBlocksTheFirstTickedDistributor) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要停用的分销商");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"停用成功");
  std::vector<std::wstring> after;
  Run("DistributorSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    htmlayout::dom::element button = Find(w, L"#btn_blockup");
    Click(w, L"#btn_blockup");
    const element list = Find(w, L"#distributorlist");
    list.find_first(L"tr[rec_id='6']").set_state(htmlayout::STATE_CHECKED);
    list.find_first(L"tr[rec_id='8']").set_state(htmlayout::STATE_CHECKED);
    Click(w, L"#btn_blockup");
    after = Ids(Find(w, L"#distributorlist"));
  });
  EXPECT_EQ(Query("select group_concat(DistributorID) from g_cfg_distributorlist where bBlockUp=1"), "6");
  EXPECT_EQ(after.back(), L"6");
}

TEST_F(DistributorListsTest, RechargeDetailOpensThePeriodsRechargesWithBothEndsBound) {
  struct Case {
    const char* what;
    const wchar_t* begin;
    const wchar_t* end;
    const wchar_t* refusal;
  } cases[] = {
      {"sixty days", L"2026-10-01 00:00:00", L"2026-11-30 23:59:59", nullptr},
      {"sixty-one days", L"2026-10-01 00:00:00", L"2026-12-01 00:00:00", L"筛选时间不得超过60天！"},
      {"reversed", L"2026-10-02 00:00:00", L"2026-10-01 23:59:59", L"开始时间不能晚于截止时间！"},
  };
  std::vector<std::string> opened;
  std::wstring startShown;
  const Case* current = nullptr;
  standIns.Register("DateTimeSelectorWindow", 1, [&](const StandInRun&, void* param) {
    // The selector hands its answer back through the object it was given, which is why the
    // parameter is cast to a value that can be changed.
    auto* m = static_cast<json::value*>(param);
    startShown = m->get_item("startdate").get(L"");
    m->set_item("datetime_begin", json::value(current->begin));
    m->set_item("datetime_end", json::value(current->end));
  });
  standIns.Register("MoneyCommonDetailWindow", 1, [&](const StandInRun&, void* param) {
    const auto* m = static_cast<const json::value*>(param);
    const db::SqlFilter f = db::SqlFilter::FromValue(db::SqlValue(m->get_item("sqlwhere")));
    opened.push_back(qv::WideToUtf8(m->get_item("sqlname").get(L"") + L"|" + m->get_item("title").get(L"")) +
                     "|" + f.text() + "|" + Values(f));
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    current = &c;
    opened.clear();
    if (c.refusal) boxes_.ExpectMessageBox(win::IDOK).Text(c.refusal).Owner(nullptr);
    Run("DistributorSettingWindow", nullptr,
        [&](htmlayout::CCoolWindow* w) { Click(w, L"#btn_recharge_detail"); });
    EXPECT_EQ(startShown, GetMonthStartText());
    if (c.refusal) {
      EXPECT_TRUE(opened.empty());
      continue;
    }
    ASSERT_EQ(opened.size(), 1u);
    // Cuts at the second bar, leaving the statement name and the title in front of the filter's
    // text and values.
    EXPECT_EQ(opened[0].substr(0, opened[0].find('|', opened[0].find('|') + 1)),
              "distributor_recharge_detail|充值详情");
    EXPECT_NE(opened[0].find("remark=充值;start=2026-10-01 00:00:00;end=2026-11-30 23:59:59;"),
              std::string::npos)
        << opened[0];
    // The first 2026 must sit right after "start=", six characters in. The filter's SQL comes
    // earlier in the string, so a date written into it would be found first.
    EXPECT_EQ(opened[0].find("2026"), opened[0].find("start=2026") + 6) << opened[0];
  }
}

TEST_F(DistributorListsTest, ANewDistributorShowsTheWholeListAnEditKeepsTheSearch) {
  // Registered with 1, the result the real editor closes with after a save, while the table itself
  // stays as it is. The whole list is therefore still five rows after btn_new.
  standIns.Register("DistributorDetailWindow", 1);
  std::vector<std::wstring> afterNew, afterEdit;
  Run("DistributorSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const auto search = [&] {
      Choose(w, L"#sel_item", 1);
      Type(w, L"#edt_search", L"华");
      Click(w, L"#btn_search");
    };
    search();
    Click(w, L"#btn_new");
    afterNew = Ids(Find(w, L"#distributorlist"));
    // Searched again because btn_new has just dropped the search. 华 matches the names of 5 and 6,
    // and both must still be the list after the edit.
    search();
    Find(w, L"#distributorlist").find_first(L"tr[rec_id='6']").set_state(htmlayout::STATE_CHECKED);
    Click(w, L"#btn_modify");
    afterEdit = Ids(Find(w, L"#distributorlist"));
  });
  EXPECT_EQ(afterNew.size(), 5u);
  EXPECT_EQ(afterEdit, (std::vector<std::wstring>{L"5", L"6"}));
}

}  // namespace
}  // namespace qvtest
