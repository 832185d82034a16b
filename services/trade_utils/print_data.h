#pragma once
// Data some platforms supply for printed delivery bills, fetched through the
// platform service before printing and stored where the bill templates read it.
#include <string>
#include <vector>

#include "platform/htmlayout/value.h"

namespace TradeUtils {

// LBP/SOPL print data of one order, stored on its g_trade_extend row (other
// columns of an existing row are kept). {"code": 0, "LbpSendAlarmFlag",
// "LbpCky2Name", "LbpPartner", "LbpSndTime"} on success; {"code": -1, "msg": the
// platform's text} when refused; {"code": -99, "msg": "获取LBP或SOPL打印数据失败:" +
// error} on a failure.
json::value LoadLbpPrintData(const std::wstring& platformTradeNo, int tradeId, int shopId);

// Package codes of the listed Taobao shops (ShopType 1 and 2) that have none yet,
// unless trade_bPrintPackageCode is 0. {"status": 0, "msg": ""} when done or
// nothing to do; {"status": 1, "msg": ...} at the first shop refused or failed,
// whose later shops are not asked. Failures of the setting and shop lookups raise.
json::value LoadTopPackageCodes(const std::vector<int>& shopIds);

}  // namespace TradeUtils
