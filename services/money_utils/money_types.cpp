/*
 * Builds and reads the result maps of the money functions, and turns numeric codes into display
 * text through transforms looked up by name.
 */
#include "services/money_utils/money_types.h"

#include <string>

#include "db/catalog/sql_catalog.h"

namespace MoneyUtils {

MoneyResult MakeMoneyResult(int code, const std::wstring& msg) {
  MoneyResult r = json::value::make_map();
  r.set_item("code", json::value(code));
  r.set_item("msg", json::value(msg));
  return r;
}

MoneyResult MakeMoneyResult(int insertId, int code, const std::wstring& msg) {
  MoneyResult r = json::value::make_map();
  r.set_item("insert_id", json::value(insertId));
  r.set_item("code", json::value(code));
  r.set_item("msg", json::value(msg));
  return r;
}

int ResultCode(const MoneyResult& r) {
  // A result without a code reads as -1, so it counts as a failure, not as success.
  return r.get_item("code").get(-1);
}

std::wstring ResultMsg(const MoneyResult& r) {
  return r.get_item("msg").to_string();
}

std::wstring MoneyCodeText(const char* transformName, int code) {
  FieldTransformFn fn = transformName ? FindFieldTransform(transformName) : nullptr;
  // A null or unknown transform name gives an empty text.
  if (!fn) return {};
  const std::wstring value = std::to_wstring(code);
  return fn(value.c_str(), "", 0, nullptr, 0, nullptr);
}

}  // namespace MoneyUtils
