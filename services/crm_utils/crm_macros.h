#pragma once
// Placeholders "{.name.}" in the texts sent to customers (SMS, mail subjects and
// bodies, after-sales SMS templates): finding them, filling them from a name -> value
// map, the three process-wide lists of known names, and the customer and order values.
#include <map>
#include <string>
#include <vector>

#include "platform/htmlayout/value.h"

namespace CrmUtils {

// Names compare by UTF-16 code units, as the names are ordered wherever the tables
// are shown; wchar_t here holds whole code points, which sort differently above U+FFFF.
struct Utf16Less {
  bool operator()(const std::wstring& a, const std::wstring& b) const;
};
using TemplateMacroMap = std::map<std::wstring, std::wstring, Utf16Less>;
using TemplateMacroNames = std::vector<std::wstring>;

// Clears `names` and collects the placeholder names of the text in order; a name
// written twice is listed twice. Returns their number.
int ParseTemplateMacros(const std::wstring& text, TemplateMacroNames& names);
// Replaces the placeholders of the listed names that have an entry; returns how many
// list entries had one. A placeholder without an entry stays as written.
int FillTemplateMacros(const TemplateMacroMap& values, std::wstring& text, const TemplateMacroNames& names);

bool IsMailMacro(const std::wstring& name);
bool IsSmsMacro(const std::wstring& name);
bool IsTradeSmsMacro(const std::wstring& name);

// Enter the known names with empty values (again: every value back to empty).
void InitMailMacroTable();
void InitSmsMacroTables();
// Copies; an empty table is filled first.
TemplateMacroMap GetMailMacroTable();
TemplateMacroMap GetSmsMacroTable();

// One customer's values into `values`. An empty name list: true without a query; a
// customer id of 0 or below: false. Database errors raise. The mail loader answers
// true with empty values for an unknown id, the SMS loader false.
bool LoadCustomerMailMacros(TemplateMacroMap& values, int customerId, const TemplateMacroNames& names);
bool LoadCustomerSmsMacros(TemplateMacroMap& values, int customerId, const TemplateMacroNames& names);

// The template with the order placeholders filled from one order row (a map keyed by
// the order list's column names; a missing field gives the empty text).
std::wstring FillTradeSmsMacros(const std::wstring& templ, const json::value& tradeRow);

// The first mobile number of a phone field: "1" and ten more ASCII digits, at the
// start of the text or right after a blank; empty when there is none.
std::wstring ExtractMobileNumber(const std::wstring& text);

}  // namespace CrmUtils
