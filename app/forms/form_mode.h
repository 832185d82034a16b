#pragma once
// Switching an entry form between viewing and editing, and adding options to a
// drop-down.
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"

// Fieldsets enabled or disabled, the body's "show_mode" ("save" editing, "new"
// viewing) and the reset button "#btn_reset" with them.
void SetFormEditable(const CtrlWindow& w, bool editable);

// Adds an option (text, "value" = the integer) to the drop-down's popup when no
// option shows the text (letter case ignored). With selectFirst the control then
// takes the value of its first option. True when an option was added.
bool AddSelectOptionIfMissing(const CtrlWindow& w, const Selector& dropdown, int value, const wchar_t* text,
                              bool selectFirst);

// Fills the drop-down's popup with one option per text, its value the text's index
// (0, 1, ...), after removing the old options when `clear`; then chooses value 0.
// False when the drop-down or its popup is missing or an option cannot be made.
bool FillSelectOptions(const CtrlWindow& w, const Selector& dropdown, const std::vector<std::wstring>& texts,
                       bool clear);
