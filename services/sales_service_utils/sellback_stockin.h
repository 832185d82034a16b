#pragma once
// The stretch between a return's arrival and its settlement: the stock-in review,
// the rejections back to awaiting receipt, and the sellback's goods lines. Each
// opens its transaction after its read-only checks and joins one the caller holds.
#include <string>

#include "db/decimal.h"
#include "services/sales_service_utils/sellback_types.h"

namespace SalesServiceUtils {

// I_SELLBACK_STOCKINCHK's code and message; {-99} on a database error.
ServiceOpResult CheckSellbackStockin(int sellbackId);
// Status 5 back to 0: the stock-in is cancelled (unreviewed), written off
// (reviewed) or, for a registered parcel's, released. Database errors reach the
// caller after the roll-back.
ServiceOpResult RejectSellbackStockIn(int sellbackId);
// Status 1 of an own-warehouse return back to 0, undoing the stock-in review's
// bookings; {-99} on a database error.
ServiceOpResult RejectSettlementToStockIn(int sellbackId);
// Whether the sellback has exchange lines. Raises.
bool HasExchangeGoods(int sellbackId);
// SP_INSERT_SELLBACK_GOODS's code and message; {-1} for an id below 1 with nothing
// sent. Raises.
ServiceOpResult AddSellbackGoods(int sellbackId, int goodsId, int specId, const decimal& sellCount,
                                 const decimal& sellPrice, const decimal& sellDis,
                                 const std::wstring& remark);

}  // namespace SalesServiceUtils
