// The data mining form as a bound filter: each condition's code and values, the
// refusals with their messages and the values that stay values.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "crm/data_mining/mining_filter.h"
#include "platform/base/textconv.h"

namespace {

using data_mining::BuildMiningFilter;
using data_mining::MiningForm;

// "name=value" of each bound value, joined by blanks; texts quoted.
std::string Values(const db::SqlFilter& f) {
  // Only String values get quotes; the other kinds go through AsInt. That keeps the text '7' apart
  // from the number 7, and it shows that amounts such as '99.5000' are bound as text.
  std::string out;
  for (const auto& [name, v] : f.values()) {
    if (!out.empty()) out += ' ';
    out += name + "=";
    out += v.kind() == db::SqlValue::String ? "'" + v.AsText() + "'" : std::to_string(v.AsInt());
  }
  return out;
}

// Each case fills a default form and compares the error, the condition text and the bound values.
// The text is matched exactly, blanks included: " AND tt.RegOperatorID=:salesman " ends with a
// blank and the shop condition starts with one, so two blanks stand between them.
TEST(MiningFilter, EachConditionGivesItsCodeAndValues) {
  struct Case {
    const char* what;
    std::function<void(MiningForm&)> fill;
    // Holds placeholders such as :shop where a value is bound; the value itself is expected in the
    // next member.
    const char* text;
    const char* values;
  };
  // The order of conditions comes from the builder, not from the order in which a case sets its
  // fields.
  const Case cases[] = {
      {"empty form", [](MiningForm&) {}, "", ""},
      {"registered", [](MiningForm& f) { f.regBegin = L"2026-01-01"; f.regEnd = L"2026-03-31"; },
       " AND cc.RegTime>=:reg_begin AND cc.RegTime <=:reg_end ",
       "reg_begin='2026-01-01' reg_end='2026-03-31 23:59:59'"},
      {"salesman and shop", [](MiningForm& f) { f.salesman = 0; f.shop = 7; },
       " AND tt.RegOperatorID=:salesman  AND tt.ShopID=:shop ", "salesman=0 shop=7"},
      {"a quote in a province stays a value", [](MiningForm& f) { f.province = L"O'Neil省"; f.city = L"杭州市"; },
       " AND tt.Province=:province  AND tt.City=:city ", "province='O'Neil省' city='杭州市'"},
      {"recent days", [](MiningForm& f) { f.recentConsume = L" 30 "; f.recentNotConsume = L"7"; },
       " AND DATEDIFF(NOW(), cc.LastTradeDate)<=:recent_days  AND DATEDIFF(NOW(), cc.LastTradeDate)>=:not_recent_days",
       "recent_days=30 not_recent_days=7"},
      {"total 0 is a condition", [](MiningForm& f) { f.totalMoney = L"0"; f.totalCount = L"3"; },
       " AND TradeTotal>=:trade_total  AND TradeCount>=:trade_count", "trade_total='0.0000' trade_count=3"},
      {"marketing and label", [](MiningForm& f) { f.recentMarketing = L"2026-12-01"; f.customerFlag = 0; },
       " AND MarketingDate < :marketing_before  AND cc.ClassID=:customer_flag",
       "marketing_before='2026-12-01' customer_flag=0"},
      {"goods", [](MiningForm& f) { f.notBoughtGoods = 12; f.boughtGoods = 13; },
       " AND tg.GoodsID<>:not_bought_goods  AND tg.GoodsID=:bought_goods ", "not_bought_goods=12 bought_goods=13"},
      {"class 5 with sub-classes 8 and 9", [](MiningForm& f) { f.boughtClass.ids = {5, 8, 9}; },
       " AND gg.ClassID IN (5, 8, 9)", ""},
      {"no class, brand lists", [](MiningForm& f) {
         // Id 0 in a class list has conditions of its own: not bought gives ClassID>0, bought
         // gives ClassID=0. A brand list holding -1 adds no condition. The ids of a list are
         // written into the text itself, so this case binds no values.
         f.notBoughtClass.ids = {0};
         f.boughtClass.ids = {0};
         f.notBoughtBrand.ids = {3};
         f.boughtBrand.ids = {-1};
       },
       " AND gg.ClassID>0  AND gg.ClassID=0  AND gg.BrandID NOT IN (3)", ""},
      {"consumed", [](MiningForm& f) { f.consumeBegin = L"2026-11-01"; f.consumeEnd = L"2026-11-30"; },
       " AND DATEDIFF(tt.TradeTime, :consume_begin)>=0 AND DATEDIFF(:consume_end, tt.TradeTime)>=0",
       "consume_begin='2026-11-01' consume_end='2026-11-30'"},
      {"birthday 3/5 to 12/31", [](MiningForm& f) { f.monthBegin = L"3"; f.dayBegin = L"5"; },
       " AND FROM_UNIXTIME(UNIX_TIMESTAMP(BirthDay), :birth_format_begin)>=:birth_begin AND "
       "FROM_UNIXTIME(UNIX_TIMESTAMP(BirthDay), :birth_format_end)<=:birth_end ",
       "birth_format_begin='%m%d' birth_format_end='%m%d' birth_begin='0305' birth_end='1231'"},
      {"30-day count alone", [](MiningForm& f) { f.total30Count = L"2"; },
       " AND DATEDIFF(NOW(), tt.TradeTime)<=30 GROUP BY tt.CustomerID HAVING COUNT(tt.TradeID)>=:total30_count ",
       "total30_count=2"},
      {"30-day amount and count, after the rest", [](MiningForm& f) {
         // The shop is set last here but comes first in the text, because GROUP BY and HAVING must
         // follow all row conditions. With both limits set, the amount opens HAVING and the count
         // is joined by AND; the count alone follows HAVING directly.
         f.total30Money = L"99.5";
         f.total30Count = L"2";
         f.shop = 1;
       },
       " AND tt.ShopID=:shop  AND DATEDIFF(NOW(), tt.TradeTime)<=30 GROUP BY tt.CustomerID HAVING "
       "SUM(AllTotal)>=:total30_money  AND COUNT(tt.TradeID)>=:total30_count ",
       "shop=1 total30_money='99.5000' total30_count=2"},
  };
  for (const Case& c : cases) {
    // A new form for each case keeps the fields of one case out of the next.
    MiningForm form;
    c.fill(form);
    const data_mining::MiningFilter r = BuildMiningFilter(form);
    // A refused form has an empty filter too, so without this check a refusal would pass for the
    // "empty form" case.
    EXPECT_EQ(qv::WideToUtf8(r.error), "") << c.what;
    EXPECT_EQ(r.filter.text(), c.text) << c.what;
    EXPECT_EQ(Values(r.filter), c.values) << c.what;
  }
}

TEST(MiningFilter, RefusalsNameTheFieldAndBuildNothing) {
  struct Case {
    std::function<void(MiningForm&)> fill;
    const wchar_t* message;
    const char* focus;
  };
  // A range with one end missing sends the focus to its begin control, even in the registration
  // case, where the begin is filled and the end is missing. The edits take neither a sign, an
  // exponent such as 1e3, nor a dot without digits.
  const Case cases[] = {
      {[](MiningForm& f) { f.totalMoney = L"1.2.3"; }, L"累计消费输入不正确！", "#total_consume_money_edit"},
      {[](MiningForm& f) { f.recentConsume = L"-3"; }, L"最近消费输入不正确！", "#recent_consume_edit"},
      {[](MiningForm& f) { f.total30Count = L"."; }, L"30天累计消费交易输入不正确！", "#total30_trade_count_edit"},
      // the first bad edit in the form's order is told
      {[](MiningForm& f) { f.total30Money = L"x"; f.totalCount = L"1e3"; }, L"累计交易输入不正确！",
       "#total_trade_count_edit"},
      {[](MiningForm& f) { f.regBegin = L"2026-01-01"; }, L"登记时间输入不完整!", "#date_reg_begin"},
      {[](MiningForm& f) { f.consumeEnd = L"2026-01-01"; f.shop = 3; }, L"消费时间填写不完整!",
       "#consume_time_begin_list"},
      {[](MiningForm& f) { f.recentMarketing = L"2026-1' OR '1"; }, L"无效的日期,请重新选择!",
       "#recent_marketing_list"},
  };
  for (const Case& c : cases) {
    MiningForm form;
    c.fill(form);
    const data_mining::MiningFilter r = BuildMiningFilter(form);
    EXPECT_EQ(qv::WideToUtf8(r.error), qv::WideToUtf8(c.message));
    EXPECT_EQ(r.focus, c.focus);
    // The consume case also sets a valid shop, so this shows that a good condition is not handed
    // back beside an error.
    EXPECT_TRUE(r.filter.empty());
  }
}

}  // namespace
