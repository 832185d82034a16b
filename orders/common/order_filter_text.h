#pragma once
// Reading and resetting the filter panels of the order desks (print centre, review
// desk): date bounds parsed into one form before they are bound, id lists read as
// integers, LIKE texts whose wildcards the user keeps, and the reset of every control.
#include <optional>
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

// "YYYY-M-D" with an optional "H:MM[:SS]" (blank or "T" between) as
// "YYYY-MM-DD HH:MM:SS"; nothing for any other text or an impossible date.
std::optional<std::string> ParseFilterDateTime(const std::wstring& text);
// A LIKE text whose "%" and "_" stay wildcards: only the escape character "\" is
// taken literally.
std::string EscapeLikeBackslash(const std::string& text);
// The text of a date or time control; the reset's -1 and no value read as empty.
std::wstring OrderFilterControlText(const htmlayout::dom::element& control);
// The entries of a list value as integers (an entry that is none counts as 0); a
// value that is no list has none.
std::vector<int> OrderFilterIds(const json::value& value);
// Empties every control inside the panel: texts and times "", editable drop-downs
// "全部", check boxes and radio buttons off, anything else (drop-downs, dates, check
// lists) the integer -1. Hidden cells keep their values.
void ResetOrderFilterPanel(const htmlayout::dom::element& panel);
