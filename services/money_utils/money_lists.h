#pragma once
// What the money lists and many other lists share: column sums, the source
// document of a money row, the unapproved-receipt check of dues (one or a whole
// list), ids joined for a message, and the two drill-down windows.
//
// The drill-down contract (MoneyCommonDetailWindow, MoneyPostageDetailWindow):
// - `filter` is one engine value. For a statement without "$WHERE$" it is bound as
//   the statement's single value (an id as text or integer). For a statement with
//   "$WHERE$" it must be a db::SqlFilter value (SqlFilter::ToValue()): its code
//   text fills the marker and its values are bound by name; a plain text there is
//   refused. An undefined or empty value binds nothing.
// - A row callback is never passed as an address: OpenCommonDetailWindow issues a
//   handle for the length of the modal run and puts it under `cb`; the window calls
//   back through CallDrillDownCallback, which calls nothing for a handle that was
//   never issued or whose run has ended.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "db/decimal.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "platform/win/win.h"
#include "services/money_utils/money_types.h"

namespace MoneyUtils {

// The sum of the numeric texts (a leading minus allowed, empty counts 0) of the
// elements under `root` that match the selector, an edit box's being its value;
// others are skipped.
decimal SumAmounts(const htmlayout::dom::element& root, const wchar_t* selector);

// Opens the document a money row comes from (MoneyOperationType 1..16) modally;
// `open_result` is the window's result (0 when nothing opens). -1 bad type, -2 bad id.
MoneyResult OpenSourceBill(win::HWND owner, int operationType, int operationId);

// -1 with "该单存在 N 个未审核的收支单,..." while the due has unapproved receipts or
// payments; -1 "无效的应收应付单号!" for an id below 1. Database errors raise.
MoneyResult CheckDuePendingInOut(int dueId);
// The same for every key of the map in one grouped statement; entries of dues with
// unapproved bills get code -1 and the message, the others stay as they were. A
// database error leaves the map as it was.
using DuePendingMap = std::map<int, json::value>;
void CheckDuesPendingInOut(DuePendingMap& dues);
// Marks and disables the rows (by `rec_id`) of a due list whose due has
// unapproved bills, writing the message into the row's [field='SaveResult'].
void MarkRowsWithPendingInOut(const htmlayout::dom::element& table);

// "[1, 2, 3, 4, 5, \n6]" for the ids with prefix "[", 5 per line and tail "]".
std::wstring JoinIdsForMessage(const std::vector<int>& ids, const std::wstring& prefix, int perLine,
                               const std::wstring& tail);

// A double-clicked row's record id and the drill-down window; non-zero when handled.
using DrillDownCallback = std::function<int(int recordId, win::HWND window)>;

// Runs MoneyCommonDetailWindow modally over `owner` with the statement (catalog key)
// and filter; `callback` may be empty. Always true; `result` gets the modal result.
bool OpenCommonDetailWindow(const std::wstring& title, const DrillDownCallback& callback, win::HWND owner,
                            const std::string& catalogKey, const json::value& filter, int* result = nullptr);
// Runs MoneyPostageDetailWindow (one bill's card) modally. Always true.
bool OpenPostageDetailWindow(const std::wstring& title, const std::string& catalogKey, win::HWND owner,
                             const json::value& filter, int* result = nullptr);

// The callback of a handle issued by OpenCommonDetailWindow: its result, or false
// without calling anything when the handle is not live.
bool CallDrillDownCallback(long long handle, int recordId, win::HWND window, int* result);

}  // namespace MoneyUtils
