#pragma once
// The workstation's local configuration file ("config.qvx"): the key/value table
// `config` and the region tables the address pickers read offline. One SQLite
// session for the whole process, used from the UI thread. Result column names are
// not folded on it.
#include <cstdint>
#include <exception>
#include <string>

namespace soci {
class session;
}

soci::session& LocalConfigSession();

// Opens LocalConfigSession with a "sqlite3://..." connection text and prepares the
// schema. A missing file is created readable by its owner only. Failures raise
// soci::soci_error and leave the session closed and the file as it was.
void OpenLocalConfigDb(const std::string& connectString);

// True when the file has a table of exactly that name; false on any error.
bool LocalTableExists(const std::string& tableName);

void CloseLocalConfigDb();

// The text stored under `key` in `config`; false when there is none or it is NULL. The
// statement is prepared once per open file. Failures raise soci::soci_error.
bool ReadLocalConfigValue(const std::string& key, std::string* value);

// Changes whenever the file's rows may have: at every open and close and after any row
// written through the session. Readers that keep rows of it (the region lists) compare
// it; no statement is run.
std::uint64_t LocalConfigVersion();

// Why a write to the file failed, for the user: a full disk by name, anything
// else by the database's message (which never carries bound values).
std::wstring LocalWriteFailureText(const std::exception& e);

// The database file a "sqlite3://" connection text names ("db=" or "dbname=",
// optionally quoted); empty when there is none.
std::string LocalConfigPathFromConnectString(const std::string& connectString);
