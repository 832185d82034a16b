#pragma once
// The base of SalesServiceUtils: the result map of every after-sales operation
// that can refuse, the sellback status and receiver codes, the sellback and
// service-case logs and the number of a new service case; the sellback record.
#include <string>

#include "db/decimal.h"
#include "platform/htmlayout/value.h"

// {"code": int, 0 done; "msg": text shown when code is not 0}.
using ServiceOpResult = json::value;

// g_sellback_list.TradeStatus.
enum SellbackStatus : int {
  kSellbackWaitReceive = 0,    // 待收货
  kSellbackWaitSettle = 1,     // 待结算
  kSellbackCancelled = 2,      // 被取消
  kSellbackCompleted = 3,      // 已完成
  kSellbackWaitReview = 4,     // 退换单待审核
  kSellbackStockinReview = 5,  // 退货入库待审核
  kSellbackPushFailed = 6,     // 递交失败
  kSellbackPushing = 7,        // 递交中
  kSellbackRefused = 8,        // 接单失败
  kSellbackAccepted = 9,       // 已接单
  kSellbackPartStockin = 10,   // 部分入库
  kSellbackAborted = 11,       // 已中止
};

// g_sellback_list.SellbackType: who receives the returned goods (warehouse types).
enum SellbackType : int {
  kSellbackSfPickup = -1,
  kSellbackOwnWarehouse = 0,
  kSellbackKejie = 1,
  kSellbackSf = 3,
  kSellbackJdWms = 5,
  kSellbackGsm = 7,
  kSellbackQimen = 9,
};

// One g_sellback_list row: what comes back from an order, what goes out in exchange,
// the money and who receives the parcel. AllTotalPay below 0 means the seller is paid.
struct SellbackRecord {
  int SellbackID = 0;
  std::wstring SellBackNO;
  int TradeStatus = kSellbackWaitReview;  // SellbackStatus
  int SellbackType = kSellbackOwnWarehouse;
  int OuterWarehouseID = 0;
  std::wstring OuterOrderNO;
  int CustomerID = 0;
  int OrigTradeID = 0;
  int NewTradeID = 0;
  int ShopID = 0, WarehouseID = 0;
  std::wstring SndTo, Tel, Province, City, Town, Adr, Zip;
  std::wstring TheCause;
  int LogisticID = 0;
  std::wstring RcvPostID;
  decimal GoodsTotalPay, GoodsTotalRcv, PostageTotal, AllTotalPay, postage, GoodsCost, PayTotal;
  int StockinID = 0, bStockin = 0, RcvOperator = 0;
  std::wstring RcvTime, BatchNo;
  int ChargeOperator = 0, AccountID = 0;
  std::wstring ChargeTime;
  int RegOperator = 0;
  std::wstring RegTime, Remark, GoodsList;
  int FlagID = 0;
  int bSFManual = 0;
  std::wstring PushNO;
};

// Record flags of sellbacks and of registered returned parcels (FlagWindow's type).
inline constexpr int kSellbackFlagType = 9;
inline constexpr int kPrebackFlagType = 12;

// The status's text as the lists show it ("退换单待审核"); empty for another code.
const wchar_t* SellbackStatusText(int status);

// g_services_caselist's fault sources (追责).
enum FaultSourceType : int {
  kFaultFromTrade = 0,
  kFaultFromPurchase = 1,
  kFaultFromServiceCase = 2,
  kFaultFromSellback = 3,
  kFaultFromStockCount = 4,
};

ServiceOpResult MakeServiceOpResult(int code, const std::wstring& msg);
// -1000 when the map has no code, so a missing code never reads as success.
int ServiceOpCode(const ServiceOpResult& r);
std::wstring ServiceOpMsg(const ServiceOpResult& r);

namespace SalesServiceUtils {

// One log line by the current user at the server's time. Never raises: a failed
// insert gives false, and no operation is undone for its log line.
bool InsertSellbackLog(int sellbackId, const std::wstring& text);
bool InsertServiceCaseLog(int caseId, const std::wstring& text);

// The server's next service-case number. Database errors reach the caller.
std::wstring GenerateCaseNo();

}  // namespace SalesServiceUtils
