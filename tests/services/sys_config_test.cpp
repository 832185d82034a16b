// Server settings against the test peer.
#include "services/basic_tools/sys_config.h"

#include "services_fixture.h"
#include "support/dti_test_util.h"

namespace {

using SysConfig = qvtest::ServicesTest;

// Values are kept as text, and the integer getter converts on reading: -500 comes back as -500,
// while a missing key and "abc" both give 0. A caller that must tell these apart needs the text
// getter.
TEST_F(SysConfig, RoundTripMissingAndNonNumbers) {
  BasicTools::SetSysConfig("trade_express_sorttype", "2");
  BasicTools::SetSysConfig("trade_express_sorttype", "3");  // replaces, no second row
  BasicTools::SetSysConfigInt("sys_common_export_pagesize", -500);
  BasicTools::SetSysConfig("print_postorder_cutstring", "abc");
  BasicTools::SetSysConfig("trade_LogisticMatchType", "12abc");

  EXPECT_EQ(BasicTools::GetSysConfig("trade_express_sorttype"), "3");
  EXPECT_EQ(BasicTools::GetSysConfigInt("trade_express_sorttype"), 3);
  EXPECT_EQ(BasicTools::GetSysConfigInt("sys_common_export_pagesize"), -500);
  EXPECT_EQ(BasicTools::GetSysConfig("no_such_key"), "");
  EXPECT_EQ(BasicTools::GetSysConfigInt("no_such_key"), 0);
  EXPECT_EQ(BasicTools::GetSysConfigInt("print_postorder_cutstring"), 0);
  EXPECT_EQ(BasicTools::GetSysConfigInt("trade_LogisticMatchType"), 12);  // read as atoi does

  // Every read asks the server again: another client may have changed the value.
  const size_t before = RequestCount();
  // The same key is read twice in a row, so a value remembered from the first read would show up
  // as one request too few.
  BasicTools::GetSysConfigInt("trade_express_sorttype");
  BasicTools::GetSysConfigInt("trade_express_sorttype");
  EXPECT_EQ(RequestCount(), before + 2);
}

// The keys contain a quote, a bracket and a comma, which would break a statement or a list that
// had them written into its text.
TEST_F(SysConfig, ManyKeysTravelAsBoundValuesInOneRequest) {
  const std::vector<std::string> keys = {"it's", "a)b", "x,y", "missing"};
  BasicTools::SetSysConfig("it's", "1");
  BasicTools::SetSysConfig("a)b", "密码");
  BasicTools::SetSysConfig("x,y", "");
  const size_t before = RequestCount();

  const auto values = BasicTools::GetSysConfigs(keys);
  // A key without a row is left out of the map, whereas "x,y", stored as an empty text, is
  // present.
  EXPECT_EQ(values, (std::map<std::string, std::string>{{"it's", "1"}, {"a)b", "密码"}, {"x,y", ""}}));
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), before + 1);
  const auto& q = requests.back();
  for (const auto& k : keys) EXPECT_EQ(q.sql.find(k), std::string::npos) << q.sql;
  // Placeholders are numbered in the order of the keys given.
  EXPECT_EQ(q.UseTexts(), (std::vector<std::string>{"k0=1:it's", "k1=1:a)b", "k2=1:x,y", "k3=1:missing"}));

  // An empty key list is answered without a request.
  EXPECT_TRUE(BasicTools::GetSysConfigs({}).empty());
  EXPECT_EQ(RequestCount(), before + 1);
}

// The getters must not turn a server error into their "missing" answers, "" or 0.
TEST_F(SysConfig, ServerFailuresReachTheCaller) {
  FailWhen("g_cfg_sys");
  EXPECT_EQ(qvtest::DtiErrorOf([] { BasicTools::GetSysConfig("k"); }).first, 1146);
  EXPECT_EQ(qvtest::DtiErrorOf([] { BasicTools::GetSysConfigInt("k"); }).first, 1146);
  EXPECT_EQ(qvtest::DtiErrorOf([] { BasicTools::GetSysConfigs({"k"}); }).first, 1146);
  EXPECT_EQ(qvtest::DtiErrorOf([] { BasicTools::SetSysConfigInt("k", 1); }).first, 1146);
}

}  // namespace
