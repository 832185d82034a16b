/*
 * Runs database reads and changes given as callbacks and turns their std::exception failures into
 * a GuardedResult, reconnecting and repeating once where that is allowed. A read can simply be
 * repeated; a change is repeated only if its first attempt is held not to have run, since it could
 * otherwise be applied twice. Where that is uncertain, an optional isStored callback settles the
 * outcome.
 */
#include "db/sql/guarded_run.h"

#include <exception>

#include "db/dti/dti_backend.h"
#include "db/soci/db_error.h"
#include "db/sql/thread_session.h"
#include "platform/base/fileutil.h"

namespace db {

namespace {

// The log names the statement, never its values.
void LogFailure(const std::string& what, const std::exception& e, const char* outcome) {
  AppendLogLine(what + "\tcode " + std::to_string(ErrorCode(e)) + "\t" + outcome, "db_error.log");
}

GuardedResult Failed(const std::string& what, const std::exception& e, GuardedOutcome outcome,
                     bool reconnectFailed = false) {
  // Indexed by the outcome's number, so the order must follow GuardedOutcome.
  static const char* const kNames[] = {"done", "failed", "unknown", "unknown, not reconnected"};
  LogFailure(what, e, kNames[static_cast<int>(outcome)]);
  GuardedResult r;
  r.outcome = outcome;
  r.message = ErrorMessage(e);
  r.reconnectFailed = reconnectFailed;
  return r;
}

// Reports the original error `e`, not a failure of the check itself, which is only logged and
// leaves the outcome unknown.
GuardedResult ReadBack(const std::string& what, const std::exception& e, const std::function<bool()>& isStored,
                       bool reconnected) {
  if (!reconnected && !ReconnectDb()) return Failed(what, e, GuardedOutcome::kUnknownDown, true);
  bool stored = false;
  try {
    stored = isStored();
  } catch (const std::exception& readFailure) {
    LogFailure(what + " read back", readFailure, "failed");
    return Failed(what, e, GuardedOutcome::kUnknown);
  }
  GuardedResult r = Failed(what, e, stored ? GuardedOutcome::kDone : GuardedOutcome::kFailed);
  r.readBack = true;
  if (stored) r.message.clear();
  return r;
}

}  // namespace

// `read` may run twice, so it must start afresh and discard what a broken first run gathered.
GuardedResult GuardedRead(const std::string& what, const std::function<void()>& read) {
  try {
    read();
    return {};
  } catch (const std::exception& e) {
    if (!MayRepeatAfterReconnect(e, false)) return Failed(what, e, GuardedOutcome::kFailed);
    if (!ReconnectDb()) return Failed(what, e, GuardedOutcome::kFailed, true);
  }
  try {
    read();
    return {};
  } catch (const std::exception& e) {
    return Failed(what, e, GuardedOutcome::kFailed);
  }
}

GuardedResult GuardedChange(const std::string& what, const std::function<void()>& change) {
  return GuardedChange(what, change, nullptr);
}

GuardedResult GuardedChange(const std::string& what, const std::function<void()>& change,
                            const std::function<bool()>& isStored) {
  try {
    change();
    return {};
  } catch (const std::exception& e) {
    if (!IsConnectionLost(ErrorCode(e))) return Failed(what, e, GuardedOutcome::kFailed);
    const bool mayHaveRun = !MayRepeatAfterReconnect(e, true);
    if (!ReconnectDb())
      return Failed(what, e, mayHaveRun ? GuardedOutcome::kUnknownDown : GuardedOutcome::kFailed, true);
    // Past this line the first attempt counts as not run, so the change may be repeated.
    if (mayHaveRun) return isStored ? ReadBack(what, e, isStored, true) : Failed(what, e, GuardedOutcome::kUnknown);
  }
  try {
    change();
    return {};
  } catch (const std::exception& e) {
    const int code = ErrorCode(e);
    const bool mayHaveRun =
        IsConnectionLost(code) && (soci::dti::RequestMayHaveRun(e) || IsServerDbUnavailable(code));
    // Nothing has reconnected since this second failure, hence the false: ReadBack must do so
    // before it can ask.
    if (mayHaveRun && isStored) return ReadBack(what, e, isStored, false);
    return Failed(what, e, mayHaveRun ? GuardedOutcome::kUnknown : GuardedOutcome::kFailed);
  }
}

}  // namespace db
