// The SMS log end to end on the private MariaDB with the demo SMS: opened by name, the
// demo months filtered, and a demo batch with waiting rows sent again by the server.
#include <gtest/gtest.h>

#include <string>

#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/htmlayout/input.h"
#include "tests/server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::CCoolWindow;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class SmsLogOnServer : public PickerOnServer {
 protected:
  void TearDown() override {
    // The area shares one database: leave it as the demo data has it.
    ExecuteWithValues(s_, "UPDATE g_sms_send SET CurStatus=1, SendCount=0 WHERE RecID=34703");
    ExecuteWithValues(s_, "UPDATE g_sms_send SET CurStatus=2, SendCount=0 WHERE RecID=34704");
    PickerOnServer::TearDown();
  }
};

TEST_F(SmsLogOnServer, TheDemoMonthsAreFilteredAndAWaitingBatchIsSentAgain) {
  Run("SmsSendLogWindow", nullptr, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    SetCtrlText(w, "#date_reg_begin", L"2026-11-01");
    SetCtrlText(w, "#date_reg_end", L"2026-11-30");
    in::Click(Find(w, L"#btn_filter"));
    EXPECT_EQ(FindCtrl(w, "#tb_smslist").select_all(L"tr[rec_id]").size(), 3u) << "the last second of November";
    EXPECT_EQ(GetCtrlText(w, "#filter_info [field='AllSmsCount']"), L"4");
    SetCtrlText(w, "#date_reg_end", L"2026-12-31");
    SetCtrlInt(w, "#sel_status", 1);
    SetCtrlText(w, "#edt_batchno", L"DX202612");
    in::Click(Find(w, L"#btn_filter"));
    const element row = Find(w, L"#tb_smslist tr[rec_id='34703']");
    ASSERT_TRUE(row);
    EXPECT_EQ(FindCtrl(w, "#tb_smslist").select_all(L"tr[rec_id]").size(), 3u) << "both waiting states";
    in::Click(row);
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"要重发短信的批号为 DX2026120001\n将要发送短信条数为 3\n确定继续?");
    boxes_.ExpectMessageBox(win::IDOK);
    const element item = Find(w, L"#cmd_resendbatchno");
    item.send_event(htmlayout::MENU_ITEM_CLICK, 0, item);
    qvview::Pump();
  });
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CurStatus ORDER BY RecID SEPARATOR '') FROM g_sms_send WHERE RecID "
                   "BETWEEN 34703 AND 34706").at(0),
            "3343");
}

// The resend command with a reply lost: the rows are read back and the window tells what
// went out as the server counts it, never "0 sent" for what was sent; with the read back
// lost too, that the outcome is unknown. The command goes once either way.
TEST_F(SmsLogOnServer, AResendWhoseReplyIsLostTellsWhatTheRowsSay) {
  enum Arm { kReplyLost, kRequestLost, kReadBackLost };
  const struct {
    const char* what;
    Arm arm;
    const wchar_t* start;  // what the told text begins with
    const char* statuses;  // of the demo rows 34703-34706 afterwards
  } cases[] = {
      {"the command's reply lost", kReplyLost, L"网络中断，已重新连接并核对：发送批号 DX2026120001", "3343"},
      {"the command lost on its way", kRequestLost, L"网络中断，已重新连接并核对：发送批号 DX2026120001", "1243"},
      {"the reply and the read back lost", kReadBackLost, L"操作结果未知，已重新读取，请核对", "3343"},
  };
  const auto sentInBatch = [&] {
    return std::stoi(Column("SELECT SUM(SendCount) FROM g_sms_send WHERE BatchNO='DX2026120001'").at(0));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExecuteWithValues(s_, "UPDATE g_sms_send SET CurStatus=1, SendCount=0 WHERE RecID=34703");
    ExecuteWithValues(s_, "UPDATE g_sms_send SET CurStatus=2, SendCount=0 WHERE RecID=34704");
    const int before = sentInBatch();
    const size_t boxesBefore = boxes_.Boxes().size();
    int commands = 0;
    {
      LostCommitSession lost(&s_, true);
      Run("SmsSendLogWindow", nullptr, [&](CCoolWindow* w) {
        ASSERT_TRUE(w);
        SetCtrlText(w, "#date_reg_begin", L"2026-11-01");
        SetCtrlText(w, "#date_reg_end", L"2026-12-31");
        SetCtrlInt(w, "#sel_status", 1);
        SetCtrlText(w, "#edt_batchno", L"DX202612");
        in::Click(Find(w, L"#btn_filter"));
        const element row = Find(w, L"#tb_smslist tr[rec_id='34703']");
        ASSERT_TRUE(row);
        in::Click(row);
        qvview::Pump();
        boxes_.ExpectMessageBox(win::IDYES);
        boxes_.ExpectMessageBox(win::IDYES);
        boxes_.ExpectMessageBox(win::IDOK);
        if (c.arm == kRequestLost) {
          lost.ArmBeforeOn("sys_ext_cmd");
        } else {
          lost.ArmOn("sys_ext_cmd");
          if (c.arm == kReadBackLost) lost.ThenOn("FROM g_sms_send WHERE BatchNO");
        }
        const element item = Find(w, L"#cmd_resendbatchno");
        item.send_event(htmlayout::MENU_ITEM_CLICK, 0, item);
        qvview::Pump();
        EXPECT_TRUE(lost.Dropped());
        EXPECT_EQ(boxes_.PendingSteps(), 0u);
      });
      commands = lost.CountSent("sys_ext_cmd");
    }
    EXPECT_EQ(commands, 1);
    const int sent = sentInBatch() - before;
    const auto shown = boxes_.Boxes();
    ASSERT_GT(shown.size(), boxesBefore);
    const std::wstring told = shown.back().text;
    EXPECT_EQ(told.rfind(c.start, 0), 0u) << qv::WideToUtf8(told);
    if (c.arm != kReadBackLost) {
      EXPECT_NE(told.find(L"发送成功 " + std::to_wstring(sent) + L"条"), std::wstring::npos) << qv::WideToUtf8(told);
    }
    EXPECT_EQ(sent > 0, c.arm != kRequestLost);
    EXPECT_EQ(Column("SELECT GROUP_CONCAT(CurStatus ORDER BY RecID SEPARATOR '') FROM g_sms_send WHERE RecID "
                     "BETWEEN 34703 AND 34706").at(0),
              c.statuses);
  }
}

}  // namespace
}  // namespace qvtest
