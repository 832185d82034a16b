// The two small pickers: the abnormal-order condition written as exact text from the
// bounds (and the refusals that leave the caller's text alone), and the date-time
// range handed back under its six keys.
#include <string>

#include "db/sql/sql_filter.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/input.h"
#include "tests/services/export_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

using AbnormalTradeCondiTest = ServicesWindowTest;
using DateTimeSelectorTest = ServicesWindowTest;

// Runs parallel to `Case::values`: even indexes are lower bounds and odd ones upper bounds, in the
// pairs gross profit, postage and amount. Reordering one array without the other puts numbers in
// the wrong fields.
const wchar_t* const kEdits[] = {L"#edt_grossprofit_min", L"#edt_grossprofit_max", L"#edt_postagetotal_min",
                                 L"#edt_postagetotal_max", L"#edt_alltotal_min",   L"#edt_alltotal_max"};

// The condition selects orders outside the given range: bounds 10 and 100 give `<= 10.0000 OR >=
// 100.0000`. Each pair in use forms its own AND group, opened with FALSE so that every bound can
// follow as an OR term. Empty and zero bounds count as not given. A pair whose minimum reaches its
// maximum would match every number (with 100 and 10, any total is at most 100 or at least 10), so
// it is dropped, and refused if no other pair remains.
TEST_F(AbnormalTradeCondiTest, BoundsBecomeExactConditionTextsOrARefusal) {
  struct Case {
    const char* what;
    const wchar_t* values[6];  // gross profit, postage, amount: min, max
    const wchar_t* condition;  // null: refused with `message`
    const wchar_t* message;
    // Null where the refusal concerns the input as a whole; otherwise the field that must get the
    // focus.
    const wchar_t* focused;
  } cases[] = {
      {"profit both ways and postage above",
       {L"10", L"100", L"", L"20", L"", L""},
       L" AND ( FALSE  OR TotalProfit <= 10.0000 OR TotalProfit >= 100.0000 )  AND ( FALSE  OR PostageTotal >= "
       L"20.0000 ) ",
       nullptr, nullptr},
      {"profit above only", {L"", L"50", L"", L"", L"", L""}, L" AND ( FALSE  OR TotalProfit >= 50.0000 ) ", nullptr,
       nullptr},
      {"amount below, rounded to four places",
       {L"", L"", L"", L"", L" 12.345678 ", L"0"},
       L" AND ( FALSE  OR RcvTotal <= 12.3457 ) ", nullptr, nullptr},
      {"a pair with min above max is left out beside another",
       {L"100", L"10", L"", L"", L"5", L""},
       L" AND ( FALSE  OR RcvTotal <= 5.0000 ) ", nullptr, nullptr},
      {"min above max alone selects everything",
       {L"100", L"10", L"", L"", L"", L""},
       nullptr, L"您输入的条件将筛选出所有订单，请使用直接使用取消搜索功能进行查询。", nullptr},
      {"equal bounds select everything", {L"", L"", L"8", L"8", L"", L""}, nullptr,
       L"您输入的条件将筛选出所有订单，请使用直接使用取消搜索功能进行查询。", nullptr},
      {"nothing given", {L"", L"", L"", L"", L"", L""}, nullptr, L"请输入筛选条件", nullptr},
      {"only zeros", {L"0", L"0.00", L"", L".", L"", L""}, nullptr, L"请输入筛选条件", nullptr},
      {"two points in the postage max after good profit bounds",
       {L"1", L"2", L"", L"1.2.3", L"", L""}, nullptr, L"邮资上限输入不正确！", L"#edt_postagetotal_max"},
      {"a minus", {L"", L"", L"", L"", L"-5", L""}, nullptr, L"业务额下限输入不正确！", L"#edt_alltotal_min"},
      {"SQL in a bound", {L"1 OR 1=1", L"", L"", L"", L"", L""}, nullptr, L"毛利下限输入不正确！",
       L"#edt_grossprofit_min"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Stands for text the caller already holds. An accepted condition replaces it completely, a
    // refusal leaves it as it is.
    std::wstring condition = L"earlier";
    InWindow("AbnormalTradeCondiWindow", [&](htmlayout::CCoolWindow* w) {
      // All six fields are written in each case, empty ones too, so no case depends on what the
      // window prefills.
      for (int i = 0; i < 6; ++i) Find(w, kEdits[i]).set_value(json::value(c.values[i]));
      // Queued before the click, because the box comes up while the click is being handled.
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.message);
      in::Click(Find(w, L"#btn_save"));
      if (c.focused) {
        // Must be checked before the cancel click below, which moves on from the faulty field and
        // closes the window.
        EXPECT_TRUE(Find(w, c.focused).get_state(htmlayout::STATE_FOCUS));
      }
      // A refusal keeps the window open, so without this click the modal call would not return.
      if (c.message) in::Click(Find(w, L".btn_cancel"));
    });
    EXPECT_EQ(RunWindowModalByName("AbnormalTradeCondiWindow", nullptr, &condition, nullptr), c.message ? 2 : 1);
    EXPECT_EQ(condition, c.condition ? c.condition : L"earlier");
    // Numbers and fixed words only: a caller may add it to a filter as code.
    if (c.condition) {
      EXPECT_NO_THROW(db::SqlFilter().Add(qv::WideToUtf8(condition)));
    }
  }
}

// The map serves both ways: `title` and `startdate` go in, and the six date and time keys are
// added beside them on saving.
TEST_F(DateTimeSelectorTest, TheRangeComesBackUnderItsSixKeys) {
  json::value map = json::value::make_map();
  map.set_item("title", json::value(L"选择发货时间"));
  map.set_item("startdate", json::value(L"2026-01-05"));
  InWindow("DateTimeSelectorWindow", [](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L".sys_title").get_value().get(L""), L"选择发货时间");
    EXPECT_EQ(Find(w, L"#date_begin").get_attribute(L"value", L""), L"2026-01-05");
    // No end date was passed in, so the end falls back to today even though the start is a fixed
    // day.
    EXPECT_EQ(Find(w, L"#date_end").get_attribute(L"value", L""), GetDateText(0));
    // The pickers carry their content in the `value` attribute, so the test sets that directly.
    // The start time is left alone and comes back as 00:00:00.
    Find(w, L"#date_end").set_attribute(L"value", L"2026-02-01");
    Find(w, L"#time_end").set_attribute(L"value", L"23:59:59");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(RunWindowModalByName("DateTimeSelectorWindow", nullptr, &map, nullptr), 1);
  // Comparing the whole text fixes the key order as well: the caller's two keys first, then the
  // six new ones. Each `datetime_` value is the date, one blank and the time.
  EXPECT_EQ(map.to_string(json::CVT_JSON_LITERAL),
            L"{\"title\":\"选择发货时间\",\"startdate\":\"2026-01-05\",\"date_begin\":\"2026-01-05\","
            L"\"date_end\":\"2026-02-01\",\"time_begin\":\"00:00:00\",\"time_end\":\"23:59:59\","
            L"\"datetime_begin\":\"2026-01-05 00:00:00\",\"datetime_end\":\"2026-02-01 23:59:59\"}");

  // Without a start date the range starts today; a cleared start time leaves the blank.
  map = json::value::make_map();
  InWindow("DateTimeSelectorWindow", [](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L".sys_title").get_value().get(L""), L"选择时间");
    Find(w, L"#time_begin").remove_attribute(L"value");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(RunWindowModalByName("DateTimeSelectorWindow", nullptr, &map, nullptr), 1);
  // Only the dates are required: with the time cleared, the joined value is today's date followed
  // by the separating blank.
  EXPECT_EQ(map.get_item("datetime_begin").get(L""), GetDateText(0) + L" ");
}

TEST_F(DateTimeSelectorTest, MissingDatesStayOpenAndNothingIsWrittenUnlessAccepted) {
  json::value map = json::value::make_map();
  map.set_item("startdate", json::value(L"2026-01-05"));
  // A snapshot of the whole map, so that even one added key shows up in the comparison after
  // cancelling.
  const std::wstring before = map.to_string(json::CVT_JSON_LITERAL);
  InWindow("DateTimeSelectorWindow", [&](htmlayout::CCoolWindow* w) {
    Find(w, L"#date_begin").remove_attribute(L"value");
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请输入开始日期!");
    in::Click(Find(w, L"#btn_save"));
    // The start date has to be back in place, or the next save would stop at the start check again
    // and never reach the missing end date.
    Find(w, L"#date_begin").set_attribute(L"value", L"2026-01-05");
    Find(w, L"#date_end").remove_attribute(L"value");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入结束日期!");
    in::Click(Find(w, L"#btn_save"));
    in::Click(Find(w, L".btn_cancel"));
  });
  EXPECT_EQ(RunWindowModalByName("DateTimeSelectorWindow", nullptr, &map, nullptr), 2);
  EXPECT_EQ(map.to_string(json::CVT_JSON_LITERAL), before);

  // Without a map the window reports the problem and ends with 2 by itself; no steps are queued to
  // close it.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的界面交互!");
  EXPECT_EQ(RunWindowModalByName("DateTimeSelectorWindow", nullptr, nullptr, nullptr), 2);
}

}  // namespace
}  // namespace qvtest
