#pragma once
// Arrival orders (到货单) as the purchase windows read and change them: the header and
// line records, the states, the SN codes an SN arrival keeps, the moves an edited
// line makes on its purchase order line, and one call per stored procedure.
// Database errors reach the caller.
#include <string>
#include <utility>
#include <vector>

#include "db/decimal.h"

namespace soci {
class session;
}

namespace PurchaseUtils {

// CurStatus of g_purchase_arrivalorder (field transform "pur_aorder_curstatus").
enum ArrivalOrderStatus : int {
  kArrivalAwaitingReview = 0,      // 待审核: corrected in the editor
  kArrivalAwaitingSettlement = 1,  // 待结算: in stock; an edit takes it into stock again
  kArrivalFinished = 2,            // 已完成: settled, only the remark may change
  kArrivalCancelled = 3,           // 已取消
};
// The state's text; empty for any other code.
const wchar_t* ArrivalOrderStatusText(int status);

struct ArrivalOrderRecord {
  int AOrderID = 0;
  std::wstring AOrderNO;
  int OrderID = 0;
  int ProviderID = 0;
  int WarehouseID = 0;
  int PriceID = 0;
  int CurStatus = 0;
  int StockInStatus = 0;
  decimal GoodsTotal;
  decimal OtherFee;
  decimal FavourableTotal;
  decimal TotalFee;
  int FlagID = 0;
  std::wstring Remark;
  int RegOperatorID = 0;
  std::wstring RegDate;
  std::wstring LastModifyTime;
  int bUseSN = 0;
  int bOtherStockIn = 0;
  // Read with the header: the purchase order's warehouses.
  std::wstring WarehouseIDList;
};

// One line; the server keeps (AOrderID, SpecID) unique.
struct ArrivalOrderLineRecord {
  int RecID = 0;
  int AOrderID = 0;
  int SpecID = 0;
  decimal GoodsCount;    // arrived, not yet in stock
  decimal StockinCount;  // taken into stock
  decimal Price;
  decimal PriceDis;
  decimal Amount;
  std::wstring Remark;
};

// An SN code of an SN arrival: a g_goods_sncode row whose StockinBatchNO is the
// arrival's AOrderNO.
struct ArrivalSnCode {
  int SNID = 0;
  int SpecID = 0;
  std::wstring SNcode;
};

// The header by "purchase_mgr__get_arrivalorder_by_id"; false when there is none.
bool ReadArrivalOrder(soci::session& s, int aorderId, ArrivalOrderRecord& out);
// State and SN mode before an editor opens; false when the arrival does not exist.
bool ReadArrivalStatus(soci::session& s, int aorderId, int& curStatus, int& useSn);
// SN mode alone, for a read-only open (0 when the arrival does not exist).
int ReadArrivalSnMode(soci::session& s, int aorderId);
// The arrival joined with its SN codes: 1 for an arrival without codes (outer join).
long long CountArrivalSnRows(soci::session& s, int aorderId);

// Fills the session's tmp_sncode_check with (SpecID, code) pairs, every value bound,
// 500 pairs a statement. The table is emptied with DELETE: TRUNCATE would end the
// caller's transaction.
inline constexpr std::size_t kSnCheckRowsPerStatement = 500;
void FillArrivalSnCheck(soci::session& s, const std::vector<std::pair<int, std::wstring>>& pairs);

// The four counts of a purchase order line, read FOR UPDATE by the save.
struct OrderLineCounts {
  bool exists = false;
  decimal PurchaseCount;
  decimal OnwayCount;
  decimal GoodsCount;
  decimal StockinCount;
};
bool ReadOrderLineForUpdate(soci::session& s, int orderId, int specId, OrderLineCounts& out);

// The signed amounts of "purchase_update_orderdetail_count": OnwayCount minus
// `onway`, GoodsCount plus `goods`, StockinCount plus `stockin`.
struct OrderLineDelta {
  decimal onway;
  decimal goods;
  decimal stockin;
};
// A stored arrival line of `count` removed; `stockedIn` when the arrival is in stock
// (its quantity counted in StockinCount). The way grows by what the order then lacks,
// at most the removed quantity.
OrderLineDelta RemovedLineDelta(const OrderLineCounts& line, const decimal& count, bool stockedIn);
// A stored line changed from `oldCount` to `newCount` in state 0 or 1 (others move
// nothing). Never takes more from the way than it holds.
OrderLineDelta KeptLineDelta(const OrderLineCounts& line, const decimal& oldCount, const decimal& newCount,
                             int arrivalStatus);
// A line added in the editor for an SKU the order holds.
OrderLineDelta AddedLineDelta(const OrderLineCounts& line, const decimal& count);
void ApplyOrderLineDelta(soci::session& s, int orderId, int specId, const OrderLineDelta& d);

// What a procedure answered; code 0 is success.
struct ArrivalProcedureResult {
  int code = 0;
  std::wstring message;
  int stockinId = 0;
};
// SP_PURCHASE_AORDER_CHECK: reviews an arrival in state 0 into a stock-in.
ArrivalProcedureResult ReviewArrival(soci::session& s, int operatorId, int orderId, int aorderId, int warehouseId,
                                     const decimal& otherFee, const decimal& totalFee);
// SP_PURCHASE_AORDER_RETURNCHECK: takes an edited arrival in state 1 into stock again.
ArrivalProcedureResult RestockArrival(soci::session& s, int operatorId, int orderId, int aorderId, int warehouseId,
                                      const decimal& otherFee, const decimal& totalFee, int providerId);
// SP_AORDER_CANCEL.
ArrivalProcedureResult CancelArrival(soci::session& s, int operatorId, int aorderId);

}  // namespace PurchaseUtils
