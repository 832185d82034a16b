// The operator editor and its list: what a save refuses and what it stores (the new
// operator's password as the salted hash the login checks), group names kept as text,
// the dynamic-code key's URI and the immediate reset of failed logins.
#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/password_hash.h"
#include "settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Opens the operator editor and list against four seeded operators. Operator 1 is the one
// administrator (GroupID 0), 2 is an ordinary salesman, 3 has a number that looks like a name, and
// 4 is blocked with four failed logins. Each test leans on these roles, so changing a seed row can
// alter what a refusal or a role test proves.
class UserDetailTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    db_.Exec(R"(
      create table g_sys_rightgroup(GroupID INT, GroupName VARCHAR(255));
      insert into g_sys_rightgroup values (1, '客服'), (2, '仓库'), (3, '<b>x</b>&');
      create table g_sys_userlist(Uid INTEGER PRIMARY KEY AUTOINCREMENT, UserName VARCHAR(255) DEFAULT '',
        PlatformName VARCHAR(255) DEFAULT '', UserNO VARCHAR(255) DEFAULT '', PassWord VARCHAR(255) DEFAULT '',
        GroupID VARCHAR(255) DEFAULT '', bBlockUp TINYINT DEFAULT 0, WangID VARCHAR(255) DEFAULT '',
        bBindPlugin TINYINT DEFAULT 0, bChecker TINYINT DEFAULT 0, bSalesman TINYINT DEFAULT 0,
        bPackager TINYINT DEFAULT 0, bPicker TINYINT DEFAULT 0, bPrinter TINYINT DEFAULT 0,
        bScaner TINYINT DEFAULT 0, bSender TINYINT DEFAULT 0, bCharger TINYINT DEFAULT 0,
        bWatcher TINYINT DEFAULT 0, UserRemark VARCHAR(255) DEFAULT '', Phone VARCHAR(255) DEFAULT '',
        bDCAuth TINYINT DEFAULT 0, bDispayTel TINYINT DEFAULT 0, DyncCode VARCHAR(255) DEFAULT '',
        LoginFailCnt INT DEFAULT 0);
      insert into g_sys_userlist(Uid, UserName, UserNO, PassWord, GroupID, bSalesman, LoginFailCnt) values
        (1, 'admin', '0001', 'kept', '0', 0, 0),
        (2, 'zhangmin', '0002', 'kept', '1', 1, 0),
        (3, 'liqiang', 'zhangmin2', 'kept', '2', 0, 0),
        (4, 'wangfang', '0004', 'kept', '1', 0, 4);
      update g_sys_userlist set bBlockUp=1 where Uid=4;
    )");
    // Saves are logged under the operator who is logged in, which is why the expected log lines
    // end in /1.
    LogIn(1);
  }

  // Empties the field first, so the typed text replaces a loaded value instead of being added to
  // it.
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
    SetCtrlText(w, sel, L"");
    in::TypeText(Find(w, sel), text);
  }
  // Opens the menu button's popup and clicks its item, as a user would.
  static void Pick(htmlayout::CCoolWindow* w, const wchar_t* button, const wchar_t* item) {
    // Messages are pumped before the click so that earlier changes take effect, and again after it
    // so that the popup is up before its item is looked for.
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, button)));
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, item))) << qv::WideToUtf8(item);
  }
  // The window takes a pointer to the operator's Uid, with -1 for a new one. The result tells the
  // outcome: 1 after a save, 2 when saving found nothing changed.
  int Edit(int uid, std::function<void(htmlayout::CCoolWindow*)> act) {
    int id = uid;
    return Run("UserDetailWindow", &id, act);
  }
  // A new operator's required fields, group 客服 chosen.
  static void FillNew(htmlayout::CCoolWindow* w, const std::wstring& name, const std::wstring& number) {
    Type(w, L"[field=UserName]", name);
    Type(w, L"[field=UserNO]", number);
    // Six characters with lower-case letters, digits and a sign, just enough to pass the password
    // rule. The refusal cases start from this valid form and spoil one thing.
    Type(w, L"#password", L"abc12#");
    in::Check(Find(w, L"#td_1"), true);
  }
  // One string for the whole table, in Uid order, for before and after comparisons. PassWord, the
  // position flags and the remark are left out, so a test that cares about those has to query them
  // itself.
  std::string Users() {
    return Query(
        "select group_concat(Uid||':'||UserName||':'||UserNO||':'||GroupID||':'||Phone||':'||bBlockUp||':'||"
        "LoginFailCnt||':'||DyncCode, '|') from (select * from g_sys_userlist order by Uid)");
  }
  // Gives module/event/Uid for each log row; with no rows the result is an empty string, which the
  // refusal tests compare against.
  std::string Logs() {
    return Query("select group_concat(Modual||'/'||Events||'/'||Uid, '|') from g_sys_systemlog");
  }
};

TEST_F(UserDetailTest, UnchangedOperatorClosesWithTwoAndWritesNothing) {
  // Taken before the window opens, so that saving without an edit can be shown to leave these
  // columns as they were.
  const std::string before = Users();
  std::wstring name, groups;
  bool other = false, salesman = false;
  EXPECT_EQ(Edit(2,
                 [&](htmlayout::CCoolWindow* w) {
                   name = GetCtrlText(w, "[field=UserName]");
                   // An operator whose group is not 0 opens with the "other" role chosen, and the
                   // group boxes follow the stored list: "1" ticks td_1 and leaves td_2 alone.
                   other = GetCtrlBool(w, "#other");
                   salesman = GetCtrlBool(w, "[field=bSalesman]");
                   groups = GetCtrlText(w, "[field=GroupID]");
                   EXPECT_TRUE(GetCtrlBool(w, "#td_1"));
                   EXPECT_FALSE(GetCtrlBool(w, "#td_2"));
                   in::Click(Find(w, L"#btn_save"));
                 }),
            2);
  EXPECT_EQ(name, L"zhangmin");
  EXPECT_TRUE(other);
  EXPECT_TRUE(salesman);
  EXPECT_EQ(groups, L"1");
  EXPECT_EQ(Users(), before);
  EXPECT_EQ(Logs(), "");
}

// Each case expects exactly the message for its own fault. The new-operator cases start from a
// complete form, so no earlier check gets in the way. The administrator case moves operator 1 to
// group 2, which would leave nobody in group 0. The phone cases are one digit short, and the right
// length with a wrong first digit.
TEST_F(UserDetailTest, SaveRefusals) {
  struct Case {
    const char* what;
    int uid;
    std::function<void(htmlayout::CCoolWindow*)> fill;
    std::wstring message;
  } cases[] = {
      {"blank name", -1, [](auto* w) { FillNew(w, L"  ", L"N9"); }, L"用户名不能为空!"},
      {"blank number", -1, [](auto* w) { FillNew(w, L"new", L""); }, L"工号不能为空!"},
      {"no password", -1,
       [](auto* w) {
         FillNew(w, L"new", L"N9");
         SetCtrlText(w, "#password", L"");
       },
       L"密码不能为空!"},
      {"weak password", -1,
       [](auto* w) {
         FillNew(w, L"new", L"N9");
         // Differs from the accepted password only in letter case, so capitals alone do not count
         // as the required letters.
         Type(w, L"#password", L"ABC12#");
       },
       L"新设置的密码最少6位，必须包含数字、字符、字母！"},
      {"no group", -1,
       [](auto* w) {
         FillNew(w, L"new", L"N9");
         // Takes back the one group that the helper ticked, leaving the list of groups empty.
         in::Check(Find(w, L"#td_1"), false);
       },
       L"权限组不能为空!"},
      // Both operators that use the text, one per line.
      {"name is another's number", -1, [](auto* w) { FillNew(w, L"zhangmin2", L"N9"); },
       L"该用户名已存在或者和他人工号重复!\r用户名:liqiang 工号:zhangmin2"},
      {"number is another's name", 3, [](auto* w) { Type(w, L"[field=UserNO]", L"zhangmin"); },
       L"该用户名已存在或者和他人工号重复!\r用户名:zhangmin 工号:0002"},
      {"last administrator", 1,
       [](auto* w) { in::Check(Find(w, L"#other"), true), in::Check(Find(w, L"#td_2"), true); },
       L"用户列表中要至少有一个管理员账号!"},
      {"ten digits", 2, [](auto* w) { Type(w, L"[field=Phone]", L"1380000000"); },
       L"无法提取到正确手机号码!\n请检查输入，或将其删除"},
      {"not starting 1", 2, [](auto* w) { Type(w, L"[field=Phone]", L"23800000000"); },
       L"无法提取到正确手机号码!\n请检查输入，或将其删除"},
  };
  // One snapshot serves the whole loop because no case may store anything.
  const std::string before = Users();
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    // A refused save must not end with 1, since callers such as the list take 1 as a reason to
    // read again.
    EXPECT_NE(Edit(c.uid,
                   [&](htmlayout::CCoolWindow* w) {
                     c.fill(w);
                     in::Click(Find(w, L"#btn_save"));
                   }),
              1);
  }
  EXPECT_EQ(Users(), before);
  EXPECT_EQ(Logs(), "");
}

TEST_F(UserDetailTest, NewOperatorStoredWithASaltedHashTheLoginAccepts) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"新建用户成功!");
  std::wstring groupText, groupHtml;
  EXPECT_EQ(Edit(-1,
                 [&](htmlayout::CCoolWindow* w) {
                   // Group 3 is named with markup characters. Its text must come back letter for
                   // letter, while the page's html must hold no real b tag; together these show
                   // that the name was escaped when the page was built.
                   groupText = Find(w, L"#td_3").text();
                   groupHtml = Find(w, L"#rightgroup_detail").html();
                   // The spaces around name and number are there to be trimmed; the stored row has
                   // neither.
                   FillNew(w, L" chenxiao ", L" YW9 ");
                   // Together with the group ticked by the helper this makes two, stored as the
                   // list "1,3".
                   in::Check(Find(w, L"#td_3"), true);
                   // More than eleven digits starting with 1: the first eleven.
                   Type(w, L"[field=Phone]", L"1390003830012");
                   in::Click(Find(w, L"#btn_save"));
                 }),
            1);
  EXPECT_EQ(groupText, L"<b>x</b>&");
  EXPECT_EQ(groupHtml.find(L"<b>"), std::wstring::npos);
  EXPECT_EQ(Query("select UserName||':'||UserNO||':'||GroupID||':'||Phone from g_sys_userlist where Uid=5"),
            "chenxiao:YW9:1,3:13900038300");
  // The new row gets Uid 5, following the four seeded ones. The hash is salted, so it cannot be
  // compared with a fixed string; the test checks its form and then lets the login's own check
  // accept the password.
  const std::string stored = Query("select PassWord from g_sys_userlist where Uid=5");
  EXPECT_TRUE(BasicTools::IsPasswordHash(stored)) << stored;
  EXPECT_TRUE(BasicTools::CheckPasswordHash("abc12#", stored));
  EXPECT_EQ(Logs(), "用户管理/新建用户: chenxiao /1");
}

TEST_F(UserDetailTest, AdministratorRoleSetsPositionsAndOtherGivesThemBack) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改用户信息成功!");
  // The start values are the opposite of what is expected, so a read that does not happen fails
  // the test.
  bool salesmanAsAdmin = false, checkerAsAdmin = false, salesmanBack = false, checkerBack = true;
  EXPECT_EQ(Edit(2,
                 [&](htmlayout::CCoolWindow* w) {
                   // Operator 2 starts as salesman but not checker. Choosing administrator turns
                   // both on, going back to "other" restores on and off, and choosing
                   // administrator again is what gets saved.
                   in::Check(Find(w, L"#admin"), true);
                   salesmanAsAdmin = GetCtrlBool(w, "[field=bSalesman]");
                   checkerAsAdmin = GetCtrlBool(w, "[field=bChecker]");
                   in::Check(Find(w, L"#other"), true);
                   salesmanBack = GetCtrlBool(w, "[field=bSalesman]");
                   checkerBack = GetCtrlBool(w, "[field=bChecker]");
                   in::Check(Find(w, L"#admin"), true);
                   in::Click(Find(w, L"#btn_save"));
                 }),
            1);
  EXPECT_TRUE(salesmanAsAdmin && checkerAsAdmin);
  EXPECT_TRUE(salesmanBack);
  EXPECT_FALSE(checkerBack);
  // GroupID 0 marks the administrator, and the position set by the role is stored along with it.
  EXPECT_EQ(Query("select GroupID||':'||bChecker from g_sys_userlist where Uid=2"), "0:1");
  EXPECT_EQ(Logs(), "用户管理/修改用户:zhangmin/1");
}

TEST_F(UserDetailTest, UntickingBlockedResetsFailedLoginsEvenWhenCancelled) {
  // The box is unticked and the window is left without saving. The counter is already back to 0 in
  // the database, while bBlockUp keeps its 1 because that flag waits for a save.
  EXPECT_NE(Edit(4, [&](htmlayout::CCoolWindow* w) { in::Check(Find(w, L"#bblockup"), false); }), 1);
  EXPECT_EQ(Query("select LoginFailCnt||':'||bBlockUp from g_sys_userlist where Uid=4"), "0:1");
}

TEST_F(UserDetailTest, KeyComesFromTheServerAndItsLabelIsEncoded) {
  // The database function that makes the key is replaced by a fixed answer, so the resulting
  // address can be compared whole.
  RewriteWhen("FN_RAND_BASE32_STRING", "SELECT 'JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP'");
  BasicTools::SetLoginAccount(L"demo");
  boxes_.ExpectMessageBox(win::IDOK).Text(
      L"用户不存在，请检查后重试！如果是新建用户，请保存用户信息后重试！");
  // A new operator has no row to hold a key, so asking for one brings the message to save first.
  Edit(-1, [&](htmlayout::CCoolWindow* w) {
    in::Check(Find(w, L"#bdcauth"), true);
    Pick(w, L"#btn_mnu_key", L"#mnu_key_get");
  });
  std::wstring src, again;
  bool hidden = true;
  boxes_.ExpectMessageBox(win::IDNO).Text(
      L"重新获取KEY会导致之前的KEY失效，需要重新绑定到身份验证软件，是否继续");
  Edit(2, [&](htmlayout::CCoolWindow* w) {
    in::Check(Find(w, L"#bdcauth"), true);
    Pick(w, L"#btn_mnu_key", L"#mnu_key_get");
    // Read before the second menu pick, so it holds the first key's picture. That second pick is
    // answered with No in the box set up above, and the key must survive it.
    src = GetCtrlAttr(w, "#dyncodecode", L"src").value_or(L"");
    hidden = Find(w, L"body").has_attribute(L"nokey");
    Pick(w, L"#btn_mnu_key", L"#mnu_key_retrieve");
  });
  // The label joins the login account and the Uid with an underscore. Colon and underscore are
  // percent-encoded, as %3a and %5f, while the separators of the address itself stay plain.
  EXPECT_EQ(src,
            L"barcode:encoding=58;scale=2;value=otpauth://totp/Quorvane%3ademo%5f2?secret="
            L"JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP&issuer=Quorvane");
  EXPECT_FALSE(hidden);
  // The key is in the row although the editor was not saved: fetching it stores it at once.
  EXPECT_EQ(Query("select DyncCode from g_sys_userlist where Uid=2"), "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP");
  // A stored key is shown again unchanged.
  RewriteWhen("FN_RAND_BASE32_STRING", "SELECT 'OTHERKEY'");
  // The server would now hand out a different key, so getting the same address again proves that
  // the stored one was used.
  Edit(2, [&](htmlayout::CCoolWindow* w) {
    in::Check(Find(w, L"#bdcauth"), true);
    Pick(w, L"#btn_mnu_key", L"#mnu_key_get");
    again = GetCtrlAttr(w, "#dyncodecode", L"src").value_or(L"");
  });
  EXPECT_EQ(again, src);
  // Saving with the switch off erases the key.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改用户信息成功!");
  EXPECT_EQ(Edit(2,
                 [&](htmlayout::CCoolWindow* w) {
                   // Some field has to change, because an unchanged operator closes with 2 and
                   // writes nothing, which would leave the key in place.
                   Type(w, L"[field=UserRemark]", L"客服");
                   in::Click(Find(w, L"#btn_save"));
                 }),
            1);
  EXPECT_EQ(Query("select DyncCode from g_sys_userlist where Uid=2"), "");
}

TEST_F(UserDetailTest, ListRunsItsDialogsWithTheChosenOperatorAndReadsAgainOnOne) {
  std::vector<std::wstring> opened;
  // Closes with 1 after adding a row behind the list's back. The row can appear in the list only
  // if the list reads the table again.
  standIns.Register("UserDetailWindow", 1, [&](const StandInRun&, void* param) {
    opened.push_back(L"detail " + std::to_wstring(*static_cast<int*>(param)));
    db_.Exec("insert into g_sys_userlist(Uid, UserName, UserNO, GroupID) values (9, 'chenxiao', 'YW9', '1')");
  });
  standIns.Register("ModifyPasswordWindow", 2, [&](const StandInRun&, void* param) {
    opened.push_back(L"password " + std::to_wstring(*static_cast<int*>(param)));
  });
  std::wstring before, after;
  // Belongs to the first password click, made before a row is chosen; that click must open no
  // dialog.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择用户");
  Run("UserControlWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    element list = Find(w, L"#user_list");
    before = Rows(list);
    in::Click(Find(w, L"#btn_modify_password"));
    in::Click(Find(w, L"#btn_new"));
    after = Rows(Find(w, L"#user_list"));
    // Selects operator 3, whose Uid the password dialog must then receive.
    in::Click(RowWith(Find(w, L"#user_list"), L"liqiang"));
    in::Click(Find(w, L"#btn_modify_password"));
  });
  EXPECT_EQ(before.find(L"chenxiao"), std::wstring::npos);
  EXPECT_NE(after.find(L"9:chenxiao"), std::wstring::npos) << qv::WideToUtf8(after);
  // Exactly two dialogs: -1 stands for a new operator, 3 for the chosen row. A dialog opened by
  // the first password click would show up here as a third entry.
  EXPECT_EQ(opened, (std::vector<std::wstring>{L"detail -1", L"password 3"}));
}

}  // namespace
}  // namespace qvtest
