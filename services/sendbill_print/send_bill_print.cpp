#include "services/sendbill_print/send_bill_print.h"

#include <soci/soci.h>

#include <memory>
#include <stdexcept>

#include "app/common/dialogs.h"
#include "app/print/printers.h"
#include "app/registry/window_registry.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/bill_printer.h"
#include "services/bill_printer/print_batch_no.h"
#include "services/collect_bill/collect_bill.h"
#include "services/sendbill_print/send_bill_pages.h"

using htmlayout::dom::element;

namespace {

// The collect bills' sorting pages; the rendered sorting template lives from a run's
// rendering to its last group (one run at a time, on the UI thread).
SendBillSortingHooks CollectBillSortingHooks() {
  auto tpl = std::make_shared<CollectBillTemplate>();
  SendBillSortingHooks h;
  h.renderTemplate = [tpl](const element& root) {
    *tpl = CollectBillTemplate();
    return RenderSortingTemplate(root, tpl.get());
  };
  h.preview = [tpl](const element& root, const SendBillData& data, int group, const std::vector<int>& allIds,
                    bool show) {
    const auto g = data.CollectGroups.find(group);
    if (g == data.CollectGroups.end()) return;
    BuildSortingPages(g->second.rows, tpl->rowTemplate, root.find_first(L"#trade_list"), tpl->block,
                      g->second.collectNo, allIds, show);
  };
  h.print = [tpl](const element& root, const SendBillData& data, int group, const std::vector<int>& groupIds,
                  const element& callerList, bool show) -> std::function<void()> {
    auto writes = std::make_shared<SortingGroupWrites>();
    if (!PrintSortingGroup(data.CollectGroups, groupIds, root, callerList, tpl->block, tpl->rowTemplate, group, show,
                           writes.get()))
      return {};
    return [writes, callerList] { CommitSortingGroupWrites({*writes}, callerList); };
  };
  h.finish = [tpl] { *tpl = CollectBillTemplate(); };
  return h;
}

SendBillSortingHooks g_sorting = CollectBillSortingHooks();

// Marks, log line and status report of a printed run, in one transaction.
void WritePrintMarks(const std::vector<int>& tradeIds, const std::wstring& batchNo,
                     const std::vector<std::function<void()>>& sortingWrites) {
  const CurrentUserRecord user = BasicTools::GetCurrentUser();
  const std::string ids = JoinIntsA(",", tradeIds);
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  ExecuteWithValues(s,
                    "UPDATE g_trade_tradelist SET bPrintSndBill=1, PrintBatchNO=?, PrintSendID=?, PrintSendName=?, "
                    "PrintSendTime=NOW() WHERE TradeID IN (" + ids + ")",
                    {batchNo, user.UID, user.UserName});
  ExecuteWithValues(s,
                    "INSERT INTO g_trade_log(TradeID, OperatorID, LogDetail) SELECT TradeID, ?, CONCAT(?, "
                    "PrintOrder) FROM g_trade_tradelist WHERE TradeID IN (" + ids + ")",
                    {user.UID, L"打印发货单 批次：" + batchNo + L" 打印序："});
  ExecuteWithValues(s, "CALL SP_TRADE_TOPSTATUS(@P_PrintSendbill_ResultCode, ?, 7, NULL)", {ids});
  for (const auto& write : sortingWrites)
    if (write) write();
  guard.Commit();
}

}  // namespace

void SetSendBillSortingHooks(SendBillSortingHooks hooks) {
  g_sorting = std::move(hooks);
}

void ResetSendBillSortingHooks() {
  g_sorting = CollectBillSortingHooks();
}

const SendBillSortingHooks& GetSendBillSortingHooks() {
  return g_sorting;
}

std::wstring ReadSendBillImageSize() {
  try {
    return qv::Utf8ToWide(BasicTools::GetSysConfig("trade_sendbillImageSize"));
  } catch (const std::exception&) {
    return {};
  }
}

bool PrintSendBills(const element& list, win::HWND owner, std::vector<int>& tradeIds, bool printNow,
                    int templateId) {
  const int preview = ReadPrintPreviewSwitch("trade_bPrintSendBillPreview");
  const std::wstring pictureSize = ReadSendBillImageSize();
  if (preview != 0 && !printNow) {
    SendBillPreviewRequest request;
    MakePrintRequest(request.request, &tradeIds, list, templateId);
    request.pictureSize = pictureSize;
    return RunWindowModalByName("PrintSendBillWindow", owner, &request, nullptr) == 1;
  }
  SendBillData data;
  if (!LoadSendBillData(tradeIds, data)) return false;
  return PrintSendBillsNow(data, tradeIds, list, owner, templateId, pictureSize);
}

bool PrintSendBillsNow(const SendBillData& data, const std::vector<int>& tradeIds, const element& list,
                       win::HWND owner, int templateId, const std::wstring& pictureSize) {
  constexpr const wchar_t* kFailed = L"订单信息加载失败，无法打印！";
  DocumentPrintObject doc;
  if (!LoadPrintPage(doc, L"trade/trade_print/trade_sendbill_print_new.html")) {
    ShowMessage(false, kFailed, owner);
    return false;
  }
  win::HANDLE printer = nullptr;
  struct Closer {
    win::HANDLE* h;
    ~Closer() { ClosePrinterHandle(h); }
  } closer{&printer};
  const element root = doc.root();
  std::vector<std::function<void()>> sortingWrites;
  int job = 0;
  try {
    SendBillTemplate tpl;
    if (!RenderSendBillTemplate(root, templateId, pictureSize, &tpl)) return false;
    const bool sorting = !data.CollectGroups.empty() && g_sorting.print;
    if (sorting && g_sorting.renderTemplate && !g_sorting.renderTemplate(root)) return false;
    GoodsFitSheetTemplate fit;
    const bool sheets = !data.FitRows.empty();
    if (sheets && !BuildGoodsFitDetailPage(root, &fit)) return false;
    PrintOffsets offsets;
    if (!OpenDocumentPrinter(owner, kSendBillPrinter, L"打印机设置错误", &printer, &offsets)) return false;

    SendBillBuild build;
    build.tpl = &tpl;
    build.fit = sheets ? &fit : nullptr;
    build.ordersPerSortingBill = ReadLocalConfigInt("trade_SortbillIncludeSendCount", 0);
    build.fitSheets = ReadLocalConfigInt("trade_bUse_Goods_Fit_Info", 0) == 1;
    build.printTime = GetNowText();
    if (sorting) {
      const bool show = BasicTools::GetSysConfigInt("trade_sendbill_collect_single_bshowcollect") == 1;
      // `show` by value: the bills are built after this block has ended.
      build.sorting = [&, show](int group, const std::vector<int>& groupIds) {
        sortingWrites.push_back(g_sorting.print(root, data, group, groupIds, list, show));
      };
    }
    const std::wstring firstNo = BuildSendBills(root, data, tradeIds, build);
    if (sorting && g_sorting.finish) g_sorting.finish();
    job = PrintDocumentNow(printer, tpl.paperWidth, tpl.paperHeight, tpl.orientation, doc, L"发货单-" + firstNo,
                           offsets.left, offsets.top, 0, 30, 0, 40);
  } catch (const std::exception&) {
    ShowMessage(false, kFailed, owner);
    if (owner) win::SetFocus(owner);
    return false;
  }
  if (job <= 0) {
    ShowMessage(false, kPrintJobFailedText, owner);
    return false;
  }
  const std::wstring batchNo = MakePrintBatchNo();
  try {
    WritePrintMarks(tradeIds, batchNo, sortingWrites);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", owner);
    if (owner) win::SetFocus(owner);
    return false;
  }
  if (list)
    for (int id : tradeIds)
      if (element row = list.find_first(L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]"))
        if (element cell = row.find_first(L"[field=PrintBatchNO]")) cell.set_text(batchNo);
  return true;
}
