#pragma once
// The column assignments that the batch change of common order fields writes in
// place of the statement's filter marker: integers and fixed column names only
// (no quote at all, so the empty text is SPACE(0)).
#include <string>

namespace trade_common_info {

// A value below the field's lowest meaningful value means "no change" (the
// dropdowns' "无" is -1; a flag or salesman cannot be cleared with 0).
struct CommonInfoChoice {
  int shop = -1, warehouse = -1, chargeType = -1, tradeType = -1, flag = -1, salesman = -1, invoice = -1;
  int logistic = -1;
};

struct CommonInfoAssignments {
  std::string base;  // the chosen fields without the logistics company
  std::string full;  // base plus the company and an emptied waybill number
};

CommonInfoAssignments BuildCommonInfoAssignments(const CommonInfoChoice& c);

}  // namespace trade_common_info
