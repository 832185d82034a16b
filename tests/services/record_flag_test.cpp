// Record-flag cache against the test peer.
#include "services/basic_tools/record_flag.h"

#include "services_fixture.h"
#include "support/dti_test_util.h"

namespace {

// Flags of two types, 3 and 13, are seeded so that the request counts can tell loading by type
// from loading by single id. The cache belongs to BasicTools and not to the fixture, so it is
// cleared before each test; otherwise a flag kept from an earlier one could answer without a
// request.
class RecordFlags : public qvtest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    BasicTools::ClearRecordFlagCache();
    db_.Exec(R"(insert into g_cfg_recordflag values
      (1, '#FF0000', '加急', 3), (2, '#00FF00', '缺货', 3), (3, '#0000FF', '已核对', 3),
      (10, '#FFFF00', '黄色标记', 13), (11, NULL, '无色', 13))");
  }
};

TEST_F(RecordFlags, OneRequestPerFlagTypeWithNamedMembers) {
  const size_t before = RequestCount();
  const RecordFlag urgent = BasicTools::GetRecordFlag(1);
  EXPECT_EQ(urgent.FlagID, 1);
  EXPECT_EQ(urgent.BgColor, L"#FF0000");
  EXPECT_EQ(urgent.FlagName, L"加急");
  // The rest of type 3 came with the first lookup.
  EXPECT_EQ(BasicTools::GetRecordFlag(3).FlagName, L"已核对");
  EXPECT_EQ(BasicTools::GetRecordFlag(2).BgColor, L"#00FF00");
  // Ids 1, 3 and 2 cost one request together, and the check below shows that it bound the id asked
  // for, 1, and not the type.
  ASSERT_EQ(RequestCount(), before + 1);
  EXPECT_EQ(Requests().back().UseTexts(), (std::vector<std::string>{"FlagID=3:1"}));

  // Another type is another request; a null colour reads as empty.
  EXPECT_EQ(BasicTools::GetRecordFlag(11).BgColor, L"");
  EXPECT_EQ(BasicTools::GetRecordFlag(11).FlagName, L"无色");
  EXPECT_EQ(BasicTools::GetRecordFlag(10).BgColor, L"#FFFF00");
  EXPECT_EQ(RequestCount(), before + 2);
}

TEST_F(RecordFlags, UnknownIdGivesEmptyTextsAndIsAskedOnce) {
  const size_t before = RequestCount();
  for (int i = 0; i < 3; ++i) {
    const RecordFlag none = BasicTools::GetRecordFlag(0);
    EXPECT_EQ(none.BgColor, L"");
    EXPECT_EQ(none.FlagName, L"");
  }
  // The miss itself is remembered: three lookups of id 0 send one request.
  EXPECT_EQ(RequestCount(), before + 1);
}

TEST_F(RecordFlags, ClearAndLogoutMakeTheNextLookupReload) {
  EXPECT_EQ(BasicTools::GetRecordFlag(1).FlagName, L"加急");
  db_.Exec("update g_cfg_recordflag set FlagName='特急' where FlagID=1");
  EXPECT_EQ(BasicTools::GetRecordFlag(1).FlagName, L"加急");
  BasicTools::ClearRecordFlagCache();
  EXPECT_EQ(BasicTools::GetRecordFlag(1).FlagName, L"特急");

  // A flag added later is found on its own miss.
  db_.Exec("insert into g_cfg_recordflag values (4, '#123456', '新标记', 3)");
  // Id 4 was not asked before its insert, so no miss is stored for it, unlike 99 below.
  EXPECT_EQ(BasicTools::GetRecordFlag(4).FlagName, L"新标记");
  // An id asked while unknown stays unknown until a clear (the flag editor clears).
  EXPECT_EQ(BasicTools::GetRecordFlag(99).FlagName, L"");
  db_.Exec("insert into g_cfg_recordflag values (99, '#654321', '后加', 3)");
  EXPECT_EQ(BasicTools::GetRecordFlag(99).FlagName, L"");
  // Resetting the login drops the remembered miss of 99 as the explicit clear would.
  BasicTools::ResetLoginState();
  const size_t before = RequestCount();
  EXPECT_EQ(BasicTools::GetRecordFlag(99).FlagName, L"后加");
  EXPECT_EQ(RequestCount(), before + 1);
}

TEST_F(RecordFlags, FailureRaisesAndCachesNothing) {
  FailWhen("g_cfg_recordflag");
  EXPECT_EQ(qvtest::DtiErrorOf([] { BasicTools::GetRecordFlag(1); }).first, 1146);
  FailWhen("");
  // The failed lookup must not leave id 1 marked as unknown, or this would read empty.
  EXPECT_EQ(BasicTools::GetRecordFlag(1).FlagName, L"加急");
}

}  // namespace
