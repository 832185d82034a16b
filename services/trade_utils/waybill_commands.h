#pragma once
// Electronic waybills: a logistics company's waybill kind, filling its pool of
// waybill numbers, and the logistics-print service's commands.
#include <string>

#include "services/ext_command/outer_results.h"

// By the company's exact ErpLogisticCode.
enum WaybillKind : int {
  kWaybillNone = 0,
  kWaybillPooled = 1,  // numbers fetched ahead into g_logistic_postlist
  kWaybillOther = 2,   // other electronic waybills
};

namespace TradeUtils {

// 0 for an unknown company or code, and when the code cannot be read.
int GetWaybillKind(int logisticId);
// The ErpLogisticCode of a kWaybillOther company (exact, case-sensitive): the codes
// whose numbers the logistics-print service fetches from the platforms.
bool IsPlatformWaybillCode(const std::wstring& code);

// Fills the pool: "EMS-RM", "ZT-RM" and "YTO-RM" through the company's waybill
// service, "STO-RM" by counting on within the granted range; other companies are
// refused. Failures give bSuccess false with their text.
OuterOpResult FetchWaybillNumbers(int logisticId);
// Up to 100 numbers after the newest pooled one (or after the first granted one)
// that stay within CustomerID..CustomerPwd; the pattern RegMailNO must be found in
// both ends unless bUnChkRegExp is set.
OuterOpResult GenerateStoRmWaybillNumbers(int logisticId);

// Logistics-print commands over order ids joined by ","; they never raise. A
// refusal of "deal_trade" is shown in a box without owner.
void DealLogisticPrintTrades(const std::wstring& tradeIds);
void CancelLogisticPrintTrades(const std::wstring& tradeIds);
void RefreshLogisticTraces(const std::wstring& waybillNo, int logisticId);

}  // namespace TradeUtils
