#include "services/crm_utils/mail_accounts.h"

#include <soci/soci.h>

#include <exception>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"

namespace CrmUtils {

bool ReadMailAccountPassword(int accountId, std::wstring& password) {
  bool found = false;
  try {
    ForEachServerRow("SELECT LoginPwd FROM g_cfg_mailaccount WHERE AccountID=:p1",
                     [&](const soci::row& r) {
                       password = qv::Utf8ToWide(db::CellText(r, 0));
                       found = true;
                       return false;
                     },
                     {accountId});
  } catch (const std::exception&) {
    return false;
  }
  return found;
}

}  // namespace CrmUtils
