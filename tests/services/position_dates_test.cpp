// The dates a position row takes: only real calendar days, written year-month-day.
#include <gtest/gtest.h>

#include <string>

#include "services/stock_utils/positions.h"

// Runs date texts through NormalizePositionDate, which trims them, checks them against the
// calendar and pads month and day, then checks the form StoredPositionDate gives for storage.
TEST(PositionDates, OnlyRealDaysPassAndComePadded) {
  struct Case {
    const wchar_t* text;
    bool ok;
    const wchar_t* out;
  };
  // Blank text passes as no date. February 29 exists in 2024 but not in 1900, a century year not
  // divisible by 400.
  for (const Case& c : {Case{L"", true, L""},
                        Case{L"  ", true, L""},
                        Case{L"2026-03-01", true, L"2026-03-01"},
                        Case{L" 2026-3-1 ", true, L"2026-03-01"},
                        Case{L"2024-02-29", true, L"2024-02-29"},
                        Case{L"2026-02-29", false, L""},
                        Case{L"1900-02-29", false, L""},
                        Case{L"2026-13-01", false, L""},
                        Case{L"2026-04-31", false, L""},
                        Case{L"0000-00-00", false, L""},
                        Case{L"2026/03/01", false, L""},
                        Case{L"2026-03-01'); DROP", false, L""},
                        Case{L"20260301", false, L""},
                        Case{L"2026-03-001", false, L""}}) {
    std::wstring out = L"unchanged";
    EXPECT_EQ(StockUtils::NormalizePositionDate(c.text, out), c.ok) << testing::PrintToString(std::wstring(c.text));
    // The output is compared only for accepted texts; a refused one promises nothing about out.
    if (c.ok) {
      EXPECT_EQ(out, c.out);
    }
  }
  // No date is stored as the zero date, which the normalizer itself refuses as input.
  EXPECT_EQ(StockUtils::StoredPositionDate(L""), L"0000-00-00");
  EXPECT_EQ(StockUtils::StoredPositionDate(L"2026-03-01"), L"2026-03-01");
}
