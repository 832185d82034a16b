#pragma once
// Server settings (g_cfg_sys). Keys come from code, never from input. Values are
// never logged: some of them are passwords. While a login is on (see
// htmlayout::RememberLoginReads) the table is read once and answered from memory until
// this client writes it or ForgetSysConfig is called; otherwise every call asks.
#include <map>
#include <string>
#include <vector>

namespace BasicTools {

// CfgValue of the key; empty when there is no row. A database failure raises.
std::string GetSysConfig(const std::string& key);
// The value read as atoi does; 0 when there is no row or no number. A database
// failure raises.
int GetSysConfigInt(const std::string& key);
// key -> value of the keys that have a row, in one request; an empty list asks
// nothing. A database failure raises.
std::map<std::string, std::string> GetSysConfigs(const std::vector<std::string>& keys);
// Stores the value, creating the row. A database failure raises.
void SetSysConfig(const std::string& key, const std::string& value);
void SetSysConfigInt(const std::string& key, int value);

// Drops the remembered settings, so the next read asks the server. The windows that
// save settings call it after a save (a procedure's writes are not seen otherwise);
// the logout calls it too.
void ForgetSysConfig();

}  // namespace BasicTools
