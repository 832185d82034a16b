#pragma once
// Stock-in and stock-out documents: header, lines on storage positions, the
// automatic check and the cancel. Creates, lines and checks join a transaction the
// calling thread already has open (CTransactionGuard) and otherwise run in their own.
#include <string>

#include "db/decimal.h"
#include "services/stock_utils/stock_queries.h"

struct StockinHeader {
  int WarehouseID = 0;
  int OperationType = 0;
  std::wstring Remark;
  int TargetID = 0;
  std::wstring TheCause;  // also the document's first log line
  decimal OtherCost;
  int ProviderID = 0;
};

struct StockinLine {
  int StockinID = 0;
  int SpecID = 0;
  decimal GoodsCount;
  std::wstring Remark;
  int PositionsID = 0;  // 0: the SKU's default position, else the temporary one
};

struct StockoutHeader {
  int WarehouseID = 0;
  int OperationType = 0;
  std::wstring TheCause;
  std::wstring Remark;
  int BillID = 0;
};

// The position is always chosen: the stocked one of lowest Priority, else the
// temporary position (-WarehouseID).
struct StockoutLine {
  int StockoutID = 0;
  int SpecID = 0;
  decimal GoodsCount;
  std::wstring Remark;
};

namespace StockUtils {

// The new StockinID, with its creation time; 0 when the document could not be written
// (nothing of it stays). A failure to start the transaction and a lost connection
// raise.
int CreateStockin(const StockinHeader& header, const decimal& goodsTotal);
// A line for the same spec is merged: counts added, price the weighted mean.
// Raises after rolling back its own transaction.
void AddStockinDetail(const StockinLine& line, const decimal& price);
// {0, "success"} when checked or not to be checked by its type and settings;
// {-1, text} when the check refused or failed. Failures before the check raise.
StockOpResult AutoCheckStockin(int stockinId);

// The new StockoutID. Raises, leaving nothing of the document.
int CreateStockout(const StockoutHeader& header);
// A line for the same spec only gets the count added. Raises.
void AddStockoutDetail(const StockoutLine& line, const decimal& price);
StockOpResult AutoCheckStockout(int stockoutId);

// {0} cancelled; {-1} bad id, {-2} no document, {-3} not cancellable now. All
// steps run in one transaction: a failure raises and changes nothing.
StockOpResult CancelStockin(int stockinId, const std::wstring& remark);
StockOpResult CancelStockout(int stockoutId, const std::wstring& remark);

}  // namespace StockUtils
