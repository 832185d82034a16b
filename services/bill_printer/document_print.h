#pragma once
// What the document prints share (arrival orders, processing orders, combination-pack
// sheets): the preview windows' parameter block, the loaded rows of a print, the
// print page, the paper of a template and the picture wait before printing.
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/print/html_print.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "platform/win/win.h"
#include "services/bill_printer/bill_printer.h"

namespace soci {
class row;
}

// The caller's ids (owned by it, valid for the modal run), its list element (held
// here) and a value, -1 when the caller has none.
using PrintRequestRecord = std::tuple<std::vector<int>*, htmlayout::dom::element, int>;
void MakePrintRequest(PrintRequestRecord& request, std::vector<int>* ids, const htmlayout::dom::element& list,
                      int value);

// record id -> the document's row; record id -> its goods rows, each with "SeqNO".
using PrintDocumentMap = std::map<int, json::value>;
using PrintGoodsMap = std::map<int, std::vector<json::value>>;

// A workstation setting as an integer; `def` when the key has no row or cannot be read.
int ReadLocalConfigInt(const char* key, int def);
// A workstation preview switch; 1 (preview) when the key has no row or cannot be read.
int ReadPrintPreviewSwitch(const char* key);

// A template's paper side ("width", "height": millimetres as text) in whole tenths of
// a millimetre, rounded down; 0 for a missing or unreadable size.
int TemplatePaperTenths(const json::value& tpl, const char* key);

// The print object of a document print: its pages also show goods pictures, which
// it reads from the picture folder only (PrintDocumentNow turns their file addresses
// into paths before it prints).
class DocumentPrintObject : public htmlayout::CCoolPrint {
 public:
  bool OnLoadData(const std::wstring& url, std::string& bytes) override;
};

// Loads an archive page into the print object with the base url "app:/" + path.
bool LoadPrintPage(htmlayout::CCoolPrint& doc, const std::wstring& path);

// Web pictures of a page arrive in the background: a print at once waits for them
// (pumping the UI task queue) at most `maxMs`, so its first print is not blank.
void WaitForPictureDownloads(int maxMs = 15000);

// A fetched row as a value map keyed by upper-cased column names.
json::value RowToPrintMap(const soci::row& row);

// The members RowToPrintMap makes of a row with these column names, in its order: each
// upper-cased key with the column its value comes from. A statement's rows share them.
struct PrintMapMember {
  std::string key;
  std::size_t column;
};
std::vector<PrintMapMember> PrintMapMembers(const std::vector<std::string>& names);

// Rows of a catalog statement with one bound id, each as a value map (throws on a
// database failure). `seqNo` numbers the rows "SeqNO" from 1.
std::vector<json::value> LoadRowsById(const char* key, const char* param, int id, bool seqNo);

// For each id its document row, with "PrintOperator" set to the user who prints, and its
// numbered goods rows, read by the catalog statements bound to `param`. False after
// telling `failed` when a document has no row or the database fails.
bool LoadPrintDocuments(const std::vector<int>& ids, const char* documentKey, const char* goodsKey,
                        const char* param, const wchar_t* failed, PrintDocumentMap& docs, PrintGoodsMap& goods);

// Clones the data row template into `table`, binds `row` under `key` and, when the new
// row holds a picture, shows the row's PicName in it. The new row.
htmlayout::dom::element AppendBoundRow(const htmlayout::dom::element& table,
                                       const htmlayout::dom::element& rowTemplate, const char* key,
                                       const json::value& row);
void BindPrintRow(const htmlayout::dom::element& container, const char* key, const json::value& row);

// Opens the kind's printer (its dialog first when the workstation asks for it) and
// reads its print offsets; false after `failText`, the focus back on the owner. With
// no printer at all the text goes on with what to do.
bool OpenDocumentPrinter(win::HWND owner, int kind, const wchar_t* failText, win::HANDLE* printer,
                         PrintOffsets* offsets);

// A goods column of pictures ("PicName" in any case) and its cell's picture, square
// at `size` millimetres (empty: the page's own size).
bool IsPictureColumn(const std::wstring& field);
void AppendColumnPicture(const htmlayout::dom::element& cell, const std::wstring& size);

// Runs the print on the open printer: the page on the paper given, one engine page a
// printed page; the job number, 0 or less when nothing was printed.
int PrintDocumentNow(win::HANDLE printer, int paperWidth, int paperHeight, int orientation,
                     htmlayout::CCoolPrint& doc, const std::wstring& jobName, int offsetLeft, int offsetTop,
                     int padLeft, int padTop, int padRight, int padBottom);

// The second line of a failed printer choice when the workstation has no printer.
inline constexpr const wchar_t* kNoPrinterHint = L"本机没有可用的打印机，请先在系统中添加打印机（或PDF打印机）后再打印。";

// What a print at once shows when the printer took no job.
inline constexpr const wchar_t* kPrintJobFailedText = L"打印失败，打印机未接收打印任务";

// ---- table-style documents (arrival orders, processing orders) ----

using BillBlockRenderer = void (*)(const json::value& block, const htmlayout::dom::element& target);

// One kind of table-style document print.
struct DocumentPrintKind {
  const char* templateKey;        // CfgKey of its template in g_cfg_sys
  const wchar_t* noTemplateText;  // empty template
  const wchar_t* noPaperText;     // width or height below one tenth of a millimetre
  BillBlockRenderer renderBlock;
  bool replacedCaptions;    // header cells: replacement captions, `field` and `not_bind`
  bool pictures;            // a PicName column shows pictures
  const char* documentKey;  // binding keys (their column transforms apply)
  const char* goodsKey;
  const wchar_t* list;       // the list container's selector
  const char* sumRowSwitch;  // g_cfg_sys switch of the goods table's sum row
  const wchar_t* printPage;  // print page path
  int printerKind;
  const wchar_t* printerText;  // no printer
  const wchar_t* failureText;  // exception while building or printing
  const wchar_t* jobPrefix;
  const char* jobField;  // the first document with a non-empty one names the job
  int padLeft, padTop, padRight, padBottom;
  // Header cells take their column's stored share (`table_width` of `hstyle`) when the
  // template's use_table_width option asks for it.
  bool tableWidths = false;
};

// The rendered template of a page: the block each document clones, the goods row
// each goods line clones and the paper in tenths of a millimetre.
struct RenderedDocumentTemplate {
  htmlayout::dom::element block;
  htmlayout::dom::element rowTemplate;
  int paperWidth = 0;
  int paperHeight = 0;
};

// Pieces of a rendered table-style template: a `div[block]` holding a rendered title,
// header or footer; the goods table with its header row appended to the block and the
// data row template put into the page's row holder.
htmlayout::dom::element AppendBillBlock(const htmlayout::dom::element& parent);
struct BillGoodsTable {
  htmlayout::dom::element table;
  htmlayout::dom::element header;
  htmlayout::dom::element rowTemplate;
};
BillGoodsTable AppendBillGoodsTable(const htmlayout::dom::element& block, const htmlayout::dom::element& rowHolder);
// Whether a column's style map has members (an empty one styles nothing).
bool BillStyleHasMembers(const json::value& style);

// A bill kind's stored template text; empty when unset. Database failures raise.
std::wstring ReadBillTemplateText(const char* cfgKey);

// Reads the kind's template and renders it into the page's hidden container; false
// after a message. `pictureSize` (millimetres, may be empty) sizes PicName pictures.
bool BuildDocumentPrintPage(const DocumentPrintKind& kind, const htmlayout::dom::element& root,
                            const std::wstring& pictureSize, RenderedDocumentTemplate* out);
// The same from a parsed template (no database).
bool RenderDocumentTemplate(const DocumentPrintKind& kind, const htmlayout::dom::element& root,
                            const json::value& tpl, const std::wstring& pictureSize,
                            RenderedDocumentTemplate* out);

// Appends one document (its row bound, its goods rows, the sum row when asked).
void FillPrintDocument(const DocumentPrintKind& kind, const htmlayout::dom::element& list,
                       const RenderedDocumentTemplate& tpl, int id, const PrintDocumentMap& docs,
                       const PrintGoodsMap& goods, bool sumRow);

// Prints every id's document at once; true only when the printer took the job.
// `beforeTemplate` runs first (the arrival log) and may stop the print with false;
// `afterPrint` runs only once the printer took the job (a log of what was printed).
bool PrintDocumentsNow(const DocumentPrintKind& kind, const PrintDocumentMap& docs,
                       const PrintGoodsMap& goods, win::HWND owner, const std::vector<int>& ids,
                       const std::wstring& pictureSize,
                       bool (*beforeTemplate)(win::HWND owner, const std::vector<int>& ids),
                       const std::function<void(win::HWND owner, const std::vector<int>& ids)>& afterPrint = {});
