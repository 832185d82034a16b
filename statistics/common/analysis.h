#pragma once
// The analysis windows (发货包裹分析, 订单货品分析): the user drags field tiles into a
// grouping and a measures area and the window writes one grouped statement. The
// statement is code taken only from the window's own tile table; a tile name the
// table lacks refuses the query, and every filter value travels bound in one
// db::SqlFilter at the statement's $WHERE$.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

namespace sta_analysis {

inline constexpr wchar_t kNoRange[] = L"发货日期、交易日期、审核日期、付款日期，至少要设置一个起止时间";
inline constexpr wchar_t kNoFields[] = L"请选择要查询的字段";

enum class Form { Package, Trade };

// The tiles a window offers: caption per field name, grouping and measures apart.
struct Tile {
  const char* field;
  const wchar_t* caption;
};
const std::vector<Tile>& GroupTiles(Form form);
const std::vector<Tile>& MeasureTiles(Form form);

// One date range of the filter bar as its widgets read; a time may be empty.
struct Range {
  std::wstring dateBegin, timeBegin, dateEnd, timeEnd;
};

struct FilterInput {
  Range send, trade, check, pay;
  std::vector<int> salesmen, checkers, packagers, shops, warehouses, logistics, classes, brands, flags;
  std::vector<std::wstring> provinces;
  // The package window uses goodsNo and specCode as typed; the order window trims all.
  std::wstring nickname, goodsNo, specCode, tradeNo;
  std::vector<int> included, excluded;  // SKU ids
  int tradeStatus = -1;                 // negative: any
  // Three-state boxes: no value (indeterminate) adds nothing.
  std::optional<bool> cod, exchange, invoice, weighed;
};

struct Statement {
  std::string sql;  // holds $WHERE$ where the filter's text goes
  db::SqlFilter filter;
};

// The checks of a query in their order (a range with both dates, then both areas
// holding known tiles) and the statement; a refusal is the message to show.
std::variant<std::wstring, Statement> Compose(Form form, const std::vector<std::string>& groups,
                                              const std::vector<std::string>& measures, const FilterInput& in);

// The cell-transform list handed to the list with the statement.
const char* Transforms(Form form);

// The list's xbind arguments (statement, transforms, filter) of a query. A window
// queries the same again and again (refreshed, or back to the columns it had): the
// last query's are kept while the statement, its filter values and the form are the same.
class BindArgs {
 public:
  const std::vector<json::value>& For(Form form, const Statement& st);

 private:
  std::optional<Form> form_;
  Statement last_;
  std::vector<json::value> args_;
};

// Rebuilds the header row and the row template for the chosen tiles, captions taken
// from the tiles in `groupArea` and `dataArea`.
void BuildColumns(htmlayout::Document& doc, const htmlayout::dom::element& header,
                  const htmlayout::dom::element& templ, const std::vector<std::string>& groups,
                  const std::vector<std::string>& measures, const htmlayout::dom::element& groupArea,
                  const htmlayout::dom::element& dataArea);
// Appends "合计" built from the template: each measure column summed over the data
// rows shown (row 0 is the header); a cell that does not read as a number counts 0.
void AppendTotalRow(const htmlayout::dom::element& table, const htmlayout::dom::element& templ, size_t groupCount,
                    size_t columnCount);

// The four containers a stored tile may go to.
struct TileAreas {
  htmlayout::dom::element groupList, measureList, groupArea, dataArea;
};
// Moves the tiles as a saved group's btnValue says (field name -> "#container id").
// Package form: each tile, in document order, is appended to its stored container.
// Trade form: the chosen tiles first go back to their lists, then those stored in
// an area move there. A selector naming none of the four areas leaves its tile.
void RestoreTiles(Form form, const TileAreas& areas, const std::wstring& btnValue);

}  // namespace sta_analysis
