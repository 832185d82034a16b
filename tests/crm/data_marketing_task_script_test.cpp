// The marketing task's writes on a scripted peer: removing customers and recording a
// started action are each one transaction, so a failing statement undoes the ones
// before it.
#include <string>
#include <vector>

#include "crm/data_marketing_task/task_steps.h"
#include "tests/services/trade_script_fixture.h"

namespace qvtest {
namespace {

class MarketingTaskScriptTest : public TradeScriptTest {};

const std::string kRemove =
    "DELETE FROM g_customer_marketingdetail WHERE MarketingID=:p1 AND CustomerID=:p2 ";
const std::string kStamp =
    "UPDATE g_customer_customerlist cc LEFT JOIN g_customer_marketingdetail cm USING(CustomerID) SET "
    "cc.MarketingDate=NOW() WHERE cm.MarketingID=:p1 ";
const std::string kAction =
    "INSERT INTO g_customer_marketingaction SET MarketingID=:p1, CustomerID=:p2, ActionType=:p3,  "
    "ActionOperator=:p4, Remark=:p5, ActionTime=NOW() ";

TEST_F(MarketingTaskScriptTest, AFailingSecondRemovalRollsBackTheFirst) {
  Start();
  script->Expect("START TRANSACTION");
  script->Expect(kRemove, DtiResultSet::Affected(1));
  script->Expect(kRemove, DtiResultSet::Error(1205, "Lock wait timeout exceeded"));
  script->Expect("ROLLBACK");
  EXPECT_ANY_THROW(marketing_task::RemoveCustomers(33700, {3170, 3171, 3172}));
  ExpectScriptDone();
  EXPECT_EQ(Sqls(), (std::vector<std::string>{"START TRANSACTION", kRemove, kRemove, "ROLLBACK"}))
      << "no third delete, no commit";
}

TEST_F(MarketingTaskScriptTest, AStartIsStampedAndRecordedTogetherOrNotAtAll) {
  Start();
  script->Expect("START TRANSACTION");
  script->Expect(kStamp, DtiResultSet::Affected(40));
  script->Expect(kAction, DtiResultSet::Affected(1));
  script->Expect("COMMIT");
  marketing_task::RecordStart(33700, 2, L"双十二");
  ExpectScriptDone();
  ASSERT_EQ(script->Requests().size(), 4u);
  // The task, the whole task (customer 0), SMS, the current user, the remark.
  EXPECT_EQ(script->Requests()[2].UseTexts(),
            (std::vector<std::string>{"=3:33700", "=3:0", "=3:2", "=3:7", "=1:双十二"}));

  Start();
  script->Expect("START TRANSACTION");
  script->Expect(kStamp, DtiResultSet::Affected(40));
  script->Expect(kAction, DtiResultSet::Error(1205, "Lock wait timeout exceeded"));
  script->Expect("ROLLBACK");
  EXPECT_ANY_THROW(marketing_task::RecordStart(33700, 1, L""));
  ExpectScriptDone();
}

}  // namespace
}  // namespace qvtest
