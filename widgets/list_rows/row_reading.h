#pragma once
// Reading a list's rows the way the list windows of every area do: the row an event
// names, the id a row carries, the rows chosen, and a typed text made safe for the
// server's LIKE.
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"

namespace list_rows {

// The rows a list keeps at its top (its header rows): its `fixedrows`, never below 0.
int FixedRows(const htmlayout::dom::element& table);
// The row a list's behaviour event names; none when it is no table row.
htmlayout::dom::element EventRow(void* params);
// The row's rec_id as an integer; 0 when missing.
int RowId(const htmlayout::dom::element& row);
// Rows highlighted or ticked (tr:checked, tr[check=1]), in list order, each once.
std::vector<htmlayout::dom::element> SelectedRows(const htmlayout::dom::element& list);

// The server's LIKE takes a backslash as its escape: doubled, a typed one matches itself.
std::wstring DoubledBackslashes(const std::wstring& text);

}  // namespace list_rows
