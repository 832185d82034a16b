#include "crm/mail_send/mail_batch.h"

#include <soci/soci.h>

#include <cwchar>
#include <exception>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/crm_utils/crm_macros.h"
#include "services/crm_utils/crm_mail.h"

namespace mail_send {

RecipientTexts BuildRecipientTexts(std::size_t count, const std::function<std::wstring(std::size_t)>& entry) {
  RecipientTexts t;
  for (std::size_t i = 0; i < count; ++i) {
    if (t.longText.size() >= 500) {
      t.longText += L"...";
      break;
    }
    const std::wstring e = entry(i);
    t.longText += e + L";";
    if ((i + 1) % 10 == 0) t.longText += L"\r";
    if (t.shortText.size() < 25) t.shortText += e + L";";
  }
  if (t.shortText.size() >= 25) t.shortText += L"...";
  return t;
}

std::vector<MailAccount> LoadAccounts(int accountId) {
  std::vector<MailAccount> accounts;
  std::string sql = "SELECT AccountID, AccountName, LoginName, LoginPwd, Smtp, SmtpPort FROM g_cfg_mailaccount WHERE bBlockUp=0 ";
  db::SqlValues values;
  if (accountId > 0) {
    sql += "AND AccountID=:p1";
    values.push_back(db::SqlValue(accountId));
  }
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        MailAccount a;
        a.id = static_cast<int>(db::CellInt(r, 0));
        a.name = qv::Utf8ToWide(db::CellText(r, 1));
        a.login = qv::Utf8ToWide(db::CellText(r, 2));
        a.password = qv::Utf8ToWide(db::CellText(r, 3));
        a.server = qv::Utf8ToWide(db::CellText(r, 4));
        const int port = static_cast<int>(std::wcstol(qv::Utf8ToWide(db::CellText(r, 5)).c_str(), nullptr, 10));
        a.port = port > 0 && port < 65536 ? port : 25;
        accounts.push_back(std::move(a));
        return true;
      },
      values);
  return accounts;
}

bool SendOne(const MailAccount& account, const std::wstring& to, const MailText& text, std::wstring* error) {
  std::wstring why;
  const bool sent = CrmUtils::SendMail(account.login, account.password, account.server, account.port, account.name,
                                       to, text.subject, text.body, text.html, why);
  CrmUtils::MailSendRecord r;
  r.Operator = BasicTools::GetCurrentUserId();
  r.CreateTime = r.SndTime = GetNowText();
  r.Sender = account.login;
  r.SndTo = to;
  r.CurStatus = sent ? CrmUtils::kMailSent : CrmUtils::kMailFailed;
  r.TemplateID = text.templateId;
  r.MailTitle = text.subject;
  r.MailBody = text.body;
  r.bHtml = text.html;
  CrmUtils::InsertMailSendRecord(r);
  if (!sent && error) *error = why;
  return sent;
}

std::wstring CustomerAddress(int customerId) {
  std::wstring address;
  ForEachServerRow(
      "SELECT IFNULL(EMail, '')AS EMail FROM g_customer_customerlist WHERE CustomerID=:p1",
      [&](const soci::row& r) { return address = qv::Utf8ToWide(db::CellText(r, 0)), false; }, {customerId});
  return address;
}

BatchResult RunBatch(const std::vector<MailAccount>& accounts, const MailText& text,
                     const std::vector<std::wstring>& addresses, const std::vector<int>& customerIds, bool customers,
                     const std::function<void(int)>& progress) {
  BatchResult result;
  if (accounts.empty()) return result;
  CrmUtils::TemplateMacroNames subjectNames, bodyNames;
  CrmUtils::ParseTemplateMacros(text.subject, subjectNames);
  CrmUtils::ParseTemplateMacros(text.body, bodyNames);
  const bool macros = !subjectNames.empty() || !bodyNames.empty();
  const std::size_t count = customers ? customerIds.size() : addresses.size();
  std::size_t turn = 0, tried = 0;
  for (std::size_t i = 0; i < count; ++i, turn = (turn + 1) % accounts.size()) {
    MailText filled = text;
    std::wstring to;
    try {
      CrmUtils::TemplateMacroMap values = CrmUtils::GetMailMacroTable();
      if (customers) {
        if (macros) {
          CrmUtils::TemplateMacroNames all = subjectNames;
          all.insert(all.end(), bodyNames.begin(), bodyNames.end());
          CrmUtils::LoadCustomerMailMacros(values, customerIds[i], all);
        }
        to = CustomerAddress(customerIds[i]);
        if (Trim(to).empty()) to.clear();
      } else {
        to = addresses[i];
      }
      if (!subjectNames.empty()) CrmUtils::FillTemplateMacros(values, filled.subject, subjectNames);
      if (!bodyNames.empty()) CrmUtils::FillTemplateMacros(values, filled.body, bodyNames);
    } catch (const std::exception&) {
      result.databaseError = true;
      return result;
    }
    if (to.empty()) {
      ++result.failures;
    } else {
      ++tried;
      if (!SendOne(accounts[turn], to, filled, nullptr)) ++result.failures;
    }
    ++result.done;
    if (progress && count) progress(static_cast<int>((customers ? i + 1 : tried) * 100 / count));
  }
  return result;
}

std::wstring BatchSummary(std::size_t count, std::size_t failures) {
  return L"发送完成\n共发送 " + std::to_wstring(count) + L" 封邮件\n发送失败 " + std::to_wstring(failures) + L" 封\n";
}

}  // namespace mail_send
