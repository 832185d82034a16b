#include "services/basic_tools/sys_config.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/table_writes.h"
#include "db/sql/thread_session.h"
#include "services/basic_tools/current_user.h"
#include "widgets/layouts/cache_items.h"

namespace BasicTools {

namespace {

// atoi's reading without its undefined overflow: out-of-range values clamp.
int LeadingInt(const std::string& text) {
  errno = 0;
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// The server compares keys without case and trailing spaces; so does the copy.
std::string KeyForm(const std::string& key) {
  std::string k = db::LowerAscii(key);
  while (!k.empty() && k.back() == ' ') k.pop_back();
  return k;
}

// The whole table as of the sequence of the last write this client had noted.
struct Remembered {
  std::mutex mutex;
  bool loaded = false;
  std::uint64_t readAt = 0;
  std::map<std::string, std::string> values;  // KeyForm -> value (a null as empty)
};

Remembered& Copy() {
  static Remembered r;
  return r;
}

// The value of the key from the copy, read first when there is none or a write of
// ours may have changed the table; nullopt when no row has the key, and when no
// login is on (the caller asks the server). Raises when the table cannot be read.
std::optional<std::optional<std::string>> FromCopy(const std::string& key) {
  if (!htmlayout::LoginReadsRemembered()) return std::nullopt;
  Remembered& r = Copy();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (!r.loaded || db::WrittenSince(r.readAt, "g_cfg_sys")) {
    r.loaded = false;
    const std::uint64_t at = db::LastTableWrite();
    std::map<std::string, std::string> values;
    std::string k, v;
    soci::indicator ki = soci::i_null, vi = soci::i_null;
    soci::statement st = (CreateDbConnection()->prepare << "SELECT CfgKey, CfgValue FROM g_cfg_sys",
                          soci::into(k, ki), soci::into(v, vi));
    for (bool got = st.execute(true); got; got = st.fetch())
      if (ki == soci::i_ok) values[KeyForm(k)] = vi == soci::i_ok ? v : std::string();
    r.values.swap(values);
    r.readAt = at;
    r.loaded = true;
  }
  const auto it = r.values.find(KeyForm(key));
  if (it == r.values.end()) return std::optional<std::string>();
  return std::optional<std::string>(it->second);
}

void ForgetAtLogout() {
  htmlayout::RememberLoginReads(false);
  ForgetSysConfig();
}

const LoginStateReset kForgetAtLogout(&ForgetAtLogout);

}  // namespace

void ForgetSysConfig() {
  Remembered& r = Copy();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.loaded = false;
  r.values.clear();
}

std::string GetSysConfig(const std::string& key) {
  if (const auto copy = FromCopy(key)) return copy->value_or(std::string());
  std::string value;
  soci::indicator ind = soci::i_null;
  std::string k = key;
  RunSql(*CreateDbConnection(), "SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=:CfgKey"),
      soci::into(value, ind), soci::use(k, "CfgKey");
  return ind == soci::i_ok ? value : std::string();
}

int GetSysConfigInt(const std::string& key) {
  return LeadingInt(GetSysConfig(key));
}

std::map<std::string, std::string> GetSysConfigs(const std::vector<std::string>& keys) {
  std::map<std::string, std::string> result;
  if (keys.empty()) return result;
  if (htmlayout::LoginReadsRemembered()) {
    bool answered = true;
    for (const std::string& key : keys) {
      const auto copy = FromCopy(key);
      if (!copy) {
        answered = false;  // the login ended meanwhile: the server answers below
        break;
      }
      if (*copy) result[key] = **copy;
    }
    if (answered) return result;
    result.clear();
  }
  // One placeholder per key: the keys reach the server as values, never as SQL.
  std::string sql = "SELECT CfgKey, CfgValue FROM g_cfg_sys WHERE CfgKey IN (";
  std::vector<std::string> names(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    names[i] = "k" + std::to_string(i);
    sql += (i ? ",:" : ":") + names[i];
  }
  sql += ")";
  std::vector<std::string> values = keys;  // bound by reference: must outlive the statement
  std::string key, value;
  soci::indicator keyInd, valueInd;
  soci::statement st(*CreateDbConnection());
  for (size_t i = 0; i < keys.size(); ++i) st.exchange(soci::use(values[i], names[i]));
  st.exchange(soci::into(key, keyInd));
  st.exchange(soci::into(value, valueInd));
  st.alloc();
  st.prepare(sql);
  st.define_and_bind();
  for (bool got = st.execute(true); got; got = st.fetch())
    if (keyInd == soci::i_ok) result[key] = valueInd == soci::i_ok ? value : std::string();
  return result;
}

void SetSysConfig(const std::string& key, const std::string& value) {
  std::string k = key, v = value;
  RunSql(*CreateDbConnection(), "replace into g_cfg_sys(CfgKey,CfgValue) values(:CfgKey,:CfgValue)"),
      soci::use(k, "CfgKey"), soci::use(v, "CfgValue");
}

void SetSysConfigInt(const std::string& key, int value) {
  SetSysConfig(key, std::to_string(value));
}

}  // namespace BasicTools
