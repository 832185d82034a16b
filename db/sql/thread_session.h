#pragma once
// The calling thread's server session. The connection code binds each thread's
// session here; tests bind a session of their own.
namespace soci {
class session;
}

// The calling thread's server session. Raises db::DbError 21 "can't create db
// connection" when the thread has none.
soci::session* CreateDbConnection();

// Binds a session (not owned) to the calling thread; null unbinds.
void SetThreadDbSession(soci::session* session);
