#include "db/localconfig/local_config.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <memory>
#include <string_view>
#include <vector>

#include <soci/sqlite3/soci-sqlite3.h>

#include "db/soci/soci_adapter.h"
#include "platform/base/textconv.h"

namespace {

const char* const kCreateConfig =
    "create table config (key varchar(64) NOT NULL,value text,PRIMARY KEY(key));";

struct RegionTable {
  const char* name;
  const char* create;
};

const RegionTable kRegionTables[] = {
    {"country", "CREATE TABLE country (ID integer,CountryID integer,CountryIDNum,CountryName, primary key(ID));"},
    {"province",
     "CREATE TABLE province (SerialID integer,ProvinceID integer,ProvinceName,CountryID integer,"
     "ProvinceType,ProvinceTypeNum,ShortName,Spell,AreaID,PostCode,LEVEL, primary key(SerialID));"},
    {"city",
     "CREATE TABLE city (RecID integer,CityID integer,CityName,ProvinceID integer,CityType,"
     "CityTypeNum,ShortName,Spell,AreaID,PostCode,Level, primary key(RecID));"},
    {"district",
     "CREATE TABLE district (RecID integer,DistrictID integer,DistrictName,CityID integer,"
     "DistrictType,DistrictTypeNum,ShortName,Spell,AreaID,PostCode,Level, primary key(RecID));"},
};

// Schema version of the region tables.
constexpr int kRegionSchemaVersion = 1;

void CreateOwnerOnlyIfMissing(const std::string& path) {
  if (path.empty() || path == ":memory:") return;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  // Any other failure (folder missing, no right) is reported by SQLite's own open.
}

}  // namespace

soci::session& LocalConfigSession() {
  static soci::session session;
  return session;
}

namespace {

struct ConnectOption {
  std::string_view name;
  std::string value;
  std::size_t begin, end;  // the whole "name=value" token within the text
};

// The "name=value" options of a "sqlite3://" connection text; values may be quoted.
std::vector<ConnectOption> ParseConnectOptions(std::string_view s) {
  std::vector<ConnectOption> out;
  std::size_t i = 0;
  if (auto p = s.find("://"); p != std::string_view::npos) i = p + 3;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    std::size_t eq = s.find('=', i);
    if (eq == std::string_view::npos) break;
    ConnectOption opt{s.substr(i, eq - i), std::string(), i, 0};
    std::size_t v = eq + 1;
    if (v < s.size() && (s[v] == '"' || s[v] == '\'')) {
      std::size_t close = s.find(s[v], v + 1);
      if (close == std::string_view::npos) close = s.size();
      opt.value = s.substr(v + 1, close - v - 1);
      i = std::min(close + 1, s.size());
    } else {
      std::size_t end = s.find(' ', v);
      if (end == std::string_view::npos) end = s.size();
      opt.value = s.substr(v, end - v);
      i = end;
    }
    opt.end = i;
    out.push_back(std::move(opt));
  }
  return out;
}

// SQLite's backend runs the synchronous pragma while connecting and leaks the
// connection when that fails (a damaged file); the opening sets it afterwards.
std::string WithoutSynchronousOption(const std::string& connectString) {
  std::string out = connectString;
  auto options = ParseConnectOptions(connectString);
  for (auto it = options.rbegin(); it != options.rend(); ++it) {
    if (it->name == "synchronous") out.erase(it->begin, it->end - it->begin);
  }
  return out;
}

}  // namespace

std::string LocalConfigPathFromConnectString(const std::string& connectString) {
  for (const auto& opt : ParseConnectOptions(connectString)) {
    if (opt.name == "db" || opt.name == "dbname") return opt.value;
  }
  return std::string();
}

namespace {
std::atomic<std::uint64_t> g_opened{0};

// The read of one stored value, prepared once for the open file: pages ask for their
// remembered values on every open, and preparing the statement cost more than running it.
struct ValueRead {
  std::unique_ptr<soci::statement> st;
  std::uint64_t opened = 0;  // g_opened it was prepared under
  std::string key, value;
  soci::indicator ind = soci::i_null;
};
ValueRead& PreparedValueRead() {
  LocalConfigSession();  // made first, so it outlives the statement
  static ValueRead r;
  return r;
}
}  // namespace

bool ReadLocalConfigValue(const std::string& key, std::string* value) {
  ValueRead& r = PreparedValueRead();
  try {
    if (!r.st || r.opened != g_opened) {
      r.st.reset();
      r.st = std::make_unique<soci::statement>(
          (LocalConfigSession().prepare << "select value from config where key=?", soci::use(r.key),
           soci::into(r.value, r.ind)));
      r.opened = g_opened;
    }
    r.key = key;
    r.value.clear();
    r.ind = soci::i_null;
    const bool found = r.st->execute(true) && r.ind == soci::i_ok;
    std::string v = std::move(r.value);
    // Run to its end: a statement left on its row keeps a read of the file open, which
    // holds back the log's checkpoints and locks the tables against a drop.
    while (r.st->fetch()) {
    }
    if (!found) return false;
    *value = std::move(v);
    return true;
  } catch (...) {
    r.st.reset();  // prepared again next time
    throw;
  }
}

std::uint64_t LocalConfigVersion() {
  soci::session& s = LocalConfigSession();
  auto* backend = s.is_connected() && s.get_backend_name() == "sqlite3"
                      ? static_cast<soci::sqlite3_session_backend*>(s.get_backend())
                      : nullptr;
  const std::uint64_t changes =
      backend ? static_cast<std::uint64_t>(sqlite_api::sqlite3_total_changes64(backend->conn_)) : 0;
  return (g_opened << 40) + changes;
}

void OpenLocalConfigDb(const std::string& connectString) {
  PreparedValueRead().st.reset();
  ++g_opened;  // another file, other rows
  db::RegisterSqliteBackend();
  CreateOwnerOnlyIfMissing(LocalConfigPathFromConnectString(connectString));
  soci::session& s = LocalConfigSession();
  s.open(WithoutSynchronousOption(connectString));
  try {
    // Write-ahead logging with full syncs: a crash or power loss during a write
    // keeps the last committed state instead of damaging the file.
    s << "PRAGMA journal_mode = WAL";
    s << "PRAGMA synchronous = FULL";
    if (!LocalTableExists("config")) s << kCreateConfig;
    for (const auto& t : kRegionTables) {
      if (!LocalTableExists(t.name)) s << t.create;
    }

    std::wstring version;
    s << "select value from config where key='version'", soci::into(version);
    wchar_t* end = nullptr;
    long number = std::wcstol(version.c_str(), &end, 10);
    if (end != version.c_str() && number >= kRegionSchemaVersion) return;

    // Region tables of an unknown or older layout are rebuilt empty; their data
    // comes from the server again.
    soci::transaction tr(s);
    for (const auto& t : kRegionTables) {
      s << "DROP TABLE IF EXISTS " << t.name << ";";
      s << t.create;
    }
    int v = kRegionSchemaVersion;
    s << "insert or replace into config(key, value) values('version', ?)", soci::use(v);
    tr.commit();
  } catch (...) {
    s.close();
    throw;
  }
}

bool LocalTableExists(const std::string& tableName) {
  try {
    int found = 0;
    LocalConfigSession() << "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?",
        soci::use(tableName), soci::into(found);
    return found == 1;
  } catch (const std::exception&) {
    return false;
  }
}

void CloseLocalConfigDb() {
  PreparedValueRead().st.reset();  // a statement left open would keep the file from closing
  LocalConfigSession().close();
  ++g_opened;
}

std::wstring LocalWriteFailureText(const std::exception& e) {
  if (auto* lite = dynamic_cast<const soci::sqlite3_soci_error*>(&e)) {
    if ((lite->result() & 0xFF) == SQLITE_FULL) return L"磁盘空间已满";
  }
  return db::ErrorMessageW(e);
}
