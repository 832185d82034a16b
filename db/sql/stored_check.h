#pragma once
// A change sent in one transaction whose reply was lost: the commit may or may not
// have reached the server, so it is never sent again blindly. The session is
// reconnected and what the change leaves behind (the row's version or last change
// time) is read back, so the user is told the truth: saved, or not saved.
#include <exception>
#include <functional>

namespace db {

// Whether `e` is a lost connection (the request may have run on the server).
bool IsLostReply(const std::exception& e);

enum class StoredCheck {
  kStored,
  kNotStored,  // the session is open again: the change may be made once more
  kUnknown,    // reconnecting or the read failed (ReconnectDb showed its own message)
};

// Reconnects and asks `isStored`, a read that tells whether the change is stored.
StoredCheck CheckStoredAfterLoss(const std::function<bool()>& isStored);

}  // namespace db
