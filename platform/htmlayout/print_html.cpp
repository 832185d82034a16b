// Print documents that reach paper: the page is kept in the engine's own Document (so
// callers fill it through the usual element API); for measuring, the filled tree is
// handed to litehtml with every element's cascaded declarations written inline and no
// style sheets, so litehtml's parser and selector dialect cannot change what applies.
// Pagination is ours: litehtml lays out one endless page.
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <litehtml/litehtml.h>
// after litehtml.h, which they need first
#include <litehtml/el_body.h>
#include <litehtml/el_div.h>
#include <litehtml/el_para.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_tr.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "platform/base/textconv.h"
#include "platform/htmlayout/impl.h"
#include "platform/htmlayout/print_html_text.h"
#include "platform/win/print_surface.h"

namespace htmlayout {

namespace {

// The user-agent sheet: Debian's litehtml ships none, and the pages' own rules arrive
// inline, so this only gives the elements their kind of box and plain defaults.
constexpr const char* kMasterCss = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, section, article, nav, aside, main,
widget, panel, frameset { display: block }
head, script, style, title, link, meta, popup, template { display: none }
li { display: list-item }
table { display: table; border-spacing: 0 }
tr { display: table-row }
thead { display: table-header-group }
tbody { display: table-row-group }
tfoot { display: table-footer-group }
col { display: table-column }
colgroup { display: table-column-group }
td, th { display: table-cell; vertical-align: inherit; padding: 1px }
caption { display: table-caption; text-align: center }
th { font-weight: bold; text-align: center }
td, th { text-align: inherit }
tr, thead, tbody, tfoot { vertical-align: middle }
img { display: inline-block }
input, select, textarea, button { display: inline-block }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold }
h4, p, blockquote, ul, ol, dl { margin: 1em 0 }
h4, h5, h6 { font-weight: bold }
b, strong { font-weight: bold }
i, em, cite, var, address { font-style: italic }
u, ins { text-decoration: underline }
s, strike, del { text-decoration: line-through }
pre, code, tt, kbd, samp { font-family: monospace }
pre { white-space: pre }
ol, ul { padding-left: 40px }
ul { list-style-type: disc }
ol { list-style-type: decimal }
br { display: block }
hr { border: 1px inset; margin: .5em 0 }
center { text-align: center }
sub { vertical-align: sub; font-size: smaller }
sup { vertical-align: super; font-size: smaller }
)";

constexpr const char* kDefaultFont = "Noto Sans CJK SC";

// The pages name the Windows fonts of Chinese systems; these are their Noto CJK twins.
std::string MapFamily(std::string name) {
  std::string n;
  for (char c : name)
    if (c != '"' && c != '\'') n += c;
  while (!n.empty() && n.front() == ' ') n.erase(0, 1);
  while (!n.empty() && n.back() == ' ') n.pop_back();
  std::string lower = n;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::map<std::string, std::string> kMap = {
      {"宋体", "Noto Serif CJK SC"},       {"simsun", "Noto Serif CJK SC"},
      {"新宋体", "Noto Serif CJK SC"},     {"nsimsun", "Noto Serif CJK SC"},
      {"仿宋", "Noto Serif CJK SC"},       {"fangsong", "Noto Serif CJK SC"},
      {"仿宋_gb2312", "Noto Serif CJK SC"}, {"楷体", "Noto Serif CJK SC"},
      {"kaiti", "Noto Serif CJK SC"},      {"楷体_gb2312", "Noto Serif CJK SC"},
      {"serif", "Noto Serif CJK SC"},      {"黑体", "Noto Sans CJK SC"},
      {"simhei", "Noto Sans CJK SC"},      {"微软雅黑", "Noto Sans CJK SC"},
      {"microsoft yahei", "Noto Sans CJK SC"}, {"sans-serif", "Noto Sans CJK SC"},
      {"arial", "Noto Sans CJK SC"},       {"tahoma", "Noto Sans CJK SC"},
      {"verdana", "Noto Sans CJK SC"},     {"monospace", "Noto Sans Mono CJK SC"},
      {"courier new", "Noto Sans Mono CJK SC"}, {"courier", "Noto Sans Mono CJK SC"},
  };
  auto it = kMap.find(lower);
  return it != kMap.end() ? it->second : n;
}

std::string FamilyList(const char* faceName) {
  std::string out, part;
  std::string src = faceName ? faceName : "";
  auto flush = [&] {
    std::string f = MapFamily(part);
    part.clear();
    if (f.empty()) return;
    if (!out.empty()) out += ',';
    out += f;
  };
  for (char c : src) {
    if (c == ',') flush();
    else part += c;
  }
  flush();
  if (!out.empty()) out += ',';
  out += kDefaultFont;  // CJK fallback wherever the named font lacks a glyph
  return out;
}

// A text drawn or measured once is shaped once: litehtml hands every word, and every
// CJK character, to the container on its own, and a document repeats most of them.
struct Shaped {
  PangoLayout* layout = nullptr;
  int baseline = 0;
  PangoRectangle extents{};  // ink and logical, from the origin
  // Empty when pango must draw the text itself (right-to-left runs, shifted runs,
  // glyphs the font lacks, which pango draws as boxes).
  std::vector<GlyphRun> runs;
};

struct Font {
  PangoFontDescription* desc = nullptr;
  unsigned decoration = 0;
  int ascent = 0, descent = 0;
  std::unordered_map<std::string, int> widths;
  std::unordered_map<std::string, Shaped> drawn;
  unsigned drawnIn = 0;  // the drawing context the layouts were made in
  void DropDrawn() {
    for (auto& [text, shaped] : drawn) g_object_unref(shaped.layout);
    drawn.clear();
  }
  ~Font() {
    DropDrawn();
    if (desc) pango_font_description_free(desc);
  }
};

struct Image {
  cairo_surface_t* surface = nullptr;
  int width = 0, height = 0;
  ~Image() {
    if (surface) cairo_surface_destroy(surface);
  }
};

// Only what the loaders hold is printed: pages never reach the network or local files.
bool AllowedImageUrl(const std::wstring& url) {
  auto starts = [&](const wchar_t* p) {
    size_t n = wcslen(p);
    if (url.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
      if (static_cast<wchar_t>(std::towlower(url[i])) != p[i]) return false;
    return true;
  };
  return !(starts(L"http:") || starts(L"https:") || starts(L"ftp:") || starts(L"file:") || starts(L"//") ||
           starts(L"\\\\"));
}

cairo_surface_t* DecodeImage(const std::string& bytes, int* w, int* h) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GError* err = nullptr;
  bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), &err);
  ok = gdk_pixbuf_loader_close(loader, ok ? &err : nullptr) && ok;
  if (err) g_error_free(err);
  GdkPixbuf* pb = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  cairo_surface_t* surface = nullptr;
  if (pb) {
    int width = gdk_pixbuf_get_width(pb), height = gdk_pixbuf_get_height(pb);
    int channels = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
    bool alpha = gdk_pixbuf_get_has_alpha(pb);
    const guchar* px = gdk_pixbuf_read_pixels(pb);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      cairo_surface_flush(surface);
      unsigned char* dst = cairo_image_surface_get_data(surface);
      int dstride = cairo_image_surface_get_stride(surface);
      for (int y = 0; y < height; ++y) {
        const guchar* s = px + y * stride;
        auto* d = reinterpret_cast<uint32_t*>(dst + y * dstride);
        for (int x = 0; x < width; ++x, s += channels) {
          unsigned a = alpha ? s[3] : 255;
          unsigned r = s[0] * a / 255, g = s[1] * a / 255, b = s[2] * a / 255;
          d[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
      }
      cairo_surface_mark_dirty(surface);
      *w = width;
      *h = height;
    } else {
      cairo_surface_destroy(surface);
      surface = nullptr;
    }
  }
  g_object_unref(loader);
  return surface;
}

void SetColor(cairo_t* cr, const litehtml::web_color& c) {
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

// Every element carries its whole cascade inline, and a document repeats a few style
// texts thousands of times: each distinct text is parsed once and its declarations are
// merged into every element that carries it. Merging gives what parsing there gives:
// what an element holds before its inline style comes from the master sheet and its
// presentational attributes, none of which sets the background position a
// `background` shorthand would extend; a text naming var() depends on its element and
// is parsed there.
//
// litehtml asks every element for some fifty properties by name, each lookup a string
// made and compared down the element's map, and an inherited one again at every
// ancestor up to the root. An element holding nothing but its master declarations and
// its inline style asks a set of declarations shared by every element of its kind
// carrying the same text, whose answers are kept; while the tree is being parsed,
// elements whose ancestors are all such share the answers of the whole chain too.

// litehtml's property names, numbered as they are first asked. It names them by
// literals, so a name is found by its address and confirmed by its text.
class PropertyNames {
 public:
  size_t Id(const char* name) {
    auto [it, added] = byAddress_.try_emplace(name, 0);
    if (added || texts_[it->second] != name) {
      auto [at, made] = byText_.try_emplace(name, texts_.size());
      if (made) texts_.push_back(name);
      it->second = at->second;
    }
    return it->second;
  }

 private:
  std::unordered_map<const char*, size_t> byAddress_;
  std::unordered_map<std::string, size_t> byText_;
  std::vector<std::string> texts_;
};

// Answers kept by the name asked and whether it was asked as an inherited property.
class NameMemo {
 public:
  template <class Resolve>
  const char* Get(size_t id, bool inherited, Resolve&& resolve) {
    const size_t at = id * 2 + (inherited ? 1 : 0);
    if (at >= answers_.size()) answers_.resize(at + 16, &kUnasked);
    if (answers_[at] == &kUnasked) answers_[at] = resolve();
    return answers_[at];
  }

 private:
  static inline const char kUnasked = 0;  // its address, never an answer
  std::vector<const char*> answers_;  // nullptr: none, the caller's default
};

// litehtml's test for a value taken from the parent.
bool IsInherit(const char* v) {
  static constexpr char kInherit[] = "inherit";
  for (size_t i = 0; i < sizeof kInherit - 1; ++i, ++v)
    if (std::tolower(static_cast<unsigned char>(*v)) != kInherit[i]) return false;
  return *v == 0;
}

// What an element of one kind carrying one inline style holds: its master declarations
// with the inline ones over them.
class OwnStyle {
 public:
  OwnStyle(const litehtml::style* master, const litehtml::style* inline_style) {
    if (master) decls_ = *master;
    if (inline_style) decls_.combine(*inline_style);
  }
  const char* Find(const char* name, size_t id) {
    return found_.Get(id, false, [&] { return decls_.get_property(name); });
  }

 private:
  litehtml::style decls_;
  NameMemo found_;
};

// The tags made here, each of the kind litehtml itself makes for it; any other tag is
// left to litehtml.
enum class Kind { None, Plain, Div, Cell, Row, Para, Table, Body };
constexpr size_t kKinds = static_cast<size_t>(Kind::Body) + 1;

// What litehtml's parse of an element's styles sets on the element (html_tag's own,
// with the font and background it reads, and a table's): all of it follows from the
// properties it is given and the parent's font. Elements whose chains are the same
// parse alike, so the first one's fields serve the others.
#define QV_PARSED_FIELDS(X)                                                                                       \
  X(m_margins) X(m_padding) X(m_borders) X(m_vertical_align) X(m_text_align) X(m_display) X(m_list_style_type)   \
  X(m_list_style_position) X(m_white_space) X(m_float) X(m_clear) X(m_bg) X(m_el_position) X(m_line_height)     \
  X(m_lh_predefined) X(m_font) X(m_font_size) X(m_font_metrics) X(m_css_margins) X(m_css_padding)              \
  X(m_css_borders) X(m_css_width) X(m_css_height) X(m_css_min_width) X(m_css_min_height) X(m_css_max_width)    \
  X(m_css_max_height) X(m_css_offsets) X(m_css_text_indent) X(m_overflow) X(m_visibility) X(m_z_index)         \
  X(m_box_sizing) X(m_css_border_spacing_x) X(m_css_border_spacing_y) X(m_border_spacing_x)                    \
  X(m_border_spacing_y) X(m_border_collapse)

class ParsedFieldsOf : public litehtml::html_tag {
 public:
  struct Fields {
#define QV_FIELD(f) decltype(ParsedFieldsOf::f) f;
    QV_PARSED_FIELDS(QV_FIELD)
#undef QV_FIELD
  };
};
using ParsedFields = ParsedFieldsOf::Fields;

// An element's declarations with its ancestors' above them, as litehtml resolves a
// property: its own value, else (or for "inherit") the parent's for an inherited one.
class StyleChain {
 public:
  StyleChain(OwnStyle* own, StyleChain* parent) : own_(own), parent_(parent) {}
  // the parsed fields of the elements of one kind on this chain, once one is parsed
  std::unique_ptr<ParsedFields>& parsed(size_t kind) { return parsed_[kind]; }
  // nullptr: none up to the root, the caller's default
  const char* Resolve(const char* name, size_t id, bool inherited) {
    return resolved_.Get(id, inherited, [&] {
      const char* v = own_->Find(name, id);
      if (parent_ && ((v && IsInherit(v)) || (!v && inherited))) v = parent_->Resolve(name, id, inherited);
      return v;
    });
  }

 private:
  OwnStyle* own_;
  StyleChain* parent_;  // nullptr at the root
  NameMemo resolved_;
  std::array<std::unique_ptr<ParsedFields>, kKinds> parsed_;
};

// One litehtml document's styles: its elements point into it, so it outlives them.
class StyleStore {
 public:
  // nullptr: parsed where it applies
  const litehtml::style* Parsed(const std::string& text) {
    if (text.find("var(") != std::string::npos) return nullptr;
    auto [it, added] = parsed_.try_emplace(text);
    if (added) {
      it->second = std::make_unique<litehtml::style>();
      it->second->add(text.c_str(), nullptr, nullptr);
    }
    return it->second.get();
  }
  // nullptr: the element keeps its declarations itself, as a document of thousands of
  // distinct style texts would keep more answers than it saves
  OwnStyle* Own(const litehtml::style* master, const litehtml::style* inline_style) {
    return Kept(owns_, master, inline_style);
  }
  // nullptr: the element's ancestors are asked one by one
  StyleChain* Chain(OwnStyle* own, StyleChain* parent) { return Kept(chains_, own, parent); }
  size_t NameId(const char* name) { return names_.Id(name); }
  // Whether litehtml is still parsing the elements' styles: after that it may move an
  // element under a box of its own (a table's rows), and the chains no longer say
  // where the element is.
  bool parsing() const { return parsing_; }
  void ParsingDone() { parsing_ = false; }

 private:
  static constexpr size_t kKept = 2048;
  // The entry made from the pair, made once; nullptr once kKept entries are kept.
  template <class T, class A, class B>
  static T* Kept(std::map<std::pair<A, B>, std::unique_ptr<T>>& kept, A a, B b) {
    auto it = kept.find({a, b});
    if (it != kept.end()) return it->second.get();
    if (kept.size() >= kKept) return nullptr;
    return kept.emplace(std::pair<A, B>{a, b}, std::make_unique<T>(a, b)).first->second.get();
  }
  std::unordered_map<std::string, std::unique_ptr<litehtml::style>> parsed_;
  PropertyNames names_;
  std::map<std::pair<const litehtml::style*, const litehtml::style*>, std::unique_ptr<OwnStyle>> owns_;
  std::map<std::pair<OwnStyle*, StyleChain*>, std::unique_ptr<StyleChain>> chains_;
  bool parsing_ = true;
};

// What the elements made here know of each other.
class Styled {
 public:
  virtual ~Styled() = default;
  StyleChain* chain() const { return chain_; }

 protected:
  StyleChain* chain_ = nullptr;
};

Kind SharedKind(std::string_view t) {
  static const std::set<std::string, std::less<>> kPlain = {
      "html", "span", "h1",  "h2",    "h3",    "h4",     "h5",     "h6",     "b",     "strong", "i",
      "em",   "u",    "ul",  "ol",    "li",    "center", "pre",    "code",   "label", "thead",  "tbody",
      "tfoot", "section", "header", "footer", "small", "big", "sub", "sup", "s", "nobr"};
  if (t == "div") return Kind::Div;
  if (t == "td" || t == "th") return Kind::Cell;
  if (t == "tr") return Kind::Row;
  if (t == "p") return Kind::Para;
  if (t == "table") return Kind::Table;
  if (t == "body") return Kind::Body;
  return kPlain.count(t) ? Kind::Plain : Kind::None;
}

// The master sheet split by tag: litehtml parses a rule's declarations again at every
// element the rule matches, so the tags made here take theirs parsed once and litehtml
// keeps the rules for the others. The sheet's rules name bare tags, all of one
// specificity, so a tag's declarations are its rules' in the sheet's order.
class MasterSheet {
 public:
  static const MasterSheet& Get() {
    static const MasterSheet sheet(kMasterCss);
    return sheet;
  }
  const std::string& rest() const { return rest_; }
  const litehtml::style* Find(std::string_view tag) const {
    auto it = byTag_.find(tag);
    return it != byTag_.end() ? &it->second : nullptr;
  }

 private:
  explicit MasterSheet(std::string_view css) {
    auto trim = [](std::string_view v) {
      while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
      while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
      return v;
    };
    size_t at = 0;
    while (true) {
      const size_t open = css.find('{', at), close = css.find('}', open);
      if (open == std::string_view::npos || close == std::string_view::npos) break;
      const std::string decls(css.substr(open + 1, close - open - 1));
      std::string others;
      std::string_view selectors = css.substr(at, open - at);
      while (!selectors.empty()) {
        const size_t comma = selectors.find(',');
        const std::string_view sel = trim(selectors.substr(0, comma));
        selectors = comma == std::string_view::npos ? std::string_view() : selectors.substr(comma + 1);
        if (sel.empty()) continue;
        if (SharedKind(sel) != Kind::None) {
          byTag_[std::string(sel)].add(decls.c_str(), nullptr, nullptr);
        } else {
          if (!others.empty()) others += ", ";
          others += sel;
        }
      }
      if (!others.empty()) rest_ += others + " {" + decls + "}\n";
      at = close + 1;
    }
  }

  std::string rest_;
  std::map<std::string, litehtml::style, std::less<>> byTag_;
};

// The element litehtml would make for the tag, taking its master declarations and its
// inline style parsed once.
template <class Base>
class SharedStyle final : public Base, public Styled {
 public:
  SharedStyle(const std::shared_ptr<litehtml::document>& doc, const litehtml::style* master, StyleStore* store)
      : Base(doc), master_(master), store_(store) {}
  // where litehtml would have applied the master sheet: before the attributes
  void parse_attributes() override {
    own_ = Shareable() ? store_->Own(master_, InlineStyle()) : nullptr;
    if (!own_ && master_) this->m_style.combine(*master_);
    Base::parse_attributes();
  }
  void refresh_styles() override {
    Base::refresh_styles();
    // what litehtml rebuilt is the element's own from now on
    own_ = nullptr;
    chain_ = nullptr;
    // what litehtml rebuilt holds no document rules (sheets never reach it): the
    // master's declarations go back under it
    if (!master_) return;
    litehtml::style rebuilt = this->m_style;
    this->m_style = *master_;
    this->m_style.combine(rebuilt);
  }
  void parse_styles(bool is_reparse) override {
    chain_ = nullptr;
    if (own_ && !is_reparse && store_->parsing()) {
      litehtml::element::ptr parent = this->parent();
      if (!parent) {
        chain_ = store_->Chain(own_, nullptr);
      } else if (auto* styled = dynamic_cast<const Styled*>(parent.get()); styled && styled->chain()) {
        chain_ = store_->Chain(own_, styled->chain());
      }
    }
    if (chain_) {
      // the element's own part, then its children's, as litehtml orders them
      std::unique_ptr<ParsedFields>& parsed = chain_->parsed(static_cast<size_t>(KindOf()));
      if (parsed) {
        Load(*parsed);
      } else {
        ParseOwn(true);
        parsed = std::make_unique<ParsedFields>();
        Save(*parsed);
      }
      for (auto& kid : this->m_children) kid->parse_styles();
      // the root's parse ends after all its descendants': litehtml may rearrange the
      // tree from here on
      if (!this->have_parent()) store_->ParsingDone();
      return;
    }
    ParseOwn(is_reparse);
  }
  const char* get_style_property(const char* name, bool inherited, const char* def) const override {
    if (!own_) return Base::get_style_property(name, inherited, def);
    if (!name) return def;
    const size_t id = store_->NameId(name);
    const char* v;
    if (chain_ && store_->parsing()) {
      v = chain_->Resolve(name, id, inherited);
    } else {
      v = own_->Find(name, id);
      if ((v && IsInherit(v)) || (!v && inherited)) {
        if (litehtml::element::ptr parent = this->parent()) v = parent->get_style_property(name, inherited, def);
      }
    }
    return v ? v : def;
  }
  int render(int x, int y, int max_width, bool second_pass) override {
    int height = Base::render(x, y, max_width, second_pass);
    if constexpr (std::is_same_v<Base, litehtml::el_table>) {
      if (SpreadAutoColumns()) height = Base::render(x, y, max_width, second_pass);
    }
    return height;
  }

 private:
  // A table of a given width whose columns have none: when their content fits,
  // litehtml leaves them at its width, packed to the left, where the screen spreads
  // them over the table in proportion to their content. They get those proportions as
  // their widths; a table with a column of its own length width, or whose content had
  // to be squeezed, is left as litehtml made it.
  bool SpreadAutoColumns() {
    if constexpr (std::is_same_v<Base, litehtml::el_table>) {
      if (spread_ || !this->m_grid || this->m_css_width.is_predefined()) return false;
      litehtml::table_grid& grid = *this->m_grid;
      const int cols = grid.cols_count();
      if (cols <= 0) return false;
      float fixedPercent = 0;
      long long autoMax = 0;
      for (int c = 0; c < cols; ++c) {
        const litehtml::css_length& w = grid.column(c).css_width;
        if (w.is_predefined() && grid.column(c).width < grid.column(c).max_width) return false;
        if (w.is_predefined()) autoMax += std::max(grid.column(c).max_width, 1);
        else if (w.units() == litehtml::css_units_percentage) fixedPercent += w.val();
        else return false;
      }
      if (autoMax == 0 || fixedPercent >= 100) return false;
      spread_ = true;
      for (int c = 0; c < cols; ++c) {
        litehtml::table_column& col = grid.column(c);
        if (!col.css_width.is_predefined()) continue;
        col.css_width.set_value((100 - fixedPercent) * std::max(col.max_width, 1) / static_cast<float>(autoMax),
                                litehtml::css_units_percentage);
      }
      return true;
    }
    return false;
  }

  // litehtml's parse, taking the inline style parsed once; `is_reparse`: the element's
  // own part only
  void ParseOwn(bool is_reparse) {
    auto it = this->m_attrs.find("style");
    const litehtml::style* parsed = own_ || it == this->m_attrs.end() ? nullptr : store_->Parsed(it->second);
    if (!own_ && !parsed) {
      Base::parse_styles(is_reparse);
      return;
    }
    // the base parses the attribute itself: it is away while the base reads the rest
    const bool hidden = it != this->m_attrs.end();
    std::string text;
    if (hidden) {
      text = std::move(it->second);
      this->m_attrs.erase(it);
    }
    if (parsed) this->m_style.combine(*parsed);
    Base::parse_styles(is_reparse);
    if (hidden) this->m_attrs["style"] = std::move(text);
  }
  void Save(ParsedFields& p) const {
#define QV_SAVE(f) p.f = this->f;
    QV_PARSED_FIELDS(QV_SAVE)
#undef QV_SAVE
  }
  // What parsing does beyond the fields: a table's parts are listed for the document
  // to complete the tables; the images named were loaded for the first element.
  void Load(const ParsedFields& p) {
#define QV_LOAD(f) this->f = p.f;
    QV_PARSED_FIELDS(QV_LOAD)
#undef QV_LOAD
    switch (this->m_display) {
      case litehtml::display_table:
      case litehtml::display_inline_table:
      case litehtml::display_table_caption:
      case litehtml::display_table_cell:
      case litehtml::display_table_column:
      case litehtml::display_table_column_group:
      case litehtml::display_table_footer_group:
      case litehtml::display_table_header_group:
      case litehtml::display_table_row:
      case litehtml::display_table_row_group:
        this->get_document()->add_tabular(this->shared_from_this());
        break;
      default: break;
    }
  }
  static constexpr Kind KindOf() {
    if constexpr (std::is_same_v<Base, litehtml::el_div>) return Kind::Div;
    else if constexpr (std::is_same_v<Base, litehtml::el_td>) return Kind::Cell;
    else if constexpr (std::is_same_v<Base, litehtml::el_tr>) return Kind::Row;
    else if constexpr (std::is_same_v<Base, litehtml::el_para>) return Kind::Para;
    else if constexpr (std::is_same_v<Base, litehtml::el_table>) return Kind::Table;
    else if constexpr (std::is_same_v<Base, litehtml::el_body>) return Kind::Body;
    else return Kind::Plain;
  }

  // The attributes litehtml turns into declarations for the kind.
  static bool StyleAttribute(std::string_view name) {
    auto any = [&](std::initializer_list<std::string_view> names) {
      return std::find(names.begin(), names.end(), name) != names.end();
    };
    switch (KindOf()) {
      case Kind::Div:
      case Kind::Para: return any({"align"});
      case Kind::Table: return any({"width", "align", "cellspacing", "border", "bgcolor"});
      case Kind::Cell: return any({"width", "background", "align", "bgcolor", "valign"});
      case Kind::Row: return any({"align", "valign", "bgcolor"});
      default: return false;
    }
  }
  // Whether the element holds nothing but its master declarations and its inline style:
  // no sheet rule reached it, no attribute litehtml reads for style is there, and the
  // style text parses alike everywhere.
  bool Shareable() {
    if (!this->m_used_styles.empty()) return false;
    for (const auto& [name, value] : this->m_attrs)
      if (StyleAttribute(name)) return false;
    auto it = this->m_attrs.find("style");
    return it == this->m_attrs.end() || store_->Parsed(it->second);
  }
  const litehtml::style* InlineStyle() {
    auto it = this->m_attrs.find("style");
    return it == this->m_attrs.end() ? nullptr : store_->Parsed(it->second);
  }

  const litehtml::style* master_;
  StyleStore* store_;
  OwnStyle* own_ = nullptr;  // shared declarations, when the element holds no others
  bool spread_ = false;
};

std::shared_ptr<litehtml::element> SharedStyleElement(const char* tag, const std::shared_ptr<litehtml::document>& doc,
                                                      StyleStore* store) {
  const std::string_view t = tag ? tag : "";
  const litehtml::style* m = MasterSheet::Get().Find(t);
  switch (SharedKind(t)) {
    case Kind::Div: return std::make_shared<SharedStyle<litehtml::el_div>>(doc, m, store);
    case Kind::Cell: return std::make_shared<SharedStyle<litehtml::el_td>>(doc, m, store);
    case Kind::Row: return std::make_shared<SharedStyle<litehtml::el_tr>>(doc, m, store);
    case Kind::Para: return std::make_shared<SharedStyle<litehtml::el_para>>(doc, m, store);
    case Kind::Table: return std::make_shared<SharedStyle<litehtml::el_table>>(doc, m, store);
    case Kind::Body: return std::make_shared<SharedStyle<litehtml::el_body>>(doc, m, store);
    case Kind::Plain: return std::make_shared<SharedStyle<litehtml::html_tag>>(doc, m, store);
    case Kind::None: break;
  }
  return nullptr;
}

// The CJK fonts' localized forms (their digits in a Latin run, shaped for English)
// are glyphs no character maps to: a PostScript conversion of the page, as a
// CUPS-PDF queue or a PostScript printer makes, names them by number and their text
// is lost. Every run takes the font's own glyph of each character.
void SameGlyphsEverywhere(PangoLayout* layout) {
  PangoAttrList* attrs = pango_attr_list_new();
  pango_attr_list_insert(attrs, pango_attr_font_features_new("locl 0"));
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
}

class Container : public litehtml::document_container {
 public:
  explicit Container(const Document* doc) : doc_(doc) {
    measure_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* fo = cairo_font_options_create();
    // Layout and drawing must agree to the fraction at any scale: no hinting.
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(measure_, fo);
    cairo_font_options_destroy(fo);
    layout_ = pango_layout_new(measure_);
    SameGlyphsEverywhere(layout_);
  }
  ~Container() {
    batch_.Clear();
    if (draw_) g_object_unref(draw_);
    if (drawSurface_) cairo_font_options_destroy(drawSurface_);
    g_object_unref(layout_);
    g_object_unref(measure_);
  }

  // Where the elements being made keep their styles.
  void SetStyles(StyleStore* styles) { styles_ = styles; }
  void SetPage(int w, int h) {
    page_w_ = w;
    page_h_ = h;
  }
  // What of the page being drawn shows, in layout pixels.
  void SetVisible(const litehtml::position& visible) { visible_ = visible; }
  // The page being drawn. One drawing context serves every page, so that the texts
  // shaped for one page serve the next while the pages are drawn at the same scale on
  // the same kind of surface. (pango_cairo_update_context would do, but it marks the
  // context changed on every call, which drops every layout made in it.)
  void SetTarget(cairo_t* cr) {
    FlushPending();
    cr_ = cr;
    if (!cr) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_font_options_t* surface = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cr), surface);
    const bool same = draw_ && m.xx == drawMatrix_.xx && m.yx == drawMatrix_.yx && m.xy == drawMatrix_.xy &&
                      m.yy == drawMatrix_.yy && cairo_font_options_equal(surface, drawSurface_);
    if (same) {
      cairo_font_options_destroy(surface);
      return;
    }
    if (drawSurface_) cairo_font_options_destroy(drawSurface_);
    drawSurface_ = surface;
    drawMatrix_ = m;
    if (draw_) g_object_unref(draw_);
    draw_ = pango_cairo_create_context(cr);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(draw_, fo);
    cairo_font_options_destroy(fo);
    ++drawGeneration_;
  }

  litehtml::uint_ptr create_font(const char* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override {
    auto f = std::make_unique<Font>();
    f->desc = pango_font_description_new();
    std::string families = FamilyList(faceName);
    pango_font_description_set_family(f->desc, families.c_str());
    pango_font_description_set_absolute_size(f->desc, std::max(size, 1) * PANGO_SCALE);
    pango_font_description_set_weight(f->desc, static_cast<PangoWeight>(std::clamp(weight, 100, 1000)));
    pango_font_description_set_style(f->desc, italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC
                                                                                    : PANGO_STYLE_NORMAL);
    f->decoration = decoration;
    PangoFontMetrics* m = pango_context_get_metrics(measure_, f->desc, nullptr);
    f->ascent = static_cast<int>(std::ceil(double(pango_font_metrics_get_ascent(m)) / PANGO_SCALE));
    f->descent = static_cast<int>(std::ceil(double(pango_font_metrics_get_descent(m)) / PANGO_SCALE));
    pango_font_metrics_unref(m);
    if (fm) {
      fm->ascent = f->ascent;
      fm->descent = f->descent;
      fm->height = f->ascent + f->descent;
      fm->x_height = std::max(1, size / 2);
      fm->draw_spaces = decoration != 0;
    }
    return reinterpret_cast<litehtml::uint_ptr>(f.release());
  }
  void delete_font(litehtml::uint_ptr hFont) override { delete reinterpret_cast<Font*>(hFont); }

  int text_width(const char* text, litehtml::uint_ptr hFont) override {
    auto* f = reinterpret_cast<Font*>(hFont);
    if (!f || !text || !*text) return 0;
    auto [it, added] = f->widths.try_emplace(text, 0);
    if (!added) return it->second;
    pango_layout_set_font_description(layout_, f->desc);
    pango_layout_set_text(layout_, text, -1);
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    it->second = static_cast<int>(std::ceil(double(logical.width) / PANGO_SCALE));
    return it->second;
  }

  void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr hFont, litehtml::web_color color,
                 const litehtml::position& pos) override {
    auto* f = reinterpret_cast<Font*>(hFont);
    cairo_t* cr = reinterpret_cast<cairo_t*>(hdc);
    if (!f || !cr || !text) return;
    if (cr != cr_ || !draw_) SetTarget(cr);
    const Shaped& shaped = Shape(*f, text);
    // litehtml places the text box by the font's ascent; pango by its own baseline
    const double tx = pos.x, ty = pos.y + f->ascent - shaped.baseline;
    if (!shaped.runs.empty()) {
      // cairo leaves out of the page what lies wholly outside the clip; a text that is
      // not wholly inside is drawn on its own, so that it is left out as before
      const bool inside = Inside(tx + double(shaped.extents.x) / PANGO_SCALE, ty + double(shaped.extents.y) / PANGO_SCALE,
                                 double(shaped.extents.width) / PANGO_SCALE, double(shaped.extents.height) / PANGO_SCALE);
      if (!inside) FlushPending();
      AddText(cr, shaped, tx, ty, color);
      if (!inside) FlushText();
    } else {
      FlushPending();
      Clipped clip(this, cr);
      SetColor(cr, color);
      cairo_move_to(cr, tx, ty);
      pango_cairo_show_layout(cr, shaped.layout);
    }
    double y = 0;
    if (f->decoration & litehtml::font_decoration_underline) y = pos.y + f->ascent + 1.5;
    else if (f->decoration & litehtml::font_decoration_linethrough) y = pos.y + f->ascent * 0.65;
    else if (f->decoration & litehtml::font_decoration_overline) y = pos.y + 0.5;
    if (y != 0) {
      FlushPending();
      Clipped clip(this, cr);
      SetColor(cr, color);
      cairo_set_line_width(cr, 1);
      cairo_move_to(cr, pos.x, y);
      cairo_line_to(cr, pos.x + pos.width, y);
      cairo_stroke(cr);
    }
  }

  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const char* get_default_font_name() const override { return kDefaultFont; }

  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
    cairo_t* cr = reinterpret_cast<cairo_t*>(hdc);
    if (!cr || marker.pos.width <= 0) return;
    FlushPending();
    Clipped clip(this, cr);
    SetColor(cr, marker.color);
    const auto& p = marker.pos;
    if (marker.marker_type == litehtml::list_style_type_square) {
      cairo_rectangle(cr, p.x, p.y, p.width, p.height);
      cairo_fill(cr);
    } else if (marker.marker_type == litehtml::list_style_type_circle ||
               marker.marker_type == litehtml::list_style_type_disc) {
      cairo_arc(cr, p.x + p.width / 2.0, p.y + p.height / 2.0, p.width / 2.0, 0, 2 * M_PI);
      if (marker.marker_type == litehtml::list_style_type_disc) cairo_fill(cr);
      else cairo_stroke(cr);
    }
  }

  void load_image(const char* src, const char* baseurl, bool) override { Find(src); }
  void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override {
    const Image* img = Find(src);
    sz.width = img ? img->width : 0;
    sz.height = img ? img->height : 0;
  }

  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
    cairo_t* cr = reinterpret_cast<cairo_t*>(hdc);
    if (!cr) return;
    FlushPending();
    Clipped clip(this, cr);
    cairo_rectangle(cr, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
    cairo_clip(cr);
    if (bg.color.alpha) {
      SetColor(cr, bg.color);
      cairo_paint(cr);
    }
    const Image* img = bg.image.empty() ? nullptr : Find(bg.image.c_str());
    if (!img || img->width <= 0 || img->height <= 0 || bg.image_size.width <= 0 || bg.image_size.height <= 0)
      return;
    cairo_save(cr);
    cairo_translate(cr, bg.position_x, bg.position_y);
    cairo_scale(cr, double(bg.image_size.width) / img->width, double(bg.image_size.height) / img->height);
    cairo_set_source_surface(cr, img->surface, 0, 0);
    if (bg.repeat == litehtml::background_repeat_repeat)
      cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_paint(cr);
    cairo_restore(cr);
  }

  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& pos,
                    bool) override {
    cairo_t* cr = reinterpret_cast<cairo_t*>(hdc);
    if (!cr) return;
    auto side = [&](const litehtml::border& s, double x, double y, double w, double h) {
      if (s.width <= 0 || s.style == litehtml::border_style_none || s.style == litehtml::border_style_hidden ||
          s.color.alpha == 0)
        return;
      if (s.style != litehtml::border_style_dashed && s.style != litehtml::border_style_dotted &&
          s.color.alpha == 255) {
        AddSide(cr, s.color, x, y, w, h);
        return;
      }
      FlushPending();
      Clipped clip(this, cr);
      SetColor(cr, s.color);
      if (s.style == litehtml::border_style_dashed || s.style == litehtml::border_style_dotted) {
        // a line along the side's middle, in dashes as long as the border is wide (x3 for dashes)
        const bool across = w >= h;
        const double thick = across ? h : w;
        const double on = s.style == litehtml::border_style_dashed ? 3 * thick : thick;
        const double pattern[2] = {on, on};
        cairo_set_line_width(cr, thick);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_dash(cr, pattern, 2, 0);
        if (across) {
          cairo_move_to(cr, x, y + h / 2);
          cairo_line_to(cr, x + w, y + h / 2);
        } else {
          cairo_move_to(cr, x + w / 2, y);
          cairo_line_to(cr, x + w / 2, y + h);
        }
        cairo_stroke(cr);
        return;
      }
      cairo_rectangle(cr, x, y, w, h);
      cairo_fill(cr);
    };
    side(b.top, pos.x, pos.y, pos.width, b.top.width);
    side(b.bottom, pos.x, pos.bottom() - b.bottom.width, pos.width, b.bottom.width);
    side(b.left, pos.x, pos.y, b.left.width, pos.height);
    side(b.right, pos.right() - b.right.width, pos.y, b.right.width, pos.height);
  }

  // Solid opaque sides of one color under one clip are filled as one path, which
  // covers what they cover one by one: a table's borders are hundreds of rectangles,
  // and the PDF surface pays for every fill. Anything else drawn fills them first.
  void FlushSides() {
    if (sides_.empty()) return;
    MergeRectangleRuns(sides_);
    {
      Clipped clip(sidesClips_, sidesCr_);
      SetColor(sidesCr_, sidesColor_);
      for (const auto& r : sides_) cairo_rectangle(sidesCr_, r[0], r[1], r[2], r[3]);
      cairo_fill(sidesCr_);
    }
    sides_.clear();
  }
  // Texts of one font and color under one clip are shown as one glyph run.
  void FlushText() {
    if (batch_.empty()) return;
    Clipped clip(textClips_, textCr_);
    SetColor(textCr_, textColor_);
    batch_.Show(textCr_);
  }
  void FlushPending() {
    FlushText();
    FlushSides();
  }
  // After a page whose drawing failed: what it left pending goes nowhere.
  void DropSides() {
    sides_.clear();
    batch_.Clear();
  }

  void set_caption(const char*) override {}
  void set_base_url(const char*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
  void set_cursor(const char*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    if (tt == litehtml::text_transform_uppercase)
      for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    else if (tt == litehtml::text_transform_lowercase)
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Sheets never reach litehtml: the cascade is the engine's.
  void import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) override { text.clear(); }
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
    clips_.push_back(pos);
  }
  void del_clip() override {
    if (!clips_.empty()) clips_.pop_back();
  }
  void get_client_rect(litehtml::position& client) const override { client = {0, 0, page_w_, page_h_}; }
  std::shared_ptr<litehtml::element> create_element(const char* tag, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>& doc) override {
    return styles_ ? SharedStyleElement(tag, doc, styles_) : nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_print;
    media.width = media.device_width = page_w_;
    media.height = media.device_height = page_h_;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "zh";
    culture = "zh-CN";
  }

 private:
  // Applies the clip rectangles litehtml asked for while one drawing call lasts.
  struct Clipped {
    Clipped(Container* c, cairo_t* cr) : Clipped(c->clips_, cr) {}
    Clipped(const std::vector<litehtml::position>& clips, cairo_t* cr) : cr_(cr) {
      cairo_save(cr);
      for (auto& p : clips) {
        cairo_rectangle(cr, p.x, p.y, p.width, p.height);
        cairo_clip(cr);
      }
    }
    ~Clipped() { cairo_restore(cr_); }
    cairo_t* cr_;
  };

  static bool SameColor(const litehtml::web_color& a, const litehtml::web_color& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
  }
  static bool SameClips(const std::vector<litehtml::position>& a, const std::vector<litehtml::position>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const litehtml::position& p, const litehtml::position& q) {
                        return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
                      });
  }
  void AddText(cairo_t* cr, const Shaped& shaped, double x, double y, const litehtml::web_color& color) {
    FlushSides();
    double x0 = 0, y0 = 0;
    PangoOrigin(cr, x, y, &x0, &y0);
    for (const GlyphRun& run : shaped.runs) {
      if (!batch_.empty() && (cr != textCr_ || !SameColor(color, textColor_) || !SameClips(clips_, textClips_)))
        FlushText();
      if (!batch_.Add(run, x0, y0)) {
        FlushText();
        batch_.Add(run, x0, y0);
      }
      textCr_ = cr;
      textColor_ = color;
      if (!SameClips(clips_, textClips_)) textClips_ = clips_;
    }
  }

  void AddSide(cairo_t* cr, const litehtml::web_color& color, double x, double y, double w, double h) {
    FlushText();
    if (!sides_.empty() &&
        (cr != sidesCr_ || !SameColor(color, sidesColor_) || !SameClips(clips_, sidesClips_)))
      FlushSides();
    if (sides_.empty()) {
      sidesCr_ = cr;
      sidesColor_ = color;
      sidesClips_ = clips_;
    }
    sides_.push_back({x, y, w, h});
  }

  // A document's texts are bounded by the document, but a run of thousands of pages
  // need not keep every page's layouts.
  static constexpr size_t kShapedPerFont = 4096;

  // Whether the box lies inside the page and every clip, a pixel clear of their edges.
  bool Inside(double x, double y, double w, double h) const {
    auto in = [&](const litehtml::position& c) {
      return x >= c.x + 1 && y >= c.y + 1 && x + w <= c.x + c.width - 1 && y + h <= c.y + c.height - 1;
    };
    return in(visible_) && std::all_of(clips_.begin(), clips_.end(), in);
  }

  const Shaped& Shape(Font& f, const char* text) {
    if (f.drawnIn != drawGeneration_ || f.drawn.size() >= kShapedPerFont) {
      f.DropDrawn();
      f.drawnIn = drawGeneration_;
    }
    auto [it, added] = f.drawn.try_emplace(text);
    if (added) {
      PangoLayout* layout = pango_layout_new(draw_);
      SameGlyphsEverywhere(layout);
      pango_layout_set_font_description(layout, f.desc);
      pango_layout_set_text(layout, text, -1);
      it->second.layout = layout;
      it->second.baseline = pango_layout_get_baseline(layout) / PANGO_SCALE;
      PangoRectangle ink, logical;
      pango_layout_get_extents(layout, &ink, &logical);
      const int left = std::min(ink.x, logical.x), top = std::min(ink.y, logical.y);
      it->second.extents = {left, top, std::max(ink.x + ink.width, logical.x + logical.width) - left,
                            std::max(ink.y + ink.height, logical.y + logical.height) - top};
      it->second.runs = LayoutGlyphRuns(layout);
    }
    return it->second;
  }

  const Image* Find(const char* src) {
    if (!src || !*src) return nullptr;
    std::string key = src;
    auto it = images_.find(key);
    if (it != images_.end()) return it->second.get();
    auto img = std::make_unique<Image>();
    std::wstring url = qv::Utf8ToWide(key);
    std::string bytes;
    if (AllowedImageUrl(url) && doc_->LoadResource(url, bytes) && !bytes.empty())
      img->surface = DecodeImage(bytes, &img->width, &img->height);
    const Image* result = img->surface ? img.get() : nullptr;
    images_[key] = img->surface ? std::move(img) : nullptr;
    return result;
  }

  const Document* doc_;
  PangoContext* measure_ = nullptr;
  PangoLayout* layout_ = nullptr;
  cairo_t* cr_ = nullptr;
  PangoContext* draw_ = nullptr;
  cairo_matrix_t drawMatrix_{};
  cairo_font_options_t* drawSurface_ = nullptr;
  unsigned drawGeneration_ = 0;  // which context the fonts' layouts were made in
  int page_w_ = 800, page_h_ = 600;
  litehtml::position visible_;
  std::vector<litehtml::position> clips_;
  std::vector<std::array<double, 4>> sides_;
  cairo_t* sidesCr_ = nullptr;
  litehtml::web_color sidesColor_;
  std::vector<litehtml::position> sidesClips_;
  GlyphBatch batch_;  // texts waiting, with where and how they are drawn
  cairo_t* textCr_ = nullptr;
  litehtml::web_color textColor_;
  std::vector<litehtml::position> textClips_;
  std::map<std::string, std::unique_ptr<Image>> images_;
  StyleStore* styles_ = nullptr;
};

// ---- the engine's tree as markup for litehtml ----

void EscapeText(const std::wstring& text, std::string& out) {
  std::string u = qv::WideToUtf8(text);
  for (char c : u) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

// Properties that mean nothing to litehtml or that it would read differently.
bool KeepProperty(const std::wstring& name, const std::wstring& value) {
  if (name.empty() || name[0] == L'-') return false;
  static const std::set<std::wstring> kDrop = {L"behavior",         L"style-set",      L"flow",
                                               L"foreground-image", L"foreground-size", L"foreground-position",
                                               L"foreground-repeat", L"context-menu",   L"popup-position",
                                               L"cursor",           L"prototype",      L"aspect"};
  if (kDrop.count(name)) return false;
  // flex units (1*) and the engine's %% have no CSS2 meaning
  if (value.find(L'*') != std::wstring::npos || value.find(L"%%") != std::wstring::npos) return false;
  return value.find(L';') == std::wstring::npos && value.find(L'{') == std::wstring::npos;
}

bool Skipped(const dom::Node* n) {
  static const std::set<std::wstring> kSkip = {L"head", L"script", L"style", L"title", L"link", L"meta"};
  return kSkip.count(n->tag) > 0;
}

void Serialize(dom::Node* n, const Document& doc, std::string& out) {
  if (n->text_node) {
    EscapeText(n->text.str(), out);
    return;
  }
  if (Skipped(n)) return;
  const css::ComputedStyle& cs = css::Computed(n);
  auto display = cs.props.find(L"display");
  if (display != cs.props.end() && display->second == L"none") return;
  // a picture prints as the image it shows
  const bool picture = n->tag == L"picture";
  std::string tag = picture ? std::string("img") : qv::WideToUtf8(n->tag.str());
  out += '<';
  out += tag;
  for (auto& [stored, value] : n->attrs) {
    const std::wstring& name = stored.str();
    if (name == L"style" || name.empty() || name.rfind(L"on", 0) == 0) continue;
    // a name that could end the tag or start another attribute is dropped
    if (!std::all_of(name.begin(), name.end(), [](wchar_t c) {
          return (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_' || c == L':';
        }))
      continue;
    out += ' ';
    out += qv::WideToUtf8(name);
    out += "=\"";
    if (name == L"src" || name == L"href") EscapeText(doc.ResolveUrl(value), out);
    else EscapeText(value.str(), out);
    out += '"';
  }
  std::wstring style;
  for (auto& [name, value] : cs.props) {
    if (!KeepProperty(name, value)) continue;
    style += name;
    style += L':';
    style += value;
    style += L';';
  }
  if (!style.empty()) {
    out += " style=\"";
    EscapeText(style, out);
    out += '"';
  }
  out += '>';
  static const std::set<std::wstring> kVoid = {L"area", L"base", L"br",    L"col",   L"embed", L"hr",
                                               L"img",  L"input", L"param", L"source", L"track", L"wbr"};
  if (picture || kVoid.count(n->tag)) return;
  for (dom::Node* k : n->kids()) Serialize(k, doc, out);
  out += "</";
  out += tag;
  out += '>';
}

// ---- pagination ----

struct Box {
  int top, bottom;
};

bool Always(const litehtml::element::ptr& el, const char* prop) {
  const char* v = el->get_style_property(prop, false, nullptr);
  return v && (std::string(v) == "always" || std::string(v) == "page");
}

// `clip`: the bottom of the nearest box that hides what overflows it; content below it
// is never drawn, so it makes no page.
void Collect(const litehtml::element::ptr& el, std::vector<Box>& atoms, std::vector<int>& breaks,
             int clip = INT32_MAX) {
  if (!el || el->get_display() == litehtml::display_none) return;
  litehtml::position p = el->get_placement();
  if (Always(el, "page-break-before")) breaks.push_back(p.y);
  auto add = [&](int top, int bottom) {
    bottom = std::min(bottom, clip);
    if (bottom > top) atoms.push_back({top, bottom});
  };
  if (el->get_display() == litehtml::display_table_row) {
    // litehtml keeps the row's box in its cells
    int top = INT32_MAX, bottom = INT32_MIN;
    for (size_t i = 0; i < el->get_children_count(); ++i) {
      litehtml::position c = el->get_child(static_cast<int>(i))->get_placement();
      top = std::min(top, c.y);
      bottom = std::max(bottom, c.y + c.height);
    }
    add(top, bottom);
  } else if (el->get_children_count() == 0 || el->is_replaced()) {
    if (p.height > 0) add(p.y, p.y + p.height);
  } else {
    int inner = clip;
    if (el->get_overflow() != litehtml::overflow_visible) inner = std::min(clip, p.y + p.height);
    for (size_t i = 0; i < el->get_children_count(); ++i)
      Collect(el->get_child(static_cast<int>(i)), atoms, breaks, inner);
  }
  if (Always(el, "page-break-after")) breaks.push_back(p.y + p.height);
}

// Page tops: pages are cut at element boundaries, a forced break starts a page, and a
// row or a line is split only when it is taller than a page.
std::vector<int> Paginate(std::vector<Box> atoms, std::vector<int> breaks, int doc_height, int page_height) {
  std::sort(atoms.begin(), atoms.end(), [](const Box& a, const Box& b) { return a.top < b.top; });
  std::sort(breaks.begin(), breaks.end());
  int content_end = doc_height;
  for (auto& a : atoms) content_end = std::max(content_end, a.bottom);
  std::vector<int> tops{0};
  int top = 0;
  while (true) {
    int end = top + page_height;
    // a forced break counts once something is on the page above it
    for (int b : breaks) {
      if (b <= top || b >= end) continue;
      bool content = std::any_of(atoms.begin(), atoms.end(), [&](const Box& a) {
        return a.top >= top && a.top < b && a.bottom > a.top;
      });
      if (content) {
        end = b;
        break;
      }
    }
    bool forced = end < top + page_height;
    if (!forced) {
      if (end >= content_end) break;
      bool moved = true;
      while (moved) {
        moved = false;
        for (auto& a : atoms) {
          if (a.top > top && a.top < end && a.bottom > end && a.bottom - a.top <= page_height) {
            end = a.top;
            moved = true;
          }
        }
      }
    }
    if (end <= top) end = top + page_height;
    // nothing left below: no empty trailing page
    bool more = std::any_of(atoms.begin(), atoms.end(), [&](const Box& a) { return a.bottom > end; });
    if (!more && !forced) break;
    if (!more && forced) {
      bool below = std::any_of(atoms.begin(), atoms.end(), [&](const Box& a) { return a.top >= end; });
      if (!below) break;
    }
    tops.push_back(end);
    top = end;
  }
  return tops;
}

// ---- drawing a page ----

// litehtml draws a document by walking every element, whatever the clip, so each page
// of a long document cost the whole document. The blocks' children are indexed with the
// rows their whole subtree reaches (overflow and positioned descendants included); a
// page hands litehtml only the children that reach it and puts the rest back after.
class PageCuts {
 public:
  void Build(const litehtml::element::ptr& root) {
    Restore();
    levels_.clear();
    if (root) Scan(*root, 0);
    if (!levels_.empty() && levels_[0].tag != root.get()) levels_.clear();
  }

  // Leaves out what draws nothing on the rows [top, bottom]; Restore puts it back.
  void Cut(int top, int bottom) {
    if (!levels_.empty()) CutLevel(0, top, bottom);
  }
  void Restore() {
    for (auto it = cut_.rbegin(); it != cut_.rend(); ++it) it->tag->children().swap(it->kids);
    cut_.clear();
  }

 private:
  struct Span {
    int top = INT32_MAX, bottom = INT32_MIN;
    bool fixed = false;  // drawn where the page is, not where its parents are
  };
  struct Kid {
    int top, bottom;
    int level;  // its own children's level; -1: drawn whole
    bool cuttable;
  };
  struct Level {
    litehtml::html_tag* tag;
    std::vector<Kid> kids;
  };
  struct Saved {
    litehtml::html_tag* tag;
    litehtml::elements_vector kids;
  };

  static bool Block(litehtml::style_display d) {
    return d == litehtml::display_block || d == litehtml::display_list_item;
  }

  // The span of the element's subtree; `y`: the top of its parent's content box.
  // Levels are made for the blocks whose children a page may leave out.
  Span Scan(litehtml::element& el, int y) {
    Span span;
    const litehtml::position& p = el.get_position();
    const int top = y + p.y;
    span.top = top - el.padding_top() - el.border_top();
    span.bottom = top + p.height + el.padding_bottom() + el.border_bottom();
    span.fixed = el.get_element_position() == litehtml::element_position_fixed;
    auto* tag = dynamic_cast<litehtml::html_tag*>(&el);
    if (!tag || el.get_children_count() == 0) return span;
    // table cells are drawn from the table's grid, never from the children
    const bool level = Block(el.get_display()) && !span.fixed;
    int index = -1;
    if (level) {
      index = static_cast<int>(levels_.size());
      levels_.push_back({tag, {}});
    }
    std::vector<Kid> kids;
    for (const litehtml::element::ptr& kid : tag->children()) {
      const size_t before = levels_.size();
      Span k = Scan(*kid, top);
      span.top = std::min(span.top, k.top);
      span.bottom = std::max(span.bottom, k.bottom);
      span.fixed = span.fixed || k.fixed;
      if (!level) continue;
      const litehtml::style_display d = kid->get_display();
      // relative and absolute boxes are drawn from their parents' places like the rest;
      // a fixed one is drawn where the page is, so it and its ancestors stay
      const bool cuttable =
          (Block(d) || d == litehtml::display_table) && kid->get_float() == litehtml::float_none && !k.fixed;
      const bool own = levels_.size() > before && levels_[before].tag == kid.get();
      kids.push_back({k.top, k.bottom, own && cuttable ? static_cast<int>(before) : -1, cuttable});
    }
    if (level) levels_[index].kids = std::move(kids);
    return span;
  }

  void CutLevel(int index, int top, int bottom) {
    litehtml::html_tag* tag = levels_[index].tag;
    litehtml::elements_vector& kids = tag->children();
    const std::vector<Kid>& info = levels_[index].kids;
    if (kids.size() != info.size()) return;
    litehtml::elements_vector kept;
    bool cut = false;
    for (size_t i = 0; i < kids.size(); ++i) {
      const Kid& k = info[i];
      // litehtml's own test is inclusive at both ends; one row more is kept either side
      if (k.cuttable && (k.bottom < top - 1 || k.top > bottom + 1)) {
        cut = true;
        continue;
      }
      if (k.level >= 0) CutLevel(k.level, top, bottom);
      kept.push_back(kids[i]);
    }
    if (!cut) return;
    kids.swap(kept);
    cut_.push_back({tag, std::move(kept)});
  }

  std::vector<Level> levels_;
  std::vector<Saved> cut_;
};

class HtmlPrintDocument : public PrintDocument {
 public:
  HtmlPrintDocument() : doc_(std::make_unique<Document>()), container_(doc_.get()) {
    ctx_.load_master_stylesheet(MasterSheet::Get().rest().c_str());
    doc_->SetMediaType(L"print");
  }
  ~HtmlPrintDocument() override { cuts_.Restore(); }

  void SetLoader(LoadCallback loader) override { doc_->SetLoader(std::move(loader)); }
  void SetMediaType(std::wstring_view media) override { doc_->SetMediaType(media); }
  bool LoadHtml(std::string_view utf8, const std::wstring& base_url) override {
    Reset();
    doc_->LoadHtml(utf8, base_url);
    return doc_->root().is_valid();
  }

  int Measure(win::HDC, int layout_width, int layout_height, int device_width, int device_height) override {
    Reset();
    if (layout_width <= 0 || layout_height <= 0 || device_width <= 0 || device_height <= 0) return 0;
    dom::Node* root = doc_->root().node();
    if (!root) return 0;
    std::string html;
    Serialize(root, *doc_, html);
    container_.SetPage(layout_width, layout_height);
    styles_ = std::make_unique<StyleStore>();
    container_.SetStyles(styles_.get());
    lh_ = litehtml::document::createFromUTF8(html.c_str(), &container_, &ctx_);
    container_.SetStyles(nullptr);
    if (!lh_) return 0;
    lh_->render(layout_width);
    std::vector<Box> atoms;
    std::vector<int> breaks;
    Collect(lh_->root(), atoms, breaks);
    tops_ = Paginate(std::move(atoms), std::move(breaks), lh_->height(), layout_height);
    height_ = std::max(lh_->height(), tops_.back() + 1);
    layout_w_ = layout_width;
    layout_h_ = layout_height;
    device_w_ = device_width;
    device_h_ = device_height;
    cuts_.Build(lh_->root());
    return static_cast<int>(tops_.size());
  }

  bool RenderPage(win::HDC dc, int left, int top, int page_no) override {
    if (!lh_ || page_no < 0 || page_no >= static_cast<int>(tops_.size())) return false;
    cairo_t* cr = win::PrinterPage(dc);
    if (!cr) return false;
    int from = tops_[page_no];
    int to = page_no + 1 < static_cast<int>(tops_.size()) ? tops_[page_no + 1] : std::max(height_, from + 1);
    cairo_save(cr);
    cairo_translate(cr, left, top);
    cairo_scale(cr, double(device_w_) / layout_w_, double(device_h_) / layout_h_);
    cairo_rectangle(cr, 0, 0, layout_w_, std::min(to - from, layout_h_));
    cairo_clip(cr);
    cairo_translate(cr, 0, -from);
    litehtml::position clip(0, from, layout_w_, to - from);
    container_.SetVisible(litehtml::position(0, from, layout_w_, std::min(to - from, layout_h_)));
    container_.SetTarget(cr);
    struct Uncut {
      PageCuts& cuts;
      Container& container;
      ~Uncut() {
        cuts.Restore();
        container.DropSides();
      }
    } uncut{cuts_, container_};
    cuts_.Cut(from, to);
    lh_->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &clip);
    container_.SetTarget(nullptr);
    cairo_restore(cr);
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  }

  Document& document() override { return *doc_; }

 private:
  void Reset() {
    cuts_.Restore();
    cuts_ = PageCuts();
    lh_.reset();
    styles_.reset();
    tops_.clear();
  }

  std::unique_ptr<Document> doc_;
  Container container_;
  litehtml::context ctx_;
  std::unique_ptr<StyleStore> styles_;  // before lh_: its elements point into it
  litehtml::document::ptr lh_;
  std::vector<int> tops_;
  int height_ = 0, layout_w_ = 0, layout_h_ = 0, device_w_ = 0, device_h_ = 0;
  PageCuts cuts_;
};

}  // namespace

std::unique_ptr<PrintDocument> CreatePrintDocument() { return std::make_unique<HtmlPrintDocument>(); }

}  // namespace htmlayout
