// The phone verification of a held-back login: the offered phones shown masked with
// their positions as values, the code sent to the chosen position, the resend lock on
// the UI timers (none after a failed send), and codes checked only by the server.
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "platform/win/clock.h"
#include "settings/login_phone_vertify/login_phone_vertify_window.h"
#include "settings_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

class LoginPhoneVertifyTest : public SettingsTest {
 protected:
  // The CHECK on sms_code makes the insert fail for any code but 246810, which stands for the
  // server's refusal. The timers are set up after the base and released after it in TearDown.
  void SetUp() override {
    SettingsTest::SetUp();
    InitThreadTimers();
    // Stand-ins for the server's answers: a send records its position, a confirm
    // fails unless the code is the one the server holds.
    db_.Exec("create table sms_sent(Position INT)");
    db_.Exec("create table sms_code(Code VARCHAR(16) CHECK (Code = '246810'))");
  }
  void TearDown() override {
    SettingsTest::TearDown();
    ReleaseThreadTimers();
  }
  void ServeSends() { RewriteWhen("sys_sms_auth_send", "insert into sms_sent(Position) values(?)"); }
  void ServeConfirms() { RewriteWhen("sys_sms_auth_confirm", "insert into sms_code(Code) values(?)"); }
  // Counts sends and confirms together, since both commands start with the same prefix.
  size_t SmsRequests() const {
    size_t n = 0;
    for (const DtiRequest& q : Requests())
      if (q.sql.rfind("sys_sms_auth", 0) == 0) ++n;
    return n;
  }
  static bool SendEnabled(htmlayout::CCoolWindow* w) {
    return !(Find(w, L"#btn_send_vertify").get_state() & htmlayout::STATE_DISABLED);
  }
  // Run takes a plain pointer, hence the cast; the text behind it is a literal and must not be
  // written to.
  int Verify(const wchar_t* phones, std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("LoginPhoneVerfityWindow", const_cast<wchar_t*>(phones), std::move(act));
  }
};

TEST_F(LoginPhoneVertifyTest, PhonesAreMaskedAndTheCodeGoesToTheChosenPosition) {
  ServeSends();
  std::vector<std::wstring> shown;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"验证码已发送").Owner(nullptr);
  // Covers a full number, one that arrives masked after a blank, and one too short to mask. The
  // blank must not show in the option, and the values count from 1.
  Verify(L"13800000002, 139****0002,12345", [&](htmlayout::CCoolWindow* w) {
    for (const auto& o : Find(w, L"#vertify_phone > popup").select_all(L"option"))
      shown.push_back(o.get_attribute(L"value", L"") + L":" + o.text());
    EXPECT_EQ(GetCtrlInt(w, "#vertify_phone"), 1);
    in::ChooseOption(Find(w, L"#vertify_phone"), json::value(L"2"));
    in::Click(Find(w, L"#btn_send_vertify"));
    qvview::Pump();
  });
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"1:138****0002", L"2:139****0002", L"3:12345"}));
  // The server gets the position 2, never the phone number shown beside it.
  EXPECT_EQ(Query("select group_concat(Position) from sms_sent"), "2");
}

TEST_F(LoginPhoneVertifyTest, ResendLockedForFifteenSecondsAfterASuccessfulSendOnly) {
  win::FakeClock clock;
  win::ScopedClock useIt(&clock);
  std::vector<bool> enabled;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"短信发送失败").Owner(nullptr);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"验证码已发送").Owner(nullptr);
  Verify(L"13800000002", [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_send_vertify"));  // the server refuses it: no stand-in yet
    qvview::Pump();
    enabled.push_back(SendEnabled(w));
    ServeSends();
    in::Click(Find(w, L"#btn_send_vertify"));
    qvview::Pump();
    enabled.push_back(SendEnabled(w));
    // One millisecond before the end the button must still be locked, and the last millisecond
    // frees it. With the failed send first, the states read true, false, false, true.
    clock.Advance(settings::kResendLockMs - 1);
    win::PumpUntilIdle();
    enabled.push_back(SendEnabled(w));
    clock.Advance(1);
    win::PumpUntilIdle();
    enabled.push_back(SendEnabled(w));
  });
  EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(Query("select count(*) from sms_sent"), "1");
}

TEST_F(LoginPhoneVertifyTest, ClosingBeforeTheLockEndsLeavesTheTimerNothingToDo) {
  win::FakeClock clock;
  win::ScopedClock useIt(&clock);
  ServeSends();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"验证码已发送");
  EXPECT_EQ(Verify(L"13800000002", [&](htmlayout::CCoolWindow* w) {
              in::Click(Find(w, L"#btn_send_vertify"));
              qvview::Pump();
              in::Click(Find(w, L"#btn_cancel"));
            }),
            2);
  clock.Advance(settings::kResendLockMs);
  win::PumpUntilIdle();  // the one-shot timer finds no window and must not crash
}

TEST_F(LoginPhoneVertifyTest, OnlyTheServersCodeConfirms) {
  ServeConfirms();
  // Starts at a value that cannot be the right answer, so the later check for 0 fails if the
  // callback never got that far.
  size_t afterEmpty = 99;
  bool stillOpen = false;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入验证码").Owner(nullptr);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"验证码错误").Owner(nullptr);
  const int result = Verify(L"13800000002", [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
    afterEmpty = SmsRequests();
    in::TypeText(Find(w, L"#edt_vertify_pwd"), L"135791");
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
    stillOpen = FirstOpenWindow() == w;
    // The refused code is still in the field; without clearing it the new digits would be added to
    // 135791.
    SetCtrlText(w, "#edt_vertify_pwd", L"");
    in::TypeText(Find(w, L"#edt_vertify_pwd"), L"246810");
    ASSERT_TRUE(in::Key(*w->root().document(), htmlayout::VK_RETURN));  // Enter presses 确定
    qvview::Pump();
  });
  EXPECT_EQ(afterEmpty, 0u);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(result, 1);
  // One request for the wrong code and one for the right one; the empty field is turned away
  // without asking the server.
  EXPECT_EQ(SmsRequests(), 2u);
  EXPECT_EQ(Query("select Code from sms_code"), "246810");
}

// Only what lies between the first three and last four characters is starred, one star per
// character: 11 digits give 4 stars, 8 give 1, and 7 leave nothing to hide. Masking a masked
// number again changes nothing.
TEST(MaskedPhone, FirstThreeAndLastFourStay) {
  EXPECT_EQ(settings::MaskedPhone(L"13800000002"), L"138****0002");
  EXPECT_EQ(settings::MaskedPhone(L"138****0002"), L"138****0002");
  EXPECT_EQ(settings::MaskedPhone(L"1234567"), L"1234567");
  EXPECT_EQ(settings::MaskedPhone(L"12345678"), L"123*5678");
}

}  // namespace
}  // namespace qvtest
