#pragma once
// The "db-info" behavior: a container of field elements bound to one record. Window
// code calls it by name: "bind" loads the first row of a statement into the fields,
// "update" and "insert" run a statement whose named parameters are the fields'
// values, "clear_all" empties the fields. Database failures come back in the
// result as {code, error}; the behavior never shows anything itself.
#include "platform/htmlayout/events.h"

namespace htmlayout {

class db_info_behavior : public behavior {
 public:
  db_info_behavior();
  bool handle_method_call(dom::element he, METHOD_PARAMS& p) override;

  static void Bind(const dom::element& form, const std::vector<json::value>& argv, json::value& result);
  // insert: also reads the new row's id into the result.
  static void Update(const dom::element& form, const std::vector<json::value>& argv, bool insert,
                     json::value& result);
  static void ClearAll(const dom::element& form);
};

}  // namespace htmlayout
