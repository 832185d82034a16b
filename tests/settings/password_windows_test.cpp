// The two password dialogs: the strength rule, passwords stored exactly as typed in
// the salted form the login checks, and the own change checked against the stored
// form (salted hash or the older MD5 value) before the new password is looked at.
#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/password_hash.h"
#include "services/basic_tools/text_tools.h"
#include "settings_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Opens the two password dialogs on a small user table and compares the message, the stored form
// and the log afterwards. User 1 starts with a salted hash and user 2 with an MD5 value, so both
// forms go through the same checks. SetBy changes another user's password as the logged-in
// operator, ChangeOwn that of the logged-in user. Both return 1 only for a saved change, and the
// expected message box has to be announced before either is called.
class PasswordWindowsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    db_.Exec(
        "create table g_sys_userlist(Uid INTEGER PRIMARY KEY, UserName VARCHAR(255), PassWord VARCHAR(255))");
    db_.Exec("insert into g_sys_userlist values (1, 'admin', '" + BasicTools::MakePasswordHash("old-pw1!") +
             "'), (2, 'zhangmin', '" + qv::WideToUtf8(BasicTools::Md5Hex(L"md5-pw1!")) + "')");
    LogIn(1);
  }
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
    // Clears the field before typing, so the dialog gets exactly the given text, blanks included.
    SetCtrlText(w, sel, L"");
    in::TypeText(Find(w, sel), text);
  }
  int SetBy(int uid, const std::wstring& password, const std::wstring& confirm) {
    // The dialog gets the address of the parameter, which stays valid because Run returns only
    // after the dialog has ended.
    return Run("ModifyPasswordWindow", &uid, [&](htmlayout::CCoolWindow* w) {
      Type(w, L"#password", password);
      Type(w, L"#confirm_password", confirm);
      in::Click(Find(w, L"#btn_save"));
    });
  }
  int ChangeOwn(const std::wstring& old, const std::wstring& password, const std::wstring& confirm) {
    return Run("UserModiPasswordWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Type(w, L"#old_password", old);
      Type(w, L"#password", password);
      Type(w, L"#confirm_password", confirm);
      in::Click(Find(w, L"#btn_save"));
    });
  }
  std::string Stored(int uid) {
    return Query("select PassWord from g_sys_userlist where Uid=" + std::to_string(uid));
  }
  // Each entry reads module/event/operator, joined by "|". The last part is the user who was
  // logged in, not the one whose password changed.
  std::string Logs() {
    return Query("select group_concat(Modual||'/'||Events||'/'||Uid, '|') from g_sys_systemlog");
  }
};

TEST_F(PasswordWindowsTest, RuleAndConfirmationRefusals) {
  const std::wstring rule = L"新设置的密码最少6位，必须包含数字、字符、字母！";
  // Apart from the empty and the differing pair, each password breaks one part of the rule: ABC12#
  // has six characters, digits and a sign but no lower case letter, and ab12# lacks only the
  // length.
  struct Case {
    std::wstring password, confirm, message;
  } cases[] = {
      {L"", L"", L"请输入密码!"},   {L"abc12#", L"abc12$", L"两次密码输入不同,请重新输入!"},
      {L"ABC12#", L"ABC12#", rule},  // upper case only
      {L"abcde#", L"abcde#", rule},  // no digit
      {L"abc123", L"abc123", rule},  // no special character
      {L"ab12#", L"ab12#", rule},    // five characters
  };
  const std::string before = Stored(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.password));
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    EXPECT_NE(SetBy(2, c.password, c.confirm), 1);
  }
  // Checked once after all cases, since no refusal may touch the row or write a log entry.
  EXPECT_EQ(Stored(2), before);
  EXPECT_EQ(Logs(), "");
}

TEST_F(PasswordWindowsTest, AdministratorSetsAPasswordWithBlanksAsTypedEachTimeFreshlySalted) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改密码成功!");
  EXPECT_EQ(SetBy(2, L" Ab1#cd ", L" Ab1#cd "), 1);
  const std::string first = Stored(2);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改密码成功!");
  EXPECT_EQ(SetBy(2, L" Ab1#cd ", L" Ab1#cd "), 1);
  const std::string second = Stored(2);
  // The same password was saved twice, so equal values would mean the salt had not changed.
  EXPECT_NE(first, second);
  for (const std::string& stored : {first, second}) {
    EXPECT_TRUE(BasicTools::CheckPasswordHash(" Ab1#cd ", stored)) << stored;
    // Without its blanks the password must fail, which shows that they were hashed and not trimmed
    // away.
    EXPECT_FALSE(BasicTools::CheckPasswordHash("Ab1#cd", stored));
  }
  // User 2 was changed but the entries end in 1, the administrator who did it.
  EXPECT_EQ(Logs(), "用户登录管理/修改用户 zhangmin 密码/1|用户登录管理/修改用户 zhangmin 密码/1");
  EXPECT_EQ(Logs().find("Ab1#cd"), std::string::npos);
}

TEST_F(PasswordWindowsTest, AdministratorDialogWithoutAnOperatorOffersOnlyCancel) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"要修改密码的用户信息加载失败,请重新选择用户");
  // Id 0 matches no user. The message comes while the dialog loads, so its answer is announced
  // before Run.
  int uid = 0;
  bool disabled = false;
  Run("ModifyPasswordWindow", &uid, [&](htmlayout::CCoolWindow* w) {
    // Only the disabled bit is of interest; the button may carry other states as well.
    disabled = (Find(w, L"#btn_save").get_state() & htmlayout::STATE_DISABLED) != 0;
  });
  EXPECT_TRUE(disabled);
}

TEST_F(PasswordWindowsTest, OwnChangeChecksTheOldPasswordFirst) {
  // The rows follow the order of the checks: old password missing, old password wrong, new
  // password missing, new password too weak. MD5-PW1! shows that the older form is case-sensitive
  // too. The last row gets past the old password and fails for want of a lower case letter.
  struct Case {
    int uid;
    std::wstring old, password, message;
  } cases[] = {
      {1, L"", L"new-pw1!", L"请输入旧密码!"},
      // A wrong old password is reported before the empty new one.
      {1, L"wrong-pw1!", L"", L"旧密码输入错误!请重新输入"},
      {2, L"MD5-PW1!", L"new-pw1!", L"旧密码输入错误!请重新输入"},
      {1, L"old-pw1!", L"", L"请输入新密码!"},
      {2, L"md5-pw1!", L"ABCDEF1#", L"新设置的密码最少6位，必须包含数字、字符、字母！"},
  };
  // Both users' values joined, so one comparison covers whichever of them a case logged in.
  const std::string before = Stored(1) + Stored(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.message));
    LogIn(c.uid);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    EXPECT_NE(ChangeOwn(c.old, c.password, c.password), 1);
  }
  EXPECT_EQ(Stored(1) + Stored(2), before);
}

TEST_F(PasswordWindowsTest, OwnChangeFromTheSaltedAndTheOlderForm) {
  // User 1 is checked against the salted form and user 2 against the MD5 value; after the change
  // both must hold a salted hash.
  for (int uid : {1, 2}) {
    SCOPED_TRACE(uid);
    LogIn(uid);
    std::wstring shown;
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改密码成功!");
    EXPECT_EQ(Run("UserModiPasswordWindow", nullptr,
                  [&](htmlayout::CCoolWindow* w) {
                    shown = GetCtrlText(w, "#edt_username");
                    Type(w, L"#old_password", uid == 1 ? L"old-pw1!" : L"md5-pw1!");
                    Type(w, L"#password", L"new-pw2@");
                    Type(w, L"#confirm_password", L"new-pw2@");
                    in::Click(Find(w, L"#btn_save"));
                  }),
              1);
    EXPECT_EQ(shown, uid == 1 ? L"admin" : L"zhangmin");
    EXPECT_TRUE(BasicTools::CheckPasswordHash("new-pw2@", Stored(uid)));
  }
  // An own change is logged under another module than the administrator's, and each entry ends
  // with the id of the user who made it.
  EXPECT_EQ(Logs(), "用户管理/修改用户 admin 密码/1|用户管理/修改用户 zhangmin 密码/2");
}

// The stored form changed between the check and the update (another client, or an
// administrator): the update finds no row and the other change stands.
TEST_F(PasswordWindowsTest, OwnChangeRefusedWhenThePasswordChangedMeanwhile) {
  // Only the dialog's read is rewritten: it sees the MD5 value of md5-pw1! while the row really
  // holds the salted hash of old-pw1!. The old password therefore passes, and an update that asks
  // for the value just read matches no row. The bind name :m_nUID stays, so the statement's
  // parameter still fits.
  RewriteWhen("select PassWord from g_sys_userlist where UID",
              "select '" + qv::WideToUtf8(BasicTools::Md5Hex(L"md5-pw1!")) +
                  "' from g_sys_userlist where Uid=:m_nUID");
  LogIn(1);
  const std::string before = Stored(1);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"密码已在别处修改，请重新输入旧密码");
  EXPECT_NE(ChangeOwn(L"md5-pw1!", L"new-pw2@", L"new-pw2@"), 1);
  // The row must still hold the form that was really stored, not the rewritten one and not the new
  // password.
  EXPECT_EQ(Stored(1), before);
  EXPECT_EQ(Logs(), "");
}

}  // namespace
}  // namespace qvtest
