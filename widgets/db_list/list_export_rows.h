#pragma once
// A bound list's whole result read again for an export away from the UI thread: what
// the read needs is taken from the list on the UI thread; the pages are then read on
// the calling thread's own session, each cell straight from the reply (db::RowCursor)
// as the list's own fill reads them.
#include <functional>
#include <string>
#include <vector>

#include "db/sql/sql_value.h"
#include "platform/htmlayout/dom.h"

namespace db {
class RowCursor;
}

namespace htmlayout {

struct ListExportSource {
  std::string statement;  // catalog key or SQL text, as last bound
  db::SqlValues values;
  std::string transformList;
  std::vector<std::string> leftOut;  // the list's withheld columns
  bool serverPaging = false;
  bool config = false;  // read from the workstation's file
  int pageSize = 500;   // the export page size
};

// False when the list was never bound. UI thread only.
bool TakeListExportSource(const dom::element& list, ListExportSource& out);

// The text of page `page` (from 0) of `size` rows of the statement `sql`.
std::string ExportPageSql(std::string sql, const std::vector<std::string>& leftOut, bool serverPaging, int page,
                          int size);

// Every row, page by page, until `onRow` answers false. A page that fails before any
// of its rows came is read once more on a reconnected session; a failure raises
// soci::soci_error with the server's message, and rows already handed on stay handed.
using ExportRowVisitor = std::function<bool(const db::RowCursor&)>;
void ForEachExportRow(const ListExportSource& source, const ExportRowVisitor& onRow);

}  // namespace htmlayout
