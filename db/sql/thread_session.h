#pragma once
// Server sessions per thread. The login connects the UI thread's session
// (MainServerSession); every other thread opens its own session from the same
// connection text the first time it needs the server. A worker's session is
// closed when its thread ends, and reopened when the login changed since.
#include <exception>
#include <string>

namespace soci {
class session;
}

// Registers the "dti" and "sqlite3" backends by name. Idempotent.
void RegisterDbBackends();

// The UI thread's server session (static lifetime; opened, closed and
// reconnected, never deleted).
soci::session& MainServerSession();

// Binds the calling thread to MainServerSession, keeps the text for other
// threads and opens the main session with it ("dti://..."). Failures raise
// soci_error; the thread stays bound to the main session.
void ConnectServerDb(const std::string& connectString);

// The connection text of the last login; empty before the first.
std::string ServerConnectString();

// The calling thread's server session, opened on first use. Raises db::DbError
// 21 "can't create db connection" when it cannot be opened.
soci::session* CreateDbConnection();

// Makes sure the calling thread has a session; false when it cannot be opened.
bool OpenThreadDbConnection();

// Closes the calling thread's session (the main session is closed, not
// deleted). 0 when the thread had none, non-zero otherwise.
int CloseDbConnection();

// Reconnects the calling thread's session in place (login again with the reconnect
// flag): MainServerSession on the UI thread, a worker's or a bound session elsewhere;
// a thread without one opens it. On failure shows "连接数据库失败" and returns false.
bool ReconnectDb();

// Reconnects `session` in place as ReconnectDb does, without a message: false when it
// cannot be reopened, and the caller reports its own failure.
bool ReconnectSessionQuietly(soci::session& session);

// Whether an operation that failed with `e` may run once more after
// ReconnectDb: only connection-lost codes (21..40, and the server's database
// unavailable), and for a change (`write`) only when the failed request never
// began to leave the client (never when it reached the server's dead database link).
bool MayRepeatAfterReconnect(const std::exception& e, bool write);

// Binds a session (not owned) to the calling thread; null unbinds. For tests
// and for code that runs a thread on a session of its own.
void SetThreadDbSession(soci::session* session);
