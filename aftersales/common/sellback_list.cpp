// The return lists' shared pieces.
#include "aftersales/common/sellback_list.h"

#include <cwctype>
#include <exception>
#include <functional>
#include <map>
#include <memory>

#include "app/common/change_outcome.h"
#include "app/common/prompt.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/sys_config.h"
#include "services/stock_utils/document_notes.h"

using htmlayout::dom::element;

namespace sellback_list {

// Holds what the return windows share: prompts, checked rows, searching and date filtering, logged
// changes to returns, and the export's id-to-name conversion. A change runs through RunLoggedOp or
// its template: the operation opens a transaction, makes its checks and writes, inserts log rows
// through LogIn or LogRows, which note a row, and commits last. If the reply is lost, the noted
// row is looked up to tell whether the commit took effect. The outcome comes back as a code and a
// text.
void Tell(win::HWND owner, const std::wstring& text) {
  win::MessageBoxW(owner, text.c_str(), kCaption, win::MB_OK);
}

// A blank entry such as three spaces trims to empty and is refused with a message, not asked
// again. `text` has been overwritten by then, so use it only when this returns true.
bool AskNoteText(win::HWND owner, const wchar_t* title, const std::wstring& old, std::wstring& text) {
  if (!PromptText(text, L"便签内容:", owner, title, old.c_str(), kPromptArea, nullptr)) return false;
  text = Trim(text);
  if (!text.empty()) return true;
  Tell(owner, L"便签不能为空！");
  return false;
}

bool AskNoteEdit(win::HWND owner, const element& notes, int& noteId, std::wstring& old, std::wstring& text) {
  const std::vector<element> rows = CheckedRows(notes, true);
  if (rows.empty()) {
    Tell(owner, L"请选择要修改的便签!");
    return false;
  }
  const element note = rows.front();
  // Only a hint for the user: the statement checks the writer again.
  if (note.get_attribute_int(L"data-RegOperator", -1) != BasicTools::GetCurrentUserId()) {
    Tell(owner, L"你不是此条便签的创建者，不能修改此便签!");
    return false;
  }
  noteId = note.get_attribute_int(L"rec_id", 0);
  old = note.get_attribute(L"data-NoteInfo", L"");
  return AskNoteText(owner, L"修改内部便签", old, text) && text != old;
}

// A plain success shows nothing and leaves the success text to the caller. Code -3 shows the
// caller's `failed` instead of r.msg. Code -4 tells its text and returns false because nothing
// changed, while -7 returns true since the change may be stored.
bool TellOpResult(win::HWND owner, const OpResult& r, const wchar_t* failed, const wchar_t* done) {
  if (r.code == 0) {
    if (!r.msg.empty()) Tell(owner, r.msg + done);
    return true;
  }
  Tell(owner, r.code == -3 ? std::wstring(failed) : r.msg);
  return r.code == kOutcomeUnknown;
}

bool Ask(win::HWND owner, const std::wstring& text) {
  return win::MessageBoxW(owner, text.c_str(), kCaption, win::MB_YESNO | win::MB_ICONINFORMATION) == win::IDYES;
}

// The first `fixedrows` children are skipped even when checked: with fixedrows=1 the row at index
// 0 is not taken for a record. A missing list gives no rows.
std::vector<element> CheckedRows(const element& list, bool markedToo) {
  std::vector<element> out;
  if (!list) return out;
  const int fixed = list.get_attribute_int(L"fixedrows", 0);
  for (unsigned i = 0; i < list.children_count(); ++i) {
    const element row = list.child(i);
    if (static_cast<int>(i) < fixed || row.tag() != L"tr") continue;
    if (row.get_state(htmlayout::STATE_CHECKED) || (markedToo && row.get_attribute_int(L"check", 0) == 1))
      out.push_back(row);
  }
  return out;
}

int GetCheckedSellbackId(const element& list, element* current) {
  const std::vector<element> rows = CheckedRows(list);
  if (rows.empty()) return -1;
  if (current) *current = rows.front();
  return rows.front().get_attribute_int(L"rec_id", 0);
}

std::wstring RowField(const element& row, const wchar_t* field) {
  const element cell = row ? row.find_first(std::wstring(L"[field='") + field + L"']") : element();
  return cell ? Trim(cell.text()) : std::wstring();
}

namespace {
// LIKE in MySQL takes a backslash as its escape character, so a typed a\b has to arrive as a\\b to
// match itself. A "%" added by the callers stays outside this doubling.
std::wstring BackslashDoubled(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    out.push_back(c);
    if (c == L'\\') out.push_back(c);
  }
  return out;
}
}  // namespace

std::wstring BeginsPattern(const std::wstring& text) { return BackslashDoubled(text) + L"%"; }
std::wstring ContainsPattern(const std::wstring& text) { return L"%" + BackslashDoubled(text) + L"%"; }

SearchOutcome RunSellbackSearch(win::HWND owner, const element& list, const std::vector<SearchKind>& kinds, int kind,
                                const std::wstring& typed, int status, bool trim) {
  const std::wstring text = trim ? Trim(typed) : typed;
  if (text.empty()) {
    Tell(owner, L"请输入查询内容");
    return SearchOutcome::kEmptyText;
  }
  const SearchKind* found = nullptr;
  for (const SearchKind& k : kinds)
    if (k.kind == kind) found = &k;
  if (!found || !list) return SearchOutcome::kUnknownKind;
  if (found->heavy && BasicTools::RefuseHeavyQueryInBusinessHours(owner)) return SearchOutcome::kRefused;
  // Typed text 12 becomes 12 with `exact`, %12% with `contains` and 12% otherwise.
  const json::value pattern(found->exact      ? text
                            : found->contains ? ContainsPattern(text)
                                              : BeginsPattern(text));
  if (found->withStatus)
    list.xcall("page_bind", {json::value(found->key), json::value(status), pattern});
  else
    list.xcall("page_bind", {json::value(found->key), pattern});
  return SearchOutcome::kBound;
}

std::wstring DateOf(const std::wstring& raw) {
  const std::wstring text = Trim(raw);
  if (text.size() < 10) return {};
  const std::wstring d = text.substr(0, 10);
  // The shape is checked before std::stoi runs, which throws on text that holds no number. Dashes
  // must stand at positions 4 and 7, so a date with a one-digit month is refused.
  for (int i = 0; i < 10; ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? d[i] != L'-' : !std::iswdigit(d[i])) return {};
  }
  if (text.size() > 10 && text[10] != L' ' && text[10] != L'T') return {};
  const int y = std::stoi(d.substr(0, 4)), m = std::stoi(d.substr(5, 2)), day = std::stoi(d.substr(8, 2));
  // February has 29 days here, so February 30 fails on the table and February 29 of a common year
  // on the leap test below: 2000 is a leap year, while 1900 is not, being divisible by 100 but not
  // by 400.
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || day < 1 || day > kDays[m - 1]) return {};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (m == 2 && day == 29 && !leap) return {};
  return d;
}

// Text that is no date counts as unset here. Two bad texts therefore pass without a refusal, and
// one bad text beside a good date reads as incomplete, so BadDateRefusal is needed as well.
std::wstring FilterRefusal(const FilterFields& f) {
  const bool begin = !DateOf(f.regBegin).empty(), end = !DateOf(f.regEnd).empty();
  return begin != end ? L"创建时间输入不完整!" : std::wstring();
}

std::wstring BadDateRefusal(const FilterFields& f) {
  for (const std::wstring* t : {&f.regBegin, &f.regEnd})
    if (!Trim(*t).empty() && DateOf(*t).empty()) return L"创建时间格式不正确!";
  return {};
}

// One date alone adds no condition. The times widen the range to whole days, so equal dates cover
// that one day; a begin after the end matches nothing, as BETWEEN does not swap its bounds. An id
// of -1 means no restriction, while 0 is compared like a real id.
db::SqlFilter MakeFilter(const FilterFields& f) {
  db::SqlFilter filter;
  const std::wstring begin = DateOf(f.regBegin), end = DateOf(f.regEnd);
  if (!begin.empty() && !end.empty())
    filter.Add(" and RegTime between :RegBegin and :RegEnd",
               {{"RegBegin", db::SqlValue(qv::WideToUtf8(begin) + " 00:00:00")},
                {"RegEnd", db::SqlValue(qv::WideToUtf8(end) + " 23:59:59")}});
  if (f.shopId != -1) filter.AddEquals("ShopID", "ShopID", db::SqlValue(f.shopId));
  if (f.warehouseId != -1) filter.AddEquals("WarehouseID", "WarehouseID", db::SqlValue(f.warehouseId));
  return filter;
}

namespace {

// Runs `op` (its own transaction, committed only when it succeeds) through
// GuardedChange; a lost reply is read back from the log row `op` noted
// (change_outcome::NoteLogRow), so a stored change is never sent twice.
template <typename Result>
Result RunLoggedOpT(const char* what, const std::function<Result()>& op, const wchar_t* notStored) {
  Result out;
  const db::GuardedResult g = db::GuardedChange(
      what,
      [&] {
        // Drops a note left by an earlier change, which could otherwise confirm this one.
        change_outcome::TakeNotedLogRow();
        out = op();
      },
      // The note outlives the commit that failed inside `op`.
      [&] {
        const long long row = change_outcome::TakeNotedLogRow();
        return row > 0 && change_outcome::HasRow("SELECT 1 FROM g_sellback_log WHERE RecID=:RecID", {row});
      });
  // The read back does not run on every path, so the note is cleared here too, before the next
  // change.
  change_outcome::TakeNotedLogRow();
  Result told;
  switch (g.outcome) {
    case db::GuardedOutcome::kDone:
      // Refusals come out this way as well: an operation that returned -1 without throwing is done
      // as far as the guard knows. After a read back `out` was not filled, so a fresh result
      // carries the prefix.
      if (!g.readBack) return out;
      told.msg = change_outcome::kStoredPrefix;
      return told;
    case db::GuardedOutcome::kFailed:
      told.code = g.readBack ? kLostNotStored : -3;
      told.msg = g.readBack ? notStored : kNetworkError;
      return told;
    default:
      told.code = kOutcomeUnknown;
      told.msg = change_outcome::kUnknown;
      return told;
  }
}

// Call it between the change and Commit. The row is noted directly after its insert, so that the
// read back looks for this row and not for an earlier one.
void LogIn(soci::session& s, int sellbackId, const std::wstring& text) {
  ExecuteWithValues(s, "insert into g_sellback_log (SellbackID, operator, LogTime, LogDetail) values (:p1, :p2, now(), :p3)",
                    {sellbackId, BasicTools::GetCurrentUserId(), text});
  change_outcome::NoteLogRow();
}

// Values in a row follow the column list, with LogDetail before LogTime, unlike the statement in
// LogIn. One noted row can speak for the batch, because the rows share a transaction and are
// stored or lost together.
void LogRows(soci::session& s, const std::vector<db::SqlValues>& rows) {
  BasicTools::InsertRowsBound(s, "g_sellback_log", {"SellbackID", "operator", "LogDetail", "LogTime"}, rows);
  change_outcome::NoteLogRow();
}

}  // namespace

OpResult RunLoggedOp(const char* what, const std::function<OpResult()>& op, const wchar_t* notStored) {
  return RunLoggedOpT<OpResult>(what, op, notStored);
}

OpResult CancelWaitingSellback(int sellbackId, const std::wstring& sellbackNo) {
  return RunLoggedOp("sellback cancel", [&]() -> OpResult {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    int status = -1, sfManual = 0;
    // Both start as null, so a return that does not exist ends in the same refusal as one whose
    // status changed. A null bSFManual counts as not in screening.
    soci::indicator si = soci::i_null, mi = soci::i_null;
    RunSql(s, "select TradeStatus, bSFManual from g_sellback_list where SellBackID=:SellBackID FOR UPDATE"),
        soci::into(status, si), soci::into(sfManual, mi), soci::use(sellbackId, "SellBackID");
    if (si != soci::i_ok || status != 4) return {-1, kStatusChanged};
    if (mi == soci::i_ok && sfManual == 1) return {-2, L"退换单退货处于人工确认中,当前不能取消"};
    RunSql(s, "update g_sellback_list set TradeStatus=2, NewTradeID=0 where SellBackID=:p1"),
        soci::use(sellbackId, "p1");
    RunSql(s, "UPDATE g_sms_send SET CurStatus=5 WHERE SmsType=15 AND TargetID=:TargetID AND CurStatus=2"),
        soci::use(sellbackId, "TargetID");
    LogIn(s, sellbackId, L"取消待审核的退换单:" + sellbackNo);
    guard.Commit();
    return {0, L""};
  }, L"网络中断，退换单未取消，已重新连接，请重试");
}

BatchCancelResult CancelWaitingSellbacks(const std::vector<int>& ids) {
  BatchCancelResult out;
  if (ids.empty()) return out;
  // Integers written by the code: nothing typed reaches the text.
  std::string list;
  for (int id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
  out = RunLoggedOpT<BatchCancelResult>("sellback batch cancel", [&]() -> BatchCancelResult {
    BatchCancelResult batch;
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    ForEachRow("SELECT SellbackID, SellbackNO, TradeStatus, bSFManual FROM g_sellback_list WHERE SellBackID IN (" +
                   list + ") FOR UPDATE",
               s, [&](const soci::row& r) {
                 const int status = std::atoi(db::CellText(r, 2).c_str());
                 const int sf = std::atoi(db::CellText(r, 3).c_str());
                 if (sf == 1)
                   batch.refused.emplace_back(qv::Utf8ToWide(db::CellText(r, 1)), L"退换单退货处于人工确认中,当前不能取消!");
                 else if (status != 4)
                   batch.refused.emplace_back(qv::Utf8ToWide(db::CellText(r, 1)), kStatusChanged);
                 // Going on after a refusal gathers the reasons for the whole batch, so the user
                 // sees them at once. Screening is tested before the status, so a return failing
                 // both reports the screening.
                 return true;
               });
    if (!batch.refused.empty()) {
      batch.code = 1;  // nothing stored: no log row to read back
      return batch;
    }
    ExecuteWithValues(s, "update g_sellback_list set TradeStatus=2, NewTradeID=0 where SellBackID IN (" + list + ")");
    ExecuteWithValues(s, "update g_sms_send SET CurStatus=5 WHERE SmsType=15 AND TargetID IN(" + list +
                             ") AND CurStatus=2");
    // The time is read once from the server because now() cannot travel as a bound value; the
    // batch's log rows then share one LogTime.
    std::string now;
    ForEachRow("SELECT DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s')", s, [&](const soci::row& r) {
      now = db::CellText(r, 0);
      return false;
    });
    const int uid = BasicTools::GetCurrentUserId();
    std::vector<db::SqlValues> rows;
    for (int id : ids) rows.push_back({db::SqlValue(id), db::SqlValue(uid), db::SqlValue("批量取消退换单"), db::SqlValue(now)});
    LogRows(s, rows);
    guard.Commit();
    return batch;
  }, L"网络中断，退换单未取消，已重新连接，请重试");
  // Code 1 stays internal. Callers get 0 for a refused batch and must look at `refused` before
  // reporting success: if return 8 of 5, 8 and 13 has left review, it holds one entry and the
  // other two returns stay unchanged.
  if (!out.refused.empty()) out.code = 0;
  return out;
}

// `status` stays 0 when no row is found, so a missing order and one with TradeStatus 0 both give
// an empty number. An id below 1 means no exchange order and costs no query.
std::wstring LiveExchangeOrderNo(int newTradeId) {
  if (newTradeId < 1) return {};
  int status = 0;
  std::wstring number;
  ForEachServerRow(
      "select TradeStatus, TradeNo from g_trade_tradelist where TradeID=:p1",
      [&](const soci::row& r) {
        status = std::atoi(db::CellText(r, 0).c_str());
        number = qv::Utf8ToWide(db::CellText(r, 1));
        return false;
      },
      {newTradeId});
  return status != 0 ? number : std::wstring();
}

OpResult StepSellbacks(const std::vector<int>& ids, const StateStep& step) {
  if (ids.empty()) return {};
  // Integers written by the code: nothing typed reaches the text.
  const std::string list = JoinIntsA(",", ids);
  return RunLoggedOp("sellback state step", [&]() -> OpResult {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    struct Row {
      int id, newTradeId, status;
      std::wstring number;
    };
    std::vector<Row> rows;
    // Locking in id order lets two overlapping batches wait for one another rather than each hold
    // rows the other needs.
    ForEachRow("SELECT SellbackID, NewTradeID, TradeStatus, SellbackNO FROM g_sellback_list WHERE SellBackID IN (" +
                   list + ") ORDER BY SellbackID FOR UPDATE",
               s, [&](const soci::row& r) {
                 rows.push_back({std::atoi(db::CellText(r, 0).c_str()), std::atoi(db::CellText(r, 1).c_str()),
                                 std::atoi(db::CellText(r, 2).c_str()), qv::Utf8ToWide(db::CellText(r, 3))});
                 return true;
               });
    // Fewer rows than ids means a return is gone. A repeated id is refused too: 5 and 5 give one
    // row against two ids.
    if (rows.size() != ids.size()) return {-1, kStatusChanged};
    for (const Row& r : rows) {
      bool from = false;
      for (int st : step.fromStatuses) from = from || st == r.status;
      if (!from) return {-1, kStatusChanged};
      const std::wstring order = LiveExchangeOrderNo(r.newTradeId);
      if (!order.empty()) return {-2, step.exchangeRefusal + order};
    }
    // Runs after the whole list has passed, so a refusal of the last return leaves the first ones
    // unchanged too. The check above found no live exchange order, so NewTradeID can be cleared.
    ExecuteWithValues(s, "update g_sellback_list set TradeStatus=:p1, NewTradeID=0 where SellBackID IN (" + list + ")",
                      {step.toStatus});
    if (step.withdrawSms)
      ExecuteWithValues(s, "UPDATE g_sms_send SET CurStatus=5 WHERE SmsType=15 AND CurStatus=2 AND TargetID IN (" + list +
                               ")");
    std::string now;
    ForEachRow("SELECT DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s')", s, [&](const soci::row& r) {
      now = db::CellText(r, 0);
      return false;
    });
    const int uid = BasicTools::GetCurrentUserId();
    std::vector<db::SqlValues> logs;
    for (const Row& r : rows)
      logs.push_back({db::SqlValue(r.id), db::SqlValue(uid), db::SqlValue(step.logText + r.number), db::SqlValue(now)});
    LogRows(s, logs);
    guard.Commit();
    return {};
  }, L"网络中断，退换单状态未改变，已重新连接，请重试");
}

namespace {
constexpr int kSellbackNote = 3;
}  // namespace

OpResult AddSellbackNote(int sellbackId, const std::wstring& text) {
  return RunLoggedOp("sellback note", [&]() -> OpResult {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    StockUtils::AddDocumentNote(kSellbackNote, sellbackId, text);
    LogIn(s, sellbackId, L"添加便签：" + text);
    guard.Commit();
    return {};
  }, L"网络中断，便签未添加，已重新连接，请重试");
}

OpResult ChangeSellbackNote(int sellbackId, int noteId, const std::wstring& oldText, const std::wstring& text) {
  return RunLoggedOp("sellback note change", [&]() -> OpResult {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    // A false result ends the change before the log row is written. oldText serves the log alone;
    // it is not compared here with the stored note.
    if (!StockUtils::ChangeDocumentNote(kSellbackNote, noteId, text)) return {-1, kNotYourNote};
    LogIn(s, sellbackId, L"修改便签:由" + oldText + L"改为" + text);
    guard.Commit();
    return {};
  }, L"网络中断，便签未修改，已重新连接，请重试");
}

// Unlike the cancels and StepSellbacks, this checks no status, so the cause can be set at any
// stage of a return.
OpResult SetSellbackCause(const std::vector<int>& ids, const std::wstring& cause) {
  if (ids.empty()) return {};
  std::string list;
  for (int id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
  return RunLoggedOp("sellback cause", [&]() -> OpResult {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    ExecuteWithValues(s, "UPDATE g_sellback_list SET TheCause=:TheCause WHERE SellbackID IN (" + list + ")", {cause});
    std::string now;
    ForEachRow("SELECT DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s')", s, [&](const soci::row& r) {
      now = db::CellText(r, 0);
      return false;
    });
    const int uid = BasicTools::GetCurrentUserId();
    std::vector<db::SqlValues> rows;
    for (int id : ids)
      rows.push_back({db::SqlValue(id), db::SqlValue(uid), db::SqlValue(L"修改退换原因为:" + cause), db::SqlValue(now)});
    LogRows(s, rows);
    guard.Commit();
    return {};
  }, L"网络中断，退换原因未修改，已重新连接，请重试");
}

ListExport::CellConverter ConvertSellbackExportCell() {
  // The outer key is the statement key, the inner one the id as text. References returned by Of
  // stay valid while more maps are added, since std::map does not move its elements.
  struct Maps {
    std::map<std::string, std::map<std::wstring, std::wstring>> byKey;
    const std::map<std::wstring, std::wstring>& Of(const char* key) {
      auto it = byKey.find(key);
      if (it != byKey.end()) return it->second;
      std::map<std::wstring, std::wstring>& m = byKey[key];
      ForEachServerRow(key, [&](const soci::row& r) {
        m[qv::Utf8ToWide(db::CellText(r, 0))] = qv::Utf8ToWide(db::CellText(r, 1));
        return true;
      });
      return m;
    }
  };
  // Copies of the converter must share one cache; holding Maps by value would give each copy its
  // own maps and its own queries.
  auto maps = std::make_shared<Maps>();
  return [maps](const std::wstring& field, const std::wstring& value) -> std::wstring {
    const char* key = field == L"ShopName"             ? "common__get_shopname"
                      : field == L"StockinWarehouseID" ? "common__get_warehousename_normal_all"
                      : field == L"LogisticName"       ? "common__get_logisticname"
                      : field == L"RegOperator"        ? "common__get_userlist_alluser"
                                                       : nullptr;
    if (!key) return value;
    const std::wstring id = Trim(value);
    if (id.empty() || id.find_first_not_of(L"0123456789") != std::wstring::npos) return value;
    const auto& m = maps->Of(key);
    // The round trip through a number drops leading zeros: 007 becomes 7 and finds the entry for
    // 7. An id without an entry is written as an empty cell, not as the bare number.
    const auto it = m.find(std::to_wstring(std::wcstol(id.c_str(), nullptr, 10)));
    return it == m.end() ? std::wstring() : it->second;
  };
}

bool StockInByBarcode() {
  try {
    return BasicTools::GetSysConfigInt("other_bSellbackStockinShowBarcode") != 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace sellback_list
