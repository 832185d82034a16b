#pragma once
// Engine internals shared by the DOM, parser, selector and cascade sources.
#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/shape_key.h"

namespace htmlayout {

namespace dom {
class Name;
}

namespace css {
struct SelectorList;
struct StyleSheet;
struct Complex;
// A text's hash that looks up wide strings by a view, without a copy.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::wstring_view v) const { return std::hash<std::wstring_view>{}(v); }
};
// The rules that declare one property: an element no selector of them matches cannot
// have it from a sheet. `scoped` when a style-set rule declares it (those match only
// under their set's owner, so no selector can rule it out).
struct DeclaredBy {
  // The declaring selectors by what their last compound asks of an element (an id, else
  // a class, else an attribute, else a tag; attribute names and tags interned), the rest
  // apart: an element is matched only against those it can meet.
  using ByText = std::unordered_map<std::wstring, std::vector<const Complex*>, TextHash, std::equal_to<>>;
  ByText by_id, by_class;
  std::unordered_map<const std::wstring*, std::vector<const Complex*>> by_attr, by_tag;
  std::vector<const Complex*> any;
  const Complex* last = nullptr;
  bool scoped = false;
  std::vector<const Complex*> scoped_selectors;  // of those style-set rules
};
struct Declaration {
  std::wstring name;  // lower-case
  std::wstring value;
  bool important = false;
};
std::vector<Declaration> ParseDeclarations(std::wstring_view text);
// One read through a document's loader, as it went.
struct ResourceRead {
  std::wstring url;
  bool loaded = false;
  std::string bytes;
};
// Whether each read gives what it gave, through doc's loader now.
bool ReadsTheSame(const Document& doc, const std::vector<ResourceRead>& reads);
std::shared_ptr<StyleSheet> ParseStyleSheet(std::wstring_view text, const Document* doc,
                                            const std::wstring& base, int depth = 0);
// The same, shared with the documents that parsed that text from there before, as long
// as its imports read the same through doc's loader (parsed anew otherwise).
std::shared_ptr<StyleSheet> SharedStyleSheet(std::wstring_view text, const Document* doc, const std::wstring& base);
// Pointers by number, read without a lock: a number's slot is written before the number
// is handed out, and stays put as more are added. Numbers start at 1; 0 is none.
template <class P>
class NumberSlots {
 public:
  static constexpr unsigned kMost = (1u << 22) - 1;  // four million
  [[gnu::always_inline]] static P* At(unsigned n) {
    return chunks_[n >> kBits].load(std::memory_order_acquire)[n & (kChunk - 1)].load(std::memory_order_acquire);
  }
  // Under the lock of what hands the numbers out; n at most kMost.
  static void Put(unsigned n, P* v) {
    Slot* c = chunks_[n >> kBits].load(std::memory_order_relaxed);
    const bool made = !c;
    if (made) c = new Slot[kChunk]();
    c[n & (kChunk - 1)].store(v, std::memory_order_release);
    if (made) chunks_[n >> kBits].store(c, std::memory_order_release);
  }
  // At unload.
  static void Release() {
    for (unsigned i = 1; i < kChunks; ++i) delete[] chunks_[i].exchange(nullptr);
  }

 private:
  static constexpr unsigned kBits = 8, kChunk = 1u << kBits, kChunks = (kMost >> kBits) + 1;
  using Slot = std::atomic<P*>;
  static inline Slot first_[kChunk] = {};
  static inline std::atomic<Slot*> chunks_[kChunks] = {first_};
};
// A value interned for the process (a box style, a set of behaviors) with the number it
// is held by: the nodes of a page hold it in half a pointer.
template <class T>
struct Numbered : T {
  mutable unsigned number = 0;
};
template <class T>
class NumberTable {
 public:
  [[gnu::always_inline]] static const T* At(unsigned n) { return NumberSlots<const T>::At(n); }
  static unsigned Of(const T* v) { return v ? static_cast<const Numbered<T>*>(v)->number : 0; }
  // Gives v, just interned, the next number: under the lock of the table that holds it.
  static void Give(const Numbered<T>& v) {
    if (next_ > NumberSlots<const T>::kMost) std::abort();  // never so many values apart
    NumberSlots<const T>::Put(next_, &v);
    v.number = next_++;
  }
  static void Release() { NumberSlots<const T>::Release(); }

 private:
  static inline unsigned next_ = 1;
};
// Where a pointer to an interned value would be, its number.
template <class T>
class NumberRef {
 public:
  NumberRef() = default;
  NumberRef(const T* v) : n_(NumberTable<T>::Of(v)) {}  // NOLINT: it stands for the pointer
  NumberRef& operator=(const T* v) {
    n_ = NumberTable<T>::Of(v);
    return *this;
  }
  [[gnu::always_inline]] const T* get() const { return NumberTable<T>::At(n_); }
  operator const T*() const { return get(); }  // NOLINT
  const T* operator->() const { return get(); }
  const T& operator*() const { return *get(); }

 private:
  unsigned n_ = 0;
};

// Sizes in px of the four sides of a box.
struct Edges {
  int left = 0, top = 0, right = 0, bottom = 0;
};
// Declared before BoxStyle, whose defaulted comparison needs it.
inline bool operator==(const Edges& a, const Edges& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
struct BoxStyle {
  bool none = false;            // display: none
  int width = -1, height = -1;  // content size in px; -1: from the parent / the children
  int width_pct = -1;           // width in millionths of the container's content width; -1: none
  bool hflow = false;           // flow: horizontal (children side by side)
  Edges margin, border, padding;
  bool no_scroll_x = false, no_scroll_y = false;  // overflow: visible
  bool icon = false;                              // has a foreground image
  int icon_w = 16, icon_h = 16;
  std::wstring icon_pos;   // foreground-position as written
  bool draggable = false;  // -draggable: true
  // position: absolute: out of the flow, its margin box at (left, top) px from the
  // parent's padding box (the parent is taken as the containing block)
  bool absolute = false;
  int left = 0, top = 0;
  bool operator==(const BoxStyle&) const = default;
  // One shared copy per distinct value: every laid-out element points to one, and the
  // cells of a list are alike. Copies live as long as the process.
  static const BoxStyle* Intern(const BoxStyle& b);
  static const BoxStyle* Plain();  // the value of an element no rule sizes
};
struct ComputedStyle {
  unsigned gen = 0, master_gen = 0;
  std::wstring set_name;                 // style set in force
  const dom::Node* set_owner = nullptr;  // the element that owns it
  std::map<std::wstring, std::wstring> props;
  std::vector<std::wstring> behaviors;
  std::wstring inline_src;  // style attribute text the cached inline declarations came from
  std::vector<Declaration> inline_decls;
  std::vector<std::wstring> inherited;  // props that only came from the parent
  BoxStyle box;  // what layout reads, parsed once per cascade
};
const ComputedStyle& Computed(dom::Node* n);
// What decides behaviors only (cheaper; used to attach behaviors): the behaviors and
// style set, one shared copy per distinct value (elements alike point to one), and the
// element owning the set.
struct LightParts {
  std::vector<std::wstring> behaviors;
  std::wstring set;
  bool operator==(const LightParts&) const = default;
  static const LightParts* Intern(const LightParts& p);
  static const LightParts* None();
};
struct LightStyle {
  const std::vector<std::wstring>& behaviors;
  const std::wstring& set;
  const dom::Node* owner;
};
LightStyle ComputedLight(dom::Node* n);
const BoxStyle& ComputedBox(dom::Node* n);
// n's style class (0: it shares none), found as ComputedBox would find it.
unsigned ClassIdOf(dom::Node* n);
// The box style n takes when it is alike `like` in everything its class reads: the same
// tag, state, attribute block and place, under parents of one class (a cell made from
// the same template cell as `like`, under a row of like's row's class). Null when that
// is not shown, n left as it was; otherwise n takes like's class and box as ComputedBox
// would give them.
const BoxStyle* BoxLike(dom::Node* n, const dom::Node* like);
// BoxLike in two steps for a row's cells: what it asks of their parents, once a row
// (good until `DocumentImpl::marks` moves), then each cell against the cell in its place
// in `like`; `reads_empty` (whether a sheet reads :empty) goes from the first to the second.
bool RowsAlike(dom::Node* row, const dom::Node* like, bool* reads_empty);
const BoxStyle* CellBoxLike(dom::Node* n, const dom::Node* like, bool reads_empty);
// For a row of a fresh class that no row laid out on its page answers for: out[i] the box
// of each kid i that a row of its class on a page of the same sheets shows it takes, the
// kid given the class and box ComputedBox would give it; the others left as they were.
// False when no such row was kept (KeepRowCells).
bool KeptCellBoxes(dom::Node* row, const BoxStyle** out);
// Keeps the classes of a row's cells, each styled by itself, with the row's kept class.
void KeepRowCells(dom::Node* row);
// Whether any sheet in force matches by sibling position or emptiness (cheap after the
// first call for a given set of sheets).
struct SheetTraits {
  bool combinators = false;  // + ~: an element's style may follow its siblings' attributes
  bool positions = false;    // :first/:last/:nth-child/:only-child: it may follow its place
  bool empty = false;        // :empty
  bool tail = false;         // :last/:only-child/:nth-last-child: it may follow the siblings after it
  bool tail_far = false;     // :nth-last-child: it may follow any sibling after it
};
SheetTraits TraitsOf(DocumentImpl* doc);
// Classes of elements the cascade cannot tell apart (css.cpp).
struct StyleShare;
// What the sheets in force alone decide, shared by the documents whose sheets are the
// same (css.cpp).
struct KeptSheets;
// The declaring rules of each property name, with the sheets their selectors lie in.
struct Declared;
// Whether a selector in force may read the attribute (name in lower case): a change of
// one no selector reads restyles nothing and can bring no other behavior.
bool SelectorsRead(DocumentImpl* doc, std::wstring_view name);
// What a change of the attribute `name` (a stored name) in `doc` touches: whether a selector in
// force may read it, whether it is `class`, whether a lookup index of the document is
// built for it. Known once per name for a set of sheets and of indexes: a fill writes the
// same few names on every row.
struct NameUse {
  bool reads = false, is_class = false, indexed = false;
  // Whether a change can give an element other behaviors: a rule declaring `behavior` or
  // `style-set` reads it, or it is `style`. Only such a change lists it for a sync.
  bool behaviors = true;
};
NameUse UseOfName(DocumentImpl* doc, const dom::Name& name);
// A stamp that holds while every UseOfName answer but `indexed` (which follows
// DocumentImpl::attr_index_names) stays as it is: the sheets in force and the names they read.
unsigned NameUsesAt(DocumentImpl* doc);
// Whether a property can have a value on the element: some rule in force, its style
// attribute or its runtime style names it, or it inherits. No means the cascade would
// leave it unset, so asking for it need not compute the element's style.
// With shape_only, a rule counts when its last part could match an element of n's tag
// and attributes anywhere (ancestors, siblings and states unread).
bool MayHaveProperty(dom::Node* n, const std::wstring& name, bool shape_only = false);
// Its part past the name's rules: whether one of `by` (the rules declaring `name`) may
// reach n.
bool DeclaredMayReach(dom::Node* n, const std::wstring& name, const DeclaredBy& by, bool shape_only);
// MayHaveProperty of one property for the elements of a walk that changes no sheet:
// the rules declaring it are looked up once a document, not once an element.
struct ShapeAnswers;
class PropertyAsk {
 public:
  // `kept`: answers kept from earlier walks for the same name and shape_only.
  PropertyAsk(const std::wstring& name, bool shape_only, ShapeAnswers* kept = nullptr)
      : name_(name), shape_only_(shape_only), kept_(kept) {}
  bool May(dom::Node* n);

 private:
  bool Ask(dom::Node* n);
  const std::wstring& name_;
  const bool shape_only_;
  ShapeAnswers* const kept_;
  DocumentImpl* doc_ = nullptr;
  std::shared_ptr<const Declared> declared_;  // kept: the rules below lie in it
  const DeclaredBy* by_ = nullptr;
  bool always_ = false;  // an inherited property
};
// Whether a selector of a rule declaring `property` in the sheets in force reads the
// attribute `name` (stored, lower case) anywhere in it; true for an inherited property.
bool DeclaringRulesRead(DocumentImpl* doc, const std::wstring& property, const dom::Name& name);
// The value the element's own style or a matching rule gives a property (a longhand
// read from its shorthand too); empty when it is only inherited or initial.
std::wstring DeclaredValue(dom::Node* n, const std::wstring& name);
// n was just put at the end of its parent's kids: the lookup indexes good at tree_gen
// `before` take the entries of n's subtree and stay good (selector.cpp).
void IndexAppended(dom::Node* n, unsigned before);
// n was just taken from its parent, which was in the page when `connected`: the same
// indexes drop the entries of n's subtree and stay good.
void IndexRemoved(dom::Node* n, bool connected, unsigned before);
}  // namespace css

namespace dom {

// A tag or attribute name, stored once per process: a page's elements carry a pointer to it.
class Name {
 public:
  Name() : s_(EmptyName()) {}
  Name(std::wstring_view v) : s_(v.empty() ? EmptyName() : Intern(v)) {}  // NOLINT: a name is its text
  Name(const std::wstring& v) : Name(std::wstring_view(v)) {}              // NOLINT
  Name(const wchar_t* v) : Name(std::wstring_view(v)) {}                   // NOLINT
  operator const std::wstring&() const { return *s_; }                     // NOLINT
  operator std::wstring_view() const { return *s_; }                       // NOLINT
  const std::wstring& str() const { return *s_; }
  const std::wstring* stored() const { return s_; }
  // The name a stored() pointer holds, without a look-up.
  static Name FromStored(const std::wstring* s) { return Name(s, 0); }
  wchar_t operator[](size_t i) const { return (*s_)[i]; }
  bool empty() const { return s_->empty(); }
  size_t size() const { return s_->size(); }
  const wchar_t* c_str() const { return s_->c_str(); }
  friend bool operator==(const Name& a, const Name& b) { return a.s_ == b.s_; }
  friend bool operator==(const Name& a, std::wstring_view b) { return *a.s_ == b; }
  friend bool operator==(const Name& a, const std::wstring& b) { return *a.s_ == b; }
  friend bool operator==(const Name& a, const wchar_t* b) { return *a.s_ == b; }

 private:
  Name(const std::wstring* s, int) : s_(s) {}
  static const std::wstring* EmptyName();
  static const std::wstring* Intern(std::wstring_view v);
  static const std::wstring* Lookup(std::wstring_view v);
  const std::wstring* s_;
};

// The text of a text node: one pointer, and one block holding size and characters.
// Copies share the block until one of them is written: a list's column holds the same
// few texts (a status, a warehouse, an operator) in thousands of cells.
class NodeText {
 public:
  NodeText() = default;
  NodeText(const NodeText& o) { share(o); }
  NodeText(NodeText&& o) noexcept : b_(o.b_) { o.b_ = nullptr; }
  NodeText& operator=(const NodeText& o) {
    share(o);
    return *this;
  }
  NodeText& operator=(std::wstring_view v) {
    assign(v);
    return *this;
  }
  ~NodeText() { Drop(b_); }

  std::wstring_view view() const { return b_ ? std::wstring_view(b_->chars(), b_->size) : std::wstring_view(); }
  operator std::wstring_view() const { return view(); }  // NOLINT: read as a view
  std::wstring str() const { return std::wstring(view()); }
  size_t size() const { return b_ ? b_->size : 0; }
  bool empty() const { return size() == 0; }
  // Empty, its room kept for the next text (when no other copy holds it).
  void clear_keeping_room();
  wchar_t operator[](size_t i) const { return b_->chars()[i]; }
  wchar_t back() const { return b_->chars()[b_->size - 1]; }
  void pop_back();
  void erase_front(size_t n);
  void assign(std::wstring_view v);
  NodeText& operator+=(std::wstring_view v);
  // o's text in o's block (a copy of it when the block has as many holders as it counts).
  void share(const NodeText& o);
  bool shares_with(const NodeText& o) const { return b_ && b_ == o.b_; }
  // no count is touched (std::swap would share through the copy)
  void swap(NodeText& o) noexcept { std::swap(b_, o.b_); }

 private:
  struct Block {
    unsigned size = 0;
    // Room past size, at most this much (a larger room reads as this: never more than
    // there is), so that the count fits in the header's eight bytes with size.
    unsigned short room = 0;
    std::atomic<unsigned short> refs{1};
    size_t cap() const { return size_t(size) + room; }
    wchar_t* chars() { return reinterpret_cast<wchar_t*>(this + 1); }
    const wchar_t* chars() const { return reinterpret_cast<const wchar_t*>(this + 1); }
  };
  static_assert(sizeof(Block) == 8, "a short text's block fits the heap's least one");
  static Block* Make(size_t cap);
  static void Drop(Block* b);
  bool Shared() const { return b_ && b_->refs.load(std::memory_order_acquire) > 1; }
  void SetSize(size_t size, size_t cap) {
    b_->size = unsigned(size);
    b_->room = static_cast<unsigned short>(std::min<size_t>(cap - size, 0xFFFF));
  }
  // An unshared block with room for n, its text kept when `keep`; its room.
  size_t Reserve(size_t n, bool keep);
  Block* b_ = nullptr;
};

struct Expando {
  const void* key;
  void* data;
  void (*finalizer)(void*);
};

struct HandlerSlot {
  event_handler* h = nullptr;
  unsigned serial = 0;
  std::string behavior;  // name when attached from the style; empty for code
  bool owned = false;    // made for this element by a factory; deleted on detach
};

// Layout in document coordinates (the unscrolled block model). Kept in its node, whose
// making wrote it already: a cell's first layout touches no memory of its own. What
// few boxes have (a scroll, a rectangle fixed by code) is in the node's side block.
struct Geometry {
  // What layout reads of the style (good with box_stamp), shared, held by its number,
  // with whether the box was hidden when laid out in the word's top bit (numbers never
  // reach it). A copy of the word from another box would take that box's bit: get() is
  // what passes the style alone.
  class StyleWord {
   public:
    StyleWord() : w_(Numbers::Of(css::BoxStyle::Plain())) {}
    StyleWord(const StyleWord&) = default;
    StyleWord& operator=(const StyleWord&) = delete;
    StyleWord& operator=(const css::BoxStyle* s) {
      w_ = (w_ & kHidden) | Numbers::Of(s);
      return *this;
    }
    [[gnu::always_inline]] const css::BoxStyle* get() const { return Numbers::At(w_ & ~kHidden); }
    operator const css::BoxStyle*() const { return get(); }  // NOLINT: it stands for the pointer
    const css::BoxStyle* operator->() const { return get(); }
    const css::BoxStyle& operator*() const { return *get(); }
    bool hidden() const { return w_ & kHidden; }
    void set_hidden(bool h) { w_ = h ? w_ | kHidden : w_ & ~kHidden; }

   private:
    using Numbers = css::NumberTable<css::BoxStyle>;
    static constexpr unsigned kHidden = 1u << 31;
    unsigned w_;
  };
  StyleWord style;
  Rect box;  // border box
  int content_w = 0, content_h = 0;  // extent of the children
  unsigned box_stamp = 0;  // restyling stamp of `style`, as the node's other stamps
  // hidden when laid out: a box without edges
  bool collapsed() const { return style.hidden(); }
  void set_collapsed(bool c) { style.set_hidden(c); }
  const css::Edges& margin() const { return collapsed() ? kNoEdges : style->margin; }
  const css::Edges& border() const { return collapsed() ? kNoEdges : style->border; }
  const css::Edges& padding() const { return collapsed() ? kNoEdges : style->padding; }
  static inline const css::Edges kNoEdges{};
};
static_assert(sizeof(Geometry) == 32);

// An attribute's value: one block holding its characters, shared by the copies until
// one of them is written (rows cloned from a template carry its values for the price
// of a count). Never null: an empty value reads as "".
class AttrValue {
 public:
  AttrValue() = default;
  AttrValue(std::wstring_view v) : b_(Make(v)) {}  // NOLINT: a value is its text
  AttrValue(const AttrValue& o) : b_(o.b_) {
    if (Counted(b_)) b_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  AttrValue(AttrValue&& o) noexcept : b_(o.b_) { o.b_ = nullptr; }
  AttrValue& operator=(const AttrValue& o) {
    AttrValue t(o);
    std::swap(b_, t.b_);
    return *this;
  }
  AttrValue& operator=(AttrValue&& o) noexcept {
    std::swap(b_, o.b_);
    return *this;
  }
  ~AttrValue() { Drop(b_); }

  std::wstring_view view() const { return b_ ? std::wstring_view(b_->chars(), b_->size) : std::wstring_view(); }
  operator std::wstring_view() const { return view(); }  // NOLINT: read as a view
  std::wstring str() const { return std::wstring(view()); }
  const wchar_t* c_str() const { return b_ ? b_->chars() : L""; }
  size_t size() const { return b_ ? b_->size : 0; }
  bool empty() const { return size() == 0; }
  bool shares_with(const AttrValue& o) const { return b_ && b_ == o.b_; }
  // A value its list's tail gives when first read (AttrList::Settle); reads as "" until then.
  static AttrValue Waiting();
  bool waiting() const { return b_ == WaitingBlock(); }
  // In place when no other copy holds the block and it has room.
  void assign(std::wstring_view v);
  friend bool operator==(const AttrValue& a, const AttrValue& b) { return a.b_ == b.b_ || a.view() == b.view(); }
  friend bool operator==(const AttrValue& a, std::wstring_view b) { return a.view() == b; }
  friend bool operator==(const AttrValue& a, const std::wstring& b) { return a.view() == b; }
  friend bool operator==(const AttrValue& a, const wchar_t* b) { return a.view() == b; }

 private:
  struct Block {
    std::atomic<int> refs{1};
    unsigned size = 0, cap = 0;
    wchar_t* chars() { return reinterpret_cast<wchar_t*>(this + 1); }
    const wchar_t* chars() const { return reinterpret_cast<const wchar_t*>(this + 1); }
  };
  static Block* Make(std::wstring_view v);  // null for an empty value
  static void Drop(Block* b);
  // The one waiting value: its text empty, no room to write in, never freed, so never
  // counted (a page's rows name it for each value they leave waiting).
  struct WaitingText {
    Block block;
    wchar_t nul = L'\0';
  };
  static_assert(sizeof(WaitingText) == sizeof(Block) + sizeof(wchar_t), "the text follows the block");
  static WaitingText waiting_text_;
  static Block* WaitingBlock() { return &waiting_text_.block; }
  static bool Counted(const Block* b) { return b && b != &waiting_text_.block; }
  friend struct ShortValuesRelease;
  Block* b_ = nullptr;
};

// An attribute: its name stored once per process (a list's rows name the same data
// thousands of times), its value shared with the copies it was made from.
struct Attr {
  Name first;
  AttrValue second;
  Attr(Name n, std::wstring_view v) : first(n), second(v) {}
  Attr(Name n, AttrValue v) : first(n), second(std::move(v)) {}
  bool operator==(const std::pair<std::wstring, std::wstring>& o) const {
    return first == o.first && second == o.second;
  }
};

// What few nodes have, in one block made on first use and kept until the node goes (a
// pointer to its handlers, held by a dispatch in progress, stays good): most nodes of a
// page are cells and texts that carry none of it.
struct NodeRare {
  std::vector<HandlerSlot> handlers;
  std::vector<Expando> expandos;
  std::vector<std::pair<std::wstring, std::wstring>> runtime_style;
  Point scroll;  // of the laid-out box
  Rect rect;     // the border box fixed by code, with the node's has_rect
  std::unique_ptr<Geometry> text_geo;  // a text node has no geometry of its own
  // The full cascade, made only for what asks for it (a style read, printing, the
  // display's mirror): layout and behaviours are answered without it. Good while
  // style_stamp is newer than every change that can reach it (Node's other stamps).
  std::unique_ptr<css::ComputedStyle> style;
  unsigned style_stamp = 0, style_ok = 0;
  // The style set's owner when it is no ancestor of the node (Node::light_up).
  const Node* light_owner = nullptr;
  std::unique_ptr<kid_maker> pending;  // of a node that has this block (RareWord)
};

// A node's side block, made on first use, in one word that holds the maker of the
// node's kids not made yet while there is no block (the low bit set): a list's rows wait
// for their cells by the thousand, and few nodes have either.
class RareWord {
 public:
  RareWord() = default;
  RareWord(const RareWord&) = delete;
  RareWord& operator=(const RareWord&) = delete;
  [[gnu::always_inline]] ~RareWord() {
    if (w_ & 1)
      delete maker_in_word();
    else
      delete get();
  }
  NodeRare* get() const { return w_ & 1 ? nullptr : reinterpret_cast<NodeRare*>(w_); }
  explicit operator bool() const { return get() != nullptr; }
  NodeRare* operator->() const { return get(); }
  NodeRare& operator*() const { return *get(); }
  // The block, made with the maker the word held moved into it.
  NodeRare& make() {
    if (NodeRare* r = get()) return *r;
    auto r = std::make_unique<NodeRare>();
    r->pending.reset(maker_in_word());
    w_ = reinterpret_cast<uintptr_t>(r.release());
    return *get();
  }
  kid_maker* maker() const {
    if (w_ & 1) return maker_in_word();
    return w_ ? get()->pending.get() : nullptr;
  }
  std::unique_ptr<kid_maker> take_maker() {
    if (NodeRare* r = get()) return std::move(r->pending);
    std::unique_ptr<kid_maker> m(maker_in_word());
    w_ = 0;
    return m;
  }
  void set_maker(std::unique_ptr<kid_maker> m) {
    if (NodeRare* r = get()) {
      r->pending = std::move(m);
      return;
    }
    delete maker_in_word();
    w_ = m ? reinterpret_cast<uintptr_t>(m.release()) | 1 : 0;
  }

 private:
  kid_maker* maker_in_word() const { return w_ & 1 ? reinterpret_cast<kid_maker*>(w_ & ~uintptr_t(1)) : nullptr; }
  uintptr_t w_ = 0;
};

// One vector of a node's side block, read as empty while the block is not made.
template <class T, std::vector<T> NodeRare::*M>
class RareVec {
 public:
  explicit RareVec(RareWord* rare) : rare_(rare) {}
  RareVec(const RareVec&) = default;
  RareVec& operator=(const RareVec&) = delete;  // a copy of the items is assign()
  T* begin() const { return v() ? v()->data() : nullptr; }
  T* end() const { return v() ? v()->data() + v()->size() : nullptr; }
  size_t size() const { return v() ? v()->size() : 0; }
  bool empty() const { return !v() || v()->empty(); }
  T& operator[](size_t i) const { return (*v())[i]; }
  T& back() const { return v()->back(); }
  void push_back(T x) const { own().push_back(std::move(x)); }
  template <class... A>
  T& emplace_back(A&&... a) const {
    return own().emplace_back(std::forward<A>(a)...);
  }
  void pop_back() const { v()->pop_back(); }
  T* erase(const T* at) const {
    size_t i = size_t(at - v()->data());
    v()->erase(v()->begin() + std::ptrdiff_t(i));
    return v()->data() + i;
  }
  void clear() const {
    if (v()) v()->clear();
  }
  // o's items, with no block made for none.
  template <class O>
  void assign(const O& o) const {
    if (o.empty())
      clear();
    else
      own().assign(o.begin(), o.end());
  }
  // The vector itself (its block made on first use), for code that takes one.
  std::vector<T>& own() const {
    return rare_->make().*M;
  }

 private:
  std::vector<T>* v() const { return *rare_ ? &((*rare_).get()->*M) : nullptr; }
  RareWord* rare_;
};

// Attributes of a node, in order. Copies share one block until either side changes it:
// rows cloned from a template carry its attributes for the price of a count.
class AttrList {
 public:
  using const_iterator = const Attr*;
  AttrList() = default;
  AttrList(const AttrList& o) : b_(o.b_) {
    if (b_) {
      if (b_->tail) o.Settle();  // a shared block waits for nothing
      b_->refs.fetch_add(1, std::memory_order_relaxed);
    }
  }
  AttrList(AttrList&& o) noexcept : b_(o.b_) { o.b_ = nullptr; }
  AttrList& operator=(const AttrList& o) {
    AttrList t(o);
    std::swap(b_, t.b_);
    return *this;
  }
  AttrList& operator=(AttrList&& o) noexcept {
    std::swap(b_, o.b_);
    return *this;
  }
  ~AttrList() { Drop(b_); }

  // A read of the values gives the waiting ones first.
  const Attr* begin() const {
    if (b_ && b_->tail) Settle();
    return b_ ? b_->items() : nullptr;
  }
  const Attr* end() const {
    if (b_ && b_->tail) Settle();
    return b_ ? b_->items() + b_->size : nullptr;
  }
  size_t size() const { return b_ ? b_->size : 0; }
  bool empty() const { return size() == 0; }
  const Attr& operator[](size_t i) const {
    if (b_->tail) Settle();
    return b_->items()[i];
  }
  // As written, a waiting value reading as "": for what reads names, or values of names
  // no value waits for (those the sheets read), and settles a waiting one it finds.
  const Attr& raw(size_t i) const { return b_->items()[i]; }
  // Values that wait for `tail` (row `row` of it) to give them; a list whose block no
  // other holds (a copy takes the values first). A tail it had goes.
  void set_tail(const attr_tail* tail, unsigned row);
  void Settle() const;
  bool shares_with(const AttrList& o) const { return b_ && b_ == o.b_; }
  // Whether another list holds this block too (so neither may change it in place).
  bool shared() const { return b_ && b_->refs.load(std::memory_order_relaxed) > 1; }

  // Changes make the list this node's own first.
  void assign(const std::vector<std::pair<std::wstring, std::wstring>>& v);
  void reserve(size_t n);
  void push_back(Name name, std::wstring_view value);
  // names(0..count), each with a value the tail gives (set_tail), the block made room
  // for once
  template <class NameAt>
  void push_waiting(size_t count, NameAt&& names) {
    if (count == 0) return;
    const size_t n = size();
    Own(n + count);
    Attr* at = b_->items() + n;
    const AttrValue waiting = AttrValue::Waiting();  // not counted: copies are words
    for (size_t i = 0; i < count; ++i) new (at + i) Attr(names(i), waiting);
    b_->size += unsigned(count);
  }
  void set_waiting(size_t i);
  void set_value(size_t i, std::wstring_view value);
  void erase(size_t i);
  void clear();

 private:
  struct alignas(Attr) Block {
    std::atomic<int> refs{1};
    unsigned size = 0, cap = 0;
    unsigned tail_row = 0;
    const attr_tail* tail = nullptr;  // a count of it held
    Attr* items() { return reinterpret_cast<Attr*>(this + 1); }
  };
  static Block* Make(size_t cap);
  static void Drop(Block* b);
  void Own(size_t cap);  // an unshared block with room for cap
  Block* b_ = nullptr;
};

// Child list of a node, in one word: most elements of a list page hold one text node or
// none, so one child lives in the word itself, and only longer lists take a heap block
// (its address marked in the low bit; size and room at its head).
class KidList {
 public:
  using value_type = Node*;
  using iterator = Node**;
  using const_iterator = Node* const*;
  KidList() = default;
  KidList(const KidList& o) { assign(o); }
  KidList(KidList&& o) noexcept : one_(o.one_) { o.one_ = nullptr; }
  KidList& operator=(const KidList& o) {
    if (this != &o) {
      clear();
      assign(o);
    }
    return *this;
  }
  KidList& operator=(KidList&& o) noexcept {
    if (this != &o) {
      release();
      one_ = o.one_;
      o.one_ = nullptr;
    }
    return *this;
  }
  ~KidList() { release(); }

  Node** data() { return heap() ? heap()->items() : &one_; }
  Node* const* data() const { return heap() ? heap()->items() : &one_; }
  iterator begin() { return data(); }
  iterator end() { return data() + size(); }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size(); }
  size_t size() const {
    if (const Block* b = heap()) return b->size;
    return one_ ? 1 : 0;
  }
  bool empty() const { return size() == 0; }
  size_t capacity() const { return heap() ? heap()->cap : 1; }
  Node*& operator[](size_t i) { return data()[i]; }
  Node* operator[](size_t i) const { return data()[i]; }
  Node*& front() { return data()[0]; }
  Node* front() const { return data()[0]; }
  Node*& back() { return data()[size() - 1]; }
  Node* back() const { return data()[size() - 1]; }
  void clear() {
    if (Block* b = heap())
      b->size = 0;
    else
      one_ = nullptr;
  }
  void pop_back() {
    if (Block* b = heap())
      --b->size;
    else
      one_ = nullptr;
  }
  void reserve(size_t n) {
    if (n <= capacity()) return;
    const size_t count = size();
    Block* b = static_cast<Block*>(::operator new(sizeof(Block) + n * sizeof(Node*)));
    b->size = unsigned(count);
    b->cap = unsigned(n);
    std::copy(begin(), end(), b->items());
    release();
    one_ = reinterpret_cast<Node*>(reinterpret_cast<uintptr_t>(b) | 1);
  }
  void push_back(Node* n) {
    const size_t count = size();
    // 1, 4, then 16: a row of cells moves once
    if (count == capacity()) reserve(count < 4 ? 4 : count == 4 ? 16 : count * 2);
    if (Block* b = heap())
      b->items()[b->size++] = n;
    else
      one_ = n;
  }
  iterator insert(const_iterator at, Node* n) {
    size_t i = size_t(at - static_cast<const_iterator>(data()));
    push_back(n);
    std::rotate(begin() + i, end() - 1, end());
    return begin() + i;
  }
  iterator erase(const_iterator at) {
    size_t i = size_t(at - static_cast<const_iterator>(data()));
    std::copy(begin() + i + 1, end(), begin() + i);
    pop_back();
    return begin() + i;
  }

 private:
  struct Block {
    unsigned size, cap;
    Node** items() { return reinterpret_cast<Node**>(this + 1); }
    Node* const* items() const { return reinterpret_cast<Node* const*>(this + 1); }
  };
  static_assert(sizeof(Block) == sizeof(Node*), "the items follow the block, aligned");
  Block* heap() const {
    const uintptr_t w = reinterpret_cast<uintptr_t>(one_);
    return w & 1 ? reinterpret_cast<Block*>(w & ~uintptr_t(1)) : nullptr;
  }
  void release() {
    if (Block* b = heap()) ::operator delete(b);
    one_ = nullptr;
  }
  void assign(const KidList& o) {
    reserve(o.size());
    std::copy(o.begin(), o.end(), data());
    if (Block* b = heap()) b->size = unsigned(o.size());
    // one kid: copied into the word itself
  }
  // the only kid, null for none, or a heap block's address with the low bit set
  Node* one_ = nullptr;
};

// Live documents by number, at most so many at once: a number is one load from its
// document, as near as a pointer, for what reads a node's document at every step.
inline constexpr unsigned kMostDocuments = 1u << 16;
inline std::atomic<DocumentImpl*> gDocuments[kMostDocuments];
// A node's document by its number, half a pointer: a document takes a number as it is
// made and gives it back as it goes, once none of its nodes names it (dom.cpp).
class DocRef {
 public:
  DocRef() = default;
  DocRef(DocumentImpl* d) { *this = d; }  // NOLINT: it stands for the pointer
  inline DocRef& operator=(DocumentImpl* d);
  [[gnu::always_inline]] DocumentImpl* get() const { return gDocuments[n_].load(std::memory_order_acquire); }
  operator DocumentImpl*() const { return get(); }  // NOLINT
  DocumentImpl* operator->() const { return get(); }

 private:
  unsigned n_ = 0;
};
unsigned TakeDocNumber(DocumentImpl* d);
void GiveDocNumber(unsigned n);

struct Node;
struct NodeHead;
void MakeKids(Node* n);
void MakeHeldKid(NodeHead* n);

// What every node has. A text node is a whole Node too (it is handled as one), but
// reads nothing of what an element has.
struct NodeHead {
  // What a walk of the tree and a release read comes first, so that it shares few cache
  // lines: a page's nodes run to megabytes and are mostly cold.
  int refs = 0;
  unsigned uid = 0;
  // Flags in one byte, and with them two of Node's fields in what would be padding: a
  // list's cells are most of its nodes.
  bool text_node : 1 = false;
  bool has_rect : 1 = false;
  bool has_geo : 1 = false;  // laid out at least once since made or reset (dom::Geo)
  // An element whose only kid is one text, not empty, holds it in `text` rather than in
  // a node: a list's cells are a third of its nodes' bytes that way. kids() makes the
  // node (MakeHeldKid) for whatever walks nodes; texts, serialization and selectors read
  // the held text as they read that node.
  bool held_text : 1 = false;
  // The kids' pos and eidx are good (IndexKids), until the next change of the list but
  // an append (KidsChanged).
  bool indexed : 1 = false;
  // Which of an element's light, box and class stamps were found good at Node::ok_at
  // (Node::kOk*).
  unsigned char ok_kinds : 3 = 0;
  // An element's style set owner, so many parents up (Node::light_owner).
  signed char light_up = -1;
  // An element's style class (css::StyleShare), good with cls_stamp like the styles; 0:
  // it shares nothing. A page has at most 65,535 of them (css.cpp's kMaxClasses).
  unsigned short cls = 0;
  unsigned state = 0;
  Node* parent = nullptr;
  // Elements and text nodes. kids() makes pending ones first; raw_kids() is for what
  // holds of the kids made so far only (release, restyles, layout, behaviours).
  inline KidList& kids();
  const KidList& kids() const { return const_cast<NodeHead*>(this)->kids(); }
  KidList& raw_kids() { return kids_; }
  const KidList& raw_kids() const { return kids_; }
  // The kids for a walk that skips texts: a held text is not made for it.
  KidList& element_kids() { return held_text ? kids_ : kids(); }
  const KidList& element_kids() const { return const_cast<NodeHead*>(this)->element_kids(); }
  KidList kids_;
  RareWord rare_;  // and the maker of kids not made yet (pending)
  // kids not made yet (an element's; a text node has none)
  inline kid_maker* pending() const;
  using Handlers = RareVec<HandlerSlot, &NodeRare::handlers>;
  using Expandos = RareVec<Expando, &NodeRare::expandos>;
  using RuntimeStyle = RareVec<std::pair<std::wstring, std::wstring>, &NodeRare::runtime_style>;
  Handlers handlers() const { return Handlers(const_cast<RareWord*>(&rare_)); }
  Expandos expandos() const { return Expandos(const_cast<RareWord*>(&rare_)); }
  RuntimeStyle runtime_style() const { return RuntimeStyle(const_cast<RareWord*>(&rare_)); }
  NodeRare& rare() {
    return rare_.make();
  }
  Name tag;  // lower-case; empty for text nodes
  AttrList attrs;
  NodeText text;  // a text node's, or an element's held text (held_text)
  // Position among the parent's kids, and among its element kids: good while the parent
  // is `indexed`.
  unsigned pos = 0, eidx = 0;
  DocRef doc;  // after pos and eidx: with Node's first field, two whole words
};

struct Node : NodeHead {
  // Nodes come from a pool: pages make and drop them by the ten thousand. Only
  // NewNode makes one, in a slot of its kind's pool; a delete gives the slot back by the
  // kind.
  static void* operator new(size_t size) = delete;
  static void operator delete(Node* p, std::destroying_delete_t);

  std::unique_ptr<kid_maker> take_pending() { return rare_.take_maker(); }
  void set_pending(std::unique_ptr<kid_maker> m) { rare_.set_maker(std::move(m)); }
  // the full cascade, when one was made (NodeRare::style)
  css::ComputedStyle* full_style() const { return rare_ ? rare_->style.get() : nullptr; }
  css::NumberRef<css::LightParts> light;  // with light_stamp
  // The style set's owner, with `light`: nearly always the node or an ancestor, so it is
  // kept as a count of parents up (a pointer would be a cell's largest field but one).
  const Node* light_owner() const;
  void set_light_owner(const Node* owner);
  // Layout, good once the element is first laid out (has_geo; dom::Geo).
  Geometry geo_;
  const Geometry* geo() const { return has_geo ? text_node ? rare_->text_geo.get() : &geo_ : nullptr; }
  Geometry* geo() { return has_geo ? text_node ? rare_->text_geo.get() : &geo_ : nullptr; }
  // Back to no layout: no box, scroll or fixed rectangle.
  void drop_geo() {
    if (!has_geo) return;
    has_geo = false;
    if (text_node) {
      rare_->text_geo.reset();
      return;
    }
    std::destroy_at(&geo_);
    std::construct_at(&geo_);
    if (rare_) rare_->scroll = {}, rare_->rect = {};
  }
  // What follows only a style or a layout reads: a release never touches it.
  // Restyling: a cached style is good while its stamp is newer than every change that
  // can reach it (its own, its parent's child list, its ancestors' restyles).
  // (the box style's stamp is the geometry's box_stamp)
  unsigned light_stamp = 0;
  // marks + 1 of the document when the stamps of ok_kinds were last found good: good
  // until the next mark. One mark serves the three: one older than the last is none.
  unsigned ok_at = 0;
  static constexpr unsigned char kOkLight = 1, kOkBox = 2, kOkCls = 4;
  bool found_good(unsigned char kind, unsigned now) const { return ok_at == now && (ok_kinds & kind); }
  void mark_good(unsigned char kind, unsigned now) {
    if (ok_at != now) ok_at = now, ok_kinds = 0;
    ok_kinds |= kind;
  }
  void clear_good() { ok_at = 0, ok_kinds = 0; }
  unsigned dirty_at = 0;  // this element and its subtree changed
  unsigned kids_at = 0;   // the child list changed (for sibling-position selectors)
  // The document's counters wrap at 16 bits and then clear every node's (NextSyncPass,
  // NextDirtyRound), so an old mark is never taken for a current one.
  unsigned short sync_pass = 0;    // the document's behavior pass that last took it
  unsigned short dirty_round = 0;  // the document's dirty round that listed it, while listed
  unsigned cls_stamp = 0;  // of NodeHead::cls
  // light_up: kNoOwner: none; kOwnerAside: in the side block
  static constexpr signed char kNoOwner = -1, kOwnerAside = -2;
  // Element children, while indexed: the last kid's element index tells.
  unsigned elem_count() const {
    if (kids_.empty()) return 0;
    const NodeHead* k = kids_.back();
    return k->eidx + (k->text_node ? 0 : 1);
  }
};
static_assert(sizeof(Node) <= 136, "a list's cells are most of its nodes: keep the node small");

inline const Node* Node::light_owner() const {
  if (light_up == kOwnerAside) return rare_ ? rare_->light_owner : nullptr;
  const Node* o = this;
  for (int k = 0; k < light_up && o; ++k) o = o->parent;
  return light_up == kNoOwner ? nullptr : o;
}
inline void Node::set_light_owner(const Node* owner) {
  if (rare_) rare_->light_owner = nullptr;
  light_up = kNoOwner;
  if (!owner) return;
  int up = 0;
  for (const Node* o = this; o; o = o->parent, ++up) {
    if (o == owner) {
      light_up = static_cast<signed char>(up);
      return;
    }
    if (up == SCHAR_MAX) break;
  }
  rare().light_owner = owner;
  light_up = kOwnerAside;
}

inline kid_maker* NodeHead::pending() const {
  return text_node ? nullptr : rare_.maker();
}
inline KidList& NodeHead::kids() {
  if (held_text)
    MakeHeldKid(this);
  else if (!text_node && rare_.maker())
    MakeKids(static_cast<Node*>(this));
  return kids_;
}
// An element's only text, held or in its one text node; null when it has other kids,
// none, or kids not made yet.
inline const NodeText* OnlyText(const NodeHead* n) {
  if (n->held_text) return &n->text;
  if (n->text_node || n->pending() || n->raw_kids().size() != 1 || !n->raw_kids()[0]->text_node)
    return nullptr;
  return &n->raw_kids()[0]->text;
}

void AddRef(Node* n);
void Release(Node* n);
// After a large page closed: chunks of free nodes go back to the heap, and the heap's
// free pages to the system.
void TrimPools();
void ReleaseSpareCells(DocumentImpl* doc);
Node* NewNode(DocumentImpl* doc, bool text, std::wstring_view tag_or_text);
void AppendChild(Node* parent, Node* child);  // child must be free
void RemoveChild(Node* child);                // keeps the node alive only through refs
void Touch(DocumentImpl* doc);                // a change of attributes or of a text in place
void TouchTree(DocumentImpl* doc);            // elements came, went or moved: boxes may move
void TouchText(DocumentImpl* doc);            // texts only: no element came, went or moved
void TouchAppended(Node* n);                  // n went to the end of its parent's kids
void TouchStyle(DocumentImpl* doc);           // a change of states or styles only
void Dirty(Node* n);                          // its subtree may need other behaviors
void Restyle(Node* n);                        // its attributes or states changed
void RestyleLooks(Node* n);                   // the same, by what no box reads (its box stays)
void RestyleKids(Node* parent);               // its child list changed
void RestyleAppended(Node* parent);           // an element went to the end of its child list
void RestyleAll(DocumentImpl* doc);           // sheets or media changed
void KidsChanged(Node* parent);               // positions of the kids are stale
void NoteTag(Node* n);                        // its tag is set (tables are kept track of)
void IndexKids(Node* parent);                 // brings pos/eidx up to date
// The document's next dirty round and behavior pass (16-bit marks in the nodes).
void NextDirtyRound(DocumentImpl* doc);
unsigned short NextSyncPass(DocumentImpl* doc);
// good from the first use on; inline, as layout asks for it several times per box
Geometry& TextGeo(Node* n);  // a text node's, in its side block
inline Geometry& Geo(const Node* n) {
  Node* m = const_cast<Node*>(n);
  if (m->text_node) return TextGeo(m);
  m->has_geo = true;
  return m->geo_;
}
// The scroll of a box, none while it has no side block.
inline Point ScrollOf(const Node* n) {
  return n->rare_ ? n->rare_->scroll : Point{};
}
std::wstring SerializeChildren(const Node* n);
bool IsPreformatted(const Node* n);
std::wstring_view AttrOf(const Node* n, std::wstring_view name, bool* found);
// AttrOf for a name in lower case, as every attribute's name is stored: one stored copy
// per name, so each attribute costs one pointer comparison.
inline std::wstring_view AttrOfName(const Node* n, const Name& lower, bool* found) {
  for (size_t i = 0, k = n->attrs.size(); i < k; ++i)
    if (const Attr& a = n->attrs.raw(i); a.first == lower) {
      *found = true;
      if (a.second.waiting()) n->attrs.Settle();
      return a.second;
    }
  *found = false;
  return {};
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
std::wstring LowerAscii(std::wstring_view s);

}  // namespace dom

// Parses markup into children of `parent`. include elements are resolved through the
// document's loader; the loaded page's style sheets are collected like the page's own.
// Relative urls resolve against base_url (the document's when empty).
// `marked`, when given, receives the elements whose markup can set a state, in order.
void ParseInto(dom::Node* parent, std::wstring_view html, const Document* doc, int include_depth = 0,
               const std::wstring& base_url = L"", std::vector<dom::element>* marked = nullptr);
// Style sheet texts found while parsing (style elements, linked sheets), in page order.
// A text never changes once read, so the documents copied from one kept parse share it.
struct PendingSheet {
  std::shared_ptr<const std::wstring> text;  // never null
  std::wstring base;
};

// Live nodes by uid. Uids are handed out in order, so pages of slots do what a hash map
// did without an allocation per node; a page goes once all its nodes have.
class NodeTable {
 public:
  dom::Node* find(unsigned uid) const {
    size_t p = uid / kPage;
    return p < pages_.size() && pages_[p] ? pages_[p]->slot[uid % kPage] : nullptr;
  }
  void put(unsigned uid, dom::Node* n) {
    size_t p = uid / kPage;
    if (p >= pages_.size()) pages_.resize(p + 1);
    if (!pages_[p]) pages_[p] = NewPage();
    dom::Node*& s = pages_[p]->slot[uid % kPage];
    if (!s) ++pages_[p]->live;
    s = n;
  }
  void erase(unsigned uid) {
    size_t p = uid / kPage;
    if (p >= pages_.size() || !pages_[p]) return;
    dom::Node*& s = pages_[p]->slot[uid % kPage];
    if (!s) return;
    s = nullptr;
    if (--pages_[p]->live == 0) FreePage(std::move(pages_[p]));
  }
  template <class F>
  void for_each(F f) const {
    for (auto& p : pages_)
      if (p)
        for (dom::Node* n : p->slot)
          if (n) f(n);
  }
  // Forgets every node; the pages go back for the next page loaded.
  void clear() {
    for (auto& p : pages_)
      if (p) {
        *p = Page();
        FreePage(std::move(p));
      }
    pages_.clear();
  }

  static constexpr unsigned kPage = 1024;
  struct Page {
    unsigned live = 0;
    dom::Node* slot[kPage] = {};
  };

 private:
  // Emptied pages are kept for the next page loaded (a few, per thread).
  static std::unique_ptr<Page> NewPage();
  static void FreePage(std::unique_ptr<Page> p);
  std::vector<std::unique_ptr<Page>> pages_;
};

namespace css {
// A shape-only PropertyAsk's answers for the elements last asked, kept from one walk to
// the next by the attribute block they share (the cells of rows cloned from one
// template, whose answer follows their tag and attributes alone): the behavior sync of
// each new row asks its cells what it asked the row before's. Each entry holds its
// block, so no other block can come at its address; the answers hold for `declared`.
struct ShapeAnswers {
  struct Kept {
    const std::wstring* tag = nullptr;
    dom::AttrList attrs;
    bool may = false;
  };
  std::shared_ptr<const Declared> declared;
  std::array<Kept, 16> kept;
  unsigned next = 0;  // the entry the next answer takes
  unsigned hint = 0;  // the entry looked at first
};
}  // namespace css

struct DocumentImpl {
  Document* owner = nullptr;
  unsigned number = 0;  // what its nodes hold (dom::DocRef)
  unsigned epoch = 1;          // clock of restyling stamps
  unsigned global_at = 0;      // every style is stale before this
  unsigned marks = 0;          // changes marked so far (restyles of any kind)
  unsigned traits_at = 0;      // global_at the sheet traits were taken at
  unsigned traits_master = 0;  // master sheet generation of the traits
  css::SheetTraits traits;
  // property names any rule in force declares, with the rules' selectors, taken like
  // the traits; it holds the sheets those lie in, and pages of the same sheets share it
  unsigned declared_at = 0, declared_master = 0;
  std::shared_ptr<const css::Declared> declared;
  // The declaring rules last asked for by name, with the table they lie in: a sync asks
  // every element of the changed rows for the same property.
  const css::Declared* asked_in = nullptr;
  std::wstring asked_name;
  const css::DeclaredBy* asked_by = nullptr;  // null: no rule declares it
  std::shared_ptr<css::StyleShare> share;  // made on first use, rebuilt with the sheets
  // what pages of the same sheets worked out, as of global_at and the master generation
  unsigned kept_at = 0, kept_master = 0;
  std::shared_ptr<css::KeptSheets> kept;
  unsigned seen_master = 0;  // master sheet generation the styles were computed with
  // dom::sheets_content_key, as of global_at and the master generation it was taken at
  unsigned content_at = 0, content_master = 0;
  dom::content_key content;
  // The layout holds until something that may move a box changes: the tree's elements
  // (box_gen), fixed rectangles, the view or the sheets (layout_dirty), or the box style
  // of an element restyled since (restyled, checked before the layout is trusted). A
  // change of text or of an attribute no selector reads moves nothing.
  unsigned box_gen = 1;
  unsigned layout_box_gen = 0;     // box_gen the layout was computed for
  unsigned layout_master = 0;      // master sheet generation it was computed with
  bool layout_dirty = true;        // fixed rectangles, the view or the sheets changed
  std::vector<unsigned> restyled;  // uids, in the order of their restyles
  std::vector<unsigned> appended;  // uids of elements put at the end of their parent since
  // The last two short texts held by cells, in sets of two slots by a hash of the text:
  // the cell that holds one next shares its block (dom.cpp, Hold).
  std::array<dom::NodeText, 128> held_texts;
  unsigned pending_placed = 0;     // rows laid out as placeholders (they take the row before's size)
  // Elements given the popup state, at least as many as hold it: none means no menu or
  // popup is open, and a key or a press need not look for one.
  unsigned popup_states = 0;
  unsigned layout_placeholders = 0;  // of them in the last layout of the page
  int row_h = 0, row_w = 0;   // the content size of the row laid out last (rows whose cells wait take it)
  // The made cells of rows a fill took back (reuse_without_kids), each set by the uid of
  // the row template it was made from: the row made next from it takes them rather than
  // new clones (append_kid_clones). Free, out of the uid table; what the rows in view left
  // goes once their windows are updated.
  std::vector<std::pair<unsigned, std::vector<dom::Node*>>> spare_cells;
  // A row laid out last per style class (class, uid), by class modulo 16: a row of the
  // same class made from the same template takes its cells' boxes (layout.cpp).
  std::array<std::pair<unsigned, unsigned>, 16> laid_rows{};
  EngineWork work;
  // Mouse: the press that may become a drag, and the drag under way.
  struct DragState {
    bool pressed = false;
    Point press_at;
    dom::element candidate;  // draggable element pressed on
    dom::element dragging;
    dom::element over;  // drop target
  } drag;
  // Row windows of list tables: the lists seen at tree_gen, and what was last reported.
  unsigned lists_tree_gen = 0;
  std::vector<unsigned> tables;  // uids of the table elements made here: where lists are looked for
  struct ListWindow {
    dom::element table;
    RowWindow last;
    bool reported = false;
  };
  std::vector<ListWindow> lists;
  bool checking_windows = false;
  dom::Node* root = nullptr;
  LoadCallback loader;
  std::wstring base_url;
  std::wstring media = L"screen";
  unsigned gen = 1;       // any change that may affect styles
  unsigned tree_gen = 1;  // changes of the tree or of classes (an attribute's own index goes stale alone)
  // indexes of attribute values for lookups by #id or [name=value], per attribute name
  struct AttrIndex {
    unsigned gen = 0;                                                    // tree_gen it was built for
    const std::wstring* name = nullptr;  // the name's stored copy (dom::Name), once built
    std::unordered_map<std::wstring, std::vector<dom::Node*>> by_value;  // in document order
  };
  std::unordered_map<std::wstring, AttrIndex> attr_index;
  unsigned attr_index_names = 0;  // bumped when a name's index is made or all are dropped
  unsigned index_want_gen = 0;  // tree_gen of the last indexable lookup
  unsigned long long indexed = 0;  // elements walked to build or extend those indexes
  unsigned index_kept_changes = 0;  // appends and removals the indexes took since the last indexed lookup
  unsigned next_uid = 1;
  NodeTable nodes;                                       // every live node of this document
  std::vector<std::shared_ptr<css::StyleSheet>> sheets;  // page sheets then appended ones
  std::vector<PendingSheet> pending;                     // collected by the parser
  std::vector<css::ResourceRead>* reads = nullptr;       // the loader's reads, while a page is parsed

  // behaviors to bring up to date: everything, or the subtrees of changed elements
  bool sync_all = true;
  // by uid: a listed row that a fill drops is not kept alive, and can be taken back
  std::vector<unsigned> dirty;
  unsigned short dirty_round = 1;  // bumped as the list empties, so the nodes' marks go stale
  unsigned synced_master_gen = 0;
  unsigned short sync_pass = 0;
  bool syncing = false;
  // a sync's starts, walk and elements found, kept for the next: a bind syncs the rows it
  // makes one by one
  std::vector<dom::Node*> sync_starts, sync_stack;
  std::vector<dom::element> sync_found;
  css::ShapeAnswers behavior_shapes;  // whether a rule may name a behavior, by shape
  dom::element focus, capture, hover;
  std::vector<dom::HandlerSlot> window_handlers;
  struct Posted {
    dom::element target;
    BEHAVIOR_EVENT_PARAMS p;
  };
  std::vector<Posted> posted;
  struct Timer {
    dom::element e;
    uintptr_t id;
    unsigned interval;
    uint64_t due;
  };
  std::vector<Timer> timers;
  ClockFn clock;
  OwningBehaviorResolver resolver;
  int view_w = 800, view_h = 600;
  std::function<void(const dom::element&)> create_control;
  // popups shown for an owner that is not their parent: (popup, owner)
  std::vector<std::pair<dom::element, dom::element>> popups;
  // Kept only while a display mirrors this document (journal.h).
  struct Journal {
    bool whole = true;                               // everything is new (page loaded)
    std::unordered_map<unsigned, unsigned> changed;  // uid -> journal::Kind bits
    // The last two nodes noted, with all they are noted for (0: none): a fill notes each
    // new row's attributes one after another, between the notes of the list's rows.
    unsigned recent_uid[2] = {0, 0}, recent_kinds[2] = {0, 0};
    int recent_next = 0;  // the slot the next node takes
    unsigned sent_below = 0;  // uids from here on were made after the last NoteSent (0: none)
    bool writing = false;     // a display writes what it sends (journal::Writing)
    unsigned quiet = 0;       // kids made on read while it writes: nothing is noted
  };
  std::unique_ptr<Journal> journal;
  std::vector<PendingSheet> sheet_texts;  // page and appended sheets as written, in order
};

namespace dom {
inline DocRef& DocRef::operator=(DocumentImpl* d) {
  n_ = d ? d->number : 0;
  return *this;
}
void NoteChange(Node* n, unsigned kind);
// Records a change for the display mirror; nothing unless one is attached.
inline void Note(Node* n, unsigned kind) {
  if (!n) return;
  if (const DocumentImpl* d = n->doc; d && d->journal) NoteChange(n, kind);
}
}  // namespace dom

namespace ev {
unsigned NextSerial();
void DetachAll(dom::Node* n);  // detach notices to every handler of the node
// Dispatch of the routed groups (sinking then bubbling, then window handlers).
bool Route(dom::Node* target, unsigned group, unsigned* cmd, void* prm);
// Own handlers only (method calls, timers, size), then window handlers when asked.
bool Direct(dom::Node* n, unsigned group, void* prm, bool window_too);
// As Direct for HANDLE_METHOD_CALL with the window's handlers, syncing behaviors only when
// the element's own may have changed.
bool DirectMethod(dom::Node* n, void* prm);
// Whether the node has handlers of its own once its behaviors are brought up to date, as
// Direct brings them before it dispatches.
bool HandlersAfterSync(dom::Node* n);
// States from markup: selected, checked, disabled... Over the whole subtree, or over
// the root and the elements a parse marked (see ParseInto).
void InitControls(dom::Node* root, const std::vector<dom::element>* marked = nullptr);
// Whether an element's markup can give it a state (what ParseInto marks).
bool MayHaveMarkupState(std::wstring_view tag, const dom::AttrList& attrs);
}  // namespace ev

}  // namespace htmlayout
