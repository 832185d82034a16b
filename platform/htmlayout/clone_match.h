#pragma once
// For code that shows a copy of one model again and again (a list's header row): whether
// what it shows is still what a fresh copy would be, so that no copy need be made.
#include <span>
#include <string_view>

#include "platform/htmlayout/dom.h"

namespace htmlayout::dom {

// Whether e and its kids are what model.clone() would make now, but for attributes named
// in `extra` (lower case) that any of e's elements may carry after the model's own: the
// same tags, attributes in their order, texts, runtime styles and the states a clone
// takes, with nothing but the tree and the caller's one handle holding e or its nodes,
// no handlers or expandos on them and no kids waiting to be made.
bool same_as_clone_of(const element& e, const element& model, std::span<const std::wstring_view> extra);

}  // namespace htmlayout::dom
