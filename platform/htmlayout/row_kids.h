#pragma once
// For code that makes many rows alike, a list's rows in view: a row's cells come in one
// engine call rather than several per cell.
#include <span>
#include <vector>
#include <string_view>

#include "platform/htmlayout/attribute_key.h"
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

// Whether every kid of e is an element (no text among or beside them): then a row made
// as templ.clone_without_kids(nullptr) given append_kid_clones of e is templ.clone().
bool kids_all_elements(const element& e);

// Whether every element kid of e is a `tag` (lower case) holding no element, none of
// them waiting to be made: then the `tag` elements at every level below e are e's kids.
bool kids_all_leaves_of(const element& e, std::wstring_view tag);

// Whether a row made from templ (a clone of it, or a row taken back and given templ's
// attributes and then the names `then`, holding their last values until written) can
// be given `property` (not inherited: `behavior`, `-after-bind`) now by a rule, inline
// or runtime style: templ's own shape, and any selector reading one of `then`; true
// too where templ holds a handler. The row alone: its cells are the caller's to answer
// for. False holds for the sheets in force; a later sheet syncs the whole page.
bool rows_may_have(const element& templ, std::span<const attribute_key> then, const std::wstring& property);

// e.insert(row, index); with `inert` (rows_may_have said no `behavior` of row's
// template, and no cell row holds can be given one) the row is not listed for a
// behavior sync of its own unless it or a cell holds handlers: a later change of its
// attributes or style lists it as for any element.
void insert_row(const element& e, const element& row, unsigned index, bool inert);

// insert_row(e, row, ~0u, inert) for each of rows in their order, what all of them
// change noted once for e: a page's rows put in at once.
void append_rows(const element& e, std::span<const element> rows, bool inert);

// e's element kids, in their order: child(i) for each i below children_count(), in one
// pass over the kids' list.
std::vector<element> element_kids(const element& e);

// e's element kids from `from` on taken out, in their order: what e.child(n - 1).detach()
// for n from the count down to from + 1 does, the kids' list told once that it changed.
std::vector<element> detach_kids_from(const element& e, unsigned from);

}  // namespace htmlayout::dom
