// Distributor settlement and escrow reconciliation end to end on the private MariaDB
// over the demo data: distributor 31101's week of orders filtered, one order taken out,
// the rest settled from its balance (record, lines, settled flags, balance and ledger), then cancelled in the
// history; open escrow bills reconciled, refused, forced and cancelled from the
// reconciliation list (income bills, states, log rows, the total). What the cases add is
// removed again, as the area shares one database.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/decimal.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/input.h"
#include "services/field_transform/transforms.h"
#include "support/stand_in_windows.h"
#include "support/win_responder.h"
#include "tests/server/admin_session_fixture.h"
#include "tests/server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Reads the window object from the user data of the calling thread's active window. With no active
// window the handle is null and so is the result. The cast is unchecked, so it relies on that slot
// holding a CCoolWindow pointer.
htmlayout::CCoolWindow* SettlementActiveWindow() {
  return reinterpret_cast<htmlayout::CCoolWindow*>(
      win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
}

class SettlementOnServer : public AdminOnServer {
 protected:
  void SetUp() override {
    // The base set-up runs first here and the base tear-down runs last, so the SQL that restores
    // the demo rows runs while the fixture's session s_ is still up.
    AdminOnServer::SetUp();
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
  }
  void TearDown() override {
    // Empty for a case that never called Undo, such as the history search, which changes no rows.
    if (undo_) undo_();
    AdminOnServer::TearDown();
  }
  // Back to the demo's state before and after a case, each case for the rows it
  // changes only, so cases of other areas running meanwhile keep theirs.
  void Undo(std::function<void()> undo) {
    // Runs once at once, clearing what an aborted earlier run may have left, and is then kept for
    // TearDown. The call has to come before the move, which leaves the parameter unspecified.
    undo();
    undo_ = std::move(undo);
  }
  // Depends on the demo's settlements having numbers up to 31999 and those of the cases starting
  // at 32000. The settled flags and the two balances are put back for distributor 31101 and orders
  // 31800 to 31808.
  void RestoreSettlements() {
    ExecuteWithValues(s_, "DELETE FROM g_distri_balance_orderdetail WHERE OrderID > 31999");
    ExecuteWithValues(s_, "DELETE FROM g_distri_balance_order WHERE OrderID > 31999");
    // Settlement rows in the ledger are told by OperationType 18. This removes all such rows of
    // the distributor, so the demo data can't hold one that a case wants to keep.
    ExecuteWithValues(
        s_, "DELETE FROM g_distri_validbalance_chglog WHERE OperationType=18 AND DistributorID=31101");
    // Deleting the row is enough to make an order unsettled again: a missing g_trade_extend row
    // counts as bBalance 0 in the filter condition, see the IFNULL in the first case.
    ExecuteWithValues(s_, "DELETE FROM g_trade_extend WHERE TradeID BETWEEN 31800 AND 31808");
    ExecuteWithValues(
        s_, "UPDATE g_cfg_distributorlist SET Balance=5000, ValidBalance=4200 WHERE DistributorID=31101");
    // Settlements of the cases are numbered apart from the demo's.
    ExecuteWithValues(s_, "ALTER TABLE g_distri_balance_order AUTO_INCREMENT=32000");
  }
  // The income bill's OperationID is not the AgentID: bill 31800 is booked as 31830 and 31803 as
  // 31833, so the two deletes use different numbers.
  void RestoreEscrowBills() {
    ExecuteWithValues(s_,
                      "DELETE FROM g_money_inout WHERE OperationType=1 AND OperationID IN (31830, 31833)");
    ExecuteWithValues(s_, "DELETE FROM g_money_log WHERE BillType=1 AND BillID IN (31800, 31803)");
    // Summary has to be reset as well as the state, because reconciling appends a semicolon to it
    // and a second run would compare a longer text.
    ExecuteWithValues(
        s_,
        "UPDATE g_money_agent SET CurStatus=0, Summary='担保交易', ChargeTime=NULL, ChargeOperator='' "
        "WHERE AgentID IN (31800, 31803)");
  }
  // Opens the named window modally and runs act inside its message loop. The task is posted before
  // the window opens because RunWindowModalByName returns only once the window has closed. A
  // failed ASSERT inside act leaves act alone, so the window is still closed and the case goes on
  // after Run.
  int Run(const char* name, void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = SettlementActiveWindow();
      act(w);
      // Closes the window only if act left it open and active. The comparison uses the pointer
      // alone and comes before w->hwnd(), since act may have closed the window. The close is
      // posted, so this task ends before it is handled.
      if (w && SettlementActiveWindow() == w) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    return RunWindowModalByName(name, nullptr, param, nullptr);
  }
  // First value of the first row as text. No row gives an empty string, so a check against ""
  // can't tell a missing row from an empty value.
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c.front();
  }
  // Ticks entries of a drop-down list with several choices as a user would: a click opens it, each
  // id's option is clicked once, and Escape closes it. It returns void because the ASSERT macros
  // need that; a failed one ends this helper but not the caller.
  static void Toggle(htmlayout::CCoolWindow* w, const wchar_t* list, const std::vector<int>& ids) {
    const element box = Find(w, list);
    ASSERT_TRUE(box);
    EXPECT_TRUE(in::Click(box));
    qvview::Pump();
    // Looked up after the click on the box and the pump, so options that appear only with the open
    // list are found too.
    for (int id : ids) {
      const element o = box.find_first(L"option[value=\"" + std::to_wstring(id) + L"\"]");
      ASSERT_TRUE(o) << id;
      EXPECT_TRUE(in::Click(o));
      qvview::Pump();
    }
    in::Key(*box.document(), htmlayout::VK_ESCAPE, 0, 0);
    qvview::Pump();
  }

  // Answers the message boxes in the order they were queued, so an expectation must be queued
  // before the click that opens its box.
  ScriptedResponder boxes;
  std::function<void()> undo_;
};

TEST_F(SettlementOnServer, SettledFromTheBalanceThenCancelledInTheHistory) {
  Undo([this] { RestoreSettlements(); });
  std::wstring before, total;
  std::size_t rows = 0, left = 0;
  // Three boxes in the order of the clicks below: the question and the success message of the
  // removal, then the success message of the settlement.
  boxes.ExpectMessageBox(win::IDYES).Text(L"确定本次不结算所选记录？将去除所选记录相关订单的所有记录");
  boxes.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  boxes.ExpectMessageBox(win::IDOK).Text(L"结算成功!");
  std::wstring balanceShown;
  // What the period holds for the two shops besides 31800-31805 belongs to other demo
  // files, so the expected lines come from the same conditions the settlement applies.
  const std::string expected = One(
      "SELECT CONCAT(COUNT(*), '|', COUNT(DISTINCT t.TradeID)) FROM g_trade_tradelist t JOIN g_cfg_shoplist s ON "
      "s.ShopID=t.ShopID AND s.bDistribute=1 AND s.DistributorID=31101 JOIN g_trade_goodslist g ON "
      "g.TradeID=t.TradeID LEFT JOIN g_trade_extend e ON e.TradeID=t.TradeID WHERE t.ShopID IN (31101, 31102) "
      "AND t.TradeTime >= CURDATE() - INTERVAL 6 DAY AND t.TradeTime < CURDATE() + INTERVAL 1 DAY AND "
      "t.TradeStatus <> 0 AND IFNULL(e.bBalance, 0) = 0");
  const std::size_t bar = expected.find('|');
  // Without the bar, bar + 1 would wrap round to 0 and the whole text would be parsed as the order
  // count.
  ASSERT_NE(bar, std::string::npos);
  const std::size_t expectedLines = std::stoul(expected.substr(0, bar));
  const std::size_t expectedOrders = std::stoul(expected.substr(bar + 1));
  // The six orders 31800 to 31805 must fall in the period. Fewer means the demo rows are not
  // there, and the later comparisons would say little.
  ASSERT_GE(expectedOrders, 6u);
  Run("DistriBalanceWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_distributor"), json::value(31101)));
    qvview::Pump();
    Toggle(w, L"#sel_shop", {31101, 31102});
    SetCtrlText(w, "#date_begin", GetDateText(-6));
    SetCtrlText(w, "#date_end", GetDateText(0));
    in::Click(Find(w, L"#btn_sort"));
    qvview::Pump();
    // Counts goods lines, not orders, as an order with two lines has two rows here.
    rows = Find(w, L"#ban_list").select_all(L"tr[rec_id]").size();
    before = GetCtrlText(w, "#edt_alltotal");
    // One line of 31800 out: both its lines leave, its amounts once.
    const element line = Find(w, L"#ban_list").find_first(L"tr[data-TradeID='31800']");
    ASSERT_TRUE(line);
    line.set_state(htmlayout::STATE_CHECKED);
    in::Click(Find(w, L"#btn_delete"));
    qvview::Pump();
    left = Find(w, L"#ban_list").select_all(L"tr[rec_id]").size();
    total = GetCtrlText(w, "#edt_alltotal");
    // Pays exactly the total left after the removal, which is why MoneyPay = TradeTotal is
    // expected of the stored record.
    in::TypeText(Find(w, L"#edt_moneypay"), total);
    in::TypeText(Find(w, L"#edt_summary"), L"演示结算");
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
    // Read while the window is still open, to be compared with the stored balance after Run.
    balanceShown = GetCtrlText(w, "#edt_dis_banlance");
  });
  // Among them 31800-31805; 31800's two lines leave together.
  EXPECT_EQ(rows, expectedLines);
  EXPECT_EQ(left, expectedLines - 2);
  ASSERT_FALSE(total.empty());
  // The removed amount is rank price times count over the lines of 31800 plus its postage once.
  // The join repeats PostCost on both lines, so MAX takes it a single time where SUM would double
  // it. Decimals keep the comparison exact.
  EXPECT_EQ(
      decimal(before) - decimal(total),
      decimal(One("SELECT SUM(p.RankPrice * g.SellCount) + MAX(t.PostCost) FROM g_trade_goodslist g JOIN "
                  "g_trade_tradelist t ON t.TradeID=g.TradeID JOIN g_distri_rankspec_price p ON "
                  "p.SpecID=g.SpecID AND p.RankID=31101 WHERE g.TradeID=31800")));
  const std::string order = One("SELECT MAX(OrderID) FROM g_distri_balance_order WHERE OrderID > 31999");
  // MAX over no rows gives no number. Stopping here keeps an empty value out of the statements
  // below, which append the number to their WHERE.
  ASSERT_FALSE(order.empty());
  // A comparison in SQL yields 1 or 0, so the second and the last field say that the payment
  // equals the total and that the number starts with FXJS.
  EXPECT_EQ(
      One("SELECT CONCAT(DistributorID, '|', MoneyPay = TradeTotal, '|', bBalance, '|', CurStatus, '|', "
          "Summary, '|', OrderNO LIKE 'FXJS%') FROM g_distri_balance_order WHERE OrderID=" +
          order),
      "31101|1|1|1|演示结算|1");
  // Two lines but one order fewer than filtered: nine lines of six orders, for example, would have
  // to be stored as "7|5".
  EXPECT_EQ(
      One("SELECT CONCAT(COUNT(*), '|', COUNT(DISTINCT TradeID)) FROM g_distri_balance_orderdetail WHERE "
          "OrderID=" +
          order),
      std::to_string(expectedLines - 2) + "|" + std::to_string(expectedOrders - 1));
  // 31800 was taken out and must stay unflagged. The range runs on to 31808 so that a flag set on
  // one of the three orders after 31805 would show as well.
  EXPECT_EQ(
      One("SELECT GROUP_CONCAT(TradeID ORDER BY TradeID) FROM g_trade_extend WHERE bBalance=1 AND TradeID "
          "BETWEEN 31800 AND 31808"),
      "31801,31802,31803,31804,31805");
  // The starting balance of 5000 comes from RestoreSettlements. The subtraction binds before the
  // comparison, so the result is 1 when the balance fell by exactly the amount paid.
  EXPECT_EQ(One("SELECT 5000 - Balance = (SELECT MoneyPay FROM g_distri_balance_order WHERE OrderID=" +
                order + ") FROM g_cfg_distributorlist WHERE DistributorID=31101"),
            "1");
  // One ledger row, tied to the settlement through TargetID. Its IOType is 0, where the recharge
  // in distribution_server_test.cpp books 1.
  EXPECT_EQ(
      One("SELECT CONCAT(COUNT(*), '|', MAX(IOType), '|', MAX(TargetID)) FROM g_distri_validbalance_chglog "
          "WHERE OperationType=18 AND DistributorID=31101"),
      "1|0|" + order);
  EXPECT_EQ(qv::WideToUtf8(balanceShown),
            One("SELECT Balance FROM g_cfg_distributorlist WHERE DistributorID=31101"));

  boxes.ExpectMessageBox(win::IDYES).Text(L"确定取消该分销结算单？");
  boxes.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  std::wstring firstNo, status;
  Run("DistriBalanceHistoryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#order_list");
    const element row = list.find_first(L"tr[data-OrderID='" + qv::Utf8ToWide(order) + L"']");
    ASSERT_TRUE(row);
    row.set_state(htmlayout::STATE_CHECKED);
    in::Click(Find(w, L"#btn_cancel"));
    qvview::Pump();
    // Looked up anew, since the cancellation reads the list again and the row held from before
    // need not be the one now shown.
    const element again = list.find_first(L"tr[data-OrderID='" + qv::Utf8ToWide(order) + L"']");
    ASSERT_TRUE(again);
    status = again.text();
  });
  EXPECT_NE(status.find(L"已取消"), std::wstring::npos) << qv::WideToUtf8(status);
  EXPECT_EQ(One("SELECT CurStatus FROM g_distri_balance_order WHERE OrderID=" + order), "-1");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_trade_extend WHERE bBalance=1 AND TradeID BETWEEN 31800 AND 31808"),
            "0");
  // Both columns must be back at the values RestoreSettlements set, so the cancellation returns
  // the valid balance along with the balance.
  EXPECT_EQ(
      One("SELECT CONCAT(Balance, '|', ValidBalance) FROM g_cfg_distributorlist WHERE DistributorID=31101"),
      "5000.0000|4200.0000");
}

// The settlement's commit reply lost: the window says the outcome was read back and
// empties its list (the session's work table went with the connection); the server holds
// one settlement or none, and 结算 again settles nothing a second time.
TEST_F(SettlementOnServer, ASettlementWhoseReplyIsLostIsToldAndMadeOnce) {
  Undo([this] { RestoreSettlements(); });
  // The same loss seen from both sides of the commit. The count in stored is text because One
  // returns text, and it serves for the settlement and for its ledger row.
  const struct {
    const char* what;
    bool commitRan;
    const wchar_t* message;
    const char* stored;
  } cases[] = {
      {"the commit ran", true, L"操作结果未知，已重新读取，请核对", "1"},
      {"the commit never arrived", false, L"网络中断，结算未保存，已重新连接，请重新筛选后结算", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed for each round, as Undo restored the rows only before the first. The round that
    // stores a settlement leaves it behind as cancelled, and it would be counted in the next one.
    RestoreSettlements();
    {
      // Lives for this block only, so it is gone before the counts below are read through s_.
      LostCommitSession lost(&s_, true);
      Run("DistriBalanceWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
        EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_distributor"), json::value(31101)));
        qvview::Pump();
        Toggle(w, L"#sel_shop", {31101, 31102});
        SetCtrlText(w, "#date_begin", GetDateText(-6));
        SetCtrlText(w, "#date_end", GetDateText(0));
        in::Click(Find(w, L"#btn_sort"));
        qvview::Pump();
        in::TypeText(Find(w, L"#edt_moneypay"), GetCtrlText(w, "#edt_alltotal"));
        // Armed after the filter has run and right before the save, so that the reply lost belongs
        // to the settlement and not to an earlier statement.
        if (c.commitRan)
          lost.Arm();
        else
          lost.ArmBeforeCommit();
        boxes.ExpectMessageBox(win::IDOK).Text(c.message);
        in::Click(Find(w, L"#btn_save"));
        qvview::Pump();
        EXPECT_TRUE(lost.Dropped());
        EXPECT_TRUE(Find(w, L"#ban_list").select_all(L"tr[rec_id]").empty());
        // The second save meets the emptied list and stops at this message. The counts after the
        // block confirm that nothing more was written.
        boxes.ExpectMessageBox(win::IDOK).Text(L"要结算的分销订单货品列表为空!");
        in::Click(Find(w, L"#btn_save"));
        qvview::Pump();
        // Zero pending steps means that both messages did appear; an expected box that never
        // opened would remain in the queue.
        EXPECT_EQ(boxes.PendingSteps(), 0u);
      });
    }
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_distri_balance_order WHERE OrderID > 31999"), c.stored);
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_distri_validbalance_chglog WHERE OperationType=18 AND DistributorID=31101"),
              c.stored);
    // With the commit never arrived there is no settlement to cancel.
    if (!c.commitRan) continue;
    // The stored settlement cancelled in the history, the cancellation's reply lost: told,
    // the list read again, the balance back once; cancelling again is refused.
    const std::string order = One("SELECT MAX(OrderID) FROM g_distri_balance_order WHERE OrderID > 31999");
    {
      LostCommitSession lost(&s_, true);
      Run("DistriBalanceHistoryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
        const element list = Find(w, L"#order_list");
        const std::wstring sel = L"tr[data-OrderID='" + qv::Utf8ToWide(order) + L"']";
        const element row = list.find_first(sel);
        ASSERT_TRUE(row);
        row.set_state(htmlayout::STATE_CHECKED);
        // Armed once the history is loaded and the row ticked, so that the cancellation is what
        // loses its reply.
        lost.Arm();
        boxes.ExpectMessageBox(win::IDYES).Text(L"确定取消该分销结算单？");
        boxes.ExpectMessageBox(win::IDOK).Text(L"操作结果未知，已重新读取，请核对");
        in::Click(Find(w, L"#btn_cancel"));
        qvview::Pump();
        EXPECT_TRUE(lost.Dropped());
        const element again = list.find_first(sel);
        ASSERT_TRUE(again);
        EXPECT_NE(again.text().find(L"已取消"), std::wstring::npos);
        // The list was read again, so the tick has to be set once more for the second attempt.
        again.set_state(htmlayout::STATE_CHECKED);
        boxes.ExpectMessageBox(win::IDYES).Text(L"确定取消该分销结算单？");
        // No text is pinned for the refusal. That nothing was paid back twice is shown by the
        // balances checked after the block.
        boxes.ExpectMessageBox(win::IDOK);
        in::Click(Find(w, L"#btn_cancel"));
        qvview::Pump();
        EXPECT_EQ(boxes.PendingSteps(), 0u);
      });
    }
    EXPECT_EQ(One("SELECT CurStatus FROM g_distri_balance_order WHERE OrderID=" + order), "-1");
    // A second refund would push the balance above 5000, so this holds only if the cancellation
    // took effect once.
    EXPECT_EQ(One("SELECT CONCAT(Balance, '|', ValidBalance) FROM g_cfg_distributorlist WHERE DistributorID=31101"),
              "5000.0000|4200.0000");
  }
}

TEST_F(SettlementOnServer, HistorySearchesAQuotedNumberAndRefusesAPoint) {
  // One box for two searches: the first, by a number with a decimal point, is refused, and the
  // second must run without a message.
  boxes.ExpectMessageBox(win::IDOK).Text(L"输入单号有误");
  std::vector<std::wstring> found;
  std::size_t lines = 0;
  Run("DistriBalanceHistoryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_style"), json::value(1)));
    in::TypeText(Find(w, L"#search_text"), L"12.5");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_style"), json::value(2)));
    // The quote and the single backslash (doubled for C++) are both special inside a MariaDB
    // string literal, so the row is found only if the text reaches the statement escaped or bound.
    // Setting the text also replaces the refused 12.5.
    SetCtrlText(w, "#search_text", L"FXJS'2611\\X");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    for (const element& r : Find(w, L"#order_list").select_all(L"tr[rec_id]"))
      found.push_back(r.get_attribute(L"data-OrderID", L""));
    // A click on the settlement shows its lines.
    if (const element row = Find(w, L"#order_list").find_first(L"tr[rec_id]")) {
      in::Click(row);
      qvview::Pump();
    }
    lines = Find(w, L"#detail_list").select_all(L"tr[rec_id]").size();
  });
  // An exact match on the list: one settlement and no other, so a search that ignored its
  // condition would fail here.
  EXPECT_EQ(found, (std::vector<std::wstring>{L"31802"}));
  EXPECT_EQ(lines, 2u);
}

TEST_F(SettlementOnServer, TwoEscrowBillsReconciled) {
  Undo([this] { RestoreEscrowBills(); });
  boxes.ExpectMessageBox(win::IDOK).Text(L"对账担保交易成功!");
  std::wstring totalBefore, totalAfter;
  Run("MoneyAgentChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    totalBefore = GetCtrlText(w, "#unst_money_total");
    const element list = Find(w, L"#tb_agent_list");
    for (const wchar_t* id : {L"31800", L"31803"}) {
      const element row = list.find_first(std::wstring(L"tr[rec_id='") + id + L"']");
      ASSERT_TRUE(row) << qv::WideToUtf8(id);
      // This list is ticked through the attribute check, unlike the settlement lists, where the
      // checked state is set on the row.
      row.set_attribute(L"check", L"1");
    }
    in::Click(Find(w, L"#btn_chk"));
    qvview::Pump();
    totalAfter = GetCtrlText(w, "#unst_money_total");
  });
  EXPECT_EQ(
      One("SELECT GROUP_CONCAT(CONCAT(AgentID, ':', CurStatus, ':', Summary, ':', ChargeTime IS NOT NULL) "
          "ORDER BY AgentID) FROM g_money_agent WHERE AgentID IN (31800, 31803)"),
      "31800:1:担保交易;:1,31803:1:担保交易;:1");
  // Both amounts go to account 31800 but belong to different customers. Together they are the 170
  // by which the total must fall.
  EXPECT_EQ(
      One("SELECT GROUP_CONCAT(CONCAT(OperationID, ':', AmountIn, ':', AccountID, ':', CustomerID) ORDER BY "
          "OperationID) FROM g_money_inout WHERE OperationType=1 AND OperationID IN (31830, 31833)"),
      "31830:50.0000:31800:31800,31833:120.0000:31800:31801");
  // The range takes in all bills from 31800 to 31809, so a log row written for a bill that wasn't
  // ticked would show up.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(BillID, ':', OptResult, ':', LogDetail) ORDER BY BillID) FROM "
                "g_money_log WHERE BillType=1 AND BillID BETWEEN 31800 AND 31809"),
            "31800:0:对账担保交易,单号:31800,31803:0:对账担保交易,单号:31803");
  EXPECT_EQ(decimal(totalBefore) - decimal(totalAfter), decimal(170));
}

// The three batch actions of the reconciliation list on the demo's open escrow bills, one
// after the other: a bill whose platform orders do not add up is refused alone (no
// refresh) and in a mix (the others booked), then forced; a cancel keeps its reason. Each
// step compares the bills, their income bills, their log rows and the total to reconcile.
TEST_F(SettlementOnServer, EscrowBatchActionsBookRefuseForceAndCancel) {
  const char* bills = "(31800, 31801, 31802)";
  // Runs again in TearDown, after the body has ended. The captured pointer is still good then,
  // because it points to a string literal.
  Undo([this, bills] {
    ExecuteWithValues(s_, "DELETE FROM g_money_inout WHERE OperationType=1 AND OperationID IN (31830, 31831, 31832)");
    ExecuteWithValues(s_, std::string("DELETE FROM g_money_log WHERE BillType=1 AND BillID IN ") + bills);
    ExecuteWithValues(s_, std::string("UPDATE g_money_agent SET CurStatus=0, Summary='担保交易', ChargeTime=NULL, "
                                      "ChargeOperator='' WHERE AgentID IN ") + bills);
  });
  StandInWindows standIns;
  // Stands in for the window asking for the reason: it writes the text into the JSON value passed
  // by the caller and ends with result 1. The cast relies on that parameter being a json::value.
  standIns.Register("FeedBackWindow", 1, [](const StandInRun&, void* p) {
    static_cast<json::value*>(p)->set_item("feedback", json::value(L"客户退款"));
  });
  // The steps build on each other and can't be reordered: states, incomes and logs describe
  // everything up to and including the step, while reconciled is the change of that step alone.
  struct Case {
    const wchar_t* trigger;
    std::vector<const wchar_t*> ticked;
    const wchar_t* question;  // null: none
    const wchar_t* told;
    // CurStatus runs from 0 (open) to 1 (reconciled) or 2 (cancelled). Reconciling appends a
    // semicolon to the summary; cancelling also adds the reason and a mark.
    const char* states;   // AgentID:CurStatus:Summary of the three bills
    const char* incomes;  // OperationID:AmountIn:AccountID:CustomerID of their income bills
    const char* logs;     // BillID:OptResult:LogDetail, oldest first
    // 0 for the refusal, then 50, 80 and 66. The cancelled bill leaves the total too, although no
    // income bill is booked for it.
    const char* reconciled;  // the drop of the total to reconcile
  } cases[] = {
      {L"#btn_chk", {L"31801"}, nullptr, L"对账担保交易全部未通过,请检查要对账单的状态或使用强制对账!",
       "31800:0:担保交易,31801:0:担保交易,31802:0:担保交易", "",
       "31801:1:对账担保交易,单号:31801,对账失败!", "0"},
      {L"#btn_chk", {L"31800", L"31801"}, nullptr,
       L"对账担保交易部分通过,请检查要对账单的状态或使用强制对账,未通过单号为:\n[31801]",
       "31800:1:担保交易;,31801:0:担保交易,31802:0:担保交易", "31830:50.0000:31800:31800",
       "31801:1:对账担保交易,单号:31801,对账失败!|31800:0:对账担保交易,单号:31800|"
       "31801:1:对账担保交易,单号:31801,对账失败!",
       "50"},
      {L"#menu_agent_force", {L"31801"}, L"确定要强制对账该担保交易对账单,[单号:31801]", L"强制对账担保交易成功!",
       "31800:1:担保交易;,31801:1:担保交易;,31802:0:担保交易",
       "31830:50.0000:31800:31800|31831:80.0000:31800:31800",
       "31801:1:对账担保交易,单号:31801,对账失败!|31800:0:对账担保交易,单号:31800|"
       "31801:1:对账担保交易,单号:31801,对账失败!|31801:0:强制对账担保交易,单号:31801",
       "80"},
      {L"#menu_agent_cancel", {L"31802"}, L"确定要取消担保交易对账单,[单号:31802]", L"取消担保交易对账单成功!",
       "31800:1:担保交易;,31801:1:担保交易;,31802:2:担保交易;客户退款[已取消]",
       "31830:50.0000:31800:31800|31831:80.0000:31800:31800",
       "31801:1:对账担保交易,单号:31801,对账失败!|31800:0:对账担保交易,单号:31800|"
       "31801:1:对账担保交易,单号:31801,对账失败!|31801:0:强制对账担保交易,单号:31801|"
       "31802:0:取消担保交易对账单,单号:31802",
       "66"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.trigger) + " " + qv::WideToUtf8(c.ticked.front()));
    // The question has to be queued ahead of the result message, as it opens first.
    if (c.question) boxes.ExpectMessageBox(win::IDYES).Text(c.question);
    boxes.ExpectMessageBox(win::IDOK).Text(c.told);
    std::wstring before, after;
    Run("MoneyAgentChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      before = GetCtrlText(w, "#unst_money_total");
      const element list = Find(w, L"#tb_agent_list");
      for (const wchar_t* id : c.ticked) {
        const element row = list.find_first(std::wstring(L"tr[rec_id='") + id + L"']");
        ASSERT_TRUE(row) << qv::WideToUtf8(id);
        row.set_attribute(L"check", L"1");
      }
      in::Click(Find(w, c.trigger));
      qvview::Pump();
      after = GetCtrlText(w, "#unst_money_total");
    });
    EXPECT_EQ(One(std::string("SELECT GROUP_CONCAT(CONCAT(AgentID, ':', CurStatus, ':', Summary) ORDER BY AgentID) "
                              "FROM g_money_agent WHERE AgentID IN ") + bills),
              c.states);
    EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(OperationID, ':', AmountIn, ':', AccountID, ':', CustomerID) ORDER BY "
                  "OperationID SEPARATOR '|') FROM g_money_inout WHERE OperationType=1 AND OperationID IN "
                  "(31830, 31831, 31832)"),
              c.incomes);
    // Ordered by RecID to compare the sequence of the log, in which 31801 appears again after
    // 31800. The bar separates the rows because LogDetail itself contains commas.
    EXPECT_EQ(One(std::string("SELECT GROUP_CONCAT(CONCAT(BillID, ':', OptResult, ':', LogDetail) ORDER BY RecID "
                              "SEPARATOR '|') FROM g_money_log WHERE BillType=1 AND BillID IN ") + bills),
              c.logs);
    EXPECT_EQ(decimal(before) - decimal(after), decimal(c.reconciled));
  }
}

}  // namespace
}  // namespace qvtest
