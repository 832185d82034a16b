// Mail accounts and templates, money accounts and user-defined fields end to end on the
// private MariaDB over the demo data: what the windows store there, the server's unique
// names, and a new mail account tested against the loopback SMTP server.
// Rows added here are removed again, as the area shares one database.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/support/http.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "support/smtp_test_server.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "support/win_responder.h"
#include "tests/server/admin_session_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Runs the mail, money account and user-defined field windows against the server and compares the
// stored rows with what was typed. Run posts the test's action as a GUI task before it opens the
// window, so the action executes inside the modal loop on whatever window is active, found here
// through the window's user data. When an action opens a second window, the task for that one has
// to be posted before the click, which does not return until the editor closes. Names asked for in
// the feedback window come from a queue of prepared answers, and the teardown restores the demo
// rows.
htmlayout::CCoolWindow* ActiveWindow() {
  return reinterpret_cast<htmlayout::CCoolWindow*>(
      win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
}

class MailMoneyUdfOnServer : public AdminOnServer {
 protected:
  void SetUp() override {
    AdminOnServer::SetUp();
    // The catalogue has to be loaded before a statement can be looked up by name, as the mail
    // account test does.
    LoadSqlCatalog();
    // Stands in for the window that asks for a name. Each call takes the next entry of `answers`
    // and writes it into the caller's parameter, so {上午, 下午} serves two calls in that order and a
    // third would get an empty text.
    standIns.Register("FeedBackWindow", 1, [this](const StandInRun&, void* param) {
      auto* p = static_cast<json::value*>(param);
      p->set_item("feedback", json::value(answers.empty() ? std::wstring() : answers.front()));
      if (!answers.empty()) answers.erase(answers.begin());
    });
  }
  void TearDown() override {
    // Demo rows are known by their id range, and anything outside it was added by a test. Money
    // account 38803 is edited instead of added, so its old values are written back. Its balance is
    // left out because the edit must not touch it.
    ExecuteWithValues(s_, "DELETE FROM g_cfg_mailaccount WHERE AccountID NOT BETWEEN 38801 AND 38802");
    ExecuteWithValues(s_, "DELETE FROM g_cfg_mailtemplate WHERE TemplateID NOT BETWEEN 38801 AND 38803");
    ExecuteWithValues(
        s_,
        "UPDATE g_cfg_inoutaccountlist SET AccountName='演示-现金账户', AccountType=2, OrderPos=10 "
        "WHERE AccountID=38803");
    ExecuteWithValues(s_, "DELETE FROM g_cfg_user_defined_field WHERE UdfID=406");
    ExecuteWithValues(s_, "DELETE FROM g_cfg_udf_option_value WHERE UdfID=406");
    // These settings are shared by the whole process; without the reset later tests would keep
    // using this fixture's certificate file and timeouts.
    SetHttpSettings(HttpSettings());
    AdminOnServer::TearDown();
  }
  // Runs the window modally; `act` runs on the window that is active once it is open.
  int Run(const char* name, void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    // The task keeps its own copy of `act`. The window is closed only if it is still the active
    // one after the action, so one that closed itself on saving gets no second close.
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = ActiveWindow();
      act(w);
      if (w && ActiveWindow() == w) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    return RunWindowModalByName(name, nullptr, param, nullptr);
  }
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c.front();
  }
  // The field is emptied first because typing alone would add to the text already there. The text
  // then goes in as keystrokes, the way a user enters it.
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* id, const std::wstring& text) {
    SetCtrlText(w, id, L"");
    in::TypeText(Find(w, id), text);
  }

  ScriptedResponder boxes;
  StandInWindows standIns;
  std::vector<std::wstring> answers;
};

TEST_F(MailMoneyUdfOnServer, AnAccountIsEditedThroughTheCataloguePage) {
  json::value m = json::value::make_map();
  // The value 3 makes the shared configuration window show the money accounts.
  m.set_item("value", json::value(3));
  std::wstring rows;
  boxes.ExpectMessageBox(win::IDOK).Text(L"保存账户信息成功!");
  Run("OtherConfigWindow", &m, [&](htmlayout::CCoolWindow* w) {
    element list = Find(w, L"#config_list");
    for (const element& tr : list.select_all(L"tr[rec_id]")) rows += tr.text() + L"|";
    element row;
    for (const element& tr : list.select_all(L"tr[rec_id]"))
      if (tr.get_attribute(L"rec_id", L"") == L"38803") row = tr;
    // A failed ASSERT leaves only this callback; Run's task then still closes the window, so the
    // modal call returns.
    ASSERT_TRUE(row);
    in::Click(row);
    // Queued before the click on the edit button, because that click stays inside the editor's
    // modal loop. The references captured here remain valid for the same reason.
    PostGuiTask([&] {
      htmlayout::CCoolWindow* editor = ActiveWindow();
      // Without this check the text would be typed into the list window if the editor had not
      // opened.
      ASSERT_NE(editor, w);
      EXPECT_EQ(GetCtrlText(editor, "#edt_accountname"), L"演示-现金账户");
      Type(editor, L"#edt_accountname", L"演示-现金账户二");
      EXPECT_TRUE(in::ChooseOption(Find(editor, L"#sel_accounttype"), json::value(3)));
      in::Click(Find(editor, L"#btn_save"));
    });
    in::Click(Find(w, L"#btn_edit"));
    // Read again without reopening the window, so the list must have refreshed itself after the
    // save.
    rows.clear();
    for (const element& tr : Find(w, L"#config_list").select_all(L"tr[rec_id]")) rows += tr.text() + L"|";
  });
  EXPECT_NE(rows.find(L"演示-现金账户二"), std::wstring::npos) << qv::WideToUtf8(rows);
  EXPECT_EQ(
      One("SELECT CONCAT(AccountName, ':', AccountType, ':', Balance) FROM g_cfg_inoutaccountlist WHERE "
          "AccountID=38803"),
      "演示-现金账户二:3:300.0000");
  // The server keeps names unique even when a client's count came too late.
  EXPECT_THROW(
      ExecuteWithValues(s_, "INSERT INTO g_cfg_inoutaccountlist (AccountName) VALUES ('演示-银行账户')"),
      std::exception);
}

TEST_F(MailMoneyUdfOnServer, ATemplateSavedWithMacrosIsReadBackWhole) {
  std::wstring body;
  // Each round adds 18 to 20 characters, so the text ends after 156 paragraphs with 3010
  // characters. That is long enough to notice a body cut short on its way to the server or back.
  for (int i = 0; body.size() < 3000; ++i) body += L"<p>第" + std::to_wstring(i) + L"段{.客户姓名.}</p>";
  answers = {L"新品上市"};
  boxes.ExpectMessageBox(win::IDYES).Text(L"当前未选中要保存的模板,是否创建新模板?");
  boxes.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  std::wstring loaded;
  Run("EmailTemplateWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The click puts the focus into the title, so the macro button inserts there and not into the
    // body. The button is found by its field name, yet what it inserts is the Chinese caption,
    // {.客户网名.}.
    in::Click(Find(w, L"#edt_mailtitle"));
    in::TypeText(Find(w, L"#edt_mailtitle"), L"新品");
    in::Click(w->root().find_first(L"button.tp[field='cc.NickName']"));
    in::Click(Find(w, L"#chk_bhtml"));
    SetCtrlText(w, "#rt_content", body);
    in::Click(Find(w, L"#btn_save"));
    // The NULL body of the demo shows as empty.
    const element blank = Find(w, L"#tr_director option[value='38803']");
    EXPECT_TRUE(blank);
    in::Click(blank);
    loaded = GetCtrlText(w, "#rt_content") + L"|" + GetCtrlText(w, "#edt_mailtitle");
  });
  // Title and body are both empty for this template, so the text of the one just saved must have
  // been cleared from both controls.
  EXPECT_EQ(loaded, L"|");
  EXPECT_EQ(
      One("SELECT CONCAT(MailTitle, ':', bHtml, ':', CHAR_LENGTH(MailBody)) FROM g_cfg_mailtemplate WHERE "
          "TemplateName='新品上市'"),
      "新品{.客户网名.}:1:" + std::to_string(body.size()));
  // The length alone would not show altered characters or macros, so the whole body is compared.
  EXPECT_EQ(One("SELECT MailBody FROM g_cfg_mailtemplate WHERE TemplateName='新品上市'"),
            qv::WideToUtf8(body));
  EXPECT_THROW(ExecuteWithValues(s_, "INSERT INTO g_cfg_mailtemplate SET TemplateName='新品上市'"),
               std::exception);
}

TEST_F(MailMoneyUdfOnServer, ASlotAndTwoOptionValuesAreSaved) {
  answers = {L"上午", L"下午"};
  boxes.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  Run("UserDefineFieldWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"#tree_user_defined_field option[value='101']").text(), L"客户来源");
    in::Click(Find(w, L"#tree_user_defined_field option[value='406']"));
    Type(w, L"#edt_udf_name", L"来电时段");
    in::Click(Find(w, L"#chk_bused"));
    in::Click(Find(w, L"#btn_save"));
    in::Click(Find(w, L"#btn_new"));
    in::Click(Find(w, L"#btn_new"));
  });
  // The class was not entered anywhere; it comes with the chosen slot.
  EXPECT_EQ(
      One("SELECT CONCAT(UdfName, ':', UdfClass, ':', bUsed) FROM g_cfg_user_defined_field WHERE UdfID=406"),
      "来电时段:4:1");
  const auto ids =
      Column("SELECT OptionValueID FROM g_cfg_udf_option_value WHERE UdfID=406 ORDER BY OptionValueID");
  // Stops here if a value is missing, as the next line reads both entries.
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(One("SELECT GROUP_CONCAT(OptionValue ORDER BY OptionValueID) FROM g_cfg_udf_option_value WHERE "
                "UdfID=406"),
            "上午,下午");
}

TEST_F(MailMoneyUdfOnServer, ANewMailAccountIsTestedAndSaved) {
  // Declared before the SMTP server, so the directory is still there while the server shuts down.
  TempDir dir;
  SmtpTestServer::Options o;
  o.dir = dir.path().string();
  SmtpTestServer smtp(o);
  HttpSettings hs;
  hs.connectTimeoutMs = 5000;
  hs.stallSeconds = 10;
  // The loopback server's certificate has to be made known here, or the encrypted connection would
  // be refused.
  hs.extraCaFile = smtp.CaFile();
  SetHttpSettings(hs);
  const std::wstring port = std::to_wstring(smtp.port());
  std::wstring listed;
  boxes.ExpectMessageBox(win::IDOK).Text(L"发送成功,可登录该账号查看是否收到邮件!");
  boxes.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  Run("MailAccountWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    PostGuiTask([&] {
      htmlayout::CCoolWindow* editor = ActiveWindow();
      Type(editor, L"#edt_username", L"shop@example.com");
      Type(editor, L"#password", L"s3cret-Pw");
      Type(editor, L"#edt_smtp", L"127.0.0.1");
      Type(editor, L"#edt_smtp_port", port);
      Type(editor, L"#edt_account_name", L"雀洛测试");
      // The test mail goes out before anything is saved, so it has to use the values just typed.
      in::Click(Find(editor, L"#btn_test"));
      in::Click(Find(editor, L"#btn_save"));
    });
    in::Click(Find(w, L"#btn_new"));
    for (const element& tr : Find(w, L"#tb_list").select_all(L"tr[rec_id]")) listed += tr.text() + L"|";
  });
  // One session shows that only the test button sent mail and the save did not. The recipient is
  // the account's own address.
  const auto sessions = smtp.Sessions(1);
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_TRUE(sessions[0].tls);
  EXPECT_TRUE(sessions[0].authenticated);
  EXPECT_EQ(sessions[0].rcptTo, "TO:<shop@example.com>");
  EXPECT_EQ(One("SELECT CONCAT(AccountName, ':', LoginName, ':', Smtp, ':', SmtpPort, ':', bBlockUp) FROM "
                "g_cfg_mailaccount WHERE LoginName='shop@example.com'"),
            "雀洛测试:shop@example.com:127.0.0.1:" + qv::WideToUtf8(port) + ":0");
  // Ports show as typed, never as a decimal.
  EXPECT_NE(listed.find(L"雀洛测试"), std::wstring::npos) << qv::WideToUtf8(listed);
  EXPECT_EQ(listed.find(L".0000"), std::wstring::npos) << qv::WideToUtf8(listed);
  // The senders offered to the mail window: enabled accounts only.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(AccountID ORDER BY AccountID) FROM (" +
                   std::string(FindCatalogRecord("mail_account__all_select")->Sql) +
                   ") a WHERE AccountID BETWEEN 38801 AND 38802")
                .front(),
            "38801");
}

}  // namespace
}  // namespace qvtest
