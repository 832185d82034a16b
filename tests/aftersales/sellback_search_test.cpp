// 退换查询 on the private MariaDB with the demo returns in every state (ids
// 28400-28599): the searches, the tree and a row's details, the menu states, the
// corrective actions with their outer-warehouse commands, the cause and the cost
// columns a user without the right never receives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "aftersales/sellback_search/sellback_search_ops.h"
#include "db/localconfig/local_config.h"
#include "app/loaders/res_loader.h"
#include "platform/win/printer.h"
#include "printing/sellback_print/sellback_print.h"
#include "support/print_fixture.h"
#include "services/bill_printer/document_print.h"
#include "sellback_search_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
namespace sbl = sellback_list;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using SellbackSearch = SellbackSearchOnServer;

TEST_F(SellbackSearch, SearchesMatchAsTheirKindSaysWithTheTextAsTyped) {
  // The lists are expected newest first, which for these rows means descending ids. Kind 0 matches
  // the start of the return number: RB202612182840 begins RB2026121828401 to RB2026121828409, but
  // not RB2026121828410, which has a 1 where the text has its last 0.
  struct Case {
    int kind;
    std::wstring text;
    std::vector<int> found;
  } cases[] = {
      {0, L"RB202612182840", {28409, 28408, 28407, 28406, 28405, 28404, 28403, 28402, 28401}},  // not XRB...
      {0, L"XRB", {28421}},
      {0, L"2026121828401", {}},  // a prefix, not anywhere
      {13, L"B1", {28401}},       // exact: B10 is another batch
      {13, L"B10", {28402}},
      {15, L"KJ2841", {28415, 28414}},
      {9, L"查询", {28403}},
      {16, L"TH28102", {28403}},
      {17, L"TH28103", {28420}},
      {18, L"HH2026128401", {28402}},
      {18, L" HH2026128401", {}},  // the number as typed, not trimmed
      {18, L"无此订单", {}},
      {0, L"  ", {}},  // blanks are searched, not refused
  };
  // Filled in the order of `cases` while the window is open, so that found[i] belongs to cases[i]
  // in the comparison below.
  std::vector<std::vector<int>> found;
  std::vector<int> afterEmpty;
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      Search(w, c.kind, c.text);
      found.push_back(Demo(List(w)));
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入查询内容");
    // The search just before this one, two blanks, listed no demo return. If an empty text listed
    // everything instead of being refused, demo ids would turn up in afterEmpty.
    Search(w, 0, L"");
    afterEmpty = Demo(List(w));
  });
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(found[i], cases[i].found) << cases[i].kind << " " << qv::WideToUtf8(cases[i].text);
  EXPECT_TRUE(afterEmpty.empty());  // the last search stays
}

TEST_F(SellbackSearch, TheTreeAndTheFilterListByStatusAndARowShowsItsOwnOrItsOrdersLines) {
  std::vector<int> waiting, stopped, bySalesman;
  // pureSend starts at 9 because the expected result is 0: a count that was not read from the page
  // cannot pass as an empty list.
  std::size_t ownSend = 0, orderSend = 0, original = 0, pureSend = 9, back = 0;
  std::wstring cause, causeCaption;
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The tree's values are not TradeStatus numbers: node 1 lists 28402, which is in status 0, and
    // leaves out 28405, which is in status 1.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sellback_tree"), json::value(1)));
    qvview::Pump();
    waiting = Demo(List(w));
    EXPECT_TRUE(in::Click(Find(w, L"#side_tab [panel='custom']")));
    qvview::Pump();
    // Both registration dates are emptied so that the filter below is narrowed by the status or
    // the operator alone, and the result does not depend on when the demo rows were registered.
    SetCtrlText(w, "#date_reg_begin", L"");
    SetCtrlText(w, "#date_reg_end", L"");
    SetCtrlInt(w, "#sel_status", 11);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_filter")));
    qvview::Pump();
    stopped = Demo(List(w));
    // The status condition has to go before the operator is tried: the expected rows mix statuses
    // (28402 is in 0, 28405 in 1), and with 11 left in place the list could hold neither.
    SetCtrlInt(w, "#sel_status", -1);
    TickChecks(w, L"#sel_regoperator", {2});
    EXPECT_TRUE(in::Click(Find(w, L"#btn_filter")));
    qvview::Pump();
    bySalesman = Demo(List(w));
    EXPECT_TRUE(in::Click(Find(w, L"#side_tab [panel='quick']")));
    qvview::Pump();
    // The filtered list holds three demo returns and 28401 is not among them. Going back to node 0
    // of the tree lists it again, so that the row can be clicked.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sellback_tree"), json::value(0)));
    qvview::Pump();
    Only(w, 28401);
    ownSend = Ids(Find(w, L"#sellback_sendbackgoods")).size();
    back = Ids(Find(w, L"#sellback_backgoods")).size();
    // The caption is read after 28401 was clicked, so it is the cause the page put into the box
    // for that row. Filling the box must not count as a change of the cause, which the check of
    // the last log row at the end confirms.
    causeCaption = GetElemText(Find(w, L"#sel_thecause"), "caption");
    Only(w, 28402);
    orderSend = Ids(Find(w, L"#sellback_sendbackgoods")).size();
    original = Ids(Find(w, L"#sellback_originalgoods")).size();
    Only(w, 28403);
    pureSend = Ids(Find(w, L"#sellback_sendbackgoods")).size();
  });
  EXPECT_EQ(waiting, (std::vector<int>{28419, 28403, 28402}));
  EXPECT_EQ(stopped, (std::vector<int>{28418}));
  EXPECT_EQ(bySalesman, (std::vector<int>{28419, 28405, 28402}));
  EXPECT_EQ(back, 1u);
  EXPECT_EQ(ownSend, 1u);
  EXPECT_EQ(causeCaption, L"尺码不合适");
  EXPECT_EQ(orderSend, 1u);  // the exchange order's line
  EXPECT_EQ(original, 1u);   // the line as entered
  EXPECT_EQ(pureSend, 0u);
  EXPECT_EQ(LastLog(28401), "新建退换单");  // showing the cause wrote nothing
}

TEST_F(SellbackSearch, TheMenuOffersWhatEachStatusAllows) {
  // One demo return for each status from 0 to 11. The flags are the expected state of five menu
  // items: stock-in detail, reject review, reject stock-in, resubmit and stop. An enabled item is
  // not yet a permitted action, as the actions check the return again when they run.
  struct Case {
    int id, status;
    bool stockin, rejectReview, rejectStockin, resubmit, stop;
  } cases[] = {
      {28402, 0, false, true, false, false, false},  {28405, 1, true, false, true, false, false},
      {28407, 2, false, false, false, false, false}, {28406, 3, true, false, false, false, false},
      {28401, 4, false, false, false, false, false}, {28404, 5, true, false, false, false, false},
      {28408, 6, false, true, false, true, true},    {28409, 7, false, false, false, false, false},
      {28410, 8, false, true, false, true, true},    {28411, 9, false, true, false, false, false},
      {28417, 10, true, false, false, false, false}, {28418, 11, true, false, false, false, false},
  };
  // An item counts as enabled when its disabled state bit is not set. The right click has to come
  // first, as the states are read for the row the menu was opened on.
  auto enabled = [](htmlayout::CCoolWindow* w, const wchar_t* id) {
    return !(Find(w, id).get_state() & htmlayout::STATE_DISABLED);
  };
  // The whole table runs twice, without and with the barcode setting. The setting's row 28402 lies
  // within the ids RestoreSearchDemo deletes, so it does not outlive this test.
  for (int barcode : {0, 1}) {
    if (barcode) {
      Exec("INSERT INTO g_cfg_sys (RecID, CfgKey, CfgValue) VALUES (28402, 'other_bSellbackStockinShowBarcode', '1')");
      RestoreSearchDemo();
      Exec("INSERT INTO g_cfg_sys (RecID, CfgKey, CfgValue) VALUES (28402, 'other_bSellbackStockinShowBarcode', '1')");
    }
    Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      for (const Case& c : cases) {
        Only(w, c.id);
        EXPECT_TRUE(in::RightClick(Row(List(w), c.id)));
        qvview::Pump();
        EXPECT_EQ(enabled(w, L"#menu_stockindetail"), c.stockin) << c.status;
        EXPECT_EQ(enabled(w, L"#menu_sellback_chk_writeoff"), c.rejectReview) << c.status;
        // Status 1 is the one case with rejectStockin set, and the barcode setting turns even that
        // off: 28405 is expected enabled in the first pass and disabled in the second. The other
        // four items are expected to be the same in both passes.
        EXPECT_EQ(enabled(w, L"#menu_stockin_writeoff"), c.rejectStockin && !barcode) << c.status << " " << barcode;
        EXPECT_EQ(enabled(w, L"#menu_sellback_resubmit"), c.resubmit) << c.status;
        EXPECT_EQ(enabled(w, L"#mnu_stop_sellback"), c.stop) << c.status;
      }
    });
  }
}

TEST_F(SellbackSearch, RejectingAReviewChecksEverythingBeforeTheOuterWarehouseIsAsked) {
  // `told` is the message after the question was answered with Yes, `status` what the database
  // holds afterwards and `command` the single command expected in the log, empty where none is
  // required. A successful rejection ends in status 4; a refused one keeps the status it had.
  struct Case {
    int id;
    std::wstring told;
    std::string status, command;
  } cases[] = {
      {28402, L"要驳回审核该退换单,请先将关联换货订单取消!\n换货订单号:HH2026128401", "0", ""},
      {28420, L"要驳回审核该退换单,请先将关联换货订单取消!\n换货订单号:HH2026128403", "9", ""},  // no withdrawal
      {28411, L"请使用取消外部退货单", "9", ""},
      {28412, L"请使用中止退货单功能", "8", ""},
      {28414, L"驳回审核该退换单成功!", "4", "cancel_order(51,KJ28414,4)"},
      {28416, L"驳回审核该退换单成功!", "4", "cancel_order(59,QM28416,2)"},
      {28415, L"外部仓库已收货,不能取消", "9", ""},
      {28419, L"驳回审核该退换单成功!", "4", ""},
  };
  for (const Case& c : cases) {
    // Moves the mark to the newest logged command, so that Commands() returns what this case sent
    // and not what the cases before it did.
    lastCmd_ = One("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log");
    Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Only(w, c.id);
      // The answers are queued before the menu is used because the boxes open while Menu() is
      // still running: first the question with the return's number, then the outcome.
      boxes_.ExpectMessageBox(win::IDYES).Text(L"确定驳回审核退换单[RB20261218" + std::to_wstring(c.id) + L"]");
      boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
      Menu(w, Row(List(w), c.id), L"#menu_sellback_chk_writeoff");
    });
    EXPECT_EQ(Status(c.id), c.status) << c.id;
    const std::vector<std::string> sent = Commands();
    if (c.command.empty()) {
      // An empty `command` does not demand an empty log. What is ruled out is a command carrying
      // KJ28420: the return with the open exchange order must be refused before its outer order is
      // withdrawn.
      for (const std::string& s : sent) EXPECT_EQ(s.find("KJ28420"), std::string::npos) << c.id;
    } else {
      ASSERT_EQ(sent.size(), 1u) << c.id;
      std::string args = sent[0];
      // Quotes, blanks and brackets are dropped so that the comparison does not depend on how the
      // arguments were written down: cancel_order(["51", "KJ28414", 4]) would compare as
      // cancel_order(51,KJ28414,4).
      std::erase_if(args, [](char ch) { return ch == '"' || ch == ' ' || ch == '[' || ch == ']'; });
      EXPECT_EQ(args, c.command) << c.id;
    }
    // A rejection that went through must also leave its log row and clear the link to the exchange
    // order, so NewTradeID is back at 0.
    if (c.status == "4") {
      EXPECT_EQ(LastLog(c.id), "退换单驳回审核:RB20261218" + std::to_string(c.id));
      EXPECT_EQ(One("SELECT NewTradeID FROM g_sellback_list WHERE SellbackID=" + std::to_string(c.id)), "0");
    }
  }
  // A row another user changed since the list was read is refused before the question.
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Only(w, 28403);
    // Changed after the page has read the row, so the page still holds the old status. A single
    // box is queued: if the question came first, its text would not match.
    Exec("UPDATE g_sellback_list SET TradeStatus=5 WHERE SellbackID=28403");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单状态已改变，请先刷新页面");
    Menu(w, Row(List(w), 28403), L"#menu_sellback_chk_writeoff");
  });
  EXPECT_EQ(Status(28403), "5");
}

// The commit of a rejected review is lost after the outer warehouse cancelled its
// order: the log row read back says stored, and the warehouse was asked once.
TEST_F(SellbackSearch, ARejectionWhoseCommitReplyIsLostIsReadBackAndTheWarehouseAskedOnce) {
  // Two returns whose rejection succeeds in different ways: 28414 has an order to cancel at the
  // outer warehouse, 28419 has none. Hence one command for the first and zero for the second.
  for (int id : {28414, 28419}) {
    SCOPED_TRACE(id);
    lastCmd_ = One("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log");
    sellback_list::OpResult r;
    {
      LostCommitSession lost(&s_);
      lost.Arm();
      r = sellback_search::RejectReview(id, L"RB20261218" + std::to_wstring(id));
      // Proves that the reply really was lost. Without it, an ordinary commit could also give code
      // 0 and the right rows, and the reading back would go untested.
      EXPECT_TRUE(lost.Dropped());
    }
    EXPECT_EQ(r.code, 0);
    // The message is just the opening part, ending in a colon. In the batch close the same words
    // are followed by the text of the normal outcome.
    EXPECT_EQ(r.msg, L"网络中断，已重新连接并核对：");
    EXPECT_EQ(Status(id), "4");
    EXPECT_EQ(Commands().size(), id == 28414 ? 1u : 0u);
    // Exactly one row: a rejection that was run again after the reconnect, instead of being read
    // back, would have logged twice.
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE SellbackID=" + std::to_string(id) +
                  " AND LogDetail LIKE '退换单驳回审核:%'"),
              "1");
  }
}

// Three stages on two returns that hold SN codes: a stop of 28413 that fails halfway, a stop of
// 28412 through the menu, then a stop of 28413 that succeeds. After each stage the codes of both
// the stopped and the untouched return can be told apart by their position in the status list.
TEST_F(SellbackSearch, StoppingReleasesTheSnCodesWithTheStatusOrNotAtAll) {
  // The status change fails: the SN codes stay taken.
  Exec("CREATE TRIGGER test_sellback_stop_fails BEFORE UPDATE ON g_sellback_list FOR EACH ROW "
       "BEGIN IF NEW.TradeStatus = 11 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'stop refused'; END IF; END");
  // The trigger refuses the one update that sets status 11. Because that update fails, the release
  // of the codes must be undone with it: the three g_cfg_sncode_io rows and the states 3,3,1 have
  // to be as they were.
  EXPECT_NE(sellback_search::StopSellback(28413, L"RB2026121828413").code, 0);
  EXPECT_EQ(Status(28413), "9");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_sncode_io WHERE BillID=28413"), "3");
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CurStatus ORDER BY RecID) FROM g_cfg_sncode WHERE RecID BETWEEN 28402 AND 28404"), "3,3,1");
  // Must be dropped before the window is used, or the stop of 28412 would be refused by it as
  // well. TearDown drops it too, in case the test ends before this point.
  Exec("DROP TRIGGER test_sellback_stop_fails");

  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Only(w, 28410);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退货单类型不对");
    Menu(w, Row(List(w), 28410), L"#mnu_stop_sellback");
    Only(w, 28412);
    // No box is queued for 28412: a stop that succeeds says nothing. The return before it, 28410,
    // is also in status 8 but is refused for its type.
    Menu(w, Row(List(w), 28412), L"#mnu_stop_sellback");
  });
  EXPECT_EQ(Status(28410), "8");
  EXPECT_EQ(Status(28412), "11");
  // The codes in RecID order 28401 to 28404. The first belongs to 28412 and is released to 4; the
  // other three belong to 28413 and still read 3,3,1.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CurStatus ORDER BY RecID) FROM g_cfg_sncode WHERE RecID BETWEEN 28401 AND 28404"), "4,3,3,1");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_sncode_io WHERE BillID=28412"), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_sncode_io WHERE BillID=28413"), "3");
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(SnCode, ':', LogDetail) ORDER BY SnCode) FROM g_cfg_sncode_log WHERE SnCode LIKE 'SN284%'"),
            "SN2841201:退货单驳回审核RB2026121828412");
  EXPECT_EQ(LastLog(28412), "中止退货单:RB2026121828412");
  // In 9 it is stopped with every code it took back logged, the free one left free.
  EXPECT_EQ(sellback_search::StopSellback(28413, L"RB2026121828413").code, 0);
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CurStatus ORDER BY RecID) FROM g_cfg_sncode WHERE RecID BETWEEN 28401 AND 28404"), "4,4,4,1");
  // Three log rows for two changed states: 3,3,1 became 4,4,1, so the code that was already free
  // keeps its 1 but is logged with the others.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_sncode_log WHERE SnCode LIKE 'SN28413%'"), "3");
  EXPECT_EQ(Status(28413), "11");
}

TEST_F(SellbackSearch, StoppingIsRefusedOutsideEightAndNineThoughTheMenuOffersSix) {
  // 中止 is offered for a GSM return whose push failed (6), and refused there.
  Exec("UPDATE g_sellback_list SET TradeStatus=6 WHERE SellbackID=28412");
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Only(w, 28412);
    EXPECT_TRUE(in::RightClick(Row(List(w), 28412)));
    qvview::Pump();
    EXPECT_FALSE(Find(w, L"#mnu_stop_sellback").get_state() & htmlayout::STATE_DISABLED);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退货单状态不对");
    Menu(w, Row(List(w), 28412), L"#mnu_stop_sellback");
  });
  EXPECT_EQ(Status(28412), "6");
  // The refusal must leave no trace: the SN code is still booked on the return, no code has a log
  // row, and the return itself has none either, which LastLog reports as an empty text.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_sncode_io WHERE BillID=28412"), "1");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_sncode_log WHERE SnCode LIKE 'SN284%'"), "0");
  EXPECT_EQ(LastLog(28412), "");
  // A return removed meanwhile is refused the same way and nothing is written.
  const sbl::OpResult gone = sellback_search::StopSellback(28599, L"RB2026121828599");
  EXPECT_EQ(gone.code, -1);
  EXPECT_EQ(gone.msg, L"退货单状态不对");
}

TEST_F(SellbackSearch, ResubmittingSendsOnlyAFailedOrRefusedOuterReturnAgain) {
  struct Case {
    int id;
    int statusBefore;          // -1: as the demo has it
    std::wstring told;         // empty: no message
    std::string status, command;
  } cases[] = {
      {28408, -1, L"", "7", "deliver_order(51,3,28408)"},   // Kejie push failed: 递交中
      {28412, -1, L"", "9", "deliver_order(57,3,28412)"},   // GSM refused: 已接单
      {28410, -1, L"", "8", "create_wms_return(28410)"},    // JD refused: the WMS is asked
      {28410, 6, L"退货单状态不正确", "6", ""},            // JD only from 8
      {28403, 6, L"退换单入库类型不匹配！", "6", ""},      // the merchant's own warehouse
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Done before the list is loaded, so that the row on the page carries the prepared status and
    // the refusal comes from the rule under test, not from a stale row.
    if (c.statusBefore >= 0)
      Exec("UPDATE g_sellback_list SET TradeStatus=" + std::to_string(c.statusBefore) +
           " WHERE SellbackID=" + std::to_string(c.id));
    lastCmd_ = One("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log");
    Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Only(w, c.id);
      if (!c.told.empty()) boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
      Menu(w, Row(List(w), c.id), L"#menu_sellback_resubmit");
      // The list is read again: the row shows what the server holds.
      EXPECT_EQ(Row(List(w), c.id).get_attribute(L"data-TradeStatus", L""), qv::Utf8ToWide(c.status));
    });
    EXPECT_EQ(Status(c.id), c.status);
    std::vector<std::string> sent = Commands();
    for (std::string& a : sent)
      std::erase_if(a, [](char ch) { return ch == '"' || ch == ' ' || ch == '[' || ch == ']'; });
    // The full list is compared, so a refused resubmit must send nothing at all and an accepted
    // one exactly one command; a return pushed twice would fail here.
    EXPECT_EQ(sent, c.command.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.command});
    // 28410 appears twice and needs its own starting status each time, so the demo rows are put
    // back after each case and not just at the end of the test.
    RestoreSearchDemo();
  }
  // The warehouse refuses: its text in a box of no window, the return in 接单失败 and
  // the list read again.
  Exec("DELETE FROM dev_ext_cmd_answer WHERE Module='outer' AND Method='deliver_order'");
  Exec("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Flag, Msg) "
       "VALUES ('outer', 'deliver_order', NULL, 10, 0, '仓库停止接单')");
  // The demo has 28412 in status 8, which is also where a refused push ends. Starting from 6 makes
  // the expected 8 a result of the refusal and not the value that was there before.
  Exec("UPDATE g_sellback_list SET TradeStatus=6 WHERE SellbackID=28412");
  std::wstring shown;
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Only(w, 28412);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"仓库停止接单").Owner(nullptr);
    Menu(w, Row(List(w), 28412), L"#menu_sellback_resubmit");
    shown = Row(List(w), 28412).get_attribute(L"data-TradeStatus", L"");
  });
  // The answer table is not among those RestoreSearchDemo clears. Left in place, this row would go
  // on refusing the pushes of later tests.
  Exec("DELETE FROM dev_ext_cmd_answer WHERE Module='outer' AND Method='deliver_order'");
  EXPECT_EQ(Status(28412), "8");
  EXPECT_EQ(shown, L"8");
  RestoreSearchDemo();
  // A row another user changed since the list was read is refused before any push.
  lastCmd_ = One("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log");
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Only(w, 28408);
    Exec("UPDATE g_sellback_list SET TradeStatus=8 WHERE SellbackID=28408");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单状态已改变，请先刷新页面");
    Menu(w, Row(List(w), 28408), L"#menu_sellback_resubmit");
  });
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(Status(28408), "8");
}

TEST_F(SellbackSearch, EndingTheCourierWaitClearsItOnlyForAReturnWaitingInReview) {
  // 28401 waits for review (status 4) and 28403 does not. The first case clears the wait, the
  // second has no wait to clear, and the third has one but is refused because of its status.
  struct Case {
    int id;
    const char* prepare;
    std::wstring told;
    bool cleared;
  } cases[] = {
      {28401, "UPDATE g_sellback_list SET bSFManual=1, PushNO='SFP28401' WHERE SellbackID=28401", L"取消成功!", true},
      {28401, "UPDATE g_sellback_list SET bSFManual=0 WHERE SellbackID=28401", L"当前非人工确认状态,不需要取消!", false},
      {28403, "UPDATE g_sellback_list SET bSFManual=1, PushNO='SFP28403' WHERE SellbackID=28403", L"退换单状态已发生变更",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.told));
    Exec(c.prepare);
    // Counted after `prepare` and before the window opens, so the difference is what the action
    // itself logged: one row when the wait was cleared, none when it was refused.
    const std::string logsBefore = One("SELECT COUNT(*) FROM g_sellback_log WHERE SellbackID=" + std::to_string(c.id));
    std::wstring no, manual;
    Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Only(w, c.id);
      boxes_.ExpectMessageBox(win::IDYES).Text(L"确认取消顺丰人工确认等待?");
      boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
      Menu(w, Row(List(w), c.id), L"#menu_unsf_manual");
      no = sbl::RowField(Row(List(w), c.id), L"SellBackNO");
      manual = Row(List(w), c.id).get_attribute(L"data-bSFManual", L"?");
    });
    // The row shows what the server holds, with every column of this list.
    EXPECT_EQ(no, L"RB20261218" + std::to_wstring(c.id));
    // 28403 was refused and so keeps the 1 that `prepare` wrote. For 28401 the flag is 0 in both
    // cases, once because it was cleared and once because it was never set.
    EXPECT_EQ(manual, c.id == 28403 ? L"1" : L"0");
    const std::string logsAfter = One("SELECT COUNT(*) FROM g_sellback_log WHERE SellbackID=" + std::to_string(c.id));
    if (c.cleared) {
      // "0|" is the flag at 0, the separator and an empty PushNO: ending the wait also drops the
      // push number SFP28401.
      EXPECT_EQ(One("SELECT CONCAT(bSFManual, '|', PushNO) FROM g_sellback_list WHERE SellbackID=28401"), "0|");
      EXPECT_EQ(LastLog(c.id), "取消顺丰人工筛单等待");
      EXPECT_EQ(std::stoi(logsAfter), std::stoi(logsBefore) + 1);
    } else {
      EXPECT_EQ(logsAfter, logsBefore);
    }
    RestoreSearchDemo();
  }
  // Answering No asks nothing of the server.
  Exec("UPDATE g_sellback_list SET bSFManual=1 WHERE SellbackID=28401");
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Only(w, 28401);
    // Just the question is queued, answered with No. No outcome box may follow, and the flag must
    // still be 1 afterwards.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确认取消顺丰人工确认等待?");
    Menu(w, Row(List(w), 28401), L"#menu_unsf_manual");
  });
  EXPECT_EQ(One("SELECT bSFManual FROM g_sellback_list WHERE SellbackID=28401"), "1");
}

TEST_F(SellbackSearch, AFlagGoesToTheTickedRowsNotToTheHighlightedOne) {
  std::wstring flagOf28403, titleOf28403, flagOf28401;
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // 28401 is clicked (highlighted, ticked), then its box is cleared; 28403 is ticked
    // by its box only and never becomes the current row.
    Only(w, 28401);
    // PressTick turns the box over. The click above had ticked 28401, so this press clears it,
    // while the press on 28403 ticks a row that was not ticked.
    PressTick(w, 28401);
    PressTick(w, 28403);
    // Confirms the starting point: highlighted and ticked are now two different rows. If they were
    // the same row, the test could not tell which of the two the flag follows.
    EXPECT_TRUE(Row(List(w), 28401).get_state(htmlayout::STATE_CURRENT));
    EXPECT_FALSE(Row(List(w), 28403).get_state(htmlayout::STATE_CURRENT));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(28101)));
    qvview::Pump();
    flagOf28403 = Row(List(w), 28403).get_attribute(L"data-FlagID", L"");
    titleOf28403 = Row(List(w), 28403).get_attribute(L"title", L"");
    flagOf28401 = Row(List(w), 28401).get_attribute(L"data-FlagID", L"");
    // Nothing ticked: refused.
    PressTick(w, 28403);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要标记的记录");
    // A different flag from the one just set. If it were stored in spite of the refusal, 28403
    // would read 28102 in the query below instead of 28101.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(28102)));
    qvview::Pump();
  });
  EXPECT_EQ(flagOf28403, L"28101");
  EXPECT_EQ(titleOf28403, L"待寄回");
  EXPECT_EQ(flagOf28401, L"0");
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(SellbackID, ':', FlagID) ORDER BY SellbackID) FROM g_sellback_list "
                "WHERE SellbackID IN (28401, 28403)"),
            "28401:0,28403:28101");
  EXPECT_EQ(LastLog(28403), "修改标记为：待寄回");
  // 28401 may have log rows from the demo, so its last one is compared with the flag's text and
  // not with an empty one.
  EXPECT_NE(LastLog(28401), "修改标记为：待寄回");
}

TEST_F(SellbackSearch, CancellingAtJdRefusesAnOpenExchangeOrderFirstAndLogsTheReturn) {
  // Trade 28401 is an open exchange order. The link is written before the window opens, and the
  // refusal names that order's number, HH2026128401.
  Exec("UPDATE g_sellback_list SET NewTradeID=28401 WHERE SellbackID=28410");
  lastCmd_ = One("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log");
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Only(w, 28410);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"要驳回审核该退换单,请先将关联换货订单取消!\n换货订单号:HH2026128401");
    Menu(w, Row(List(w), 28410), L"#mnu_cancel_sellback");
    Only(w, 28403);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单入库类型不匹配！");
    Menu(w, Row(List(w), 28403), L"#mnu_cancel_sellback");
    Only(w, 28408);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消失败,原因:该退货单类型不正确");
    Menu(w, Row(List(w), 28408), L"#mnu_cancel_sellback");
  });
  // All three refusals must come before the outer service is asked, so the command log is still
  // empty after them.
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(Status(28410), "8");
  // The same return is now linked to an order that is already cancelled, which no longer stands in
  // the way. Success brings it to status 4 and clears the link, "4|0" in the query below.
  Exec("UPDATE g_sellback_list SET NewTradeID=28402 WHERE SellbackID=28410");  // cancelled order
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Only(w, 28410);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消成功");
    Menu(w, Row(List(w), 28410), L"#mnu_cancel_sellback");
  });
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, '|', NewTradeID) FROM g_sellback_list WHERE SellbackID=28410"), "4|0");
  EXPECT_EQ(LastLog(28410), "取消外部退货单:RB2026121828410");
}

TEST_F(SellbackSearch, BatchCloseSkipsCompletedReturnsAndLogsEachClosedOne) {
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"#mnu_batchclose_sellback").get_attribute(L"style", L""), L"display:block");
    // 28406 and 28421 are completed (status 3) and must be skipped. 28407 is already in status 2
    // and is not skipped: it is closed again and gets a log row like 28403 and 28419.
    Tick(List(w), {28403, 28406, 28407, 28421, 28419});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"是否将选中的退换单设为被取消状态\n已完成状态的退换单将被跳过");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成");
    Menu(w, Row(List(w), 28403), L"#mnu_batchclose_sellback");
  });
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(SellbackID, ':', TradeStatus) ORDER BY SellbackID) FROM g_sellback_list "
                "WHERE SellbackID IN (28403, 28406, 28407, 28421, 28419)"),
            "28403:2,28406:3,28407:2,28419:2,28421:3");
  EXPECT_EQ(One("SELECT GROUP_CONCAT(SellbackID ORDER BY SellbackID) FROM g_sellback_log WHERE LogDetail='批量关闭退换单'"),
            "28403,28407,28419");
}

// The commit runs on the server and its answer never comes back: stopping and the batch
// close read their log rows back, are told stored and are done once; a close whose
// commit never arrived is told not stored and changed nothing.
TEST_F(SellbackSearch, AStopOrCloseWhoseCommitIsLostIsReadBackFromItsLogRows) {
  sellback_list::OpResult stopped;
  {
    LostCommitSession lost(&s_);
    lost.Arm();
    // 28413 holds three SN codes, so one stop writes three code log rows. A stop repeated after
    // the reconnect would bring the count checked below above 3.
    stopped = sellback_search::StopSellback(28413, L"RB2026121828413");
    EXPECT_TRUE(lost.Dropped());
  }
  EXPECT_EQ(stopped.code, 0);
  EXPECT_EQ(stopped.msg, L"网络中断，已重新连接并核对：");
  EXPECT_EQ(Status(28413), "11");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_sncode_log WHERE SnCode LIKE 'SN28413%'"), "3") << "once";

  // 28407 is in status 2 from the start, so the count before the close is not 0. The close that
  // did not happen is therefore compared with this value.
  const std::string closedBefore =
      One("SELECT COUNT(*) FROM g_sellback_list WHERE SellbackID IN (28403, 28407) AND TradeStatus=2");
  // The lost close runs first because it must change nothing: the second pass then starts from the
  // same rows without restoring the demo. In the other order the rows would already be closed.
  for (bool ran : {false, true}) {
    SCOPED_TRACE(ran);
    {
      LostCommitSession lost(&s_);
      Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
        Tick(List(w), {28403, 28407});
        boxes_.ExpectMessageBox(win::IDYES);
        boxes_.ExpectMessageBox(win::IDOK).Text(ran ? L"网络中断，已重新连接并核对：处理完成"
                                                    : L"网络中断，退换单未关闭，已重新连接，请重试");
        // Armed after the list is loaded and the rows are ticked, just before the close, so that
        // the loss hits the close's own commit. Arm lets the commit run and drops its answer;
        // ArmBeforeCommit cuts the connection before the commit arrives.
        if (ran)
          lost.Arm();
        else
          lost.ArmBeforeCommit();
        Menu(w, Row(List(w), 28403), L"#mnu_batchclose_sellback");
        EXPECT_TRUE(lost.Dropped());
      });
    }
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_list WHERE SellbackID IN (28403, 28407) AND TradeStatus=2"),
              ran ? "2" : closedBefore);
    // Either both log rows or neither: the log is written in the same transaction as the status,
    // which is what lets the close find out after a reconnect whether it was stored.
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE LogDetail='批量关闭退换单'"), ran ? "2" : "0");
  }
}

TEST_F(SellbackSearch, TheCauseOfTheCheckedReturnsChangesWithALogRowEachInPlace) {
  std::vector<std::wstring> cells;
  std::size_t rows = 0;
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"未选择要修改的退换单!");
    const element causes = Find(w, L"#sel_thecause");
    // The causes are taken from the page by position, so the test does not depend on the ids or
    // names they have in the database. This first one is chosen while nothing is ticked, and is
    // refused.
    const element first = causes.find_first(L"popup > option");
    ASSERT_TRUE(first);
    const std::wstring firstValue = first.get_attribute(L"value", L"");
    EXPECT_TRUE(in::ChooseOption(causes, json::value(firstValue)));
    qvview::Pump();
    Tick(List(w), {28401, 28402, 28403});
    const element second = causes.find_first(L"popup > option:nth-child(2)");
    ASSERT_TRUE(second);
    EXPECT_TRUE(in::ChooseOption(causes, json::value(second.get_attribute(L"value", L""))));
    qvview::Pump();
    // The cells are read without searching again, so they show that the rows were updated in
    // place. Each must show the text that the database holds afterwards.
    for (int id : {28401, 28402, 28403}) cells.push_back(GetElemText(Row(List(w), id), "[field='TheCause']"));
    rows = Ids(List(w)).size();
  });
  const std::string cause = One("SELECT TheCause FROM g_sellback_list WHERE SellbackID=28401");
  EXPECT_EQ(One("SELECT COUNT(DISTINCT TheCause) FROM g_sellback_list WHERE SellbackID IN (28401, 28402, 28403)"), "1");
  EXPECT_EQ(cells, (std::vector<std::wstring>(3, qv::Utf8ToWide(cause))));
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE LogDetail='修改退换原因为:" + cause + "'"), "3");
  EXPECT_EQ(Status(28404), "5");
  // More rows than the three changed ones are still listed, so the change did not reduce the list
  // to the rows it touched.
  EXPECT_GT(rows, 3u);
}

TEST_F(SellbackSearch, AUserWithoutTheCostRightReceivesNoCostOrProfit) {
  soci::session clerk;
  soci::dti::OpenSession(clerk, peer_->Parameters("account=demo pass='demo-clerk'", "zhangmin"));
  clerk.uppercase_column_names(true);
  // From here on the application's own queries run under the clerk's database account, so what is
  // tested is what the server hands out and not just what the page hides. The session is a local
  // object, so the thread must be given s_ again before it is closed.
  SetThreadDbSession(&clerk);
  CurrentUserRecord zhangmin;
  zhangmin.UID = 2;
  zhangmin.UserName = L"zhangmin";
  zhangmin.GroupIds = L"1";
  BasicTools::ResetLoginState();
  BasicTools::SetCurrentUser(zhangmin);
  std::wstring cost, profit;
  bool bodyHides = false;
  standIns_.Register("ExportFieldWindow", 1);
  TempDir dir;
  const std::string file = (dir / "returns.csv").string();
  boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file));
  boxes_.ExpectMessageBox(win::IDNO);  // open the file now?
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element row = Row(List(w), 28401);
    ASSERT_TRUE(row);
    cost = GetElemText(row, "[field='GoodsCost']");
    profit = GetElemText(row, "[field='Profit']");
    bodyHides = Find(w, L"body").has_attribute(L"sellback_search_list_GoodsCost");
    // The cost column's heading is still in the page but must not be visible, and the body carries
    // an attribute named after the column. The empty cells are checked separately, as hiding alone
    // would leave the values in the page.
    const element head = Find(w, L"#sellback_list [hf=GoodsCost]");
    ASSERT_TRUE(head);
    EXPECT_FALSE(head.is_visible());
    EXPECT_TRUE(in::Click(Find(w, L"#btn_export")));
    qvview::Pump();
  });
  std::ifstream exported(file);
  const std::string text((std::istreambuf_iterator<char>(exported)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("RB2026121828401"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("退换单待审核"), std::string::npos);  // the status by its name
  // The headings themselves must be missing from the file, not just the values below them. The two
  // checks before this one show that the export did write the return and its status.
  EXPECT_EQ(text.find("退换货品成本"), std::string::npos);
  EXPECT_EQ(text.find("退换利润"), std::string::npos);
  std::vector<std::string> raw;
  // Reads the list's query directly, past the page. Both spellings of the column name are tried,
  // and reading stops once five values are collected.
  ForEachRow("sellback__all", clerk, [&](const soci::row& r) {
    std::size_t pos = 0;
    if (db::FindColumn(r, "GOODSCOST", pos) || db::FindColumn(r, "GoodsCost", pos)) raw.push_back(db::CellText(r, pos));
    return raw.size() < 5;
  });
  // The session and the user are put back before the checks, because the ASSERT below leaves the
  // test at once and would otherwise skip this.
  SetThreadDbSession(&s_);
  clerk.close();
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.UserName = L"admin";
  admin.GroupIds = L"0";
  BasicTools::ResetLoginState();
  BasicTools::SetCurrentUser(admin);
  EXPECT_TRUE(bodyHides);
  EXPECT_EQ(cost, L"");
  EXPECT_EQ(profit, L"");
  // A query without the cost column would collect nothing, and the loop after this would pass
  // without comparing a single value.
  ASSERT_FALSE(raw.empty());
  for (const std::string& v : raw) EXPECT_EQ(v, "");
  // The administrator gets them, on the page and in the file.
  std::vector<std::string> adminCost;
  ForEachRow("sellback__all_tradeno", s_, [&](const soci::row& r) {
    std::size_t pos = 0;
    if (db::FindColumn(r, "GOODSCOST", pos) || db::FindColumn(r, "GoodsCost", pos)) adminCost.push_back(db::CellText(r, pos));
    // Stops after the first row, as the query is given one return number. The expected 30 shows
    // that 28401 does have a cost, so the clerk's empty value is not simply missing data.
    return false;
  }, {std::string("RB2026121828401")});
  EXPECT_EQ(adminCost, (std::vector<std::string>{"30"}));
  const std::string adminFile = (dir / "admin.csv").string();
  boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(adminFile));
  boxes_.ExpectMessageBox(win::IDNO);
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_export")));
    qvview::Pump();
  });
  std::ifstream full(adminFile);
  const std::string all((std::istreambuf_iterator<char>(full)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("退换货品成本"), std::string::npos) << all.substr(0, 400);
  EXPECT_NE(all.find("退换利润"), std::string::npos);
}

// The detail windows' head of one return reads the cost under the same right as the list.
TEST_F(SellbackSearch, TheReturnsHeadCarriesTheCostOnlyForAUserWithTheCostRight) {
  // The current user is not changed in this test. The same query runs on two sessions, so the
  // difference in the cost comes from the database account alone.
  soci::session clerk;
  soci::dti::OpenSession(clerk, peer_->Parameters("account=demo pass='demo-clerk'", "zhangmin"));
  clerk.uppercase_column_names(true);
  const auto cost = [](soci::session& s) {
    std::vector<std::string> out;
    ForEachRow("sellback__detail_tradeid", s, [&](const soci::row& r) {
      std::size_t pos = 0;
      // A missing column gives "?", which keeps it apart from a column that is there but empty.
      // The clerk must get the empty one.
      out.push_back(db::FindColumn(r, "GOODSCOST", pos) || db::FindColumn(r, "GoodsCost", pos) ? db::CellText(r, pos) : "?");
      return true;
    }, {28401});
    return out;
  };
  EXPECT_EQ(cost(clerk), (std::vector<std::string>{""}));
  clerk.close();
  EXPECT_EQ(cost(s_), (std::vector<std::string>{"30"}));
}

TEST_F(SellbackSearch, PrintingStoresThePreviewSwitchAndFaultsTakeTheTemplateFilledForTheReturn) {
  std::vector<std::vector<int>> previewed;
  standIns_.Register("SellbackPrintWindow", 2, [&](const StandInRun&, void* p) {
    previewed.push_back(*std::get<0>(*static_cast<PrintRequestRecord*>(p)));
  });
  std::vector<std::string> faults;
  standIns_.Register("FaultNewWindow", 1, [&](const StandInRun&, void* p) {
    const auto* map = static_cast<const json::value*>(p);
    faults.push_back(std::to_string(map->get_item("SourceType").get(-1)) + "|" +
                     std::to_string(map->get_item("SourceID").get(-1)) + "|" +
                     qv::WideToUtf8(map->get_item("SourceInfo").to_string()));
  });
  // Reads the switch from the local configuration; "none" means that no row has been stored yet.
  // The comma expression assigns the value and returns false, which ends the reading after the
  // first row.
  auto stored = [] {
    std::string v = "none";
    ForEachRow("SELECT value FROM config WHERE key='selback_query_bprint_preview'", LocalConfigSession(),
               [&](const soci::row& r) { return v = db::CellText(r, 0), false; });
    return v;
  };
  bool boxAfter = true;
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_print")));  // nothing checked: nothing at all
    qvview::Pump();
    // Printing with nothing ticked must not store the switch either. It is first written by the
    // print below, as "1".
    EXPECT_EQ(stored(), "none");
    Tick(List(w), {28403, 28401});
    EXPECT_TRUE(in::Click(Find(w, L"#btn_print")));
    qvview::Pump();
    EXPECT_EQ(stored(), "1");
    Only(w, 28402);
    // Chosen without a rule, the fault gets the source type 3 and the return's id but an empty
    // text. Through rule 28401 below, the text is the template filled with the return's number,
    // customer and cause.
    Menu(w, Row(List(w), 28402), L"#mun_new_fault");
    EXPECT_TRUE(in::RightClick(Row(List(w), 28402)));
    qvview::Pump();
    const element rule = Find(w, L"#mun_new_fault_rule li[value=\"28401\"]");
    ASSERT_TRUE(rule);
    const element sub = rule.parent();
    // The rules sit in a submenu that the right click does not necessarily open. It is shown by
    // hand if hidden, so that the click reaches a visible item.
    if (!sub.is_visible()) sub.show_popup(sub.parent());
    EXPECT_TRUE(in::Click(rule));
    qvview::Pump();
  });
  ASSERT_EQ(previewed.size(), 1u);
  EXPECT_EQ(previewed[0], (std::vector<int>{28403, 28401}));  // list order
  EXPECT_EQ(faults, (std::vector<std::string>{"3|28402|", "3|28402|退换单RB2026121828402（退换演示客户）追责：尺码不合适"}));
  // With the box cleared the bills go to the printer at once, and the next window starts
  // with the box cleared.
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "pdf");
  win::PdfFolderPrinterService printers((dir.path() / "pdf").string());
  win::FakePrinterService::Printer pdf;
  pdf.name = L"PDF";
  pdf.dpi = 300;
  printers.AddPrinter(pdf);
  printers.SetDefault(L"PDF");
  // The previous service is kept because `printers` is a local object: it has to be out of use
  // again before this test returns.
  win::PrinterService* previous = win::SetPrinterService(&printers);
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  // Switches the printer dialog off, so that the print job goes to the default printer without
  // waiting for a choice.
  LocalConfigSession() << "insert or replace into config(key, value) values('show_printer_dlg', '0')";
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlBool(w, "#chk_bprint_preview", false);
    Tick(List(w), {28406});
    EXPECT_TRUE(in::Click(Find(w, L"#btn_print")));
    qvview::Pump();
  });
  // A new window is opened to show that the cleared box was stored and not just remembered by the
  // first one. boxAfter starts as true, so false has to come from this window.
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) { boxAfter = GetCtrlBool(w, "#chk_bprint_preview", true); });
  win::SetPrinterService(previous);
  FreeResourceLoaders();
  EXPECT_EQ(stored(), "0");
  EXPECT_EQ(printers.Jobs().size(), 1u);
  EXPECT_EQ(previewed.size(), 1u);  // no preview the second time
  EXPECT_FALSE(boxAfter);
}

TEST_F(SellbackSearch, TheOpenersTakeTheStockInAndTheExchangeOrderOnlyWhereTheyExist) {
  std::vector<std::string> opened;
  // `name` is captured by value because the handlers run after the loop has ended; `opened` is
  // shared by all three, so the entries stand in the order the windows were opened.
  for (const char* name : {"StockinDetailWindow", "TradeDetailWindow", "SellbackStockInDetailWindow"})
    standIns_.Register(name, 2, [&opened, name](const StandInRun&, void* p) {
      opened.push_back(std::string(name) + ":" + std::to_string(*static_cast<int*>(p)));
    });
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const struct {
      int id;
      const wchar_t* item;
      const wchar_t* told;  // null: the window opens
    } steps[] = {
        {28406, L"#menu_stockindetail", L"该退换单不是待结算、已完成状态或入库单异常,无法查询!"},
        {28405, L"#menu_stockindetail", nullptr},
        {28401, L"#menu_tradeinfo", L"该退换单还没有通过审核，未生成换货订单!"},
        {28403, L"#menu_tradeinfo", L"该退换单无换出货品,无法打开该明细界面!"},
        {28402, L"#menu_tradeinfo", nullptr},
        {28402, L"#menu_detail", nullptr},
    };
    for (const auto& step : steps) {
      Only(w, step.id);
      if (step.told) boxes_.ExpectMessageBox(win::IDOK).Text(step.told);
      Menu(w, Row(List(w), step.id), step.item);
    }
  });
  // The id handed over is that of the thing opened: 28405 opens its stock-in 28402, and 28402
  // opens its exchange order 28401. The detail window alone gets the return's own id.
  EXPECT_EQ(opened, (std::vector<std::string>{"StockinDetailWindow:28402", "TradeDetailWindow:28401",
                                              "SellbackStockInDetailWindow:28402"}));
}

TEST_F(SellbackSearch, OuterQueriesTellTheServicesAnswerAndTheStockInIsRejectedBackToTheParcel) {
  // What the stock-in of 28405 put into warehouse 2, so that it can be written off.
  Exec("INSERT INTO g_stock_spec (RecID, WarehouseID, SpecID, Stock) VALUES (28590, 2, 28111, 1)");
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Four returns for four answers: the wrong kind of warehouse, a type the query does not
    // support, a status it does not accept, and a query that succeeds.
    const std::pair<int, const wchar_t*> queries[] = {
        {28403, L"退换单入库类型不匹配！"},
        {28414, L"查询失败,原因:不支持该退货单类型"},
        {28410, L"查询失败,原因:该退货单状态不正确"},
        {28411, L"查询成功"},
    };
    for (const auto& [id, told] : queries) {
      Only(w, id);
      boxes_.ExpectMessageBox(win::IDOK).Text(told);
      Menu(w, Row(List(w), id), L"#mnu_sort_sellback");
    }
    Only(w, 28405);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要将选中的退换单驳回入库吗?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"驳回入库成功!");
    Menu(w, Row(List(w), 28405), L"#menu_stockin_writeoff");
  });
  // A successful query only reports: 28411 keeps its status 9. The rejected stock-in, in contrast,
  // takes 28405 from status 1 back to 0.
  EXPECT_EQ(Status(28411), "9");
  EXPECT_EQ(Status(28405), "0");
}

TEST_F(SellbackSearch, NotesAreKeptWithTheirLogRowsAndOnlyTheirWriterChangesThem) {
  // One answer is used up each time the note window opens, so their order follows the clicks
  // below: blanks, a new note with spaces around it, the same text again, and a changed text.
  // Clicks that are refused before the window opens use none.
  std::vector<std::wstring> answers = {L"   ", L"  客户已寄回  ", L"客户已寄回", L"客户已寄回(顺丰)"};
  standIns_.Register("FeedBackWindow", 1, [&](const StandInRun&, void* p) {
    auto* map = static_cast<json::value*>(p);
    map->set_item("feedback", json::value(answers.empty() ? std::wstring() : answers.front()));
    if (!answers.empty()) answers.erase(answers.begin());
  });
  Exec("INSERT INTO g_note_list (RecID, NoteID, NoteType, TargetID, RegOperator, NoteInfo, CreateTime) VALUES "
       "(28490, 28490, 3, 28402, 2, '张敏的便签', NOW())");
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // No return is chosen yet, so the click on the new note button below must be refused without
    // opening the note window; otherwise the blank answer would be spent here.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择退换单!");
    EXPECT_TRUE(in::Click(Find(w, L"#detail_tab [panel='note']")));
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_new_note")));
    qvview::Pump();
    Only(w, 28402);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"便签不能为空！");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_new_note")));
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_new_note")));
    qvview::Pump();
    const element notes = Find(w, L"#sellback_notelist");
    in::Click(Row(notes, 28490));
    qvview::Pump();
    // Note 28490 was written by operator 2 while the test runs as user 1. The refusal comes before
    // the note window opens, so the third answer is still there for the user's own note.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_mdy_note")));
    qvview::Pump();
    // The new note's id is given by the server, so it is looked up by its writer before its row
    // can be clicked.
    const std::string mine = One("SELECT NoteID FROM g_note_list WHERE NoteType=3 AND TargetID=28402 AND RegOperator=1");
    in::Click(Row(notes, std::stoi(mine)));
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_mdy_note")));  // unchanged: nothing written
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_mdy_note")));
    qvview::Pump();
  });
  EXPECT_EQ(One("SELECT GROUP_CONCAT(NoteInfo ORDER BY NoteID) FROM g_note_list WHERE NoteType=3 AND TargetID=28402"),
            "张敏的便签,客户已寄回(顺丰)");
  // RecID>28403 leaves out the log rows the demo brings along. Two rows remain, one for the added
  // note and one for the change: the blank note, the refused change and the unchanged text logged
  // nothing. The texts show that the surrounding spaces were trimmed.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(LogDetail ORDER BY RecID SEPARATOR '/') FROM g_sellback_log WHERE SellbackID=28402 "
                "AND RecID>28403"),
            "添加便签：客户已寄回/修改便签:由客户已寄回改为客户已寄回(顺丰)");
}

}  // namespace
}  // namespace qvtest
