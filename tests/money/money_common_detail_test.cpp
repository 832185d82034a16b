// The common drill-down list's export of the stock history: in and out type codes
// become their names, compared as exact texts; everything else is written as stored.
#include <gtest/gtest.h>

#include <string>

#include "money/money_common_detail/money_common_detail_window.h"

namespace {

TEST(MoneyCommonDetailExport, StockHistoryTypeCodesBecomeNamesAndNothingElseChanges) {
  struct Case {
    const wchar_t* field;
    const wchar_t* value;
    const wchar_t* text;
  } cases[] = {
      {L"InType", L"0", L"其它入库"},
      {L"InType", L"8", L"错漏入库"},
      {L"InType", L"9", L"9"},
      {L"OutType", L"3", L""},
      {L"OutType", L"4", L"采购退货出库"},
      {L"OutType", L"10", L"错漏出库"},
      {L"OutType", L"11", L"11"},
      {L"OutType", L" 1", L" 1"},
      {L"OutType", L"01", L"01"},
      {L"GoodsCount", L"1", L"1"},
      {L"InType", L"", L""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CMoneyCommonDetailWindow::StockHistoryCellText(c.field, c.value), c.text)
        << c.field << "=" << c.value;
}

}  // namespace
