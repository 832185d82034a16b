// The print centre's waybill-number actions over the dti test peer (SQLite): one
// number for many orders, clearing refund marks, pre-synchronisation, LBP station
// data, the logistics-print service's numbers and the SF parent-child waybills.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/htmlayout/input.h"
#include "services/trade_utils/invalid_list.h"
#include "tests/orders/trade_print_actions_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {

namespace {

using WaybillActions = TradePrintActionTest;

// ---- one waybill number for many orders ---------------------------------------------

TEST_F(WaybillActions, BatchNumberChecksEachRowAndWritesTheRestTogether) {
  // Order 1 loses its courier and order 6 gets courier 5. Together with orders 2 and 5 this makes
  // four checked rows with four different outcomes, one of which is the accepted one.
  db_.Exec("update g_trade_tradelist set LogisticID = 0 where TradeID = 1");
  db_.Exec("update g_trade_tradelist set LogisticID = 5 where TradeID = 6");
  // Either setting 0: refused before anything, with nothing checked.
  for (const auto& [limit, dup] : std::vector<std::pair<const char*, const char*>>{{"0", "1"}, {"1", "0"}}) {
    // Each pass sets one of the two settings to 0 and the other to 1, so each of them must be
    // enough to refuse on its own.
    Setting("trade_print_modify_postid_batch_limit", limit);
    Setting("trade_bPostIDDuplicatable", dup);
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"没有开启配置");
    OpenAll([&](htmlayout::CCoolWindow* w) {
      Check(w, {});
      ClickMenuItem(w, L"#mnu_modify_postid_batch");
    });
  }
  // The refusal comes before the prompt: no number was asked for in either pass.
  EXPECT_TRUE(prompts_.empty());
  Setting("trade_print_modify_postid_batch_limit", "5");
  Setting("trade_bPostIDDuplicatable", "1");

  // No courier, an e-waybill courier, a number against the pattern, a good row: the
  // report has three lines, only order 6 is numbered, exactly as typed, and logged.
  answers_ = {L"ZT12'34"};
  OpenAll([&](htmlayout::CCoolWindow* w) {
    Check(w, {1, 2, 5, 6});
    ClickMenuItem(w, L"#mnu_modify_postid_batch");
  });
  ASSERT_EQ(prompts_.size(), 1u);
  EXPECT_EQ(prompts_[0].title, L"批量修改物流单号");
  EXPECT_EQ(prompts_[0].hint, L"物流单号");
  EXPECT_EQ(prompts_[0].def, L"");
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Title, L"订单错误列表");
  EXPECT_EQ(reports_[0].Header, L"订单编号***错误原因");
  // The lines follow the order of the checked rows, with *** between the two columns as in the
  // header. Order 6 is missing because it passed every check.
  EXPECT_EQ(Lines(reports_[0]), (std::vector<std::wstring>{L"A_1***未指定物流方式", L"AB1***该物流不支持修改物流单号",
                                                          L"C5***物流单号格式不正确"}));
  // The quote arrives unchanged because the number is bound as a parameter and not written into
  // the statement.
  EXPECT_EQ(Field("PostID", 6), "ZT12'34");
  EXPECT_EQ(Field("PostID", 5), "YT5");
  EXPECT_EQ(Logs("订单批量修改物流单号,修改为:ZT12''34"), (std::vector<std::string>{"6:1"}));
  const std::vector<DtiRequest> updates = Sent("SET PostID=:PostID");
  ASSERT_EQ(updates.size(), 1u);
  // Refused rows are left out of the id list before the update is built, so a partly refused
  // selection still numbers the rest.
  EXPECT_EQ(updates[0].sql, "UPDATE g_trade_tradelist SET PostID=:PostID WHERE TradeID IN (6)");

  // An empty number changes nothing and says so; a cancel says nothing.
  answers_ = {L"", std::nullopt};
  // Two clicks but a single box: the first answer is an empty text and raises it, the second is
  // nullopt, which stands for a cancelled prompt.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"物流单号为空，未修改任何订单");
  OpenAll([&](htmlayout::CCoolWindow* w) {
    Check(w, {6});
    ClickMenuItem(w, L"#mnu_modify_postid_batch");
    ClickMenuItem(w, L"#mnu_modify_postid_batch");
  });
  // Requests add up over the whole test, so 1 means that nothing came after the update of the
  // first run.
  EXPECT_EQ(Sent("SET PostID=:PostID").size(), 1u);

  // A failing log line leaves the numbers as they were.
  answers_ = {L"ZT999"};
  // find() == 0 means that the statement begins with this text. Only the log insert fails, while
  // the update of the number would go through on its own.
  FailWhere([](const DtiRequest& r) { return r.sql.find("INSERT INTO g_trade_log") == 0; });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"未知错误");
  OpenAll([&](htmlayout::CCoolWindow* w) {
    Check(w, {6});
    ClickMenuItem(w, L"#mnu_modify_postid_batch");
  });
  // Still the number from the first run: numbers and log lines are stored together or not at all.
  EXPECT_EQ(Field("PostID", 6), "ZT12'34");
}

// The reply of the numbers' commit is lost: reconnected, the orders' log lines tell
// (order 6 had the number already, so the number alone could not tell).
TEST_F(WaybillActions, ABatchNumberWhoseCommitReplyIsLostIsReadBack) {
  Setting("trade_print_modify_postid_batch_limit", "5");
  Setting("trade_bPostIDDuplicatable", "1");
  db_.Exec("update g_trade_tradelist set LogisticID = 5, PostID = 'ZT777' where TradeID = 6");
  struct Case {
    // True: the commit took effect and only its reply was lost. False: it did not take effect. The
    // page sees the same dropped connection in both cases and has to find out which it was.
    bool ran;
    const wchar_t* message;
    std::vector<std::string> logs;
  } cases[] = {
      {true, L"网络中断，已重新连接并核对：批量修改物流单号成功", {"6:1"}},
      {false, L"网络中断，物流单号未修改，已重新连接，请重试", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    // Both passes use the same number, so the line stored by the first would look like proof in
    // the second, where nothing was committed.
    db_.Exec("delete from g_trade_log where LogDetail like '订单批量修改物流单号%'");
    answers_ = {L"ZT777"};
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    OpenAll([&](htmlayout::CCoolWindow* w) {
      Check(w, {6});
      // Set only after the window is open and the row is checked, so the commit that gets lost is
      // the one from the menu click.
      DropWhen("COMMIT", c.ran);
      ClickMenuItem(w, L"#mnu_modify_postid_batch");
    });
    EXPECT_EQ(Logs("订单批量修改物流单号,修改为:ZT777"), c.logs);
    // The same in both passes, as intended: only the log lines tell them apart.
    EXPECT_EQ(Field("PostID", 6), "ZT777");
  }
}

// The reply of the pre-synchronisation's commit is lost: reconnected, the orders' log
// lines tell whether all three marks were stored.
TEST_F(WaybillActions, APreSyncWhoseCommitReplyIsLostIsReadBack) {
  // The statement uses MySQL's ON DUPLICATE KEY, which SQLite does not know, so ON CONFLICT takes
  // its place. The replacement names orders 1 and 6 outright, so the test has to check exactly
  // these two rows.
  RewriteWhen("ON DUPLICATE KEY UPDATE bPreLogisticSyn=1",
              "INSERT INTO g_trade_extend(TradeID,bPreLogisticSyn) values(1,1) ,(6,1) "
              "ON CONFLICT(TradeID) DO UPDATE SET bPreLogisticSyn=1");
  db_.Exec("insert into g_api_tradelist(TradeID, TradeNO) values(1, 'TB-1'), (6, 'TB-6')");
  db_.Exec("update g_trade_tradelist set LogisticID = 5, PostID = 'ZT1' where TradeID = 1");
  // With 0, orders that nobody has checked out may be worked on. With 1 both rows would be refused
  // before any commit.
  Setting("trade_bCheckoutWhenEdit", "0");
  struct Case {
    bool ran;
    const wchar_t* message;
    const char* status;  // CurStatus of orders 1 and 6
    std::vector<std::string> logs;
  } cases[] = {
      {true, L"网络中断，已重新连接并核对：预同步成功", "5,5", {"1:1", "6:1"}},
      {false, L"网络中断，未预同步，已重新连接，请重试", "0,0", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    // Back to the start, since the first pass leaves both orders at 5 and the second expects 0.
    db_.Exec("update g_api_tradelist set CurStatus = 0");
    db_.Exec("delete from g_trade_log where LogDetail = '执行预同步物流'");
    reports_.clear();
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    OpenAll([&](htmlayout::CCoolWindow* w) {
      // The menu item is hidden unless a setting shows it, so its style is overridden to make it
      // clickable.
      Find(w, L"#mnu_pre_logisticsyn").set_attribute(L"style", L"display:block");
      Check(w, {1, 6});
      DropWhen("COMMIT", c.ran);
      ClickMenuItem(w, L"#mnu_pre_logisticsyn");
    });
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(QueryText("select group_concat(CurStatus) from g_api_tradelist"), c.status);
    EXPECT_EQ(Logs("执行预同步物流"), c.logs);
  }
}

// ---- refund marks -------------------------------------------------------------------

TEST_F(WaybillActions, RefundClearIsAllOrNothingAndLogsEachOrder) {
  // SQLite has no procedures, so a select over a table of prepared refusals answers instead. Its
  // conditions also pin the arguments: a call with CheckRefund, CheckStatus or TradeStatus other
  // than 0 would get no rows back, and the refusal expected below would be missing.
  RewriteWhen("SP_CHECK_TRADE_EDITABLE",
              "SELECT BillID AS TradeID, TradeNO, ErrorMsg FROM canned_refusals WHERE :CurrentUserID > 0 AND "
              ":TradeIDs <> '' AND :NeedLock >= 0 AND :CheckRefund = 0 AND :CheckStatus = 0 AND :TradeStatus = 0 "
              "ORDER BY Pos");
  db_.Exec("update g_trade_tradelist set RefundStatus = 1 where TradeID in (1, 2)");
  const std::wstring question = L"执行此操作前，请确认已经清除退款的商品\n否则会导致退款的货品被发货！";
  // The three boxes are queued in the order of the three clicks: nothing checked, answered No,
  // answered Yes.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要审核的订单！");
  boxes_.ExpectMessageBox(win::IDNO).Text(question);
  boxes_.ExpectMessageBox(win::IDYES).Text(question);
  Refuse({{2, "AB1"}});
  OpenAll([&](htmlayout::CCoolWindow* w) {
    Check(w, {});
    ClickMenuItem(w, L"#mnu_clear_refund");
    Check(w, {1, 2});
    ClickMenuItem(w, L"#mnu_clear_refund");  // No
    ClickMenuItem(w, L"#mnu_clear_refund");  // one refused: none changes
  });
  ASSERT_EQ(invalid_.size(), 1u);
  EXPECT_EQ(invalid_[0].first, L"修改失败订单列表");
  EXPECT_EQ(Field("RefundStatus", 1), "1");
  EXPECT_EQ(Field("RefundStatus", 2), "1");
  // Order 1 was not refused, yet no update is sent for it either. One refused order stops the
  // whole selection before any writing.
  EXPECT_TRUE(Sent("set RefundStatus=0").empty());

  Refuse({});
  boxes_.ExpectMessageBox(win::IDYES).Text(question);
  OpenAll([&](htmlayout::CCoolWindow* w) {
    Check(w, {1, 2});
    // Paints the row by hand, so that the check after the click can see the colour being taken
    // away.
    Row(w, 1).set_style_attribute(L"color", L"red");
    ClickMenuItem(w, L"#mnu_clear_refund");
    // Read while the window is still open, so it is the click that clears the colour and not a
    // later opening with fresh rows.
    EXPECT_TRUE(Row(w, 1).get_style_attribute(L"color").empty()) << "the colour goes at once";
  });
  EXPECT_EQ(Field("RefundStatus", 1), "0");
  EXPECT_EQ(Field("RefundStatus", 2), "0");
  EXPECT_EQ(Logs("清除退款标记"), (std::vector<std::string>{"1:1", "2:1"}));

  // A failing log line keeps the mark of its order.
  db_.Exec("update g_trade_tradelist set RefundStatus = 1 where TradeID = 1");
  // The checks pass this time and the log insert fails, which has to bring the cleared mark back
  // with it.
  FailWhere([](const DtiRequest& r) { return r.sql.find("INSERT INTO g_trade_log") == 0; });
  boxes_.ExpectMessageBox(win::IDYES).Text(question);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作失败");
  OpenAll([&](htmlayout::CCoolWindow* w) {
    Check(w, {1});
    ClickMenuItem(w, L"#mnu_clear_refund");
  });
  EXPECT_EQ(Field("RefundStatus", 1), "1");
}

// The reply of an order's commit is lost: reconnected, its log line tells whether the
// mark was cleared (order 1's mark was clear already, so the mark alone could not tell),
// and the run stops there.
TEST_F(WaybillActions, ARefundClearWhoseCommitReplyIsLostIsReadBackAndStops) {
  RewriteWhen("SP_CHECK_TRADE_EDITABLE",
              "SELECT BillID AS TradeID, TradeNO, ErrorMsg FROM canned_refusals WHERE :CurrentUserID > 0 AND "
              ":TradeIDs <> '' AND :NeedLock >= 0 AND :CheckRefund = 0 AND :CheckStatus = 0 AND :TradeStatus = 0 "
              "ORDER BY Pos");
  Refuse({});
  struct Case {
    bool ran;
    const wchar_t* message;  // after the first order's number
    const char* logged;      // the first order's lines
  } cases[] = {
      {true, L"的退款标记已清除，其后的订单未清除，请重试", "1"},
      {false, L"及其后的订单未清除退款标记，已重新连接，请重试", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    // Marks every order again, so that the second one can show whether the run went on after the
    // loss.
    db_.Exec("update g_trade_tradelist set RefundStatus = 1");
    db_.Exec("delete from g_trade_log where LogDetail = '清除退款标记'");
    boxes_.ExpectMessageBox(win::IDYES);
    int first = 0, second = 0;
    OpenAll([&](htmlayout::CCoolWindow* w) {
      Check(w, {1, 2});
      // The run follows the rows as listed, which need not be by id. The first match fills first,
      // which is 0 until then, and the next one fills second. A list showing 2 before 1 gives
      // first = 2 and second = 1.
      for (int id : Ids(w))
        if (id == 1 || id == 2) (first ? second : first) = id;
      // Done after the window has loaded its rows. The mark is now 0 whether or not the commit
      // took effect, so reading it back would answer nothing and the log line has to decide.
      db_.Exec("update g_trade_tradelist set RefundStatus = 0 where TradeID = " + std::to_string(first));
      const std::wstring no = GetElemText(Row(w, first), "[field=TradeNO]");
      // Queued after the question box because the text needs the order number, which can be read
      // only once the rows are there. The two outcomes also differ in their opening words.
      boxes_.ExpectMessageBox(win::IDOK).Text(c.ran ? L"网络中断，已重新连接并核对：订单" + no + c.message
                                                    : L"网络中断，订单" + no + c.message);
      Row(w, first).set_style_attribute(L"color", L"red");
      DropWhen("COMMIT", c.ran);
      ClickMenuItem(w, L"#mnu_clear_refund");
      // The colour goes only when the log line proves the commit. Otherwise the row must keep
      // looking marked.
      EXPECT_EQ(Row(w, first).get_style_attribute(L"color").empty(), c.ran);
    });
    EXPECT_EQ(QueryText("select count(*) from g_trade_log where LogDetail = '清除退款标记' and TradeID = " +
                        std::to_string(first)),
              c.logged);
    // Going on after an uncertain commit would blur which orders are done, so the message speaks
    // of the first order and the second stays untouched.
    EXPECT_EQ(Field("RefundStatus", second), "1") << "the run stopped at the loss";
    EXPECT_EQ(Logs("清除退款标记").size(), c.ran ? 1u : 0u);
  }
}

// ---- pre-synchronisation ------------------------------------------------------------------

TEST_F(WaybillActions, PreSyncChecksRowsInOrderAndMarksTogether) {
  RewriteWhen("ON DUPLICATE KEY UPDATE bPreLogisticSyn=1",
              "INSERT INTO g_trade_extend(TradeID,bPreLogisticSyn) values(1,1) ,(6,1) "
              "ON CONFLICT(TradeID) DO UPDATE SET bPreLogisticSyn=1");
  db_.Exec("insert into g_api_tradelist(TradeID, TradeNO) values(1, 'TB-1'), (6, 'TB-6')");
  db_.Exec("update g_trade_tradelist set LogisticID = 5, PostID = 'ZT1' where TradeID = 1");
  // Order 2 frozen with a refund, 5 locked by the current user, 6 by nobody.
  db_.Exec("update g_trade_tradelist set bFreezed = 1, RefundStatus = 1 where TradeID = 2");
  // 9 is the current user, the id that also appears as operator in the log statement below. A lock
  // held by the user is no obstacle, so order 5 gets as far as the missing number.
  db_.Exec("update g_trade_tradelist set CheckoutOperatorID = 9 where TradeID = 5");
  db_.Exec("update g_trade_tradelist set PostID = '' where TradeID = 5");
  // Order 6 has its row in the extension table beforehand and order 1 has none, so one statement
  // has to cover both the insert and the update.
  db_.Exec("insert into g_trade_extend(TradeID, bPreLogisticSyn) values(6, 0)");
  struct Case {
    const char* what;
    const char* checkoutWhenEdit;
    std::vector<std::wstring> lines;
    bool ran;
  } cases[] = {
      {"setting 0", "0", {L"AB1***订单被冻结", L"C5***订单没有物流单号"}, true},
      {"setting 1: unlocked rows refused", "1",
       {L"A_1***订单必须签出才可操作", L"AB1***订单被冻结", L"C5***订单没有物流单号", L"C6***订单必须签出才可操作"},
       false},
  };
  // The item shows when the setting asks for it.
  const auto shown = [](htmlayout::CCoolWindow* w) {
    Find(w, L"#mnu_pre_logisticsyn").set_attribute(L"style", L"display:block");
  };
  // Order 2 is frozen and refunded but reported as frozen only: a row gets one line, from the
  // first check it fails. With setting 0, orders 1 and 6 go through although 2 and 5 are reported.
  // With setting 1 they are refused as well, as nobody has checked them out.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Setting("trade_bCheckoutWhenEdit", c.checkoutWhenEdit);
    reports_.clear();
    OpenAll([&](htmlayout::CCoolWindow* w) {
      shown(w);
      Check(w, {1, 2, 5, 6});
      ClickMenuItem(w, L"#mnu_pre_logisticsyn");
    });
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(Lines(reports_[0]), c.lines);
  }
  // Counted over both passes. The second refuses all four rows and sends no update.
  EXPECT_EQ(Sent("CurStatus=5").size(), 1u);
  const std::vector<DtiRequest> log = Sent("'执行预同步物流'");
  ASSERT_EQ(log.size(), 1u);
  // One insert carries the lines of both orders, so neither can be logged without the other.
  EXPECT_EQ(log[0].sql,
            "INSERT INTO g_trade_log(TradeID,OperatorID,LogDetail) values(1,9,'执行预同步物流'),(6,9,'执行预同步物流')");
  EXPECT_EQ(Sent("CurStatus=5")[0].sql, "update g_api_tradelist set CurStatus=5 where TradeID in (1,6)");
  EXPECT_EQ(QueryText("select group_concat(m) from (select TradeID || ':' || bPreLogisticSyn as m from g_trade_extend "
                      "where TradeID in (1,6) order by TradeID)"),
            "1:1,6:1")
      << "the missing row is made, the existing one marked";
  EXPECT_EQ(QueryText("select group_concat(CurStatus) from g_api_tradelist"), "5,5");

  // Another user's lock is refused whatever the setting; a failing log undoes the marks.
  Setting("trade_bCheckoutWhenEdit", "0");
  // 8 is another user, so order 1 is refused and order 6 is the one that goes on to the writing
  // steps.
  db_.Exec("update g_trade_tradelist set CheckoutOperatorID = 8 where TradeID = 1");
  db_.Exec("update g_api_tradelist set CurStatus = 0");
  reports_.clear();
  FailWhere([](const DtiRequest& r) { return r.sql.find("INSERT INTO g_trade_log") == 0; });
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统");
  OpenAll([&](htmlayout::CCoolWindow* w) {
    shown(w);
    Check(w, {1, 6});
    ClickMenuItem(w, L"#mnu_pre_logisticsyn");
  });
  EXPECT_TRUE(reports_.empty()) << "an error shows no report";
  // The status update is undone together with the failed log insert, so order 6 is back at 0 as
  // well.
  EXPECT_EQ(QueryText("select group_concat(CurStatus) from g_api_tradelist"), "0,0");
}

// ---- LBP station data ---------------------------------------------------------------------

TEST_F(WaybillActions, StationDataCountsLoadedOrdersAndReportsFailures) {
  db_.Exec("insert into g_cfg_shoplist values(1, 1, 0), (7, 3, 2)");
  // Orders 1, 2 and 5 move to shop 7, whose orders take part. Shop 1 serves at the end as a shop
  // whose orders are dropped.
  db_.Exec("update g_trade_tradelist set ShopID = 7 where TradeID in (1, 2, 5)");
  db_.Exec("insert into g_trade_extend(TradeID, LbpDataLoaded) values(6, '1')");
  // The prepared replies are keyed by the platform order number: status 0 brings the station data,
  // status 1 a refusal with its message.
  db_.Exec("insert into canned_print values('TB-1', '{\"status\":0,\"cky2_name\":\"杭州中转仓\",\"partner\":\"菜鸟\"}'),"
           "('TB-2', '{\"status\":1,\"msg\":\"平台没有该订单的打印数据\"}')");
  // The command has four positional parameters. Three only have to be bound, while the fourth is
  // the platform number that selects the reply.
  RewriteWhen("sys_ext_cmd",
              "SELECT Answer FROM canned_print WHERE ? IS NOT NULL AND ? IS NOT NULL AND ? IS NOT NULL AND TradeNO2 = ?");
  // SQLite has no ON DUPLICATE KEY: the stored data as a plain insert.
  RewriteWhen("INSERT INTO g_trade_extend(TradeID, LbpDataLoaded",
              "INSERT INTO g_trade_extend(TradeID, LbpDataLoaded, LbpCky2Name, LbpPartner) "
              "SELECT :TradeID, 1, :LbpCky2Name, :LbpPartner WHERE :LbpSendAlarmFlag IS NOT NULL "
              "AND :LbpSndTime IS NOT NULL");
  const auto run = [&](std::initializer_list<int> ids) {
    OpenAll([&](htmlayout::CCoolWindow* w) {
      Check(w, ids);
      Press(w, L"#btn_lbp_dataload");
    });
  };
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要获取京东LBP打印数据的订单!");
  run({});
  boxes_.ExpectMessageBox(win::IDOK).Text(L"所选订单已经下载成功!");
  run({6});
  // Order 6 is stored as loaded, so it is settled without asking the service.
  EXPECT_EQ(Sent("sys_ext_cmd").size(), 0u);

  // 6 loaded before, 1 loaded now, 2 refused, 5 has no platform number: count 2.
  db_.Exec("update g_trade_tradelist set TradeNO2 = '' where TradeID = 5");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"获取LBP订单数据成功 2个");
  run({1, 2, 5, 6});
  EXPECT_EQ(Sent("sys_ext_cmd").size(), 2u) << "one request per order with a platform number";
  ASSERT_EQ(reports_.size(), 1u);
  // Order 2 is the only one reported. Order 5, which has no platform number, is neither counted
  // nor listed.
  EXPECT_EQ(Lines(reports_[0]), (std::vector<std::wstring>{L"AB1***平台没有该订单的打印数据"}));
  EXPECT_EQ(QueryText("select LbpCky2Name from g_trade_extend where TradeID=1"), "杭州中转仓");

  // Orders of other shops drop out silently: nothing loaded, no refresh.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"获取LBP订单数据成功 0个");
  OpenAll([&](htmlayout::CCoolWindow* w) {
    // Taken inside the window, after its opening list, so that any further list statement means a
    // refresh.
    const std::size_t before = Sent("FROM g_trade_tradelist vt").size();
    Check(w, {6});
    // Order 6 is made unloaded both in the table and on its row. Otherwise it would end as already
    // downloaded, and its shop would not come into play.
    db_.Exec("update g_trade_extend set LbpDataLoaded = '0' where TradeID = 6");
    Row(w, 6).set_attribute(L"data-LbpDataLoaded", L"0");
    db_.Exec("update g_trade_tradelist set ShopID = 1 where TradeID = 6");
    Press(w, L"#btn_lbp_dataload");
    EXPECT_EQ(Sent("FROM g_trade_tradelist vt").size(), before);
  });
}

// ---- e-waybill numbers and SF parent-child waybills -----------------------------------------

TEST_F(WaybillActions, ServiceNumbersGoForPlatformWaybillsOnly) {
  RewriteWhen("sys_ext_cmd", "SELECT code, msg FROM canned_code WHERE ? IS NOT NULL AND ? IS NOT NULL AND ? IS NOT NULL");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择订单!");
  OpenAll([&](htmlayout::CCoolWindow* w) {
    Check(w, {});
    ClickMenuItem(w, L"#mnu_get_logisticsno");
    // Ordinary couriers only: the command still goes, with an empty list.
    Check(w, {5, 6});
    ClickMenuItem(w, L"#mnu_get_logisticsno");
    Check(w, {1, 2, 5});
    // Gives order 1 another courier, in the table and on the row alike, so that both sources
    // agree. Order 5 keeps its ordinary courier and drops out, which leaves 1,2.
    db_.Exec("update g_trade_tradelist set LogisticID = 8 where TradeID = 1");
    Row(w, 1).set_attribute(L"data-LogisticID", L"8");
    ClickMenuItem(w, L"#mnu_get_logisticsno");
  });
  const std::vector<DtiRequest> sent = Sent("sys_ext_cmd");
  // Three clicks but two commands: the one with nothing checked ends at the message box.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(Values(sent[0]), (std::vector<std::string>{"logisticprint", "deal_trade", ""}));
  EXPECT_EQ(Values(sent[1]), (std::vector<std::string>{"logisticprint", "deal_trade", "1,2"}));
}

TEST_F(WaybillActions, SfMasterNumbersCheckEveryRowFirst) {
  RewriteWhen("sys_ext_cmd", "SELECT code, msg FROM canned_code WHERE ? IS NOT NULL AND ? IS NOT NULL AND ? IS NOT NULL");
  // Five SF-RM orders without numbers; 2 is frozen.
  db_.Exec("update g_trade_tradelist set LogisticID = 6, PostID = '' where TradeID in (1, 2, 5, 6)");
  db_.Exec("update g_trade_tradelist set bFreezed = 1 where TradeID = 2");
  const std::size_t lists = Sent("FROM g_trade_tradelist vt").size();
  OpenAll([&](htmlayout::CCoolWindow* w) {
    Check(w, {1, 2, 5, 6});
    ClickMenuItem(w, L"#mnu_get_sf_postid");
  });
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Title, L"订单重新递交错误列表");
  EXPECT_EQ(Lines(reports_[0]), (std::vector<std::wstring>{L"AB1***订单被冻结"}));
  EXPECT_TRUE(Sent("sys_ext_cmd").empty()) << "one refused row stops all";

  // The lock setting: 0 lets unlocked rows pass, 1 refuses them; another user's lock
  // is refused in both; a row with a number or another courier is refused.
  db_.Exec("update g_trade_tradelist set bFreezed = 0 where TradeID = 2");
  db_.Exec("update g_trade_tradelist set CheckoutOperatorID = 8 where TradeID = 5");
  db_.Exec("update g_trade_tradelist set PostID = 'SF1' where TradeID = 6");
  // With 0, order 1 passes, order 5 is held by user 8 and order 6 already has a number. With 1,
  // order 6 is refused for the missing lock and no longer for its number, which shows that the
  // lock is checked before the number.
  for (const char* setting : {"0", "1"}) {
    SCOPED_TRACE(setting);
    Setting("trade_bCheckoutWhenEdit", setting);
    reports_.clear();
    OpenAll([&](htmlayout::CCoolWindow* w) {
      Check(w, {1, 5, 6});
      ClickMenuItem(w, L"#mnu_get_sf_postid");
    });
    ASSERT_EQ(reports_.size(), 1u);
    const std::vector<std::wstring> want =
        std::string(setting) == "1"
            ? std::vector<std::wstring>{L"A_1***订单必须签出才可操作", L"C5***订单被其他人签出",
                                        L"C6***订单必须签出才可操作"}
            : std::vector<std::wstring>{L"C5***订单被其他人签出", L"C6***订单有物流单号"};
    EXPECT_EQ(Lines(reports_[0]), want);
  }
  // Back to 0, or orders 1 and 2, which nobody has checked out, would be refused.
  Setting("trade_bCheckoutWhenEdit", "0");
  reports_.clear();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"获取成功！");
  OpenAll([&](htmlayout::CCoolWindow* w) {
    Check(w, {1, 2});
    ClickMenuItem(w, L"#mnu_get_sf_postid");
  });
  // The only command so far, since each of the earlier runs contained a refused row and stopped.
  ASSERT_EQ(Sent("sys_ext_cmd").size(), 1u);
  EXPECT_EQ(Values(Sent("sys_ext_cmd")[0]), (std::vector<std::string>{"logisticprint", "deal_master", "1,2"}));
  // From here the service answers with a code other than 0, and its own message has to reach the
  // user in place of the success text.
  db_.Exec("update canned_code set code = 1, msg = '顺丰接口超时'");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"顺丰接口超时");
  OpenAll([&](htmlayout::CCoolWindow* w) {
    Check(w, {1});
    ClickMenuItem(w, L"#mnu_get_sf_postid");
  });
  EXPECT_GT(Sent("FROM g_trade_tradelist vt").size(), lists);
}

TEST_F(WaybillActions, SfCancelAndQueryTakeTheFirstCheckedRow) {
  // Takes the place of the procedure. It empties the numbers of the orders under master number
  // SFM1, and only while the prepared code is 0, so the same replacement serves for the refused
  // and the successful cancel. The two conditions at the end pin the arguments: an order id above
  // 0 and user 9.
  RewriteWhen("SP_CANCEL_POSTID_SF", "UPDATE g_trade_tradelist SET PostID = '' WHERE (SELECT code FROM canned_code) = 0 "
                                     "AND TradeID IN (SELECT TradeID FROM g_logistic_print WHERE MasterPostID = 'SFM1') "
                                     "AND ? > 0 AND ? = 9");
  // The procedure's outcome is read by a second statement from session variables, so that one
  // needs a replacement as well.
  RewriteWhen("select @ResultCode,@ErrorMsg", "SELECT code, msg FROM canned_code");
  // Joins text and id in SQLite's way, giving the numbers SFC1, SFC2 and SFC5.
  db_.Exec("update g_trade_tradelist set LogisticID = 6, PostID = 'SFC' || TradeID where TradeID in (1, 2, 5)");
  // Orders 1 and 2 share the master number SFM1. Order 5 has a record whose master number is
  // empty, which has to count as not found.
  db_.Exec("insert into g_logistic_print values(6, 'SFM1', 1), (6, 'SFM1', 2), (6, '', 5)");
  // The query: no number, no master number, then the list of the master number.
  db_.Exec("update g_trade_tradelist set PostID = '' where TradeID = 6");
  db_.Exec("update g_trade_tradelist set LogisticID = 6 where TradeID = 6");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"订单没有物流单号");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"没找到该订单的顺丰母单号");
  std::vector<int> shown;
  OpenAll([&](htmlayout::CCoolWindow* w) {
    const std::vector<int> before = Ids(w);
    Check(w, {6});
    ClickMenuItem(w, L"#mnu_query_sf_master_trade");
    Check(w, {5, 6});
    ClickMenuItem(w, L"#mnu_query_sf_master_trade");
    EXPECT_EQ(Ids(w), before) << "the list is unchanged";
    // Order 2 comes first and leads to SFM1, so the list shows orders 1 and 2. Order 5 is checked
    // too but has no influence.
    Check(w, {2, 5});
    ClickMenuItem(w, L"#mnu_query_sf_master_trade");
    shown = Ids(w);
  });
  EXPECT_EQ(shown, (std::vector<int>{1, 2}));
  // The master number is bound together with courier 6, so the same number under another courier
  // would not be listed.
  EXPECT_EQ(LastListValues(), (std::vector<std::string>{"SFM1", "6"}));

  // The cancel: refusals of the first checked row, then the procedure's answer.
  db_.Exec("update g_trade_tradelist set bFreezed = 1 where TradeID = 6");
  db_.Exec("update canned_code set code = 3, msg = '母单已揽收'");
  // Order 6 is both frozen and without a number. The text shows that the frozen state is checked
  // first.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"订单被冻结");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"订单物流不为顺丰热敏");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"母单已揽收");
  OpenAll([&](htmlayout::CCoolWindow* w) {
    Check(w, {6});
    ClickMenuItem(w, L"#mnu_cancel_sf_postid");
    // Changes the courier on the row only, so that order 1 is refused for it. The frozen order 6
    // is checked as well, but its refusal does not appear because only the first checked row
    // counts.
    Row(w, 1).set_attribute(L"data-LogisticID", L"5");
    Check(w, {1, 6});
    ClickMenuItem(w, L"#mnu_cancel_sf_postid");
    // With the courier restored the next click passes the checks and reaches the procedure, which
    // answers with code 3 and its message.
    Row(w, 1).set_attribute(L"data-LogisticID", L"6");
    ClickMenuItem(w, L"#mnu_cancel_sf_postid");
  });
  EXPECT_EQ(Field("PostID", 2), "SFC2");
  db_.Exec("update canned_code set code = 0, msg = ''");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"作废单号成功！");
  OpenAll([&](htmlayout::CCoolWindow* w) {
    Check(w, {1});
    ClickMenuItem(w, L"#mnu_cancel_sf_postid");
  });
  EXPECT_EQ(Field("PostID", 1), "");
  // Order 2 was not checked. It loses its number because it hangs under the same master number as
  // order 1, while order 5 keeps its own.
  EXPECT_EQ(Field("PostID", 2), "");
  EXPECT_EQ(Field("PostID", 5), "SFC5");
  // Only the chosen order's id and the user are sent. Finding the other orders of the same master
  // number is left to the procedure.
  EXPECT_EQ(Values(Sent("SP_CANCEL_POSTID_SF").back()), (std::vector<std::string>{"1", "9"}));
}

}  // namespace
}  // namespace qvtest
