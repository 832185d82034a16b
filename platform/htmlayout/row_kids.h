#pragma once
// For code that makes many rows alike, a list's rows in view: a row's cells come in one
// engine call rather than several per cell.
#include <span>
#include <string_view>

#include "platform/htmlayout/dom.h"

namespace htmlayout::dom {

// Appends to e a clone of each element child of templ, in order, as
// e.append(templ.child(i).clone()) for each would, with the change noted once for e.
// The i-th clone then holds texts[i] alone, as its set_text would leave it, where i is
// within texts and texts[i].data() is not null.
// With `inert` the caller has checked that no rule can give any of them a behavior, a
// control or a style set (may_ever_have_property, get_ctl_type): they are not listed for
// a behavior sync of their own.
void append_kid_clones(const element& e, const element& templ, bool inert,
                       std::span<const std::wstring_view> texts = {});

}  // namespace htmlayout::dom
