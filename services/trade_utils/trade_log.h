#pragma once
// The order log (g_trade_log): operation lines, notes (Type 1), the print remark
// with its log line, and marking an order completed. Every call runs on the calling
// thread's server session; the operator is the logged-in user at the time of the
// call, or for batch lines the session's user on the server (FN_CUR_USER_ID()).
#include <string>
#include <vector>

#include "db/sql/stored_check.h"
#include "platform/win/win.h"

namespace TradeUtils {

// One operation line. Database errors reach the caller.
void WriteTradeLog(int tradeId, std::wstring text);
// One line per existing order of the list, all with the same text. An empty list
// sends nothing. A failure is shown in a box owned by `owner` (may be null) and
// the call returns normally.
void WriteTradeLogBatch(const std::vector<int>& tradeIds, std::wstring text, win::HWND owner);
// WriteTradeLogBatch whose database errors reach the caller (to join a transaction).
void InsertTradeLogBatch(const std::vector<int>& tradeIds, const std::wstring& text);
// A change whose log lines go in its own transaction tells by them whether its commit
// arrived when the reply was lost: take TradeLogMark() before it, and after the loss
// LoggedAfterLoss reconnects and answers stored when every order has its line `text`
// written after the mark, not stored when none has, and unknown otherwise. Unlike the
// changed columns, the line also tells "changed now" from "was so already".
long long TradeLogMark();
db::StoredCheck LoggedAfterLoss(long long mark, const std::vector<int>& tradeIds, const std::wstring& text);
// A note (Type 1) by the current user. Database errors reach the caller.
void AddTradeNote(int tradeId, std::wstring text);
// Replaces the text of a log line by its RecID, whatever its type or author.
void UpdateTradeNote(int recId, std::wstring text);
// Number of notes of the order; 0 for an id that names no order. Database errors
// reach the caller: a failed read must not pass for "no notes".
int CountTradeNotes(int tradeId);
// Changes the print remark and logs old and new, even when they are equal. Read,
// change and log line form one transaction (or join the caller's), so the remark
// never changes without its line.
void UpdateAppendRemark(int tradeId, std::wstring remark);
// TradeStatus 11 without checks and without a log line; the caller logs.
void SetTradeCompleted(int tradeId);

}  // namespace TradeUtils
