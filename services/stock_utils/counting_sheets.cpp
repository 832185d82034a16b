// Counting sheets on the server: the staging table and the sheet log.
#include "services/stock_utils/counting_sheets.h"

#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "services/basic_tools/current_user.h"

namespace StockUtils {

// CREATE does nothing when an earlier use in the session left the table behind, so the DELETE must
// clear the old lines.
void PrepareCountingStaging(soci::session& s) {
  RunSql(s, kCountingStagingCreate);
  RunSql(s, "DELETE FROM tmp_stock_checkspec_detail");
}

void WriteCheckSpecLog(soci::session& s, int sheetId, const std::wstring& text) {
  // soci::use binds by reference, so the values sit in named locals that outlive the statement.
  int id = sheetId, op = BasicTools::GetCurrentUserId();
  std::wstring detail = text;
  RunSql(s,
         "INSERT INTO g_stock_checkspec_log(StockCheckID,OperatorID,LogDetail) VALUES "
         "(:StockCheckID,:OperatorID,:LogDetail)"),
      soci::use(id), soci::use(op), soci::use(detail);
}

}  // namespace StockUtils
