/*
 * Turns the members of a JSON map into SOCI named values and back, so that a script's map can
 * supply a statement's parameters. On the way out a member is reduced to a BaseValue and set into
 * the values. On the way back the kind is worked out again from the member and decides which type
 * is read. For a use element, bind has to run first: it records which member goes to which
 * placeholder spelling, and both later conversions rely on that list. The type_conversion pair
 * does without the list and uses the members' own names.
 */
#include "db/soci/json_values.h"

#include <algorithm>
#include <ctime>

#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"

namespace soci {
namespace {

// Texts of the engine may carry a character beyond the BMP as its two UTF-16
// halves; such a pair is one character, never two invalid ones.
std::string ValueTextUtf8(const std::wstring& text) {
  std::wstring joined;
  joined.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto u = static_cast<char32_t>(text[i]);
    // A high half joins only with a low half right after it; a lone half is copied unchanged.
    // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra ++i keeps the
    // low half from being copied again.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size()) {
      const auto low = static_cast<char32_t>(text[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        joined.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
        ++i;
        continue;
      }
    }
    joined.push_back(text[i]);
  }
  return qv::WideToUtf8(joined);
}

std::string MemberName(const json::value& key) {
  return ValueTextUtf8(key.is_string() ? key.get_chars() : key.to_string());
}

// One member as SOCI receives it.
struct BaseValue {
  // Kind stays Int for a null, so ind must be tested before kind: number then holds no value of
  // the member.
  enum Kind { Int, Int64, Double, Text, Date } kind = Int;
  long long number = 0;
  double real = 0.0;
  std::string text;
  std::tm date{};
  indicator ind = i_ok;
};

BaseValue ToBase(const json::value& v) {
  BaseValue b;
  switch (v.type()) {
    case json::T_BOOL:
      b.number = v.get(false) ? 1 : 0;
      break;
    case json::T_INT:
      b.number = v.get(0LL);
      // Int is the default kind, so only a number outside 32 bits changes it; SetBase can
      // therefore narrow an Int without loss.
      if (!v.is_int32()) b.kind = BaseValue::Int64;
      break;
    case json::T_FLOAT:
      b.kind = BaseValue::Double;
      b.real = v.get(0.0);
      break;
    case json::T_STRING:
      b.kind = BaseValue::Text;
      b.text = ValueTextUtf8(v.get_chars());
      break;
    case json::T_DATE: {
      json::date_time dt;
      // A date that cannot be read as fields is bound as null instead of failing the statement.
      if (!v.get_date(dt)) {
        b.ind = i_null;
        break;
      }
      b.kind = BaseValue::Date;
      // std::tm counts years from 1900 and months from 0: February 2024 becomes 124 and 1.
      // JsonDate undoes both shifts.
      b.date.tm_year = dt.year - 1900;
      b.date.tm_mon = dt.month - 1;
      b.date.tm_mday = dt.day;
      b.date.tm_hour = dt.hour;
      b.date.tm_min = dt.minute;
      b.date.tm_sec = dt.second;
      break;
    }
    default:
      // Undefined, null and the kinds without a case above, such as arrays or maps, end up here.
      b.ind = i_null;
      break;
  }
  return b;
}

void SetBase(values& out, const std::string& name, const BaseValue& b) {
  if (b.ind == i_null) {
    // A first set converts the value and so marks it ok; only setting an existing
    // name again takes the null indicator as given.
    out.set(name, 0, i_ok);
    out.set(name, 0, i_null);
    return;
  }
  switch (b.kind) {
    case BaseValue::Int:
      out.set(name, static_cast<int>(b.number), b.ind);
      break;
    case BaseValue::Int64:
      out.set(name, b.number, b.ind);
      break;
    case BaseValue::Double:
      out.set(name, b.real, b.ind);
      break;
    case BaseValue::Text:
      out.set(name, b.text, b.ind);
      break;
    case BaseValue::Date:
      out.set(name, b.date, b.ind);
      break;
  }
}

// The value as bound, read back from the values under `name` (kind as ToBase gave).
json::value ReadBase(const values& in, const std::string& name, BaseValue::Kind kind) {
  // The indicator comes first because a null has no value to get. A name that is not among the
  // values raises soci_error, which from_base relies on to skip a member.
  if (in.get_indicator(name) == i_null) return json::value();
  switch (kind) {
    case BaseValue::Int:
      return json::value(in.get<int>(name));
    case BaseValue::Int64:
      return json::value(in.get<long long>(name));
    case BaseValue::Double:
      return json::value(in.get<double>(name));
    case BaseValue::Text:
      return json::value(qv::Utf8ToWide(in.get<std::string>(name)));
    case BaseValue::Date:
      return JsonDate(in.get<std::tm>(name));
  }
  return json::value();
}

// The value as it would come back from binding, without a statement.
json::value RoundTrip(const BaseValue& b) {
  // Has to mirror ReadBase kind by kind, so that a member the statement ignored comes back in the
  // same form as a bound one.
  if (b.ind == i_null) return json::value();
  switch (b.kind) {
    case BaseValue::Int:
      return json::value(static_cast<int>(b.number));
    case BaseValue::Int64:
      return json::value(b.number);
    case BaseValue::Double:
      return json::value(b.real);
    case BaseValue::Text:
      return json::value(qv::Utf8ToWide(b.text));
    case BaseValue::Date:
      return JsonDate(b.date);
  }
  return json::value();
}

void RequireMap(const json::value& v) {
  if (!v.is_map()) db::ThrowDbError(db::kErrUsage, "json::value must be a map");
}

// Each member name once, in map order, with the member it stands for.
template <typename Fn>
void ForEachNamedMember(const json::value& map, Fn&& fn) {
  std::vector<std::string> seen;
  for (int i = 0; i < map.length(); ++i) {
    std::string name = MemberName(map.key(i));
    // Names are compared as converted text, so two keys that convert to the same text count as one
    // and the first wins.
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
    seen.push_back(name);
    fn(name, map.get_item(i));
  }
}

}  // namespace

json::value JsonDate(const std::tm& t) {
  json::date_time dt;
  dt.year = t.tm_year + 1900;
  dt.month = t.tm_mon + 1;
  dt.day = t.tm_mday;
  dt.hour = t.tm_hour;
  dt.minute = t.tm_min;
  dt.second = t.tm_sec;
  return json::value::date(dt, json::DT_HAS_DATE | json::DT_HAS_TIME | json::DT_HAS_SECONDS);
}

void type_conversion<json::value>::to_base(const json::value& in, values& out, indicator& ind) {
  RequireMap(in);
  ForEachNamedMember(in, [&](const std::string& name, const json::value& v) { SetBase(out, name, ToBase(v)); });
  ind = i_ok;
}

void type_conversion<json::value>::from_base(const values& in, indicator, json::value& out) {
  // The old map is kept because it supplies both the names to look for and the kinds to read them
  // as, while out is rebuilt from nothing.
  const json::value before = out;
  out = json::value();
  if (!before.is_map()) return;
  ForEachNamedMember(before, [&](const std::string& name, const json::value& v) {
    const BaseValue b = ToBase(v);
    json::value back;
    try {
      back = ReadBase(in, name, b.kind);
    } catch (const soci_error&) {
      return;  // not among the values
    }
    out.set_item(qv::Utf8ToWide(name), back);
  });
}

namespace details {

void conversion_use_type<json::value>::bind(statement_impl& st, int&) {
  json_values_holder::base.uppercase_column_names(st.session_.get_uppercase_column_names());
  RequireMap(value_);
  // Starting from an empty list keeps a repeated bind from adding the same pairs twice.
  bindings_.clear();
  std::vector<std::string> taken;
  ForEachNamedMember(value_, [&](const std::string& name, const json::value&) {
    bool known = true;
    for (std::string& spelling : db::PlaceholderSpellings(st, name, known)) {
      // Matching ignores ASCII case, so members "id" and "ID" both match a placeholder :Id. The
      // first in map order takes it; the other gets no binding and is later returned through
      // RoundTrip.
      if (std::find(taken.begin(), taken.end(), spelling) != taken.end()) continue;
      taken.push_back(spelling);
      bindings_.push_back({name, std::move(spelling)});
    }
  });
  // The values must hold their names and contents before st.bind is handed them.
  convert_to_base();
  st.bind(json_values_holder::base);
}

void conversion_use_type<json::value>::convert_to_base() {
  RequireMap(value_);
  // Only what the statement names goes into the values, under the statement's own
  // spelling: SOCI would bind any other name it finds inside a longer one.
  for (const Binding& b : bindings_) {
    for (int i = 0; i < value_.length(); ++i) {
      // Stopping at the first match picks the same member as ForEachNamedMember does among equal
      // names. The map is searched afresh, so values changed since bind are picked up, while a
      // member added since then has no binding and is not set.
      if (MemberName(value_.key(i)) != b.member) continue;
      SetBase(json_values_holder::base, b.spelling, ToBase(value_.get_item(i)));
      break;
    }
  }
  ind_ = i_ok;
}

void conversion_use_type<json::value>::convert_from_base() {
  // A map passed as const had its constness cast away in the constructor; this return is what
  // leaves it untouched.
  if (readOnly_) return;
  const json::value before = value_;
  value_ = json::value();
  if (!before.is_map()) return;
  ForEachNamedMember(before, [&](const std::string& name, const json::value& v) {
    const BaseValue b = ToBase(v);
    // A member bound under several spellings had the same value set for each, so reading the first
    // one back is enough.
    const auto bound = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& x) { return x.member == name; });
    value_.set_item(qv::Utf8ToWide(name),
                    bound == bindings_.end() ? RoundTrip(b) : ReadBase(json_values_holder::base, bound->spelling, b.kind));
  });
}

}  // namespace details
}  // namespace soci
