/*
 * Edits one row of g_cfg_mailaccount, or inserts one when the window is opened without a
 * parameter. OnCreate fixes accountId_ (0 means a new account) and, for a stored one, fills the
 * form and reads the same columns into loaded_. Test and save both start with ReadForm, which
 * checks the page's fields and fills a Form. The test sends a mail with those values; the save
 * writes them through settings::SaveLoaded, which gets the loaded record so that a change made
 * elsewhere in the meantime can be refused.
 */
#include "settings/mail_account_detail/mail_account_detail_window.h"

#include <soci/soci.h>

#include <cwchar>
#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/crm_utils/crm_mail.h"
#include "services/crm_utils/mail_accounts.h"
#include "settings/common/loaded_save.h"

using htmlayout::dom::element;

namespace {

// The password is left out: the page never holds the stored one.
const char kLoad[] =
    "SELECT AccountName, LoginName, Smtp, SmtpPort, bBlockUp FROM g_cfg_mailaccount WHERE AccountID=:p1";
// OnSave lists its values in placeholder order. The password is third here and absent in the next
// statement, so every later placeholder there moves up by one.
const char kUpdate[] =
    "UPDATE g_cfg_mailaccount SET AccountName=:p1, LoginName=:p2, LoginPwd=:p3,  Smtp=:p4, SmtpPort=:p5, "
    "bBlockUp=:p6 "
    "WHERE AccountID=:p7 ";
const char kUpdateKeepingPassword[] =
    "UPDATE g_cfg_mailaccount SET AccountName=:p1, LoginName=:p2, Smtp=:p3, SmtpPort=:p4, bBlockUp=:p5 "
    "WHERE AccountID=:p6 ";
const char kInsert[] =
    "INSERT INTO g_cfg_mailaccount SET AccountName=:p1, LoginName=:p2, LoginPwd=:p3,  Smtp=:p4, "
    "SmtpPort=:p5, "
    "bBlockUp=:p6";

// Returns the first column of the first row. The lambda stores the cell and then yields false,
// which ends the walk; without a row n keeps its 0, so no row and a count of 0 look the same to
// callers.
long long FirstInt(const char* sql, const db::SqlValues& values) {
  long long n = 0;
  ForEachServerRow(
      sql, [&](const soci::row& r) { return n = db::CellInt(r, 0), false; }, values);
  return n;
}

}  // namespace

const WindowClassRegistration& CMailAccountDetailWindow::Registration() {
  static const WindowClassRegistration r{"MailAccountDetailWindow",
                                         "CMailAccountDetailWindow",
                                         L"setting/mail_account/mail_account_detail.html",
                                         L"邮箱账号信息",
                                         420,
                                         360,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CMailAccountDetailWindow::OnCreate(void* param) {
  // The id is copied, so the caller's int is not needed after this call.
  accountId_ = param ? *static_cast<const int*>(param) : 0;
  if (!param) return SetTitle(L"新建邮箱账号");
  SetTitle(L"修改邮箱账号");
  FindCtrl(this, "#tb_detail").xcall("bind", {json::value(kLoad), json::value(accountId_)});
  // The password stays on the server: it is not compared.
  loaded_ = change_outcome::LoadedRecord(
      "SELECT AccountName, LoginName, Smtp, SmtpPort, bBlockUp FROM g_cfg_mailaccount WHERE "
      "AccountID=:p1",
      {accountId_});
  try {
    loaded_.Load();
  } catch (const std::exception&) {
    // An account never read refuses its save as changed rather than overwrite it.
  }
}

bool CMailAccountDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMailAccountDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_test", BUTTON_CLICK, &W::OnTest),
      {},
  };
  // The base class gets the event only when no entry of the table reports it handled.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Fills f from the page and answers whether it may be used. Login, password, server and port are
// checked in that order and only the first failure is shown. Trim serves the emptiness tests; f
// keeps the texts as they were typed.
bool CMailAccountDetailWindow::ReadForm(Form& f) {
  f.login = GetCtrlText(this, "[field='LoginName']", L"");
  f.password = GetCtrlText(this, "[field='LoginPwd']", L"");
  f.smtp = GetCtrlText(this, "[field='Smtp']", L"");
  f.port = GetCtrlText(this, "[field='SmtpPort']", L"");
  f.name = GetCtrlText(this, "[field='AccountName']", L"");
  f.blocked = GetCtrlBool(this, "[field='bBlockUp']", false);
  const wchar_t* missing = nullptr;
  if (Trim(f.login).empty()) missing = L"邮箱账号为空!";
  // An existing account keeps its stored password when the edit is left empty.
  else if (accountId_ == 0 && Trim(f.password).empty())
    missing = L"邮箱账号密码为空!";
  else if (Trim(f.smtp).empty())
    missing = L"SMTP服务器地址为空!";
  else if (Trim(f.port).empty())
    missing = L"SMTP端口为空!";
  if (missing) {
    ShowMessage(false, missing, hwnd());
    return false;
  }
  // Declining the question ends the read like a failed check. Accepting it copies the login into
  // the name and into the edit, so the next test or save finds a name and does not ask again.
  if (Trim(f.name).empty()) {
    if (!AskYesNo(L"雀洛管理系统", hwnd(), L"邮箱账号昵称为空,默认将使用邮箱账号!")) return false;
    f.name = f.login;
    SetCtrlText(this, "[field='AccountName']", f.name);
  }
  return true;
}

void CMailAccountDetailWindow::OnTest() {
  Form f;
  if (!ReadForm(f)) return;
  // The port is parsed only for the test: "465" gives 465, and a text that does not begin with a
  // number gives 0. The save binds the text itself.
  const int port = static_cast<int>(std::wcstol(f.port.c_str(), nullptr, 10));
  std::wstring password = f.password, error;
  // ReadForm has already refused a blank password for a new account, so the lookup runs only with
  // the id of a stored one.
  if (Trim(password).empty() && !CrmUtils::ReadMailAccountPassword(accountId_, password))
    return ShowMessage(false, L"测试失败:无法读取该账号已保存的密码", hwnd());
  if (CrmUtils::SendMail(f.login, password, f.smtp, port, f.name, f.login, L"测试邮件", L"测试邮件", false,
                         error))
    return ShowMessage(false, L"发送成功,可登录该账号查看是否收到邮件!", hwnd());
  ShowMessage(false, L"测试失败:" + error, hwnd());
}

void CMailAccountDetailWindow::OnSave() {
  Form f;
  if (!ReadForm(f)) return;
  const int blocked = f.blocked ? 1 : 0;
  const char kSameAccounts[] =
      "SELECT COUNT(*) FROM g_cfg_mailaccount WHERE AccountName=:p1 AND LoginName=:p2 AND Smtp=:p3 AND "
      "SmtpPort=:p4";
  const db::SqlValues same{f.name, f.login, f.smtp, f.port};
  long long before = 0;
  // Counted before the insert, to settle a lost reply later: with 1 such account before, a count
  // of 2 afterwards means the insert arrived, while 1 means it did not. If the count cannot be
  // read there is nothing to compare with, so the save does not start.
  if (accountId_ == 0) {
    const db::GuardedResult counted =
        db::GuardedRead("mail accounts alike", [&] { before = FirstInt(kSameAccounts, same); });
    if (counted.outcome != db::GuardedOutcome::kDone) {
      if (!counted.reconnectFailed) ShowMessage(false, L"网络错误，请重试", hwnd());
      return;
    }
  }
  settings::LoadedSave save;
  save.what = "mail account save";
  // Only a stored account has a loaded record to compare; a new one passes null.
  save.loaded = accountId_ > 0 ? &loaded_ : nullptr;
  save.changedText = L"邮箱账号已经被系统或者其它人员修改，请重新打开后再修改！";
  save.goneText = L"保存失败!";
  // An empty text means the write succeeded, any other is the message of its failure. The lambdas
  // capture locals by reference, so they may run only until OnSave returns.
  save.write = [&]() -> std::wstring {
    if (accountId_ > 0) {
      soci::session& s = *CreateDbConnection();
      // A blank password edit picks the statement without LoginPwd, which leaves the stored
      // password alone; a typed one picks kUpdate with the password as third value.
      const long long changed =
          Trim(f.password).empty()
              ? ExecuteCountingRows(s, kUpdateKeepingPassword,
                                    {f.name, f.login, f.smtp, f.port, blocked, accountId_})
              : ExecuteCountingRows(s, kUpdate,
                                    {f.name, f.login, f.password, f.smtp, f.port, blocked, accountId_});
      // An unchanged row counts as not changed: only a row that is gone fails.
      if (changed == 0 &&
          FirstInt("SELECT COUNT(*) FROM g_cfg_mailaccount WHERE AccountID=:p1", {accountId_}) == 0)
        return L"保存失败!";
      return L"";
    }
    ExecuteSql(kInsert, {f.name, f.login, f.password, f.smtp, f.port, blocked});
    // LAST_INSERT_ID() belongs to the connection, so it must be asked on the one that ran the
    // insert, before anything else is inserted there.
    return FirstInt("SELECT LAST_INSERT_ID();", {}) <= 0 ? L"保存失败!" : L"";
  };
  // A new account has no unique key: one more account of the sent values is the one sent.
  if (accountId_ == 0) save.stored = [&] { return FirstInt(kSameAccounts, same) > before; };
  save.texts = {L"保存成功!", L"网络中断，邮箱账号未保存，已重新连接，请重新保存", L"网络错误，请重试", true};
  // When nothing was saved the window stays open with the typed values, ready for another try. Any
  // other outcome closes it with 1, on which the account list reads itself again.
  if (settings::SaveLoaded(hwnd(), save) == change_outcome::Told::kNotDone) return;
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CMailAccountDetailWindow);
