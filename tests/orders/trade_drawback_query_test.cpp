// The compensation query over the dti test peer (SQLite): today's compensations and
// their three sums at opening, the date refusals, each filter with its values bound
// (a reason with a quote and a percent sign, a remark whose "%" stays a wildcard),
// a failing sum, and the export's cell texts.
#include <functional>
#include <string>
#include <vector>

#include "db/catalog/sql_catalog.h"
#include "orders/trade_drawback_query/trade_drawback_query_window.h"
#include "tests/orders/trade_drawback_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Adds compensations of today and one older one, so that the window has something to list when it
// opens. Every test here starts from the same five records, 101 to 105.
class TradeDrawbackQueryTest : public TradeDrawbackTest {
 protected:
  void SetUp() override {
    TradeDrawbackTest::SetUp();
    // The first ten characters are the date alone, which the rows below join with a time of day.
    today_ = qv::WideToUtf8(GetNowText().substr(0, 10));
    // The user table is made again with the bSalesman column. Only order 32 gets a salesman, and
    // all the other orders keep 0. Reason 703 reads O'Brien 50% once SQL has undone the doubled
    // quote.
    db_.Exec(R"(
      drop table g_sys_userlist;
      create table g_sys_userlist(UID INT, UserName VARCHAR(255), bBlockUp INT DEFAULT 0, bSalesman INT DEFAULT 0);
      insert into g_sys_userlist values(9, '张敏', 0, 1), (4, '李四', 0, 0);
      create table g_cfg_shoplist(ShopID INT, ShopName VARCHAR(255), ShopType INT, bBlockUp INT, OrderPos INT);
      insert into g_cfg_shoplist values(1, '旗舰店', 1, 0, 0), (2, '分店', 1, 0, 0);
      insert into g_cfg_otherlist values(703, 7, 'O''Brien 50%');
      alter table g_trade_tradelist add column SalesManID INT DEFAULT 0;
      update g_trade_tradelist set SalesManID = 9 where TradeID = 32;
    )");
    const std::string t = today_;
    // Bills 1, 2 and 3 are of today with the states 0, 1 and 2, and only bill 2 has a check time.
    // Compensation 104 hangs on an old bill and 105 on none, so neither may be listed. Order 12 is
    // not among the orders of the compensation fixture but belongs to the order query's data.
    db_.Exec("insert into g_money_inout(InOutID, AccountID, AmountIn, AmountOut, CurStatus, CreateTime, ChkTime) values"
             "(1, 5501, 0, 12.5, 0, '" + t + " 09:00:00', NULL), (2, 5502, 5, 0, 1, '" + t + " 09:10:00', '" + t +
             " 11:00:00'), (3, 5501, 0, 8, 2, '" + t + " 09:20:00', NULL), (4, 5501, 0, 20, 3, '2026-01-01 "
             "09:00:00', NULL);"
             "insert into g_trade_drawback(RecID, TradeID, OperatorID, DrawBackValue, CreateTime, Reason, "
             "DrawBackMonth, Remark, InOutID) values"
             "(101, 12, 9, -12.5, '" + t + " 09:00:00', 'O''Brien 50%', '2026年12月', '50%折扣', 1),"
             "(102, 32, 9, 5, '" + t + " 09:10:00', '质量问题', '', '', 2),"
             "(103, 33, 4, -8, '" + t + " 09:20:00', '运费补偿', '2026年12月底', '', 3),"
             "(104, 34, 9, -20, '2026-01-01 09:00:00', '运费补偿', '', '', 4),"
             "(105, 35, 9, -3, '" + t + " 09:30:00', '运费补偿', '', '', 0);");
  }
  void Run(WindowStep act) {
    InWindowClosedByHandle("TradeDrawbackQueryWindow", std::move(act));
    RunWindowModalByName("TradeDrawbackQueryWindow", nullptr, nullptr, nullptr);
  }
  // Keeps the order of the rows on the page, so comparing with {103, 102, 101} checks the sorting
  // as well. Rows without a rec_id are passed over.
  static std::vector<int> Listed(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (const element& r : Find(w, L"#tb_list").select_all(L":root > tr[rec_id]"))
      out.push_back(r.get_attribute_int(L"rec_id", 0));
    return out;
  }
  // The order is checked, waiting, all; the expected lists in the tests follow it.
  static std::vector<std::wstring> Sums(htmlayout::CCoolWindow* w) {
    return {Find(w, L"#check_money_count").text(), Find(w, L"#nocheck_money_count").text(),
            Find(w, L"#money_count").text()};
  }
  // An empty text stands for a date left out, which the refusal cases need.
  static void Dates(htmlayout::CCoolWindow* w, const std::wstring& begin, const std::wstring& end) {
    in::SetDateValue(Find(w, L"#date_begin"), begin);
    in::SetDateValue(Find(w, L"#date_end"), end);
    qvview::Pump();
  }
  std::string today_;
};

TEST_F(TradeDrawbackQueryTest, OpensOnTodaysCompensationsWithTheirSums) {
  Run([&](htmlayout::CCoolWindow* w) {
    // The one without a bill has no bill time; the written-off one is two days old.
    EXPECT_EQ(Listed(w), (std::vector<int>{103, 102, 101}));
    // The amounts are added without their signs: 5 checked and 12.5 waiting make 17.5.
    // Compensation 103, whose bill has state 2, is listed, but its 8 is in none of the three sums.
    EXPECT_EQ(Sums(w), (std::vector<std::wstring>{L"5.0000", L"12.5000", L"17.5000"}));
    const element first = Find(w, L"#tb_list > tr[rec_id=\"101\"]");
    EXPECT_EQ(first.find_first(L"[field=AccountName]").text(), L"现金账户");
  });
  Run([&](htmlayout::CCoolWindow* w) {
    // The filter column folds away and comes back; the list keeps its rows.
    EXPECT_TRUE(in::Click(Find(w, L"#btn_filter_switch")));
    qvview::Pump();
    // The page marks the folded state on the body and hides the column itself; both are checked,
    // then both the mark and the rows after unfolding.
    EXPECT_TRUE(Find(w, L"body").has_attribute(L"filter_hidden"));
    EXPECT_EQ(Find(w, L"#div_filter").get_style_attribute(L"display"), L"none");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_filter_switch")));
    qvview::Pump();
    EXPECT_FALSE(Find(w, L"body").has_attribute(L"filter_hidden"));
    EXPECT_EQ(Listed(w), (std::vector<int>{103, 102, 101}));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_close")));
    qvview::Pump();
    EXPECT_EQ(w->ModalResult, 2) << "关闭 closes the window";
  });
  // Looks at what was really sent by both windows, then at the catalog's text, so that SP_EXEC can
  // come in neither by the record nor by the sending code.
  for (const DtiRequest& r : Requests()) EXPECT_EQ(r.sql.find("SP_EXEC"), std::string::npos) << r.sql;
  EXPECT_EQ(std::string(FindCatalogRecord("trade_query_drawback_all")->Sql).find("SP_EXEC"), std::string::npos);
}

// Each refusal has to come before the statement: the list stays as it was at opening and nothing
// naming the compensation table is sent. Both dates missing has a message of its own, different
// from one missing.
TEST_F(TradeDrawbackQueryTest, TheDatesAreCheckedBeforeAnythingIsRead) {
  struct Case {
    const wchar_t* begin;
    const wchar_t* end;
    const wchar_t* message;
  };
  const Case cases[] = {
      {L"", L"", L"请选择要筛选的时间段!"},
      {L"", L"2026-01-05", L"开单时间不完整!"},
      {L"2026-01-05", L"", L"开单时间不完整!"},
      {L"2026-01-06", L"2026-01-05", L"开始时间不能大于结束时间!"},
  };
  Run([&](htmlayout::CCoolWindow* w) {
    const std::vector<int> before = Listed(w);
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.message));
      Dates(w, c.begin, c.end);
      // Taken after the dates are set, so that only requests caused by the click are counted.
      const std::size_t at = RequestCount();
      // The expected box must be announced before the click, because the click itself brings it
      // up.
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
      qvview::Pump();
      EXPECT_EQ(SentSince(at, "g_trade_drawback"), 0u);
      EXPECT_EQ(Listed(w), before);
    }
  });
}

TEST_F(TradeDrawbackQueryTest, EachFilterNarrowsTheListAndTheSumsWithItsValuesBound) {
  struct Case {
    const char* what;
    std::function<void(htmlayout::CCoolWindow*)> set;
    std::vector<int> listed;
    std::vector<std::wstring> sums;  // checked, waiting, all
  };
  // The selector and value are captured by copy, since the returned step runs long after this call
  // has ended.
  const auto choose = [](const wchar_t* sel, int v) {
    return [sel, v](htmlayout::CCoolWindow* w) { EXPECT_TRUE(in::ChooseOption(Find(w, sel), json::value(v))); };
  };
  // Opens the check list, ticks the ids and closes it with Escape; the ticks stay for the search.
  const auto tick = [](const wchar_t* sel, std::vector<int> ids) {
    return [sel, ids](htmlayout::CCoolWindow* w) {
      const element box = Find(w, sel);
      EXPECT_TRUE(in::Click(box));
      qvview::Pump();
      for (int id : ids) EXPECT_TRUE(in::Click(box.find_first(L"option[value=\"" + std::to_wstring(id) + L"\"]")));
      in::Key(*box.document(), htmlayout::VK_ESCAPE, 0, 0);
      qvview::Pump();
    };
  };
  // The remark typed as 5%扣 finds 50%折扣 because the percent sign stands for the "0%折" in between.
  // Month 1901 is 2026年12月 and must not find 103, whose month is 2026年12月底, so it is compared
  // whole and not by its beginning. Account -1 stands for all accounts and gives the same list as
  // at opening.
  const Case cases[] = {
      {"a reason with a quote and a percent sign", choose(L"#sel_reason", 703), {101},
       {L"0.0000", L"12.5000", L"12.5000"}},
      {"a typed percent sign stays a wildcard",
       [](htmlayout::CCoolWindow* w) { in::SetEditValue(Find(w, L"#edt_remark"), L"5%扣"); }, {101},
       {L"0.0000", L"12.5000", L"12.5000"}},
      {"the month only as written", choose(L"#sel_drawbackmonth", 1901), {101}, {L"0.0000", L"12.5000", L"12.5000"}},
      {"one account", choose(L"#sel_account", 5502), {102}, {L"5.0000", L"0.0000", L"5.0000"}},
      {"all accounts", choose(L"#sel_account", -1), {103, 102, 101}, {L"5.0000", L"12.5000", L"17.5000"}},
      {"a shop alone", tick(L"#sel_shop", {2}), {103, 102}, {L"5.0000", L"0.0000", L"5.0000"}},
      {"a shop and a salesman together",
       [tick](htmlayout::CCoolWindow* w) {
         // The two filters must both hold. Shop 2 alone leaves 103 and 102, and the 9 then drops
         // 103; 101 has operator 9 too but is already out by its shop.
         tick(L"#sel_shop", {2})(w);
         tick(L"#sel_regoperator", {9})(w);
       },
       {102}, {L"5.0000", L"0.0000", L"5.0000"}},
      // Last: the page keeps the time kind on the workstation.
      {"by check time only checked bills", choose(L"#sel_time_type", 1), {102}, {L"5.0000", L"0.0000", L"5.0000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken before the window opens, so the check below also covers the statements of the opening
    // itself.
    const std::size_t at = RequestCount();
    // Each case gets a window of its own, so a filter set on one page does not carry over to the
    // next.
    Run([&](htmlayout::CCoolWindow* w) {
      c.set(w);
      EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
      qvview::Pump();
      EXPECT_EQ(Listed(w), c.listed);
      EXPECT_EQ(Sums(w), c.sums);
    });
    // Values must travel as bound parameters. Neither the reason, the typed remark nor today's
    // date may stand in the SQL text.
    for (const DtiRequest& r : SentSinceList(at)) {
      EXPECT_EQ(r.sql.find("O'Brien"), std::string::npos) << r.sql;
      EXPECT_EQ(r.sql.find("5%扣"), std::string::npos) << r.sql;
      EXPECT_EQ(r.sql.find(today_), std::string::npos) << r.sql;
    }
  }
}

// The list and the sums are separate statements: one may fail while the other still takes effect.
TEST_F(TradeDrawbackQueryTest, AFailedSumKeepsTheFiguresShown) {
  Run([&](htmlayout::CCoolWindow* w) {
    const std::vector<std::wstring> shown = Sums(w);
    // Set only after the opening, so that there are good figures on the page to keep.
    FailWhen("SUM(ABS(td.DrawBackValue))");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"金额数据加载错误");
    // Account 5502 would change the sums to 5, 0 and 5. Unchanged figures beside a list narrowed
    // to 102 therefore show that only the sums were left alone.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_account"), json::value(5502)));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
    EXPECT_EQ(Sums(w), shown);
    EXPECT_EQ(Listed(w), (std::vector<int>{102}));
    FailWhen("");
  });
}

TEST_F(TradeDrawbackQueryTest, TheExportWritesUserNamesYesNoAndStatusTexts) {
  trade_drawback_query::DrawbackExportCellText convert;
  // The names must be loaded before the converter is used, as it turns user ids into names from
  // what was read here.
  ASSERT_TRUE(convert.LoadUserNames());
  struct Case {
    const wchar_t* field;
    const wchar_t* value;
    const wchar_t* written;
  };
  // An id that is unknown or not a number is written as an empty cell, while an unknown state such
  // as 9 is written as it stands. The id 9.0000 still finds user 9, so decimal text is accepted.
  // An empty bSellerPay counts as no, and a field without a rule, like Reason, passes through
  // unchanged.
  const Case cases[] = {
      {L"OperatorID", L"9", L"张敏"},   {L"SalesManID", L"4", L"李四"},  {L"OperatorID", L"77", L""},
      {L"OperatorID", L"x", L""},       {L"SalesManID", L"9.0000", L"张敏"}, {L"bSellerPay", L"1", L"是"},
      {L"bSellerPay", L"0", L"否"},     {L"bSellerPay", L"", L"否"},     {L"CurStatus", L"0", L"待审核"},
      {L"CurStatus", L"4", L"已作废"},  {L"CurStatus", L"3", L"已核销"}, {L"CurStatus", L"9", L"9"},
      {L"Reason", L"O'Brien", L"O'Brien"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(convert(c.field, c.value), c.written) << qv::WideToUtf8(c.field) << " " << qv::WideToUtf8(c.value);

  // A failed name read is told and leaves the ids without names.
  FailWhen("FROM g_sys_userlist");
  // A new converter is needed, because the first one already holds the names.
  trade_drawback_query::DrawbackExportCellText unnamed;
  EXPECT_FALSE(unnamed.LoadUserNames());
  EXPECT_EQ(unnamed(L"OperatorID", L"9"), L"");
  FailWhen("");
}

}  // namespace
}  // namespace qvtest
