// The logistics sync window, its logistics dialog and the logistics push window on the
// private MariaDB with the demo data: platform orders 16631-16638 (BillID = TradeID) in
// sync states 0,1,1,2,3,1,1,1 (16636 and 16637 home-installation orders of shops 1 and
// 2, 16638 not shipped on the platform); completed orders 16641-16646 for the push.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Fixture for the sync and push windows. Reset puts the orders back to known states before and
// after a test. The window helpers then drive the page through real clicks, and the readers query
// the tables, or the statements the client sent, to see what came of it. The push tests derive
// from it, so Reset also covers orders 16641 to 16646.
class LogisticSyncOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A fatal failure in the base set-up only returns from that function, so without this check
    // Reset would run on a fixture that is only half ready.
    if (HasFatalFailure()) return;
    Reset();
  }
  void TearDown() override {
    // Runs before the base tear-down, while the session Exec uses is still the test's own. It also
    // removes a fault trigger a test left behind.
    Reset();
    PickerOnServer::TearDown();
  }
  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  // Restores every row these tests change. Tests also call it between cases, so it must work from
  // whatever state the previous action left.
  void Reset() {
    // The triggers go first: the push fault rejects an update of platform order 16646, which a
    // statement below performs.
    Exec("DROP TRIGGER IF EXISTS qv_test_logistic_fault");
    Exec("DROP TRIGGER IF EXISTS qv_test_logistic_push_fault");
    // ELT counts from 1, so BillID-16630 picks the entry: 16633 gives 3 and state 1, 16635 gives 5
    // and state 3. Order 16638 also gets the failed state 1, but CurStatus 3 instead of 5, which
    // keeps it out of the normal list.
    Exec("UPDATE g_api_tradelist SET SynStatus=ELT(BillID-16630,0,1,1,2,3,1,1,1), CurStatus=IF(BillID=16638,3,5), "
         "SynCause=ELT(BillID-16630,'','物流单号不正确','平台接口超时','同步成功','用户取消同步','家装订单需选择服务商',"
         "'家装订单需选择服务商','') WHERE BillID BETWEEN '16631' AND '16638'");
    Exec("UPDATE g_api_tradelist SET SynStatus=0, CurStatus=3 WHERE BillID='16646'");
    // The number is built from the order id, for example SF166320001 for 16632, the value the
    // window and the dialog are expected to show.
    Exec("UPDATE g_trade_tradelist SET LogisticID=1, PostID=CONCAT('SF', TradeID, '0001') WHERE TradeID BETWEEN 16631 AND 16638");
    Exec("DELETE FROM g_trade_log WHERE TradeID BETWEEN 16631 AND 16646");
    // With no row left here, a provider found for 16636 later can only come from the test's own
    // save.
    Exec("DELETE FROM g_api_tradeextend WHERE BillID BETWEEN '16631' AND '16638'");
    // Orders 16641 to 16646 get 0, 1, 2, 0, 1 and NULL. The NULL of 16646 stands for an order with
    // no push state yet, which the push list has to treat as waiting.
    Exec("UPDATE g_trade_extend SET LogisticStatus=ELT(TradeID-16640,0,1,2,0,1,NULL), "
         "LogisticError=ELT(TradeID-16640,'','面单号不存在','','','面单号不存在',NULL) WHERE TradeID BETWEEN 16641 AND 16646");
    Exec("DELETE FROM dev_ext_cmd_answer WHERE Module='logistics_syn'");
    Exec("UPDATE g_cfg_sys SET CfgValue='0' WHERE CfgKey='apilogistics_bCheckArea'");
  }
  // The log insert of a sync action fails on the server.
  void FailLogs() {
    // SIGNAL in a BEFORE INSERT trigger makes the insert itself fail, so the client meets a real
    // server error in the middle of its action. The trigger stays until the next Reset.
    Exec("CREATE TRIGGER qv_test_logistic_fault BEFORE INSERT ON g_trade_log FOR EACH ROW "
         "IF NEW.TradeID BETWEEN 16631 AND 16646 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='日志写入失败'; END IF");
  }
  // Maps order id to sync state. Each row arrives as text such as "16632:1"; stoi stops at the
  // colon for the id, and the rest after the colon is the state.
  std::map<int, int> States(const char* range = "'16631' AND '16638'") {
    std::map<int, int> out;
    for (const std::string& row :
         Column(std::string("SELECT CONCAT(BillID, ':', SynStatus) FROM g_api_tradelist WHERE BillID BETWEEN ") + range))
      out[std::stoi(row)] = std::stoi(row.substr(row.find(':') + 1));
    return out;
  }
  // Sorted by order id and then by insertion, so the expected texts do not depend on the order in
  // which rows were ticked.
  std::vector<std::string> Logs() {
    return Column("SELECT CONCAT(TradeID, ' ', LogDetail) FROM g_trade_log WHERE TradeID BETWEEN 16631 AND 16646 "
                  "ORDER BY TradeID, RecID");
  }
  // Collects the sent statements whose text starts with UPDATE and the table name, over all
  // connections since recording began. The result is cumulative, so callers take its size before
  // an action and compare afterwards.
  std::vector<std::string> UpdatesOf(const std::string& table) const {
    std::vector<std::string> out;
    for (const auto& c : peer_->Connections())
      for (const DtiRequest& r : c.decoded)
        if (r.sql.rfind("UPDATE " + table, 0) == 0) out.push_back(r.sql);
    return out;
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#trade_list"); }
  // Chooses a state node of the tree by its option value: 0 waiting, 1 failed, 3 cancelled in the
  // sync window, and -1 for all states. Pump lets the list reload before the caller reads it.
  static void Tree(htmlayout::CCoolWindow* w, int node) {
    EXPECT_TRUE(in::Click(Find(w, (L"#tree_synstatus option[value=\"" + std::to_wstring(node) + L"\"]").c_str())));
    qvview::Pump();
  }
  // Chooses exactly those rows and runs the item from the first one's context menu.
  static void Act(htmlayout::CCoolWindow* w, const std::vector<int>& ids, const wchar_t* item) {
    // The ids must not be empty, because the first one supplies the row for the right click. A
    // missing first row ends only this helper; the calling test goes on with the failure recorded.
    const element first = Row(List(w), ids.front());
    ASSERT_TRUE(first) << "no row " << ids.front();
    EXPECT_TRUE(in::RightClick(first.find_first(L"td")));
    // Ticks are cleared after the right click, so whatever that click selected cannot add a row to
    // the chosen ones.
    for (const element& tr : List(w).select_all(L"tr[check='1']")) tr.remove_attribute(L"check");
    for (int id : ids) {
      element row = Row(List(w), id);
      EXPECT_TRUE(row) << "no row " << id;
      if (row) row.set_attribute(L"check", L"1");
    }
    EXPECT_TRUE(in::Click(Find(w, item)));
    qvview::Pump();
  }
  // Picks the search type before typing, since a type can swap the keyword box for another
  // control, as types 6 and 7 do in the tests below.
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& keyword) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(type)));
    Type(w, L"#edt_keyword", keyword);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
  }
  // Opens the sync window on every listed state and runs `act`.
  void OnAll(const std::function<void(htmlayout::CCoolWindow*)>& act) {
    Run("LogisticSynWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // The window opens on the failed orders only; node -1 brings in the waiting, synced and
      // cancelled ones that the actions are tried on.
      Tree(w, -1);
      act(w);
    });
  }
};

// Order 16638 is failed as well but absent from the opening list, because its CurStatus is 3 and
// not 5. The other four failed orders come newest id first.
TEST_F(LogisticSyncOnServer, OpensOnFailedShippedOrdersAndSearchesAsTyped) {
  Run("LogisticSynWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{16637, 16636, 16633, 16632}));
    EXPECT_EQ(Row(List(w), 16636).get_attribute(L"data-Summary", L""), L"1");
    in::Click(Row(List(w), 16632).find_first(L"td"));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#tradeno2"), L"TB-16632");
    EXPECT_EQ(GetCtrlText(w, "#postid"), L"SF166320001");
    EXPECT_NE(List(w).text().find(L"物流单号不正确"), std::wstring::npos);
    EXPECT_NE(Find(w, L"#trade_goods_list").text().find(L"连帽卫衣"), std::wstring::npos);

    Tree(w, 3);
    EXPECT_EQ(Ids(List(w)), std::vector<int>{16635});
    // The cancelled state has no list text, but its node finds it.
    const element status = Row(List(w), 16635).find_first(L"[field=SynStatus]");
    ASSERT_TRUE(status);
    EXPECT_EQ(status.text(), L"");

    struct Case {
      int type;
      const wchar_t* keyword;
      std::vector<int> ids;
    } cases[] = {
        {2, L"TB-16638", {16638}},  // the platform number finds an order the platform has not shipped
        {3, L"sync buyer", {16637, 16636, 16635, 16634, 16633, 16632, 16631}},
        {3, L"sync_buyer 2", {16632}},
        {3, L"sync%", {}},
        {3, L"x' OR '1'='1", {}},
    };
    // The buyer searches leave out 16638, while the platform number finds it. A percent sign
    // matches nothing, so it is taken as a plain character and not as a wildcard, and the keyword
    // with quotes is likewise only text to look for.
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.keyword));
      Search(w, c.type, c.keyword);
      EXPECT_EQ(Ids(List(w)), c.ids);
    }
    // A message box appears while the click is still being handled, so its expectation has to be
    // queued before the action. Blanks alone count as no keyword.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索条件");
    Search(w, 3, L"  ");

    // Type 6 replaces the keyword by a shop choice, visible as the body's show_mode.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(6)));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"body").get_attribute(L"show_mode", L""), L"sel_shop");

    // Cancelling brings back waiting order 16631, so the list is no longer held to the cancelled
    // node chosen before the searches. Order 16638, seen through its number, is gone again.
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search_cancel")));
    qvview::Pump();
    EXPECT_TRUE(Row(List(w), 16631));
    EXPECT_FALSE(Row(List(w), 16638));
    // Without the online-shipping check the menu has no self-arranged logistics.
    EXPECT_TRUE(in::RightClick(Row(List(w), 16632).find_first(L"td")));
    EXPECT_EQ(Find(w, L"#mnu_contact_logistic").get_style_attribute(L"display"), L"none");
    CloseThroughFrame(w);
  });
}

// Marking and cancelling accept states 0 and 1 only. Ticked orders in state 2 or 3 keep their
// state and are counted as failed, and cancelling writes no log even when it succeeds.
TEST_F(LogisticSyncOnServer, MarkAndCancelChangeOnlyWaitingOrFailedOrdersAndLogTheMarked) {
  struct Case {
    const char* what;
    std::vector<int> ticked;
    const wchar_t* item;
    const wchar_t* question;
    int failed;
    std::map<int, int> states;  // of the ticked orders afterwards
    std::vector<std::string> logs;
  } cases[] = {
      {"mark over synced, failed and waiting", {16634, 16632, 16631}, L"#mnu_syn_succ",
       L"确定把选中的 3 条订单设置为已经同步?", 1, {{16631, 2}, {16632, 2}, {16634, 2}},
       {"16631 物流同步,手动设置同步成功;原始单号:TB-16631", "16632 物流同步,手动设置同步成功;原始单号:TB-16632"}},
      {"cancel over synced and cancelled", {16635, 16634}, L"#mnu_syn_cancel", L"确定取消同步选中的 2 条订单?", 2,
       {{16634, 2}, {16635, 3}}, {}},
      {"cancel over failed", {16633}, L"#mnu_syn_cancel", L"确定取消同步选中的 1 条订单?", 0, {{16633, 3}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    // Counted after Reset, whose own updates of this table would otherwise be mixed with those of
    // the action.
    const std::size_t updates = UpdatesOf("g_api_tradelist").size();
    // The question names every ticked order, including those that will be refused: 3 in the first
    // case, although only 2 change.
    boxes_.ExpectMessageBox(win::IDYES).Text(c.question);
    if (c.failed)
      boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(
          L"操作完成:\n失败: " + std::to_wstring(c.failed) + L" 个\n请检查取消同步失败的订单是否待同步或同步失败状态.");
    else
      boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成");
    OnAll([&](htmlayout::CCoolWindow* w) { Act(w, c.ticked, c.item); });
    std::map<int, int> states;
    for (const auto& [id, st] : States())
      if (c.states.count(id)) states[id] = st;
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(Logs(), c.logs);
    const std::vector<std::string> sent = UpdatesOf("g_api_tradelist");
    // In the second case both ticked orders are refused, 2 of 2, so no update may be sent at all.
    // In the others the accepted orders share a single statement.
    const bool nothingAccepted = c.failed == static_cast<int>(c.ticked.size());
    EXPECT_EQ(sent.size() - updates, nothingAccepted ? 0u : 1u);
    if (!nothingAccepted) {
      // The first case ticks refused order 16634 ahead of the accepted ones. An id list that
      // starts with a comma would mean its place was left empty, which is not valid SQL.
      EXPECT_EQ(sent.back().find("(,"), std::string::npos) << sent.back();
    }
  }
  // The last case cancelled 16633. Reset had given it a timeout text, so this cause was written by
  // the cancel.
  EXPECT_EQ(Column("SELECT SynCause FROM g_api_tradelist WHERE BillID='16633'").at(0), "用户取消同步");
}

TEST_F(LogisticSyncOnServer, AnOrderChangedMeanwhileCountsAsFailedAndAFailingLogChangesNothing) {
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定把选中的 2 条订单设置为已经同步?");
  boxes_.ExpectMessageBox(win::IDOK).Text(
      L"操作完成:\n失败: 1 个\n请检查取消同步失败的订单是否待同步或同步失败状态.");
  OnAll([&](htmlayout::CCoolWindow* w) {
    // Runs after the list has loaded, so the window still shows 16632 as failed while the database
    // has it synced. The action has to judge by the stored state: 16632 counts as failed and only
    // 16631 is logged.
    Exec("UPDATE g_api_tradelist SET SynStatus=2 WHERE BillID='16632'");  // the server synced it meanwhile
    Act(w, {16632, 16631}, L"#mnu_syn_succ");
  });
  EXPECT_EQ(Logs(), std::vector<std::string>{"16631 物流同步,手动设置同步成功;原始单号:TB-16631"});

  Reset();
  FailLogs();
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定把选中的 1 条订单设置为已经同步?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  OnAll([&](htmlayout::CCoolWindow* w) { Act(w, {16632}, L"#mnu_syn_succ"); });
  // The state and its cause are as before the click, so the update does not outlive the failed log
  // insert.
  EXPECT_EQ(States().at(16632), 1);
  EXPECT_EQ(Column("SELECT SynCause FROM g_api_tradelist WHERE BillID='16632'").at(0), "物流单号不正确");
}

// Unlike marking and cancelling, this accepts cancelled, synced and failed orders alike, 3, 2 and
// 1 here, and sets them to 0. Order 16633 was not ticked and must stay at 1.
TEST_F(LogisticSyncOnServer, SyncAgainQueuesEveryChosenStateInOneStatement) {
  const std::size_t updates = UpdatesOf("g_api_tradelist").size();
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定再次同步选中的 3 条订单?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成");
  OnAll([&](htmlayout::CCoolWindow* w) { Act(w, {16635, 16634, 16632}, L"#mnu_syn_again"); });
  const std::map<int, int> st = States();
  EXPECT_EQ(st.at(16632), 0);
  EXPECT_EQ(st.at(16634), 0);
  EXPECT_EQ(st.at(16635), 0);
  EXPECT_EQ(st.at(16633), 1);
  EXPECT_EQ(UpdatesOf("g_api_tradelist").size() - updates, 1u);
}

// The menu item depends on a setting, and its action refuses a selection containing an order that
// is not failed. A refusal by the remote command must leave the order unchanged.
TEST_F(LogisticSyncOnServer, SelfArrangedLogisticsSendsOnlyAllFailedOrders) {
  // An earlier login read the check off; the setting is this login's to read.
  OnAll([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::RightClick(Row(List(w), 16633).find_first(L"td")));
    EXPECT_EQ(Find(w, L"#mnu_contact_logistic").get_style_attribute(L"display"), L"none");
  });
  Exec("UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='apilogistics_bCheckArea'");
  // The reset ends the login, so a user is set again before the next window opens. That window
  // then belongs to a new login, which reads the setting as 1.
  BasicTools::ResetLoginState();
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.UserName = L"admin";
  BasicTools::SetCurrentUser(admin);
  // Marks the end of the command log, with 0 for an empty table, so that later queries see only
  // commands sent by this test.
  const std::string before = Column("SELECT IFNULL(MAX(RecID),0) FROM dev_ext_cmd_log").at(0);
  OnAll([&](htmlayout::CCoolWindow* w) {
    // Order 16634 is already synced, so the whole selection is refused and no command is logged,
    // not even for failed order 16633.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请全部选择同步失败的原始单");
    Act(w, {16634, 16633}, L"#mnu_contact_logistic");
    EXPECT_EQ(Column("SELECT COUNT(1) FROM dev_ext_cmd_log WHERE RecID>" + before).at(0), "0");

    EXPECT_TRUE(in::RightClick(Row(List(w), 16633).find_first(L"td")));
    EXPECT_EQ(Find(w, L"#mnu_contact_logistic").get_style_attribute(L"display"), L"block");

    Act(w, {16633, 16632}, L"#mnu_contact_logistic");
    EXPECT_EQ(Row(List(w), 16633).get_attribute(L"data-SynStatus", L""), L"0");

    // Prepares an answer with code 1 and a message for the next command. The window has to show
    // that message, and 16636 has to keep state 1.
    Exec("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Msg) VALUES "
         "('logistics_syn', 'logistics_syn_cmd', NULL, 1, '店铺未开通自己联系物流')");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"店铺未开通自己联系物流");
    Act(w, {16636}, L"#mnu_contact_logistic");
  });
  const std::map<int, int> st = States();
  EXPECT_EQ(st.at(16632), 0);
  EXPECT_EQ(st.at(16633), 0);
  EXPECT_EQ(st.at(16636), 1);
  EXPECT_EQ(Column("SELECT SynCause FROM g_api_tradelist WHERE BillID='16633'").at(0), "自己联系物流");
  // Both orders travel in one command, as one comma-separated string. The oldest new row is taken
  // because the refused command for 16636 is logged after it.
  EXPECT_EQ(Column("SELECT Args FROM dev_ext_cmd_log WHERE RecID>" + before + " ORDER BY RecID LIMIT 1").at(0),
            "[\"16633,16632\"]");
}

// The refusals are tried one after another in the same window: two shops, an ordinary order among
// home orders, then too many rows. Only the last action is valid and may write a log.
TEST_F(LogisticSyncOnServer, HomeProviderOnlyForHomeOrdersOfOneShopAndAtMostTen) {
  OnAll([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"只能批量修改同店铺的家装订单!");
    Act(w, {16636, 16637}, L"#mnu_home_service");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"只能修改家装订单的服务商!");
    Act(w, {16636, 16632}, L"#mnu_home_service");
    // Eleven rows, whatever they are.
    for (const element& tr : List(w).select_all(L":root > tr[rec_id]")) tr.set_attribute(L"check", L"1");
    // The seven orders 16631 to 16637 and four copies make eleven, one over the limit. The copies
    // are made after ticking, so they carry the tick too. The item is clicked directly because Act
    // would clear these ticks.
    for (int i = 0; i < 4; ++i) List(w).append(List(w).find_first(L":root > tr[rec_id]").clone());
    boxes_.ExpectMessageBox(win::IDOK).Text(L"最多支持同时修改10个订单!");
    EXPECT_TRUE(in::Click(Find(w, L"#mnu_home_service")));
    qvview::Pump();
    // Reloading the list removes the copied rows before the valid change is tried.
    EXPECT_TRUE(in::Click(Find(w, L"#btn_refresh")));
    qvview::Pump();
    EXPECT_EQ(Logs().size(), 0u);

    // The shop's default provider is offered; the user takes the other one.
    InActiveDialog("FeedBackWindow", [](htmlayout::CCoolWindow* d) {
      // The numbers in this choice are provider ids. They only happen to equal order ids used
      // elsewhere in the file.
      EXPECT_EQ(GetCtrlInt(d, "#sel_text", 0), 16631) << qv::WideToUtf8(Find(d, L"#sel_text").html(true));
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#sel_text"), json::value(16632)));
      EXPECT_TRUE(in::Click(Find(d, L"#btn_save")));
    });
    Act(w, {16636}, L"#mnu_home_service");
  });
  EXPECT_EQ(Column("SELECT DefaultInstallID FROM g_api_tradeextend WHERE BillID='16636'"),
            std::vector<std::string>{"16632"});
  EXPECT_EQ(Logs(), std::vector<std::string>{"16636 修改家装服务商"});
}

// An unchanged save must not touch the order, a number that does not fit the carrier must keep the
// dialog open, and a valid change also puts the order back in the sync queue.
TEST_F(LogisticSyncOnServer, TheLogisticsDialogSavesATrimmedCheckedNumberWithItsLog) {
  std::wstring bill = L"16632";
  // Unchanged: closes with 1 and writes nothing.
  InModalLoop([](htmlayout::CCoolWindow* d) {
    EXPECT_EQ(GetCtrlInt(d, "#sel_logistic", 0), 1);
    EXPECT_EQ(GetCtrlText(d, "#edt_postid"), L"SF166320001");
    // Without the surrounding blanks this is the stored number, so the save counts as unchanged:
    // the state stays 1 and no log appears.
    Type(d, L"#edt_postid", L" SF166320001 ");
    EXPECT_TRUE(in::Click(Find(d, L".btn_save")));
  });
  // This call returns only when the dialog closes, so the steps inside it are registered
  // beforehand. Saving gives 1 and cancelling gives 2.
  EXPECT_EQ(RunWindowModalByName("LogisticSynDetailWindow", nullptr, &bill, nullptr), 1);
  EXPECT_EQ(States().at(16632), 1);
  EXPECT_TRUE(Logs().empty());

  InModalLoop([this](htmlayout::CCoolWindow* d) {
    EXPECT_TRUE(in::ChooseOption(Find(d, L"#sel_logistic"), json::value(16604)));
    // The old SF number is kept while the carrier becomes 16604, whose rule it does not meet.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"物流单号不符合规则");
    Type(d, L"#edt_postid", L"SF166320001");
    EXPECT_TRUE(in::Click(Find(d, L".btn_save")));
    qvview::Pump();
    // A ModalResult of -1 means the dialog has not been closed, so the number can be corrected in
    // place.
    EXPECT_EQ(d->ModalResult, -1);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功");
    Type(d, L"#edt_postid", L"  YT1234567890 ");
    EXPECT_TRUE(in::Click(Find(d, L".btn_save")));
  });
  EXPECT_EQ(RunWindowModalByName("LogisticSynDetailWindow", nullptr, &bill, nullptr), 1);
  EXPECT_EQ(Column("SELECT CONCAT(LogisticID, ' ', PostID) FROM g_trade_tradelist WHERE TradeID=16632"),
            std::vector<std::string>{"16604 YT1234567890"});
  // The order was failed, state 1; saving a new number returns it to waiting.
  EXPECT_EQ(States().at(16632), 0);
  EXPECT_EQ(Logs(), std::vector<std::string>{"16632 修改物流单：物流公司：推送圆通热敏；物流单号：YT1234567890"});

  InModalLoop([](htmlayout::CCoolWindow* d) { EXPECT_TRUE(in::Click(Find(d, L".btn_cancel"))); });
  EXPECT_EQ(RunWindowModalByName("LogisticSynDetailWindow", nullptr, &bill, nullptr), 2);
}

// ---- logistics push ----

class LogisticPushOnServer : public LogisticSyncOnServer {
 protected:
  // Maps order id to push state. CONCAT with a NULL part gives NULL, so IFNULL turns the missing
  // state of 16646 into -1, which sets it apart from a real 0.
  std::map<int, int> PushStates() {
    std::map<int, int> out;
    for (const std::string& row : Column("SELECT CONCAT(TradeID, ':', IFNULL(LogisticStatus,-1)) FROM g_trade_extend "
                                         "WHERE TradeID BETWEEN 16641 AND 16646"))
      out[std::stoi(row)] = std::stoi(row.substr(row.find(':') + 1));
    return out;
  }
  // Used where a test checks which orders are listed but not their order.
  static std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
};

// Orders 16644 and 16645 hold states 0 and 1 too, yet must stay out of the list, so the push state
// alone does not decide what is shown.
TEST_F(LogisticPushOnServer, ListsWaitingAndFailedThermalOrdersAndSearchesForEquality) {
  Run("TradeLogisticPush", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Both states, although the tree shows 推送失败.
    EXPECT_EQ(Sorted(Ids(List(w))), (std::vector<int>{16641, 16642, 16646}));
    // Order 16646 has no push state at all and is listed with the waiting ones.
    Tree(w, 0);
    EXPECT_EQ(Sorted(Ids(List(w))), (std::vector<int>{16641, 16646}));
    Tree(w, 1);
    EXPECT_EQ(Ids(List(w)), std::vector<int>{16642});
    in::Click(Row(List(w), 16642).find_first(L"td"));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#tradeno2"), L"TB-16642");
    EXPECT_EQ(GetCtrlText(w, "#nickname"), L"buyer_001");
    EXPECT_NE(Find(w, L"#trade_goods_list").text().find(L"纯棉T恤"), std::wstring::npos);
    // As a LIKE pattern, the underscore would match the last digit of RM166410001 and the percent
    // sign would match more still. Both find nothing, so the number must be equal as a whole.
    for (const auto& [keyword, ids] : std::vector<std::pair<std::wstring, std::vector<int>>>{
             {L"RM166410001", {16641}}, {L"RM16641000_", {}}, {L"RM%", {}}}) {
      SCOPED_TRACE(qv::WideToUtf8(keyword));
      Search(w, 5, keyword);
      EXPECT_EQ(Ids(List(w)), ids);
    }
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(7)));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"body").get_attribute(L"show_mode", L""), L"sel_logistic");
    // Choosing a carrier filters the list at once, with no click on the search button.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_logistic"), json::value(16604)));
    qvview::Pump();
    EXPECT_EQ(Ids(List(w)), std::vector<int>{16642});
    CloseThroughFrame(w);
  });
}

TEST_F(LogisticPushOnServer, MarkPushedShipsThePlatformOrderAndBothRollBackTogether) {
  // Only the platform update of 16646 fails. Order 16641 has no fault of its own, so its unchanged
  // state shows that the whole selection is undone together.
  Exec("CREATE TRIGGER qv_test_logistic_push_fault BEFORE UPDATE ON g_api_tradelist FOR EACH ROW "
       "IF NEW.BillID='16646' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='平台单写入失败'; END IF");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定把选中的 2 条订单设置为已推送?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  Run("TradeLogisticPush", nullptr, [&](htmlayout::CCoolWindow* w) { Act(w, {16641, 16646}, L"#mnu_syn_succ"); });
  // Must go before the second attempt, which updates the same platform order and would fail again.
  Exec("DROP TRIGGER IF EXISTS qv_test_logistic_push_fault");
  EXPECT_EQ(PushStates().at(16641), 0);
  EXPECT_EQ(PushStates().at(16646), -1);

  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定把选中的 3 条订单设置为已推送?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成");
  Run("TradeLogisticPush", nullptr, [&](htmlayout::CCoolWindow* w) {
    Act(w, {16641, 16642, 16646}, L"#mnu_syn_succ");
    // State 3 is not a listed state, so marking all three orders empties the list.
    EXPECT_TRUE(Ids(List(w)).empty());
  });
  EXPECT_EQ(PushStates().at(16641), 3);
  EXPECT_EQ(PushStates().at(16642), 3);
  EXPECT_EQ(PushStates().at(16646), 3);
  // Reset had left this platform order at 3, not shipped.
  EXPECT_EQ(Column("SELECT CurStatus FROM g_api_tradelist WHERE BillID='16646'").at(0), "5");
  // Now shipped on the platform, it shows in the sync list.
  Run("LogisticSynWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Reset also gave 16646 sync state 0, so once shipped it belongs under the waiting node.
    Tree(w, 0);
    EXPECT_TRUE(Row(List(w), 16646));
    CloseThroughFrame(w);
  });
}

// No message box is expected here, in contrast to marking, which asks first. Order 16642 starts at
// state 1 with an error text and must end at 0 with an empty one.
TEST_F(LogisticPushOnServer, PushAgainAsksNothingAndClearsTheError) {
  Run("TradeLogisticPush", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {16642});
    Menu(w, Row(List(w), 16642), L"#mnu_push_again");
  });
  EXPECT_EQ(PushStates().at(16642), 0);
  EXPECT_EQ(Column("SELECT LogisticError FROM g_trade_extend WHERE TradeID=16642").at(0), "");
}

}  // namespace
}  // namespace qvtest
