#pragma once
// What a window says after a change run through db::GuardedChange with a read back, so
// a lost reply is told the same way everywhere: stored (the success text after the
// note that the session was reopened and checked), not stored (to be saved again), or
// unknown (the caller reads its data again).
#include <functional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/dti/dti_backend.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_value.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/win/win.h"

namespace change_outcome {

inline constexpr wchar_t kStoredPrefix[] = L"网络中断，已重新连接并核对：";
inline constexpr wchar_t kUnknown[] = L"操作结果未知，已重新读取，请核对";

enum class Told {
  kDone,     // stored; after a read back the owner was told `done`
  kNotDone,  // refused, or not stored after a lost reply: told, nothing changed
  kUnknown,  // may be stored: told; the caller reads its data again
};

struct Texts {
  std::wstring done;       // the success text
  std::wstring notStored;  // "网络中断，…未保存，已重新连接，请重新保存"
  std::wstring failed;     // a refusal's text; empty: the server's message
  bool sayDone = false;    // a plain success is told `done` as well
};

// A plain success is left to the caller unless `sayDone`. Nothing
// is said when ReconnectDb failed: it has shown its own message.
Told Tell(win::HWND owner, const db::GuardedResult& r, const Texts& texts);

// For read backs of the very row a change wrote: the id the thread's session gave its
// last insert (inside the change's transaction, right after the insert), and whether a
// statement finds a row.
long long LastInsertId();
bool HasRow(const std::string& sql, const db::SqlValues& values);

// A change of several statements in one transaction of its own that writes a row of
// `logTable` (a program constant keyed by RecID): the change calls NoteLogRow() right
// after inserting that row, and a lost reply is read back from that very row, so the
// change is told stored or not and never sent twice. `change` gives a refusal (then
// nothing is committed) or an empty text; `refused` gets it (empty after a read back).
Told RunLoggedChange(win::HWND owner, const char* what, const char* logTable,
                     const std::function<std::wstring()>& change, const Texts& texts, std::wstring& refused);
// The same, leaving the telling to the caller.
db::GuardedResult RunLogged(const char* what, const char* logTable, const std::function<std::wstring()>& change,
                            std::wstring& refused);
void NoteLogRow();
// The row noted on this thread since the last call (0 when none), for changes that
// read back through their own wrapper; the note is cleared.
long long TakeNotedLogRow();

// A form's insert or update answers its failure as a map ({code, error}): raised here
// with the form's code, a lost connection as a lost reply (the change may have run, so
// it is read back, never sent again), so a guarded change tells it as any other.
void RaiseOnFormFailure(const json::value& answer);

// What an editor loaded of the record it rewrites: the cells of the row `sql` finds
// (its values bound in order), read at opening and again, locked, in the save's
// transaction. A record changed meanwhile, by a person or by the system, is refused
// instead of overwritten; after a lost reply a row that differs from the loaded one
// tells an update stored.
class LoadedRecord {
 public:
  LoadedRecord() = default;
  LoadedRecord(std::string sql, db::SqlValues values) : sql_(std::move(sql)), values_(std::move(values)) {}
  // Reads the row (raises on a database error); none read leaves the record empty.
  void Load() { cells_ = Read(sql_); }
  bool Loaded() const { return !sql_.empty(); }
  // Inside the save's transaction: false when the stored row is no longer the one loaded.
  bool StillAsLoaded() const { return Read(sql_ + " FOR UPDATE") == cells_; }
  // After a lost reply: the stored row is another than the one loaded.
  bool Changed() const { return Read(sql_) != cells_; }
  // The record is still there (a refused save may tell a removed one apart).
  bool Exists() const { return !Read(sql_).empty(); }

 private:
  std::vector<std::string> Read(const std::string& sql) const {
    std::vector<std::string> cells;
    ForEachServerRow(
        sql,
        [&cells](const soci::row& r) {
          for (std::size_t i = 0; i < r.size(); ++i)
            cells.push_back(r.get_indicator(i) == soci::i_null ? std::string("\x01") : db::CellText(r, i));
          return false;
        },
        values_);
    return cells;
  }
  std::string sql_;
  db::SqlValues values_;
  std::vector<std::string> cells_;
};

// Defined here, not in a source of their own: one more source in app/ would regroup
// its unity batches.

namespace detail {
// The log row of the change running on this thread; a plain integer, so nothing to
// free when the library is unloaded.
inline thread_local long long tLogRow = 0;
}  // namespace detail

inline Told Tell(win::HWND owner, const db::GuardedResult& r, const Texts& texts) {
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      if (r.readBack)
        ShowMessage(false, kStoredPrefix + texts.done, owner);
      else if (texts.sayDone)
        ShowMessage(false, texts.done, owner);
      return Told::kDone;
    case db::GuardedOutcome::kFailed:
      if (r.reconnectFailed) return Told::kNotDone;
      if (r.readBack)
        ShowMessage(false, texts.notStored, owner);
      else
        ShowMessage(false, texts.failed.empty() ? qv::Utf8ToWide(r.message) : texts.failed, owner);
      return Told::kNotDone;
    case db::GuardedOutcome::kUnknown:
      ShowMessage(false, kUnknown, owner);
      return Told::kUnknown;
    case db::GuardedOutcome::kUnknownDown:
      if (!r.reconnectFailed) ShowMessage(false, kUnknown, owner);
      return Told::kUnknown;
  }
  return Told::kUnknown;
}

inline void RaiseOnFormFailure(const json::value& answer) {
  const int code = ValueToInt(answer.get_item("code"), -1);
  if (code == 0) return;
  std::wstring text = ValueToText(answer.get_item("error"), L"", false);
  if (text.empty()) text = L"保存失败";
  if (db::IsConnectionLost(code)) throw soci::dti::ReplyError(qv::WideToUtf8(text), code);
  throw db::DbError(qv::WideToUtf8(text), code);
}

inline long long LastInsertId() {
  long long id = 0;
  ForEachServerRow("SELECT LAST_INSERT_ID()", [&id](const soci::row& r) {
    id = db::CellInt(r, 0);
    return false;
  });
  return id;
}

inline bool HasRow(const std::string& sql, const db::SqlValues& values) {
  bool found = false;
  ForEachServerRow(sql, [&found](const soci::row&) { return found = true, false; }, values);
  return found;
}

inline void NoteLogRow() { detail::tLogRow = LastInsertId(); }

inline long long TakeNotedLogRow() {
  const long long row = detail::tLogRow;
  detail::tLogRow = 0;
  return row;
}

inline db::GuardedResult RunLogged(const char* what, const char* logTable,
                                   const std::function<std::wstring()>& change, std::wstring& refused) {
  long long row = 0;
  const db::GuardedResult g = db::GuardedChange(
      what,
      [&] {
        detail::tLogRow = 0;
        refused.clear();
        CTransactionGuard guard(CreateDbConnection());
        refused = change();
        row = detail::tLogRow;
        if (refused.empty()) guard.Commit();
      },
      [&] { return row > 0 && HasRow(std::string("SELECT 1 FROM ") + logTable + " WHERE RecID=:RecID", {row}); });
  detail::tLogRow = 0;
  if (g.readBack) refused.clear();
  return g;
}

inline Told RunLoggedChange(win::HWND owner, const char* what, const char* logTable,
                            const std::function<std::wstring()>& change, const Texts& texts, std::wstring& refused) {
  const db::GuardedResult g = RunLogged(what, logTable, change, refused);
  // A refusal is the caller's to tell, never a success.
  Texts told = texts;
  if (!refused.empty()) told.sayDone = false;
  return Tell(owner, g, told);
}

}  // namespace change_outcome
