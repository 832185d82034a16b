/*
 * Counts and marks printed SN codes with catalog statements that `WithIds` narrows to the given
 * ids; {3, 8} adds " AND SNID IN (3,8)".
 */
#include "goods/sncode_print/sncode_print_marks.h"

#include <soci/soci.h>

#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/transaction_guard.h"

namespace sncode_print {

std::string WithIds(const char* key, const std::vector<int>& ids) {
  return ReplaceWhereMarker(ResolveSql(key), " AND SNID IN (" + JoinIntsA(",", ids) + ")");
}

long long CountPrinted(soci::session& session, const std::vector<int>& ids) {
  // No ids would give "IN ()", which is not valid standard SQL.
  if (ids.empty()) return 0;
  long long count = 0;
  session << WithIds("goods_sncode_print__printed_count", ids), soci::into(count);
  return count;
}

long long MarkPrinted(soci::session& session, const std::vector<int>& ids) {
  if (ids.empty()) return 0;
  // An exception from either statement skips `Commit`, so no mark stays without its log row.
  CTransactionGuard guard(&session);
  const long long marked = ExecuteCountingRows(session, WithIds("goods_sncode_print__mark", ids));
  ExecuteWithValues(session, WithIds("goods_sncode_print__log", ids), {std::wstring(kPrintLog)});
  guard.Commit();
  return marked;
}

}  // namespace sncode_print
