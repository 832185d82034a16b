#pragma once
// The engine's value: what controls hold, what behavior methods take and
// return, and what the program passes around as its JSON value (rows keyed by
// column name, parameter maps, replies of web services).
//
// A value owns its contents; copying copies them (arrays and maps deeply).
// Maps keep their members in insertion order; keys are values, normally
// strings, and are matched by type and content (a string key "1" is not the
// integer key 1). Values never carry pointers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace json {

// Type codes as the program stores and compares them.
enum value_type : int {
  T_UNDEFINED = 0,
  T_NULL = 1,
  T_BOOL = 2,
  T_INT = 3,
  T_FLOAT = 4,
  T_STRING = 5,
  T_DATE = 6,
  T_ARRAY = 9,
  T_MAP = 10,
};

// Text forms of a value.
enum string_cvt_type : int {
  // Plain text: strings as they are, numbers in decimal, booleans "true" and
  // "false", dates as "YYYY-MM-DD[ HH:MM[:SS]]", undefined as "", null as
  // "null"; arrays and maps as their JSON literal.
  CVT_SIMPLE = 0,
  // JSON literal: strings quoted and escaped, dates as quoted text,
  // undefined as "undefined" (JSON has none; it reads back as undefined).
  CVT_JSON_LITERAL = 1,
  // The members of a map (or the items of an array) without the enclosing
  // braces or brackets.
  CVT_JSON_MAP = 2,
};

// Which parts of a date value are meaningful.
enum date_units : unsigned {
  DT_HAS_DATE = 0x1,
  DT_HAS_TIME = 0x2,
  DT_HAS_SECONDS = 0x4,
};

// Broken-down calendar time as the fields are (no time zone).
struct date_time {
  int year = 0;   // 1601..30827
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

class value {
 public:
  value() = default;  // undefined
  value(bool v);
  value(int v);
  value(unsigned int v);
  value(long v);
  value(unsigned long v);
  value(long long v);
  value(double v);
  value(const wchar_t* s);  // null pointer: undefined
  value(const std::wstring& s);
  value(std::wstring_view s);
  // UTF-8 text (malformed bytes become U+FFFD). Null pointer: undefined.
  value(const char* utf8);
  value(const std::string& utf8);
  value(std::string_view utf8);
  value(const value& o);
  value(value&& o) noexcept;
  value& operator=(const value& o);
  value& operator=(value&& o) noexcept;
  ~value();

  // Pointers must never become values.
  value(const void*) = delete;
  value(void*) = delete;

  static value null();
  static value make_array(size_t n = 0);  // n undefined items
  // An empty map with room for `members` members.
  static value make_map(size_t members = 0);
  // Calendar date and time; returns undefined when the fields are not a
  // valid date. units: combination of date_units.
  static value date(const date_time& dt, unsigned units = DT_HAS_DATE | DT_HAS_TIME | DT_HAS_SECONDS);
  static value date(int year, int month, int day);
  // 100-ns intervals since 1601-01-01 00:00:00 of the same clock.
  static value date_from_ticks(int64_t ticks, unsigned units);

  value_type type() const { return t_; }
  bool is_undefined() const { return t_ == T_UNDEFINED; }
  bool is_null() const { return t_ == T_NULL; }
  bool is_bool() const { return t_ == T_BOOL; }
  bool is_int() const { return t_ == T_INT; }
  bool is_float() const { return t_ == T_FLOAT; }
  bool is_string() const { return t_ == T_STRING; }
  bool is_date() const { return t_ == T_DATE; }
  bool is_array() const { return t_ == T_ARRAY; }
  bool is_map() const { return t_ == T_MAP; }
  bool is_number() const { return t_ == T_INT || t_ == T_FLOAT; }
  // An int whose value fits in 32 bits.
  bool is_int32() const;

  // Makes the value undefined.
  void clear();

  // Typed reads: the value when it has that type, else the default. get(int)
  // of an int beyond 32 bits gives the default too.
  bool get(bool def) const;
  int get(int def) const;
  long long get(long long def) const;
  double get(double def) const;
  std::wstring get(const wchar_t* def) const;
  // The string's text; empty for any other type.
  const std::wstring& get_chars() const;
  // Date reads; false (and dt untouched) when the value is not a date.
  bool get_date(date_time& dt) const;
  int64_t get_date_ticks() const;   // 0 when not a date
  unsigned get_date_units() const;  // 0 when not a date

  // Text forms (see string_cvt_type).
  std::wstring to_string(string_cvt_type how = CVT_SIMPLE) const;
  std::string to_utf8(string_cvt_type how = CVT_SIMPLE) const;

  // Reads text. CVT_SIMPLE: "true"/"false"/"null", integers, floating
  // numbers, dates "YYYY-MM-DD[ HH:MM[:SS]]" and "HH:MM[:SS]" become typed
  // values; the empty text is undefined; anything else is a string.
  // CVT_JSON_LITERAL: one JSON value (plus the literal undefined); CVT_JSON_MAP:
  // the members of a map without its braces. Malformed JSON gives undefined and
  // *ok = false.
  static value from_string(std::wstring_view text, string_cvt_type how = CVT_SIMPLE, bool* ok = nullptr);
  // JSON text in UTF-8 (web-service replies, stored settings). Malformed text
  // gives undefined and *ok = false.
  static value parse_json(std::string_view utf8, bool* ok = nullptr);

  // Arrays and maps: number of items or members; 0 for anything else.
  int length() const;
  // Array item or map member by position; undefined when out of range.
  value get_item(int index) const;
  // Map member by key (array item when this is an array and key an int);
  // undefined when absent.
  value get_item(const value& key) const;
  value get_item(const wchar_t* key) const { return get_item(value(key)); }
  value get_item(const char* key) const { return get_item(value(key)); }
  value get_item(const std::wstring& key) const { return get_item(value(key)); }
  value get_item(const std::string& key) const { return get_item(value(key)); }
  // Pointer to the stored member, or null; for changing a member in place.
  value* find_item(const value& key);
  const value* find_item(const value& key) const;
  // Map key by position; undefined when out of range or not a map.
  value key(int index) const;
  // The stored item or map key at a position, or null: read without a copy.
  const value* item_at(int index) const;
  const value* key_at(int index) const;
  // Array: sets item index, growing the array with undefined items as needed
  // (an undefined or null value turns into an array first). Map: replaces the
  // member at that position when there is one. Negative index: nothing.
  void set_item(int index, const value& v);
  // Map: replaces the member under key or appends it; an undefined or null
  // value turns into an empty map first; other types are left unchanged.
  void set_item(const value& key, const value& v);
  void set_item(const wchar_t* key, const value& v) { set_item(value(key), v); }
  void set_item(const char* key, const value& v) { set_item(value(key), v); }
  void set_item(const std::wstring& key, const value& v) { set_item(value(key), v); }
  void set_item(const std::string& key, const value& v) { set_item(value(key), v); }
  // Map: appends a member whose key the caller knows the map does not hold yet (no
  // search of the keys); an undefined or null value turns into an empty map first.
  void append_item(const value& key, const value& v);
  void append_item(value&& key, value&& v);
  // Array: appends (undefined and null turn into an array first).
  void append(const value& v);
  // Map: removes the member; true when there was one.
  bool remove_item(const value& key);

  // Equality: same type and content; int and float compare by numeric value
  // (1 equals 1.0); arrays item by item; maps by the same keys with equal
  // members, in any order.
  bool operator==(const value& o) const;
  bool operator!=(const value& o) const { return !(*this == o); }

 private:
  struct compound;
  value_type t_ = T_UNDEFINED;
  unsigned units_ = 0;  // date_units of a date
  union {
    bool b_;
    long long i_;
    double f_;
    int64_t ticks_;
  } d_{};
  std::wstring s_;
  compound* c_ = nullptr;  // owned: items of an array, keys and members of a map
};

}  // namespace json
