/*
 * Reads rows and cells of the tabs' lists, binds and refreshes those lists, and runs a tab's
 * database change together with its log row. A tab finds its row with CheckedRow or CheckedRowsOf,
 * takes ids and texts from it, and passes its writes to RunLoggedChange. The list helpers accept
 * an empty element and then do nothing or give an empty result, so callers need not test for a
 * missing list first. The log row is what ties a change to its proof: its id is noted before the
 * commit and looked up again if the reply is lost.
 */
#include "goods/goods_detail/goods_detail_tabs.h"

#include <cstdio>
#include <cwchar>

#include "app/common/dialogs.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "services/goods_utils/goods_queries.h"
#include "platform/base/textfuncs.h"

using htmlayout::dom::element;

namespace goods_detail {

// The child selector keeps to the list's own rows, so rows of a table nested in a cell do not
// count.
element CheckedRow(const element& list) {
  return list ? list.find_first(L":root > tr:checked") : element();
}

std::vector<element> CheckedRowsOf(const element& list) {
  std::vector<element> rows;
  if (!list) return rows;
  // A row counts when it has the checked state or carries `check=1`. Those without a `rec_id` are
  // left out, as they have no record to act on.
  for (const element& r : list.select_all(L":root > tr:checked, :root > tr[check=1]"))
    if (r.get_attribute(L"rec_id")) rows.push_back(r);
  return rows;
}

std::wstring CellText(const element& row, const wchar_t* field) {
  const element cell = row ? row.find_first(std::wstring(L"td[field='") + field + L"']") : element();
  return cell ? Trim(cell.text()) : std::wstring();
}

int RecId(const element& row) { return row ? row.get_attribute_int(L"rec_id", 0) : 0; }

// Puts the statement's key in front of the values: key "k" with the value 5 becomes bind("k", 5).
void BindList(const element& list, const char* key, const std::vector<json::value>& values) {
  if (!list) return;
  std::vector<json::value> argv{json::value(key)};
  argv.insert(argv.end(), values.begin(), values.end());
  list.xcall("bind", argv);
}

void RefreshList(const element& list) {
  if (list) list.xcall("refresh", {});
}

std::wstring ShortDecimalText(const std::wstring& text) {
  const std::wstring t = Trim(text);
  char buf[64];
  // Rounds to four decimals first: "1.23456" becomes "1.2346", and an empty text counts as 0.
  std::snprintf(buf, sizeof buf, "%.4f", t.empty() ? 0.0 : std::wcstod(t.c_str(), nullptr));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point stops the loop above, so zeros before it survive: "100" goes through "100.0000" and
  // "100." to "100".
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as "-0.00001" rounds to "-0.0000" and would otherwise show as "-0".
  if (s == "-0") s = "0";
  return qv::Utf8ToWide(s);
}

bool RunLoggedChange(CGoodsDetailWindow* w, const std::string& what, const std::function<void()>& writes,
                     const std::wstring& done) {
  long long logLine = 0;
  const db::GuardedResult r = db::GuardedChange(
      what,
      [&] {
        // Cleared at the start of a run, so the read-back cannot take the log row of an earlier
        // run for this one.
        logLine = 0;
        CTransactionGuard guard(CreateDbConnection());
        writes();
        // Read after the writes and before the commit: the new log row is visible inside the
        // transaction, and its id is known even if the connection breaks during the commit.
        ForEachServerRow(
            "SELECT MAX(RecID) FROM g_goods_editlog WHERE GoodsID=:GoodsID",
            [&](const soci::row& row) {
              logLine = db::CellInt(row, 0);
              return false;
            },
            {w->goodsId()});
        guard.Commit();
      },
      [&] { return GoodsUtils::GoodsEditLogStored(logLine, w->goodsId()); });
  // Logs a plain refusal; a failure settled by reading back is told to the user but leaves no line
  // here.
  if (r.outcome == db::GuardedOutcome::kFailed && !r.readBack)
    AppendLogLine("goods editor\t" + what + "\t" + r.message, "db_error.log");
  const SaveTold told = TellSaveOutcome(r, done, L"网络中断，未保存，已重新连接，请重新保存", L"网络错误，请重试",
                                        [w](const std::wstring& t) { w->Say(t); });
  return told == SaveTold::kSaved || told == SaveTold::kUnknown;
}

}  // namespace goods_detail
