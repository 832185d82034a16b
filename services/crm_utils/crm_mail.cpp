#include "services/crm_utils/crm_mail.h"

#include <exception>

#include "app/registry/window_registry.h"
#include "db/sql/statement_helpers.h"
#include "db/support/smtp.h"
#include "platform/base/textconv.h"
#include "services/crm_utils/send_params.h"

namespace CrmUtils {

bool SendMailViaSmtp(const std::string& login, const std::string& password, const std::string& server, int port,
                     const std::string& senderName, const std::string& recipient, const std::string& subject,
                     const std::string& body, bool html, std::string& error) {
  SmtpMail m;
  m.server = server;
  m.port = port;
  m.login = login;
  m.password = password;
  m.senderName = senderName;
  m.recipient = recipient;
  m.subject = subject;
  m.body = body;
  m.html = html;
  return SendSmtpMail(m, &error);
}

bool SendMail(const std::wstring& login, const std::wstring& password, const std::wstring& server, int port,
              const std::wstring& senderName, const std::wstring& recipient, const std::wstring& subject,
              const std::wstring& body, bool html, std::wstring& error) {
  std::string why;
  const bool sent = SendMailViaSmtp(qv::WideToUtf8(login), qv::WideToUtf8(password), qv::WideToUtf8(server), port,
                                    qv::WideToUtf8(senderName), qv::WideToUtf8(recipient), qv::WideToUtf8(subject),
                                    qv::WideToUtf8(body), html, why);
  if (!sent) error = qv::Utf8ToWide(why);
  return sent;
}

bool InsertMailSendRecord(const MailSendRecord& r) {
  try {
    ExecuteSql(
        "INSERT INTO g_sys_mailsend(Operator, TradeID, CreateTime, Sender, SndTo, CurStatus, TemplateID, MailTitle, "
        "MailBody, bHtml, SndTime, TryTimes)  VALUES(:Operator, :TradeID, :CreateTime, :Sender, :SndTo, :CurStatus, "
        ":TemplateID, :MailTitle, :MailBody, :bHtml, :SndTime, :TryTimes)",
        {r.Operator, 0, r.CreateTime, r.Sender, r.SndTo, r.CurStatus, r.TemplateID, r.MailTitle, r.MailBody,
         r.bHtml ? 1 : 0, r.SndTime, r.TryTimes});
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool OpenMailSendWindow(MailSendParams& params, win::HWND owner) {
  return RunWindowModalByName("CrmMailSendWindow", owner, &params, nullptr) == 1;
}

bool OpenMailSendToAddress(const std::wstring& address, int templateId, win::HWND owner) {
  MailSendParams p;
  p.recverType = MailSendParams::kAddress;
  p.address = address;
  p.bodyTemplateId = templateId;
  return OpenMailSendWindow(p, owner);
}

bool OpenMailSendToCustomers(win::HWND owner, int templateId, const std::vector<int>& customerIds) {
  MailSendParams p;
  p.recverType = MailSendParams::kCustomers;
  p.customerIds = customerIds;
  p.bodyTemplateId = templateId;
  return OpenMailSendWindow(p, owner);
}

}  // namespace CrmUtils
