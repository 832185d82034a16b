#pragma once
// For code that shows a copy of one model again and again (a list's header row): whether
// what it shows is still what a fresh copy would be, so that no copy need be made, and a
// model kept for the pages of a whole run.
#include <span>
#include <string_view>

#include "platform/htmlayout/dom.h"

namespace htmlayout::dom {

// Whether e and its kids are what model.clone() would make now, but for attributes named
// in `extra` (lower case) that any of e's elements may carry after the model's own: the
// same tags, attributes in their order, texts, runtime styles and the states a clone
// takes, with nothing but the tree and the caller's one handle holding e or its nodes,
// no handlers or expandos on them and no kids waiting to be made. `held`: handles on e
// itself (not its kids) the caller knows to be kept by code that only reads e, as a
// list's waiting rows keep their template's cells; they do not count against it.
bool same_as_clone_of(const element& e, const element& model, std::span<const std::wstring_view> extra,
                      unsigned held = 0);

// Whether e has as many element kids as model, each what same_as_clone_of(kid, model's
// kid at its place, extra, held) says of a handle on it: a row's cells checked in one
// call, no handle made on any.
bool kids_same_as_clones_of(const element& e, const element& model, std::span<const std::wstring_view> extra,
                            unsigned held = 0);

// Whether e.text() is `want`, compared as the texts are walked: no text made.
bool text_is(const element& e, std::wstring_view want);

// A copy of an element and its kids whose nodes belong to no document: a model worked out
// on one page and copied into later ones, holding nothing of the page it was made from.
// Copies are what model.clone() would have made, in the document given. Never changed once
// made, so threads may copy it at once.
class free_copy {
 public:
  explicit free_copy(const element& model);
  free_copy(const free_copy&) = delete;
  free_copy& operator=(const free_copy&) = delete;
  ~free_copy();
  element clone_into(Document& doc) const;

 private:
  Node* n_ = nullptr;
};

}  // namespace htmlayout::dom
