#pragma once
// Type codes of bound variables and result columns as the rest of the client and
// the server protocol number them. SOCI 4 has its own enums without the decimal and
// unsigned 32-bit members; these are the client's.
namespace db {

enum exchange_type : int {
  x_char = 0,
  x_stdstring = 1,
  x_short = 2,
  x_integer = 3,
  x_unsigned_long = 4,  // unsigned 32-bit
  x_long_long = 5,
  x_unsigned_long_long = 6,
  x_double = 7,
  x_decimal = 8,
  x_stdtm = 9,
};

enum data_type : int {
  dt_string = 0,
  dt_date = 1,
  dt_double = 2,
  dt_decimal = 3,
  dt_integer = 4,
  dt_unsigned_long = 5,  // unsigned 32-bit
  dt_long_long = 6,
  dt_unsigned_long_long = 7,
};

// A statement backend whose replies carry column types of their own (db::data_type
// codes, column 0-based; -1 when unknown).
class ReplyColumnTypes {
 public:
  virtual int ReplyColumnType(int column) const = 0;

 protected:
  ~ReplyColumnTypes() = default;
};

// The client's code for a column type SOCI describes (a soci::data_type value).
// Blob and XML columns count as text.
data_type FromSociDataType(int sociDataType);

}  // namespace db
