#pragma once
// Simulated user input: each call raises the events a user's action would, in the
// same order, and then lets the built-in controls react as they would. Tests and any
// display back-end drive pages only through these.
#include <string_view>

#include "platform/htmlayout/events.h"

namespace htmlayout::input {

// false when the element cannot take the action (absent, not in a page, hidden, disabled).
bool Click(const dom::element& e, unsigned alt_state = 0);
// The same with the pointer at `at` (document coordinates), where a display saw the
// click: a press on a check box drawn as the element's icon ticks it. A point off the
// element clicks its centre.
bool ClickAt(const dom::element& e, Point at, unsigned alt_state = 0);
bool DoubleClick(const dom::element& e, unsigned alt_state = 0);
// Right button; then CONTEXT_MENU_REQUEST. An unconsumed request shows the menu named
// by the element's `context-menu: selector(...)` style.
bool RightClick(const dom::element& e, unsigned alt_state = 0);
// Mouse enters the element (MOUSE_LEAVE to the previous one, hover states).
bool Hover(const dom::element& e);
// Key to the focus element (the root without focus): KEY_DOWN, KEY_CHAR when ch is
// not 0, KEY_UP; the focused control reacts to keys nobody handled.
bool Key(Document& doc, unsigned key_code, unsigned alt_state = 0, wchar_t ch = 0);
// Focuses the element, then types each character as a key press.
bool TypeText(const dom::element& e, std::wstring_view text);
// Picks the option whose value (or text) is `value`, as a user would: a drop-down is
// opened first. false when there is no such option.
bool ChooseOption(const dom::element& control, const json::value& value);
// Picks the option as a click on it would, also when the engine keeps it in the closed
// popup of a select (a list the page fills at run time) that the view shows open.
bool PickOption(const dom::element& option);
// Clicks a check box or radio button when its state differs.
bool Check(const dom::element& e, bool on);
// Presses the main button on the element, moves by (dx, dy) in `steps` moves, releases.
// Moves and the release go to the element holding the mouse capture (Document::SetCapture),
// else to the element under the pointer.
bool Drag(const dom::element& e, int dx, int dy, int steps = 4);
// The pointer at a point of the document: each goes to the element holding the mouse
// capture, else to the element under the pointer. A press on a draggable element that
// moves 4 px or more starts a drag: mouse events then carry the dragged element and the
// drop target, and the drop target gets X_DRAG_ENTER / X_DRAG / X_DRAG_LEAVE and, on
// release, X_DROP (source = the dragged element). A press gives the focus as a click does;
// no click is made of a press and a release.
bool MouseDown(Document& doc, Point at, unsigned buttons = MAIN_MOUSE_BUTTON, unsigned alt_state = 0);
bool MouseMove(Document& doc, Point at, unsigned buttons = MAIN_MOUSE_BUTTON, unsigned alt_state = 0);
// The release names the button let go: the primary one unless a caller says otherwise
// (a context button's release over a control).
bool MouseUp(Document& doc, Point at, unsigned alt_state = 0, unsigned buttons = MAIN_MOUSE_BUTTON);
// Pastes text into the element (focused first): an exchange event X_PASTE with the
// text; unhandled, a text control appends it and raises EDIT_VALUE_CHANGED. A text
// with a character the control's `filter` refuses goes in not at all (false), as a
// typed character it refuses does not (edit_filter.h).
bool Paste(const dom::element& e, std::wstring_view text);
// Wheel on the element, then one scroll step per line (negative: up); steps nobody
// handles scroll the nearest scrollable ancestor-or-self by 20 px a line.
bool Scroll(const dom::element& e, int lines);
// A native edit box (a display's input method, a paste there) reports the whole new
// text of a text control: focused first, the text replaced, EDIT_VALUE_CHANGED raised
// as typing raises it. false when the control cannot be edited; true without events
// when the text is already that, false without a change when the text brings in a
// character the control's `filter` refuses.
bool SetEditValue(const dom::element& e, std::wstring_view text);
// A date or time control takes what the user typed or picked in a display's field:
// "YYYY-MM-DD" or "YYYYMMDD" for a date, "HH:MM", "HH:MM:SS", "HHMM" or "HHMMSS" for a
// time (kept as "YYYY-MM-DD" and "HH:MM:SS"), empty for none. Focused first, the value stored, EDIT_VALUE_CHANGED raised. false
// when the control cannot be edited or the text is no such value; true without events
// when the value is already that.
bool SetDateValue(const dom::element& e, std::wstring_view text);

}  // namespace htmlayout::input
