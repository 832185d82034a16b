#pragma once
// Built-in controls (engine-internal): options, popups and edit texts shared by the
// value functions, the simulated input and the sample behaviors.
#include <string_view>
#include <utility>
#include <vector>

#include "platform/htmlayout/impl.h"

namespace htmlayout::ctl {

using dom::element;

bool IsTextControl(int type);                // controls whose value is typed text
element ControlOf(const element& e);         // nearest ancestor-or-self that is a control
element OptionOwner(const element& option);  // the select, drop-down or tree of an option
std::vector<element> Options(const element& control);
json::value OptionValue(const element& option);
// An option's text without the texts of the options nested in it (a tree node's name).
std::wstring OwnOptionText(const element& option);
bool IsMultiple(const element& control);
// Makes the option the chosen one (single) or flips it (multiple); updates the caption.
void ChooseOption(const element& control, const element& option);
element PopupOf(const element& owner);
element PopupOwner(const element& popup);
void ShowPopup(const element& owner, const element& popup);
void HidePopup(const element& owner);  // sends POPUP_DISMISSED when it was open
void HidePopupElement(const element& popup);
bool PopupShown(const element& owner);
std::wstring EditText(const element& e);
void SetEditText(const element& e, const std::wstring& text);
bool Truthy(const json::value& v);
void CheckRadio(const element& radio);  // checks it and clears the rest of its group
// A check box marked `three-state` has a third state (STATE_INCOMPLETE, value null):
// a click goes third -> checked -> cleared -> third.
bool IsThreeState(const element& box);
void ClickThreeState(const element& box);

// Text selection of text controls: a range of the text (wide characters), or the caret
// at the end without one. The whole text selected (method "selectAll", or
// "setSelection" over all of it) stays selected when the program changes the text;
// any other text set by the program puts the caret at its end. Typing, pasting and
// "replaceBy" put their text in place of the selection, or at the caret.
bool WholeTextSelected(const element& e);
void SetWholeTextSelected(const element& e, bool on);
std::pair<size_t, size_t> SelectionRange(const element& e);  // clamped to the text
void SetSelectionRange(const element& e, size_t start, size_t end);
// Typing or pasting `added`; the caret follows the inserted text.
void InsertAtCaret(const element& e, std::wstring_view added);
// Backspace: the selection, or the character before the caret.
void DeleteBeforeCaret(const element& e);
// Methods the engine's own controls answer by name when no behavior took the call.
bool BuiltinMethod(const element& e, METHOD_PARAMS& p);
// Runs the element's `value-changed!` style script (see PAGES.md) after a change of
// its value was reported (button state, edit value or selection changed).
void RunValueChangedScript(const element& e, unsigned event_code);

}  // namespace htmlayout::ctl
