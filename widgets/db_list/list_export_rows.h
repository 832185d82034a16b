#pragma once
// A bound list's whole result read again for an export away from the UI thread: what
// the read needs is taken from the list on the UI thread; the pages are then read
// each cell straight from the reply (db::RowCursor), as the list's own fill reads them.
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
  // The statement's row count as the list's pager last counted it; 0 or less: not known.
  long long rowCount = 0;
};

// False when the list was never bound. UI thread only.
bool TakeListExportSource(const dom::element& list, ListExportSource& out);

// The text of page `page` (from 0) of `size` rows of the statement `sql`.
std::string ExportPageSql(std::string sql, const std::vector<std::string>& leftOut, bool serverPaging, int page,
                          int size);

// Every row in order, page by page, until `onRow` answers false. A plain SELECT whose
// first table has an integer key that no joined row repeats (its primary key, or for a
// view the column its order ends with) is read by that key, which breaks the order's
// ties: after the last row read when the order is indexed columns of that table read
// by their index, else by the keys read in order once and then their rows a page of
// keys at a time; a row put in or taken out meanwhile moves no other
// (widgets/README.md). Any other statement skips the rows before each page (LIMIT
// offset, size): a short page is the last, and so is the full page that reaches a
// known rowCount. Each page's statement runs through `onListThread` (null: in place)
// on the session the list binds with, which holds its temporary tables and variables;
// its rows are then read where this was called (rows that cannot be kept apart from
// their session are handed on right there, after the pages before them). Through
// `onListThread` the next page is asked for from a thread of its own while this one's
// rows are visited. A page that fails before any of its rows came is run once more
// after the session is reconnected; a failure raises soci::soci_error with the
// server's message once the rows before it were visited, as does what `onListThread`
// or `onRow` raises.
using ExportRowVisitor = std::function<bool(const db::RowCursor&)>;
using OnListThread = std::function<void(const std::function<void()>& run)>;
void ForEachExportRow(const ListExportSource& source, const ExportRowVisitor& onRow,
                      const OnListThread& onListThread = {});

}  // namespace htmlayout
