#pragma once
// Operations on several repair orders at once, reporting each refused order as a row
// (repair number, reason) of an error list: registering the current user as handler
// (also forced), cancelling one's own registration, and printing the return waybills.
#include <vector>

#include "app/common/error_list.h"
#include "platform/win/win.h"

namespace RepairUtils {

// Orders in status 2, not frozen and (unless forced) held by nobody get the current
// user as handler, with one log line each, in one transaction over the locked rows;
// an order changed after it was read is refused with "保修单状态已发生变更". The
// caller owns, titles and shows the list. Forcing checks no right: its caller asks
// for the server's password first.
void RegisterRepairHandler(const std::vector<int>& repairIds, bool force, CErrorList& errors);
// Orders held by the current user are released the same way.
void CancelRepairHandlerRegistration(const std::vector<int>& repairIds, CErrorList& errors);

// The return waybills of the orders of the first logistics company met; SF-RM orders
// without a waybill number ask the courier for one first. Refusals are shown in a
// list of its own; true when the print window printed.
bool PrintRepairWaybills(const std::vector<int>& repairIds, win::HWND owner);

}  // namespace RepairUtils
