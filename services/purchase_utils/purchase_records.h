#pragma once
// A purchase order and its lines as the purchase windows read and write them
// (g_purchase_order, g_purchase_orderdetail), with their status codes.
#include <string>

#include "db/decimal.h"

namespace PurchaseUtils {

// CurStatus of g_purchase_order (field transform "pur_curstatus").
enum PurchaseOrderStatus : int {
  kPurchaseAwaitingReview = 0,  // 待审核: the only state the editor modifies or merges
  kPurchaseExecuting = 1,       // 执行中
  kPurchaseCancelled = 2,       // 被取消
  kPurchasePartlyArrived = 3,   // 部分到货
  kPurchaseArrived = 4,         // 已到货
  kPurchaseFinished = 5,        // 已完成
  kPurchaseAborted = 6,         // 被中止
  kPurchasePushFailed = 7,      // 递交失败
  kPurchaseRefused = 8,         // 接单失败
  kPurchaseAccepted = 9,        // 已接单
  kPurchasePushing = 10,        // 递交中
};
const wchar_t* PurchaseOrderStatusText(int status);

// StockinStatus of g_purchase_order (transform "pur_stockinstatus").
enum PurchaseStockinStatus : int {
  kPurchaseNotStockedIn = 0,     // 未入库
  kPurchasePartlyStockedIn = 1,  // 部分入库
  kPurchaseStockedIn = 2,        // 已入库
};

struct PurchaseOrderRecord {
  int OrderID = 0;
  std::wstring OrderNO;
  int ProviderID = 0;
  std::wstring WarehouseIDList;
  int PriceID = 0;
  int FlagID = 0;
  std::wstring RcvDate;
  decimal GoodsTotal;
  decimal OtherFee;
  decimal TotalFee;
  std::wstring Remark;
  int LogisticID = 0;
  std::wstring PostID;
  int CurStatus = 0;
  int StockinStatus = 0;
};

// One line; the server keeps (OrderID, SpecID) unique.
struct PurchaseOrderLineRecord {
  int RecID = 0;
  int OrderID = 0;
  int SpecID = 0;
  decimal PurchaseCount;
  decimal Price;
  decimal PriceDis;
  decimal Amount;
  std::wstring Remark;
  decimal GoodsCount;
  decimal OnwayCount;
  decimal StockinCount;
};

}  // namespace PurchaseUtils
