#pragma once
// What the three SMS sending windows share: the length counters under the text, the
// SMS count of a text, the known macros it uses, the question before a long text, the
// template choice and the result texts.
#include <functional>
#include <string>
#include <vector>

#include "app/framework/base_window.h"
#include "services/crm_utils/crm_macros.h"

namespace crm_sms {

inline constexpr int kCharsPerSms = 66;
inline constexpr wchar_t kBoxCaption[] = L"雀洛管理系统";
inline constexpr wchar_t kNetworkError[] = L"网络错误，请重试";

// The text holds "回T退订" or "退订回T", exactly as written.
bool HasUnsubscribePhrase(const std::wstring& text);

// UTF-16 code units, as the gateway counts: a character above U+FFFF counts 2.
int SmsTextLength(const std::wstring& text);
// SMS the text goes out as: the length divided by 66, rounded up.
int SmsPieces(const std::wstring& text);

// #sp_totalwords gets the length of #pt_msg, #sp_defined the known macros it uses
// joined by "," (cut at 100 characters, then "......").
void UpdateSmsTextStats(CBaseWindow* window);

// The placeholders of the text that name one of the SMS macros, in order, repeats kept.
CrmUtils::TemplateMacroNames KnownSmsMacros(const std::wstring& text);

// False when the text makes two or more SMS and the user answers No.
bool ConfirmSmsPieces(win::HWND owner, const std::wstring& text);

// The first `length` characters followed by `tail` when the text is longer.
std::wstring CutText(const std::wstring& text, std::size_t length, const wchar_t* tail);

// The template chosen in #sel_template into #pt_msg (0: the text emptied). With
// `markGrouping` the chosen option carries bGroupByTradeNO2 "1" or "0". A database
// error is told.
void LoadChosenTemplate(CBaseWindow* window, bool markGrouping);

// "发送批号 ..." of a finished send of `queued` SMS of which `sent` went out; failures
// never read below 0.
std::wstring SendResultText(const std::wstring& batchNo, int queued, int sent);
// The same for the one SMS of a test send.
std::wstring TestResultText(const std::wstring& batchNo, int sent);

// What became of sending a queued batch: the command's answer or, after a lost reply,
// what the batch's rows hold. The command is never sent again: the first may have sent
// the messages.
struct BatchSend {
  enum Kind { kAnswered, kReadBack, kUnknown } kind = kAnswered;
  int sent = 0;
  int waiting = 0;       // read back: rows still queued
  std::wstring message;  // the command's answer
};
BatchSend SendQueuedBatch(const std::wstring& batchNo);
// The text to tell: SendResultText (TestResultText with `test`); after a read back the
// same headed "网络中断，已重新连接并核对：" with the SMS still queued; unknown:
// "操作结果未知，已重新读取，请核对" with the batch number to look it up by.
std::wstring BatchSendText(const std::wstring& batchNo, int queued, const BatchSend& send, bool test = false);

// How queueing numbers 100 to a row ended.
enum class QueueEnd { kQueued, kFullRowRefused, kLastRowRefused };
// The numbers joined by "," into rows of 100 (the rest in a last row) through
// CrmUtils::InsertSmsSend; stops at the first refused row. The caller owns the
// transaction.
QueueEnd QueueNumbersInRows(const std::vector<std::wstring>& numbers, const std::wstring& text,
                            const std::wstring& batchNo, int smsType, int targetId);

// How writing a batch's queue rows ended.
enum class BatchQueue {
  kQueued,     // stored (read back after a lost reply or not): send it
  kNotQueued,  // refused or not stored: told, nothing queued
  kUnknown,    // may be stored: "操作结果未知，已重新读取，请核对" told; not to be sent again
};
// Writes a batch's rows in one transaction: `queue` writes them and answers a refusal's
// text (told; the transaction rolled back) or an empty text. A lost reply is read back
// by the batch number, so a batch is never queued twice. A failure is told with
// `failedPrefix` and the server's message, or "网络错误，请重试" without a prefix.
BatchQueue QueueBatch(win::HWND owner, const std::wstring& batchNo,
                      const std::function<std::wstring()>& queue, const std::wstring& failedPrefix = {});

// One viewing-log row ("发送短信查看") per number, 100 to a statement, all values bound.
void WriteViewingLog(const std::vector<std::wstring>& numbers);

}  // namespace crm_sms
