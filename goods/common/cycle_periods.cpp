// Period rows of cycle goods: reading the typed rows, the numbering check and the
// bound insert.
#include "goods/common/cycle_periods.h"

#include <map>

#include "goods/common/fit_shares.h"
#include "services/basic_tools/bound_insert.h"

namespace goods_cycle {

int LeadingInt(const std::wstring& text) {
  size_t i = text.find_first_not_of(L" \t");
  if (i == std::wstring::npos || text[i] < L'0' || text[i] > L'9') return -1;
  long long v = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    v = v * 10 + (text[i] - L'0');
    // The limit is tested after each digit, so v never comes near overflow and the cast to int
    // below is lossless. "12期" gives 12, "2.9" gives 2, and "99999999999" returns -1 at its tenth
    // digit.
    if (v > 1000000000) return -1;
  }
  return static_cast<int>(v);
}

// Stops at the first refused row. *out is assigned only after every row has passed, so on a
// refusal the caller's rows stay as they were.
std::wstring ReadPeriodRows(const std::vector<TypedPeriodRow>& typed, bool wholeCounts, CyclePeriodRows* out) {
  CyclePeriodRows rows;
  for (const TypedPeriodRow& t : typed) {
    const int number = LeadingInt(t.number);
    if (number < 0) return L"请填写期数！";
    if (number == 0) return L"期数不能为0！";
    // A count is read whole ("1.9" stays 1.9), so a fraction is never cut silently.
    const std::optional<decimal> count =
        t.count.find_first_not_of(L" \t") == std::wstring::npos ? std::nullopt : goods_common::ParseFitNumber(t.count);
    // ParseFitNumber reads blank text as 0, so blanks are turned into "no value" beforehand. That
    // way an empty cell is reported as not filled in and only a typed zero gets the message below.
    if (!count || count->IsNegative()) return L"请填写每期个数！";
    if (count->IsZero()) return L"每期个数不能为0！";
    if (wholeCounts && *count != count->Floor()) return L"每期个数必须为整数";
    rows.push_back({t.specId, number, *count});
  }
  *out = std::move(rows);
  return {};
}

// With n rows it is enough to test 1..n: if each of those occurs exactly once, no row is left to
// hold a number outside the range. Numbers 1,2,2 report period 2 as used twice before the missing
// 3 is reached, and 1,3 report period 2 as missing.
std::wstring CheckPeriodNumbers(const CyclePeriodRows& rows) {
  std::map<int, int> seen;
  for (const CyclePeriodRow& r : rows) ++seen[r.number];
  for (int j = 1; j <= static_cast<int>(rows.size()); ++j) {
    const auto it = seen.find(j);
    const int c = it == seen.end() ? 0 : it->second;
    if (c > 1) return L"期数不能相同,有" + std::to_wstring(c) + L"个第" + std::to_wstring(j) + L"期货品";
    if (c == 0) return L"没有第" + std::to_wstring(j) + L"期货品";
  }
  return {};
}

void InsertPeriodRows(soci::session& s, const char* table, int cycleId, const CyclePeriodRows& rows) {
  std::vector<db::SqlValues> values;
  values.reserve(rows.size());
  for (const CyclePeriodRow& r : rows) values.push_back({cycleId, r.specId, r.number, r.count});
  if (values.empty()) return;
  BasicTools::InsertRowsBound(s, table, {"CycleID", "SpecID", "CycleNumber", "GoodsCount"}, values, values.size());
}

}  // namespace goods_cycle
