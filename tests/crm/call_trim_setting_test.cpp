// The caller-number extraction settings: what opens, what is refused, what is stored.
#include <soci/soci.h>

#include <string>

#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "services/crm_utils/crm_openers.h"
#include "support/test_paths.h"
#include "tests/settings/settings_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Every test works on its own SQLite config file, so values saved by one test can't show up in the
// next.
class CallTrimSettingTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // `dir` is a member, so it exists before SetUp and outlives TearDown, where the database in it
    // is closed before the base fixture is torn down.
    OpenLocalConfigDb("sqlite3://db=\"" + (dir / "config.qvx").string() + "\"");
  }
  void TearDown() override {
    CloseLocalConfigDb();
    SettingsTest::TearDown();
  }
  // Reads the table directly, not through the window. A missing row leaves "(none)", which tells
  // "never stored" from "stored empty"; the indicator lets a null column be read without an
  // exception.
  static std::string Stored(const char* key) {
    std::string v = "(none)";
    soci::indicator ind;
    const std::string k = key;
    LocalConfigSession() << "select value from config where key=:k", soci::use(k), soci::into(v, ind);
    return v;
  }
  TempDir dir;
};

TEST_F(CallTrimSettingTest, OpensWithTheDefaultPrefixAndStoresTextsAsTyped) {
  const int result = Run("CallCenterTrimSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(GetCtrlText(w, "#edt_trim_pre"), L"callerid=");
    EXPECT_EQ(GetCtrlText(w, "#edt_trim_tail"), L"");
    EXPECT_EQ(GetCtrlText(w, "#edt_actiontype"), L"");
    SetCtrlText(w, "#edt_trim_pre", L"");
    // The empty prefix is refused and the window stays open, so the same run can go on to a valid
    // save.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"提取前缀输入为空!");
    in::Click(Find(w, L"#btn_save"));
    // Blanks and capitals kept: the listener compares the lowered request with them.
    SetCtrlText(w, "#edt_trim_pre", L" CallerID= ");
    SetCtrlText(w, "#edt_trim_tail", L"&");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Stored("crm_callcener_trim_pre"), " CallerID= ");
  EXPECT_EQ(Stored("crm_callcener_trim_tail"), "&");
  // The field nobody touched is written too: an absent row would read "(none)" here, not "".
  EXPECT_EQ(Stored("crm_callcener_trim_actiontype"), "");

  // A second window over the same store must show the saved texts, blanks and capitals included,
  // in place of the default.
  Run("CallCenterTrimSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(GetCtrlText(w, "#edt_trim_pre"), L" CallerID= ");
    EXPECT_EQ(GetCtrlText(w, "#edt_trim_tail"), L"&");
  });
}

// The phone box's addresses: each must be an IP address; a wrong one is refused with
// nothing stored, and what is stored is what the listener reads.
TEST_F(CallTrimSettingTest, AllowedPhoneBoxesAreAddressesAndReachTheListenerSettings) {
  struct Case {
    const wchar_t* typed;
    const wchar_t* refusal;  // null: stored
    std::string stored;
    std::vector<std::string> peers;
  } cases[] = {
      {L"", nullptr, "", {}},
      {L" 192.168.1.9, 192.168.1.10;fe80::1 ", nullptr, "192.168.1.9 192.168.1.10 fe80::1",
       {"192.168.1.9", "192.168.1.10", "fe80::1"}},
      {L"192.168.1.9, 电话盒", L"来电设备的IP地址有误:电话盒", "(kept)", {}},
      {L"192.168.1.300", L"来电设备的IP地址有误:192.168.1.300", "(kept)", {}},
      {L"192.168.1.9 ' or 1=1", L"来电设备的IP地址有误:'", "(kept)", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.typed));
    // Delete and insert give each case the same old value, whatever the case before it stored.
    LocalConfigSession() << "delete from config where key='crm_callcener_allowed_peers'";
    LocalConfigSession() << "insert into config(key, value) values('crm_callcener_allowed_peers', '10.0.0.1')";
    const int result = Run("CallCenterTrimSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      ASSERT_TRUE(w);
      EXPECT_EQ(GetCtrlText(w, "#edt_allowed_peers"), L"10.0.0.1");
      SetCtrlText(w, "#edt_allowed_peers", c.typed);
      if (c.refusal) boxes_.ExpectMessageBox(win::IDOK).Text(c.refusal);
      in::Click(Find(w, L"#btn_save"));
    });
    EXPECT_EQ(result == 1, c.refusal == nullptr);
    EXPECT_EQ(Stored("crm_callcener_allowed_peers"), c.refusal ? "10.0.0.1" : c.stored);
    if (c.refusal) continue;
    std::string address;
    std::vector<std::string> peers;
    // Read back through the service: the stored text, parted by single blanks, must split into the
    // same list.
    CrmUtils::GetCallCenterListenSettings(address, peers);
    EXPECT_EQ(peers, c.peers);
  }
}

TEST_F(CallTrimSettingTest, AFailingLocalStoreIsToldAndTheDialogStays) {
  // With the store closed, reading at opening and writing at save both fail, each with its own
  // box. The first box is expected before Run because it appears while the window opens.
  CloseLocalConfigDb();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"获取当前配置失败!");
  const int result = Run("CallCenterTrimSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    SetCtrlText(w, "#edt_trim_pre", L"callerid=");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存当前配置失败!");
    in::Click(Find(w, L"#btn_save"));
    EXPECT_EQ(FirstOpenWindow(), w);
  });
  EXPECT_NE(result, 1);
  // Opened again so that TearDown finds an open store to close, as after the other tests.
  OpenLocalConfigDb("sqlite3://db=\"" + (dir / "config.qvx").string() + "\"");
}

}  // namespace
}  // namespace qvtest
