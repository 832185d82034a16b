#include "crm/data_mining/mining_actions.h"

#include <soci/soci.h>

#include "crm/data_mining/mining_filter.h"
#include "db/sql/named_values.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"

namespace data_mining {
namespace {

// The filter's values and the statement's own, bound by name.
db::SqlValue::Members Named(const db::SqlFilter& filter, db::SqlValue::Members own) {
  db::SqlValue::Members all = filter.values();
  all.insert(all.end(), own.begin(), own.end());
  return all;
}

void UpdateListed(const db::SqlFilter& filter, const std::string& set, db::SqlValue::Members own) {
  soci::session* session = CreateDbConnection();
  std::string sql = "UPDATE g_customer_customerlist SET " + set;
  if (!filter.empty()) sql += " WHERE CustomerID IN " + CustomerIdsOf(filter);
  RunWithNamedValues(*session, sql, Named(filter, std::move(own)));
}

}  // namespace

int AddToNewTask(const db::SqlFilter& filter, const std::wstring& name, const std::wstring& summary, int remainDays) {
  soci::session* session = CreateDbConnection();
  CTransactionGuard guard(session);
  RunWithNamedValues(*session,
                     "INSERT INTO g_customer_marketing(CreateTime, MarketingName, Summary, CurStatus, DeadLine)  "
                     "VALUES(NOW(), :MarketingName, :Summary, 0, ADDDATE(NOW(), :RemainDays)) ",
                     {{"MarketingName", name}, {"Summary", summary}, {"RemainDays", remainDays}});
  long long id = 0;
  ForEachRow("SELECT LAST_INSERT_ID() ;", *session, [&](const soci::row& r) { return id = db::CellInt(r, 0), false; });
  if (id <= 0) return 0;
  const std::string members =
      filter.empty() ? "INSERT IGNORE INTO g_customer_marketingdetail(MarketingID, CustomerID) SELECT :MarketingID, "
                       "CustomerID FROM g_customer_customerlist"
                     : "INSERT INTO g_customer_marketingdetail(MarketingID, CustomerID) SELECT :MarketingID, CustomerID "
                       "FROM g_customer_customerlist WHERE CustomerID IN " +
                           CustomerIdsOf(filter);
  RunWithNamedValues(*session, members, Named(filter, {{"MarketingID", static_cast<int>(id)}}));
  guard.Commit();
  return static_cast<int>(id);
}

void SetLabel(const db::SqlFilter& filter, int classId) {
  UpdateListed(filter, "ClassID = :ClassID", {{"ClassID", classId}});
}

void SetProperties(const db::SqlFilter& filter, const std::vector<std::wstring>& values) {
  db::SqlValue::Members own;
  std::string set;
  for (int n = 1; n <= 6; ++n) {
    const std::string p = "P" + std::to_string(n);
    set += (n > 1 ? "," : "") + std::string("UserDefineField") + std::to_string(n) + "=:" + p;
    own.emplace_back(p, n <= static_cast<int>(values.size()) ? values[n - 1] : std::wstring());
  }
  UpdateListed(filter, set, std::move(own));
}

}  // namespace data_mining
