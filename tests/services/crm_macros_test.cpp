// Template placeholders: parsing and filling, the three name tables and their
// order, the customer and order values, and the mobile number cut out of a phone
// field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/crm_utils/crm_macros.h"
#include "tests/services/services_fixture.h"

namespace {

using CrmUtils::TemplateMacroMap;
using CrmUtils::TemplateMacroNames;

// Parsing lists the names between "{." and ".}" in text order with repeats kept, and filling then
// takes that list, so the two calls belong together in this order. Filling reports how many
// placeholders it replaced, which can be fewer than were parsed.
TEST(CrmMacros, ParseAndFill) {
  TemplateMacroMap values = CrmUtils::GetSmsMacroTable();
  values[L"客户网名"] = L"ABC";
  values[L"客户姓名"] = L"{.客户网名.}";  // a value is never expanded again
  struct Case {
    const wchar_t* text;
    std::vector<std::wstring> names;
    // A name the map does not hold is still parsed but stays in the text with its braces: {.无此名.}
    // gives one name and 0 filled.
    int filled;
    const wchar_t* after;
  };
  // In "{.{.客户姓名.}" the name starts after the last "{." before the closing mark, and the first
  // "{." stays as text. Blanks count: "{ ." opens nothing, and a blank inside the marks becomes
  // part of the name, which then matches no entry.
  const Case cases[] = {
      {L"您好{.客户网名.}欢迎", {L"客户网名"}, 1, L"您好ABC欢迎"},
      {L"{.客户网名.}{.客户网名.}", {L"客户网名", L"客户网名"}, 2, L"ABCABC"},
      {L"x{.无此名.}y", {L"无此名"}, 0, L"x{.无此名.}y"},
      {L"x{.客户网名", {}, 0, L"x{.客户网名"},
      {L"{.{.客户姓名.}", {L"客户姓名"}, 1, L"{.{.客户网名.}"},
      {L"{..}", {L""}, 0, L"{..}"},
      {L"{ .客户网名.}", {}, 0, L"{ .客户网名.}"},
      {L"{. 客户网名.}", {L" 客户网名"}, 0, L"{. 客户网名.}"},
      {L"{.客户姓名.}!", {L"客户姓名"}, 1, L"{.客户网名.}!"},
      {L"", {}, 0, L""},
      {L"末尾{.", {}, 0, L"末尾{."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.text));
    // The leftover entry shows that parsing replaces the list instead of adding to it.
    TemplateMacroNames names = {L"stale"};
    EXPECT_EQ(CrmUtils::ParseTemplateMacros(c.text, names), static_cast<int>(c.names.size()));
    EXPECT_EQ(names, c.names);
    std::wstring text = c.text;
    EXPECT_EQ(CrmUtils::FillTemplateMacros(values, text, names), c.filled);
    EXPECT_EQ(text, c.after);
  }
}

TEST(CrmMacros, TablesHoldTheirNamesInUtf16Order) {
  CrmUtils::InitMailMacroTable();
  CrmUtils::InitSmsMacroTables();
  EXPECT_TRUE(CrmUtils::IsMailMacro(L"客户城市"));
  EXPECT_FALSE(CrmUtils::IsSmsMacro(L"客户城市"));
  EXPECT_FALSE(CrmUtils::IsSmsMacro(L"客户电话")) << "set by the SMS loader, listed nowhere";
  EXPECT_TRUE(CrmUtils::IsSmsMacro(L"客户网名"));
  // The order table answers only for its own names. FillTradeSmsMacros fills 客户网名 all the same, as
  // the next test shows.
  EXPECT_FALSE(CrmUtils::IsTradeSmsMacro(L"客户网名"));
  EXPECT_TRUE(CrmUtils::IsTradeSmsMacro(L"称重重量"));
  EXPECT_EQ(CrmUtils::GetMailMacroTable().size(), 3u);
  EXPECT_EQ(CrmUtils::GetSmsMacroTable().size(), 14u);
  // A per-use copy is the caller's: the tables stay empty-valued.
  TemplateMacroMap copy = CrmUtils::GetMailMacroTable();
  copy[L"客户网名"] = L"x";
  EXPECT_EQ(CrmUtils::GetMailMacroTable().at(L"客户网名"), L"");

  // U+FF5E (a BMP character above the surrogates) sorts after U+1F600 by code
  // units, before it by code points.
  TemplateMacroMap m;
  // U+1F600 is D83D DE00 in UTF-16, and D83D is below FF5E. Plain std::wstring comparison with a
  // 32-bit wchar_t would put the two the other way round.
  m[L"\uFF5E"] = L"";
  m[L"\U0001F600"] = L"";
  m[L"a"] = L"";
  std::vector<std::wstring> order;
  for (const auto& [k, v] : m) order.push_back(k);
  EXPECT_EQ(order, (std::vector<std::wstring>{L"a", L"\U0001F600", L"\uFF5E"}));
}

TEST(CrmMacros, TradeRowFillsTheOrderPlaceholders) {
  json::value row = json::value::make_map();
  row.set_item("NickName", json::value(L"买家A"));
  row.set_item("TradeNO2", json::value(L"TB100"));
  row.set_item("PostID", json::value(L"SF1"));
  row.set_item("AllTotal", json::value(59));
  // Three outcomes in one text: the number 59 is written as digits, 收款时间 is a known name without a
  // field in the row and becomes empty, and 客户电话 is unknown here and keeps its braces.
  const std::wstring out = CrmUtils::FillTradeSmsMacros(
      L"{.客户网名.}的{.原始单号.}由{.物流单号.}发出,{.合计应收.}元,{.收款时间.}|{.客户电话.}", row);
  EXPECT_EQ(out, L"买家A的TB100由SF1发出,59元,|{.客户电话.}");
}

TEST(CrmMacros, MobileNumberFromPhoneField) {
  struct Case {
    const wchar_t* text;
    const wchar_t* mobile;
  };
  // The number must stand at the start or after a blank and begin with eleven ASCII digits: "+86
  // 138..." matches, "+86138..." and "电话:138..." do not. A longer run is cut to its first eleven
  // digits. A piece that fails, such as one with a full-width digit, does not end the search; the
  // next piece is tried.
  const Case cases[] = {
      {L"13812345678", L"13812345678"},
      {L"0571-88886666 13812345678", L"13812345678"},
      {L"电话:13812345678", L""},
      {L"手机 13812345678", L"13812345678"},
      {L"138123456789012", L"13812345678"},
      {L"1381234567", L""},
      {L"+86 13812345678", L"13812345678"},
      {L"+8613812345678", L""},
      {L"１3812345678 x", L""},
      {L"13８12345678 13900001111", L"13900001111"},
      {L"1381234 5678 1", L""},
      {L"0571-88886666  13812345678", L"13812345678"},
      {L"12 13812345678", L"13812345678"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.text));
    EXPECT_EQ(CrmUtils::ExtractMobileNumber(c.text), c.mobile);
  }
}

class CrmCustomerMacros : public qvtest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // Customer 5 has every column set, with a landline and a mobile number in Tel; customer 6 has
    // only nulls. Together with the absent 99 they tell empty columns from a missing row.
    db_.Exec(R"(create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, NickName, CustomerName,
                  Province, City, Tel);
                insert into g_customer_customerlist values(5, 'nick', '张三', '浙江省', '杭州市',
                  '0571-1234567 13912345678');
                insert into g_customer_customerlist values(6, NULL, NULL, NULL, NULL, NULL);)");
  }
};

TEST_F(CrmCustomerMacros, LoadersFillTheCallersMap) {
  // Only one name is asked for, yet city, name and phone are filled as well: the list does not
  // limit which values are loaded.
  const TemplateMacroNames some = {L"客户网名"};
  TemplateMacroMap mail = CrmUtils::GetMailMacroTable();
  ASSERT_TRUE(CrmUtils::LoadCustomerMailMacros(mail, 5, some));
  EXPECT_EQ(mail.at(L"客户城市"), L"浙江省 杭州市");
  EXPECT_EQ(mail.at(L"客户姓名"), L"张三");
  TemplateMacroMap sms = CrmUtils::GetSmsMacroTable();
  ASSERT_TRUE(CrmUtils::LoadCustomerSmsMacros(sms, 5, some));
  EXPECT_EQ(sms.at(L"客户网名"), L"nick");
  EXPECT_EQ(sms.at(L"客户电话"), L"13912345678");

  // Unknown customer: mail answers empty values, SMS refuses.
  TemplateMacroMap unknown = CrmUtils::GetMailMacroTable();
  // The old value shows that an unknown customer overwrites the map with empty texts and does not
  // leave it alone.
  unknown[L"客户网名"] = L"old";
  EXPECT_TRUE(CrmUtils::LoadCustomerMailMacros(unknown, 99, some));
  EXPECT_EQ(unknown.at(L"客户网名"), L"");
  EXPECT_FALSE(CrmUtils::LoadCustomerSmsMacros(sms, 99, some));
  // Null columns read as empty texts.
  EXPECT_TRUE(CrmUtils::LoadCustomerSmsMacros(sms, 6, some));
  EXPECT_EQ(sms.at(L"客户姓名"), L"");

  // No names, or no customer: no request at all.
  const size_t before = RequestCount();
  // An empty name list succeeds even with customer 0, so it counts before the customer number
  // does; with a name in the list, 0 is refused.
  EXPECT_TRUE(CrmUtils::LoadCustomerMailMacros(mail, 0, {}));
  EXPECT_FALSE(CrmUtils::LoadCustomerMailMacros(mail, 0, some));
  EXPECT_FALSE(CrmUtils::LoadCustomerSmsMacros(sms, -3, some));
  EXPECT_EQ(RequestCount(), before);

  // The loaders let a database failure through.
  FailWhen("g_customer_customerlist");
  EXPECT_ANY_THROW(CrmUtils::LoadCustomerSmsMacros(sms, 5, some));
}

}  // namespace
