#pragma once
// Small pickers and openers the business windows share: an entry of an "other
// list", a date range, a tree node, a source document by its type, a courier
// trace; and two helpers of list rows.
#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace BasicTools {

// The customer chooser's block ("CrmCustomerListWindow"), handed over by address
// for the modal run: the chooser stores the chosen customer's id in `CustomerID`
// and returns 1; `ShowHistory` non-zero asks it to show the customers' history.
struct CustomerPickParams {
  int CustomerID = 0;
  int ShowHistory = 0;
};

// Runs "OtherConfigWindow" in pick mode on list page `listNumber`; the id of the
// chosen entry, 0 when none.
int SelectOtherConfigValue(int listNumber, win::HWND owner);

// Runs "DateTimeSelectorWindow" with the title and `begin` as the start; on
// confirmation `begin` and `end` get the chosen range and the result is true.
bool SelectDateTime(const wchar_t* title, win::HWND parent, std::wstring& begin, std::wstring& end);

// Runs "CommonTreeSelectorWindow" over the tree of a catalog key; true with the
// chosen node's value, else false with value 0.
bool SelectTreeValue(const char* catalogKey, win::HWND parent, int& value);

// Shows the source document `id` of a document type (1..20) modally; the dialog's
// result, 0 for an unknown type or when nothing could be shown.
int OpenDocumentByType(int type, win::HWND owner, int id);

// Runs "LogisticTraceOuterWindow" for a waybill of a logistics company.
bool OpenLogisticTrace(const std::wstring& postId, win::HWND owner, int logisticId);

// Leaves `row` the only selected row of its list: the list's `unselect_all`, then
// the row becomes current and checked. Nothing for a null element or one outside
// a table.
void UnselectAllRows(const htmlayout::dom::element& row);

// Puts the checked rows of the table on the clipboard as text: cells joined by
// tabs, rows by line feeds. False when no row is checked or the clipboard cannot
// be opened.
bool CopyCheckedRowsToClipboard(const htmlayout::dom::element& table);

}  // namespace BasicTools
