#include "platform/display/mirror.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/controls.h"
#include "platform/htmlayout/impl.h"
#include "platform/htmlayout/input.h"
#include "platform/htmlayout/journal.h"

namespace qvdisplay {

using nlohmann::json;
namespace dom = htmlayout::dom;
using namespace htmlayout;

namespace {

std::string U8(std::wstring_view s) {
  return qv::WideToUtf8(s);
}

// n's attribute `lower`, as element::get_attribute gives it: names are kept in lower case
// once each, so an attribute costs a pointer comparison (a list's rows carry tens).
const wchar_t* AttrNamed(const dom::Node* n, const dom::Name& lower) {
  bool found = false;
  const std::wstring_view v = dom::AttrOfName(n, lower, &found);
  return found ? v.data() ? v.data() : L"" : nullptr;
}

// Names asked of every element written.
struct AskedNames {
  dom::Name style{L"style"}, cls{L"class"}, title{L"title"}, panel{L"panel"}, name{L"name"},
      draggable{L"draggable"}, colspan{L"colspan"};
  dom::Name column[3] = {dom::Name(L"field"), dom::Name(L"data_type"), dom::Name(L"transform")};
};
const AskedNames& Asked() {
  static const AskedNames names;
  return names;
}

// JSON text written as it is made. A page of thousands of cells is sent once and then
// dropped: building it as values first, then writing and freeing them, cost more than
// taking its elements apart.
class Js {
 public:
  std::string s;

  void Str(std::wstring_view v) {
    // a run written in one growth: most texts are codes, numbers and dates, the rest
    // names in CJK; a character at a time cost a list's cells most of their writing
    char buf[256];
    char* out = buf;
    *out++ = '"';
    for (wchar_t w : v) {
      if (out > buf + sizeof buf - 7) {  // room for the longest character and the quote
        s.append(buf, out);
        out = buf;
      }
      const char32_t c = static_cast<char32_t>(w);
      if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\')
        *out++ = static_cast<char>(c);
      else if (c < 0x80)
        out = Escape(static_cast<unsigned char>(c), out);
      else
        out = Utf8(c, out);
    }
    *out++ = '"';
    s.append(buf, out);
  }
  // UTF-8 text; a byte that starts no valid sequence is written as U+FFFD
  void Str(std::string_view v) {
    s += '"';
    for (size_t i = 0; i < v.size();) {
      size_t j = i;
      while (j < v.size() && Plain(static_cast<unsigned char>(v[j]))) ++j;
      if (j > i) {
        s.append(v.data() + i, j - i);
        i = j;
        continue;
      }
      const unsigned char c = static_cast<unsigned char>(v[i]);
      if (c < 0x80) {
        char e[6];
        s.append(e, Escape(c, e));
        ++i;
        continue;
      }
      const size_t n = ValidSequence(v.substr(i));
      if (n == 0) {
        s += "\xEF\xBF\xBD";
        ++i;
      } else {
        s.append(v.data() + i, n);
        i += n;
      }
    }
    s += '"';
  }
  void Num(unsigned long long n) { s += std::to_string(n); }

 private:
  static bool Plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }
  static char* Utf8(char32_t c, char* out) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x800) {
      *out++ = static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
      *out++ = static_cast<char>(0xE0 | (c >> 12));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
      *out++ = static_cast<char>(0xF0 | (c >> 18));
      *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
    return out;
  }
  // c (below 0x80, not Plain) escaped into out, at most six characters
  static char* Escape(unsigned char c, char* out) {
    const auto two = [out](char k) {
      out[0] = '\\';
      out[1] = k;
      return out + 2;
    };
    switch (c) {
      case '"': return two('"');
      case '\\': return two('\\');
      case '\b': return two('b');
      case '\f': return two('f');
      case '\n': return two('n');
      case '\r': return two('r');
      case '\t': return two('t');
      default: {
        static const char kHex[] = "0123456789abcdef";
        std::memcpy(out, "\\u00", 4);
        out[4] = kHex[c >> 4];
        out[5] = kHex[c & 15];
        return out + 6;
      }
    }
  }
  // The length of the valid UTF-8 sequence `v` starts with, or 0.
  static size_t ValidSequence(std::string_view v) {
    const unsigned char c = static_cast<unsigned char>(v[0]);
    size_t n;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07;
    else return 0;
    if (v.size() < n) return 0;
    for (size_t k = 1; k < n; ++k) {
      const unsigned char d = static_cast<unsigned char>(v[k]);
      if ((d & 0xC0) != 0x80) return 0;
      cp = (cp << 6) | (d & 0x3F);
    }
    const char32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
  }
};

// An array or object being written into `o`, closed as it goes out of scope: each item
// or member takes its comma.
class JsList {
 public:
  JsList(const JsList&) = delete;
  JsList& operator=(const JsList&) = delete;

 protected:
  JsList(Js& o, char open, char close) : o_(o), close_(close) { o_.s += open; }
  ~JsList() { o_.s += close_; }
  Js& Next() {
    if (!first_) o_.s += ',';
    first_ = false;
    return o_;
  }

 private:
  Js& o_;
  char close_;
  bool first_ = true;
};

class JsArray : JsList {
 public:
  explicit JsArray(Js& o) : JsList(o, '[', ']') {}
  Js& Item() { return Next(); }
};

class JsObject : JsList {
 public:
  explicit JsObject(Js& o) : JsList(o, '{', '}') {}
  template <typename Text>
  Js& Key(Text k) {
    Js& o = Next();
    o.Str(k);
    o.s += ':';
    return o;
  }
  // a key written before, with its colon
  Js& WrittenKey(std::string_view k) {
    Js& o = Next();
    o.s += k;
    return o;
  }
  void Put(std::string_view k, std::string_view v) { Key(k).Str(v); }
  void Put(std::string_view k, const char* v) { Key(k).Str(std::string_view(v)); }
  void Put(std::string_view k, std::wstring_view v) { Key(k).Str(v); }
  void Flag(std::string_view k) { Key(k).s += "\"\""; }
  // members written before, without the braces
  void Members(std::string_view m) {
    if (!m.empty()) Next().s += m;
  }
  void Bool(std::string_view k, bool b) { Key(k).s += b ? "true" : "false"; }
};

bool StartsWithNoCase(std::wstring_view s, std::wstring_view prefix) {
  // every attribute of every element is asked: the first letter settles most
  const auto fold = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; };
  return s.size() >= prefix.size() && (prefix.empty() || fold(s[0]) == fold(prefix[0])) &&
         dom::EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

// Only the program's own schemes load in the view; anything else would reach out of it.
bool AllowedUrl(std::wstring_view url) {
  return StartsWithNoCase(url, L"app:") || StartsWithNoCase(url, L"barcode:") ||
         StartsWithNoCase(url, L"data:image/") || (!url.empty() && url[0] == L'#');
}

// Percent escapes for a path in a url: letters, digits, "/", "-", "_", "." and "~" stay.
std::string UrlEscapePath(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::wstring ResolveFor(std::wstring_view url, const std::wstring& base) {
  std::wstring u(url);
  while (!u.empty() && (u.back() == L' ' || u.back() == L'\t')) u.pop_back();
  while (!u.empty() && (u.front() == L' ' || u.front() == L'\t')) u.erase(0, 1);
  if (u.empty() || u[0] == L'#' || StartsWithNoCase(u, L"data:")) return u;
  return Document::ResolveUrl(u, base);
}

// Local files the view was given, by path: the back-end serves these and no others.
std::set<std::string>& NamedLocalFiles() {
  static std::set<std::string> files;
  return files;
}

// The view's url of a url the engine loads: its own schemes as they are, a local file
// (the picture cache, a print component's preview) through the view's local-file
// scheme when it is a regular file; empty for anything else.
std::wstring ViewUrl(const std::wstring& url) {
  if (AllowedUrl(url)) return url;
  if (!StartsWithNoCase(url, L"file://")) return {};
  std::string path = U8(std::wstring_view(url).substr(7));
  if (path.rfind("localhost/", 0) == 0) path.erase(0, 9);
  if (!LocalFileAllowed(path)) return {};
  auto& named = NamedLocalFiles();
  if (named.size() > 4096) named.clear();  // the pictures of long sessions; views ask again
  named.insert(path);
  return qv::Utf8ToWide(std::string(kLocalFileScheme) + ":" + UrlEscapePath(path));
}


// Engine state bits the view keeps as attributes, since its own pseudo-classes
// cannot be set from outside.
struct StateName {
  unsigned bit;
  const char* pseudo;  // engine pseudo-class
  const char* attr;    // attribute in the view
};
constexpr StateName kStates[] = {
    {STATE_CURRENT, "current", "data-s-current"},    {STATE_CHECKED, "checked", "data-s-checked"},
    {STATE_DISABLED, "disabled", "data-s-disabled"}, {STATE_READONLY, "read-only", "data-s-readonly"},
    {STATE_EXPANDED, "expanded", "data-s-expanded"}, {STATE_COLLAPSED, "collapsed", "data-s-collapsed"},
    {STATE_INCOMPLETE, "incomplete", "data-s-incomplete"}, {STATE_ANCHOR, "anchor", "data-s-anchor"},
    {STATE_OWNS_POPUP, "owns-popup", "data-s-owns-popup"}, {STATE_BUSY, "busy", "data-s-busy"},
    {STATE_POPUP, "popup", "data-s-popup"},          {STATE_FOCUSABLE, "focusable", "data-s-focusable"},
};

// The engine's `picture` is an image; the view's is a container of sources.
bool ShownAsPicture(const element& e) {
  return e.tag() == L"img" || e.tag() == L"picture";
}

bool Skipped(const dom::Node* n) {
  // names are kept once each: compared by where they are kept
  static const dom::Name kSkipped[] = {L"script", L"style", L"link", L"meta", L"title", L"head", L"base"};
  return std::find(std::begin(kSkipped), std::end(kSkipped), n->tag) != std::end(kSkipped);
}

// The control the view builds for the element. The engine also takes menu bars and
// menu buttons (its `dropdown` behavior on plain elements) for drop-down selects; they
// have no options to pick, so the view shows them as they stand: their titles, and
// their menus as popups whenever the engine opens them.
bool CheckList(const element& e, int ctl);
bool ListDropdown(const element& e, int ctl);

int ViewCtl(const element& e);    // remembered during a build, below
int EngineCtl(const element& e);  // e.get_ctl_type(), the same

int ViewCtlOf(const element& e, int ctl) {
  if (ctl == CTL_DD_SELECT && e.tag() != L"select" && e.tag() != L"widget") return CTL_NO;
  if (CheckList(e, ctl) || ListDropdown(e, ctl)) return CTL_NO;
  // the typing place of an editable drop-down is a text field in the view
  if (ctl == CTL_CAPTION) return CTL_EDIT;
  // the rich-text editor keeps its text as typed (markup included): a multi-line field
  if (ctl == CTL_RICHTEXT) return CTL_TEXTAREA;
  return ctl;
}

// A list of several ticks (the pages' only kind of multiple list): a native multiple
// select would pick by selection, not by ticks, and report no choice, so the view
// shows the options as rows with a check box that the engine ticks on a click.
bool CheckList(const element& e, int ctl) {
  if (ctl != CTL_SELECT_MULTIPLE) return false;
  if (e.tag() == L"widget") return true;
  const wchar_t* m = e.get_attribute(L"multiple");
  return m && dom::EqualsNoCase(m, L"checks");
}

// A drop-down whose popup holds a list of its own (a check list) rather than options:
// the view shows its caption as the closed box and its popup as it stands, open
// whenever the engine opens it.
bool ListDropdown(const element& e, int ctl) {
  if (ctl != CTL_DD_SELECT || e.tag() != L"widget" || e.has_attribute(L"editable")) return false;
  element popup = ctl::PopupOf(e);
  if (!popup) return false;
  bool list = false;
  popup.select(L"*", [&list](const element& k) {
    const int t = k.get_ctl_type();
    list = t == CTL_SELECT_MULTIPLE || t == CTL_SELECT_SINGLE;
    return list;
  });
  return list;
}

// An editable drop-down is typed into: the view shows it as its caption's text field
// over the engine's own list, which opens where the engine opens it. A list the view
// made itself (a datalist) would offer only the options matching the text shown, so
// the chosen option alone, and pick without telling the engine.
bool EditableDropdown(const element& e) {
  static const dom::Name kWidget(L"widget");
  return e && e.node()->tag == kWidget && EngineCtl(e) == CTL_DD_SELECT && e.has_attribute(L"editable");
}

// Options outside a select (the nodes of a tree widget, the list of an editable
// drop-down) are rows of the view's own.
bool TreeOption(const element& e) {
  static const dom::Name kOption(L"option");
  if (!e || e.node()->tag != kOption) return false;
  element owner = ctl::OptionOwner(e);
  const int t = owner ? ViewCtl(owner) : CTL_NO;
  if (t == CTL_DD_SELECT) return EditableDropdown(owner);
  return t != CTL_SELECT_SINGLE && t != CTL_SELECT_MULTIPLE;
}


std::string ViewTag(const element& e, int ctl) {
  static const dom::Name kPicture(L"picture"), kSelect(L"select"), kOptgroup(L"optgroup");
  if (TreeOption(e)) return "div";
  // A group of an editable drop-down's list is a block of its rows: the view shows no
  // optgroup outside a select.
  if (e.node()->tag == kOptgroup) {
    const element owner = ctl::OptionOwner(e);
    if (owner && EditableDropdown(owner)) return "div";
  }
  if (e.node()->tag == kPicture) return "img";
  if (ctl == CTL_NO && e.node()->tag == kSelect) return "widget";  // a check list
  switch (ctl) {
    case CTL_EDIT:
    case CTL_PASSWORD:
    case CTL_NUMERIC:
    case CTL_DECIMAL:
    case CTL_CURRENCY:
      return "input";
    case CTL_TEXTAREA:
    case CTL_PLAINTEXT:
      return "textarea";
    case CTL_SELECT_SINGLE:
    case CTL_SELECT_MULTIPLE:
    case CTL_DD_SELECT:
      return EditableDropdown(e) ? "widget" : "select";
    default:
      return U8(e.node()->tag.str());
  }
}

std::wstring RuntimeStyle(const dom::Node* n) {
  std::wstring r;
  for (auto& [k, v] : n->runtime_style()) r += k + L":" + v + L";";
  return r;
}

// The style set an element owns: the nearest owner is the one whose rules apply.
std::wstring OwnedStyleSet(const element& e) {
  std::wstring set = e.get_style_attribute(L"style-set");
  if (set.empty()) return {};
  element p = e.parent();
  if (p && p.get_style_attribute(L"style-set") == set) return {};
  return set;
}

bool WindowedList(const dom::Node* n) {
  static const dom::Name kTable(L"table");
  if (n->tag != kTable) return false;
  element e(const_cast<dom::Node*>(n));
  return e.children_count() > kWindowedRowsFrom && e.test(L"table.listview");
}

// The view forwards presses and moves over draggable or sizable content as raw pointer
// input: the engine's drag and its sizer's grip take it from there.
// `named` is e.behaviors().
// `undraggable`: e is known to have no `draggable` attribute.
bool PointerForwarded(const element& e, const std::vector<std::wstring>& named, bool undraggable = false) {
  if (const wchar_t* d = undraggable ? nullptr : AttrNamed(e.node(), Asked().draggable)) return std::wstring_view(d) != L"false";
  if (css::ComputedBox(e.node()).draggable) return true;
  return std::find(named.begin(), named.end(), L"sizer") != named.end();
}

bool PointerForwarded(const element& e) {
  return PointerForwarded(e, e.behaviors());
}

bool StarLength(std::wstring_view v, std::wstring* weight);

// p's `flow`, lowered and trimmed; `read` holds it outside a build.
const std::wstring& FlowOf(const element& p, std::wstring& read);

// The engine's `*` lengths share what is left along the flow of the parent: a `width`
// in a horizontal flow, a `height` in a vertical one; across the flow they stretch.
// Sheets are translated without knowing the parent, so each element gets its share in
// its own style, and in a flow keeps at least its content's size (the engine lets a
// row overflow rather than squeeze a button to one character a line). A `*` across the
// flow must not share along it: the sheet's translation gave it flex growth that would
// split the row with its `*` sibling and drop its own width (a 32% side list).
std::wstring FlowShare(const element& e) {
  element p = e.parent();
  if (!p) return {};
  std::wstring read;
  const std::wstring& flow = FlowOf(p, read);
  if (flow.empty()) return {};
  const bool row = flow == L"horizontal" || flow == L"h-flow" || flow == L"horizontal-flow";
  const bool column = flow == L"vertical" || flow == L"v-flow" || flow == L"vertical-flow";
  if (!row && !column) return {};
  std::wstring along, across;
  const bool starAlong = StarLength(e.get_style_attribute(row ? L"width" : L"height"), &along);
  const bool starAcross = StarLength(e.get_style_attribute(row ? L"height" : L"width"), &across);
  const wchar_t* main = row ? L"width" : L"height";
  const wchar_t* cross = row ? L"height" : L"width";
  std::wstring out;
  if (starAlong)
    out += L"flex:" + along + L" 1 0px;min-" + main + L":0;" + main + L":auto;";
  else
    out += L"flex:0 0 auto;";
  if (starAcross) out += std::wstring(L"align-self:stretch;") + cross + L":auto;min-" + cross + L":0;";
  return out;
}

// ---------------- lists and tabs ----------------

// A rough one-line width of a text: the view's fonts are not at hand here, and a list
// column only needs room enough for its heading (CJK full width, Latin about half).
int TextTenths(std::wstring_view s) {
  int w10 = 0;  // tenths of the font size
  for (wchar_t c : s) {
    if (c == L'\n' || c == L'\r' || c == L'\t') c = L' ';
    if (c >= 0x2E80 || (c >= 0xFF00 && c <= 0xFFEF)) w10 += 10;
    else if (c == L' ') w10 += 3;
    else if (c >= L'A' && c <= L'Z') w10 += 7;
    else w10 += 6;
  }
  return w10;
}

// n as std::to_wstring writes it, without its format call: a list's columns ask it of
// each of theirs.
std::wstring DecimalText(int n) {
  if (n < 0) return std::to_wstring(n);
  wchar_t digits[12];
  wchar_t* at = std::end(digits);
  do *--at = static_cast<wchar_t>(L'0' + n % 10);
  while (n /= 10);
  return std::wstring(at, std::end(digits));
}

int WidthAt(int tenths, int fontPx) { return (tenths * fontPx + 9) / 10; }

int TextWidth(std::wstring_view s, int fontPx) { return WidthAt(TextTenths(s), fontPx); }

constexpr int kMinFontPx = 8, kMaxFontPx = 40;  // what FontPx answers lies between

int FontPx(const element& e) {
  std::wstring v = e.get_style_attribute(L"font-size");
  double n = std::wcstod(v.c_str(), nullptr);
  if (n <= 0) return 16;  // the engine's and the view's default
  if (v.find(L"pt") != std::wstring::npos) n = n * 4 / 3;
  return std::clamp(static_cast<int>(n + 0.5), kMinFontPx, kMaxFontPx);
}

// A length in px, em (of `fontPx`) or pt; -1 for shares, percentages and other units.
int PxLength(const std::wstring& v, int fontPx) {
  if (v.empty() || v.find(L'*') != std::wstring::npos || v.find(L'%') != std::wstring::npos) return -1;
  wchar_t* end = nullptr;
  double n = std::wcstod(v.c_str(), &end);
  if (end == v.c_str() || n < 0) return -1;
  const std::wstring unit = Trim(std::wstring(end));
  if (unit == L"em") n *= fontPx;
  else if (unit == L"pt") n = n * 4 / 3;
  else if (!unit.empty() && unit != L"px") return -1;
  return static_cast<int>(n + 0.5);
}

// s without the blanks at either end, as Trim gives it
std::wstring_view TrimmedView(std::wstring_view s) {
  // a list's every text is asked: a printable ASCII letter, a CJK ideograph or a
  // Hangul syllable is no blank, without the locale's call
  const auto blank = [](wchar_t c) {
    return !(c > L' ' && c < 0x7F) && !(c >= 0x3400 && c <= 0x9FFF) && !(c >= 0xAC00 && c <= 0xD7A3) &&
           std::iswspace(c);
  };
  size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

std::wstring WholeText(const dom::Node* n) {
  if (n->held_text) return std::wstring(TrimmedView(n->text));
  static const dom::Name kBr(L"br");
  std::wstring t;
  // a list cell holds its text alone
  if (!n->text_node && n->tag != kBr &&
      std::all_of(n->kids().begin(), n->kids().end(), [](const dom::Node* k) { return k->text_node; })) {
    for (const dom::Node* k : n->kids()) t += k->text;
    return Trim(t);
  }
  std::function<void(const dom::Node*)> walk = [&](const dom::Node* k) {
    if (k->text_node) {
      t += k->text;
      return;
    }
    if (k->tag == kBr) t += L'\n';
    for (const dom::Node* c : k->kids()) walk(c);
  };
  walk(n);
  return Trim(t);
}

// A cell text a clerk reads whole, never cut: an order, waybill or purchase number, a
// barcode, a code, a date (with its time), an amount. Names, addresses and notes hold
// CJK or several words and may end in an ellipsis with the whole text in a tooltip.
bool ReadWhole(std::wstring_view s) {
  if (s.empty() || s.size() > 40) return false;
  int blanks = 0;
  for (wchar_t c : s) {
    if (c < L' ' || c >= 0x2E80) return false;
    if (c == L' ' && ++blanks > 1) return false;
  }
  return true;
}

// Its one-line width in the view's Latin font, on the generous side: a column made this
// wide holds it whatever the font (the advances of DejaVu Sans, rounded up).
int WholeTextWidth(std::wstring_view s, int fontPx) {
  int w100 = 0;  // hundredths of the font size
  for (wchar_t c : s) {
    if (c >= L'0' && c <= L'9') w100 += 64;
    else if (c == L'M' || c == L'W' || c == L'm' || c == L'w' || c == L'@' || c == L'%') w100 += 100;
    else if (c >= L'A' && c <= L'Z') w100 += 80;
    else if (c >= L'a' && c <= L'z') w100 += 64;
    else if (c == L' ' || c == L'.' || c == L',' || c == L':' || c == L';' || c == L'/' || c == L'-' || c == L'|' ||
             c == L'(' || c == L')' || c == L'[' || c == L']' || c == L'\'' || c == L'!')
      w100 += 40;
    else w100 += 84;
  }
  return (w100 * fontPx + 99) / 100;
}

// The column widths of a list: the page's or the saved layout's, never narrower than
// the heading on one line (a heading the page breaks with <br> is as wide as its
// longest line), nor than the texts its first rows show that are read whole; the first
// column of a checkable list has room for the check box.
struct ListColumns {
  std::vector<int> widths;  // border boxes, px
  int total = 0;            // of the columns shown
  // The same as the view's lengths: a width the page gives in em or % is left to the
  // view, which knows the cell's font and the list's room.
  std::vector<std::wstring> css;
  std::wstring totalCss;
  int grow = -1;  // the column that takes the room to spare, or none
};
constexpr size_t kMaxListColumns = 160;  // the view's sheet names this many columns
constexpr int kMeasuredRows = 100;       // rows a list's widths are read from

// The end of the rows a list's widths are read from: its heading and other fixed rows,
// then kMeasuredRows rows.
int ColumnRowsEnd(const element& table) {
  return std::max(1, table.get_attribute_int(L"fixedrows", 1)) + kMeasuredRows;
}

element HeaderRowOf(const element& table) {
  for (unsigned i = 0; i < table.children_count(); ++i) {
    element r = table.child(i);
    if (r.tag() == L"tr") return r;
  }
  return {};
}

// Lists measured and tables tested during one build of operations (their rows ask once
// per cell).
struct BuildCache {
  std::map<const dom::Node*, ListColumns> columns;
  std::pair<const dom::Node*, const ListColumns*> lastColumns{nullptr, nullptr};
  std::map<const dom::Node*, bool> listTables;
  const dom::Node* lastTable = nullptr;  // the table asked last, and its answer
  bool lastTableIsList = false;
  struct Ctls {
    int view, engine;
  };
  std::unordered_map<const dom::Node*, Ctls> ctls;
  // Cells no rule can give a style set or a behavior, one of each attribute block: the
  // cells of a list's column are clones of one template cell (see PlainCellOf).
  struct PlainCell {
    const dom::Node* n;
    bool bare;  // its block names none of the attributes that make a cell more than text
    bool undraggable;  // nor can a rule make it draggable (a bare one's style is the rules')
    unsigned at;       // its place in plainCells
  };
  std::vector<PlainCell> plainCells;
  // A bare one's own attributes as written, by its place, without and with the column's
  // (kAttrColumnAbove): every cell of its block writes the same.
  struct WrittenAttrs {
    std::string members[2];
    bool done[2] = {false, false};
  };
  std::vector<WrittenAttrs> plainAttrs;
  std::unordered_map<unsigned long long, int> fonts;  // FontPx by style class
  // What WriteOwnAttributes does with an attribute of an element that is no control, by
  // its name (kept once, see AttrNamed), without and with kAttrColumnAbove: a list's
  // rows hold tens of the same names. The key as written where it is written as it stands.
  struct OwnName {
    unsigned char kind = 0;  // an OwnNameKind
    std::string key;
  };
  std::unordered_map<const std::wstring*, OwnName> ownNames[2];
  // the nearest of an element and its ancestors with a `tabs` behavior (null: none)
  std::unordered_map<const dom::Node*, const dom::Node*> tabsOwners;
  // the row whose cells asked for their tooltips last, and its list's columns (null
  // where it is no list's row below the heading)
  const dom::Node* titleRow = nullptr;
  const ListColumns* titleColumns = nullptr;
  size_t plainAt = 0;  // where the last one was found: a row's cells come in column order
  // the element asked last, and whether it is such a cell: an element asks for its own
  // control several times in a row
  const dom::Node* ctlsOf = nullptr;
  Ctls lastCtls{0, 0};
  const PlainCell* lastPlain = nullptr;  // a copy's: plainCells may grow
  PlainCell lastPlainCopy{nullptr, false, false, 0};
  // the last parent whose flow FlowShare read: a row's cells ask it one after another
  unsigned flowOf = 0;  // by uid
  std::wstring flow;
  // Operations leave out of a list's cells what the view can take from the cell before
  // or the row before (see kAttrUidFollows). The row before's items as written, and
  // where the row being written puts its own; null outside a list's rows.
  bool compact = false;
  const std::vector<const dom::Node*>* rowBefore = nullptr;
  std::vector<const dom::Node*>* rowNow = nullptr;
};
BuildCache* g_build = nullptr;

const std::wstring& FlowOf(const element& p, std::wstring& read) {
  if (g_build && g_build->flowOf && g_build->flowOf == p.uid()) return g_build->flow;
  read = dom::LowerAscii(Trim(p.get_style_attribute(L"flow")));
  if (!g_build) return read;
  g_build->flowOf = p.uid();
  g_build->flow = std::move(read);
  return g_build->flow;
}

struct BuildScope {
  BuildCache cache;
  bool owner = false;
  BuildScope() {
    if (!g_build) {
      g_build = &cache;
      owner = true;
    }
  }
  ~BuildScope() {
    if (owner) g_build = nullptr;
  }
};

// A cell (td, th) is a control only by a style set or a behavior, and the engine asks
// its style only where a rule could give it either by the cell's tag, attributes and
// own style alone. Cells alike in those are alike in the answer: a cell that shares
// its attribute block with a cell no such rule reaches, and has no style of its own
// either, has neither (no control, no behaviors, no style set of its own). That spares
// the rule look-ups for each of a long list's cells.
bool CellLike(const dom::Node* n) {
  static const dom::Name kTd(L"td"), kTh(L"th");
  return !n->text_node && (n->tag == kTd || n->tag == kTh) && n->runtime_style().empty();
}

const BuildCache::PlainCell* PlainCellOf(const dom::Node* n) {
  if (!CellLike(n) || !n->attrs.shared()) return nullptr;
  auto& plain = g_build->plainCells;
  for (size_t k = 0, size = plain.size(); k < size; ++k) {
    const size_t i = (g_build->plainAt + k) % size;
    if (plain[i].n->tag == n->tag && plain[i].n->attrs.shares_with(n->attrs)) {
      g_build->plainAt = i + 1;
      return &plain[i];
    }
  }
  return nullptr;
}

// The attributes WriteAttributes asks a cell for by name.
constexpr const wchar_t* kCellAttrsAsked[] = {L"style", L"title", L"class", L"panel", L"name", L"draggable"};

// n, which the engine found no control, as the one of its attribute block.
void NotePlainCell(const dom::Node* n) {
  static const std::wstring kStyleSet = L"style-set", kBehavior = L"behavior";
  constexpr size_t kMostKept = 4 * kMaxListColumns;
  if (!CellLike(n) || !n->attrs.shared() || g_build->plainCells.size() >= kMostKept) return;
  dom::Node* m = const_cast<dom::Node*>(n);
  if (css::MayHaveProperty(m, kStyleSet, true) || css::MayHaveProperty(m, kBehavior, true)) return;
  const element e(m);
  const bool bare = std::none_of(std::begin(kCellAttrsAsked), std::end(kCellAttrsAsked),
                                 [&](const wchar_t* name) { return e.has_attribute(name); });
  static const std::wstring kDraggable = L"-draggable";
  const bool undraggable = bare && !css::MayHaveProperty(m, kDraggable, true);
  g_build->plainCells.push_back({n, bare, undraggable, static_cast<unsigned>(g_build->plainCells.size())});
}

// Every option of a drop-down asks for its owner's control, and telling a list
// drop-down looks through its whole popup: a build asks once per element.
BuildCache::Ctls CtlsOf(const element& e) {
  if (!g_build) {
    const int engine = e.get_ctl_type();
    return {ViewCtlOf(e, engine), engine};
  }
  const dom::Node* n = e.node();
  if (g_build->ctlsOf == n) return g_build->lastCtls;
  BuildCache::Ctls c{CTL_NO, CTL_NO};
  const BuildCache::PlainCell* plain = PlainCellOf(n);
  if (!plain) {
    auto [it, fresh] = g_build->ctls.try_emplace(n, BuildCache::Ctls{0, 0});
    if (fresh) {
      const int engine = e.get_ctl_type();
      it->second = {ViewCtlOf(e, engine), engine};
      if (engine == CTL_NO) {
        NotePlainCell(n);
        plain = PlainCellOf(n);
      }
    }
    c = it->second;
  }
  g_build->ctlsOf = n;
  g_build->lastCtls = c;
  if (plain) g_build->lastPlainCopy = *plain;
  g_build->lastPlain = plain ? &g_build->lastPlainCopy : nullptr;
  return c;
}

// Whether e is a cell no rule gives a style set or a behavior (see CellLike), and
// whether its block names none of kCellAttrsAsked; null outside a build.
const BuildCache::PlainCell* PlainCellFacts(const element& e) {
  if (!g_build) return nullptr;
  CtlsOf(e);
  return g_build->lastPlain;
}

int ViewCtl(const element& e) {
  return CtlsOf(e).view;
}

int EngineCtl(const element& e) {
  return CtlsOf(e).engine;
}

bool IsListTable(const dom::Node* n) {
  static const dom::Name kTable(L"table");
  if (n->text_node || n->tag != kTable) return false;
  // a list's cells ask for their list one after another
  if (g_build && g_build->lastTable == n) return g_build->lastTableIsList;
  if (!g_build) return element(const_cast<dom::Node*>(n)).test(L"table.listview");
  auto [it, fresh] = g_build->listTables.try_emplace(n, false);
  if (fresh) it->second = element(const_cast<dom::Node*>(n)).test(L"table.listview");
  g_build->lastTable = n;
  g_build->lastTableIsList = it->second;
  return it->second;
}

// A names column (goods, class, brand, shop, customer: its field ends in "Name", or is
// the brand) or a notes column (its field ends in "Remark" or "Summary", 备注 and 摘要)
// shows a text of up to this many characters whole; a longer one, like an address or a
// long note, ends in an ellipsis. A note measured by its two-character heading alone
// was left a sliver at the list's edge.
constexpr size_t kWholeNameChars = 24;

bool NamesColumn(const element& heading) {
  std::wstring f = heading.get_attribute(L"hf", L"");
  if (f.empty()) f = heading.get_attribute(L"field", L"");
  f = dom::LowerAscii(f);
  const auto ends = [&f](std::wstring_view tail) {
    return f.size() > tail.size() && f.compare(f.size() - tail.size(), tail.size(), tail) == 0;
  };
  return f == L"brand" || f == L"remark" || f == L"summary" || ends(L"name") || ends(L"name2") || ends(L"remark") ||
         ends(L"summary");
}

// Column `at` made as wide as a cell's text `t` needs, where it is read whole (a names
// column's short names too): the cell's padding and borders, and a pixel on each side
// for the font's rounding.
// A text that is not read whole and is wider than its column marks the column in
// `longest`: such columns take a list's spare room (see MeasureColumns).
// `inEdit`: the text is that of an edit the cell holds (a price typed into a line), which
// needs its frame and padding, and the room a page's narrower edit (90 %) leaves.
void WidenFor(std::vector<int>& widths, unsigned at, std::wstring_view t, const std::vector<int>& fonts,
              bool checkable, int checkRoom, const std::vector<bool>& names, std::vector<int>& longest,
              bool inEdit = false) {
  const int extra = 14 + (checkable && at == 0 ? checkRoom : 0);
  if (ReadWhole(t)) {
    const int text = WholeTextWidth(t, fonts[at]);
    widths[at] = std::max(widths[at], text + extra + (inEdit ? 8 + text / 8 : 0));
    return;
  }
  if (at < names.size() && names[at]) {
    // a note a page lets break into lines shows each line whole
    int line = 0;
    bool whole = true;
    for (size_t a = 0; a <= t.size() && whole;) {
      size_t b = t.find(L'\n', a);
      if (b == std::wstring::npos) b = t.size();
      whole = b - a <= kWholeNameChars;
      line = std::max(line, TextWidth(std::wstring_view(t).substr(a, b - a), fonts[at]));
      a = b + 1;
    }
    if (whole) {
      widths[at] = std::max(widths[at], line + extra + 2);
      return;
    }
  }
  // measured only until the column is known to be cut
  if (!t.empty() && longest[at] <= widths[at]) longest[at] = std::max(longest[at], TextWidth(t, fonts[at]) + extra);
}

// A cell with no text of its own that holds an edit: the edit's text in `text`.
bool EditTextOf(const dom::Node* cell, std::wstring* text) {
  if (!TrimmedView(*text).empty()) return false;
  for (const dom::Node* f : cell->element_kids())
    if (!f->text_node && IsNativeTextControl(element(const_cast<dom::Node*>(f)))) {
      *text = ctl::EditText(element(const_cast<dom::Node*>(f)));
      return true;
    }
  return false;
}

// The cells waiting rows are made like, by column, whether each spans columns, and
// the text each shows where no text is written to it: the rows of one fill name the
// same template cells.
struct LikeCells {
  struct Like {
    const dom::Node* cell = nullptr;
    bool spans = false;
    bool read = false;  // whether `text` and `inEdit` are known
    bool inEdit = false;
    std::wstring text;
  };
  std::vector<Like> cells;
  Like& At(unsigned at, const element& like) {
    if (at >= cells.size()) cells.resize(at + 1);
    Like& l = cells[at];
    if (l.cell != like.node()) {
      l = Like{};
      l.cell = like.node();
      l.spans = AttrNamed(like.node(), Asked().colspan);
    }
    return l;
  }
};

// A row whose cells still wait as data widens the columns by the texts its maker tells,
// as the loop below would once the cells were made; false where the maker cannot tell.
bool MeasureWaitingRow(const dom::Node* r, const std::vector<int>& fonts, bool checkable, int checkRoom,
                       const std::vector<bool>& names, std::vector<int>& widths, std::vector<int>& longest,
                       LikeCells& likes) {
  const dom::kid_maker* m = r->pending();
  if (!m) return false;
  if (widths.empty()) return true;
  return m->peek_kids([&](unsigned at, const element& like, bool written, const std::wstring& text) {
    LikeCells::Like& l = likes.At(at, like);
    if (l.spans) return at + 1 < widths.size();
    if (!written && !l.read) {
      l.text = WholeText(like.node());
      l.inEdit = EditTextOf(like.node(), &l.text);
      l.read = true;
    }
    WidenFor(widths, at, written ? TrimmedView(text) : std::wstring_view(l.text), fonts, checkable, checkRoom, names,
             longest, !written && l.inEdit);
    return at + 1 < widths.size();
  });
}

ListColumns MeasureColumns(const element& table) {
  ListColumns c;
  element header = HeaderRowOf(table);
  if (!header) return c;
  const bool checkable = table.has_attribute(L"checkable");
  const int checkRoom = 18;
  std::vector<int> fonts;
  std::vector<bool> names;
  for (unsigned i = 0; i < header.children_count() && c.widths.size() < kMaxListColumns; ++i) {
    element cell = header.child(i);
    const int font = FontPx(cell);
    fonts.push_back(font);
    names.push_back(NamesColumn(cell));
    int text = 0;
    std::wstring all = WholeText(cell.node());
    for (size_t a = 0; a <= all.size();) {
      size_t b = all.find(L'\n', a);
      if (b == std::wstring::npos) b = all.size();
      text = std::max(text, TextWidth(std::wstring_view(all).substr(a, b - a), font));
      a = b + 1;
    }
    int w = std::max(text + 12, 24);  // padding and the sort mark
    if (checkable && i == 0) w += checkRoom;
    const std::wstring asked = Trim(cell.get_style_attribute(L"width"));
    const int declared = PxLength(asked, font);
    if (declared > 0) w = std::max(w, declared);
    c.widths.push_back(w);
    // px are measured here; em, pt and % the view resolves as it does the heading's own
    const bool relative = (declared > 0 && asked.find(L"px") == std::wstring::npos && !std::iswdigit(asked.back())) ||
                          (asked.size() > 1 && asked.back() == L'%' && std::iswdigit(asked[0]));
    c.css.push_back(relative ? asked : std::wstring());  // made a length below, once rows widened it
  }
  // the rows below the heading and the page's other fixed rows (filters)
  std::vector<int> longest(c.widths.size(), 0);
  const int end = ColumnRowsEnd(table), fixed = end - kMeasuredRows;
  int row = 0;
  static const dom::Name kTr(L"tr");
  std::wstring text;
  LikeCells likes;
  for (const dom::Node* r : table.node()->kids()) {
    if (r->text_node || r->tag != kTr || row++ < fixed) continue;
    if (row > end) break;
    if (MeasureWaitingRow(r, fonts, checkable, checkRoom, names, c.widths, longest, likes)) continue;
    unsigned col = 0;
    for (const dom::Node* k : r->kids()) {
      if (k->text_node) continue;
      if (col >= c.widths.size()) break;
      const unsigned at = col++;
      // a held text is never empty, and asking a cell for its kids would make it a node
      if ((!k->held_text && !k->kids().size()) || AttrNamed(k, Asked().colspan))
        continue;
      // a list cell's text is mostly held: read in place
      std::wstring_view shown = k->held_text ? TrimmedView(k->text) : std::wstring_view(text = WholeText(k));
      bool inEdit = false;
      if (shown.empty()) {
        text.clear();
        if ((inEdit = EditTextOf(k, &text))) shown = text;
      }
      WidenFor(c.widths, at, shown, fonts, checkable, checkRoom, names, longest, inEdit);
    }
  }
  std::wstring sum;
  bool relative = false;
  std::vector<std::wstring> pxs(c.widths.size());
  for (unsigned i = 0; i < c.widths.size(); ++i) {
    std::wstring& px = pxs[i] = DecimalText(c.widths[i]) + L"px";
    c.css[i] = c.css[i].empty() ? px : L"max(" + px + L"," + c.css[i] + L")";
    element cell = header.child(i);
    if (cell.has_attribute(L"hidden") || cell.get_style_attribute(L"display") == L"none") continue;
    c.total += c.widths[i];
    // a share of the room cannot size the room itself
    const bool em = c.css[i] != px && c.css[i].find(L'%') == std::wstring::npos;
    relative = relative || em;
    sum += (sum.empty() ? L"" : L" + ") + (em ? c.css[i] : px);
  }
  c.totalCss = relative ? L"calc(" + sum + L")" : std::to_wstring(c.total) + L"px";
  // A list with room to spare gives it to the column whose texts are cut the most (a
  // log's events, notes, addresses), not to every column by its width: a wide time
  // column would otherwise take most of it. That column is sized by the view (`auto`,
  // `grow`): alone of its kind in a fixed row it takes the rest, which is its measured
  // width when the list has no room to spare.
  long most = 0;
  for (unsigned i = 0; i < c.widths.size() && !WindowedList(table.node()); ++i) {
    element cell = header.child(i);
    if (cell.has_attribute(L"hidden") || cell.get_style_attribute(L"display") == L"none") continue;
    const long over = static_cast<long>(longest[i]) - c.widths[i];
    if (over > most && c.css[i] == pxs[i]) {
      most = over;
      c.grow = static_cast<int>(i);
    }
  }
  return c;
}

const ListColumns& ColumnsOf(const element& table) {
  static ListColumns last;  // outside a build: measured each time
  if (g_build) {
    // a list's cells ask one after another
    if (g_build->lastColumns.first == table.node()) return *g_build->lastColumns.second;
    auto it = g_build->columns.find(table.node());
    if (it == g_build->columns.end()) it = g_build->columns.emplace(table.node(), MeasureColumns(table)).first;
    g_build->lastColumns = {table.node(), &it->second};
    return it->second;
  }
  last = MeasureColumns(table);
  return last;
}

// The list whose row holds this cell, and the cell's column; null when it is none.
element ListOfCell(const element& cell, unsigned* column) {
  static const dom::Name kTr(L"tr");
  const dom::Node* row = cell.node()->parent;
  if (!row || row->tag != kTr || !row->parent || !IsListTable(row->parent)) return {};
  if (column) *column = element(const_cast<dom::Node*>(cell.node())).index();
  return element(const_cast<dom::Node*>(row->parent));
}

// Tabs of the engine's `tabs` behavior: the container that owns the element.
element TabsOwner(const element& e) {
  // a build asks it of every row of a list, whose ancestors answer alike: each once
  std::vector<const dom::Node*> asked;
  element owner;
  for (element p = e.parent(); p; p = p.parent()) {
    if (g_build)
      if (auto it = g_build->tabsOwners.find(p.node()); it != g_build->tabsOwners.end()) {
        owner = element(const_cast<dom::Node*>(it->second));
        break;
      }
    const std::vector<std::wstring> named = p.behaviors();
    if (std::find(named.begin(), named.end(), L"tabs") != named.end()) {
      owner = p;
      break;
    }
    asked.push_back(p.node());
  }
  if (g_build) {
    for (const dom::Node* a : asked) g_build->tabsOwners.emplace(a, owner.node());
    if (owner) g_build->tabsOwners.emplace(owner.node(), owner.node());
  }
  return owner;
}

bool HasTabsBehavior(const std::vector<std::wstring>& named) {
  return std::find(named.begin(), named.end(), L"tabs") != named.end();
}

// A date or time value as the view's field takes it ("YYYY-MM-DD", "HH:MM:SS"); what is
// no such value (the zero date, a date with its time) shows as far as it is one.
std::wstring PickerValue(const element& e, int ctl) {
  std::wstring v = Trim(e.get_attribute(L"value", L""));
  auto digits = [&v](size_t at, size_t n) {
    for (size_t i = at; i < at + n; ++i)
      if (i >= v.size() || !std::iswdigit(v[i])) return false;
    return true;
  };
  if (ctl == CTL_DATE) {
    if (v.size() < 10 || !digits(0, 4) || v[4] != L'-' || !digits(5, 2) || v[7] != L'-' || !digits(8, 2)) return {};
    v.resize(10);
    return v == L"0000-00-00" ? std::wstring() : v;
  }
  if (v.size() == 5 && digits(0, 2) && v[2] == L':' && digits(3, 2)) return v + L":00";
  if (v.size() >= 8 && digits(0, 2) && v[2] == L':' && digits(3, 2) && v[5] == L':' && digits(6, 2)) {
    v.resize(8);
    return v;
  }
  return {};
}

// What Attributes writes besides the element's own.
enum AttrExtras : unsigned {
  kAttrValue = 1,   // a field's text as "$value"
  kAttrFramed = 2,  // the root of a page the program frames itself
  // A list's cells repeat their column's attributes and number their uids one after
  // another: most of a long list's update. Left out, they are told by "$c": 1 the uid
  // is the previous item's plus one, 2 the column's attributes are those of the item
  // at the same place in the row before (the bridge puts both back).
  kAttrUidFollows = 4,
  kAttrColumnAbove = 8,
};

// The attributes a list's cell takes from its column.
constexpr std::wstring_view kColumnAttrNames[] = {L"field", L"data_type", L"transform"};

// Controls the view shows as a text field.
bool TextCtl(int ctl) {
  return ctl == CTL_EDIT || ctl == CTL_PASSWORD || ctl == CTL_NUMERIC || ctl == CTL_DECIMAL ||
         ctl == CTL_CURRENCY;
}

// What becomes of an element's own attribute in the view.
enum OwnNameKind : unsigned char {
  kOwnSkipped,  // never sent
  kOwnUrl,      // sent made safe (ResolveFor, ViewUrl, AllowedUrl)
  kOwnAsIs,     // sent as it stands
};

OwnNameKind OwnNameKindOf(const element& e, std::wstring_view nm, int ctl, unsigned extras) {
  const bool text = TextCtl(ctl);
  const bool picker = ctl == CTL_DATE || ctl == CTL_TIME;
  using namespace std::literals;
  // compared as views: the length decides most of them at once
  if (picker && nm == L"value"sv) return kOwnSkipped;
  if (picker && nm == L"type"sv && e.node()->tag == L"input"sv) return kOwnSkipped;
  if (StartsWithNoCase(nm, L"on") || StartsWithNoCase(nm, L"data-s-") || nm == L"data-uid"sv ||
      nm == L"data-set"sv || nm == L"style"sv)
    return kOwnSkipped;
  if ((extras & kAttrColumnAbove) && std::any_of(std::begin(kColumnAttrNames), std::end(kColumnAttrNames),
                                                 [nm](std::wstring_view c) { return nm == c; }))
    return kOwnSkipped;
  if (text && (nm == L"type"sv || nm == L"value"sv)) return kOwnSkipped;
  if (ctl == CTL_SELECT_SINGLE && nm == L"size"sv) return kOwnSkipped;
  // loads the view would start by itself: never outside the program
  if (nm == L"srcset"sv || nm == L"ping"sv || nm == L"action"sv || nm == L"formaction"sv) return kOwnSkipped;
  if (nm == L"src"sv || nm == L"href"sv || nm == L"background"sv || nm == L"poster"sv || nm == L"data"sv ||
      nm == L"codebase"sv || nm == L"xlink:href"sv)
    return kOwnUrl;
  return kOwnAsIs;
}

void WriteOwnUrl(const element& e, std::wstring_view nm, std::wstring_view value, const std::wstring& base,
                 JsObject& a) {
  std::wstring url = ResolveFor(value, base);
  // a local file only as a picture's source
  url = nm == L"src" && ShownAsPicture(e) ? ViewUrl(url) : AllowedUrl(url) ? url : std::wstring();
  if (!url.empty()) a.Key(nm).Str(url);
}

// The element's own attributes that the view takes, as they stand or made safe.
void WriteOwnAttributes(const element& e, int ctl, unsigned extras, const std::wstring& base, JsObject& a) {
  const dom::Node* n = e.node();
  if (g_build && ctl == CTL_NO) {
    // what becomes of a name hangs on nothing else here
    auto& memo = g_build->ownNames[extras & kAttrColumnAbove ? 1 : 0];
    for (auto& [name, value] : n->attrs) {
      auto [it, fresh] = memo.try_emplace(name.stored());
      BuildCache::OwnName& known = it->second;
      if (fresh) {
        known.kind = OwnNameKindOf(e, name, ctl, extras);
        if (known.kind == kOwnAsIs) {
          Js k;
          k.Str(std::wstring_view(name));
          known.key = std::move(k.s) + ':';
        }
      }
      if (known.kind == kOwnAsIs)
        a.WrittenKey(known.key).Str(std::wstring_view(value));
      else if (known.kind == kOwnUrl)
        WriteOwnUrl(e, name, value, base, a);
    }
    return;
  }
  for (auto& [name, value] : n->attrs) {
    const std::wstring_view nm(name);
    switch (OwnNameKindOf(e, nm, ctl, extras)) {
      case kOwnSkipped:
        break;
      case kOwnUrl:
        WriteOwnUrl(e, nm, value, base, a);
        break;
      case kOwnAsIs:
        a.Key(nm).Str(std::wstring_view(value));
        break;
    }
  }
}

// What WriteOwnAttributes writes of a bare plain cell (no control, see PlainCellOf): its
// block's, which every cell of the block shares, so written once a build.
const std::string& PlainCellMembers(const element& e, const BuildCache::PlainCell& plain, unsigned extras,
                                    const std::wstring& base) {
  auto& memo = g_build->plainAttrs;
  if (memo.size() <= plain.at) memo.resize(plain.at + 1);
  const int k = extras & kAttrColumnAbove ? 1 : 0;
  if (!memo[plain.at].done[k]) {
    Js t;
    {
      JsObject a(t);
      WriteOwnAttributes(e, CTL_NO, extras, base, a);
    }
    memo[plain.at].members[k] = t.s.substr(1, t.s.size() - 2);  // without the braces
    memo[plain.at].done[k] = true;
  }
  return memo[plain.at].members[k];
}

void WriteStates(unsigned st, JsObject& a) {
  if (st)
    for (auto& s : kStates)
      if (st & s.bit) a.Flag(s.attr);
}

// The marks that tell the view which element this is: its uid, or that the uid follows
// the one before and whether the column's attributes come from the cell above.
void WriteUidMarks(const element& e, unsigned extras, JsObject& a) {
  if (const unsigned c = (extras & kAttrUidFollows ? 1u : 0u) | (extras & kAttrColumnAbove ? 2u : 0u))
    a.Key("$c").Num(static_cast<unsigned long long>(c));
  if (!(extras & kAttrUidFollows)) a.Key("data-uid").Str(std::to_string(e.uid()));
}

// The font size of a cell, the same for every element of its style class: asked of a
// list's cells one after another.
int CellFontPx(const element& e) {
  const unsigned long long cls = g_build ? e.style_class_key() : 0;
  if (!cls) return FontPx(e);
  auto [it, fresh] = g_build->fonts.try_emplace(cls, 0);
  if (fresh) it->second = FontPx(e);
  return it->second;
}

// A list cell shows one line: a text wider than its column shows whole in a tooltip.
void WriteCellTitle(const element& e, JsObject& a) {
  const dom::Node* n = e.node();
  unsigned col = 0;
  // the columns of the list whose row below its heading holds the cell: a row's cells
  // ask one after another
  const ListColumns* of = nullptr;
  if (g_build && n->parent && g_build->titleRow == n->parent) {
    if ((of = g_build->titleColumns)) col = e.index();
  } else {
    if (element list = ListOfCell(e, &col); list && e.parent().index() > 0) of = &ColumnsOf(list);
    if (g_build) g_build->titleRow = n->parent, g_build->titleColumns = of;
  }
  if (of) {
    const ListColumns& cols = *of;
    std::wstring whole;
    const std::wstring_view text = n->held_text ? TrimmedView(n->text) : std::wstring_view(whole = WholeText(n));
    if (col < cols.widths.size() && !text.empty()) {
      // the cell's font only where the answer hangs on it
      const int tenths = TextTenths(text);
      auto wider = [&](int font) { return WidthAt(tenths, font) + 8 > cols.widths[col]; };
      if (wider(kMinFontPx) || (wider(kMaxFontPx) && wider(CellFontPx(e)))) a.Put("title", text);
    }
  }
}

// A container of the engine's tabs (a kid with a `panel`) that has no `tabs` behavior
// of its own is their strip.
void WriteStripMark(const dom::Node* n, const std::vector<std::wstring>& named, JsObject& a) {
  if (HasTabsBehavior(named)) return;
  const auto& kids = n->element_kids();
  // the kids' tab owner is n's or an ancestor's: for a list's rows asked once, before
  // every row's attributes are looked through
  if (kids.size() > 8 && !TabsOwner(element(const_cast<dom::Node*>(kids.front())))) return;
  for (const dom::Node* k : kids)
    if (!k->text_node && AttrNamed(k, Asked().panel)) {
      if (TabsOwner(element(const_cast<dom::Node*>(k)))) a.Flag("data-qv-strip");
      break;
    }
}

void WriteAttributes(const element& e, int ctl, Js& o, unsigned extras = kAttrValue) {
  JsObject a(o);
  const dom::Node* n = e.node();
  // every element asks these of its tag: names are kept once each, compared by where
  static const dom::Name kLi(L"li"), kWidget(L"widget"), kSelect(L"select"), kTd(L"td"), kTh(L"th"),
      kInput(L"input"), kTextarea(L"textarea");
  const std::wstring& base = e.document() ? e.document()->base_url() : std::wstring();
  const bool text = TextCtl(ctl);
  const bool picker = ctl == CTL_DATE || ctl == CTL_TIME;
  const BuildCache::PlainCell* plain = PlainCellFacts(e);
  const bool bare = plain && plain->bare;
  if (bare && ctl == CTL_NO)
    a.Members(PlainCellMembers(e, *plain, extras, base));
  else
    WriteOwnAttributes(e, ctl, extras, base, a);
  std::wstring style;
  if (const wchar_t* s = bare ? nullptr : AttrNamed(n, Asked().style)) style = s;
  std::wstring rt = RuntimeStyle(n);
  if (!rt.empty()) style += (style.empty() ? L"" : L";") + rt;
  if (std::wstring share = FlowShare(e); !share.empty()) style += (style.empty() ? L"" : L";") + share;
  if (IsListTable(n)) {
    // the columns' widths, which every row's cells take (the view's sheet names them)
    const ListColumns& cols = ColumnsOf(e);
    std::wstring vars;
    for (size_t i = 0; i < cols.css.size(); ++i)
      vars.append(L"--qv-c").append(DecimalText(static_cast<int>(i + 1))).append(L":").append(cols.css[i]).append(L";");
    vars += L"--qv-w:" + cols.totalCss;
    if (cols.grow >= 0) vars += L";--qv-g" + std::to_wstring(cols.grow + 1) + L":auto";
    style += (style.empty() ? L"" : L";") + vars;
  }
  if (!style.empty()) {
    std::string css = TranslateDeclarations(style, base);
    if (!css.empty()) a.Put("style", css);
  }
  const unsigned st = n->state;
  WriteStates(st, a);
  std::wstring set = plain ? std::wstring() : OwnedStyleSet(e);
  if (!set.empty()) a.Put("data-set", set);
  WriteUidMarks(e, extras, a);
  if (WindowedList(n)) a.Flag("data-rw");
  if (extras & kAttrFramed) a.Flag("data-qv-framed");
  // a menu item that holds a submenu shows its arrow
  if (n->tag == kLi && e.find_first(L":root > menu")) a.Flag("data-qv-sub");
  if (TreeOption(e)) {
    a.Flag("data-qv-option");
    if (element owner = ctl::OptionOwner(e); owner && CheckList(owner, EngineCtl(owner))) a.Flag("data-qv-check");
  }
  if (ctl == CTL_NO && (n->tag == kWidget || n->tag == kSelect)) {
    const int own = EngineCtl(e);
    if (CheckList(e, own)) {
      a.Flag("data-qv-checks");
      // more rows than it shows: its scroll bar is room of its own, beside the texts
      if (ctl::Options(e).size() > 4) a.Flag("data-qv-scroll");
    }
    else if (ListDropdown(e, own)) a.Flag("data-qv-dd");
  }
  // the page's own caption bar holding only its title and icon
  if (const wchar_t* cls = bare ? nullptr : AttrNamed(n, Asked().cls);
      cls && std::wcsstr(cls, L"sys_caption") && e.test(L".sys_caption")) {
    bool only = true;
    for (const dom::Node* k : n->kids()) {
      if (k->text_node) {
        only = only && Trim(k->text).empty();
        continue;
      }
      element c(const_cast<dom::Node*>(k));
      only = only && (c.test(L".sys_title") || c.test(L".sys_icon"));
    }
    if (only) a.Flag("data-qv-caption");
  }
  if ((n->tag == kTd || n->tag == kTh) && (bare || !AttrNamed(n, Asked().title))) WriteCellTitle(e, a);
  // the engine's tab strips: tabs, the strip holding them and the panels they select
  if (!bare && AttrNamed(n, Asked().panel)) {
    if (TabsOwner(e)) a.Flag("data-qv-tab");
  } else if (!bare && AttrNamed(n, Asked().name) && n->tag != kInput && n->tag != kSelect && n->tag != kTextarea) {
    if (element owner = TabsOwner(e)) {
      const std::wstring name = e.get_attribute(L"name", L"");
      if (owner.find_first(L"[panel=" + dom::QuoteSelectorValue(name) + L"]")) a.Flag("data-qv-panel");
    }
  }
  const std::vector<std::wstring> named = plain ? std::vector<std::wstring>() : e.behaviors();
  if (HasTabsBehavior(named)) a.Flag("data-qv-tabs");
  WriteStripMark(n, named, a);
  if (PointerForwarded(e, named, bare)) a.Flag("data-qv-drag");
  // A text field the page made of another element keeps that element's box in the view:
  // the browser's own frame round an input would widen every box the engine reads back.
  const bool caption = EngineCtl(e) == CTL_CAPTION;
  if ((text || ctl == CTL_TEXTAREA || ctl == CTL_PLAINTEXT) && n->tag != kInput && n->tag != kTextarea &&
      !caption)
    a.Put("data-qv-ctl", e.tag() == L"div"                                ? "block"
                         : ctl == CTL_TEXTAREA || ctl == CTL_PLAINTEXT ? "area"
                                                                       : "");
  if (EditableDropdown(e)) a.Flag("data-qv-combo");
  if (text) {
    a.Put("type", ctl == CTL_PASSWORD ? "password" : "text");
    if (extras & kAttrValue) a.Put("$value", ctl::EditText(e));
  } else if (ctl == CTL_TEXTAREA || ctl == CTL_PLAINTEXT) {
    if (extras & kAttrValue) a.Put("$value", ctl::EditText(e));
  } else if (ctl == CTL_CHECKBOX || ctl == CTL_RADIO) {
    a.Bool("$checked", (st & STATE_CHECKED) != 0);
    if (ctl == CTL_CHECKBOX && ctl::IsThreeState(e)) a.Bool("$indeterminate", (st & STATE_INCOMPLETE) != 0);
  } else if (picker) {
    // the view's own date or time field, which shows and takes the engine's value; a
    // widget keeps its box (the pages size it) round the field
    a.Put("$date", PickerValue(e, ctl));
    if (n->tag == kInput) {
      // a text field: the view's own date field takes a typed date part by part, and
      // its calendar and stand-in parts speak the view's language. Of the text kind the
      // page's rules for its text fields ([type=text]) do not name, as in the engine.
      a.Put("type", "tel");
      a.Put("data-qv-when", ctl == CTL_DATE ? "date" : "time");
      a.Put("autocomplete", "off");
      // as wide as its value, as the view's own date field was, where the page sets no width
      a.Put("size", ctl == CTL_DATE ? "8" : "7");
    } else {
      a.Put("data-qv-picker", ctl == CTL_DATE ? "date" : "time");
    }
  }
  if (ctl == CTL_SELECT_SINGLE && (n->tag != kSelect || e.has_attribute(L"size"))) {
    // a list box: the engine's select widget, or a select the page gives a size; a
    // plain select is a drop-down, as the pages' toolbars and forms mean it
    int size = e.get_attribute_int(L"size", 0);
    if (size < 2) size = std::clamp<int>(static_cast<int>(ctl::Options(e).size()), 2, 10);
    a.Put("size", std::to_string(size));
  }
  if (ctl == CTL_SELECT_MULTIPLE) a.Flag("multiple");
}

void WriteTree(const element& e, MirrorState* st, Js& o, unsigned extras = kAttrValue);

// The rows of a list, one after another in one array of items: each row's cells are
// compared with the row's before (a spacer, a kept row or a text breaks the run).
class RowRun {
 public:
  RowRun() {
    if (!g_build || !g_build->compact) return;
    on_ = true;
    savedBefore_ = g_build->rowBefore;
    savedNow_ = g_build->rowNow;
    Point();
  }
  ~RowRun() {
    if (!on_) return;
    g_build->rowBefore = savedBefore_;
    g_build->rowNow = savedNow_;
  }
  // The item just written was a row (its cells are what the next row compares with),
  // or something else.
  void Next(bool row) {
    if (!on_) return;
    if (row)
      before_.swap(now_);
    else
      before_.clear();
    now_.clear();
    Point();
  }

 private:
  void Point() {
    g_build->rowBefore = &before_;
    g_build->rowNow = &now_;
  }
  bool on_ = false;
  std::vector<const dom::Node*> before_, now_;
  const std::vector<const dom::Node*>* savedBefore_ = nullptr;
  std::vector<const dom::Node*>* savedNow_ = nullptr;
};

bool IsCell(const dom::Node* n) {
  static const dom::Name kTd(L"td"), kTh(L"th");
  return !n->text_node && (n->tag == kTd || n->tag == kTh);
}

// Whether the two cells hold the same column attributes (and hold any).
bool SameColumn(const dom::Node* a, const dom::Node* b) {
  bool any = false;
  const auto& column = Asked().column;
  // clones of one template cell hold one block of attributes
  if (a->attrs.shares_with(b->attrs))
    return std::any_of(std::begin(column), std::end(column), [&](const dom::Name& name) { return AttrNamed(a, name); });
  for (const dom::Name& name : column) {
    const wchar_t* x = AttrNamed(a, name);
    const wchar_t* y = AttrNamed(b, name);
    if (!x != !y || (x && std::wcscmp(x, y) != 0)) return false;
    any = any || x;
  }
  return any;
}

// A spacer standing for rows the view does not hold; it carries no uid, so nothing the
// view reports ever names it.
void WriteSpacer(int height, Js& o) {
  o.s += "[\"tr\",{\"data-rw-space\":\"\",\"style\":\"height:";
  o.s += std::to_string(height);
  o.s += "px\"},[\"td\",{\"style\":\"padding:0;border:0\"}]]";
}

// The rows of a windowed list that are in view, between their spacers, as items of
// `kids`; the window and its rows are noted as what the view holds. With `keepHeld` a
// row the view already holds (the window moved, no row came or went) goes as its uid
// alone, which the view keeps as it stands: its changes went as operations of their
// own. `written` gets the rows written whole.
void WriteWindowKids(const element& table, MirrorState* st, JsArray& kids, bool keepHeld = false,
                     std::vector<element>* written = nullptr) {
  RowWindow w = table.row_window();
  std::vector<unsigned> now;
  std::vector<unsigned>* held = st ? &st->heldRows[table.uid()] : nullptr;
  RowRun run;
  if (w.space_before > 0) WriteSpacer(w.space_before, kids.Item());
  for (unsigned i = w.first; i < w.end; ++i) {
    const element row = table.child(i);
    now.push_back(row.uid());
    if (keepHeld && held && std::binary_search(held->begin(), held->end(), row.uid())) {
      kids.Item().Num(row.uid());
      run.Next(false);
      continue;
    }
    WriteTree(row, st, kids.Item());
    run.Next(true);
    if (written) written->push_back(row);
  }
  if (w.space_after > 0) WriteSpacer(w.space_after, kids.Item());
  if (st) {
    st->windows[table.uid()] = w;
    std::sort(now.begin(), now.end());
    *held = std::move(now);
  }
}

// A native list holds its options flat: an option nested in another (a tree in a
// drop-down) shows its own text, without its children's, indented by its depth.
void WriteOption(const element& o, Js& out) {
  JsArray node(out);
  node.Item().Str(std::string_view("option"));
  WriteAttributes(o, CTL_NO, node.Item());
  std::wstring text = ctl::OwnOptionText(o);
  for (element p = o.parent(); p && p.tag() == L"option"; p = p.parent()) text.insert(0, L"\u00a0\u00a0\u00a0");
  node.Item().Str(text);
}

// The children of `n` as items of `node`: texts and the elements the view shows (a
// page's kids without a second body, which the view's own body stands for).
void WriteKids(const dom::Node* n, MirrorState* st, JsArray& node, bool pageKids = false) {
  if (n->held_text) {  // a cell's text, read where it is held rather than made a node
    if (!n->text.empty()) node.Item().Str(std::wstring_view(n->text));
    return;
  }
  if (IsListTable(n)) {
    RowRun run;
    static const dom::Name kTr(L"tr");
    for (const dom::Node* k : n->kids()) {
      if (k->text_node) {
        if (!k->text.empty()) node.Item().Str(k->text);
        run.Next(false);
      } else if (!Skipped(k)) {
        WriteTree(element(const_cast<dom::Node*>(k)), st, node.Item());
        run.Next(k->tag == kTr);
      }
    }
    return;
  }
  // a list's row: its cells compared with the one before and the row before; what
  // they hold is no row of this run
  const std::vector<const dom::Node*>* before = g_build ? std::exchange(g_build->rowBefore, nullptr) : nullptr;
  std::vector<const dom::Node*>* now = g_build ? std::exchange(g_build->rowNow, nullptr) : nullptr;
  const dom::Node* last = nullptr;  // the item written last, when a cell
  for (const dom::Node* k : n->kids()) {
    if (k->text_node) {
      if (k->text.empty()) continue;
      node.Item().Str(k->text);
      last = nullptr;
      if (now) now->push_back(nullptr);
    } else if (!Skipped(k) && !(pageKids && k->tag == L"body")) {
      unsigned extras = kAttrValue;
      if (now && IsCell(k)) {
        if (last && last->uid + 1 == k->uid) extras |= kAttrUidFollows;
        const size_t at = now->size();
        if (before && at < before->size() && (*before)[at] && SameColumn((*before)[at], k)) extras |= kAttrColumnAbove;
      }
      WriteTree(element(const_cast<dom::Node*>(k)), st, node.Item(), extras);
      last = IsCell(k) ? k : nullptr;
      if (now) now->push_back(IsCell(k) ? k : nullptr);
    }
  }
  if (g_build) {
    g_build->rowBefore = before;
    g_build->rowNow = now;
  }
}

// A bare plain cell (see PlainCellOf) as WriteTree writes it, with what its block
// decides asked once a build: of its attributes only its place, state, uid, its
// parent's flow, its text and its font vary.
void WritePlainCell(const element& e, const BuildCache::PlainCell& plain, MirrorState* st, Js& o,
                    unsigned extras) {
  static const dom::Name kTd(L"td");
  const dom::Node* n = e.node();
  JsArray node(o);
  node.Item().s += n->tag == kTd ? "\"td\"" : "\"th\"";
  {
    JsObject a(node.Item());
    const std::wstring& base = e.document() ? e.document()->base_url() : std::wstring();
    a.Members(PlainCellMembers(e, plain, extras, base));
    if (std::wstring share = FlowShare(e); !share.empty())
      if (std::string css = TranslateDeclarations(share, base); !css.empty()) a.Put("style", css);
    WriteStates(n->state, a);
    WriteUidMarks(e, extras, a);
    if (extras & kAttrFramed) a.Flag("data-qv-framed");
    WriteCellTitle(e, a);
    WriteStripMark(n, {}, a);
    if (!plain.undraggable && PointerForwarded(e, {}, true)) a.Flag("data-qv-drag");
  }
  WriteKids(n, st, node);
}

void WriteTree(const element& e, MirrorState* st, Js& o, unsigned extras) {
  int ctl = ViewCtl(e);
  if (const BuildCache::PlainCell* plain = ctl == CTL_NO ? g_build ? g_build->lastPlain : nullptr : nullptr;
      plain && plain->bare && g_build->ctlsOf == e.node()) {
    WritePlainCell(e, *plain, st, o, extras);
    return;
  }
  JsArray node(o);
  node.Item().Str(ViewTag(e, ctl));
  WriteAttributes(e, ctl, node.Item(), extras);
  if (WindowedList(e.node())) {
    WriteWindowKids(e, st, node);
    return;
  }
  switch (ctl) {
    case CTL_EDIT:
    case CTL_PASSWORD:
    case CTL_NUMERIC:
    case CTL_DECIMAL:
    case CTL_CURRENCY:
    case CTL_TEXTAREA:
    case CTL_PLAINTEXT:
      return;  // the value goes as a property
    case CTL_DATE:
    case CTL_TIME:
      if (e.tag() != L"input") {
        JsArray field(node.Item());
        field.Item().Str(std::string_view("input"));
        JsObject a(field.Item());
        a.Put("type", "tel");
        a.Put("data-qv-when", ctl == CTL_DATE ? "date" : "time");
        a.Put("autocomplete", "off");
        a.Put("size", ctl == CTL_DATE ? "8" : "7");
      }
      return;
    case CTL_SELECT_SINGLE:
    case CTL_SELECT_MULTIPLE:
    case CTL_DD_SELECT:
      if (EditableDropdown(e)) {
        if (element c = e.find_first(L":root > caption")) WriteTree(c, st, node.Item());
        if (element list = ctl::PopupOf(e)) WriteTree(list, st, node.Item());
        return;
      }
      for (auto& opt : ctl::Options(e)) WriteOption(opt, node.Item());
      return;
    default:
      break;
  }
  WriteKids(e.node(), st, node);
}

// ---------------- style sheets ----------------

std::wstring StripComments(const std::wstring& s) {
  std::wstring r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == L'"' || s[i] == L'\'') {
      wchar_t q = s[i];
      size_t j = i + 1;
      while (j < s.size() && s[j] != q) j += s[j] == L'\\' ? 2 : 1;
      r.append(s, i, std::min(j + 1, s.size()) - i);
      i = j;
      continue;
    }
    if (s[i] == L'/' && i + 1 < s.size() && s[i + 1] == L'*') {
      size_t end = s.find(L"*/", i + 2);
      if (end == std::wstring::npos) break;
      i = end + 1;
      continue;
    }
    r += s[i];
  }
  return r;
}

std::wstring Trim(std::wstring_view s) {
  return std::wstring(TrimmedView(s));
}

// Position of the '}' matching the '{' at `open`; npos when unbalanced.
size_t MatchBrace(const std::wstring& s, size_t open) {
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    wchar_t c = s[i];
    if (c == L'"' || c == L'\'') {
      size_t j = i + 1;
      while (j < s.size() && s[j] != c) j += s[j] == L'\\' ? 2 : 1;
      i = j;
    } else if (c == L'{') {
      ++depth;
    } else if (c == L'}') {
      if (--depth == 0) return i;
    }
  }
  return std::wstring::npos;
}

// Splits at a separator outside quotes and brackets.
std::vector<std::wstring> SplitTop(std::wstring_view s, wchar_t sep) {
  std::vector<std::wstring> out;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    wchar_t c = s[i];
    if (c == L'"' || c == L'\'') {
      size_t j = i + 1;
      while (j < s.size() && s[j] != c) j += s[j] == L'\\' ? 2 : 1;
      i = std::min(j, s.size());
    } else if (c == L'(' || c == L'[') {
      ++depth;
    } else if ((c == L')' || c == L']') && depth > 0) {
      --depth;
    } else if (c == sep && depth == 0) {
      out.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  out.emplace_back(s.substr(std::min(start, s.size())));
  return out;
}

bool IdentChar(wchar_t c) {
  return std::iswalnum(c) || c == L'-' || c == L'_';
}

std::wstring TranslateSelector(std::wstring_view sel, const std::wstring& set) {
  std::wstring out;
  bool hasRoot = false;
  for (size_t i = 0; i < sel.size(); ++i) {
    wchar_t c = sel[i];
    if (c == L'"' || c == L'\'') {
      size_t j = i + 1;
      while (j < sel.size() && sel[j] != c) j += sel[j] == L'\\' ? 2 : 1;
      out.append(sel.substr(i, std::min(j + 1, sel.size()) - i));
      i = j;
      continue;
    }
    if (c != L':' || (i + 1 < sel.size() && sel[i + 1] == L':')) {
      if (c == L':') {  // a pseudo-element: copy both colons
        out += L"::";
        ++i;
        continue;
      }
      out += c;
      continue;
    }
    size_t j = i + 1;
    while (j < sel.size() && IdentChar(sel[j])) ++j;
    std::wstring name = dom::LowerAscii(sel.substr(i + 1, j - i - 1));
    std::wstring repl;
    bool mapped = false;
    for (auto& s : kStates)
      if (name == qv::Utf8ToWide(s.pseudo)) {
        repl = L"[" + qv::Utf8ToWide(s.attr) + L"]";
        mapped = true;
      }
    if (name == L"enabled") repl = L":not([data-s-disabled])", mapped = true;
    if (name == L"pressed") repl = L":active", mapped = true;
    if (name == L"first") repl = L":first-child", mapped = true;
    if (name == L"last") repl = L":last-child", mapped = true;
    if (name == L"root" && !set.empty()) {
      repl = L"[data-set=\"" + set + L"\"]";
      mapped = hasRoot = true;
    }
    if (mapped) {
      out += repl;
      i = j - 1;
    } else {
      out += c;
    }
  }
  std::wstring t = Trim(out);
  if (!set.empty() && !hasRoot) t = L"[data-set=\"" + set + L"\"] " + t;
  return t;
}

// `N*` lengths share the free room of a flow: in the view that is flex growth.
bool StarLength(std::wstring_view v, std::wstring* weight) {
  std::wstring t = Trim(v);
  if (t.empty() || t.back() != L'*') return false;
  t.pop_back();
  if (t.empty()) t = L"1";
  for (wchar_t c : t)
    if (!std::iswdigit(c) && c != L'.') return false;
  *weight = t;
  return true;
}

std::wstring FixUrls(const std::wstring& v, const std::wstring& base, bool* blocked) {
  std::wstring out;
  size_t i = 0;
  for (;;) {
    size_t at = v.find(L"url(", i);
    if (at == std::wstring::npos) break;
    size_t end = v.find(L')', at);
    if (end == std::wstring::npos) break;
    std::wstring u = Trim(std::wstring_view(v).substr(at + 4, end - at - 4));
    if (u.size() >= 2 && (u[0] == L'"' || u[0] == L'\'')) u = u.substr(1, u.size() - 2);
    std::wstring abs = ViewUrl(ResolveFor(u, base));
    if (abs.empty()) *blocked = true;
    out.append(v, i, at - i);
    out += L"url(\"" + abs + L"\")";
    i = end + 1;
  }
  out.append(v, i, std::wstring::npos);
  return out;
}

// Properties whose values are lengths: the engine reads a bare number there as pixels
// (templates place their fields with "left:20;top:15"), standard CSS drops it.
bool LengthProperty(const std::wstring& name) {
  static const std::set<std::wstring> kLengths = {
      L"left",       L"top",          L"right",         L"bottom",       L"width",        L"height",
      L"min-width",  L"min-height",   L"max-width",     L"max-height",   L"margin",       L"margin-left",
      L"margin-top", L"margin-right", L"margin-bottom", L"padding",      L"padding-left", L"padding-top",
      L"padding-right", L"padding-bottom", L"font-size", L"text-indent", L"border-width", L"border-spacing"};
  return kLengths.count(name) > 0;  // (a bare line height is a factor in both)
}

std::wstring PixelsOfBareNumbers(const std::wstring& value) {
  std::wstring out;
  size_t i = 0;
  while (i < value.size()) {
    if (std::iswspace(value[i])) {
      out += value[i++];
      continue;
    }
    size_t j = i;
    while (j < value.size() && !std::iswspace(value[j])) ++j;
    const std::wstring token = value.substr(i, j - i);
    bool number = !token.empty();
    bool digit = false;
    for (size_t k = 0; k < token.size() && number; ++k) {
      const wchar_t c = token[k];
      digit = digit || std::iswdigit(c);
      number = std::iswdigit(c) || c == L'.' || ((c == L'-' || c == L'+') && k == 0);
    }
    out += token;
    if (number && digit && std::wcstod(token.c_str(), nullptr) != 0) out += L"px";
    i = j;
  }
  return out;
}

std::wstring TranslateDecl(const std::wstring& name, std::wstring value, const std::wstring& base) {
  if (name.empty() || value.empty()) return {};
  // the program's own properties; the view's own variables (a list's column widths) pass
  if (name[0] == L'-' && name.rfind(L"-webkit-", 0) != 0 && name.rfind(L"--qv-", 0) != 0) return {};
  static const std::set<std::wstring> kDropped = {L"behavior",   L"style-set",  L"context-menu", L"prototype",
                                                  L"aspect",     L"hit-margin", L"popup-position"};
  if (kDropped.count(name)) return {};
  // icons (barcode samples, grippers) are shown as a background picture of the box
  if (name.rfind(L"foreground-", 0) == 0) {
    const std::wstring what = name.substr(11);
    if (what != L"image" && what != L"repeat" && what != L"position" && what != L"size") return {};
    std::wstring t = TranslateDecl(L"background-" + what, value, base);
    if (what == L"image" && !t.empty()) t += L";background-repeat:no-repeat";
    return t;
  }
  std::wstring important;
  size_t imp = value.find(L"!important");
  if (imp != std::wstring::npos) {
    important = L" !important";
    value = Trim(std::wstring_view(value).substr(0, imp));
  }
  if (name == L"flow") {
    std::wstring v = dom::LowerAscii(Trim(value));
    if (v == L"vertical") return L"display:flex;flex-direction:column" + important;
    if (v == L"horizontal") return L"display:flex;flex-direction:row" + important;
    if (v == L"horizontal-flow" || v == L"h-flow") return L"display:flex;flex-wrap:wrap" + important;
    if (v == L"vertical-flow" || v == L"v-flow")
      return L"display:flex;flex-direction:column;flex-wrap:wrap" + important;
    if (v == L"stack") return L"display:grid" + important;
    return {};
  }
  std::wstring weight;
  if (StarLength(value, &weight)) {
    if (name == L"width" || name == L"height")
      return L"flex:" + weight + L" 1 0px;min-" + name + L":0" + important;
    if (name.rfind(L"margin", 0) == 0) return name + L":auto" + important;
    return {};
  }
  // the engine's %% (share of what is left) is closest to a plain percentage
  for (size_t p; (p = value.find(L"%%")) != std::wstring::npos;) value.erase(p, 1);
  if (LengthProperty(name)) value = PixelsOfBareNumbers(value);
  bool blocked = false;
  if (value.find(L"url(") != std::wstring::npos) value = FixUrls(value, base, &blocked);
  if (blocked) return {};
  return name + L":" + value + important;
}

std::wstring TranslateBlock(const std::wstring& body, const std::wstring& base) {
  std::wstring out;
  for (auto& d : SplitTop(body, L';')) {
    size_t colon = d.find(L':');
    if (colon == std::wstring::npos) continue;
    std::wstring t = TranslateDecl(dom::LowerAscii(Trim(std::wstring_view(d).substr(0, colon))),
                                   Trim(std::wstring_view(d).substr(colon + 1)), base);
    if (!t.empty()) out += t + L";";
  }
  return out;
}

void TranslateRules(const std::wstring& css, const std::wstring& base, const Document* doc,
                    const std::wstring& set, int depth, std::wstring& out) {
  size_t i = 0;
  while (i < css.size()) {
    while (i < css.size() && (std::iswspace(css[i]) || css[i] == L';')) ++i;
    if (i >= css.size()) break;
    if (css[i] == L'@') {
      size_t j = i + 1;
      while (j < css.size() && IdentChar(css[j])) ++j;
      std::wstring kw = dom::LowerAscii(std::wstring_view(css).substr(i + 1, j - i - 1));
      size_t brace = css.find_first_of(L"{;", j);
      if (brace == std::wstring::npos) break;
      std::wstring prelude = Trim(std::wstring_view(css).substr(j, brace - j));
      if (css[brace] == L';') {
        if (kw == L"import" && doc && depth < 8) {
          std::wstring u = prelude, media;
          if (u.rfind(L"url(", 0) == 0) {
            size_t close = u.find(L')');
            media = close == std::wstring::npos ? L"" : Trim(std::wstring_view(u).substr(close + 1));
            u = close == std::wstring::npos ? u.substr(4) : u.substr(4, close - 4);
          } else if (!u.empty() && (u[0] == L'"' || u[0] == L'\'')) {
            size_t close = u.find(u[0], 1);
            media = close == std::wstring::npos ? L"" : Trim(std::wstring_view(u).substr(close + 1));
            u = close == std::wstring::npos ? u.substr(1) : u.substr(1, close - 1);
          }
          u = Trim(u);
          if (u.size() >= 2 && (u[0] == L'"' || u[0] == L'\'')) u = u.substr(1, u.size() - 2);
          std::wstring url = ResolveFor(u, base);
          std::string bytes;
          if (AllowedUrl(url) && doc->LoadResource(url, bytes)) {
            std::wstring inner;
            TranslateRules(StripComments(qv::Utf8ToWide(bytes)), url, doc, set, depth + 1, inner);
            out += media.empty() ? inner : L"@media " + media + L"{" + inner + L"}";
          }
        }
        i = brace + 1;
        continue;
      }
      size_t close = MatchBrace(css, brace);
      if (close == std::wstring::npos) break;
      std::wstring inner = css.substr(brace + 1, close - brace - 1);
      if (kw == L"media") {
        std::wstring t;
        TranslateRules(inner, base, doc, set, depth, t);
        out += L"@media " + prelude + L"{" + t + L"}";
      } else if (kw == L"set") {
        std::wstring name = prelude;
        if (name.size() >= 2 && (name[0] == L'"' || name[0] == L'\'')) name = name.substr(1, name.size() - 2);
        TranslateRules(inner, base, doc, name, depth, out);
      }
      i = close + 1;
      continue;
    }
    size_t brace = css.find(L'{', i);
    if (brace == std::wstring::npos) break;
    size_t close = MatchBrace(css, brace);
    if (close == std::wstring::npos) break;
    std::wstring sel;
    for (auto& part : SplitTop(std::wstring_view(css).substr(i, brace - i), L',')) {
      std::wstring t = TranslateSelector(Trim(part), set);
      if (!t.empty()) sel += (sel.empty() ? L"" : L",") + t;
    }
    std::wstring body = TranslateBlock(css.substr(brace + 1, close - brace - 1), base);
    if (!sel.empty() && !body.empty()) out += sel + L"{" + body + L"}\n";
    i = close + 1;
  }
}

#define COLUMN_RULES "table.listview>tr>:nth-child(1){width:var(--qv-g1,var(--qv-c1))!important}table.listview>tr>:nth-child(2){width:var(--qv-g2,var(--qv-c2))!important}table.listview>tr>:nth-child(3){width:var(--qv-g3,var(--qv-c3))!important}table.listview>tr>:nth-child(4){width:var(--qv-g4,var(--qv-c4))!important}table.listview>tr>:nth-child(5){width:var(--qv-g5,var(--qv-c5))!important}table.listview>tr>:nth-child(6){width:var(--qv-g6,var(--qv-c6))!important}table.listview>tr>:nth-child(7){width:var(--qv-g7,var(--qv-c7))!important}table.listview>tr>:nth-child(8){width:var(--qv-g8,var(--qv-c8))!important}table.listview>tr>:nth-child(9){width:var(--qv-g9,var(--qv-c9))!important}table.listview>tr>:nth-child(10){width:var(--qv-g10,var(--qv-c10))!important}table.listview>tr>:nth-child(11){width:var(--qv-g11,var(--qv-c11))!important}table.listview>tr>:nth-child(12){width:var(--qv-g12,var(--qv-c12))!important}table.listview>tr>:nth-child(13){width:var(--qv-g13,var(--qv-c13))!important}table.listview>tr>:nth-child(14){width:var(--qv-g14,var(--qv-c14))!important}table.listview>tr>:nth-child(15){width:var(--qv-g15,var(--qv-c15))!important}table.listview>tr>:nth-child(16){width:var(--qv-g16,var(--qv-c16))!important}table.listview>tr>:nth-child(17){width:var(--qv-g17,var(--qv-c17))!important}table.listview>tr>:nth-child(18){width:var(--qv-g18,var(--qv-c18))!important}table.listview>tr>:nth-child(19){width:var(--qv-g19,var(--qv-c19))!important}table.listview>tr>:nth-child(20){width:var(--qv-g20,var(--qv-c20))!important}table.listview>tr>:nth-child(21){width:var(--qv-g21,var(--qv-c21))!important}table.listview>tr>:nth-child(22){width:var(--qv-g22,var(--qv-c22))!important}table.listview>tr>:nth-child(23){width:var(--qv-g23,var(--qv-c23))!important}table.listview>tr>:nth-child(24){width:var(--qv-g24,var(--qv-c24))!important}table.listview>tr>:nth-child(25){width:var(--qv-g25,var(--qv-c25))!important}table.listview>tr>:nth-child(26){width:var(--qv-g26,var(--qv-c26))!important}table.listview>tr>:nth-child(27){width:var(--qv-g27,var(--qv-c27))!important}table.listview>tr>:nth-child(28){width:var(--qv-g28,var(--qv-c28))!important}table.listview>tr>:nth-child(29){width:var(--qv-g29,var(--qv-c29))!important}table.listview>tr>:nth-child(30){width:var(--qv-g30,var(--qv-c30))!important}table.listview>tr>:nth-child(31){width:var(--qv-g31,var(--qv-c31))!important}table.listview>tr>:nth-child(32){width:var(--qv-g32,var(--qv-c32))!important}table.listview>tr>:nth-child(33){width:var(--qv-g33,var(--qv-c33))!important}table.listview>tr>:nth-child(34){width:var(--qv-g34,var(--qv-c34))!important}table.listview>tr>:nth-child(35){width:var(--qv-g35,var(--qv-c35))!important}table.listview>tr>:nth-child(36){width:var(--qv-g36,var(--qv-c36))!important}table.listview>tr>:nth-child(37){width:var(--qv-g37,var(--qv-c37))!important}table.listview>tr>:nth-child(38){width:var(--qv-g38,var(--qv-c38))!important}table.listview>tr>:nth-child(39){width:var(--qv-g39,var(--qv-c39))!important}table.listview>tr>:nth-child(40){width:var(--qv-g40,var(--qv-c40))!important}table.listview>tr>:nth-child(41){width:var(--qv-g41,var(--qv-c41))!important}table.listview>tr>:nth-child(42){width:var(--qv-g42,var(--qv-c42))!important}table.listview>tr>:nth-child(43){width:var(--qv-g43,var(--qv-c43))!important}table.listview>tr>:nth-child(44){width:var(--qv-g44,var(--qv-c44))!important}table.listview>tr>:nth-child(45){width:var(--qv-g45,var(--qv-c45))!important}table.listview>tr>:nth-child(46){width:var(--qv-g46,var(--qv-c46))!important}table.listview>tr>:nth-child(47){width:var(--qv-g47,var(--qv-c47))!important}table.listview>tr>:nth-child(48){width:var(--qv-g48,var(--qv-c48))!important}table.listview>tr>:nth-child(49){width:var(--qv-g49,var(--qv-c49))!important}table.listview>tr>:nth-child(50){width:var(--qv-g50,var(--qv-c50))!important}table.listview>tr>:nth-child(51){width:var(--qv-g51,var(--qv-c51))!important}table.listview>tr>:nth-child(52){width:var(--qv-g52,var(--qv-c52))!important}table.listview>tr>:nth-child(53){width:var(--qv-g53,var(--qv-c53))!important}table.listview>tr>:nth-child(54){width:var(--qv-g54,var(--qv-c54))!important}table.listview>tr>:nth-child(55){width:var(--qv-g55,var(--qv-c55))!important}table.listview>tr>:nth-child(56){width:var(--qv-g56,var(--qv-c56))!important}table.listview>tr>:nth-child(57){width:var(--qv-g57,var(--qv-c57))!important}table.listview>tr>:nth-child(58){width:var(--qv-g58,var(--qv-c58))!important}table.listview>tr>:nth-child(59){width:var(--qv-g59,var(--qv-c59))!important}table.listview>tr>:nth-child(60){width:var(--qv-g60,var(--qv-c60))!important}table.listview>tr>:nth-child(61){width:var(--qv-g61,var(--qv-c61))!important}table.listview>tr>:nth-child(62){width:var(--qv-g62,var(--qv-c62))!important}table.listview>tr>:nth-child(63){width:var(--qv-g63,var(--qv-c63))!important}table.listview>tr>:nth-child(64){width:var(--qv-g64,var(--qv-c64))!important}table.listview>tr>:nth-child(65){width:var(--qv-g65,var(--qv-c65))!important}table.listview>tr>:nth-child(66){width:var(--qv-g66,var(--qv-c66))!important}table.listview>tr>:nth-child(67){width:var(--qv-g67,var(--qv-c67))!important}table.listview>tr>:nth-child(68){width:var(--qv-g68,var(--qv-c68))!important}table.listview>tr>:nth-child(69){width:var(--qv-g69,var(--qv-c69))!important}table.listview>tr>:nth-child(70){width:var(--qv-g70,var(--qv-c70))!important}table.listview>tr>:nth-child(71){width:var(--qv-g71,var(--qv-c71))!important}table.listview>tr>:nth-child(72){width:var(--qv-g72,var(--qv-c72))!important}table.listview>tr>:nth-child(73){width:var(--qv-g73,var(--qv-c73))!important}table.listview>tr>:nth-child(74){width:var(--qv-g74,var(--qv-c74))!important}table.listview>tr>:nth-child(75){width:var(--qv-g75,var(--qv-c75))!important}table.listview>tr>:nth-child(76){width:var(--qv-g76,var(--qv-c76))!important}table.listview>tr>:nth-child(77){width:var(--qv-g77,var(--qv-c77))!important}table.listview>tr>:nth-child(78){width:var(--qv-g78,var(--qv-c78))!important}table.listview>tr>:nth-child(79){width:var(--qv-g79,var(--qv-c79))!important}table.listview>tr>:nth-child(80){width:var(--qv-g80,var(--qv-c80))!important}table.listview>tr>:nth-child(81){width:var(--qv-g81,var(--qv-c81))!important}table.listview>tr>:nth-child(82){width:var(--qv-g82,var(--qv-c82))!important}table.listview>tr>:nth-child(83){width:var(--qv-g83,var(--qv-c83))!important}table.listview>tr>:nth-child(84){width:var(--qv-g84,var(--qv-c84))!important}table.listview>tr>:nth-child(85){width:var(--qv-g85,var(--qv-c85))!important}table.listview>tr>:nth-child(86){width:var(--qv-g86,var(--qv-c86))!important}table.listview>tr>:nth-child(87){width:var(--qv-g87,var(--qv-c87))!important}table.listview>tr>:nth-child(88){width:var(--qv-g88,var(--qv-c88))!important}table.listview>tr>:nth-child(89){width:var(--qv-g89,var(--qv-c89))!important}table.listview>tr>:nth-child(90){width:var(--qv-g90,var(--qv-c90))!important}table.listview>tr>:nth-child(91){width:var(--qv-g91,var(--qv-c91))!important}table.listview>tr>:nth-child(92){width:var(--qv-g92,var(--qv-c92))!important}table.listview>tr>:nth-child(93){width:var(--qv-g93,var(--qv-c93))!important}table.listview>tr>:nth-child(94){width:var(--qv-g94,var(--qv-c94))!important}table.listview>tr>:nth-child(95){width:var(--qv-g95,var(--qv-c95))!important}table.listview>tr>:nth-child(96){width:var(--qv-g96,var(--qv-c96))!important}table.listview>tr>:nth-child(97){width:var(--qv-g97,var(--qv-c97))!important}table.listview>tr>:nth-child(98){width:var(--qv-g98,var(--qv-c98))!important}table.listview>tr>:nth-child(99){width:var(--qv-g99,var(--qv-c99))!important}table.listview>tr>:nth-child(100){width:var(--qv-g100,var(--qv-c100))!important}table.listview>tr>:nth-child(101){width:var(--qv-g101,var(--qv-c101))!important}table.listview>tr>:nth-child(102){width:var(--qv-g102,var(--qv-c102))!important}table.listview>tr>:nth-child(103){width:var(--qv-g103,var(--qv-c103))!important}table.listview>tr>:nth-child(104){width:var(--qv-g104,var(--qv-c104))!important}table.listview>tr>:nth-child(105){width:var(--qv-g105,var(--qv-c105))!important}table.listview>tr>:nth-child(106){width:var(--qv-g106,var(--qv-c106))!important}table.listview>tr>:nth-child(107){width:var(--qv-g107,var(--qv-c107))!important}table.listview>tr>:nth-child(108){width:var(--qv-g108,var(--qv-c108))!important}table.listview>tr>:nth-child(109){width:var(--qv-g109,var(--qv-c109))!important}table.listview>tr>:nth-child(110){width:var(--qv-g110,var(--qv-c110))!important}table.listview>tr>:nth-child(111){width:var(--qv-g111,var(--qv-c111))!important}table.listview>tr>:nth-child(112){width:var(--qv-g112,var(--qv-c112))!important}table.listview>tr>:nth-child(113){width:var(--qv-g113,var(--qv-c113))!important}table.listview>tr>:nth-child(114){width:var(--qv-g114,var(--qv-c114))!important}table.listview>tr>:nth-child(115){width:var(--qv-g115,var(--qv-c115))!important}table.listview>tr>:nth-child(116){width:var(--qv-g116,var(--qv-c116))!important}table.listview>tr>:nth-child(117){width:var(--qv-g117,var(--qv-c117))!important}table.listview>tr>:nth-child(118){width:var(--qv-g118,var(--qv-c118))!important}table.listview>tr>:nth-child(119){width:var(--qv-g119,var(--qv-c119))!important}table.listview>tr>:nth-child(120){width:var(--qv-g120,var(--qv-c120))!important}table.listview>tr>:nth-child(121){width:var(--qv-g121,var(--qv-c121))!important}table.listview>tr>:nth-child(122){width:var(--qv-g122,var(--qv-c122))!important}table.listview>tr>:nth-child(123){width:var(--qv-g123,var(--qv-c123))!important}table.listview>tr>:nth-child(124){width:var(--qv-g124,var(--qv-c124))!important}table.listview>tr>:nth-child(125){width:var(--qv-g125,var(--qv-c125))!important}table.listview>tr>:nth-child(126){width:var(--qv-g126,var(--qv-c126))!important}table.listview>tr>:nth-child(127){width:var(--qv-g127,var(--qv-c127))!important}table.listview>tr>:nth-child(128){width:var(--qv-g128,var(--qv-c128))!important}table.listview>tr>:nth-child(129){width:var(--qv-g129,var(--qv-c129))!important}table.listview>tr>:nth-child(130){width:var(--qv-g130,var(--qv-c130))!important}table.listview>tr>:nth-child(131){width:var(--qv-g131,var(--qv-c131))!important}table.listview>tr>:nth-child(132){width:var(--qv-g132,var(--qv-c132))!important}table.listview>tr>:nth-child(133){width:var(--qv-g133,var(--qv-c133))!important}table.listview>tr>:nth-child(134){width:var(--qv-g134,var(--qv-c134))!important}table.listview>tr>:nth-child(135){width:var(--qv-g135,var(--qv-c135))!important}table.listview>tr>:nth-child(136){width:var(--qv-g136,var(--qv-c136))!important}table.listview>tr>:nth-child(137){width:var(--qv-g137,var(--qv-c137))!important}table.listview>tr>:nth-child(138){width:var(--qv-g138,var(--qv-c138))!important}table.listview>tr>:nth-child(139){width:var(--qv-g139,var(--qv-c139))!important}table.listview>tr>:nth-child(140){width:var(--qv-g140,var(--qv-c140))!important}table.listview>tr>:nth-child(141){width:var(--qv-g141,var(--qv-c141))!important}table.listview>tr>:nth-child(142){width:var(--qv-g142,var(--qv-c142))!important}table.listview>tr>:nth-child(143){width:var(--qv-g143,var(--qv-c143))!important}table.listview>tr>:nth-child(144){width:var(--qv-g144,var(--qv-c144))!important}table.listview>tr>:nth-child(145){width:var(--qv-g145,var(--qv-c145))!important}table.listview>tr>:nth-child(146){width:var(--qv-g146,var(--qv-c146))!important}table.listview>tr>:nth-child(147){width:var(--qv-g147,var(--qv-c147))!important}table.listview>tr>:nth-child(148){width:var(--qv-g148,var(--qv-c148))!important}table.listview>tr>:nth-child(149){width:var(--qv-g149,var(--qv-c149))!important}table.listview>tr>:nth-child(150){width:var(--qv-g150,var(--qv-c150))!important}table.listview>tr>:nth-child(151){width:var(--qv-g151,var(--qv-c151))!important}table.listview>tr>:nth-child(152){width:var(--qv-g152,var(--qv-c152))!important}table.listview>tr>:nth-child(153){width:var(--qv-g153,var(--qv-c153))!important}table.listview>tr>:nth-child(154){width:var(--qv-g154,var(--qv-c154))!important}table.listview>tr>:nth-child(155){width:var(--qv-g155,var(--qv-c155))!important}table.listview>tr>:nth-child(156){width:var(--qv-g156,var(--qv-c156))!important}table.listview>tr>:nth-child(157){width:var(--qv-g157,var(--qv-c157))!important}table.listview>tr>:nth-child(158){width:var(--qv-g158,var(--qv-c158))!important}table.listview>tr>:nth-child(159){width:var(--qv-g159,var(--qv-c159))!important}table.listview>tr>:nth-child(160){width:var(--qv-g160,var(--qv-c160))!important}"
// What the engine's own sheet does, for the view.
constexpr const char* kEngineSheet =
    "head,script,style,popup,menu.popup,menu.context,button>menu,li>menu{display:none}"
    "popup[data-s-popup],menu[data-s-popup]{display:block;position:absolute;z-index:1000}"
    // an open menu looks like one; the engine opens only the top level, so the items'
    // own submenus open on hover and their items still click through to the engine
    "menu[data-s-popup],menu[data-s-popup] menu{list-style:none;margin:0;padding:2px 0;"
    "background:#fff;color:#222;border:1px solid #999;box-shadow:2px 2px 4px rgba(0,0,0,.25);"
    "white-space:nowrap;text-align:left;min-width:120px;font-weight:normal}"
    // below every page rule: an item a page hides (li.temp) stays hidden
    ":where(menu[data-s-popup] li){display:block;position:relative;cursor:default}"
    // the engine refuses a disabled item; it looks so
    "menu[data-s-popup] li[data-s-disabled]{color:#999}"
    "menu[data-s-popup] li:hover>menu,menu[data-s-popup] li>menu[data-s-popup]{display:block;position:absolute;"
    "left:100%;top:-3px;z-index:1001}"
    "menu[data-s-popup] li[data-qv-sub]{padding-right:20px!important}"
    "menu[data-s-popup] li[data-qv-sub]::after{content:'\\25B8';position:absolute;right:5px;top:0;bottom:0;"
    "display:flex;align-items:center;color:#555}"
    // the item the keyboard stands on
    "menu[data-s-popup] li[data-s-current]{background-color:#cfe4f7}"
    "[hidden]{display:none}"
    "[data-qv-ctl]{margin:0;padding:0;border:0;box-sizing:content-box;font:inherit;color:inherit;"
    "background:transparent}"
    "[data-qv-ctl=block]{display:block;width:100%}"
    // a multi-line field the engine frames: the frame drawn inside its box, which stays
    // the engine's
    "[data-qv-ctl=area]{outline:1px solid #a9a9a9;outline-offset:-1px;background-color:#fff}"
    // a windowed list scrolls itself when the page gives it a height, as in the engine;
    // its rows lie edge to edge there, so the spacers stand for exactly the rows left out
    "table[data-rw]{display:block;overflow:auto;border-spacing:0}"
    // every list lies as in the engine: rows at their own height from the top, never
    // spread over a taller table, which scrolls them instead; each row of a short list
    // lays its cells out alone, a cell with a width keeping it and the others sharing
    // the rest alike (a windowed list keeps one table for its rows and spacers)
    "table.listview{display:block;overflow:auto;border-spacing:0}"
    "table.listview:not([data-rw])>tr{display:table;table-layout:fixed;width:100%;border-spacing:0}"
    // columns as wide as the page, the saved layout or their heading asks: a list wider
    // than its room scrolls sideways inside itself, its heading moving along and staying
    // on top as the rows scroll; a cell shows one line, clipped with an ellipsis
    "table.listview:not([data-rw])>tr{width:max(100%,var(--qv-w,0px))}"
    "table.listview[data-rw]{border-collapse:separate}"
    "table.listview>tr>td,table.listview>tr>th{box-sizing:border-box;white-space:nowrap;overflow:hidden;"
    "text-overflow:ellipsis}"
    "table.listview>tr:first-child{position:sticky;top:0;z-index:2;background-color:#f0f0f0}"
    "table.listview>tr:first-child>*{background-color:#f0f0f0}"
    // each row is a table of its own: a page's width on a heading cell alone would part
    // the heading from its column, so the measured widths (which take it in) win
    COLUMN_RULES
    // a row of buttons alone that ends a panel stays in view while the panel scrolls
    // (a filter panel's 筛选 below a long list of filters)
    "div:last-child:has(>button):not(:has(>:not(button))){position:sticky;bottom:0;z-index:1;"
    "background-color:#fff}"
    // tab strips: one row of tabs, the selected one marked; only its panel is shown
    "[data-qv-strip]{display:flex;flex-wrap:nowrap;align-items:flex-end;overflow:hidden;white-space:nowrap;"
    "border-bottom:1px solid #9a9a9a;padding:2px 2px 0;margin-bottom:2px}"
    "[data-qv-strip]>[data-qv-tab]{display:block;flex:0 1 auto;min-width:2.3em;overflow:hidden;"
    "text-overflow:ellipsis;padding:2px 5px;margin:0 1px 0 0;border:1px solid #b0b0b0;border-bottom:0;"
    "border-radius:3px 3px 0 0;background:#e6e6e6;cursor:default}"
    "[data-qv-strip]>[data-qv-tab][selected]{background:#fff;font-weight:bold;border-color:#8a8a8a}"
    // a tab with buttons of its own (its close button) keeps them whole: only its caption
    // gives way, to an ellipsis, when many tabs share the strip
    "[data-qv-strip]>[data-qv-tab]:has(>button){display:flex!important;align-items:baseline}"
    "[data-qv-strip]>[data-qv-tab]:has(>button)>*{flex:none}"
    "[data-qv-strip]>[data-qv-tab]:has(>button)>:not(button){flex:0 1 auto;min-width:0;overflow:hidden;"
    "text-overflow:ellipsis}"
    "[data-qv-tabs] [data-qv-panel]:not([selected]){display:none!important}"
    // a window the window manager frames shows its title there: the page's own caption,
    // buttons and frame pieces would stand beside it
    // (a caption that holds buttons of the page's own keeps them)
    "html[data-qv-framed] [data-qv-caption],html[data-qv-framed] .sys_caption .sys_title,"
    "html[data-qv-framed] .sys_caption .sys_icon,html[data-qv-framed] .sys_btn_close,"
    "html[data-qv-framed] .sys_btn_max,html[data-qv-framed] .sys_btn_min,"
    "html[data-qv-framed] .sys_frame{display:none!important}"
    // a checkable list's check box has the first cell's left edge to itself
    "table.listview[checkable]>tr>td:first-child:not([sf]):not([ewb]),"
    "table.listview[checkable]>tr>th:first-child{padding-left:18px}"
    // the engine's tree widget: its options one under the other, nested ones indented
    "widget{display:inline-block}"
    "widget[type=tree]{display:block;overflow:auto;cursor:default}"
    "[data-qv-option]{display:block;white-space:nowrap;padding:1px 2px}"
    "[data-qv-option] [data-qv-option]{margin-left:14px;background-color:#fff}"
    "[data-qv-option][data-s-current]{background-color:#99c9ef}"
    "[data-qv-option][data-s-collapsed]>[data-qv-option]{display:none}"
    // a check list: its options one under the other, each with its check box; four rows
    // high unless the page says otherwise, as a list box is
    "widget[data-qv-checks]{display:inline-block;overflow:hidden auto;cursor:default;vertical-align:top;"
    "background:#fff;border:1px solid #a0a0a0;box-sizing:border-box;height:calc(4 * (1.3em + 2px) + 2px)}"
    "widget[data-qv-checks][data-qv-scroll]{overflow-y:scroll}"
    "[data-qv-check]{padding:1px 4px 1px 2px;line-height:1.3em;overflow:hidden;text-overflow:ellipsis}"
    "[data-qv-check]::before{content:'';display:inline-block;box-sizing:border-box;width:13px;height:13px;"
    "margin:0 4px 0 0;vertical-align:-2px;border:1px solid #707070;border-radius:2px;background:#fff}"
    "[data-qv-check][data-s-checked]::before{content:'\\2713';background:#2b6cb0;border-color:#2b6cb0;color:#fff;"
    "font-size:11px;line-height:11px;text-align:center;font-weight:bold}"
    "[data-qv-check][data-s-disabled]{color:#999}"
    // the engine's check box and radio widgets: their text after a box the engine ticks
    // (the view has no native box for a widget holding its own text)
    "widget[type=checkbox],widget[type=radio]{cursor:default;white-space:nowrap}"
    "widget[type=checkbox]::before,widget[type=radio]::before{content:'';display:inline-block;"
    "box-sizing:border-box;width:13px;height:13px;margin:0 4px 0 0;vertical-align:-2px;"
    "border:1px solid #707070;border-radius:2px;background:#fff}"
    "widget[type=radio]::before{border-radius:50%}"
    "widget[type=checkbox][data-s-checked]::before{content:'\\2713';background:#2b6cb0;border-color:#2b6cb0;"
    "color:#fff;font-size:11px;line-height:11px;text-align:center;font-weight:bold}"
    "widget[type=radio][data-s-checked]::before{background:radial-gradient(circle,#2b6cb0 0 3px,#fff 4px)}"
    "widget[type=checkbox][data-s-disabled],widget[type=radio][data-s-disabled]{color:#999}"
    // a drop-down holding a check list: the caption is its closed box, the popup opens
    // under it
    "widget[data-qv-dd]{display:inline-block;position:relative;vertical-align:middle;cursor:default;"
    "min-width:60px}"
    "widget[data-qv-dd]>caption{display:block;box-sizing:border-box;min-height:calc(1.4em + 4px);"
    "padding:1px 18px 1px 4px;border:1px solid #a0a0a0;border-radius:2px;background:#fff;white-space:nowrap;"
    "overflow:hidden;text-overflow:ellipsis;text-align:left}"
    "widget[data-qv-dd]::after{content:'\\25BE';position:absolute;right:5px;top:2px;pointer-events:none;"
    "color:#444}"
    "widget[data-qv-dd]>popup[data-s-popup]{left:0;top:100%;min-width:100%;box-sizing:border-box;"
    "max-height:320px;overflow:auto;background:#fff;border:1px solid #888;"
    "box-shadow:2px 2px 4px rgba(0,0,0,.25);white-space:nowrap;text-align:left}"
    "widget[data-qv-dd]>popup widget[data-qv-checks]{display:block;border:0;overflow:visible;height:auto}"
    // a native field's own frame lies inside the width the page gives it, so a field of
    // 100% stays inside its cell
    "input,textarea,select{box-sizing:border-box}"

    // a button's caption stays on one line, as the engine draws it
    "button{white-space:nowrap}"
    // dragging on draggable content moves it in the engine, never selects text
    "[data-qv-drag],[data-qv-drag] *{-webkit-user-select:none;user-select:none}"
    "html,body{margin:0;padding:0}\n"
    // the page lies on the whole window, as in the engine: what a vertical flow of the
    // body shares out (a list of `height:*`) is the window's height
    "html{height:100%}body{min-height:100%;box-sizing:border-box}\n"
    // a picture without a source shows nothing, not a frame for a missing one
    "img:not([src]){visibility:hidden}\n"
    // an editable drop-down is its caption's text field, with an arrow that opens its
    // list under it
    "widget[data-qv-combo]{display:inline-block;position:relative;vertical-align:middle;cursor:default}"
    "widget[data-qv-combo]>input{width:100%;box-sizing:border-box;padding-right:16px}"
    "widget[data-qv-combo]::after{content:'\\25BE';position:absolute;right:2px;top:0;bottom:0;width:14px;"
    "display:flex;align-items:center;justify-content:center;color:#444}"
    "widget[data-qv-combo]>popup[data-s-popup]{left:0;top:100%;min-width:100%;box-sizing:border-box;"
    "max-height:320px;overflow:auto;background:#fff;border:1px solid #888;"
    "box-shadow:2px 2px 4px rgba(0,0,0,.25);white-space:nowrap;text-align:left}"
    "widget[data-qv-combo]>popup [data-qv-option]{padding:1px 4px;line-height:1.3em}"
    "widget[data-qv-combo]>popup [data-qv-option]:hover{background-color:#99c9ef}"
    "widget[data-qv-combo]>popup [data-qv-option][data-s-checked]{background-color:#cfe4f7}"
    "widget[data-qv-combo]>popup [data-qv-option][hidden]{display:none}"
    "widget[data-qv-combo]>popup optgroup{display:block}"
    // a date or time widget is the view's own field inside the widget's box
    "widget[data-qv-picker]{display:inline-block;vertical-align:middle}"
    "widget[data-qv-picker]>input{width:100%;height:100%;box-sizing:border-box;font:inherit}\n"
    // a date or time field is as wide as the view's own ones were where the page gives
    // it no width (a rule of the page always wins); a date field's calendar opens from
    // the arrow at its right
    // (a date widget as wide as the field it holds, whose width a page may give it)
    "input:where([data-qv-when=date]){width:86px}input:where([data-qv-when=time]){width:72px}"
    "widget:where([data-qv-picker]){width:max-content}input:where([data-qv-when]){box-sizing:border-box}"
    // and never narrower than its whole value beside the arrow, whatever width the page
    // gives it or the widget round it
    "input[data-qv-when=date],widget[data-qv-picker=date]{min-width:calc(10ch + 22px)}"
    "input[data-qv-when=time],widget[data-qv-picker=time]{min-width:calc(8ch + 10px)}"
    "input[data-qv-when=date]{padding-right:12px;background:#fff url(\"data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' "
    "width='8' height='5'%3E%3Cpath d='M0 0h8L4 5z' fill='%23555'/%3E%3C/svg%3E\") no-repeat right 3px center}\n"
    "input[data-qv-when=date][data-s-disabled],input[data-qv-when=date][data-s-readonly]{background-image:none}\n"
    // a read-only field looks it and shows no focus ring: it takes no typing
    "input[data-s-readonly],textarea[data-s-readonly]{background:#f2f2f2;color:#444;border-color:#d0d0d0;"
    "outline:none;caret-color:transparent}\n";

// ---------------- operations ----------------

bool HasAncestorIn(const dom::Node* n, const std::set<const dom::Node*>& set) {
  for (const dom::Node* p = n->parent; p; p = p->parent)
    if (set.count(p)) return true;
  return false;
}

element BodyOf(const Document& doc) {
  element root = doc.root();
  return root ? root.find_first(L":root > body") : element();
}

void WritePageOp(Document& doc, MirrorState& st, bool withCss, Js& o) {
  JsObject op(o);
  op.Put("op", "page");
  element root = doc.root();
  WriteAttributes(root, CTL_NO, op.Key("root"), kAttrValue | (st.framed ? unsigned(kAttrFramed) : 0u));
  element body = BodyOf(doc);
  const dom::Node* holder = body ? body.node() : root.node();
  {
    JsArray kids(op.Key("kids"));
    WriteKids(holder, &st, kids, true);
  }
  if (body)
    WriteAttributes(body, CTL_NO, op.Key("body"));
  else
    op.Key("body").s += "{}";
  if (withCss) {
    std::string css = PageStyleSheet(doc);
    st.cssHash = std::hash<std::string>{}(css);
    op.Put("css", css);
  }
}

// The attributes as an attrs op sends them, a field's text left out: for a field, what
// typing alone never changes.
std::string AttrsText(const element& e, unsigned extras = 0) {
  Js o;
  WriteAttributes(e, ViewCtl(e), o, extras);
  return std::move(o.s);
}

std::size_t FieldAttrsHash(const std::string& attrs) {
  return std::hash<std::string>{}(attrs);
}

void NoteRenderedFields(const element& e, MirrorState& st) {
  auto note = [&st](const element& f) {
    if (!IsNativeTextControl(f)) return;
    auto& ed = st.edits[f.uid()];
    ed.viewValue = ctl::EditText(f);
    ed.attrs = FieldAttrsHash(AttrsText(f));
  };
  // every element under it, walked directly: a selector would be matched at each
  std::vector<const dom::Node*> todo{e.node()};
  while (!todo.empty()) {
    const dom::Node* n = todo.back();
    todo.pop_back();
    note(element(const_cast<dom::Node*>(n)));
    // a windowed list's view holds its rows in view only: the others, mostly rows whose
    // cells still wait as data, are not made for a walk of what the view shows
    if (auto w = st.windows.find(n->uid); w != st.windows.end() && WindowedList(n)) {
      const element t(const_cast<dom::Node*>(n));
      for (unsigned i = std::min(w->second.end, t.children_count()); i-- > w->second.first;)
        todo.push_back(t.child(i).node());
      continue;
    }
    const auto& kids = n->element_kids();
    for (size_t k = kids.size(); k-- > 0;)
      if (!kids[k]->text_node) todo.push_back(kids[k]);
  }
}

// {"op":"replace","uid":N,"node":tree}
void WriteReplaceOp(const element& e, MirrorState& st, Js& o) {
  JsObject op(o);
  op.Put("op", "replace");
  op.Key("uid").Num(static_cast<unsigned long long>(e.uid()));
  WriteTree(e, &st, op.Key("node"));
}

// {"op":"attrs","uid":N,"attrs":{...}} of what AttrsText wrote
void WriteAttrsOp(const element& e, const std::string& attrs, Js& o) {
  JsObject op(o);
  op.Put("op", "attrs");
  op.Key("uid").Num(static_cast<unsigned long long>(e.uid()));
  op.Key("attrs").s += attrs;
}

// An op made as a value (the small ones), written as text.
void WriteValue(const json& v, Js& o) {
  o.s += v.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

json ElementTree(const element& e) {
  if (!e) return json();
  BuildScope scope;
  Js o;
  WriteTree(e, nullptr, o);
  return json::parse(o.s);
}

bool IsWindowedList(const element& e) {
  return e && !e.node()->text_node && WindowedList(e.node());
}

json ElementAttributes(const element& e) {
  if (!e) return json::object();
  BuildScope scope;
  Js o;
  WriteAttributes(e, ViewCtl(e), o);
  return json::parse(o.s);
}

bool LocalFileAllowed(const std::string& path) {
  if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return false;
  for (size_t a = 1; a <= path.size();) {
    size_t b = path.find('/', a);
    if (b == std::string::npos) b = path.size();
    const std::string_view seg = std::string_view(path).substr(a, b - a);
    if (seg == "." || seg == "..") return false;
    a = b + 1;
  }
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool LoadLocalPicture(const std::string& url, std::string* bytes, std::string* mime) {
  const std::string prefix = std::string(kLocalFileScheme) + ":";
  if (url.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string path = htmlayout::UrlUnescape(std::string_view(url).substr(prefix.size()));
  if (!NamedLocalFiles().count(path) || !LocalFileAllowed(path)) return false;
  // opened without waiting (a fifo put in the file's place) and checked on what was opened
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info{};
  constexpr off_t kMaxPicture = 64 << 20;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxPicture;
  std::string data;
  if (ok) {
    data.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    while (got < data.size()) {
      const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    data.resize(got);
  }
  ::close(fd);
  if (!ok) return false;
  auto starts = [&data](std::string_view magic) { return data.compare(0, magic.size(), magic) == 0; };
  const char* type = nullptr;
  if (starts("\x89PNG\r\n\x1a\n")) type = "image/png";
  else if (starts("\xff\xd8\xff")) type = "image/jpeg";
  else if (starts("GIF87a") || starts("GIF89a")) type = "image/gif";
  else if (starts("BM")) type = "image/bmp";
  else if (data.size() >= 12 && starts("RIFF") && data.compare(8, 4, "WEBP") == 0) type = "image/webp";
  if (!type) return false;
  *bytes = std::move(data);
  *mime = type;
  return true;
}

namespace {
// The view counts text in UTF-16 units, the engine in wide characters.
std::size_t Utf16Length(std::wstring_view s) {
  std::size_t n = 0;
  for (wchar_t c : s) n += static_cast<std::uint32_t>(c) > 0xFFFF ? 2 : 1;
  return n;
}
std::size_t WideIndexOfUtf16(std::wstring_view s, std::size_t units) {
  std::size_t i = 0, n = 0;
  while (i < s.size() && n < units) n += static_cast<std::uint32_t>(s[i++]) > 0xFFFF ? 2 : 1;
  return i;
}
}  // namespace

bool IsNativeTextControl(const element& e) {
  switch (ViewCtl(e)) {
    case CTL_EDIT:
    case CTL_PASSWORD:
    case CTL_NUMERIC:
    case CTL_DECIMAL:
    case CTL_CURRENCY:
    case CTL_TEXTAREA:
    case CTL_PLAINTEXT:
      return true;
    default:
      return false;
  }
}

std::string TranslateStyleSheet(const std::wstring& css, const std::wstring& base, const Document* doc) {
  std::wstring out;
  TranslateRules(StripComments(css), base, doc, L"", 0, out);
  return U8(out);
}

std::string TranslateDeclarations(const std::wstring& decls, const std::wstring& base) {
  return U8(TranslateBlock(StripComments(decls), base));
}

std::string PageStyleSheet(const Document& doc) {
  std::string css = kEngineSheet;
  for (auto& m : journal::MasterStyleSheetTexts()) css += TranslateStyleSheet(m, L"app:/", &doc);
  for (auto& s : journal::StyleSheetTexts(doc)) css += TranslateStyleSheet(s.text, s.base, &doc);
  return css;
}

namespace {

// Whether a change lies where the view holds it. A change of a windowed list's own
// rows is noted in `rows` (its window is sent again); one inside a row outside the
// window concerns nothing the view has.
bool InWindow(const dom::Node* n, unsigned kinds, MirrorState& st, std::set<const dom::Node*>* rows) {
  if (st.windows.empty()) return true;
  for (const dom::Node* c = n; c; c = c->parent) {
    auto it = st.windows.find(c->uid);
    if (it == st.windows.end() || c->text_node || !WindowedList(c)) continue;
    if (c == n) {
      if (!(kinds & journal::TREE)) return true;
      rows->insert(c);
      return false;  // its attributes go with its rows
    }
    // n is in the row that is c's child on the way up
    const dom::Node* row = n;
    while (row->parent != c) row = row->parent;
    unsigned i = element(const_cast<dom::Node*>(row)).index();
    return i >= it->second.first && i < it->second.end;
  }
  return true;
}

// Windowed lists whose rows changed or whose window moved get their rows again (the
// table itself stays, so the view keeps its scroll position); lists that left the page
// or are no longer windowed are forgotten, the latter replaced whole.
void SendWindows(Document& doc, MirrorState& st, const std::set<const dom::Node*>& trees,
                 const std::set<const dom::Node*>& rows, JsArray& ops) {
  for (auto it = st.windows.begin(); it != st.windows.end();) {
    element t = doc.GetElementByUID(it->first);
    const dom::Node* n = t ? t.node() : nullptr;
    if (!n || !t.is_connected() || trees.count(n) || HasAncestorIn(n, trees)) {
      if (!n || !t.is_connected() || !WindowedList(n))
        st.heldRows.erase(it->first), it = st.windows.erase(it);
      else
        ++it;  // sent whole this time
      continue;
    }
    if (!WindowedList(n)) {
      st.heldRows.erase(it->first);
      it = st.windows.erase(it);
      WriteReplaceOp(t, st, ops.Item());
      NoteRenderedFields(t, st);
      continue;
    }
    if (rows.count(n) || t.row_window() != it->second) {
      // Rows that came or went shift the others' places, by which their changes were
      // judged in view or not: then every row goes whole.
      const bool keepHeld = !rows.count(n);
      std::vector<element> written;
      {
        JsObject op(ops.Item());
        op.Put("op", "rows");
        op.Key("uid").Num(static_cast<unsigned long long>(t.uid()));
        WriteAttributes(t, ViewCtl(t), op.Key("attrs"));
        {
          JsArray kids(op.Key("kids"));
          WriteWindowKids(t, &st, kids, keepHeld, &written);
        }
        // where the engine has scrolled it (keyboard navigation does); the view follows
        // unless the user is scrolling it right now
        Point pos, size;
        Rect view;
        if (t.get_scroll_info(pos, view, size)) WriteValue(json::array({pos.x, pos.y}), op.Key("scroll"));
      }
      // a kept row's fields are as the view holds them: what the engine changed in them
      // goes as values below
      for (const element& row : written) NoteRenderedFields(row, st);
    }
    ++it;
  }
}

// The drop-down whose popup holds `n` when the view shows that drop-down as a native
// select (its popup is no node of the view); none otherwise.
const dom::Node* NativeSelectOfPopupPart(const dom::Node* n) {
  static const dom::Name kPopup(L"popup");
  for (const dom::Node* r = n; r && r->parent; r = r->parent) {
    if (r->tag != kPopup) continue;
    element owner(const_cast<dom::Node*>(r->parent));
    return ViewTag(owner, ViewCtl(owner)) == "select" ? r->parent : nullptr;
  }
  return nullptr;
}

}  // namespace

namespace {

void WriteOpsOf(Document& doc, MirrorState& st, JsArray& ops);

// What changed since the last update, then: what it sent is what the view holds.
void WriteOps(Document& doc, MirrorState& st, JsArray& ops) {
  {
    const journal::Writing writing(doc);
    WriteOpsOf(doc, st, ops);
  }
  journal::NoteSent(doc);
}

void WriteOpsOf(Document& doc, MirrorState& st, JsArray& ops) {
  BuildScope scope;
  g_build->compact = true;
  journal::Changes ch;
  bool any = journal::Take(doc, &ch);
  if (ch.whole || !st.pageSent) {
    st.edits.clear();
    st.windows.clear();
    st.heldRows.clear();
    WritePageOp(doc, st, true, ops.Item());
    st.pageSent = true;
    NoteRenderedFields(doc.root(), st);
    st.focusUid = 0;
  } else if (any) {
    auto* impl = doc.impl();
    std::set<const dom::Node*> trees;
    std::set<const dom::Node*> rowsOf;  // windowed lists whose own rows changed
    std::vector<std::pair<const dom::Node*, unsigned>> others;
    element root = doc.root(), body = BodyOf(doc);
    bool page = false;
    std::set<const dom::Node*> headings;  // lists whose heading row changed
    // a bind changes every row of its list: the list's heading and measured rows, once
    static const dom::Name kTr(L"tr");
    const dom::Node* rowsList = nullptr;
    const dom::Node* rowsHeader = nullptr;
    unsigned rowsEnd = 0;
    for (auto& [uid, kinds] : ch.changed) {
      const dom::Node* n = impl->nodes.find(uid);
      if (!n) continue;
      if (n->text_node) {
        n = n->parent;
        kinds = journal::TREE;
        if (!n) continue;
      }
      // A drop-down shown as a native select holds its options without their popup:
      // options filled or changed later (bind_select) are sent with the select.
      if (const dom::Node* owner = NativeSelectOfPopupPart(n)) {
        n = owner;
        kinds = journal::TREE;
      }
      element e(const_cast<dom::Node*>(n));
      if (!e.is_connected()) continue;
      // a heading that changed may change its column's width, which the list carries
      for (const dom::Node* r = n; r && r->parent; r = r->parent)
        if (r->tag == kTr && IsListTable(r->parent)) {
          // and so may the texts of a row its widths are read from, an edit's among them
          // (an amount worked out from a typed count)
          if (rowsList != r->parent) {
            const element list(const_cast<dom::Node*>(r->parent));
            rowsList = r->parent;
            rowsHeader = HeaderRowOf(list).node();
            rowsEnd = static_cast<unsigned>(ColumnRowsEnd(list));
          }
          const bool measured = element(const_cast<dom::Node*>(r)).index() < rowsEnd;
          if (rowsHeader == r || (measured && (kinds & journal::TREE)) ||
              (measured && n != r && IsNativeTextControl(e)))
            headings.insert(r->parent);
          break;
        }
      if (!InWindow(n, kinds, st, &rowsOf)) continue;
      if (kinds & journal::TREE) {
        // a field's own text goes as a value, so what the user types there is kept
        if (IsNativeTextControl(e)) {
          others.push_back({n, kinds & ~journal::TREE});
          continue;
        }
        static const dom::Name kHead(L"head");
        if (e == root || e == body || n->tag == kHead) page = true;
        trees.insert(n);
      } else {
        others.push_back({n, kinds});
      }
    }
    for (const dom::Node* list : headings) {
      bool listed = trees.count(list) != 0;
      for (auto& [n, kinds] : others) listed = listed || (n == list && (kinds & journal::ATTRS));
      if (!listed) others.push_back({list, journal::ATTRS});
    }
    if (page) {
      st.edits.clear();
      st.windows.clear();
      st.heldRows.clear();
      WritePageOp(doc, st, std::hash<std::string>{}(PageStyleSheet(doc)) != st.cssHash, ops.Item());
      NoteRenderedFields(root, st);
    } else {
      for (const dom::Node* n : trees) {
        if (HasAncestorIn(n, trees)) continue;
        element e(const_cast<dom::Node*>(n));
        if (e.node()->parent && Skipped(e.node())) continue;
        WriteReplaceOp(e, st, ops.Item());
        NoteRenderedFields(e, st);
      }
      // made only for the body's walk below: a fill's rows are a thousand of them
      std::set<const dom::Node*> others_set;
      bool othersSet = false;
      for (auto& [n, kinds] : others) {
        if (HasAncestorIn(n, trees) || trees.count(n) || kinds == 0) continue;
        element e(const_cast<dom::Node*>(n));
        const std::string attrs = AttrsText(e, e == root && st.framed ? unsigned(kAttrFramed) : 0u);
        // a field's value lives in an attribute the view does not show: typing alone
        // changes nothing there
        if (IsNativeTextControl(e)) {
          auto& ed = st.edits[e.uid()];
          std::size_t h = FieldAttrsHash(attrs);
          if (h == ed.attrs) continue;
          ed.attrs = h;
        }
        WriteAttrsOp(e, attrs, ops.Item());
        // a page mode on the body (body[mode] [col] { behavior: sizer }) can make content
        // forwarded without touching it: its mark goes along. Only the body's: a walk
        // under every changed element would cost lists their scrolling.
        if (!(kinds & journal::ATTRS) || e != body) continue;
        if (!othersSet)
          for (auto& [o, k] : others) others_set.insert(o);
        othersSet = true;
        for (const element& d : e.select_all(L"*")) {
          if (others_set.count(d.node()) || !PointerForwarded(d)) continue;
          WriteAttrsOp(d, AttrsText(d), ops.Item());
        }
      }
      SendWindows(doc, st, trees, rowsOf, ops);
    }
    // fields whose text the engine changed to something the view does not hold
    for (auto& [uid, ed] : st.edits) {
      element f = doc.GetElementByUID(uid);
      if (!f || !IsNativeTextControl(f)) continue;
      std::wstring v = ctl::EditText(f);
      if (v == ed.viewValue) continue;
      ed.viewValue = v;
      ed.viewRange = {std::size_t(-1), std::size_t(-1)};
      WriteValue({{"op", "value"}, {"uid", uid}, {"value", U8(v)}, {"base", ed.serial}}, ops.Item());
    }
  }
  // date and time fields whose typed text was refused show their value again (a page
  // sent whole has them already)
  for (unsigned uid : st.refusedFields)
    if (element f = doc.GetElementByUID(uid); f && f.is_connected() && st.pageSent) WriteAttrsOp(f, AttrsText(f), ops.Item());
  st.refusedFields.clear();
  for (unsigned uid : st.refusedEdits) {
    element f = doc.GetElementByUID(uid);
    auto ed = st.edits.find(uid);
    if (!f || !f.is_connected() || !st.pageSent || ed == st.edits.end()) continue;
    ed->second.viewValue = ctl::EditText(f);
    ed->second.viewRange = {std::size_t(-1), std::size_t(-1)};
    WriteValue({{"op", "value"}, {"uid", uid}, {"value", U8(ed->second.viewValue)}, {"base", ed->second.serial}},
               ops.Item());
  }
  st.refusedEdits.clear();
  if (!any && !st.windows.empty() && st.pageSent) SendWindows(doc, st, {}, {}, ops);
  element f = doc.focus();
  if (EditableDropdown(f))
    if (element c = f.find_first(L":root > caption")) f = c;
  unsigned fu = f && f.is_connected() ? f.uid() : 0;
  if (fu != st.focusUid) {
    st.focusUid = fu;
    WriteValue({{"op", "focus"}, {"uid", fu}}, ops.Item());
  }
  // The program selected the focused field's whole text (a wrong password, so the
  // next try replaces it): the view selects it too, after focusing it.
  unsigned sel = fu && IsNativeTextControl(f) && ctl::WholeTextSelected(f) ? fu : 0;
  if (sel != st.selectedUid) {
    st.selectedUid = sel;
    if (sel) WriteValue({{"op", "select"}, {"uid", sel}}, ops.Item());
  }
  // The program put the caret or a selection inside the focused field's text (a
  // placeholder inserted where the user stood): the view's field follows. A caret at
  // the end is where the view puts it with a new text anyway.
  if (fu && !sel && IsNativeTextControl(f)) {
    const std::wstring text = ctl::EditText(f);
    const auto range = ctl::SelectionRange(f);
    auto it = st.edits.find(fu);
    if (it != st.edits.end() && range.first < text.size() && range != it->second.viewRange) {
      auto& ed = it->second;
      ed.viewRange = range;
      WriteValue({{"op", "caret"},
                     {"uid", fu},
                     {"start", Utf16Length(std::wstring_view(text).substr(0, range.first))},
                     {"end", Utf16Length(std::wstring_view(text).substr(0, range.second))},
                     {"base", ed.serial}},
                 ops.Item());
    }
  }
}

}  // namespace

std::string BuildOpsText(Document& doc, MirrorState& st) {
  Js out;
  {
    JsArray ops(out);
    if (st.ready && doc.root()) WriteOps(doc, st, ops);
  }
  return std::move(out.s);
}

json BuildOps(Document& doc, MirrorState& st) {
  return json::parse(BuildOpsText(doc, st));
}

namespace {

// A number of a message, within [lo, hi]; what is no number reads as 0. The view's
// numbers may be any JSON number: none is cast to an int before it is bounded.
double NumberIn(const json& v, double lo, double hi) {
  return v.is_number() ? std::clamp(v.get<double>(), lo, hi) : 0.0;
}
int IntIn(const json& msg, const char* key, int lo, int hi) {
  auto it = msg.find(key);
  return it == msg.end() ? 0 : static_cast<int>(NumberIn(*it, lo, hi));
}

element ByUid(Document& doc, const json& msg, const char* key = "uid") {
  auto it = msg.find(key);
  if (it == msg.end() || !it->is_number_unsigned() || it->get<std::uint64_t>() > UINT_MAX) return {};
  return doc.GetElementByUID(it->get<unsigned>());
}

unsigned AltState(const json& msg) {
  unsigned alt = 0;
  if (msg.value("ctrl", false)) alt |= CONTROL_KEY_PRESSED;
  if (msg.value("shift", false)) alt |= SHIFT_KEY_PRESSED;
  if (msg.value("alt", false)) alt |= ALT_KEY_PRESSED;
  return alt;
}

}  // namespace

// The view opens a submenu under the pointer by itself; the engine opens only the
// top-level menus. Before an item inside a submenu is clicked, the submenus around it
// are opened in the engine as well, each inside a menu that is already open, so the
// item is shown there and its click closes them as usual.
void OpenSubmenusAround(const element& e) {
  std::vector<element> menus;
  for (element p = e; p; p = p.parent())
    if (p.tag() == L"menu") menus.push_back(p);
  for (auto it = menus.rbegin(); it != menus.rend(); ++it) {
    element owner = it->parent();
    element outer = owner ? owner.parent() : element();
    if (it->get_state(STATE_POPUP) || !owner || owner.tag() != L"li") continue;
    if (!outer || outer.tag() != L"menu" || !outer.get_state(STATE_POPUP)) continue;
    ctl::ShowPopup(owner, *it);
  }
}

bool ApplyViewMessage(Document& doc, MirrorState& st, const json& msg) {
  if (!msg.is_object()) return false;
  std::string t = msg.value("t", "");
  if (t == "ready") {
    st.ready = true;
    st.pageSent = false;
    return true;
  }
  if (t == "key") {
    const int vk = IntIn(msg, "vk", 0, 0x100);
    if (vk == 0 || vk > 0xFF) return false;
    std::string ch = msg.value("ch", "");
    std::wstring w = qv::Utf8ToWide(ch);
    return input::Key(doc, vk, AltState(msg), w.size() == 1 ? w[0] : 0);
  }
  if (t == "boxes") {
    auto it = msg.find("list");
    if (it == msg.end() || !it->is_array()) return false;
    const json& l = *it;
    for (size_t i = 0; i + 4 < l.size(); i += 5) {
      if (!l[i].is_number_unsigned() || l[i].get<std::uint64_t>() > UINT_MAX) continue;
      element b = doc.GetElementByUID(l[i].get<unsigned>());
      if (!b) continue;
      // within a million pixels, so that a box's far edge is an int as well
      auto px = [](const json& v) { return static_cast<int>(NumberIn(v, -1e6, 1e6)); };
      int x = px(l[i + 1]), y = px(l[i + 2]);
      int w = px(l[i + 3]), h = px(l[i + 4]);
      b.set_location(Rect{x, y, x + w, y + h});
    }
    return true;
  }
  if (t == "mdown" || t == "mmove" || t == "mup") {
    auto num = [&msg](const char* k) { return IntIn(msg, k, -1000000, 1000000); };
    const Point at{num("x"), num("y")};
    if (t == "mdown") return input::MouseDown(doc, at, MAIN_MOUSE_BUTTON, AltState(msg));
    if (t == "mmove") return input::MouseMove(doc, at, MAIN_MOUSE_BUTTON, AltState(msg));
    return input::MouseUp(doc, at, AltState(msg));
  }
  element e = ByUid(doc, msg);
  if (!e) return false;
  // a press in an editable drop-down's text field puts the focus in the drop-down and
  // opens its list, as a combo box does; the list closes on a choice or elsewhere
  if ((t == "click" || t == "dblclick" || t == "rclick") && e.get_ctl_type() == CTL_CAPTION &&
      EditableDropdown(e.parent())) {
    const element dropdown = e.parent();
    if (doc.focus() != dropdown) doc.SetFocus(dropdown, true);
    if (t == "click" && !ctl::PopupShown(dropdown) && !dropdown.get_state(STATE_DISABLED | STATE_READONLY))
      if (element list = ctl::PopupOf(dropdown)) ctl::ShowPopup(dropdown, list);
    return true;
  }
  if (t == "click") {
    OpenSubmenusAround(e);
    // where the pointer was: a list row's check box is a part of its first cell
    const auto x = msg.find("x"), y = msg.find("y");
    if (x != msg.end() && y != msg.end() && x->is_number() && y->is_number())
      return input::ClickAt(
          e,
          Point{static_cast<int>(std::clamp(x->get<double>(), -1e6, 1e6)),
                static_cast<int>(std::clamp(y->get<double>(), -1e6, 1e6))},
          AltState(msg));
    return input::Click(e, AltState(msg));
  }
  if (t == "dblclick") return input::DoubleClick(e, AltState(msg));
  if (t == "rclick") return input::RightClick(e, AltState(msg));
  if (t == "focus") {
    if (e.get_ctl_type() == CTL_CAPTION && EditableDropdown(e.parent())) e = e.parent();
    if (doc.focus() == e) return true;
    doc.SetFocus(e, msg.value("mouse", false));
    st.focusUid = doc.focus() ? doc.focus().uid() : 0;
    return true;
  }
  if (t == "hover") return input::Hover(e);
  if (t == "wheel") return input::Scroll(e, IntIn(msg, "lines", -1000, 1000));
  if (t == "scroll") {
    // the view scrolled a windowed list or the page holding one: the engine owns the
    // position (it clamps it) and moves the row window with it
    auto num = [&msg](const char* k) { return IntIn(msg, k, 0, 100000000); };
    e.set_scroll_pos(Point{num("x"), num("y")});
    return true;
  }
  if (t == "edit") {
    if (!IsNativeTextControl(e)) return false;
    std::wstring value = qv::Utf8ToWide(msg.value("value", ""));
    std::wstring prev = qv::Utf8ToWide(msg.value("prev", ""));
    std::wstring cur = ctl::EditText(e);
    auto& ed = st.edits[e.uid()];
    ed.serial = msg.value("serial", ed.serial);
    ed.viewValue = value;
    ed.viewRange = {std::size_t(-1), std::size_t(-1)};
    // The engine changed the text while the view was still typing on the old one
    // (a scanner's next code after Enter cleared the field): what was added on top of
    // the old text is added to the engine's.
    std::wstring next = value;
    if (cur != prev && value.size() >= prev.size() && value.compare(0, prev.size(), prev) == 0)
      next = cur + value.substr(prev.size());
    element dropdown = e.get_ctl_type() == CTL_CAPTION && EditableDropdown(e.parent()) ? e.parent() : element();
    if (dropdown) {
      // typed into the drop-down, which keeps the focus; a text that is one of its
      // options (picked from the view's list) chooses that option
      bool ok = input::SetEditValue(dropdown, next);
      for (auto& o : ctl::Options(dropdown))
        if (o.text() == next && !o.get_state(STATE_CHECKED)) {
          input::ChooseOption(dropdown, ctl::OptionValue(o));
          break;
        }
      if (doc.focus() == dropdown) st.focusUid = e.uid();
      return ok;
    }
    bool ok = input::SetEditValue(e, next);
    if (!ok && IsNativeTextControl(e) && ctl::EditText(e) != next) st.refusedEdits.push_back(e.uid());
    if (doc.focus() == e) st.focusUid = e.uid();
    return ok;
  }
  if (t == "date") {
    // a whole typed date (time) or none; anything else is refused and the view shows
    // the field's value again
    if (input::SetDateValue(e, qv::Utf8ToWide(msg.value("value", "")))) return true;
    if (e.get_state(STATE_DISABLED | STATE_READONLY)) return false;
    st.refusedFields.push_back(e.uid());
    st.refusal = e.get_ctl_type() == CTL_TIME ? L"输入时间格式有误" : L"输入日期格式有误";
    return true;
  }
  if (t == "selection") {
    // the user selected in the view's field (Ctrl+A, Shift+arrows, a double click)
    if (!IsNativeTextControl(e)) return false;
    const std::wstring text = ctl::EditText(e);
    bool all = msg.value("all", false) && !text.empty();
    auto at = [&](const char* k) -> std::optional<std::size_t> {
      auto it = msg.find(k);
      if (it == msg.end() || !it->is_number()) return std::nullopt;
      return WideIndexOfUtf16(text, static_cast<std::size_t>(std::clamp(it->get<double>(), 0.0, 1e9)));
    };
    const auto start = at("start"), end = at("end");
    if (all || !start || !end) {
      ctl::SetWholeTextSelected(e, all);
    } else {
      ctl::SetSelectionRange(e, std::min(*start, *end), std::max(*start, *end));
    }
    if (auto it = st.edits.find(e.uid()); it != st.edits.end()) it->second.viewRange = ctl::SelectionRange(e);
    all = ctl::WholeTextSelected(e);
    st.selectedUid = all ? e.uid() : (st.selectedUid == e.uid() ? 0 : st.selectedUid);
    return true;
  }
  if (t == "choose") {
    element option = ByUid(doc, msg, "option");
    if (!option) return false;
    element owner = ctl::OptionOwner(option);
    if (owner != e) return false;
    if (option.get_state(STATE_CHECKED) && !ctl::IsMultiple(e)) return true;
    return input::PickOption(option);
  }
  return false;
}

}  // namespace qvdisplay
