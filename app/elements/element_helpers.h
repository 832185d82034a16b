#pragma once
// Reading and writing page elements by selector. The Ctrl functions work under a
// window's root element, the Elem functions under any root (a row, a form part, a
// popup). A selector that matches nothing makes setters do nothing and getters
// return their default; the first match in document order is the one used.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

namespace htmlayout {
struct BEHAVIOR_EVENT_PARAMS;
}

// A CSS selector given as narrow (UTF-8) or wide text.
class Selector {
 public:
  Selector(const char* s);
  Selector(const std::string& s);
  Selector(const wchar_t* s) : text_(s ? s : L"") {}
  Selector(std::wstring s) : text_(std::move(s)) {}
  const std::wstring& text() const { return text_; }
  bool empty() const { return text_.empty(); }

 private:
  std::wstring text_;
};

// The window whose page a Ctrl function works on: anything with root(), or the root
// element itself.
class CtrlWindow {
 public:
  CtrlWindow(const htmlayout::dom::element& root) : root_(root) {}
  template <class W, class = decltype(std::declval<const W&>().root())>
  CtrlWindow(const W* w) : root_(w ? htmlayout::dom::element(w->root()) : htmlayout::dom::element()) {}
  const htmlayout::dom::element& root() const { return root_; }

 private:
  htmlayout::dom::element root_;
};

// ---- values of one element ----

// The element's value; a date input marked check_month is held to the server's
// earliest allowed date (see the date limit below).
json::value GetElementValue(const htmlayout::dom::element& e);
std::wstring ElementValueText(const htmlayout::dom::element& e, const wchar_t* def);
int ElementValueInt(const htmlayout::dom::element& e, int def);
double ElementValueDouble(const htmlayout::dom::element& e, double def);
// Empties a list element (table rows after its fixed rows, options of a drop-down,
// the children of its bind_root, else its content).
void ClearListElement(const htmlayout::dom::element& e, bool update);
// Calls fn for each behavior event with that code raised at or below the element;
// fn's result tells whether the event is handled. The function lives until the
// element drops its handlers.
bool AttachBehaviorEventFunction(std::function<bool(htmlayout::BEHAVIOR_EVENT_PARAMS&)> fn,
                                 const htmlayout::dom::element& e, unsigned code);

// Conversion rules shared by the helpers, on a value already read.
std::wstring ValueToText(const json::value& v, const wchar_t* def, bool arrays);
int ValueToInt(const json::value& v, int def);
double ValueToDouble(const json::value& v, double def);
bool ValueToBool(const json::value& v, bool def);
// "%.2f" of the amount.
std::wstring AmountText(double amount);

// ---- window functions ----

htmlayout::dom::element FindCtrl(const CtrlWindow& w, const Selector& sel);
json::value GetCtrlValue(const CtrlWindow& w, const Selector& sel);
std::wstring GetCtrlText(const CtrlWindow& w, const Selector& sel, const wchar_t* def = L"");
int GetCtrlInt(const CtrlWindow& w, const Selector& sel, int def = 0);
double GetCtrlDouble(const CtrlWindow& w, const Selector& sel, double def = 0.0);
bool GetCtrlBool(const CtrlWindow& w, const Selector& sel, bool def = false);
void SetCtrlText(const CtrlWindow& w, const Selector& sel, const wchar_t* text);
inline void SetCtrlText(const CtrlWindow& w, const Selector& sel, const std::wstring& text) {
  SetCtrlText(w, sel, text.c_str());
}
void SetCtrlTextUtf8(const CtrlWindow& w, const Selector& sel, std::string_view text);
// A button shows its text; SetCtrlText on one only sets its `value` attribute, which
// nobody sees, so a caption that changes with the state is written with this.
void SetCtrlCaption(const CtrlWindow& w, const Selector& sel, const wchar_t* text);
void SetCtrlInt(const CtrlWindow& w, const Selector& sel, int value);
void SetCtrlBool(const CtrlWindow& w, const Selector& sel, bool value);
void SetCtrlAmount(const CtrlWindow& w, const Selector& sel, double amount);
void SetCtrlState(const CtrlWindow& w, const Selector& sel, unsigned bitsToSet, unsigned bitsToClear);
// The attribute's text; nothing when the element or the attribute is absent.
std::optional<std::wstring> GetCtrlAttr(const CtrlWindow& w, const Selector& sel, std::wstring_view name);
int GetCtrlAttrOr(const CtrlWindow& w, const Selector& sel, std::wstring_view name, int def);
void SetCtrlAttr(const CtrlWindow& w, const Selector& sel, std::wstring_view name, const wchar_t* text);
inline void SetCtrlAttr(const CtrlWindow& w, const Selector& sel, std::wstring_view name,
                        const std::wstring& text) {
  SetCtrlAttr(w, sel, name, text.c_str());
}
void SetCtrlAttrUtf8(const CtrlWindow& w, const Selector& sel, std::wstring_view name, std::string_view text);
void SetCtrlAttrInt(const CtrlWindow& w, const Selector& sel, std::wstring_view name, int value);
void RemoveCtrlAttr(const CtrlWindow& w, const Selector& sel, std::wstring_view name);

// ---- root functions (no date limit) ----

htmlayout::dom::element FindElem(const htmlayout::dom::element& root, const Selector& sel);
std::wstring GetElemText(const htmlayout::dom::element& root, const Selector& sel, const wchar_t* def = L"");
int GetElemInt(const htmlayout::dom::element& root, const Selector& sel, int def = 0);
void SetElemText(const htmlayout::dom::element& root, const Selector& sel, const wchar_t* text);
inline void SetElemText(const htmlayout::dom::element& root, const Selector& sel, const std::wstring& text) {
  SetElemText(root, sel, text.c_str());
}
void SetElemTextUtf8(const htmlayout::dom::element& root, const Selector& sel, std::string_view text);
void SetElemInt(const htmlayout::dom::element& root, const Selector& sel, int value);
void SetElemAmount(const htmlayout::dom::element& root, const Selector& sel, double amount);
void CheckElem(const htmlayout::dom::element& root, const Selector& sel);
void SetElemInnerText(const htmlayout::dom::element& root, const Selector& sel, const wchar_t* text);
void SetElemState(const htmlayout::dom::element& root, const Selector& sel, unsigned bitsToSet,
                  unsigned bitsToClear);
void SwitchElemState(const htmlayout::dom::element& root, const Selector& sel, bool on, unsigned bits);
// Makes the first option of the drop-down whose text is `text` its current and checked
// one, shown in its caption, as code that sets a region or name by its text needs;
// false, changing nothing, when no option has that text.
bool SelectDropdownOptionByText(const htmlayout::dom::element& dropdown, const std::wstring& text);
// The attribute as a whole integer: `def` when the element or attribute is missing,
// empty or not a number through to its end (ids the code wrote on its rows).
int WholeIntAttr(const htmlayout::dom::element& e, const wchar_t* name, int def = 0);
// Adds one option per text to the drop-down's popup (caption the text, value its index
// from 0), emptying the popup first when `clear`, then selects value 0; false when the
// element or its popup is missing.
bool FillSelectOptions(const CtrlWindow& w, const Selector& sel, const std::vector<std::wstring>& texts, bool clear);

// ---- date limit of check_month date inputs ----
// Read once per process from the server settings on the calling (UI) thread's
// session; a database error turns the limit off for the rest of the run.
struct DateLimit {
  int flag = -1;             // -1 until read
  std::wstring earliest;     // "YYYY-MM-DD"
  std::wstring replacement;  // "YYYY-MM-DD"
};
DateLimit GetDateLimit();
// Tests: set the limit as if read (flag -1 makes the next use read it again).
void SetDateLimitForTest(const DateLimit& limit);
