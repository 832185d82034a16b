#pragma once
// Attribute names looked up once, for code that writes the same names on many elements
// (a list's rows): the engine keeps each name once per process, and a key compares as
// one pointer where the text would be compared character by character on every row.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/htmlayout/dom.h"

namespace htmlayout::dom {

class attribute_key {
 public:
  explicit attribute_key(std::wstring_view lower);  // the name in lower case
  const std::wstring& str() const { return *s_; }
  const std::wstring* stored() const { return s_; }

 private:
  const std::wstring* s_;
};

// element::set_attribute_at, append_new_attribute and reuse_without_kids by key.
void set_attribute_at(const element& e, unsigned at, const attribute_key& name, std::wstring_view value);
void append_new_attribute(const element& e, const attribute_key& name, std::wstring_view value);
bool reuse_without_kids(const element& e, const element& templ, std::unique_ptr<kid_maker>& maker,
                        const std::vector<attribute_key>& then);

}  // namespace htmlayout::dom
