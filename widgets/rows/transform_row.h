#pragma once
// Reading other columns of the row a cell comes from, whichever form the row has:
// a SOCI row (strict types: the column must hold the asked type, a null cell
// raises) or a value map (lenient: texts are read as numbers).
#include <string>

#include "db/catalog/sql_catalog.h"
#include "db/decimal.h"

// Integer column (data type 4); another type raises std::bad_cast, a null cell
// soci_error 41, a missing column the column-not-found error.
int GetTransformRowInt(const char* name, const TransformRowRecord* row);
// 64-bit integer column (data type 6); 0 for a value map.
long long GetTransformRowInt64(const char* name, const TransformRowRecord* row);
// Decimal column (data type 3).
decimal GetTransformRowDecimal(const char* name, const TransformRowRecord* row);
// Whether the row has the column at all (a value map: the member under the upper-cased
// name), so that a decorator a page names on a list whose statement lacks its column
// can leave the row alone.
bool HasTransformRowColumn(const char* name, const TransformRowRecord* row);
// Text column (data type 0); a null cell gives the empty text.
std::wstring GetTransformRowText(const char* name, const TransformRowRecord* row);

// Value maps: the member under the upper-cased name. An integer gives itself, any
// other value its text read as a base-10 integer from the start (0 without digits).
int GetJsonRowInt(const char* name, const json::value& map);
std::wstring GetJsonRowText(const char* name, const json::value& map);
// The text form as a decimal (0 when it does not parse).
decimal GetJsonRowDecimal(const char* name, const json::value& map);
