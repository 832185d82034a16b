/*
 * Finds page elements by selector and moves values between them and plain C++ types. A value
 * getter finds the element, reads its json value and hands it to one of the ValueTo functions,
 * which decide when the default stands in. A value setter wraps its argument in a json value and
 * passes it to SetValueOf. The Ctrl value getters read through GetElementValue and so apply the
 * date limit, while the Elem getters take the raw value. The limit is the one piece of shared
 * state, held in g_limit under g_limitMu and loaded on first use.
 */
#include "app/elements/element_helpers.h"

#include <soci/soci.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <mutex>

#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

// A null pointer becomes an empty selector, which FindCtrl and FindElem treat as matching nothing.
Selector::Selector(const char* s) : text_(qv::Utf8ToWide(s ? s : "")) {}
Selector::Selector(const std::string& s) : text_(qv::Utf8ToWide(s)) {}

// ---- date limit ----

namespace {

std::mutex g_limitMu;
DateLimit g_limit;

// Turns the first column into text by the type the server gave it; a null, a row without columns
// or a type not listed gives empty text.
std::wstring CellText(const soci::row& r) {
  if (r.size() == 0 || r.get_indicator(0) == soci::i_null) return {};
  switch (r.get_properties(0).get_data_type()) {
    case soci::dt_string:
      return qv::Utf8ToWide(r.get<std::string>(0));
    case soci::dt_integer:
      return std::to_wstring(r.get<int>(0));
    case soci::dt_long_long:
      return std::to_wstring(r.get<long long>(0));
    case soci::dt_unsigned_long_long:
      return std::to_wstring(r.get<unsigned long long>(0));
    case soci::dt_double: {
      double d = r.get<double>(0);
      // A whole number held as a double prints without decimals, 6.0 as "6" and not "6.000000";
      // the 1e15 bound keeps the cast well inside long long.
      if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_wstring(static_cast<long long>(d));
      return std::to_wstring(d);
    }
    case soci::dt_date: {
      std::tm t = r.get<std::tm>(0);
      wchar_t buf[32];
      std::swprintf(buf, 32, L"%4d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
      return buf;
    }
    default:
      return {};
  }
}

std::wstring FirstCell(const char* sql) {
  std::wstring out;
  ForEachServerRow(sql, [&](const soci::row& r) {
    out = CellText(r);
    return false;
  });
  return out;
}

// The flag starts at 0, not -1, so that an early return or an error still counts as read and
// GetDateLimit doesn't query again on its next call.
void ReadDateLimit(DateLimit& d) {
  d = DateLimit{0, {}, {}};
  try {
    std::wstring flag =
        FirstCell("select ifnull(cfgvalue,0) from g_cfg_sys where cfgkey='global_bcheck_min_date'");
    // A missing setting gives empty text, which parses to 0 and leaves the limit off.
    int f = static_cast<int>(std::wcstol(flag.c_str(), nullptr, 10));
    if (f == 0) return;
    std::wstring earliest = FirstCell(
        "SELECT DATE_SUB(CURRENT_DATE(), INTERVAL IFNULL(cfgvalue,0) MONTH) FROM g_cfg_sys WHERE "
        "cfgkey='global_check_pre_month'");
    if (earliest.empty()) earliest = GetDateText(-180);
    d.earliest = earliest;
    d.replacement = GetDateText(180);
    // Set last, so the flag is non-zero only once both dates are filled in.
    d.flag = f;
  } catch (...) {
    // the limit stays off for the rest of the run
    d = DateLimit{0, {}, {}};
  }
}

std::wstring DateOnlyText(const json::value& v) {
  json::date_time dt;
  if (!v.get_date(dt)) return {};
  wchar_t buf[32];
  std::swprintf(buf, 32, L"%d-%02d-%02d", dt.year, dt.month, dt.day);
  return buf;
}

}  // namespace

// The lock is held through the first read, so a second caller waits for the queries and doesn't
// repeat them. The result is a copy, usable after the lock is released.
DateLimit GetDateLimit() {
  std::lock_guard<std::mutex> lk(g_limitMu);
  if (g_limit.flag == -1) ReadDateLimit(g_limit);
  return g_limit;
}

void SetDateLimitForTest(const DateLimit& limit) {
  std::lock_guard<std::mutex> lk(g_limitMu);
  g_limit = limit;
}

// ---- values of one element ----

json::value GetElementValue(const element& e) {
  if (!e) return {};
  // The limit is asked for only on a marked date input, so reading any other element doesn't set
  // off the settings query.
  if (e.test(L"[type=date][check_month]")) {
    DateLimit limit = GetDateLimit();
    json::value v = e.get_value();
    if (limit.flag != 0 && v.is_date()) {
      std::wstring date = DateOnlyText(v);
      // When the test holds, the caller gets the replacement date, not the earliest one. The
      // element isn't written, so the page goes on showing the date that was entered.
      if (!date.empty() && DaysBetween(date, limit.earliest) >= 1) return json::value(limit.replacement);
    }
    return v;
  }
  return e.get_value();
}

// Empty text counts as no value and gives the default, but false and 0 are real values and come
// back as "0".
std::wstring ValueToText(const json::value& v, const wchar_t* def, bool arrays) {
  const std::wstring d = def ? def : L"";
  switch (v.type()) {
    case json::T_STRING:
      return v.get_chars().empty() ? d : v.get_chars();
    case json::T_BOOL:
      return v.get(false) ? L"1" : L"0";
    case json::T_INT:
    case json::T_FLOAT:
    case json::T_DATE:
      return v.to_string(json::CVT_SIMPLE);
    case json::T_ARRAY: {
      // Callers that pass false for `arrays` get the default for any array. Otherwise the items
      // are joined by commas with 0 for each one that isn't an integer: [3, "x", 7] gives "3,0,7".
      if (!arrays || v.length() < 1) return d;
      std::wstring out;
      for (int i = 0; i < v.length(); ++i) {
        json::value item = v.get_item(i);
        if (i) out += L',';
        out += std::to_wstring(item.is_int() ? item.get(0LL) : 0LL);
      }
      return out;
    }
    default:
      return d;
  }
}

static int ClampToInt(long long n) {
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

// Text is read up to its first non-digit: "12abc" gives 12, "abc" gives the default and
// "99999999999" is clamped to INT_MAX.
int ValueToInt(const json::value& v, int def) {
  switch (v.type()) {
    case json::T_INT:
      return v.get(def);
    case json::T_STRING: {
      const std::wstring& s = v.get_chars();
      wchar_t* end = nullptr;
      long long n = std::wcstoll(s.c_str(), &end, 10);
      if (end == s.c_str()) return def;
      return ClampToInt(n);
    }
    case json::T_FLOAT: {
      double d = v.get(0.0);
      if (std::isnan(d)) return 0;
      // The range is tested before the cast, because converting a double that doesn't fit an int
      // is undefined. NaN fails both comparisons, hence its own test above.
      if (d >= 2147483647.0) return INT_MAX;
      if (d <= -2147483648.0) return INT_MIN;
      return static_cast<int>(d);
    }
    case json::T_BOOL:
      return v.get(false) ? 1 : 0;
    default:
      return def;
  }
}

double ValueToDouble(const json::value& v, double def) {
  switch (v.type()) {
    case json::T_FLOAT:
      return v.get(def);
    case json::T_INT:
      return static_cast<double>(v.get(0LL));
    case json::T_BOOL:
      return v.get(false) ? 1.0 : 0.0;
    case json::T_STRING: {
      const std::wstring& s = v.get_chars();
      wchar_t* end = nullptr;
      double d = std::wcstod(s.c_str(), &end);
      // No number at the start gives the default; trailing text is ignored, so "12.5kg" gives
      // 12.5.
      if (end == s.c_str()) return def;
      return d;
    }
    default:
      return def;
  }
}

// Text and floats aren't interpreted: the string "1" gives the default, not true.
bool ValueToBool(const json::value& v, bool def) {
  switch (v.type()) {
    case json::T_BOOL:
      return v.get(def);
    case json::T_INT:
      return v.get(0LL) != 0;
    default:
      return def;
  }
}

std::wstring AmountText(double amount) {
  wchar_t buf[64];
  return FormatFixedPoint(2, buf, amount);
}

std::wstring ElementValueText(const element& e, const wchar_t* def) {
  if (!e) return def ? def : L"";
  return ValueToText(e.get_value(), def, true);
}

int ElementValueInt(const element& e, int def) {
  return e ? ValueToInt(e.get_value(), def) : def;
}

double ElementValueDouble(const element& e, double def) {
  return e ? ValueToDouble(e.get_value(), def) : def;
}

// Goes from the last child down, so that destroying one doesn't shift those still to be visited:
// with five children and keep 2, it removes 4, 3 and 2. An empty container starts at -1 and the
// loop doesn't run.
static void DeleteChildrenFrom(const element& container, int keep) {
  if (keep < 0) keep = 0;
  for (int i = static_cast<int>(container.children_count()) - 1; i >= keep; --i) container.child(i).destroy();
}

void ClearListElement(const element& e, bool /*update: the engine redraws by itself*/) {
  if (!e) return;
  if (e.tag() == L"table") {
    // A table without a positive fixedrows isn't finished here; it falls through to the popup and
    // bind_root tests and, failing those, is emptied whole.
    int fixed = e.get_attribute_int(L"fixedrows", 0);
    if (fixed > 0) {
      DeleteChildrenFrom(e, fixed);
      return;
    }
  }
  if (element popup = e.find_first(L"popup")) {
    element container = popup.find_first(L"optgroup");
    if (!container) container = popup;
    int fixed = e.get_attribute_int(L"fixedrows", 0);
    // Any non-zero count goes to DeleteChildrenFrom, which takes a negative one as 0:
    // fixedrows="-1" empties the container but keeps the popup.
    if (fixed != 0)
      DeleteChildrenFrom(container, fixed);
    else
      e.set_text(L"");
    return;
  }
  if (const wchar_t* bindRoot = e.get_attribute(L"bind_root")) {
    // The selector is looked up from the top of the page, so the target may lie outside this
    // element; if it isn't found, the element itself is emptied.
    element target = e.root().find_first(bindRoot);
    // the bind root is a fixed node ("全部"): its bound nodes go, its caption stays
    if (target)
      DeleteChildrenFrom(target, 0);
    else
      e.set_text(L"");
    return;
  }
  e.set_text(L"");
}

bool AttachBehaviorEventFunction(std::function<bool(htmlayout::BEHAVIOR_EVENT_PARAMS&)> fn, const element& e,
                                 unsigned code) {
  // Refusing an empty function here means an event can't later call one and raise
  // std::bad_function_call.
  if (!e || !fn) return false;
  e.attach_event_handler(htmlayout::MakeEventFunction(
      code, [fn = std::move(fn)](element, htmlayout::BEHAVIOR_EVENT_PARAMS& p) { return fn(p); }));
  return true;
}

// ---- window functions ----

element FindCtrl(const CtrlWindow& w, const Selector& sel) {
  if (!w.root() || sel.empty()) return {};
  return w.root().find_first(sel.text());
}

json::value GetCtrlValue(const CtrlWindow& w, const Selector& sel) {
  return GetElementValue(FindCtrl(w, sel));
}

std::wstring GetCtrlText(const CtrlWindow& w, const Selector& sel, const wchar_t* def) {
  element e = FindCtrl(w, sel);
  if (!e) return def ? def : L"";
  // Arrays are turned off here, so a control with several chosen items gives the default;
  // GetElemText, through ElementValueText, would give the joined list.
  return ValueToText(GetElementValue(e), def, false);
}

int GetCtrlInt(const CtrlWindow& w, const Selector& sel, int def) {
  element e = FindCtrl(w, sel);
  return e ? ValueToInt(GetElementValue(e), def) : def;
}

double GetCtrlDouble(const CtrlWindow& w, const Selector& sel, double def) {
  element e = FindCtrl(w, sel);
  return e ? ValueToDouble(GetElementValue(e), def) : def;
}

bool GetCtrlBool(const CtrlWindow& w, const Selector& sel, bool def) {
  element e = FindCtrl(w, sel);
  return e ? ValueToBool(GetElementValue(e), def) : def;
}

// The null test is here once for all value setters, which pass on whatever FindCtrl or FindElem
// returned.
static void SetValueOf(const element& e, const json::value& v) {
  if (e) e.set_value(v);
}

void SetCtrlText(const CtrlWindow& w, const Selector& sel, const wchar_t* text) {
  SetValueOf(FindCtrl(w, sel), json::value(std::wstring(text ? text : L"")));
}

void SetCtrlTextUtf8(const CtrlWindow& w, const Selector& sel, std::string_view text) {
  SetValueOf(FindCtrl(w, sel), json::value(qv::Utf8ToWide(text)));
}

void SetCtrlCaption(const CtrlWindow& w, const Selector& sel, const wchar_t* text) {
  if (const element e = FindCtrl(w, sel)) e.set_text(text ? text : L"");
}

void SetCtrlInt(const CtrlWindow& w, const Selector& sel, int value) {
  SetValueOf(FindCtrl(w, sel), json::value(value));
}

void SetCtrlBool(const CtrlWindow& w, const Selector& sel, bool value) {
  SetValueOf(FindCtrl(w, sel), json::value(value));
}

// The amount is stored as text, 12.5 as "12.50"; GetCtrlDouble gets the number back by parsing it.
void SetCtrlAmount(const CtrlWindow& w, const Selector& sel, double amount) {
  SetValueOf(FindCtrl(w, sel), json::value(AmountText(amount)));
}

void SetCtrlState(const CtrlWindow& w, const Selector& sel, unsigned bitsToSet, unsigned bitsToClear) {
  if (element e = FindCtrl(w, sel)) e.set_state(bitsToSet, bitsToClear);
}

std::optional<std::wstring> GetCtrlAttr(const CtrlWindow& w, const Selector& sel, std::wstring_view name) {
  element e = FindCtrl(w, sel);
  if (!e) return std::nullopt;
  // Null means the attribute is absent, which the caller can tell from an attribute that is
  // present but empty. The text is copied, so the result doesn't depend on the element afterwards.
  const wchar_t* v = e.get_attribute(name);
  if (!v) return std::nullopt;
  return std::wstring(v);
}

int GetCtrlAttrOr(const CtrlWindow& w, const Selector& sel, std::wstring_view name, int def) {
  element e = FindCtrl(w, sel);
  return e ? e.get_attribute_int(name, def) : def;
}

void SetCtrlAttr(const CtrlWindow& w, const Selector& sel, std::wstring_view name, const wchar_t* text) {
  if (element e = FindCtrl(w, sel)) e.set_attribute(name, text);
}

void SetCtrlAttrUtf8(const CtrlWindow& w, const Selector& sel, std::wstring_view name,
                     std::string_view text) {
  // The view points into a temporary string, which lives until the end of this full expression and
  // so outlasts the call.
  if (element e = FindCtrl(w, sel)) e.set_attribute(name, std::wstring_view(qv::Utf8ToWide(text)));
}

void SetCtrlAttrInt(const CtrlWindow& w, const Selector& sel, std::wstring_view name, int value) {
  if (element e = FindCtrl(w, sel)) e.set_attribute(name, std::wstring_view(std::to_wstring(value)));
}

void RemoveCtrlAttr(const CtrlWindow& w, const Selector& sel, std::wstring_view name) {
  if (element e = FindCtrl(w, sel)) e.remove_attribute(name);
}

// ---- root functions ----

element FindElem(const element& root, const Selector& sel) {
  if (!root || sel.empty()) return {};
  return root.find_first(sel.text());
}

std::wstring GetElemText(const element& root, const Selector& sel, const wchar_t* def) {
  return ElementValueText(FindElem(root, sel), def);
}

int GetElemInt(const element& root, const Selector& sel, int def) {
  return ElementValueInt(FindElem(root, sel), def);
}

void SetElemText(const element& root, const Selector& sel, const wchar_t* text) {
  SetValueOf(FindElem(root, sel), json::value(std::wstring(text ? text : L"")));
}

void SetElemTextUtf8(const element& root, const Selector& sel, std::string_view text) {
  SetValueOf(FindElem(root, sel), json::value(qv::Utf8ToWide(text)));
}

void SetElemInt(const element& root, const Selector& sel, int value) {
  SetValueOf(FindElem(root, sel), json::value(value));
}

void SetElemAmount(const element& root, const Selector& sel, double amount) {
  SetValueOf(FindElem(root, sel), json::value(AmountText(amount)));
}

void CheckElem(const element& root, const Selector& sel) {
  SetValueOf(FindElem(root, sel), json::value(true));
}

bool SelectDropdownOptionByText(const element& dropdown, const std::wstring& text) {
  if (!dropdown) return false;
  const std::vector<element> options = dropdown.select_all(L"option");
  element chosen;
  for (const element& o : options) {
    if (o.text() == text) {
      chosen = o;
      break;
    }
  }
  // The search is complete before any state changes, so a text without a match leaves the present
  // choice alone.
  if (!chosen) return false;
  for (const element& o : options)
    if (o != chosen) o.set_state(0, htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT);
  chosen.set_state(htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT);
  // Setting the states doesn't rely on the caption following; its text is written here, on a
  // direct child of the drop-down.
  if (element caption = dropdown.find_first(L":root > caption")) caption.set_text(text);
  return true;
}

int WholeIntAttr(const element& e, const wchar_t* name, int def) {
  const wchar_t* text = e ? e.get_attribute(name) : nullptr;
  if (!text || !*text) return def;
  wchar_t* end = nullptr;
  const long v = std::wcstol(text, &end, 10);
  // Stricter than ValueToInt: the number must reach the end of the text, so "12" gives 12 but
  // "12px" gives the default.
  return end && *end == 0 ? static_cast<int>(v) : def;
}

bool FillSelectOptions(const CtrlWindow& w, const Selector& sel, const std::vector<std::wstring>& texts,
                       bool clear) {
  const element dropdown = FindCtrl(w, sel);
  const element popup = dropdown ? dropdown.find_first(L"popup") : element();
  // New options are created in the popup's document, so a popup without one can't be filled; this
  // is checked before anything is deleted.
  if (!popup || !popup.document()) return false;
  if (clear) DeleteChildrenFrom(popup, 0);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    element o = element::create(*popup.document(), L"option", texts[i]);
    o.set_attribute(L"value", std::to_wstring(i));
    popup.append(o);
  }
  SetValueOf(dropdown, json::value(0));
  return true;
}

void SetElemInnerText(const element& root, const Selector& sel, const wchar_t* text) {
  // Null leaves the element as it is, unlike SetElemText, where null clears the value.
  if (!text) return;
  if (element e = FindElem(root, sel)) e.set_text(text);
}

void SetElemState(const element& root, const Selector& sel, unsigned bitsToSet, unsigned bitsToClear) {
  if (element e = FindElem(root, sel)) e.set_state(bitsToSet, bitsToClear);
}

void SwitchElemState(const element& root, const Selector& sel, bool on, unsigned bits) {
  // The same bits go to one side or the other: `on` passes them as bits to set, off as bits to
  // clear, and the other argument is 0, so other states are left alone.
  if (element e = FindElem(root, sel)) e.set_state(on ? bits : 0, on ? 0 : bits);
}
