#pragma once
// Stock figures of a SKU per warehouse, combination-pack stock, reserved counts and
// the check whether a quantity can be taken from a warehouse. All run on the calling
// thread's server session, open no transaction and keep no state.
#include <string>

#include "db/decimal.h"
#include "platform/htmlayout/value.h"

// {"code": integer, "msg": text}: code 0 with "success", a negative code with the
// message to show.
using StockOpResult = json::value;
json::value MakeStockOpResult(int code, const std::wstring& msg);

// The stock figure CheckStockEnough compares with; any other value counts as 1.
enum StockCheckKind : int {
  kStockActual = 1,     // Stock
  kStockSendable = 2,   // Stock - SndCount
  kStockOrderable = 3,  // Stock - SndCount - OrderCount
};

// Sums of a SKU's stock and sales over a set of warehouses. `found` is false when
// the SKU has no stock row in them; the figures are then 0.
struct SpecStockSales {
  bool found = false;
  decimal Stock, AlarmCount, SellCount7, SellCount14, SellCount30, SellCountAll;
};

namespace StockUtils {

// {0} when the quantity can be taken ({-1} no stock row, {-2} not enough, {-99}
// any failure after the SKU's goods was found). Only a failure while finding the
// goods raises.
StockOpResult CheckStockEnough(int specId, int warehouseId, int kind, const decimal& quantity);

// `Stock` of the row, 0 without one. Raise on database failures, as do all below.
decimal GetSpecStock(int specId, int warehouseId);
bool HasSpecStockRow(int specId, int warehouseId);
// `PriceCost` of the row; 0 without one, and without asking when an id is below 1.
decimal GetSpecCostPrice(int specId, int warehouseId);
// `warehouseIds`: integer ids separated by ","; pieces that are no integers are
// dropped, and with none left nothing is asked.
void GetSpecStockSales(int specId, const std::string& warehouseIds, SpecStockSales& out);
// Stock and available stock of a combination pack in one warehouse; 0 without a row.
decimal GetFitGoodsStock(int fitId, int warehouseId);
decimal GetFitGoodsAvailableStock(int fitId, int warehouseId);
// Adds `change` to the row's OrderCount (creating the row); a change whose floor is
// not 0 renews the modification time of the SKU's goods matches. Nothing for ids
// below 1.
void AddOrderAndSendCounts(int warehouseId, int specId, const decimal& change);
// Renews LastModifyTime of the SKU's matches and of those of every pack holding it.
void TouchSpecMatches(int specId);

}  // namespace StockUtils
