// The sorting bill of a secondary-sorting batch, on the collect code's sorting
// loader and renderer.
#include "services/collect_bill/sorting_batch.h"

#include <stdexcept>

#include "app/common/dialogs.h"
#include "app/print/printers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "services/basic_tools/lookups.h"
#include "services/bill_printer/bill_printer.h"
#include "services/bill_printer/document_print.h"

using htmlayout::dom::element;

namespace {

constexpr int kSortingPadLeft = 0, kSortingPadTop = 20, kSortingPadRight = 0, kSortingPadBottom = 30;

struct SortingPrinterCloser {
  win::HANDLE handle = nullptr;
  ~SortingPrinterCloser() { ClosePrinterHandle(&handle); }
};

// Slots and the number of every order, all or none.
void StoreBatchSlots(const std::vector<int>& ids, const std::wstring& collectNo) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  int place = 0;
  for (int id : ids)
    ExecuteSql("trade_print__syn_printorder", {db::SqlValue(++place), db::SqlValue(collectNo), db::SqlValue(id)});
  guard.Commit();
}

void ShowBatchNumber(const element& list, const std::vector<int>& ids, const std::wstring& collectNo) {
  if (!list) return;
  for (int id : ids)
    if (const element cell =
            list.find_first(L"tr[rec_id=" + std::to_wstring(id) + L"] > td[field=PrintCollectNO]"))
      cell.set_text(collectNo);
}

}  // namespace

bool LoadBatchSortingRows(const std::vector<int>& ids, CollectGoodsRows* rows) {
  rows->clear();
  try {
    const std::string clause = BatchSortingOrderClause(ReadGoodsSortKind());
    // the slots live only while the lines are read
    CTransactionGuard guard(CreateDbConnection());
    const bool ok = LoadSortingGoods(ids, clause, rows);
    guard.Rollback();
    return ok;
  } catch (const std::exception&) {
    rows->clear();
    return false;
  }
}

void FillBatchSortingBill(const element& list, const CollectBillTemplate& tpl, const CollectGoodsRows& rows,
                          const std::wstring& pickerName, const std::wstring& collectNo,
                          const std::vector<int>& pickerIds) {
  const unsigned before = list.children_count();
  BuildSortingPages(rows, tpl.rowTemplate, list, tpl.block, collectNo, pickerIds, false);
  for (unsigned i = before; i < list.children_count(); ++i) SetBillHeaderValue(list.child(i), L"PickerName", pickerName);
}

bool PrintBatchSortingBill(const element& list, const std::wstring& pickerName, const std::vector<int>& ids,
                           const std::wstring& collectNo, const CollectGoodsRows& rows, win::HWND owner) {
  DocumentPrintObject doc;
  if (!LoadPrintPage(doc, L"trade/trade_recordsorter/sorterbill_print.html")) {
    ShowMessage(false, kSortingLoadFailed, owner);
    return false;
  }
  SortingPrinterCloser printer;
  int job = 0;
  try {
    CollectBillTemplate tpl;
    if (!RenderSortingTemplate(doc.root(), &tpl)) return false;
    PrintOffsets offsets;
    if (!OpenDocumentPrinter(owner, kSingleCollectBillPrinter, L"打印机设置错误", &printer.handle, &offsets))
      return false;
    const element docList = doc.root().find_first(L"#trade_list");
    if (!docList) throw std::runtime_error("print page without its list");
    FillBatchSortingBill(docList, tpl, rows, pickerName, collectNo, ids);
    job = PrintDocumentNow(printer.handle, tpl.paperWidth, tpl.paperHeight,
                           CollectBillOrientation(CollectBillKind::Sorting), doc, L"分拣单", offsets.left,
                           offsets.top, kSortingPadLeft, kSortingPadTop, kSortingPadRight, kSortingPadBottom);
  } catch (const std::exception&) {
    ShowMessage(false, kSortingLoadFailed, owner);
    return false;
  }
  if (job <= 0) {
    ShowMessage(false, kPrintJobFailedText, owner);
    return false;
  }
  try {
    StoreBatchSlots(ids, collectNo);
  } catch (const std::exception&) {
    // the sheets are out: a second print would only make a second number
    ShowMessage(false, kSortingSavedButNotStored, owner);
    return true;
  }
  ShowBatchNumber(list, ids, collectNo);
  return true;
}

bool PrintSortingBill(const std::wstring& pickerName, const element& list, win::HWND owner, std::vector<int>& ids) {
  const bool preview = ReadPrintPreviewSwitch("trade_bSendBillSingleCollectPreview") != 0;
  // one number per request, also when the preview is cancelled
  const std::wstring collectNo = BasicTools::GenerateDocumentNo(L"g_trade_tradelist", L"PrintCollectNO");
  if (collectNo.empty()) return false;
  if (!preview) {
    CollectGoodsRows rows;
    if (!LoadBatchSortingRows(ids, &rows)) return false;
    return PrintBatchSortingBill(list, pickerName, ids, collectNo, rows, owner);
  }
  SortingBillRequest request;
  request.ids = &ids;
  request.pickerName = pickerName;
  request.collectNo = collectNo;
  request.list = list;
  RunWindowModalByName("PrintRecordSorterWindow", owner, &request, nullptr);
  return true;
}
