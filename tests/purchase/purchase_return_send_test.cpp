// The purchase-return send list over the private MariaDB with the demo returns
// 27701-27710: sending, settling, logistics, merging, checking by scanning, cancelling
// and taking a check or a sending back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "purchase/common/purchase_return_actions.h"
#include "purchase/purchase_return_send_fixture.h"
#include "server/lost_commit_session.h"
#include "services/bill_printer/waybill_params.h"
#include "services/purchase_utils/purchase_params.h"
#include "services/trade_utils/trade_types.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using PurchaseReturnSend = PurchaseReturnSendOnServer;

// The same list is read three times in one window: as opened, after a search of kind 1 (goods) and
// after one of kind 4 (remark). The ids are copied out in the callback, so the checks below need
// no open window. 27408 and 27409 lie outside the demo returns of this file and serve as the
// cancelled and the completed example.
TEST_F(PurchaseReturnSend, TheListShowsOnlyPendingReturnsButGoodsSearchesFindEveryStatus) {
  std::vector<int> fresh, byGoods, byRemark;
  OpenSend([&](htmlayout::CCoolWindow* w) {
    fresh = Ids(Returns(w));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(1)));
    Type(w, L"#search_item", L"退货演示毛巾");
    Press(w, L"#btn_search");
    byGoods = Ids(Returns(w));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(4)));
    // The pump lets the page handle the new search kind before the next text is typed.
    qvview::Pump();
    Type(w, L"#search_item", L"已");
    Press(w, L"#btn_search");
    byRemark = Ids(Returns(w));
  });
  const auto has = [](const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  EXPECT_TRUE(has(fresh, 27701));
  EXPECT_FALSE(has(fresh, 27408)) << "a cancelled return is not for sending";
  EXPECT_FALSE(has(fresh, 27409));
  EXPECT_TRUE(has(byGoods, 27408));
  EXPECT_TRUE(has(byGoods, 27409));
  // "已" is in the remarks of 27408 (已取消) and 27409 (已完成) too, but they are not pending.
  EXPECT_TRUE(has(byRemark, 27705));
  EXPECT_FALSE(has(byRemark, 27408));
  EXPECT_FALSE(has(byRemark, 27409));
}

TEST_F(PurchaseReturnSend, WithoutTheMoneyRightTheListsReadNoMoneyColumns) {
  std::wstring returnsWith, returnsWithout, linesWithout;
  OpenSend([&](htmlayout::CCoolWindow* w) {
    returnsWith = Returns(w).html();
    // With this attribute at 1 the money is withheld. The change acts on data loaded afterwards,
    // so the return list is reloaded through the cancel button and the lines are loaded by
    // choosing 27701.
    Find(w, L"body").set_attribute(L"field_right_purchase_fee", L"1");
    Press(w, L"#btn_search_cancel");
    returnsWithout = Returns(w).html();
    ChooseOnly(w, 27701);
    linesWithout = Find(w, L"#purchase_detail").html();
  });
  // This proves that 22.50 is in the page while the money may be seen; without it the later
  // absence would prove nothing. In the same way the order number and the goods code must still be
  // found in the second reading, so an empty list cannot pass.
  EXPECT_NE(returnsWith.find(L"22.50"), std::wstring::npos);
  EXPECT_NE(returnsWithout.find(L"CT27701"), std::wstring::npos);
  EXPECT_EQ(returnsWithout.find(L"22.50"), std::wstring::npos) << "the goods money of CT27701";
  EXPECT_NE(linesWithout.find(L"QR27102"), std::wstring::npos);
  // A search for the short text 7.5 also catches the forms 7.50 and 7.5000.
  EXPECT_EQ(linesWithout.find(L"7.5"), std::wstring::npos) << "a price";
}

TEST_F(PurchaseReturnSend, NotesNeedAChosenReturnAndAText) {
  standIns_.Register("FeedBackWindow", 1, [](const StandInRun&, void* p) {
    static_cast<json::value*>(p)->set_item("feedback", json::value(L"   "));
  });
  OpenSend([&](htmlayout::CCoolWindow* w) {
    Press(w, L"#purchase_tab > .strip > div[panel=tab_note]");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择退货单");
    Press(w, L"#btn_new_note");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"便签内容不能为空");
    ChooseOnly(w, 27701);
    Press(w, L"#btn_new_note");
  });
  // No log line means that neither press got as far as writing a note.
  EXPECT_EQ(Logs(27701), "");
}

// One batch holds four different ends: 27701 can be sent, 27702 has no valid logistics, 27703 is
// short of stock and 27704 was settled beforehand. Each return stands or falls alone: 27704 is
// sent although the two before it are refused.
TEST_F(PurchaseReturnSend, SendingWritesStockOutFreightAndFlagOrListsWhyNot) {
  std::vector<std::vector<std::wstring>> listed;
  std::wstring title;
  // Title and rows are copied, because p points to parameters owned by whoever opens the list. A
  // row holds the order number first and the reason second.
  standIns_.Register("InvalidListWindow", 1, [&](const StandInRun&, void* p) {
    const auto* params = static_cast<const InvalidListParams*>(p);
    title = params->title;
    listed = params->rows;
  });
  OpenSend([&](htmlayout::CCoolWindow* w) {
    Tick(Returns(w), {27701, 27702, 27703, 27704});
    Press(w, L"#btn_send_goods");
    CloseStandIns();
  });
  EXPECT_EQ(title, L"发货出错订单列表");
  // This has to be an ASSERT: the next lines index both rows, and a shorter list would be read
  // past its end.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], (std::vector<std::wstring>{L"CT27702", L"该退货单物流方式无效"}));
  EXPECT_EQ(listed[1][0], L"CT27703");
  // Of the stock reason just the word for stock is required; the full text is printed if it is not
  // found.
  EXPECT_NE(listed[1][1].find(L"库存"), std::wstring::npos) << qv::WideToUtf8(listed[1][1]);
  // One refusal in the batch is enough to rule out the success message, even though two returns
  // were sent.
  for (const std::wstring& text : BoxTexts()) EXPECT_NE(text, L"发货成功");

  // Sent: a checked stock-out of type 4 with both lines, the freight bill, the flag, the log.
  EXPECT_EQ(State(27701), "0|0|1|0");
  // The text reads type|status|lines, each line as SKU x count. The state of 27701 above reads
  // CurStatus|bChk|bSnd|bCharge: bSnd became 1, but CurStatus stays 0 because the return is not
  // settled yet.
  EXPECT_EQ(Stockouts(27701), "4|1|27101x2.0000,27102x1.0000");
  // Freight reads logistics company|waybill number|postage.
  EXPECT_EQ(Freight(27701), "1|SF27701|8.0000");
  EXPECT_EQ(Logs(27701), "发货确认");
  EXPECT_EQ(One("SELECT SndOperatorID FROM g_purchase_return WHERE OrderID=27701"), "1");
  // Refused before any write: the short second line leaves nothing behind.
  for (int id : {27702, 27703}) {
    SCOPED_TRACE(id);
    // All four places are checked for a refused return. 27703 matters most here: its first line
    // could have been stocked out, so a write before the whole return is checked would show up in
    // one of them.
    EXPECT_EQ(State(id), "0|0|0|0");
    EXPECT_EQ(Stockouts(id), "");
    EXPECT_EQ(Freight(id), "");
    EXPECT_EQ(Logs(id), "");
  }
  // Settled before: completed in the same transaction; a postage of 0 is still billed.
  EXPECT_EQ(State(27704), "2|0|1|1");
  EXPECT_EQ(Freight(27704), "2|ZT27704|0.0000");
}

// The window still holds the row as not sent, so the refusal has to come from the flag on the
// server. If the loaded row were believed, the goods would leave the stock a second time and a
// second freight bill would be written.
TEST_F(PurchaseReturnSend, AReturnSentMeanwhileIsRefusedAndNotStockedOutTwice) {
  OpenSend([&](htmlayout::CCoolWindow* w) {
    // Another user sends it after the list was loaded.
    Exec("UPDATE g_purchase_return SET bSnd=1 WHERE OrderID=27701");
    standIns_.Register("InvalidListWindow");
    ChooseOnly(w, 27701);
    Press(w, L"#btn_send_goods");
    CloseStandIns();
  });
  EXPECT_EQ(Stockouts(27701), "");
  EXPECT_EQ(Freight(27701), "");
  EXPECT_EQ(Logs(27701), "");
  // The same through the function, as the row was loaded.
  EXPECT_EQ(purchase_return_actions::SendReturn({27701, L"CT27701", 0, 0, 1}), L"该退货单已经发货");
}

// The commit runs on the server and its answer never comes back: sending and settling
// read the return's flags back, say done and store each once.
TEST_F(PurchaseReturnSend, ASendOrSettlementWhoseCommitReplyIsLostIsReadBackAndDoneOnce) {
  std::wstring sent, settled;
  {
    // The block limits the life of the broken session, so the checks after it run once it is gone.
    LostCommitSession lost(&s_);
    lost.Arm();
    sent = purchase_return_actions::SendReturn({27701, L"CT27701", 0, 0, 1});
    // Without this check the test would also pass if no answer had been lost and the ordinary path
    // had run. The session is armed anew for the settlement, which has a commit of its own.
    EXPECT_TRUE(lost.Dropped());
    lost.Arm();
    settled = purchase_return_actions::SettleReturn(27701, L"22.5");
    EXPECT_TRUE(lost.Dropped());
  }
  EXPECT_EQ(sent, L"");
  EXPECT_EQ(settled, L"");
  // Sending set bSnd, and settling a sent return then moved CurStatus to 2.
  EXPECT_EQ(State(27701), "2|0|1|1");
  EXPECT_EQ(Stockouts(27701), "4|1|27101x2.0000,27102x1.0000");
  EXPECT_EQ(Freight(27701), "1|SF27701|8.0000");
  // Logs joins the lines with commas, so a change carried out twice would show its text twice.
  EXPECT_EQ(Logs(27701), "发货确认,结算");
}

// The same for the list's other changes: each reads its log line (the check its flag,
// the logistics the returns' company and freight) back, is told stored, and neither
// the change nor its log line goes twice.
TEST_F(PurchaseReturnSend, TheOtherChangesWhoseCommitReplyIsLostAreReadBackAndDoneOnce) {
  namespace actions = purchase_return_actions;
  struct Case {
    const char* name;
    // The action is kept as a function because it must run inside the armed block of the loop and
    // not while the table is being built.
    std::function<actions::ActionResult()> run;
    int id;
    const char* state;  // CurStatus|bChk|bSnd|bCharge afterwards
    // Empty for the check: MarkChecked sets its flag and writes no log line itself. The line for a
    // check comes with the dialog, as the scanning test shows.
    const char* logs;
  };
  // The order of the rows matters. Check and merge both work on 27706, and the state 0|1|0|0
  // expected after the merge includes the bChk that the check row has set. The other rows use
  // returns of their own.
  const Case cases[] = {
      {"cancel", [] { return actions::CancelReturn(27702); }, 27702, "1|0|0|0", "取消退货单"},
      {"undo check", [] { return actions::UndoCheck(27705); }, 27705, "0|0|0|0", "撤销验货"},
      {"undo send", [] { return actions::UndoSend(27708, false); }, 27708, "0|1|0|0", "撤销发货"},
      {"check", [] { return actions::MarkChecked(27706); }, 27706, "0|1|0|0", ""},
      {"logistics", [] { return actions::SaveLogistic({27701}, 2, L"6.5", {27701}, L"修改退货单物流为：演示"); }, 27701,
       "0|0|0|0", "修改退货单物流为：演示"},
      {"merge",
       [] {
         // The first return, 27706, takes in the other and stays; 27707 disappears, which is
         // checked after the loop.
         return actions::MergeReturns({{27706, L"CT27706", L"退货演示供货商", L"杭州主仓"},
                                       {27707, L"CT27707", L"退货演示供货商", L"杭州主仓"}});
       },
       27706, "0|1|0|0", "退货单合并"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    actions::ActionResult r;
    {
      LostCommitSession lost(&s_);
      lost.Arm();
      r = c.run();
      EXPECT_TRUE(lost.Dropped());
    }
    // Three answers together describe the case: the outcome is done, it was learned by reading
    // back, and no reason for a refusal was given.
    EXPECT_EQ(r.guarded.outcome, db::GuardedOutcome::kDone);
    EXPECT_TRUE(r.guarded.readBack);
    EXPECT_EQ(r.refused, L"");
    EXPECT_EQ(State(c.id), c.state);
    EXPECT_EQ(Logs(c.id), c.logs);
  }
  // Stock-out 27701 belongs to return 27708, whose sending was undone above. It shares just the
  // number with return 27701. Status -1 with bWriteOff 1 means written off.
  EXPECT_EQ(One("SELECT CONCAT(Status,'|',bWriteOff) FROM g_stock_stockout WHERE StockoutID=27701"), "-1|1");
  EXPECT_EQ(One("SELECT CONCAT(LogisticID,'|',PostageFee+0) FROM g_purchase_return WHERE OrderID=27701"), "2|6.5000");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_return WHERE OrderID=27707"), "0");
}

// Told to the user: stored after a read back, or not stored (the commit lost on its
// way), which changed nothing and may be done again.
TEST_F(PurchaseReturnSend, ACancelIsToldAsTheReadBackFoundIt) {
  // Here ran says whether the commit reached the server. True expects the cancelled state and one
  // log line, false expects the old state and none.
  struct Case {
    bool ran;
    const wchar_t* told;
    const char* state;
  } cases[] = {
      {true, L"网络中断，已重新连接并核对：退货单已取消", "1|0|0|0"},
      {false, L"网络中断，退货单未取消，已重新连接，请重试", "0|0|0|0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    // The first case leaves the return cancelled, so each round starts by making it pending again.
    Exec("UPDATE g_purchase_return SET CurStatus=0 WHERE OrderID=27702");
    // The log line of the first case also stays in the table. This mark makes the count below see
    // the lines of the current round alone; IFNULL turns an empty table into 0.
    const std::string logsBefore = One("SELECT IFNULL(MAX(RecID), 0) FROM g_purchasereturn_log");
    {
      LostCommitSession lost(&s_);
      OpenSend([&](htmlayout::CCoolWindow* w) {
        boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定取消此退货单?");
        boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
        ChooseOnly(w, 27702);
        // Armed just before the menu item, so opening the window and choosing the row run over a
        // working connection. Arm loses the answer of a commit that has run; ArmBeforeCommit loses
        // the commit itself.
        if (c.ran)
          lost.Arm();
        else
          lost.ArmBeforeCommit();
        Menu(w, Row(Returns(w), 27702), L"#mnu_cancel");
        EXPECT_TRUE(lost.Dropped());
      });
    }
    EXPECT_EQ(State(27702), c.state);
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchasereturn_log WHERE RecID>" + logsBefore +
                  " AND OrderID=27702 AND LogDetail='取消退货单'"),
              c.ran ? "1" : "0");
  }
}

// One settlement through the dialog. The boxes are expected in the order listed, and an empty list
// stands for a settlement without question or message.
struct SettleCase {
  int id;
  std::wstring typed;
  std::vector<std::wstring> boxes;  // answered in turn: questions Yes, messages OK
  // The test compares just whether this is 1, so -1 stands for a dialog that ended without saving.
  int result;
  const char* state;  // CurStatus|bChk|bSnd|bCharge afterwards
  // Read as CustomerType|CustomerID|MoneyTotal|Summary. Settling 22.5 books -22.5000: a purchase
  // return lowers what is owed to the provider.
  const char* due;    // the new due of the provider, "" when none
};

TEST_F(PurchaseReturnSend, SettlementBooksTheProvidersDueOnceAndCompletesASentReturn) {
  // The typed amount decides the path. 22.5 equals the total of 27701 and raises no question; 0
  // differs from the total of 27705, so the question comes first and the refusal after the Yes. An
  // empty text and abc stop at the number check, before any comparison with the total.
  const SettleCase cases[] = {
      {27701, L"22.5", {}, 1, "0|0|0|1", "1|27101|-22.5000|采购退货(单号:CT27701)"},
      // The money service books no due of 0: told, nothing settled.
      {27705, L"0", {L"应收款和实际款不符，确定继续吗", L"金额不能为0"}, -1, "0|1|0|0", ""},
      {27706, L"", {L"请输入正确的金额"}, -1, "0|0|0|0", ""},
      {27706, L"abc", {L"请输入正确的金额"}, -1, "0|0|0|0", ""},
      // Sent already: settling completes it.
      {27708, L"15", {}, 1, "2|1|1|1", "1|27101|-15.0000|采购退货(单号:CT27708)"},
  };
  for (const SettleCase& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.typed) + " on " + std::to_string(c.id));
    const std::string before = lastDue_;
    const std::string money = One("SELECT MoneyTotal+0 FROM g_purchase_return WHERE OrderID=" + std::to_string(c.id));
    json::value param = json::value::make_map();
    param.set_item("OrderID", json::value(c.id));
    param.set_item("MoneyTotal", json::value(qv::Utf8ToWide(money)));
    // The answer follows from the wording: a text containing 确定 is a question and gets Yes,
    // anything else gets OK. The message about the correct amount contains 正确 but not 确定, so it
    // counts as a message.
    for (const std::wstring& text : c.boxes)
      boxes_.ExpectMessageBox(text.find(L"确定") != std::wstring::npos ? win::IDYES : win::IDOK).Text(text);
    const int result = Run("PurchaseReturnChargeWindow", &param, [&](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(GetCtrlText(w, "#edt_moneytotal", L""), qv::Utf8ToWide(money));
      Type(w, L"#edt_chargemoney", c.typed);
      Press(w, L"#btn_save");
    });
    EXPECT_EQ(result == 1, c.result == 1);
    EXPECT_EQ(State(c.id), c.state);
    // GROUP_CONCAT over no rows gives NULL, which IFNULL turns into the empty text that the
    // refused cases expect. Two dues for one return would appear joined by a comma and fail the
    // comparison.
    EXPECT_EQ(One("SELECT IFNULL(GROUP_CONCAT(CONCAT(CustomerType,'|',CustomerID,'|',MoneyTotal+0,'|',Summary)),'') "
                  "FROM g_money_due WHERE OperationType=4 AND DueID>" + before + " AND OperationID=" +
                  std::to_string(c.id)),
              c.due);
  }
  EXPECT_EQ(Logs(27701), "结算");
  EXPECT_EQ(Logs(27706), "");
  EXPECT_EQ(Logs(27705), "");
  // Settled meanwhile: the second due is refused.
  EXPECT_EQ(purchase_return_actions::SettleReturn(27701, L"22.5"), L"该退货单已经结算");
  // Still one due after the repeated call, so the refusal came without a second booking.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_money_due WHERE OperationType=4 AND OperationID=27701"), "1");
}

TEST_F(PurchaseReturnSend, TheLogisticsDialogSavesEveryReturnAndRewritesTheShownRows) {
  std::wstring shownName, shownFee;
  bool hiddenRowTouched = true;
  OpenSend([&](htmlayout::CCoolWindow* w) {
    // The cancelled 27408 is one of the three but has no row in this list.
    std::vector<int> ids{27702, 27706, 27408};
    // The dialog gets a pointer to ids, so the vector has to live until the modal call below
    // returns. ReturnList is the element whose rows the dialog rewrites after saving.
    PurchaseReturnLogisticParam param;
    param.LogisticID = 0;
    param.PostageFee = L"0.0000";
    param.OrderIDs = &ids;
    param.ReturnList = Returns(w);
    // A freight that is no number is refused and the dialog stays open.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入正确的邮资");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功");
    // The steps are handed over before the dialog exists, because the call that opens it is modal
    // and comes back when the dialog has ended.
    InActiveDialog("PurchaseReturnLogisticWindow", [&](htmlayout::CCoolWindow* d) {
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#sel_logistic"), json::value(2))) << qv::WideToUtf8(Find(d, L"#sel_logistic").html());
      qvview::Pump();
      Type(d, L"#edt_postage", L"1.2.3");
      Press(d, L"#btn_save");
      // Company 2 is already chosen at this point, but the refused freight must keep it from being
      // stored too.
      EXPECT_EQ(One("SELECT LogisticID FROM g_purchase_return WHERE OrderID=27702"), "0");
      Type(d, L"#edt_postage", L"6.5");
      Press(d, L"#btn_save");
    });
    EXPECT_EQ(RunWindowModalByName("PurchaseReturnLogisticWindow", w->hwnd(), &param, nullptr), 1);
    const element row = Row(Returns(w), 27706);
    ASSERT_TRUE(row);
    shownName = row.find_first(L"td[field=LogisticName]").text();
    shownFee = row.get_attribute(L"data-PostageFee", L"");
    // A return without a row must not gain one when the dialog rewrites the list.
    hiddenRowTouched = static_cast<bool>(Row(Returns(w), 27408));
  });
  EXPECT_FALSE(hiddenRowTouched);
  EXPECT_FALSE(shownName.empty());
  EXPECT_EQ(shownFee, L"6.5");
  // The value is read first and the row is then set back to 0, because 27408 belongs to the demo
  // returns 27401-27409 that the query window's tests use.
  const std::string other =
      One("SELECT CONCAT(LogisticID,'|',PostageFee+0) FROM g_purchase_return WHERE OrderID=27408");
  Exec("UPDATE g_purchase_return SET LogisticID=0, PostageFee=0 WHERE OrderID=27408");
  EXPECT_EQ(other, "2|6.5000");
  for (int id : {27702, 27706})
    EXPECT_EQ(One("SELECT CONCAT(LogisticID,'|',PostageFee+0) FROM g_purchase_return WHERE OrderID=" +
                  std::to_string(id)),
              "2|6.5000")
        << id;
  EXPECT_EQ(Logs(27702), "修改退货单物流为：" + qv::WideToUtf8(shownName));
  // 27408 received the new company and freight, yet no log line: the line was written for the two
  // returns that have a row in the list.
  EXPECT_EQ(Logs(27408), "");
  // An empty freight is stored as 0.
  EXPECT_EQ(purchase_return_actions::SaveLogistic({27702}, 1, L"", {}, L"").refused, L"");
  // The fee was 6.5 before this call, so 0.0000 shows that the empty text really overwrote it.
  EXPECT_EQ(One("SELECT CONCAT(LogisticID,'|',PostageFee+0) FROM g_purchase_return WHERE OrderID=27702"), "1|0.0000");
}

TEST_F(PurchaseReturnSend, MergingSumsOneSkuAndStopsAtAnotherWarehouseOrASentReturn) {
  using purchase_return_actions::MergeReturns;
  using purchase_return_actions::MergeRow;
  const MergeRow a{27706, L"CT27706", L"退货演示供货商", L"杭州主仓"};
  const MergeRow b{27707, L"CT27707", L"退货演示供货商", L"杭州主仓"};
  const MergeRow other{27710, L"CT27710", L"退货演示供货商", L"另一仓"};
  const MergeRow sent{27708, L"CT27708", L"退货演示供货商", L"杭州主仓"};
  // The differing warehouse is in the third row. The first two could be merged, so the counts
  // below show that all rows are checked before the first change.
  EXPECT_EQ(MergeReturns({a, b, other}).refused, L"【编号】：CT27710\n仓库不相同!");
  EXPECT_EQ(MergeReturns({a, sent}).refused, L"【编号】：CT27708\n退货单已发货或结算，不能合并!");
  EXPECT_EQ(MergeReturns({a}).refused, L"请勾选两条或以上退货单!");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_return WHERE OrderID IN (27706,27707,27708,27710)"), "4");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_returndetail WHERE OrderID=27706"), "1");

  std::vector<int> steps;
  // The progress callback is a plain function with a context pointer. The lambda therefore
  // captures nothing and receives the vector through c. For two returns it is called once, with
  // 50.
  EXPECT_EQ(MergeReturns({a, b}, [](int p, void* c) { static_cast<std::vector<int>*>(c)->push_back(p); }, &steps)
                .refused,
            L"");
  EXPECT_EQ(steps, std::vector<int>{50});
  // A single entry means that the line of 27707 was added to the one of the same SKU and not
  // placed beside it: 5 pieces at 7.5 give 37.5. The return's own total has to follow.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(SpecID,'x',GoodsCount+0,'=',Amount+0)) FROM g_purchase_returndetail WHERE "
                "OrderID=27706"),
            "27101x5.0000=37.5000");
  EXPECT_EQ(One("SELECT MoneyTotal+0 FROM g_purchase_return WHERE OrderID=27706"), "37.5");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_return WHERE OrderID=27707"), "0");
  EXPECT_EQ(Logs(27706), "退货单合并");
}

TEST_F(PurchaseReturnSend, CancelAndBothUndosChangeOnlyTheirFlagAndLogIt) {
  OpenSend([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定取消此退货单?");
    ChooseOnly(w, 27702);
    // the rows' context menu is the page's row-actions menu
    ASSERT_TRUE(in::RightClick(Row(Returns(w), 27702)));
    // A real right click must open the same menu from which the helper then picks its items.
    EXPECT_TRUE(Find(w, L"#purchase_normal_menu").get_state(htmlayout::STATE_POPUP));
    Menu(w, Row(Returns(w), 27702), L"#mnu_cancel");
    ChooseOnly(w, 27705);
    Menu(w, Row(Returns(w), 27705), L"#mnu_cancel_check");
    // 27701 was never checked, so there is nothing to take back and no log line may appear.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退货单已经是未验货状态!");
    ChooseOnly(w, 27701);
    Menu(w, Row(Returns(w), 27701), L"#mnu_cancel_check");
    ChooseOnly(w, 27708);
    Menu(w, Row(Returns(w), 27708), L"#mnu_cancel_send");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该邮资结算单已结算,无法进行取消!");
    ChooseOnly(w, 27709);
    Menu(w, Row(Returns(w), 27709), L"#mnu_cancel_send");
  });
  EXPECT_EQ(State(27702), "1|0|0|0");
  EXPECT_EQ(Logs(27702), "取消退货单");
  EXPECT_EQ(State(27705), "0|0|0|0");
  EXPECT_EQ(Logs(27705), "撤销验货");
  EXPECT_EQ(Logs(27701), "");
  // Taking the sending back here keeps the status; the stock-out is written off.
  EXPECT_EQ(State(27708), "0|1|0|0");
  EXPECT_EQ(One("SELECT CONCAT(Status,'|',bWriteOff) FROM g_stock_stockout WHERE StockoutID=27701"), "-1|1");
  EXPECT_EQ(Logs(27708), "撤销发货");
  // A settled freight bill refuses it and the stock-out stays in force.
  EXPECT_EQ(State(27709), "0|1|1|0");
  // Stock-out 27702 is the one of return 27709. The refusal over the freight bill must leave it
  // checked (1) and not written off (0).
  EXPECT_EQ(One("SELECT CONCAT(Status,'|',bWriteOff) FROM g_stock_stockout WHERE StockoutID=27702"), "1|0");
  EXPECT_EQ(Logs(27709), "");
}

TEST_F(PurchaseReturnSend, ADatabaseErrorOnCancelIsToldAndChangesNothing) {
  // The trigger makes the server itself refuse one change, the cancelling of 27702, and lets other
  // updates pass. Its message text is what the user must see.
  Exec("CREATE TRIGGER qv_no_cancel BEFORE UPDATE ON g_purchase_return FOR EACH ROW BEGIN IF NEW.OrderID=27702 AND "
       "NEW.CurStatus=1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='拒绝取消'; END IF; END");
  OpenSend([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定取消此退货单?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"拒绝取消");
    ChooseOnly(w, 27702);
    Menu(w, Row(Returns(w), 27702), L"#mnu_cancel");
  });
  // Left in place, the trigger would make the cancelling of 27702 fail in the other tests too.
  Exec("DROP TRIGGER qv_no_cancel");
  EXPECT_EQ(State(27702), "0|0|0|0");
  EXPECT_EQ(Logs(27702), "");
  // The question and the error are the two boxes; a message of success after them would make
  // three.
  EXPECT_EQ(BoxTexts().size(), 2u);
}

TEST_F(PurchaseReturnSend, CheckingByScanningCountsEveryLineOfTheSkuAndSavesOnlyWhenAllMatch) {
  // A second line of SKU 27101 on 27701: one scan counts on both.
  Exec("INSERT INTO g_purchase_returndetail (RecID, OrderID, SpecID, GoodsCount, Price, PriceDis, Amount) VALUES "
       "(27990, 27701, 27101, 2, 7.5, 1, 15)");
  std::vector<std::wstring> counts;
  std::wstring leftInBox;
  int logged = -1;
  OpenSend([&](htmlayout::CCoolWindow* w) {
    ChooseOnly(w, 27701);
    // The three messages come in the order of the steps below: an unknown barcode, a known SKU
    // that is not on this return, and a count that falls short on saving.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"没有找到该条码对应的货品!");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"扫描到的货品不是当前退货单中的货品，请确认");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请正确输入货品数量");
    InActiveDialog("PurchaseReturnCheckWindow", [&](htmlayout::CCoolWindow* d) {
      EXPECT_EQ(GetCtrlText(d, "#edt_orderno", L""), L"CT27701");
      const auto scan = [&](const std::wstring& code) { Scan(d, code); };
      // This code and the next are two barcodes of SKU 27101. Each scan adds 1 to both of its
      // lines, which brings them to 2 and 2; the later scan of 6927100000002 brings the line of
      // 27102 to 1. The result is the list 2, 1, 2.
      scan(L"6927100000001");
      scan(L"6927100000011");
      scan(L"0000000000000");
      // Read before the next scan types over it: the unknown code is still in the box after its
      // message.
      leftInBox = GetCtrlText(d, "#edit_barcode", L"");
      scan(L"6925100000001");  // a SKU of another return
      scan(L"6927100000002");
      for (const element& edit : Find(d, L"#purchase_detail").select_all(L"[field=num]"))
        counts.push_back(edit.get_value().to_string());
      // Every line matches now; one short stops the save at that line.
      const auto edits = Find(d, L"#purchase_detail").select_all(L"[field=num]");
      // Just the last line is made wrong, so the save has to look at all the lines and may not
      // stop at the first match.
      edits.back().set_value(json::value(L"0"));
      Press(d, L"#btn_save");
      EXPECT_EQ(One("SELECT bChk FROM g_purchase_return WHERE OrderID=27701"), "0");
      // This button fills in the ordered counts again, after which the same save goes through.
      Press(d, L"#btn_get_ordercount");
      Press(d, L"#btn_save");
    });
    Press(w, L"#btn_checkout");
    logged = std::stoi(One("SELECT COUNT(*) FROM g_purchasereturn_log WHERE RecID>" + lastLog_ +
                           " AND OrderID=27701 AND LogDetail='退货单验货'"));
  });
  EXPECT_EQ(leftInBox, L"0000000000000");
  EXPECT_EQ(counts, (std::vector<std::wstring>{L"2", L"1", L"2"}));
  EXPECT_EQ(State(27701), "0|1|0|0");
  EXPECT_EQ(logged, 1);
}

TEST_F(PurchaseReturnSend, ACheckDialogClosedWithoutSavingWritesNoLog) {
  OpenSend([&](htmlayout::CCoolWindow* w) {
    ChooseOnly(w, 27701);
    InActiveDialog("PurchaseReturnCheckWindow", [&](htmlayout::CCoolWindow* d) { CloseThroughFrame(d); });
    Press(w, L"#btn_checkout");
    // A checked return is not checked again.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该退货单已经验货");
    // 27705 is already checked, and no steps for a dialog are prepared: the refusal has to come
    // before one opens.
    ChooseOnly(w, 27705);
    Press(w, L"#btn_checkout");
  });
  EXPECT_EQ(Logs(27701), "");
  EXPECT_EQ(State(27701), "0|0|0|0");
}

TEST_F(PurchaseReturnSend, PrintingAndWaybillsStopAtRowsWithoutOrWithMixedLogistics) {
  std::vector<StandInRun> runs;
  standIns_.Register("WritePostIDWindow", 1, [&](const StandInRun& run, void* p) {
    const auto* params = static_cast<const WaybillNoEntryParams*>(p);
    EXPECT_TRUE(params->bPrint);
    EXPECT_TRUE(params->bPurchaseReturn);
    // TradeIDs carries the return ids here, and bPurchaseReturn marks them as such. Both returns
    // use company 1, which is why they may share one print run.
    EXPECT_EQ(params->TradeIDs, (std::vector<int>{27701, 27705}));
    EXPECT_EQ(params->LogisticID, 1);
    runs.push_back(run);
  });
  OpenSend([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"所选择的采购退货单必须是相同的物流");
    // 27701 goes with company 1 and 27704 with company 2, so the pair is refused. 27702 below has
    // no company at all and meets the other message.
    Tick(Returns(w), {27701, 27704});
    Press(w, L"#btn_print_express");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请先设置采购退货单的配送物流");
    ChooseOnly(w, 27702);
    Press(w, L"#btn_print_sendbill");
    ChooseOnly(w, 27701);
    Tick(Returns(w), {27705});
    Press(w, L"#btn_print_express");
  });
  // Three presses, one opened window: the two refusals never reached the waybill entry.
  EXPECT_EQ(runs.size(), 1u);
  EXPECT_EQ(Logs(27702), "");
}

}  // namespace
}  // namespace qvtest
