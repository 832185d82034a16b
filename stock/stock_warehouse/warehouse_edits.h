#pragma once
// The edits of the per-warehouse stock list. Each writes its rows and the goods log
// lines that go with them in one transaction; ids and figures travel as integers or
// bound values.
#include <optional>
#include <string>
#include <vector>

namespace soci {
class session;
}

namespace stock_warehouse {

// An alarm or capacity figure as typed: digits with at most one point, no sign; the
// whole part is kept and blanks alone mean 0. Empty when the text is refused.
std::optional<long long> ParseStockLimit(const std::wstring& text);

enum class StockLimit { Alarm, Capacity };
// Sets the figure on the warehouse's stock rows of the SKUs; returns the rows changed.
int WriteStockLimit(soci::session& s, int warehouse, const std::vector<int>& specIds, StockLimit which,
                    long long value);

struct DeleteResult {
  int deleted = 0;
  std::vector<std::wstring> refused;  // merchant codes of the rows kept
};
// Deletes the SKUs' stock rows of the warehouse that hold nothing (stock, orders,
// sends, on-way and unpaid all 0, not synced to an outer warehouse), with their
// positions there. The other rows stay and are named in `refused`.
DeleteResult DeleteEmptyStock(soci::session& s, int warehouse, const std::vector<int>& specIds);

// Copies the cost price of every SKU of `source` to the SKU's existing stock rows in
// `targets`. Returns the rows changed. Throws std::invalid_argument when the source is
// among the targets or either side is missing.
long long ApplyPriceCost(soci::session& s, int source, const std::vector<int>& targets);

// The read backs of these edits after a lost reply, on the reopened session: every
// stock row of the SKUs in the warehouse has the figure; none of the SKUs' rows there
// that hold nothing is left; every target row has its source's cost price.
bool StockLimitStored(soci::session& s, int warehouse, const std::vector<int>& specIds, StockLimit which,
                      long long value);
bool EmptyStockDeleted(soci::session& s, int warehouse, const std::vector<int>& specIds);
bool PriceCostApplied(soci::session& s, int source, const std::vector<int>& targets);

}  // namespace stock_warehouse
