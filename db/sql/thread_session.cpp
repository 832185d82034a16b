#include "db/sql/thread_session.h"
#include "db/sql/worker_sessions.h"

#include <pthread.h>

#include <atomic>
#include <mutex>

#include "db/dti/dti_backend.h"
#include "db/soci/soci_adapter.h"
#include "platform/win/dialogs.h"

namespace {

const char kDtiPrefix[] = "dti://";

std::mutex gConnectMutex;
std::string gConnectString;
std::string gWorkerOnlyString;  // a test's, used while no login set gConnectString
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

// The slot is reached through a trivial thread_local pointer and freed by a
// pthread key: a thread_local with a destructor would make the C runtime pin this
// library in memory, and the launcher could never really reload it.
thread_local DbSessionSlot* tSlotPtr = nullptr;
pthread_key_t gSlotKey;
struct SlotKeyOwner {
  SlotKeyOwner() {
    pthread_key_create(&gSlotKey, [](void* p) {
      tSlotPtr = nullptr;
      delete static_cast<DbSessionSlot*>(p);
    });
  }
  // After unloading nothing may call into this library at a thread's end; slots
  // of threads still running then are left behind.
  ~SlotKeyOwner() { pthread_key_delete(gSlotKey); }
} gSlotKeyOwner;

DbSessionSlot& Slot() {
  if (!tSlotPtr) {
    tSlotPtr = new DbSessionSlot;
    pthread_setspecific(gSlotKey, tSlotPtr);
  }
  return *tSlotPtr;
}

// Opens `s` with a full connection text. dti sessions whose login is refused
// with a status that keeps the connection (17, 8) stay connected, as the login
// expects.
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
// already there serves as it is. True when this call registered it.
template <typename F>
bool Register(const char* name, F&& f) {
  try {
    f();
    return true;
  } catch (const soci::soci_error&) {
    if (!IsBackendRegistered(name)) throw;
    return false;
  }
}

// SOCI keeps its backend registry for the whole process, beyond this library's
// life; the dti factory lives in this library, so SOCI must not keep it once we
// are unloaded. A name another module registered and still uses stays as it is.
std::atomic<bool> gRegisteredDti{false};
struct BackendRelease {
  ~BackendRelease() {
    if (!gRegisteredDti) return;
    try {
      soci::dynamic_backends::unload("dti");
    } catch (...) {
    }
  }
} gBackendRelease;

}  // namespace

void RegisterDbBackends() {
  if (Register("dti", [] { soci::RegisterDtiBackend(); })) gRegisteredDti = true;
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
  if (Slot().session != &main) Slot().Drop();
  Slot().session = &main;
  Slot().owned = false;
  {
    std::lock_guard<std::mutex> lock(gConnectMutex);
    gConnectString = connectString;
    Slot().generation = ++gLoginGeneration;
  }
  RegisterDbBackends();
  main.uppercase_column_names(true);
  OpenWith(main, connectString);
}

void RestoreServerConnectStringForTest(const std::string& connectString) {
  std::lock_guard<std::mutex> lock(gConnectMutex);
  gConnectString = connectString;
  ++gLoginGeneration;
}

void SetWorkerConnectStringForTest(const std::string& connectString) {
  std::lock_guard<std::mutex> lock(gConnectMutex);
  gWorkerOnlyString = connectString;
  ++gLoginGeneration;
}

bool OpenThreadDbConnection() {
  std::string text;
  uint64_t generation;
  {
    std::lock_guard<std::mutex> lock(gConnectMutex);
    text = gConnectString.empty() ? gWorkerOnlyString : gConnectString;
    generation = gLoginGeneration;
  }
  // A worker's session from before the last login talks as the old user.
  if (Slot().session && Slot().owned && Slot().generation != generation) Slot().Drop();
  if (Slot().session) return true;

  auto* s = new soci::session();
  Slot().session = s;
  Slot().owned = true;
  Slot().generation = generation;
  try {
    RegisterDbBackends();
    s->uppercase_column_names(true);
    OpenWith(*s, text);
  } catch (const soci::soci_error&) {
    Slot().Drop();
    return false;
  }
  return true;
}

soci::session* CreateDbConnection() {
  if (!OpenThreadDbConnection()) db::ThrowDbError(db::kErrNotConnected, "can't create db connection");
  return Slot().session;
}

int CloseDbConnection() {
  // Frees the thread's slot too: the UI thread's slot would otherwise outlive an
  // unload of the library.
  DbSessionSlot* slot = tSlotPtr;
  if (!slot) return 0;
  tSlotPtr = nullptr;
  pthread_setspecific(gSlotKey, nullptr);
  int closed = slot->session ? 1 : 0;
  if (slot->session) {
    try {
      slot->session->close();
    } catch (...) {
    }
    if (slot->owned) delete slot->session;
    slot->session = nullptr;
    slot->owned = false;
  }
  delete slot;
  return closed;
}

bool ReconnectSessionQuietly(soci::session& session) {
  try {
    session.reconnect();
    soci::dti::RaisePendingRefusal(session);
    session.uppercase_column_names(true);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool ReconnectDb() {
  // The thread's own session: a worker reopening the UI thread's would use it from two
  // threads at once and leave its own broken.
  soci::session* own = Slot().session;
  if (own ? ReconnectSessionQuietly(*own) : OpenThreadDbConnection()) return true;
  win::MessageBoxW(nullptr, L"连接数据库失败", L"错误", win::MB_ICONERROR);
  return false;
}

bool MayRepeatAfterReconnect(const std::exception& e, bool write) {
  const int code = db::ErrorCode(e);
  if (!db::IsConnectionLost(code)) return false;
  // The server's database link died with the request on it: it may have run.
  return !write || (!soci::dti::RequestMayHaveRun(e) && !db::IsServerDbUnavailable(code));
}

void SetThreadDbSession(soci::session* session) {
  if (Slot().session != session) Slot().Drop();
  Slot().session = session;
  Slot().owned = false;
  Slot().generation = 0;
}
