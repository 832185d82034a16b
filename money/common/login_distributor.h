#pragma once
// The distributor a login acts for, as the distributor-login windows check it once
// when they open.
#include <string>

namespace htmlayout {
class CCoolWindow;
}

namespace money {

// The current user's DistributorID when its row has bDistribute set and a distributor,
// else 0 (also for a missing row). One bound read of g_sys_userlist; database failures
// raise to the caller.
int LoginDistributorId();

// For the creation of a window that only a distributor login may use, before its page
// loads: the distributor's id, or 0 once `refusal` (or the database error) was told
// over the window's opener. The window is hidden before the box, and a caller that
// gets 0 refuses its creation, so a refused window never shows and leaves no tab.
int LoginDistributorOrRefuse(htmlayout::CCoolWindow* w, const std::wstring& refusal);

}  // namespace money
