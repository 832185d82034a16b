#include "services/basic_tools/sys_config.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"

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

}  // namespace

std::string GetSysConfig(const std::string& key) {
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
