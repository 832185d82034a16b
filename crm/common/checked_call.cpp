#include "crm/common/checked_call.h"

#include <stdexcept>

#include "app/elements/element_helpers.h"

void CallCheckedMethod(const htmlayout::dom::element& e, const char* method, const std::vector<json::value>& argv) {
  if (!e) return;
  json::value r;
  e.xcall(method, argv, &r);
  if (r.is_map()) {
    const json::value code = r.get_item("code");
    if (!code.is_undefined() && ValueToInt(code, -1) != 0) throw std::runtime_error("element method failed");
  }
}
