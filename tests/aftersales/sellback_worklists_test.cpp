// 退货入库 on the private MariaDB with the demo returns awaiting their parcel (ids
// 28600-28799): the list, its filter, the cause and waybill changes, and sending returns
// back to review or cancelling them, singly and in batches.
#include <gtest/gtest.h>

#include <sstream>

#include "aftersales/common/sellback_list.h"
#include "aftersales/common/sellback_worklist.h"
#include "aftersales/sellback_cleaning/sellback_cleaning_window.h"
#include "sellback_new_fixture.h"
#include "sellback_worklists_demo.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the stock-in worklist window and its batch functions against the demo returns. The demo
// rows are restored both before and after each test, so tests may change them freely and do not
// depend on their order. Window tests collect values inside the Run callback and mostly check
// them, and the database, once the window is done.
class SellbackStockIn : public SellbackNewOnServer {
 protected:
  // 28601 has a live exchange order, which blocks sending back and cancelling; 28602's exchange
  // order is cancelled and blocks neither. 28604 starts in status 9, so the list, which shows
  // status 0, leaves it out until a test changes that.
  static constexpr int kOpenExchange = 28601, kCancelledExchange = 28602, kSms = 28603, kKejie = 28604, kHat = 28605,
                       kShop2 = 28606, kWarehouse2 = 28607;
  // The demo returns awaiting their parcel, newest first (the Kejie one is in 9).
  const std::vector<int> kAll = {kWarehouse2, kShop2, kHat, kSms, kCancelledExchange, kOpenExchange};

  void SetUp() override {
    SellbackNewOnServer::SetUp();
    // Restoring here as well as in TearDown covers a run that was cut off before it could tidy up.
    Restore();
  }
  void TearDown() override {
    // The trigger has to go before Restore: left in place, it would refuse log rows for 28606,
    // including those a restore inserts.
    Exec("DROP TRIGGER IF EXISTS qv_test_log_fail");
    Exec("DELETE FROM dev_ext_cmd_answer WHERE Module='outer' AND Method='cancel_order'");
    // This setting is written by the barcode test of the derived fixture. RestoreWorklistDemoRows
    // does not touch g_cfg_sys, so it needs its own delete.
    Exec("DELETE FROM g_cfg_sys WHERE RecID=28790");
    Restore();
    SellbackNewOnServer::TearDown();
  }
  void Restore() {
    RestoreWorklistDemoRows([this](const std::string& sql) { Exec(sql); });
  }

  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#sellback_list"); }
  // Keeps the list's order, so comparing with a vector checks sorting too, and drops ids outside
  // the demo range, so other returns in the database do not disturb the result.
  static std::vector<int> Demo(const element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 28600 && id <= 28799) out.push_back(id);
    return out;
  }
  // Pumps after the click so that queued messages are handled before the caller reads the window.
  // A message box the click brings up must be announced to boxes_ beforehand.
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Gives one "barcode|total" text per goods row, in list order.
  static std::vector<std::wstring> Goods(const element& list) {
    std::vector<std::wstring> out;
    for (int id : Ids(list))
      out.push_back(CellOf(Row(list, id), L"SpecBarCode") + L"|" + CellOf(Row(list, id), L"TotalPrice"));
    return out;
  }
  // Returns the stored statuses as "id:status" pairs sorted by id, such as "28603:2,28605:0",
  // whatever order the ids come in. An id without a row is left out of the text, and ids must not
  // be empty, because "IN ()" is no valid SQL.
  std::string States(const std::vector<int>& ids) {
    std::string list;
    for (int id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
    return One("SELECT GROUP_CONCAT(CONCAT(SellbackID, ':', TradeStatus) ORDER BY SellbackID) FROM g_sellback_list "
               "WHERE SellbackID IN (" + list + ")");
  }
  // The newest row is the one with the highest RecID; a return without log rows has none to give.
  std::string LastLog(int id) {
    return One("SELECT LogDetail FROM g_sellback_log WHERE SellbackID=" + std::to_string(id) + " ORDER BY RecID DESC LIMIT 1");
  }
  std::string LogCount(int id) { return One("SELECT COUNT(*) FROM g_sellback_log WHERE SellbackID=" + std::to_string(id)); }
  // Outer withdrawals among the commands the server got, with their arguments.
  std::vector<std::string> Withdrawals() {
    // Collects over the whole life of the server peer, so callers take the size beforehand and
    // compare against it instead of expecting an absolute count.
    std::vector<std::string> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find("sys_ext_cmd") != std::string::npos) {
          // Joins the argument texts of one execution, each followed by a bar, so a test can look
          // for neighbouring arguments with a single search.
          std::string all;
          for (const std::string& u : q.UseTexts()) all += u + "|";
          if (all.find("cancel_order") != std::string::npos) out.push_back(all);
        }
    return out;
  }
  void AnswerPrompts(std::vector<std::wstring> answers) {
    answers_ = std::move(answers);
    standIns_.Register("FeedBackWindow", 1, [this](const StandInRun&, void* p) {
      auto* map = static_cast<json::value*>(p);
      prompts_.push_back(map->get_item("title").to_string());
      map->set_item("feedback", json::value(answers_.empty() ? std::wstring() : answers_.front()));
      if (!answers_.empty()) answers_.erase(answers_.begin());
    });
  }
  std::vector<std::wstring> answers_, prompts_;
};

// Selects the return whose exchange order is cancelled and checks that its details fill from that
// row: goods coming back, goods going out, log, number, cause and flag.
TEST_F(SellbackStockIn, TheListShowsTheReturnsAwaitingTheirParcelAndARowItsGoodsLogAndCause) {
  std::vector<int> listed;
  std::vector<std::wstring> back, send;
  std::size_t logs = 0;
  std::wstring number, cause, flag;
  Run("SellbackStockInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    listed = Demo(List(w));
    in::Click(Row(List(w), kCancelledExchange));
    qvview::Pump();
    back = Goods(Find(w, L"#sellback_backgoods"));
    send = Goods(Find(w, L"#sellback_sendbackgoods"));
    logs = Ids(Find(w, L"#sellback_log")).size();
    number = GetCtrlText(w, "#sellback_simple_info [field='SellBackNO']", L"");
    cause = Find(w, L"#sel_thecause caption").text();
    flag = GetCtrlText(w, "#sel_flag", L"");
  });
  // The list must hold exactly the six status 0 returns in this order; 28604 is absent because its
  // status is 9.
  EXPECT_EQ(listed, kAll);
  ASSERT_EQ(back.size(), 1u);
  // Compares from the bar onward, so the total is pinned and the barcode is shown only when the
  // check fails.
  EXPECT_EQ(back[0].substr(back[0].find(L'|')), L"|50") << qv::WideToUtf8(back[0]);
  // The exchange order's line with its discount money: 55 - 5.
  ASSERT_EQ(send.size(), 1u);
  EXPECT_EQ(send[0].substr(send[0].find(L'|')), L"|50") << qv::WideToUtf8(send[0]);
  EXPECT_EQ(logs, 1u);
  EXPECT_EQ(number, L"RB2026121728602");
  EXPECT_EQ(cause, L"尺码不合适");
  EXPECT_EQ(flag, L"28101");
}

// Runs all filter cases in one open window. Refused input must show its message and send no list
// query; accepted input must find the expected returns without its dates appearing in the SQL
// text.
TEST_F(SellbackStockIn, TheFilterRefusesWhatIsNoDateBeforeAnyStatementAndBindsTheDates) {
  struct Case {
    std::wstring begin, end;
    int shop;
    std::wstring refusal;
    std::vector<int> found;
  } cases[] = {
      {L"2024-13-01", L"2026-12-20", -1, L"创建时间格式不正确!", {}},
      {L"2026-12-01' or '1'='1", L"2026-12-20", -1, L"创建时间格式不正确!", {}},
      {L"2026-12-18", L"", -1, L"创建时间输入不完整!", {}},
      {L"2026-12-18", L"2026-12-18", -1, L"", {kWarehouse2, kShop2, kHat}},
      {L"", L"", 2, L"", {kShop2}},
      {L"", L"", -1, L"", kAll},
  };
  std::vector<std::vector<int>> found;
  std::size_t sentBefore = 0;
  std::vector<std::size_t> sentAfter;
  Run("SellbackStockInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      // The count is taken anew for each case, because statements from loading the window and from
      // earlier cases stay in the record.
      sentBefore = Sent("TradeStatus=0").size();
      if (!c.refusal.empty()) boxes_.ExpectMessageBox(win::IDOK).Text(c.refusal);
      // Every case sets all three fields, since the window keeps the previous case's values. Shop
      // -1 means no shop filter: with both dates empty it finds all six. The case from 2026-12-18
      // to 2026-12-18 finds three returns, so the end day itself is included.
      SetCtrlText(w, "#date_reg_begin", c.begin.c_str());
      SetCtrlText(w, "#date_reg_end", c.end.c_str());
      SetCtrlInt(w, "#sel_shop", c.shop);
      Press(w, L"#btn_filter");
      sentAfter.push_back(Sent("TradeStatus=0").size() - sentBefore);
      // A refused case stores an empty result instead of reading the list, which may still show
      // earlier rows; what counts for it is the zero statements checked below.
      found.push_back(c.refusal.empty() ? Demo(List(w)) : std::vector<int>{});
    }
  });
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(found[i], cases[i].found) << i;
    if (!cases[i].refusal.empty()) {
      EXPECT_EQ(sentAfter[i], 0u) << i;
    }
  }
  // A date found in the statement text would mean it was pasted into the SQL instead of being
  // bound as a parameter.
  for (const std::string& sql : Sent("RegTime between")) EXPECT_EQ(sql.find("2026-12"), std::string::npos) << sql;
}

// Changes the cause of one clicked and two ticked returns in a single choice, then edits the
// waybill of two returns through the menu, once with a number and once with an empty answer.
TEST_F(SellbackStockIn, TheCauseOfThreeReturnsChangesWithItsLogRowsAndTheWaybillWithItsLogAndRow) {
  AnswerPrompts({L"  YT28605X \n", L""});
  // The option's value is the RecID of the cause in g_cfg_otherlist, so it is looked up rather
  // than written as a fixed number.
  const int quality = std::stoi(One("SELECT RecID FROM g_cfg_otherlist WHERE ListType=1 AND ListValue='质量问题'"));
  std::wstring cellAfter, causeCell;
  Run("SellbackStockInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(Row(List(w), kSms));
    Tick(List(w), {kHat, kShop2});
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_thecause"), json::value(quality)));
    qvview::Pump();
    // Read while the window is open, to show that the ticked row's cell follows the change and not
    // just the database.
    causeCell = CellOf(Row(List(w), kShop2), L"TheCause");
    in::Click(Row(List(w), kHat));
    qvview::Pump();
    Menu(w, Row(List(w), kHat), L"#menu_mdf_postid");
    cellAfter = CellOf(Row(List(w), kHat), L"RcvPostID");
    in::Click(Row(List(w), kShop2));
    qvview::Pump();
    Menu(w, Row(List(w), kShop2), L"#menu_mdf_postid");
  });
  EXPECT_EQ(One("SELECT GROUP_CONCAT(TheCause ORDER BY SellbackID) FROM g_sellback_list WHERE SellbackID IN (28603,28605,28606)"),
            "质量问题,质量问题,质量问题");
  EXPECT_EQ(causeCell, L"质量问题");
  // Exactly one log row for each of the three returns: a batch must neither skip a return nor log
  // it twice.
  for (int id : {kSms, kHat, kShop2}) EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE LogDetail='修改退换原因为:质量问题' AND SellbackID=" + std::to_string(id)), "1") << id;
  EXPECT_EQ(prompts_, (std::vector<std::wstring>{L"更改退货物流单号", L"更改退货物流单号"}));
  // The prompt answered with blanks around the number and a line break after it; the number is
  // stored trimmed, and the log and the list cell must carry the same trimmed text.
  EXPECT_EQ(One("SELECT RcvPostID FROM g_sellback_list WHERE SellbackID=28605"), "YT28605X");
  EXPECT_EQ(LastLog(kHat), "修改换货物流单号：YT28605X");
  EXPECT_EQ(cellAfter, L"YT28605X");
  // An empty answer clears the number and is logged too.
  EXPECT_EQ(One("SELECT RcvPostID FROM g_sellback_list WHERE SellbackID=28606"), "");
  EXPECT_EQ(LastLog(kShop2), "修改换货物流单号：");
}

// The commit runs on the server and its answer never comes back: the waybill reads its
// log row back, the carrier the return holding it; both are told stored and done once.
TEST_F(SellbackStockIn, AWaybillOrCarrierWhoseCommitReplyIsLostIsReadBackAndDoneOnce) {
  AnswerPrompts({L"YT28605L"});
  // Remembers the highest log RecID, so the check at the end sees just the rows this test added.
  const std::string before = One("SELECT IFNULL(MAX(RecID), 0) FROM g_sellback_log");
  {
    // The inner block ends the lost-commit session before the results are read.
    LostCommitSession lost(&s_);
    Run("SellbackStockInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      in::Click(Row(List(w), kHat));
      qvview::Pump();
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：物流单号已修改");
      // Armed right before the action whose commit reply is to be dropped, and armed again for the
      // carrier below; Dropped() then proves that the loss really took place.
      lost.Arm();
      Menu(w, Row(List(w), kHat), L"#menu_mdf_postid");
      EXPECT_TRUE(lost.Dropped());
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：货运方式已修改");
      lost.Arm();
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_logistic"), json::value(2)));
      qvview::Pump();
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(One("SELECT CONCAT(RcvPostID, '|', LogisticID) FROM g_sellback_list WHERE SellbackID=28605"), "YT28605L|2");
  // A single row is expected for the two changes, because changing the carrier writes no log. That
  // is why the carrier is confirmed from the return's own LogisticID.
  EXPECT_EQ(Column("SELECT LogDetail FROM g_sellback_log WHERE RecID > " + before + " AND SellbackID=28605"),
            std::vector<std::string>{"修改换货物流单号：YT28605L"});
}

// First calls the batch function with two lists that must be refused as a whole, then sends a
// valid batch back through the menu.
TEST_F(SellbackStockIn, ABatchSendBackChecksEveryRowBeforeItSendsOrChangesAnything) {
  namespace sw = sellback_worklist;
  const std::vector<int> five = {kCancelledExchange, kSms, kHat, kShop2, kWarehouse2};
  const std::size_t withdrawals = Withdrawals().size();
  // The third of five was cancelled by another session after the list was read; the
  // Kejie return in the batch would otherwise be withdrawn first.
  Exec("UPDATE g_sellback_list SET TradeStatus=2 WHERE SellbackID=28605");
  struct Case {
    const char* name;
    std::vector<int> ids;
    std::wstring msg;
  } refused[] = {
      {"one changed meanwhile", {kKejie, kCancelledExchange, kSms, kHat, kShop2}, sellback_list::kStatusChanged},
      {"exchange order alive", {kKejie, kSms, kOpenExchange}, std::wstring(sw::kSendBackExchange) + L"HH2026121728601"},
  };
  for (const Case& c : refused) {
    // 28604 leads both lists on purpose: if rows were checked and sent one at a time, its
    // withdrawal would go out before the bad row was reached.
    const sw::SendBackResult r = sw::SendBackSellbacks(c.ids, true);
    EXPECT_EQ(r.msg, c.msg) << c.name;
    EXPECT_TRUE(r.sentBack.empty()) << c.name;
  }
  // Only the statuses set up by the demo rows and by this test remain: 28604 still 9, 28605 still
  // 2 from the simulated cancellation.
  EXPECT_EQ(States({28601, 28602, 28603, 28604, 28605, 28606}), "28601:0,28602:0,28603:0,28604:9,28605:2,28606:0");
  EXPECT_EQ(Withdrawals().size(), withdrawals);
  EXPECT_EQ(LogCount(kSms), "1");

  // Through the menu: the Kejie return is withdrawn at its warehouse and goes back with the rest.
  Exec("UPDATE g_sellback_list SET TradeStatus=0 WHERE SellbackID=28605");
  Exec("UPDATE g_sellback_list SET TradeStatus=0 WHERE SellbackID=28604");  // shown in the list ...
  std::vector<int> after;
  Run("SellbackStockInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The list shows status 0, so 28604 had to be 0 while the window loaded. Changing it
    // afterwards makes the menu act on a row whose stored status has moved on since it was drawn.
    Exec("UPDATE g_sellback_list SET TradeStatus=9 WHERE SellbackID=28604");  // ... accepted meanwhile
    Tick(List(w), {kKejie, kCancelledExchange, kHat});
    // Boxes are expected in the order they appear: the question first, then the result.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定驳回审核退换单吗？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"批量驳回审核该退换单成功!");
    Menu(w, Row(List(w), kHat), L"#menu_return_check_batck");
    after = Demo(List(w));
  });
  EXPECT_EQ(States({28602, 28604, 28605}), "28602:4,28604:4,28605:4");
  // Sending back also has to leave NewTradeID at 0, which matters for 28602 with its cancelled
  // exchange order.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_list WHERE SellbackID IN (28602,28604,28605) AND NewTradeID=0"), "3");
  const std::vector<std::string> sent = Withdrawals();
  // Three returns went back but just one command was sent, for 28604; the other two need no
  // withdrawal.
  ASSERT_EQ(sent.size(), withdrawals + 1);
  EXPECT_NE(sent.back().find("=3:51|=1:KJ28604|=3:4|"), std::string::npos) << sent.back();
  EXPECT_EQ(LastLog(kKejie), "退换单批量驳回审核:RB2026121728604");
  EXPECT_EQ(LastLog(kHat), "退换单批量驳回审核:RB2026121728605");
  // Six listed returns less 28602 and 28605 leave four; 28604 has left the list as well.
  EXPECT_EQ(after, (std::vector<int>{kWarehouse2, kShop2, kSms, kOpenExchange}));
}

// Shows that a withdrawal accepted outside cannot be undone by a later refusal: the return already
// withdrawn stays sent back, and the message must tell the user which one it was.
TEST_F(SellbackStockIn, ARefusedWithdrawalStopsTheBatchAndNamesWhatWentBackAlready) {
  namespace sw = sellback_worklist;
  // A second Kejie return without its outer number: the warehouse does not know it.
  Exec("UPDATE g_sellback_list SET TradeStatus=9, SellbackType=1, OuterWarehouseID=51, OuterOrderNO='' WHERE "
       "SellbackID=28605");
  // The ids go in as 28607, 28605, 28604, yet 28604 is sent back, 28605 is refused and 28607 stays
  // untouched. The outcome therefore does not follow the caller's order.
  const sw::SendBackResult r = sw::SendBackSellbacks({kWarehouse2, kHat, kKejie}, true);
  EXPECT_EQ(r.msg, L"外部系统没有该退换单\n未驳回审核:RB2026121728605\n已驳回审核:RB2026121728604");
  EXPECT_EQ(r.sentBack, (std::vector<std::wstring>{L"RB2026121728604"}));
  EXPECT_EQ(States({28604, 28605, 28607}), "28604:4,28605:9,28607:0");
  EXPECT_EQ(LogCount(kWarehouse2), "1");

  // A single send-back of a return at an outer warehouse of another kind sends no command.
  Exec("UPDATE g_sellback_list SET OuterWarehouseID=53 WHERE SellbackID=28605");
  // Counted again here, because the batch above may have added commands of its own.
  const std::size_t withdrawals = Withdrawals().size();
  Run("SellbackStockInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(Row(List(w), kSms));
    qvview::Pump();
    // The single send-back names the return in its question, unlike the batch question, and its
    // log text lacks the batch wording.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定驳回审核退换单[RB2026121728603]");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"驳回审核该退换单成功!");
    Menu(w, Row(List(w), kSms), L"#menu_return_check");
  });
  // 28605 is still in status 9 but now belongs to outer warehouse 53, so it goes back without a
  // command and the count stays level.
  EXPECT_EQ(sw::SendBackSellbacks({kHat}, false).code, 0);
  EXPECT_EQ(Withdrawals().size(), withdrawals);
  EXPECT_EQ(States({28603, 28605}), "28603:4,28605:4");
  EXPECT_EQ(LastLog(kSms), "退换单驳回审核:RB2026121728603");
}

// The commit runs on the server and its answer never comes back: the log row read back
// says sent back; the caller's success text is led by the note, the row logged once.
TEST_F(SellbackStockIn, ASendBackWhoseCommitReplyIsLostIsReadBackAndLoggedOnce) {
  sellback_worklist::SendBackResult r;
  // The loss must not lead to a second write, so the log may grow by exactly one from this count.
  const int logsBefore = std::stoi(LogCount(kSms));
  {
    LostCommitSession lost(&s_);
    lost.Arm();
    r = sellback_worklist::SendBackSellbacks({kSms}, false);
    EXPECT_TRUE(lost.Dropped());
  }
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.msg, L"网络中断，已重新连接并核对：");
  EXPECT_EQ(States({28603}), "28603:4");
  EXPECT_EQ(LogCount(kSms), std::to_string(logsBefore + 1));
  EXPECT_EQ(LastLog(kSms), "退换单驳回审核:RB2026121728603");
}

// Covers a single cancel with its SMS rows, a batch refused for one open exchange order, and a
// batch undone because one of its log rows fails.
TEST_F(SellbackStockIn, CancellingWithdrawsOnlyTheReturnsWaitingReviewSmsAndAFailedLogChangesNothing) {
  std::vector<std::wstring> refusals;
  Run("SellbackStockInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(Row(List(w), kSms));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定取消该退换单[RB2026121728603]");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消该退换单成功!");
    Menu(w, Row(List(w), kSms), L"#menu_cancel");
    // The open exchange order refuses the whole batch.
    Tick(List(w), {kHat, kOpenExchange});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定取消退换单吗？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"要取消该退换单,请先将关联换货订单取消!\n换货单号:HH2026121728601");
    Menu(w, Row(List(w), kHat), L"#menu_cancel_batch");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该退换单无换出货品,无法打开该明细界面!");
    Menu(w, Row(List(w), kHat), L"#menu_tradeinfo");
  });
  // 28605 could be cancelled by itself, as the end of the test shows, but stays at 0 because 28601
  // was in the same batch.
  EXPECT_EQ(States({28601, 28603, 28605}), "28601:0,28603:2,28605:0");
  // The ids here are RecIDs of g_sms_send rows and not returns, although the numbers overlap. All
  // three are compared, so an SMS that should have been left alone is noticed too.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(RecID, ':', CurStatus) ORDER BY RecID) FROM g_sms_send WHERE RecID BETWEEN "
                "28601 AND 28603"),
            "28601:5,28602:3,28603:2");
  EXPECT_EQ(LastLog(kSms), "取消退换单:RB2026121728603");

  // The trigger refuses the log row of 28606 alone. Cancelling 28605 in the same batch meets no
  // obstacle of its own, so its unchanged status and log count show that the batch stands or falls
  // as one transaction.
  Exec("CREATE TRIGGER qv_test_log_fail BEFORE INSERT ON g_sellback_log FOR EACH ROW BEGIN IF NEW.SellbackID=28606 "
       "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='log refused'; END IF; END");
  const sellback_list::OpResult r = sellback_worklist::CancelReviewedSellbacks({kHat, kShop2}, true);
  EXPECT_EQ(r.msg, sellback_list::kNetworkError);
  EXPECT_EQ(States({28605, 28606}), "28605:0,28606:0");
  EXPECT_EQ(LogCount(kHat), "1");
  Exec("DROP TRIGGER qv_test_log_fail");
  // The same call succeeds once the trigger is gone, so the trigger was the sole reason for the
  // failure.
  EXPECT_EQ(sellback_worklist::CancelReviewedSellbacks({kHat, kShop2}, true).code, 0);
  EXPECT_EQ(States({28605, 28606}), "28605:2,28606:2");
  EXPECT_EQ(LastLog(kShop2), "批量取消退换单:RB2026121728606");
}


// The batch takes the highlighted row and the ticked row together: 28605 and 28606 are cancelled,
// while 28607, neither highlighted nor ticked, keeps status 0.
TEST_F(SellbackStockIn, ABatchCancelTakesARowTickedButNotHighlighted) {
  Run("SellbackStockInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(Row(List(w), kHat));  // highlighted
    qvview::Pump();
    // Ticked as a select-all marks rows it has not drawn yet: check="1", not highlighted.
    Row(List(w), kShop2).set_attribute(L"check", L"1");
    // Guards the setup: were the row highlighted as well, the test would no longer show that the
    // check attribute is enough. A failure here leaves the callback, not the whole test.
    ASSERT_FALSE(Row(List(w), kShop2).get_state(htmlayout::STATE_CHECKED));
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定取消退换单吗？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消该退换单成功!");
    EXPECT_TRUE(in::Click(Find(w, L"#menu_cancel_batch")));
    qvview::Pump();
  });
  EXPECT_EQ(States({28605, 28606, 28607}), "28605:2,28606:2,28607:0");
  EXPECT_EQ(LastLog(kShop2), "批量取消退换单:RB2026121728606");
}

// Walks one window through carrier, notes and flag, with a note by another operator planted on
// 28605. That note needs no delete of its own, since Restore removes notes by their target return.
TEST_F(SellbackStockIn, NotesKeepTheirLinesTheCarrierChangesOnlyByChoiceAndNoFlagClearsTheRows) {
  Exec("INSERT INTO g_note_list (RecID, NoteID, TargetID, NoteType, NoteInfo, RegOperator, CreateTime) VALUES "
       "(28790, 28790, 28605, 3, '别人的便签', 2, '2026-12-18 09:30:00')");
  // Two answers for two presses of the new-note button; the second is blanks alone and must count
  // as empty.
  AnswerPrompts({L"第一行\n第二行  ", L"   "});
  std::size_t carrierWrites = 0;
  Run("SellbackStockInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(Row(List(w), kHat));
    qvview::Pump();
    // Moving away and back fills the carrier box again for 28605, which must not be taken for a
    // choice by the user.
    in::Click(Row(List(w), kCancelledExchange));
    qvview::Pump();
    in::Click(Row(List(w), kHat));
    qvview::Pump();
    carrierWrites = Sent("SET LogisticID").size();  // showing a row writes nothing
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_logistic"), json::value(2)));
    qvview::Pump();
    Press(w, L"#detail_tab [panel='note']");
    Press(w, L"#btn_new_note");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"便签不能为空！");
    Press(w, L"#btn_new_note");
    const element notes = Find(w, L"#sellback_notelist");
    in::Click(Row(notes, 28790));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    Press(w, L"#btn_mdy_note");
    // The flagged return checked alone, then 无.
    in::Click(Row(List(w), kCancelledExchange));
    qvview::Pump();
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(0)));
    qvview::Pump();
  });
  EXPECT_EQ(carrierWrites, 0u);
  EXPECT_EQ(One("SELECT LogisticID FROM g_sellback_list WHERE SellbackID=28605"), "2");
  EXPECT_EQ(prompts_.size(), 2u);  // the other user's note is refused before any prompt
  // The blanks at the end are cut off while the line break inside the note survives, in the stored
  // note and in its log text alike.
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE NoteType=3 AND TargetID=28605 AND RecID<>28790"), "第一行\n第二行");
  EXPECT_EQ(LastLog(kHat), "添加便签：第一行\n第二行");
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE RecID=28790"), "别人的便签");
  // 28602 starts with flag 28101; choosing 0 must store 0 for it.
  EXPECT_EQ(One("SELECT FlagID FROM g_sellback_list WHERE SellbackID=28602"), "0");
}

// Uses the same demo restore and helpers for the settlement window, whose list shows other returns
// of the same id range.
class SellbackCleaning : public SellbackStockIn {
 protected:
  static constexpr int kUnchecked = 28611, kChecked = 28612, kOuter = 28613;
  // Chooses the search kind before typing and searching, so each search in a loop stands alone
  // even in a window that has already been used.
  static void Search(htmlayout::CCoolWindow* w, int kind, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_style"), json::value(kind)));
    Type(w, L"#search_text", text);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
  }
};

// Needs no server. Typed %, _ and backslash get a backslash in front, outer blanks are dropped, an
// inner blank becomes % and a closing % makes it a prefix search: " a b " turns into a%b%, and 50%
// into 50\%%. A quote passes through unchanged.
TEST(SellbackCleaningPieces, TheNicknamePatternTakesTypedWildcardsLiterallyAndBlanksAsAnyRun) {
  struct Case {
    std::wstring typed, pattern;
  } cases[] = {
      {L"O'Brien", L"O'Brien%"}, {L" a b ", L"a%b%"}, {L"50%", L"50\\%%"}, {L"a_b", L"a\\_b%"}, {L"a\\b", L"a\\\\b%"},
  };
  for (const Case& c : cases) EXPECT_EQ(sellback_cleaning::NicknamePattern(c.typed), c.pattern) << qv::WideToUtf8(c.typed);
}

// Gives the three returns customers with telling nicknames: "a b" finds a1b2 while "b a" does not,
// and "50%" must miss 500off although "500" finds it. The customer ids lie in the range Restore
// deletes.
TEST_F(SellbackCleaning, SearchesFindNicknamesAsTypedAndBatchesExactly) {
  Exec("INSERT INTO g_customer_customerlist (CustomerID, CustomerName, NickName) VALUES (28791, '欧布', 'O''Brien'), "
       "(28792, '艾比', 'a1b2'), (28793, '五百', '500off')");
  Exec("UPDATE g_sellback_list SET CustomerID=28791 WHERE SellbackID=28611");
  Exec("UPDATE g_sellback_list SET CustomerID=28792 WHERE SellbackID=28612");
  Exec("UPDATE g_sellback_list SET CustomerID=28793 WHERE SellbackID=28613");
  struct Case {
    int kind;
    std::wstring text;
    std::vector<int> found;
  } cases[] = {
      {3, L"O'Brien", {kUnchecked}},
      {3, L"a b", {kChecked}},
      {3, L"b a", {}},
      {3, L"50%", {}},  // the percent sign is a character here
      {3, L"500", {kOuter}},
      {13, L"B1", {kUnchecked}},  // not B10
      {0, L"2861", {kOuter, kChecked, kUnchecked}},
      {0, L"RB%28612", {kChecked}},  // a wildcard in the other kinds
      {11, L"TH28103", {kOuter, kChecked}},
  };
  std::vector<std::vector<int>> found;
  std::vector<int> all;
  std::wstring warehouse;
  Run("SellbackCleaningWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Read before the first search, so it holds the list as the window loads it.
    all = Demo(List(w));
    warehouse = CellOf(Row(List(w), kOuter), L"StockinWarehouseID");
    for (const Case& c : cases) {
      Search(w, c.kind, c.text);
      found.push_back(Demo(List(w)));
    }
  });
  EXPECT_EQ(all, (std::vector<int>{kOuter, kChecked, kUnchecked}));  // newest receipt first
  EXPECT_EQ(warehouse, L"顺丰委外仓");
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(found[i], cases[i].found) << cases[i].kind << " " << qv::WideToUtf8(cases[i].text);
}

// The outer return is refused after the confirmation and stays listed; the ordinary one goes back
// to status 0, its stock-in is set to -1 and it leaves the list.
TEST_F(SellbackCleaning, ARejectedStockInGoesBackToAwaitingItsParcelAndAnOuterOneIsRefused) {
  std::vector<int> afterRefusal, afterReject;
  int stockinOpened = 0;
  // The window receives a pointer to an int; copying the number lets the test check which stock-in
  // was opened.
  standIns_.Register("StockinDetailWindow", 1, [&](const StandInRun&, void* p) { stockinOpened = *static_cast<int*>(p); });
  Run("SellbackCleaningWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Nothing is selected yet, so the settle button has to ask for a return first.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选中要结算的退换单!");
    Press(w, L"#btn_cleaning");
    in::Click(Row(List(w), kOuter));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要将选中的退换单驳回入库吗?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"非正常仓接收的退货单无法驳回!");
    Menu(w, Row(List(w), kOuter), L"#menu_stockin_writeoff");
    afterRefusal = Demo(List(w));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该退换单没换货,无法打开该明细界面!");
    Menu(w, Row(List(w), kOuter), L"#menu_tradeinfo");
    Menu(w, Row(List(w), kOuter), L"#menu_stockindetail");
    in::Click(Row(List(w), kUnchecked));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"驳回入库成功!");
    Menu(w, Row(List(w), kUnchecked), L"#menu_stockin_writeoff");
    afterReject = Demo(List(w));
  });
  EXPECT_EQ(afterRefusal, (std::vector<int>{kOuter, kChecked, kUnchecked}));
  EXPECT_EQ(stockinOpened, 28613);
  EXPECT_EQ(States({28611, 28613}), "28611:0,28613:1");
  EXPECT_EQ(One("SELECT Status FROM g_stock_stockin WHERE StockinID=28611"), "-1");  // cancelled
  EXPECT_EQ(afterReject, (std::vector<int>{kOuter, kChecked}));
}

// Opens the window twice with the setting inserted in between, so the menu item's state is
// compared without and with it. TearDown deletes the setting by its RecID.
TEST_F(SellbackCleaning, TheStockInRejectIsOfferedUnlessStockInsShowTheirBarcodes) {
  bool before = false, after = false;
  Run("SellbackCleaningWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    before = Find(w, L"#menu_stockin_writeoff").get_state(htmlayout::STATE_DISABLED);
  });
  Exec("INSERT INTO g_cfg_sys (RecID, CfgKey, CfgValue, Description) VALUES "
       "(28790, 'other_bSellbackStockinShowBarcode', '1', '退货入库显示条码')");
  Run("SellbackCleaningWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    after = Find(w, L"#menu_stockin_writeoff").get_state(htmlayout::STATE_DISABLED);
  });
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
}

}  // namespace
}  // namespace qvtest
