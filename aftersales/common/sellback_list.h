#pragma once
// What every return list shares: the checked row, the search runner over a list's own
// kinds, the date/shop/warehouse filter and the single cancel.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "db/sql/sql_filter.h"
#include "services/list_export/query_export.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace sellback_list {

inline constexpr wchar_t kCaption[] = L"雀洛管理系统";
inline constexpr wchar_t kNetworkError[] = L"网络错误，请重试";
inline constexpr wchar_t kStatusChanged[] = L"退换单状态已改变!";

void Tell(win::HWND owner, const std::wstring& text);
bool Ask(win::HWND owner, const std::wstring& text);

// Checked data rows of a list, in list order; with `markedToo` also rows marked
// check="1" by a select-all that has not drawn them yet.
std::vector<htmlayout::dom::element> CheckedRows(const htmlayout::dom::element& list, bool markedToo = false);
// The first checked row's rec_id (-1 with none checked, 0 without the attribute); the
// row is kept in *current when given.
int GetCheckedSellbackId(const htmlayout::dom::element& list, htmlayout::dom::element* current = nullptr);
// A note's text asked in a box titled `title` (showing `old`), trimmed; false when the
// user stops or leaves it empty ("便签不能为空！").
bool AskNoteText(win::HWND owner, const wchar_t* title, const std::wstring& old, std::wstring& text);
// The first checked note of `notes` and its new text; false when none is checked, it
// is another user's (a hint only: the statement checks the writer again), the user
// stops, or the text is empty or unchanged.
bool AskNoteEdit(win::HWND owner, const htmlayout::dom::element& notes, int& noteId, std::wstring& old,
                 std::wstring& text);
// The text of a row's cell by its field name, empty when missing.
std::wstring RowField(const htmlayout::dom::element& row, const wchar_t* field);

// LIKE patterns of typed text: "%" and "_" typed stay wildcards, a backslash matches
// itself.
std::wstring BeginsPattern(const std::wstring& text);
std::wstring ContainsPattern(const std::wstring& text);

struct SearchKind {
  int kind;
  const char* key;
  bool contains;    // "%t%" rather than "t%"
  bool heavy;       // behind the business-hours guard
  bool withStatus;  // the status is bound before the pattern
  bool exact = false;  // the text itself, no pattern (wins over `contains`)
};

enum class SearchOutcome { kBound, kEmptyText, kRefused, kUnknownKind };

// Page-binds the list by one of the window's kinds. An empty text says "请输入查询内容";
// a heavy kind refused by the guard leaves the list as it was. Without `trim` the
// text is searched as typed, blanks included.
SearchOutcome RunSellbackSearch(win::HWND owner, const htmlayout::dom::element& list,
                                const std::vector<SearchKind>& kinds, int kind, const std::wstring& typed,
                                int status, bool trim = true);

struct FilterFields {
  std::wstring regBegin, regEnd;  // the pickers' texts
  int shopId = -1;
  int warehouseId = -1;
};
// The calendar date (yyyy-mm-dd) at the start of a picker's text, empty when it is
// not a date.
std::wstring DateOf(const std::wstring& text);
// "创建时间输入不完整!" when exactly one date is set, else empty.
std::wstring FilterRefusal(const FilterFields& f);
// "创建时间格式不正确!" when a picker holds text that is no calendar date (pasted text
// is refused rather than read as no date), else empty.
std::wstring BadDateRefusal(const FilterFields& f);
// Conditions on RegTime, ShopID and WarehouseID; the dates travel as bound values.
db::SqlFilter MakeFilter(const FilterFields& f);

// The changes below run through GuardedChange and read a lost reply back from the log
// rows they wrote. A done result (code 0) carries in `msg` what goes before the
// caller's success text: nothing, or "网络中断，已重新连接并核对：" when a lost reply was
// read back as stored. kLostNotStored: read back as not stored (msg tells, nothing
// changed); kOutcomeUnknown: the read back failed too (msg tells, the caller reads its
// list again); -3 a failure of the server (kNetworkError).
inline constexpr int kLostNotStored = -4;
inline constexpr int kOutcomeUnknown = -7;
struct OpResult {
  int code = 0;  // 0 done
  std::wstring msg;
};
// Tells what a change left: after a read back "…核对：" + `done`, a server failure
// `failed`, a refusal or a lost reply its own text. True when the caller's lists are
// to be read again (stored, or perhaps stored).
bool TellOpResult(win::HWND owner, const OpResult& r, const wchar_t* failed, const wchar_t* done);
// Runs `op` (a transaction of its own, committed only when it succeeds) through
// GuardedChange: a lost reply is read back from the g_sellback_log row `op` noted
// (change_outcome::NoteLogRow) and comes back as the codes above say.
OpResult RunLoggedOp(const char* what, const std::function<OpResult()>& op, const wchar_t* notStored);
// Cancels one return still awaiting review: the check and the change (status 2 with
// NewTradeID 0, its waiting review SMS withdrawn, the log row) in one transaction on
// the row read FOR UPDATE, so a return reviewed meanwhile is never cancelled.
OpResult CancelWaitingSellback(int sellbackId, const std::wstring& sellbackNo);

struct BatchCancelResult {
  int code = 0;  // 0 done or refused (see `refused`)
  std::wstring msg;
  std::vector<std::pair<std::wstring, std::wstring>> refused;  // number, reason
};
// Cancels the returns as a whole or not at all: every row is read FOR UPDATE, and
// one that left review or waits for manual screening refuses the batch with its
// reason. The log rows ("批量取消退换单") go in as bound values.
BatchCancelResult CancelWaitingSellbacks(const std::vector<int>& ids);

// A state step of returns past review (back to review, cancel): every row read FOR
// UPDATE and checked before anything is written, then the status with NewTradeID 0,
// optionally the waiting review SMS withdrawn, and one log row each, all in one
// transaction. A return whose exchange order is still alive is refused: that order
// must be cancelled in the order windows first.
struct StateStep {
  std::vector<int> fromStatuses;
  int toStatus = 0;
  bool withdrawSms = false;
  std::wstring exchangeRefusal;  // followed by the exchange order's number
  std::wstring logText;          // followed by the return's number
};
OpResult StepSellbacks(const std::vector<int>& ids, const StateStep& step);
// The number of the return's exchange order while that order is not cancelled; empty
// without one. Raises.
std::wstring LiveExchangeOrderNo(int newTradeId);

// Notes on a return (type 3), each with its log row in the same transaction. The
// writer is the session's own user as the server knows it; a note is changed only by
// its writer, which the statement itself checks, so a forged row attribute changes
// nothing (code -1, kNotYourNote).
inline constexpr wchar_t kNotYourNote[] = L"你不是此条便签的创建者，不能修改此便签!";
OpResult AddSellbackNote(int sellbackId, const std::wstring& text);
OpResult ChangeSellbackNote(int sellbackId, int noteId, const std::wstring& oldText, const std::wstring& text);

// Sets the cause of the returns with one log row each ("修改退换原因为:" + cause),
// all in one transaction, every value bound.
OpResult SetSellbackCause(const std::vector<int>& ids, const std::wstring& cause);

// The export's cell converter of every return list: shop, stock-in warehouse, carrier
// and operator ids written as names, each map read from the server at its first use
// in one export (one converter per export); a cell that is no number stays as it is
// (the lists read the shop and carrier names already), every other cell unchanged.
ListExport::CellConverter ConvertSellbackExportCell();

// Whether returns are taken into stock by scanning barcodes; a setting that cannot be
// read counts as no. The lists then lock the stock-in write-off.
bool StockInByBarcode();

}  // namespace sellback_list
