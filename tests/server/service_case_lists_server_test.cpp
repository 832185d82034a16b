// One demo case through the three case lists on the private MariaDB: handled, closed
// and sent back from the search window, with its times and log rows.
#include <gtest/gtest.h>

#include "aftersales/case_lists_fixture.h"

namespace qvtest {
namespace {

// Walks one case through status 1 (handled), 2 (closed) and back to 1 (sent back), each step in
// its own window and each followed by a read of the stored row. The steps build on one another, so
// their order is fixed: the close needs the handled case, and the send-back needs the closed one.
class ServiceCaseRoad : public CaseListsOnServer {};

TEST_F(ServiceCaseRoad, ADemoCaseIsHandledClosedAndSentBackToClosing) {
  constexpr int kCase = 29708;
  Run("ServiceCaseHandleWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Pick(w, kCase);
    Press(w, L"#btn_save");
    EXPECT_FALSE(Listed(w, kCase));
  });
  // The selected columns come back joined by bars: status 1, a handling time under a minute old,
  // and a confirm time that is still NULL.
  EXPECT_EQ(Case(kCase, "CurStatus, ToConfirmTime > NOW() - INTERVAL 1 MINUTE, IFNULL(ConfirmTime, 'none')"), "1|1|none");
  Run("ServiceCaseCloseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    Pick(w, kCase);
    Press(w, L"#btn_save");
    EXPECT_FALSE(Listed(w, kCase));
  });
  EXPECT_EQ(Case(kCase, "CurStatus, ConfirmTime > NOW() - INTERVAL 1 MINUTE"), "2|1");
  // The reason is queued before the window runs, and its quote marks must reach both the handling
  // text and the log unchanged.
  Prompts({L"客户再次反馈'开线'"});
  Run("ServiceCaseSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    Pick(w, kCase);
    Menu(w, Row(List(w), kCase), L"#li_reject_to_close");
    EXPECT_EQ(Row(List(w), kCase).get_attribute(L"data-CurStatus", L""), L"1");
  });
  // Sending back leaves a zero date in ConfirmTime, not the NULL seen after handling, so a check
  // for NULL alone would not match this row.
  EXPECT_EQ(Case(kCase, "CurStatus, ConfirmTime, ToConfirmTime > NOW() - INTERVAL 1 MINUTE"),
            "1|0000-00-00 00:00:00|1");
  const std::string handle = Case(kCase, "HandleInfo");
  // New handling notes go in front, so the latest step stands at position 0.
  const std::size_t back = handle.find("事务驳回到待关闭，原因：客户再次反馈'开线'(admin ");
  const std::size_t closed = handle.find("事务关闭(admin ");
  const std::size_t passed = handle.find("事务转入审核(admin ");
  EXPECT_TRUE(back == 0 && back < closed && closed < passed) << handle;
  const std::vector<std::string> log =
      Column("SELECT CONCAT(Operator, '|', LogTime > NOW() - INTERVAL 1 MINUTE, '|', LogDetail) FROM g_services_caselog "
             "WHERE CaseID=29708 AND RecID>" + lastLog_ + " ORDER BY RecID");
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "1|1|事务转入审核");
  EXPECT_EQ(log[1], "1|1|事务关闭");
  EXPECT_TRUE(log[2].starts_with("1|1|事务驳回到待关闭，原因：客户再次反馈'开线'(admin ")) << log[2];
}

}  // namespace
}  // namespace qvtest
