/*
 * Binds list elements to catalog statements, reads row ids and parameter members, and turns the
 * outcome of guarded database work into a message for the owner and a plain result. Both RunChange
 * forms send their statement through db::GuardedChange and then drop the row caches and remembered
 * settings before they look at the outcome. The longer form also hands over a read back built on
 * StoredCount, which for an insert needs a count taken before the change runs.
 */
#include "services/basic_tools/catalog_helpers.h"

#include <soci/soci.h>

#include <cwchar>
#include <exception>
#include <string>

#include "db/sql/guarded_run.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/value.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/sys_config.h"
#include "widgets/layouts/cache_items.h"
#include "widgets/db_list/db_list.h"

using htmlayout::dom::element;

namespace settings {

void Warn(win::HWND owner, const wchar_t* text) {
  win::MessageBoxW(owner, text, kBoxCaption, win::MB_OK | win::MB_ICONWARNING);
}

bool BindList(const element& list, const char* key, const std::vector<json::value>& values) {
  if (!list) return false;
  std::vector<json::value> argv;
  // The statement key travels as the first argument and the bound values follow in order, so
  // values {5, 7} become {key, 5, 7}.
  argv.push_back(json::value(key));
  argv.insert(argv.end(), values.begin(), values.end());
  json::value result;
  htmlayout::db_list_behavior::Bind(list, argv, result);
  // A result that is not a boolean counts as not filled, the same as an explicit false.
  return result.is_bool() && result.get(false);
}

int RowId(const element& row) {
  if (!row || !row.has_attribute(L"rec_id")) return 0;
  return row.get_attribute_int(L"rec_id", 0);
}

bool SelectRow(const element& row) {
  // A header or a row without an id gives 0 here and leaves the present selection as it is.
  if (RowId(row) != 0) BasicTools::UnselectAllRows(row);
  return false;  // the list may still act on the click
}

element CurrentRow(const element& list) {
  if (!list) return {};
  // Asking for rec_id in the selector keeps header rows out, and the checked row is looked for
  // only when no row is current.
  element row = list.find_first(L"tr[rec_id]:current");
  if (!row) row = list.find_first(L"tr[rec_id]:checked");
  return row;
}

// `out` is written only on success, so a caller can preset a default. The texts " 12 " and "12"
// both give 12, while "12a", "12.5" and a blank text are refused.
bool IntMember(const json::value& map, const char* name, int& out) {
  if (!map.is_map()) return false;
  json::value v = map.get_item(name);
  if (v.is_int()) {
    out = v.get(0);
    return true;
  }
  if (!v.is_string()) return false;
  const std::wstring t = Trimmed(v.to_string());
  // Without this test an empty text would pass as 0, because wcstol would stop at once on the
  // terminating null.
  if (t.empty()) return false;
  wchar_t* end = nullptr;
  const long n = std::wcstol(t.c_str(), &end, 10);
  // The parse must have used up the whole text; stopping at "a" in "12a" leaves `end` on a
  // character other than the null.
  if (!end || *end != L'\0' || n < INT32_MIN || n > INT32_MAX) return false;
  out = static_cast<int>(n);
  return true;
}

std::wstring Trimmed(const std::wstring& text) {
  const wchar_t* blanks = L" \t\r\n\x3000";
  const std::size_t b = text.find_first_not_of(blanks);
  // For a text of blanks only, this returns before the subtraction below, which needs both
  // positions to exist. For "  ab " they are 2 and 3, giving a length of 2.
  if (b == std::wstring::npos) return {};
  return text.substr(b, text.find_last_not_of(blanks) - b + 1);
}

namespace {
// Whatever the outcome, a catalogue may have changed: the choice lists and settings
// the login keeps are read again when next shown.
void ForgetCatalogues() {
  htmlayout::RemoveRowCaches();
  BasicTools::ForgetSysConfig();
}
}  // namespace

bool RunChange(win::HWND owner, const char* key, const db::SqlValues& values, const wchar_t* refusedText) {
  const db::GuardedResult r = db::GuardedChange(key, [&] { ExecuteSql(key, values); });
  ForgetCatalogues();
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      return true;
    case db::GuardedOutcome::kUnknown:
      // Repeating it could save it twice: the caller reads the list again instead.
      Warn(owner, kOutcomeUnknown);
      return true;
    // The result differs from kUnknown: false here, so the caller does not go on as if the change
    // were saved.
    case db::GuardedOutcome::kUnknownDown:
      Warn(owner, L"操作结果未知，请在连接恢复后核对");
      return false;
    case db::GuardedOutcome::kFailed:
      if (!r.reconnectFailed) Warn(owner, refusedText);
      return false;
  }
  return false;
}

namespace {
// Rows the read back statement finds; raises on a failure.
long long StoredCount(const StoredRows& stored) {
  long long n = 0;
  ForEachServerRow(stored.sql, [&n](const soci::row&) { return ++n, true; }, stored.values);
  return n;
}
}  // namespace

bool RunChange(win::HWND owner, const char* key, const db::SqlValues& values, const StoredRows& stored,
               const wchar_t* refusedText) {
  long long before = 0;
  // Only an insert needs the earlier count, since kSome and kNone are judged from the later count
  // alone. If this count fails, the change is not attempted and false is returned.
  if (stored.kind == StoredRows::kMore) {
    const db::GuardedResult counted = db::GuardedRead(key, [&] { before = StoredCount(stored); });
    if (counted.outcome != db::GuardedOutcome::kDone) {
      if (!counted.reconnectFailed) Warn(owner, refusedText);
      return false;
    }
  }
  // The second function decides whether a change with a lost reply was stored. With kMore and 4
  // rows before, 5 rows now mean saved and 4 mean not saved.
  const db::GuardedResult r = db::GuardedChange(key, [&] { ExecuteSql(key, values); }, [&] {
    const long long now = StoredCount(stored);
    switch (stored.kind) {
      case StoredRows::kMore:
        return now > before;
      case StoredRows::kSome:
        return now > 0;
      case StoredRows::kNone:
        return now == 0;
    }
    return false;
  });
  ForgetCatalogues();
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      // The message appears only when the read back settled the matter; an ordinary success stays
      // silent.
      if (r.readBack) Warn(owner, (std::wstring(L"网络中断，已重新连接并核对：") + stored.done).c_str());
      return true;
    case db::GuardedOutcome::kUnknown:
      // Repeating it could save it twice: the caller reads the list again instead.
      Warn(owner, kOutcomeUnknown);
      return true;
    case db::GuardedOutcome::kUnknownDown:
      Warn(owner, L"操作结果未知，请在连接恢复后核对");
      return false;
    case db::GuardedOutcome::kFailed:
      // A failure found by the read back has its own text, because the connection is back and the
      // user can save again. Otherwise the refusal text is shown, unless the reconnection failed.
      if (r.readBack)
        Warn(owner, stored.notStored);
      else if (!r.reconnectFailed)
        Warn(owner, refusedText);
      return false;
  }
  return false;
}

int CountRows(win::HWND owner, const char* key, const db::SqlValues& values) {
  int n = 0;
  const db::GuardedResult r = db::GuardedRead(key, [&] {
    // The guarded read may run this function a second time after a reconnection; without the
    // reset, rows counted before the break would be added to the new total.
    n = 0;
    ForEachServerRow(key, [&](const soci::row&) { return ++n, true; }, values);
  });
  if (r.outcome == db::GuardedOutcome::kDone) return n;
  if (!r.reconnectFailed) Warn(owner, L"网络错误，请重试");
  return -1;
}

}  // namespace settings
