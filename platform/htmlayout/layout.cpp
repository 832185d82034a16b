// Geometry of the block model: boxes, scrolling, icons and the row windows of lists.
// The layout of a whole document is computed at once and kept until something that
// may move a box changes; scrolling never invalidates it (boxes are kept unscrolled).
#include <algorithm>

#include "platform/htmlayout/css_gen.h"
#include "platform/htmlayout/impl.h"
#include "platform/htmlayout/sel.h"

namespace htmlayout {

using dom::element;
using dom::Node;

namespace {

constexpr int kLeafHeight = 20;
constexpr int kMaxDepth = 256;

int Inner(const css::Edges& b, const css::Edges& p, bool horizontal) {
  return horizontal ? b.left + b.right + p.left + p.right : b.top + b.bottom + p.top + p.bottom;
}

void Collapse(Node* n, int x, int y, DocumentImpl* d) {
  for (Node* k : n->raw_kids()) {
    if (k->text_node) continue;
    ++d->work.laid_out;
    dom::Geometry& g = dom::Geo(k);
    g.box = {x, y, x, y};
    g.set_collapsed(true);
    g.content_w = g.content_h = 0;
    Collapse(k, x, y, d);
  }
}

// A % width (in millionths) of a room, to the nearest px: a width read back as a share
// of that room comes out as the same px.
int PctOf(int room, int millionths) { return int((1LL * room * millionths + 500000) / 1000000); }

void ClampScroll(Node* n);
Rect ContentBox(const Node* n);
int Place(Node* n, int x, int y, int avail, DocumentImpl* d, int depth, const css::BoxStyle* known = nullptr);

[[gnu::always_inline]] inline bool IsRow(const Node* n) {
  static const dom::Name tr(L"tr");
  return n->tag == tr;
}

// Box styles of a row's children, each looked up once for all the passes over them.
class KidStyles {
 public:
  explicit KidStyles(size_t n) : many_(n > kFew ? n : 0) {
    if (many_.empty()) std::fill_n(few_, n, nullptr);
  }
  const css::BoxStyle*& operator[](size_t i) { return many_.empty() ? few_[i] : many_[i]; }
  const css::BoxStyle** data() { return many_.empty() ? few_ : many_.data(); }

 private:
  // a list's rows run to 40 and more columns: those are no heap block a row
  static constexpr size_t kFew = 64;
  const css::BoxStyle* few_[kFew];
  std::vector<const css::BoxStyle*> many_;
};

// Whether n holds no element (text alone, or nothing).
bool HoldsNoElement(const Node* n) {
  for (const Node* k : n->raw_kids())
    if (!k->text_node) return false;
  return true;
}

// What Place makes of an element that holds no element, has no box fixed by code, no
// kids waiting to be made and is no row: as high as its style says, whatever text it
// holds. A list's cells are such, tens of them a row.
int PlaceLeaf(Node* n, int x, int y, int avail, DocumentImpl* d, const css::BoxStyle& bs) {
  ++d->work.laid_out;
  dom::Geometry& g = dom::Geo(n);
  g.content_w = g.content_h = 0;
  if (bs.none) {
    g.box = {x, y, x, y};
    g.set_collapsed(true);
    return 0;
  }
  g.set_collapsed(false);
  const css::Edges &margin = bs.margin, &border = bs.border, &padding = bs.padding;
  const int across = Inner(border, padding, true);
  Rect b;
  b.left = x + margin.left;
  b.top = y + margin.top;
  const int inner_w = bs.width >= 0       ? bs.width
                      : bs.width_pct >= 0 ? PctOf(avail, bs.width_pct)
                                          : std::max(0, avail - margin.left - margin.right - across);
  b.right = b.left + inner_w + across;
  b.bottom = b.top + (bs.height >= 0 ? bs.height : kLeafHeight) + Inner(border, padding, false);
  g.box = b;
  if (n->rare_) ClampScroll(n);
  return b.height() + margin.top + margin.bottom;
}

// Children side by side: table cells and `flow: horizontal`. A child with a width (px
// or %) keeps it, the others share what is left alike, so the cells of a
// column line up from row to row; in a flow the shared part is what the border boxes
// get, after the children's margins. The row is as high as its highest child. Returns
// the row's content height.
int PlaceCells(Node* row, int x, int y, int avail, DocumentImpl* d, int depth, int* extent_w, bool flow) {
  // asked of every cell in each pass below: the list stays as it is meanwhile
  Node* const* const kids = row->raw_kids().data();
  const size_t count = row->raw_kids().size();
  KidStyles kid_styles(count);
  const css::BoxStyle** const styles = kid_styles.data();
  // A list's rows of one class made from one template have alike cells: those of the
  // row of that class laid out last answer for them, unless something tells them apart.
  const unsigned cls = !flow && IsRow(row) ? css::ClassIdOf(row) : 0;
  const Node* like = nullptr;
  if (cls) {
    const auto& [was, uid] = d->laid_rows[cls & 15];
    const Node* l = was == cls ? d->nodes.find(uid) : nullptr;
    if (l && l != row && !l->pending() && l->raw_kids().size() == count) like = l;
  }
  // the parents' part of the likeness is asked once, again only after a restyle
  unsigned marks = d->marks;
  bool reads_empty = true;
  if (like && !css::RowsAlike(row, like, &reads_empty)) like = nullptr;
  // the first row of its class here: what a row of the class on another page kept
  const bool keep = cls && !like && !css::KeptCellBoxes(row, styles);
  Node* const* const like_kids = like ? like->raw_kids().data() : nullptr;
  for (size_t i = 0; i < count; ++i) {
    if (kids[i]->text_node || kids[i]->has_rect) continue;
    if (like && d->marks != marks && !css::RowsAlike(row, like, &reads_empty)) like = nullptr;
    marks = d->marks;
    if (like) styles[i] = css::CellBoxLike(kids[i], like_kids[i], reads_empty);
    if (!styles[i]) styles[i] = &css::ComputedBox(kids[i]);
  }
  if (keep) css::KeepRowCells(row);
  if (cls) d->laid_rows[cls & 15] = {cls, row->uid};
  // in a flow, % widths are of the room the gaps (the children's margins) leave, so
  // widths read back as shares of the row come out as they were given
  int base = avail;
  if (flow)
    for (size_t i = 0; i < count; ++i) {
      if (!styles[i]) continue;
      const css::BoxStyle& bs = *styles[i];
      if (!bs.none) base -= bs.margin.left + bs.margin.right;
    }
  base = std::max(0, base);
  int fixed = 0, autos = 0, auto_margins = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!styles[i]) continue;
    const css::BoxStyle& bs = *styles[i];
    if (bs.none) continue;
    const int w = bs.width >= 0 ? bs.width : bs.width_pct >= 0 ? PctOf(base, bs.width_pct) : -1;
    if (w >= 0) {
      fixed += w + bs.margin.left + bs.margin.right + Inner(bs.border, bs.padding, true);
    } else {
      ++autos;
      auto_margins += bs.margin.left + bs.margin.right;
    }
  }
  const int share = autos ? std::max(0, avail - fixed - (flow ? auto_margins : 0)) / autos : 0;
  int left = x, height = 0;
  for (size_t i = 0; i < count; ++i) {
    Node* k = kids[i];
    if (k->text_node) continue;
    const css::BoxStyle& bs = styles[i] ? *styles[i] : css::ComputedBox(k);
    int room = share;
    if (bs.width_pct >= 0) room = base;
    else if (bs.width >= 0) room = avail;
    else if (flow) room = share + bs.margin.left + bs.margin.right;
    const bool leaf = !k->has_rect && !k->pending() && !IsRow(k) && HoldsNoElement(k);
    height = std::max(height, leaf ? PlaceLeaf(k, left, y, room, d, bs) : Place(k, left, y, room, d, depth, &bs));
    const dom::Geometry& g = dom::Geo(k);
    // the margin k was placed with (its geometry's style is bs), not read again by number
    const int right = g.box.right + (g.collapsed() ? 0 : bs.margin.right);
    if (!k->has_rect) left = std::max(left, right);
    *extent_w = std::max(*extent_w, right - x);
  }
  return height;
}

// Lays n out with its margin box's top left at (x, y) in a container `avail` wide;
// returns the height it takes from its container.
int Place(Node* n, int x, int y, int avail, DocumentImpl* d, int depth, const css::BoxStyle* known) {
  ++d->work.laid_out;
  const css::BoxStyle& bs = known ? *known : css::ComputedBox(n);
  dom::Geometry& g = dom::Geo(n);
  if (bs.none && !n->has_rect) {
    g.box = {x, y, x, y};
    g.set_collapsed(true);
    g.content_w = g.content_h = 0;
    Collapse(n, x, y, d);
    return 0;
  }
  g.set_collapsed(false);
  const css::Edges &margin = bs.margin, &border = bs.border, &padding = bs.padding;
  Rect b;
  int inner_w;
  if (n->has_rect) {
    b = n->rare().rect;
    inner_w = std::max(0, b.width() - Inner(border, padding, true));
  } else {
    b.left = x + margin.left;
    b.top = y + margin.top;
    inner_w = bs.width >= 0       ? bs.width
              : bs.width_pct >= 0 ? PctOf(avail, bs.width_pct)
                                  : std::max(0, avail - margin.left - margin.right - Inner(border, padding, true));
    b.right = b.left + inner_w + Inner(border, padding, true);
  }
  const int cx = b.left + border.left + padding.left, cy0 = b.top + border.top + padding.top;
  int cy = cy0, extent_w = 0;
  if (n->pending()) {
    // kids not made yet (a list's row out of view): as big as the row laid out before
    ++d->pending_placed;
    cy += d->row_h;
    extent_w = d->row_w;
  } else if (const bool row = IsRow(n); depth < kMaxDepth && (row || bs.hflow)) {
    cy += PlaceCells(n, cx, cy0, inner_w, d, depth + 1, &extent_w, bs.hflow && !row);
    if (row) d->row_h = cy - cy0, d->row_w = extent_w;
  } else if (depth < kMaxDepth) {
    for (Node* k : n->raw_kids()) {
      if (k->text_node) continue;
      const css::BoxStyle& ks = css::ComputedBox(k);
      if (ks.absolute && !ks.none && !k->has_rect) {
        // takes no room in the flow and does not size its parent
        Place(k, cx - padding.left + ks.left, cy0 - padding.top + ks.top, inner_w, d, depth + 1);
        continue;
      }
      cy += Place(k, cx, cy, inner_w, d, depth + 1, &ks);
      extent_w = std::max(extent_w, dom::Geo(k).box.right + dom::Geo(k).margin().right - cx);
    }
  } else {
    Collapse(n, cx, cy0, d);
  }
  g.content_w = extent_w;
  g.content_h = cy - cy0;
  if (!n->has_rect) {
    int h = bs.height >= 0 ? bs.height : (g.content_h > 0 ? g.content_h : kLeafHeight);
    b.bottom = b.top + h + Inner(border, padding, false);
  }
  g.box = b;
  ClampScroll(n);
  return n->has_rect ? b.height() : b.height() + margin.top + margin.bottom;
}

void LayoutRoot(Node* root, DocumentImpl* d) {
  if (!root->has_rect) root->rare().rect = {0, 0, d->view_w, d->view_h};
  bool fixed = root->has_rect;
  root->has_rect = true;  // the root covers the view
  d->row_h = d->row_w = 0;
  Place(root, 0, 0, d->view_w, d, 0);
  root->has_rect = fixed;
}

Node* TopOf(Node* n) {
  while (n->parent) n = n->parent;
  return n;
}

// The elements of a restyled subtree whose box style is not the one they were laid out
// with, each with the geometry it had. Elements inside a hidden one are passed over:
// nothing of theirs is laid out. False when part of it was never laid out.
struct Moved {
  Node* n;
  const css::BoxStyle* was;  // as laid out
};
bool CollectMoved(Node* top, std::vector<Moved>* out) {
  for (const Node* a = top->parent; a; a = a->parent)
    if (!a->geo()) return false;
    else if (a->geo()->collapsed()) return true;
  std::vector<Node*> stack{top};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (!n->geo()) return false;
    dom::Geometry& g = *n->geo();
    const css::BoxStyle* was = g.style;
    if (&css::ComputedBox(n) != was) out->push_back({n, was});
    if (g.collapsed()) continue;  // laid out as hidden: its kids were not
    for (Node* k : n->raw_kids())
      if (!k->text_node) stack.push_back(k);
  }
  return true;
}

// Lays out again, where they stand, the least boxes holding the moved elements: each the
// nearest that stands in a block of its parent (a cell's width follows its row's other
// cells, so a cell goes with its row). True when each came out as big as it was, so that
// no other box moved.
bool PlaceMovedInPlace(DocumentImpl* d, const std::vector<Moved>& moved) {
  std::vector<Node*> roots;
  for (const Moved& m : moved) {
    Node* a = m.n;
    for (;;) {
      Node* p = a->parent;
      if (!p || !p->geo() || p->geo()->collapsed()) return false;
      if (p->tag != L"tr" && !css::ComputedBox(p).hflow) break;
      a = p;
    }
    if (std::find(roots.begin(), roots.end(), a) == roots.end()) roots.push_back(a);
  }
  for (Node* r : roots) {
    bool inner = false;  // laid out with a root holding it
    for (const Node* a = r->parent; a && !inner; a = a->parent)
      inner = std::find(roots.begin(), roots.end(), a) != roots.end();
    if (inner) continue;
    const dom::Geometry& now = dom::Geo(r);
    dom::Geometry was;
    was.style = now.style.get(), was.box = now.box, was.set_collapsed(now.collapsed());
    was.content_w = now.content_w, was.content_h = now.content_h;
    for (const Moved& m : moved)
      if (m.n == r) was.style = m.was;
    const css::BoxStyle& rs = css::ComputedBox(r);
    if (r->has_rect || rs.absolute || was.style->absolute) return false;
    int depth = 0;
    for (const Node* a = r; a->parent; a = a->parent)
      if (++depth >= kMaxDepth) return false;
    const int row_h = d->row_h, row_w = d->row_w;
    const unsigned placeholders = d->pending_placed;
    Place(r, was.box.left - was.margin().left, was.box.top - was.margin().top, ContentBox(r->parent).width(), d, depth);
    d->row_h = row_h, d->row_w = row_w;
    // a row waiting for its cells takes the size of the row before it in the page
    if (d->pending_placed != placeholders) return false;
    const Rect &x = now.box, &y = was.box;
    if (x.left != y.left || x.top != y.top || x.right != y.right || x.bottom != y.bottom ||
        now.content_w != was.content_w || now.content_h != was.content_h || !(now.margin() == was.margin()))
      return false;
  }
  return true;
}

// Moves a laid-out subtree down by dy, as a layout from dy lower would place it: a box
// fixed by code, and what it holds, stays. False when part of it was never laid out.
bool ShiftDown(Node* top, int dy) {
  std::vector<Node*> stack{top};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (!n->geo()) return false;
    if (n->has_rect) continue;
    n->geo()->box.top += dy, n->geo()->box.bottom += dy;
    for (Node* k : n->raw_kids())
      if (!k->text_node) stack.push_back(k);
  }
  return true;
}

// Lays out an element put at the end of its parent where the parent's content ends. The
// parent (and each auto-high ancestor) grows by its height until one of a fixed height
// takes it; what follows a grown box in its flow moves down with it. False when
// anything else would change.
bool PlaceAppended(DocumentImpl* d, Node* c) {
  Node* p = c->parent;
  if (!p || c->pending() || c->has_rect || !p->geo() || p->geo()->collapsed() || p->pending()) return false;
  if (p->tag == L"tr" || css::ComputedBox(p).hflow) return false;
  const css::BoxStyle& cs = css::ComputedBox(c);
  if (cs.absolute && !cs.none) return false;
  Node* prev = nullptr;  // the element before it
  {
    const dom::KidList& kids = p->raw_kids();
    size_t i = kids.size();
    while (i > 0 && kids[i - 1] != c) --i;
    if (i == 0) return false;
    for (--i; i > 0 && !prev; --i)
      if (!kids[i - 1]->text_node) prev = kids[i - 1];
  }
  int depth = 0;
  for (const Node* a = c; a->parent; a = a->parent)
    if (++depth >= kMaxDepth) return false;
  const Rect content = ContentBox(p);
  const int row_h = d->row_h, row_w = d->row_w;
  constexpr int kUnset = -1;
  d->row_h = d->row_w = kUnset;
  const unsigned placeholders = d->pending_placed;
  const int h = Place(c, content.left, content.top + p->geo()->content_h, content.width(), d, depth);
  const int made_h = d->row_h, made_w = d->row_w;
  d->row_h = row_h, d->row_w = row_w;
  if (d->pending_placed != placeholders) return false;
  if (made_h != kUnset && d->layout_placeholders != 0) {
    // rows waiting for their cells further down take the size of the row laid out
    // before them: this one, where they took the one before it
    const dom::Geometry* pg = prev && prev->tag == L"tr" && !prev->pending() ? prev->geo() : nullptr;
    if (!pg || pg->collapsed() || pg->content_h != made_h || pg->content_w != made_w) return false;
  }
  const dom::Geometry& cg = dom::Geo(c);
  dom::Geometry& g = *p->geo();
  g.content_w = std::max(g.content_w, cg.box.right + cg.margin().right - content.left);
  int grow = h;
  for (Node* a = p;;) {
    dom::Geometry& ag = *a->geo();
    if (a != p) ag.content_h += grow;
    else g.content_h += grow;
    const css::BoxStyle& as = css::ComputedBox(a);
    if (a->has_rect || a == d->root || as.height >= 0 || grow == 0) {
      ClampScroll(a);
      return true;
    }
    const int was = ag.box.height() - Inner(as.border, as.padding, false);
    const int now = ag.content_h > 0 ? ag.content_h : kLeafHeight;
    grow = now - was;
    ag.box.bottom += grow;
    ClampScroll(a);
    if (grow == 0) return true;
    Node* q = a->parent;
    if (!q || as.absolute || !q->geo() || q->geo()->collapsed() || q->tag == L"tr") return false;
    if (css::ComputedBox(q).hflow) {
      // side by side nothing moves: the flow is as high as its highest child, so it
      // grows only by what this one now passes it by
      if (grow < 0) return false;  // it may have been the highest
      const int bottom = ag.box.bottom + ag.margin().bottom - ContentBox(q).top;
      grow = std::max(0, bottom - q->geo()->content_h);
      a = q;
      continue;
    }
    // the ancestor grows with it, and what follows it in the flow moves by as much
    const dom::KidList& kids = q->raw_kids();
    for (size_t i = kids.size(); i > 0 && kids[i - 1] != a; --i) {
      Node* k = kids[i - 1];
      if (k->text_node || k->has_rect) continue;
      const css::BoxStyle& ks = css::ComputedBox(k);
      if (ks.absolute && !ks.none) continue;  // stands where its parent's box does
      if (!ShiftDown(k, grow)) return false;
    }
    a = q;
  }
}

// Whether the page's layout still holds, bringing the boxes of restyled elements up to
// date where that moves no other box.
bool LayoutHolds(DocumentImpl* d) {
  if (d->layout_dirty || d->layout_box_gen != d->box_gen || d->layout_master != css::MasterGeneration()) return false;
  if (!d->appended.empty()) {
    std::vector<unsigned> appended = std::move(d->appended);
    d->appended.clear();
    std::vector<Node*> nodes;
    for (unsigned uid : appended)
      if (Node* n = d->nodes.find(uid); n && !n->text_node && TopOf(n) == d->root) nodes.push_back(n);
    for (Node* n : nodes) {
      bool inner = false;  // laid out with an element appended around it
      for (const Node* a = n->parent; a && !inner; a = a->parent)
        inner = std::find(nodes.begin(), nodes.end(), a) != nodes.end();
      if (!inner && !PlaceAppended(d, n)) return false;
    }
  }
  if (d->restyled.empty()) return true;
  // a sibling combinator restyles the siblings after an element
  if (css::TraitsOf(d).combinators) return false;
  std::vector<unsigned> restyled = std::move(d->restyled);
  d->restyled.clear();
  std::vector<Moved> moved;
  for (unsigned uid : restyled) {
    Node* n = d->nodes.find(uid);
    if (!n || n->text_node || TopOf(n) != d->root) continue;
    if (!CollectMoved(n, &moved)) return false;
  }
  return moved.empty() || PlaceMovedInPlace(d, moved);
}

// Brings the boxes of n's tree up to date.
void EnsureLayout(Node* n) {
  DocumentImpl* d = n->doc;
  if (!d) return;
  Node* top = TopOf(n);
  if (top != d->root) {  // outside the page: laid out on its own, each time
    LayoutRoot(top, d);
    return;
  }
  if (LayoutHolds(d)) return;
  const unsigned placeholders = d->pending_placed;
  LayoutRoot(d->root, d);
  d->layout_placeholders = d->pending_placed - placeholders;
  d->layout_box_gen = d->box_gen;
  d->layout_master = css::MasterGeneration();
  d->layout_dirty = false;
  d->restyled.clear();
  d->appended.clear();
}

Rect Deflate(Rect r, const css::Edges& e) {
  r.left += e.left, r.top += e.top, r.right -= e.right, r.bottom -= e.bottom;
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

Rect Inflate(Rect r, const css::Edges& e) {
  r.left -= e.left, r.top -= e.top, r.right += e.right, r.bottom += e.bottom;
  return r;
}

Rect Offset(Rect r, int dx, int dy) {
  r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
  return r;
}

Rect ContentBox(const dom::Geometry& g) {
  return Deflate(Deflate(g.box, g.border()), g.padding());
}

Rect ContentBox(const Node* n) {
  return ContentBox(dom::Geo(n));
}

int MaxScroll(const dom::Geometry& g, bool vertical) {
  const css::BoxStyle& bs = *g.style;
  if (vertical ? bs.no_scroll_y : bs.no_scroll_x) return 0;
  Rect c = ContentBox(g);
  return std::max(0, vertical ? g.content_h - c.height() : g.content_w - c.width());
}

int MaxScroll(const Node* n, bool vertical) {
  return MaxScroll(dom::Geo(n), vertical);
}

void ClampScroll(Node* n) {
  dom::Geometry& g = dom::Geo(n);
  if (!n->rare_) return;  // never scrolled: at 0, which no box's scroll range leaves out
  Point& s = n->rare_->scroll;
  s.x = std::clamp(s.x, 0, MaxScroll(g, false));
  s.y = std::clamp(s.y, 0, MaxScroll(g, true));
}

// Sum of the scroll positions of n's ancestors from `stop` (exclusive) down; the root's
// own scroll only when asked.
Point ScrolledBy(const Node* n, const Node* stop, bool with_root) {
  Point s;
  const Node* root = n->doc ? n->doc->root : nullptr;
  for (const Node* a = n->parent; a && a != stop; a = a->parent) {
    if (a == root && !with_root) break;
    const Point as = dom::ScrollOf(a);
    s.x += as.x;
    s.y += as.y;
  }
  return s;
}

int Token(std::wstring_view t, int room, bool* ok) {
  *ok = true;
  if (t == L"left" || t == L"top") return 0;
  if (t == L"right" || t == L"bottom") return room;
  if (t == L"center") return room / 2;
  std::wstring s(t);
  wchar_t* end = nullptr;
  long v = std::wcstol(s.c_str(), &end, 10);
  if (end == s.c_str()) {
    *ok = false;
    return 0;
  }
  v = std::clamp(v, -100000L, 100000L);
  if (*end == L'%') return int(room * v / 100);
  return int(v);
}

// The foreground image: foreground-size (16 x 16 without it) placed in the padding box
// by foreground-position (keywords, percentages or px; left top without it).
Rect IconBox(const Node* n) {
  if (!dom::Geo(n).style->icon) return {};
  const css::BoxStyle& bs = *dom::Geo(n).style;
  Rect p = Deflate(dom::Geo(n).box, dom::Geo(n).border());
  int room_x = p.width() - bs.icon_w, room_y = p.height() - bs.icon_h;
  std::vector<std::wstring> tok;
  std::wstring_view v = bs.icon_pos;
  size_t i = 0;
  while (i < v.size() && tok.size() < 2) {
    while (i < v.size() && (v[i] == L' ' || v[i] == L'\t')) ++i;
    size_t j = i;
    while (j < v.size() && v[j] != L' ' && v[j] != L'\t') ++j;
    if (j > i) tok.emplace_back(v.substr(i, j - i));
    i = j;
  }
  auto vertical_word = [](const std::wstring& t) { return t == L"top" || t == L"bottom"; };
  auto horizontal_word = [](const std::wstring& t) { return t == L"left" || t == L"right"; };
  std::wstring hx = L"left", vy = L"top";
  if (tok.size() == 1) {
    if (vertical_word(tok[0]))
      hx = L"center", vy = tok[0];
    else if (horizontal_word(tok[0]))
      hx = tok[0], vy = L"center";
    else
      hx = tok[0], vy = L"center";
  } else if (tok.size() == 2) {
    hx = tok[0], vy = tok[1];
    if (vertical_word(hx) || horizontal_word(vy)) std::swap(hx, vy);
  }
  bool ok = false;
  int dx = Token(hx, room_x, &ok), dy = Token(vy, room_y, &ok);
  return {p.left + dx, p.top + dy, p.left + dx + bs.icon_w, p.top + dy + bs.icon_h};
}

Rect BoxOf(const Node* n, BoxKind kind) {
  switch (kind) {
    case CONTENT_BOX:
    case SCROLL_AREA:
      return ContentBox(n);
    case PADDING_BOX:
      return Deflate(dom::Geo(n).box, dom::Geo(n).border());
    case BORDER_BOX:
      return dom::Geo(n).box;
    case MARGIN_BOX:
      return Inflate(dom::Geo(n).box, dom::Geo(n).margin());
    case ICON_BOX:
      return IconBox(n);
  }
  return dom::Geo(n).box;
}

// Document coordinates to another base.
Rect ToBase(const Node* n, Rect r, CoordBase base) {
  switch (base) {
    case DOCUMENT_COORDS:
      return r;
    case SELF_COORDS:
      return Offset(r, -dom::Geo(n).box.left, -dom::Geo(n).box.top);
    case CONTAINER_COORDS: {
      if (!n->parent) return r;
      Rect c = ContentBox(n->parent);
      return Offset(r, -c.left, -c.top);
    }
    case ROOT_COORDS:
    case VIEW_COORDS: {
      Point s = ScrolledBy(n, nullptr, base == VIEW_COORDS);
      const Node* root = TopOf(const_cast<Node*>(n));
      r = Offset(r, -s.x, -s.y);
      return Offset(r, -dom::Geo(root).box.left, -dom::Geo(root).box.top);
    }
  }
  return r;
}

// Rows of a laid-out table that make their kids (its rows in view), each laid out where
// it stands as soon as its kids are made, while they are still in the cache. Done() is
// true when each came out with the box and content size it had as a placeholder, so that
// nothing else moved and the page's layout holds as it is; false leaves a layout to be
// made anew (the rows after the first that did not fit are not placed here).
class RowsPlacedInPlace {
 public:
  RowsPlacedInPlace(Node* table, bool fresh) : table_(table), d_(table->doc), ok_(fresh && d_ && !d_->layout_dirty) {
    if (!ok_) return;
    const css::BoxStyle& ts = css::ComputedBox(table);
    if (ts.hflow || ts.none) ok_ = false;  // rows placed side by side, or not at all
    for (Node* a = table; ok_ && a->parent; a = a->parent)
      if (++depth_ >= kMaxDepth) ok_ = false;
  }
  // r made its kids; `was` is the geometry it had as a placeholder.
  void Made(Node* r, const dom::Geometry& was) {
    if (!ok_ || d_->layout_dirty) {
      ok_ = false;
      return;
    }
    if (avail_ < 0) avail_ = ContentBox(table_).width();
    if (r->has_rect || was.collapsed()) {
      ok_ = false;
      return;
    }
    const css::BoxStyle& rs = css::ComputedBox(r);
    if (rs.absolute || rs.none) {
      ok_ = false;
      return;
    }
    Place(r, was.box.left - was.margin().left, was.box.top - was.margin().top, avail_, d_, depth_, &rs);
    const dom::Geometry& now = dom::Geo(r);
    const Rect &a = now.box, &b = was.box;
    if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom ||
        now.content_w != was.content_w || now.content_h != was.content_h || !(now.margin() == was.margin()))
      ok_ = false;
  }
  bool Done() const { return ok_ && !d_->layout_dirty; }

 private:
  Node* table_;
  DocumentImpl* d_;
  bool ok_;
  int depth_ = 1;
  int avail_ = -1;
};

// Rows of a table: its element children in order.
std::vector<Node*> ElementKids(Node* n) {
  std::vector<Node*> v;
  v.reserve(n->element_kids().size());
  for (Node* k : n->element_kids())
    if (!k->text_node) v.push_back(k);
  return v;
}

}  // namespace

namespace dom {

Rect element::get_location() const {
  if (!n_) return {};
  EnsureLayout(n_);
  return dom::Geo(n_).box;
}

void element::set_location(const Rect& r) const {
  if (!n_) return;
  n_->has_rect = true;
  dom::Geo(n_);
  n_->rare().rect = r;
  if (n_->doc) n_->doc->layout_dirty = true;
}

void element::clear_location() const {
  if (!n_) return;
  n_->has_rect = false;
  if (n_->doc) n_->doc->layout_dirty = true;
}

Rect element::get_box(BoxKind kind, CoordBase base) const {
  if (!n_ || n_->text_node || !n_->doc) return {};
  EnsureLayout(n_);
  Rect r = BoxOf(n_, kind);
  if (kind == ICON_BOX && r.width() == 0 && r.height() == 0) return {};
  return ToBase(n_, r, base);
}

bool element::get_scroll_info(Point& pos, Rect& view, Point& content) const {
  if (!n_ || n_->text_node || !n_->doc) return false;
  EnsureLayout(n_);
  Rect c = ContentBox(n_);
  pos = dom::ScrollOf(n_);
  view = {0, 0, c.width(), c.height()};
  content = {dom::Geo(n_).content_w, dom::Geo(n_).content_h};
  return MaxScroll(n_, true) > 0 || MaxScroll(n_, false) > 0;
}

void element::set_scroll_pos(Point pos, bool smooth) const {
  if (!n_ || n_->text_node || !n_->doc) return;
  EnsureLayout(n_);
  Point old = dom::ScrollOf(n_);
  if (pos == old) return;
  n_->rare().scroll = pos;
  ClampScroll(n_);
  Point now = dom::ScrollOf(n_);
  if (now == old) return;
  element keep(*this);
  for (bool vertical : {true, false}) {
    if ((vertical ? now.y == old.y : now.x == old.x)) continue;
    SCROLL_PARAMS p;
    p.cmd = SCROLL_POS;
    p.target = *this;
    p.pos = vertical ? now.y : now.x;
    p.vertical = vertical;
    ev::Route(n_, HANDLE_SCROLL, &p.cmd, &p);
  }
  if (n_->doc && n_->doc->owner) n_->doc->owner->UpdateRowWindows();
}

void element::scroll_to_view(bool to_top, bool smooth) const {
  if (!n_ || n_->text_node || !n_->doc || !is_visible()) return;
  element keep(*this);
  for (Node* a = n_->parent; a; a = a->parent) {
    EnsureLayout(n_);
    if (MaxScroll(a, true) == 0 && MaxScroll(a, false) == 0) continue;
    // the element in a's content coordinates, as the ancestors between show it now
    Point s = ScrolledBy(n_, a, true);
    Rect c = ContentBox(a);
    Rect r = Offset(dom::Geo(n_).box, -s.x - c.left, -s.y - c.top);
    Point want = dom::ScrollOf(a);
    if (to_top) {
      want.y = r.top;
    } else {
      if (r.bottom > want.y + c.height()) want.y = r.bottom - c.height();
      if (r.top < want.y) want.y = r.top;
    }
    if (r.right > want.x + c.width()) want.x = r.right - c.width();
    if (r.left < want.x) want.x = r.left;
    element(a).set_scroll_pos(want, smooth);
  }
}

RowWindow element::row_window() const {
  RowWindow w;
  if (!n_ || n_->text_node || !is_connected()) return w;
  // Rows in view get their cells; a row made may be higher than the row it was laid
  // out as, so the window is found again until every row in it is made.
  for (int pass = 0;; ++pass) {
    EnsureLayout(n_);
    // what of the table shows: its content box, cut by every scrolled ancestor and the view
    Point own = ScrolledBy(n_, nullptr, false);
    Rect region = Offset(ContentBox(n_), -own.x, -own.y);
    for (Node* a = n_->parent; a; a = a->parent) {
      Point s = ScrolledBy(a, nullptr, false);
      Rect c = Offset(ContentBox(a), -s.x, -s.y);
      if (a == n_->doc->root) c = Offset(c, dom::ScrollOf(a).x, dom::ScrollOf(a).y);
      region.top = std::max(region.top, c.top);
      region.bottom = std::min(region.bottom, c.bottom);
    }
    // rows in the same coordinates; their tops grow down the table
    const int shift = -own.y - dom::ScrollOf(n_).y;
    std::vector<Node*> rows = ElementKids(n_);
    auto first = std::lower_bound(rows.begin(), rows.end(), region.top, [&](const Node* r, int top) {
      return dom::Geo(r).box.bottom + shift <= top;
    });
    auto end = std::lower_bound(first, rows.end(), region.bottom, [&](const Node* r, int bottom) {
      return dom::Geo(r).box.top + shift < bottom;
    });
    if (region.bottom <= region.top) end = first;
    // Rows made here are laid out where they stand when that is all that changed: a
    // page of rows of one height moves no other box, and the page is not laid out again.
    DocumentImpl* d = n_->doc;
    const bool fresh =
        !d->layout_dirty && d->layout_box_gen == d->box_gen && d->restyled.empty() && d->appended.empty();
    RowsPlacedInPlace placed(n_, fresh);
    bool made = false;
    for (auto r = first; r != end; ++r)
      if ((*r)->pending()) {
        const dom::Geometry before = dom::Geo(*r);
        (*r)->kids();
        placed.Made(*r, before);
        made = true;
      }
    if (made && placed.Done()) {
      // what the rows' making restyled or added was laid out with them
      d->layout_box_gen = d->box_gen;
      d->restyled.clear();
      d->appended.clear();
      made = false;
    }
    if (made && pass < 8) continue;
    Rect c = ContentBox(n_);
    const int top = c.top, bottom = c.top + dom::Geo(n_).content_h;
    w.first = unsigned(first - rows.begin());
    w.end = unsigned(end - rows.begin());
    w.space_before = std::max(0, (first != rows.end() ? dom::Geo(*first).box.top : bottom) - top);
    w.space_after = std::max(
        0, bottom - (end != rows.begin() ? std::max(dom::Geo(*(end - 1)).box.bottom, top + w.space_before)
                                         : top + w.space_before));
    return w;
  }
}

}  // namespace dom

dom::element Document::ElementAt(int x, int y) const {
  EnsureLayout(impl_->root);
  Node* at = impl_->root;
  Point pt{x, y};
  for (int depth = 0; depth < 512; ++depth) {
    Node* next = nullptr;
    for (Node* c : at->element_kids())  // the last one drawn wins
      if (!c->text_node && dom::Geo(c).box.contains(pt) && element(c).is_visible()) next = c;
    if (!next) break;
    at = next;
  }
  return element(at);
}

int Document::GetMinWidth() const {
  int best = 0;
  std::vector<element> all = root().select_all(L"*");
  all.push_back(root());
  for (auto& e : all) {
    if (!e.is_visible()) continue;
    const auto& cs = css::Computed(e.node());
    for (const wchar_t* p : {L"min-width", L"width"}) {
      auto it = cs.props.find(p);
      if (it == cs.props.end() || it->second.find(L"px") == std::wstring::npos) continue;
      long n = std::wcstol(it->second.c_str(), nullptr, 10);
      best = std::max(best, int(std::clamp(n, 0L, 100000L)));
    }
  }
  return best;
}

int Document::GetMinHeight(int width) const {
  // the block model does not wrap, so the width does not change the height
  EnsureLayout(impl_->root);
  return dom::Geo(impl_->root).content_h;
}

void Document::UpdateRowWindows() {
  DocumentImpl* d = impl_.get();
  if (d->checking_windows) return;
  d->checking_windows = true;
  if (d->lists_tree_gen != d->tree_gen) {
    // the page's `table.listview` elements in document order, from the tables made here
    // rather than a walk over every row of every list
    std::vector<std::pair<std::vector<unsigned>, element>> found;
    const auto listview = css::CachedSelector(L"table.listview");
    size_t keep = 0;
    for (unsigned uid : d->tables) {
      Node* n = d->nodes.find(uid);
      if (!n || n->text_node || n->tag != L"table") continue;  // gone
      d->tables[keep++] = uid;
      element t(n);
      if (n == d->root || !t.is_connected() || !listview || !css::Matches(*listview, n, d->root)) continue;
      std::vector<unsigned> path;  // positions from the root down, for the order
      for (Node* a = n; a->parent; a = a->parent) {
        dom::IndexKids(a->parent);
        path.push_back(a->pos);
      }
      std::reverse(path.begin(), path.end());
      found.emplace_back(std::move(path), t);
    }
    d->tables.resize(keep);
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<DocumentImpl::ListWindow> now;
    for (auto& [path, t] : found) {
      DocumentImpl::ListWindow w;
      w.table = t;
      for (auto& old : d->lists)
        if (old.table == t) w = old;
      now.push_back(w);
    }
    d->lists = std::move(now);
    d->lists_tree_gen = d->tree_gen;
  }
  auto lists = d->lists;  // handlers may change the page
  for (auto& l : lists) {
    if (!l.table.is_connected()) continue;
    RowWindow w = l.table.row_window();
    bool changed = true;
    for (auto& s : d->lists)
      if (s.table == l.table) {
        changed = !s.reported || !(s.last == w);
        s.last = w;
        s.reported = true;
      }
    if (changed) l.table.send_event(ROW_WINDOW_CHANGED, 0, l.table);
  }
  // cells of reused rows that no row in view took
  if (!d->spare_cells.empty()) dom::ReleaseSpareCells(d);
  d->checking_windows = false;
}

dom::element Document::dragging() const {
  return impl_->drag.dragging;
}

const EngineWork& Document::work() const {
  return impl_->work;
}

void Document::ResetWork() {
  impl_->work = EngineWork();
}

}  // namespace htmlayout
