#pragma once
// Purchase return bills printed from the return bill template: the data of a print,
// the rendered layout, the print at once and the entry that honours the preview switch.
#include <vector>

#include "services/bill_printer/document_print.h"

// Per return (OrderID): its header row and its goods lines, each with "SeqNO".
struct ReturnBillData {
  PrintDocumentMap headers;
  PrintGoodsMap lines;
};

extern const DocumentPrintKind kReturnBillPrint;

// Workstation switch of the return bill preview (preview when unset).
inline constexpr const char* kReturnBillPreviewKey = "purchase_bPrintReturnBillPreview";

// Preview window (switch not 0) or print at once; true when the bills went to the printer.
bool PrintReturnBills(const std::vector<int>& ids, win::HWND owner);

// Reads every return's header and lines; false after "订单信息加载失败，无法打印！".
bool LoadReturnBillData(const std::vector<int>& ids, ReturnBillData* data);

// Renders the stored template into the page's hidden holders; false after its message.
bool BuildReturnBillLayout(const htmlayout::dom::element& root, RenderedDocumentTemplate* out);

// Prints the loaded bills on the return bill printer; true only when the printer took
// the job. Writes no log: the caller logs what it printed.
bool PrintReturnBillsDirect(const ReturnBillData& data, const std::vector<int>& ids, win::HWND owner);

// Appends one bill per id, in order, to the page's bill list.
void FillReturnBills(const htmlayout::dom::element& list, const RenderedDocumentTemplate& tpl,
                     const ReturnBillData& data, const std::vector<int>& ids);
