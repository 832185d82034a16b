// The SMS queue on the test peer: the manual-sending switch in front of every opener
// and the blocks the windows get, the unsubscribe-phrase rule with the bound row,
// cancelling by changed rows, and the balance without a division by zero. Sending
// through the server's stand-in is tried on MariaDB.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/crm_utils/crm_sms.h"
#include "services/crm_utils/send_params.h"
#include "support/stand_in_windows.h"
#include "support/win_fixture.h"
#include "tests/services/export_fixture.h"

namespace {

// Exercises the SMS openers, the send queue, cancelling and the balance query on a test database.
// Setup creates the queue table, logs in user 7 and makes the parent window, and a helper sets the
// manual-sending switch that the openers consult. Windows are scripted handlers that write down
// the block they receive, while database answers are replaced or made to fail by matching a
// fragment of the statement. Message boxes are announced before the call that raises them.
class CrmSms : public qvtest::ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    db_.Exec(R"(create table g_sms_send(RecID INTEGER PRIMARY KEY, OperatorID INT, CreateTime DATETIME, Phones,
                  Msg, SmsType INT, TargetID INT, CurStatus INT, SmsCount INT, BatchNO VARCHAR(255)))");
    LogIn(7);
    parent = cls_.Create();
  }
  // Null leaves the setting without a row. Deleting first keeps at most one row for the key
  // however often a test switches.
  void SetSwitch(const char* value) {
    db_.Exec("delete from g_cfg_sys where CfgKey='sms_bSendByManual'");
    if (value)
      db_.Exec(std::string("insert into g_cfg_sys(CfgKey, CfgValue) values('sms_bSendByManual', '") + value + "')");
  }
  qvtest::ScriptedWindowClass cls_;
  win::HWND parent = nullptr;
};

TEST_F(CrmSms, OpenersNeedTheManualSwitchAndHandTheirBlocks) {
  qvtest::StandInWindows standIns;
  std::wstring seen;
  standIns.Register("SmsSendWindow", 1, [&](const qvtest::StandInRun&, void* param) {
    const auto& p = *static_cast<CrmUtils::SmsSendParams*>(param);
    seen += p.type + L":" + std::to_wstring(p.smsType) + L":" + std::to_wstring(p.phones.size()) + L"/" +
            std::to_wstring(p.trades.size()) + L";";
  });
  standIns.Register("SmsSendSimpleWindow", 2, [&](const qvtest::StandInRun&, void* param) {
    const auto& p = *static_cast<CrmUtils::SmsSendSimpleParams*>(param);
    seen += p.tel + L":" + p.content + L";";
  });
  standIns.Register("SmsSendMarketingWindow", 1, [&](const qvtest::StandInRun&, void* param) {
    seen += L"task " + std::to_wstring(static_cast<CrmUtils::SmsSendMarketingParams*>(param)->marketingId) + L";";
  });
  // Elements of a braced list are evaluated from left to right, so the windows run in this fixed
  // order and `seen` can be compared as one string.
  auto openAll = [&] {
    return std::vector<bool>{
        CrmUtils::OpenSmsSendToPhones(7, parent, {L"13800000001", L"13800000002"}),
        CrmUtils::OpenSmsSendToTrades(parent, {json::value::make_map()}),
        CrmUtils::OpenSmsSendMarketing(9100, parent),
        CrmUtils::OpenSmsSendSimple(parent, L"13800000003", L"你好"),
    };
  };
  // Only the text "1" turns sending on; a missing row, another number and a non-number all count
  // as off. The cast gives the list one element type, since nullptr alone would not match the
  // string literals.
  for (const char* off : {static_cast<const char*>(nullptr), "0", "2", "abc"}) {
    SCOPED_TRACE(off ? off : "missing");
    SetSwitch(off);
    // One box for each of the four openers, as every one of them checks the switch itself before
    // any window is run.
    for (int i = 0; i < 4; ++i)
      boxes_.ExpectMessageBox(win::IDOK)
          .Owner(parent)
          .Caption(L"雀洛管理系统")
          .Text(L"手工发送短信功能未开启,可在系统设置-CRM设置中开启该功能!");
    EXPECT_EQ(openAll(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(standIns.Runs().empty());
  }
  SetSwitch("1");
  EXPECT_EQ(openAll(), (std::vector<bool>{true, true, true, false})) << "the simple window answered 2";
  // Phones arrive as "tels" with the given type 7 and 2 phones, trades as "trades" with type 9 and
  // 1 trade. The simple window's block was handed over too, although its result 2 makes that
  // opener answer false.
  EXPECT_EQ(seen, L"tels:7:2/0;trades:9:0/1;task 9100;13800000003:你好;");
  ASSERT_EQ(standIns.Runs().size(), 4u);
  for (const auto& run : standIns.Runs()) {
    EXPECT_TRUE(run.modal);
    EXPECT_EQ(run.parent, parent);
  }
}

TEST_F(CrmSms, OnlyTextsWithTheUnsubscribePhraseAreQueued) {
  struct Case {
    const wchar_t* msg;
    bool queued;
  };
  // The phrase may stand at the start or the end but must match exactly: an inner space or a
  // lower-case t already fails.
  const Case cases[] = {
      {L"新品上市，退订回T", true},  {L"回T退订 新品上市", true}, {L"新品上市，回 T退订", false},
      {L"新品上市，退订回t", false}, {L"新品上市", false},        {L"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.msg));
    db_.Exec("delete from g_sms_send");
    if (!c.queued)
      boxes_.ExpectMessageBox(win::IDOK)
          .Owner(nullptr)
          .Caption(L"雀洛管理系统")
          .Text(L"发送失败：短信内容没有包含'回T退订'或者'退订回T'");
    // The phrase is checked before the database is touched, so a refused text must leave the
    // request count where it was.
    const size_t before = RequestCount();
    EXPECT_EQ(CrmUtils::InsertSmsSend(12, 3, L"13800000001,13800000002", c.msg, L"DX1", 9), c.queued);
    EXPECT_EQ(QueryText("select count(*) from g_sms_send"), c.queued ? "1" : "0");
    if (!c.queued) {
      EXPECT_EQ(RequestCount(), before);
      continue;
    }
    const auto r = Requests().back();
    ASSERT_EQ(r.uses.size(), 8u);
    std::vector<std::string> bound;
    for (const auto& u : r.uses) bound.push_back(u.value.Text());
    EXPECT_EQ(bound[0], "3:7") << "the operator";
    EXPECT_EQ(bound[1], "1:13800000001,13800000002");
    // Read back against the arguments: target 12 comes first in the call, SMS count 3 second and
    // SMS type 9 last; operator 7 is the login and a new row starts with status 1.
    EXPECT_EQ(QueryText("select OperatorID||'|'||SmsType||'|'||TargetID||'|'||CurStatus||'|'||SmsCount||'|'||"
                        "BatchNO||'|'||(CreateTime is not null) from g_sms_send"),
              "7|9|12|1|3|DX1|1");
  }
  // A failing insert answers false without a message of its own.
  FailWhen("INSERT INTO g_sms_send");
  // The text carries the phrase, so it passes the rule and reaches the failing insert.
  EXPECT_FALSE(CrmUtils::InsertSmsSend(0, 1, L"1", L"退订回T", L"DX1", 7));
}

TEST_F(CrmSms, CancelsChangeOnlyWaitingRows) {
  // Batch A holds one row of each status from 1 to 5, so a single cancel shows which may change: 1
  // and 2 become 5, while 3 and 4 stay.
  db_.Exec(R"(insert into g_sms_send(RecID, CurStatus, BatchNO) values
                (1, 1, 'A'), (2, 2, 'A'), (3, 3, 'A'), (4, 4, 'A'), (5, 5, 'A'), (6, 3, 'B'), (7, 1, 'C'))");
  EXPECT_FALSE(CrmUtils::CancelSmsRecord(3)) << "already sent";
  EXPECT_FALSE(CrmUtils::CancelSmsRecord(99));
  EXPECT_TRUE(CrmUtils::CancelSmsRecord(7));
  EXPECT_TRUE(CrmUtils::CancelSmsBatch(L"A"));
  // The result follows the number of rows changed, so repeating a successful cancel answers false.
  EXPECT_FALSE(CrmUtils::CancelSmsBatch(L"A")) << "nothing waits any more";
  EXPECT_FALSE(CrmUtils::CancelSmsBatch(L"B"));
  EXPECT_EQ(QueryText("select group_concat(RecID||':'||CurStatus, ',') from (select * from g_sms_send order by RecID)"),
            "1:5,2:5,3:3,4:4,5:5,6:3,7:5");
  FailWhen("UPDATE g_sms_send");
  // A database error is thrown to the caller here, whereas a failed insert into the queue is
  // reported as false.
  EXPECT_ANY_THROW(CrmUtils::CancelSmsBatch(L"A"));
}

TEST_F(CrmSms, BalanceCountsWholeSmsAndNeverDividesByZero) {
  struct Case {
    const char* answer;
    int count;
    const char* balance;
    const char* price;
  };
  // Each answer keeps one placeholder and yields its row only when 2 is bound. 100.5 / 0.5 gives
  // 201, 10 / 0.3 is 33.3 and is cut to 33, and a price of 0 gives count 0 while the balance of
  // 100 is still reported.
  const Case cases[] = {
      {"select 100.5, 0.5 where ? = 2", 201, "100.5", "0.5"},
      {"select 10, 0.3 where ? = 2", 33, "10", "0.3"},
      {"select 100, 0 where ? = 2", 0, "100", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    RewriteWhen("sys_query_sid_blance", c.answer);
    // Starting at 7 shows that both outputs are overwritten, on failure with zero.
    decimal balance(7), price(7);
    EXPECT_EQ(CrmUtils::QuerySmsBalance(balance, price), c.count);
    EXPECT_EQ(balance, decimal(c.balance));
    EXPECT_EQ(price, decimal(c.price));
  }
  // The rewrite matches the same statement fragment, so it is removed before the failure rule is
  // set.
  ClearRewrites();
  FailWhen("sys_query_sid_blance");
  decimal balance(7), price(7);
  EXPECT_EQ(CrmUtils::QuerySmsBalance(balance, price), 0);
  EXPECT_TRUE(balance.IsZero());
  EXPECT_TRUE(price.IsZero());
}

TEST_F(CrmSms, FailedSendKeepsTheCallersPresets) {
  // Both the batch and the record route depend on this command, so one rule fails both; status,
  // count and message must then stay as the caller set them.
  FailWhen("sys_ext_cmd");
  int status = -1, sent = 0;
  std::wstring msg = L"preset";
  EXPECT_FALSE(CrmUtils::SendSmsBatch(L"DX1", status, sent, msg));
  EXPECT_FALSE(CrmUtils::SendSmsRecords(5, status, sent, msg));
  EXPECT_EQ(status, -1);
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(msg, L"preset");
}

}  // namespace
