// Printing collect and sorting bills. The orders are numbered and logged only once
// the printer took the job, so a cancelled printer choice or a refused job leaves
// them as they were.
#include <stdexcept>

#include "app/common/dialogs.h"
#include "app/print/printers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/bill_printer.h"
#include "services/bill_printer/document_print.h"
#include "services/collect_bill/collect_bill.h"

using htmlayout::dom::element;

namespace {

constexpr const wchar_t* kCollectPrinterFailed = L"打印机设置错误";
constexpr int kCollectPadLeft = 0, kCollectPadTop = 20, kCollectPadRight = 0, kCollectPadBottom = 30;

struct CollectPrinterCloser {
  win::HANDLE handle = nullptr;
  ~CollectPrinterCloser() { ClosePrinterHandle(&handle); }
};

void SetListCell(const element& list, int tradeId, const wchar_t* field, const std::wstring& text) {
  if (!list) return;
  const std::wstring sel =
      L"tr[rec_id=" + std::to_wstring(tradeId) + L"] > td[field=" + std::wstring(field) + L"]";
  if (const element cell = list.find_first(sel)) cell.set_text(text);
}

void ShowCollectNumbers(const element& list, const std::vector<int>& ids, const std::wstring& collectNo) {
  int place = 0;
  for (int id : ids) {
    SetListCell(list, id, L"PrintCollectNO", collectNo);
    SetListCell(list, id, L"PrintOrder", std::to_wstring(++place));
  }
}

}  // namespace

bool PrintSortingGroup(const SortingGroupMap& groups, const std::vector<int>& ids, const element& docRoot,
                       const element&, const element& block, const element& rowTemplate, int index, bool sumRow,
                       SortingGroupWrites* writes) {
  try {
    const element docList = docRoot.find_first(L"#trade_list");
    if (!docList) throw std::runtime_error("print page without its list");
    const auto group = groups.find(index);
    static const CollectGoodsRows kNoRows;
    const std::wstring collectNo = group == groups.end() ? std::wstring() : group->second.collectNo;
    // on paper each group names its own picker
    BuildSortingPages(group == groups.end() ? kNoRows : group->second.rows, rowTemplate, docList, block, collectNo,
                      ids, sumRow);
    writes->collectNo = collectNo;
    writes->ids = ids;
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()), nullptr);
    return false;
  }
  return true;
}

void CommitSortingGroupWrites(const std::vector<SortingGroupWrites>& writes, const element& list) {
  {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    for (const SortingGroupWrites& w : writes) {
      if (w.ids.empty()) continue;
      const std::string ids = JoinIntsA(",", w.ids);
      ExecuteWithValues(
          s, ReplaceWhereMarker(ResolveSql("trade_print__printed_singlecollect_collectno"), "(" + ids + ")"),
          {db::SqlValue(w.collectNo)});
      std::string log =
          "INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) SELECT TradeID, IFNULL(FN_CUR_USER_ID(), 0), "
          ":LogDetail FROM g_trade_tradelist WHERE TradeID IN($TradeIDS$)";
      log.replace(log.find("$TradeIDS$"), 10, ids);
      ExecuteWithValues(s, log, {db::SqlValue(L"打印分拣单，分拣单号：" + w.collectNo)});
    }
    guard.Commit();
  }
  for (const SortingGroupWrites& w : writes) ShowCollectNumbers(list, w.ids, w.collectNo);
}

bool PrintCollectBillNow(const element& list, const CollectGoodsRows& rows, const std::vector<int>& ids,
                         const std::wstring& collectNo, win::HWND owner) {
  DocumentPrintObject doc;
  if (!LoadPrintPage(doc, L"trade/trade_print/sendbill_collect_print.html")) {
    ShowMessage(false, kCollectLoadFailed, owner);
    return false;
  }
  CollectPrinterCloser printer;
  int job = 0;
  try {
    CollectBillTemplate tpl;
    if (!RenderCollectTemplate(doc.root(), &tpl)) return false;
    PrintOffsets offsets;
    if (!OpenDocumentPrinter(owner, kCollectBillPrinter, kCollectPrinterFailed, &printer.handle, &offsets)) return false;
    const element docList = doc.root().find_first(L"#trade_list");
    if (!docList) throw std::runtime_error("print page without its list");
    FillCollectPage(docList, tpl, rows, collectNo,
                    BasicTools::GetSysConfigInt("trade_sendbill_collect_bshowcollect") == 1);
    job = PrintDocumentNow(printer.handle, tpl.paperWidth, tpl.paperHeight,
                           CollectBillOrientation(CollectBillKind::Collect), doc, L"汇总单-" + collectNo,
                           offsets.left, offsets.top, kCollectPadLeft, kCollectPadTop, kCollectPadRight, kCollectPadBottom);
  } catch (const std::exception&) {
    ShowMessage(false, kCollectLoadFailed, owner);
    return false;
  }
  if (job <= 0) {
    ShowMessage(false, kPrintJobFailedText, owner);
    return false;
  }
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    int place = 0;
    for (int id : ids)
      ExecuteSql("trade_print__syn_printorder", {db::SqlValue(++place), db::SqlValue(collectNo), db::SqlValue(id)});
    guard.Commit();
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", owner);
    return false;
  }
  ShowCollectNumbers(list, ids, collectNo);
  return true;
}

bool PrintSortingBillsNow(const element& list, const SortingGroupMap& groups, const std::vector<int>& ids,
                          win::HWND owner) {
  DocumentPrintObject doc;
  if (!LoadPrintPage(doc, L"trade/trade_print/sendbill_single_collect_print.html")) {
    ShowMessage(false, kSortingLoadFailed, owner);
    return false;
  }
  CollectPrinterCloser printer;
  std::vector<SortingGroupWrites> writes;
  int job = 0;
  try {
    const int n = ReadSortingGroupSize();
    CollectBillTemplate tpl;
    if (!RenderSortingTemplate(doc.root(), &tpl)) return false;
    PrintOffsets offsets;
    if (!OpenDocumentPrinter(owner, kSingleCollectBillPrinter, kCollectPrinterFailed, &printer.handle, &offsets))
      return false;
    const bool sumRow = BasicTools::GetSysConfigInt("trade_sendbill_collect_single_bshowcollect") == 1;
    try {
      int index = 0;
      for (const std::vector<int>& batch : CutSortingBatches(ids, n)) {
        SortingGroupWrites w;
        if (PrintSortingGroup(groups, batch, doc.root(), list, tpl.block, tpl.rowTemplate, index++, sumRow, &w))
          writes.push_back(std::move(w));
      }
    } catch (const std::exception&) {
      ShowMessage(false, kSortingLoadFailed, owner);
      return false;
    }
    job = PrintDocumentNow(printer.handle, tpl.paperWidth, tpl.paperHeight,
                           CollectBillOrientation(CollectBillKind::Sorting), doc, L"分拣单", offsets.left,
                           offsets.top, kCollectPadLeft, kCollectPadTop, kCollectPadRight, kCollectPadBottom);
  } catch (const std::exception&) {
    ShowMessage(false, kSortingLoadFailed, owner);
    return false;
  }
  if (job <= 0) {
    ShowMessage(false, kPrintJobFailedText, owner);
    return false;
  }
  try {
    CommitSortingGroupWrites(writes, list);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", owner);
    return false;
  }
  return true;
}

bool PrintCollectBill(std::vector<int>& ids, const element& list, win::HWND owner) {
  if (ReadPrintPreviewSwitch("trade_bSendBillCollectPreview") != 0) {
    PrintRequestRecord request;
    MakePrintRequest(request, &ids, list, -1);
    return RunWindowModalByName("SendBillCollectWindow", owner, &request, nullptr) == 1;
  }
  const std::wstring collectNo = BasicTools::GenerateDocumentNo(L"g_trade_tradelist", L"PrintCollectNO");
  CollectGoodsRows rows;
  if (!LoadCollectGoods(ids, &rows)) return false;
  return PrintCollectBillNow(list, rows, ids, collectNo, owner);
}

bool PrintSortingBills(std::vector<int>& ids, const element& list, win::HWND owner) {
  if (ReadPrintPreviewSwitch("trade_bSendBillSingleCollectPreview") != 0) {
    PrintRequestRecord request;
    MakePrintRequest(request, &ids, list, -1);
    RunWindowModalByName("SendBillSingleCollectWindow", owner, &request, nullptr);
    return true;
  }
  SortingGroupMap groups;
  if (!LoadSortingGroups(ids, &groups)) return false;
  return PrintSortingBillsNow(list, groups, ids, owner);
}
