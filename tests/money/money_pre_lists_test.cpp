// The advance money query and detail: the totals' rule over signed amounts, the
// filter's refusals and bound values, the searches (words in order, an unsigned amount),
// the totals kept through a search, and the bill and source behind a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/money/money_inout_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

class MoneyPreListTest : public MoneyInOutListTest {
 protected:
  void SetUp() override {
    MoneyInOutListTest::SetUp();
    db_.Exec(R"(
      create table g_money_prelog(RecID INTEGER PRIMARY KEY, DueID INT DEFAULT 0, CreateTime DATETIME,
        RegOperatorName TEXT DEFAULT '王会计', CustomerType INT, CurStatus INT DEFAULT 1, CustomerName TEXT,
        CustomerID INT, PreMoney DECIMAL, Balance DECIMAL DEFAULT 0, OperationType INT DEFAULT 8,
        OperationID INT DEFAULT 0, Summary TEXT DEFAULT '', InOutID INT DEFAULT 0);
      create view V_MoneyPreList as select *, case when PreMoney > 0 or (PreMoney = 0 and CustomerType not in (1, 3))
        then '预收' else '预付' end as PreInOrOut, abs(PreMoney) as PreMoneyEx from g_money_prelog where DueID = 0;
      create view V_MoneyPreDetailList as select *, case when PreMoney > 0 then '冲销应收' else '冲销应付' end
        as PreType, abs(PreMoney) as PreMoneyEx from g_money_prelog where DueID > 0;
      insert into g_money_prelog(RecID, CreateTime, CustomerType, CustomerName, CustomerID, PreMoney, Summary, InOutID,
        OperationID, DueID) values
        (1, '2026-12-01 08:00:00', 2, '老客户', 41, 200, '预存 货款', 101, 101, 0),
        (2, '2026-12-10 23:59:59', 1, '华南纸业', 31, -60, '预付定金', 102, 102, 0),
        (3, '2026-12-11 00:00:00', 1, '北方五金', 32, 0, '调整为零', 0, 0, 0),
        (4, '2026-12-12 09:00:00', 2, '新客户', 42, 0, '零的客户', 0, 0, 0),
        (5, '2026-12-13 09:00:00', 2, '老客户', 41, -12.5, '退回 部分货款', 0, 0, 0),
        (6, '2026-12-14 09:00:00', 5, '物业公司', 51, 12.5, '押金转预存', 0, 0, 0),
        (7, '2026-12-14 10:00:00', 2, '老客户', 41, 50, '冲销应收', 0, 61, 32850),
        (8, '2026-12-14 11:00:00', 1, '华南纸业', 31, -30, '冲销应付', 0, 0, 32851);
    )");
    standIns.Register("MoneyCommonDetailWindow", 1, [this](const StandInRun&, void* p) {
      const json::value* m = static_cast<json::value*>(p);
      commonOpened_.push_back(m->get_item("title").to_string() + L"|" + m->get_item("sqlname").to_string() + L"|" +
                              m->get_item("sqlwhere").to_string());
    });
  }
  static element PreList(htmlayout::CCoolWindow* w) { return Find(w, L"#pre_list"); }
  static std::vector<int> PreIds(htmlayout::CCoolWindow* w) {
    std::vector<int> ids;
    for (const element& r : PreList(w).select_all(L"tr[rec_id]")) ids.push_back(r.get_attribute_int(L"rec_id", 0));
    return ids;
  }
  static std::wstring Totals(htmlayout::CCoolWindow* w) {
    return Text(w, L"#pre_money_in") + L"/" + Text(w, L"#pre_money_out");
  }
  static void Search(htmlayout::CCoolWindow* w, int style, const std::wstring& text) {
    Choose(w, L"#search_style", style);
    Find(w, L"#search_text").set_value(json::value(text));
    in::Click(Find(w, L"#btn_search"));
  }
  static void TickPre(htmlayout::CCoolWindow* w, int id) {
    element row = PreList(w).find_first((L"tr[rec_id='" + std::to_wstring(id) + L"']").c_str());
    ASSERT_TRUE(row) << id;
    row.set_state(htmlayout::STATE_CHECKED, 0);
  }
  std::vector<std::wstring> commonOpened_;
};

TEST_F(MoneyPreListTest, TotalsCountZeroOfAProviderAsPaidAndOfOthersAsReceived) {
  // Each case is the one row left after a search by number; the totals follow the filter.
  struct Case {
    const char* window;
    int kind;
    const wchar_t* name;
    const wchar_t* totals;
  } cases[] = {
      {"MoneyPreQueryWindow", -1, L"", L"212.5000/72.5000"},
      {"MoneyPreQueryWindow", 1, L"北方五金", L"0/0"},    // zero of a provider: paid
      {"MoneyPreQueryWindow", 2, L"新客户", L"0/0"},      // zero of a customer: received
      {"MoneyPreQueryWindow", 2, L"老客户", L"200/12.5000"}, // positive and negative
      {"MoneyPreQueryWindow", 1, L"全部", L"0/60"},
      {"MoneyPreDetailWindow", -1, L"", L"50/30"},
  };
  for (const Case& c : cases) {
    std::wstring totals, type;
    std::vector<int> ids;
    Run(c.window, nullptr, [&](htmlayout::CCoolWindow* w) {
      if (c.kind != -1) Choose(w, L"#sel_customertype", c.kind);
      Name(w, c.name);
      in::Click(Find(w, L"#btn_filter"));
      totals = Totals(w);
      ids = PreIds(w);
    });
    EXPECT_EQ(totals, c.totals) << c.window << " " << qv::WideToUtf8(c.name);
  }
  // Which side a zero falls on shows in the type column of the row.
  std::wstring zeroProvider, zeroCustomer;
  Run("MoneyPreQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    zeroProvider = PreList(w).find_first(L"tr[rec_id='3']").get_attribute(L"data-PreInOrOut", L"");
    zeroCustomer = PreList(w).find_first(L"tr[rec_id='4']").get_attribute(L"data-PreInOrOut", L"");
  });
  EXPECT_EQ(zeroProvider, L"预付");
  EXPECT_EQ(zeroCustomer, L"预收");
}

TEST_F(MoneyPreListTest, OpensNewestFirstAndFiltersOnBoundDatesAndCounterparts) {
  struct Case {
    const wchar_t* begin;
    const wchar_t* end;
    int kind;
    const wchar_t* name;
    const wchar_t* message;  // null: the filter runs
    std::vector<int> ids;
  } cases[] = {
      {L"2026-12-01", L"", -1, L"", L"时间填写不完整!", {6, 5, 4, 3, 2, 1}},
      {L"", L"2026-12-10", -1, L"", L"时间填写不完整!", {6, 5, 4, 3, 2, 1}},
      // The end day counts whole, up to 23:59:59.
      {L"2026-12-02", L"2026-12-10", -1, L"", nullptr, {2}},
      // 全部 ignores the name shown.
      {L"", L"", -1, L"老客户", nullptr, {6, 5, 4, 3, 2, 1}},
      {L"", L"", 2, L"", nullptr, {5, 4, 1}},
      {L"", L"", 2, L"老客户", nullptr, {5, 1}},
      {L"", L"", 2, L"没有这个客户", L"不存在该对象名称!", {6, 5, 4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    std::vector<int> ids;
    std::string sent;
    Run("MoneyPreQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      if (*c.begin) {
        EXPECT_TRUE(in::SetDateValue(Find(w, L"#date_reg_begin"), c.begin));
      }
      if (*c.end) {
        EXPECT_TRUE(in::SetDateValue(Find(w, L"#date_reg_end"), c.end));
      }
      if (c.kind != -1) Choose(w, L"#sel_customertype", c.kind);
      Name(w, c.name);
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_filter"));
      ids = PreIds(w);
      sent = LastSent("FROM V_MoneyPreList vp WHERE TRUE") + LastSent("PreInTotal");
    });
    EXPECT_EQ(ids, c.ids) << qv::WideToUtf8(c.begin) << " " << c.kind << " " << qv::WideToUtf8(c.name);
    // Dates and names travel as values only.
    EXPECT_EQ(sent.find("2026-1"), std::string::npos) << sent;
    if (*c.name) {
      EXPECT_EQ(sent.find(qv::WideToUtf8(c.name)), std::string::npos) << sent;
    }
  }
}

TEST_F(MoneyPreListTest, SearchesMatchWordsInOrderAndUnsignedAmountsAndLeaveTheTotals) {
  struct Case {
    int style;
    const wchar_t* text;
    const wchar_t* message;
    std::vector<int> ids;  // after a filter on 老客户 left {5, 1}
  } cases[] = {
      {1, L"华南　纸业", nullptr, {2}},  // two words, an ideographic space between
      {1, L"纸业 华南", nullptr, {}},
      {2, L"3", nullptr, {3}},
      {3, L"退回 货款", nullptr, {5}},
      {4, L"12.5", nullptr, {6, 5}},
      {4, L"-1", L"无效的金额!", {5, 1}},
      {4, L"1.2.3", L"无效的金额!", {5, 1}},
      {1, L"  ", L"请输入搜索内容!", {5, 1}},
  };
  for (const Case& c : cases) {
    std::vector<int> ids, all;
    std::wstring before, after, afterAll;
    Run("MoneyPreQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Choose(w, L"#sel_customertype", 2);
      Name(w, L"老客户");
      in::Click(Find(w, L"#btn_filter"));
      before = Totals(w);
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Search(w, c.style, c.text);
      ids = PreIds(w);
      after = Totals(w);
      in::Click(Find(w, L"#btn_search_cancel"));
      all = PreIds(w);
      afterAll = Totals(w);
    });
    EXPECT_EQ(ids, c.ids) << c.style << " " << qv::WideToUtf8(c.text);
    EXPECT_EQ(after, before) << c.style;
    EXPECT_EQ(before, L"200/12.5000");
    EXPECT_EQ(all, (std::vector<int>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(afterAll, L"212.5000/72.5000");
  }
}

// The panel's counterpart follows its kind the same way in the money lists and here:
// 全部 locks the name, a kind loads its names, and only customers and other units
// (2, 5) have a list to pick from.
TEST_F(MoneyPreListTest, TheCounterpartNameAndPickerFollowTheChosenKind) {
  struct Case {
    int kind;
    bool nameLocked, pickLocked;
  } cases[] = {
      {2, false, false},
      {1, false, true},
      {5, false, false},
      {-1, true, true},
      {4, false, true},
  };
  for (const char* window : {"MoneyPreQueryWindow", "MoneyInOutChkWindow"}) {
    Run(window, nullptr, [&](htmlayout::CCoolWindow* w) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(window) + " kind " + std::to_string(c.kind));
        Name(w, L"老客户");
        Choose(w, L"#sel_customertype", c.kind);
        EXPECT_EQ(Disabled(Find(w, L"#sel_customer")), c.nameLocked);
        EXPECT_EQ(Disabled(Find(w, L"#btn_select")), c.pickLocked);
        EXPECT_EQ(Text(w, L"#sel_customer>caption"), L"全部") << "a kind starts over from all its names";
      }
    });
  }
}

TEST_F(MoneyPreListTest, BillDetailAsksForARowAndOpensTheBillAndTheSourceOfARow) {
  WatchDetail();
  std::vector<int> detailIds;
  Run("MoneyPreQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要查看的项!");
    ClickMenu(w, L"#menu_inout_detail");
    // 关联业务 without a row says nothing.
    ClickMenu(w, L"#menu_inout_linkop");
    TickPre(w, 1);
    ClickMenu(w, L"#menu_inout_detail");
    // Operation 8: the receipt or payment bill of the row.
    ClickMenu(w, L"#menu_inout_linkop");
  });
  EXPECT_EQ(commonOpened_, (std::vector<std::wstring>{L"收支明细|money_pre_query_inout_detail|101"}));
  EXPECT_EQ(detailOpened_, (std::vector<int>{101}));

  // The detail window has no bill detail; its source is the due's operation.
  commonOpened_.clear();
  Run("MoneyPreDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(PreIds(w), (std::vector<int>{8, 7}));
    EXPECT_FALSE(Find(w, L"#menu_inout_detail"));
    TickPre(w, 8);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的来源单号!");
    ClickMenu(w, L"#menu_inout_linkop");
  });
  EXPECT_TRUE(commonOpened_.empty());
}

}  // namespace
}  // namespace qvtest
