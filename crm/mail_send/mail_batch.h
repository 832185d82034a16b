#pragma once
// The mail window's sending without its page: the recipient texts, the accounts, one
// mail with its log row, and the batch that gives the accounts turns.
#include <functional>
#include <string>
#include <vector>

namespace mail_send {

struct RecipientTexts {
  std::wstring shortText;  // the field: entries while under 25 characters, then "..."
  std::wstring longText;   // its tooltip: entries while under 500 characters, a CR after every tenth
};
// `entry(i)` is asked only for the entries the texts need.
RecipientTexts BuildRecipientTexts(std::size_t count, const std::function<std::wstring(std::size_t)>& entry);

struct MailAccount {
  int id = 0;
  std::wstring name, login, password, server;
  int port = 25;
};
// Active accounts in the server's order; a chosen id (above 0) only that one. Database
// errors raise.
std::vector<MailAccount> LoadAccounts(int accountId);

struct MailText {
  std::wstring subject, body;
  bool html = false;
  int templateId = 0;  // the opener's, for the log
};
// Sends one mail and writes its log row (status 1 or 2; the row's own failure is
// ignored). `error` gets the reason of a failed send, never the password.
bool SendOne(const MailAccount& account, const std::wstring& to, const MailText& text, std::wstring* error);

// The address of a customer, empty when there is none. Database errors raise.
std::wstring CustomerAddress(int customerId);

struct BatchResult {
  std::size_t done = 0;  // entries tried or skipped
  std::size_t failures = 0;
  bool databaseError = false;  // the batch stopped before the entry after `done`
};
// The accounts take turns, one entry each, a skipped entry using up its turn. Kind 3:
// addresses; kind 4: customer ids (their macros filled when the texts hold any).
// `progress` gets percentages.
BatchResult RunBatch(const std::vector<MailAccount>& accounts, const MailText& text,
                     const std::vector<std::wstring>& addresses, const std::vector<int>& customerIds, bool customers,
                     const std::function<void(int)>& progress);

// "发送完成\n共发送 N 封邮件\n发送失败 F 封\n".
std::wstring BatchSummary(std::size_t count, std::size_t failures);

}  // namespace mail_send
