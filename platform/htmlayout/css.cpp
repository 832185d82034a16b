// Style sheets and the cascade of the properties pages read back.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/textconv.h"
#include "platform/htmlayout/css_gen.h"
#include "platform/htmlayout/journal.h"
#include "platform/htmlayout/lifetime.h"
#include "platform/htmlayout/sel.h"
#include "platform/htmlayout/shape_key.h"

namespace htmlayout {
namespace css {

namespace {
const dom::Name& StyleName() {
  static const dom::Name style(L"style");
  return style;
}
}  // namespace

struct RuleEntry {
  std::shared_ptr<SelectorList> list;  // keeps `sel` alive
  const Complex* sel = nullptr;
  std::shared_ptr<std::vector<Declaration>> decls;
  unsigned order = 0;
  unsigned media = 3;       // 1 screen, 2 print
  bool structural = false;  // declares behavior or style-set
  bool box = false;         // declares something layout reads
};

struct StyleSheet {
  std::vector<RuleEntry> rules;
  std::map<std::wstring, std::vector<RuleEntry>> sets;
  SheetTraits traits;
  // What the sheet was made from (its text, base and imported sheets), hashed: equal
  // sheets of two pages give equal keys.
  dom::content_key content;
  std::vector<dom::content_key> imported;  // in the order the text imports them
};

namespace {

using dom::Node;

bool IsSpace(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

std::wstring_view Trim(std::wstring_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::wstring StripComments(std::wstring_view s) {
  std::wstring out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    wchar_t c = s[i];
    if (c == L'"' || c == L'\'') {
      size_t e = i + 1;
      while (e < s.size() && s[e] != c && s[e] != L'\n') e += (s[e] == L'\\') ? 2 : 1;
      e = std::min(e, s.size() - 1);
      out.append(s.substr(i, e - i + 1));
      i = e;
    } else if (c == L'/' && i + 1 < s.size() && s[i + 1] == L'*') {
      size_t e = s.find(L"*/", i + 2);
      i = e == std::wstring_view::npos ? s.size() : e + 1;
      out += L' ';
    } else {
      out += c;
    }
  }
  return out;
}

// Index of the first of `stops` at nesting level 0 from i (strings and brackets skipped).
size_t FindTop(std::wstring_view s, size_t i, std::wstring_view stops) {
  int depth = 0;
  for (; i < s.size(); ++i) {
    wchar_t c = s[i];
    if (c == L'"' || c == L'\'') {
      size_t e = i + 1;
      while (e < s.size() && s[e] != c) e += (s[e] == L'\\') ? 2 : 1;
      i = std::min(e, s.size());
      continue;
    }
    if (depth == 0 && stops.find(c) != std::wstring_view::npos) return i;
    if (c == L'(' || c == L'[') ++depth;
    if ((c == L')' || c == L']') && depth > 0) --depth;
  }
  return std::wstring_view::npos;
}

// End of the block that opens at s[open] == '{': index of its '}' (or size).
size_t BlockEnd(std::wstring_view s, size_t open) {
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    wchar_t c = s[i];
    if (c == L'"' || c == L'\'') {
      size_t e = i + 1;
      while (e < s.size() && s[e] != c) e += (s[e] == L'\\') ? 2 : 1;
      i = std::min(e, s.size());
      continue;
    }
    if (c == L'{') ++depth;
    if (c == L'}' && --depth == 0) return i;
  }
  return s.size();
}

unsigned MediaMask(std::wstring_view q) {
  unsigned m = 0;
  size_t i = 0;
  while (i <= q.size()) {
    size_t e = q.find(L',', i);
    if (e == std::wstring_view::npos) e = q.size();
    std::wstring part = dom::LowerAscii(Trim(q.substr(i, e - i)));
    if (part.rfind(L"only ", 0) == 0) part = part.substr(5);
    size_t sp = part.find_first_of(L" \t(");
    std::wstring type = part.substr(0, sp);
    if (type == L"all" || type.empty()) m |= 3;
    if (type == L"screen") m |= 1;
    if (type == L"print") m |= 2;
    i = e + 1;
  }
  return m;
}

std::wstring Unquote(std::wstring_view v) {
  v = Trim(v);
  if (v.size() >= 2 && (v.front() == L'"' || v.front() == L'\'') && v.back() == v.front() &&
      v.find(v.front(), 1) == v.size() - 1)
    return std::wstring(v.substr(1, v.size() - 2));
  return std::wstring(v);
}

constexpr const wchar_t* kSides[] = {L"top", L"right", L"bottom", L"left"};

// The longhands a shorthand sets (none for any other name).
std::vector<std::wstring> Longhands(const std::wstring& name) {
  std::vector<std::wstring> out;
  if (name == L"margin" || name == L"padding") {
    for (auto* side : kSides) out.push_back(name + L"-" + side);
  } else if (name == L"border") {
    for (auto* part : {L"width", L"style", L"color"}) {
      out.push_back(std::wstring(L"border-") + part);
      for (auto* side : kSides) out.push_back(std::wstring(L"border-") + side + L"-" + part);
    }
    for (auto* side : kSides) out.push_back(std::wstring(L"border-") + side);
  } else if (name == L"border-width" || name == L"border-style" || name == L"border-color") {
    for (auto* side : kSides) out.push_back(L"border-" + std::wstring(side) + name.substr(6));
  } else {
    for (auto* side : kSides)
      if (name == std::wstring(L"border-") + side)
        for (auto* part : {L"-width", L"-style", L"-color"}) out.push_back(name + part);
  }
  return out;
}

// Sets a cascaded declaration: a shorthand replaces the longhands declared before it,
// so what comes later in the cascade wins as in CSS.
void Assign(std::map<std::wstring, std::wstring>& props, const std::wstring& name, const std::wstring& value) {
  if (name.starts_with(L"margin") || name.starts_with(L"padding") || name.starts_with(L"border"))
    for (auto& l : Longhands(name)) props.erase(l);
  props[name] = value;
}

bool IsBoxProp(std::wstring_view n) {
  return n == L"display" || n == L"width" || n == L"height" || n == L"flow" || n.starts_with(L"margin") ||
         n.starts_with(L"padding") || n.starts_with(L"border") || n.starts_with(L"overflow") ||
         n.starts_with(L"foreground-") || n == L"-draggable" || n == L"position" || n == L"left" || n == L"top";
}

void NoteTraits(const SelectorList& l, SheetTraits& t) {
  for (auto& c : l.items) {
    for (wchar_t k : c.combs) t.combinators = t.combinators || k == L'+' || k == L'~';
    for (auto& p : c.parts) {
      t.positions = t.positions || p.first || p.last || !p.nth.empty() || !p.nth_last.empty();
      t.empty = t.empty || p.empty;
      t.tail = t.tail || p.last || !p.nth_last.empty();
      t.tail_far = t.tail_far || !p.nth_last.empty();
      for (auto& n : p.nots)
        if (n) NoteTraits(*n, t);
    }
  }
}

std::shared_ptr<StyleSheet> Parse(std::wstring_view text, const Document* doc, const std::wstring& base, int depth,
                                  std::vector<ResourceRead>* reads);

struct SheetParser {
  const Document* doc;
  std::wstring base;
  int depth;
  StyleSheet& sheet;
  std::vector<ResourceRead>* reads = nullptr;  // every import read, nested ones included
  unsigned order = 0;

  void Block(std::wstring_view s, unsigned media, std::vector<RuleEntry>* into) {
    size_t i = 0;
    while (i < s.size()) {
      while (i < s.size() && (IsSpace(s[i]) || s[i] == L';' || s[i] == L'}')) ++i;
      if (i >= s.size()) break;
      if (s[i] == L'@') {
        size_t e = FindTop(s, i, L"{;");
        std::wstring_view prelude = s.substr(i + 1, (e == std::wstring_view::npos ? s.size() : e) - i - 1);
        size_t kw = 0;
        while (kw < prelude.size() && !IsSpace(prelude[kw]) && prelude[kw] != L'"' && prelude[kw] != L'(' &&
               prelude[kw] != L'\'')
          ++kw;
        std::wstring name = dom::LowerAscii(prelude.substr(0, kw));
        std::wstring_view arg = Trim(prelude.substr(kw));
        if (e == std::wstring_view::npos || s[e] == L';') {
          if (name == L"import") Import(arg, media, into);
          i = e == std::wstring_view::npos ? s.size() : e + 1;
          continue;
        }
        size_t close = BlockEnd(s, e);
        std::wstring_view body = s.substr(e + 1, close - e - 1);
        if (name == L"media")
          Block(body, media & MediaMask(arg), into);
        else if ((name == L"set" || name == L"style-set") && !into)
          Block(body, media, &sheet.sets[Unquote(arg)]);
        i = close + 1;
        continue;
      }
      size_t e = FindTop(s, i, L"{}");
      if (e == std::wstring_view::npos) break;
      if (s[e] == L'}') {  // junk before a stray brace
        i = e + 1;
        continue;
      }
      size_t close = BlockEnd(s, e);
      std::wstring_view sel = Trim(s.substr(i, e - i));
      std::wstring_view body = s.substr(e + 1, close - e - 1);
      i = close + 1;
      auto list = ParseSelector(sel);
      if (!list || media == 0) continue;
      auto decls = std::make_shared<std::vector<Declaration>>(ParseDeclarations(body));
      NoteTraits(*list, sheet.traits);
      for (auto& c : list->items) {
        RuleEntry r;
        r.list = list;
        r.sel = &c;
        r.decls = decls;
        r.order = order++;
        r.media = media;
        for (auto& d : *decls) {
          r.structural = r.structural || d.name == L"behavior" || d.name == L"style-set";
          r.box = r.box || IsBoxProp(d.name);
        }
        (into ? *into : sheet.rules).push_back(std::move(r));
      }
    }
  }

  void Import(std::wstring_view arg, unsigned media, std::vector<RuleEntry>* into) {
    if (!doc || depth >= 8) return;
    std::wstring_view a = arg;
    std::wstring url;
    if (a.substr(0, 4) == L"url(") {
      size_t e = a.find(L')');
      if (e == std::wstring_view::npos) return;
      url = Unquote(a.substr(4, e - 4));
      a = Trim(a.substr(e + 1));
    } else {
      size_t e = FindTop(a, 0, L" \t\n");
      if (e == std::wstring_view::npos) e = a.size();
      url = Unquote(a.substr(0, e));
      a = Trim(a.substr(e));
    }
    if (!a.empty()) media &= MediaMask(a);
    std::wstring full = doc->ResolveUrl(url);
    std::string bytes;
    const bool loaded = doc->LoadResource(full, bytes);
    if (reads) reads->push_back({full, loaded, loaded ? bytes : std::string()});
    if (!loaded) return;
    auto sub = Parse(qv::Utf8ToWide(bytes), doc, full, depth + 1, reads);
    sheet.imported.push_back(sub->content);
    sheet.traits.combinators = sheet.traits.combinators || sub->traits.combinators;
    sheet.traits.positions = sheet.traits.positions || sub->traits.positions;
    sheet.traits.empty = sheet.traits.empty || sub->traits.empty;
    sheet.traits.tail = sheet.traits.tail || sub->traits.tail;
    sheet.traits.tail_far = sheet.traits.tail_far || sub->traits.tail_far;
    for (auto& r : sub->rules) {
      r.order = order++;
      r.media &= media;
      (into ? *into : sheet.rules).push_back(r);
    }
    if (!into)
      for (auto& [n, rs] : sub->sets)
        for (auto& r : rs) {
          r.order = order++;
          sheet.sets[n].push_back(r);
        }
  }
};

const wchar_t kUserAgentCss[] =
    L"head,script,style,title,meta,link,include,template{display:none}"
    L"[hidden]{display:none}"
    L"popup,menu.popup,li>menu{display:none}"
    L"popup:popup,menu.popup:popup,li>menu:popup{display:block}";

struct Global {
  std::mutex mu;
  std::vector<std::shared_ptr<StyleSheet>> master;
  std::atomic<unsigned> gen{1};
};
// Asked on every style look-up: inlined, it costs the guard's one test.
[[gnu::always_inline]] inline Global& G() {
  static Global g;
  return g;
}

const StyleSheet& UserAgent() {
  static std::shared_ptr<StyleSheet> s = ParseStyleSheet(kUserAgentCss, nullptr, L"");
  return *s;
}

bool IsInherited(const std::wstring& p) {
  // as views, so that most names are told apart by their length alone
  using namespace std::string_view_literals;
  static constexpr std::wstring_view list[] = {L"visibility"sv, L"color"sv,       L"font"sv,       L"font-family"sv,
                                               L"font-size"sv,  L"font-weight"sv, L"font-style"sv, L"white-space"sv,
                                               L"text-align"sv, L"cursor"sv,      L"direction"sv,  L"line-height"sv};
  const std::wstring_view v = p;
  for (const std::wstring_view x : list)
    if (v == x) return true;
  return false;
}

std::vector<std::wstring> SplitNames(std::wstring_view v, bool* append) {
  std::vector<std::wstring> r;
  *append = false;
  std::wstring cur;
  auto flush = [&] {
    if (!cur.empty()) r.push_back(Unquote(cur));
    cur.clear();
  };
  for (wchar_t c : v) {
    if (IsSpace(c) || c == L',') {
      flush();
    } else if (c == L'~' && cur.empty() && r.empty()) {
      *append = true;
    } else {
      cur += c;
    }
  }
  flush();
  if (r.size() == 1 && dom::EqualsNoCase(r[0], L"none")) r.clear();
  return r;
}

struct Applied {
  unsigned long long key;
  const Declaration* d;
};

enum Mode : unsigned { kFull = 0, kLight = 1, kBox = 2 };

void Collect(const std::vector<RuleEntry>& rules, unsigned origin, unsigned sheet_no, unsigned media,
             const Node* n, const Node* root, std::vector<Applied>& out, unsigned mode) {
  for (auto& r : rules) {
    if (!(r.media & media) || (mode == kLight && !r.structural) || (mode == kBox && !r.box)) continue;
    if (!Matches(*r.sel, n, root)) continue;
    for (auto& d : *r.decls) {
      unsigned long long k = (static_cast<unsigned long long>(d.important) << 62) |
                             (static_cast<unsigned long long>(origin) << 56) |
                             (static_cast<unsigned long long>(r.sel->specificity & 0xFFFFFF) << 32) |
                             (static_cast<unsigned long long>(sheet_no & 0xFFF) << 20) | (r.order & 0xFFFFF);
      out.push_back({k, &d});
    }
  }
}

struct SetScope {
  std::wstring name;
  const Node* owner = nullptr;
};

}  // namespace

std::vector<Declaration> ParseDeclarations(std::wstring_view text) {
  std::vector<Declaration> out;
  std::wstring s = StripComments(text);
  std::wstring_view v = s;
  size_t i = 0;
  while (i < v.size()) {
    size_t e = FindTop(v, i, L";");
    if (e == std::wstring_view::npos) e = v.size();
    std::wstring_view item = v.substr(i, e - i);
    i = e + 1;
    size_t colon = item.find(L':');
    if (colon == std::wstring_view::npos) continue;
    Declaration d;
    d.name = dom::LowerAscii(Trim(item.substr(0, colon)));
    std::wstring_view val = Trim(item.substr(colon + 1));
    size_t bang = val.rfind(L'!');
    if (bang != std::wstring_view::npos && dom::EqualsNoCase(Trim(val.substr(bang + 1)), L"important")) {
      d.important = true;
      val = Trim(val.substr(0, bang));
    }
    if (d.name.empty() || d.name.find_first_of(L" \t{}") != std::wstring::npos) continue;
    d.value = std::wstring(val);
    out.push_back(std::move(d));
  }
  return out;
}

namespace {
// Two lanes of different mixes, so that texts of equal key are, in practice, equal.
struct ContentHasher {
  dom::content_key key{0xcbf29ce484222325ULL, 0x9e3779b97f4a7c15ULL};
  void Word(unsigned long long v) {
    key.a = (key.a ^ v) * 0x100000001b3ULL;
    key.b = std::rotl((key.b ^ v) * 0xff51afd7ed558ccdULL, 29) + 0xc4ceb9fe1a85ec53ULL;
  }
  void Text(std::wstring_view t) {
    Word(t.size());
    for (wchar_t c : t) Word(static_cast<unsigned long long>(c));
  }
  void Key(const dom::content_key& k) { Word(k.a), Word(k.b); }
};
}  // namespace

namespace {

std::shared_ptr<StyleSheet> Parse(std::wstring_view text, const Document* doc, const std::wstring& base, int depth,
                                  std::vector<ResourceRead>* reads) {
  auto sheet = std::make_shared<StyleSheet>();
  std::wstring clean = StripComments(text);
  SheetParser p{doc, base, depth, *sheet, reads};
  p.Block(clean, 3, nullptr);
  ContentHasher h;
  h.Text(clean);
  h.Text(base);
  for (const dom::content_key& k : sheet->imported) h.Key(k);
  sheet->content = h.key;
  return sheet;
}

// Parsed sheets kept at a time; past it the table empties.
constexpr size_t kParsedSheets = 64;

}  // namespace

std::shared_ptr<StyleSheet> ParseStyleSheet(std::wstring_view text, const Document* doc,
                                            const std::wstring& base, int depth) {
  return Parse(text, doc, base, depth, nullptr);
}

bool ReadsTheSame(const Document& doc, const std::vector<ResourceRead>& reads) {
  std::string bytes;
  for (const ResourceRead& r : reads) {
    bytes.clear();
    const bool loaded = doc.LoadResource(r.url, bytes);
    if (loaded != r.loaded || (loaded && bytes != r.bytes)) return false;
  }
  return true;
}

// Every window opened parsed its page's sheets anew, a good share of opening it. A parse
// depends on the text, where it came from, the page's address (imports resolve against
// it) and what its imports read, so an entry keeps those reads and is taken only when
// each reads the same again through the asking document's loader: a changed, removed or
// newly readable imported file is parsed again. Sheets are never changed once parsed,
// so documents on any thread share them.
std::shared_ptr<StyleSheet> SharedStyleSheet(std::wstring_view text, const Document* doc, const std::wstring& base) {
  if (!doc) return ParseStyleSheet(text, doc, base);
  struct Entry {
    std::shared_ptr<StyleSheet> sheet;
    std::vector<ResourceRead> reads;
  };
  struct Table {
    std::mutex mu;
    std::unordered_map<std::wstring, std::shared_ptr<const Entry>> by_key;
  };
  static Table* t = [] {
    ReleaseAtUnload([] { delete t; });
    return new Table;
  }();
  std::wstring key;
  key.reserve(text.size() + base.size() + doc->base_url().size() + 2);
  key.append(text).append(1, L'\0').append(base).append(1, L'\0').append(doc->base_url());
  std::shared_ptr<const Entry> hit;
  {
    std::lock_guard<std::mutex> lk(t->mu);
    auto it = t->by_key.find(key);
    if (it != t->by_key.end()) hit = it->second;
  }
  if (hit && ReadsTheSame(*doc, hit->reads)) return hit->sheet;
  auto made = std::make_shared<Entry>();
  made->sheet = Parse(text, doc, base, 0, &made->reads);
  std::shared_ptr<StyleSheet> sheet = made->sheet;
  std::lock_guard<std::mutex> lk(t->mu);
  if (t->by_key.size() >= kParsedSheets && !t->by_key.count(key)) t->by_key.clear();
  t->by_key[std::move(key)] = std::move(made);
  return sheet;
}

static SetScope ScopeOf(const Node* n, bool light);

struct LightResult {
  LightParts parts;
  const Node* owner = nullptr;
};

// Full cascade, or (light) only what decides behaviors: `behavior` and `style-set`.
static void Compute(Node* n, ComputedStyle* full, LightResult* ls) {
  const bool light = ls != nullptr;
  DocumentImpl* doc = n->doc;
  unsigned media = (doc && doc->media == L"print") ? 2 : 1;
  const Node* root = n;
  if (doc && doc->root)
    root = doc->root;
  else
    while (root->parent) root = root->parent;

  std::vector<std::shared_ptr<StyleSheet>> master;
  {
    std::lock_guard<std::mutex> lk(G().mu);
    master = G().master;
  }
  std::vector<Applied> ap;
  Collect(UserAgent().rules, 0, 0, media, n, root, ap, light ? kLight : kFull);
  for (unsigned k = 0; k < master.size(); ++k)
    Collect(master[k]->rules, 1, k, media, n, root, ap, light ? kLight : kFull);
  if (doc)
    for (unsigned k = 0; k < doc->sheets.size(); ++k)
      Collect(doc->sheets[k]->rules, 2, k, media, n, root, ap, light ? kLight : kFull);
  bool found = false;
  std::wstring_view inl = dom::AttrOfName(n, StyleName(), &found);
  std::vector<Declaration> light_inline;
  if (found) {
    std::vector<Declaration>* decls = &light_inline;
    if (full) {
      if (full->inline_src != inl) {
        full->inline_src = std::wstring(inl);
        full->inline_decls = ParseDeclarations(inl);
      }
      decls = &full->inline_decls;
    } else {
      light_inline = ParseDeclarations(inl);
    }
    for (unsigned k = 0; k < decls->size(); ++k) {
      auto& d = (*decls)[k];
      ap.push_back({(static_cast<unsigned long long>(d.important) << 62) | (4ull << 56) | k, &d});
    }
  }
  std::vector<Declaration> runtime;
  for (auto& [name, value] : n->runtime_style()) runtime.push_back({name, value, false});
  for (unsigned k = 0; k < runtime.size(); ++k) ap.push_back({(5ull << 56) | k, &runtime[k]});

  // the style set in force: the element's own, else the nearest ancestor's
  auto own_set = [&]() {
    std::wstring v;
    unsigned long long best = 0;
    bool have = false;
    for (auto& a : ap)
      if (a.d->name == L"style-set" && (!have || a.key >= best)) best = a.key, v = a.d->value, have = true;
    return Unquote(v);
  }();
  SetScope scope;
  if (!own_set.empty() && !dom::EqualsNoCase(own_set, L"none")) {
    scope.name = own_set;
    scope.owner = n;
  } else if (n->parent) {
    scope = ScopeOf(n->parent, light);
  }
  if (!scope.name.empty()) {
    auto add_sets = [&](const std::vector<std::shared_ptr<StyleSheet>>& sheets, unsigned origin) {
      for (unsigned k = 0; k < sheets.size(); ++k) {
        auto it = sheets[k]->sets.find(scope.name);
        if (it != sheets[k]->sets.end())
          Collect(it->second, origin, 0x800 + k, media, n, scope.owner, ap, light ? kLight : kFull);
      }
    };
    add_sets(master, 1);
    if (doc) add_sets(doc->sheets, 2);
  }

  std::stable_sort(ap.begin(), ap.end(), [](const Applied& a, const Applied& b) { return a.key < b.key; });
  std::vector<std::wstring>& behaviors = light ? ls->parts.behaviors : full->behaviors;
  behaviors.clear();
  for (auto& a : ap) {
    if (a.d->name != L"behavior") continue;
    bool append = false;
    auto names = SplitNames(a.d->value, &append);
    if (!append) behaviors.clear();
    for (auto& x : names)
      if (std::find(behaviors.begin(), behaviors.end(), x) == behaviors.end()) behaviors.push_back(x);
  }
  if (light) {
    ls->parts.set = scope.name;
    ls->owner = scope.owner;
    return;
  }
  ComputedStyle& cs = *full;
  cs.props.clear();
  cs.inherited.clear();
  for (auto& a : ap)
    if (a.d->name != L"behavior") Assign(cs.props, a.d->name, a.d->value);
  cs.set_name = scope.name;
  cs.set_owner = scope.owner;
  // inheritance
  const ComputedStyle* ps = n->parent ? &Computed(n->parent) : nullptr;
  for (auto it = cs.props.begin(); it != cs.props.end(); ++it)
    if (it->second == L"inherit") {
      it->second = ps ? ps->props.count(it->first) ? ps->props.at(it->first) : L"" : L"";
      cs.inherited.push_back(it->first);
    }
  if (ps)
    for (auto& [k, v] : ps->props)
      if (IsInherited(k) && !cs.props.count(k)) {
        cs.props[k] = v;
        cs.inherited.push_back(k);
      }
}

static SetScope ScopeOf(const Node* n, bool light) {
  SetScope s;
  if (light) {
    const LightStyle ls = ComputedLight(const_cast<Node*>(n));
    s.name = ls.set;
    s.owner = ls.owner;
    return s;
  }
  const ComputedStyle& cs = Computed(const_cast<Node*>(n));
  s.name = cs.set_name;
  s.owner = cs.set_owner;
  return s;
}

SheetTraits TraitsOf(DocumentImpl* doc) {
  unsigned master = G().gen;
  if (doc->traits_at == doc->global_at && doc->traits_master == master && doc->traits_at != 0)
    return doc->traits;
  SheetTraits t;
  {
    std::lock_guard<std::mutex> lk(G().mu);
    for (auto& m : G().master)
      t.combinators |= m->traits.combinators, t.positions |= m->traits.positions, t.empty |= m->traits.empty,
          t.tail |= m->traits.tail, t.tail_far |= m->traits.tail_far;
  }
  for (auto& sh : doc->sheets)
    t.combinators |= sh->traits.combinators, t.positions |= sh->traits.positions, t.empty |= sh->traits.empty,
        t.tail |= sh->traits.tail, t.tail_far |= sh->traits.tail_far;
  if (doc->global_at == 0) doc->global_at = ++doc->epoch, ++doc->marks;
  doc->traits = t;
  doc->traits_at = doc->global_at;
  doc->traits_master = master;
  return t;
}

struct Declared {
  std::vector<std::shared_ptr<StyleSheet>> sheets;  // the selectors below lie in these
  std::unordered_map<std::wstring, DeclaredBy> by_name;
  // By property, the attribute names its declaring selectors read in any compound, a
  // :not() included (`id` for #ids, `class` for classes), stored.
  std::unordered_map<std::wstring, std::vector<const std::wstring*>> reads;
};

// What the sheets in force alone decide, for every document whose sheets, master sheets
// and media are the same (SheetsKey): each page of a window opened again, or of another
// list on the same sheets, worked out anew which rules declare each property and the box
// and behaviors of every style class it met. A style class is kept by what makes it (tag,
// state, the attributes selectors read, place, and the parent's kept class), so one page's
// class is the class of the same element on another. A page keeps its own table of
// classes (StyleShare) and asks this one, under its lock, once for each class it has no
// answer for yet.
struct KeptSheets {
  std::mutex mu;
  std::shared_ptr<const Declared> declared;
  struct Class {
    unsigned parent = 0;  // the parent's kept class; 0 for the root
    bool root = false;
    dom::Name tag;
    unsigned state = 0;
    unsigned eidx = 0, count = 0;
    bool filled = false;
    std::vector<std::pair<dom::Name, std::wstring>> attrs;
    const BoxStyle* box = nullptr;       // null until worked out
    const LightParts* light = nullptr;   // null until worked out
    int owner_up = -1;
    std::vector<std::pair<std::wstring, std::wstring>> answers;  // get_style_attribute, by name
    // Of a row's class: the kept classes of the element kids, in order, of a row of it
    // that was styled cell by cell (KeepRowCells); empty until then.
    std::vector<unsigned> cells;
  };
  std::vector<Class> classes;  // by kept number - 1
  std::unordered_multimap<size_t, unsigned> by_hash;
};

namespace {


// dom::sheets_content_key of d.
dom::content_key SheetsKey(DocumentImpl* d) {
  TraitsOf(d);  // sets global_at on first use
  const unsigned master = G().gen.load();
  if (d->content_at != d->global_at || d->content_master != master || d->content_at == 0) {
    ContentHasher h;
    h.Word(master);
    h.Text(d->media);
    h.Word(d->sheets.size());
    for (const auto& sh : d->sheets) h.Key(sh->content);
    d->content = h.key;
    d->content_at = d->global_at;
    d->content_master = master;
  }
  return d->content;
}

// Sets of sheets kept at a time (the table empties past it), and classes kept per set:
// a page of more classes than that computes the rest itself, as it did before.
constexpr size_t kKeptKeys = 32, kKeptClasses = 4096;

// The kept work of the sheets in force in d, shared with the other documents of that key.
const std::shared_ptr<KeptSheets>& KeptFor(DocumentImpl* d) {
  if (d->kept && d->kept_at == d->global_at && d->kept_master == G().gen.load()) return d->kept;
  const dom::content_key key = SheetsKey(d);
  struct KeyHash {
    size_t operator()(const dom::content_key& k) const { return size_t(k.a ^ std::rotl(k.b, 17)); }
  };
  struct Table {
    std::mutex mu;
    unsigned master = 0;  // the newest master generation asked for: older keys are dropped
    std::unordered_map<dom::content_key, std::shared_ptr<KeptSheets>, KeyHash> by_key;
  };
  // Handed back at unload; documents still open keep theirs.
  static Table* t = [] {
    ReleaseAtUnload([] { delete t; });
    return new Table;
  }();
  {
    std::lock_guard<std::mutex> lk(t->mu);
    if (d->content_master > t->master) {
      t->by_key.clear();
      t->master = d->content_master;
    }
    if (d->content_master == t->master) {
      auto it = t->by_key.find(key);
      if (it == t->by_key.end()) {
        if (t->by_key.size() >= kKeptKeys) t->by_key.clear();
        it = t->by_key.emplace(key, std::make_shared<KeptSheets>()).first;
      }
      d->kept = it->second;
    } else {
      d->kept = std::make_shared<KeptSheets>();  // a master sheet changed since: its own
    }
  }
  d->kept_at = d->content_at;
  d->kept_master = d->content_master;
  return d->kept;
}

void NoteReads(const Complex& sel, std::vector<const std::wstring*>& into) {
  static const dom::Name kId(L"id"), kClass(L"class");
  auto note = [&into](const std::wstring* name) {
    if (std::find(into.begin(), into.end(), name) == into.end()) into.push_back(name);
  };
  for (const Compound& p : sel.parts) {
    if (!p.ids.empty()) note(kId.stored());
    if (!p.classes.empty()) note(kClass.stored());
    for (const AttrCond& a : p.attrs) note(a.key.stored());
    for (const auto& n : p.nots)
      if (n)
        for (const Complex& c : n->items) NoteReads(c, into);
  }
}

// The rules in force declaring each property, built once for the pages of one key.
std::shared_ptr<const Declared> DeclaredFor(DocumentImpl* doc) {
  const std::shared_ptr<KeptSheets> kept = KeptFor(doc);
  {
    std::lock_guard<std::mutex> lk(kept->mu);
    if (kept->declared) return kept->declared;
  }
  auto made = std::make_shared<Declared>();
  unsigned master = 0;
  {
    std::lock_guard<std::mutex> lk(G().mu);
    made->sheets = G().master;
    master = G().gen.load();
  }
  made->sheets.insert(made->sheets.end(), doc->sheets.begin(), doc->sheets.end());
  auto& names = made->by_name;
  auto& reads = made->reads;
  auto add = [&names, &reads](const StyleSheet& sh) {
      for (auto& r : sh.rules)
        for (auto& d : *r.decls) {
          auto& by = names[d.name];
          if (by.last == r.sel) continue;
          by.last = r.sel;
          NoteReads(*r.sel, reads[d.name]);
          if (r.sel->parts.empty()) {
            by.any.push_back(r.sel);
            continue;
          }
          const Compound& p = r.sel->parts.back();
          if (!p.ids.empty())
            by.by_id[p.ids.front()].push_back(r.sel);
          else if (!p.classes.empty())
            by.by_class[p.classes.front()].push_back(r.sel);
          else if (!p.attrs.empty())
            by.by_attr[p.attrs.front().key.stored()].push_back(r.sel);
          else if (!p.tag.empty())
            by.by_tag[dom::Name(p.tag).stored()].push_back(r.sel);
          else
            by.any.push_back(r.sel);
        }
      for (auto& [set, rules] : sh.sets)
        for (auto& r : rules)
          for (auto& d : *r.decls) {
            auto& by = names[d.name];
            by.scoped = true;
            if (by.scoped_selectors.empty() || by.scoped_selectors.back() != r.sel) {
              by.scoped_selectors.push_back(r.sel);
              NoteReads(*r.sel, reads[d.name]);
            }
          }
    };
  add(UserAgent());
  for (auto& sh : made->sheets) add(*sh);
  if (master != doc->kept_master) return made;  // the master sheets moved on meanwhile
  std::lock_guard<std::mutex> lk(kept->mu);
  if (!kept->declared) kept->declared = std::move(made);
  return kept->declared;
}

}  // namespace

namespace {

// The declaring rules of the sheets in force in doc.
const Declared& DeclaredIn(DocumentImpl* doc) {
  unsigned master = G().gen;
  TraitsOf(doc);  // makes sure global_at is set
  if (doc->declared_at != doc->global_at || doc->declared_master != master || !doc->declared) {
    doc->declared = DeclaredFor(doc);
    doc->asked_in = nullptr;  // a new table may take the old one's address
    doc->declared_at = doc->global_at;
    doc->declared_master = master;
  }
  return *doc->declared;
}

}  // namespace

bool DeclaringRulesRead(DocumentImpl* doc, const std::wstring& property, const dom::Name& name) {
  if (!doc || ((property.empty() || property[0] != L'-') && IsInherited(property))) return true;
  const Declared& d = DeclaredIn(doc);
  const auto it = d.reads.find(property);
  return it != d.reads.end() && std::find(it->second.begin(), it->second.end(), name.stored()) != it->second.end();
}

namespace {

// Whether n's run-time style or its style attribute may set the property: a plain search
// of the attribute, where a hit may be a value, which only costs the full cascade.
bool MaySetItself(Node* n, const std::wstring& name) {
  for (auto& [k, v] : n->runtime_style())
    if (k == name) return true;
  bool found = false;
  const std::wstring_view inl = dom::AttrOfName(n, StyleName(), &found);
  return found && dom::LowerAscii(inl).find(name) != std::wstring::npos;
}

}  // namespace

bool MayHaveProperty(Node* n, const std::wstring& name, bool shape_only) {
  DocumentImpl* doc = n->doc;
  if (!doc || ((name.empty() || name[0] != L'-') && IsInherited(name))) return true;
  const Declared& declared = DeclaredIn(doc);
  if (MaySetItself(n, name)) return true;
  if (doc->asked_in != &declared || doc->asked_name != name) {
    const auto it = declared.by_name.find(name);
    doc->asked_by = it == declared.by_name.end() ? nullptr : &it->second;
    doc->asked_name = name;
    doc->asked_in = &declared;
  }
  if (!doc->asked_by) return false;
  return DeclaredMayReach(n, name, *doc->asked_by, shape_only);
}

bool PropertyAsk::May(Node* n) {
  DocumentImpl* doc = n->doc;
  if (!doc || always_) return true;
  if (doc != doc_ || doc->declared != declared_) {
    doc_ = doc;
    if ((name_.empty() || name_[0] != L'-') && IsInherited(name_)) return always_ = true;
    const Declared& declared = DeclaredIn(doc);
    declared_ = doc->declared;
    const auto it = declared.by_name.find(name_);
    by_ = it == declared.by_name.end() ? nullptr : &it->second;
  }
  // Only a shared block is kept: one that may still change, or whose values wait, is not.
  if (!kept_ || !shape_only_ || !n->attrs.shared() || !n->runtime_style().empty()) return Ask(n);
  ShapeAnswers& k = *kept_;
  if (k.declared != declared_) {
    k = ShapeAnswers();
    k.declared = declared_;
  }
  const std::wstring* tag = n->tag.stored();
  // a walk meets a row's cells in the order the walk before met them: the entry after
  // the last one found comes first
  const unsigned size = unsigned(k.kept.size());
  for (unsigned i = 0; i < size; ++i) {
    const unsigned at = (k.hint + i) % size;
    if (const ShapeAnswers::Kept& e = k.kept[at]; e.tag == tag && n->attrs.shares_with(e.attrs)) {
      k.hint = (at + 1) % size;
      return e.may;
    }
  }
  ShapeAnswers::Kept& e = k.kept[k.next];
  k.next = (k.next + 1) % size;
  k.hint = k.next;
  e.may = Ask(n);
  e.tag = tag;
  e.attrs = n->attrs;
  return e.may;
}

bool PropertyAsk::Ask(Node* n) {
  if (MaySetItself(n, name_)) return true;
  return by_ && DeclaredMayReach(n, name_, *by_, shape_only_);
}

bool DeclaredMayReach(Node* n, const std::wstring& name, const DeclaredBy& by, bool shape_only) {
  DocumentImpl* doc = n->doc;
  if (by.scoped) {
    if (!shape_only) return true;
    // A set's rule reaches elements under an owner of the set; :root is the owner
    // itself, which only an element that may have a style-set is.
    for (const Complex* sel : by.scoped_selectors) {
      if (sel->parts.empty()) continue;
      const Compound& last = sel->parts.back();
      if (last.root ? name == L"style-set" || MayHaveProperty(n, L"style-set", true) : ShapeMayMatch(last, n))
        return true;
    }
  }
  // List hooks ask every cell for properties that only the rows declare: matching the
  // few declaring selectors is far cheaper than the cascade.
  const Node* root = doc->root;
  if (!root)
    for (root = n; root->parent;) root = root->parent;
  auto may = [&](const std::vector<const Complex*>& sels) {
    for (const Complex* sel : sels)
      if (shape_only ? !sel->parts.empty() && ShapeMayMatch(sel->parts.back(), n) : Matches(*sel, n, root))
        return true;
    return false;
  };
  if (may(by.any)) return true;
  if (const auto t = by.by_tag.find(n->tag.stored()); t != by.by_tag.end() && may(t->second)) return true;
  if (!by.by_attr.empty())
    for (size_t i = 0, k = n->attrs.size(); i < k; ++i)  // the names alone
      if (const auto t = by.by_attr.find(n->attrs.raw(i).first.stored()); t != by.by_attr.end() && may(t->second))
        return true;
  if (!by.by_id.empty()) {
    static const dom::Name kId(L"id");
    bool has = false;
    const std::wstring_view id = dom::AttrOfName(n, kId, &has);
    if (const auto t = by.by_id.find(id); has && t != by.by_id.end() && may(t->second)) return true;
  }
  if (!by.by_class.empty()) {
    static const dom::Name kClass(L"class");
    bool has = false;
    const std::wstring_view cl = dom::AttrOfName(n, kClass, &has);
    for (size_t i = 0; has && i < cl.size();) {
      while (i < cl.size() && IsSpace(cl[i])) ++i;
      const size_t b = i;
      while (i < cl.size() && !IsSpace(cl[i])) ++i;
      if (i == b) continue;
      if (const auto t = by.by_class.find(cl.substr(b, i - b)); t != by.by_class.end() && may(t->second)) return true;
    }
  }
  return false;
}

namespace {

// A change of the master sheet makes every style of the document stale.
void NoteMaster(DocumentImpl* doc) {
  unsigned master = G().gen;
  if (doc->seen_master != master) {
    doc->seen_master = master;
    doc->global_at = ++doc->epoch;
    ++doc->marks;
  }
}

// A cached style is good when it was computed after every change that reaches it:
// the document's sheets, its own restyles, its parent's child list, and after its
// parent's own (good) style, which in turn checks its ancestors.
template <class Stamp, class Good, class Mark>
bool FreshBy(const Node* n, Stamp stamp, Good good, Mark mark) {
  const DocumentImpl* d = n->doc;
  const unsigned now = d->marks + 1;
  const Node* c = n;
  for (; c; c = c->parent) {
    // found good since the last change, with all above it
    if (good(c, now)) break;
    unsigned st = stamp(c);
    if (st == 0 || st <= d->global_at || st <= c->dirty_at) return false;
    if (const Node* p = c->parent) {
      if (st <= p->kids_at) return false;
      if (stamp(p) >= st) return false;
    }
  }
  // every node passed has a stamp, so a place for its mark
  for (const Node* x = n; x != c; x = x->parent) mark(x, now);
  return true;
}
// Of a stamp kept in the node itself, its mark one of the node's ok_kinds.
[[gnu::always_inline]] inline bool Fresh(const Node* n, unsigned Node::*stamp, unsigned char kind) {
  return FreshBy(
      n, [stamp](const Node* c) { return c->*stamp; },
      [kind](const Node* c, unsigned now) { return c->found_good(kind, now); },
      [kind](const Node* c, unsigned now) { const_cast<Node*>(c)->mark_good(kind, now); });
}
// The box style's stamp is kept with the box it styles.
bool FreshBox(const Node* n) {
  return FreshBy(
      n, [](const Node* c) { return c->geo_.box_stamp; },
      [](const Node* c, unsigned now) { return c->found_good(Node::kOkBox, now); },
      [](const Node* c, unsigned now) { const_cast<Node*>(c)->mark_good(Node::kOkBox, now); });
}
// Fresh for the class and FreshBox at once, in one walk up to an ancestor found good for
// both: true only when both would be (it may say no where they say yes, never the other way).
bool FreshClassAndBox(const Node* n) {
  constexpr unsigned char kBoth = Node::kOkCls | Node::kOkBox;
  const DocumentImpl* d = n->doc;
  const unsigned now = d->marks + 1;
  const Node* c = n;
  for (; c; c = c->parent) {
    if (c->ok_at == now && (c->ok_kinds & kBoth) == kBoth) break;
    const unsigned cls = c->cls_stamp, box = c->geo_.box_stamp, low = std::min(cls, box);
    if (low == 0 || low <= d->global_at || low <= c->dirty_at) return false;
    if (const Node* p = c->parent)
      if (low <= p->kids_at || p->cls_stamp >= cls || p->geo_.box_stamp >= box) return false;
  }
  for (const Node* x = n; x != c; x = x->parent) const_cast<Node*>(x)->mark_good(kBoth, now);
  return true;
}
// A full cascade's with it in the side block: an element without one has no stamp.
bool FreshStyle(const Node* n) {
  return n->full_style() &&
         FreshBy(
             n, [](const Node* c) { return c->full_style() ? c->rare_->style_stamp : 0u; },
             [](const Node* c, unsigned now) { return c->full_style() && c->rare_->style_ok == now; },
             [](const Node* c, unsigned now) { c->rare_->style_ok = now; });
}

// A length in px: px or no unit, and mm, cm, in, pt, pc at 96 px per inch; other units
// keep their number as px. def when there is no number.
int PxValue(const std::wstring& v, int def, bool* ok = nullptr) {
  if (ok) *ok = false;
  const wchar_t* p = v.c_str();
  while (*p && IsSpace(*p)) ++p;
  wchar_t* end = nullptr;
  double n = std::wcstod(p, &end);
  if (end == p || !std::isfinite(n)) return def;
  std::wstring unit(end);
  while (!unit.empty() && IsSpace(unit.back())) unit.pop_back();
  if (ok) *ok = unit.empty() || unit == L"px";
  double px = n;
  if (unit == L"mm") px = n * 96 / 25.4;
  else if (unit == L"cm") px = n * 96 / 2.54;
  else if (unit == L"in") px = n * 96;
  else if (unit == L"pt") px = n * 96 / 72;
  else if (unit == L"pc") px = n * 16;
  else if (!unit.empty() && unit != L"px") px = std::trunc(n);
  if (unit == L"mm" || unit == L"cm" || unit == L"in" || unit == L"pt" || unit == L"pc") {
    if (ok) *ok = true;
    px = std::round(px);
  }
  return int(std::max(0.0, std::min(std::trunc(px), 100000.0)));
}

// "1px 2px" style shorthands: top right bottom left, as in CSS.
void EdgesFrom(const std::wstring& t, Edges& e) {
  int v[4];
  size_t count = 0, i = 0;
  while (i < t.size() && count < 4) {
    while (i < t.size() && IsSpace(t[i])) ++i;
    size_t j = i;
    while (j < t.size() && !IsSpace(t[j])) ++j;
    std::wstring tok = t.substr(i, j - i);
    bool ok = false;
    int n = PxValue(tok, 0, &ok);
    if (ok) v[count++] = std::min(n, 10000);
    i = j;
  }
  if (count == 1) e = {v[0], v[0], v[0], v[0]};
  if (count == 2) e = {v[1], v[0], v[1], v[0]};
  if (count == 3) e = {v[1], v[0], v[1], v[2]};
  if (count == 4) e = {v[3], v[0], v[1], v[2]};
}

// The side that margin-*, padding-* or border-*-width sets; null for any other name.
int* SideOf(std::wstring_view name, BoxStyle& b) {
  Edges* e = nullptr;
  std::wstring_view rest;
  if (name.starts_with(L"margin-")) {
    e = &b.margin, rest = name.substr(7);
  } else if (name.starts_with(L"padding-")) {
    e = &b.padding, rest = name.substr(8);
  } else if (name.starts_with(L"border-") && name.ends_with(L"-width") && name.size() > 13) {
    e = &b.border, rest = name.substr(7, name.size() - 13);
  } else {
    return nullptr;
  }
  if (rest == L"left") return &e->left;
  if (rest == L"top") return &e->top;
  if (rest == L"right") return &e->right;
  if (rest == L"bottom") return &e->bottom;
  return nullptr;
}

void FillBox(const std::map<std::wstring, std::wstring>& props, BoxStyle& b) {
  b = BoxStyle();
  if (props.empty()) return;
  // shorthands first, so the longhands of the same box win whatever their order
  for (auto& [name, value] : props) {
    if (name == L"margin")
      EdgesFrom(value, b.margin);
    else if (name == L"padding")
      EdgesFrom(value, b.padding);
    else if (name == L"border-width" || (name == L"border" && !props.count(L"border-width")))
      EdgesFrom(value, b.border);
  }
  bool scroll_x_set = false, scroll_y_set = false;
  for (auto& [name, value] : props) {
    if (name == L"display") {
      b.none = dom::EqualsNoCase(Trim(value), L"none");
    } else if (name == L"width") {
      std::wstring w(Trim(value));
      if (!w.empty() && w.back() == L'%' && (w.size() < 2 || w[w.size() - 2] != L'%')) {
        wchar_t* end = nullptr;
        double pct = std::wcstod(w.c_str(), &end);
        if (end != w.c_str() && std::isfinite(pct)) b.width_pct = int(std::lround(std::clamp(pct, 0.0, 1000.0) * 10000));
      } else {
        b.width = PxValue(value, -1);
      }
    } else if (name == L"flow") {
      b.hflow = dom::EqualsNoCase(Trim(value), L"horizontal");
    } else if (name == L"height") {
      b.height = PxValue(value, -1);
    } else if (int* side = SideOf(name, b)) {
      *side = PxValue(value, *side);
    } else if (name == L"overflow-x") {
      b.no_scroll_x = dom::EqualsNoCase(Trim(value), L"visible");
      scroll_x_set = true;
    } else if (name == L"overflow-y") {
      b.no_scroll_y = dom::EqualsNoCase(Trim(value), L"visible");
      scroll_y_set = true;
    } else if (name == L"foreground-image") {
      b.icon = !dom::EqualsNoCase(Trim(value), L"none") && !Trim(value).empty();
    } else if (name == L"foreground-size") {
      const std::wstring& t = value;
      wchar_t* end = nullptr;
      long w = std::wcstol(t.c_str(), &end, 10);
      if (end != t.c_str()) {
        b.icon_w = int(std::max(0L, std::min(w, 10000L)));
        while (*end && !IsSpace(*end)) ++end;
        wchar_t* end2 = nullptr;
        long h = std::wcstol(end, &end2, 10);
        b.icon_h = end2 != end ? int(std::max(0L, std::min(h, 10000L))) : b.icon_w;
      }
    } else if (name == L"foreground-position") {
      b.icon_pos = dom::LowerAscii(Trim(value));
    } else if (name == L"-draggable") {
      b.draggable = dom::EqualsNoCase(Unquote(value), L"true");
    } else if (name == L"position") {
      b.absolute = dom::EqualsNoCase(Trim(value), L"absolute");
    } else if (name == L"left" || name == L"top") {
      // offsets may be negative: a box dragged above or left of its container
      const std::wstring t(Trim(value));
      wchar_t* end = nullptr;
      const double v = std::wcstod(t.c_str(), &end);
      const std::wstring unit = end ? std::wstring(end) : std::wstring();
      if (end != t.c_str() && std::isfinite(v) && (unit.empty() || unit == L"px"))
        (name == L"left" ? b.left : b.top) = int(std::trunc(std::clamp(v, -100000.0, 100000.0)));
    }
  }
  if (auto o = props.find(L"overflow"); o != props.end()) {
    bool visible = dom::EqualsNoCase(Trim(o->second), L"visible");
    if (!scroll_x_set) b.no_scroll_x = visible;
    if (!scroll_y_set) b.no_scroll_y = visible;
  }
}

}  // namespace

// Elements the cascade cannot tell apart share one answer: rows cloned from a template,
// the cells of a column. Two elements are alike when they have the same tag, states and
// values of the attributes selectors read (`style` always), the same place among their
// siblings when position selectors are in force, and parents that are alike in turn, up
// to the document's root. Matching reads nothing else, so the behaviors, style set and
// box the rules give one of them they give all. A sibling combinator (`+`, `~`) makes
// the elements its right part may match follow their siblings: those, and what lies
// under them, share nothing. The table holds for one set of sheets (global_at) and is
// rebuilt after any change of them.
struct StyleShare {
  unsigned at = 0;  // global_at it was built for
  std::shared_ptr<KeptSheets> kept;  // of the sheets it was built for: Class::kept counts in it
  // what of an element's place selectors in force read: :first, :last, :nth-child, :nth-last-child
  bool first = false, last = false, nth = false, nth_last = false;
  bool empty = false;  // :empty
  std::vector<std::wstring> names;          // attributes selectors read, lower case (a few)
  uint64_t name_bits[4] = {};               // NameBit of each of them: most other names miss at once
  // ReadsName's answers by stored name (names are kept once per process): a row's
  // attributes are asked about on every row, by the same few tens of names. Probed in
  // turn from the name's slot, so that two names of one slot do not put each other out
  // on every row; emptied when it is three quarters full.
  struct NameAnswer {
    const std::wstring* name = nullptr;
    unsigned gen = 0;  // names_gen it was answered for; an older one is an empty slot
    bool reads = false;
    bool is_id = false, is_class = false;
    unsigned index_at = 0;  // DocumentImpl::attr_index_names `indexed` was found for, + 1
    bool indexed = false;
    unsigned char behaviors = 0;  // NameUse::behaviors once asked: 1 no, 2 yes
  };
  std::array<NameAnswer, 256> answered{};
  unsigned names_gen = 1, answered_count = 0;
  // The names, in order, of the last long attribute list whose counted attributes were
  // asked for, and the places of those: a list's rows carry the same tens of names in
  // the same order, and their classes are looked for by them on every layout.
  struct CountedPlaces {
    size_t noted = 0;  // names.size() they were found for (names are only ever added)
    std::vector<const std::wstring*> names;
    std::vector<unsigned> places;  // kIdPlace marks an `id`: it counts by its value
  } counted;
  // looked up by an attribute's value as it is stored, without a copy
  std::unordered_set<std::wstring, TextHash, std::equal_to<>> ids;  // values #id selectors ask for
  // The parts right of a sibling combinator (`+`, `~`): an element they may match
  // follows its siblings, so it and what lies under it share nothing.
  std::vector<const Compound*> after_sibling;
  struct Class {
    unsigned parent = 0;
    bool root = false;
    dom::Name tag;  // one pointer per tag: compared as such
    unsigned state = 0;
    std::vector<std::pair<dom::Name, std::wstring>> attrs;  // those that count, in order
    // place among the siblings, as far as the position selectors in force tell it
    unsigned eidx = 0, count = 0;
    bool filled = false;           // has content (:empty only)
    // The attributes of an element found to be of the class, while other elements share
    // them too: a clone carrying that same block needs no comparison.
    dom::AttrList seen;
    std::vector<std::pair<std::wstring, std::wstring>> answers;  // get_style_attribute, by name
    // answers, kept on first use
    bool light = false, box = false;
    const LightParts* light_parts = nullptr;
    int owner_up = -1;  // the style set's owner: so many parents up; -1 none
    const BoxStyle* box_style = nullptr;
    unsigned kept = 0;  // its class in `kept`, by number; 0 not looked for yet
    // ValuesPrint of its counted attributes, when it was made from a long attribute list
    uint64_t print = 0;
    bool printed = false;
  };
  std::vector<Class> classes;  // by class number - 1
  std::unordered_multimap<size_t, unsigned> by_hash;
  // The last classes long attribute lists were found of: a list's rows take turns
  // among a few of them (a state, a flag), seldom that of the row before.
  std::array<unsigned, 8> recent{};
  unsigned recent_next = 0;
};

namespace {

constexpr size_t kMaxClasses = (1 << 16) - 1;  // pages where nothing is alike stop adding classes

// One of 256 bits for a name, by its length and its first and last letters.
unsigned NameBit(std::wstring_view name) {
  return name.empty() ? 0 : unsigned(name.size() * 31 + size_t(name[0]) * 7 + size_t(name.back())) & 255;
}

void NoteName(StyleShare& sh, const std::wstring& name) {
  if (std::find(sh.names.begin(), sh.names.end(), name) == sh.names.end()) {
    sh.names.push_back(name);
    const unsigned bit = NameBit(name);
    sh.name_bits[bit >> 6] |= uint64_t(1) << (bit & 63);
    ++sh.names_gen;  // every answer goes, without clearing the table
    sh.answered_count = 0;
  }
}

// Whether selectors in force read the attribute (name in lower case).
bool ReadsName(const StyleShare& sh, std::wstring_view name) {
  const unsigned bit = NameBit(name);
  if (!(sh.name_bits[bit >> 6] >> (bit & 63) & 1)) return false;
  for (auto& x : sh.names)
    if (x.size() == name.size() && x[0] == name[0] && x == name) return true;
  return false;
}

StyleShare::NameAnswer& AnswerFor(StyleShare& sh, const dom::Name& name) {
  const std::wstring* s = name.stored();
  constexpr size_t kSlots = std::tuple_size_v<decltype(sh.answered)>;
  const size_t first = size_t((uint64_t(reinterpret_cast<uintptr_t>(s)) * 0x9e3779b97f4a7c15ull) >> 56) & (kSlots - 1);
  size_t i = first;
  for (; sh.answered[i].gen == sh.names_gen; i = (i + 1) & (kSlots - 1))
    if (sh.answered[i].name == s) return sh.answered[i];
  if (sh.answered_count >= kSlots * 3 / 4) {
    ++sh.names_gen;
    sh.answered_count = 0;
    i = first;
  }
  ++sh.answered_count;
  StyleShare::NameAnswer& a = sh.answered[i];
  a = {};
  a.name = s;
  a.gen = sh.names_gen;
  a.reads = ReadsName(static_cast<const StyleShare&>(sh), std::wstring_view(*s));
  a.is_id = s->size() == 2 && *s == L"id";
  a.is_class = s->size() == 5 && *s == L"class";
  return a;
}

bool ReadsName(StyleShare& sh, const dom::Name& name) {
  return AnswerFor(sh, name).reads;
}

void NoteNames(const SelectorList& l, StyleShare& sh) {
  for (auto& c : l.items) {
    for (size_t i = 0; i < c.combs.size() && i + 1 < c.parts.size(); ++i)
      if (c.combs[i] == L'+' || c.combs[i] == L'~') sh.after_sibling.push_back(&c.parts[i + 1]);
    for (auto& p : c.parts) {
      for (auto& id : p.ids) sh.ids.insert(id);
      sh.first = sh.first || p.first;
      sh.last = sh.last || p.last;
      sh.nth = sh.nth || !p.nth.empty();
      sh.nth_last = sh.nth_last || !p.nth_last.empty();
      sh.empty = sh.empty || p.empty;
      if (!p.classes.empty()) NoteName(sh, L"class");
      for (auto& a : p.attrs) NoteName(sh, dom::LowerAscii(a.name));
      for (auto& n : p.nots)
        if (n) NoteNames(*n, sh);
    }
  }
}

void NoteSheet(const StyleSheet& s, StyleShare& sh) {
  for (auto& r : s.rules) NoteNames(*r.list, sh);
  for (auto& [name, rules] : s.sets)
    for (auto& r : rules) NoteNames(*r.list, sh);
}

StyleShare& ShareOf(DocumentImpl* d) {
  // Asked for every element a style question reaches: a table built for the sheets in
  // force is handed out before the checks that would rebuild it.
  if (d->share && d->global_at != 0 && d->share->at == d->global_at && d->seen_master == G().gen)
    return *d->share;
  NoteMaster(d);  // a master sheet changed since: the table goes with the styles
  if (!d->share) d->share = std::make_shared<StyleShare>();
  StyleShare& sh = *d->share;
  TraitsOf(d);  // sets global_at on first use
  if (sh.at == d->global_at) return sh;
  sh = StyleShare();
  sh.at = d->global_at;
  sh.kept = KeptFor(d);
  NoteName(sh, L"style");
  NoteSheet(UserAgent(), sh);
  {
    std::lock_guard<std::mutex> lk(G().mu);
    for (auto& m : G().master) NoteSheet(*m, sh);
  }
  for (auto& s : d->sheets) NoteSheet(*s, sh);
  return sh;
}

constexpr unsigned kIdPlace = 1u << 31;
constexpr size_t kPlacesFrom = 8;  // attributes a list is long from

// Makes sh's counted places those of n's attribute names (see CountedAttrs).
void CountPlaces(const Node* n, StyleShare& sh) {
  const dom::AttrList& attrs = n->attrs;
  StyleShare::CountedPlaces& c = sh.counted;
  bool same = c.noted == sh.names.size() && c.names.size() == attrs.size();
  for (size_t i = 0; same && i < attrs.size(); ++i) same = attrs.raw(i).first.stored() == c.names[i];
  if (same) return;
  c.names.clear();
  c.places.clear();
  for (size_t i = 0; i < attrs.size(); ++i) {
    const dom::Name& name = attrs.raw(i).first;
    c.names.push_back(name.stored());
    if (ReadsName(sh, name))
      c.places.push_back(unsigned(i));
    else if (name.size() == 2 && name[0] == L'i' && name[1] == L'd')
      c.places.push_back(unsigned(i) | kIdPlace);
  }
  c.noted = sh.names.size();
}

// Calls f(name, value) for each attribute of n that matching can read. `counted`: the
// places were made for n's names already (CountPlaces), as one element's class asks
// for them several times in a row.
template <class F>
void CountedAttrs(const Node* n, StyleShare& sh, F&& f, bool counted = false) {
  const dom::AttrList& attrs = n->attrs;
  if (attrs.size() >= kPlacesFrom) {
    if (!counted) CountPlaces(n, sh);
    for (const unsigned p : sh.counted.places) {
      const auto& [name, value] = attrs.raw(p & ~kIdPlace);
      // a name the sheets read since its value was left to wait
      if (value.waiting()) attrs.Settle();
      if (!(p & kIdPlace) || sh.ids.count(value.view())) f(name, value);
    }
    return;
  }
  for (size_t i = 0, k = attrs.size(); i < k; ++i) {
    const auto& [name, value] = attrs.raw(i);
    if (ReadsName(sh, name)) {
      if (value.waiting()) attrs.Settle();
      f(name, value);
    } else if (name.size() == 2 && name[0] == L'i' && name[1] == L'd' && sh.ids.count(value.view())) {
      f(name, value);  // any other id matches no #id
    }
  }
}

bool FilledForEmpty(const Node* n) {
  if (n->held_text) return true;
  for (const Node* k : n->kids())
    if (!k->text_node || !k->text.empty()) return true;
  return false;
}

size_t HashText(std::wstring_view t, size_t h) {
  for (wchar_t c : t) h = (h ^ size_t(c)) * 0x100000001b3ull;
  return h;
}

// What decides n's class besides its tag and attributes.
struct ClassKey {
  unsigned parent = 0;
  bool root = false;
  unsigned eidx = 0, count = 0;
  bool filled = false;
  bool counted = false;  // sh's counted places are the element's (CountPlaces)
};

bool IsClass(const StyleShare::Class& c, const Node* n, const ClassKey& k, StyleShare& sh) {
  if (c.parent != k.parent || c.root != k.root || c.state != n->state || c.eidx != k.eidx ||
      c.count != k.count || c.filled != k.filled || !(c.tag == n->tag))
    return false;
  if (n->attrs.shares_with(c.seen)) return true;
  size_t i = 0;
  bool same = true;
  CountedAttrs(
      n, sh,
      [&](const dom::Name& a, std::wstring_view v) {
        same = same && i < c.attrs.size() && c.attrs[i].first == a && c.attrs[i].second == v;
        ++i;
      },
      k.counted);
  return same && i == c.attrs.size();
}

// A print of the counted attributes' names and values, cheap to make (no step waits for
// the one before): two elements with different prints are of different classes.
uint64_t ValuesPrint(const Node* n, StyleShare& sh) {
  uint64_t p = 0;
  unsigned i = 0;
  CountedAttrs(
      n, sh,
      [&](const dom::Name& a, std::wstring_view v) {
        uint64_t x = uint64_t(v.size()) ^ uint64_t(reinterpret_cast<uintptr_t>(a.stored()) >> 4) << 20;
        if (!v.empty()) x ^= uint64_t(v[0]) << 8 ^ uint64_t(v[v.size() / 2]) << 36 ^ uint64_t(v.back()) << 48;
        p += std::rotl(x, int(i * 7 & 63));
        ++i;
      },
      true);
  return p ^ uint64_t(i) << 58;
}

// The element in n's place under the element before n's parent: the same cell one row up.
const Node* Cousin(Node* n) {
  Node* p = n->parent;
  if (!p || !p->parent) return nullptr;
  dom::IndexKids(p->parent);
  const Node* up = nullptr;
  for (size_t i = p->pos; i-- > 0 && !up;)
    if (!p->parent->kids()[i]->text_node) up = p->parent->kids()[i];
  // a row whose cells wait is no guide: reading them would make it, and the row above
  // it, up the list
  if (!up || up->pending()) return nullptr;
  dom::IndexKids(p);
  if (n->pos >= up->kids().size()) return nullptr;
  const Node* c = up->kids()[n->pos];
  return c->text_node ? nullptr : c;
}

// The parts of n's key that its place among its siblings and its content make.
// `at` the element's index among the `count` element kids of its parent.
[[gnu::always_inline]] inline void PlaceInKey(const StyleShare& sh, unsigned at, unsigned count, ClassKey& k) {
  // only as much of the place as the selectors tell apart
  k.eidx = sh.nth || sh.nth_last ? at : sh.first ? at == 0 : 0;
  k.count = sh.nth_last ? count : sh.last ? at + 1 == count : 0;
}
[[gnu::always_inline]] inline void PlaceInKey(Node* n, const StyleShare& sh, ClassKey& k) {
  if ((sh.first || sh.last || sh.nth || sh.nth_last) && n->parent) {
    dom::IndexKids(n->parent);
    PlaceInKey(sh, n->eidx, n->parent->elem_count(), k);
  }
  k.filled = sh.empty && FilledForEmpty(n);
}

// The class of n's key k (`print`: ValuesPrint when k.counted), found among sh's classes
// or added to them; 0 when the table is full.
[[gnu::always_inline]] inline unsigned FindOrAddClass(const Node* n, StyleShare& sh, const ClassKey& k,
                                                       uint64_t print) {
  size_t h = HashText(n->tag, 0xcbf29ce484222325ull);
  auto mix = [&h](size_t v) { h = (h ^ v) * 0x100000001b3ull; };
  mix(k.parent), mix(n->state), mix(k.eidx), mix(k.count), mix(k.root), mix(k.filled);
  CountedAttrs(
      n, sh,
      [&](const dom::Name& a, std::wstring_view v) {
        mix(reinterpret_cast<uintptr_t>(a.stored()));  // one stored copy per name
        h = HashText(v, h ^ 0x3d);
      },
      k.counted);
  auto range = sh.by_hash.equal_range(h);
  for (auto it = range.first; it != range.second; ++it)
    if (IsClass(sh.classes[it->second - 1], n, k, sh)) return it->second;
  if (sh.classes.size() >= kMaxClasses) return 0;
  StyleShare::Class c;
  c.parent = k.parent, c.root = k.root, c.tag = n->tag, c.state = n->state;
  c.eidx = k.eidx, c.count = k.count, c.filled = k.filled;
  CountedAttrs(n, sh, [&](const dom::Name& a, std::wstring_view v) { c.attrs.emplace_back(a, v); }, k.counted);
  c.print = print, c.printed = k.counted;
  sh.classes.push_back(std::move(c));
  const unsigned id = unsigned(sh.classes.size());
  sh.by_hash.emplace(h, id);
  return id;
}

unsigned ClassOf(Node* n, StyleShare& sh) {
  DocumentImpl* d = n->doc;
  if (n->text_node) return 0;
  if (n->cls_stamp && Fresh(n, &Node::cls_stamp, Node::kOkCls)) return n->cls;
  ClassKey k;
  k.root = n == d->root;
  if (n->parent) k.parent = ClassOf(n->parent, sh);
  unsigned id = 0;
  // a tree outside the page, or below an element that shares nothing, shares nothing
  const auto follows_siblings = [&] {
    return std::any_of(sh.after_sibling.begin(), sh.after_sibling.end(),
                       [n](const Compound* p) { return ShapeMayMatch(*p, n); });
  };
  if ((k.root ? !n->parent : k.parent != 0) && n->runtime_style().empty() && !follows_siblings()) {
    PlaceInKey(n, sh, k);
    // most often the class it had (the siblings changed, not the element), or that of
    // the element before it (rows of a list, cells of a row)
    // a cell new to its row most likely has the class of the cell in its place one row up
    const Node* cousin = n->cls ? nullptr : Cousin(n);
    const Node* prev = nullptr;
    if (n->parent && n->parent->indexed)
      for (size_t p = n->pos; p-- > 0 && !prev;)
        if (!n->parent->kids()[p]->text_node) prev = n->parent->kids()[p];
    // a row of a list holds tens of attributes: their names are looked through once
    if (n->attrs.size() >= kPlacesFrom) {
      CountPlaces(n, sh);
      k.counted = true;
    }
    const uint64_t print = k.counted ? ValuesPrint(n, sh) : 0;
    auto fits = [&](unsigned c) {
      if (!c || c > sh.classes.size()) return false;
      const StyleShare::Class& cl = sh.classes[c - 1];
      return (!k.counted || !cl.printed || cl.print == print) && IsClass(cl, n, k, sh);
    };
    // one of the classes long lists were found of last, by its print first
    auto recent = [&] {
      for (const unsigned c : sh.recent)
        if (fits(c)) return c;
      return 0u;
    };
    unsigned found = 0;
    if (fits(n->cls)) {
      id = n->cls;
    } else if (cousin && fits(cousin->cls)) {
      id = cousin->cls;
    } else if (prev && prev->cls != n->cls && fits(prev->cls)) {
      id = prev->cls;
    } else if (k.counted && (found = recent())) {
      id = found;
    } else {
      id = FindOrAddClass(n, sh, k, print);
      if (id && k.counted && std::find(sh.recent.begin(), sh.recent.end(), id) == sh.recent.end()) {
        sh.recent[sh.recent_next] = id;
        sh.recent_next = (sh.recent_next + 1) % unsigned(sh.recent.size());
      }
    }
  }
  if (id && n->attrs.shared()) {
    StyleShare::Class& c = sh.classes[id - 1];
    if (!n->attrs.shares_with(c.seen)) c.seen = n->attrs;
  }
  n->cls = static_cast<unsigned short>(id);
  n->cls_stamp = ++d->epoch;
  return id;
}

}  // namespace

bool SelectorsRead(DocumentImpl* doc, std::wstring_view name) {
  if (!doc) return true;
  if (name.size() == 2 && name[0] == L'i' && name[1] == L'd') return true;
  return ReadsName(static_cast<const StyleShare&>(ShareOf(doc)), name);
}

NameUse UseOfName(DocumentImpl* doc, const dom::Name& name) {
  StyleShare::NameAnswer& a = AnswerFor(ShareOf(doc), name);
  if (a.index_at != doc->attr_index_names + 1) {
    a.indexed = std::any_of(doc->attr_index.begin(), doc->attr_index.end(),
                            [&](const auto& e) { return e.second.name == a.name; });
    a.index_at = doc->attr_index_names + 1;
  }
  const bool reads = a.reads || a.is_id;
  if (reads && !a.behaviors) {
    static const std::wstring kBehavior = L"behavior", kStyleSet = L"style-set";
    const bool gives = *a.name == L"style" || DeclaringRulesRead(doc, kBehavior, name) ||
                       DeclaringRulesRead(doc, kStyleSet, name);
    a.behaviors = gives ? 2 : 1;
  }
  return {reads, a.is_class, a.indexed, a.behaviors != 1};
}

unsigned NameUsesAt(DocumentImpl* doc) {
  ShareOf(doc);  // a master sheet changed since moves global_at; the table follows it
  return doc->global_at;
}

namespace {

// The class of n, or null when n shares nothing.
StyleShare::Class* SharedClass(Node* n) {
  StyleShare& sh = ShareOf(n->doc);
  unsigned c = ClassOf(n, sh);
  return c ? &sh.classes[c - 1] : nullptr;
}

constexpr unsigned kNotKept = ~0u;

// The kept class of sh's class `id`, found or added with its parents' (the caller holds
// k's lock); 0 when it cannot be kept.
unsigned KeptClassLocked(KeptSheets& k, StyleShare& sh, unsigned id) {
  StyleShare::Class& c = sh.classes[id - 1];
  if (c.kept) return c.kept == kNotKept ? 0 : c.kept;
  unsigned parent = 0;
  if (!c.root && !(parent = KeptClassLocked(k, sh, c.parent))) {
    c.kept = kNotKept;
    return 0;
  }
  size_t h = HashText(c.tag, 0xcbf29ce484222325ull);
  auto mix = [&h](size_t v) { h = (h ^ v) * 0x100000001b3ull; };
  mix(parent), mix(c.state), mix(c.eidx), mix(c.count), mix(c.root), mix(c.filled);
  for (const auto& [name, value] : c.attrs) {
    mix(reinterpret_cast<uintptr_t>(name.stored()));
    h = HashText(value, h ^ 0x3d);
  }
  auto range = k.by_hash.equal_range(h);
  for (auto it = range.first; it != range.second; ++it) {
    const KeptSheets::Class& o = k.classes[it->second - 1];
    if (o.parent == parent && o.root == c.root && o.tag == c.tag && o.state == c.state && o.eidx == c.eidx &&
        o.count == c.count && o.filled == c.filled && o.attrs == c.attrs)
      return c.kept = it->second;
  }
  if (k.classes.size() >= kKeptClasses) {
    c.kept = kNotKept;
    return 0;
  }
  KeptSheets::Class o;
  o.parent = parent, o.root = c.root, o.tag = c.tag, o.state = c.state;
  o.eidx = c.eidx, o.count = c.count, o.filled = c.filled, o.attrs = c.attrs;
  k.classes.push_back(std::move(o));
  c.kept = unsigned(k.classes.size());
  k.by_hash.emplace(h, c.kept);
  return c.kept;
}

// Calls f with the kept class of n's class, under the kept table's lock; false when n
// shares nothing or its class is not kept, else what f returns.
template <class F>
bool WithKept(Node* n, F&& f) {
  StyleShare& sh = ShareOf(n->doc);
  const unsigned id = ClassOf(n, sh);
  if (!id || !sh.kept) return false;
  std::lock_guard<std::mutex> lk(sh.kept->mu);
  const unsigned kept = KeptClassLocked(*sh.kept, sh, id);
  return kept && f(sh.kept->classes[kept - 1]);
}

}  // namespace

// Only what layout reads, from the rules that declare it (no inheritance: none of it
// inherits).
static void ComputeBox(Node* n, BoxStyle& out) {
  DocumentImpl* doc = n->doc;
  unsigned media = (doc && doc->media == L"print") ? 2 : 1;
  const Node* root = n;
  if (doc && doc->root)
    root = doc->root;
  else
    while (root->parent) root = root->parent;
  std::vector<std::shared_ptr<StyleSheet>> master;
  {
    std::lock_guard<std::mutex> lk(G().mu);
    master = G().master;
  }
  std::vector<Applied> ap;
  Collect(UserAgent().rules, 0, 0, media, n, root, ap, kBox);
  for (unsigned k = 0; k < master.size(); ++k) Collect(master[k]->rules, 1, k, media, n, root, ap, kBox);
  if (doc)
    for (unsigned k = 0; k < doc->sheets.size(); ++k)
      Collect(doc->sheets[k]->rules, 2, k, media, n, root, ap, kBox);
  bool found = false;
  std::wstring_view inl = dom::AttrOfName(n, StyleName(), &found);
  std::vector<Declaration> inline_decls;
  if (found) inline_decls = ParseDeclarations(inl);
  for (unsigned k = 0; k < inline_decls.size(); ++k) {
    auto& d = inline_decls[k];
    ap.push_back({(static_cast<unsigned long long>(d.important) << 62) | (4ull << 56) | k, &d});
  }
  std::vector<Declaration> runtime;
  for (auto& [name, value] : n->runtime_style()) runtime.push_back({name, value, false});
  for (unsigned k = 0; k < runtime.size(); ++k) ap.push_back({(5ull << 56) | k, &runtime[k]});
  const LightStyle scope = ComputedLight(n);
  if (!scope.set.empty()) {
    auto add_sets = [&](const std::vector<std::shared_ptr<StyleSheet>>& sheets, unsigned origin) {
      for (unsigned k = 0; k < sheets.size(); ++k) {
        auto it = sheets[k]->sets.find(scope.set);
        if (it != sheets[k]->sets.end())
          Collect(it->second, origin, 0x800 + k, media, n, scope.owner, ap, kBox);
      }
    };
    add_sets(master, 1);
    if (doc) add_sets(doc->sheets, 2);
  }
  std::stable_sort(ap.begin(), ap.end(), [](const Applied& a, const Applied& b) { return a.key < b.key; });
  std::map<std::wstring, std::wstring> props;
  for (auto& a : ap)
    if (IsBoxProp(a.d->name)) Assign(props, a.d->name, a.d->value);
  FillBox(props, out);  // nothing to allocate for the many elements no rule sizes
}

const BoxStyle* BoxStyle::Plain() {
  static const BoxStyle* plain = Intern(BoxStyle());
  return plain;
}

const BoxStyle* BoxStyle::Intern(const BoxStyle& b) {
  struct Hash {
    size_t operator()(const BoxStyle& x) const {
      size_t h = std::hash<std::wstring>()(x.icon_pos);
      auto mix = [&h](long v) { h = h * 1000003u ^ size_t(v); };
      for (const Edges* e : {&x.margin, &x.border, &x.padding}) mix(e->left), mix(e->top), mix(e->right), mix(e->bottom);
      mix(x.width), mix(x.height), mix(x.width_pct), mix(x.icon_w), mix(x.icon_h);
      mix(x.hflow);
      mix(x.none | x.no_scroll_x << 1 | x.no_scroll_y << 2 | x.icon << 3 | x.draggable << 4 | x.absolute << 5);
      mix(x.left), mix(x.top);
      return h;
    }
  };
  struct Same {
    bool operator()(const BoxStyle& x, const BoxStyle& y) const { return x == y; }
  };
  struct Table {
    std::mutex mu;
    std::unordered_set<Numbered<BoxStyle>, Hash, Same> values;
  };
  // Geometry may outlive static destructors: handed back after the last of them.
  static Table* t = [] {
    ReleaseAtUnload([] {
      delete t;
      NumberTable<BoxStyle>::Release();
    });
    return new Table;
  }();
  std::lock_guard<std::mutex> lk(t->mu);
  auto [at, made] = t->values.insert(Numbered<BoxStyle>{b});
  if (made) NumberTable<BoxStyle>::Give(*at);
  return &*at;
}

const BoxStyle& ComputedBox(Node* n) {
  DocumentImpl* d = n->doc;
  dom::Geometry& g = dom::Geo(n);
  if (!d) {
    BoxStyle box;
    ComputeBox(n, box);
    g.style = BoxStyle::Intern(box);
    return *g.style;
  }
  NoteMaster(d);
  if (FreshBox(n)) return *g.style;
  if (n->parent) ComputedBox(n->parent);
  // kept at hand: the word in the geometry holds the style by its number
  const BoxStyle* style = nullptr;
  if (FreshStyle(n)) {
    style = BoxStyle::Intern(n->full_style()->box);  // a good full cascade has the same answer
  } else if (StyleShare::Class* c = SharedClass(n); c && c->box) {
    style = c->box_style;
  } else if (c && WithKept(n, [&style](const KeptSheets::Class& k) { return k.box && (style = k.box); })) {
    c = SharedClass(n);
    c->box_style = style, c->box = true;
  } else {
    BoxStyle box;
    ComputeBox(n, box);
    style = BoxStyle::Intern(box);
    ++d->work.styled;
    if ((c = SharedClass(n))) {  // the table may have moved
      c->box_style = style, c->box = true;
      WithKept(n, [style](KeptSheets::Class& k) { return (k.box = style); });
    }
  }
  g.style = style;
  n->geo_.box_stamp = ++d->epoch;
  return *style;
}

unsigned ClassIdOf(Node* n) {
  if (!n->doc || n->text_node) return 0;
  NoteMaster(n->doc);
  return ClassOf(n, ShareOf(n->doc));
}

bool RowsAlike(Node* p, const Node* lp, bool* reads_empty) {
  DocumentImpl* d = p->doc;
  if (!d || lp->doc != d || p == lp || p->text_node || lp->text_node) return false;
  if (!p->cls || p->cls != lp->cls) return false;
  const StyleShare& sh = ShareOf(d);
  if (!sh.after_sibling.empty()) return false;
  *reads_empty = sh.empty;
  if (!p->cls_stamp || !Fresh(p, &Node::cls_stamp, Node::kOkCls)) return false;
  if (!lp->cls_stamp || !Fresh(lp, &Node::cls_stamp, Node::kOkCls)) return false;
  dom::IndexKids(p);
  dom::IndexKids(const_cast<Node*>(lp));
  return p->elem_count() == lp->elem_count();
}

const BoxStyle* CellBoxLike(Node* n, const Node* like, bool reads_empty) {
  DocumentImpl* d = n->doc;
  if (n == like || n->text_node || like->text_node || n->full_style()) return nullptr;
  if (!n->runtime_style().empty() || !like->runtime_style().empty() || !like->geo() || !like->cls) return nullptr;
  if (!(n->tag == like->tag) || n->state != like->state) return nullptr;
  if (!n->attrs.shares_with(like->attrs) && !(n->attrs.empty() && like->attrs.empty())) return nullptr;
  if (!like->cls_stamp || !like->geo_.box_stamp || !FreshClassAndBox(like)) return nullptr;
  if (n->geo_.box_stamp && FreshBox(n)) return nullptr;
  // the place as far as any position selector could tell it, and :empty
  if (n->eidx != like->eidx) return nullptr;
  if (reads_empty && FilledForEmpty(n) != FilledForEmpty(like)) return nullptr;
  // what ClassOf and ComputedBox would find: one class answers every element of its key
  n->cls = like->cls;
  n->cls_stamp = ++d->epoch;
  dom::Geometry& g = dom::Geo(n);
  const BoxStyle* style = like->geo()->style.get();
  g.style = style;
  n->geo_.box_stamp = ++d->epoch;
  return style;  // not read back through its number
}

const BoxStyle* BoxLike(Node* n, const Node* like) {
  Node* p = n->parent;
  const Node* lp = like->parent;
  bool reads_empty = true;
  if (!n->doc || like->doc != n->doc || !p || !lp || !RowsAlike(p, lp, &reads_empty)) return nullptr;
  return CellBoxLike(n, like, reads_empty);
}

// A list's first row of each class on a page styled its tens of cells one by one, each
// finding its class and box, on every page opened again: the row's kept class holds the
// kept classes of a row's cells, and a first row of that class on another page of the
// same sheets takes them for the cells shown alike their kept ones.
constexpr size_t kKeptRowCells = 256;

void KeepRowCells(Node* row) {
  DocumentImpl* d = row->doc;
  if (!d || row->text_node || !row->cls || !row->cls_stamp || !Fresh(row, &Node::cls_stamp, Node::kOkCls)) return;
  StyleShare& sh = ShareOf(d);
  if (!sh.kept || !sh.after_sibling.empty()) return;
  dom::IndexKids(row);
  if (row->elem_count() == 0 || row->elem_count() > kKeptRowCells) return;
  std::lock_guard<std::mutex> lk(sh.kept->mu);
  KeptSheets& k = *sh.kept;
  const unsigned kept_row = KeptClassLocked(k, sh, row->cls);
  if (!kept_row || !k.classes[kept_row - 1].cells.empty()) return;
  std::vector<unsigned> cells;
  for (Node* n : row->raw_kids()) {
    if (n->text_node) continue;
    // only a cell whose box is its class's, as ComputedBox gave it
    if (!n->cls || !n->cls_stamp || !Fresh(n, &Node::cls_stamp, Node::kOkCls)) return;
    if (!n->geo() || !n->geo_.box_stamp || !FreshBox(n)) return;
    const StyleShare::Class& c = sh.classes[n->cls - 1];
    if (!c.box || c.box_style != n->geo()->style.get() || c.parent != row->cls) return;
    const unsigned kept = KeptClassLocked(k, sh, n->cls);
    if (!kept || k.classes[kept - 1].box != c.box_style || k.classes[kept - 1].parent != kept_row) return;
    cells.push_back(kept);
  }
  k.classes[kept_row - 1].cells = std::move(cells);
}

bool KeptCellBoxes(Node* row, const BoxStyle** out) {
  DocumentImpl* d = row->doc;
  if (!d || row->text_node || !row->cls || !row->cls_stamp || !Fresh(row, &Node::cls_stamp, Node::kOkCls))
    return false;
  StyleShare& sh = ShareOf(d);
  if (!sh.kept || !sh.after_sibling.empty()) return false;
  dom::IndexKids(row);
  const unsigned row_cls = row->cls;
  const dom::KidList& kids = row->raw_kids();
  // what :empty reads, before the lock: reading a cell's kids may make them
  std::vector<unsigned char> filled;
  if (sh.empty)
    for (Node* n : kids)
      if (!n->text_node) filled.push_back(FilledForEmpty(n));
  std::lock_guard<std::mutex> lk(sh.kept->mu);
  KeptSheets& k = *sh.kept;
  const unsigned kept_row = KeptClassLocked(k, sh, row_cls);
  if (!kept_row) return false;
  // a copy: a class kept below may move the table
  const std::vector<unsigned> cells = k.classes[kept_row - 1].cells;
  const unsigned count = row->elem_count();
  if (cells.empty() || cells.size() != count) return false;
  const bool places = sh.first || sh.last || sh.nth || sh.nth_last;
  // cells of one kept class have one key, so one class here: most are that of the cell before
  unsigned last_kept = 0, last_id = 0;
  size_t e = 0;
  for (size_t i = 0, size = kids.size(); i < size; ++i) {
    Node* n = kids[i];
    if (n->text_node) continue;
    const unsigned kept = cells[e++];
    if (n->has_rect || n->full_style() || !n->runtime_style().empty()) continue;
    if (n->cls_stamp && Fresh(n, &Node::cls_stamp, Node::kOkCls)) continue;  // its own class holds
    if (n->geo_.box_stamp && FreshBox(n)) continue;
    const KeptSheets::Class& o = k.classes[kept - 1];
    if (!o.box || o.parent != kept_row || o.root || !(o.tag == n->tag) || o.state != n->state) continue;
    // the key ClassOf makes: with the row's class and no sibling combinators in force, the
    // cell's kept class is o exactly when the rest of its key is o's
    ClassKey key;
    key.parent = row_cls;
    if (places) PlaceInKey(sh, n->eidx, count, key);
    key.filled = sh.empty && filled[e - 1];
    if (key.eidx != o.eidx || key.count != o.count || key.filled != o.filled) continue;
    if (n->attrs.size() >= kPlacesFrom) continue;  // a long list's class goes by its print
    size_t a = 0;
    bool same = true;
    CountedAttrs(n, sh, [&](const dom::Name& name, std::wstring_view v) {
      same = same && a < o.attrs.size() && o.attrs[a].first == name && o.attrs[a].second == v;
      ++a;
    });
    if (!same || a != o.attrs.size()) continue;
    const BoxStyle* box = o.box;
    unsigned id = kept == last_kept ? last_id : 0;
    if (!id) {
      id = FindOrAddClass(n, sh, key, 0);
      // the class's kept class, as WithKept finds it
      if (!id || KeptClassLocked(k, sh, id) != kept) continue;
      StyleShare::Class& c = sh.classes[id - 1];
      if (!c.box) c.box = true, c.box_style = box;
      if (c.box_style != box) continue;
      last_kept = kept, last_id = id;
    }
    StyleShare::Class& c = sh.classes[id - 1];
    if (n->attrs.shared() && !n->attrs.shares_with(c.seen)) c.seen = n->attrs;
    n->cls = static_cast<unsigned short>(id);
    n->cls_stamp = ++d->epoch;
    dom::Geometry& g = dom::Geo(n);
    g.style = box;
    n->geo_.box_stamp = ++d->epoch;
    out[i] = box;
  }
  return true;
}

// Elements outside a document are computed afresh each time.
const ComputedStyle& Computed(Node* n) {
  dom::NodeRare& rare = n->rare();
  if (!rare.style) rare.style = std::make_unique<ComputedStyle>();
  ComputedStyle& cs = *rare.style;
  DocumentImpl* d = n->doc;
  if (!d) {
    Compute(n, &cs, nullptr);
    FillBox(cs.props, cs.box);
    return cs;
  }
  NoteMaster(d);
  if (FreshStyle(n)) return cs;
  if (n->parent) Computed(n->parent);
  Compute(n, &cs, nullptr);
  FillBox(cs.props, cs.box);
  rare.style_stamp = ++d->epoch;
  ++d->work.styled;
  return cs;
}

const LightParts* LightParts::None() {
  static const LightParts* none = Intern(LightParts());
  return none;
}

const LightParts* LightParts::Intern(const LightParts& p) {
  struct Hash {
    size_t operator()(const LightParts& x) const {
      size_t h = std::hash<std::wstring>()(x.set);
      for (auto& b : x.behaviors) h = h * 1000003u ^ std::hash<std::wstring>()(b);
      return h;
    }
  };
  struct Same {
    bool operator()(const LightParts& x, const LightParts& y) const { return x == y; }
  };
  struct Table {
    std::mutex mu;
    std::unordered_set<Numbered<LightParts>, Hash, Same> values;
  };
  // Kept as long as the nodes that point into it: handed back after the last of them.
  static Table* t = [] {
    ReleaseAtUnload([] {
      delete t;
      NumberTable<LightParts>::Release();
    });
    return new Table;
  }();
  std::lock_guard<std::mutex> lk(t->mu);
  auto [at, made] = t->values.insert(Numbered<LightParts>{p});
  if (made) NumberTable<LightParts>::Give(*at);
  return &*at;
}

LightStyle ComputedLight(Node* n) {
  auto view = [n] {
    const LightParts* p = n->light ? n->light.get() : LightParts::None();
    return LightStyle{p->behaviors, p->set, n->light_owner()};
  };
  DocumentImpl* d = n->doc;
  if (!d) {
    LightResult r;
    Compute(n, nullptr, &r);
    n->light = LightParts::Intern(r.parts);
    n->set_light_owner(r.owner);
    return view();
  }
  NoteMaster(d);
  if (Fresh(n, &Node::light_stamp, Node::kOkLight)) return view();
  if (n->parent) ComputedLight(n->parent);
  if (FreshStyle(n)) {
    // a good full cascade has the same answer
    const ComputedStyle& cs = *n->full_style();
    n->light = LightParts::Intern(LightParts{cs.behaviors, cs.set_name});
    n->set_light_owner(cs.set_owner);
  } else if (StyleShare::Class* c = SharedClass(n); c && (c->light || WithKept(n, [c](const KeptSheets::Class& k) {
                                                           if (!k.light) return false;
                                                           c->light_parts = k.light, c->owner_up = k.owner_up;
                                                           return c->light = true;
                                                         }))) {
    n->light = c->light_parts;
    const Node* o = nullptr;
    if (c->owner_up >= 0) {
      o = n;
      for (int k = 0; k < c->owner_up && o; ++k) o = o->parent;
    }
    n->set_light_owner(o);
  } else {
    LightResult r;
    Compute(n, nullptr, &r);
    n->light = LightParts::Intern(r.parts);
    n->set_light_owner(r.owner);
    ++d->work.behaviors;
    if ((c = SharedClass(n))) {
      int up = 0;
      const Node* o = n;
      while (o && o != r.owner) o = o->parent, ++up;
      if (!r.owner || o) {  // an owner that is no ancestor is not kept
        c->light_parts = n->light;
        c->owner_up = r.owner ? up : -1;
        c->light = true;
        WithKept(n, [c](KeptSheets::Class& k) {
          k.light = c->light_parts, k.owner_up = c->owner_up;
          return true;
        });
      }
    }
  }
  n->light_stamp = ++d->epoch;
  return view();
}

namespace {

// Blank-separated tokens of a value.
std::vector<std::wstring> Tokens(const std::wstring& v) {
  std::vector<std::wstring> out;
  size_t i = 0;
  while (i < v.size()) {
    while (i < v.size() && IsSpace(v[i])) ++i;
    size_t j = i;
    while (j < v.size() && !IsSpace(v[j])) ++j;
    if (j > i) out.push_back(v.substr(i, j - i));
    i = j;
  }
  return out;
}

// Side `side` (0 top, 1 right, 2 bottom, 3 left) of a one-to-four value shorthand.
std::wstring SideToken(const std::wstring& v, int side) {
  auto t = Tokens(v);
  if (t.empty()) return {};
  static const int pick[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
  return t[pick[std::min<size_t>(t.size(), 4) - 1][side]];
}

bool IsBorderStyleWord(const std::wstring& t) {
  static const wchar_t* words[] = {L"none",  L"hidden", L"dotted", L"dashed", L"solid",
                                   L"double", L"groove", L"ridge",  L"inset",  L"outset"};
  for (auto* w : words)
    if (dom::EqualsNoCase(t, w)) return true;
  return false;
}

}  // namespace

std::wstring DeclaredValue(Node* n, const std::wstring& name) {
  auto shorthands = [&]() {
    std::vector<std::wstring> out;
    for (auto* sh : {L"margin", L"padding", L"border", L"border-width", L"border-style", L"border-color",
                     L"border-top", L"border-right", L"border-bottom", L"border-left"})
      for (auto& l : Longhands(sh))
        if (l == name) out.push_back(sh);
    return out;
  }();
  bool may = MayHaveProperty(n, name);
  for (auto& sh : shorthands) may = may || MayHaveProperty(n, sh);
  if (!may) return {};
  const ComputedStyle& cs = Computed(n);
  auto own = [&cs](const std::wstring& k, std::wstring* out) {
    auto it = cs.props.find(k);
    if (it == cs.props.end()) return false;
    if (std::find(cs.inherited.begin(), cs.inherited.end(), k) != cs.inherited.end()) return false;
    *out = Unquote(it->second);
    return true;
  };
  std::wstring v;
  if (own(name, &v)) return v;
  int side = -1;
  for (int i = 0; i < 4; ++i)
    if (name.find(kSides[i]) != std::wstring::npos) side = i;
  if (side < 0) return {};
  if (name.starts_with(L"margin-") || name.starts_with(L"padding-"))
    return own(name.substr(0, name.find(L'-')), &v) ? SideToken(v, side) : std::wstring();
  if (!name.starts_with(L"border-") || !name.ends_with(L"-style")) return {};
  if (own(L"border-style", &v)) return SideToken(v, side);
  for (const std::wstring& sh : {std::wstring(L"border-") + kSides[side], std::wstring(L"border")})
    if (own(sh, &v)) {
      for (auto& t : Tokens(v))
        if (IsBorderStyleWord(t)) return t;
      return {};
    }
  return {};
}

static std::wstring DefaultDisplay(const std::wstring& tag) {
  static const wchar_t* blocks[] = {
      L"html",   L"body", L"div",   L"p",     L"ul",        L"ol",       L"li",       L"h1", L"h2",
      L"h3",     L"h4",   L"h5",    L"h6",    L"form",      L"pre",      L"table",    L"hr", L"header",
      L"footer", L"menu", L"popup", L"frame", L"plaintext", L"textarea", L"fieldset", L"dl", L"blockquote"};
  for (auto* b : blocks)
    if (tag == b) return L"block";
  if (tag == L"tr") return L"table-row";
  if (tag == L"td" || tag == L"th") return L"table-cell";
  return L"inline";
}

// Whether no sheet in force declares visibility and neither n nor an ancestor sets it
// inline or at run time: then only display hides n, which the boxes hold without the
// full cascade (a click asks it of the element clicked and its ancestors).
bool VisibilityUnset(Node* n) {
  static const std::wstring kName = L"visibility";
  if (DeclaredIn(n->doc).by_name.count(kName)) return false;
  for (Node* p = n; p; p = p->parent)
    if (MaySetItself(p, kName)) return false;
  return true;
}

}  // namespace css

namespace dom {

namespace {
std::wstring StyleAttributeOf(Node* n, const std::wstring& key) {
  // hooks ask every cell of a list for properties that pages rarely set
  if (key != L"display" && key != L"visibility" && key != L"behavior" && !css::MayHaveProperty(n, key))
    return {};
  const auto& cs = css::Computed(n);
  auto it = cs.props.find(key);
  if (it != cs.props.end()) return css::Unquote(it->second);
  if (key == L"display") return css::DefaultDisplay(n->tag);
  if (key == L"visibility") return L"visible";
  if (key == L"behavior") {
    std::wstring r;
    for (auto& b : cs.behaviors) r += (r.empty() ? L"" : L" ") + b;
    return r;
  }
  return {};
}
}  // namespace

std::wstring element::get_style_attribute(wname name) const {
  if (!n_ || n_->text_node) return {};
  if (!n_->doc) return StyleAttributeOf(n_, LowerAscii(name));
  std::wstring lowered;
  std::wstring_view key = name;
  if (std::any_of(name.begin(), name.end(), [](wchar_t c) { return c >= L'A' && c <= L'Z'; }))
    key = lowered = LowerAscii(name);
  // Elements alike get one answer, as they get one style: the cells of a column and the
  // rows of a list are asked once per bind, not each.
  constexpr size_t kAnswersKept = 16;
  css::StyleShare::Class* c = css::SharedClass(n_);
  if (!c) return StyleAttributeOf(n_, std::wstring(key));
  for (auto& [k, v] : c->answers)
    if (k == key) return v;
  std::wstring v;
  const auto kept = [&](const css::KeptSheets::Class& k) {
    for (auto& [name, answer] : k.answers)
      if (name == key) return v = answer, true;
    return false;
  };
  if (!css::WithKept(n_, kept)) {
    v = StyleAttributeOf(n_, std::wstring(key));
    css::WithKept(n_, [&](css::KeptSheets::Class& k) {
      if (k.answers.size() < kAnswersKept) k.answers.emplace_back(key, v);
      return true;
    });
  }
  if ((c = css::SharedClass(n_)) && c->answers.size() < kAnswersKept)
    c->answers.emplace_back(key, v);  // looked up again: the cascade may have moved the table
  return v;
}

unsigned long long element::style_class_key() const {
  if (!n_ || n_->text_node || !n_->doc) return 0;
  css::StyleShare& sh = css::ShareOf(n_->doc);
  const unsigned c = css::ClassOf(n_, sh);
  // the table's build in the high half: a rebuilt table numbers its classes anew
  return c ? (static_cast<unsigned long long>(sh.at) << 32) | c : 0;
}

std::wstring element::get_declared_style(wname name) const {
  if (!n_ || n_->text_node) return {};
  return css::DeclaredValue(n_, LowerAscii(name));
}

void element::set_style_attribute(wname name, const wchar_t* value) const {
  if (!n_ || n_->text_node) return;
  std::wstring key = LowerAscii(name);
  auto v = n_->runtime_style();
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->first == key) {
      v.erase(it);
      break;
    }
  if (value) v.emplace_back(key, value);
  TouchStyle(n_->doc);
  // a colour or a background moves no box: no rule reads an element's own runtime style
  if (css::IsBoxProp(key))
    Restyle(n_);
  else
    RestyleLooks(n_);
  Dirty(n_);
  Note(n_, 2);
}

std::vector<std::wstring> element::behaviors() const {
  if (!n_ || n_->text_node) return {};
  return css::ComputedLight(n_).behaviors;
}

bool element::is_visible() const {
  if (!n_ || !is_connected()) return false;
  if (css::VisibilityUnset(n_)) {
    for (Node* p = n_; p; p = p->parent)
      if (css::ComputedBox(p).none) return false;
    return true;
  }
  for (Node* p = n_; p; p = p->parent) {
    const auto& cs = css::Computed(p);
    auto d = cs.props.find(L"display");
    if (d != cs.props.end() && EqualsNoCase(css::Trim(d->second), L"none")) return false;
    auto v = cs.props.find(L"visibility");
    if (v != cs.props.end() &&
        (EqualsNoCase(css::Trim(v->second), L"hidden") || EqualsNoCase(css::Trim(v->second), L"collapse")))
      return false;
  }
  return true;
}

namespace {

// Writes a shape key, or compares one as it would be written, stopping at the first
// difference: a list asks every bind whether its template is as it was.
struct KeySink {
  std::wstring* out = nullptr;
  std::wstring_view want;
  size_t at = 0;
  bool same = true;
  void Word(unsigned long long v) {
    static_assert(sizeof(wchar_t) == 4);
    const wchar_t w[2] = {static_cast<wchar_t>(v & 0xFFFFFFFFu), static_cast<wchar_t>(v >> 32)};
    if (out) {
      out->append(w, 2);
    } else if (same) {
      // most of a key is words: compared in place, not through a call per word
      same = at + 2 <= want.size() && want[at] == w[0] && want[at + 1] == w[1];
      at += 2;
    }
  }
  void Text(std::wstring_view t) {
    Word(t.size());
    Put(t);
  }
  void Put(std::wstring_view t) {
    if (out) {
      out->append(t);
    } else if (same) {
      same = want.substr(at, t.size()) == t;
      at += t.size();
    }
  }
};

bool ShapeKeyBelow(const Node* n, KeySink& sink) {
  for (const Node* k : n->element_kids()) {
    if (k->text_node) continue;
    // each element opens with its tag and state and closes once its kids are written
    sink.Word(reinterpret_cast<std::uintptr_t>(k->tag.stored()));
    sink.Word(k->state);
    sink.Word(k->attrs.size());
    for (const Attr& a : k->attrs) {
      sink.Word(reinterpret_cast<std::uintptr_t>(a.first.stored()));
      sink.Text(a.second.view());
    }
    sink.Word(k->runtime_style().size());
    for (const auto& [name, value] : k->runtime_style()) sink.Text(name), sink.Text(value);
    if (!ShapeKeyBelow(k, sink)) return false;
    sink.Word(~0ULL);
    if (!sink.same) return false;
  }
  return true;
}

}  // namespace

void shape_key(const element& e, std::wstring& out) {
  out.clear();
  KeySink sink;
  sink.out = &out;
  if (const Node* n = e.node(); n && !n->text_node) ShapeKeyBelow(n, sink);
}

bool has_shape_key(const element& e, std::wstring_view key) {
  const Node* n = e.node();
  if (!n || n->text_node) return false;
  KeySink sink;
  sink.want = key;
  return ShapeKeyBelow(n, sink) && sink.same && sink.at == key.size();
}

content_key sheets_content_key(const element& e) {
  const Node* n = e.node();
  if (!n || !n->doc) return {};
  return css::SheetsKey(n->doc);
}

unsigned long long sheets_stamp(const element& e) {
  const Node* n = e.node();
  if (!n || !n->doc) return 0;
  css::TraitsOf(n->doc);  // sets global_at on first use
  return (static_cast<unsigned long long>(n->doc->global_at) << 32) | css::G().gen.load();
}

bool element::may_ever_have_property(const std::wstring& name) const {
  return n_ && !n_->text_node && css::MayHaveProperty(n_, name, true);
}

int element::get_ctl_type() const {
  using namespace std::string_view_literals;
  if (!n_ || n_->text_node) return CTL_NO;
  // compared as views: a length that differs settles most tests at once
  const std::wstring_view t = n_->tag.str();
  auto by_type = [this](std::wstring_view ty, int def) -> int {
    if (ty.empty() || ty == L"text"sv || ty == L"edit"sv) return def;
    if (ty == L"password"sv) return CTL_PASSWORD;
    if (ty == L"checkbox"sv) return CTL_CHECKBOX;
    if (ty == L"radio"sv) return CTL_RADIO;
    if (ty == L"button"sv || ty == L"submit"sv || ty == L"reset"sv) return CTL_BUTTON;
    if (ty == L"number"sv || ty == L"integer"sv || ty == L"numeric"sv) return CTL_NUMERIC;
    if (ty == L"decimal"sv) return CTL_DECIMAL;
    if (ty == L"currency"sv) return CTL_CURRENCY;
    if (ty == L"date"sv) return CTL_DATE;
    if (ty == L"time"sv) return CTL_TIME;
    if (ty == L"calendar"sv) return CTL_CALENDAR;
    if (ty == L"hslider"sv || ty == L"vslider"sv || ty == L"range"sv) return CTL_SLIDER;
    if (ty == L"select"sv) return has_attribute(L"multiple") ? CTL_SELECT_MULTIPLE : CTL_SELECT_SINGLE;
    if (ty == L"select-dropdown"sv || ty == L"dropdown"sv) return CTL_DD_SELECT;
    if (ty == L"tree"sv) return CTL_TREE;
    if (ty == L"progress"sv) return CTL_PROGRESS;
    if (ty == L"textarea"sv) return CTL_TEXTAREA;
    if (ty == L"plaintext"sv) return CTL_PLAINTEXT;
    if (ty == L"menu"sv) return CTL_MENU;
    if (ty == L"hidden"sv) return CTL_NO;
    return CTL_UNKNOWN;
  };
  // Every tag that is a control by itself has three letters or more: the cells and rows
  // of a list go straight to their style.
  if (t.size() >= 3) {
    // the type as written when it is in lower case already (the usual case): no copy
    std::wstring lowered;
    auto type = [this, &lowered]() -> std::wstring_view {
      const std::wstring_view v = AttrOf(n_, L"type", nullptr);
      if (std::none_of(v.begin(), v.end(), [](wchar_t c) { return c >= L'A' && c <= L'Z'; })) return v;
      lowered = LowerAscii(v);
      return lowered;
    };
    if (t == L"input"sv) return by_type(type(), CTL_EDIT);
    if (t == L"widget"sv) return by_type(type(), CTL_UNKNOWN);
    if (t == L"select"sv) {
      const std::wstring_view ty = type();
      return ty.empty() ? (has_attribute(L"multiple") ? CTL_SELECT_MULTIPLE : CTL_SELECT_SINGLE)
                        : by_type(ty, CTL_SELECT_SINGLE);
    }
    if (t == L"textarea"sv) return CTL_TEXTAREA;
    if (t == L"plaintext"sv) return CTL_PLAINTEXT;
    if (t == L"button"sv) return CTL_BUTTON;
    if (t == L"progress"sv) return CTL_PROGRESS;
    if (t == L"richtext"sv || t == L"htmlarea"sv) return CTL_RICHTEXT;
    if (t == L"menu"sv) return CTL_MENU;
    if (t == L"frame"sv || t == L"iframe"sv) return CTL_FRAME;
    if (t == L"img"sv) return CTL_IMAGE;
    if (t == L"caption"sv && n_->parent) {
      element p(n_->parent);
      if (p.get_ctl_type() == CTL_DD_SELECT && p.has_attribute(L"editable")) return CTL_CAPTION;
    }
  }
  // elements made into controls by their style: a standard style set or behavior. A plain
  // cell no rule can give either is told apart without computing its style.
  static const std::wstring kStyleSet = L"style-set", kBehavior = L"behavior";
  if (css::MayHaveProperty(n_, kStyleSet, true) || css::MayHaveProperty(n_, kBehavior, true)) {
    const auto ls = css::ComputedLight(n_);
    if (ls.owner == n_ && !ls.set.empty()) {
      if (ls.set == L"std-edit"sv) return CTL_EDIT;
      if (ls.set == L"std-checkbox"sv) return CTL_CHECKBOX;
      if (ls.set == L"std-button"sv) return CTL_BUTTON;
    }
    for (auto& b : ls.behaviors) {
      int c = by_type(LowerAscii(b), -1);
      if (b == L"edit") c = CTL_EDIT;
      if (c > CTL_UNKNOWN) return c;
    }
  }
  if (t == L"a"sv && has_attribute(L"href")) return CTL_HYPERLINK;
  return CTL_NO;
}

}  // namespace dom

unsigned css::MasterGeneration() {
  return css::G().gen;
}

namespace {
// The master sheets as written, for a display that shows the pages itself.
std::vector<std::wstring>& MasterTexts() {
  static std::vector<std::wstring> texts;
  return texts;
}
}  // namespace

void AppendMasterCSS(std::string_view css_utf8) {
  auto sheet = css::ParseStyleSheet(qv::Utf8ToWide(css_utf8), nullptr, L"");
  std::lock_guard<std::mutex> lk(css::G().mu);
  css::G().master.push_back(std::move(sheet));
  MasterTexts().push_back(qv::Utf8ToWide(css_utf8));
  ++css::G().gen;
}

void ClearMasterCSS() {
  std::lock_guard<std::mutex> lk(css::G().mu);
  css::G().master.clear();
  MasterTexts().clear();
  ++css::G().gen;
}

std::vector<std::wstring> journal::MasterStyleSheetTexts() {
  std::lock_guard<std::mutex> lk(css::G().mu);
  return MasterTexts();
}

}  // namespace htmlayout
