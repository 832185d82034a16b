// The rank price change log (every row at first, the filter panel's dates parsed and
// bound, the merchant-code search exact) and a distributor login's price query, which
// shows its own rank's prices only, whatever condition reaches the statement.
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/sql/sql_filter.h"
#include "money/common/login_distributor.h"
#include "money/distri_rank_price_editlog/distri_rank_price_editlog_window.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "tests/money/rank_price_fixture.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

// Keeps the list's own order, so the comparisons also pin the sorting, newest record first.
std::vector<std::wstring> LogIds(const element& list) {
  std::vector<std::wstring> ids;
  for (const element& row : list.select_all(L":root > tr[rec_id]")) ids.push_back(row.get_attribute(L"rec_id", L""));
  return ids;
}

// Writes the bound values in the order the filter holds them, each closed by a semicolon: an end
// date and user 21 give "2026-12-20 23:59:59;21;".
std::string FilterValues(const db::SqlFilter& f) {
  std::string out;
  for (const auto& [name, v] : f.values())
    out += (v.kind() == db::SqlValue::String ? v.AsText() : std::to_string(v.AsInt64())) + ";";
  return out;
}

TEST(RankPriceLogPanel, DatesAreParsedAndBoundTheEndThroughItsDay) {
  // A user or rank of -1 binds nothing. A time typed with the end date is dropped, so 08:00:00
  // becomes 23:59:59 and the whole day counts. A one-digit day is accepted and padded; slashes and
  // month 13 are refused.
  struct Case {
    const char* what;
    std::wstring begin, end;
    int user, rank;
    const char* values;  // nullptr: refused
  } cases[] = {
      {"both", L"2026-12-01", L"2026-12-20 08:00:00", -1, -1, "2026-12-01 00:00:00;2026-12-20 23:59:59;"},
      {"start only", L"2026-12-1", L"", -1, -1, "2026-12-01 00:00:00;"},
      {"end only", L"", L"2026-12-20", 21, -1, "2026-12-20 23:59:59;21;"},
      {"none", L"", L"", -1, 2, "2;"},
      {"start no date", L"12/01/2026", L"", -1, -1, nullptr},
      {"end no date", L"", L"2026-13-01", -1, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.values) {
      try {
        CDistriRankPriceEditlogWindow::PanelFilter(c.begin, c.end, c.user, c.rank);
        // Reached only when PanelFilter returns instead of throwing, which would let a bad date
        // through.
        ADD_FAILURE() << "not refused";
      } catch (const OrderFilterStop& stop) {
        EXPECT_EQ(stop.text, L"时间格式不正确!");
      }
      continue;
    }
    const db::SqlFilter f = CDistriRankPriceEditlogWindow::PanelFilter(c.begin, c.end, c.user, c.rank);
    EXPECT_EQ(FilterValues(f), c.values);
    // The dates must be found among the values alone, never in the condition's text.
    EXPECT_EQ(f.text().find("2026"), std::string::npos) << f.text();
  }
}

class RankPriceLogTest : public RankPriceTest {};

TEST_F(RankPriceLogTest, OpensWithEveryRowAndFiltersOnlyWhenAsked) {
  std::vector<std::wstring> opened, day, upTo, salesman, afterReset, exact, ofRank;
  std::vector<std::wstring> operators;
  // The boxes come in this order: first the unreadable start date, then the blank search.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"时间格式不正确!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索内容！");
  Run("DistriRankPriceEditlogWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#log_list");
    opened = LogIds(list);
    // The panel already offers a start date while the list holds every row, so the offered dates
    // take effect only with the filter button.
    EXPECT_EQ(GetCtrlText(w, "#reg_date_begin").substr(0, 10), GetDateText(-1));
    for (const element& o : Find(w, L"#user_list").select_all(L"option")) operators.push_back(o.text());
    SetCtrlText(w, "#reg_date_begin", L"2026-12-20");
    // The same day at both ends still finds row 2, since the range runs from midnight to 23:59:59.
    SetCtrlText(w, "#reg_date_end", L"2026-12-20");
    Click(w, L"#btn_filter");
    day = LogIds(list);
    // Without a start the range is open towards the past, which adds row 1 to row 2.
    SetCtrlText(w, "#reg_date_begin", L"");
    Click(w, L"#btn_filter");
    upTo = LogIds(list);
    SetCtrlText(w, "#reg_date_end", L"");
    Choose(w, L"#user_list", 21);
    Click(w, L"#btn_filter");
    salesman = LogIds(list);
    // Reset puts the panel back but does not read the list again, so the salesman's rows 3 and 1
    // stay on show.
    Click(w, L"#btn_reset");
    afterReset = LogIds(list);
    EXPECT_EQ(GetCtrlInt(w, "#user_list"), -1);
    // A date without dashes is refused with a message.
    SetCtrlText(w, "#reg_date_begin", L"20261201");
    Click(w, L"#btn_filter");
    Type(w, L"#search_text", L"  ");
    Click(w, L"#btn_search");
    // The blanks are trimmed and the underscore is literal. The unreadable start date still stands
    // in the panel, yet this search raises no date message: it does not read the panel.
    Type(w, L"#search_text", L" A_1 ");
    const std::size_t from = RequestCount();
    Click(w, L"#btn_search");
    exact = LogIds(list);
    EXPECT_FALSE(TextSent(from, "A_1"));
    // The typed code stays in its box, so the rank narrows the rows 3 and 2 to row 3.
    Choose(w, L"#search_rank", 2);
    Click(w, L"#btn_search");
    ofRank = LogIds(list);
    Click(w, L"#btn_search_cancel");
    EXPECT_EQ(LogIds(list), opened);
  });
  EXPECT_EQ(opened, (std::vector<std::wstring>{L"3", L"2", L"1"}));
  EXPECT_EQ(day, (std::vector<std::wstring>{L"2"}));
  EXPECT_EQ(upTo, (std::vector<std::wstring>{L"2", L"1"}));
  EXPECT_EQ(salesman, (std::vector<std::wstring>{L"3", L"1"}));
  EXPECT_EQ(afterReset, salesman);
  EXPECT_EQ(exact, (std::vector<std::wstring>{L"3", L"2"}));
  EXPECT_EQ(ofRank, (std::vector<std::wstring>{L"3"}));
  // Only unblocked salesmen: fx_a (22) logged a change but is none.
  EXPECT_EQ(operators, (std::vector<std::wstring>{L"全部", L"admin"}));
}

// The SQLite stand-in of FN_CUR_USER_ID() answers 1: the session's user is Uid 1.
class PriceQueryTest : public RankPriceTest {
 protected:
  void SetUp() override {
    RankPriceTest::SetUp();
    // The row must exist before SessionUser runs, because that only updates it.
    db_.Exec("insert into g_sys_userlist(Uid, UserName) values(1, 'fx_session')");
  }
  void SessionUser(int distribute, int distributor) {
    db_.Exec("update g_sys_userlist set bDistribute=" + std::to_string(distribute) +
             ", DistributorID=" + std::to_string(distributor) + " where Uid=1");
    // The login comes after the update, so whatever it reads from the user's row is already the
    // new pair.
    LogIn(1);
  }
};

TEST_F(PriceQueryTest, OtherLoginsAreToldAndNothingOpens) {
  // A distributor login needs both the flag and a distributor id; either one alone counts as none
  // and yields id 0.
  struct Case {
    const char* what;
    int distribute, distributor;
  } cases[] = {{"no distributor user", 0, 0}, {"flag without distributor", 1, 0}, {"distributor without flag", 0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionUser(c.distribute, c.distributor);
    EXPECT_EQ(money::LoginDistributorId(), 0);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"当前登录账号不是分销商账号！");
    const std::size_t from = RequestCount();
    // The refused window returns 2 to its caller without having opened.
    EXPECT_EQ(RunWindowModalByName("DistriPriceSearchWindow", nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(FirstOpenWindow(), nullptr);
    // The refusal comes before the list is read, so no price is fetched for such a login.
    for (const std::string& sql : SqlSince(from))
      EXPECT_EQ(sql.find("g_distri_rankspec_price"), std::string::npos) << sql;
  }
}

TEST_F(PriceQueryTest, ADistributorSeesItsOwnRankOnlyInEveryKind) {
  // Distributor 5 holds rank 1, so each expected pair, written SKU:rank, ends in 1. SKUs 11 and 12
  // also have prices in rank 2, which must not show.
  SessionUser(1, 5);
  EXPECT_EQ(money::LoginDistributorId(), 5);
  // Kind 1 takes the code exactly, so "%" finds nothing instead of everything; kind 3 finds "%_"
  // as plain characters within the name.
  struct Case {
    int kind;
    std::wstring typed;
    std::vector<std::string> rows;
  } cases[] = {
      {1, L"A_1", {"12:1"}}, {1, L"%", {}}, {2, L"G-1", {"11:1", "12:1", "14:1"}},
      {3, L"%_", {"13:1"}},  {4, L"短", {"11:1", "12:1", "14:1"}},
  };
  std::vector<std::string> all, forged;
  Run("DistriPriceSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#price_list");
    all = Pairs(list);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.kind);
      Choose(w, L"#search_cause", c.kind);
      Type(w, L"#search_item", c.typed);
      const std::size_t from = RequestCount();
      Click(w, L"#btn_search");
      EXPECT_EQ(Pairs(list), c.rows);
      EXPECT_FALSE(TextSent(from, qv::WideToUtf8(c.typed)));
    }
    // A condition naming another distributor finds nothing: the statement holds to the
    // session's user.
    db::SqlFilter f;
    // Built by hand and handed straight to the list, past the search controls, so only the
    // statement itself can keep the other distributor's prices out.
    f.Add(" WHERE TRUE").AddEquals("dl.DistributorID", "other", db::SqlValue(6));
    list.xcall("page_bind", {json::value("distri_search_pricelist_all"), f.ToValue()});
    forged = Pairs(list);
  });
  EXPECT_EQ(all, (std::vector<std::string>{"11:1", "12:1", "13:1", "14:1", "15:1", "16:1"}));
  EXPECT_TRUE(forged.empty());
}

TEST_F(PriceQueryTest, ABlockedDistributorFindsNothing) {
  SessionUser(1, 6);
  // Blocked before the window opens, so both the first listing and a later search run against the
  // blocked distributor and must come back empty.
  db_.Exec("update g_cfg_distributorlist set bBlockUp=1 where DistributorID=6");
  std::vector<std::string> shown, found;
  Run("DistriPriceSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    shown = Pairs(Find(w, L"#price_list"));
    Type(w, L"#search_item", L"A-1");
    Click(w, L"#btn_search");
    found = Pairs(Find(w, L"#price_list"));
  });
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace qvtest
