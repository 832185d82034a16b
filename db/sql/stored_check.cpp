/*
 * Recognises a lost connection by its error code and, after reconnecting, asks the caller's read
 * whether the change arrived.
 */
#include "db/sql/stored_check.h"

#include "db/soci/db_error.h"
#include "db/sql/thread_session.h"
#include "platform/base/fileutil.h"

namespace db {

bool IsLostReply(const std::exception& e) {
  return IsConnectionLost(ErrorCode(e));
}

StoredCheck CheckStoredAfterLoss(const std::function<bool()>& isStored) {
  if (!ReconnectDb()) return StoredCheck::kUnknown;
  try {
    return isStored() ? StoredCheck::kStored : StoredCheck::kNotStored;
  } catch (const std::exception& e) {
    // A failed read must not pass for kNotStored, which would invite a second send.
    AppendLogLine("read back after a lost reply\tcode " + std::to_string(ErrorCode(e)), "db_error.log");
    return StoredCheck::kUnknown;
  }
}

}  // namespace db
