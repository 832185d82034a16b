#pragma once
// What the stock-in and stock-out check and search windows share over their document
// lists: the chosen rows, the lines of one document (stock-in lines without prices for
// users whose rights hide them), the searches, filters, printing, cancel and batch check,
// and adding and changing document notes.
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "services/stock_utils/document_notes.h"
#include "services/stock_utils/stock_documents.h"
#include "widgets/list_rows/row_reading.h"

namespace stock_documents_list {

using list_rows::DoubledBackslashes;
using list_rows::EventRow;
using list_rows::RowId;
using list_rows::SelectedRows;
// The document number the row shows.
std::wstring RowNumber(const htmlayout::dom::element& row);

// The body attribute by which the user's rights hide stock-in prices.
inline constexpr wchar_t kHidePriceRight[] = L"show_stockindetail_price";
// The lines statement the list is attached to, by the page's price right.
void AttachStockinLines(const htmlayout::dom::element& lines);
void BindStockinLines(const htmlayout::dom::element& lines, int stockinId);

// What tells stock-in and stock-out documents apart where their check windows and
// searches handle them alike.
struct DocumentSet {
  const char* name;      // "stockin" or "stockout": names the guarded changes
  const wchar_t* noun;   // 入库单 or 出库单, in the messages
  const char* statusSql; // the stored status by the document's id
  StockOpResult (*cancel)(int id, const std::wstring& remark);
  const char* checkCall;   // binds :OperatorID then the id; leaves @Code, @ErrorMsg and the number
  const char* checkAnswer; // reads @ErrorMsg and the number of a refused check
  const char* uncheckedSearches[6];  // the check window's searches 1 to 6
  const char* linesKey;  // null: chosen by the page's price right (stock-in)
  const char* logKey;
  const char* noteKey;
  const char* listAll;   // the search window's statements
  const char* listByCause;
  const char* listByType;
  const char* previewConfig;  // where the search window keeps its print preview choice
  bool (*print)(win::HWND owner, std::vector<int>& ids, const htmlayout::dom::element& list);
  const char* listSelector;   // the page's document list and lines list
  const char* linesSelector;
  const char* detailWindow;   // opened by a double click with the document's id
  StockUtils::DocumentNoteType noteType;
};
extern const DocumentSet kStockins;
extern const DocumentSet kStockouts;

// The document's status as stored; -99 when it is gone.
int StoredStatus(const DocumentSet& docs, int id);

// The lines list attached to, or bound to one document of, their lines statement.
void AttachLines(const DocumentSet& docs, const htmlayout::dom::element& lines);
void BindLines(const DocumentSet& docs, const htmlayout::dom::element& lines, int id);

// A search window's row: the document's lines, log and notes.
void ShowDocument(const DocumentSet& docs, const htmlayout::dom::element& lines, const htmlayout::dom::element& log,
                  const htmlayout::dom::element& notes, int id);
// A search window's type and cause filter: an option under an optgroup is a cause and
// lists the documents whose cause holds its text; a type of -1 or below lists all.
void BindTypeChoice(const DocumentSet& docs, const htmlayout::dom::element& list,
                    const htmlayout::dom::element& select, void* params);
// Exports the lines list; a failure is told.
void ExportLines(win::HWND owner, const htmlayout::dom::element& lines);
// Prints the selected documents; the preview choice is kept for the next print first.
void PrintSelected(win::HWND owner, const DocumentSet& docs, const htmlayout::dom::element& list, bool preview);

// Cancels the first selected document ("请选择入库单" or "请选择出库单" when none); the service's refusal
// or "网络错误，请重试" leave the list as it is, a cancel re-reads its page.
void CancelFirstSelected(win::HWND owner, const htmlayout::dom::element& list,
                         const DocumentSet& docs = kStockins);

// Checks `rows` each in its own transaction; refusals and failures are listed together,
// and a lost server stops the run. The list is read again after.
void CheckDocuments(win::HWND owner, const htmlayout::dom::element& list,
                    const std::vector<htmlayout::dom::element>& rows, const DocumentSet& docs);

// The check window's search of `mode` (1 to 6) over the trimmed keyword, anywhere in
// the field; an empty keyword is told.
void SearchUnchecked(win::HWND owner, const htmlayout::dom::element& list, const DocumentSet& docs, int mode,
                     const std::wstring& keyword);

// A note of `type` on the list's first highlighted document, asked in a box titled
// `caption`; `noneChosen` when there is none. True once the note is stored.
bool AddNoteToChosen(win::HWND owner, const htmlayout::dom::element& list, StockUtils::DocumentNoteType type,
                     const wchar_t* noneChosen, const wchar_t* caption);
// Changes the first chosen note of the notes list; only its writer may. Refreshes the list.
void ChangeChosenNote(win::HWND owner, const htmlayout::dom::element& notes, StockUtils::DocumentNoteType type);

}  // namespace stock_documents_list
