// The allowed-address editor on the developer's server: typed addresses checked and
// stored normalised, so INET_ATON reads what the user meant; a reversed range refused;
// each save writes its change-log row with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "goods/picker_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Fills in LoginIpDetailWindow, saves, and compares the address ranges and change-log rows that
// result. The window gets a pointer to a record id, 0 for a new entry, and Run gives 1 once it has
// saved. Every attempt ends in a message box, which has to be queued on boxes_ before the window
// opens. Added and Logs leave the demo rows out, so both are empty until a save succeeds.
class LoginIpDetailOnServer : public PickerOnServer {
 protected:
  void TearDown() override {
    ExecuteWithValues(s_, "DELETE FROM g_login_ip_whitelist WHERE RecID NOT IN (38300, 38301)");
    ExecuteWithValues(s_, "DELETE FROM g_login_admin_log WHERE RecID <> 38300");
    ExecuteWithValues(s_,
                      "UPDATE g_login_ip_whitelist SET IpMinValue=INET_ATON('192.168.1.0'), "
                      "IpMaxValue=INET_ATON('192.168.1.255'), bBlockUp=0 WHERE RecID=38300");
    PickerOnServer::TearDown();
  }
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
    SetCtrlText(w, sel, L"");
    in::TypeText(Find(w, sel), text);
  }
  // Saves a new single address (range when `start` is given).
  int SaveNew(const std::wstring& end, const std::wstring& start = L"") {
    int id = 0;
    return Run("LoginIpDetailWindow", &id, [&](htmlayout::CCoolWindow* w) {
      // `end` is the only address when `start` is empty, which is why it comes first among the
      // parameters. Two empty texts therefore try a single address left blank.
      if (start.empty()) {
        Type(w, L"#ipt_ipvalue", end);
      } else {
        in::Check(Find(w, L"#rd_iprange"), true);
        Type(w, L"#ipt_maxvalue", end);
        Type(w, L"#ipt_minvalue", start);
      }
      in::Click(Find(w, L"#btn_save"));
    });
  }
  std::vector<std::string> Added() {
    return Column(
        "SELECT CONCAT(INET_NTOA(IpMinValue), '-', INET_NTOA(IpMaxValue), '/', bBlockUp) FROM "
        "g_login_ip_whitelist WHERE RecID NOT IN (38300, 38301) ORDER BY RecID");
  }
  // Each row reads as user, type and text, so "1/1/..." is a row by user 1 with Type 1.
  std::vector<std::string> Logs() {
    return Column(
        "SELECT CONCAT(UserID, '/', `Type`, '/', Content) FROM g_login_admin_log WHERE RecID <> 38300 "
        "ORDER BY RecID");
  }
};

// Refused inputs run first, so the two empty tables after them prove that none was stored or
// logged.
TEST_F(LoginIpDetailOnServer, AddressesCheckedAndStoredNormalised) {
  struct Case {
    std::wstring end, start, message;
  } refused[] = {
      {L"10.0.0", L"", L"请输入正确的IP地址!"},
      {L"1.2.3.4.5", L"", L"请输入正确的IP地址!"},
      {L"1.2.3.256", L"", L"请输入正确的IP地址!"},
      {L"", L"", L"请输入完整的IP地址!"},
      {L"10.0.0.2", L"10.0.1.1", L"起始IP不能大于结束IP!"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(qv::WideToUtf8(c.end + L" " + c.start));
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    EXPECT_NE(SaveNew(c.end, c.start), 1);
  }
  EXPECT_TRUE(Added().empty());
  EXPECT_TRUE(Logs().empty());

  // An empty part is 0; the same start and end are one address, logged without "-".
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功!");
  EXPECT_EQ(SaveNew(L"1..2.3"), 1);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功!");
  // The same pair the right way round is accepted, though the start's last part is the greater.
  // The table lists the lower address first, the log text the higher one.
  EXPECT_EQ(SaveNew(L"10.0.1.1", L"10.0.0.2"), 1);
  EXPECT_EQ(Added(), (std::vector<std::string>{"1.0.2.3-1.0.2.3/0", "10.0.0.2-10.0.1.1/0"}));
  EXPECT_EQ(Logs(), (std::vector<std::string>{"1/1/添加IP白名单：1.0.2.3停用:否",
                                              "1/1/添加IP白名单：10.0.1.1-10.0.0.2停用:否"}));
}

TEST_F(LoginIpDetailOnServer, ModifyingTheDemoRangeLogsTheFlagOnlyWhenItChanged) {
  int id = 38300;
  bool range = false;
  std::wstring end, start;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功!");
  EXPECT_EQ(Run("LoginIpDetailWindow", &id,
                [&](htmlayout::CCoolWindow* w) {
                  range = GetCtrlBool(w, "#rd_iprange");
                  end = GetCtrlText(w, "#ipt_maxvalue");
                  start = GetCtrlText(w, "#ipt_minvalue");
                  Type(w, L"#ipt_maxvalue", L"192.168.1.127");
                  in::Click(Find(w, L"#btn_save"));
                }),
            1);
  EXPECT_TRUE(range);
  EXPECT_EQ(end, L"192.168.1.255");
  EXPECT_EQ(start, L"192.168.1.0");
  // Run is given the address of id, so it is set again before the window is opened a second time.
  id = 38300;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功!");
  EXPECT_EQ(Run("LoginIpDetailWindow", &id,
                [&](htmlayout::CCoolWindow* w) {
                  in::Check(Find(w, L"#ip_disabled"), true);
                  in::Click(Find(w, L"#btn_save"));
                }),
            1);
  // The first save changed only the end address and its text has no flag; the second changed only
  // the flag, and repeats the same range on both sides before it.
  EXPECT_EQ(Logs(), (std::vector<std::string>{
                        "1/1/修改IP白名单：从192.168.1.255-192.168.1.0到192.168.1.127-192.168.1.0",
                        "1/1/修改IP白名单：从192.168.1.127-192.168.1.0到192.168.1.127-192.168.1.0停用:是"}));
  // No record has this id: the window reports it and ends with 2 without any input, so no callback
  // is passed.
  int missing = 38399;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的参数传递!");
  EXPECT_EQ(Run("LoginIpDetailWindow", &missing), 2);
}

}  // namespace
}  // namespace qvtest
