#include "money/common/login_distributor.h"

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "services/basic_tools/current_user.h"

namespace money {

int LoginDistributorId() {
  long long distribute = 0, distributor = 0;
  ForEachServerRow(
      "select bDistribute,DistributorID from  g_sys_userlist where uid =:uid",
      [&](const soci::row& r) {
        distribute = db::CellInt(r, 0);
        distributor = db::CellInt(r, 1);
        return false;
      },
      {BasicTools::GetCurrentUserId()});
  return distribute != 0 && distributor > 0 ? static_cast<int>(distributor) : 0;
}

}  // namespace money
