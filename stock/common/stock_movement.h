#pragma once
// What the stock movement lists of one SKU are asked for: a typed block instead of
// condition text, turned into filters whose dates are bound values.
#include <optional>
#include <string>

#include "db/sql/sql_filter.h"
#include "platform/htmlayout/value.h"

struct StockMovementParams {
  int SpecID = 0;
  int WarehouseID = -1;   // below 0: all warehouses
  std::wstring BeginDate;  // "YYYY-MM-DD" or "YYYY-MM-DD hh:mm:ss"; a period needs both
  std::wstring EndDate;
  // A report's last search, appended to the SKU detail lists' own conditions; its
  // aliases are the document's, the line's, gs and g.
  std::optional<db::SqlFilter> Scope{};
};

namespace stock_movement {

// Whether the text is a real calendar date, optionally with a time of day.
bool IsDateText(const std::wstring& text);
// The block from the map the stock windows send (specid, warehouseid, begin_date,
// end_date; a missing or mistyped member takes 0, -1 and empty).
StockMovementParams FromMap(const json::value& map);
// Empty when the block can be used; else the message that refuses it.
std::wstring Refusal(const StockMovementParams& p);

// The condition of the movement lists: "where" and the SKU, the warehouse when one is
// chosen, the period when both dates are given (bound). `alias` is the document's
// alias ("sin" or "sout"). Call only after Refusal() came back empty.
db::SqlFilter MovementFilter(const StockMovementParams& p, const char* alias);
// The condition of the SKU detail lists: " AND <alias>.Status>=0", the line's SKU
// (`lineAlias`), the warehouse and the period as above, then the block's scope.
db::SqlFilter SpecDetailFilter(const StockMovementParams& p, const char* alias, const char* lineAlias);

// The export text of a document status ("sin": stock-in, "sout": stock-out); a text
// that does not start with a number counts as 0, unknown codes stay digits.
std::wstring StatusText(const std::wstring& stored, bool stockout);

}  // namespace stock_movement
