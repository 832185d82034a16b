#pragma once
// What the stock-in check and search windows share over their document lists: the
// chosen rows, the lines of one document (without prices for users whose rights hide
// them), the cancel of an unchecked document, and adding and changing document notes.
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "services/stock_utils/document_notes.h"

namespace stock_documents_list {

// The row a list's behaviour event names; none when it is no table row.
htmlayout::dom::element EventRow(void* params);
// The row's rec_id as an integer; 0 when missing.
int RowId(const htmlayout::dom::element& row);
// The document number the row shows.
std::wstring RowNumber(const htmlayout::dom::element& row);
// Rows highlighted or ticked (tr:checked, tr[check=1]), in list order, each once.
std::vector<htmlayout::dom::element> SelectedRows(const htmlayout::dom::element& list);

// The server's LIKE takes a backslash as its escape: doubled, a typed one matches itself.
std::wstring DoubledBackslashes(const std::wstring& text);

// The body attribute by which the user's rights hide stock-in prices.
inline constexpr wchar_t kHidePriceRight[] = L"show_stockindetail_price";
// The lines statement the list is attached to, by the page's price right.
void AttachStockinLines(const htmlayout::dom::element& lines);
void BindStockinLines(const htmlayout::dom::element& lines, int stockinId);

// Cancels the first selected document ("请选择入库单" when none); the service's refusal
// or "网络错误，请重试" leave the list as it is, a cancel re-reads its page.
void CancelFirstSelected(win::HWND owner, const htmlayout::dom::element& list);

// A note of `type` on the list's first highlighted document, asked in a box titled
// `caption`; `noneChosen` when there is none. True once the note is stored.
bool AddNoteToChosen(win::HWND owner, const htmlayout::dom::element& list, StockUtils::DocumentNoteType type,
                     const wchar_t* noneChosen, const wchar_t* caption);
// Changes the first chosen note of the notes list; only its writer may. Refreshes the list.
void ChangeChosenNote(win::HWND owner, const htmlayout::dom::element& notes, StockUtils::DocumentNoteType type);

}  // namespace stock_documents_list
