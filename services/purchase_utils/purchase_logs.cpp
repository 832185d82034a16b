/*
 * Writes the operation logs of purchase documents, keeps a provider's price for a SKU, and merges
 * a return's lines that share a SKU. The log functions run one catalog statement each under the
 * current user's id. The merge walks a list of lines read at the start, but looks up each partner
 * line afresh, so it sees what earlier merges have written.
 */
#include "services/purchase_utils/purchase_logs.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"

namespace PurchaseUtils {

void InsertPurchaseLog(int orderId, const std::wstring& detail) {
  ExecuteSql("purchase_mgr__insert_log", {orderId, BasicTools::GetCurrentUserId(), detail});
}

void InsertArrivalLog(int arrivalOrderId, const std::wstring& detail) {
  ExecuteSql("purchase_mgr_insert_arrivallog", {arrivalOrderId, BasicTools::GetCurrentUserId(), detail});
}

void InsertReturnLog(int returnId, const std::wstring& detail) {
  ExecuteSql("purchase_return__insert_log", {returnId, BasicTools::GetCurrentUserId(), detail, GetNowText()});
}

// Relies on a unique key over SpecID and ProviderID: without one, each call would insert another
// row.
void SaveProviderPrice(int specId, int providerId, const decimal& price) {
  // Bound by reference, so the text needs a variable that lives until the statement has run.
  std::string text = price.ToString(4);
  RunSql(*CreateDbConnection(),
         "INSERT INTO g_goods_provider(SpecID, ProviderID,Price) VALUES(:SpecID,:ProviderID,:Price) ON "
         "DUPLICATE KEY "
         "UPDATE Price=:Price "),
      soci::use(specId, "SpecID"), soci::use(providerId, "ProviderID"), soci::use(text, "Price");
}

bool MergeReturnDetailLines(int returnId) {
  soci::session& s = *CreateDbConnection();
  std::vector<std::pair<int, int>> lines;  // RecID, SpecID in the server's order
  {
    // The block closes the result set before further statements use the same connection.
    soci::rowset<soci::row> rows =
        (PrepareSql(s, "SELECT RecID,SpecID FROM g_purchase_returndetail WHERE OrderID=:OrderID"),
         soci::use(returnId, "OrderID"));
    for (const soci::row& r : rows)
      lines.emplace_back(static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 1)));
  }
  std::vector<int> merged;
  for (const auto& [recId, specId] : lines) {
    // This line was deleted as an earlier line's partner, yet is still in the list read at the
    // start.
    if (std::find(merged.begin(), merged.end(), recId) != merged.end()) continue;
    decimal count;
    int partner = 0;
    {
      soci::row r;
      int spec = specId, order = returnId, rec = recId;
      RunSql(s,
             "SELECT GoodsCount,RecID FROM g_purchase_returndetail WHERE SpecID=:SpecID AND OrderID=:OrderID "
             "AND "
             "RecID!=:RecID"),
          soci::into(r), soci::use(spec, "SpecID"), soci::use(order, "OrderID"), soci::use(rec, "RecID");
      if (s.got_data() && r.size() >= 2) {
        if (r.get_indicator(0) != soci::i_null) count = db::CellDecimal(r, 0);
        partner = static_cast<int>(db::CellInt(r, 1));
      }
    }
    // No other line has this SKU, so there is nothing to merge.
    if (partner == 0) continue;
    try {
      // Delete and update belong together: if only the delete took effect, the partner's pieces
      // would be lost.
      CTransactionGuard guard(&s);
      merged.push_back(partner);
      ExecuteSql("purchase_return__del_orderdetail", {partner});
      ExecuteSql("purchase_return__update_goodscount", {count.ToString(4), recId});
      guard.Commit();
    } catch (const std::exception&) {
      return false;
    }
  }
  return true;
}

}  // namespace PurchaseUtils
