// Tolerant page parser. It keeps the tree as written: no implied tbody, captions kept
// wherever they stand, plaintext as an ordinary element, nothing moved out of tables.
#include <cwctype>

#include "platform/base/textconv.h"
#include "platform/htmlayout/impl.h"

namespace htmlayout {
namespace {

using dom::Node;

constexpr size_t kMaxDepth = 512;
constexpr int kMaxIncludeDepth = 8;

bool IsSpace(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}
bool IsNameChar(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
         c == L'_' || c == L':' || c == L'.';
}

bool In(const std::wstring& t, std::initializer_list<const wchar_t*> set) {
  for (auto* s : set)
    if (t == s) return true;
  return false;
}

bool IsVoidTag(const std::wstring& t) {
  return In(t, {L"area", L"base", L"br", L"col", L"embed", L"hr", L"img", L"input", L"link", L"meta",
                L"param", L"source", L"track", L"wbr", L"include"});
}

bool IsRawTag(const std::wstring& t) {
  return In(t, {L"script", L"style", L"textarea", L"title", L"xmp"});
}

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
        if (v > 0x10FFFF) ok = false;
      }
      if (hex && name.size() == 2) ok = false;
      if (ok) {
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
    if (done)
      i = semi;
    else
      out += s[i];
  }
  return out;
}

class Parser {
 public:
  Parser(Node* base, std::wstring_view s, const Document* doc, int depth, std::wstring base_url)
      : s_(s), doc_(doc), depth_(depth), base_(std::move(base_url)) {
    stack_.push_back(base);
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
      size_t e = s_.find(L'<', i_ + 1);
      if (e == std::wstring_view::npos) e = s_.size();
      Text(s_.substr(i_, e - i_));
      i_ = e;
    }
    Normalize(stack_.front(), dom::IsPreformatted(stack_.front()));
  }

 private:
  Node* Cur() const { return stack_.back(); }

  static bool IsPreTag(const std::wstring& t) {
    return t == L"pre" || t == L"textarea" || t == L"plaintext" || t == L"script" || t == L"style";
  }
  bool PreNow() {
    if (base_pre_ < 0) base_pre_ = dom::IsPreformatted(stack_.front());
    if (base_pre_) return true;
    for (size_t k = 1; k < stack_.size(); ++k)
      if (IsPreTag(stack_[k]->tag)) return true;
    return false;
  }

  void Text(std::wstring_view raw) {
    std::wstring t = DecodeEntities(raw);
    if (!PreNow()) {
      std::wstring c;
      c.reserve(t.size());
      bool sp = false;
      for (wchar_t ch : t) {
        if (IsSpace(ch)) {
          if (!sp) c += L' ';
          sp = true;
        } else {
          c += ch;
          sp = false;
        }
      }
      if (c.empty() || c == L" ") return;
      t = std::move(c);
    }
    if (t.empty()) return;
    Node* p = Cur();
    if (!p->kids.empty() && p->kids.back()->text_node)
      p->kids.back()->text += t;
    else
      dom::AppendChild(p, dom::NewNode(p->doc, true, t));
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
    while (stack_.size() > k) {
      Node* n = stack_.back();
      stack_.pop_back();
      Closed(n);
    }
  }

  // Looks for an open `tag` above the nearest boundary element; index or 0.
  size_t FindOpen(std::initializer_list<const wchar_t*> tags, std::initializer_list<const wchar_t*> bounds) {
    for (size_t k = stack_.size(); k-- > 1;) {
      const std::wstring& t = stack_[k]->tag;
      if (In(t, tags)) return k;
      if (In(t, bounds)) return 0;
    }
    return 0;
  }

  bool InTree() const {
    for (size_t k = stack_.size(); k-- > 0;) {
      Node* n = stack_[k];
      if (n->tag == L"widget" || n->tag == L"select") {
        bool f;
        return dom::EqualsNoCase(dom::AttrOf(n, L"type", &f), L"tree");
      }
    }
    return false;
  }

  void ImpliedClose(const std::wstring& t) {
    size_t k = 0;
    if (t == L"li")
      k = FindOpen({L"li"}, {L"ul", L"ol", L"menu", L"table", L"td", L"th", L"body", L"popup", L"widget"});
    else if (t == L"option" || t == L"optgroup") {
      if (!InTree())
        k = FindOpen({L"option"},
                     {L"select", L"widget", L"optgroup", L"popup", L"menu", L"table", L"div", L"body"});
    } else if (t == L"td" || t == L"th")
      k = FindOpen({L"td", L"th"}, {L"tr", L"table"});
    else if (t == L"tr")
      k = FindOpen({L"tr"}, {L"table", L"thead", L"tbody", L"tfoot"});
    else if (t == L"thead" || t == L"tbody" || t == L"tfoot")
      k = FindOpen({L"thead", L"tbody", L"tfoot"}, {L"table"});
    if (k) CloseTo(k);
    if (In(t, {L"p", L"div", L"table", L"ul", L"ol", L"dl", L"h1", L"h2", L"h3", L"h4", L"h5", L"h6", L"pre",
               L"form", L"blockquote", L"hr", L"fieldset", L"menu", L"widget"})) {
      size_t p = FindOpen({L"p"}, {L"div", L"td", L"th", L"li", L"table", L"body", L"widget", L"popup",
                                   L"form", L"ul", L"ol", L"button", L"caption"});
      if (p) CloseTo(p);
    }
  }

  void StartTag() {
    ++i_;  // '<'
    std::wstring tag = ReadName();
    std::vector<std::pair<std::wstring, std::wstring>> attrs;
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
          if (e == std::wstring_view::npos) e = s_.size();
          value = DecodeEntities(s_.substr(i_, e - i_));
          i_ = e < s_.size() ? e + 1 : e;
        } else {
          size_t vb = i_;
          while (i_ < s_.size() && !IsSpace(s_[i_]) && s_[i_] != L'>') ++i_;
          value = DecodeEntities(s_.substr(vb, i_ - vb));
        }
      }
      bool dup = false;
      for (auto& a : attrs) dup = dup || a.first == name;
      if (!dup) attrs.emplace_back(std::move(name), std::move(value));
    }

    if (tag == L"html") {  // the document's root already exists: take its attributes
      Node* base = stack_.front();
      if (base->doc && base == base->doc->root)
        for (auto& a : attrs) dom::element(base).set_attribute(a.first, a.second);
      return;
    }
    if (tag == L"include") {
      Include(attrs);
      return;
    }
    ImpliedClose(tag);
    Node* p = Cur();
    Node* n = dom::NewNode(p->doc, false, tag);
    n->attrs = std::move(attrs);
    dom::AppendChild(p, n);
    if (IsRawTag(tag)) {
      if (!self_close) RawContent(n);
      Closed(n);
      return;
    }
    if (self_close || IsVoidTag(tag)) {
      Closed(n);
      return;
    }
    if (stack_.size() < kMaxDepth)
      stack_.push_back(n);
    else
      Closed(n);
  }

  void RawContent(Node* n) {
    std::wstring close = L"</" + n->tag;
    size_t e = i_;
    for (;;) {
      e = s_.find(L"</", e);
      if (e == std::wstring_view::npos) break;
      if (dom::EqualsNoCase(s_.substr(e, close.size()), close) &&
          (e + close.size() >= s_.size() || !IsNameChar(s_[e + close.size()])))
        break;
      e += 2;
    }
    if (e == std::wstring_view::npos) e = s_.size();
    std::wstring_view body = s_.substr(i_, e - i_);
    std::wstring t =
        (n->tag == L"textarea" || n->tag == L"title") ? DecodeEntities(body) : std::wstring(body);
    if (n->tag == L"textarea" && !t.empty() && t[0] == L'\n') t.erase(0, 1);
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
    size_t k = 0;
    if (In(tag, {L"td", L"th", L"tr", L"thead", L"tbody", L"tfoot"}))
      k = FindOpen({tag.c_str()}, {L"table"});
    else
      k = FindOpen({tag.c_str()}, {});
    if (k) CloseTo(k);
  }

  void Closed(Node* n) {
    if (!doc_) return;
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
      if (!src.empty()) {
        std::wstring url = Document::ResolveUrl(src, base_);
        std::string bytes;
        if (!doc_->LoadResource(url, bytes)) return;
        ps.text = qv::Utf8ToWide(bytes);
        ps.base = url;
      } else {
        ps.text = dom::element(n).text();
        ps.base = base_;
      }
      std::wstring media(dom::AttrOf(n, L"media", &f));
      if (f && !media.empty()) ps.text = L"@media " + media + L"{" + ps.text + L"}";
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
    if (src.empty() || !doc_ || depth_ >= kMaxIncludeDepth || !doc_->LoadResource(url, bytes)) {
      Node* n = dom::NewNode(p->doc, false, L"include");
      n->attrs = attrs;
      dom::AppendChild(p, n);
      return;
    }
    if (bytes.size() >= 3 && (unsigned char)bytes[0] == 0xEF && (unsigned char)bytes[1] == 0xBB &&
        (unsigned char)bytes[2] == 0xBF)
      bytes.erase(0, 3);
    Node* tmp = dom::NewNode(p->doc, false, L"include");
    dom::element keep(tmp);
    ParseInto(tmp, qv::Utf8ToWide(bytes), doc_, depth_ + 1, url);
    // a whole page contributes its body
    Node* from = tmp;
    for (Node* k : tmp->kids)
      if (k->tag == L"body") from = k;
    auto kids = from->kids;
    for (Node* k : kids) {
      dom::element h(k);
      dom::RemoveChild(k);
      if (k->text_node && !p->kids.empty() && p->kids.back()->text_node)
        p->kids.back()->text += k->text;
      else
        dom::AppendChild(p, k);
    }
  }

  static void Normalize(Node* n, bool pre) {
    if (n->text_node) return;
    pre = pre || IsPreTag(n->tag);
    if (!pre && !n->kids.empty()) {
      if (n->kids.front()->text_node) {
        auto& t = n->kids.front()->text;
        size_t b = 0;
        while (b < t.size() && IsSpace(t[b])) ++b;
        t.erase(0, b);
      }
      if (n->kids.back()->text_node) {
        auto& t = n->kids.back()->text;
        while (!t.empty() && IsSpace(t.back())) t.pop_back();
      }
      for (size_t k = n->kids.size(); k-- > 0;)
        if (n->kids[k]->text_node && n->kids[k]->text.empty()) {
          Node* x = n->kids[k];
          n->kids.erase(n->kids.begin() + k);
          dom::KidsChanged(n);
          x->parent = nullptr;
          dom::Release(x);
        }
    }
    for (Node* k : n->kids) Normalize(k, pre);
  }

  std::wstring_view s_;
  const Document* doc_;
  int depth_;
  std::wstring base_;  // url relative references are resolved against
  size_t i_ = 0;
  int base_pre_ = -1;
  std::vector<Node*> stack_;
};

}  // namespace

void ParseInto(dom::Node* parent, std::wstring_view html, const Document* doc, int include_depth,
               const std::wstring& base_url) {
  Parser(parent, html, doc, include_depth, base_url.empty() && doc ? doc->base_url() : base_url).Run();
}

}  // namespace htmlayout
