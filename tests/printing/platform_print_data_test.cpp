// Platform-issued waybill fields (Yixun, Dangdang): the answer's cuts and the failure
// marks an order row gets, and the request as the platform service receives it.
#include <gtest/gtest.h>

#include <string>

#include "app/binding/record_binding.h"
#include "platform/base/textconv.h"
#include "services/trade_script_fixture.h"
#include "services/waybill_print/platform_print_data.h"

namespace platform_print_data_test {

using qvtest::DtiValue;

// Checks how platform answers are cut into the fields of an order row, first by handing answer
// texts to the Apply functions and then through the Load functions with a scripted service. A
// refusal leaves a code and a message in the row, and an answer that cannot be cut throws from
// Apply but becomes a failure mark in Load. Field and Lower read the results back as text, so
// numbers and strings compare alike.
std::wstring W(const std::string& s) {
  return qv::Utf8ToWide(s);
}

std::wstring Field(const json::value& row, const char* name) {
  json::value v = GetJsonRowField(name, row);
  if (v.is_undefined()) return L"<none>";
  return v.is_string() ? v.get_chars() : v.to_string();
}

// Reads the key exactly as spelled, without GetJsonRowField; the code and msg marks are looked up
// this way.
std::wstring Lower(const json::value& row, const char* key) {
  json::value v = row.get_item(key);
  if (v.is_undefined()) return L"<none>";
  return v.is_string() ? v.get_chars() : v.to_string();
}

TEST(PlatformPrintDataTest, YixunAnswers) {
  // The first ten characters of the date field are the date and the rest is the span, where 晚上
  // gains a star. The code splits 8, 3 and the remainder: ABCDEFGH123X gives ABCDEFGH, 123 and X.
  // Counts are filled to three places, so 7 gives 007 while 1234 stays whole; a missing count
  // gives 0-1.
  struct Case {
    const char* answer;
    bool ok;
    const char* date;
    const char* span;
    const char* package;
    const char* index;
    const char* random;
    const char* count;
  } cases[] = {
      {R"({"status":0,"auditDeliveryDate":"2014-03-05晚上","deliveryCode":"ABCDEFGH123X","billCount":7})", true,
       "2014-03-05", "晚上 ★ ", "ABCDEFGH", "123", "X", "007"},
      {R"({"status":0,"auditDeliveryDate":"2014-03-05上午","deliveryCode":"ABCDEFGH123"})", true, "2014-03-05",
       "上午", "ABCDEFGH", "123", "", "0-1"},
      {R"({"status":0,"auditDeliveryDate":"2014-03-05","deliveryCode":"ABCDEFGH123X","billCount":1234})", true,
       "2014-03-05", "", "ABCDEFGH", "123", "X", "1234"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    json::value row = json::value::make_map();
    ASSERT_EQ(ApplyYixunAnswer(W(c.answer), row), c.ok);
    EXPECT_EQ(Field(row, "AuditDeliveryDate"), W(c.date));
    EXPECT_EQ(Field(row, "AuditDeliverySpan"), W(c.span));
    EXPECT_EQ(Field(row, "PackageCode"), W(c.package));
    EXPECT_EQ(Field(row, "Index"), W(c.index));
    EXPECT_EQ(Field(row, "Random"), W(c.random));
    EXPECT_EQ(Field(row, "PackageCount"), W(c.count));
    EXPECT_EQ(Field(row, "ReturnDelivery"), L"-1");
    EXPECT_EQ(Field(row, "ReceiveSite"), L"");
  }

  // refusals: the platform's reason; a status that is no integer is one too
  for (const char* refused : {R"({"status":"0","msg":"不是整数"})", R"({"status":3,"msg":"无单号"})", "not json", "[]"}) {
    json::value row = json::value::make_map();
    EXPECT_FALSE(ApplyYixunAnswer(W(refused), row)) << refused;
    EXPECT_EQ(Lower(row, "code"), L"-1");
  }
  json::value row = json::value::make_map();
  // Ten characters cannot fill the 8 and 3 cut, whereas eleven are enough with an empty Random.
  // The nine-character date below fails in the same way.
  EXPECT_THROW(ApplyYixunAnswer(W(R"({"status":0,"auditDeliveryDate":"2014-03-05","deliveryCode":"ABCDEFGH12"})"), row),
               std::runtime_error);
  EXPECT_THROW(ApplyYixunAnswer(W(R"({"status":0,"auditDeliveryDate":"2014-03-0"})"), row), std::runtime_error);
}

TEST(PlatformPrintDataTest, DangdangKeepsTheWaybillWithoutANumber) {
  json::value row = json::value::make_map();
  // The same row goes through all the answers below, so each one meets what the previous left. An
  // empty expressNo must not wipe this number.
  SetJsonRowField("PostID", row, json::value(L"OLD1"));
  ASSERT_TRUE(ApplyDangdangAnswer(W(R"({"status":0,"shopID":"DD9","sendGoodsTime":"18:00","expressNo":""})"), row));
  EXPECT_EQ(Field(row, "PostID"), L"OLD1");
  EXPECT_EQ(Field(row, "ShopNO"), L"DD9");
  EXPECT_EQ(Field(row, "ArrivalTime"), L"18:00");
  ASSERT_TRUE(ApplyDangdangAnswer(W(R"({"status":0,"expressNo":"DD123"})"), row));
  EXPECT_EQ(Field(row, "PostID"), L"DD123");
  // An answer without any status counts as a refusal, and its msg is kept in the row.
  EXPECT_FALSE(ApplyDangdangAnswer(W(R"({"msg":"拒绝"})"), row));
  EXPECT_EQ(Lower(row, "msg"), W("拒绝"));
}

class PlatformPrintRequestTest : public qvtest::TradeScriptTest {};

TEST_F(PlatformPrintRequestTest, RequestsAndErrors) {
  Start();
  // The date can be cut but the ten-character code cannot, so the error strikes after
  // AuditDeliveryDate has been written.
  script->Expect("", Rows({{"Answer", 0}}, {{DtiValue::Str(R"({"status":0,"auditDeliveryDate":"2014-03-05",)"
                                                           R"("deliveryCode":"ABCDEFGH12"})")}}));
  json::value row = json::value::make_map();
  SetJsonRowField("ShopID", row, json::value(15));
  SetJsonRowField("TradeNO2", row, json::value(L"YX100"));
  EXPECT_FALSE(LoadYixunPrintData(row));
  // Load marks its own failures with -99 and a prefixed message; a refusal by the platform gets
  // -1.
  EXPECT_EQ(Lower(row, "code"), L"-99");
  EXPECT_EQ(Lower(row, "msg").rfind(W("获取易迅面单数据失败:"), 0), 0u) << qv::WideToUtf8(Lower(row, "msg"));
  EXPECT_EQ(Field(row, "AuditDeliveryDate"), L"2014-03-05") << "fields written before the error stay";

  // a missing platform number goes as "1", a shop id that is no integer as -1
  script->Expect("", Rows({{"Answer", 0}}, {{DtiValue::Str(R"({"status":0,"expressNo":"E1"})")}}));
  json::value dd = json::value::make_map();
  SetJsonRowField("ShopID", dd, json::value(L"7"));
  EXPECT_TRUE(LoadDangdangPrintData(dd));
  ExpectScriptDone();
  auto requests = script->Requests();
  ASSERT_EQ(requests.size(), 2u);
  auto uses = requests[1].UseTexts();
  // Guards the indexing below. The parameters run in the order service, command, shop id, platform
  // number, and ":1" does not match inside ":-1".
  ASSERT_GE(uses.size(), 4u);
  EXPECT_NE(uses[0].find("trade"), std::string::npos);
  EXPECT_NE(uses[1].find("get_print_data"), std::string::npos);
  EXPECT_NE(uses[2].find(":-1"), std::string::npos);
  EXPECT_NE(uses[3].find(":1"), std::string::npos);
  EXPECT_EQ(Field(dd, "PostID"), L"E1");

  // no answer row: a failure with the prefix, never a crash
  script->Expect("", Rows({{"Answer", 0}}, {}));
  json::value none = json::value::make_map();
  EXPECT_FALSE(LoadDangdangPrintData(none));
  EXPECT_EQ(Lower(none, "code"), L"-99");
  EXPECT_EQ(Lower(none, "msg").rfind(W("获取当当面单数据失败:"), 0), 0u);
}

}  // namespace platform_print_data_test
