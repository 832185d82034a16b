#pragma once
// The SMS queue: customer SMS are rows of g_sms_send grouped by a batch number; the
// server's "sms" service sends them. Openers of the SMS windows behind the
// manual-sending switch, queueing, sending, cancelling and the account's balance.
#include <string>
#include <vector>

#include "db/decimal.h"
#include "platform/htmlayout/value.h"
#include "platform/win/win.h"

namespace CrmUtils {

enum SmsStatus {
  kSmsWaitingNow = 1,  // "待发送-实时"
  kSmsWaiting = 2,     // "待发送"
  kSmsSent = 3,        // "发送成功"
  kSmsFailed = 4,      // "发送失败"
  kSmsCancelled = 5,   // "取消发送"
};

enum SmsType {
  kSmsTypeContact = 7,       // "联系客户"
  kSmsTypeTradeNotice = 9,   // "订单通知"
  kSmsTypeExcelImport = 10,  // "Excel导入"
};

// The texts the lists show for the codes; empty for an unknown code.
std::wstring SmsStatusText(int status);
std::wstring SmsTypeText(int type);

// Each opener first checks the switch "sms_bSendByManual" (exactly 1), else tells the
// user and opens nothing. True when the window answered 1.
bool OpenSmsSendToPhones(int smsType, win::HWND owner, const std::vector<std::wstring>& phones);
bool OpenSmsSendToTrades(win::HWND owner, const std::vector<json::value>& trades);
bool OpenSmsSendMarketing(int marketingId, win::HWND owner);
bool OpenSmsSendSimple(win::HWND owner, const std::wstring& tel, const std::wstring& content);

// A new batch number from the server; a database failure raises.
std::wstring NewSmsBatchNo();

// Queues one row with status 1. A text without "回T退订" or "退订回T" is refused with
// a message; a database failure gives false without one.
bool InsertSmsSend(int targetId, int smsCount, const std::wstring& phones, const std::wstring& msg,
                   const std::wstring& batchNo, int smsType);

// The server sends the waiting rows of a batch, or one row again. The answer goes to
// the outputs; true when the command ran, false (outputs untouched) when it failed.
bool SendSmsBatch(const std::wstring& batchNo, int& status, int& sentCount, std::wstring& message);
bool SendSmsRecords(int recId, int& status, int& sentCount, std::wstring& message);
// The batch's send that raises its failure (a lost reply among them).
void SendSmsBatchOrRaise(const std::wstring& batchNo, int& status, int& sentCount, std::wstring& message);
void SendSmsRecordsOrRaise(int recId, int& status, int& sentCount, std::wstring& message);

// Waiting rows (1 or 2) become 5; true when at least one changed. Database failures raise.
bool CancelSmsRecord(int recId);
bool CancelSmsBatch(const std::wstring& batchNo);

// The number of SMS the balance pays for, rounded down; 0 when the price is 0, and 0
// with both outputs 0 when the query fails.
int QuerySmsBalance(decimal& balance, decimal& price);

}  // namespace CrmUtils
