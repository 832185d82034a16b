// 订单抓取's checks of the three download modes and their 64-bit times, and the lines
// the pushed download answers (types 7 and 9) give. The windows on MariaDB:
// tests/server/api_trade_down_server_test.cpp.
#include <gtest/gtest.h>

#include <climits>

#include "orders/api_trade_down/api_trade_down_window.h"
#include "platform/base/textfuncs.h"
#include "services/api_utils/download_answers.h"

namespace qvtest {
namespace {

using W = CApiTradeDownWindow;

// The result is in seconds, as the 12 * 3600 difference below shows, and is kept in 64 bits.
long long At(const wchar_t* text) { return ParseDateTimeText(text, true); }

// Splits "date time" by position: ten characters of date, one separator, the rest as time. The
// length test is needed because `substr(11)` throws on a shorter text, while `substr(0, 10)` just
// takes what is there. So "yesterday" becomes a date without a time, and an empty text gives two
// empty fields.
W::Input Span(const wchar_t* from, const wchar_t* to) {
  W::Input in;
  in.mode = 2;
  const std::wstring f = from, t = to;
  in.startDate = f.substr(0, 10);
  in.startTime = f.size() > 11 ? f.substr(11) : L"";
  in.endDate = t.substr(0, 10);
  in.endTime = t.size() > 11 ? t.substr(11) : L"";
  return in;
}

// Both limits are inclusive: a span of exactly 24 hours passes and one second more is refused, and
// an end equal to `now` passes while one a minute later is refused. The current time is handed in,
// so the fixed dates do not depend on the clock of the machine.
TEST(ApiTradeDownRequest, TimeSpansUpToADayEndingNoLaterThanNow) {
  const long long now = At(L"2026-12-20 12:00:00");
  struct Case {
    const char* what;
    const wchar_t *from, *to;
    long long now;
    // Null means the span must be accepted; the remaining checks then compare the request's method
    // and times.
    const wchar_t* refusal;
  };
  const Case cases[] = {
      {"exactly 24 hours", L"2026-12-19 10:00:00", L"2026-12-20 10:00:00", now, nullptr},
      {"one second more", L"2026-12-19 09:59:59", L"2026-12-20 10:00:00", now,
       L"下载订单时间跨度不能超过24小时，请重新指定"},
      {"ends now", L"2026-12-20 11:00:00", L"2026-12-20 12:00:00", now, nullptr},
      {"ends a minute ahead, short span", L"2026-12-20 11:50:00", L"2026-12-20 12:01:00", now,
       L"终止时间不能超过当前"},
      {"end before start", L"2026-12-20 10:00:01", L"2026-12-20 10:00:00", now, L"终止时间不能在起始时间之前"},
      {"empty start", L"", L"2026-12-20 10:00:00", now, L"输入日期格式有误"},
      {"no date", L"abcd-ef-gh 10:00:00", L"2026-12-20 10:00:00", now, L"输入日期格式有误"},
      {"end not parsable", L"2026-12-19 10:00:00", L"yesterday", now, L"输入日期格式有误"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const W::Request r = W::BuildRequest(Span(c.from, c.to), c.now);
    if (c.refusal) {
      // ASSERT leaves the whole test at the first missing refusal, so the cases after it are not
      // run.
      ASSERT_NE(r.refusal, nullptr);
      EXPECT_STREQ(r.refusal, c.refusal);
      continue;
    }
    // The text after `<<` is evaluated only when the assertion fails, and then `refusal` is not
    // null, so the conversion never gets a null pointer.
    ASSERT_EQ(r.refusal, nullptr) << qv::WideToUtf8(r.refusal);
    EXPECT_STREQ(r.method, "sync_bytime");
    EXPECT_EQ(r.start, At(c.from));
    EXPECT_EQ(r.end, At(c.to));
  }
  // Past 2038 the seconds no longer fit 32 bits; the request keeps them whole.
  const W::Request late =
      W::BuildRequest(Span(L"2040-03-01 08:00:00", L"2040-03-01 20:00:00"), At(L"2040-03-02 00:00:00"));
  ASSERT_EQ(late.refusal, nullptr);
  EXPECT_GT(late.start, static_cast<long long>(INT_MAX));
  // From 08:00 to 20:00 is 43200 seconds; a difference does not depend on the time zone used to
  // parse the two texts.
  EXPECT_EQ(late.end - late.start, 12 * 3600);
  // The 64-bit times must format back to the texts they came from. The blank at the end belongs to
  // the line, as it does for nicknames but not for order numbers.
  EXPECT_EQ(W::TaskLine(late, L"店"), L"下载任务已提交, 当前店铺【店】, 下载时间 2040-03-01 08:00:00 - 2040-03-01 20:00:00 ");
}

// Only the outer blanks, tabs and line breaks go: " a, b \t\r\n" becomes "a, b" with its inner
// blank kept. Text that is empty after trimming is refused. Nicknames are accepted for shop type 1
// and refused for 0 and 2, while order numbers also pass for type 39.
TEST(ApiTradeDownRequest, OrderNumbersAndNicknamesAreTrimmedOnlyAtTheirEnds) {
  struct Case {
    const char* what;
    int mode, shopType;
    const wchar_t* typed;
    const wchar_t* refusal;
    const char* method;
    const wchar_t* text;
    const wchar_t* line;
  };
  const Case cases[] = {
      {"two nicknames", 3, 1, L" a, b \t\r\n", nullptr, "sync_bynick", L"a, b",
       L"下载任务已提交, 当前店铺【店】, 下载用户ID a, b "},
      {"nicknames only blanks", 3, 1, L" \t ", L"请输入客户网名", nullptr, nullptr, nullptr},
      {"nicknames of a 淘宝分销 shop", 3, 2, L"a", L"指定ID抓单只支持淘宝平台", nullptr, nullptr, nullptr},
      {"nicknames of a shop without type", 3, 0, L"a", L"指定ID抓单只支持淘宝平台", nullptr, nullptr, nullptr},
      {"order numbers", 1, 39, L"  T1,T2 ", nullptr, "sync_bytid", L"T1,T2",
       L"下载任务已提交, 当前店铺【店】, 下载订单 T1,T2"},
      {"no order number", 1, 1, L"\n", L"请输入订单编号", nullptr, nullptr, nullptr},
      {"no mode", 0, 1, L"T1", L"网络异常", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only one of the two text fields is filled. Mode 0 gets its text in `tradeNo`, so that case
    // is refused for its mode although an order number is present.
    W::Input in;
    in.mode = c.mode;
    in.shopType = c.shopType;
    (c.mode == 3 ? in.nickname : in.tradeNo) = c.typed;
    const W::Request r = W::BuildRequest(in, At(L"2026-12-20 12:00:00"));
    if (c.refusal) {
      ASSERT_NE(r.refusal, nullptr);
      EXPECT_STREQ(r.refusal, c.refusal);
      continue;
    }
    ASSERT_EQ(r.refusal, nullptr);
    EXPECT_STREQ(r.method, c.method);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(W::TaskLine(r, L"店"), c.line);
  }
}

// The type must be the number 7 or 9; the text "7" matches neither reader. A count that is no
// whole number reads as 0, so "3" and 1.5 both give 0. A non-empty `msg` or `error` takes the
// place of the counts, while an empty one is treated as absent.
TEST(DownloadAnswers, EachWindowTakesOnlyItsTypeAndReadsCountsStrictly) {
  struct Case {
    const char* what;
    const char* json;
    const wchar_t* orders;  // null: not an order download answer
    const wchar_t* goods;
  };
  const Case cases[] = {
      {"orders added", R"({"type":7,"new":3,"chg":0})", L"订单下载完成：新增3个，修改0个", nullptr},
      {"orders with the server's text", R"({"type":7,"msg":"店铺授权已过期","new":3})", L"店铺授权已过期", nullptr},
      {"empty text and counts as texts", R"({"type":7,"msg":"","new":"3","chg":1.5})", L"订单下载完成：新增0个，修改0个",
       nullptr},
      {"goods downloaded", R"({"type":9,"total":120})", nullptr, L"货品下载成功：共下载 120 个货品"},
      {"goods failed, total ignored", R"({"type":9,"error":"店铺未授权","total":120})", nullptr,
       L"货品下载失败，错误原因： 店铺未授权"},
      {"goods without total", R"({"type":9,"error":""})", nullptr, L"货品下载成功：共下载 0 个货品"},
      {"type as text", R"({"type":"7","new":1})", nullptr, nullptr},
      {"another type", R"({"type":8})", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const json::value m = json::value::parse_json(c.json);
    // Both readers get the same message, so each case also shows that the other window ignores it.
    const auto o = ApiUtils::OrderDownloadAnswerLine(m);
    const auto g = ApiUtils::GoodsDownloadAnswerLine(m);
    EXPECT_EQ(o.has_value(), c.orders != nullptr);
    // EXPECT carries on after a failure, so both sides are tested again here: reading an empty
    // optional or comparing with a null text would be undefined.
    if (o && c.orders) {
      EXPECT_EQ(*o, c.orders);
    }
    EXPECT_EQ(g.has_value(), c.goods != nullptr);
    if (g && c.goods) {
      EXPECT_EQ(*g, c.goods);
    }
  }
}

}  // namespace
}  // namespace qvtest
