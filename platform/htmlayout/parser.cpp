// Tolerant page parser. It keeps the tree as written: no implied tbody, captions kept
// wherever they stand, plaintext as an ordinary element, nothing moved out of tables.
#include <algorithm>
#include <array>
#include <cwctype>

#include "platform/base/textconv.h"
#include "platform/htmlayout/impl.h"

namespace htmlayout {
namespace {

using dom::Node;

// Counts the base element at the bottom of the stack. Once 512 entries are open, a further element
// still goes into the tree but is not opened, so what follows it becomes its sibling, not its
// child.
constexpr size_t kMaxOpenElements = 512;
constexpr int kMaxIncludeDepth = 8;
// A page that includes itself twice would, from depth 0, ask for 2 + 4 + ... + 256 = 510 reads
// over eight levels; this total stops it at 256.
constexpr int kMaxIncludes = 256;

bool IsSpace(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}
bool IsNameChar(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
         c == L'_' || c == L':' || c == L'.';
}

// Tags the parser treats specially, as bits of a mask so a set test is one AND.
enum Tag : unsigned {
  kOther = 0,
  kLi, kUl, kOl, kMenu, kTable, kTd, kTh, kBody, kPopup, kWidget, kOption, kOptgroup, kSelect, kDiv,
  kTr, kThead, kTbody, kTfoot, kP, kDl, kH1, kH2, kH3, kH4, kH5, kH6, kPre, kForm, kBlockquote, kHr,
  kFieldset, kButton, kCaption, kTextarea, kPlaintext, kScript, kStyle, kTitle, kXmp, kArea, kBase, kBr,
  kCol, kEmbed, kImg, kInput, kLink, kMeta, kParam, kSource, kTrack, kWbr, kInclude, kHtml,
  kTagCount
};
// Bit shifts a 64-bit one by the tag's number, so no number may reach 64. kOther has a bit too,
// bit 0, shared by all the names the table lacks.
static_assert(kTagCount <= 64);
using TagSet = unsigned long long;
constexpr TagSet Bit(Tag t) { return TagSet(1) << t; }
template <class... T>
constexpr TagSet Set(T... t) { return (Bit(t) | ...); }

// A tag name of letters and digits, up to 10 of them, as one number (6 bits a character);
// 0 for any other name. Numbers compare in one step where names would need a call.
unsigned long long TagKey(std::wstring_view name) {
  // Capitals give 0, so callers pass names already in lower case. Ten characters fill 60 of the 64
  // bits, and no character is coded as 0, so names of different lengths cannot share a number: td
  // is 20 and 4, which makes 20 * 64 + 4 = 1284.
  if (name.empty() || name.size() > 10) return 0;
  unsigned long long k = 0;
  for (wchar_t c : name) {
    unsigned v;
    if (c >= L'a' && c <= L'z')
      v = unsigned(c - L'a') + 1;
    else if (c >= L'0' && c <= L'9')
      v = unsigned(c - L'0') + 27;
    else
      return 0;
    k = (k << 6) | v;
  }
  return k;
}

Tag TagOf(std::wstring_view name) {
  // sorted once, and no heap: the library may be unloaded and loaded again
  using Entry = std::pair<unsigned long long, Tag>;
  static const auto table = [] {
    const std::pair<std::wstring_view, Tag> names[] = {
        {L"li", kLi}, {L"ul", kUl}, {L"ol", kOl}, {L"menu", kMenu}, {L"table", kTable}, {L"td", kTd},
        {L"th", kTh}, {L"body", kBody}, {L"popup", kPopup}, {L"widget", kWidget}, {L"option", kOption},
        {L"optgroup", kOptgroup}, {L"select", kSelect}, {L"div", kDiv}, {L"tr", kTr}, {L"thead", kThead},
        {L"tbody", kTbody}, {L"tfoot", kTfoot}, {L"p", kP}, {L"dl", kDl}, {L"h1", kH1}, {L"h2", kH2},
        {L"h3", kH3}, {L"h4", kH4}, {L"h5", kH5}, {L"h6", kH6}, {L"pre", kPre}, {L"form", kForm},
        {L"blockquote", kBlockquote}, {L"hr", kHr}, {L"fieldset", kFieldset}, {L"button", kButton},
        {L"caption", kCaption}, {L"textarea", kTextarea}, {L"plaintext", kPlaintext}, {L"script", kScript},
        {L"style", kStyle}, {L"title", kTitle}, {L"xmp", kXmp}, {L"area", kArea}, {L"base", kBase},
        {L"br", kBr}, {L"col", kCol}, {L"embed", kEmbed}, {L"img", kImg}, {L"input", kInput},
        {L"link", kLink}, {L"meta", kMeta}, {L"param", kParam}, {L"source", kSource}, {L"track", kTrack},
        {L"wbr", kWbr}, {L"include", kInclude}, {L"html", kHtml}};
    // Each tag except kOther needs exactly one name here; a tag added to the enum alone stops the
    // build.
    static_assert(std::size(names) == kTagCount - 1);
    std::array<Entry, kTagCount - 1> t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = {TagKey(names[i].first), names[i].second};
    std::sort(t.begin(), t.end());
    return t;
  }();
  const unsigned long long key = TagKey(name);
  if (!key) return kOther;
  auto it = std::lower_bound(table.begin(), table.end(), key,
                             [](const Entry& e, unsigned long long k) { return e.first < k; });
  return it != table.end() && it->first == key ? it->second : kOther;
}

constexpr TagSet kVoidTags =
    Set(kArea, kBase, kBr, kCol, kEmbed, kHr, kImg, kInput, kLink, kMeta, kParam, kSource, kTrack, kWbr, kInclude);
// The content of these is not parsed as markup: RawContent takes it up to the matching end tag,
// and the element is never put on the stack.
constexpr TagSet kRawTags = Set(kScript, kStyle, kTextarea, kTitle, kXmp);
constexpr TagSet kPreTags = Set(kPre, kTextarea, kPlaintext, kScript, kStyle);

struct NamedEntity {
  const wchar_t* name;
  wchar_t ch;
};
const NamedEntity kEntities[] = {
    {L"amp", L'&'},      {L"lt", L'<'},       {L"gt", L'>'},      {L"quot", L'"'},    {L"apos", L'\''},
    {L"nbsp", 0xA0},     {L"copy", 0xA9},     {L"reg", 0xAE},     {L"times", 0xD7},   {L"divide", 0xF7},
    {L"hellip", 0x2026}, {L"mdash", 0x2014},  {L"ndash", 0x2013}, {L"laquo", 0xAB},   {L"raquo", 0xBB},
    {L"middot", 0xB7},   {L"yen", 0xA5},      {L"deg", 0xB0},     {L"plusmn", 0xB1},  {L"trade", 0x2122},
    {L"larr", 0x2190},   {L"rarr", 0x2192},   {L"uarr", 0x2191},  {L"darr", 0x2193},  {L"bull", 0x2022},
    {L"lsquo", 0x2018},  {L"rsquo", 0x2019},  {L"ldquo", 0x201C}, {L"rdquo", 0x201D}, {L"ensp", 0x2002},
    {L"emsp", 0x2003},   {L"thinsp", 0x2009}, {L"sect", 0xA7},    {L"para", 0xB6},    {L"cent", 0xA2},
    {L"pound", 0xA3},    {L"euro", 0x20AC},   {L"frac12", 0xBD},  {L"shy", 0xAD},
};

// Replaces character references by their characters. Whatever is not recognised stays as written:
// the ampersand is copied and the scan goes on with the next character, so a later reference in
// the same text is still found.
std::wstring DecodeEntities(std::wstring_view s) {
  if (s.find(L'&') == std::wstring_view::npos) return std::wstring(s);
  std::wstring out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != L'&') {
      out += s[i];
      continue;
    }
    size_t semi = s.find(L';', i + 1);
    // Only a semicolon within 12 characters counts, so a bare ampersand in prose does not pair up
    // with one far down the text.
    if (semi == std::wstring_view::npos || semi - i > 12) {
      out += s[i];
      continue;
    }
    std::wstring_view name = s.substr(i + 1, semi - i - 1);
    bool done = false;
    if (!name.empty() && name[0] == L'#') {
      unsigned long v = 0;
      bool ok = name.size() > 1;
      bool hex = name.size() > 1 && (name[1] == L'x' || name[1] == L'X');
      for (size_t k = hex ? 2 : 1; k < name.size() && ok; ++k) {
        wchar_t c = name[k];
        int d = (c >= L'0' && c <= L'9')        ? c - L'0'
                : hex && c >= L'a' && c <= L'f' ? c - L'a' + 10
                : hex && c >= L'A' && c <= L'F' ? c - L'A' + 10
                                                : -1;
        if (d < 0) ok = false;
        v = v * (hex ? 16 : 10) + d;
        // Checked after each digit, so a long number ends the loop before it can overflow. For
        // &#x41; the value goes 4, then 4 * 16 + 1 = 65, the letter A.
        if (v > 0x10FFFF) ok = false;
      }
      if (hex && name.size() == 2) ok = false;
      if (ok) {
        // Zero and the surrogate range are not characters of their own; U+FFFD, the replacement
        // character, stands in for them.
        if (v == 0 || (v >= 0xD800 && v <= 0xDFFF)) v = 0xFFFD;
        out += wchar_t(v);
        done = true;
      }
    } else {
      for (auto& e : kEntities)
        if (name == e.name) {
          out += e.ch;
          done = true;
          break;
        }
    }
    // Landing on the semicolon is enough, as the loop's own step then passes it.
    if (done)
      i = semi;
    else
      out += s[i];
  }
  return out;
}

// One pass over the text with a stack of open elements. Run picks the handler by what stands at
// i_; each handler moves i_ past what it read. New nodes go under the top of the stack at once,
// and elements leave it through Pop, which trims them and hands style and link elements to Closed.
// An include is parsed by a nested Parser over its own text. An object serves one Run.
class Parser {
 public:
  Parser(Node* base, std::wstring_view s, const Document* doc, int depth, std::wstring base_url,
         std::vector<dom::element>* marked)
      : s_(s), doc_(doc), depth_(depth), base_(std::move(base_url)), marked_(marked) {
    stack_.push_back(base);
    tags_.push_back(TagOf(base->tag.str()));
  }

  void Run() {
    while (i_ < s_.size()) {
      if (s_[i_] == L'<' && i_ + 1 < s_.size()) {
        wchar_t c = s_[i_ + 1];
        if (s_.compare(i_, 4, L"<!--") == 0) {
          size_t e = s_.find(L"-->", i_ + 4);
          i_ = e == std::wstring_view::npos ? s_.size() : e + 3;
          continue;
        }
        if (c == L'!' || c == L'?') {
          size_t e = s_.find(L'>', i_);
          i_ = e == std::wstring_view::npos ? s_.size() : e + 1;
          continue;
        }
        if (c == L'/') {
          EndTag();
          continue;
        }
        if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')) {
          StartTag();
          continue;
        }
      }
      // The search starts one character on, so a < that begins no tag is taken as text and the
      // loop still advances. In "a < b" two pieces arrive, and Text joins them into one node.
      size_t e = s_.find(L'<', i_ + 1);
      if (e == std::wstring_view::npos) e = s_.size();
      Text(s_.substr(i_, e - i_));
      i_ = e;
    }
    while (stack_.size() > 1) Pop();
    // The base is never popped, so its text is trimmed here, after its last child has closed.
    Trim(stack_.front(), BasePre());
  }

 private:
  Node* Cur() const { return stack_.back(); }

  bool BasePre() {
    // Asked of the tree at most once per parse, and only when no open element already settles the
    // question.
    if (base_pre_ < 0) base_pre_ = dom::IsPreformatted(stack_.front());
    return base_pre_ > 0;
  }
  bool PreNow() { return pre_open_ > 0 || BasePre(); }

  // Collapses white space as the text is copied, so a cell's text costs one string.
  static void Collapse(std::wstring& out, std::wstring_view t, bool sp) {
    // The flag sp says that the last character written was a blank, so a run of white space gives
    // one blank: "a", newline, two blanks, "b" becomes "a b".
    for (wchar_t ch : t) {
      if (IsSpace(ch)) {
        if (!sp) out += L' ';
        sp = true;
      } else {
        out += ch;
        sp = false;
      }
    }
  }

  void Text(std::wstring_view raw) {
    std::wstring t;
    if (PreNow()) {
      t = DecodeEntities(raw);
      if (t.empty()) return;
    } else {
      t.reserve(raw.size());
      // References are decoded before collapsing, so white space written as &#32; collapses like
      // any other. A no-break space is not in IsSpace and survives.
      if (raw.find(L'&') == std::wstring_view::npos)
        Collapse(t, raw, false);
      else
        Collapse(t, DecodeEntities(raw), false);
      // White space alone makes no node, so the line breaks between the rows and cells of a table
      // leave no children behind. In preformatted text it is kept.
      if (t.empty() || (t.size() == 1 && t[0] == L' ')) return;
    }
    Node* p = Cur();
    // Text split by a comment, or by a tag that opens nothing, continues the same node, so Text
    // never puts two text nodes side by side.
    if (!p->kids().empty() && p->kids().back()->text_node) {
      p->kids().back()->text += t;
    } else {
      Node* n = dom::NewNode(p->doc, true, {});
      n->text = std::move(t);
      dom::AppendChild(p, n);
    }
  }

  std::wstring ReadName() {
    size_t b = i_;
    while (i_ < s_.size() && IsNameChar(s_[i_])) ++i_;
    return dom::LowerAscii(s_.substr(b, i_ - b));
  }

  void SkipSpace() {
    while (i_ < s_.size() && IsSpace(s_[i_])) ++i_;
  }

  // Pops open elements down to (and including) stack_[k]; the base never closes.
  void CloseTo(size_t k) {
    if (k == 0) k = 1;
    while (stack_.size() > k) Pop();
  }

  // stack_ and tags_ must change together, since the searches use one index for both. pre_open_
  // counts the open preformatted elements and goes down again in Pop.
  void Push(Node* n, Tag t) {
    stack_.push_back(n);
    tags_.push_back(t);
    if (kPreTags & Bit(t)) ++pre_open_;
  }

  // An element's text is final once it closes: trim it then rather than in a second walk.
  void Pop() {
    Node* n = stack_.back();
    Tag t = tags_.back();
    // Trimming comes before the count goes down: a closing pre must still count as preformatted,
    // or it would lose its own leading and trailing white space.
    Trim(n, PreNow());
    if (kPreTags & Bit(t)) --pre_open_;
    stack_.pop_back();
    tags_.pop_back();
    Closed(n, t);
  }

  // Looks for an open `tag` above the nearest boundary element; index or 0.
  size_t FindOpen(TagSet tags, TagSet bounds) const {
    // The walk goes from the innermost element and stops above index 0, the base, which is why 0
    // can mean "not found". A tag is tested against the wanted set before the bounds, so one in
    // both sets is found.
    for (size_t k = stack_.size(); k-- > 1;) {
      TagSet t = Bit(tags_[k]);
      if (t & tags) return k;
      if (t & bounds) return 0;
    }
    return 0;
  }
  // The same for a tag the parser has no name for.
  size_t FindOpenOther(const std::wstring& tag) const {
    // No boundary applies here: an end tag with an unlisted name reaches through tables and cells
    // to the nearest open element of that name.
    for (size_t k = stack_.size(); k-- > 1;)
      if (tags_[k] == kOther && stack_[k]->tag == tag) return k;
    return 0;
  }

  bool InTree() const {
    // Unlike FindOpen, this walk includes the base, so content parsed into an existing tree widget
    // counts. The nearest select or widget decides, and outer ones are not asked.
    for (size_t k = stack_.size(); k-- > 0;) {
      Node* n = stack_[k];
      if (Bit(tags_[k]) & Set(kWidget, kSelect)) {
        bool f;
        return dom::EqualsNoCase(dom::AttrOf(n, L"type", &f), L"tree");
      }
    }
    return false;
  }

  // Closes what the new start tag ends without an end tag. With base, table, tr and td open,
  // another td finds index 3 and closes only that cell. In a table nested inside a cell the search
  // meets the inner table or row first, so the outer cell stays open. In a tree, options are left
  // open and can nest.
  void ImpliedClose(Tag t) {
    size_t k = 0;
    if (t == kLi)
      k = FindOpen(Bit(kLi), Set(kUl, kOl, kMenu, kTable, kTd, kTh, kBody, kPopup, kWidget));
    else if (t == kOption || t == kOptgroup) {
      if (!InTree())
        k = FindOpen(Bit(kOption), Set(kSelect, kWidget, kOptgroup, kPopup, kMenu, kTable, kDiv, kBody));
    } else if (t == kTd || t == kTh)
      k = FindOpen(Set(kTd, kTh), Set(kTr, kTable));
    else if (t == kTr)
      k = FindOpen(Bit(kTr), Set(kTable, kThead, kTbody, kTfoot));
    else if (t == kThead || t == kTbody || t == kTfoot)
      k = FindOpen(Set(kThead, kTbody, kTfoot), Bit(kTable));
    // A zero must not reach CloseTo, which would read it as 1 and close everything above the base.
    if (k) CloseTo(k);
    constexpr TagSet kClosesP = Set(kP, kDiv, kTable, kUl, kOl, kDl, kH1, kH2, kH3, kH4, kH5, kH6, kPre, kForm,
                                    kBlockquote, kHr, kFieldset, kMenu, kWidget);
    // This second search runs on the stack as the first step left it. Inline elements are no
    // boundary: with a p and a b open, a div closes both, while a p outside the current cell or
    // list item stays open.
    if (Bit(t) & kClosesP) {
      size_t p = FindOpen(Bit(kP), Set(kDiv, kTd, kTh, kLi, kTable, kBody, kWidget, kPopup, kForm, kUl, kOl,
                                       kButton, kCaption));
      if (p) CloseTo(p);
    }
  }

  void StartTag() {
    ++i_;  // '<'
    std::wstring tag = ReadName();
    Tag id = TagOf(tag);
    auto& attrs = attrs_;
    // The buffer is reused from tag to tag, so it is emptied here; the strings moved out of it
    // further down are not read again.
    attrs.clear();
    bool self_close = false;
    while (i_ < s_.size()) {
      SkipSpace();
      if (i_ >= s_.size()) break;
      wchar_t c = s_[i_];
      if (c == L'>') {
        ++i_;
        break;
      }
      if (c == L'/') {
        ++i_;
        if (i_ < s_.size() && s_[i_] == L'>') {
          self_close = true;
          ++i_;
          break;
        }
        continue;
      }
      size_t b = i_;
      // A slash ends the name only right before >, so a name may contain one.
      while (i_ < s_.size() && !IsSpace(s_[i_]) && s_[i_] != L'=' && s_[i_] != L'>' &&
             !(s_[i_] == L'/' && i_ + 1 < s_.size() && s_[i_ + 1] == L'>'))
        ++i_;
      if (i_ == b) {  // a stray '=' or the like
        ++i_;
        continue;
      }
      std::wstring name = dom::LowerAscii(s_.substr(b, i_ - b));
      std::wstring value;
      SkipSpace();
      if (i_ < s_.size() && s_[i_] == L'=') {
        ++i_;
        SkipSpace();
        if (i_ < s_.size() && (s_[i_] == L'"' || s_[i_] == L'\'')) {
          wchar_t q = s_[i_++];
          size_t e = s_.find(q, i_);
          // Without a closing quote the value takes the rest of the input.
          if (e == std::wstring_view::npos) e = s_.size();
          value = DecodeEntities(s_.substr(i_, e - i_));
          i_ = e < s_.size() ? e + 1 : e;
        } else {
          // An unquoted value ends at white space or >, and a slash belongs to it: href=x/> gives
          // the value x/ and does not close the element itself.
          size_t vb = i_;
          while (i_ < s_.size() && !IsSpace(s_[i_]) && s_[i_] != L'>') ++i_;
          value = DecodeEntities(s_.substr(vb, i_ - vb));
        }
      }
      bool dup = false;
      // The first of several attributes with the same name is kept.
      for (auto& a : attrs) dup = dup || a.first == name;
      if (!dup) attrs.emplace_back(std::move(name), std::move(value));
    }

    // No element is made or opened, so an html end tag later finds nothing to close. In an
    // included page or a fragment the base is not the document's root, and the attributes are
    // dropped.
    if (id == kHtml) {  // the document's root already exists: take its attributes
      Node* base = stack_.front();
      if (base->doc && base == base->doc->root)
        for (auto& a : attrs) dom::element(base).set_attribute(a.first, a.second);
      return;
    }
    if (id == kInclude) {
      Include(attrs);
      return;
    }
    ImpliedClose(id);
    Node* p = Cur();
    Node* n = dom::NewNode(p->doc, false, {});
    n->tag = std::move(tag);
    if (id == kTable) dom::NoteTag(n);
    if (!attrs.empty()) {
      const dom::AttrList* same = nullptr;
      // A list matches only with the same names and values in the same order. A new one overwrites
      // the slots in turn, so the ninth distinct list replaces the first.
      for (const auto& r : recent_attrs_)
        if (r.size() == attrs.size() && std::equal(attrs.begin(), attrs.end(), r.begin())) {
          same = &r;
          break;
        }
      if (same) {
        n->attrs = *same;
      } else {
        n->attrs.reserve(attrs.size());
        for (auto& a : attrs) n->attrs.push_back(std::move(a.first), std::move(a.second));
        recent_attrs_[next_recent_++ % kRecentAttrs] = n->attrs;
      }
    }
    dom::AppendChild(p, n);
    if (marked_ && ev::MayHaveMarkupState(n->tag.str(), n->attrs)) marked_->emplace_back(n);
    // A self-closed raw element has no content but still goes through Closed, since a style
    // element may name its sheet in src.
    if (kRawTags & Bit(id)) {
      if (!self_close) RawContent(n, id);
      Closed(n, id);
      return;
    }
    if (self_close || (kVoidTags & Bit(id))) {
      Closed(n, id);
      return;
    }
    if (stack_.size() < kMaxOpenElements)
      Push(n, id);
    else
      Closed(n, id);
  }

  void RawContent(Node* n, Tag id) {
    std::wstring close = L"</" + n->tag.str();
    size_t e = i_;
    for (;;) {
      // Only the full name ends the element, in either case: inside style, "</STYLE>" does and
      // "</styles>" does not. Without an end tag the content runs to the end of the input.
      e = s_.find(L"</", e);
      if (e == std::wstring_view::npos) break;
      if (dom::EqualsNoCase(s_.substr(e, close.size()), close) &&
          (e + close.size() >= s_.size() || !IsNameChar(s_[e + close.size()])))
        break;
      e += 2;
    }
    if (e == std::wstring_view::npos) e = s_.size();
    std::wstring_view body = s_.substr(i_, e - i_);
    // References are decoded in textarea and title only; scripts and style sheets keep theirs as
    // written. One newline right after the textarea tag is not part of its value.
    std::wstring t = (id == kTextarea || id == kTitle) ? DecodeEntities(body) : std::wstring(body);
    if (id == kTextarea && !t.empty() && t[0] == L'\n') t.erase(0, 1);
    if (!t.empty()) dom::AppendChild(n, dom::NewNode(n->doc, true, t));
    i_ = e;
    if (i_ < s_.size()) {
      size_t gt = s_.find(L'>', i_);
      i_ = gt == std::wstring_view::npos ? s_.size() : gt + 1;
    }
  }

  void EndTag() {
    i_ += 2;
    std::wstring tag = ReadName();
    size_t gt = s_.find(L'>', i_);
    i_ = gt == std::wstring_view::npos ? s_.size() : gt + 1;
    if (tag.empty()) return;
    Tag id = TagOf(tag);
    size_t k = 0;
    // The end tag of a cell, row or row group looks no further than the nearest table, so a stray
    // one in an inner table cannot close part of the outer table. Other end tags search the whole
    // stack.
    if (id == kOther)
      k = FindOpenOther(tag);
    else
      k = FindOpen(Bit(id), (Set(kTd, kTh, kTr, kThead, kTbody, kTfoot) & Bit(id)) ? Bit(kTable) : 0);
    if (k) CloseTo(k);
  }

  // Queues the style sheet of a closed style or link element. It runs at closing because a style
  // element's text is complete only then, and the queue so follows the order of the page.
  void Closed(Node* n, Tag id) {
    if (!doc_ || (id != kStyle && id != kLink)) return;
    DocumentImpl* d = doc_->impl();
    if (n->tag == L"style" || n->tag == L"link") {
      bool f = false;
      std::wstring src;
      if (n->tag == L"link") {
        if (!dom::EqualsNoCase(dom::AttrOf(n, L"rel", &f), L"stylesheet")) return;
        src = std::wstring(dom::AttrOf(n, L"href", &f));
      } else {
        src = std::wstring(dom::AttrOf(n, L"src", &f));
      }
      PendingSheet ps;
      std::wstring text;
      // With src or href the loaded text is the sheet, and its own address becomes its base; a
      // failed load queues nothing, even if the element has text. Inline text uses the page's
      // base.
      if (!src.empty()) {
        std::wstring url = Document::ResolveUrl(src, base_);
        std::string bytes;
        if (!doc_->LoadResource(url, bytes)) return;
        text = qv::Utf8ToWide(bytes);
        ps.base = url;
      } else {
        text = dom::element(n).text();
        ps.base = base_;
      }
      std::wstring media(dom::AttrOf(n, L"media", &f));
      // The condition is put around the whole sheet: media="print" gives @media print{...}.
      if (f && !media.empty()) text = L"@media " + media + L"{" + text + L"}";
      ps.text = std::make_shared<const std::wstring>(std::move(text));
      d->pending.push_back(std::move(ps));
    }
  }

  void Include(const std::vector<std::pair<std::wstring, std::wstring>>& attrs) {
    std::wstring src;
    for (auto& a : attrs)
      if (a.first == L"src") src = a.second;
    Node* p = Cur();
    std::string bytes;
    std::wstring url = Document::ResolveUrl(src, base_);
    // Pages that include themselves or each other more than once would grow
    // exponentially with the include depth: a parse reads only so many includes.
    if (src.empty() || !doc_ || depth_ >= kMaxIncludeDepth || *includes_ >= kMaxIncludes ||
        !doc_->LoadResource(url, bytes)) {
      // An include that is not read stays in the tree as an empty element with its attributes.
      Node* n = dom::NewNode(p->doc, false, L"include");
      n->attrs.assign(attrs);
      dom::AppendChild(p, n);
      return;
    }
    // A UTF-8 byte order mark would otherwise become the first character of the included text.
    if (bytes.size() >= 3 && (unsigned char)bytes[0] == 0xEF && (unsigned char)bytes[1] == 0xBB &&
        (unsigned char)bytes[2] == 0xBF)
      bytes.erase(0, 3);
    Node* tmp = dom::NewNode(p->doc, false, L"include");
    dom::element keep(tmp);
    ++*includes_;
    // The nested parser keeps only a view of this string, so it must live until Run returns.
    const std::wstring text = qv::Utf8ToWide(bytes);
    Parser nested(tmp, text, doc_, depth_ + 1, url, marked_);
    // Set before Run, so that all levels count in the outermost parser's number and the limit
    // holds for the whole parse.
    nested.includes_ = includes_;
    nested.Run();
    // a whole page contributes its body
    Node* from = tmp;
    // Since html opens no element, the body is a direct child here. What stands outside it does
    // not reach the tree, but sheets from the included head were already queued during the nested
    // run.
    for (Node* k : tmp->kids())
      if (k->tag == L"body") from = k;
    // A copy of the list, because RemoveChild changes the original during the loop. The handle h
    // holds each node while it has no parent.
    auto kids = from->kids();
    for (Node* k : kids) {
      dom::element h(k);
      dom::RemoveChild(k);
      if (k->text_node && !p->kids().empty() && p->kids().back()->text_node)
        p->kids().back()->text += k->text;
      else
        dom::AppendChild(p, k);
    }
  }

  static void Trim(Node* n, bool pre) {
    if (pre || n->kids().empty()) return;
    if (n->kids().front()->text_node) {
      auto& t = n->kids().front()->text;
      size_t b = 0;
      while (b < t.size() && IsSpace(t[b])) ++b;
      t.erase_front(b);
    }
    if (n->kids().back()->text_node) {
      auto& t = n->kids().back()->text;
      while (!t.empty() && IsSpace(t.back())) t.pop_back();
    }
    // Walks backwards so that erasing an entry does not shift those still to be visited. Release
    // comes last, when neither the list nor the node's parent link joins the two any more.
    for (size_t k = n->kids().size(); k-- > 0;)
      if (n->kids()[k]->text_node && n->kids()[k]->text.empty()) {
        Node* x = n->kids()[k];
        n->kids().erase(n->kids().begin() + k);
        dom::KidsChanged(n);
        x->parent = nullptr;
        dom::Release(x);
      }
  }

  // Includes read in this parse, nested ones counted.
  int own_includes_ = 0;
  int* includes_ = &own_includes_;

  std::wstring_view s_;
  const Document* doc_;
  int depth_;
  std::wstring base_;  // url relative references are resolved against
  size_t i_ = 0;
  // -1 until BasePre has asked, then 0 or 1.
  int base_pre_ = -1;
  int pre_open_ = 0;  // open elements (the base aside) whose text is kept as written
  std::vector<Node*> stack_;
  std::vector<Tag> tags_;  // what stack_ holds, by name
  std::vector<std::pair<std::wstring, std::wstring>> attrs_;  // of the tag being read
  // Lists lately made: the cells of a column are mostly written with the same attributes
  // and share one list (written-to lists are copied first), not a heap block each.
  static constexpr size_t kRecentAttrs = 8;
  dom::AttrList recent_attrs_[kRecentAttrs];
  size_t next_recent_ = 0;
  std::vector<dom::element>* marked_;
};

}  // namespace

void ParseInto(dom::Node* parent, std::wstring_view html, const Document* doc, int include_depth,
               const std::wstring& base_url, std::vector<dom::element>* marked) {
  // Content is added after the children the parent already has. An empty base_url stands for the
  // document's own when there is a document.
  Parser(parent, html, doc, include_depth, base_url.empty() && doc ? doc->base_url() : base_url, marked).Run();
}

}  // namespace htmlayout
