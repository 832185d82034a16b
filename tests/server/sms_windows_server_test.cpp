// The SMS windows end to end on the private MariaDB with the demo data: a bulk send to
// the demo customers queued and marked sent by the server's stand-in, the marketing
// task's 230 members in two rows of 100, and a template created through its editor.
// What a case adds is removed again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/crm_utils/send_params.h"
#include "tests/server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::CCoolWindow;

namespace qvtest {
namespace {

// Runs the SMS windows by name with a parameter struct, fills and clicks their controls from a
// callback, and then compares the message boxes shown with the rows left in g_sms_send. The
// replies to the boxes have to be queued in boxes_ before the save button is clicked, because the
// click itself brings the boxes up. The sent texts carry the marker 服务端测试, by which the queries
// and the clean-up find their rows. The cases on lost replies wrap the shared session s_ in a
// LostCommitSession, arm it just before the click and let it go before the final checks.
class SmsWindowsOnServer : public PickerOnServer {
 protected:
  // Rows are found by what the cases write, not by id, so a new case needs the marker in its
  // message, numbers beginning 1393410 or this template name to be cleaned up. The base TearDown
  // comes last because the deletes still use s_.
  void TearDown() override {
    ExecuteWithValues(s_, "DELETE FROM g_sms_send WHERE Msg LIKE '%服务端测试%'");
    ExecuteWithValues(s_, "DELETE FROM g_sys_seetellog WHERE Tel LIKE '1393410%'");
    ExecuteWithValues(s_, "DELETE FROM g_sms_template WHERE TemplateName = '服务端模板'");
    PickerOnServer::TearDown();
  }
  // Gives the first value of a query's single column. With no row at(0) throws, which fails the
  // case; an aggregate without GROUP BY gives one row even when nothing matches.
  std::string One(const std::string& sql) { return Column(sql).at(0); }
};

TEST_F(SmsWindowsOnServer, BulkSendToDemoCustomersIsSentByTheServer) {
  CrmUtils::SmsSendParams p;
  p.type = L"customers";
  p.smsType = 7;
  // Both ends are included, so 34100 to 34110 makes the 11 customers that the window shows.
  for (int id = 34100; id <= 34110; ++id) p.customerIds.push_back(id);
  std::wstring result;
  EXPECT_EQ(Run("SmsSendWindow", &p,
                [&](CCoolWindow* w) {
                  ASSERT_TRUE(w);
                  EXPECT_EQ(GetCtrlText(w, "#sp_recv_info"), L"客户总数:11");
                  SetCtrlText(w, "#pt_msg", L"服务端测试 新年好 回T退订");
                  // The counts have to add up: 11 customers less 0 invalid, 2 without a usable
                  // number and 1 duplicate leave 8 messages.
                  boxes_.ExpectMessageBox(win::IDYES).Text(
                      L"要发送短信的客户总个数:11  \n无效客户:0  \n空号或者无效手机号:2  \n重复手机号:1  \n要发送短信个数:8\n"
                      L"(无效客户、空号、无效手机号将不进行发送，重复手机号只发送一条)");
                  boxes_.ExpectMessageBox(win::IDOK);
                  in::Click(FindCtrl(w, "#btn_save"));
                }),
            1);
  const auto shown = boxes_.Boxes();
  // back() on an empty vector is undefined, so the case stops here if no box was recorded.
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().text.find(L"共发出 8 条\n发送成功 8条"), std::wstring::npos) << qv::WideToUtf8(shown.back().text);
  // Reads as one row holding 8 messages, lowest and highest status both 3, one batch number.
  // Checking MIN and MAX together shows that no row was left in another status.
  EXPECT_EQ(One("SELECT CONCAT(COUNT(*), ':', SUM(SmsCount), ':', MIN(CurStatus), ':', MAX(CurStatus), ':', "
                "COUNT(DISTINCT BatchNO)) FROM g_sms_send WHERE Msg LIKE '%服务端测试%'"),
            "1:8:3:3:1");
  // The log is kept by number, not by batch: the single g_sms_send row of 8 messages goes with 8
  // log rows.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sys_seetellog WHERE modual = '发送短信查看' AND Tel LIKE '1393410%'"), "8");
}

// The 230 members less 10 unusable and 20 repeated numbers leave 200, which are queued as two rows
// of 100.
TEST_F(SmsWindowsOnServer, MarketingTaskQueuesItsDistinctNumbers) {
  CrmUtils::SmsSendMarketingParams p{34100};
  EXPECT_EQ(Run("SmsSendMarketingWindow", &p,
                [&](CCoolWindow* w) {
                  ASSERT_TRUE(w);
                  EXPECT_NE(GetCtrlText(w, "#sp_recv_info").find(L"包含人数: 230"), std::wstring::npos);
                  SetCtrlText(w, "#pt_msg", L"服务端测试 元旦快乐 退订回T");
                  boxes_.ExpectMessageBox(win::IDYES).Text(
                      L"要发送短信的客户总个数:230  \n空号或者无效手机号:10  \n重复手机号:20  \n要发送短信个数:200\n"
                      L"(无效客户、空号、无效手机号将不进行发送，重复手机号只发送一条)");
                  boxes_.ExpectMessageBox(win::IDOK);
                  in::Click(FindCtrl(w, "#btn_save"));
                }),
            1);
  // Each group is count, type, target and status. The target 34100 is the task id passed in, so
  // both rows can be traced back to their task.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(SmsCount, ':', SmsType, ':', TargetID, ':', CurStatus) ORDER BY RecID) "
                "FROM g_sms_send WHERE Msg LIKE '%服务端测试%'"),
            "100:6:34100:3,100:6:34100:3");
}

// The batch's rows are committed and the reply is lost: the batch is read back by its
// number and sent once; when the commit never arrived nothing is queued, the window
// says so and stays, and the next press queues and sends it once.
TEST_F(SmsWindowsOnServer, ASendWhoseCommitReplyIsLostQueuesItsBatchOnce) {
  struct Case {
    const char* what;
    bool arrived;
  } cases[] = {{"the commit ran, its reply lost", true}, {"the commit never arrived", false}};
  // Two outcomes of the commit times two windows gives four passes through the same body.
  for (const Case& c : cases) {
    for (const bool marketing : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (marketing ? ", marketing task" : ", bulk send"));
      // TearDown runs only after the last pass, so each pass clears the rows of the one before;
      // otherwise the batch count below would be 2 from the second pass on.
      ExecuteWithValues(s_, "DELETE FROM g_sms_send WHERE Msg LIKE '%服务端测试%'");
      CrmUtils::SmsSendMarketingParams task{34100};
      CrmUtils::SmsSendParams bulk;
      bulk.type = L"tels";
      bulk.smsType = 7;
      bulk.phones = {L"13934109001", L"13934109002"};
      int result = 0;
      {
        LostCommitSession lost(&s_, true);
        // Run takes the parameter as void*, so nothing checks its type: the window name and the
        // struct have to be chosen by the same flag.
        result =
            Run(marketing ? "SmsSendMarketingWindow" : "SmsSendWindow",
                marketing ? static_cast<void*>(&task) : static_cast<void*>(&bulk), [&](CCoolWindow* w) {
                  ASSERT_TRUE(w);
                  SetCtrlText(w, "#pt_msg", L"服务端测试 丢失回复 退订回T");
                  boxes_.ExpectMessageBox(win::IDYES);
                  if (c.arrived) {
                    // Armed only now, when the window is open and filled in, so that the
                    // statements that opened it cannot use up the drop.
                    lost.Arm();
                    boxes_.ExpectMessageBox(win::IDOK);  // the send's result
                  } else {
                    lost.ArmBeforeCommit();
                    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，短信未发送，已重新连接，请重新发送");
                  }
                  in::Click(FindCtrl(w, "#btn_save"));
                  // Without this the case could pass with no connection lost at all.
                  EXPECT_TRUE(lost.Dropped());
                  EXPECT_EQ(boxes_.PendingSteps(), 0u);
                  // With the rows committed one press is enough; what follows is for the send that
                  // has to be pressed again.
                  if (c.arrived) return;
                  // -1 is the result of a window still open, so the same window can take the
                  // second press.
                  EXPECT_EQ(w->ModalResult, -1);
                  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sms_send WHERE Msg LIKE '%服务端测试%'"), "0");
                  // The second press asks for confirmation again and reports again, so it needs
                  // two more replies of its own.
                  boxes_.ExpectMessageBox(win::IDYES);
                  boxes_.ExpectMessageBox(win::IDOK);
                  in::Click(FindCtrl(w, "#btn_save"));
                });
      }
      EXPECT_EQ(result, 1);
      const auto shown = boxes_.Boxes();
      ASSERT_FALSE(shown.empty());
      // The last box is the send's result in both cases; where the commit was lost it comes from
      // the second press, after the network message.
      EXPECT_NE(shown.back().text.find(L"发送批号"), std::wstring::npos) << qv::WideToUtf8(shown.back().text);
      // A batch queued twice would show as 2 batch numbers or a doubled sum, such as 400 in place
      // of 200.
      EXPECT_EQ(One("SELECT CONCAT(COUNT(DISTINCT BatchNO), ':', SUM(SmsCount), ':', MIN(CurStatus)) FROM "
                    "g_sms_send "
                    "WHERE Msg LIKE '%服务端测试%'"),
                marketing ? "1:200:3" : "1:2:3")
          << "one batch, sent";
    }
  }
}

// The batch is queued and the send command runs, but its reply is lost: the rows are
// read back and the user told what went out; the command is not sent again and the
// window closes, so the batch is neither queued nor sent twice.
TEST_F(SmsWindowsOnServer, ASendCommandWhoseReplyIsLostIsReadBackAndNotRepeated) {
  for (const bool marketing : {true, false}) {
    SCOPED_TRACE(marketing ? "marketing task" : "bulk send");
    ExecuteWithValues(s_, "DELETE FROM g_sms_send WHERE Msg LIKE '%服务端测试%'");
    CrmUtils::SmsSendMarketingParams task{34100};
    CrmUtils::SmsSendParams bulk;
    bulk.type = L"tels";
    bulk.smsType = 7;
    bulk.phones = {L"13934109001", L"13934109002"};
    int result = 0;
    // Declared outside the block because the count is read from the session wrapper, which is gone
    // by the time it is checked.
    int commands = 0;
    {
      LostCommitSession lost(&s_, true);
      result = Run(marketing ? "SmsSendMarketingWindow" : "SmsSendWindow",
                   marketing ? static_cast<void*>(&task) : static_cast<void*>(&bulk), [&](CCoolWindow* w) {
                     ASSERT_TRUE(w);
                     SetCtrlText(w, "#pt_msg", L"服务端测试 发送回复丢失 退订回T");
                     boxes_.ExpectMessageBox(win::IDYES);
                     boxes_.ExpectMessageBox(win::IDOK);
                     // The drop is tied to the statement that holds this text, so the commit that
                     // queues the batch gets through first and only the send command loses its
                     // reply.
                     lost.ArmOn("sys_ext_cmd");
                     in::Click(FindCtrl(w, "#btn_save"));
                     EXPECT_TRUE(lost.Dropped());
                     EXPECT_EQ(boxes_.PendingSteps(), 0u);
                   });
      commands = lost.CountSent("sys_ext_cmd");
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(commands, 1) << "the send command went once";
    const auto shown = boxes_.Boxes();
    ASSERT_FALSE(shown.empty());
    const std::wstring told = shown.back().text;
    // rfind with position 0 can match only at the start, so this checks that the text begins with
    // the phrase; the batch number after it differs from run to run.
    EXPECT_EQ(told.rfind(L"网络中断，已重新连接并核对：发送批号", 0), 0u) << qv::WideToUtf8(told);
    EXPECT_NE(told.find(marketing ? L"发送成功 200条" : L"发送成功 2条"), std::wstring::npos)
        << qv::WideToUtf8(told);
    EXPECT_NE(told.find(L"发送失败: 0 条"), std::wstring::npos) << qv::WideToUtf8(told);
    // MIN and MAX of the status are both 3, so the two rows of the marketing batch were both sent,
    // not just one of them.
    EXPECT_EQ(One("SELECT CONCAT(COUNT(DISTINCT BatchNO), ':', SUM(SmsCount), ':', MIN(CurStatus), ':', "
                  "MAX(CurStatus)) FROM g_sms_send WHERE Msg LIKE '%服务端测试%'"),
              marketing ? "1:200:3:3" : "1:2:3:3")
        << "one batch, sent once";
  }
}

// The send command lost on its way, or its reply lost together with the read back: the
// command goes once, the batch is queued once, and the window closes telling what it knows
// (the rows left waiting, or that the outcome is unknown), never a second send.
TEST_F(SmsWindowsOnServer, ASendCommandLostOnItsWayOrWithItsReadBackGoesOnce) {
  const struct {
    const char* what;
    bool requestLost;
    const wchar_t* start;  // what the told text begins with
    const wchar_t* holds;  // and holds
  } cases[] = {
      {"the command lost on its way", true, L"网络中断，已重新连接并核对：发送批号", L"待发送 2 条，未重复发送"},
      {"its reply and the read back lost", false, L"操作结果未知，已重新读取，请核对\n发送批号", L"发送批号"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExecuteWithValues(s_, "DELETE FROM g_sms_send WHERE Msg LIKE '%服务端测试%'");
    CrmUtils::SmsSendParams bulk;
    bulk.type = L"tels";
    bulk.smsType = 7;
    bulk.phones = {L"13934109001", L"13934109002"};
    int result = 0, commands = 0;
    {
      LostCommitSession lost(&s_, true);
      result = Run("SmsSendWindow", &bulk, [&](CCoolWindow* w) {
        ASSERT_TRUE(w);
        SetCtrlText(w, "#pt_msg", L"服务端测试 命令丢失 退订回T");
        boxes_.ExpectMessageBox(win::IDYES);
        boxes_.ExpectMessageBox(win::IDOK);
        // The first arm stops the command before the server gets it, so the rows stay waiting. The
        // second lets it run, drops its reply and then drops the window's read back too, picked
        // out by its WHERE BatchNO; the checks here filter on Msg and so do not hold that text.
        if (c.requestLost) {
          lost.ArmBeforeOn("sys_ext_cmd");
        } else {
          lost.ArmOn("sys_ext_cmd");
          lost.ThenOn("FROM g_sms_send WHERE BatchNO");
        }
        in::Click(FindCtrl(w, "#btn_save"));
        EXPECT_TRUE(lost.Dropped());
        EXPECT_EQ(boxes_.PendingSteps(), 0u);
      });
      commands = lost.CountSent("sys_ext_cmd");
    }
    EXPECT_EQ(result, 1) << "the window closed";
    // This holds for the command that never arrived as well, so the count is of commands issued,
    // not of those the server ran.
    EXPECT_EQ(commands, 1) << "the send command went once";
    const auto shown = boxes_.Boxes();
    ASSERT_FALSE(shown.empty());
    const std::wstring told = shown.back().text;
    EXPECT_EQ(told.rfind(c.start, 0), 0u) << qv::WideToUtf8(told);
    EXPECT_NE(told.find(c.holds), std::wstring::npos) << qv::WideToUtf8(told);
    // Status is left out because it differs between the cases; the batch and its 2 messages are
    // the same in both.
    EXPECT_EQ(One("SELECT CONCAT(COUNT(DISTINCT BatchNO), ':', SUM(SmsCount)) FROM g_sms_send WHERE Msg LIKE "
                  "'%服务端测试%'"),
              "1:2")
        << "one batch, queued once";
    // A highest status of 1 means that neither message went out, which agrees with the 2 the user
    // is told are waiting.
    if (c.requestLost) {
      EXPECT_EQ(One("SELECT MAX(CurStatus) FROM g_sms_send WHERE Msg LIKE '%服务端测试%'"), "1") << "not sent";
    }
  }
}

// The name is typed with a space at each end and looked up without them. A stored leading space
// would not match, so the row is found only if the editor trimmed it.
TEST_F(SmsWindowsOnServer, TemplateCreatedThroughTheEditor) {
  EXPECT_EQ(Run("SmsTemplateDetailWindow", nullptr,
                [&](CCoolWindow* w) {
                  ASSERT_TRUE(w);
                  SetCtrlText(w, "[field='TemplateName']", L" 服务端模板 ");
                  SetCtrlText(w, "[field='Msg']", L"{.客户网名.}您好 回T退订");
                  in::Click(FindCtrl(w, "#btn_save"));
                }),
            1);
  // The placeholder is expected back as typed, since it is stored unfilled in the template, and
  // both flags are 0 when left untouched.
  EXPECT_EQ(One("SELECT CONCAT(Msg, ':', bGroupByTradeNO2, ':', bAfterSales) FROM g_sms_template WHERE "
                "TemplateName = '服务端模板'"),
            "{.客户网名.}您好 回T退订:0:0");
}

}  // namespace
}  // namespace qvtest
