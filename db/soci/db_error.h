#pragma once
// The error type every database call raises is soci::soci_error. Errors raised by
// this client carry an integer code (DbError); errors raised by SOCI itself get the
// code that matches their message, so a handler always reads a code with ErrorCode.
#include <soci/error.h>

#include <exception>
#include <string>

namespace db {

// Codes raised by the client's database layer. A server status passes through as
// its own code. Callers treat 21..40 as a lost connection, and the server's
// "database unavailable" as well.
enum DbErrorCode : int {
  kErrNone = 0,            // not a coded database error
  kErrNoBackendName = 3,   // "No backend name found in ..."
  kErrAlreadyConnected = 6,
  kErrNotConnected = 21,   // also "can't create db connection"
  kErrUsage = 41,          // bad binding, conversion or null without indicator
  // The server's status when its own link to the database died: what the session
  // held there (its transaction, variables, temporary tables) is gone, as with a
  // lost connection, and the request may have run before the link went.
  kErrServerDbUnavailable = 2003,
};

inline bool IsServerDbUnavailable(int code) { return code == kErrServerDbUnavailable; }
// The connection failed on its way (a frame cut, a packet damaged): 22..40.
inline bool IsTransportFailure(int code) { return code > kErrNotConnected && code <= 40; }
inline bool IsConnectionLost(int code) { return (code >= 21 && code <= 40) || IsServerDbUnavailable(code); }

class DbError : public soci::soci_error {
 public:
  DbError(const std::string& message, int code);
  int code() const noexcept { return code_; }

 private:
  int code_;
};

// The code of a database error: a DbError's own code, the code SOCI's session and
// binding layer stands for (by its message), or kErrNone for anything else.
int ErrorCode(const std::exception& e) noexcept;

// The message without the context SOCI appends while an error passes a statement.
std::string ErrorMessage(const std::exception& e);
// As a message box shows it: a transport failure as "网络错误，请重试", any other
// error as its message.
std::wstring ErrorMessageW(const std::exception& e);

[[noreturn]] void ThrowDbError(int code, const std::string& message);

}  // namespace db
