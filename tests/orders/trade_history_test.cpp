// The archived orders window's search and filter: every search key's statement and
// bound value (exact keys as typed, LIKE keys with the user's wildcards escaped),
// and the filter panel's text with every date and typed remark bound, never joined.
#include <gtest/gtest.h>

#include <string>

#include "widgets/fields/order_filter_text.h"
#include "orders/trade_history/trade_history_window.h"
#include "platform/base/textconv.h"

namespace {

// Joins the bound values as name=value pairs, with semicolons between them, in the filter's own
// order.
std::string HisFilterValues(const db::SqlFilter& f) {
  std::string out;
  for (const auto& [name, value] : f.values()) out += (out.empty() ? "" : ";") + name + "=" + value.AsText();
  return out;
}

// Types 1, 3, 15 and 16 bind the keyword as typed, so QH2026%_1 keeps its % and _. The others
// build a LIKE pattern: user wildcards are escaped, a blank becomes %, and types 6 and 22 also get
// a leading %. That turns 100% into %100\%%, and FP 156 into %FP%156%.
TEST(TradeHistorySearch, EachKeyBindsItsStatementAndValue) {
  struct Case {
    int type;
    const wchar_t* keyword;
    const char* key;  // nullptr: nothing bound
    const char* value;
  } cases[] = {
      {1, L"QH2026%_1", "trade_history__trade_search_by_tradno", "QH2026%_1"},  // exact, as typed
      {3, L"SF'56", "trade_history__trade_search_by_postid", "SF'56"},
      {15, L"PC1560", "trade_history__trade_search_by_printbatchno", "PC1560"},
      {16, L"FJ_1", "trade_history__trade_search_by_printcollectno", "FJ_1"},
      {4, L"buyer 00%", "trade_history__trade_search_by_nickname", "buyer%00\\%%"},
      {5, L"邹'静_", "trade_history__trade_search_by_sndto", "邹'静\\_%"},
      {6, L"杭州 归档路", "trade_history__trade_search_by_adr", "%杭州%归档路%"},
      {6, L"100%", "trade_history__trade_search_by_adr", "%100\\%%"},
      {7, L"139\\", "trade_history__trade_search_by_tel", "139\\\\%"},
      {22, L"FP 156", "trade_history__trade_search_by_reserved3", "%FP%156%"},
      {0, L"x", nullptr, nullptr},
      {9, L"x", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << qv::WideToUtf8(c.keyword));
    const CTradeHistoryWindow::Search s = CTradeHistoryWindow::BuildSearch(c.type, c.keyword);
    EXPECT_FALSE(s.platformNumber);
    // An unknown type ends here, before the string comparison below, which needs a key.
    if (!c.key) {
      EXPECT_EQ(s.key, nullptr);
      continue;
    }
    ASSERT_NE(s.key, nullptr);
    EXPECT_STREQ(s.key, c.key);
    // Each statement takes exactly one value, and the assertion guards the index on the next line.
    ASSERT_EQ(s.values.size(), 1u);
    EXPECT_EQ(s.values[0].to_string(), qv::Utf8ToWide(c.value));
  }
  // The platform number first finds its buyer with the number as typed.
  const CTradeHistoryWindow::Search p = CTradeHistoryWindow::BuildSearch(2, L"TB%1");
  // The flag is set and the key left null, so a caller must look at platformNumber before treating
  // a null key as nothing to search.
  EXPECT_TRUE(p.platformNumber);
  EXPECT_EQ(p.key, nullptr);
  ASSERT_EQ(p.values.size(), 1u);
  EXPECT_EQ(p.values[0].to_string(), L"TB%1");
}

// A default input is not an empty filter: it asks for ConfirmStatus 0 or NULL. The other cases set
// confirmStatus to -1 to switch that condition off, except the one that tests code 2. Dates are
// normalised before binding, so 2026-3-1 is bound as 2026-03-01 00:00:00.
TEST(TradeHistoryFilter, DatesRemarksFlagsAndCodesBecomeOneBoundFilter) {
  using In = CTradeHistoryWindow::FilterInput;
  struct Case {
    const char* what;
    // Each case edits a fresh input through a lambda without captures, so it lists only the fields
    // that differ from the defaults.
    void (*set)(In&);
    const char* text;
    const char* values;
  } cases[] = {
      {"nothing chosen", [](In&) {}, " AND (te.ConfirmStatus=0 OR te.ConfirmStatus IS NULL)", ""},
      {"start and end, midnight left out",
       [](In& i) { i.confirmStatus = -1, i.dates[0][0] = L"2026-3-1", i.dates[0][1] = L"00:00:00", i.dates[0][2] = L"2026-03-31", i.dates[0][3] = L"18:30:00"; },
       " AND tl.TradeTime BETWEEN :f1 AND :f2", "f1=2026-03-01 00:00:00;f2=2026-03-31 18:30:00"},
      {"start only", [](In& i) { i.confirmStatus = -1, i.dates[1][0] = L"2026-04-02"; }, " AND tl.PayTime >=:f1",
       "f1=2026-04-02 00:00:00"},
      {"end only", [](In& i) { i.confirmStatus = -1, i.dates[4][2] = L"2026-05-01", i.dates[4][3] = L"08:00:00"; },
       " AND te.ConfirmTime <=:f1", "f1=2026-05-01 08:00:00"},
      {"ids and codes",
       [](In& i) {
         // Zero is a valid status and has to show up in the list. Shops and statuses are written
         // as integers straight into the text, which is why this case expects no bound values.
         i.confirmStatus = 2, i.shops = {1, 3}, i.statuses = {0, 11}, i.tradeType = 1, i.chargeType = 4, i.tradeFrom = 2;
       },
       " and tl.ShopID in (1,3) and tl.TradeStatus in (0,11) AND tl.TradeType=1 AND tl.ChargeType=4 AND tl.TradeFrom=2"
       " AND te.ConfirmStatus=2",
       ""},
      {"flag 有 without a choice", [](In& i) { i.confirmStatus = -1, i.flagState = 1; }, " AND tl.TradeFlagID>0", ""},
      {"flag 有 with flags", [](In& i) { i.confirmStatus = -1, i.flagState = 1, i.flags = {2}; },
       " and tl.TradeFlagID in (2)", ""},
      {"flag 无", [](In& i) { i.confirmStatus = -1, i.flagState = 0, i.flags = {2}; }, " AND tl.TradeFlagID=0", ""},
      {"remark 无 ignores the text",
       [](In& i) { i.confirmStatus = -1, i.customerRemarkChoice = 2, i.customerRemark = L"x' OR '1'='1"; },
       " AND tl.CustomerRemark=:f1", "f1="},
      {"remark 有 with a text filters by the text, wildcards kept",
       [](In& i) { i.confirmStatus = -1, i.sellerRemarkChoice = 1, i.sellerRemark = L" 老客户 5%' \\ "; },
       " AND tl.Remark LIKE :f1", "f1=%老客户%5%'%\\\\%"},
      {"remark 有 without a text", [](In& i) { i.confirmStatus = -1, i.customerRemarkChoice = 1; },
       " AND tl.CustomerRemark<>:f1", "f1="},
      {"print remark", [](In& i) { i.confirmStatus = -1, i.printerRemarkChoice = 2; }, " AND tl.AppendRemark=:f1", "f1="},
      {"remarks after 重置 filter nothing",
       [](In& i) { i.confirmStatus = -1, i.customerRemarkChoice = -1, i.sellerRemarkChoice = -1, i.printerRemarkChoice = -1; },
       "", ""},
  };
  // Text and values are compared separately: a typed remark that slipped into the SQL text would
  // fail the first check. In the seller remark the user's % stays a wildcard while the backslash
  // is doubled.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    In in;
    c.set(in);
    const db::SqlFilter f = CTradeHistoryWindow::BuildFilter(in);
    EXPECT_EQ(f.text(), c.text);
    EXPECT_EQ(HisFilterValues(f), c.values);
  }
  // The three inputs fail in different ways: a day that does not exist, a valid date with extra
  // text behind it, and a word. Reading only the leading date would let the second one through.
  for (const wchar_t* bad : {L"2026-02-30", L"2026-03-01' OR '1'='1", L"昨天"}) {
    In in;
    in.dates[3][0] = bad;
    try {
      CTradeHistoryWindow::BuildFilter(in);
      // Reached only when BuildFilter did not throw; it names the input that was wrongly accepted.
      ADD_FAILURE() << qv::WideToUtf8(bad);
    } catch (const OrderFilterStop& stop) {
      EXPECT_EQ(stop.text, L"时间格式不正确!");
    }
  }
}

}  // namespace
