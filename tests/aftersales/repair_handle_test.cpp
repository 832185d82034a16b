// The repair handling and ship-back desks on the private MariaDB with the demo orders
// 30701-30714: registering (also forced, with the administrators' password),
// cancelling, the handling dialog's gate, finishing and revoking a handling record;
// shipping, sending back to handling and ending the SF screening wait; driven through
// the page as a repairer would.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "aftersales/repair_fixture.h"
#include "app/common/error_list.h"
#include "db/sql/thread_session.h"
#include "server/lost_commit_session.h"
#include "services/bill_printer/waybill_params.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The g_cfg_sys key of the password that a forced registration asks for. The fixture keeps and
// restores exactly this row, so a case may overwrite its value.
constexpr char kPasswordKey[] = "repair_handler_force_checkout_password";

class RepairHandleOnServer : public RepairOnServer {
 protected:
  void SetUp() override {
    RepairOnServer::SetUp();
    // A temporary table is visible only to the connection that created it, so Exec has to be on
    // the same connection here and in TearDown. The range is wider than the demo ids, so any other
    // row in it is kept and put back as well.
    Exec("CREATE TEMPORARY TABLE keep_handle_orders AS SELECT * FROM g_repair_list WHERE RepairID BETWEEN 30700 AND "
         "30999");
    Exec("CREATE TEMPORARY TABLE keep_handle_records AS SELECT * FROM g_repair_handlelist WHERE RecID BETWEEN 30700 "
         "AND 30999");
    Exec("CREATE TEMPORARY TABLE keep_handle_cfg AS SELECT * FROM g_cfg_sys WHERE CfgKey='" +
         std::string(kPasswordKey) + "'");
    // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so a
    // database without the demo rows fails here with a clear message.
    ASSERT_EQ(One("SELECT COUNT(*) FROM keep_handle_orders"), "10") << "demo 714 not loaded";
    // The report is copied by value because the cases look at it after the desk has closed.
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      if (param) reports_.push_back(*static_cast<CErrorList*>(param));
    });
    // Answers in the map it was given. An item missing from that map is recorded as -1.
    // onPassword_ runs last, so a case can change the world between the typing of the password and
    // its check.
    standIns_.Register("TradeInputWindow", 1, [this](const StandInRun&, void* param) {
      auto* m = static_cast<json::value*>(param);
      asked_.emplace_back(m->get_item("rec_id").get(-1), m->get_item("type").get(-1));
      m->set_item("password", json::value(password_));
      if (onPassword_) onPassword_();
    });
    // Hands out the queued answers one for each prompt. When the queue is empty the prompt returns
    // an empty text, which looks to the desk like a reason left blank.
    standIns_.Register("FeedBackWindow", 1, [this](const StandInRun&, void* param) {
      auto* m = static_cast<json::value*>(param);
      defaults_.push_back(m->get_item("default").get(L""));
      m->set_item("feedback", json::value(answers_.empty() ? std::wstring() : answers_.front()));
      if (!answers_.empty()) answers_.pop_front();
    });
  }
  void TearDown() override {
    // The password case points the thread's session at a local object of its own. Setting it back
    // first keeps a case that ended early from leaving a dangling pointer.
    SetThreadDbSession(&s_);
    // The whole range is emptied before the copies go back, so changed rows are replaced and the
    // insert does not meet rows with the same ids.
    Exec("DELETE FROM g_repair_list WHERE RepairID BETWEEN 30700 AND 30999");
    Exec("INSERT INTO g_repair_list SELECT * FROM keep_handle_orders");
    Exec("DELETE FROM g_repair_handlelist WHERE RecID BETWEEN 30700 AND 30999");
    Exec("INSERT INTO g_repair_handlelist SELECT * FROM keep_handle_records");
    Exec("DELETE FROM g_cfg_sys WHERE CfgKey='" + std::string(kPasswordKey) + "'");
    Exec("INSERT INTO g_cfg_sys SELECT * FROM keep_handle_cfg");
    for (const char* t : {"keep_handle_orders", "keep_handle_records", "keep_handle_cfg"})
      Exec(std::string("DROP TEMPORARY TABLE ") + t);
    // The base was set up first and is torn down last, once the temporary tables made on top of it
    // are gone.
    RepairOnServer::TearDown();
  }

  // Runs the desk; closed through its frame at the end, since a modeless error report
  // may be in front of it.
  void Desk(const std::function<void(htmlayout::CCoolWindow*)>& act, const char* name = "RepairHandleWindow") {
    // ModalResult is -1 while a window is still open, so a desk that act has already closed is not
    // closed a second time.
    Run(name, nullptr, [act](htmlayout::CCoolWindow* w) {
      act(w);
      if (w->ModalResult == -1) CloseThroughFrame(w);
    });
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#repair_list"); }
  // When the row is missing, ASSERT_TRUE leaves only this helper; the calling case continues with
  // the failure recorded.
  static void Pick(htmlayout::CCoolWindow* w, int id) {
    const element row = Row(List(w), id);
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(in::Click(row));
    qvview::Pump();
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* button) {
    EXPECT_TRUE(in::Click(Find(w, button)));
    qvview::Pump();
  }
  // The user holding the order, as text. In these cases "0" is nobody, "1" is admin, who works the
  // desk, and "2" is zhangmin.
  std::string Handler(int id) {
    return One("SELECT RepairManID FROM g_repair_list WHERE RepairID=" + std::to_string(id));
  }
  // Log lines above the mark lastLog_, oldest first, each joined with its order, as in
  // "30701:保修处理登记". Comparing the whole vector also proves that no further line was written.
  std::vector<std::string> NewLogs() {
    return Column("SELECT CONCAT(RepairID, ':', LogDetail) FROM g_repair_log WHERE RecID>" + lastLog_ +
                  " ORDER BY RecID");
  }
  // Whether any request the server got carries these bytes (statement or bound value).
  bool Sent(const std::string& bytes) {
    // Looks for the bytes inside one request at a time, so a text split over two requests would
    // not be found.
    for (const auto& c : peer_->Connections())
      for (const auto& body : c.requests)
        if (std::search(body.begin(), body.end(), bytes.begin(), bytes.end()) != body.end()) return true;
    return false;
  }

  StandInWindows standIns_;
  // One entry for each time the error list was opened, over all desk runs of a case.
  std::vector<CErrorList> reports_;
  // The rec_id and type that each password prompt was opened with.
  std::vector<std::pair<int, int>> asked_;
  std::wstring password_;
  // Optional hook run after the password was handed over; an empty function means nothing happens.
  std::function<void()> onPassword_;
  // Taken from the front, so the order here is the order of the prompts.
  std::deque<std::wstring> answers_;
  // The text each prompt was offered to start from, in the order the prompts came.
  std::vector<std::wstring> defaults_;
};

TEST_F(RepairHandleOnServer, RegisteringListsEveryRefusalInOneReportAndRegistersTheFreeOrders) {
  // 30706 was taken by zhangmin at another workstation after the list was read.
  Desk([&](htmlayout::CCoolWindow* w) {
    // The row attribute tells whose registration it is: 1 is one's own, 2 another user's and 0
    // none.
    EXPECT_EQ(Row(List(w), 30702).get_attribute(L"data-HandleRegistType", L""), L"1");
    EXPECT_EQ(Row(List(w), 30703).get_attribute(L"data-HandleRegistType", L""), L"2");
    EXPECT_EQ(Row(List(w), 30701).get_attribute(L"data-HandleRegistType", L""), L"0");
    // Changed behind the open page: the row of 30706 still says free, so the desk lets it through
    // and only the service can refuse it.
    Exec("UPDATE g_repair_list SET RepairManID=2 WHERE RepairID=30706");
    Tick(List(w), {30701, 30702, 30703, 30704, 30706});
    Press(w, L"#btn_checkout");
    EXPECT_EQ(Row(List(w), 30701).get_attribute(L"data-HandleRegistType", L""), L"1") << "the list was refreshed";
  });
  // Five orders were ticked. Three are refused by what their rows say and one by the service, yet
  // all four land in a single report, and the fifth is registered regardless.
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Title, L"保修单处理登记错误列表");
  EXPECT_EQ(reports_[0].Header, L"维修单号***错误原因");
  // Refused on the row first, in list order (latest stock-in first); the stale row by the
  // service after them.
  const std::vector<std::wstring> expected = {
      L"BX202600030704***保修单已冻结:等配件到货",
      L"BX202600030703***保修单已被处理登记,登记人:zhangmin",
      L"BX202600030702***保修单已被处理登记,登记人:admin",
      L"BX202600030706***保修单当前已被处理登记,登记人:zhangmin",
  };
  EXPECT_EQ(reports_[0].Rows, expected);
  EXPECT_EQ(Handler(30701), "1");
  EXPECT_EQ(Handler(30703), "2");
  EXPECT_EQ(Handler(30704), "0");
  EXPECT_EQ(Handler(30706), "2");
  // Refused orders leave no log line, so the one registered order accounts for the whole log.
  EXPECT_EQ(NewLogs(), std::vector<std::string>{"30701:保修处理登记"});
}

// The commit runs on the server and its answer never comes back: the first log row of
// the registration read back says stored; the report says so and the order is
// registered and logged once.
TEST_F(RepairHandleOnServer, ARegistrationWhoseCommitReplyIsLostIsReadBackAndLoggedOnce) {
  {
    // The wrapper lives in its own block, so it is gone before the queries below check the result.
    LostCommitSession lost(&s_);
    Desk([&](htmlayout::CCoolWindow* w) {
      Tick(List(w), {30701});
      // Armed after the list was read and the order ticked, so the commit that gets lost is the
      // one of the registration.
      lost.Arm();
      Press(w, L"#btn_checkout");
      EXPECT_TRUE(lost.Dropped());
    });
  }
  ASSERT_EQ(reports_.size(), 1u);
  // The line speaks for the whole batch, so the place of the order number before the stars stays
  // empty.
  EXPECT_EQ(reports_[0].Rows, std::vector<std::wstring>{L"***网络中断，已重新连接并核对：处理登记已保存"});
  EXPECT_EQ(Handler(30701), "1");
  EXPECT_EQ(NewLogs(), std::vector<std::string>{"30701:保修处理登记"});
}

// The three ticked orders are a free one, one's own and another user's. Only 30702, one's own, is
// released; the other two are reported with different reasons and keep their state.
TEST_F(RepairHandleOnServer, CancellingReleasesOnlyOnesOwnRegistration) {
  Desk([&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {30701, 30702, 30703});
    Press(w, L"#btn_checkin");
  });
  ASSERT_EQ(reports_.size(), 1u);
  const std::vector<std::wstring> expected = {
      L"BX202600030703***保修单已被处理登记,登记人:zhangmin",
      L"BX202600030701***保修单当前处于未登记状态,无需取消处理登记",
  };
  EXPECT_EQ(reports_[0].Rows, expected);
  EXPECT_EQ(Handler(30702), "0");
  EXPECT_EQ(Handler(30703), "2");
  EXPECT_EQ(NewLogs(), std::vector<std::string>{"30702:保修处理取消登记"});
}

TEST_F(RepairHandleOnServer, AForcedRegistrationWithoutTheRightPasswordChangesNothing) {
  soci::session dead;  // never opened: every statement on it fails
  // One try at the prompt: the text typed, whether the database fails during the check, and the
  // message the user has to see.
  struct Case {
    const char* name;
    std::wstring typed;
    bool failServer;
    const wchar_t* told;
  };
  // The third case types the content of the setting itself, which a plain comparison with the
  // stored value would accept. The last one types the right password, so the message about the
  // failed check can only come from the database error.
  const Case cases[] = {
      {"empty", L"", false, L"密码不能为空！"},
      {"wrong", L"demo-repair-forc", false, L"输入密码错误!"},
      {"the stored hash typed as such",
       L"pbkdf2_sha256$10000$3c7a9e15b2d40f68$5307408fde23b4b43306d506fa3de368e6ab3e0be67335a5b3a97faa2a97091b", false,
       L"输入密码错误!"},
      {"database error", L"demo-repair-force", true, L"密码校验异常!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    password_ = c.typed;
    // The session is swapped while the prompt is up, after the list was read, so the check of the
    // password is what fails and not the opening of the desk.
    onPassword_ = c.failServer ? std::function<void()>([&] { SetThreadDbSession(&dead); }) : nullptr;
    // Expected before the desk runs, because the box comes up inside Desk.
    boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
    Desk([&](htmlayout::CCoolWindow* w) {
      Tick(List(w), {30701, 30703});
      Menu(w, Row(List(w), 30703), L"#menu_force_checkout");
      // The working session is back before the desk closes and before the next case opens a new
      // one.
      SetThreadDbSession(&s_);
    });
    // Neither the free order nor the one held by another user may move, since a failed password
    // stops the whole batch.
    EXPECT_EQ(Handler(30701), "0");
    EXPECT_EQ(Handler(30703), "2");
  }
  EXPECT_TRUE(reports_.empty());
  EXPECT_TRUE(NewLogs().empty());
  // Stops here when no prompt came, since reading asked_[0] from an empty vector is undefined.
  ASSERT_FALSE(asked_.empty());
  // The prompt was given both items: rec_id 0 and type 12. A missing one would have been recorded
  // as -1.
  EXPECT_EQ(asked_[0], std::make_pair(0, 12));
  // The searched text is the beginning of the right password as well, so this one search covers
  // the wrong and the right one.
  EXPECT_FALSE(Sent("demo-repair-forc")) << "the typed password went to the server";
}

TEST_F(RepairHandleOnServer, TheRightPasswordTakesOverAgainstAHashedOrAClearSetting) {
  password_ = L"demo-repair-force";
  Desk([&](htmlayout::CCoolWindow* w) {
    // 30703 belongs to zhangmin and may be taken over; 30704 is frozen, which even the right
    // password does not override.
    Tick(List(w), {30703, 30704});
    Menu(w, Row(List(w), 30703), L"#menu_force_checkout");
  });
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Title, L"保修单强制处理登记错误列表");
  EXPECT_EQ(reports_[0].Rows, std::vector<std::wstring>{L"BX202600030704***保修单已冻结:等配件到货"});
  EXPECT_EQ(Handler(30703), "1");
  // A forced registration is logged with its own wording, so the log tells it from an ordinary
  // one.
  EXPECT_EQ(NewLogs(), std::vector<std::string>{"30703:保修处理强制登记"});

  // A server still keeping the password in clear text.
  Exec("UPDATE g_cfg_sys SET CfgValue='清楚的密码' WHERE CfgKey='" + std::string(kPasswordKey) + "'");
  // Gives 30701 to another user, so the second run has a registration to take over.
  Exec("UPDATE g_repair_list SET RepairManID=2 WHERE RepairID=30701");
  password_ = L"清楚的密码";
  Desk([&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {30701});
    Menu(w, Row(List(w), 30701), L"#menu_force_checkout");
  });
  EXPECT_EQ(Handler(30701), "1");
  // reports_ collects over both runs, so a count still at 1 means the second run opened no report.
  EXPECT_EQ(reports_.size(), 1u) << "nothing refused the second time";
  EXPECT_FALSE(Sent("demo-repair-force"));
}

TEST_F(RepairHandleOnServer, TheHandlingDialogOpensOnlyForOnesOwnRegistration) {
  std::vector<int> opened;
  // Records the order id handed to the dialog, or -1 if it was opened without one, in place of
  // showing it.
  standIns_.Register("RepairHandleOpWindow", 1, [&](const StandInRun&, void* param) {
    opened.push_back(param ? *static_cast<int*>(param) : -1);
  });
  // The boxes are listed in the order in which the loop below meets the orders: free, another
  // user's, frozen. The fourth order is one's own and expects no box.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请先进行保修处理登记!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该保修单已被处理登记,登记人:zhangmin");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单已冻结:等配件到货");
  Desk([&](htmlayout::CCoolWindow* w) {
    for (int id : {30701, 30703, 30704, 30702}) {
      Pick(w, id);
      Press(w, L"#btn_handle");
    }
  });
  EXPECT_EQ(opened, std::vector<int>{30702});
}

TEST_F(RepairHandleOnServer, FinishingTakesTheConclusionAsTypedOrEmptyAndDropsTheRow) {
  // A conclusion already stored on the order, which the prompt must offer as its starting text.
  Exec("UPDATE g_repair_list SET RepairConclution='已更换按键' WHERE RepairID=30705");
  // The first answer has blanks around it and is stored without them. The second is empty, which
  // is allowed here, unlike the reasons asked for when an order is sent back.
  answers_ = {L"  已更换按键,测试正常 ", L""};
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功!");
  Desk([&](htmlayout::CCoolWindow* w) {
    const std::size_t before = Ids(List(w)).size();
    Pick(w, 30705);
    Press(w, L"#btn_handle_over");
    EXPECT_FALSE(Row(List(w), 30705));
    // The goods pane showed the finished order and has to be emptied with its row.
    EXPECT_EQ(GetCtrlText(w, "#repair_goodsinfo [field=SpecBarCode]"), L"");
    Pick(w, 30701);
    Press(w, L"#btn_handle_over");
    // Two orders finished, so the list is exactly two rows shorter.
    EXPECT_EQ(Ids(List(w)).size(), before - 2) << "rows removed, the list not read again";
  });
  EXPECT_EQ(defaults_, (std::vector<std::wstring>{L"已更换按键", L""}));
  // Status 3 is handled and waiting to be shipped. The registration is given up (0), and the user
  // who finished the order is kept (1).
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', RepairManID, '|', RepairConclution, '|', HandleOverOperatorID) "
                "FROM g_repair_list WHERE RepairID=30705"),
            "3|0|已更换按键,测试正常|1");
  // CONCAT gives NULL as soon as one part is NULL, so "3|" shows that the conclusion was stored as
  // an empty text.
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', RepairConclution) FROM g_repair_list WHERE RepairID=30701"), "3|");
}

TEST_F(RepairHandleOnServer, FinishingAnotherUsersOrderIsRefusedAndTheRowStays) {
  answers_ = {L"完成"};
  boxes_.ExpectMessageBox(win::IDOK);  // the service's refusal, as it comes
  Desk([&](htmlayout::CCoolWindow* w) {
    Pick(w, 30703);
    Press(w, L"#btn_handle_over");
    EXPECT_TRUE(Row(List(w), 30703));
  });
  // Status 2 is still in handling, so the refusal left the order as it was.
  EXPECT_EQ(One("SELECT RepairStatus FROM g_repair_list WHERE RepairID=30703"), "2");
}

TEST_F(RepairHandleOnServer, RevokingARecordChecksItBelongsToTheSelectedOrder) {
  // Two answers for three tries: the first try has to be refused before it prompts. If it took the
  // blank answer, the later boxes would come in another order.
  answers_ = {L"  ", L"误操作"};
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的数据,请刷新界面后重试!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单取消处理原因为空!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单取消处理成功!");
  Desk([&](htmlayout::CCoolWindow* w) {
    Pick(w, 30705);
    const element his = Find(w, L"#handle_his");
    // In this pane the id is that of the handling record. The number equals that of demo order
    // 30701, but the record belongs to order 30705.
    element record = Row(his, 30701);
    ASSERT_TRUE(record);
    EXPECT_TRUE(in::Click(record));
    qvview::Pump();
    // A pane left over from another order, as after a missed redraw.
    record.set_attribute(L"data-RepairID", L"30702");
    Menu(w, record, L"#menu_cancel_handle");
    // Order 30705 is still registered to the user after the refused try.
    EXPECT_EQ(Handler(30705), "1");
    // With the right order back on the record the same menu item goes on to ask for a reason.
    record.set_attribute(L"data-RepairID", L"30705");
    Menu(w, record, L"#menu_cancel_handle");  // blank reason
    Menu(w, record, L"#menu_cancel_handle");
  });
  // The record is marked as revoked, with the user who did it and the reason as typed.
  EXPECT_EQ(One("SELECT CONCAT(HandleStatus, '|', CancelOperatorID, '|', CancelRemark) FROM g_repair_handlelist "
                "WHERE RecID=30701"),
            "1|1|误操作");
}

TEST_F(RepairHandleOnServer, SendingBackToStockinWantsAReasonAndShowsTheServicesRefusal) {
  // The blank reason is turned down by the desk; the second one reaches the service, which has its
  // own refusal.
  answers_ = {L" ", L"入库数量不符"};
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单驳回入库原因为空!");
  boxes_.ExpectMessageBox(win::IDOK);  // 30701 has no stock-in document to write off
  Desk([&](htmlayout::CCoolWindow* w) {
    Pick(w, 30701);
    Menu(w, Row(List(w), 30701), L"#menu_revert_to_stockin");
    Menu(w, Row(List(w), 30701), L"#menu_revert_to_stockin");
    EXPECT_TRUE(Row(List(w), 30701));
  });
  // Still in handling: a refused way back changes no status.
  EXPECT_EQ(One("SELECT RepairStatus FROM g_repair_list WHERE RepairID=30701"), "2");
}

// What shipping wrote: status, stock-outs of kind 7 for the order, SMS and stock left.
class RepairStockoutOnServer : public RepairHandleOnServer {
 protected:
  // Passed to Desk in each case here, because its default is the handling desk.
  static constexpr const char* kDesk = "RepairStockoutWindow";
  // Joins four facts in one line: "4|1|1|-1.0000" is a shipped order, one new stock-out for it,
  // one new SMS and one piece less in stock. The SMS count and the stock of item 6 in warehouse 1
  // are not tied to the order, so other shipments in the same case show up in them too.
  std::string Shipped(int id) {
    const std::string n = std::to_string(id);
    return One("SELECT CONCAT(RepairStatus, '|', (SELECT COUNT(*) FROM g_stock_stockout WHERE OperationType=7 AND "
               "BillID=" + n + " AND StockoutID>" + lastStockout_ + "), '|', (SELECT COUNT(*) FROM g_sms_send WHERE "
               "RecID>" + lastSms_ + "), '|', (SELECT Stock - " + stock_ + " FROM g_stock_spec WHERE WarehouseID=1 AND "
               "SpecID=6)) FROM g_repair_list WHERE RepairID=" + n);
  }
};

TEST_F(RepairStockoutOnServer, ShippingWritesACheckedStockoutAndDropsTheRow) {
  // The frozen order is tried first, so its refusal comes before the success of the other.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单已冻结:客户要求改地址");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功!");
  Desk(
      [&](htmlayout::CCoolWindow* w) {
        EXPECT_FALSE(Row(List(w), 30705)) << "only handled orders";
        Pick(w, 30713);
        Press(w, L"#btn_send");
        Pick(w, 30711);
        Press(w, L"#btn_send");
        EXPECT_FALSE(Row(List(w), 30711));
        EXPECT_TRUE(Row(List(w), 30713));
        EXPECT_EQ(GetCtrlText(w, "#repair_goodsinfo [field=SpecBarCode]"), L"");
      },
      kDesk);
  // Only the status and the stock-out count are compared. The SMS and the stock that follow them
  // already show the shipment of 30711 in the same run.
  EXPECT_EQ(Shipped(30713).substr(0, 4), "3|0|") << "a frozen order stops before the server";
  EXPECT_EQ(Shipped(30711), "4|1|1|-1.0000");
  EXPECT_EQ(One("SELECT CONCAT(sd.SpecID, '|', sd.GoodsCount + 0) FROM g_stock_stockout so JOIN "
                "g_stock_stockoutdetail sd ON sd.StockoutID=so.StockoutID WHERE so.BillID=30711 AND so.StockoutID>" +
                lastStockout_),
            "6|1.0000");
  // A stock-out that still waits for its check has status 0.
  EXPECT_NE(One("SELECT Status FROM g_stock_stockout WHERE BillID=30711 AND StockoutID>" + lastStockout_), "0")
      << "checked at once";
  EXPECT_EQ(One("SELECT SmsType FROM g_sms_send WHERE RecID>" + lastSms_), "14");
}

TEST_F(RepairStockoutOnServer, AFailingCourierPushShipsNothing) {
  Exec("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Msg) VALUES ('logisticprint', 'deal_repair', "
       "'30714', 1, '面单余额不足')");
  boxes_.ExpectMessageBox(win::IDOK);  // the courier's refusal
  Desk(
      [&](htmlayout::CCoolWindow* w) {
        Pick(w, 30714);
        Press(w, L"#btn_send");
        EXPECT_TRUE(Row(List(w), 30714));
      },
      kDesk);
  // Status, documents, messages and stock are all as before: the refused push takes the whole
  // shipment with it.
  EXPECT_EQ(Shipped(30714), "3|0|0|0.0000");
}

TEST_F(RepairStockoutOnServer, EditingWaitsForTheScreeningAndTheWaitCanBeEndedHere) {
  std::vector<int> edited;
  standIns_.Register("RepairStockoutOpWindow", 1, [&](const StandInRun&, void* param) {
    edited.push_back(param ? *static_cast<int*>(param) : -1);
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"不能修改该保修单:处于顺丰人工筛单确认中!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单已冻结:客户要求改地址");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确认取消顺丰人工确认等待?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"取消成功!");
  Desk(
      [&](htmlayout::CCoolWindow* w) {
        // 30712 waits for the screening and 30713 is frozen, so each gets its box; only 30711
        // opens the dialog.
        for (int id : {30712, 30713, 30711}) {
          Pick(w, id);
          Press(w, L"#btn_modify_sendinfo");
        }
        Pick(w, 30712);
        Menu(w, Row(List(w), 30712), L"#menu_unsf_manual");
        // Looked up again after the menu action, since the attribute has to be read from the
        // redrawn row.
        const element row = Row(List(w), 30712);
        ASSERT_TRUE(row);
        EXPECT_EQ(row.get_attribute(L"data-bSFManual", L""), L"0");
        EXPECT_EQ(GetCtrlText(w, "#repair_goodsinfo [field=FromSN]"), L"SN30712") << "goods pane read again";
      },
      kDesk);
  EXPECT_EQ(edited, std::vector<int>{30711});
  // Ending the wait clears the flag and the push number but leaves the order where it is, waiting
  // to be shipped.
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', bSFManual, '|', PushNO) FROM g_repair_list WHERE RepairID=30712"),
            "3|0|");
}

TEST_F(RepairStockoutOnServer, SendingBackToHandlingWantsAReason) {
  answers_ = {L" \t", L"外壳划伤"};
  answers_.front() = L"   ";
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单驳回处理原因为空!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单驳回处理成功!");
  Desk(
      [&](htmlayout::CCoolWindow* w) {
        Pick(w, 30711);
        Menu(w, Row(List(w), 30711), L"#menu_revert_to_handle");
        Menu(w, Row(List(w), 30711), L"#menu_revert_to_handle");
        EXPECT_FALSE(Row(List(w), 30711));
      },
      kDesk);
  // Back from 3 to 2, and the user who had finished the handling is cleared to 0.
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', HandleOverOperatorID) FROM g_repair_list WHERE RepairID=30711"),
            "2|0");
}

// The two refusals take different ways: the order in screening gets a message box, while the
// frozen one is listed in an error report.
TEST_F(RepairStockoutOnServer, TheWaybillIsPrintedFromTheDeskOnlyForAPrintableOrder) {
  std::vector<WaybillPrintParams> printed;
  standIns_.Register("TradeExpressWindow", 1, [&](const StandInRun&, void* param) {
    printed.push_back(*static_cast<WaybillPrintParams*>(param));
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"不能打印该保修单:处于顺丰人工筛单确认中!");
  Desk(
      [&](htmlayout::CCoolWindow* w) {
        for (int id : {30712, 30713, 30711}) {
          Pick(w, id);
          Press(w, L"#btn_print_exress");
        }
      },
      kDesk);
  ASSERT_EQ(reports_.size(), 1u) << "the frozen order's refusal";
  EXPECT_EQ(reports_[0].Title, L"保修单打印错误列表");
  EXPECT_EQ(reports_[0].Rows, std::vector<std::wstring>{L"BX202600030713***该保修单已冻结:客户要求改地址"});
  ASSERT_EQ(printed.size(), 1u);
  // One print run for one order: the two refused ones were not added to it.
  EXPECT_EQ(printed[0].TradeIDs, std::vector<int>{30711});
  EXPECT_EQ(printed[0].LogisticID, 2);
  EXPECT_EQ(printed[0].source, WaybillPrintSource::RepairStockOuts);
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

class RepairStockoutOpOnServer : public RepairStockoutOnServer {
 protected:
  // CONCAT_WS skips NULL columns but keeps empty ones, so a column turned NULL would show as a
  // missing part and fail the comparison.
  std::string To(int id) {
    return One("SELECT CONCAT_WS('|', RcvWarehouseID, ToName, ToTel, ToLogisticID, ToProvince, ToCity, ToTown, ToAdr) "
               "FROM g_repair_list WHERE RepairID=" + std::to_string(id));
  }
  static void Save(htmlayout::CCoolWindow* d) {
    EXPECT_TRUE(in::Click(Find(d, L"#btn_save")));
    qvview::Pump();
  }
};

TEST_F(RepairStockoutOpOnServer, TheChecksComeInOrderAndTextsAreSavedAsEntered) {
  // One entry into a field. With told set, the form is saved right after it and has to be refused
  // with that message; with a null told, the value is good and stays for the next save.
  struct Step {
    const char* field;
    std::wstring text;  // empty with a number: a dropdown set to it
    int number;
    const wchar_t* told;
  };
  // Each field is first refused and then filled properly, so the next save gets past it to the
  // following check. The order of the rows is therefore the order of the checks: warehouse,
  // courier, name, phone, address.
  const Step steps[] = {
      {"RcvWarehouseID", L"", 0, L"收发仓库不能为空!"},   {"RcvWarehouseID", L"", 1, nullptr},
      {"ToLogisticID", L"", 0, L"发货物流不能为空!"},     {"ToLogisticID", L"", 2, nullptr},
      {"ToName", L" \t ", 0, L"收件人姓名不能为空!"},     {"ToName", L"  王五 ", 0, nullptr},
      {"ToTel", L"   ", 0, L"收件人电话不能为空!"},       {"ToTel", L"13900000000", 0, nullptr},
      {"ToAdr", L"  ", 0, L"收件人地址不能为空!"},        {"ToAdr", L"浙江省杭州市文三路2号", 0, nullptr},
  };
  for (const Step& s : steps)
    if (s.told) boxes_.ExpectMessageBox(win::IDOK).Text(s.told);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改发货信息成功!");
  int id = 30711;
  const int result = Run("RepairStockoutOpWindow", &id, [&](htmlayout::CCoolWindow* d) {
    EXPECT_EQ(GetCtrlText(d, "[field=RepairNO]"), L"BX202600030711");
    for (const Step& s : steps) {
      const std::string sel = std::string("[field=") + s.field + "]";
      if (s.text.empty())
        SetCtrlInt(d, sel.c_str(), s.number);
      else
        Type(d, qv::Utf8ToWide(sel).c_str(), s.text);
      if (s.told) Save(d);
    }
    Save(d);
  });
  EXPECT_EQ(result, 1);
  // The check ignores blanks but the text is stored with them, so the name keeps its two leading
  // blanks and the one behind. Province, city and town were not touched and stay as loaded,
  // although the address now names another city.
  EXPECT_EQ(To(30711), "1|  王五 |13900000000|2|北京市|北京市|朝阳区|浙江省杭州市文三路2号");
}

// The commit of the ship-back info is lost: after it ran, the order holding every sent
// value says saved and the dialog ends with 1; before it ran, nothing changed and the
// dialog stays open to save again.
TEST_F(RepairStockoutOpOnServer, ShipBackInfoWhoseCommitIsLostIsReadBackFromTheOrder) {
  struct Case {
    bool ran;
    const wchar_t* told;
    bool saved;
  } cases[] = {
      {false, L"网络中断，发货信息未保存，已重新连接，请重新保存", false},
      {true, L"网络中断，已重新连接并核对：修改发货信息成功!", true},
  };
  // The try that stores nothing comes first, so the second one starts from an unchanged order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    const std::string before = To(30714);
    int id = 30714, result = 0;
    {
      LostCommitSession lost(&s_);
      boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
      result = Run("RepairStockoutOpWindow", &id, [&](htmlayout::CCoolWindow* d) {
        Type(d, L"[field=ToName]", L"丢失之后");
        if (c.ran)
          lost.Arm();
        else
          lost.ArmBeforeCommit();
        // The loss is armed after the dialog has loaded its data, so it strikes the save.
        Save(d);
        EXPECT_TRUE(lost.Dropped());
      });
    }
    EXPECT_EQ(result == 1, c.saved);
    if (c.saved)
      EXPECT_NE(To(30714).find("|丢失之后|"), std::string::npos) << To(30714);
    else
      EXPECT_EQ(To(30714), before);
  }
}

TEST_F(RepairStockoutOpOnServer, ARegionNoOptionMatchesIsKeptAndAChangedOrderIsNotWritten) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改发货信息成功!");
  int id = 30714;
  EXPECT_EQ(Run("RepairStockoutOpWindow", &id, [&](htmlayout::CCoolWindow* d) {
              EXPECT_EQ(GetCtrlText(d, "[field=ToProvince]"), L"北京市");
              // The town is in no list of options, yet the form shows it and the save below writes
              // it back. Losing it here would silently change the address.
              EXPECT_EQ(GetCtrlText(d, "[field=ToTown]"), L"新区未收录");
              Save(d);
            }),
            1);
  EXPECT_EQ(To(30714), "1|卫东|13810030714|6701|北京市|北京市|新区未收录|幸福路14号");

  // Shipped at another workstation while the dialog was open.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单状态发生变更!");
  id = 30711;
  const std::string before = To(30711);
  EXPECT_NE(Run("RepairStockoutOpWindow", &id, [&](htmlayout::CCoolWindow* d) {
              // Runs while the dialog is open, so the dialog still holds the status it read
              // before.
              Exec("UPDATE g_repair_list SET RepairStatus=4 WHERE RepairID=30711");
              Type(d, L"[field=ToName]", L"改过的名字");
              Save(d);
              EXPECT_EQ(d->ModalResult, -1) << "the dialog stays open";
            }),
            1);
  // To leaves out the status, so the UPDATE made by the case itself does not disturb the
  // comparison.
  EXPECT_EQ(To(30711), before);

  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的传入参数!");
  id = 0;
  // An id of 0 is refused while the dialog opens, so it ends by itself with 2 and needs no
  // callback.
  EXPECT_EQ(Run("RepairStockoutOpWindow", &id), 2);
}

}  // namespace
}  // namespace qvtest
