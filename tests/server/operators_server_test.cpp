// Operators on the demo data of the developer's server: an operator made in the editor
// logs in with the password typed there, and a password set twice by the administrator
// logs in with either stored form, through the server's own login check.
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
    PickerOnServer::TearDown();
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

}  // namespace
}  // namespace qvtest
