#pragma once
// Waybill fields that two platforms issue themselves (Yixun's electronic waybill, shop
// type 15; Dangdang's cash-on-delivery waybill, shop type 7), fetched through the
// platform service and written into the order row before its pages are composed.
#include <string>

#include "platform/htmlayout/value.h"

// Each fetches with the order's ShopID and TradeNO2 and writes the fields; on failure
// the row's lower-case `code` (-1 refused, -99 error) and `msg` say why.
bool LoadYixunPrintData(json::value& row);
bool LoadDangdangPrintData(json::value& row);

// The answer handling alone: true when written; a refusal sets code -1. Raises
// std::runtime_error on a Yixun answer too short for its fixed cuts.
bool ApplyYixunAnswer(const std::wstring& answer, json::value& row);
bool ApplyDangdangAnswer(const std::wstring& answer, json::value& row);
