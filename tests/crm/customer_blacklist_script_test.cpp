// Blacklist marks on a scripted peer: the names go in one transaction, and a failing
// update rolls back the ones before it instead of leaving part of the selection marked.
#include <string>
#include <vector>

#include "crm/customer_archives/customer_archives_window.h"
#include "tests/services/trade_script_fixture.h"

namespace qvtest {
namespace {

class BlacklistScriptTest : public TradeScriptTest {};

TEST_F(BlacklistScriptTest, AFailingSecondUpdateRollsBackTheFirst) {
  Start();
  const std::string update = "update  g_customer_customerlist set bBlack = :b where NickName=:n1";
  script->Expect("START TRANSACTION");
  script->Expect(update, DtiResultSet::Affected(2));
  script->Expect(update, DtiResultSet::Error(1205, "Lock wait timeout exceeded"));
  script->Expect("ROLLBACK");
  EXPECT_ANY_THROW(customer_archives::MarkBlackByNickNames({L"tea lover", L"O'Neil", L"tea_lover"}, 2));
  ExpectScriptDone();
  EXPECT_EQ(Sqls(), (std::vector<std::string>{"START TRANSACTION", update, update, "ROLLBACK"}))
      << "no third update, no commit";
}

TEST_F(BlacklistScriptTest, AllNamesAreCommittedTogether) {
  Start();
  const std::string update = "update  g_customer_customerlist set bBlack = :b where NickName=:n1";
  script->Expect("START TRANSACTION");
  script->Expect(update, DtiResultSet::Affected(1));
  script->Expect(update, DtiResultSet::Affected(1));
  script->Expect("COMMIT");
  customer_archives::MarkBlackByNickNames({L"a", L"b"}, 0);
  ExpectScriptDone();
}

}  // namespace
}  // namespace qvtest
