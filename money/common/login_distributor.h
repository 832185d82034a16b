#pragma once
// The distributor a login acts for, as the distributor-login windows check it once
// when they open.
namespace money {

// The current user's DistributorID when its row has bDistribute set and a distributor,
// else 0 (also for a missing row). One bound read of g_sys_userlist; database failures
// raise to the caller.
int LoginDistributorId();

}  // namespace money
