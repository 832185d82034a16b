#pragma once
// Customer mail: sending one mail over SMTP with the account the caller read from
// g_cfg_mailaccount, its log row in g_sys_mailsend, and the openers of the mail window.
#include <string>
#include <vector>

#include "platform/win/win.h"

namespace CrmUtils {

// True when the server took the mail; otherwise `error` says why (never with the
// password). Texts go as UTF-8.
bool SendMail(const std::wstring& login, const std::wstring& password, const std::wstring& server, int port,
              const std::wstring& senderName, const std::wstring& recipient, const std::wstring& subject,
              const std::wstring& body, bool html, std::wstring& error);
// The same on UTF-8 texts.
bool SendMailViaSmtp(const std::string& login, const std::string& password, const std::string& server, int port,
                     const std::string& senderName, const std::string& recipient, const std::string& subject,
                     const std::string& body, bool html, std::string& error);

enum MailSendStatus { kMailSent = 1, kMailFailed = 2 };

// One row of g_sys_mailsend; TradeID is always written as 0.
struct MailSendRecord {
  int Operator = 0;
  std::wstring CreateTime;
  std::wstring Sender, SndTo;
  int CurStatus = kMailSent;
  int TemplateID = 0;
  std::wstring MailTitle, MailBody;
  bool bHtml = false;
  std::wstring SndTime;
  int TryTimes = 0;
};
// True when the row was written; a database failure gives false.
bool InsertMailSendRecord(const MailSendRecord& record);

struct MailSendParams;
// Run "CrmMailSendWindow" with the block; true when it answered 1. The two others
// preset an empty plain-text mail.
bool OpenMailSendWindow(MailSendParams& params, win::HWND owner);
bool OpenMailSendToAddress(const std::wstring& address, int templateId, win::HWND owner);
bool OpenMailSendToCustomers(win::HWND owner, int templateId, const std::vector<int>& customerIds);

}  // namespace CrmUtils
