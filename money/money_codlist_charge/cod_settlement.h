#pragma once
// Cash-on-delivery settlement without its window: the listed bills settled and one
// receivable from their logistics company booked, all in one transaction over bills
// locked and read again, so a bill settled or cancelled meanwhile stops the lot.
#include <string>
#include <vector>

#include "db/decimal.h"

namespace CodCharge {

struct SettleRequest {
  std::vector<int> chargeIds;  // the listed bills, in list order
  int logisticId = 0;          // the first row's company
  std::wstring logisticName;   // for the log line of the receivable
  decimal amount;              // received; booked negated
  std::wstring summary;
  int operatorId = 0;
};

struct SettleResult {
  bool done = false;
  int dueId = 0;
  std::wstring message;
  // Bills no longer open (or gone) when read under the lock: nothing was settled.
  std::vector<int> notOpen;
};

inline constexpr wchar_t kNotOpen[] = L"该单状态不是待结算单,无法进行结算!";
inline constexpr wchar_t kSettled[] = L"货到付款结算,建应收单成功!";

SettleResult Settle(const SettleRequest& request);

}  // namespace CodCharge
