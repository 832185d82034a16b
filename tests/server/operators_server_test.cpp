// Operators on the demo data of the developer's server: an operator made in the editor
// logs in with the password typed there, a password set twice by the administrator
// logs in with either stored form, through the server's own login check, and an
// existing operator's changes with a dynamic-code key the server makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "goods/picker_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

class OperatorsOnServer : public PickerOnServer {
 protected:
  void TearDown() override {
    ExecuteWithValues(s_, "DELETE FROM g_sys_userlist WHERE UserName='sunli'");
    ExecuteWithValues(s_,
                      "UPDATE g_sys_userlist SET GroupID='38300', bBlockUp=1, LoginFailCnt=5, bDCAuth=0, "
                      "DyncCode='' WHERE Uid=38302");
    PickerOnServer::TearDown();
  }
  // Opens the menu button's popup and clicks its item, as a user would.
  static void Pick(htmlayout::CCoolWindow* w, const wchar_t* button, const wchar_t* item) {
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, button)));
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, item))) << qv::WideToUtf8(item);
  }
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
    SetCtrlText(w, sel, L"");
    in::TypeText(Find(w, sel), text);
  }
  // Whether the server lets the user in with the password.
  bool LogsIn(const std::string& user, const std::string& password) {
    soci::session s;
    try {
      soci::dti::OpenSession(s, peer_->Parameters("account=demo pass='" + password + "'", user));
    } catch (const std::exception&) {
      return false;
    }
    s.close();
    return true;
  }
};

TEST_F(OperatorsOnServer, NewOperatorFromTheEditorLogsIn) {
  std::wstring groups;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"新建用户成功!");
  int uid = -1;
  EXPECT_EQ(Run("UserDetailWindow", &uid,
                [&](htmlayout::CCoolWindow* w) {
                  groups = Find(w, L"#rightgroup_detail").text();
                  Type(w, L"[field=UserName]", L"sunli");
                  Type(w, L"[field=UserNO]", L"YW38390");
                  Type(w, L"#password", L"sun-li7!");
                  EXPECT_TRUE(in::Check(Find(w, L"#td_38300"), true));
                  in::Click(Find(w, L"#btn_save"));
                }),
            1);
  EXPECT_NE(groups.find(L"销售"), std::wstring::npos);
  EXPECT_EQ(Column("SELECT CONCAT(GroupID, '|', UserNO) FROM g_sys_userlist WHERE UserName='sunli'"),
            (std::vector<std::string>{"38300|YW38390"}));
  EXPECT_TRUE(LogsIn("sunli", "sun-li7!"));
  EXPECT_FALSE(LogsIn("sunli", "sun-li7"));

  // Set twice by the administrator: two stored forms, each one logs in.
  const std::vector<std::string> ids = Column("SELECT Uid FROM g_sys_userlist WHERE UserName='sunli'");
  ASSERT_EQ(ids.size(), 1u);
  std::vector<std::string> forms;
  for (int i = 0; i < 2; ++i) {
    int id = std::stoi(ids[0]);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改密码成功!");
    EXPECT_EQ(Run("ModifyPasswordWindow", &id,
                  [&](htmlayout::CCoolWindow* w) {
                    Type(w, L"#password", L"new-pw3#");
                    Type(w, L"#confirm_password", L"new-pw3#");
                    in::Click(Find(w, L"#btn_save"));
                  }),
              1);
    forms.push_back(Column("SELECT PassWord FROM g_sys_userlist WHERE UserName='sunli'").at(0));
    EXPECT_TRUE(LogsIn("sunli", "new-pw3#"));
  }
  EXPECT_NE(forms[0], forms[1]);
}

// A blocked operator unblocked (failed logins cleared at once), given a second group
// and a dynamic-code key that the server makes, then saved; saved again without the
// dynamic code, the key is gone.
TEST_F(OperatorsOnServer, AnExistingOperatorIsChangedWithAKeyFromTheServer) {
  const std::string lastLog = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_sys_systemlog").at(0);
  std::string failuresAtOnce;
  std::wstring src;
  int uid = 38302;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改用户信息成功!");
  EXPECT_EQ(Run("UserDetailWindow", &uid,
                [&](htmlayout::CCoolWindow* w) {
                  EXPECT_TRUE(in::Check(Find(w, L"#bblockup"), false));
                  failuresAtOnce = Column("SELECT LoginFailCnt FROM g_sys_userlist WHERE Uid=38302").at(0);
                  EXPECT_TRUE(in::Check(Find(w, L"#td_38301"), true));
                  EXPECT_TRUE(in::Check(Find(w, L"#bdcauth"), true));
                  Pick(w, L"#btn_mnu_key", L"#mnu_key_get");
                  src = GetCtrlAttr(w, "#dyncodecode", L"src").value_or(L"");
                  in::Click(Find(w, L"#btn_save"));
                }),
            1);
  EXPECT_EQ(failuresAtOnce, "0");
  const std::vector<std::string> row = Column(
      "SELECT CONCAT(GroupID, '|', bBlockUp, '|', bDCAuth, '|', DyncCode) FROM g_sys_userlist WHERE "
      "Uid=38302");
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0].substr(0, 12), "38300,38301|") << row[0];
  EXPECT_EQ(row[0].substr(12, 4), "0|1|") << row[0];
  const std::string key = row[0].substr(16);
  EXPECT_EQ(key.size(), 32u);
  EXPECT_EQ(key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"), std::string::npos) << key;
  EXPECT_NE(src.find(L"?secret=" + qv::Utf8ToWide(key) + L"&"), std::wstring::npos) << qv::WideToUtf8(src);
  EXPECT_EQ(Column("SELECT Events FROM g_sys_systemlog WHERE Modual='用户管理' AND RecID>" + lastLog),
            (std::vector<std::string>{"修改用户:liuting"}));

  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改用户信息成功!");
  EXPECT_EQ(Run("UserDetailWindow", &uid,
                [&](htmlayout::CCoolWindow* w) {
                  EXPECT_TRUE(GetCtrlBool(w, "#bdcauth"));
                  EXPECT_TRUE(in::Check(Find(w, L"#bdcauth"), false));
                  in::Click(Find(w, L"#btn_save"));
                }),
            1);
  EXPECT_EQ(Column("SELECT CONCAT(bDCAuth, '|', DyncCode) FROM g_sys_userlist WHERE Uid=38302"),
            (std::vector<std::string>{"0|"}));
}

}  // namespace
}  // namespace qvtest
