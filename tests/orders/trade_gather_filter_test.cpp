// The goods gather's filter panel as a bound filter: each choice alone gives its code
// text and values; typed dates and times travel only as values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/fields/order_filter_text.h"
#include "orders/trade_gather/trade_gather_window.h"

namespace {

using Choices = CTradeGatherWindow::Choices;

// Writes the bound values as "name=value" pairs in the filter's own order, for example
// "f1=2;f2=7". Strings are printed as text and other kinds as integers, so a value of any other
// kind would need its own branch.
std::string Values(const db::SqlFilter& f) {
  std::string out;
  for (const auto& [name, v] : f.values()) {
    if (!out.empty()) out += ";";
    out += name + "=" + (v.kind() == db::SqlValue::String ? v.AsText() : std::to_string(v.AsInt64()));
  }
  return out;
}

// Status is bound first as :f1, so the first value of a choice is :f2. Lists of ids stand in the
// text as integers and bind nothing. Zero is a real choice for flags, frozen and printed, whereas
// a goods count of 0 or a goods kind of -1 adds no condition.
TEST(TradeGatherFilter, EachChoiceAloneGivesItsCodeAndValues) {
  const std::string status = " AND tt.TradeStatus=:f1 ";
  // The expected text and values hold just what the choice adds after the status part, which is
  // why the values start with a semicolon.
  struct Case {
    const char* name;
    void (*set)(Choices&);
    std::string text, values;
  } cases[] = {
      {"nothing", [](Choices&) {}, "", ""},
      {"goods kinds equal", [](Choices& c) { c.goodsKind = 0, c.goodsCount = 2; }, " AND tt.GoodsTypeCount=:f2",
       ";f2=2"},
      {"more", [](Choices& c) { c.goodsKind = 1, c.goodsCount = 3; }, " AND tt.GoodsTypeCount>:f2", ";f2=3"},
      {"fewer", [](Choices& c) { c.goodsKind = 2, c.goodsCount = 3; }, " AND tt.GoodsTypeCount<:f2", ";f2=3"},
      {"more than nothing", [](Choices& c) { c.goodsKind = 1, c.goodsCount = 0; }, "", ""},
      {"any count", [](Choices& c) { c.goodsKind = -1, c.goodsCount = 4; }, "", ""},
      {"brand", [](Choices& c) { c.brand = 7; }, " AND g.BrandID=:f2", ";f2=7"},
      {"class", [](Choices& c) { c.goodsClass = 5; }, " AND g.ClassID=:f2", ";f2=5"},
      {"flags", [](Choices& c) { c.flags = {0, 3}; }, " and tt.TradeFlagID in (0,3)", ""},
      {"frozen", [](Choices& c) { c.freezed = 0; }, " AND tt.bFreezed=:f2", ";f2=0"},
      {"waybill printed", [](Choices& c) { c.printedWaybill = 1; }, " AND tt.bPrintExpress=:f2", ";f2=1"},
      {"note not printed", [](Choices& c) { c.printedNote = 0; }, " AND tt.bPrintSndBill=:f2", ";f2=0"},
      {"warehouses", [](Choices& c) { c.warehouses = {2, 1}; }, " and tt.WarehouseID in (2,1)", ""},
      {"shops", [](Choices& c) { c.shops = {4}; }, " and tt.ShopID in (4)", ""},
      {"logistics", [](Choices& c) { c.logistics = {0, 9}; }, " and tt.LogisticID in (0,9)", ""},
      {"trade time",
       [](Choices& c) {
         // The unpadded date must come out as 2026-01-05. The end time is left empty and counts as
         // 00:00:00.
         c.tradeBeginDate = L"2026-1-5", c.tradeBeginTime = L"08:30:00";
         c.tradeEndDate = L"2026-01-06";
       },
       " AND tt.TradeTime BETWEEN :f2 AND :f3 ", ";f2=2026-01-05 08:30:00;f3=2026-01-06 00:00:00"},
      {"pay time", [](Choices& c) { c.payBeginDate = L"2026-01-05", c.payEndDate = L"2026-01-05", c.payEndTime = L"23:59:59"; },
       " AND tt.PayTime BETWEEN :f2 AND :f3 ", ";f2=2026-01-05 00:00:00;f3=2026-01-05 23:59:59"},
      {"one date only", [](Choices& c) { c.payBeginDate = L"2026-01-05"; }, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh set of choices for each case keeps one choice from leaking into the next.
    Choices ch;
    c.set(ch);
    const db::SqlFilter f = CTradeGatherWindow::BuildFilter(2, ch);
    EXPECT_EQ(f.text(), status + c.text);
    EXPECT_EQ(Values(f), "f1=2" + c.values);
  }
}

// A refusal is an OrderFilterStop carrying the text for the user. In the second case the end is
// one second after 09:59:58 and one before 10:00:00, so times are compared when the dates are
// equal. The third shows that a date with extra text after it is refused instead of being bound.
TEST(TradeGatherFilter, TimesThatEndBeforeTheyBeginOrDoNotParseAreRefused) {
  struct Case {
    const wchar_t *beginDate, *beginTime, *endDate, *endTime, *refusal;
  } cases[] = {
      {L"2026-01-06", L"", L"2026-01-05", L"23:59:59", L"开始时间不能大于结束时间！"},
      {L"2026-01-05", L"10:00:00", L"2026-01-05", L"09:59:59", L"开始时间不能大于结束时间！"},
      {L"2026-01-05' OR '1'='1", L"", L"2026-01-06", L"", L"时间格式不正确!"},
  };
  for (const Case& c : cases) {
    Choices ch;
    ch.payBeginDate = c.beginDate, ch.payBeginTime = c.beginTime, ch.payEndDate = c.endDate, ch.payEndTime = c.endTime;
    try {
      CTradeGatherWindow::BuildFilter(2, ch);
      // Reached when no exception was thrown; without it an accepted filter would pass unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const OrderFilterStop& stop) {
      EXPECT_EQ(stop.text, c.refusal);
    }
  }
}

// With 5 as the second argument, tabs 1 and 2 switch to the trade_gather_print names, while tab 0
// keeps the common one. EXPECT_STREQ compares the characters, not the pointers.
TEST(TradeGatherFilter, PrintCentreReadsItsOwnStockStatements) {
  EXPECT_STREQ(CTradeGatherWindow::TabStatement(0, 5), "trade_gather__goods_gather_sort");
  EXPECT_STREQ(CTradeGatherWindow::TabStatement(1, 2), "trade_gather__enough_goods_sort");
  EXPECT_STREQ(CTradeGatherWindow::TabStatement(1, 5), "trade_gather_print__enough_goods_sort");
  EXPECT_STREQ(CTradeGatherWindow::TabStatement(2, 1), "trade_gather__lack_goods_sort");
  EXPECT_STREQ(CTradeGatherWindow::TabStatement(2, 5), "trade_gather_print__lack_goods_sort");
}

}  // namespace
