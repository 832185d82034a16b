// The conditions of the customs filing and consumer lists: each search kind names its
// column and carries the typed text as a bound value; the panels' dates are bound too;
// the export conversions and the masking of identity numbers.
#include <gtest/gtest.h>

#include "orders/common/hg_filters.h"
#include "orders/trade_hg_filing_edit/trade_hg_filing_edit_window.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/text_tools.h"

namespace {

// Writes the bound values as name=value pairs joined by commas, in the order values() yields them,
// so one string comparison checks names, values and order. A filter without values gives an empty
// string.
std::string Bound(const db::SqlFilter& f) {
  std::string out;
  for (const auto& [name, value] : f.values()) out += (out.empty() ? "" : ",") + name + "=" + value.AsText();
  return out;
}

// Exact kinds bind the text untouched, even with a quote, backslash or percent sign in it. The
// name kinds 3 and 7 escape the user's % and _, turn blanks into % and wrap the whole: 100% 纯_棉
// becomes %100\%%纯\_棉%. The full-width space U+3000 counts as a blank too. Kind 8 for filings and
// kind 6 for consumers are unknown and give an empty filter.
TEST(HgSearch, EachKindNamesItsColumnAndBindsTheText) {
  struct Case {
    bool consumer;
    int kind;
    std::wstring text;
    std::string code, bound;
  } cases[] = {
      {false, 1, L"a'b", " AND hs.ProductID=:kw", "kw=a'b"},
      {false, 2, L"69\\01", " AND gs.SpecBarCode=:kw", "kw=69\\01"},
      {false, 3, L"100% 纯_棉", " AND (hs.HgGoodsName LIKE :kw1 OR hs.HgGoodsEnName LIKE :kw2)",
       "kw1=%100\\%%纯\\_棉%,kw2=%100\\%%纯\\_棉%"},
      {false, 4, L"0401", " AND hs.TariffNO=:kw", "kw=0401"},
      {false, 5, L"6109", " AND hs.HsCode=:kw", "kw=6109"},
      {false, 6, L"雀洛", " AND hs.HgBrand=:kw", "kw=雀洛"},
      {false, 7, L"T恤\u3000短袖", " AND (gg.GoodsName LIKE :kw1 OR gg.GoodsName2 LIKE :kw2)",
       "kw1=%T恤%短袖%,kw2=%T恤%短袖%"},
      {false, 8, L"x", "", ""},
      {true, 1, L"tb'x", " AND hc.Account=:kw", "kw=tb'x"},
      {true, 2, L"3301%", " AND hc.IDNum=:kw", "kw=3301%"},
      {true, 3, L"王晓", " AND hc.Name=:kw", "kw=王晓"},
      {true, 4, L"138", " AND hc.Phone=:kw", "kw=138"},
      {true, 5, L"nick", " AND cc.NickName=:kw", "kw=nick"},
      {true, 6, L"x", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + (c.consumer ? " consumer" : " filing"));
    const db::SqlFilter f =
        c.consumer ? trade_hg::CustomerSearch(c.kind, c.text) : trade_hg::SpecMatchSearch(c.kind, c.text);
    EXPECT_EQ(f.text(), c.code);
    EXPECT_EQ(Bound(f), c.bound);
  }
}

// The end date is stretched to 23:59:59 so that its whole day is included. -1 leaves a choice out,
// whereas 0 is a real choice, as (hs.SpecID>0)=0 shows.
TEST(HgSearch, PanelsBindTheDatesAndRefuseHalfARange) {
  const auto f = trade_hg::SpecMatchPanelFilter(L"2026-12-01", L"2026-12-05", 9, 1, 0);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->text(),
            " AND hs.CreateTime BETWEEN :date_begin AND :date_end AND hs.HgStatus=9 AND hs.bGjLock=1 AND "
            "(hs.SpecID>0)=0");
  EXPECT_EQ(Bound(*f), "date_begin=2026-12-01,date_end=2026-12-05 23:59:59");
  // One date without the other yields no filter at all, which a caller must tell apart from an
  // empty filter.
  EXPECT_FALSE(trade_hg::SpecMatchPanelFilter(L"", L"2026-12-05", -1, -1, -1));
  EXPECT_FALSE(trade_hg::CustomerPanelFilter(L"2026-12-01", L"", -1, -1));
  // Leaving both dates empty is allowed and simply adds no date condition.
  const auto c = trade_hg::CustomerPanelFilter(L"", L"", 18, 0);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->text(), " AND hc.OrderFrom=18 AND hc.RegStatus=0");
  EXPECT_TRUE(trade_hg::SiteFilter(-1).empty());
}

// Unknown codes differ by column: HgStatus 5 stays as the number, while RegStatus 7 and OrderFrom
// 1003 become empty. An OrderFrom that is not a number, such as abc, still gets a text. Columns
// without a conversion, here Tax and IDNum, pass through unchanged.
TEST(HgExport, CodesBecomeTextsByColumn) {
  struct Case {
    bool consumer;
    std::wstring field, value, written;
  } cases[] = {
      {false, L"HgStatus", L"2", L"审批通过"},
      {false, L"HgStatus", L"9", L"已锁定"},
      {false, L"HgStatus", L"5", L"5"},
      {false, L"Tax", L"2", L"2"},
      {true, L"RegStatus", L"1", L"认证通过"},
      {true, L"RegStatus", L"7", L""},
      {true, L"OrderFrom", L"18", L"京东国际"},
      {true, L"OrderFrom", L"abc", L"自建网站"},
      {true, L"OrderFrom", L"1003", L""},
      {true, L"OrderFrom", L"11", L""},
      {true, L"IDNum", L"330106199001011234", L"330106199001011234"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.consumer ? trade_hg::TransformHgCustomerExportField(c.field, c.value)
                         : trade_hg::SpecMatchExportField(c.field, c.value),
              c.written)
        << qv::WideToUtf8(c.field + L"=" + c.value);
  }
}

// The first three and last four characters stay and the rest become stars, so 11 characters show
// four stars. At seven characters the two ends would cover everything, so the whole value is
// masked instead.
TEST(HgPersonal, NumbersKeepTheirEndsOnly) {
  EXPECT_EQ(BasicTools::MaskPersonal(L"330106199001011234"), L"330***********1234");
  EXPECT_EQ(BasicTools::MaskPersonal(L"13800082001"), L"138****2001");
  EXPECT_EQ(BasicTools::MaskPersonal(L"1234567"), L"*******");
  EXPECT_EQ(BasicTools::MaskPersonal(L""), L"");
}

// An empty field reads as zero. Text that is not one plain number gives an empty result, so
// callers must test it before dereferencing.
TEST(HgFilingRates, NumbersOnly) {
  EXPECT_EQ(trade_hg::ParseRate(L"")->ToString(4), "0.0000");
  EXPECT_EQ(trade_hg::ParseRate(L"0.119")->ToString(4), "0.1190");
  EXPECT_FALSE(trade_hg::ParseRate(L"abc"));
  EXPECT_FALSE(trade_hg::ParseRate(L"1.2.3"));
}

}  // namespace
