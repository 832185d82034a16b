#pragma once
// The rules of the review desk's automatic review, kept in the workstation's local
// configuration, and the one predicate both searches apply: the test of a list row and
// the statement over all orders awaiting review.
#include <optional>
#include <string>
#include <vector>

#include "db/decimal.h"
#include "db/sql/sql_value.h"

namespace soci {
class session;
}

namespace trade_check {

struct AutoCheckRules {
  int noCustomerRemark = 0, noRemark = 0, noFavourable = 0, noInvoice = 0;
  int flagGray = 0, flagRed = 0, flagYellow = 0, flagBlue = 0, flagGreen = 0, flagPurple = 0;
  int noNotifyRemark = 0, noAdr = 0;
  std::wstring startTime, endTime;  // as stored: date, one blank, time; empty = no bound
  int checkTradeFlag = 0;
  std::vector<int> tradeFlags;
  decimal weightMin, weightMax;  // 0 = not set
};

// The eighteen keys, each read with the key bound; a missing key switches its
// condition off. Database errors reach the caller.
AutoCheckRules ReadAutoCheckRules(soci::session& local);

// What a run stops with before anything is reviewed: "填写重量区间有误!" for an
// upper weight bound below the lower one, "时间格式不正确!" for a pay-time bound
// that is no date and time.
const wchar_t* AutoCheckRulesRefusal(const AutoCheckRules& rules);

// A list row as the rules see it; missing attributes as noted.
struct AutoCheckRow {
  std::wstring weight;          // [field=EstimateWeight]
  std::wstring customerRemark;  // [field=CustomerRemark]
  std::wstring remark;          // [field=Remark]
  std::wstring favourable;      // data-FavourableTotal
  std::optional<int> invoice;   // data-bInvoice
  std::optional<int> remarkFlag;
  std::wstring notifyRemark;
  std::wstring adr;
  int tradeFlagId = -1;
  std::wstring payTime;  // [field=PayTime]
};

// Whether the row meets every rule that is on. Call only for rules without refusal.
bool AutoCheckRowPasses(const AutoCheckRules& rules, const AutoCheckRow& row);

// The statement over the orders awaiting review (TradeID, TradeNO, LogisticID; at
// most 2000): fixed fragments, integer ids and bound values only.
struct AutoCheckQuery {
  std::string sql;
  db::SqlValues values;
};
AutoCheckQuery BuildAutoCheckQuery(const AutoCheckRules& rules);

}  // namespace trade_check
