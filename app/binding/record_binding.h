#pragma once
// Binding one record to the fields of a page: every element under a container with
// a `field` attribute (and no `not_bind`) shows the column of that name, through the
// catalog's cell transforms and the element's after-bind hooks; extra "data
// columns" of the record go into `data-` attributes of the container.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/named_objects.h"
#include "db/catalog/sql_catalog.h"

namespace htmlayout::dom {
class element;
}

// The handlers a binding runs after it has set an element: the named functions,
// called with the TransformRowRecord of the record as `row`.
using AfterBindHandlerFn = NamedFunction;

// A row of a statement -> 1 when bound, 0 when there was nothing to bind (or an
// element's `field` is empty; the page is then untouched). An empty field list is
// filled from the elements (the container last when it has a `field` itself); a
// filled one is matched to the elements by position. A field that is not a column
// of the row raises the database error; fields bound before it keep their values.
int BindRowFields(std::vector<std::string>& fields, const char* key, const soci::row& row,
                  const htmlayout::dom::element& container, std::set<std::string>& dataColumns);
// The same for a value map keyed by upper-case column names.
int BindJsonFields(std::set<std::string>& dataColumns, const char* key, const json::value& row,
                   const htmlayout::dom::element& container, std::vector<std::string>& fields);

// Every column of the row into map[column name] (print pages).
void RowToJson(const soci::row& row, json::value& map);
// Column i as RowToJson stores it.
json::value RowCellToJson(const soci::row& row, std::size_t i);
// The same for a column whose db::ColumnType the caller read once for a statement's rows.
json::value RowCellToJson(const soci::row& row, std::size_t i, int type);
// The key a column is kept under in such a map: its name upper-cased.
std::string JsonRowKey(std::string_view name);
void SetJsonRowField(const char* name, json::value& map, const json::value& value);
// map[name upper-cased]; undefined when absent.
json::value GetJsonRowField(const char* name, const json::value& map);

// Runs the handlers named by the element's style "-after-bind" (blanks, tabs or
// commas between names), in the order written; unknown names do nothing. False when
// the style names none.
// A fill of many rows passes one memo: the rows name the same hooks, looked up once.
// With the element's style class (`style_class_key`, 0 for none) an element of the class
// the memo's hooks were read for runs them without reading its style again.
struct AfterBindHooks {
  std::wstring text;
  unsigned changes = 0;
  unsigned long long cls = 0;
  std::vector<NamedFunction> fns;
};
bool RunAfterBindHooks(const htmlayout::dom::element& he, const std::string& field, TransformRowRecord* row,
                       AfterBindHooks* memo = nullptr, unsigned long long cls = 0);

// Appends a disabled "fixed" row of column sums to a table with a ".header" row
// (forced, or when the table has `add_collect`). False, changing nothing, otherwise.
bool AddTableSumRow(const htmlayout::dom::element& table, bool force);

// The kind of control a transform is told about, from the engine's control type.
int GetBindControlKind(int ctlType);

// Adds the catalog key's data columns to the set (nothing for an empty or unknown key).
void CollectDataColumns(const char* key, std::set<std::string>& dataColumns);
