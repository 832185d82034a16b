/*
 * Builds the WHERE part of a statement as SQL text plus values bound by name, and carries both
 * through a JSON map and back. The Add methods all end in Add, which checks text and names before
 * it keeps them. ToValue writes the text, the values and a keyed mark of the text; FromValue
 * recomputes that mark, refuses a map whose mark differs, and passes the rest through Add again.
 * The key lives in process memory, so a map is accepted only by the process that made it.
 */
#include "db/sql/sql_filter.h"

#include <cstdint>
#include <ctime>
#include <mutex>
#include <utility>

#include "db/sql/statement_helpers.h"
#include "db/support/random.h"
#include "db/support/sha1.h"
#include "platform/htmlayout/value.h"

namespace db {

bool IsPlainSqlCode(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\'':
      case '"':
      case '`':
      case '\\':
      case ';':
      case '#':
      case '\0':
        return false;
      case '-':
        if (i + 1 < text.size() && text[i + 1] == '-') return false;
        break;
      case '/':
        if (i + 1 < text.size() && text[i + 1] == '*') return false;
        break;
      case '*':
        if (i + 1 < text.size() && text[i + 1] == '/') return false;
        break;
      default:
        break;
    }
  }
  return true;
}

namespace {

// ASCII letters, digits and underscore, with no digit first: "id2" passes, "2id" and an empty name
// do not.
bool IsIdentifier(std::string_view name) {
  if (name.empty()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!alpha && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

// HMAC-SHA1 of the text under a key drawn once per process.
std::string ComputeMarkOf(std::string_view text) {
  static std::uint8_t key[64];
  static std::once_flag drawn;
  std::call_once(drawn, [] {
    if (!GenerateRandomBytes(key, sizeof key)) {
      // No system random source: a key no page can guess still differs per process.
      const std::uint64_t seed = static_cast<std::uint64_t>(std::time(nullptr)) ^ reinterpret_cast<std::uintptr_t>(&key);
      for (std::size_t i = 0; i < sizeof key; ++i) key[i] = static_cast<std::uint8_t>(seed >> (i % 8 * 8)) ^ 0x5C;
    }
  });
  std::uint8_t pad[64], inner[20], outer[20];
  Sha1Context ctx;
  // The key is exactly one 64-byte SHA-1 block, so it goes into both pads without being hashed or
  // padded first.
  for (std::size_t i = 0; i < 64; ++i) pad[i] = key[i] ^ 0x36;
  Sha1Init(ctx);
  Sha1Update(ctx, pad, sizeof pad);
  Sha1Update(ctx, text.data(), text.size());
  Sha1Final(ctx, inner);
  for (std::size_t i = 0; i < 64; ++i) pad[i] = key[i] ^ 0x5C;
  Sha1Init(ctx);
  Sha1Update(ctx, pad, sizeof pad);
  Sha1Update(ctx, inner, sizeof inner);
  Sha1Final(ctx, outer);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  // High half of the byte first, so 0xA7 gives "a7" and the 20 bytes give 40 digits.
  for (std::uint8_t b : outer) out += {kHex[b >> 4], kHex[b & 15]};
  return out;
}

// ComputeMarkOf's. A window queries with the same filter again and again: the last
// text's mark is kept (not per thread: a thread-local with a destructor would keep the
// library loaded).
std::string MarkOf(std::string_view text) {
  static std::mutex mu;
  static std::string lastText, lastMark;
  {
    std::lock_guard<std::mutex> lk(mu);
    // Until a first mark is stored lastText is empty and would match an empty text, hence the test
    // of lastMark.
    if (!lastMark.empty() && text == lastText) return lastMark;
  }
  // Computed outside the lock; two threads may both do the work, but the key is fixed, so they get
  // equal marks for equal text.
  std::string mark = ComputeMarkOf(text);
  std::lock_guard<std::mutex> lk(mu);
  lastText.assign(text);
  lastMark = mark;
  return mark;
}

bool SameMark(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned diff = 0;
  // Differences are gathered over the whole length, so the time taken does not tell where the
  // first one lies.
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

json::value ToJson(const SqlValue& v) {
  switch (v.kind()) {
    case SqlValue::Null:
      return json::value::null();
    case SqlValue::Bool:
      return json::value(v.AsInt() != 0);
    case SqlValue::Int:
      return json::value(v.AsInt());
    case SqlValue::Int64:
      return json::value(v.AsInt64());
    case SqlValue::Float:
      return json::value(v.AsFloat());
    case SqlValue::String:
      return json::value(v.AsText());
    // The engine value has no decimal; its exact text keeps every digit.
    case SqlValue::Decimal:
      return json::value(v.AsDecimal().ToString(0));
    case SqlValue::Map: {
      json::value m = json::value::make_map();
      for (const auto& [k, member] : v.members()) m.set_item(k, ToJson(member));
      return m;
    }
    default:
      return json::value();
  }
}

}  // namespace

// Every check comes before the first change, so a throw leaves the filter as it was. Fragments are
// joined without a separator, so each brings its own leading " and ".
SqlFilter& SqlFilter::Add(std::string_view fragment, const SqlValue::Members& values) {
  if (!IsPlainSqlCode(fragment)) throw std::invalid_argument("filter text is not plain SQL code");
  for (const auto& [name, v] : values) {
    if (!IsIdentifier(name)) throw std::invalid_argument("bad filter value name: " + name);
    for (const auto& [have, unused] : values_) {
      if (have == name) throw std::invalid_argument("filter value named twice: " + name);
    }
  }
  text_ += fragment;
  values_.insert(values_.end(), values.begin(), values.end());
  return *this;
}

// The column and name become part of the SQL text and so pass Add's check; the searched text is
// only bound. Searching for "5%" binds "%5\%%", which finds a literal percent sign.
SqlFilter& SqlFilter::AddContains(std::string_view column, std::string_view name, std::string_view text) {
  const std::string fragment = " and " + std::string(column) + " like :" + std::string(name);
  return Add(fragment, {{std::string(name), SqlValue("%" + EscapeLike(text) + "%")}});
}

SqlFilter& SqlFilter::AddEquals(std::string_view column, std::string_view name, const SqlValue& value) {
  const std::string fragment = " and " + std::string(column) + " = :" + std::string(name);
  return Add(fragment, {{std::string(name), value}});
}

SqlFilter& SqlFilter::AddIdList(std::string_view column, const std::vector<int>& ids) {
  // An empty list must match no row, and "in ()" is a syntax error in MariaDB.
  if (ids.empty()) return Add(" and 1=0");
  return Add(" and " + std::string(column) + " in (" + JoinIntsA(",", ids) + ")");
}

json::value SqlFilter::ToValue() const {
  json::value values = json::value::make_map(values_.size());
  for (const auto& [name, v] : values_) values.set_item(name, ToJson(v));
  json::value out = json::value::make_map(3);
  out.append_item(json::value(kTextKey), json::value(text_));
  out.append_item(json::value(kValuesKey), std::move(values));
  out.append_item(json::value(kMarkKey), json::value(MarkOf(text_)));
  return out;
}

// Tells a filter by its text member alone; the mark is left to FromValue.
bool SqlFilter::IsFilter(const SqlValue& v) {
  if (v.kind() != SqlValue::Map) return false;
  for (const auto& [k, member] : v.members()) {
    if (k == kTextKey) return member.kind() == SqlValue::String;
  }
  return false;
}

SqlFilter SqlFilter::FromValue(const SqlValue& v) {
  std::string text, mark;
  SqlValue::Members values;
  for (const auto& [k, member] : v.members()) {
    if (k == kTextKey) {
      text = member.AsText();
    } else if (k == kValuesKey && member.kind() == SqlValue::Map) {
      values = member.members();
    } else if (k == kMarkKey && member.kind() == SqlValue::String) {
      mark = member.AsText();
    } else {
      throw std::invalid_argument("unknown filter member: " + k);
    }
  }
  // A map without a mark leaves it empty, which fails on length against the 40 digits.
  if (!SameMark(mark, MarkOf(text))) throw std::invalid_argument("filter text was not built by the program");
  SqlFilter f;
  // The mark covers only the text, so the value names get their check here.
  f.Add(text, values);
  return f;
}

std::string SqlFilter::EscapeLike(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // The backslash is escaped too, or one typed by the user would take the next character as its
    // own.
    if (c == '\\' || c == '%' || c == '_') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace db
