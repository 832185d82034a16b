#pragma once
// The order a desk scan names: by order id (a goods-line number was scanned) or by
// order number or waybill number, which one bound text matches. One row always
// comes back: `count` says how many orders matched (0 none, above 1 a waybill
// number shared by several orders, whose other fields are then of any one of them).
#include <optional>
#include <string>

#include "db/decimal.h"

namespace ShippingDesk {

struct DeskOrder {
  long long count = 0;
  std::wstring tradeNo;  // by id only
  int tradeId = 0;
  int tradeStatus = 0;
  int bStockout = 0;
  int bFreezed = 0;
  std::wstring freezeReason;
  std::wstring sndTo, province, city, town, adr;
  std::wstring customerRemark, remark, appendRemark;
  std::wstring postId;
  int refundStatus = 0;
  int bInvoice = 0;
  int pickerId = 0;
  std::wstring nickName, shopName, warehouseName;
  decimal estimateWeight;
  decimal rcvTotal;
  std::wstring customerTradeCount;
  int bPrintSndBill = 0;
};

// Raise on database failures.
DeskOrder LookupOrderById(int tradeId);
DeskOrder LookupOrderByNumber(const std::wstring& tradeNoOrPostId);

// The order of a goods line (RecID typed as scanned, bound as text); 0 when none.
int TradeIdOfGoodsLine(const std::wstring& recIdText);

}  // namespace ShippingDesk
