// Customer conditions: each kind of row becomes plain code with its values bound,
// hostile texts stay values, unsound rows are refused, and the saved rows read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/sql/sql_filter.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/crm_utils/customer_condition.h"

namespace {

using CrmUtils::BuildCustomerCondition;

// Feeds saved condition rows to the customer condition builder and checks its three results: an
// error text, a filter of plain code with bound values, and a statement with the values as quoted
// literals. A row is a JSON map whose source_btn member picks the kind while the other members are
// its fields. Small helpers build the rows and print bound values for comparison. The last tests
// write rows to the saved text, read them back and build the filter from them again.
json::value Row(const wchar_t* kind, std::vector<std::pair<const wchar_t*, json::value>> members) {
  json::value row = json::value::make_map();
  row.set_item("source_btn", json::value(kind));
  for (auto& [k, v] : members) row.set_item(k, v);
  return row;
}
json::value T(const wchar_t* s) {
  return json::value(s);
}

// Strings print in quotes and other values as integers, so a comparison also shows the bound type:
// age gives c0='30' but a class id gives c0=7.
std::string Values(const db::SqlFilter& f) {
  std::string out;
  for (const auto& [name, v] : f.values()) {
    out += name + "=";
    out += v.kind() == db::SqlValue::String ? "'" + v.AsText() + "'" : std::to_string(v.AsInt());
    out += ";";
  }
  return out;
}

// `values` is written in the form that Values() prints; an empty one means nothing is bound.
struct KindCase {
  json::value row;
  const char* code;
  const char* values;
};

TEST(CustomerCondition, EachKindGivesPlainCodeAndBoundValues) {
  // Placeholders are c plus the row's position, with a letter where a kind names its parts: c0a
  // and c0b for the two ends of a range, c0c for the city. A missing condition means >=, as the
  // trade count shows. Shop ids are the exception to binding: they are checked as numbers and
  // written into the code, with -1 left out, so "3,-1,12" becomes in (3,12).
  const KindCase cases[] = {
      {Row(L"btn_add_last_tradetime", {{L"start_date", T(L"2024-01-02")},
                                       {L"start_time", T(L"08:00:00")},
                                       {L"end_date", T(L"2024-02-29")},
                                       {L"end_time", T(L"23:59:59")}}),
       " and cc.lasttradedate between :c0a and :c0b", "c0a='2024-01-02 08:00:00';c0b='2024-02-29 23:59:59';"},
      {Row(L"btn_add_consume_time",
           {{L"start_consume_date", T(L"2024-01-02")}, {L"end_consume_date", T(L"2024-01-03")}}),
       " and tt.TradeTime between :c0a and :c0b", "c0a='2024-01-02';c0b='2024-01-03';"},
      {Row(L"btn_add_marketing_list",
           {{L"condition", T(L"-1")}, {L"start_marketing_date", T(L"2024-05-06")}}),
       " and cc.MarketingDate<=:c0", "c0='2024-05-06';"},
      {Row(L"btn_add_age", {{L"condition", T(L"-1")}, {L"value", T(L"30")}}), " and cc.age<=:c0", "c0='30';"},
      {Row(L"btn_add_trade_total", {{L"condition", T(L"0")}, {L"value", T(L"12.50")}}),
       " and cc.tradetotal=:c0", "c0='12.50';"},
      {Row(L"btn_add_trade_count", {{L"value", T(L"3")}}), " and cc.TradeCount>=:c0", "c0='3';"},
      {Row(L"btn_add_sex", {{L"value", T(L"1")}}), " and cc.sex=:c0", "c0='女';"},
      {Row(L"btn_add_province_city", {{L"province_list", T(L"全部")}, {L"city_list", T(L"杭州市")}}),
       " and tt.City=:c0c", "c0c='杭州市';"},
      {Row(L"btn_add_province_city", {{L"province_list", T(L"全部")}, {L"city_list", T(L"全部")}}), "", ""},
      {Row(L"btn_add_customer_flag", {{L"class_name", T(L"7")}}), " and cc.ClassID=:c0", "c0=7;"},
      {Row(L"btn_add_customer_flag", {{L"class_name", T(L"-1")}}), "", ""},
      {Row(L"btn_add_shop_list", {{L"class_name", T(L"3,-1,12")}}), " and tt.ShopID in (3,12)", ""},
      {Row(L"btn_add_shop_list", {{L"class_name", T(L"")}}), "", ""},
      {Row(L"btn_add_recent_not_consume_day", {{L"value", T(L"90")}}),
       " and DATEDIFF(NOW(), cc.LastTradeDate)>=:c0", "c0=90;"},
      {Row(L"btn_add_buy_not_number_goods", {{L"value", T(L"茶杯")}, {L"goodsid", json::value(42)}}),
       " and tg.GoodsID<>:c0", "c0=42;"},
      {Row(L"btn_add_buy_number_goods", {{L"value", T(L"茶杯")}}), " and tg.GoodsID=:c0", "c0=0;"},
      {Row(L"btn_add_birthday", {{L"date_month_begin", T(L"3")},
                                 {L"date_data_begin", T(L"5")},
                                 {L"date_month_end", T(L"12")},
                                 {L"date_data_end", T(L"31")}}),
       " and FROM_UNIXTIME(UNIX_TIMESTAMP(cc.BirthDay),:c0f)>=:c0a", "c0f='%m%d';c0a='0305';"},
      {Row(L"btn_add_birthday", {{L"date_month_begin", T(L"01")},
                                 {L"date_data_begin", T(L"01")},
                                 {L"date_month_end", T(L"12")},
                                 {L"date_data_end", T(L"31")}}),
       "", ""},
      {Row(L"btn_add_buy_goods_brand", {{L"value", T(L"0")}}), " and gg.BrandID=:c0", "c0=0;"},
      {Row(L"btn_add_buy_goods_type", {{L"value", T(L"-1")}}), "", ""},
      {Row(L"btn_unknown_kind", {{L"value", T(L"1")}}), "", ""},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.row.get_item("source_btn").get(L"")));
    const CrmUtils::ConditionBuild b = BuildCustomerCondition({c.row});
    // A choice that means everything is no error and adds no code: 全部 for province or city, -1 for
    // a class, an empty shop list, or a birthday range covering the whole year. An unknown kind is
    // passed over the same way.
    ASSERT_EQ(b.error, L"");
    // Birthdays compare as month and day text, so single digits must be padded: month 3, day 5
    // becomes '0305'. Unpadded, "35" would sort after "1231". An end of 12-31 adds no upper bound,
    // and the date format is bound as well, since its quotes would not be plain code.
    EXPECT_EQ(b.filter.text(), c.code);
    EXPECT_EQ(Values(b.filter), c.values);
    EXPECT_TRUE(db::IsPlainSqlCode(b.filter.text()));
  }
}

TEST(CustomerCondition, HostileTextsStayValues) {
  // The texts cover a lone quote, a backslash in front of a quote, a percent sign and an attempt
  // to close the statement.
  const std::wstring hostile[] = {L"O'Neil", L"a\\' or 1=1 -- ", L"100%", L"x'); drop table t; #"};
  for (const std::wstring& h : hostile) {
    SCOPED_TRACE(qv::WideToUtf8(h));
    const CrmUtils::ConditionBuild b = BuildCustomerCondition({Row(
        L"btn_add_province_city", {{L"province_list", json::value(h)}, {L"city_list", json::value(h)}})});
    ASSERT_EQ(b.error, L"");
    EXPECT_EQ(b.filter.text(), " and cc.Province=:c0p and tt.City=:c0c");
    ASSERT_EQ(b.filter.values().size(), 2u);
    // The bound value is the user's text in UTF-8 with no escaping added; escaping it would make
    // the query look for a different text.
    EXPECT_EQ(b.filter.values()[0].second.AsText(), qv::WideToUtf8(h));
    // The literal form other readers keep is still one closed literal per value.
    EXPECT_NE(b.statement.find(L"'" + QuoteSql(h, false) + L"'"), std::wstring::npos);
  }
  // A number field or id that carries SQL is refused, not pasted.
  for (const auto& row : {Row(L"btn_add_age", {{L"value", T(L"1 or 1=1")}}),
                          Row(L"btn_add_customer_flag", {{L"class_name", T(L"1' or '1")}}),
                          Row(L"btn_add_shop_list", {{L"class_name", T(L"1) or (1")}}),
                          Row(L"btn_add_recent_consume_day", {{L"value", T(L"3; delete")}}),
                          Row(L"btn_add_buy_number_goods", {{L"goodsid", T(L"1 or 1")}})}) {
    const CrmUtils::ConditionBuild b = BuildCustomerCondition({row});
    EXPECT_FALSE(b.error.empty()) << qv::WideToUtf8(row.get_item("source_btn").get(L""));
    // A refused row leaves no code behind, so there is nothing that could run with the condition
    // missing.
    EXPECT_TRUE(b.filter.empty());
  }
}

TEST(CustomerCondition, OperatorComesFromItsValueNotACaption) {
  // The builder saves the dropdown's value; a caption (or anything else) is no operator.
  EXPECT_STREQ(CrmUtils::ConditionOperator(L"1"), ">=");
  EXPECT_STREQ(CrmUtils::ConditionOperator(L"0"), "=");
  EXPECT_STREQ(CrmUtils::ConditionOperator(L"-1"), "<=");
  // A condition that is present but unknown is an error and does not fall back to >=, as a missing
  // one does. Even the operator text ">=" is refused, because only the codes 1, 0 and -1 are
  // accepted.
  for (const wchar_t* bad : {L">=", L"<=", L"2", L"= 1 or 1", L"1; --"}) {
    const CrmUtils::ConditionBuild b = BuildCustomerCondition(
        {Row(L"btn_add_age", {{L"condition", json::value(bad)}, {L"value", T(L"3")}})});
    EXPECT_EQ(b.error, CrmUtils::kInvalidChoiceText) << qv::WideToUtf8(bad);
  }
  // Extra members (such as a caption someone renamed) change nothing.
  const auto plain =
      BuildCustomerCondition({Row(L"btn_add_age", {{L"condition", T(L"0")}, {L"value", T(L"3")}})});
  // The caption says "greater than" while the condition code 0 means "="; the code decides and the
  // caption is not read.
  const auto captioned = BuildCustomerCondition(
      {Row(L"btn_add_age", {{L"condition", T(L"0")}, {L"caption", T(L"大于")}, {L"value", T(L"3")}})});
  EXPECT_EQ(plain.filter.text(), captioned.filter.text());
  EXPECT_EQ(plain.statement, captioned.statement);
}

TEST(CustomerCondition, UnsoundRowsAreRefusedWithTheirMessage) {
  // Dates are checked against the calendar: 2023-02-29 is refused, though 2024-02-29 passed above
  // as a leap day. An hour of 25, an empty start and slashes give the same date message. Sex takes
  // its code, so the caption 男 is refused where "1" was bound as 女. Day 0 and month 13 fall
  // outside the birthday range.
  const std::pair<json::value, const wchar_t*> cases[] = {
      {Row(L"btn_add_regtime", {{L"start_reg_date", T(L"2024-13-01")}, {L"end_reg_date", T(L"2024-12-01")}}),
       CrmUtils::kInvalidDateText},
      {Row(L"btn_add_regtime", {{L"start_reg_date", T(L"2023-02-29")}, {L"end_reg_date", T(L"2024-12-01")}}),
       CrmUtils::kInvalidDateText},
      {Row(L"btn_add_regtime", {{L"start_reg_date", T(L"2024-01-01")},
                                {L"start_reg_time", T(L"25:00:00")},
                                {L"end_reg_date", T(L"2024-12-01")}}),
       CrmUtils::kInvalidDateText},
      {Row(L"btn_add_regtime", {{L"start_reg_date", T(L"")}, {L"end_reg_date", T(L"2024-12-01")}}),
       CrmUtils::kInvalidDateText},
      {Row(L"btn_add_marketing_list", {{L"start_marketing_date", T(L"2024/01/01")}}),
       CrmUtils::kInvalidDateText},
      {Row(L"btn_add_trade_count", {{L"value", T(L"")}}), CrmUtils::kEmptyInputText},
      {Row(L"btn_add_trade_total", {{L"value", T(L"1.2.3")}}), CrmUtils::kInvalidNumberText},
      {Row(L"btn_add_sex", {{L"value", T(L"男")}}), CrmUtils::kInvalidChoiceText},
      {Row(L"btn_add_birthday", {{L"date_month_begin", T(L"1")}, {L"date_data_begin", T(L"0")}}),
       CrmUtils::kBirthdayRangeText},
      {Row(L"btn_add_birthday", {{L"date_month_end", T(L"13")}}), CrmUtils::kBirthdayRangeText},
  };
  for (const auto& [row, message] : cases) {
    // A sound row before the unsound one must not survive as a partial condition.
    const CrmUtils::ConditionBuild b =
        BuildCustomerCondition({Row(L"btn_add_age", {{L"value", T(L"3")}}), row});
    EXPECT_EQ(b.error, message) << qv::WideToUtf8(row.to_string(json::CVT_JSON_LITERAL));
    // The age row alone would give " and cc.age>=:c0". Were it kept, the condition would match
    // more customers than the user asked for, so both forms come back empty.
    EXPECT_TRUE(b.filter.empty());
    EXPECT_TRUE(b.statement.empty());
  }
}

TEST(CustomerCondition, LiteralFormKeepsTheFragmentsOtherReadersExpect) {
  const CrmUtils::ConditionBuild b = BuildCustomerCondition({
      Row(L"btn_add_age", {{L"condition", T(L"-1")}, {L"value", T(L"30")}}),
      Row(L"btn_add_customer_flag", {{L"class_name", T(L"7")}}),
      Row(L"btn_add_shop_list", {{L"class_name", T(L"3,12")}}),
      Row(L"btn_add_birthday", {{L"date_month_begin", T(L"3")},
                                {L"date_data_begin", T(L"5")},
                                {L"date_month_end", T(L"11")},
                                {L"date_data_end", T(L"30")}}),
  });
  ASSERT_EQ(b.error, L"");
  // Compared character by character, including the double space after '30' and the mix of "and"
  // and "AND". The class id is quoted here although the filter binds it as an integer. Both
  // birthday ends appear, since 0305 and 1130 are not the edges of the year.
  EXPECT_EQ(b.statement,
            L" and cc.age<='30'  AND cc.ClassID='7' and tt.ShopID in (3,12)"
            L" AND FROM_UNIXTIME(UNIX_TIMESTAMP(cc.BirthDay),'%m%d')>='0305' "
            L" AND FROM_UNIXTIME(UNIX_TIMESTAMP(cc.BirthDay),'%m%d')<='1130' ");
  // Placeholders of two rows of one kind never collide.
  const auto twice = BuildCustomerCondition(
      {Row(L"btn_add_age", {{L"value", T(L"3")}}), Row(L"btn_add_age", {{L"value", T(L"9")}})});
  // The number in the placeholder is the row's position, so two age rows bind c0 and c1 and the
  // second does not overwrite the first.
  EXPECT_EQ(Values(twice.filter), "c0='3';c1='9';");
}

TEST(CustomerCondition, RowsRoundTripThroughData) {
  // The province holds both kinds of quotes and a backslash, which the writer must escape for
  // JSON, and goodsid is a number that must not come back as text.
  const std::vector<json::value> rows = {
      Row(L"btn_add_age", {{L"condition", T(L"-1")}, {L"value", T(L"30")}}),
      Row(L"btn_add_province_city", {{L"province_list", T(L"O'Neil \"省\"\\")}, {L"city_list", T(L"全部")}}),
      Row(L"btn_add_buy_number_goods", {{L"value", T(L"茶杯")}, {L"goodsid", json::value(42)}}),
  };
  const std::wstring data = CrmUtils::WriteAdvancedSearchData(rows);
  // Starts false, so the reader has to report success itself.
  bool ok = false;
  const std::vector<json::value> back = CrmUtils::ReadAdvancedSearchData(data, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(back.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(back[i], rows[i]) << i;
  // The saved text carries the number of rows in "max" beside the numbered members.
  EXPECT_EQ(json::value::from_string(data, json::CVT_JSON_LITERAL).get_item("max").get(0), 3);
  EXPECT_EQ(BuildCustomerCondition(back).filter.text(), BuildCustomerCondition(rows).filter.text());

  // Another writer's text: members as texts, one empty, max short of the members.
  const std::vector<json::value> other = CrmUtils::ReadAdvancedSearchData(
      LR"({"max":2,"0":"","1":"{\"source_btn\":\"btn_add_age\",\"condition\":\"-1\",\"value\":\"30\"}","2":"x"})",
      &ok);
  ASSERT_TRUE(ok);
  // With max 2 only members "0" and "1" are looked at: the empty one is skipped, "1" is parsed
  // from its text, and the unreadable "2" lies beyond max, so it does not spoil the result.
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].get_item("value").get(L""), L"30");
}

TEST(CustomerCondition, UnreadableDataRebuildsNothing) {
  // The first two are not complete JSON; the array and the string are valid JSON but not the
  // object the reader needs.
  for (const wchar_t* bad : {L"not json", L"{\"max\":", L"[1,2]", L"\"text\""}) {
    bool ok = true;
    EXPECT_TRUE(CrmUtils::ReadAdvancedSearchData(bad, &ok).empty()) << qv::WideToUtf8(bad);
    EXPECT_FALSE(ok);
    db::SqlFilter f;
    f.Add(" and 1=1");
    // The filter already holds a condition, so a failed read that cleared it would be seen.
    EXPECT_FALSE(CrmUtils::GroupFilterFromData(bad, f));
    EXPECT_EQ(f.text(), " and 1=1");  // the caller's filter is kept
  }
  db::SqlFilter f;
  f.Add(" and 1=1");
  // Empty data is a success and clears the filter. Callers must tell it from unreadable data by
  // the return value, because an empty filter restricts nothing and selects every customer.
  EXPECT_TRUE(CrmUtils::GroupFilterFromData(L"", f));  // a group without rows: everyone
  EXPECT_TRUE(f.empty());
  EXPECT_TRUE(CrmUtils::GroupFilterFromData(
      CrmUtils::WriteAdvancedSearchData({Row(L"btn_add_age", {{L"value", T(L"3")}})}), f));
  // The rebuilt condition replaces what the filter held and is not appended to it, and numbering
  // starts again at c0.
  EXPECT_EQ(f.text(), " and cc.age>=:c0");
}

}  // namespace
