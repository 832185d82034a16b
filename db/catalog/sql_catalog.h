#pragma once
// The statement catalog: named SQL statements with what a list needs to show their
// results (captions, row-data columns, cell transforms, count statement), and the
// registry of named cell transforms.
//
// Every function that runs a statement takes a catalog key or SQL text in the same
// parameter: a text that is no key runs as written. A key that the catalog lists
// but has no record for raises an error instead of reaching the server as SQL.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SqlCatalogRecord {
  const char* Key;          // never null
  const char* Sql;          // never null; parameters :name, filter marker $WHERE$
  const wchar_t* Captions;  // "(Column,caption)..." or the key of another record
  const char* DataColumns;  // "A, B" or "-" followed by the key of another record
  const char* Transforms;   // "(Column,transform)..." or the key of another record
  const char* CountSql;     // row count of Sql for paging
};

namespace soci {
class row;
}
namespace db {
class RowCursor;
}
namespace json {
class value;
}

// The row a cell comes from, for transforms and after-bind handlers that read other
// columns: a cursor's current row (lists), a SOCI row (forms bound from SQL) or, when
// both are null, a value map keyed by upper-case column names (rows given as data).
// Not owned.
struct TransformRowRecord {
  const soci::row* row = nullptr;
  const json::value* map = nullptr;
  const db::RowCursor* cursor = nullptr;
};

// Display transform of one cell. value: the cell's text, null for a null cell and in
// the closing call; column: null in the closing call; type: the column's data type
// code (db::data_type); row: the row, null in the closing call; controlKind: 0 for
// list cells, the bound control's kind for form fields; state: a per-column slot,
// null at first, that the transform may use between rows and must free in the
// closing call (made after the last row with value, column and row null).
using FieldTransformFn = std::wstring (*)(const wchar_t* value, const char* column, int type,
                                          TransformRowRecord* row, int controlKind, wchar_t** state);
// The same transform writing its text into `out` (its old content dropped) where a list
// writes every cell into one buffer: a name longer than a string holds in place was a
// heap block per cell. Shares the slot and closing call of the transform it goes with,
// and its slot holds only what it reads for the fill, whatever the cells (a list's header
// asks it about a 0 in the fill's slot); `value` never points into `out`.
using FieldTransformIntoFn = void (*)(const wchar_t* value, const char* column, int type,
                                      TransformRowRecord* row, int controlKind, wchar_t** state,
                                      std::wstring& out);

// Registers the built-in transforms. The key index is compiled in; calling this
// more than once is harmless.
void LoadSqlCatalog();

// The record of a key, or null when the catalog has no record for it.
const SqlCatalogRecord* FindCatalogRecord(std::string_view key);
// Whether the catalog lists the key (with or without a record).
bool IsCatalogKey(std::string_view key);
// False for a text of this length (in bytes or wide characters): longer than every key.
bool MayBeCatalogKey(std::size_t length);
// All listed keys in byte order.
std::span<const char* const> CatalogKeys();

// The key's SQL; null when the text is no key, so the caller runs the text itself.
// Raises db::DbError (41) for a listed key that has no record yet.
const char* GetCatalogSql(std::string_view key);
// The text to run for a key or SQL text (see GetCatalogSql).
std::string ResolveSql(std::string_view keyOrSql);
// Captions as stored (a reference to another record is not followed); null when unknown.
const wchar_t* GetCatalogCaptions(std::string_view key);
// The data-column list, following "-key" references; null when a key in the chain
// is unknown or its field is absent.
const char* GetCatalogDataColumns(std::string_view key);
const char* GetCatalogCountSql(std::string_view key);

// Fills result with one transform per column name, in order. The record's list (or
// the list of the record it names) wins over explicitList, which serves statements
// without one; columns without a usable entry get DefaultFieldTransform.
void GetColumnTransforms(const char* explicitList, std::vector<FieldTransformFn>& result,
                         std::string_view key, const std::vector<std::string>& columns);

// Stores fn under name, replacing an earlier entry. Call during start-up only.
bool RegisterFieldTransform(const char* name, FieldTransformFn fn);
FieldTransformFn FindFieldTransform(std::string_view name);
// Gives a registered transform its writer into a buffer (null takes it away); the
// registry's count changes. Null for a transform that has none.
void RegisterFieldTransformInto(FieldTransformFn fn, FieldTransformIntoFn into);
FieldTransformIntoFn FindFieldTransformInto(FieldTransformFn fn);
// Drops the entry again: a test that ran the whole start-up leaves later tests the
// registry it found.
void UnregisterFieldTransform(std::string_view name);
// Counts the registry's changes: transforms looked up before another count may differ.
unsigned FieldTransformsChanges();

// 否 for null or "0", 是 otherwise; raw value for check-box and radio controls (1, 2).
std::wstring yesno(const wchar_t* value, const char* column, int type, TransformRowRecord* row,
                   int controlKind, wchar_t** state);
// The value unchanged (empty for null); flag columns (b..., integer) through yesno.
// DefaultTransformKeepsText: the column is none of those, whatever its type.
bool DefaultTransformKeepsText(const char* column);
std::wstring DefaultFieldTransform(const wchar_t* value, const char* column, int type,
                                   TransformRowRecord* row, int controlKind, wchar_t** state);
