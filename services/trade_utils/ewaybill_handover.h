#pragma once
// Which orders go to the platform e-waybill hand-over after a review or an edit: those
// whose logistics company has one of the platform e-waybill codes. The codes come from
// the cached company map, which holds unblocked companies only, so a blocked company
// is never handed over and a batch of any size costs at most the map's one query.

namespace TradeUtils {

// Exact, case-sensitive match of the company's code; false for an unknown or blocked
// company and when the codes cannot be read.
bool IsPlatformEWaybillCompany(int logisticId);

}  // namespace TradeUtils
