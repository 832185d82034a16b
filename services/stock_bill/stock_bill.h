#pragma once
// Stock-in, stock-out and transfer bills printed from their templates in g_cfg_sys:
// the entries the stock search windows call, the loading of the documents, the layout
// and pages (the document print's one renderer) and the print run with its log.
// The preview windows are printing/stock_print/.
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "services/bill_printer/document_print.h"

enum class StockBillKindId { Stockin, Stockout, Transfer };

// What differs between the three bills; everything else is one design.
struct StockBillKind {
  StockBillKindId id;
  const char* previewSwitch;  // local config key; preview when unset
  const char* previewWindow;  // registry name of the preview window
  const char* idParam;        // the bound parameter of both statements
  const char* logTable;
  const char* logIdColumn;
  const char* logText;
  DocumentPrintKind print;
};

const StockBillKind& StockBillKindOf(StockBillKindId id);

// The loaded documents of one print: document rows and goods rows by document id.
struct StockBillData {
  PrintDocumentMap docs;
  PrintGoodsMap goods;
};

// Fills `data` for the ids in their order; false after "信息加载失败，无法打印！" when a
// document is missing or the server fails (what was loaded before stays).
bool LoadStockBillData(const StockBillKind& kind, const std::vector<int>& ids, StockBillData& data);

// Renders the kind's template into the first hidden container of `root`; false after
// the renderer's message (no template, no paper size, "操作失败:" ...).
bool BuildStockBillLayout(const StockBillKind& kind, const htmlayout::dom::element& root,
                          RenderedDocumentTemplate* out);

// One page per id, in the ids' order, at the end of `list`; the sum row when the
// kind's server switch is 1. An id without data gives an empty page.
void FillStockBillPages(const StockBillKind& kind, const StockBillData& data, const std::vector<int>& ids,
                        const RenderedDocumentTemplate& tpl, const htmlayout::dom::element& list);

// Prints every document in one job on the "other" printer; the print log is written
// only once the printer took the job. True when it did.
bool PrintStockBillPages(const StockBillKind& kind, const StockBillData& data, win::HWND owner,
                         const std::vector<int>& ids);

// The print log of a printed run: one statement, one row per id in order, every value
// bound. False (nothing written) on a database error.
bool WriteStockBillPrintLog(const StockBillKind& kind, const std::vector<int>& ids);

// The picture size (millimetres as typed in the system settings) the last entry call
// of the kind read; the layout sizes goods pictures with it.
const std::wstring& StockBillPictureSize(StockBillKindId id);

// Preview (workstation switch, preview when unset) or print at once. True when the
// bills were printed (at once, or from the preview with result 1).
bool PrintStockins(win::HWND owner, std::vector<int>& ids, const htmlayout::dom::element& list);
bool PrintStockouts(win::HWND owner, std::vector<int>& ids, const htmlayout::dom::element& list);
bool PrintStockTransfers(win::HWND owner, std::vector<int>& ids, const htmlayout::dom::element& list);

inline constexpr const wchar_t* kStockBillLoadFailed = L"信息加载失败，无法打印！";
// Told when the printer took the job but the log could not be written.
inline constexpr const wchar_t* kStockBillLogFailed = L"单据已打印，但打印记录保存失败，请勿重复打印";
