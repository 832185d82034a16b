#pragma once
// The filter period of the money lists: both ends given, the start not after the end,
// and at most `maxDays` whole days between them (31 for the monthly ledgers).
#include <string_view>

namespace money {

inline constexpr wchar_t kPeriodMissing[] = L"请选择起始时间和截止时间！";
inline constexpr wchar_t kPeriodTooLong[] = L"筛选时间不得超过一个月！";
inline constexpr wchar_t kPeriodReversed[] = L"开始时间不能晚于截止时间！";

// The refusal's text, or nullptr when the period may be used. The day count is taken
// from the date parts, so a time of day on either end does not change it.
const wchar_t* CheckPeriod(std::wstring_view start, std::wstring_view end, int maxDays = 31);

}  // namespace money
