#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/htmlayout/attribute_key.h"
#include "platform/htmlayout/sel.h"
#include "platform/htmlayout/select_outside.h"

namespace htmlayout {
namespace css {
namespace {

using dom::Node;

bool IsSpace(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}
bool IsIdent(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
         c == L'_' || c >= 0x80;
}
int HexVal(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

class SelParser {
 public:
  explicit SelParser(std::wstring_view s) : s_(s) {}

  std::shared_ptr<SelectorList> List(bool nested) {
    auto l = std::make_shared<SelectorList>();
    for (;;) {
      Skip();
      Complex c;
      if (!ComplexSel(c)) return nullptr;
      l->items.push_back(std::move(c));
      Skip();
      if (i_ < s_.size() && s_[i_] == L',') {
        ++i_;
        continue;
      }
      break;
    }
    if (nested) {
      if (i_ >= s_.size() || s_[i_] != L')') return nullptr;
      ++i_;
    } else if (i_ != s_.size()) {
      return nullptr;
    }
    return l;
  }

 private:
  void Skip() {
    while (i_ < s_.size() && IsSpace(s_[i_])) ++i_;
  }

  // Escape after a backslash at i_ (already past it).
  void Escape(std::wstring& out) {
    if (i_ >= s_.size()) return;
    if (HexVal(s_[i_]) >= 0) {
      unsigned long v = 0;
      int n = 0;
      while (i_ < s_.size() && n < 6 && HexVal(s_[i_]) >= 0) v = v * 16 + HexVal(s_[i_++]), ++n;
      if (i_ < s_.size() && IsSpace(s_[i_])) ++i_;
      if (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) v = 0xFFFD;
      out += wchar_t(v);
    } else {
      out += s_[i_++];
    }
  }

  bool Ident(std::wstring& out) {
    size_t b = i_;
    while (i_ < s_.size()) {
      if (s_[i_] == L'\\') {
        if (++i_ >= s_.size()) return false;
        Escape(out);
      } else if (IsIdent(s_[i_])) {
        out += s_[i_++];
      } else {
        break;
      }
    }
    return i_ > b;
  }

  bool String(std::wstring& out) {
    wchar_t q = s_[i_++];
    while (i_ < s_.size() && s_[i_] != q) {
      if (s_[i_] == L'\\') {
        ++i_;
        Escape(out);
      } else {
        out += s_[i_++];
      }
    }
    if (i_ >= s_.size()) return false;
    ++i_;
    return true;
  }

  bool ComplexSel(Complex& c) {
    Compound first;
    if (!CompoundSel(first)) return false;
    c.parts.push_back(std::move(first));
    for (;;) {
      size_t save = i_;
      bool sp = i_ < s_.size() && IsSpace(s_[i_]);
      Skip();
      if (i_ >= s_.size() || s_[i_] == L',' || s_[i_] == L')') {
        i_ = save;
        break;
      }
      wchar_t comb = L' ';
      if (s_[i_] == L'>' || s_[i_] == L'+' || s_[i_] == L'~') {
        comb = s_[i_++];
        Skip();
      } else if (!sp) {
        return false;
      }
      Compound next;
      if (!CompoundSel(next)) return false;
      c.combs.push_back(comb);
      c.parts.push_back(std::move(next));
    }
    unsigned a = 0, b = 0, t = 0;
    for (auto& p : c.parts) {
      a += unsigned(p.ids.size());
      b += unsigned(p.classes.size() + p.attrs.size() + p.nth.size() + p.nth_last.size()) +
           (p.root + p.first + p.last + p.empty) + __builtin_popcount(p.state_on | p.state_off);
      for (auto& n : p.nots) {
        unsigned m = 0;
        for (auto& x : n->items) m = std::max(m, x.specificity);
        b += 0;  // :not adds its argument's weight
        a += m >> 16, b += (m >> 8) & 0xFF, t += m & 0xFF;
      }
      if (!p.tag.empty()) ++t;
    }
    c.specificity = (std::min(a, 255u) << 16) | (std::min(b, 255u) << 8) | std::min(t, 255u);
    return true;
  }

  bool Nth(std::wstring_view arg, int& a, int& b) {
    std::wstring s;
    for (wchar_t ch : arg)
      if (!IsSpace(ch)) s += (ch >= L'A' && ch <= L'Z') ? wchar_t(ch + 32) : ch;
    if (s == L"odd") return a = 2, b = 1, true;
    if (s == L"even") return a = 2, b = 0, true;
    size_t n = s.find(L'n');
    auto num = [](const std::wstring& t, int& out) {
      if (t.empty()) return false;
      size_t k = 0;
      bool neg = false;
      if (t[0] == L'+' || t[0] == L'-') neg = t[0] == L'-', ++k;
      if (k >= t.size()) return false;
      long v = 0;
      for (; k < t.size(); ++k) {
        if (t[k] < L'0' || t[k] > L'9') return false;
        v = v * 10 + (t[k] - L'0');
        if (v > 1000000) return false;
      }
      out = int(neg ? -v : v);
      return true;
    };
    if (n == std::wstring::npos) {
      a = 0;
      return num(s, b);
    }
    std::wstring as = s.substr(0, n), bs = s.substr(n + 1);
    if (as.empty() || as == L"+")
      a = 1;
    else if (as == L"-")
      a = -1;
    else if (!num(as, a))
      return false;
    if (bs.empty()) return b = 0, true;
    return num(bs, b);
  }

  bool Pseudo(Compound& p) {
    std::wstring name;
    if (!Ident(name)) return false;
    name = dom::LowerAscii(name);
    if (i_ < s_.size() && s_[i_] == L'(') {
      ++i_;
      if (name == L"not") {
        auto l = List(true);
        if (!l) return false;
        p.nots.push_back(l);
        return true;
      }
      size_t e = s_.find(L')', i_);
      if (e == std::wstring_view::npos) return false;
      std::wstring_view arg = s_.substr(i_, e - i_);
      i_ = e + 1;
      int a = 0, b = 0;
      if (!Nth(arg, a, b)) return false;
      if (name == L"nth-child")
        p.nth.push_back({a, b});
      else if (name == L"nth-last-child")
        p.nth_last.push_back({a, b});
      else
        return false;
      return true;
    }
    struct S {
      const wchar_t* n;
      unsigned on, off;
    };
    static const S states[] = {
        {L"link", STATE_LINK, 0},
        {L"hover", STATE_HOVER, 0},
        {L"active", STATE_ACTIVE, 0},
        {L"focus", STATE_FOCUS, 0},
        {L"visited", STATE_VISITED, 0},
        {L"current", STATE_CURRENT, 0},
        {L"checked", STATE_CHECKED, 0},
        {L"disabled", STATE_DISABLED, 0},
        {L"enabled", 0, STATE_DISABLED},
        {L"read-only", STATE_READONLY, 0},
        {L"readonly", STATE_READONLY, 0},
        {L"expanded", STATE_EXPANDED, 0},
        {L"collapsed", STATE_COLLAPSED, 0},
        {L"incomplete", STATE_INCOMPLETE, 0},
        {L"focusable", STATE_FOCUSABLE, 0},
        {L"anchor", STATE_ANCHOR, 0},
        {L"owns-popup", STATE_OWNS_POPUP, 0},
        {L"busy", STATE_BUSY, 0},
        {L"pressed", STATE_PRESSED, 0},
        {L"popup", STATE_POPUP, 0},
    };
    for (auto& s : states)
      if (name == s.n) {
        p.state_on |= s.on;
        p.state_off |= s.off;
        return true;
      }
    if (name == L"root") return p.root = true;
    if (name == L"first-child" || name == L"first") return p.first = true;
    if (name == L"last-child" || name == L"last") return p.last = true;
    if (name == L"only-child") return p.first = p.last = true;
    if (name == L"empty") return p.empty = true;
    return false;
  }

  bool Attr(Compound& p) {
    Skip();
    AttrCond c;
    if (!Ident(c.name)) return false;
    c.name = dom::LowerAscii(c.name);
    c.key = c.name;
    Skip();
    if (i_ >= s_.size()) return false;
    if (s_[i_] == L']') {
      ++i_;
      p.attrs.push_back(std::move(c));
      return true;
    }
    wchar_t o = s_[i_];
    if (o == L'=') {
      c.op = AttrCond::kEquals;
      ++i_;
    } else if (i_ + 1 < s_.size() && s_[i_ + 1] == L'=') {
      switch (o) {
        case L'^':
          c.op = AttrCond::kPrefix;
          break;
        case L'*':
          c.op = AttrCond::kContains;
          break;
        case L'$':
          c.op = AttrCond::kSuffix;
          break;
        case L'~':
          c.op = AttrCond::kWord;
          break;
        case L'|':
          c.op = AttrCond::kDash;
          break;
        default:
          return false;
      }
      i_ += 2;
    } else {
      return false;
    }
    Skip();
    if (i_ >= s_.size()) return false;
    if (s_[i_] == L'"' || s_[i_] == L'\'') {
      if (!String(c.value)) return false;
    } else {
      // bare value: anything up to the bracket or a blank
      while (i_ < s_.size() && s_[i_] != L']' && !IsSpace(s_[i_])) {
        if (s_[i_] == L'\\') {
          ++i_;
          Escape(c.value);
        } else {
          c.value += s_[i_++];
        }
      }
    }
    Skip();
    if (i_ < s_.size() && (s_[i_] == L'i' || s_[i_] == L'I')) {
      c.nocase = true;
      ++i_;
      Skip();
    }
    if (i_ >= s_.size() || s_[i_] != L']') return false;
    ++i_;
    p.attrs.push_back(std::move(c));
    return true;
  }

  bool CompoundSel(Compound& p) {
    bool any = false;
    if (i_ < s_.size() && s_[i_] == L'*') {
      ++i_;
      any = true;
    } else if (i_ < s_.size() && (IsIdent(s_[i_]) || s_[i_] == L'\\')) {
      std::wstring t;
      if (!Ident(t)) return false;
      p.tag = dom::LowerAscii(t);
      any = true;
    }
    while (i_ < s_.size()) {
      wchar_t c = s_[i_];
      if (c == L'#') {
        ++i_;
        std::wstring id;
        if (!Ident(id)) return false;
        p.ids.push_back(std::move(id));
      } else if (c == L'.') {
        ++i_;
        std::wstring cl;
        if (!Ident(cl)) return false;
        p.classes.push_back(std::move(cl));
      } else if (c == L'[') {
        ++i_;
        if (!Attr(p)) return false;
      } else if (c == L':') {
        ++i_;
        if (!Pseudo(p)) return false;
      } else {
        break;
      }
      any = true;
    }
    return any;
  }

  std::wstring_view s_;
  size_t i_ = 0;
};

bool HasWord(std::wstring_view list, std::wstring_view w) {
  size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && IsSpace(list[i])) ++i;
    size_t b = i;
    while (i < list.size() && !IsSpace(list[i])) ++i;
    if (i > b && list.substr(b, i - b) == w) return true;
  }
  return false;
}

bool AttrMatches(const AttrCond& c, const Node* n) {
  bool found = false;
  std::wstring_view v = dom::AttrOfName(n, c.key, &found);
  if (!found) return false;
  std::wstring lv, lw;
  std::wstring_view w = c.value;
  if (c.nocase) {
    lv = dom::LowerAscii(v), lw = dom::LowerAscii(w);
    v = lv, w = lw;
  }
  switch (c.op) {
    case AttrCond::kExists:
      return true;
    case AttrCond::kEquals:
      return v == w;
    case AttrCond::kPrefix:
      return !w.empty() && v.substr(0, w.size()) == w;
    case AttrCond::kContains:
      return !w.empty() && v.find(w) != std::wstring_view::npos;
    case AttrCond::kSuffix:
      return !w.empty() && v.size() >= w.size() && v.substr(v.size() - w.size()) == w;
    case AttrCond::kWord:
      return HasWord(v, w);
    case AttrCond::kDash:
      return v == w || (v.size() > w.size() && v.substr(0, w.size()) == w && v[w.size()] == L'-');
  }
  return false;
}

bool NthMatch(int a, int b, int pos) {
  if (a == 0) return pos == b;
  int d = pos - b;
  return d % a == 0 && d / a >= 0;
}

const Node* PrevElement(const Node* n) {
  if (!n->parent) return nullptr;
  const auto& v = n->parent->kids();
  const Node* prev = nullptr;
  for (const Node* k : v) {
    if (k == n) return prev;
    if (!k->text_node) prev = k;
  }
  return nullptr;
}

const dom::Name& IdName() {
  static const dom::Name id(L"id");
  return id;
}

}  // namespace

bool ShapeMayMatch(const Compound& p, const Node* n) {
  if (n->text_node) return false;
  if (!p.tag.empty() && p.tag != n->tag) return false;
  bool f;
  for (auto& id : p.ids)
    if (dom::AttrOfName(n, IdName(), &f) != id || !f) return false;
  if (!p.classes.empty()) {
    static const dom::Name kClass(L"class");
    std::wstring_view cl = dom::AttrOfName(n, kClass, &f);
    for (auto& c : p.classes)
      if (!HasWord(cl, c)) return false;
  }
  for (auto& a : p.attrs)
    if (!AttrMatches(a, n)) return false;
  return true;
}

namespace {

bool CompoundMatches(const Compound& p, const Node* n, const Node* root) {
  if (n->text_node) return false;
  if (!p.tag.empty() && p.tag != n->tag) return false;
  if ((n->state & p.state_on) != p.state_on || (n->state & p.state_off)) return false;
  if (p.root && n != root) return false;
  if (!ShapeMayMatch(p, n)) return false;
  if (p.empty) {
    if (n->held_text) return false;  // a held text is never empty
    for (const Node* k : n->kids())
      if (!k->text_node || !k->text.empty()) return false;
  }
  if (p.first || p.last || !p.nth.empty() || !p.nth_last.empty()) {
    if (!n->parent) return false;
    int pos = 0, count = 0;
    for (const Node* k : n->parent->kids()) {
      if (k->text_node) continue;
      ++count;
      if (k == n) pos = count;
    }
    if (p.first && pos != 1) return false;
    if (p.last && pos != count) return false;
    for (auto& [a, b] : p.nth)
      if (!NthMatch(a, b, pos)) return false;
    for (auto& [a, b] : p.nth_last)
      if (!NthMatch(a, b, count - pos + 1)) return false;
  }
  for (auto& l : p.nots)
    if (Matches(*l, n, root)) return false;
  return true;
}

bool MatchFrom(const Complex& c, size_t idx, const Node* n, const Node* root) {
  if (!CompoundMatches(c.parts[idx], n, root)) return false;
  if (idx == 0) return true;
  switch (c.combs[idx - 1]) {
    case L'>':
      return n->parent && MatchFrom(c, idx - 1, n->parent, root);
    case L'+': {
      const Node* p = PrevElement(n);
      return p && MatchFrom(c, idx - 1, p, root);
    }
    case L'~':
      for (const Node* p = PrevElement(n); p; p = PrevElement(p))
        if (MatchFrom(c, idx - 1, p, root)) return true;
      return false;
    default:
      for (const Node* p = n->parent; p; p = p->parent)
        if (MatchFrom(c, idx - 1, p, root)) return true;
      return false;
  }
}

const Node* DocRoot(const Node* n) {
  if (n->doc && n->doc->root) return n->doc->root;
  while (n->parent) n = n->parent;
  return n;
}

// Whether no element the pending kids of n would make could be the subject of l: each
// item's last part names a tag, an attribute (an id, a class) or a state that nothing
// of theirs can have. A walk for l need not make them.
bool NoneCanMatchBelow(const SelectorList& l, const Node* n) {
  if (!n->pending()) return false;
  const dom::kid_maker& p = *n->pending();
  for (const Complex& c : l.items) {
    if (c.parts.empty()) continue;
    const Compound& s = c.parts.back();
    bool impossible = !s.tag.empty() && !p.may_hold(s.tag, {});
    if (!impossible && !s.ids.empty()) impossible = !p.may_hold({}, L"id");
    if (!impossible && !s.classes.empty()) impossible = !p.may_hold({}, L"class");
    for (size_t i = 0; !impossible && i < s.attrs.size(); ++i) impossible = !p.may_hold({}, s.attrs[i].name);
    if (!impossible && s.state_on) impossible = !p.may_have_state(s.state_on);
    if (!impossible) return false;
  }
  return true;
}

// Pre-order walk over the descendants of root; cb returns true to stop. An element
// passed(e) says may be passed by has its kids left unmade and unwalked.
template <class F, class P>
void Walk(const Node* root, F&& cb, P&& passed) {
  std::vector<std::pair<const Node*, size_t>> st;
  st.push_back({root, 0});
  while (!st.empty()) {
    auto& [n, k] = st.back();
    if (k >= n->element_kids().size()) {
      st.pop_back();
      continue;
    }
    const Node* c = n->element_kids()[k++];
    if (c->text_node) continue;
    if (cb(c)) return;
    if (c->pending() && passed(c)) continue;
    if (!c->element_kids().empty()) st.push_back({c, 0});
  }
}

template <class F>
void WalkFor(const Node* root, const SelectorList& l, F&& cb) {
  Walk(root, cb, [&](const Node* c) { return NoneCanMatchBelow(l, c); });
}

// Elements whose attribute `name` (lower case) is exactly `value`, in document order,
// from the document's index of that attribute.
const std::vector<Node*>* Candidates(DocumentImpl* doc, const std::wstring& name, const std::wstring& value) {
  auto& idx = doc->attr_index[name];
  if (!idx.name) {
    idx.name = dom::Name(name).stored();
    ++doc->attr_index_names;
  }
  if (idx.gen != doc->tree_gen) {
    idx.by_value.clear();
    Walk(
        doc->root,
        [&](const Node* c) {
          ++doc->indexed;
          bool f = false;
          std::wstring_view v = dom::AttrOf(c, name, &f);
          if (f) idx.by_value[std::wstring(v)].push_back(const_cast<Node*>(c));
          return false;
        },
        [&](const Node* c) { return !c->pending()->may_hold({}, name); });
    idx.gen = doc->tree_gen;
  }
  auto it = idx.by_value.find(value);
  return it == idx.by_value.end() ? nullptr : &it->second;
}

// Whether a comes before b in document order; neither holds the other.
bool BeforeInDocument(const Node* a, const Node* b) {
  std::vector<const Node*> pa, pb;
  for (; a; a = a->parent) pa.push_back(a);
  for (; b; b = b->parent) pb.push_back(b);
  size_t i = pa.size(), j = pb.size();
  while (i > 1 && j > 1 && pa[i - 2] == pb[j - 2]) --i, --j;
  if (i < 2 || j < 2) return i < j;  // one is an ancestor of the other: it comes first
  Node* parent = const_cast<Node*>(pa[i - 1]);
  dom::IndexKids(parent);
  return pa[i - 2]->pos < pb[j - 2]->pos;
}

}  // namespace

// Changes taken into the indexes with no indexed lookup between them: past these, as a
// list fills or empties row by row, the indexes go stale and are built again when asked.
constexpr unsigned kKeptChangesWithoutLookup = 32;

// A row appended to a long list would otherwise make the next lookup by each attribute
// walk the whole page again: its own elements are added where the walk would find them.
void IndexAppended(Node* n, unsigned before) {
  DocumentImpl* doc = n->doc;
  if (!doc || doc->attr_index.empty() || ++doc->index_kept_changes > kKeptChangesWithoutLookup) return;
  bool connected = false;
  for (const Node* p = n; p && !connected; p = p->parent) connected = p == doc->root;
  // Named references, not a structured binding: the lambdas below capture them.
  for (auto& entry : doc->attr_index) {
    const std::wstring& name = entry.first;
    auto& idx = entry.second;
    if (idx.gen != before) continue;
    idx.gen = doc->tree_gen;
    if (!connected) continue;  // the walk starts at the root: a detached subtree holds nothing
    std::vector<std::pair<std::wstring_view, Node*>> found;
    const auto take = [&](const Node* c) {
      ++doc->indexed;
      bool f = false;
      std::wstring_view v = dom::AttrOf(c, name, &f);
      if (f) found.push_back({v, const_cast<Node*>(c)});
      return false;
    };
    const auto passed = [&](const Node* c) { return !c->pending()->may_hold({}, name); };
    take(n);
    if (!(n->pending() && passed(n))) Walk(n, take, passed);
    for (const auto& [value, node] : found) {
      std::vector<Node*>& list = idx.by_value[std::wstring(value)];
      // Nothing listed lies inside n's subtree; most often all of it comes before.
      auto at = list.end();
      while (at != list.begin() && at[-1] != node && BeforeInDocument(node, at[-1])) --at;
      // Entries of n's subtree come in document order: each goes after the one before it.
      list.insert(at, node);
    }
  }
}

// A line taken away from a long list, as a scan desk undoes one: the others keep their
// entries.
void IndexRemoved(Node* n, bool connected, unsigned before) {
  DocumentImpl* doc = n->doc;
  if (!doc || doc->attr_index.empty() || ++doc->index_kept_changes > kKeptChangesWithoutLookup) return;
  for (auto& entry : doc->attr_index) {
    const std::wstring& name = entry.first;
    auto& idx = entry.second;
    if (idx.gen != before) continue;
    idx.gen = doc->tree_gen;
    if (!connected) continue;
    const auto drop = [&](const Node* c) {
      ++doc->indexed;
      bool f = false;
      std::wstring_view v = dom::AttrOf(c, name, &f);
      if (!f) return false;
      auto it = idx.by_value.find(std::wstring(v));
      if (it == idx.by_value.end()) return false;
      std::vector<Node*>& list = it->second;
      list.erase(std::remove(list.begin(), list.end(), c), list.end());
      if (list.empty()) idx.by_value.erase(it);
      return false;
    };
    // The walks that made the entries passed the same pending rows.
    const auto passed = [&](const Node* c) { return !c->pending()->may_hold({}, name); };
    drop(n);
    if (!(n->pending() && passed(n))) Walk(n, drop, passed);
  }
}

std::shared_ptr<SelectorList> ParseSelector(std::wstring_view text) {
  if (text.size() > 4096) return nullptr;
  return SelParser(text).List(false);
}

namespace {
struct SelectorCache {
  std::mutex mutex;
  std::unordered_map<std::wstring, std::shared_ptr<SelectorList>> lists;
  // A walk tests every element against one selector: the last one answers without a
  // hash of its text.
  std::wstring last_text;
  std::shared_ptr<SelectorList> last;
  ~SelectorCache();
};
// Constant-initialised, so it outlives every static with a destructor: pages still open
// at exit are released by statics destroyed after the cache, and their searches then
// parse their selectors anew.
bool g_selector_cache_gone = false;
SelectorCache::~SelectorCache() { g_selector_cache_gone = true; }
}  // namespace

std::shared_ptr<SelectorList> CachedSelector(std::wstring_view text) {
  if (g_selector_cache_gone) return ParseSelector(text);
  // Process-wide rather than thread_local: a thread_local with a destructor would
  // pin the library in memory and defeat the launcher's reload.
  static SelectorCache cache;
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (cache.last && text == cache.last_text) return cache.last;
  std::wstring key(text);
  auto it = cache.lists.find(key);
  std::shared_ptr<SelectorList> l;
  if (it != cache.lists.end()) {
    l = it->second;
  } else {
    if (cache.lists.size() > 1024) cache.lists.clear();
    l = ParseSelector(text);
    cache.lists.emplace(key, l);
  }
  if (l) {
    cache.last_text = std::move(key);
    cache.last = l;
  }
  return l;
}

bool Matches(const Complex& c, const dom::Node* n, const dom::Node* root) {
  return !c.parts.empty() && MatchFrom(c, c.parts.size() - 1, n, root);
}

bool Matches(const SelectorList& l, const dom::Node* n, const dom::Node* root) {
  for (auto& c : l.items)
    if (Matches(c, n, root)) return true;
  return false;
}

}  // namespace css

namespace dom {

// Nodes walked under an element before the page's index of a value is asked instead.
constexpr int kScopedWalk = 48;

element element::find_first(wname selector) const {
  if (!n_) return {};
  auto l = css::CachedSelector(selector);
  if (!l) return {};
  // a single selector ending in #id or [name=value]: look at the elements with that
  // value only. The index of an attribute is built once the page stays unchanged
  // between two such lookups, so code that changes the page between lookups never pays
  // more than the walk.
  DocumentImpl* d = n_->doc;
  const std::wstring* key = nullptr;
  // Attribute names are lower-cased as the selector is parsed.
  static const std::wstring kId = L"id";
  const std::wstring* name = nullptr;
  if (d && l->items.size() == 1) {
    const css::Compound& last = l->items[0].parts.back();
    if (!last.ids.empty()) {
      name = &kId, key = &last.ids[0];
    } else {
      for (auto& a : last.attrs)
        if (a.op == css::AttrCond::kEquals && !a.nocase) {
          name = &a.name, key = &a.value;
          break;
        }
    }
  }
  if (key) {
    d->index_kept_changes = 0;
    auto at = d->attr_index.find(*name);
    bool indexed = at != d->attr_index.end() && at->second.gen == d->tree_gen;
    indexed = indexed || d->index_want_gen == d->tree_gen;
    d->index_want_gen = d->tree_gen;
    if (indexed && is_connected()) {
      // A cell looked up inside one row of a long list: the row's own few nodes are
      // fewer than the page's elements of that value, each of which is walked up to
      // its root to be turned away.
      bool small = true;
      int seen = 0;
      const Node* near = nullptr;
      css::WalkFor(n_, *l, [&](const Node* c) {
        if (++seen > kScopedWalk) return !(small = false);
        if (css::Matches(*l, c, n_)) return (near = c), true;
        return false;
      });
      if (small) return element(const_cast<Node*>(near));
      auto* cand = css::Candidates(d, *name, *key);
      if (!cand) return {};
      for (Node* c : *cand) {
        if (c == n_ || !css::Matches(l->items[0], c, n_)) continue;
        for (const Node* p = c->parent; p; p = p->parent)
          if (p == n_) return element(c);
      }
      return {};
    }
  }
  const Node* found = nullptr;
  css::WalkFor(n_, *l, [&](const Node* c) {
    if (css::Matches(*l, c, n_)) {
      found = c;
      return true;
    }
    return false;
  });
  return element(const_cast<Node*>(found));
}

void element::select(wname selector, const std::function<bool(const element&)>& cb) const {
  // collect first so callbacks may change the tree
  for (const element& h : select_all(selector))
    if (cb(h)) return;
}

std::vector<element> element::select_all(wname selector) const {
  std::vector<element> r;
  if (!n_) return r;
  auto l = css::CachedSelector(selector);
  if (!l) return r;
  css::WalkFor(n_, *l, [&](const Node* c) {
    if (css::Matches(*l, c, n_)) r.emplace_back(const_cast<Node*>(c));
    return false;
  });
  return r;
}

element element::find_nearest_parent(wname selector) const {
  if (!n_) return {};
  auto l = css::CachedSelector(selector);
  if (!l) return {};
  const Node* root = css::DocRoot(n_);
  for (Node* p = n_; p; p = p->parent)
    if (!p->text_node && css::Matches(*l, p, root)) return element(p);
  return {};
}

namespace {

struct OutsideWalk {
  const css::SelectorList& list;
  const Node* root;  // what :root means, as for element::test
  const Node* cut;
  unsigned cut_from;
  bool first_only;
  // The id each item ends on, when every item names one: most elements are turned
  // away by their id alone.
  std::vector<std::wstring_view> ids;
  bool by_id = false;
  std::vector<element>& out;

  bool Take(const Node* n) const {
    if (by_id) {
      bool found = false;
      const std::wstring_view id = AttrOfName(n, css::IdName(), &found);
      if (!found || std::find(ids.begin(), ids.end(), id) == ids.end()) return false;
    }
    return css::Matches(list, n, root);
  }
  // True once the first is found with `first_only`.
  bool Below(const Node* p) const {
    unsigned at = 0;
    for (Node* k : p->element_kids()) {
      if (k->text_node) continue;
      if (p == cut && at >= cut_from) break;
      ++at;
      if (Take(k)) {
        out.emplace_back(k);
        if (first_only) return true;
      }
      if (k->pending() && css::NoneCanMatchBelow(list, k)) continue;
      if (Below(k)) return true;
    }
    return false;
  }
};

}  // namespace

std::vector<element> select_outside(const element& root, std::wstring_view selector, const element& cut,
                                    unsigned cut_from, bool first_only) {
  std::vector<element> out;
  const Node* r = root.node();
  if (!r) return out;
  const auto l = css::CachedSelector(selector);
  if (!l) return out;
  OutsideWalk walk{*l, css::DocRoot(r), cut.node(), cut_from, first_only, {}, !l->items.empty(), out};
  for (const css::Complex& c : l->items) {
    if (c.parts.empty() || c.parts.back().ids.empty()) {
      walk.by_id = false;
      break;
    }
    walk.ids.push_back(c.parts.back().ids[0]);
  }
  walk.Below(r);
  return out;
}

namespace {

// select_outside's walk for several selectors at once, each taking its first match.
struct OutsideFirstEach {
  std::vector<std::shared_ptr<css::SelectorList>> lists;  // null: not a selector, or found
  // per list, the id each of its items ends on when every item names one (most elements
  // are turned away by their id alone), else empty
  std::vector<std::vector<std::wstring_view>> ids;
  const Node* root;
  const Node* cut;
  unsigned cut_from;
  std::vector<element>& out;
  size_t left;

  // True once each has its element.
  bool Below(const Node* p) {
    unsigned at = 0;
    for (Node* k : p->element_kids()) {
      if (k->text_node) continue;
      if (p == cut && at >= cut_from) break;
      ++at;
      bool below = !k->pending();
      bool hasId = false;
      const std::wstring_view id = AttrOfName(k, css::IdName(), &hasId);
      for (size_t i = 0; i < lists.size(); ++i) {
        if (!lists[i]) continue;
        const bool byId = !ids[i].empty();
        if ((!byId || (hasId && std::find(ids[i].begin(), ids[i].end(), id) != ids[i].end())) &&
            css::Matches(*lists[i], k, root)) {
          out[i] = element(k);
          lists[i] = nullptr;
          if (--left == 0) return true;
          continue;
        }
        below = below || !css::NoneCanMatchBelow(*lists[i], k);
      }
      if (below && Below(k)) return true;
    }
    return false;
  }
};

}  // namespace

std::vector<element> select_outside_first_each(const element& root, const std::vector<std::wstring>& selectors,
                                               const element& cut, unsigned cut_from) {
  std::vector<element> out(selectors.size());
  const Node* r = root.node();
  if (!r) return out;
  OutsideFirstEach walk{{}, {}, css::DocRoot(r), cut.node(), cut_from, out, 0};
  for (const std::wstring& sel : selectors) {
    std::shared_ptr<css::SelectorList> l = sel.empty() ? nullptr : css::CachedSelector(sel);
    if (l && l->items.empty()) l = nullptr;
    std::vector<std::wstring_view> ids;
    if (l) {
      ++walk.left;
      for (const css::Complex& c : l->items) {
        if (c.parts.empty() || c.parts.back().ids.empty()) {
          ids.clear();
          break;
        }
        ids.push_back(c.parts.back().ids[0]);
      }
    }
    walk.lists.push_back(std::move(l));
    walk.ids.push_back(std::move(ids));
  }
  if (walk.left) walk.Below(r);
  return out;
}

bool element::test(wname selector) const {
  if (!n_) return false;
  auto l = css::CachedSelector(selector);
  return l && css::Matches(*l, n_, css::DocRoot(n_));
}

std::wstring QuoteSelectorValue(std::wstring_view value) {
  std::wstring r = L"\"";
  for (wchar_t c : value) {
    if (c == L'"' || c == L'\\') {
      r += L'\\';
      r += c;
    } else if (c < 0x20 || c == 0x7F) {
      wchar_t buf[12];
      swprintf(buf, 12, L"\\%x ", unsigned(c));
      r += buf;
    } else {
      r += c;
    }
  }
  r += L'"';
  return r;
}

unsigned kids_count_unmarked(const element& e, unsigned from, const attribute_key& skip, const attribute_key& words,
                             std::wstring_view word) {
  const Node* n = e.node();
  if (!n) return 0;
  const Name skipName = Name::FromStored(skip.stored()), wordsName = Name::FromStored(words.stored());
  unsigned at = 0, count = 0;
  for (const Node* k : n->element_kids()) {
    if (k->text_node || at++ < from) continue;
    bool found = false;
    (void)AttrOfName(k, skipName, &found);
    if (found) continue;
    const std::wstring_view list = AttrOfName(k, wordsName, &found);
    if (!found || !css::HasWord(list, word)) ++count;
  }
  return count;
}

bool element::has_class(std::wstring_view name) const {
  if (!n_) return false;
  static const Name kClass(L"class");
  bool found = false;
  const std::wstring_view classes = AttrOfName(n_, kClass, &found);
  return found && css::HasWord(classes, name);
}

}  // namespace dom
}  // namespace htmlayout
