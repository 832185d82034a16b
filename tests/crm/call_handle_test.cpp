// The call desk over the SQLite stand-in and the real listener, with the test as the
// phone box: the call flow, the look-up, and saving a call in one transaction.
#include <gtest/gtest.h>
#include <soci/soci.h>


#include <string>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "crm/call_center_listener/call_center_listener.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "support/phone_box.h"
#include "support/test_paths.h"
#include "support/when_window_opens.h"
#include "tests/crm/call_desk_tables.h"
#include "tests/settings/settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Drives the call desk window through its controls and reads the outcome back from the window, the
// tables and the local config. SetUp seeds two customers, three orders, one earlier call and the
// configured call attributes, and the texts and counts the tests expect follow from those rows. A
// test that rings the desk calls ListenOnLoopback before the window opens, because the port and
// the start switch are taken from the config; Ring then plays the phone box. An expected message
// box is announced to boxes_ before the click or call that raises it.
class CallHandleTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    SetUiThreadId(win::GetCurrentThreadId());
    // The config file sits in the fixture's own temporary directory. googletest builds a new
    // fixture for each test, so a port or switch stored by one test does not reach the next.
    OpenLocalConfigDb("sqlite3://db=\"" + (dir / "config.qvx").string() + "\"");
    db_.Exec(CallDeskTables());
    // The rows are chosen to part the look-up's ways. Number 13800138000 is customer 1's own and
    // has two orders, T11 being the later. Number 13912345678 stands only on order T20, while its
    // customer 2 is filed under 13700000000, so it can be found through the order alone. Attribute
    // 402 appears as Reserve2, and with no 404 Reserve4 stays hidden.
    db_.Exec(R"(
      insert into g_customer_customerlist(CustomerID, NickName, CustomerName, Tel) values
        (1, 'tea_lover', '李四', '13800138000'), (2, 'by_order', '王五', '13700000000');
      insert into g_trade_tradelist(TradeID, TradeNO, TradeTime, Tel, CustomerID) values
        (10, 'T10', '2026-01-01 10:00:00', '13800138000', 1), (11, 'T11', '2026-02-01 10:00:00', '13800138000', 1),
        (20, 'T20', '2026-03-01 10:00:00', '13912345678', 2);
      insert into g_callcenter_list(RecID, CreateTime, Tel, CustomerID, HandleInfo) values
        (5, '2026-01-02 09:00:00', '13800138000', 1, '问物流');
      insert into g_cfg_user_defined_field values (401, 1, 4, '满意度'), (402, 1, 4, '来电渠道'), (403, 1, 4, '备注项');
      insert into g_cfg_udf_option_value values (1, 402, '电话'), (2, 402, '微信');
    )");
    LogIn(3);
  }
  void TearDown() override {
    // The order matters: stop the listener first so that no further call can queue a task, run
    // what is already queued while the config database is still open, and close that last.
    StopCallCenterListener();
    DrainGuiTasks();
    CloseLocalConfigDb();
    SettingsTest::TearDown();
  }
  // The desk listens on a free loopback port.
  void ListenOnLoopback(bool autoTake) {
    port = FreeLoopbackPort();
    auto& s = LocalConfigSession();
    s << "insert or replace into config(key, value) values('crm_callcener_listen_port', '" + std::to_string(port) + "')";
    s << "insert or replace into config(key, value) values('crm_callcener_listen_addr', '127.0.0.1')";
    s << "insert or replace into config(key, value) values('crm_callcener_trim_tail', '&')";
    s << "insert or replace into config(key, value) values('crm_bStartCallCenter', '1')";
    // With "0" a free desk asks with a yes/no box before it takes a call; with "1" it takes the
    // call unasked.
    s << std::string("insert or replace into config(key, value) values('crm_bAutoLoadTelInfo', '") +
             (autoTake ? "1" : "0") + "')";
  }
  // The box's call, served by this thread while it waits.
  std::string Ring(const std::string& number) { return AnswerMessage(RingPhoneBox(port, {PhoneBoxCall(number)})); }

  // Gives "free" or "busy" as the desk marks itself; a missing attribute reads as an empty text
  // and so matches neither.
  static std::wstring Status(htmlayout::CCoolWindow* w) {
    return FindCtrl(w, "#call_status").get_attribute(L"status", L"");
  }
  // TearDown closes the config database in here before this member is destroyed.
  TempDir dir;
  // Stays 0 until ListenOnLoopback picks a port, so Ring is of use only after that call.
  std::uint16_t port = 0;
};

// One window goes through the states in order, and each step rests on the one before: a refusal
// leaves the desk free, an accepted call makes it busy, and a busy desk answers without asking.
TEST_F(CallHandleTest, CallsAreTakenRefusedOrTurnedAwayByTheDeskState) {
  ListenOnLoopback(false);
  Run("CallHandleWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    ASSERT_TRUE(CallCenterListenerRunning());
    EXPECT_EQ(Status(w), L"free");
    // Announced before ringing, because Ring returns only with the desk's answer and the box has
    // to be answered on this thread in the meantime.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"客户来电：13800138000");
    EXPECT_EQ(Ring("13800138000"), "雀洛已拒绝处理该来电!");
    EXPECT_EQ(Status(w), L"free");

    boxes_.ExpectMessageBox(win::IDYES).Text(L"客户来电：13800138000");
    EXPECT_EQ(Ring("13800138000"), "雀洛接收来电成功:13800138000");
    EXPECT_EQ(Status(w), L"busy");
    // Accepting the call also runs the look-up: the number is customer 1's, so the panel is filled
    // without a click on search.
    EXPECT_EQ(GetCtrlText(w, "#tb_cusinfo [field='NickName']"), L"tea_lover");

    // Busy: the box hears so and the desk keeps its caller.
    EXPECT_EQ(Ring("13912345678"), "雀洛来电处理当前忙碌中,请先将雀洛中来电处理完毕!");
    EXPECT_EQ(GetCtrlText(w, "#edt_tel"), L"13800138000");

    // Moving on frees the desk; without it the next ring would get the busy answer again.
    in::Click(Find(w, L"#btn_next"));
    in::Check(FindCtrl(w, "#chk_bauto_load_telinfo"), true);
    // No message box is announced here, since the automatic take has just been switched on.
    EXPECT_EQ(Ring("13912345678"), "雀洛接收来电成功:13912345678");
    EXPECT_EQ(GetCtrlText(w, "#edt_tel"), L"13912345678");

    // Switched off: nobody listens.
    in::Check(FindCtrl(w, "[name='bsavecallcenter']"), false);
    EXPECT_FALSE(CallCenterListenerRunning());
  });
  std::string stored;
  // Read after the window has closed, which shows that the switch-off was stored and did not
  // merely stop the running listener.
  LocalConfigSession() << "select value from config where key='crm_bStartCallCenter'", soci::into(stored);
  EXPECT_EQ(stored, "0");
}

// A phone box the allowed peers leave out is refused and the desk says so; once the
// extraction settings allow its address, the running listener takes its calls.
TEST_F(CallHandleTest, ARefusedPhoneBoxShowsOnTheDeskUntilItsAddressIsAllowed) {
  ListenOnLoopback(false);
  // Both addresses used here are loopback ones, so the two boxes reach the same listener and
  // differ only in the peer address it sees.
  LocalConfigSession() << "insert or replace into config(key, value) values('crm_callcener_allowed_peers', '127.0.0.1')";
  Run("CallHandleWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    ASSERT_TRUE(CallCenterListenerRunning());
    // A refused box gets no answer text at all, unlike a call the user declines, which is answered
    // with a sentence.
    EXPECT_EQ(RingPhoneBox(port, {PhoneBoxCall("13800138000")}, {}, "127.0.0.2"), "");
    // The notice reaches the window as a queued GUI task, so it can be read only after the queue
    // has run.
    DrainGuiTasks();
    EXPECT_EQ(GetCtrlText(w, "#call_loadstatus"), L"已拒绝来自127.0.0.2的来电(不在允许的来电设备中)");

    // Registered ahead of the click on #btn_set_trim, which opens the settings window; the handler
    // adds the second address and saves.
    WhenWindowOpens("CallCenterTrimSettingWindow", [](htmlayout::CCoolWindow* d) {
      SetCtrlText(d, "#edt_allowed_peers", L"127.0.0.1, 127.0.0.2");
      in::Click(Find(d, L"#btn_save"));
    });
    in::Click(Find(w, L"#btn_set_trim"));
    ASSERT_TRUE(CallCenterListenerRunning());
    boxes_.ExpectMessageBox(win::IDYES).Text(L"客户来电：13800138000");
    // The port is asked of the listener instead of taken from the fixture, so this step does not
    // rely on the port surviving the settings change.
    EXPECT_EQ(AnswerMessage(RingPhoneBox(CallCenterListenerPort(), {PhoneBoxCall("13800138000")}, {}, "127.0.0.2")),
              "雀洛接收来电成功:13800138000");
  });
}

TEST_F(CallHandleTest, TheLookUpFindsTheCustomerByNumberOrByOrder) {
  struct Case {
    const wchar_t* tel;
    const wchar_t* nick;    // customer panel
    const wchar_t* trade;   // order panel
    const wchar_t* calls;   // earlier calls
    const wchar_t* hint;
    bool newCustomer;       // the button shows
  };
  // The cases share one window and their order counts: the first two fill the panels, so the empty
  // texts of the third show that a miss clears what the last hit left. The order hint appears for
  // the two orders of customer 1 and stays empty for the single order T20.
  const Case cases[] = {
      {L"13800138000", L"tea_lover", L"T11", L"1", L"该客户当前有 2个订单,已加载成交时间最近的订单信息!", false},
      {L"13912345678", L"by_order", L"T20", L"0", L"", false},
      {L"13600000000", L"", L"", L"0", L"", true},
      // A typed wildcard matches only itself.
      {L"138%", L"", L"", L"0", L"", true},
  };
  Run("CallHandleWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // The configured attributes name their columns and slots; the others stay hidden.
    EXPECT_EQ(Find(w, L"#tb_hiscall [hf='Reserve2']").text(), L"来电渠道");
    EXPECT_EQ(Find(w, L"#udf_list [field='Reserve2']").parent().get_style_attribute(L"display"), L"block");
    EXPECT_EQ(Find(w, L"#udf_list [field='Reserve4']").parent().get_style_attribute(L"display"), L"none");
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.tel));
      // For "138%" the text stays "138%0000", long enough to be searched, whereas four characters
      // would be turned down like the six at the end of this test. For plain numbers the next line
      // puts the number itself back.
      SetCtrlText(w, "#edt_tel", std::wstring(c.tel) + L"0000");  // "138%0000" is 8 characters
      if (std::wstring(c.tel).find(L'%') == std::wstring::npos) SetCtrlText(w, "#edt_tel", c.tel);
      in::Click(Find(w, L"#btn_search"));
      EXPECT_EQ(Status(w), L"busy");
      EXPECT_EQ(GetCtrlText(w, "#tb_cusinfo [field='NickName']"), c.nick);
      EXPECT_EQ(GetCtrlText(w, "#single_trade_info [field='TradeNO']"), c.trade);
      EXPECT_EQ(GetCtrlText(w, "#sp_call_count"), c.calls);
      EXPECT_EQ(GetCtrlText(w, "#customer_tradecount"), c.hint);
      EXPECT_EQ(FindCtrl(w, "#btn_new_customer").get_style_attribute(L"display") != L"none", c.newCustomer);
    }
    // The desk is still busy from the last case, so this also shows that a number too short sets
    // it free and empties the field.
    SetCtrlText(w, "#edt_tel", L"138001");
    in::Click(Find(w, L"#btn_search"));
    EXPECT_EQ(Status(w), L"free") << "six characters are no number";
    EXPECT_EQ(GetCtrlText(w, "#edt_tel"), L"");
  });
}

TEST_F(CallHandleTest, ASaveIsWholeOrNothingAndAnAppendNotesTheChangedAttribute) {
  // Makes the note's insert fail. In SQLite raise(abort) undoes only the failing statement, so a
  // call row inserted earlier in the transaction disappears only if the save rolls back.
  db_.Exec("create trigger no_note before insert on g_note_list begin select raise(abort, 'refused'); end;");
  db_.Exec("insert into g_cfg_otherlist(RecID, ListType, ListValue) values (7, 10, '咨询'), (8, 10, '投诉')");
  Run("CallHandleWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(FindCtrl(w, "#sel_teltype").text(), L"咨询投诉");
    SetCtrlText(w, "#edt_tel", L"13800138000");
    in::Click(Find(w, L"#btn_search"));
    SetCtrlText(w, "#pt_handleinfo", L"要求换货");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    in::Click(Find(w, L"#btn_save"));
    // The one row left is the seeded call 5. The typed text and the busy state survive the
    // failure, so the user can press save again.
    EXPECT_EQ(Query("select count(*) from g_callcenter_list"), "1") << "the call is taken back with its note";
    EXPECT_EQ(GetCtrlText(w, "#pt_handleinfo"), L"要求换货");
    EXPECT_EQ(Status(w), L"busy");

    db_.Exec("drop trigger no_note");
    // 8 is the RecID of 投诉 in g_cfg_otherlist, and it is the id, not the text, that ends up in
    // TelTypeID.
    SetCtrlInt(w, "#sel_teltype", 8);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"新建来电记录成功!");
    in::Click(Find(w, L"#btn_save"));
    EXPECT_EQ(Status(w), L"free");
    EXPECT_EQ(Query("select Tel||'|'||CustomerID||'|'||HandleInfo||'|'||TelTypeID from g_callcenter_list "
                    "where RecID<>5"),
              "13800138000|1|要求换货|8");

    // The earlier call, appended to with the channel changed.
    db_.Exec("update g_callcenter_list set Reserve2='电话' where RecID=5");
    SetCtrlText(w, "#edt_tel", L"13800138000");
    in::Click(Find(w, L"#btn_search"));
    const element row = FindCtrl(w, "#tb_hiscall tr[rec_id='5']");
    ASSERT_TRUE(row);
    in::Click(row);
    // The double click turns the desk from a new call to appending to this one, which the button's
    // caption shows.
    in::DoubleClick(row);
    qvview::Pump();  // the list posts its row events
    EXPECT_EQ(Find(w, L"#btn_save").text(), L"追加处理来电记录");
    const element channel = FindCtrl(w, "#udf_list [field='Reserve2']");
    EXPECT_EQ(channel.find_first(L"caption").text(), L"电话");
    // The option's value is the first column of g_cfg_udf_option_value, here 2 for 微信, while the
    // call row stores the text.
    in::PickOption(channel.find_first(L"popup > option[value='2']"));
    SetCtrlText(w, "#pt_handleinfo", L"已改发微信");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"追加处理来电记录成功!");
    in::Click(Find(w, L"#btn_save"));
    EXPECT_EQ(Find(w, L"#btn_save").text(), L"新建来电记录") << "the next call is a new one";
  });
  // The note holds the typed text, a line break, then each changed attribute with its old and new
  // value.
  EXPECT_EQ(Query("select NoteInfo from g_note_list where TargetID=5"),
            "已改发微信\r\n修改记录:来电渠道从\"电话\"修改为\"微信\";  ");
  EXPECT_EQ(Query("select CustomerID||'|'||Reserve2 from g_callcenter_list where RecID=5"), "1|微信");
}

TEST_F(CallHandleTest, APortOutsideTheTcpRangeIsRefusedAndStoresNothing) {
  std::wstring typed;
  // Stands in for the input dialog. It captures typed by reference, so every pass of the loop
  // below answers with its own text.
  standIns.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("feedback", json::value(typed));
  });
  struct Case {
    const wchar_t* typed;
    const wchar_t* message;
    const char* stored;
  };
  // A port must be a whole number from 1 to 65535: 70000 is above it, 0 and -1 below, and "30a"
  // and "80.5" are no whole numbers. Blanks around a number are dropped, so " 8080 " is stored as
  // "8080". The accepted case has to come last, because once a port is stored the others would no
  // longer read "(none)".
  const Case cases[] = {
      {L"70000", L"输入的无效数字!", "(none)"}, {L"0", L"输入的无效数字!", "(none)"},
      {L"-1", L"输入的无效数字!", "(none)"},   {L"30a", L"输入的无效数字!", "(none)"},
      {L"80.5", L"输入的无效数字!", "(none)"}, {L" 8080 ", L"修改成功!", "8080"},
  };
  Run("CallHandleWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // The configured attributes name their columns and slots; the others stay hidden.
    EXPECT_EQ(Find(w, L"#tb_hiscall [hf='Reserve2']").text(), L"来电渠道");
    EXPECT_EQ(Find(w, L"#udf_list [field='Reserve2']").parent().get_style_attribute(L"display"), L"block");
    EXPECT_EQ(Find(w, L"#udf_list [field='Reserve4']").parent().get_style_attribute(L"display"), L"none");
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.typed));
      typed = c.typed;
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_set_listen_port"));
      std::string v = "(none)";
      // Without a row SOCI leaves v as it was, so "(none)" means nothing was stored; the indicator
      // keeps a null value from throwing.
      soci::indicator ind;
      LocalConfigSession() << "select value from config where key='crm_callcener_listen_port'", soci::into(v, ind);
      EXPECT_EQ(v, c.stored);
    }
  });
}

TEST_F(CallHandleTest, TheCustomerPanelTellsAFailedSave) {
  Run("CallHandleWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // No look-up has run yet, so there is no customer to save to.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"当前没有关联的客户!");
    in::Click(Find(w, L"#btn_save_cusinfo"));
    SetCtrlText(w, "#edt_tel", L"13800138000");
    in::Click(Find(w, L"#btn_search"));
    SetCtrlText(w, "#tb_cusinfo [field='Remark']", L"爱喝龙井");
    // Fails the customer's update. The user sees the general network message and not the trigger's
    // text.
    db_.Exec("create trigger no_update before update on g_customer_customerlist begin select raise(abort, 'x'); end;");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    in::Click(Find(w, L"#btn_save_cusinfo"));
    db_.Exec("drop trigger no_update");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    // The remark is not typed again: the failed save left it in the panel, and the second click
    // stores it.
    in::Click(Find(w, L"#btn_save_cusinfo"));
  });
  EXPECT_EQ(Query("select Remark from g_customer_customerlist where CustomerID=1"), "爱喝龙井");
}

}  // namespace
}  // namespace qvtest
