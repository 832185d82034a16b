/*
 * Refuses a missing end first, then too long a span, then a reversed one; with the default limit,
 * January 1 to February 1 (31 days) passes.
 */
#include "money/common/period_check.h"

#include "platform/base/textfuncs.h"

namespace money {

const wchar_t* CheckPeriod(std::wstring_view start, std::wstring_view end, int maxDays) {
  if (start.empty() || end.empty()) return kPeriodMissing;
  const int days = DaysBetween(start, end);
  if (days > maxDays) return kPeriodTooLong;
  if (days < 0) return kPeriodReversed;
  return nullptr;
}

}  // namespace money
