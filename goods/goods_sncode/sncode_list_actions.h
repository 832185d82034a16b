#pragma once
// Server work of the goods SN code list that needs no window: the filter panel's
// filter, the barcode search, clearing print marks.
#include <stdexcept>
#include <string>
#include <vector>

#include "db/sql/sql_filter.h"

namespace soci {
class session;
}

namespace goods_sncode {

// What the filter panel holds. Dates are the date widgets' texts; empty or
// "0000-00-00 ..." is unset. -1 is "全部" for the three selects.
struct FilterFields {
  std::wstring regBegin, regEnd, outBegin, outEnd;
  int useStatus = -1, shopId = -1, goodsStatus = -1;
  std::wstring goodsNo, specBarcode;
  std::string classCondition, brandCondition;  // kept from the trees, ids only
};

// Refused panel input; what() is the message shown (UTF-8).
class BadFilterInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The panel's filter: dates read back as dates and bound (the end date through
// 23:59:59), numbers and tree ids written as integers, goods number and merchant
// code bound. Throws BadFilterInput for half a date range or a text that is no date.
db::SqlFilter BuildFilter(const FilterFields& fields);

// Codes of the SKUs whose own barcode or one of whose extra barcodes is the text.
db::SqlFilter BarcodeFilter(const std::wstring& text);

// Clears the print mark of the codes and writes one log line each, both or neither.
void ClearPrintMarks(soci::session& session, const std::vector<int>& snIds);

}  // namespace goods_sncode

namespace goods_sncode {

// The class or brand condition of a tree choice: `column`=id for a node without
// sub-nodes, else IN over the node and all nodes beneath it in tree order; empty
// below 0. The tree is read from `key` (id, father, name rows).
std::string TreeCondition(const char* key, const char* column, int value);

}  // namespace goods_sncode
