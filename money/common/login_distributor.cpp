/*
 * Reads the current user's row for a distributor number and turns a login without one away while
 * its window is still being created. Both a plain refusal and a database failure end in one
 * message box and a return of 0.
 */
#include "money/common/login_distributor.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/framework/cool_window.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "services/basic_tools/current_user.h"

namespace money {

// Both values start at 0, so a user without a row ends as no distributor. A set flag with id 7
// gives 7; a clear flag with id 7, or a set flag with id -1, gives 0.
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

int LoginDistributorOrRefuse(htmlayout::CCoolWindow* w, const std::wstring& refusal) {
  std::wstring text = refusal;
  try {
    if (const int id = LoginDistributorId()) return id;
  } catch (const std::exception& e) {
    text = db::ErrorMessageW(e);
  }
  const win::HWND self = w ? w->hwnd() : nullptr;
  win::HWND owner = nullptr;
  if (self) {
    win::ShowWindow(self, win::SW_HIDE);
    // A tab's window is a child of the main window's panel; a dialog has an owner.
    owner = win::GetParent(self) ? win::GetAncestor(self, win::GA_ROOT) : win::GetWindow(self, win::GW_OWNER);
    if (owner == self) owner = nullptr;
  }
  ShowMessage(false, text, owner);
  return 0;
}

}  // namespace money
