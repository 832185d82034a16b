#include "services/trade_utils/ewaybill_handover.h"

#include <string>

#include "services/basic_tools/lookups.h"

namespace TradeUtils {

bool IsPlatformEWaybillCompany(int logisticId) {
  static const wchar_t* const kCodes[] = {L"YUNDA-RM",  L"SF-RM",    L"TOP",   L"STO-RM-DJ", L"HTKY-RM",
                                          L"YTO-RM-TS", L"ZT-RM-TS", L"WX-RM", L"JBD",       L"AN-RM",
                                          L"JY-RM",     L"JD",       L"JBD-RM", L"PDD"};
  if (logisticId == 0) return false;
  const std::wstring code = BasicTools::GetErpLogisticCode(logisticId);
  if (code.empty()) return false;
  for (const wchar_t* c : kCodes)
    if (code == c) return true;
  return false;
}

}  // namespace TradeUtils
