#include "db/sql/sql_filter.h"

#include "db/sql/statement_helpers.h"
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

bool IsIdentifier(std::string_view name) {
  if (name.empty()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!alpha && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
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

SqlFilter& SqlFilter::AddContains(std::string_view column, std::string_view name, std::string_view text) {
  const std::string fragment = " and " + std::string(column) + " like :" + std::string(name);
  return Add(fragment, {{std::string(name), SqlValue("%" + EscapeLike(text) + "%")}});
}

SqlFilter& SqlFilter::AddEquals(std::string_view column, std::string_view name, const SqlValue& value) {
  const std::string fragment = " and " + std::string(column) + " = :" + std::string(name);
  return Add(fragment, {{std::string(name), value}});
}

SqlFilter& SqlFilter::AddIdList(std::string_view column, const std::vector<int>& ids) {
  if (ids.empty()) return Add(" and 1=0");
  return Add(" and " + std::string(column) + " in (" + JoinIntsA(",", ids) + ")");
}

json::value SqlFilter::ToValue() const {
  json::value values = json::value::make_map();
  for (const auto& [name, v] : values_) values.set_item(name, ToJson(v));
  json::value out = json::value::make_map();
  out.set_item(kTextKey, json::value(text_));
  out.set_item(kValuesKey, values);
  return out;
}

bool SqlFilter::IsFilter(const SqlValue& v) {
  if (v.kind() != SqlValue::Map) return false;
  for (const auto& [k, member] : v.members()) {
    if (k == kTextKey) return member.kind() == SqlValue::String;
  }
  return false;
}

SqlFilter SqlFilter::FromValue(const SqlValue& v) {
  std::string text;
  SqlValue::Members values;
  for (const auto& [k, member] : v.members()) {
    if (k == kTextKey) {
      text = member.AsText();
    } else if (k == kValuesKey && member.kind() == SqlValue::Map) {
      values = member.members();
    } else {
      throw std::invalid_argument("unknown filter member: " + k);
    }
  }
  SqlFilter f;
  f.Add(text, values);
  return f;
}

std::string SqlFilter::EscapeLike(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\' || c == '%' || c == '_') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace db
