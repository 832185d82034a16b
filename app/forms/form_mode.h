#pragma once
// Switching an entry form between viewing and editing, and adding options to a
// drop-down.
#include "app/elements/element_helpers.h"

// Fieldsets enabled or disabled, the body's "show_mode" ("save" editing, "new"
// viewing) and the reset button "#btn_reset" with them.
void SetFormEditable(const CtrlWindow& w, bool editable);

// Adds an option (text, "value" = the integer) to the drop-down's popup when no
// option shows the text (letter case ignored). With selectFirst the control then
// takes the value of its first option. True when an option was added.
bool AddSelectOptionIfMissing(const CtrlWindow& w, const Selector& dropdown, int value, const wchar_t* text,
                              bool selectFirst);
