#include "services/list_import/staging.h"

#include <exception>
#include <stdexcept>

#include "db/sql/statement_helpers.h"
#include "services/basic_tools/bound_insert.h"

namespace ListImport {

namespace {

void DropCopies(soci::session& session, const std::string& table) {
  // TEMPORARY: only ever this session's copy, never the shared table.
  ExecuteWithValues(session, "DROP TEMPORARY TABLE IF EXISTS " + table + "_qv");
  ExecuteWithValues(session, "DROP TEMPORARY TABLE IF EXISTS " + table);
}

}  // namespace

SessionImportTable::SessionImportTable(soci::session& session, std::string table)
    : session_(session), table_(std::move(table)) {
  if (!BasicTools::IsPlainIdentifier(table_)) throw std::invalid_argument("bad import table");
  DropCopies(session_, table_);
  // The server refuses a temporary table LIKE itself, so the copy gets a name of its
  // own first and then takes the shared one.
  ExecuteWithValues(session_, "CREATE TEMPORARY TABLE " + table_ + "_qv LIKE " + table_);
  try {
    ExecuteWithValues(session_, "ALTER TABLE " + table_ + "_qv RENAME TO " + table_);
  } catch (...) {
    try {
      DropCopies(session_, table_);
    } catch (const std::exception&) {
    }
    throw;
  }
}

SessionImportTable::~SessionImportTable() {
  try {
    ExecuteWithValues(session_, "DROP TEMPORARY TABLE IF EXISTS " + table_);
  } catch (const std::exception&) {
    // A lost connection took the copy with it.
  }
}

}  // namespace ListImport
