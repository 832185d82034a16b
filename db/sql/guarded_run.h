#pragma once
// The one way a window reads or changes data on the server when the connection may
// be lost on the way: the session is reconnected as the lists do (ReconnectDb), a
// read runs once more, and a change runs once more only when its request never
// left the client. A change whose request may have reached the server is never
// repeated: its outcome is unknown, and the caller says so and reads the data again.
#include <functional>
#include <string>

namespace db {

enum class GuardedOutcome {
  kDone,
  kFailed,       // refused by the server, or not run (the session could not be reopened)
  kUnknown,      // a change that may have been saved; the session is open again
  kUnknownDown,  // the same, and the session could not be reopened
};

struct GuardedResult {
  GuardedOutcome outcome = GuardedOutcome::kDone;
  // The failure's message without the statement and its bound values (ErrorMessage).
  std::string message;
  // ReconnectDb failed and has shown its own message.
  bool reconnectFailed = false;
  // The reply was lost and the outcome read back on the reopened session: kDone means
  // stored, kFailed not stored (the change may be made once more).
  bool readBack = false;
};

// `read` must start afresh on each call: it may run twice.
GuardedResult GuardedRead(const std::string& what, const std::function<void()>& read);
GuardedResult GuardedChange(const std::string& what, const std::function<void()>& change);
// A change whose outcome can be read back: after a reply lost on the way (the commit's
// included) the session is reopened and `isStored` says whether the change is in the
// database, so the caller gets kDone or kFailed with `readBack` set; kUnknown only
// when that read fails, kUnknownDown when the session cannot be reopened.
GuardedResult GuardedChange(const std::string& what, const std::function<void()>& change,
                            const std::function<bool()>& isStored);

}  // namespace db
