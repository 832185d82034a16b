#pragma once
// Small helpers of the order, futures and print windows: showing a customer's phone
// number with its view log, the log and status of futures unique codes, the lock
// check of futures orders, the platform's pages of an order, and the custom search
// filter dialog. None opens a transaction of its own except the unique-code
// batches; problems are shown in boxes owned by the given window.
#include <string>
#include <vector>

#include "platform/win/win.h"

namespace soci {
class session;
}
#include "services/trade_utils/trade_types.h"

// Status of a futures unique code (g_goods_ucode.Status).
enum UcodeStatus : int {
  kUcodeVoid = 0,         // 已作废
  kUcodeToPrint = 1,      // 待打印
  kUcodeToInspect = 2,    // 待验货
  kUcodeToSend = 3,       // 待发货
  kUcodeSent = 4,         // 已发货
};

namespace TradeUtils {

// Logs the viewing first; the number is shown only once the log line is written,
// since that line is the only record of who saw it.
// One line of the phone-view log for the current user; database errors raise.
void LogPhoneView(const std::wstring& modual, const std::wstring& tel);
void ShowCustomerPhone(win::HWND owner, const std::wstring& phone);
// One log line per existing code row (by the session's user); a code given twice
// still counts once. Codes are bound, at most 1,000 per statement, all in one
// transaction. An empty list sends nothing; a failure is shown, not returned.
void WriteUcodeLog(const std::vector<std::wstring>& codes, const std::wstring& text, win::HWND owner);
// Sets the status of every listed code; batches and failures as WriteUcodeLog.
void SetUcodeStatus(const std::vector<std::wstring>& codes, int status, win::HWND owner);
// The same two writes inside the caller's transaction on its session; a failure is
// thrown, so the caller can roll back what belongs together and tell it honestly.
void WriteUcodeLogIn(soci::session& session, const std::vector<std::wstring>& codes, const std::wstring& text);
void SetUcodeStatusIn(soci::session& session, const std::vector<std::wstring>& codes, int status);
// {0 "success"} when the current user may change the futures order; refusals are
// positive: 1 no order, 2 locked by another user, 3 the setting demands the lock;
// 99 with the error's text on any failure.
TradeOpResult CheckQhTradeCheckout(int tradeId);
// Opens up to six platform order pages of the order in the desktop's browser,
// each number appended encoded to the shop kind's address prefix from the
// dictionary; only http(s) prefixes are opened.
void OpenPlatformTradePage(int tradeId, win::HWND owner);
// Runs "TradeAdvancedSearchWindow" to edit filter `id` (mode 2) or create one in
// class `id` (mode 3); true when it saved.
bool OpenTradeAdvancedSearch(int id, int mode, win::HWND owner);

}  // namespace TradeUtils
