#pragma once
// Counting sheets (货品计数单) on the server: the session's staging table of sheet
// lines, shared by the editor's save and the search window's merge, and one log row
// of a sheet.
#include <string>

namespace soci {
class session;
}

namespace StockUtils {

// The one definition of the staging table. IF NOT EXISTS keeps the shape the session
// made first; counts are decimals, so 2.5 pieces stay 2.5.
inline constexpr char kCountingStagingCreate[] =
    "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_stock_checkspec_detail (SpecID INT (11), GoodsID INT (11), bFit "
    "TINYINT (1), GoodsCount DECIMAL (19,4), Remark VARCHAR (2048), PositionsID INT(11))";
// Creates the staging table when the session has none and empties it.
void PrepareCountingStaging(soci::session& s);

// One log row of the sheet by the logged-in user, inside the caller's transaction
// when there is one.
void WriteCheckSpecLog(soci::session& s, int sheetId, const std::wstring& text);

}  // namespace StockUtils
