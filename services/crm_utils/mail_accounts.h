#pragma once
// The sending side of a stored mail account: its SMTP password stays on the server and in
// this process only, never on a page or in a log.
#include <string>

namespace CrmUtils {

// The stored SMTP password of account `accountId`; false when the account is gone or the
// read failed.
bool ReadMailAccountPassword(int accountId, std::wstring& password);

}  // namespace CrmUtils
