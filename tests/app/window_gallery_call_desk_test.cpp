// The call desk on the gallery's screen: 呼叫处理 from the 客  户 menu as a tab, the
// listener switched on, a call from the test box for a demo customer, and the
// extraction settings from the desk's button.
#include "crm/call_center_listener/call_center_listener.h"
#include "db/localconfig/local_config.h"
#include "support/phone_box.h"
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// Adds nothing to its base; the separate suite name lets the call desk be selected and run apart
// from the other gallery tests.
class WindowGalleryCallDesk : public WindowGallery {};

TEST_F(WindowGalleryCallDesk, ACallFillsTheDeskAndTheSettingsFit) {
  // The port is chosen at run time and used twice: stored as the listener's setting here and
  // dialled by the test box below. The two must match for the call to arrive.
  const std::uint16_t port = qvtest::FreeLoopbackPort();
  auto& config = LocalConfigSession();
  config << "insert or replace into config(key, value) values('crm_callcener_listen_port', '" + std::to_string(port) +
                "')";
  config << "insert or replace into config(key, value) values('crm_callcener_listen_addr', '127.0.0.1')";
  // This value comes back at the end, where the settings window must show the same "&".
  config << "insert or replace into config(key, value) values('crm_callcener_trim_tail', '&')";
  config << "insert or replace into config(key, value) values('crm_bAutoLoadTelInfo', '1')";
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* tab = OpenTabWithData(main, L"#li_crm #li_m_callhandle", "CallHandleWindow");
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "CallHandleWindow-free.png").wstring()));
  for (const std::string& b : ViewRules(h, "CallHandleWindow-free")) ADD_FAILURE() << b;

  htmlayout::input::Click(tab->root().find_first(L"[name='bsavecallcenter']"));
  qvview::Pump();
  // The call is only placed once the listener runs; without it the box would have nobody to
  // answer.
  ASSERT_TRUE(CallCenterListenerRunning());
  const std::string reply = qvtest::RingPhoneBox(port, {qvtest::PhoneBoxCall("13955500001")});
  EXPECT_EQ(qvtest::AnswerMessage(reply), "雀洛接收来电成功:13955500001");
  WaitForData(h, tab->root());
  EXPECT_EQ(GetCtrlText(tab, "#tb_cusinfo [field='NickName']"), L"call_qian");
  EXPECT_TRUE(tab->root().find_first(L"#tb_hiscall tr[rec_id='34401']"));
  {
    // the handling history keeps its 32 % of the call panel; the calls take the rest
    const auto width = [&](const wchar_t* id) {
      // The leading "0" keeps std::stod from throwing on an empty answer: "" becomes 0, while
      // "412.5" becomes "0412.5" and still reads as 412.5.
      return std::stod("0" + InView(h, tab->root().find_first(id), "e.getBoundingClientRect().width"));
    };
    const double panel = width(L"#call_panel"), calls = width(L"#tb_hiscall"), history = width(L"#tb_handle_history");
    // Rules out a panel that is missing or collapsed, and with it a division by zero in the next
    // check.
    ASSERT_GT(panel, 400);
    // For a panel 1000 pixels wide the history may measure from 300 to 340.
    EXPECT_NEAR(history / panel, 0.32, 0.02) << history << " of " << panel;
    // The 3 stands for space taken by neither part. For a panel of 1000 pixels the two widths
    // together may come to between 993 and 1001.
    EXPECT_NEAR(calls + history + 3, panel, 4) << calls << " + " << history << " of " << panel;
  }
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "CallHandleWindow-call.png").wstring()));
  for (const std::string& b : ViewRules(h, "CallHandleWindow-call")) ADD_FAILURE() << b;

  bool seen = false;
  std::vector<std::string> broken;
  // Registered before the click on #btn_set_trim. The findings are collected in broken and
  // reported after the window has gone, and seen proves that the handler ran at all.
  qvtest::WhenWindowOpens("CallCenterTrimSettingWindow", [&](htmlayout::CCoolWindow* w) {
    seen = true;
    EXPECT_EQ(GetCtrlText(w, "#edt_trim_tail"), L"&");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "CallCenterTrimSettingWindow.png").wstring()));
    broken = ViewRules(w->hwnd(), "CallCenterTrimSettingWindow");
    // The close is posted, not carried out on the spot, so the handler returns before the window
    // goes away.
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  htmlayout::input::Click(tab->root().find_first(L"#btn_set_trim"));
  qvview::Pump();
  EXPECT_TRUE(seen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  // The listener is stopped before the windows are closed, so no call can come in for a desk that
  // is being torn down.
  StopCallCenterListener();
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
