#pragma once
// A JSON map as the named input values of one statement:
//   RunSql(session, key), soci::use(map);
// Each member binds to the placeholder of its name (any ASCII case, whole names
// only, every spelling the statement uses); members the statement does not name
// are ignored. A value that is no map raises 41 before anything is sent. The map
// is referenced, not copied: it must outlive the statement. After the statement
// the map holds its members as they were bound (booleans as integers, the kinds
// bound as null undefined).
#include <ctime>
#include <string>
#include <vector>

#include "db/soci/soci_adapter.h"
#include "platform/htmlayout/value.h"

namespace soci {

// A date read from the server as a value: its fields as they are, no time-zone shift.
json::value JsonDate(const std::tm& t);

template <>
struct type_conversion<json::value> {
  typedef values base_type;
  // Members bound as named values under their own names (first of equal names).
  static void to_base(const json::value& in, values& out, indicator& ind);
  // The members named by `out` as it stands, read back from the values; `out`
  // then holds nothing else.
  static void from_base(const values& in, indicator ind, json::value& out);
};

namespace details {

struct json_values_holder {
  values base;
  indicator ownInd = i_ok;
};

// SOCI's use element over the values, binding them with the client's placeholder
// rule instead of SOCI's own (case-sensitive) one.
template <>
class conversion_use_type<json::value> : private json_values_holder, public use_type<values> {
 public:
  conversion_use_type(json::value& v, const std::string& name = std::string())
      : use_type<values>(json_values_holder::base, name), value_(v), ind_(ownInd), readOnly_(false) {}
  conversion_use_type(const json::value& v, const std::string& name = std::string())
      : use_type<values>(json_values_holder::base, name), value_(const_cast<json::value&>(v)), ind_(ownInd),
        readOnly_(true) {}
  conversion_use_type(json::value& v, indicator& ind, const std::string& name = std::string())
      : use_type<values>(json_values_holder::base, name), value_(v), ind_(ind), readOnly_(false) {}
  conversion_use_type(const json::value& v, indicator& ind, const std::string& name = std::string())
      : use_type<values>(json_values_holder::base, name), value_(const_cast<json::value&>(v)), ind_(ind),
        readOnly_(true) {}

  void bind(statement_impl& st, int& position) override;
  void pre_use() override {}
  void convert_to_base() override;
  void convert_from_base() override;

 private:
  // Member name and the spelling it is bound under ("" when the statement has none).
  struct Binding {
    std::string member;
    std::string spelling;
  };
  json::value& value_;
  indicator& ind_;
  const bool readOnly_;
  std::vector<Binding> bindings_;
};

}  // namespace details
}  // namespace soci
