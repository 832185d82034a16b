// The mail accounts list and editor: the required fields and the nickname question, the
// test mail to the account itself over the loopback SMTP server, the stored password
// kept off the page, and deleting and saving rows that are gone.
#include <memory>

#include "app/elements/element_helpers.h"
#include "db/support/http.h"
#include "platform/base/textconv.h"
#include "settings_fixture.h"
#include "support/smtp_test_server.h"
#include "support/test_paths.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Runs the account windows against a real SMTP conversation on the local machine. Row 7 is blocked
// and points at that server; row 8 is active and points elsewhere, so tests of sending use row 7
// or typed values.
class MailAccountTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    SmtpTestServer::Options o;
    o.dir = dir_.path().string();
    // The server has to exist before the steps below, which need its CA file for the HTTP settings
    // and its port for row 7.
    smtp = std::make_unique<SmtpTestServer>(o);
    HttpSettings s;
    s.connectTimeoutMs = 5000;
    s.stallSeconds = 10;
    s.extraCaFile = smtp->CaFile();
    SetHttpSettings(s);
    // The server's port is joined into the SQL text, so the stored account 7 can be tested as it
    // is. With ids 7 and 8 taken, the next inserted account gets 9, which the test of a new
    // account relies on.
    db_.Exec(R"(
      create table g_cfg_mailaccount(AccountID INTEGER PRIMARY KEY AUTOINCREMENT, AccountName VARCHAR(255) DEFAULT '',
        bBlockUp TINYINT DEFAULT 0, LoginName VARCHAR(255) DEFAULT '', LoginPwd VARCHAR(255) DEFAULT '',
        Smtp VARCHAR(255) DEFAULT '', SmtpPort VARCHAR(16) DEFAULT '25');
      insert into g_cfg_mailaccount values (7, '客服', 1, 'shop@example.com', 's3cret-Pw', '127.0.0.1', ')" +
             std::to_string(smtp->port()) + R"(');
      insert into g_cfg_mailaccount values (8, '售后', 0, 'after@example.com', 'other-Pw', 'smtp.example.com', '25');
    )");
  }
  void TearDown() override {
    // The settings are set back to their defaults so that the short timeouts and the extra CA file
    // don't carry over to the tests that follow.
    SetHttpSettings(HttpSettings());
    SettingsTest::TearDown();
  }
  // Types into a field of the editor, replacing what it shows.
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* id, const std::wstring& text) {
    // Clearing is done directly and the new text arrives as key input. An empty text therefore
    // just leaves the field blank.
    SetCtrlText(w, id, L"");
    in::TypeText(Find(w, id), text);
  }
  // The cases fill this by position, so the order of the members matters: login, password, server,
  // port, nickname.
  struct Typed {
    std::wstring login, password, smtp, port, name;
  };
  // Overwrites all five text fields, including the port a new account starts with. The check box
  // for blocking is not touched.
  static void Fill(htmlayout::CCoolWindow* w, const Typed& t) {
    Type(w, L"#edt_username", t.login);
    Type(w, L"#password", t.password);
    Type(w, L"#edt_smtp", t.smtp);
    Type(w, L"#edt_smtp_port", t.port);
    Type(w, L"#edt_account_name", t.name);
  }
  // Login and password are those of row 7, with the port the server is really listening on; the
  // tests change single members of it to provoke a failure.
  Typed Good() const { return {L"shop@example.com", L"s3cret-Pw", L"127.0.0.1", Port(), L"雀洛小店"}; }
  std::wstring Port() const { return std::to_wstring(smtp->port()); }
  std::string Accounts() {
    return Query(
        "select group_concat(AccountID||':'||AccountName||':'||LoginName||':'||LoginPwd||':'||Smtp||':'||"
        "SmtpPort||':'||bBlockUp, '|') from (select * from g_cfg_mailaccount order by AccountID)");
  }
  static std::string Header(const std::string& data, const std::string& name) {
    // The search includes the line break before the name, so that a name inside another header's
    // value doesn't match. A header on the very first line is not found for the same reason.
    const std::size_t at = data.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    // The 4 covers the line break and the colon with its space. For "Subject", 7 letters long, the
    // value starts 11 characters after the match and runs to the end of that line.
    const std::size_t start = at + 4 + name.size();
    return data.substr(start, data.find("\r\n", start) - start);
  }
  // Handles a single Base64 word. The head is 10 characters and the closing mark 2, so 12 are
  // taken off the length. Text without that head comes back unchanged.
  static std::string DecodeWord(const std::string& word) {
    const std::string head = "=?UTF-8?B?";
    if (word.rfind(head, 0) != 0) return word;
    return DecodeBase64(word.substr(head.size(), word.size() - head.size() - 2));
  }
  // A null id opens the editor for a new account, a pointer opens the row with that id. The result
  // is 1 after a successful save, which the tests use to tell it from a window that stayed open.
  int Edit(int* id, std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("MailAccountDetailWindow", id, act);
  }

  // Declared before the server because members are destroyed in reverse order: the server goes
  // first, and its directory after it.
  TempDir dir_;
  std::unique_ptr<SmtpTestServer> smtp;
};

TEST_F(MailAccountTest, RequiredFieldsAndTheEmptyNicknameStopBothButtons) {
  const std::wstring blanks = L"   ";
  // Each case leaves exactly one field blank, so the message can only come from that field. Spaces
  // alone count as blank. With five cases and two buttons the editor is opened ten times.
  struct Case {
    Typed typed;
    const wchar_t* message;  // null: the nickname question, answered No
  } cases[] = {
      {{blanks, L"pw", L"127.0.0.1", L"25", L"n"}, L"邮箱账号为空!"},
      {{L"a@b.c", blanks, L"127.0.0.1", L"25", L"n"}, L"邮箱账号密码为空!"},
      {{L"a@b.c", L"pw", blanks, L"25", L"n"}, L"SMTP服务器地址为空!"},
      {{L"a@b.c", L"pw", L"127.0.0.1", L"", L"n"}, L"SMTP端口为空!"},
      {{L"a@b.c", L"pw", L"127.0.0.1", L"25", blanks}, nullptr},
  };
  const std::string before = Accounts();
  for (const Case& c : cases)
    for (const wchar_t* button : {L"#btn_save", L"#btn_test"}) {
      SCOPED_TRACE(qv::WideToUtf8(std::wstring(button) + L" " + (c.message ? c.message : L"nickname")));
      if (c.message)
        boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      else
        boxes_.ExpectMessageBox(win::IDNO)
            .Text(L"邮箱账号昵称为空,默认将使用邮箱账号!")
            .Caption(L"雀洛管理系统");
      std::wstring name;
      EXPECT_NE(Edit(nullptr,
                     [&](htmlayout::CCoolWindow* w) {
                       Fill(w, c.typed);
                       in::Click(Find(w, button));
                       name = GetCtrlText(w, "#edt_account_name");
                     }),
                1);
      // Answering No must leave the nickname as typed; the login is not filled in for it.
      if (!c.message) {
        EXPECT_EQ(name, blanks);
      }
    }
  // Neither button may get past the check: the table is unchanged and the server has seen no
  // session.
  EXPECT_EQ(Accounts(), before);
  EXPECT_TRUE(smtp->Sessions().empty());
}

TEST_F(MailAccountTest, NewAccountSavedAsTypedWithTheLoginAsNickname) {
  // Yes to the first question lets the save go on, so the second box follows from the same click.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"邮箱账号昵称为空,默认将使用邮箱账号!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  std::wstring title, name;
  EXPECT_EQ(Edit(nullptr,
                 [&](htmlayout::CCoolWindow* w) {
                   title = win::GetWindowTextW(w->hwnd());
                   EXPECT_EQ(GetCtrlText(w, "#edt_smtp_port"), L"25");
                   // The spaces around the login and before the server must be stored as typed.
                   // The quote, semicolon and dashes in the password show that it reaches the
                   // table as a value and not as part of the statement.
                   Fill(w, {L" new@example.com ", L"p'w; --", L" smtp.example.com", L"465", L""});
                   in::Click(Find(w, L"#chk_bblockup"));
                   in::Click(Find(w, L"#btn_save"));
                   // Read after the save: the empty nickname now shows the login, with its spaces.
                   name = GetCtrlText(w, "#edt_account_name");
                 }),
            1);
  EXPECT_EQ(title, L"新建邮箱账号");
  EXPECT_EQ(name, L" new@example.com ");
  EXPECT_EQ(
      Query("select AccountName||':'||LoginName||':'||LoginPwd||':'||Smtp||':'||SmtpPort||':'||bBlockUp from "
            "g_cfg_mailaccount where AccountID=9"),
      " new@example.com : new@example.com :p'w; --: smtp.example.com:465:1");
}

TEST_F(MailAccountTest, TestMailGoesFromAndToTheLoginOverStartTlsOnTheTypedPort) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"发送成功,可登录该账号查看是否收到邮件!");
  // Opened without an id, so the mail can only be sent with what was typed into the form.
  Edit(nullptr, [&](htmlayout::CCoolWindow* w) {
    Fill(w, Good());
    in::Click(Find(w, L"#btn_test"));
  });
  auto sessions = smtp->Sessions(1);
  ASSERT_EQ(sessions.size(), 1u);
  const SmtpTestServer::Session& s = sessions.front();
  EXPECT_TRUE(s.tls);
  EXPECT_TRUE(s.authenticated);
  // Only the start is compared, since a MAIL command may carry parameters after the address. The
  // recipient is compared whole.
  EXPECT_EQ(s.mailFrom.rfind("FROM:<shop@example.com>", 0), 0u) << s.mailFrom;
  EXPECT_EQ(s.rcptTo, "TO:<shop@example.com>");
  EXPECT_EQ(DecodeWord(Header(s.data, "Subject")), "测试邮件");
  EXPECT_EQ(Header(s.data, "Content-Type"), "text/plain; charset=UTF-8");
  // The body begins after the first empty line, 4 characters past the point where the double line
  // break is found.
  EXPECT_EQ(DecodeBase64(s.data.substr(s.data.find("\r\n\r\n") + 4)), "测试邮件");
  // Testing stores nothing.
  EXPECT_EQ(Query("select count(*) from g_cfg_mailaccount"), "2");

  // A refused login names the failure, never the password that was tried.
  boxes_.ExpectMessageBox(win::IDOK);
  Edit(nullptr, [&](htmlayout::CCoolWindow* w) {
    Typed t = Good();
    t.password = L"wrong-Pw-1234";
    Fill(w, t);
    in::Click(Find(w, L"#btn_test"));
  });
  const std::wstring shown = boxes_.Boxes().back().text;
  EXPECT_EQ(shown.rfind(L"测试失败:", 0), 0u) << qv::WideToUtf8(shown);
  EXPECT_GT(shown.size(), std::wstring(L"测试失败:").size());
  EXPECT_EQ(shown.find(L"wrong-Pw-1234"), std::wstring::npos) << qv::WideToUtf8(shown);
  EXPECT_EQ(Query("select count(*) from g_cfg_mailaccount"), "2");
}

// The stored password is read by the sending side only: the page never holds it, an
// empty edit keeps it (and tests with it), a typed one replaces it.
TEST_F(MailAccountTest, StoredPasswordNeverReachesThePage) {
  int id = 7;
  std::wstring title, page, password, nickname;
  // The boxes are listed in the order of the clicks, first the test and then the save.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"发送成功,可登录该账号查看是否收到邮件!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  EXPECT_EQ(Edit(&id,
                 [&](htmlayout::CCoolWindow* w) {
                   title = win::GetWindowTextW(w->hwnd());
                   page = w->root().html();
                   password = GetCtrlText(w, "#password");
                   nickname = GetCtrlText(w, "#edt_account_name");
                   EXPECT_TRUE(GetCtrlBool(w, "#chk_bblockup"));
                   // A disabled account can still be tested.
                   in::Click(Find(w, L"#btn_test"));
                   Type(w, L"#edt_account_name", L"客服部");
                   in::Click(Find(w, L"#btn_save"));
                 }),
            1);
  EXPECT_EQ(title, L"修改邮箱账号");
  EXPECT_EQ(nickname, L"客服");
  EXPECT_EQ(password, L"");
  EXPECT_EQ(page.find(L"s3cret-Pw"), std::wstring::npos);
  auto sessions = smtp->Sessions(1);
  ASSERT_EQ(sessions.size(), 1u);
  // The password field was empty when the test was pressed, so a successful login means that the
  // stored password was used.
  EXPECT_TRUE(sessions[0].authenticated);
  for (const auto& r : Requests()) {
    // Statements that don't mention the column are passed over, as is a read that starts with the
    // password itself. Whatever else names the column may write it but must not select it.
    if (r.sql.find("LoginPwd") == std::string::npos || r.sql.rfind("SELECT LoginPwd", 0) == 0) continue;
    EXPECT_EQ(r.sql.find("SELECT"), std::string::npos) << "the page's load reads no password: " << r.sql;
  }
  // The new nickname is stored while the password, left empty in the form, keeps its old value.
  EXPECT_EQ(Query("select AccountName||':'||LoginPwd from g_cfg_mailaccount where AccountID=7"),
            "客服部:s3cret-Pw");

  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  Edit(&id, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"#password", L"new-Pw");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(Query("select LoginPwd from g_cfg_mailaccount where AccountID=7"), "new-Pw");
}

TEST_F(MailAccountTest, SavingARowThatIsGoneFailsAndKeepsTheWindow) {
  int id = 8;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存失败!");
  bool open = false;
  EXPECT_NE(Edit(&id,
                 [&](htmlayout::CCoolWindow* w) {
                   // The row is removed while its editor is open, so the update finds nothing to
                   // change. That must count as a failure even though the statement itself
                   // succeeds.
                   db_.Exec("delete from g_cfg_mailaccount where AccountID=8");
                   Type(w, L"#password", L"x");
                   in::Click(Find(w, L"#btn_save"));
                   open = FirstOpenWindow() == w;
                 }),
            1);
  EXPECT_TRUE(open);
  // Only row 7 is left: the failed save must not have put the account back as a new row.
  EXPECT_EQ(Query("select count(*) from g_cfg_mailaccount"), "1");

  // A refused statement is a network error, with the typed text kept.
  FailWhen("UPDATE g_cfg_mailaccount");
  // Row 8 no longer exists, so the second half goes on with row 7. Here the statement itself is
  // refused, and the message differs from the one for a missing row.
  id = 7;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  std::wstring kept;
  Edit(&id, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"#edt_smtp", L"smtp.new.example.com");
    in::Click(Find(w, L"#btn_save"));
    kept = GetCtrlText(w, "#edt_smtp");
  });
  FailWhen("");
  EXPECT_EQ(kept, L"smtp.new.example.com");
}

TEST_F(MailAccountTest, ListEditsTheSelectedRowAndDeletedRowsLeaveAtOnce) {
  std::wstring before, after;
  std::vector<std::wstring> opened;
  // The editor is replaced by a recorder, which notes the id it was given, or "new" for a null
  // parameter. The list window can thus be tested without opening a real editor.
  standIns.Register("MailAccountDetailWindow", 1, [&](const StandInRun&, void* param) {
    opened.push_back(param ? std::to_wstring(*static_cast<int*>(param)) : L"new");
  });
  Run("MailAccountWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    element list = Find(w, L"#tb_list");
    before = Rows(list);
    // Nothing selected: edit and delete do nothing and show nothing.
    const size_t sent = RequestCount();
    in::Click(Find(w, L"#btn_modify"));
    in::Click(Find(w, L"#btn_delete"));
    // The request count is compared as well, because a click without a selection must not reach
    // the database either.
    EXPECT_EQ(RequestCount(), sent);
    in::Click(Find(w, L"#btn_new"));
    // A double click opens the editor for its own row without a selection made beforehand; the
    // button further down needs the row to be clicked first.
    in::DoubleClick(RowWith(list, L"售后"));
    in::Click(RowWith(list, L"客服"));
    in::Click(Find(w, L"#btn_modify"));
    // The list was read again after the editor: the row is chosen anew.
    in::Click(RowWith(Find(w, L"#tb_list"), L"客服"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功!");
    in::Click(Find(w, L"#btn_delete"));
    // The list is looked up again so that the rows are those shown after the delete, within the
    // same open window.
    after = Rows(Find(w, L"#tb_list"));
  });
  EXPECT_EQ(opened, (std::vector<std::wstring>{L"new", L"8", L"7"}));
  EXPECT_NE(before.find(L"7:"), std::wstring::npos) << qv::WideToUtf8(before);
  EXPECT_EQ(after.find(L"7:"), std::wstring::npos) << qv::WideToUtf8(after);
  EXPECT_NE(after.find(L"8:"), std::wstring::npos) << qv::WideToUtf8(after);
  EXPECT_EQ(Query("select group_concat(AccountID) from g_cfg_mailaccount"), "8");

  // A refused delete leaves the row where it was.
  FailWhen("DELETE FROM g_cfg_mailaccount");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  Run("MailAccountWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(RowWith(Find(w, L"#tb_list"), L"售后"));
    in::Click(Find(w, L"#btn_delete"));
    // The rows are read while the window is still open, so this is what the list shows after the
    // refusal and not a fresh load.
    after = Rows(Find(w, L"#tb_list"));
  });
  FailWhen("");
  EXPECT_NE(after.find(L"8:"), std::wstring::npos);
}

}  // namespace
}  // namespace qvtest
