#include "db/sql/sql_value.h"

#include "platform/base/textconv.h"

namespace db {

SqlValue::SqlValue(const wchar_t* s) : kind_(String), text_(s ? qv::WideToUtf8(s) : std::string()) {}
SqlValue::SqlValue(const std::wstring& s) : kind_(String), text_(qv::WideToUtf8(s)) {}

SqlValue SqlValue::MakeMap(Members members) {
  SqlValue v;
  v.kind_ = Map;
  v.members_ = std::move(members);
  return v;
}

SqlValue SqlValue::MakeUnsupported(std::string typeName) {
  SqlValue v;
  v.kind_ = Unsupported;
  v.text_ = std::move(typeName);
  return v;
}

}  // namespace db
