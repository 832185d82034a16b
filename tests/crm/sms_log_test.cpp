// The SMS log over the SQLite stand-in: the filter with its totals, a resend that has
// nothing to send, a cancel, and the recharge page handed only to a web address.
#include <gtest/gtest.h>

#include <string>

#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "crm/sms_send_log/sms_recharge.h"
#include "platform/base/textconv.h"
#include "platform/win/shell.h"
#include "tests/crm/sms_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Fixture that adds to the SMS tables the columns the log reads, and four messages set around
// January's edges: row 1 at its first second, row 2 at its last and row 4 at the first second of
// February. Rows 2 and 3 share the batch WAIT, with the states 1 and 2.
class SmsLogTest : public SmsWindowTest {
 protected:
  void SetUp() override {
    SmsWindowTest::SetUp();
    db_.Exec(R"(
      alter table g_sms_send add column SendCount DECIMAL DEFAULT 0;
      alter table g_sms_send add column WaitSendTime DATETIME;
      alter table g_sms_send add column SendTime DATETIME;
      alter table g_sms_send add column FailMsg VARCHAR(255) DEFAULT '';
      alter table g_sms_send add column TryTimes INT DEFAULT 0;
      drop table if exists g_sys_userlist;
      create table g_sys_userlist(Uid INTEGER PRIMARY KEY, UserName VARCHAR(255), bBlockUp INT DEFAULT 0);
      insert into g_sys_userlist(Uid, UserName) values (3, '张敏'), (5, '李强');
      insert into g_sms_send(RecID, OperatorID, CreateTime, Phones, Msg, SmsType, TargetID, CurStatus, SmsCount,
        SendCount, BatchNO) values
        (1, 3, '2026-01-01 00:00:00', '13900000001', '已发', 7, 0, 3, 2, 2, 'SENT'),
        (2, 3, '2026-01-31 23:59:59', '13900000002', '待发', 7, 0, 1, 1, 0, 'WAIT'),
        (3, 3, '2026-01-15 10:00:00', '13900000003', '发送中', 7, 0, 2, 1, 0, 'WAIT'),
        (4, 3, '2026-02-01 00:00:00', '13900000004', '下月', 7, 0, 4, 1, 0, 'FEB');
    )");
    // Any command reaching the server is a failure of the test.
    RewriteWhen("sys_ext_cmd", "SELECT no_such_column FROM sms_answer");
  }
  // The record ids in the order shown, each followed by a space, so one comparison checks both
  // which rows are listed and how they are sorted.
  static std::wstring Ids(const element& list) {
    std::wstring out;
    for (const element& row : list.select_all(L"tr[rec_id]")) out += row.get_attribute(L"rec_id", L"") + L" ";
    return out;
  }
  // Chooses a row as a user would and lets the waiting messages run, so that the commands after it
  // find the row chosen.
  static void Choose(htmlayout::CCoolWindow* w, const char* id) {
    const element row = FindCtrl(w, std::string("#tb_smslist tr[rec_id='") + id + "']");
    ASSERT_TRUE(row);
    in::Click(row);
    qvview::Pump();
  }
  // Sends the menu item its click event directly, without opening the menu first.
  static void Item(htmlayout::CCoolWindow* w, const wchar_t* item) {
    const element e = Find(w, item);
    ASSERT_TRUE(e);
    e.send_event(htmlayout::MENU_ITEM_CLICK, 0, e);
    qvview::Pump();
  }
};

TEST_F(SmsLogTest, AMonthWithItsLastSecondAndBothWaitingStatesWithTotals) {
  db_.Exec("insert into g_sms_send(RecID, OperatorID, CreateTime, Phones, Msg, SmsType, TargetID, CurStatus, SmsCount, "
           "SendCount, BatchNO) values (5, 5, '2026-01-20 10:00:00', '13900000005', '李强发', 7, 0, 3, 1, 1, 'LQ')");
  Run("SmsSendLogWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    const element list = FindCtrl(w, "#tb_smslist");
    SetCtrlText(w, "#date_reg_begin", L"2026-01-01");
    SetCtrlText(w, "#date_reg_end", L"2026-01-31");
    in::Click(Find(w, L"#btn_filter"));
    // Newest first: the 31st, the 20th, the 15th and the 1st. Row 4 of February is left out, and
    // row 2 at 23:59:59 is in because the end date covers its whole day.
    EXPECT_EQ(Ids(list), L"2 5 3 1 ");
    // The total adds up SmsCount and does not count rows: row 1 has 2 and the other three have 1
    // each, which makes 5.
    EXPECT_EQ(GetCtrlText(w, "#filter_info [field='AllSmsCount']"), L"5");
    // The sender list offers the users after 全部, and a chosen one filters.
    EXPECT_EQ(FindCtrl(w, "#sel_operator").text(), L"全部张敏李强");
    SetCtrlInt(w, "#sel_operator", 5);
    in::Click(Find(w, L"#btn_filter"));
    EXPECT_EQ(Ids(list), L"5 ");
    // -1 is the value of 全部 and lifts the filter by sender.
    SetCtrlInt(w, "#sel_operator", -1);
    in::Click(Find(w, L"#btn_filter"));
    EXPECT_EQ(Ids(list), L"2 5 3 1 ");
    SetCtrlInt(w, "#sel_status", 1);
    in::Click(Find(w, L"#btn_filter"));
    EXPECT_EQ(Ids(list), L"2 3 ");
    // Reset binds nothing: the list keeps what the last filter showed.
    in::Click(Find(w, L"#btn_reset"));
    EXPECT_EQ(Ids(list), L"2 3 ");
    // The controls are back at their start although the list is not filtered anew.
    EXPECT_EQ(GetCtrlInt(w, "#sel_status"), -1);
    SetCtrlText(w, "#date_reg_end", L"");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"创建时间-结束时间为空!");
    in::Click(Find(w, L"#btn_filter"));
    // Cancelling the search lists everything again without asking for the missing end date, so
    // February's row 4 is back at the top.
    in::Click(Find(w, L"#btn_search_cancel"));
    EXPECT_EQ(Ids(list), L"4 2 5 3 1 ");
  });
}

TEST_F(SmsLogTest, ABatchAllSentSendsNothingAndACancelTouchesOnlyWaitingRows) {
  Run("SmsSendLogWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // Lists all rows first, so that rows 1, 2 and 4 can be chosen whatever dates the window starts
    // with.
    in::Click(Find(w, L"#btn_search_cancel"));
    Choose(w, "1");
    // The resend first asks, which is answered with yes, and then reports that the batch has
    // nothing to send. The boxes are queued in the order they appear.
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该批号内没有发送失败的短信!");
    Item(w, L"#cmd_resendbatchno");
    // Cancelling by batch reaches row 3 as well, since it shares the batch of the chosen row 2.
    Choose(w, "2");
    Item(w, L"#cmd_undo_sendbatchno");
    Choose(w, "4");
    Item(w, L"#cmd_undo_send_sms");
  });
  // States in record order: the sent row 1 keeps 3, both waiting rows become 5, and row 4 keeps 4
  // because it was not waiting when its cancel was called.
  EXPECT_EQ(Query("select group_concat(CurStatus, '') from (select CurStatus from g_sms_send order by RecID)"), "3554");
}

TEST_F(SmsLogTest, TheRechargePageOpensOnlyAtAWebAddressWithTheAccountEncoded) {
  struct Case {
    const char* configured;  // nullptr: no setting
    const wchar_t* opened;   // what the opener got, or empty
    const wchar_t* message;  // or empty
  };
  const Case cases[] = {
      {nullptr, L"", L"短信充值系统配置未开启，请联系技术人员！"},
      {"file:///etc/passwd", L"", L"启动浏览器异常!请前往file:///etc/passwd进行短信充值"},
      {"javascript:alert(1)", L"", L"启动浏览器异常!请前往javascript:alert(1)进行短信充值"},
      {"https://sms.example.com/pay", L"https://sms.example.com/pay?seller_account=", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configured ? c.configured : "none");
    // Each case starts without the setting, so the first one really has none and the later ones do
    // not add a second row.
    db_.Exec("delete from g_cfg_sys where CfgKey='system_info_sm_Recharge_URL'");
    if (c.configured)
      db_.Exec(std::string("insert into g_cfg_sys(CfgKey, CfgValue) values('system_info_sm_Recharge_URL', '") +
               c.configured + "')");
    win::RecordingUrlOpener opener;
    // The recorder takes the browser's place and lives only for this round, so the earlier opener
    // is put back before it goes out of scope.
    win::UrlOpener* before = win::SetUrlOpener(&opener);
    if (*c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    sms_log::OpenSmsRecharge(nullptr);
    win::SetUrlOpener(before);
    if (*c.opened) {
      ASSERT_EQ(opener.opened.size(), 1u);
      // rfind from position 0 tests for a prefix: the account after the equals sign is left open
      // here, and its encoding is checked below.
      EXPECT_EQ(opener.opened[0].rfind(c.opened, 0), 0u) << qv::WideToUtf8(opener.opened[0]);
    } else {
      EXPECT_TRUE(opener.opened.empty());
    }
  }
  // The scheme is accepted in capitals too. In the account 店 becomes its three UTF-8 bytes, the
  // space a plus and & becomes %26, so it cannot start another parameter.
  EXPECT_EQ(sms_log::RechargeAddress(L"HTTPS://pay.example.com/?", L"店 a&b"),
            L"HTTPS://pay.example.com/??seller_account=%e5%ba%97+a%26b");
  // A scheme without the two slashes is no web address and gives an empty text.
  EXPECT_EQ(sms_log::RechargeAddress(L"http:", L"a"), L"");
}

}  // namespace
}  // namespace qvtest
