#pragma once
// The one reader of result cells whatever type the server gives a column: MariaDB
// and the test peer do not always agree on integer widths or on text for numbers.
#include <string>

namespace soci {
class row;
}

namespace db {
class RowCursor;

// Text of a cell (numbers in decimal); empty for null.
std::string CellText(const soci::row& r, std::size_t pos);
std::string CellText(const RowCursor& r, std::size_t pos);
// CellText as a wide text; a text cell's bytes are converted where the reply holds them.
std::wstring CellWideText(const RowCursor& r, std::size_t pos);
// Integer of a cell (text read as atoi reads it); `nullValue` for null.
long long CellInt(const soci::row& r, std::size_t pos, long long nullValue = 0);
long long CellInt(const RowCursor& r, std::size_t pos, long long nullValue = 0);
}  // namespace db
