// Field behaviors: barcode, decimal-check, move-focus, datetime and picture_preview.
#include "widgets/behaviors/field_behaviors.h"

#include "widgets/behaviors/behaviors.h"

#include <cwctype>
#include <optional>

#include "app/elements/element_helpers.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/value.h"
#include "platform/win/win.h"

namespace htmlayout {

using dom::element;

namespace {

// Escapes the percent sign alone, so one unescaping restores the text: "50%" becomes "50%25", and
// "50%25" becomes "50%2525".
std::wstring EscapePercent(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    if (c == L'%')
      out += L"%25";
    else
      out += c;
  }
  return out;
}

// -fdigits: a decimal integer of 0 or more; anything else means no limit.
int DecimalLimit(const element& he) {
  std::wstring v = ::Trim(he.get_style_attribute(L"-fdigits"));
  // At most six characters keeps the number at 999999 or less, so the sum below cannot overflow. A
  // sign or a unit, as in "-1" or "2px", fails the digit test and also gives no limit.
  if (v.empty() || v.size() > 6) return -1;
  int n = 0;
  for (wchar_t c : v) {
    if (c < L'0' || c > L'9') return -1;
    n = n * 10 + (c - L'0');
  }
  return n;
}

}  // namespace

// ---- barcode ----

std::wstring BarcodeAddress(const element& he, const std::wstring& value) {
  // With scale 2, no other symbol attribute and the value "A;B" the result is
  // "barcode:scale=2;value=A;B".
  std::wstring url = L"barcode:";
  for (const wchar_t* name : {L"scale", L"height", L"notext", L"encoding", L"smalltext"}) {
    const wchar_t* v = he.get_attribute(name);
    // Only a missing attribute is left out; one that is present but empty still adds its pair,
    // such as "height=;".
    if (!v) continue;
    url += name;
    url += L'=';
    url += EscapePercent(v);
    url += L';';
  }
  // The value is the last pair, so ";" and "=" inside it stay data.
  url += L"value=" + EscapePercent(value);
  return url;
}

void barcode_behavior::attached(element he) {
  const wchar_t* v = he.get_attribute(L"value");
  // Without a value attribute the element keeps its own src, and the text stays empty until a
  // value is set.
  if (!v) return;
  value_ = v;
  he.set_attribute(L"src", BarcodeAddress(he, value_));
}

bool barcode_behavior::handle_method_call(element he, METHOD_PARAMS& p) {
  if (p.methodID == GET_VALUE) {
    static_cast<VALUE_PARAMS&>(p).val = json::value(value_);
    return true;
  }
  if (p.methodID == SET_VALUE) {
    // The value attribute is not updated, so this member is what a later read returns. The address
    // is rebuilt from the element's current symbol attributes; changing one of those alone does
    // not redraw the picture.
    value_ = static_cast<VALUE_PARAMS&>(p).val.to_string();
    he.set_attribute(L"src", BarcodeAddress(he, value_));
    return true;
  }
  return false;
}

namespace {
// Made through the factory because each handler keeps the text of its own element.
canvas_factory<barcode_behavior> g_barcode("barcode");
}

// ---- decimal-check ----

bool DecimalTextValid(const std::wstring& text, int maxDecimals) {
  size_t i = 0;
  // One leading sign is skipped; a sign anywhere else fails as a character that is not a digit.
  if (!text.empty() && (text[0] == L'-' || text[0] == L'+')) i = 1;
  bool point = false;
  int decimals = 0;
  for (; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c >= L'0' && c <= L'9') {
      if (point) ++decimals;
    } else if (c == L'.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // "1.50" is how amounts are often typed; one closing zero does not count
  if (point && !text.empty() && text.back() == L'0') --decimals;
  // With a limit of 1, "1.50" counts 2 - 1 = 1 decimal and passes, while "1.500" counts 3 - 1 = 2
  // and fails.
  return maxDecimals < 0 || decimals <= maxDecimals;
}

decimal_check_behavior::decimal_check_behavior() : behavior(HANDLE_FOCUS, "decimal-check") {}

void decimal_check_behavior::Check(const element& he) {
  std::wstring text = ElementValueText(he, L"");
  // An empty field is left as it is. When the user has just emptied it, the mark was already
  // removed as the field got the focus.
  if (text.empty()) return;
  if (DecimalTextValid(text, DecimalLimit(he)))
    he.remove_attribute(L"invalid");
  else
    he.set_attribute(L"invalid", L"true");
}

void decimal_check_behavior::attached(element he) { Check(he); }

bool decimal_check_behavior::handle_focus(element he, FOCUS_PARAMS& p) {
  // The exact comparison accepts the sinking pass only, so the same focus change is not handled
  // again while bubbling. The mark is gone during typing and is decided anew when the focus
  // leaves.
  if (p.cmd == (FOCUS_LOST | SINKING))
    Check(he);
  else if (p.cmd == (FOCUS_GOT | SINKING))
    he.remove_attribute(L"invalid");
  return false;
}

// ---- move-focus ----

std::wstring NextSelector(const std::wstring& styleValue) {
  std::wstring v = ::Trim(styleValue);
  const std::wstring fn = L"selector(";
  // For "selector(edit)" this takes 14 - 9 - 1 = 4 characters from position 9. "selector()" gives
  // an empty text, which the key handler treats as no selector.
  if (v.size() > fn.size() && v.compare(0, fn.size(), fn) == 0 && v.back() == L')')
    v = ::Trim(v.substr(fn.size(), v.size() - fn.size() - 1));
  // The size test stops a single quote character from counting as both the opening and the closing
  // one.
  if (v.size() >= 2 && (v.front() == L'"' || v.front() == L'\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

move_focus_behavior::move_focus_behavior() : behavior(HANDLE_KEY, "move-focus") {}
move_focus_behavior::move_focus_behavior(const char* name) : behavior(HANDLE_KEY, name) {}

bool move_focus_behavior::handle_key(element he, KEY_PARAMS& p) {
  if (p.cmd != KEY_DOWN) return false;
  if (p.key_code != VK_RETURN && p.key_code != VK_UP && p.key_code != VK_DOWN) return false;
  // Enter and the arrows never move the caret out of a row edit on their own: a row
  // that cannot go on keeps the key.
  element row = he.find_nearest_parent(L"tr");
  if (!row) return true;
  std::wstring selector = NextSelector(he.get_style_attribute(L"-next"));
  if (selector.empty()) return true;
  // Enter moves down like the down arrow.
  element next = p.key_code == VK_UP ? row.prev_sibling() : row.next_sibling();
  if (!next) return true;
  element target = next.find_first(selector);
  // The neighbouring row exists but holds no matching element, so here the key is passed on rather
  // than kept.
  if (!target) return false;
  target.set_focus();
  return true;
}

// ---- datetime ----

datetime_behavior::datetime_behavior()
    : behavior(HANDLE_FOCUS | HANDLE_BEHAVIOR_EVENT | HANDLE_METHOD_CALL, "datetime") {}

// Splits at the first blank: "2024-01-05 10:30" fills the date with "2024-01-05" and the time with
// "10:30". A text without a blank, even a plain date, clears both fields.
void datetime_behavior::Split(const element& he, const std::wstring& text) {
  size_t blank = text.find(L' ');
  if (blank == std::wstring::npos) {
    SetElemText(he, L"widget[type=date]", L"");
    SetElemText(he, L"widget[type=time]", L"");
    return;
  }
  SetElemText(he, L"widget[type=date]", text.substr(0, blank));
  SetElemText(he, L"widget[type=time]", text.substr(blank + 1));
}

void datetime_behavior::attached(element he) {
  if (const wchar_t* v = he.get_attribute(L"value")) Split(he, v);
}

bool datetime_behavior::handle_method_call(element he, METHOD_PARAMS& p) {
  if (p.methodID == GET_VALUE) {
    std::wstring date = ValueToText(GetElementValue(he.find_first(L"widget[type=date]")), L"", false);
    // A missing date is replaced by zeros, so the value keeps the form of date, blank and time
    // that Split needs.
    if (date.empty()) date = L"0000-00-00";
    static_cast<VALUE_PARAMS&>(p).val = json::value(date + L" " + GetElemText(he, L"widget[type=time]"));
    return true;
  }
  if (p.methodID == SET_VALUE) {
    Split(he, static_cast<VALUE_PARAMS&>(p).val.to_string());
    return true;
  }
  return false;
}

// ---- picture_preview ----

namespace {

std::optional<Point> g_screen;

Point ScreenSize() {
  if (!g_screen) g_screen = Point{win::GetSystemMetrics(win::SM_CXSCREEN), win::GetSystemMetrics(win::SM_CYSCREEN)};
  return *g_screen;
}

// The whole page shares one popup, found by its id and built on first use. The result is empty
// when the element belongs to no document.
element PreviewPopup(const element& he) {
  element root = he.root();
  element popup = root.find_first(L"#popup_picture_preview");
  if (popup) return popup;
  Document* doc = he.document();
  if (!doc) return {};
  element body = root.find_first(L"body");
  if (!body) body = root;
  popup = element::create(*doc, L"popup");
  popup.set_attribute(L"id", L"popup_picture_preview");
  element img = element::create(*doc, L"img");
  popup.append(img);
  body.append(popup);
  img.set_style_attribute(L"width", L"400px");
  img.set_style_attribute(L"height", L"400px");
  return popup;
}

}  // namespace

picture_preview_behavior::picture_preview_behavior() : behavior(HANDLE_MOUSE, "picture_preview") {}

void picture_preview_behavior::ForgetScreenSizeForTest() { g_screen.reset(); }

bool picture_preview_behavior::handle_mouse(element he, MOUSE_PARAMS& p) {
  if (p.cmd != MOUSE_ENTER) return false;
  element target = p.target ? p.target : he;
  if (target.has_attribute(L"nopreview")) return false;
  element popup = PreviewPopup(target);
  if (!popup) return false;
  if (!target.get_box(BORDER_BOX, DOCUMENT_COORDS).contains(p.pos_document)) {
    popup.hide_popup();
    return false;
  }
  std::wstring url = target.get_attribute(L"pic_thumbnail", L"");
  // An empty pic_thumbnail does not fall back to src: it leaves the address empty and so turns the
  // preview off for that picture.
  if (!target.has_attribute(L"pic_thumbnail")) url = target.get_attribute(L"src", L"");
  element img = popup.find_first(L"img");
  if (url.empty() || !img) {
    popup.hide_popup();
    return false;
  }
  img.set_attribute(L"src", url);
  Point screen = ScreenSize();
  // On a screen of 1920 by 1080 the popup is placed at x = 1520 / 2 = 760 and y = 630 / 2 + 10 =
  // 325.
  popup.show_popup_at({(screen.x - 400) / 2, (screen.y - 450) / 2 + 10});
  return false;
}

namespace {
// These objects have no members for a single element; what they need to remember is written to the
// element itself, such as the invalid mark.
decimal_check_behavior g_decimalCheck;
move_focus_behavior g_moveFocus;
datetime_behavior g_datetime;
picture_preview_behavior g_picturePreview;
}  // namespace

}  // namespace htmlayout
