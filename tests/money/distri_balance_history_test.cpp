// The settlement history's search and filter conditions: the receipt number digits
// only and bound as an integer, the settlement number bound as typed, the period
// checked with its end day whole, and 全部 adding nothing.
#include <gtest/gtest.h>

#include <string>

#include "money/distri_balance_history/distri_balance_history_window.h"
#include "platform/base/textconv.h"

namespace qvtest {
namespace {

std::string Bound(const db::SqlFilter& f) {
  std::string out;
  for (const auto& [name, v] : f.values())
    out += name + "=" + (v.kind() == db::SqlValue::String ? v.AsText() : std::to_string(v.AsInt64())) + ";";
  return out;
}

TEST(DistriBalanceHistorySearch, ReceiptDigitsOnlySettlementNumberAsTyped) {
  struct Case {
    int kind;
    std::wstring text;
    const wchar_t* refusal;
    const char* bound;  // null: nothing searched
  } cases[] = {
      {1, L" 00123 ", nullptr, "inout=123;"},
      {1, L"12.5", L"输入单号有误", nullptr},
      {1, L"-5", L"输入单号有误", nullptr},
      {1, L"1 2", L"输入单号有误", nullptr},
      {1, L"1234567890123456789", L"输入单号有误", nullptr},
      {2, L"FXJS'2611\\X", nullptr, "orderno=FXJS'2611\\X;"},
      {2, L"%_", nullptr, "orderno=%_;"},
      {3, L"FX", nullptr, nullptr},
      {2, L"  ", L"请输入搜索内容！", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    const wchar_t* refusal = nullptr;
    const auto f = CDistriBalanceHistoryWindow::SearchCondition(c.kind, c.text, refusal);
    EXPECT_EQ(std::wstring(refusal ? refusal : L""), std::wstring(c.refusal ? c.refusal : L""));
    ASSERT_EQ(f.has_value(), c.bound != nullptr);
    if (!f) continue;
    EXPECT_EQ(Bound(*f), c.bound);
    EXPECT_EQ(f->text().find("FXJS"), std::string::npos);
  }
}

TEST(DistriBalanceHistoryFilter, PeriodOperatorAndDistributor) {
  struct Case {
    const char* what;
    std::wstring start, end;
    int op, distributor;
    const wchar_t* refusal;
    const char* bound;
  } cases[] = {
      {"31 days, 全部", L"2026-11-30", L"2026-12-31 10:00:00", -1, -1, nullptr,
       "start=2026-11-30 00:00:00;end=2026-12-31 23:59:59;"},
      {"operator and distributor", L"2026-12-01", L"2026-12-01", 2, 31101, nullptr,
       "start=2026-12-01 00:00:00;end=2026-12-01 23:59:59;operator=2;distributor=31101;"},
      {"32 days", L"2026-11-29", L"2026-12-31", -1, -1, L"筛选时间不得超过一个月！", nullptr},
      {"reversed", L"2026-12-02", L"2026-12-01", -1, -1, L"开始时间不能晚于截止时间！", nullptr},
      {"no end", L"2026-12-02", L"", -1, -1, L"请选择起始时间和截止时间！", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const wchar_t* refusal = nullptr;
    const auto f = CDistriBalanceHistoryWindow::FilterCondition(c.start, c.end, c.op, c.distributor, refusal);
    EXPECT_EQ(std::wstring(refusal ? refusal : L""), std::wstring(c.refusal ? c.refusal : L""));
    ASSERT_EQ(f.has_value(), c.bound != nullptr);
    if (f) {
      EXPECT_EQ(Bound(*f), c.bound);
    }
  }
}

}  // namespace
}  // namespace qvtest
