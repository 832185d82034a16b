// Login security control on the demo data of the developer's server: only "admin"
// acts on the allowed operators, an address from the login log is allowed unless an
// enabled range holds it already, and each change commits with its change-log row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Opens LoginControlWindow against the demo database, presses its buttons the way a user would,
// then reads the tables back to see what was stored. Each test queues the message boxes it expects
// on boxes_ before Run, acts on the page in the callback Run takes, and checks rows with Column or
// Logs once Run has returned. The demo rows are shared state: records 38300 and 38301 and the
// entry of user 2 must outlive each test, so cleanup deletes around them. A second fixture further
// down builds on this one to edit a single allowed operator in LoginUserDetailWindow.
class LoginControlOnServer : public PickerOnServer {
 protected:
  void TearDown() override {
    // only the rows this file adds: the logins of other cases on this database are logged there too
    ExecuteWithValues(s_, "DELETE FROM g_login_ip_log WHERE IpValue BETWEEN INET_ATON('10.1.0.0') AND "
                          "INET_ATON('10.1.0.255')");
    // Ids 38300 and 38301 are the demo ranges that other tests count on; whatever else is in the
    // table came from a test.
    ExecuteWithValues(s_, "DELETE FROM g_login_ip_whitelist WHERE RecID NOT IN (38300, 38301)");
    ExecuteWithValues(s_, "DELETE FROM g_login_admin_log WHERE RecID <> 38300");
    PickerOnServer::TearDown();
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  static element RowWith(htmlayout::CCoolWindow* w, const wchar_t* list, const std::wstring& text) {
    for (const element& row : Find(w, list).select_all(L"tr[rec_id]"))
      if (row.text().find(text) != std::wstring::npos) return row;
    return {};
  }
  // Change-log texts in the order they were written, without the demo row. Tests compare the whole
  // list, so an extra row fails them just as a missing one does.
  std::vector<std::string> Logs() {
    return Column("SELECT Content FROM g_login_admin_log WHERE RecID <> 38300 ORDER BY RecID");
  }
};

// Makes user 2 the current user before the window opens, then tries each way of changing the
// operator list.
TEST_F(LoginControlOnServer, OnlyAdminActsOnAllowedOperators) {
  CurrentUserRecord clerk;
  clerk.UID = 2;
  clerk.UserName = L"zhangmin";
  BasicTools::SetCurrentUser(clerk);
  // One refusal for each of new, modify, delete and the double click on the row; the single click
  // only selects, and brings no box.
  for (int i = 0; i < 4; ++i) boxes_.ExpectMessageBox(win::IDOK).Text(L"权限不足，只有admin可执行此操作");
  bool switchDisabled = false;
  Run("LoginControlWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    switchDisabled = (Find(w, L"#enable_login_ctl").get_state() & htmlayout::STATE_DISABLED) != 0;
    Press(w, L"[panel=user_whitelist]");
    const element row = RowWith(w, L"#user_list", L"zhangmin");
    EXPECT_TRUE(row);
    Press(w, L"#btn_new_user");
    in::Click(row);
    Press(w, L"#btn_modify_user");
    Press(w, L"#btn_delete_user");
    in::DoubleClick(row);
    qvview::Pump();
  });
  EXPECT_TRUE(switchDisabled);
  // The demo entry of user 2 is still there, so the refused delete did not reach the table.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_login_user_whitelist WHERE UserID=2"),
            (std::vector<std::string>{"1"}));
}

TEST_F(LoginControlOnServer, AllowFromTheLogInsideAnEnabledAndADisabledRange) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"IP白名单里已包含IP192.168.1.20");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定将IP：10.0.0.5加入白名单");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"IP导入成功");
  bool listed = false;
  Run("LoginControlWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Press(w, L"[panel=login_ip_log]");
    in::Click(RowWith(w, L"#login_ip_log", L"192.168.1.20"));
    Press(w, L"#btn_add_whitelist");
    in::Click(RowWith(w, L"#login_ip_log", L"10.0.0.5"));
    Press(w, L"#btn_add_whitelist");
    // Looked up in the same window that did the import, so the list of ranges must have been
    // refreshed without reopening it.
    listed = static_cast<bool>(RowWith(w, L"#ip_list", L"10.0.0.5"));
  });
  EXPECT_TRUE(listed);
  EXPECT_EQ(Column("SELECT CONCAT(INET_NTOA(IpMinValue), '-', INET_NTOA(IpMaxValue), '/', bBlockUp) FROM "
                   "g_login_ip_whitelist WHERE RecID NOT IN (38300, 38301)"),
            (std::vector<std::string>{"10.0.0.5-10.0.0.5/0"}));
  EXPECT_EQ(Logs(), (std::vector<std::string>{"导入IP白名单：10.0.0.5"}));
}

TEST_F(LoginControlOnServer, DeletingAnAddressWritesItsChangeLogRow) {
  // A fixed id outside the demo pair: the test can count exactly this row, and TearDown removes it
  // if the delete did not.
  ExecuteWithValues(s_,
                    "INSERT INTO g_login_ip_whitelist(RecID, IpMinValue, IpMaxValue) VALUES "
                    "(38390, INET_ATON('172.16.0.1'), INET_ATON('172.16.0.1'))");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除IP“172.16.0.1”");
  // Answers the press on modify after the delete: the row that was selected is gone, so the window
  // asks for an address instead of opening the editor.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择IP地址");
  Run("LoginControlWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(RowWith(w, L"#ip_list", L"172.16.0.1"));
    Press(w, L"#btn_delete_ip");
    Press(w, L"#btn_modify_ip");
  });
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_login_ip_whitelist WHERE RecID=38390"),
            (std::vector<std::string>{"0"}));
  EXPECT_EQ(Logs(), (std::vector<std::string>{"删除IP白名单:172.16.0.1"}));
}

// Both logs page by 100 rows; a page number typed beside 跳转 goes to that page.
TEST_F(LoginControlOnServer, TheLogsJumpToATypedPage) {
  std::string ipRows, adminRows;
  for (int i = 0; i < 110; ++i) {
    ipRows += std::string(i ? "," : "") + "(1, INET_ATON('10.1.0." + std::to_string(i) + "'), NOW())";
    adminRows += std::string(i ? "," : "") + "(1, 1, '翻页" + std::to_string(i) + "')";
  }
  ExecuteWithValues(s_, "INSERT INTO g_login_ip_log(UserID, IpValue, CreateTime) VALUES " + ipRows);
  ExecuteWithValues(s_, "INSERT INTO g_login_admin_log(UserID, `Type`, Content) VALUES " + adminRows);
  // Counted after the inserts, since rows already in the tables fill the pages too. Each total is
  // then at least 110, which keeps the unsigned `total - 100` below from wrapping.
  const size_t ipTotal = std::stoul(Column("SELECT COUNT(*) FROM g_login_ip_log WHERE UserID>0").at(0));
  const size_t adminTotal = std::stoul(Column("SELECT COUNT(*) FROM g_login_admin_log").at(0));
  struct Case {
    const wchar_t *panel, *list, *pageNo, *go, *page;
    size_t total;
  } cases[] = {
      {L"login_ip_log", L"#login_ip_log", L"#ip_log_page_no", L"#ip_log_goto", L"#ip_log_page", ipTotal},
      {L"admin_log", L"#admin_log", L"#admin_log_page_no", L"#admin_log_goto", L"#admin_log_page",
       adminTotal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.panel));
    size_t first = 0, second = 0;
    std::wstring shown;
    // Each log gets a window of its own, so its first count is taken on page one.
    Run("LoginControlWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Press(w, (std::wstring(L"[panel=") + c.panel + L"]").c_str());
      first = Find(w, c.list).select_all(L"tr[rec_id]").size();
      in::TypeText(Find(w, c.pageNo), L"2");
      Press(w, c.go);
      second = Find(w, c.list).select_all(L"tr[rec_id]").size();
      shown = Find(w, c.page).text();
    });
    EXPECT_EQ(first, 100u);
    // logins of other cases may add rows to the login log meanwhile
    EXPECT_GE(second, std::min<size_t>(100, c.total - 100));
    // With 130 rows in all the second page must show at least 30; with 250 it must be full. The
    // upper bound holds however many logins are added meanwhile.
    EXPECT_LE(second, 100u);
    EXPECT_EQ(shown, L"2");
  }
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// Adds the operator editor to the fixture above, whose Press and Logs it uses.
class LoginUserDetailOnServer : public LoginControlOnServer {
 protected:
  void TearDown() override {
    // User 2 is the demo entry: the others are deleted, while its phones and SMS flag, which the
    // test empties, are written back. The base TearDown then clears the change log.
    ExecuteWithValues(s_, "DELETE FROM g_login_user_whitelist WHERE UserID<>2");
    ExecuteWithValues(s_,
                      "UPDATE g_login_user_whitelist SET PhoneList='13800000002,13900000002', bSMSAuth=1 "
                      "WHERE UserID=2");
    LoginControlOnServer::TearDown();
  }
  // An id of 0 opens the editor for a new entry, an operator's id opens that operator's. The
  // result is 1 when the entry was saved.
  int Edit(int id, std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("LoginUserDetailWindow", &id, std::move(act));
  }
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
    // Emptied first, so that the typed text replaces what the editor loaded.
    SetCtrlText(w, sel, L"");
    in::TypeText(Find(w, sel), text);
  }
};

// The steps build on one table: a refused save, a new entry for user 3, a refused second entry for
// user 2, and a change to user 2.
TEST_F(LoginUserDetailOnServer, PhonesNormalisedAndTheOperatorFixedOnceAllowed) {
  // A code is asked for, so a phone must be given.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"手机号不能为空");
  EXPECT_NE(Edit(0,
                 [&](htmlayout::CCoolWindow* w) {
                   EXPECT_TRUE(in::ChooseOption(Find(w, L"#user_id"), json::value(3)));
                   // Nothing but blanks and commas, both full-width and ASCII, which must count as
                   // no phone at all.
                   Type(w, L"#phone_list", L" ，, ");
                   in::Check(Find(w, L"#chk_sms"), true);
                   Press(w, L"#btn_save");
                 }),
            1);
  EXPECT_EQ(Edit(0,
                 [&](htmlayout::CCoolWindow* w) {
                   EXPECT_TRUE(in::ChooseOption(Find(w, L"#user_id"), json::value(3)));
                   // Stored as "13800000003,139 0000 0003": the full-width comma becomes an ASCII
                   // one, blanks around a number go, blanks inside it stay, and the empty parts at
                   // the end are dropped.
                   Type(w, L"#phone_list", L"13800000003， 139 0000 0003 , ,");
                   in::Check(Find(w, L"#chk_sms"), true);
                   Press(w, L"#btn_save");
                 }),
            1);
  EXPECT_EQ(Column("SELECT CONCAT(PhoneList, '/', bSMSAuth, '/', bBlockUp) FROM g_login_user_whitelist WHERE "
                   "UserID=3"),
            (std::vector<std::string>{"13800000003,139 0000 0003/1/0"}));
  // One entry per operator: a second one for zhangmin is refused.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存失败！");
  EXPECT_NE(Edit(0,
                 [&](htmlayout::CCoolWindow* w) {
                   EXPECT_TRUE(in::ChooseOption(Find(w, L"#user_id"), json::value(2)));
                   Press(w, L"#btn_save");
                 }),
            1);
  // Without the SMS check an empty list is stored; the operator cannot be changed.
  bool fixed = false;
  std::wstring shown;
  EXPECT_EQ(Edit(2,
                 [&](htmlayout::CCoolWindow* w) {
                   // Read while the window is open and checked after it has closed.
                   fixed = (Find(w, L"#user_id").get_state() & htmlayout::STATE_DISABLED) != 0;
                   shown = GetCtrlText(w, "#phone_list");
                   Type(w, L"#phone_list", L"");
                   in::Check(Find(w, L"#chk_sms"), false);
                   Press(w, L"#btn_save");
                 }),
            1);
  EXPECT_TRUE(fixed);
  EXPECT_EQ(shown, L"13800000002,13900000002");
  EXPECT_EQ(Column("SELECT CONCAT(PhoneList, '/', bSMSAuth) FROM g_login_user_whitelist WHERE UserID=2"),
            (std::vector<std::string>{"/0"}));
  // Two rows for four attempts: the refused saves left nothing in the log. An empty phone list is
  // logged as an empty text after its label.
  EXPECT_EQ(Logs(), (std::vector<std::string>{
                        "添加白名单用户：liqiang 手机号:13800000003,139 0000 0003 需要手机验证:是 停用:否",
                        "修改白名单用户：zhangmin 手机号: 需要手机验证:否 停用:否"}));
}

}  // namespace
}  // namespace qvtest
