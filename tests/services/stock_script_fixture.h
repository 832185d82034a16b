#pragma once
// Stock services against a scripted dti peer: each case lists the requests it must
// send (values checked where given) with the peer's replies.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "tests/services/trade_script_fixture.h"

namespace qvtest {

inline DtiValue IntCell(long long v) {
  return DtiValue::Int(v, 4);
}
inline DtiValue TextCell(std::string v) {
  return DtiValue::Str(std::move(v));
}
// One row of the cells; no cells: the columns of one integer and no row.
inline DtiResultSet RowOf(std::vector<DtiValue> cells) {
  DtiResultSet r;
  if (cells.empty()) r.columns.push_back({"c0", 4});
  for (size_t i = 0; i < cells.size(); ++i) r.columns.push_back({"c" + std::to_string(i), cells[i].type});
  if (!cells.empty()) r.rows.push_back(std::move(cells));
  return r;
}
inline DtiResultSet Deadlock() {
  return DtiResultSet::Error(1213, "Deadlock found");
}

struct StockReq {
  std::string sql;
  std::optional<std::vector<std::string>> uses{};  // unchecked when not given
  DtiResultSet reply = DtiResultSet::Affected(1);
};

// Runs the call inside a transaction of its caller, which then commits.
inline std::function<void()> InCallerGuard(std::function<void()> call) {
  return [call] {
    CTransactionGuard guard(CreateDbConnection());
    call();
    guard.Commit();
  };
}

inline std::string ShowValue(const json::value& v) {
  return v.to_utf8(json::CVT_JSON_LITERAL);
}

class StockScriptTest : public TradeScriptTest {
 protected:
  void Run(const std::function<void()>& call, const std::vector<StockReq>& reqs) {
    Start();
    for (const StockReq& r : reqs) script->Expect(r.sql, r.reply);
    call();
    ExpectScriptDone();
    const auto sent = script->Requests();
    ASSERT_EQ(sent.size(), reqs.size());
    for (size_t i = 0; i < reqs.size(); ++i)
      if (reqs[i].uses) {
        EXPECT_EQ(sent[i].UseTexts(), *reqs[i].uses) << "request " << i << " " << reqs[i].sql;
      }
  }
};

}  // namespace qvtest
