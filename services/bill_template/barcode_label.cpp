#include "services/bill_template/barcode_label.h"

#include <cmath>
#include <cstdio>
#include <cwchar>

#include "platform/base/textconv.h"
#include "platform/htmlayout/value.h"

namespace {

// A number the template cannot hold (beyond a double, or an integer beyond 32 bits
// where one is wanted) reads as missing, so the label reads and writes back the same.
double LabelNum(const json::value& m, const char* key) {
  const json::value v = m.get_item(key);
  if (v.is_int()) return static_cast<double>(v.get(0LL));
  if (v.is_float() && std::isfinite(v.get(0.0))) return v.get(0.0);
  return 0;
}

// A whole number of the int range, truncated towards zero; 0 for anything else.
int IntOr0(double d) {
  return d > -2147483649.0 && d < 2147483648.0 ? static_cast<int>(d) : 0;
}

int LabelInt(const json::value& m, const char* key) {
  const json::value v = m.get_item(key);
  if (v.is_int32()) return v.get(0);
  if (v.is_float()) return IntOr0(v.get(0.0));
  if (v.is_bool()) return v.get(false) ? 1 : 0;
  return 0;
}

std::wstring LabelText(const json::value& m, const char* key) {
  const json::value v = m.get_item(key);
  return v.is_string() ? v.get_chars() : std::wstring();
}

bool LabelFlag(const json::value& m, const char* key) {
  const json::value v = m.get_item(key);
  if (v.is_bool()) return v.get(false);
  return LabelInt(m, key) != 0;
}

}  // namespace

std::wstring LabelMmText(double mm) {
  // Beyond a kilometre it is no label size; the bound also keeps the text short.
  if (!(mm > 0) || !(mm < kLabelMaxMm)) return L"";
  wchar_t buf[64];
  const int n = std::swprintf(buf, 64, L"%.4f", mm);
  if (n <= 0 || n >= 64) return L"";
  std::wstring s(buf, static_cast<size_t>(n));
  while (!s.empty() && s.back() == L'0') s.pop_back();
  if (!s.empty() && s.back() == L'.') s.pop_back();
  return s;
}

std::wstring LabelMmText(std::wstring_view text, const wchar_t* fallback) {
  const std::wstring t(text);
  wchar_t* end = nullptr;
  const double v = std::wcstod(t.c_str(), &end);
  if (t.empty() || end == t.c_str()) return fallback;
  const std::wstring out = LabelMmText(v);
  return out.empty() ? std::wstring(fallback) : out;
}

BarcodeLabelTemplate ReadBarcodeLabel(std::string_view utf8) {
  BarcodeLabelTemplate t;
  bool ok = false;
  const json::value root = json::value::parse_json(utf8, &ok);
  if (!ok || !root.is_map()) return t;
  t.width = LabelInt(root, "width");
  t.height = LabelInt(root, "height");
  // The sizes are texts; a number is read as well rather than dropping the page size.
  auto page = [&](const char* key, const wchar_t* def) {
    const json::value v = root.get_item(key);
    if (v.is_number()) return LabelMmText(std::to_wstring(LabelNum(root, key)), def);
    return LabelMmText(LabelText(root, key), def);
  };
  t.page_width = page("page_width", L"60");
  t.page_height = page("page_height", L"40");
  const json::value sprites = root.get_item("sprites");
  if (!sprites.is_array()) return t;
  for (int i = 0; i < sprites.length(); ++i) {
    const json::value m = sprites.get_item(i);
    if (!m.is_map()) continue;
    BarcodeLabelSprite s;
    s.left = LabelNum(m, "left");
    s.top = LabelNum(m, "top");
    s.field = LabelText(m, "field");
    s.barcode = LabelInt(m, "barcode") != 0;
    if (s.barcode) {
      s.line_height = LabelInt(m, "line_height");
    } else {
      s.width = LabelNum(m, "width");
      s.height = LabelNum(m, "height");
      s.xoff = LabelNum(m, "xoff");
      s.yoff = LabelNum(m, "yoff");
      s.desc = LabelText(m, "desc");
      s.indent = LabelNum(m, "indent");
      s.indenty = LabelNum(m, "indenty");
      s.size = LabelText(m, "size");
      s.bold = LabelFlag(m, "bold");
      s.underline = LabelFlag(m, "underline");
      s.italic = LabelFlag(m, "italic");
      s.single_line = LabelInt(m, "single_line") != 0;
      if (s.single_line) s.text_align = LabelText(m, "text_align");
    }
    t.sprites.push_back(std::move(s));
  }
  return t;
}

std::string WriteBarcodeLabel(const BarcodeLabelTemplate& t) {
  json::value root = json::value::make_map();
  root.set_item("width", json::value(t.width));
  root.set_item("height", json::value(t.height));
  root.set_item("page_width", json::value(LabelMmText(t.page_width, L"60")));
  root.set_item("page_height", json::value(LabelMmText(t.page_height, L"40")));
  json::value list = json::value::make_array();
  int n = 0;
  for (const BarcodeLabelSprite& s : t.sprites) {
    json::value m = json::value::make_map();
    m.set_item("left", json::value(s.left));
    m.set_item("top", json::value(s.top));
    if (!s.field.empty()) m.set_item("field", json::value(s.field));
    if (s.barcode) {
      m.set_item("barcode", json::value(1));
      m.set_item("line_height", json::value(s.line_height));
    } else {
      m.set_item("width", json::value(s.width));
      m.set_item("height", json::value(s.height));
      m.set_item("xoff", json::value(s.xoff));
      m.set_item("yoff", json::value(s.yoff));
      m.set_item("desc", json::value(s.desc));
      m.set_item("indent", json::value(s.indent));
      m.set_item("indenty", json::value(s.indenty));
      if (!s.size.empty()) m.set_item("size", json::value(s.size));
      if (s.bold) m.set_item("bold", json::value(true));
      if (s.underline) m.set_item("underline", json::value(true));
      if (s.italic) m.set_item("italic", json::value(true));
      if (s.single_line) {
        m.set_item("single_line", json::value(1));
        if (!s.text_align.empty()) m.set_item("text_align", json::value(s.text_align));
      }
    }
    list.set_item(n++, m);
  }
  root.set_item("sprites", list);
  return root.to_utf8(json::CVT_JSON_LITERAL);
}

LabelSpriteBox PlaceLabelSprite(const BarcodeLabelSprite& s, int W, int H) {
  // Each product truncated; one beyond the int range places nothing (0), as does a
  // difference beyond it.
  auto px = [](double fraction, int frame) { return IntOr0(fraction * frame); };
  auto less = [](int a, int b) { return IntOr0(static_cast<double>(a) - b); };
  LabelSpriteBox b;
  b.x = px(s.left, W);
  b.y = px(s.top, H);
  if (s.barcode) return b;
  b.w = less(px(s.width, W), px(s.xoff, W));
  b.h = less(px(s.height, H), px(s.yoff, H));
  b.ix = px(s.indent, W);
  b.iy = px(s.indenty, H);
  return b;
}
