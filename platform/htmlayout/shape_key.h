#pragma once
// For code that works something out from a subtree's tags, attributes, states and runtime
// styles and from the sheets alone (whether a list's cells may wait): what tells it when
// that answer may have changed.
#include <string>
#include <string_view>

#include "platform/htmlayout/dom.h"

namespace htmlayout::dom {

// Writes into `out` a text of the elements below e (not e itself, not texts): their
// tags, states, attributes in order with their values, runtime styles and places. Two
// texts are equal exactly when those are.
void shape_key(const element& e, std::wstring& out);
// Whether shape_key(e) would write `key`, found without writing it.
bool has_shape_key(const element& e, std::wstring_view key);

// A 128-bit hash of what made the styles of a document: its sheets' texts, bases and
// imports, the master sheets' generation and the media type. Two documents, or one
// before and after a change, with equal keys style equal elements alike.
struct content_key {
  unsigned long long a = 0, b = 0;
  friend bool operator==(const content_key&, const content_key&) = default;
};
// Worked out once per set of sheets in force, then a look-up. {} for an element of no
// document.
content_key sheets_content_key(const element& e);

// A stamp of the sheets in force in e's document (its own and the master sheets): a
// change of either, or of the media type, gives another. 0 for an element of no document.
unsigned long long sheets_stamp(const element& e);

}  // namespace htmlayout::dom
