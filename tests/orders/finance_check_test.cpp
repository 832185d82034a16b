// The finance check window over the dti test peer (SQLite): opening and the lazy
// detail lists with their memo, the finance check in its three entries, the return
// to review and the finance-check reasons.
#include <string>
#include <vector>

#include "orders/finance_check/finance_check_window.h"
#include "tests/orders/finance_check_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Adds the comparison itself, which counts as 1 for a match and 0 otherwise.
std::size_t CountWith(const std::vector<DtiRequest>& all, const std::string& part) {
  std::size_t n = 0;
  for (const DtiRequest& r : all) n += r.sql.find(part) != std::string::npos;
  return n;
}

// The list is read on opening, but goods lines and log are not. Order 202 carries ChargeType 4 and
// gets data-bCodTrade 1; order 203 is the one the fixture freezes.
TEST_F(FinanceCheckTest, OpensOnTheOrdersAwaitingTheFinanceCheckWithoutReadingDetails) {
  EXPECT_EQ(CTradeFinanceCheckWindow::Registration().caption, std::wstring(L"财务审核"));
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Ids(w), (std::vector<int>{203, 202, 201}));  // the order awaiting review is not listed
    EXPECT_EQ(GetElemText(Row(w, 201), "[field=FlagName]"), L"新品");
    EXPECT_EQ(Row(w, 201).get_attribute(L"data-AppendRemark", L""), std::wstring(L"易碎"));
    EXPECT_EQ(Row(w, 202).get_attribute_int(L"data-bCodTrade", 0), 1);
    EXPECT_EQ(Row(w, 203).get_attribute_int(L"data-bFreezed", 0), 1);
    EXPECT_EQ(GetCtrlText(w, "#total_count"), L"3");
    EXPECT_EQ(CountWith(Requests(), "FROM V_TradeGoodsList"), 0u);
    EXPECT_EQ(CountWith(Requests(), "FROM g_trade_log"), 0u);
  });
}

TEST_F(FinanceCheckTest, AListThatCannotBeReadSaysSoAndTheWindowStaysOpen) {
  // Set before Open, because the list is read while the window is opening.
  FailWhen("FROM V_TradeList3");
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"加载订单信息失败！");
  Open([&](htmlayout::CCoolWindow* w) { EXPECT_TRUE(Find(w, L"#trade_list")); });
}

// Counts the goods reads to follow the memo, which shows as the trade_id attribute of the goods
// list. A click on the order already bound reads nothing, while another order or a refreshed list
// makes the next click read again.
TEST_F(FinanceCheckTest, ARowClickFillsTheRemarkPanelAndBindsTheShownDetailOnce) {
  Open([&](htmlayout::CCoolWindow* w) {
    ClickRow(w, 201);
    EXPECT_EQ(GetCtrlText(w, "#customer_remark"), L"尽快发货");
    EXPECT_EQ(GetCtrlText(w, "#remark"), L"已核对");
    EXPECT_EQ(GetCtrlText(w, "#append_remark"), L"易碎");
    EXPECT_EQ(GetCtrlInt(w, "#sel_flag"), 4);
    // Order 201 has four log lines, and the one of Type 0 is not counted as a note.
    EXPECT_EQ(GetCtrlText(w, "#note_count"), L"3");
    EXPECT_EQ(Find(w, L"#note_count").get_style_attribute(L"color"), std::wstring(L"red"));
    // The row click reads the finance check's own goods columns.
    ASSERT_EQ(CountWith(Requests(), "PriceDetailDis"), 1u);
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L""), std::wstring(L"201"));
    ClickRow(w, 201);
    EXPECT_EQ(CountWith(Requests(), "PriceDetailDis"), 1u);  // same order: bound once

    ClickRow(w, 202);
    EXPECT_EQ(CountWith(Requests(), "PriceDetailDis"), 2u);
    EXPECT_EQ(GetCtrlText(w, "#note_count"), L"0");
    // The colour is taken off again, not set to another value, so no red stays behind from the
    // order before.
    EXPECT_EQ(Find(w, L"#note_count").get_style_attribute(L"color"), std::wstring());
    EXPECT_EQ(GetCtrlInt(w, "#sel_flag"), 0);  // no flag: "无"

    // A refresh of the list brings new rows: the same order binds again, and the
    // remark panel keeps the order last clicked until another row is clicked.
    in::Click(Find(w, L"#btn_refresh"));
    qvview::Pump();
    // The refresh clears the memo, which is why the next click reads the goods lines again.
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L""), std::wstring());
    EXPECT_EQ(GetCtrlText(w, "#note_count"), L"0");
    ClickRow(w, 201);
    in::Click(Find(w, L"#btn_refresh"));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#note_count"), L"3");
    EXPECT_EQ(GetCtrlText(w, "#customer_remark"), L"尽快发货");
    ClickRow(w, 201);
    // Four reads for five clicks: 201, 202, 201 after the first refresh and 201 after the second.
    // The repeated click on 201 at the start added none.
    EXPECT_EQ(CountWith(Requests(), "PriceDetailDis"), 4u);
  });
}

// Compares the total number of requests, so a read of whatever kind caused by the header would
// show.
TEST_F(FinanceCheckTest, AHeaderClickChangesNothing) {
  Open([&](htmlayout::CCoolWindow* w) {
    const std::size_t before = Requests().size();
    in::Click(Find(w, L"#trade_list > tr.header > th"));
    qvview::Pump();
    EXPECT_EQ(Requests().size(), before);
    EXPECT_EQ(GetCtrlText(w, "#customer_remark"), L"");
  });
}

// A tab switch and a row click read the goods lines with different statements. SeqNO marks the
// first and PriceDetailDis the second, so the counts tell which path ran.
TEST_F(FinanceCheckTest, ATabSwitchBindsTheFirstCheckedOrderWithTheReviewDesksGoodsColumns) {
  Open([&](htmlayout::CCoolWindow* w) {
    ShowTab(w, L"tab_note");
    EXPECT_EQ(CountWith(Requests(), "CONCAT('NOTE:'"), 0u);  // no checked row: nothing bound
    Check(w, {202, 201});
    ShowTab(w, L"tab_log");
    ASSERT_EQ(CountWith(Requests(), "CONCAT('NOTE:'"), 1u);
    // The list shows 203, 202, 201, so of the checked 202 and 201 the upper one is taken.
    EXPECT_EQ(LastValues("CONCAT('NOTE:'"), (std::vector<std::string>{"202"}));  // first in the list, not last checked
    ShowTab(w, L"tab_goods");
    ASSERT_EQ(CountWith(Requests(), "SeqNO"), 1u);
    EXPECT_EQ(CountWith(Requests(), "PriceDetailDis"), 0u);
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L""), std::wstring(L"202"));
    // The goods tab is current: a click on another order reads the click's columns.
    ClickRow(w, 201);
    // The memo holds 202 from the tab switch, so clicking 201 is a change of order and reads
    // again.
    EXPECT_EQ(CountWith(Requests(), "PriceDetailDis"), 1u);
    EXPECT_EQ(static_cast<CTradeFinanceCheckWindow*>(w)->CurrentDetailTab(), L"tab_goods");
  });
}

// ---- finance check ----------------------------------------------------------------

TEST_F(FinanceCheckTest, EveryEntrySendsForceThroughTheSessionOnlyAndFinanceModeAlways) {
  // The three entries differ in the force value alone, so one body checks them all and the table
  // gives the way in.
  struct Case {
    const char* name;
    const wchar_t* element;  // a button, else a menu item
    bool menu;
    const char* force;
  } cases[] = {
      {"toolbar button", L"#btn_fincheck", false, "0"},
      {"menu 财务审核", L"#mnu_trade_fincheck", true, "0"},
      {"menu 强制审核", L"#mnu_trade_fincheck_force", true, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {202, 201});
      if (c.menu) ClickMenu(w, c.element);
      else in::Click(Find(w, c.element)), qvview::Pump();
      // Forcing shows up here as 1, while the procedure's own bForceCheck stays 0 in the forced
      // case too.
      EXPECT_EQ(LastValues("SET @trade_finchk_bforce"), (std::vector<std::string>{c.force}));
      // User, bForceCheck 0, bFinanceCheck 1, bAutoCheck 0, NeedCheckLock 0, ids in list order.
      EXPECT_EQ(LastValues("SP_CHECK_TRADES"), (std::vector<std::string>{"1", "0", "1", "0", "0", "202,201"}));
      const std::vector<DtiRequest> all = Requests();
      // Each index ends on the last match, so the pair belongs to the latest click. If neither
      // statement was sent, both stay 0 and the strict comparison fails.
      std::size_t set = 0, call = 0;
      for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].sql.find("SET @trade_finchk_bforce") != std::string::npos) set = i;
        if (all[i].sql.find("SP_CHECK_TRADES") != std::string::npos) call = i;
      }
      // The session value has to be set before the procedure call that depends on it.
      EXPECT_LT(set, call);
    });
  }
}

// The list is read again unless the one order sent was refused. With one of two refused, both the
// refusal list and the refresh are expected.
TEST_F(FinanceCheckTest, RefusedOrdersAreListedAndOnlyASingleRefusedOrderKeepsTheList) {
  struct Case {
    const char* name;
    std::vector<int> checked;
    std::vector<std::pair<int, std::string>> refused;
    bool listShown, refreshed;
  } cases[] = {
      {"one of one refused", {202}, {{202, "FC0202"}}, true, false},
      {"one of two refused", {202, 201}, {{202, "FC0202"}}, true, true},
      {"none refused", {202, 201}, {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Refuse(c.refused);
    // The fixture collects refusal lists over the whole test, so the count below needs an empty
    // start for each case.
    invalid_.clear();
    Open([&](htmlayout::CCoolWindow* w) {
      for (int id : c.checked) Row(w, id).set_state(htmlayout::STATE_CHECKED);
      ClickRow(w, c.checked.front(), htmlayout::CONTROL_KEY_PRESSED);  // details bound: a memo to clear
      // Checked once more, so the orders sent are those of the case whatever the Ctrl click did to
      // the row states.
      for (int id : c.checked) Row(w, id).set_state(htmlayout::STATE_CHECKED);
      // Taken after opening and clicking, so a higher count later can come only from the finance
      // check.
      const std::size_t listReads = Sent("FROM V_TradeList3").size();
      in::Click(Find(w, L"#btn_fincheck"));
      qvview::Pump();
      // Must hold before invalid_[0] is read below.
      ASSERT_EQ(invalid_.size(), c.listShown ? 1u : 0u);
      if (c.listShown) {
        EXPECT_EQ(invalid_[0].first, L"财务审核未通过订单");
        EXPECT_EQ(invalidCaptions_, (std::vector<std::wstring>{L"订单编号", L"操作失败原因"}));
        EXPECT_EQ(invalid_[0].second.at(0).at(0), L"FC0202");
      }
      EXPECT_EQ(Sent("FROM V_TradeList3").size() > listReads, c.refreshed);
      // The cleared memo goes together with the refresh: where the list is kept, the bound order
      // is kept as well.
      EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L"") == std::wstring(), c.refreshed);
    });
  }
}

// Covers the two ways to end without a result. Without a checked order nothing is sent, and after
// a server error the list is not read again.
TEST_F(FinanceCheckTest, NoSelectionAndAServerErrorAreTold) {
  Open([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请选择要进行财务审核的订单！");
    in::Click(Find(w, L"#btn_fincheck"));
    qvview::Pump();
    EXPECT_TRUE(Sent("SP_CHECK_TRADES").empty());
    // Set after the first half, so the click without a selection is judged while the server still
    // answers.
    FailCalls("SP_CHECK_TRADES");
    Check(w, {201});
    const std::size_t listReads = Sent("FROM V_TradeList3").size();
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"网络错误，请重试");
    in::Click(Find(w, L"#btn_fincheck"));
    qvview::Pump();
    EXPECT_EQ(Sent("FROM V_TradeList3").size(), listReads);
  });
}

// ---- return to review --------------------------------------------------------------

TEST_F(FinanceCheckTest, ReturnToReviewAsksTakesAReasonAndListsRefusals) {
  // Plays the reason dialog: it answers with result 1 and writes the reason into the caller's json
  // value.
  StandInWindows reason;
  reason.Register("TradeCancelReasonWindow", 1, [&](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("reason", json::value(L"金额有误"));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请选择订单!");
    ClickMenu(w, L"#mnu_return_check");
    Check(w, {202, 201});
    // Answering no ends the action before the procedure is called, although two orders are
    // checked.
    boxes_.ExpectMessageBox(win::IDNO).Caption(L"雀洛管理系统").Text(L"订单将驳回审核，到审核界面重新审核此订单！");
    ClickMenu(w, L"#mnu_return_check");
    EXPECT_TRUE(Sent("SP_REVERT_CHECK_TRADES").empty());
    // The refusal is put in place before the confirmed run, whose call reads it.
    Refuse({{201, "FC0201"}});
    boxes_.ExpectMessageBox(win::IDYES).Caption(L"雀洛管理系统").Text(L"订单将驳回审核，到审核界面重新审核此订单！");
    ClickMenu(w, L"#mnu_return_check");
    // The reason arrives with the prefix 驳回审核: in front, and the ids follow list order as in the
    // finance check.
    EXPECT_EQ(LastValues("SP_REVERT_CHECK_TRADES"),
              (std::vector<std::string>{"1", "驳回审核:金额有误", "202,201", "0"}));
    ASSERT_EQ(invalid_.size(), 1u);
    EXPECT_EQ(invalid_[0].first, L"驳回审核未通过订单");
  });
}

// Here the question is answered with yes and the reason dialog returns 2, so the stop comes from
// the cancelled reason alone.
TEST_F(FinanceCheckTest, ACancelledReasonSendsNothing) {
  StandInWindows reason;
  reason.Register("TradeCancelReasonWindow", 2, [](const StandInRun&, void*) {});
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {201});
    boxes_.ExpectMessageBox(win::IDYES).Caption(L"雀洛管理系统").Text(L"订单将驳回审核，到审核界面重新审核此订单！");
    ClickMenu(w, L"#mnu_return_check");
    EXPECT_TRUE(Sent("SP_REVERT_CHECK_TRADES").empty());
    // Even the session values of the return are not set, so a cancelled action leaves nothing
    // behind for a later call.
    EXPECT_TRUE(Sent("SET @TRADE_REVERT").empty());
  });
}

// ---- finance-check reasons ---------------------------------------------------------

TEST_F(FinanceCheckTest, ReasonsOfTheFirstCheckedOrderOpenAListOnlyWhenThereAreSome) {
  // One window goes through three states of the answer: no reasons, two reasons and a failed
  // query. The reasons are asked for on each menu click, so rows inserted while the window is open
  // show up on the next one.
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {202, 201});
    ClickMenu(w, L"#mnu_fincheck_reason");
    EXPECT_EQ(LastValues("SP_FINANCECHECK_REASON"), (std::vector<std::string>{"202"}));
    // An empty answer opens no list and, with no message box expected, passes silently.
    EXPECT_TRUE(reports_.empty());
    db_.Exec("insert into canned_reasons values('货到付款订单'), ('订单金额有变更')");
    ClickMenu(w, L"#mnu_fincheck_reason");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, L"订单进财审原因列表");
    EXPECT_EQ(reports_[0].Header, L"订单进财审原因");
    // The rows arrive as plain texts in the order the query gave them.
    EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"货到付款订单", L"订单金额有变更"}));
    // From here the query fails although reasons exist, and the user gets a message in place of
    // the list.
    FailCalls("SP_FINANCECHECK_REASON");
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"查询异常!");
    ClickMenu(w, L"#mnu_fincheck_reason");
  });
}

}  // namespace
}  // namespace qvtest
