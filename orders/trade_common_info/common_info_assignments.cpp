/*
 * Turns the chosen values into the assignment list of an UPDATE, in one form with the logistics
 * company and one without.
 */
#include "orders/trade_common_info/common_info_assignments.h"

namespace trade_common_info {

namespace {

void AddAssignment(std::string& list, const std::string& piece) {
  if (!list.empty()) list += ",";
  list += piece;
}

}  // namespace

CommonInfoAssignments BuildCommonInfoAssignments(const CommonInfoChoice& c) {
  CommonInfoAssignments a;
  if (c.shop >= 1) AddAssignment(a.base, "ShopID=" + std::to_string(c.shop));
  if (c.warehouse >= 1) AddAssignment(a.base, "WarehouseID=" + std::to_string(c.warehouse));
  if (c.chargeType >= 1) AddAssignment(a.base, "ChargeType=" + std::to_string(c.chargeType));
  if (c.tradeType >= 1) AddAssignment(a.base, "TradeType=" + std::to_string(c.tradeType));
  if (c.flag >= 1) AddAssignment(a.base, "TradeFlagID=" + std::to_string(c.flag));
  if (c.salesman >= 1) {
    const std::string id = std::to_string(c.salesman);
    // The name is stored beside the id and looked up by the same statement; an unknown user gives
    // empty text instead of NULL.
    AddAssignment(a.base, "SalesManID=" + id +
                              ",SalesManName=IFNULL((SELECT UserName FROM g_sys_userlist WHERE UID=" + id +
                              "),SPACE(0))");
  }
  // Here 0 is a real choice, "no invoice".
  if (c.invoice >= 0) AddAssignment(a.base, std::string("bInvoice=") + (c.invoice > 0 ? "1" : "0"));
  // Shop 3 and company 7 give base "ShopID=3" and full "ShopID=3,LogisticID=7,PostID=SPACE(0)".
  a.full = a.base;
  if (c.logistic >= 1) AddAssignment(a.full, "LogisticID=" + std::to_string(c.logistic) + ",PostID=SPACE(0)");
  return a;
}

}  // namespace trade_common_info
