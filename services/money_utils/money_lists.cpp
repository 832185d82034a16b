/*
 * Backs the lists of money rows: it sums column texts, opens the document a row comes from, finds
 * dues with unapproved bills and runs the drill-down windows. The check of one due lets database
 * errors through, while the map and table checks share one grouped query and change nothing when
 * it fails. For a drill-down, the row callback is stored in a process-wide table and only its
 * number goes into the window's parameters. CallDrillDownCallback turns that number back into the
 * callback while the modal run lasts.
 */
#include "services/money_utils/money_lists.h"

#include <soci/soci.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/base/validation.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/text_tools.h"

using htmlayout::dom::element;

namespace MoneyUtils {

namespace {

std::wstring MoneyPendingInOutText(long long count) {
  return L"该单存在 " + std::to_wstring(count) + L" 个未审核的收支单,请审核后再操作该单!";
}

// Callbacks of the drill-down runs now open, by the handle each run was given.
// MoneyDrillDownHandleTable are never reused, so one from an ended run stays dead.
struct DrillDownHandles {
  // Guards both the map and the counter; hold it for every access to either.
  std::mutex mutex;
  std::map<long long, DrillDownCallback> live;
  // Raised before it is used, so the first handle is 1 and 0 stays free to mean that there is no
  // callback.
  long long last = 0;
};

DrillDownHandles& MoneyDrillDownHandleTable() {
  static DrillDownHandles h;
  return h;
}

// Keeps a callback registered for exactly the lifetime of this object. The destructor also runs
// when the modal call throws, so no entry outlives its run. Copying is deleted because the copy's
// destructor would erase the entry while the first object still relies on it.
class IssuedDrillDownHandle {
 public:
  explicit IssuedDrillDownHandle(const DrillDownCallback& cb) {
    // An empty callback takes no handle: the number stays 0, and the destructor then has nothing
    // to erase.
    if (!cb) return;
    DrillDownHandles& h = MoneyDrillDownHandleTable();
    std::lock_guard<std::mutex> lock(h.mutex);
    handle_ = ++h.last;
    h.live.emplace(handle_, cb);
  }
  ~IssuedDrillDownHandle() {
    if (!handle_) return;
    DrillDownHandles& h = MoneyDrillDownHandleTable();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.live.erase(handle_);
  }
  IssuedDrillDownHandle(const IssuedDrillDownHandle&) = delete;
  IssuedDrillDownHandle& operator=(const IssuedDrillDownHandle&) = delete;
  long long handle() const { return handle_; }

 private:
  long long handle_ = 0;
};

json::value MoneyFilterOrEmpty(const json::value& filter) {
  return filter.is_undefined() ? json::value(L"") : filter;
}

// The arrival's serial-number flag; a failed read is told and counts as 0.
int MoneyArrivalUsesSn(win::HWND owner, int id) {
  int useSn = 0;
  try {
    ForEachRow("SELECT bUseSN FROM g_purchase_arrivalorder WHERE AOrderID=:AOrderID", *CreateDbConnection(),
               [&](const soci::row& r) {
                 // No matching row leaves the flag at 0, the same value as a failed read, but
                 // without the message.
                 useSn = static_cast<int>(db::CellInt(r, 0));
                 return false;
               },
               {id});
  } catch (const std::exception&) {
    win::MessageBoxW(owner, L"网络错误，请重试", kProductCaption, win::MB_OK | win::MB_ICONWARNING);
    if (owner) win::SetFocus(owner);
    useSn = 0;
  }
  return useSn;
}

}  // namespace

decimal SumAmounts(const element& root, const wchar_t* selector) {
  decimal sum(0);
  if (!root || !selector) return sum;
  for (const element& e : root.select_all(selector)) {
    // An edit box holds its text as its value, not as content.
    const std::wstring text = e.tag() == L"input" ? ElementValueText(e, L"") : e.text();
    // Texts that are not numbers are dropped before decimal sees them. Cells "12.50", "", "abc"
    // and "-2" add up to 10.50.
    if (!BasicTools::IsDecimalText(text, true)) continue;
    if (!text.empty()) sum += decimal(text);
  }
  return sum;
}

MoneyResult OpenSourceBill(win::HWND owner, int operationType, int operationId) {
  // The type is tested before the id, so a call with both wrong reports -1, not -2.
  if (operationType < 1 || operationType > 16) return MakeMoneyResult(-1, L"无效的来源!");
  if (operationId <= 0) return MakeMoneyResult(-2, L"无效的来源单号!");
  int opened = 0;
  switch (operationType) {
    case kOpSalesDelivery:
      opened = BasicTools::OpenDocumentByType(1, owner, operationId);
      break;
    case kOpPurchaseArrival: {
      json::value m = json::value::make_map();
      m.set_item("type", json::value(L"view"));
      m.set_item("order_id", json::value(operationId));
      // The flag is read before the window opens; after a failed read the user sees the message
      // first and the arrival then opens with 0.
      m.set_item("use_sn", json::value(MoneyArrivalUsesSn(owner, operationId)));
      opened = RunWindowModalByName("PurchaseAOrderWindow", owner, &m, nullptr);
      break;
    }
    case kOpSalesReturn:
      opened = BasicTools::OpenDocumentByType(3, owner, operationId);
      break;
    case kOpPurchaseReturn:
      opened = BasicTools::OpenDocumentByType(13, owner, operationId);
      break;
    case kOpOffset:
    case kOpTransferOut:
    case kOpOtherInOut:
    case kOpTransferIn:
      opened = BasicTools::OpenDocumentByType(6, owner, operationId);
      break;
    case kOpOpeningBalance:
      OpenCommonDetailWindow(L"应收应付单详细信息", nullptr, owner, "money_due_detail_dueid",
                             json::value(std::to_wstring(operationId)));
      break;
    case kOpPurchaseOrder:
      opened = BasicTools::OpenDocumentByType(2, owner, operationId);
      break;
    default:
      break;  // settlement and platform operations have no window of their own
  }
  MoneyResult r = json::value::make_map();
  r.set_item("open_result", json::value(opened));
  // Code 0 says that the type and id were accepted, not that a window was shown: a type handled by
  // the default case also ends here, with open_result 0.
  r.set_item("code", json::value(0));
  r.set_item("msg", json::value(L""));
  return r;
}

MoneyResult CheckDuePendingInOut(int dueId) {
  if (dueId <= 0) return MakeMoneyResult(-1, L"无效的应收应付单号!");
  long long count = 0;
  ForEachRow("SELECT COUNT(1) FROM g_money_inout WHERE DueID=:DueID AND CurStatus=0 ;", *CreateDbConnection(),
             [&](const soci::row& r) {
               // COUNT without GROUP BY yields one row even when no bill matches, so a due without
               // bills, or an unknown one, reads 0 and passes.
               count = db::CellInt(r, 0);
               return false;
             },
             {dueId});
  if (count < 1) return MakeMoneyResult(0, L"");
  return MakeMoneyResult(-1, MoneyPendingInOutText(count));
}

namespace {

// The unapproved bills of each due of `ids` that has any, from one grouped statement;
// nothing when the statement fails.
std::optional<std::vector<std::pair<int, long long>>> PendingInOutCounts(const std::vector<int>& ids) {
  // The ids are integers, so joining them into the statement brings in no free text. The list must
  // not be empty, or IN would have no values; both callers return early in that case. Dues without
  // unapproved bills get no row at all.
  const std::string sql = "SELECT DueID, COUNT(1) AS InOutCount FROM g_money_inout WHERE DueID IN (" +
                          JoinIntsA(", ", ids) + ") AND CurStatus=0 GROUP BY DueID";
  std::vector<std::pair<int, long long>> pending;
  try {
    ForEachRow(sql, *CreateDbConnection(), [&](const soci::row& r) {
      pending.emplace_back(static_cast<int>(db::CellInt(r, 0)), db::CellInt(r, 1));
      return true;
    });
  } catch (const std::exception&) {
    // Distinct from an empty vector, which means the query ran and found nothing. Rows read before
    // the error are discarded, so callers never act on a partial answer.
    return std::nullopt;
  }
  return pending;
}

}  // namespace

void CheckDuesPendingInOut(DuePendingMap& dues) {
  if (dues.empty()) return;
  std::vector<int> ids;
  ids.reserve(dues.size());
  for (const auto& entry : dues) ids.push_back(entry.first);
  const auto pending = PendingInOutCounts(ids);
  if (!pending) return;
  for (const auto& [dueId, count] : *pending) {
    auto it = dues.find(dueId);
    if (it == dues.end()) continue;
    // An entry that is not yet a map is replaced by one, since code and msg are set as items; an
    // existing map keeps its other items.
    if (!it->second.is_map()) it->second = json::value::make_map();
    it->second.set_item("code", json::value(-1));
    it->second.set_item("msg", json::value(MoneyPendingInOutText(count)));
  }
}

void MarkRowsWithPendingInOut(const element& table) {
  if (!table) return;
  // The first row of each id, as a lookup by "[rec_id='N']" finds it, taken in the
  // one walk over the rows: a search per marked row would walk the list again.
  const std::vector<element> all = table.select_all(L"tr:not(.header)");
  if (all.empty()) return;
  std::vector<int> ids;
  std::vector<std::pair<int, element>> rows;
  ids.reserve(all.size());
  rows.reserve(all.size());
  for (const element& row : all) {
    const int id = row.get_attribute_int(L"rec_id", 0);
    // A row without rec_id adds 0 to the ids but gets no entry in rows, so a count for due 0
    // cannot mark it.
    ids.push_back(id);
    if (row.has_attribute(L"rec_id")) rows.emplace_back(id, row);
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  const auto byId = [](const std::pair<int, element>& a, const std::pair<int, element>& b) {
    return a.first < b.first;
  };
  // Stability matters: equal ids keep their order in the table, so lower_bound lands on the first
  // row of an id. Rows A, B, C with ids 7, 3, 7 become B, A, C, and due 7 marks A only.
  std::stable_sort(rows.begin(), rows.end(), byId);
  const auto pending = PendingInOutCounts(ids);
  if (!pending) return;
  std::wstring text;
  // No group has a count of -1, so the first pass always builds the text. Counts 2, 2, 5 build it
  // twice.
  long long textCount = -1;
  for (const auto& [dueId, count] : *pending) {
    const auto it =
        std::lower_bound(rows.begin(), rows.end(), std::pair<int, element>(dueId, element()), byId);
    if (it == rows.end() || it->first != dueId) continue;
    // Most dues have the same few counts: the message is made once per count in turn.
    if (count != textCount) text = MoneyPendingInOutText(textCount = count);
    SetElemText(it->second, L"[field='SaveResult']", text);
    it->second.set_state(htmlayout::STATE_DISABLED);
  }
}

std::wstring JoinIdsForMessage(const std::vector<int>& ids, const std::wstring& prefix, int perLine,
                               const std::wstring& tail) {
  std::wstring text = prefix;
  for (std::size_t j = 1; j <= ids.size(); ++j) {
    text += std::to_wstring(ids[j - 1]) + L", ";
    // The perLine test comes before the modulo, so 0 means no line breaks instead of a division by
    // zero.
    if (j >= 2 && perLine > 0 && j % static_cast<std::size_t>(perLine) == 0) text += L'\n';
  }
  if (!ids.empty()) {
    // The last separator gives way to the tail, its line break included.
    if (text.back() == L'\n') text.pop_back();
    // Cuts the final comma and space. Ids 1 and 2 at two per line give "1, 2, " once the line
    // break is gone, then "1, 2". Without the check for an empty list this would eat into the
    // prefix.
    text.resize(text.size() - 2);
  }
  return text + tail;
}

bool OpenCommonDetailWindow(const std::wstring& title, const DrillDownCallback& callback, win::HWND owner,
                            const std::string& catalogKey, const json::value& filter, int* result) {
  // Must stay a named local declared before the modal call: its destructor ends the handle only
  // when this function returns.
  IssuedDrillDownHandle handle(callback);
  json::value m = json::value::make_map();
  m.set_item("sqlname", json::value(catalogKey));
  m.set_item("sqlwhere", MoneyFilterOrEmpty(filter));
  m.set_item("title", json::value(title));
  m.set_item("cb", json::value(static_cast<int>(handle.handle())));
  const int r = RunWindowModalByName("MoneyCommonDetailWindow", owner, &m, nullptr);
  if (result) *result = r;
  return true;
}

bool OpenPostageDetailWindow(const std::wstring& title, const std::string& catalogKey, win::HWND owner,
                             const json::value& filter, int* result) {
  json::value m = json::value::make_map();
  m.set_item("sqlname", json::value(catalogKey));
  m.set_item("sqlwhere", MoneyFilterOrEmpty(filter));
  m.set_item("title", json::value(title));
  m.set_item("legend_title", json::value(L""));
  const int r = RunWindowModalByName("MoneyPostageDetailWindow", owner, &m, nullptr);
  if (result) *result = r;
  return true;
}

bool CallDrillDownCallback(long long handle, int recordId, win::HWND window, int* result) {
  DrillDownCallback cb;
  {
    DrillDownHandles& h = MoneyDrillDownHandleTable();
    std::lock_guard<std::mutex> lock(h.mutex);
    auto it = h.live.find(handle);
    // On this path result is left untouched, so the caller has to look at the return value first.
    if (handle == 0 || it == h.live.end()) return false;
    // Copied so that the call below runs without the lock. A callback may open another drill-down,
    // which locks the same non-recursive mutex, and the copy stays valid even if the entry is
    // erased meanwhile.
    cb = it->second;
  }
  const int r = cb(recordId, window);
  if (result) *result = r;
  return true;
}

}  // namespace MoneyUtils
