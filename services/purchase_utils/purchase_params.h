#pragma once
// The parameter of the purchase order editor ("PurchaseOrderWindow"), run modally
// with the address of a json map, or with none for a new order:
//   "type"         "view", "mod" or "auto" (anything else: an empty page);
//   "order_id"     OrderID of the order to show or modify (view, mod);
//   "data"         auto: an array of {"SpecID": int, "Count": int}, one per SKU;
//   "provider_id"  auto: the provider (below 1: the one the editor shows);
//   "warehouse_id" auto: warehouse ids joined by ",".
// The editor ends with 1 once a modified or generated order is saved.
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

namespace PurchaseUtils {

inline constexpr char kOrderParamType[] = "type";
inline constexpr char kOrderParamOrderId[] = "order_id";
inline constexpr char kOrderParamData[] = "data";
inline constexpr char kOrderParamProviderId[] = "provider_id";
inline constexpr char kOrderParamWarehouseId[] = "warehouse_id";

// One suggested SKU of an auto order.
struct SuggestedLine {
  int SpecID = 0;
  int Count = 0;
};

// {"type":"view"|"mod", "order_id":id}.
json::value OrderEditorParams(const wchar_t* type, int orderId);
// {"type":"auto", "data":[...], "provider_id":..., "warehouse_id":...}.
json::value AutoOrderEditorParams(const std::vector<SuggestedLine>& lines, int providerId,
                                  const std::wstring& warehouseIds);

}  // namespace PurchaseUtils

namespace PurchaseUtils {

// The purchase order picker ("PurchaseOrderSelectWindow"): the caller's map holds
// "OrderID" 0, "OrderNO" and "Remark" empty and "OrderState" (0: orders 执行中 or
// 部分到货, -1: any state); on 1 the picker wrote the chosen order's "OrderID",
// "OrderNO", "Remark", "WarehouseIDList", "ProviderID", "PriceID", "FlagID",
// "StockInStatus" and "OrderState" (its CurStatus) into it.
json::value OrderPickParams(int orderState);
// An integer member of the picker's map (0 when missing or no number).
int OrderPickInt(const json::value& params, const char* key);

}  // namespace PurchaseUtils

// What "PurchaseReturnLogisticWindow" is opened with; the caller keeps it alive until
// the modal run returns. The dialog rewrites the list's rows of the saved returns.
struct PurchaseReturnLogisticParam {
  int LogisticID = 0;
  std::wstring PostageFee;              // a decimal text
  const std::vector<int>* OrderIDs = nullptr;  // in the caller's list order
  htmlayout::dom::element ReturnList;   // may be null
};
