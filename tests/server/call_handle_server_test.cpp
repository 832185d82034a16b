// The call desk end to end on the private MariaDB with the demo data: the listener on a
// free loopback port, the test as the phone box ringing with a demo number, then a call
// recorded with a demo call type and an earlier one appended to.
#include <gtest/gtest.h>
#include <soci/soci.h>


#include <string>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "crm/call_center_listener/call_center_listener.h"
#include "db/localconfig/local_config.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "support/phone_box.h"

namespace in = htmlayout::input;
using htmlayout::CCoolWindow;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Plays an incoming call through the call desk: a simulated phone box rings the listener on a
// local port, the window fills its panels from the demo data, and saving first creates a call
// record and then appends to an older one. The listener's settings are written to the local
// configuration before the window opens, because the listener is expected to run once it is open.
// The case adds and changes rows in shared tables, and TearDown undoes that by keeping just the
// demo's own ids.
class CallHandleOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    SetUiThreadId(win::GetCurrentThreadId());
    port_ = FreeLoopbackPort();
    auto& s = LocalConfigSession();
    // "insert or replace" overwrites a value left under the same key, so each case listens on its
    // own free port.
    s << "insert or replace into config(key, value) values('crm_callcener_listen_port', '" + std::to_string(port_) + "')";
    s << "insert or replace into config(key, value) values('crm_callcener_listen_addr', '127.0.0.1')";
    s << "insert or replace into config(key, value) values('crm_callcener_trim_tail', '&')";
    s << "insert or replace into config(key, value) values('crm_bStartCallCenter', '1')";
    s << "insert or replace into config(key, value) values('crm_bAutoLoadTelInfo', '1')";
  }
  void TearDown() override {
    // The listener stops first, so that it can't queue more work while the waiting tasks are
    // drained; both happen before the session closes.
    StopCallCenterListener();
    DrainGuiTasks();
    // The area shares one database: leave it as the demo data has it.
    ExecuteWithValues(s_, "DELETE FROM g_note_list WHERE NoteType=5 AND TargetID IN (SELECT RecID FROM "
                          "g_callcenter_list WHERE Tel='13955500001' AND RecID NOT IN (34400, 34401))");
    // The demo's note has the same number, 34400, as the call it belongs to, and is the one note
    // kept.
    ExecuteWithValues(s_, "DELETE FROM g_note_list WHERE NoteType=5 AND TargetID=34400 AND RecID<>34400");
    // Must follow the first delete, which finds the notes of new calls through these rows.
    ExecuteWithValues(s_, "DELETE FROM g_callcenter_list WHERE Tel='13955500001' AND RecID NOT IN (34400, 34401)");
    // Puts back the text that appending to the demo call overwrites.
    ExecuteWithValues(s_, "UPDATE g_callcenter_list SET HandleInfo='问物流进度,已告知单号', Reserve2='一般' WHERE RecID=34400");
    PickerOnServer::TearDown();
  }
  std::string Ring(const std::string& number) { return RingPhoneBox(port_, {PhoneBoxCall(number)}); }

  // at(0) throws when there is no row, so a missing record fails the case instead of passing as
  // empty text.
  std::string One(const std::string& sql) { return Column(sql).at(0); }

  std::uint16_t port_ = 0;
};

TEST_F(CallHandleOnServer, ARingFillsThePanelsAndACallIsRecordedThenAppendedTo) {
  Run("CallHandleWindow", nullptr, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    ASSERT_TRUE(CallCenterListenerRunning());
    const std::string reply = Ring("13955500001");
    // The reply is compared as UTF-8 bytes, hence the conversion.
    EXPECT_NE(reply.find(qv::WideToUtf8(L"雀洛接收来电成功:13955500001")), std::string::npos) << reply;
    EXPECT_EQ(GetCtrlText(w, "#tb_cusinfo [field='NickName']"), L"call_qian");
    EXPECT_EQ(GetCtrlText(w, "#single_trade_info [field='TradeNO']"), L"CC2026030001");
    EXPECT_EQ(GetCtrlText(w, "#customer_tradecount"), L"该客户当前有 3个订单,已加载成交时间最近的订单信息!");
    EXPECT_EQ(GetCtrlText(w, "#sp_call_count"), L"2");
    EXPECT_EQ(GetCtrlText(w, "#sp_histrade_count"), L"3");
    EXPECT_EQ(GetCtrlText(w, "#sp_repair_count"), L"2");
    EXPECT_EQ(GetCtrlText(w, "#sp_case_count"), L"2");
    EXPECT_EQ(GetCtrlText(w, "#sp_sellback_count"), L"1");

    // The call types are the demo's rows; the one chosen is the call's.
    const std::wstring types = FindCtrl(w, "#sel_teltype").text();
    EXPECT_NE(types.find(L"售后"), std::wstring::npos) << qv::WideToUtf8(types);
    EXPECT_NE(types.find(L"催单"), std::wstring::npos) << qv::WideToUtf8(types);
    // Chooses the type by its id, which must come back as TelTypeID in the stored call.
    SetCtrlInt(w, "#sel_teltype", 34401);
    SetCtrlText(w, "#pt_handleinfo", L"服务端新来电");
    // No earlier call is loaded yet, so this save creates a record.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"新建来电记录成功!");
    in::Click(Find(w, L"#btn_save"));

    SetCtrlText(w, "#edt_tel", L"13955500001");
    in::Click(Find(w, L"#btn_search"));
    const element row = Find(w, L"#tb_hiscall tr[rec_id='34400']");
    ASSERT_TRUE(row);
    in::Click(row);
    // The double click loads call 34400 into the panels, and from then on a save appends to it
    // instead of creating another.
    in::DoubleClick(row);
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#call_loadstatus"), L"已加载来电进度,编号:34400");
    SetCtrlText(w, "#pt_handleinfo", L"服务端追加");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"追加处理来电记录成功!");
    in::Click(Find(w, L"#btn_save"));
  });
  // Customer 34400 and trade 34412 were never typed in; they come from the ring. Operator 1 is the
  // admin of the fixture.
  EXPECT_EQ(One("SELECT CONCAT(CustomerID, '|', TradeID, '|', HandleInfo, '|', OperatorID, '|', TelTypeID) FROM "
                "g_callcenter_list WHERE Tel='13955500001' AND RecID NOT IN (34400, 34401)"),
            "34400|34412|服务端新来电|1|34401");
  // The demo's note plus the one appended.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_note_list WHERE NoteType=5 AND TargetID=34400"), "2");
  // The call itself holds the latest text.
  EXPECT_EQ(One("SELECT HandleInfo FROM g_callcenter_list WHERE RecID=34400"), "服务端追加");
}

}  // namespace
}  // namespace qvtest
