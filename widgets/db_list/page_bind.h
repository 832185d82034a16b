#pragma once
// Binding a db-list to the first page of a statement from C++.
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

// Binds `list` to the statement `key`, with `value` as its one bound value unless it
// is undefined (the statement then takes none). Gives the list's answer, a map whose
// "code" is not 0 (with its "error") when the statement failed.
inline json::value PageBind(const htmlayout::dom::element& list, const char* key,
                            const json::value& value = json::value()) {
  json::value result;
  if (value.is_undefined())
    list.xcall("page_bind", {json::value(key)}, &result);
  else
    list.xcall("page_bind", {json::value(key), value}, &result);
  return result;
}
