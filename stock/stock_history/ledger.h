#pragma once
// The stock ledger: the period and filters as the user chose them, the condition the
// ledger statements and their totals share, the server's calculation, and the
// condition of a drill-down into the change log.
#include <string>
#include <utility>
#include <vector>

#include "db/sql/sql_filter.h"

namespace soci {
class session;
}

namespace stock_history {

// "YYYY-MM-DD" or "YYYY-MM-DD hh:mm:ss" naming a real day and time.
bool IsDateTimeText(const std::wstring& text);

struct LedgerInput {
  std::wstring start, end;  // date and time texts
  std::wstring goodsNo, goodsName, goodsName2;
  int classValue = -1;  // -1 any, 0 none
  std::vector<int> classBelow;
  int brandValue = -1;
  std::vector<int> brandBelow;
  int flag = -1;
  int warehouse = -1;  // -1 every warehouse
  bool excludeBlocked = true;
  int showAll = 0;
  int type = 1;  // 1 SKU, 2 brand, 3 class, 4 warehouse
};

// The catalog key of a statistic type, nullptr for an unknown one.
const char* LedgerKey(int type);
// The condition of the filters; typed texts are bound values.
db::SqlFilter LedgerFilter(const LedgerInput& in);

// Checks the input and runs the server's calculation for the session. Throws
// std::invalid_argument with the message to show when the input is refused (nothing
// ran), std::runtime_error with the message when the server refused.
void Calculate(soci::session& s, const LedgerInput& in, const std::wstring& queryParams);

// Total opening and closing stock of the ledger rows the condition keeps, with four
// decimals.
std::pair<std::string, std::string> ReadTotals(soci::session& s, const db::SqlFilter& condition);

// The change-log condition behind one ledger row of the last calculation: its period,
// its filters and the row's group (id -1 a group without brand, class or warehouse).
// Throws std::invalid_argument for an unknown type.
db::SqlFilter DrillDown(int type, int id, const std::wstring& start, const std::wstring& end,
                        const db::SqlFilter& ledger);

// One SKU in one warehouse over a period, for the period detail window.
struct PeriodQuery {
  int specId = 0;
  int warehouseId = 0;
  std::wstring begin, end;
};
// Its change-log condition. Throws std::invalid_argument when a time is not valid.
db::SqlFilter PeriodFilter(const PeriodQuery& q);

}  // namespace stock_history
