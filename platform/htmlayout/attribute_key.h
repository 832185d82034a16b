#pragma once
// Attribute names looked up once, for code that writes the same names on many elements
// (a list's rows): the engine keeps each name once per process, and a key compares as
// one pointer where the text would be compared character by character on every row.
#include <functional>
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

// What writing each of a list of names touches in a document (whether a selector reads
// it, whether it is `class`, whether a lookup index is built for it), asked once per name
// and kept while the document's sheets, the names they read and its indexes stay as they
// were: a fill writes the same names on each of its rows. Held by one writer at a time.
class name_uses {
 public:
  explicit name_uses(size_t count) : uses_(count) {}

 private:
  friend struct NameUsesAccess;
  std::vector<unsigned char> uses_;  // per name: 1 asked, 2 read, 4 class, 8 indexed
  const void* doc_ = nullptr;
  unsigned at_ = 0, index_at_ = 0;
};

// element::set_attribute_at, append_new_attribute and reuse_without_kids by key; given
// `uses`, the key is its i-th name.
void set_attribute_at(const element& e, unsigned at, const attribute_key& name, std::wstring_view value);
void append_new_attribute(const element& e, const attribute_key& name, std::wstring_view value);
void set_attribute_at(const element& e, unsigned at, const attribute_key& name, std::wstring_view value,
                      name_uses& uses, size_t i);
void append_new_attribute(const element& e, const attribute_key& name, std::wstring_view value, name_uses& uses,
                          size_t i);
bool reuse_without_kids(const element& e, const element& templ, std::unique_ptr<kid_maker>& maker,
                        const std::vector<attribute_key>& then);
// The same, the maker asked of `maker` once the row is known to be reused: given the one
// the row still waits with (null where its kids were made), it returns the row's new one,
// or null having made that one over for the row, which then keeps it.
bool reuse_without_kids(const element& e, const element& templ,
                        const std::function<std::unique_ptr<kid_maker>(kid_maker* had)>& maker,
                        const std::vector<attribute_key>& then);

// e.get_attribute, has_attribute, get_attribute_int, set_attribute and
// remove_attribute by key: the same answers and changes, the name found as one pointer.
const wchar_t* get_attribute(const element& e, const attribute_key& name);
bool has_attribute(const element& e, const attribute_key& name);
int get_attribute_int(const element& e, const attribute_key& name, int def);
void set_attribute(const element& e, const attribute_key& name, std::wstring_view value);
void remove_attribute(const element& e, const attribute_key& name);

// e.kids_marked(from, 0, name.str()) by key.
std::vector<element> kids_marked(const element& e, unsigned from, const attribute_key& name);

// How many of e's element kids from `from` on carry no `skip` and no `words` attribute
// holding `word` among its words (as has_class reads `class`): in one pass, no handle
// made on any.
unsigned kids_count_unmarked(const element& e, unsigned from, const attribute_key& skip, const attribute_key& words,
                             std::wstring_view word);

// The attribute `name` of e's first `room` element kids, by key, into out (null where a
// kid has none): what get_attribute of child(i) gives each. Returns the count of e's
// element kids.
unsigned kids_attribute(const element& e, const attribute_key& name, const wchar_t** out, unsigned room);

// Whether a value of the i-th name of `uses` on e can wait for a tail: a `data-` name
// that no selector of e's sheets reads, no lookup index is kept by and no behavior reads.
// Asked again once the sheets or indexes change: a name read since never waits.
bool attribute_can_wait(const element& e, const attribute_key& name, name_uses& uses, size_t i);
// Appends names[0..count), in their order, with values that wait for the tail
// set_attribute_tail gives e: no style, index or behavior changes by them
// (attribute_can_wait said so). A page's rows leave most of their data waiting.
void append_waiting_attributes(const element& e, const attribute_key* names, size_t count);
// The value of the attribute at `at`, when it is `name`, made one that waits for e's
// tail (as append_waiting_attributes); false, and nothing changed, where `at` holds
// another name.
bool set_waiting_at(const element& e, unsigned at, const attribute_key& name);
// A count of a tail held by its maker while rows still take it: a row that reads its
// values lets its own count go, and the last one gone takes the tail with it.
class attr_tail_hold {
 public:
  explicit attr_tail_hold(const attr_tail* tail);
  ~attr_tail_hold();
  attr_tail_hold(const attr_tail_hold&) = delete;
  attr_tail_hold& operator=(const attr_tail_hold&) = delete;

 private:
  const attr_tail* t_;
};
// The tail e's waiting values come from, as row `row` of it, the first time one of them
// or all of e's attributes are read (a copy of e reads them). A tail e had goes.
void set_attribute_tail(const element& e, const attr_tail* tail, unsigned row);

}  // namespace htmlayout::dom
