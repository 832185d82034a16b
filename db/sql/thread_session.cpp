#include "db/sql/thread_session.h"

#include <atomic>
#include <mutex>

#include "db/dti/dti_backend.h"
#include "db/soci/soci_adapter.h"
#include "platform/win/dialogs.h"

namespace {

const char kDtiPrefix[] = "dti://";

std::mutex gConnectMutex;
std::string gConnectString;
uint64_t gLoginGeneration = 0;

struct DbSessionSlot {
  soci::session* session = nullptr;
  bool owned = false;
  uint64_t generation = 0;  // the login the session was opened for

  void Drop() {
    if (session && owned) {
      try {
        session->close();
      } catch (...) {
      }
      delete session;
    }
    session = nullptr;
    owned = false;
  }
  ~DbSessionSlot() { Drop(); }
};

thread_local DbSessionSlot tSlot;

// Opens `s` with a full connection text. dti sessions whose login is refused
// with status 17 stay connected, as the login expects.
void OpenWith(soci::session& s, const std::string& text) {
  if (text.rfind(kDtiPrefix, 0) == 0) {
    if (s.get_backend()) db::ThrowDbError(db::kErrAlreadyConnected, "Cannot open already connected session.");
    soci::dti::OpenSession(s, text.substr(sizeof kDtiPrefix - 1));
  } else {
    s.open(text);
  }
}

}  // namespace

namespace {

bool IsBackendRegistered(const std::string& name) {
  for (const std::string& n : soci::dynamic_backends::list_all())
    if (n == name) return true;
  return false;
}

// SOCI refuses to replace a backend that sessions still use; a name that is
// already there serves as it is.
template <typename F>
void Register(const char* name, F&& f) {
  try {
    f();
  } catch (const soci::soci_error&) {
    if (!IsBackendRegistered(name)) throw;
  }
}

}  // namespace

void RegisterDbBackends() {
  Register("dti", [] { soci::RegisterDtiBackend(); });
  Register("sqlite3", [] { db::RegisterSqliteBackend(); });
}

soci::session& MainServerSession() {
  static soci::session main;
  return main;
}

std::string ServerConnectString() {
  std::lock_guard<std::mutex> lock(gConnectMutex);
  return gConnectString;
}

void ConnectServerDb(const std::string& connectString) {
  soci::session& main = MainServerSession();
  if (tSlot.session != &main) tSlot.Drop();
  tSlot.session = &main;
  tSlot.owned = false;
  {
    std::lock_guard<std::mutex> lock(gConnectMutex);
    gConnectString = connectString;
    tSlot.generation = ++gLoginGeneration;
  }
  RegisterDbBackends();
  main.uppercase_column_names(true);
  OpenWith(main, connectString);
}

bool OpenThreadDbConnection() {
  std::string text;
  uint64_t generation;
  {
    std::lock_guard<std::mutex> lock(gConnectMutex);
    text = gConnectString;
    generation = gLoginGeneration;
  }
  // A worker's session from before the last login talks as the old user.
  if (tSlot.session && tSlot.owned && tSlot.generation != generation) tSlot.Drop();
  if (tSlot.session) return true;

  auto* s = new soci::session();
  tSlot.session = s;
  tSlot.owned = true;
  tSlot.generation = generation;
  try {
    RegisterDbBackends();
    s->uppercase_column_names(true);
    OpenWith(*s, text);
  } catch (const soci::soci_error&) {
    tSlot.Drop();
    return false;
  }
  return true;
}

soci::session* CreateDbConnection() {
  if (!OpenThreadDbConnection()) db::ThrowDbError(db::kErrNotConnected, "can't create db connection");
  return tSlot.session;
}

int CloseDbConnection() {
  if (!tSlot.session) return 0;
  try {
    tSlot.session->close();
  } catch (...) {
  }
  if (tSlot.owned) delete tSlot.session;
  tSlot.session = nullptr;
  tSlot.owned = false;
  return 1;
}

bool ReconnectDb() {
  soci::session& main = MainServerSession();
  try {
    main.reconnect();
    soci::dti::RaisePendingRefusal(main);
    main.uppercase_column_names(true);
  } catch (const std::exception&) {
    win::MessageBoxW(nullptr, L"连接数据库失败", L"错误", win::MB_ICONERROR);
    return false;
  }
  return true;
}

bool MayRepeatAfterReconnect(const std::exception& e, bool write) {
  if (!db::IsConnectionLost(db::ErrorCode(e))) return false;
  return !write || !soci::dti::RequestMayHaveRun(e);
}

void SetThreadDbSession(soci::session* session) {
  if (tSlot.session != session) tSlot.Drop();
  tSlot.session = session;
  tSlot.owned = false;
  tSlot.generation = 0;
}
