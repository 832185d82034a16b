#pragma once
// The frame of the order desks' batch commands (review desk and print centre): the
// checked rows of the order list and their ids, the id text, the count question,
// the refused-orders report, finding and patching rows, and the batch field change
// through SP_TRADES_MODIFY_BATCH. Everything runs on the UI thread with its server
// session; nothing is kept between commands.
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "services/trade_utils/trade_types.h"

namespace soci {
class row;
}

namespace TradeBatch {

// A refused order of a procedure's result set: TradeNO, ErrorMsg and, with
// `idColumn`, the order id column's text.
TradeErrorRow ReadRefusedRow(const soci::row& r, const char* idColumn = nullptr);

// Rows directly under the list that are checked or carry check="1", in list order;
// the header rows never count.
std::vector<htmlayout::dom::element> CheckedRows(const htmlayout::dom::element& list);
// The first row in the checked state; empty when none.
htmlayout::dom::element FirstCheckedRow(const htmlayout::dom::element& list);
// A decimal attribute read from its leading digits; 0 when missing or not a number.
int LeadingIntAttr(const htmlayout::dom::element& e, const wchar_t* name);
// The rec_id of each row (0 when missing), duplicates kept.
std::vector<int> RowIds(const std::vector<htmlayout::dom::element>& rows);
// "12,15,20": the ids in decimal joined by "," without blanks.
std::wstring IdText(const std::vector<int>& ids);
// The review desk refuses a longer id text ("一次所选订单过多，请重新选择").
constexpr std::size_t kDeskIdTextLimit = 4000;
// "确定要对选中的 " + n + tail (the tail begins with its blank).
std::wstring CountQuestion(std::size_t count, const std::wstring& tail);
// The row of an order directly under the list; empty when it is not listed.
htmlayout::dom::element FindOrderRow(const htmlayout::dom::element& list, int tradeId);
// Calls `patch` for every row whose [field=TradeNO] text is none of `refusedNumbers`
// (exact comparison): procedures that answer no ids are matched by number.
void ForEachRowNotRefused(const std::vector<htmlayout::dom::element>& rows,
                          const std::set<std::wstring>& refusedNumbers,
                          const std::function<void(const htmlayout::dom::element&)>& patch);
// The error report of refused orders: captions "订单编号" and `reasonCaption`, one
// line (number, reason) per row, shown without owner.
void ShowRefusedReport(const std::wstring& title, const std::wstring& reasonCaption, const TradeErrorRows& rows);

// The rows a visible-only action takes: those a print hid (attribute `hidden`) or a
// style hides are left out.
std::vector<htmlayout::dom::element> VisibleRows(const std::vector<htmlayout::dom::element>& rows);

// The already-printed guard of print actions.
enum class PrintedGuard { None, SendBill, Waybill };

// The checks some actions run while they collect rows, in this order per row:
// same logistics (with the company required or not), the same-warehouse question,
// the already-printed guard.
struct RowChecks {
  bool sameLogistics = false;
  bool requireLogistics = false;
  bool sameWarehouse = false;
  PrintedGuard printed = PrintedGuard::None;
};
// Runs the checks with the window's boxes; false when the action ends (a refusal or
// a No). `taken` gets the rows that reach the id list; it may end empty, and then
// the action ends silently. The printed guard reads trade_bPreventPrintTwice once.
bool CheckRows(win::HWND owner, const std::vector<htmlayout::dom::element>& rows, const RowChecks& checks,
               std::vector<htmlayout::dom::element>& taken);
// The server's side of the same-logistics rule for two ids or more: false (after
// "所选择的订单必须是相同的物流") when some order has another company. The ids are
// integers joined into the text; the company is bound.
bool CheckSameLogisticsOnServer(win::HWND owner, const std::vector<int>& ids, int logisticId);
// The review desk's limit: false (after "一次所选订单过多，请重新选择") when the id
// text is longer than kDeskIdTextLimit.
bool CheckDeskIdText(win::HWND owner, const std::wstring& idText);

// Refused order ids from a cell of the refused rows (leading digits; 0 otherwise).
std::set<int> RefusedIds(const TradeErrorRows& rows, std::size_t cell);
// Frame step 10c: the row leaves the list without a refresh.
void HideRow(const htmlayout::dom::element& row);
// Frame step 10d: every row whose id is not refused leaves the list.
void RemoveRowsNotRefused(const std::vector<htmlayout::dom::element>& rows, const std::set<int>& refusedIds);
// Rows whose order id is not refused show the current user as the lock holder
// (checkio "1", data-CheckoutOperatorID, the holder's name cell).
void MarkLockHolder(const std::vector<htmlayout::dom::element>& rows, const std::set<int>& refusedIds);
// The answer of a lock call (CheckoutTrades, CheckinTrades): `failure` when it failed,
// the refused orders in the list window `title`; true when some of the `sent` orders
// passed, and then `refusedIds` holds the refused ids (third cell).
bool LockOutcome(win::HWND owner, bool ok, const TradeErrorRows& refused, std::size_t sent, const wchar_t* failure,
                 const wchar_t* title, std::set<int>& refusedIds);
// The forced-checkout password typed into TradeInputWindow (type 9), checked against
// the setting trade_ForceCheckoutPassWord; "密码错误" when it does not match, the
// error's text when the setting cannot be read. False also when the dialog is left.
bool AskForceCheckoutPassword(win::HWND owner);
// "是" for a non-zero flag, "否" for 0.
const wchar_t* FlagText(int value);

// One member of the batch field change: its texts and particular steps.
struct FieldChange {
  enum class Report {
    WhenCountShort,         // the report when @PassCount is not the number of rows
    WhenRefused,            // the report when it holds a row
    CountShortElseAllDone,  // as WhenCountShort, else "全部修改成功！"
    DoneThenCountShort,     // "处理完成!", then as WhenCountShort
    Never,                  // refused rows only keep their old values
  };
  int kind = 0;  // 0: the warehouse by address (SP_TRADES_MODIFY_WA_BATCH)
  const wchar_t* emptySelection = L"";
  const wchar_t* reportTitle = L"";
  const wchar_t* questionTail = L"";
  Report report = Report::WhenCountShort;
  bool askForOne = false;    // the count question for a single order too
  std::size_t maxRows = 0;   // more rows are refused before anything is asked; 0 none
  // A flag change writes the flag's name into this cell; flag 0 is named `noFlagName`.
  const char* flagCell = "[field=TradeFlagID]";
  const wchar_t* noFlagName = L"无";
  // A failure shows the error's own text instead of "网络错误，请重试".
  bool failureShowsError = false;
};
// One run on the checked rows of `list`: selection, limits, `beforeQuestion` (false
// ends the run), the count question, the call, `patch` for every row that passed
// (a flag change also sets colour, title, data-TradeFlagID and its cell), the report.
// A database error says "网络错误，请重试" (or its own text, `failureShowsError`); rows
// patched before it keep their values. True when the procedure ran.
bool RunFieldChange(win::HWND owner, const htmlayout::dom::element& list, const FieldChange& member, int newValue,
                    const std::function<bool(const std::vector<htmlayout::dom::element>&)>& beforeQuestion,
                    const std::function<void(const htmlayout::dom::element&)>& patch);

}  // namespace TradeBatch

// The field a batch change sets (the procedure's TEMP_VALUE).
enum TradeBatchFieldKind : int {
  kBatchFieldFlag = 1,
  kBatchFieldWarehouse = 2,
  kBatchFieldSalesman = 3,
  kBatchFieldLogistics = 4,
  kBatchFieldConfirmStatus = 6,  // the payment-arrival state (g_trade_extend.ConfirmStatus)
  kBatchFieldPicker = 8,
};

struct TradeBatchModifyResult {
  TradeErrorRows refused;  // (TradeNO, ErrorMsg) in the procedure's order
  std::set<std::wstring> refusedNumbers;
  int passCount = 0;  // @PassCount; 0 when the procedure left it null
};

// SP_TRADES_MODIFY_BATCH for the current user, then "SELECT @PassCount;" on the same
// session. Database errors reach the caller.
TradeBatchModifyResult TradeBatchModify(int kind, const std::wstring& tradeIds, int newId);
// SP_TRADES_MODIFY_WA_BATCH (the warehouse chosen by each order's address) the same way.
TradeBatchModifyResult TradeBatchModifyWarehouseByAddress(const std::wstring& tradeIds);
