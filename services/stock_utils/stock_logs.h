#pragma once
// Logs of stock documents, transfers and storage positions, the stock in-and-out
// record window of a spec, and the stock commands sent to outer systems.
#include <string>

#include "db/decimal.h"
#include "platform/htmlayout/value.h"
#include "platform/win/win.h"
#include "services/ext_command/outer_results.h"

// {"success": bool, "msg": text}: msg is empty on success, else the text to show.
using StockCmdResult = json::value;
StockCmdResult MakeStockCmdResult(bool success, const std::wstring& msg);

enum PositionsOperationKind : int {
  kPositionsTransfer = 2,
  kPositionsSwap = 4,
  kPositionsAdd = 5,
  kPositionsDelete = 6,
  kPositionsModify = 7,
  // A SKU conversion writes one line for each SKU: the one given up and the one received.
  kPositionsConvertOut = 8,
  kPositionsConvertIn = 9,
};

struct PositionsOperation {
  int SpecID = 0;
  int PositionsID = 0;
  int OtherPositionsID = 0;  // the other side of a transfer or swap, the new one of a change; 0 none
  int WarehouseID = 0;
  decimal Count;
  int OperationKind = 0;  // PositionsOperationKind
  int bDefault = 0;       // became the SKU's default position
  int bStockChange = 0;   // stock moved here from the temporary position
  std::wstring ProductionDate;
  std::wstring ShelfLife;
  std::wstring OtherSpec;  // the other SKU's merchant code of a conversion
};

namespace StockUtils {

// The log writers join the thread's open transaction or run in their own; a
// failure raises after rolling back their own.
// Only the exact kind "in" writes the stock-in log; anything else the stock-out log.
void InsertStockLog(const std::string& kind, int stockId, const std::wstring& content);
void InsertTransferLog(int transferId, const std::wstring& content, int operatorId);
void InsertPositionsOperationLog(const PositionsOperation& op);
// The detail text of the positions log; P and Q are the positions' names.
std::wstring PositionsOperationText(const PositionsOperation& op, const std::wstring& p, const std::wstring& q);

// Runs "StockInOutDetailWindow" modally; true when it closed with result 1.
bool ShowStockInOutDetailAllWarehouses(win::HWND parent, int specId, const std::wstring& beginDate,
                                       const std::wstring& endDate);
// A WarehouseID below 1 shows warehouse 0, not all warehouses.
bool ShowStockInOutDetail(win::HWND parent, int specId, int warehouseId, const std::wstring& beginDate,
                          const std::wstring& endDate);

// Never raise: failures come back in the result.
OuterOpResult PushStockinToInterface(int stockinId);
StockCmdResult QueryWmsStock(int specId, int warehouseId);

}  // namespace StockUtils
