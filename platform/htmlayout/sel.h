#pragma once
// Compiled selectors (engine-internal).
#include <memory>
#include <string>
#include <vector>

#include "platform/htmlayout/impl.h"

namespace htmlayout::css {

struct AttrCond {
  enum Op { kExists, kEquals, kPrefix, kContains, kSuffix, kWord, kDash };
  std::wstring name;
  dom::Name key;  // name, stored
  Op op = kExists;
  std::wstring value;
  bool nocase = false;
};

struct Compound {
  std::wstring tag;  // empty: any
  std::vector<std::wstring> ids, classes;
  std::vector<AttrCond> attrs;
  unsigned state_on = 0, state_off = 0;
  bool root = false, first = false, last = false, empty = false;
  std::vector<std::pair<int, int>> nth, nth_last;  // a*n+b
  std::vector<std::shared_ptr<SelectorList>> nots;
};

struct Complex {
  std::vector<Compound> parts;  // left to right
  std::vector<wchar_t> combs;   // between parts[i] and parts[i+1]: ' ', '>', '+', '~'
  unsigned specificity = 0;
};

struct SelectorList {
  std::vector<Complex> items;
};

// Null when the text is not a valid selector.
std::shared_ptr<SelectorList> ParseSelector(std::wstring_view text);
// Cached parse for repeated queries.
std::shared_ptr<SelectorList> CachedSelector(std::wstring_view text);
// `root` is what :root means (the search root, the document root or a style set's owner).
bool Matches(const Complex& c, const dom::Node* n, const dom::Node* root);
bool Matches(const SelectorList& l, const dom::Node* n, const dom::Node* root);
// Whether p could match n or an element of n's tag and attributes anywhere: its
// tag, ids, classes and attributes only.
bool ShapeMayMatch(const Compound& p, const dom::Node* n);

}  // namespace htmlayout::css
