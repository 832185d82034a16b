#include <malloc.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <mutex>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/base/textconv.h"
#include "platform/htmlayout/attribute_key.h"
#include "platform/htmlayout/clone_match.h"
#include "platform/htmlayout/impl.h"
#include "platform/htmlayout/lifetime.h"
#include "platform/htmlayout/row_kids.h"

namespace htmlayout {
namespace dom {

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    wchar_t x = a[i], y = b[i];
    if (x == y) continue;  // names are mostly asked for in the case they are stored in
    if (x >= L'A' && x <= L'Z') x += 32;
    if (y >= L'A' && y <= L'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

std::wstring LowerAscii(std::wstring_view s) {
  std::wstring r(s);
  for (auto& c : r)
    if (c >= L'A' && c <= L'Z') c += 32;
  return r;
}

namespace {
// The names every element and attribute share: made once, handed back at unload.
struct NameTable {
  std::mutex mu;
  std::unordered_set<std::wstring> names;
  const std::wstring empty;
  // Each thread's lookup cache, so that the unload finds them all.
  std::vector<std::unordered_map<std::wstring_view, const std::wstring*>*> caches;
};
NameTable* gNameTable = nullptr;
NameTable& Names() {
  static NameTable* t = [] {
    gNameTable = new NameTable;
    ReleaseAtUnload([] {
      for (auto* c : gNameTable->caches) delete c;
      delete gNameTable;
      gNameTable = nullptr;
    });
    return gNameTable;
  }();
  return *t;
}
}  // namespace

const std::wstring* Name::EmptyName() {
  static const std::wstring* empty = &Names().empty;
  return empty;
}

const std::wstring* Name::Intern(std::wstring_view v) {
  // The parser names every element it makes, mostly with a handful of names: a few
  // recent ones first, then the thread's own table, then the shared one.
  thread_local const std::wstring* recent[16] = {};
  const size_t slot = (v.size() * 31 + size_t(v[0]) + size_t(v[v.size() - 1]) * 7) & 15;
  if (recent[slot] && *recent[slot] == v) return recent[slot];
  const std::wstring* found = Lookup(v);
  recent[slot] = found;
  return found;
}

const std::wstring* Name::Lookup(std::wstring_view v) {
  NameTable& t = Names();
  // Kept with the table: names never go while the library is loaded.
  thread_local std::unordered_map<std::wstring_view, const std::wstring*>* seen = [&t] {
    auto* m = new std::unordered_map<std::wstring_view, const std::wstring*>;
    std::lock_guard<std::mutex> lk(t.mu);
    t.caches.push_back(m);
    return m;
  }();
  auto it = seen->find(v);
  if (it != seen->end()) return it->second;
  const std::wstring* name;
  {
    std::lock_guard<std::mutex> lk(t.mu);
    name = &*t.names.emplace(v).first;
  }
  seen->emplace(*name, name);
  return name;
}

NodeText::Block* NodeText::Make(size_t cap) {
  return ::new (::operator new(sizeof(Block) + cap * sizeof(wchar_t))) Block;
}

void NodeText::Drop(Block* b) {
  if (!b || b->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  b->~Block();
  ::operator delete(b);
}

size_t NodeText::Reserve(size_t n, bool keep) {
  if (b_ && !Shared() && b_->cap() >= n) return b_->cap();
  const size_t cap = std::max(n, b_ ? size_t(b_->size) * 2 : n);
  Block* nb = Make(cap);
  size_t kept = 0;
  if (b_ && keep) {
    std::copy(b_->chars(), b_->chars() + b_->size, nb->chars());
    kept = b_->size;
  }
  Drop(b_);
  b_ = nb;
  SetSize(kept, cap);
  return cap;
}

void NodeText::assign(std::wstring_view v) {
  if (v.empty()) {
    Drop(b_);
    b_ = nullptr;
    return;
  }
  if (b_ && !Shared() && b_->cap() >= v.size()) {  // in place (v may be a part of itself)
    const size_t cap = b_->cap();
    std::copy(v.begin(), v.end(), b_->chars());
    SetSize(v.size(), cap);
    return;
  }
  // made before the old block goes: v may lie in it
  Block* nb = Make(v.size());
  std::copy(v.begin(), v.end(), nb->chars());
  Drop(b_);
  b_ = nb;
  SetSize(v.size(), v.size());
}

NodeText& NodeText::operator+=(std::wstring_view v) {
  if (v.empty()) return *this;
  std::wstring copy;
  if (b_ && v.data() >= b_->chars() && v.data() < b_->chars() + b_->cap()) v = copy = std::wstring(v);
  const size_t n = size();
  const size_t cap = Reserve(n + v.size(), true);
  std::copy(v.begin(), v.end(), b_->chars() + n);
  SetSize(n + v.size(), cap);
  return *this;
}

void NodeText::clear_keeping_room() {
  if (!b_) return;
  if (Shared()) {
    Drop(b_);
    b_ = nullptr;
    return;
  }
  SetSize(0, b_->cap());
}

void NodeText::pop_back() {
  const size_t cap = Reserve(size(), true);
  SetSize(b_->size - 1, cap);
}

void NodeText::erase_front(size_t n) {
  if (!n) return;
  const size_t cap = Reserve(size(), true);
  std::copy(b_->chars() + n, b_->chars() + b_->size, b_->chars());
  SetSize(b_->size - n, cap);
}

void NodeText::share(const NodeText& o) {
  if (b_ == o.b_) return;
  Block* nb = o.b_;
  if (nb) {
    unsigned short r = nb->refs.load(std::memory_order_relaxed);
    do {
      if (r == 0xFFFF) return assign(o.view());  // counted full: a copy of its own
    } while (!nb->refs.compare_exchange_weak(r, static_cast<unsigned short>(r + 1), std::memory_order_relaxed));
  }
  Drop(b_);
  b_ = nb;
}

void Touch(DocumentImpl* doc) {
  if (doc) ++doc->gen, ++doc->tree_gen;
}

void TouchTree(DocumentImpl* doc) {
  if (doc) ++doc->gen, ++doc->tree_gen, ++doc->box_gen;
}

void TouchText(DocumentImpl* doc) {
  if (doc) ++doc->gen;
}

// A row added below a list's last moves nothing above it: it is laid out on its own
// when it can be (layout.cpp), past a few hundred the page is laid out once.
void TouchAppended(Node* n) {
  DocumentImpl* doc = n->doc;
  if (!doc) return;
  const unsigned before = doc->tree_gen;
  Touch(doc);
  css::IndexAppended(n, before);
  if (doc->layout_dirty || doc->layout_box_gen != doc->box_gen) return;
  // Rules by position from the start or by the siblings before see no change in the
  // rows before it; :last-child sees one in the row that was last, :nth-last-child in
  // each of them.
  const css::SheetTraits t = css::TraitsOf(doc);
  if (doc->appended.size() >= 256 || t.tail_far) {
    ++doc->box_gen;
    doc->appended.clear();
    return;
  }
  if (t.tail && n->parent) {
    const KidList& kids = n->parent->raw_kids();
    for (size_t i = kids.size(); i > 0; --i)
      if (Node* k = kids[i - 1]; k != n && !k->text_node) {
        Restyle(k);
        break;
      }
  }
  doc->appended.push_back(n->uid);
}

void TouchStyle(DocumentImpl* doc) {
  if (doc) ++doc->gen;
}

// A free list per thread over chunks that live as long as the process; the chunks stay
// reachable from one list so leak checkers see them. Sanitizer builds use the heap, so
// a node used after its death is still caught. GCC says so by __SANITIZE_ADDRESS__,
// clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define QV_DOM_NO_POOL 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_DOM_NO_POOL 1
#endif
#endif
#if defined(QV_DOM_NO_POOL)
namespace {
void* TakeSlot(bool) {
  return ::operator new(sizeof(Node));
}
void GiveSlot(void* p, bool) {
  ::operator delete(p);
}
}  // namespace
void TrimPools() {}
#else
namespace {
// Slots of one size, cut from chunks. Each thread keeps its own free list; the chunks
// are listed once per pool so leak checkers see them and so a trim can find the chunks
// whose slots are all free.
struct Chunk {
  char* at;
  size_t slots;
};
struct Pool {
  std::mutex mu;
  std::vector<Chunk> chunks;
  size_t slots = 0;  // in all chunks
};
struct FreeList {
  void* head = nullptr;
  size_t count = 0;
  size_t trimmed_at = 0;  // count after the last trim, or the least since
};
// A chunk has as many slots as the pool has so far, within these bounds: a pool that
// makes few nodes (texts, on a page whose cells hold theirs) holds little for them, and
// a large page's nodes still come from few large chunks.
constexpr size_t kMinChunk = 64, kMaxChunk = 1024;
// Never destroyed before the last static object: nodes may be released until then.
// The chunks go back at unload (ReleaseAtUnload).
Pool* gNodePool = nullptr;
Pool* gTextPool = nullptr;
void ReleasePool(Pool*& pool) {
  for (const Chunk& c : pool->chunks) ::operator delete(c.at);
  delete pool;
  pool = nullptr;
}
Pool& NodePool() {
  static Pool* p = [] {
    gNodePool = new Pool;
    ReleaseAtUnload([] { ReleasePool(gNodePool); });
    return gNodePool;
  }();
  return *p;
}
Pool& TextPool() {
  static Pool* p = [] {
    gTextPool = new Pool;
    ReleaseAtUnload([] { ReleasePool(gTextPool); });
    return gTextPool;
  }();
  return *p;
}
thread_local FreeList t_free_nodes, t_free_texts;

// A free slot holds the list's next slot, a word the trim uses, and the slots 2 to
// kAhead after it: a page's first nodes come from slots no cache holds, and a slot read
// only as it is taken would stall every node made. A slot's followers do not change
// while it is in the list (slots come and go at the head), so each stays good.
constexpr size_t kAhead = 5;
static_assert(sizeof(Node) >= (kAhead + 1) * sizeof(void*) && sizeof(Node) % alignof(Node) == 0);

void Link(FreeList& fl, void* p) {
  void** s = static_cast<void**>(p);
  void** const h = static_cast<void**>(fl.head);
  s[0] = h;
  for (size_t k = 2; k <= kAhead; ++k) s[k] = h ? h[k == 2 ? 0 : k - 1] : nullptr;
  fl.head = p;
}

// The followers of every slot, from the list as it now stands.
void Relink(FreeList& fl) {
  std::vector<void*> slots;
  for (void* p = fl.head; p; p = *static_cast<void**>(p)) slots.push_back(p);
  for (size_t i = 0; i < slots.size(); ++i)
    for (size_t k = 2; k <= kAhead; ++k) static_cast<void**>(slots[i])[k] = i + k < slots.size() ? slots[i + k] : nullptr;
}

void* Take(Pool& pool, FreeList& fl, size_t size) {
  if (!fl.head) {
    char* chunk;
    size_t slots;
    {
      std::lock_guard<std::mutex> lk(pool.mu);
      slots = std::clamp(pool.slots, kMinChunk, kMaxChunk);
      pool.chunks.reserve(pool.chunks.size() + 1);  // no throw once the chunk is made
      chunk = static_cast<char*>(::operator new(slots * size));
      pool.chunks.push_back({chunk, slots});
      pool.slots += slots;
    }
    for (size_t i = slots; i-- > 0;) Link(fl, chunk + i * size);
    fl.count += slots;
  }
  void** const r = static_cast<void**>(fl.head);
  fl.head = r[0];
  if (--fl.count < fl.trimmed_at) fl.trimmed_at = fl.count;  // the low-water mark since
  // the next node made will be written at the head; the ones after it are fetched ahead
  if (fl.head) __builtin_prefetch(fl.head, 1);
  if (r[kAhead]) __builtin_prefetch(r[kAhead], 1);
  return r;
}

void Give(FreeList& fl, void* p) {
  Link(fl, p);
  ++fl.count;
}

// Gives back to the heap the chunks all of whose slots lie in this thread's free list,
// keeping about `keep` of their slots for the next page. Slots held elsewhere (live, or
// free on another thread) keep their chunk.
size_t Trim(Pool& pool, FreeList& fl, size_t size, size_t keep) {
  std::lock_guard<std::mutex> lk(pool.mu);
  auto& chunks = pool.chunks;
  std::sort(chunks.begin(), chunks.end(), [](const Chunk& a, const Chunk& b) { return a.at < b.at; });
  std::vector<size_t> free_in(chunks.size(), 0);
  // the chunk of each free slot, noted in the slot itself for the second walk
  for (void* p = fl.head; p; p = *static_cast<void**>(p)) {
    auto after = std::upper_bound(chunks.begin(), chunks.end(), static_cast<char*>(p),
                                  [](const char* a, const Chunk& c) { return a < c.at; });
    size_t c = size_t(after - chunks.begin()) - 1;
    static_cast<size_t*>(p)[1] = c;
    ++free_in[c];
  }
  std::vector<bool> drop(chunks.size(), false);
  size_t kept = 0, dropped = 0;
  for (size_t c = 0; c < chunks.size(); ++c) {
    if (free_in[c] != chunks[c].slots) continue;
    if (kept < keep)
      kept += chunks[c].slots;
    else
      drop[c] = true, dropped += chunks[c].slots;
  }
  if (!dropped) return 0;
  void* head = nullptr;
  void** tail = &head;
  size_t count = 0;
  for (void* p = fl.head; p;) {
    void* next = *static_cast<void**>(p);
    if (!drop[static_cast<size_t*>(p)[1]]) {
      *tail = p;
      tail = static_cast<void**>(p);
      ++count;
    }
    p = next;
  }
  *tail = nullptr;
  fl.head = head;
  fl.count = count;
  Relink(fl);
  size_t w = 0;
  for (size_t c = 0; c < chunks.size(); ++c) {
    if (drop[c])
      ::operator delete(chunks[c].at);
    else
      chunks[w++] = chunks[c];
  }
  chunks.resize(w);
  pool.slots -= dropped;
  return dropped * size;
}

void* TakeSlot(bool text) {
  return text ? Take(TextPool(), t_free_texts, sizeof(Node)) : Take(NodePool(), t_free_nodes, sizeof(Node));
}

void GiveSlot(void* p, bool text) {
  Give(text ? t_free_texts : t_free_nodes, p);
}
}  // namespace

void TrimPools() {
  // Dialogs of a few hundred nodes come and go all the time: only a list's worth of free
  // slots is worth a walk. None are kept: a closed page of a thousand rows held 1.5 MB
  // of slots in use by no page, and new chunks for the next page cost no more to fill.
  constexpr size_t kFrom = 4096, kKeep = 0;  // slots
  size_t freed = 0;
  auto trim = [&](Pool& pool, FreeList& fl, size_t size) {
    if (fl.count < fl.trimmed_at + kFrom) return;
    freed += Trim(pool, fl, size, kKeep);
    fl.trimmed_at = fl.count;
  };
  trim(NodePool(), t_free_nodes, sizeof(Node));
  trim(TextPool(), t_free_texts, sizeof(Node));
  if (freed >= (8u << 20)) malloc_trim(0);  // the heap's free pages go back to the system
}
#endif

void Node::operator delete(Node* p, std::destroying_delete_t) {
  const bool text = p->text_node;
  p->~Node();
  GiveSlot(p, text);
}

namespace {
// The numbers of live documents, and those given back for the next ones (the least
// first, so that the numbers in use stay few). Never destroyed: a document may go as
// late as the last static object.
struct DocNumbers {
  std::mutex mu;
  std::vector<unsigned> free;
  unsigned next = 1;
};
DocNumbers& TheDocNumbers() {
  static DocNumbers* t = new DocNumbers;
  return *t;
}
}  // namespace

unsigned TakeDocNumber(DocumentImpl* d) {
  DocNumbers& t = TheDocNumbers();
  std::lock_guard<std::mutex> lk(t.mu);
  unsigned n;
  if (!t.free.empty()) {
    std::pop_heap(t.free.begin(), t.free.end(), std::greater<>());
    n = t.free.back();
    t.free.pop_back();
  } else {
    if (t.next >= kMostDocuments) throw std::length_error("too many documents at once");
    n = t.next++;
  }
  gDocuments[n].store(d, std::memory_order_release);
  return n;
}

void GiveDocNumber(unsigned n) {
  DocNumbers& t = TheDocNumbers();
  std::lock_guard<std::mutex> lk(t.mu);
  gDocuments[n].store(nullptr, std::memory_order_release);
  t.free.push_back(n);
  std::push_heap(t.free.begin(), t.free.end(), std::greater<>());
}

Geometry& TextGeo(Node* n) {
  NodeRare& r = n->rare();
  if (!r.text_geo) r.text_geo = std::make_unique<Geometry>();
  n->has_geo = true;
  return *r.text_geo;
}

}  // namespace dom

namespace {
// Shared by every thread and never destroyed: a thread-local with a destructor would
// keep the library from unloading.
struct FreePages {
  std::mutex mu;
  std::vector<NodeTable::Page*> pages;  // all empty
};
FreePages* gFreePages = nullptr;
FreePages& TheFreePages() {
  static FreePages* f = [] {
    gFreePages = new FreePages;
    ReleaseAtUnload([] {
      for (NodeTable::Page* p : gFreePages->pages) delete p;
      delete gFreePages;
      gFreePages = nullptr;
    });
    return gFreePages;
  }();
  return *f;
}
}  // namespace

std::unique_ptr<NodeTable::Page> NodeTable::NewPage() {
#if defined(QV_DOM_NO_POOL)
  return std::make_unique<Page>();  // sanitizer builds keep no pool (as for nodes)
#endif
  FreePages& f = TheFreePages();
  {
    std::lock_guard<std::mutex> lk(f.mu);
    if (!f.pages.empty()) {
      Page* p = f.pages.back();
      f.pages.pop_back();
      return std::unique_ptr<Page>(p);
    }
  }
  return std::make_unique<Page>();
}

void NodeTable::FreePage(std::unique_ptr<Page> p) {
#if defined(QV_DOM_NO_POOL)
  return;
#endif
  FreePages& f = TheFreePages();
  std::lock_guard<std::mutex> lk(f.mu);
  if (f.pages.size() < 16) f.pages.push_back(p.release());  // a page of 16k nodes; a larger one makes the rest anew
}

namespace dom {

void RestyleLooks(Node* n) {
  DocumentImpl* doc = n ? n->doc : nullptr;
  if (!doc) return;
  n->dirty_at = ++doc->epoch;
  ++doc->marks;
  if (n->parent && css::TraitsOf(doc).combinators) n->parent->kids_at = doc->epoch;
}

void Restyle(Node* n) {
  DocumentImpl* doc = n ? n->doc : nullptr;
  if (!doc) return;
  RestyleLooks(n);
  // Its box style is compared with the laid-out one before the layout is trusted; past
  // a few hundred restyles one layout of the page is the cheaper check.
  if (!doc->layout_dirty && (doc->restyled.empty() || doc->restyled.back() != n->uid)) {
    if (doc->restyled.size() >= 512) {
      doc->layout_dirty = true;
      doc->restyled.clear();
    } else {
      doc->restyled.push_back(n->uid);
    }
  }
}

void RestyleKids(Node* p) {
  DocumentImpl* doc = p ? p->doc : nullptr;
  if (!doc) return;
  css::SheetTraits t = css::TraitsOf(doc);
  if (t.combinators || t.positions) p->kids_at = ++doc->epoch, ++doc->marks;
  if (t.empty) Restyle(p);
}

// Only selectors that look at the siblings after an element (or sibling combinators,
// which mark the parent on any restyle) see an element go to the end of the list; the
// appended element is restyled by the caller.
void RestyleAppended(Node* p) {
  DocumentImpl* doc = p ? p->doc : nullptr;
  if (!doc) return;
  css::SheetTraits t = css::TraitsOf(doc);
  if (t.combinators || t.tail)
    RestyleKids(p);
  else if (t.empty)
    Restyle(p);
}

void RestyleAll(DocumentImpl* doc) {
  if (doc) doc->global_at = ++doc->epoch, ++doc->marks;
}

void KidsChanged(Node* p) {
  if (p) p->indexed = false;
}

void IndexKids(Node* p) {
  if (p->indexed) return;
  if (p->held_text) {  // one text and no element: nothing to make to say so
    p->indexed = true;
    return;
  }
  unsigned count = 0;
  for (size_t k = 0; k < p->kids().size(); ++k) {
    Node* c = p->kids()[k];
    c->pos = unsigned(k);
    c->eidx = count;
    if (!c->text_node) ++count;
  }
  p->indexed = true;
  if (p->doc) p->doc->work.scanned += p->kids().size();
}

// Position of n in its parent's kids (n must have a parent).
static size_t PosOf(Node* n) {
  IndexKids(n->parent);
  return n->pos;
}

void NextDirtyRound(DocumentImpl* doc) {
  if (++doc->dirty_round) return;
  // Every node of the document is in its table but the spare cells, which are reset
  // before they are used again (ResetNode).
  doc->nodes.for_each([](Node* n) { n->dirty_round = 0; });
  doc->dirty_round = 1;
}

unsigned short NextSyncPass(DocumentImpl* doc) {
  if (++doc->sync_pass) return doc->sync_pass;
  doc->nodes.for_each([](Node* n) { n->sync_pass = 0; });
  return doc->sync_pass = 1;
}

void Dirty(Node* n) {
  DocumentImpl* doc = n ? n->doc : nullptr;
  if (!doc || doc->sync_all || n->dirty_round == doc->dirty_round) return;
  if (doc->dirty.size() >= 4096) {  // many changes: one walk over the page is cheaper
    doc->sync_all = true;
    doc->dirty.clear();
    NextDirtyRound(doc);
    return;
  }
  n->dirty_round = doc->dirty_round;
  doc->dirty.push_back(n->uid);
}

void NoteTag(Node* n) {
  using namespace std::string_view_literals;
  if (!n->text_node && n->tag.size() == 5 && n->tag == L"table"sv)
    if (DocumentImpl* d = n->doc) d->tables.push_back(n->uid);
}

// A node just made, given its document: its uid and place in the table, its tag noted.
static Node* GiveTo(Node* n, DocumentImpl* doc) {
  n->doc = doc;
  if (doc) {
    n->uid = doc->next_uid++;
    doc->nodes.put(n->uid, n);
    NoteTag(n);
  }
  return n;
}

Node* NewNode(DocumentImpl* doc, bool text, std::wstring_view tag_or_text) {
  // A text node is a whole Node (it is used as one everywhere), from a pool of its own.
  Node* n = ::new (TakeSlot(text)) Node;
  n->text_node = text;
  if (text)
    n->text.assign(tag_or_text);
  else if (std::none_of(tag_or_text.begin(), tag_or_text.end(), [](wchar_t c) { return c >= L'A' && c <= L'Z'; }))
    n->tag = Name(tag_or_text);
  else
    n->tag = LowerAscii(tag_or_text);
  return GiveTo(n, doc);
}

void AddRef(Node* n) {
  if (n) ++n->refs;
}

void MakeHeldKid(NodeHead* h) {
  Node* n = static_cast<Node*>(h);
  n->held_text = false;
  Node* k = NewNode(n->doc, true, std::wstring_view());
  k->text = std::move(n->text);
  k->parent = n;
  AddRef(k);
  n->raw_kids().push_back(k);
  // the node is where the text was: no place among the kids moves
  if (n->indexed) k->pos = k->eidx = 0;
}

// Drops an element's held text, its room kept for the next text held.
static void DropHeld(Node* n) {
  n->held_text = false;
  n->text.clear_keeping_room();
}

// A cell takes the block of one of the last two cells its document gave the same short
// text in its set of slots, if that is still held there: a fill writes the same few
// texts down a column, and the texts written once (a row's number) pass through a set
// without putting out the text the set held last.
static void SetHeld(Node* n, std::wstring_view text) {
  // a date with its time of day is 19: longer texts are seldom the same, and cost a longer hash
  constexpr size_t kLongest = 20;
  DocumentImpl* d = n->doc;
  if (!d || text.size() > kLongest) {
    n->text = text;
    return;
  }
  size_t h = 2166136261u;
  for (wchar_t c : text) h = (h ^ size_t(c)) * 16777619u;
  NodeText* set = &d->held_texts[h % (d->held_texts.size() / 2) * 2];
  if (set[0].view() == text) {
    n->text.share(set[0]);
    return;
  }
  if (set[1].view() == text) {
    n->text.share(set[1]);
    set[0].swap(set[1]);  // the one given last comes first
    return;
  }
  n->text = text;
  set[0].swap(set[1]);  // the older text goes; the other moves on as it is
  set[0].share(n->text);
}

// An element with no kid takes `text` (not empty) as its held one.
static void Hold(Node* n, std::wstring_view text) {
  if (n->text.view() != text || !n->held_text) SetHeld(n, text);
  n->held_text = true;
}

void MakeKids(Node* n) {
  // taken first: what Make does reads the kids as they are
  std::unique_ptr<kid_maker> p = n->take_pending();
  element keep(n);
  // made as a display writes them: what it sends holds them already (journal::Writing)
  auto* j = n->doc && n->doc->journal && n->doc->journal->writing ? n->doc->journal.get() : nullptr;
  if (j) ++j->quiet;
  try {
    p->make(keep);
  } catch (...) {
    // a read must not throw: the kids made so far stay
  }
  if (j) --j->quiet;
}

static void RunFinalizers(Node* n) {
  auto ex = std::move(n->expandos().own());
  n->expandos().clear();
  for (auto& e : ex)
    if (e.finalizer && e.data) e.finalizer(e.data);
}

void Release(Node* n) {
  if (!n || --n->refs > 0) return;
  if (!n->handlers().empty()) {
    // handlers may take handles to the dying element during their detach notice
    n->refs = 1;
    ev::DetachAll(n);
    if (--n->refs > 0) return;
  }
  // the kids are mostly cold: ask for a few ahead so their misses overlap
  // (kids still pending are never made)
  auto& kids = n->raw_kids();
  for (size_t i = 0; i < kids.size(); ++i) {
    if (i + 4 < kids.size()) __builtin_prefetch(kids[i + 4]);
    // and the first child of a kid asked for before: a cell's text
    if (i + 2 < kids.size() && !kids[i + 2]->raw_kids().empty()) __builtin_prefetch(kids[i + 2]->raw_kids().front());
    kids[i]->parent = nullptr;
    Release(kids[i]);
  }
  n->raw_kids().clear();
  KidsChanged(n);
  if (!n->expandos().empty()) RunFinalizers(n);  // most nodes carry none
  if (n->doc) n->doc->nodes.erase(n->uid);
  delete n;
}

static void NotePopupState(Node* n) {
  if (n->doc && (n->state & STATE_POPUP)) ++n->doc->popup_states;
}

static void SetDoc(Node* n, DocumentImpl* doc) {
  if (n->doc == doc) return;
  if (n->doc) n->doc->nodes.erase(n->uid);
  n->doc = doc;
  NotePopupState(n);
  // stamps count on the old document's clock (a text node has none)
  if (!n->text_node) {
    n->light_stamp = n->geo_.box_stamp = 0;
    n->clear_good();
    if (n->rare_) n->rare_->style_stamp = n->rare_->style_ok = 0;
    n->cls_stamp = 0;
    n->dirty_at = n->kids_at = 0;
    n->sync_pass = n->dirty_round = 0;
  }
  if (doc) {
    n->uid = doc->next_uid++;
    doc->nodes.put(n->uid, n);
    NoteTag(n);
  }
  for (Node* k : n->raw_kids()) SetDoc(k, doc);  // pending ones are made in the new one
}

// Puts a free node at the end of the kids, keeping the positions of the others good.
static void PushKid(Node* parent, Node* child) {
  child->parent = parent;
  auto& kids = parent->kids();
  const unsigned elems = parent->indexed ? parent->elem_count() : 0;
  kids.push_back(child);
  if (parent->indexed) {
    child->pos = unsigned(kids.size() - 1);
    child->eidx = elems;
  }
}

void AppendChild(Node* parent, Node* child) {
  SetDoc(child, parent->doc);
  PushKid(parent, child);
  AddRef(child);
  Note(parent, 1);
}

void RemoveChild(Node* child) {
  Node* p = child->parent;
  if (!p) return;
  DocumentImpl* doc = p->doc;
  const unsigned before = doc ? doc->tree_gen : 0;
  bool connected = false;
  if (doc && !child->text_node && !doc->attr_index.empty())
    for (const Node* a = p; a && !connected; a = a->parent) connected = a == doc->root;
  size_t at = PosOf(child);
  if (at + 1 == p->kids().size() && p->kids()[at] == child) {
    p->kids().pop_back();  // the others keep their places
  } else {
    if (at < p->kids().size() && p->kids()[at] == child) p->kids().erase(p->kids().begin() + at);
    KidsChanged(p);
  }
  RestyleKids(p);
  child->parent = nullptr;
  if (child->text_node) {
    Touch(p->doc);  // a text takes no room of its own
  } else {
    TouchTree(p->doc);
    if (doc) css::IndexRemoved(child, connected, before);
  }
  Note(p, 1);
  Release(child);
}

std::wstring_view AttrOf(const Node* n, std::wstring_view name, bool* found) {
  // A list carries tens of attributes and is asked for many: most differ in length or
  // first letter, told apart here without the call that compares whole names.
  const auto fold = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; };
  const wchar_t first = name.empty() ? L'\0' : fold(name[0]);
  for (size_t i = 0, k = n->attrs.size(); i < k; ++i) {
    const Attr& a = n->attrs.raw(i);
    const std::wstring& have = a.first.str();
    if (have.size() != name.size() || (!have.empty() && fold(have[0]) != first) || !EqualsNoCase(have, name))
      continue;
    if (found) *found = true;
    if (a.second.waiting()) n->attrs.Settle();
    return a.second;
  }
  if (found) *found = false;
  return {};
}

bool IsPreformatted(const Node* n) {
  for (; n; n = n->parent)
    if (n->tag == L"pre" || n->tag == L"textarea" || n->tag == L"plaintext" || n->tag == L"script" ||
        n->tag == L"style")
      return true;
  return false;
}

static bool IsVoid(const std::wstring& t) {
  static const wchar_t* v[] = {L"area",  L"base", L"br",   L"col",   L"embed",  L"hr",    L"img",
                               L"input", L"link", L"meta", L"param", L"source", L"track", L"wbr"};
  for (auto* x : v)
    if (t == x) return true;
  return false;
}

static void EscapeText(std::wstring& out, std::wstring_view s, bool attr) {
  for (wchar_t c : s) {
    switch (c) {
      case L'&':
        out += L"&amp;";
        break;
      case L'<':
        out += L"&lt;";
        break;
      case L'>':
        out += L"&gt;";
        break;
      case L'"':
        if (attr) {
          out += L"&quot;";
          break;
        }
        [[fallthrough]];
      default:
        out += c;
    }
  }
}

// An element's held text as its text node would be written.
static void SerializeHeld(std::wstring& out, const Node* n, bool raw) {
  if (raw)
    out += n->text;
  else
    EscapeText(out, n->text, false);
}

static void Serialize(std::wstring& out, const Node* n, bool raw) {
  if (n->text_node) {
    if (raw)
      out += n->text;
    else
      EscapeText(out, n->text, false);
    return;
  }
  out += L'<';
  out += n->tag;
  for (auto& a : n->attrs) {
    out += L' ';
    out += a.first;
    out += L"=\"";
    EscapeText(out, a.second, true);
    out += L'"';
  }
  out += L'>';
  bool kraw = n->tag == L"script" || n->tag == L"style";
  if (n->held_text) {
    SerializeHeld(out, n, kraw);
  } else {
    if (IsVoid(n->tag) && n->kids().empty()) return;
    for (const Node* k : n->kids()) Serialize(out, k, kraw);
  }
  out += L"</";
  out += n->tag;
  out += L'>';
}

std::wstring SerializeChildren(const Node* n) {
  std::wstring out;
  bool raw = n->tag == L"script" || n->tag == L"style";
  if (n->held_text) {
    SerializeHeld(out, n, raw);
    return out;
  }
  for (const Node* k : n->kids()) Serialize(out, k, raw);
  return out;
}

// ---- attribute lists ----

// Values of one or two ASCII characters (flags, states, small ids) are one block per
// process, held by this table while the library is loaded: a list's rows would otherwise
// take one each.
namespace {
constexpr size_t kShortValues = 128 + 128 * 128;
std::atomic<void*> g_short_values[kShortValues];
constexpr unsigned kTableRefs = 1u << 30;
}  // namespace

// The library can be unloaded and loaded again: the table gives up its share then, and
// a block still held elsewhere goes with its last holder.
struct ShortValuesRelease {
  ~ShortValuesRelease() {
    for (auto& slot : g_short_values) {
      auto* b = static_cast<AttrValue::Block*>(slot.exchange(nullptr, std::memory_order_acq_rel));
      if (b && b->refs.fetch_sub(int(kTableRefs), std::memory_order_acq_rel) == int(kTableRefs)) {
        b->~Block();
        ::operator delete(b);
      }
    }
  }
};
static ShortValuesRelease g_short_values_release;

AttrValue::Block* AttrValue::Make(std::wstring_view v) {
  if (v.empty()) return nullptr;
  if (v.size() <= 2 && std::all_of(v.begin(), v.end(), [](wchar_t c) { return c > 0 && c < 128; })) {
    const size_t at = v.size() == 1 ? size_t(v[0]) : 128 + size_t(v[0]) * 128 + size_t(v[1]);
    auto* b = static_cast<Block*>(g_short_values[at].load(std::memory_order_acquire));
    if (!b) {
      void* mem = ::operator new(sizeof(Block) + 3 * sizeof(wchar_t));
      Block* made = new (mem) Block;
      made->refs.store(int(kTableRefs), std::memory_order_relaxed);  // the table's share
      made->size = made->cap = unsigned(v.size());
      std::copy(v.begin(), v.end(), made->chars());
      made->chars()[v.size()] = L'\0';
      void* none = nullptr;
      if (g_short_values[at].compare_exchange_strong(none, made, std::memory_order_acq_rel)) {
        b = made;
      } else {
        made->~Block();
        ::operator delete(made);
        b = static_cast<Block*>(none);
      }
    }
    b->refs.fetch_add(1, std::memory_order_relaxed);
    return b;
  }
  void* mem = ::operator new(sizeof(Block) + (v.size() + 1) * sizeof(wchar_t));
  Block* b = new (mem) Block;
  b->size = b->cap = unsigned(v.size());
  std::copy(v.begin(), v.end(), b->chars());
  b->chars()[v.size()] = L'\0';
  return b;
}

constinit AttrValue::WaitingText AttrValue::waiting_text_;

AttrValue AttrValue::Waiting() {
  AttrValue v;
  v.b_ = WaitingBlock();
  return v;
}

void AttrValue::Drop(Block* b) {
  if (!Counted(b) || b->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  b->~Block();
  ::operator delete(b);
}

void AttrValue::assign(std::wstring_view v) {
  if (Counted(b_) && b_->refs.load(std::memory_order_acquire) == 1 && v.size() <= b_->cap && !v.empty()) {
    // v may lie in this block: copy_n forwards, as the text moves to its start or stays
    std::copy_n(v.data(), v.size(), b_->chars());
    b_->size = unsigned(v.size());
    b_->chars()[v.size()] = L'\0';
    return;
  }
  Block* nb = Make(v);
  Drop(b_);
  b_ = nb;
}

AttrList::Block* AttrList::Make(size_t cap) {
  void* mem = ::operator new(sizeof(Block) + cap * sizeof(Attr));
  Block* b = new (mem) Block;
  b->cap = unsigned(cap);
  return b;
}

struct TailCount {
  static void Add(const attr_tail* t) { t->refs_.fetch_add(1, std::memory_order_relaxed); }
  static void Drop(const attr_tail* t) {
    if (t && t->refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete t;
  }
};

void AttrList::Drop(Block* b) {
  if (!b || b->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  for (unsigned i = 0; i < b->size; ++i) b->items()[i].~Attr();
  TailCount::Drop(b->tail);
  b->~Block();
  ::operator delete(b);
}

void AttrList::Own(size_t cap) {
  if (b_ && b_->refs.load(std::memory_order_acquire) == 1 && b_->cap >= cap) return;
  Block* nb = Make(std::max<size_t>(cap, b_ ? b_->cap : 0));
  if (b_) {
    const bool alone = b_->refs.load(std::memory_order_acquire) == 1;
    for (unsigned i = 0; i < b_->size; ++i) {
      Attr& from = b_->items()[i];
      if (alone)
        new (nb->items() + i) Attr(std::move(from));
      else
        new (nb->items() + i) Attr(from);
    }
    nb->size = b_->size;
    if ((nb->tail = b_->tail)) {
      nb->tail_row = b_->tail_row;
      TailCount::Add(nb->tail);
    }
  }
  Drop(b_);
  b_ = nb;
}

void AttrList::set_tail(const attr_tail* tail, unsigned row) {
  if (tail) TailCount::Add(tail);  // first: the tail may be the one this list drops
  if (b_ && b_->tail) TailCount::Drop(std::exchange(b_->tail, nullptr));
  if (!tail) return;
  Own(size());
  b_->tail = tail;
  b_->tail_row = row;
}

void AttrList::Settle() const {
  Block* b = b_;
  const attr_tail* t = b ? b->tail : nullptr;
  if (!t) return;
  // off first: a read while the values come finds them as they stand
  b->tail = nullptr;
  size_t at = 0;
  try {
    t->each(b->tail_row, [&](const std::wstring* name, std::wstring_view v) {
      // the names come in the order they were written: most are at the next place
      for (size_t k = 0, n = b->size; k < n; ++k) {
        Attr& a = b->items()[(at + k) % n];
        if (a.first.stored() == name && a.second.waiting()) {
          a.second.assign(v);
          at = (at + k) % n + 1;
          return;
        }
      }
    });
  } catch (...) {
    // a value the tail could not give reads as empty, as below
  }
  for (unsigned i = 0; i < b->size; ++i)
    if (b->items()[i].second.waiting()) b->items()[i].second = AttrValue();
  TailCount::Drop(t);
}

void AttrList::assign(const std::vector<std::pair<std::wstring, std::wstring>>& v) {
  clear();
  reserve(v.size());
  for (auto& a : v) push_back(a.first, a.second);
}

void AttrList::reserve(size_t n) {
  if (n > 0) Own(n);
}

void AttrList::push_back(Name name, std::wstring_view value) {
  const size_t n = size();
  Own(b_ && n + 1 <= b_->cap ? n + 1 : std::max<size_t>(2, n * 2));
  new (b_->items() + n) Attr(name, value);
  ++b_->size;
}

void AttrList::set_waiting(size_t i) {
  // a row taken back mostly waits there already: nothing to change, no block to copy
  if (b_->items()[i].second.waiting()) return;
  Own(size());
  b_->items()[i].second = AttrValue::Waiting();
}

void AttrList::set_value(size_t i, std::wstring_view value) {
  Own(size());
  b_->items()[i].second.assign(value);
}

void AttrList::erase(size_t i) {
  if (b_->refs.load(std::memory_order_acquire) > 1) {
    // a copy of what stays, without room: rows cloned from a template drop what was the
    // template's own (an id, hidden) and take fewer in their place
    Block* nb = Make(b_->size - 1);
    for (unsigned k = 0, w = 0; k < b_->size; ++k)
      if (k != i) new (nb->items() + w++) Attr(b_->items()[k]);
    nb->size = b_->size - 1;
    if ((nb->tail = b_->tail)) {
      nb->tail_row = b_->tail_row;
      TailCount::Add(nb->tail);
    }
    Drop(b_);
    b_ = nb;
    return;
  }
  Own(size());
  Attr* a = b_->items();
  std::move(a + i + 1, a + b_->size, a + i);
  a[--b_->size].~Attr();
}

void AttrList::clear() {
  Drop(b_);
  b_ = nullptr;
}

// ---- element handle ----

element::element(Node* n) : n_(n) {
  AddRef(n_);
}
element::element(const element& o) : n_(o.n_) {
  AddRef(n_);
}
element::element(element&& o) noexcept : n_(o.n_) {
  o.n_ = nullptr;
}
element& element::operator=(const element& o) {
  if (n_ != o.n_) {
    AddRef(o.n_);
    Release(n_);
    n_ = o.n_;
  }
  return *this;
}
element& element::operator=(element&& o) noexcept {
  if (this != &o) {
    Release(n_);
    n_ = o.n_;
    o.n_ = nullptr;
  }
  return *this;
}
element::~element() {
  Release(n_);
}

Document* element::document() const {
  return n_ && n_->doc ? n_->doc->owner : nullptr;
}

std::wstring element::tag() const {
  return n_ ? n_->tag.str() : std::wstring();
}
bool element::tag_is(std::wstring_view lower) const {
  return n_ ? n_->tag == lower : lower.empty();
}
element element::parent() const {
  return n_ ? element(n_->parent) : element();
}
element element::root() const {
  if (!n_) return {};
  if (n_->doc && n_->doc->root) return element(n_->doc->root);
  Node* r = n_;
  while (r->parent) r = r->parent;
  return element(r);
}

unsigned element::children_count() const {
  if (!n_) return 0;
  IndexKids(n_);
  return n_->elem_count();
}

element element::child(unsigned i) const {
  if (!n_) return {};
  IndexKids(n_);
  const unsigned count = n_->elem_count();
  if (i >= count) return {};
  auto& v = n_->kids();
  if (v.size() == count) return element(v[i]);  // no text among the kids
  // element indexes grow with positions: the first kid whose index reaches i
  auto it = std::lower_bound(v.begin(), v.end(), i, [](const Node* k, unsigned want) {
    return k->eidx + (k->text_node ? 0u : 1u) <= want;
  });
  return it != v.end() ? element(*it) : element();
}

unsigned element::index() const {
  if (!n_ || !n_->parent) return 0;
  IndexKids(n_->parent);
  return n_->eidx;
}

element element::next_sibling() const {
  if (!n_ || !n_->parent) return {};
  auto& v = n_->parent->kids();
  for (size_t k = PosOf(n_) + 1; k < v.size(); ++k)
    if (!v[k]->text_node) return element(v[k]);
  return {};
}

element element::prev_sibling() const {
  if (!n_ || !n_->parent) return {};
  auto& v = n_->parent->kids();
  for (size_t k = PosOf(n_); k-- > 0;)
    if (!v[k]->text_node) return element(v[k]);
  return {};
}

bool element::is_inside(const element& a) const {
  for (Node* p = n_; p; p = p->parent)
    if (p == a.n_) return true;
  return false;
}

bool element::is_connected() const {
  if (!n_ || !n_->doc) return false;
  Node* r = n_;
  while (r->parent) r = r->parent;
  return r == n_->doc->root;
}

unsigned element::uid() const {
  return n_ ? n_->uid : 0;
}

unsigned element::attribute_count() const {
  return n_ ? unsigned(n_->attrs.size()) : 0;
}
std::wstring element::attribute_name(unsigned i) const {
  return n_ && i < n_->attrs.size() ? n_->attrs.raw(i).first.str() : std::wstring();
}
std::wstring element::attribute_value(unsigned i) const {
  return n_ && i < n_->attrs.size() ? n_->attrs[i].second.str() : std::wstring();
}

const wchar_t* element::get_attribute(wname name) const {
  if (!n_) return nullptr;
  bool found = false;
  const std::wstring_view v = AttrOf(n_, name, &found);
  return found ? v.data() ? v.data() : L"" : nullptr;
}

std::wstring element::get_attribute(wname name, std::wstring_view def) const {
  // The whole value, a NUL in it too: an edit's text is its value attribute.
  bool found = false;
  if (n_)
    if (const std::wstring_view v = AttrOf(n_, name, &found); found) return std::wstring(v);
  return std::wstring(def);
}

bool element::has_attribute(wname name) const {
  return get_attribute(name) != nullptr;
}

// An attribute's value read as an int, clamped to the type; def where there is none.
static int AttributeInt(const wchar_t* v, int def) {
  if (!v) return def;
  long r = std::wcstol(v, nullptr, 10);
  if (r > 2147483647L) r = 2147483647L;
  if (r < -2147483647L - 1) r = -2147483647L - 1;
  return int(r);
}

int element::get_attribute_int(wname name, int def) const { return AttributeInt(get_attribute(name), def); }

void element::set_attribute(wname name, const wchar_t* value) const {
  if (!value) {
    remove_attribute(name);
    return;
  }
  set_attribute(name, std::wstring_view(value));
}

// After a change of the attribute `name` (lower case). One that no selector reads (the
// data a list keeps on its rows) leaves every style and behavior as it was; one that only
// rules giving neither a behavior nor a style set read (a row's flag its cells' colour
// reads) leaves the behaviors, and the element waits for no sync. Lookups by
// another attribute keep their index; a class may make a table a list.
static void AttributeChanged(Node* n, const Name& name, const css::NameUse& use) {
  DocumentImpl* doc = n->doc;
  ++doc->gen;
  if (use.is_class)
    ++doc->tree_gen;
  else if (use.indexed)
    for (auto& [key, idx] : doc->attr_index)
      if (idx.name == name.stored()) idx.gen = 0;
  if (use.reads) {
    Restyle(n);
    if (use.behaviors) Dirty(n);
  }
  Note(n, 2);
}

static void AttributeChanged(Node* n, const Name& name) {
  if (n->doc) AttributeChanged(n, name, css::UseOfName(n->doc, name));
}

struct NameUsesAccess {
  // the i-th name's uses in n's document: 1 asked, 2 read, 4 class, 8 indexed, 16 behaviors
  static unsigned char Of(DocumentImpl* doc, const Name& name, name_uses& u, size_t i) {
    if (const unsigned at = css::NameUsesAt(doc);
        u.doc_ != doc || u.at_ != at || u.index_at_ != doc->attr_index_names) {
      std::fill(u.uses_.begin(), u.uses_.end(), 0);
      u.doc_ = doc, u.at_ = at, u.index_at_ = doc->attr_index_names;
    }
    unsigned char& c = u.uses_[i];
    if (!c) {
      const css::NameUse use = css::UseOfName(doc, name);
      c = static_cast<unsigned char>(1 | use.reads << 1 | use.is_class << 2 | use.indexed << 3 | use.behaviors << 4);
    }
    return c;
  }
  static void Changed(Node* n, const Name& name, name_uses& u, size_t i) {
    DocumentImpl* doc = n->doc;
    if (!doc) return;
    if (i >= u.uses_.size()) return AttributeChanged(n, name);
    const unsigned char c = Of(doc, name, u, i);
    AttributeChanged(n, name, {(c & 2) != 0, (c & 4) != 0, (c & 8) != 0, (c & 16) != 0});
  }
  static bool CanWait(Node* n, const Name& name, name_uses& u, size_t i) {
    static constexpr std::wstring_view kData = L"data-";
    if (!n || n->text_node || !n->doc || i >= u.uses_.size() || !std::wstring_view(name).starts_with(kData))
      return false;
    // behaviors follow only what a selector reads
    return (Of(n->doc, name, u, i) & (2 | 4 | 8)) == 0;
  }
};

void element::set_attribute(wname name, std::wstring_view value) const {
  if (!n_ || n_->text_node || name.empty()) return;
  // Names are kept in lower case: one given so (a fill's row data, named once per list)
  // is compared whole, and kept without a second copy made to lower it.
  const bool lower = std::none_of(name.begin(), name.end(), [](wchar_t c) { return c >= L'A' && c <= L'Z'; });
  for (size_t i = 0; i < n_->attrs.size(); ++i)
    if (const Attr& a = n_->attrs.raw(i); lower ? a.first == name : EqualsNoCase(a.first, name)) {
      if (a.second.waiting() || a.second != value) {
        n_->attrs.set_value(i, value);
        AttributeChanged(n_, n_->attrs[i].first);
      }
      return;
    }
  n_->attrs.push_back(lower ? Name(name) : Name(LowerAscii(name)), value);
  AttributeChanged(n_, n_->attrs[n_->attrs.size() - 1].first);
}

void element::set_attribute_at(unsigned at, wname name, std::wstring_view value) const {
  if (n_ && !n_->text_node && at < n_->attrs.size() && n_->attrs.raw(at).first == name) {
    if (const AttrValue& was = n_->attrs.raw(at).second; was.waiting() || was != value) {
      n_->attrs.set_value(at, value);
      AttributeChanged(n_, n_->attrs[at].first);
    }
    return;
  }
  set_attribute(name, value);
}

attribute_key::attribute_key(std::wstring_view lower) : s_(Name(lower).stored()) {}

namespace {

// By key, the name's change told by `changed(n, stored name)`.
template <class Changed>
void SetAttributeAt(const element& e, unsigned at, const attribute_key& name, std::wstring_view value,
                    Changed&& changed) {
  Node* n = e.node();
  if (n && !n->text_node && at < n->attrs.size() && n->attrs.raw(at).first.stored() == name.stored()) {
    if (const AttrValue& was = n->attrs.raw(at).second; was.waiting() || was != value) {
      n->attrs.set_value(at, value);
      changed(n, n->attrs[at].first);
    }
    return;
  }
  e.set_attribute(name.str(), value);
}

template <class Changed>
void AppendNewAttribute(const element& e, const attribute_key& name, std::wstring_view value, Changed&& changed) {
  Node* n = e.node();
  if (!n || n->text_node || name.str().empty()) return;
  n->attrs.push_back(Name::FromStored(name.stored()), value);
  changed(n, n->attrs[n->attrs.size() - 1].first);
}

}  // namespace

void set_attribute_at(const element& e, unsigned at, const attribute_key& name, std::wstring_view value) {
  SetAttributeAt(e, at, name, value, [](Node* n, const Name& stored) { AttributeChanged(n, stored); });
}

void append_new_attribute(const element& e, const attribute_key& name, std::wstring_view value) {
  AppendNewAttribute(e, name, value, [](Node* n, const Name& stored) { AttributeChanged(n, stored); });
}

void set_attribute_at(const element& e, unsigned at, const attribute_key& name, std::wstring_view value,
                      name_uses& uses, size_t i) {
  SetAttributeAt(e, at, name, value,
                 [&](Node* n, const Name& stored) { NameUsesAccess::Changed(n, stored, uses, i); });
}

void append_new_attribute(const element& e, const attribute_key& name, std::wstring_view value, name_uses& uses,
                          size_t i) {
  AppendNewAttribute(e, name, value,
                     [&](Node* n, const Name& stored) { NameUsesAccess::Changed(n, stored, uses, i); });
}

// Every name a node keeps is in lower case (the parser, set_attribute and the keyed
// writers lower it or take it lowered), so a key finds its name as one pointer where
// the text would be compared letter by letter, folded, with every name the node holds.
static const Attr* KeyedAttr(const Node* n, const std::wstring* key, size_t& at) {
  for (size_t i = 0, k = n->attrs.size(); i < k; ++i)
    if (const Attr& a = n->attrs.raw(i); a.first.stored() == key) {
      at = i;
      return &a;
    }
  return nullptr;
}

static const wchar_t* KeyedValue(const Node* n, const std::wstring* key) {
  size_t at = 0;
  const Attr* a = KeyedAttr(n, key, at);
  if (!a) return nullptr;
  if (a->second.waiting()) n->attrs.Settle();
  const std::wstring_view v = n->attrs.raw(at).second;
  return v.data() ? v.data() : L"";
}

const wchar_t* get_attribute(const element& e, const attribute_key& name) {
  const Node* n = e.node();
  return n ? KeyedValue(n, name.stored()) : nullptr;
}

bool has_attribute(const element& e, const attribute_key& name) {
  return get_attribute(e, name) != nullptr;
}

int get_attribute_int(const element& e, const attribute_key& name, int def) {
  return AttributeInt(get_attribute(e, name), def);
}

void set_attribute(const element& e, const attribute_key& name, std::wstring_view value) {
  Node* n = e.node();
  if (!n || n->text_node || name.str().empty()) return;
  size_t at = 0;
  if (const Attr* a = KeyedAttr(n, name.stored(), at)) {
    if (a->second.waiting() || a->second != value) {
      n->attrs.set_value(at, value);
      AttributeChanged(n, n->attrs[at].first);
    }
    return;
  }
  n->attrs.push_back(Name::FromStored(name.stored()), value);
  AttributeChanged(n, n->attrs[n->attrs.size() - 1].first);
}

void remove_attribute(const element& e, const attribute_key& name) {
  Node* n = e.node();
  if (!n) return;
  size_t at = 0;
  if (!KeyedAttr(n, name.stored(), at)) return;
  const Name gone = Name::FromStored(name.stored());
  n->attrs.erase(at);
  AttributeChanged(n, gone);
}

std::vector<element> kids_marked(const element& e, unsigned from, const attribute_key& name) {
  std::vector<element> out;
  const Node* n = e.node();
  if (!n) return out;
  unsigned at = 0;
  size_t i = 0;
  for (Node* k : n->element_kids()) {
    if (k->text_node) continue;
    if (at++ < from) continue;
    if (const Attr* a = KeyedAttr(k, name.stored(), i)) {
      if (a->second.waiting()) k->attrs.Settle();  // as a look-up by name settles them
      out.emplace_back(k);
    }
  }
  return out;
}

unsigned kids_attribute(const element& e, const attribute_key& name, const wchar_t** out, unsigned room) {
  const Node* n = e.node();
  if (!n) return 0;
  unsigned at = 0;
  for (const Node* k : n->element_kids()) {
    if (k->text_node) continue;
    if (at < room) out[at] = KeyedValue(k, name.stored());
    ++at;
  }
  return at;
}

bool attribute_can_wait(const element& e, const attribute_key& name, name_uses& uses, size_t i) {
  return NameUsesAccess::CanWait(e.node(), Name::FromStored(name.stored()), uses, i);
}

void append_waiting_attributes(const element& e, const attribute_key* names, size_t count) {
  Node* n = e.node();
  if (!n || n->text_node) return;
  // no rule, index or behavior reads them: nothing is told of them
  n->attrs.push_waiting(count, [names](size_t i) { return Name::FromStored(names[i].stored()); });
}

bool set_waiting_at(const element& e, unsigned at, const attribute_key& name) {
  Node* n = e.node();
  if (!n || n->text_node || at >= n->attrs.size() || n->attrs.raw(at).first.stored() != name.stored()) return false;
  n->attrs.set_waiting(at);
  // no rule, index or behavior reads it: told as such a change is
  if (n->doc) AttributeChanged(n, n->attrs.raw(at).first, css::NameUse{});
  return true;
}

attr_tail_hold::attr_tail_hold(const attr_tail* tail) : t_(tail) {
  if (t_) TailCount::Add(t_);
}
attr_tail_hold::~attr_tail_hold() {
  TailCount::Drop(t_);
}

void set_attribute_tail(const element& e, const attr_tail* tail, unsigned row) {
  if (Node* n = e.node(); n && !n->text_node) n->attrs.set_tail(tail, row);
}

void element::append_new_attribute(wname name, std::wstring_view value) const {
  if (!n_ || n_->text_node || name.empty()) return;
  // lowered as set_attribute lowers it: a keyed look-up finds every name as stored
  const bool lower = std::none_of(name.begin(), name.end(), [](wchar_t c) { return c >= L'A' && c <= L'Z'; });
  n_->attrs.push_back(lower ? Name(name) : Name(LowerAscii(name)), value);
  AttributeChanged(n_, n_->attrs[n_->attrs.size() - 1].first);
}

void element::reserve_attributes(unsigned more) const {
  if (n_ && !n_->text_node && more) n_->attrs.reserve(n_->attrs.size() + more);
}

void element::remove_attribute(wname name) const {
  if (!n_) return;
  auto& v = n_->attrs;
  for (size_t i = 0; i < v.size(); ++i)
    if (EqualsNoCase(v.raw(i).first, name)) {
      const std::wstring gone = v.raw(i).first;
      v.erase(i);
      AttributeChanged(n_, gone);
      return;
    }
}

void element::clear_attributes() const {
  if (!n_ || n_->attrs.empty()) return;
  n_->attrs.clear();
  Touch(n_->doc);
  Restyle(n_);
  Dirty(n_);
  Note(n_, 2);
}

unsigned element::get_state() const {
  return n_ ? n_->state : 0;
}

void element::set_state(unsigned on, unsigned off) const {
  if (!n_) return;
  // The focus state set from outside is the focus itself: the document's focus moves
  // here with its notifications, and so do the view's caret and keys, as a click or
  // Tab would move them. (The document's own move sets the bit after taking the focus.)
  if ((on & STATE_FOCUS) && !(off & STATE_FOCUS) && n_->doc && n_->doc->owner && n_->doc->focus != *this) {
    set_focus();
    on &= ~STATE_FOCUS;
  }
  unsigned s = (n_->state & ~off) | on;
  if (s != n_->state) {
    if (DocumentImpl* d = n_->doc; d && ((s ^ n_->state) & STATE_POPUP)) {
      if (s & STATE_POPUP)
        ++d->popup_states;
      else if (d->popup_states)
        --d->popup_states;
    }
    n_->state = s;
    TouchStyle(n_->doc);
    Restyle(n_);
    Note(n_, 4);
  }
}

std::vector<element> element::kids_marked(unsigned from, unsigned state_bits, std::wstring_view attr) const {
  std::vector<element> out;
  if (!n_) return out;
  unsigned at = 0;
  for (Node* k : n_->element_kids()) {
    if (k->text_node) continue;
    if (at++ < from) continue;
    bool carries = false;
    if (!(k->state & state_bits) && !attr.empty()) AttrOf(k, attr, &carries);
    if ((k->state & state_bits) || carries) out.emplace_back(k);
  }
  return out;
}

static void CollectText(const Node* n, std::wstring& out) {
  if (n->held_text) {
    out += n->text;
    return;
  }
  for (const Node* k : n->kids()) {
    if (k->text_node)
      out += k->text;
    else if (k->tag == L"br")
      out += L'\n';
    else
      CollectText(k, out);
  }
}

// Whether CollectText(n) would begin with `want`'s start, that start taken off.
static bool TextStarts(const Node* n, std::wstring_view& want) {
  auto take = [&](std::wstring_view t) {
    if (want.substr(0, t.size()) != t) return false;
    want.remove_prefix(t.size());
    return true;
  };
  if (n->held_text) return take(n->text.view());
  for (const Node* k : n->kids()) {
    if (k->text_node) {
      if (!take(k->text.view())) return false;
    } else if (k->tag == L"br") {
      if (!take(L"\n")) return false;
    } else if (!TextStarts(k, want)) {
      return false;
    }
  }
  return true;
}

bool text_is(const element& e, std::wstring_view want) {
  const Node* n = e.node();
  if (!n) return want.empty();
  if (n->text_node) return n->text.view() == want;
  return TextStarts(n, want) && want.empty();
}

std::wstring element::text() const {
  std::wstring r;
  if (n_) {
    if (n_->text_node) return n_->text.str();
    CollectText(n_, r);
  }
  return r;
}

void element::clear_children() const {
  if (!n_) return;
  const bool waited = n_->pending() != nullptr;
  if (waited) n_->set_pending(nullptr);  // kids that were never made need no making to go
  // no node goes with a held text: no place changes
  if (n_->held_text) {
    DropHeld(n_);
    RestyleKids(n_);
    TouchText(n_->doc);
    Note(n_, 1);
    return;
  }
  if (n_->raw_kids().empty() && !waited) return;
  auto kids = std::move(n_->raw_kids());
  n_->raw_kids().clear();
  KidsChanged(n_);
  RestyleKids(n_);
  const bool moved = waited || std::any_of(kids.begin(), kids.end(), [](const Node* k) { return !k->text_node; });
  for (Node* k : kids) {
    k->parent = nullptr;
    Release(k);
  }
  if (moved)
    TouchTree(n_->doc);
  else
    TouchText(n_->doc);  // only texts went: no box moves, no element left
  Note(n_, 1);
}

void element::set_text(std::wstring_view text) const {
  if (!n_ || n_->text_node) return;
  if (n_->held_text && !text.empty()) {
    Hold(n_, text);
    if (n_->doc && css::TraitsOf(n_->doc).empty) Restyle(n_);
    TouchText(n_->doc);
    Note(n_, 1);
    return;
  }
  // A lone text node nothing else holds takes the text in place: a list cell bound
  // again makes and drops no node.
  if (!text.empty() && !n_->pending() && n_->raw_kids().size() == 1) {
    Node* k = n_->raw_kids()[0];
    if (k->text_node && k->refs == 1 && k->handlers().empty() && k->expandos().empty()) {
      if (k->text.view() != text) k->text = text;
      // No element came or went: no position changed, only :empty can see the text.
      if (n_->doc && css::TraitsOf(n_->doc).empty) Restyle(n_);
      TouchText(n_->doc);
      Note(n_, 1);
      return;
    }
  }
  clear_children();
  if (!text.empty()) {
    Hold(n_, text);
    Note(n_, 1);
  }
  RestyleKids(n_);
  TouchText(n_->doc);
}

std::wstring element::html(bool outer) const {
  if (!n_) return {};
  if (!outer) return SerializeChildren(n_);
  std::wstring out;
  Serialize(out, n_, false);
  return out;
}

void element::set_html(std::wstring_view html) const {
  if (!n_ || n_->text_node) return;
  clear_children();
  std::vector<element> marked;
  ParseInto(n_, html, document(), 0, L"", &marked);
  if (n_->doc) n_->doc->pending.clear();
  ev::InitControls(n_, &marked);
  RestyleKids(n_);
  TouchTree(n_->doc);
  Dirty(n_);
}

element element::create(Document& doc, std::wstring_view tag, std::wstring_view text) {
  Node* n = NewNode(doc.impl(), false, tag);
  element e(n);
  if (!text.empty()) AppendChild(n, NewNode(doc.impl(), true, text));
  return e;
}

// A clone keeps its original's states but those of the pointer and the focus.
static unsigned ClonedState(const Node* s) {
  return s->state & ~(STATE_FOCUS | STATE_HOVER | STATE_ACTIVE | STATE_PRESSED);
}

// s without its kids.
static Node* CloneOwn(const Node* s, DocumentImpl* doc) {
  Node* n;
  if (s->text_node) {
    n = NewNode(doc, true, s->text.view());
  } else {
    // the tag taken as it is stored: no look-up of its name
    n = ::new (TakeSlot(false)) Node;
    n->tag = s->tag;
    GiveTo(n, doc);
  }
  n->attrs = s->attrs;
  n->state = ClonedState(s);
  NotePopupState(n);
  n->runtime_style().assign(s->runtime_style());
  return n;
}

static Node* CloneNode(const Node* s, DocumentImpl* doc) {
  Node* n = CloneOwn(s, doc);
  if (s->held_text) {
    Hold(n, s->text);
    return n;
  }
  // the room a row of cells needs, not the next step of a list's growth
  n->raw_kids().reserve(s->kids().size());
  for (const Node* k : s->kids()) AppendChild(n, CloneNode(k, doc));
  return n;
}

element element::clone() const {
  if (!n_) return {};
  return element(CloneNode(n_, n_->doc));
}

free_copy::free_copy(const element& model) : n_(model.node() ? CloneNode(model.node(), nullptr) : nullptr) {
  AddRef(n_);
}

free_copy::~free_copy() {
  Release(n_);
}

element free_copy::clone_into(Document& doc) const {
  return n_ ? element(CloneNode(n_, doc.impl())) : element();
}

// same_as_clone_of for a node held by the tree and `handles` element handles.
static bool SameAsCloneOf(const Node* e, const Node* m, int handles, std::span<const std::wstring_view> extra) {
  if (e->refs != 1 + handles || !e->handlers().empty() || !e->expandos().empty() || e->pending()) return false;
  if (e->text_node != m->text_node) return false;
  if (e->text_node) return e->text.view() == m->text.view();
  if (!(e->tag == m->tag) || e->state != ClonedState(m)) return false;
  const size_t own = m->attrs.size();
  if (e->attrs.size() < own) return false;
  if (!e->attrs.shares_with(m->attrs)) {
    // the values that wait given once, as a read of the first would give them all
    if (own) (void)m->attrs.begin();
    (void)e->attrs.begin();
    for (size_t i = 0; i < own; ++i)
      if (const Attr &a = e->attrs.raw(i), &b = m->attrs.raw(i); !(a.first == b.first) || !(a.second == b.second))
        return false;
    for (size_t i = own; i < e->attrs.size(); ++i) {
      const std::wstring& name = e->attrs.raw(i).first.str();
      bool named = false;
      for (const std::wstring_view x : extra)
        named = named || (x.size() == name.size() && std::wmemcmp(x.data(), name.data(), x.size()) == 0);
      if (!named) return false;
    }
  }
  if (e->runtime_style().size() != m->runtime_style().size()) return false;
  for (size_t i = 0; i < e->runtime_style().size(); ++i)
    if (e->runtime_style()[i] != m->runtime_style()[i]) return false;
  if (e->held_text || m->held_text) {  // held or in a node, one text alike
    if (!m->held_text) (void)m->kids();
    const NodeText* et = OnlyText(e);
    const NodeText* mt = OnlyText(m);
    const Node* ekid = et && !e->held_text ? e->raw_kids()[0] : nullptr;
    return et && mt && et->view() == mt->view() &&
           (!ekid || (ekid->refs == 1 && ekid->handlers().empty() && ekid->expandos().empty()));
  }
  const KidList& ek = e->raw_kids();
  const KidList& mk = m->kids();
  if (ek.size() != mk.size()) return false;
  for (size_t i = 0; i < ek.size(); ++i)
    if (!SameAsCloneOf(ek[i], mk[i], 0, extra)) return false;
  return true;
}

bool same_as_clone_of(const element& e, const element& model, std::span<const std::wstring_view> extra,
                      unsigned held) {
  const Node* n = e.node();
  const Node* m = model.node();
  return n && m && n != m && SameAsCloneOf(n, m, 1 + static_cast<int>(held), extra);
}

bool kids_same_as_clones_of(const element& e, const element& model, std::span<const std::wstring_view> extra,
                            unsigned held) {
  Node* n = e.node();
  Node* m = model.node();
  if (!n || !m || n == m || n->text_node || m->text_node) return false;
  // the element kids as children_count and child count them: a held text is none
  static const KidList kNone;
  const KidList& nk = n->held_text ? kNone : n->kids();
  const KidList& mk = m->held_text ? kNone : m->kids();
  for (size_t i = 0, j = 0;; ++i, ++j) {
    while (i < nk.size() && nk[i]->text_node) ++i;
    while (j < mk.size() && mk[j]->text_node) ++j;
    if (i == nk.size() || j == mk.size()) return i == nk.size() && j == mk.size();
    if (nk[i] == mk[j] || !SameAsCloneOf(nk[i], mk[j], static_cast<int>(held), extra)) return false;
  }
}

bool kid_maker::peek_kids(const peeked& each) const {
  element like;
  bool written = false;
  std::wstring text;
  for (unsigned i = 0;; ++i) {
    if (!peek_kid(i, like, written, text)) return i > 0;
    if (!each(i, like, written, text)) return true;
  }
}

element element::clone_without_kids(std::unique_ptr<kid_maker> maker) const {
  if (!n_ || n_->text_node) return {};
  Node* n = NewNode(n_->doc, false, std::wstring_view());
  n->tag = n_->tag;
  NoteTag(n);
  n->attrs = n_->attrs;
  n->state = ClonedState(n_);
  NotePopupState(n);
  n->runtime_style().assign(n_->runtime_style());
  n->set_pending(std::move(maker));
  return element(n);
}

static void ResetNode(Node* n, const Node* t);

constexpr size_t kSpareRows = 256;

// Whether nothing outside holds or watches n or what it holds.
static bool HeldOnlyByTree(const Node* n) {
  if (n->refs != 1 || !n->handlers().empty() || !n->expandos().empty() || n->pending()) return false;
  for (const Node* k : n->raw_kids())
    if (!HeldOnlyByTree(k)) return false;
  return true;
}

static void ForgetUids(Node* n, DocumentImpl* doc) {
  doc->nodes.erase(n->uid);
  for (Node* k : n->raw_kids()) ForgetUids(k, doc);
}

// A reused row's made cells: kept for the next row made from t when nothing else holds
// them, dropped otherwise.
static void KeepOrReleaseCells(Node* n, const Node* t) {
  if (n->held_text) DropHeld(n);
  KidList& kids = n->raw_kids();
  if (kids.empty()) return;
  DocumentImpl* doc = n->doc;
  bool keep = doc && doc->spare_cells.size() < kSpareRows;
  for (size_t i = 0; i < kids.size() && keep; ++i) keep = !kids[i]->text_node && HeldOnlyByTree(kids[i]);
  if (keep) {
    std::vector<Node*> cells(kids.begin(), kids.end());
    for (Node* k : cells) {
      k->parent = nullptr;
      ForgetUids(k, doc);
    }
    doc->spare_cells.emplace_back(t->uid, std::move(cells));
  } else {
    for (Node* k : kids) {
      k->parent = nullptr;
      Release(k);
    }
  }
  kids.clear();
}

void ReleaseSpareCells(DocumentImpl* doc) {
  auto sets = std::move(doc->spare_cells);
  doc->spare_cells.clear();
  for (auto& [templ, cells] : sets)
    for (Node* k : cells) Release(k);
}

// element::reuse_without_kids, with `same(i, name)` telling whether the row's name after
// templ's own at i is the caller's i-th.
template <class Make, class Same>
static bool ReuseWithoutKids(Node* n, const Node* t, Make&& make, bool mayKeep, size_t count, Same&& same) {
  if (!n || !t || n == t || n->text_node || t->text_node || n->parent || n->doc != t->doc) return false;
  if (n->refs != 1 || !n->handlers().empty() || !n->expandos().empty() || !(n->tag == t->tag)) return false;
  const size_t own = t->attrs.size();
  if (n->attrs.size() != own + count) return false;
  for (size_t i = 0; i < own; ++i)
    if (const Attr& a = n->attrs.raw(i);
        !(a.first == t->attrs[i].first) || a.second.waiting() || a.second != t->attrs[i].second)
      return false;
  for (size_t i = 0; i < count; ++i)
    if (!same(i, n->attrs.raw(own + i).first)) return false;
  // the kids made go (kept for the next row made from t); those never made need no
  // making to go, and their maker stays where `make` made it over for the row
  kid_maker* const had = n->pending();
  std::unique_ptr<kid_maker> maker = make(had);
  const bool kept = mayKeep && had && !maker;
  if (!kept) n->set_pending(nullptr);
  KeepOrReleaseCells(n, t);
  if (DocumentImpl* doc = n->doc) {
    doc->nodes.erase(n->uid);
    n->uid = doc->next_uid++;
    doc->nodes.put(n->uid, n);
  }
  if (!n->runtime_style().empty() || !t->runtime_style().empty()) n->runtime_style().assign(t->runtime_style());
  ResetNode(n, t);
  if (!kept) n->set_pending(std::move(maker));
  return true;
}

// The given maker in place of the one the row had, also when it is none.
struct GivenMaker {
  std::unique_ptr<kid_maker>& maker;
  std::unique_ptr<kid_maker> operator()(kid_maker*) const { return std::move(maker); }
};

bool element::reuse_without_kids(const element& templ, std::unique_ptr<kid_maker>& maker,
                                 const std::vector<std::wstring>& then) const {
  return ReuseWithoutKids(n_, templ.n_, GivenMaker{maker}, false, then.size(), [&](size_t i, const Name& a) {
    return a == then[i] || EqualsNoCase(a, then[i]);
  });
}

bool reuse_without_kids(const element& e, const element& templ, std::unique_ptr<kid_maker>& maker,
                        const std::vector<attribute_key>& then) {
  return ReuseWithoutKids(e.node(), templ.node(), GivenMaker{maker}, false, then.size(),
                          [&](size_t i, const Name& a) { return a.stored() == then[i].stored(); });
}

bool reuse_without_kids(const element& e, const element& templ,
                        const std::function<std::unique_ptr<kid_maker>(kid_maker* had)>& maker,
                        const std::vector<attribute_key>& then) {
  return ReuseWithoutKids(e.node(), templ.node(), maker, true, then.size(),
                          [&](size_t i, const Name& a) { return a.stored() == then[i].stored(); });
}

bool element::kids_pending() const {
  return n_ && n_->pending();
}

// An element n as CloneOwn(t) would make it, but for its kids: a fresh uid, t's
// attributes, runtime styles and states, nothing cached.
static void ResetOwnAs(Node* n, const Node* t) {
  if (DocumentImpl* doc = n->doc) {
    doc->nodes.erase(n->uid);
    n->uid = doc->next_uid++;
    doc->nodes.put(n->uid, n);
    NoteTag(n);
  }
  if (!n->attrs.shares_with(t->attrs)) n->attrs = t->attrs;
  if (!n->runtime_style().empty() || !t->runtime_style().empty()) n->runtime_style().assign(t->runtime_style());
  ResetNode(n, t);
}

// Whether n can be turned into a clone of t: nothing outside the tree holds or watches
// one of its nodes, and it has t's shape.
static bool ReusableAs(const Node* n, const Node* t) {
  if (n->refs != 1 || !n->handlers().empty() || !n->expandos().empty() || n->pending()) return false;
  if (n->text_node != t->text_node || (!n->text_node && !(n->tag == t->tag))) return false;
  if (n->held_text) {  // a cell the last fill wrote: its text goes, or takes t's one text
    if (t->held_text) return true;
    return t->kids().empty() || (t->kids().size() == 1 && t->kids()[0]->text_node);
  }
  if (n->kids().size() != t->kids().size()) {
    // a cell the last fill emptied: it takes a copy of t's one text
    if (n->kids().empty()) return t->kids().size() == 1 && t->kids()[0]->text_node;
    // a cell the last fill wrote: its one text goes
    if (!t->kids().empty() || n->kids().size() != 1) return false;
    const Node* k = n->kids()[0];
    return k->text_node && k->refs == 1 && k->handlers().empty() && k->expandos().empty();
  }
  for (size_t i = 0; i < n->kids().size(); ++i)
    if (!ReusableAs(n->kids()[i], t->kids()[i])) return false;
  return true;
}

// n as a fresh copy of t is, but for its attributes, texts and kids: t's states, no
// cached style, layout, place or class.
static void ResetNode(Node* n, const Node* t) {
  n->state = ClonedState(t);
  NotePopupState(n);
  n->has_rect = false;
  n->pos = n->eidx = 0;
  if (n->text_node) {
    n->drop_geo();
    return;
  }
  if (n->rare_) {
    n->rare_->style.reset();
    n->rare_->style_stamp = n->rare_->style_ok = 0;
  }
  n->drop_geo();
  n->light = nullptr;
  n->set_light_owner(nullptr);
  n->light_stamp = n->geo_.box_stamp = 0;
  n->clear_good();
  n->dirty_at = n->kids_at = 0;
  n->indexed = false;
  n->sync_pass = n->dirty_round = 0;
  n->cls = n->cls_stamp = 0;
}

// CloneNode's result in n's nodes, in CloneNode's order.
static void ResetAs(Node* n, const Node* t, DocumentImpl* doc) {
  // A cell the last fill wrote (ReusableAs allows no other difference) keeps its text
  // node, emptied, for the text the next fill writes; empty, it shows and matches as none.
  // One the last fill emptied takes a copy of t's text.
  // A cell holding its text takes t's as its own (ReusableAs allows one or none).
  const bool held = n->held_text;
  Node* kept = !held && n->kids().size() == 1 && t->kids().empty() ? n->kids()[0] : nullptr;
  const bool emptied = !held && n->kids().empty() && !t->kids().empty();
  if (doc) {
    doc->nodes.erase(n->uid);
    n->uid = doc->next_uid++;
    doc->nodes.put(n->uid, n);
    NoteTag(n);
  }
  if (kept) {
    ResetAs(kept, kept, doc);
    kept->text.clear_keeping_room();
  }
  if (n->text_node) {
    if (n->text.view() != t->text.view()) n->text = t->text.view();
  } else {
    if (!n->attrs.shares_with(t->attrs)) n->attrs = t->attrs;
    if (!n->runtime_style().empty() || !t->runtime_style().empty()) n->runtime_style().assign(t->runtime_style());
  }
  ResetNode(n, t);
  if (held) {
    std::wstring_view tt;  // t's one text, if it has one
    if (t->held_text)
      tt = t->text.view();
    else if (!t->kids().empty())
      tt = t->kids()[0]->text.view();
    if (tt.empty())
      DropHeld(n);
    else
      Hold(n, tt);
    Note(n, 1);
    return;
  }
  if (emptied) {
    AppendChild(n, CloneNode(t->kids()[0], doc));
    return;
  }
  for (size_t i = 0; i < t->kids().size(); ++i) {
    ResetAs(n->kids()[i], t->kids()[i], doc);
    Note(n, 1);
  }
}

bool element::reuse_as_clone_of(const element& templ) const {
  if (!n_ || !templ.n_ || n_ == templ.n_ || n_->parent || n_->doc != templ.n_->doc) return false;
  Node* n = n_;
  const Node* t = templ.n_;
  if (n->pending()) {
    // Kids never made are not made to be compared and dropped: the node takes fresh
    // clones of t's kids instead.
    if (n->refs != 1 || !n->handlers().empty() || !n->expandos().empty() || n->text_node || t->text_node ||
        !(n->tag == t->tag) || !n->raw_kids().empty())
      return false;
    n->set_pending(nullptr);
    ResetOwnAs(n, t);
    for (const Node* k : t->kids()) AppendChild(n, CloneNode(k, n->doc));
    return true;
  }
  if (!ReusableAs(n, t)) return false;
  ResetAs(n, t, n->doc);
  return true;
}

// Whether n or an element made below it holds handlers, which only a sync can take off.
static bool HoldsHandlers(const Node* n) {
  if (!n->handlers().empty()) return true;
  for (const Node* k : n->raw_kids())
    if (!k->text_node && HoldsHandlers(k)) return true;
  return false;
}

// en, in no list of kids, put at the end of pn's (whose siblings' styles the caller
// tells of the append); `listed`: for a behavior sync of its own.
static void PutAtEnd(Node* pn, Node* en, bool listed) {
  SetDoc(en, pn->doc);
  PushKid(pn, en);
  AddRef(en);
  Restyle(en);
  if (en->text_node)
    Touch(pn->doc);
  else
    TouchAppended(en);
  if (listed) Dirty(en);
}

// e put among p's kids; `listed`: for a behavior sync of its own.
static void InsertKid(const element& p, const element& e, unsigned index, bool listed) {
  Node* const pn = p.node();
  Node* const en = e.node();
  if (!pn || !en || pn->text_node || p.is_inside(e)) return;
  element keep(e);
  if (en->parent) RemoveChild(en);
  // index counts element children; place before the index-th element child
  IndexKids(pn);
  if (index >= pn->elem_count()) {
    RestyleAppended(pn);
    PutAtEnd(pn, en, listed);
    Note(pn, 1);
    return;
  }
  SetDoc(en, pn->doc);
  size_t pos = p.child(index).node()->pos;
  en->parent = pn;
  pn->kids().insert(pn->kids().begin() + pos, en);
  KidsChanged(pn);
  AddRef(en);
  RestyleKids(pn);
  Restyle(en);
  if (en->text_node)
    Touch(pn->doc);
  else
    TouchTree(pn->doc);
  if (listed) Dirty(en);
  Note(pn, 1);
}

void element::insert(const element& e, unsigned index) const {
  InsertKid(*this, e, index, true);
}

void insert_row(const element& e, const element& row, unsigned index, bool inert) {
  InsertKid(e, row, index, !inert || (row.node() && HoldsHandlers(row.node())));
}

void append_rows(const element& e, std::span<const element> rows, bool inert) {
  Node* const pn = e.node();
  if (!pn || pn->text_node) return;
  IndexKids(pn);
  bool appended = false;
  for (const element& row : rows) {
    Node* const en = row.node();
    const bool listed = !inert || (en && HoldsHandlers(en));
    // one already placed, or one the list is in, as a single insert takes it
    if (!en || en->parent || e.is_inside(row)) {
      InsertKid(e, row, ~0u, listed);
      continue;
    }
    if (!appended) RestyleAppended(pn);  // the kids' list changes once, as for the first
    appended = true;
    PutAtEnd(pn, en, listed);
  }
  if (appended) Note(pn, 1);
}

std::vector<element> element_kids(const element& e) {
  std::vector<element> out;
  Node* const n = e.node();
  if (!n) return out;
  IndexKids(n);
  out.reserve(n->elem_count());
  for (Node* k : n->kids())
    if (!k->text_node) out.emplace_back(k);
  return out;
}

std::vector<element> detach_kids_from(const element& e, unsigned from) {
  std::vector<element> out;
  Node* const p = e.node();
  if (!p || p->text_node) return out;
  IndexKids(p);
  const unsigned count = p->elem_count();
  if (count <= from) return out;
  out.resize(count - from);
  DocumentImpl* const doc = p->doc;
  bool connected = false;  // as RemoveChild asks it, once for all: they share their parent
  if (doc && !doc->attr_index.empty())
    for (const Node* a = p; a && !connected; a = a->parent) connected = a == doc->root;
  KidList& kids = p->kids();
  // from the last: each is the last element kid, and where no text follows it, the last kid
  unsigned left = count;
  for (size_t at = kids.size(); at-- > 0 && left > from;) {
    Node* child = kids[at];
    if (child->text_node) continue;
    out[--left - from] = element(child);
    const unsigned before = doc ? doc->tree_gen : 0;
    if (at + 1 == kids.size()) {
      kids.pop_back();
    } else {
      kids.erase(kids.begin() + at);
      KidsChanged(p);
    }
    child->parent = nullptr;
    TouchTree(doc);
    if (doc) css::IndexRemoved(child, connected, before);
    Note(p, 1);
    Release(child);
  }
  // the kids' list changed: what a restyle of its kids reads is marked once
  RestyleKids(p);
  return out;
}

bool rows_may_have(const element& templ, std::span<const attribute_key> then, const std::wstring& property) {
  Node* t = templ.node();
  if (!t || t->text_node || !t->doc || !t->handlers().empty()) return true;
  // A name a selector reads may hold a value from the last fill that a rule matches:
  // that counts where the rule can give the property, itself or through a style set
  // (whose rules may give it to the row or its cells), wherever its selector reads it.
  static const std::wstring kStyleSet = L"style-set";
  for (const attribute_key& k : then) {
    const Name name = Name::FromStored(k.stored());
    if (css::UseOfName(t->doc, name).reads &&
        (css::DeclaringRulesRead(t->doc, property, name) || css::DeclaringRulesRead(t->doc, kStyleSet, name)))
      return true;
  }
  return css::MayHaveProperty(t, property, true);
}

void element::append(const element& e) const {
  insert(e, 0xFFFFFFFFu);
}

// The cells last kept for rows made from t, when they are as many as its element kids;
// others kept for it go.
static std::vector<Node*> TakeSpareCells(DocumentImpl* doc, const Node* t) {
  std::vector<Node*> cells;
  if (!doc) return cells;
  auto& sets = doc->spare_cells;
  for (size_t i = sets.size(); i-- > 0;)
    if (sets[i].first == t->uid) {
      cells = std::move(sets[i].second);
      sets.erase(sets.begin() + std::ptrdiff_t(i));
      break;
    }
  size_t count = 0;
  for (const Node* k : t->kids()) count += k->text_node ? 0 : 1;
  if (cells.size() != count) {
    for (Node* c : cells) Release(c);
    cells.clear();
  }
  return cells;
}

// Makes the kept cell c what CloneOwn(k) with `text` alone in it would be; false, c
// unchanged, unless c is k's tag with no kid or one lone text.
static bool ResetWritten(Node* c, const Node* k, std::wstring_view text, DocumentImpl* doc) {
  if (c->text_node || !(c->tag == k->tag) || c->raw_kids().size() > 1) return false;
  Node* kept = c->raw_kids().empty() ? nullptr : c->raw_kids()[0];
  if (kept && !kept->text_node) return false;
  ResetOwnAs(c, k);
  if (c->held_text && text.empty()) {
    DropHeld(c);
  } else if (c->held_text) {
    Hold(c, text);
  } else if (kept && text.empty()) {
    c->raw_kids().clear();
    kept->parent = nullptr;
    Release(kept);
  } else if (kept) {
    if (doc) {
      kept->uid = doc->next_uid++;
      doc->nodes.put(kept->uid, kept);
    }
    ResetNode(kept, kept);
    if (kept->text.view() != text) kept->text = text;
  } else if (!text.empty()) {
    Hold(c, text);
  }
  return true;
}

void append_kid_clones(const element& e, const element& templ, bool inert, std::span<const std::wstring_view> texts) {
  Node* n = e.node();
  const Node* t = templ.node();
  if (!n || !t || n->text_node || t->text_node) return;
  if (templ.is_inside(e) || e.is_inside(templ)) {  // the kids read would grow as they are read
    for (unsigned i = 0, count = templ.children_count(); i < count; ++i) {
      const element c = templ.child(i).clone();
      if (i < texts.size() && texts[i].data()) c.set_text(texts[i]);
      e.append(c);
    }
    return;
  }
  DocumentImpl* doc = n->doc;
  IndexKids(n);
  n->raw_kids().reserve(n->raw_kids().size() + t->kids().size());
  std::vector<Node*> spare = TakeSpareCells(doc, t);
  size_t made = 0;
  for (const Node* k : t->kids()) {
    if (k->text_node) continue;
    const bool written = made < texts.size() && texts[made].data();
    Node* c = made < spare.size() ? spare[made] : nullptr;
    if (c && !(written ? ResetWritten(c, k, texts[made], doc) : ReusableAs(c, k) && (ResetAs(c, k, doc), true))) {
      Release(c);
      c = nullptr;
    }
    const bool reused = c != nullptr;  // the tree takes the reference the spares held
    if (reused) {
      c->parent = nullptr;
    } else if (written) {
      // what set_text would leave: the kid's own parts and the text alone, without a
      // copy of the template's text made to be dropped
      c = CloneOwn(k, doc);
      if (!texts[made].empty()) Hold(c, texts[made]);
    } else {
      c = CloneNode(k, doc);
    }
    PushKid(n, c);
    if (!reused) AddRef(c);
    // a new element is styled when first read: no restyle mark, which would make every
    // cached style of the page checked again
    TouchAppended(c);
    if (!inert) Dirty(c);
    ++made;
  }
  if (!made) return;
  RestyleAppended(n);
  Note(n, 1);
}

bool kids_all_elements(const element& e) {
  Node* n = e.node();
  if (!n || n->text_node || n->held_text) return false;
  IndexKids(n);
  return n->kids().size() == n->elem_count();
}

bool kids_all_leaves_of(const element& e, std::wstring_view tag) {
  const Node* n = e.node();
  if (!n || n->text_node || n->pending()) return false;
  for (const Node* k : n->element_kids()) {
    if (k->text_node) continue;
    if (!(k->tag == tag) || k->pending()) return false;
    if (!k->held_text)
      for (const Node* g : k->raw_kids())
        if (!g->text_node) return false;
  }
  return true;
}

void element::detach() const {
  if (!n_ || !n_->parent) return;
  element keep(*this);
  RemoveChild(n_);
}

void element::destroy() const {
  if (!n_) return;
  element keep(*this);
  detach();
  ev::DetachAll(n_);
  RunFinalizers(n_);
}

void element::swap(const element& o) const {
  if (!n_ || !o.n_ || n_ == o.n_ || !n_->parent || !o.n_->parent) return;
  if (is_inside(o) || o.is_inside(*this)) return;
  Node *pa = n_->parent, *pb = o.n_->parent;
  size_t ia = PosOf(n_), ib = PosOf(o.n_);
  std::swap(pa->kids()[ia], pb->kids()[ib]);
  std::swap(n_->parent, o.n_->parent);
  KidsChanged(pa);
  KidsChanged(pb);
  RestyleKids(pa);
  RestyleKids(pb);
  Restyle(n_);
  Restyle(o.n_);
  TouchTree(n_->doc);
  Dirty(n_->parent);
  Dirty(o.n_->parent);
  Note(n_->parent, 1);
  Note(o.n_->parent, 1);
}

void element::sort(unsigned start, unsigned end,
                   const std::function<int(const element&, const element&)>& cmp) const {
  if (!n_) return;
  std::vector<size_t> slots;
  std::vector<element> items;
  unsigned i = 0;
  for (size_t k = 0; k < n_->kids().size(); ++k) {
    if (n_->kids()[k]->text_node) continue;
    if (i >= start && i < end) {
      slots.push_back(k);
      items.emplace_back(n_->kids()[k]);
    }
    ++i;
  }
  std::stable_sort(items.begin(), items.end(),
                   [&](const element& x, const element& y) { return cmp(x, y) < 0; });
  for (size_t k = 0; k < slots.size(); ++k) n_->kids()[slots[k]] = items[k].n_;
  KidsChanged(n_);
  RestyleKids(n_);
  for (auto& it : items) Restyle(it.n_);
  TouchTree(n_->doc);
  Dirty(n_);
  Note(n_, 1);
}

void element::set_expando(const void* key, void* data, void (*fin)(void*)) const {
  if (!n_) return;
  auto v = n_->expandos();
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->key == key) {
      Expando old = *it;
      if (data)
        *it = {key, data, fin};
      else
        v.erase(it);
      if (old.finalizer && old.data && old.data != data) old.finalizer(old.data);
      return;
    }
  if (data) v.push_back({key, data, fin});
}

void* element::get_expando(const void* key) const {
  if (!n_) return nullptr;
  for (auto& e : n_->expandos())
    if (e.key == key) return e.data;
  return nullptr;
}

}  // namespace dom

// ---- document ----

Document::Document(LoadCallback loader) : impl_(std::make_unique<DocumentImpl>()) {
  impl_->owner = this;
  impl_->number = dom::TakeDocNumber(impl_.get());
  impl_->loader = std::move(loader);
  impl_->root = dom::NewNode(impl_.get(), false, L"html");
  dom::AddRef(impl_->root);
}

Document::~Document() {
  dom::ReleaseSpareCells(impl_.get());
  impl_->posted.clear();
  impl_->timers.clear();
  impl_->focus = dom::element();
  impl_->capture = dom::element();
  impl_->hover = dom::element();
  impl_->popups.clear();
  impl_->dirty.clear();
  impl_->drag = DocumentImpl::DragState();
  impl_->lists.clear();
  impl_->attr_index.clear();
  ++impl_->attr_index_names;
  impl_->held_texts = {};
  while (!impl_->window_handlers.empty()) DetachWindowEventHandler(impl_->window_handlers.back().h);
  impl_->nodes.for_each([](dom::Node* n) { n->doc = nullptr; });
  impl_->nodes.clear();
  dom::Release(impl_->root);
  dom::GiveDocNumber(impl_->number);
  dom::TrimPools();
}

void Document::LoadHtml(std::string_view utf8, const std::wstring& base_url) {
  if (utf8.size() >= 3 && (unsigned char)utf8[0] == 0xEF && (unsigned char)utf8[1] == 0xBB &&
      (unsigned char)utf8[2] == 0xBF)
    utf8.remove_prefix(3);
  Load({}, utf8, base_url);
}

namespace {

// A page included many times brings its style sheet each time, and every element's
// style would be matched against every copy. A sheet that comes again later adds
// nothing: its later copy has the same rules in a later place, which win every
// conflict the earlier one could. Only the last copy of each is kept.
std::vector<PendingSheet> DropRepeatedSheets(std::vector<PendingSheet> sheets) {
  std::set<std::pair<std::wstring_view, std::wstring_view>> later;
  std::vector<bool> keep(sheets.size());
  for (size_t i = sheets.size(); i-- > 0;) keep[i] = later.insert({*sheets[i].text, sheets[i].base}).second;
  std::vector<PendingSheet> out;
  for (size_t i = 0; i < sheets.size(); ++i)
    if (keep[i]) out.push_back(std::move(sheets[i]));
  return out;
}

}  // namespace

namespace {

// A page as parsed, for the documents that load the same text from the same place.
struct ParsedPage {
  dom::Node* tree = nullptr;  // the root and its kids, of no document
  std::vector<PendingSheet> sheets;
  std::vector<css::ResourceRead> reads;  // its includes and linked sheets, as read
  ParsedPage() = default;
  ParsedPage(const ParsedPage&) = delete;
  ParsedPage& operator=(const ParsedPage&) = delete;
  ~ParsedPage() { dom::Release(tree); }
};

// Pages kept at a time (past it the table empties), and the longest text kept: pages
// written from data (prints, reports) are long, and each comes once.
constexpr size_t kParsedPages = 32, kKeptPageChars = 64 * 1024;

struct PageTable {
  std::mutex mu;
  std::unordered_map<std::string, std::shared_ptr<const ParsedPage>> by_key;
  // Pages parsed once, by their key's hash: a page is kept from its second parse, so
  // one that comes once costs no copy.
  std::unordered_set<size_t> seen;
};

PageTable& Pages() {
  static PageTable* t = [] {
#if !defined(QV_DOM_NO_POOL)
    // The kept nodes go back to the pools, so these must be handed back after the table.
    dom::NodePool();
    dom::TextPool();
#endif
    dom::Names();
    ReleaseAtUnload([] { delete t; });
    return new PageTable;
  }();
  return *t;
}

void MarkedIn(dom::Node* n, std::vector<dom::element>& marked) {
  for (dom::Node* k : n->kids()) {
    if (k->text_node) continue;
    if (ev::MayHaveMarkupState(k->tag.str(), k->attrs)) marked.emplace_back(k);
    MarkedIn(k, marked);
  }
}

// Every window parsed its page anew on each open. A parse depends on the text, the
// page's address and what its includes and linked sheets read through the loader: a
// kept parse is copied only while each of those reads the same again, so a changed,
// removed or newly readable file is parsed again. The copy is what the parse made,
// but for the order of the uids.
void ParsePage(const Document& doc, DocumentImpl* d, std::wstring_view html, std::string_view utf8,
               std::vector<dom::element>& marked) {
  if ((html.empty() ? utf8.size() : html.size()) > kKeptPageChars) {
    std::wstring wide;
    if (html.empty() && !utf8.empty()) html = wide = qv::Utf8ToWide(utf8);
    ParseInto(d->root, html, &doc, 0, L"", &marked);
    return;
  }
  // By the text as given, in its own bytes (widening a page only to look it up cost a
  // good share of the open): the address comes first with its length, then the kind of
  // text, so no address and text run into another pair's.
  const bool narrow = html.empty() && !utf8.empty();
  const std::string_view text =
      narrow ? utf8 : std::string_view(reinterpret_cast<const char*>(html.data()), html.size() * sizeof(wchar_t));
  const std::string_view base(reinterpret_cast<const char*>(d->base_url.data()),
                              d->base_url.size() * sizeof(wchar_t));
  const std::string length = std::to_string(base.size());
  std::string key;
  key.reserve(length.size() + 1 + base.size() + 1 + text.size());
  key.append(length).append(1, ':').append(base).append(1, narrow ? 'u' : 'w').append(text);
  PageTable& t = Pages();
  std::shared_ptr<const ParsedPage> hit;
  bool keep = false;
  {
    std::lock_guard<std::mutex> lk(t.mu);
    auto it = t.by_key.find(key);
    if (it != t.by_key.end()) hit = it->second;
    if (!hit) {
      // Hashed again only on a miss: a kept page's open hashes its text once.
      const size_t hash = std::hash<std::string>()(key);
      keep = t.seen.count(hash) != 0;
      if (!keep && t.seen.size() >= 8 * kParsedPages) t.seen.clear();
      if (!keep) t.seen.insert(hash);
    }
  }
  if (hit && css::ReadsTheSame(doc, hit->reads)) {
    const dom::element root(d->root);
    for (const dom::Attr& a : hit->tree->attrs) root.set_attribute(a.first.str(), a.second.view());
    d->root->raw_kids().reserve(hit->tree->kids().size());
    for (const dom::Node* k : hit->tree->kids()) dom::AppendChild(d->root, dom::CloneNode(k, d));
    MarkedIn(d->root, marked);
    d->pending = hit->sheets;
    return;
  }
  std::wstring wide;
  if (html.empty() && !utf8.empty()) html = wide = qv::Utf8ToWide(utf8);
  if (!keep && !hit) {
    ParseInto(d->root, html, &doc, 0, L"", &marked);
    return;
  }
  auto made = std::make_shared<ParsedPage>();
  struct Recording {
    DocumentImpl* d;
    ~Recording() { d->reads = nullptr; }
  } recording{d};
  d->reads = &made->reads;
  ParseInto(d->root, html, &doc, 0, L"", &marked);
  made->tree = dom::CloneNode(d->root, nullptr);
  dom::AddRef(made->tree);
  made->sheets = d->pending;
  std::lock_guard<std::mutex> lk(t.mu);
  if (t.by_key.size() >= kParsedPages && !t.by_key.count(key)) t.by_key.clear();
  t.by_key[std::move(key)] = std::move(made);
}

}  // namespace

void Document::LoadHtmlW(std::wstring_view html, const std::wstring& base_url) {
  Load(html, {}, base_url);
}

void Document::Load(std::wstring_view html, std::string_view utf8, const std::wstring& base_url) {
  impl_->posted.clear();
  impl_->timers.clear();
  impl_->focus = dom::element();
  impl_->capture = dom::element();
  impl_->hover = dom::element();
  impl_->popups.clear();
  impl_->drag = DocumentImpl::DragState();
  ev::DetachAll(impl_->root);
  dom::element(impl_->root).clear_children();
  dom::element(impl_->root).clear_attributes();
  impl_->base_url = base_url;
  impl_->sheets.clear();
  impl_->pending.clear();
  std::vector<dom::element> marked;
  ParsePage(*this, impl_.get(), html, utf8, marked);
  auto pending = DropRepeatedSheets(std::move(impl_->pending));
  impl_->pending.clear();
  for (auto& p : pending) impl_->sheets.push_back(css::SharedStyleSheet(*p.text, this, p.base));
  impl_->sheet_texts = std::move(pending);
  if (impl_->journal) *impl_->journal = DocumentImpl::Journal{};
  impl_->sync_all = true;
  dom::TouchTree(impl_.get());
  dom::RestyleAll(impl_.get());
  impl_->layout_dirty = true;
  for (auto& s : impl_->lists) s.reported = false;
  ev::InitControls(impl_->root, &marked);
  UpdateBehaviors();
}

dom::element Document::root() const {
  return dom::element(impl_->root);
}

dom::element Document::GetElementByUID(unsigned uid) const {
  dom::Node* n = impl_->nodes.find(uid);
  if (!n || n->text_node) return {};
  dom::element e(n);
  return e.is_connected() ? e : dom::element();
}

const std::wstring& Document::base_url() const {
  return impl_->base_url;
}

std::wstring Document::ResolveUrl(std::wstring_view url) const {
  return ResolveUrl(url, impl_->base_url);
}

std::wstring Document::ResolveUrl(std::wstring_view url, const std::wstring& base) {
  if (url.empty()) return {};
  // absolute: has a scheme ("app:", "http:", "barcode:") or a drive, or starts at the root
  size_t colon = url.find(L':');
  size_t slash = url.find_first_of(L"/\\");
  if ((colon != std::wstring_view::npos && (slash == std::wstring_view::npos || colon < slash)) ||
      url[0] == L'/' || url[0] == L'\\') {
    if ((url[0] == L'/' || url[0] == L'\\') && base.rfind(L"app:", 0) == 0)
      return L"app:" + std::wstring(url);
    return std::wstring(url);
  }
  const std::wstring& b = base;
  size_t cut = b.find_last_of(L"/\\");
  std::wstring dir =
      cut == std::wstring::npos ? (b.rfind(L"app:", 0) == 0 ? L"app:" : L"") : b.substr(0, cut + 1);
  std::wstring rel(url);
  // fold leading "../" against the base folder
  while (rel.rfind(L"../", 0) == 0) {
    rel.erase(0, 3);
    if (dir.size() > 1) {
      size_t p = dir.find_last_of(L"/\\", dir.size() - 2);
      if (p != std::wstring::npos) dir.erase(p + 1);
    }
  }
  return dir + rel;
}

void Document::SetLoader(LoadCallback loader) {
  impl_->loader = std::move(loader);
}

bool Document::LoadResource(const std::wstring& url, std::string& bytes) const {
  bool loaded = false;
  try {
    loaded = impl_->loader && impl_->loader(url, bytes);
  } catch (...) {
    loaded = false;
  }
  if (impl_->reads) impl_->reads->push_back({url, loaded, loaded ? bytes : std::string()});
  return loaded;
}

void Document::AppendStyleSheet(std::string_view css_utf8, const std::wstring& base_url) {
  auto text = std::make_shared<const std::wstring>(qv::Utf8ToWide(css_utf8));
  impl_->sheets.push_back(css::ParseStyleSheet(*text, this, base_url));
  impl_->sheet_texts.push_back(PendingSheet{std::move(text), base_url});
  impl_->sync_all = true;
  impl_->layout_dirty = true;
  dom::TouchStyle(impl_.get());
  dom::RestyleAll(impl_.get());
}

void Document::SetMediaType(std::wstring_view media) {
  impl_->media = dom::LowerAscii(media);
  impl_->sync_all = true;
  impl_->layout_dirty = true;
  dom::TouchStyle(impl_.get());
  dom::RestyleAll(impl_.get());
}

const std::wstring& Document::media_type() const {
  return impl_->media;
}
unsigned Document::style_generation() const {
  return impl_->gen;
}

}  // namespace htmlayout
