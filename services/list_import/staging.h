#pragma once
// A session's own copy of a shared import table. Two users importing the same kind
// at once would otherwise mix or empty each other's rows: while the copy lives, every
// statement of this session that names the table (inserts, the member's TRUNCATE,
// the server procedure) reaches the copy, and other sessions keep seeing the shared
// table. The copy is dropped when the object goes, on every way out of a run.
#include <string>

namespace soci {
class session;
}

namespace ListImport {

class SessionImportTable {
 public:
  // Drops a copy left by an earlier run of this session, then creates the new one.
  // The name must be a plain identifier (std::invalid_argument); database failures
  // raise and leave no copy behind.
  SessionImportTable(soci::session& session, std::string table);
  ~SessionImportTable();
  SessionImportTable(const SessionImportTable&) = delete;
  SessionImportTable& operator=(const SessionImportTable&) = delete;

  const std::string& table() const { return table_; }

 private:
  soci::session& session_;
  std::string table_;
};

}  // namespace ListImport
