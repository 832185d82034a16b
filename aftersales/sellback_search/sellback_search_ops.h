#pragma once
// The corrective changes of the return search. Each reads the return FOR UPDATE and
// makes its checks before anything reaches an outer warehouse, then changes the
// status and writes its log row in the same transaction, so a refusal leaves both
// the outer order and the return as they were.
#include <string>
#include <vector>

#include "aftersales/common/sellback_list.h"

namespace sellback_search {

// Back to review (4, NewTradeID 0) from 0, 6, 8 or 9; a Kejie or Qimen return in 9
// is withdrawn at its outer warehouse first (kinds 4 and 2).
sellback_list::OpResult RejectReview(int sellbackId, const std::wstring& sellbackNo);
// A JD return back to review once its outer order is cancelled.
sellback_list::OpResult CancelOuter(int sellbackId, const std::wstring& sellbackNo);
// A GSM return in 8 or 9 ends in 11 with its returned SN codes released.
sellback_list::OpResult StopSellback(int sellbackId, const std::wstring& sellbackNo);
// Every return not completed becomes cancelled (2) with its log row.
sellback_list::OpResult CloseSellbacks(const std::vector<int>& ids);

}  // namespace sellback_search
