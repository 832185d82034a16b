#pragma once
// Orders shipped by outsourced warehouses (TradeStatus 10): submit, cancel and
// query one order at the outer system that runs the order's warehouse, the batch
// WMS commands, and the push of one order to the order interface. The outer system
// decides; the client only checks the order's outer state and bOperating first.
#include <string>

#include "services/ext_command/outer_results.h"

namespace TradeUtils {

// Outsourced warehouse types that choose a command.
enum OutsourcedWarehouseType : int {
  kOuterKejie = 1,
  kOuterWuliubao = 2,  // also an order whose warehouse has no row
  kOuterShunfeng = 3,
  kOuterJdWms = 5,
  kOuterGsm = 7,
  kOuterQimen = 9,
  kOuterFutures = 10,
};

// WarehouseType of the order's warehouse; 0 when the order is not in TradeStatus
// 10, does not exist, or the lookup fails.
int GetOutsourcedWarehouseType(int tradeId);

// Single-order operations; a type without the operation gives "订单类型不正确".
// Submit and cancel at an outer system answer the system's flag as an integer
// bSuccess.
OuterOpResult DeliverOutsourcedTrade(int tradeId);
OuterOpResult CancelOutsourcedTrade(int tradeId);
OuterOpResult QueryOutsourcedTradeStatus(int tradeId);

// Batch WMS commands over order ids joined by ","; only flag 1 is a failure (the
// WMS service's contract).
WmsBatchResult CreateWmsTrades(const std::wstring& tradeIds);
WmsBatchResult CancelWmsTrades(const std::wstring& tradeIds);
WmsBatchResult ConsignWmsTrades(const std::wstring& tradeIds);

OuterOpResult PushTradeToInterface(int tradeId);

}  // namespace TradeUtils
