/*
 * Prints a run of orders as delivery notes, through a modal preview window or at once. Printing at
 * once reads the template and settings a single time, cuts the orders into parts, and for each
 * part builds a fresh document, writes the marks, sends the job, then writes status and sorting
 * data. Marks go in before the job and are taken back when it is not accepted, so the order of
 * these steps matters. Page number, open sorting group, batch number and printer handle are shared
 * by the parts. Sorting pages come from a replaceable set of hooks kept in one global.
 */
#include "services/sendbill_print/send_bill_print.h"

#include <soci/soci.h>

#include <memory>
#include <stdexcept>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/print/printers.h"
#include "app/registry/window_registry.h"
#include "db/sql/id_parts.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_template/bill_template.h"
#include "services/bill_printer/bill_printer.h"
#include "services/bill_printer/print_batch_no.h"
#include "services/collect_bill/collect_bill.h"
#include "services/sendbill_print/send_bill_pages.h"

using htmlayout::dom::element;

namespace {

// The collect bills' sorting pages; the rendered sorting template lives from a run's
// rendering to its last group (one run at a time, on the UI thread).
SendBillSortingHooks CollectBillSortingHooks() {
  // All four hooks hold this one record, so renderTemplate has to run before preview or print can
  // use its elements; copies of the hooks share it too.
  auto tpl = std::make_shared<CollectBillTemplate>();
  SendBillSortingHooks h;
  // Emptied first, so a new page does not work with elements left from the page before; a run
  // printed in parts comes through here once per part.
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
  // The page is built now, but the database writes wait in the returned function. They are held by
  // a shared pointer because that function runs after this call has ended.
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

// Orders per print job: a long selection prints as a row of jobs, each marked as it
// is printed, so a failure halfway leaves marked exactly what came out.
constexpr std::size_t kOrdersPerPrintJob = 25;

// What the orders of a part were marked with before this run, to put back when their
// job is not taken.
struct EarlierMarks {
  int id = 0;
  int printed = 0;
  std::string batchNo, sendName, sendTime;
  int sendId = 0;
};

// Must run before WritePrintMarks overwrites these columns. NULLs arrive as 0 or empty text, and
// the time is read as text so that it can be written back in the same form.
std::vector<EarlierMarks> ReadEarlierMarks(soci::session& s, const std::string& ids) {
  std::vector<EarlierMarks> out;
  ForEachRow("SELECT TradeID, IFNULL(bPrintSndBill, 0), IFNULL(PrintBatchNO, ''), IFNULL(PrintSendID, 0), "
             "IFNULL(PrintSendName, ''), IFNULL(CAST(PrintSendTime AS CHAR), '') FROM g_trade_tradelist "
             "WHERE TradeID IN (" + ids + ")",
             s, [&](const soci::row& r) {
               // The values follow the member order of EarlierMarks, not the column order:
               // PrintSendID is column 3 but comes last.
               out.push_back({static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 1)), db::CellText(r, 2),
                              db::CellText(r, 4), db::CellText(r, 5), static_cast<int>(db::CellInt(r, 3))});
               return true;
             });
  return out;
}

// WritePrintMarks appends the print order to this text and TakeBackPrintMarks deletes by it as a
// prefix, so both must build it here.
std::wstring PrintLogText(const std::wstring& batchNo) {
  return L"打印发货单 批次：" + batchNo + L" 打印序：";
}

// The mark and the log line of each order of a part, in one transaction, before its
// job goes to the printer: a database that is gone by then stops the run with
// nothing printed that is not marked.
void WritePrintMarks(soci::session& s, const std::vector<int>& part, const std::wstring& batchNo) {
  const CurrentUserRecord user = BasicTools::GetCurrentUser();
  const std::string ids = JoinIntsA(",", part);
  CTransactionGuard guard(&s);
  ExecuteWithValues(s,
                    "UPDATE g_trade_tradelist SET bPrintSndBill=1, PrintBatchNO=?, PrintSendID=?, PrintSendName=?, "
                    "PrintSendTime=NOW() WHERE TradeID IN (" + ids + ")",
                    {batchNo, user.UID, user.UserName});
  // PrintOrder is taken from the stored row, so the run's numbering has to be saved before the
  // marks are written.
  ExecuteWithValues(s,
                    "INSERT INTO g_trade_log(TradeID, OperatorID, LogDetail) SELECT TradeID, ?, CONCAT(?, "
                    "PrintOrder) FROM g_trade_tradelist WHERE TradeID IN (" + ids + ")",
                    {user.UID, PrintLogText(batchNo)});
  guard.Commit();
}

// A part whose job the printer did not take gets its earlier marks back and loses
// this run's log lines.
void TakeBackPrintMarks(soci::session& s, const std::vector<int>& part, const std::vector<EarlierMarks>& earlier,
                        const std::wstring& batchNo) {
  CTransactionGuard guard(&s);
  // Each order may have had different marks, hence one UPDATE per order; an empty time becomes
  // NULL again.
  for (const EarlierMarks& m : earlier)
    ExecuteWithValues(s,
                      "UPDATE g_trade_tradelist SET bPrintSndBill=?, PrintBatchNO=?, PrintSendID=?, PrintSendName=?, "
                      "PrintSendTime=NULLIF(?, '') WHERE TradeID=?",
                      {m.printed, m.batchNo, m.sendId, m.sendName, m.sendTime, m.id});
  // All parts of a run share the batch number, so the id list is what keeps the log lines of parts
  // already printed.
  ExecuteWithValues(s, "DELETE FROM g_trade_log WHERE TradeID IN (" + JoinIntsA(",", part) + ") AND LogDetail LIKE ?",
                    {PrintLogText(batchNo) + L"%"});
  guard.Commit();
}

// The status report and the sorting bills' writes of a printed part.
void WriteAfterPrint(soci::session& s, const std::vector<int>& part,
                     const std::vector<std::function<void()>>& sortingWrites) {
  // A transaction of its own: when a step here raises, the marks committed before the job stay,
  // since the printer already has the job.
  CTransactionGuard guard(&s);
  ExecuteWithValues(s, "CALL SP_TRADE_TOPSTATUS(@P_PrintSendbill_ResultCode, ?, 7, NULL)", {JoinIntsA(",", part)});
  for (const auto& write : sortingWrites)
    if (write) write();
  guard.Commit();
}

// Falls back to the id when the order has no row or its TradeNO is not a string, so the message
// can still name it.
std::wstring TradeNoOf(const SendBillData& data, int id) {
  const auto row = data.TradeRows.find(id);
  if (row == data.TradeRows.end()) return std::to_wstring(id);
  const json::value v = GetJsonRowField("TradeNO", row->second);
  return v.is_string() ? v.get_chars() : std::to_wstring(id);
}

}  // namespace

std::wstring SendBillRunStoppedText(const SendBillData& data, const std::vector<int>& tradeIds, std::size_t printed,
                                    const std::wstring& reason) {
  if (printed == 0 || tradeIds.empty()) return reason;
  std::wstring text;
  // All printed is a case of its own because tradeIds[printed] would lie past the end; it comes up
  // when only the last part's later writes failed.
  if (printed >= tradeIds.size()) {
    text = L"已打印并标记全部" + std::to_wstring(tradeIds.size()) + L"单。";
  } else {
    // With 60 orders and 25 printed it names the orders at index 0 and 24 as the printed range and
    // the one at index 25, the 26th, as the first not printed.
    text = L"已打印并标记前" + std::to_wstring(printed) + L"单（" + TradeNoOf(data, tradeIds.front()) + L"至" +
           TradeNoOf(data, tradeIds[printed - 1]) + L"），自第" + std::to_wstring(printed + 1) + L"单（" +
           TradeNoOf(data, tradeIds[printed]) + L"）起未打印。";
  }
  return text + L"\n" + reason;
}

namespace {

// A message of the run: alone before anything printed, else behind what was printed.
void TellStopped(const SendBillData& data, const std::vector<int>& tradeIds, std::size_t printed,
                 const std::wstring& reason, win::HWND owner) {
  ShowMessage(false, SendBillRunStoppedText(data, tradeIds, printed, reason), owner);
  if (owner) win::SetFocus(owner);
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
                    int templateId, std::vector<int>* printed) {
  const int preview = ReadPrintPreviewSwitch("trade_bPrintSendBillPreview");
  const std::wstring pictureSize = ReadSendBillImageSize();
  // The preview needs both the switch and a caller that did not ask for printing at once. The
  // window is handed the ids and the template id; the run's data is loaded here only for the
  // direct path.
  if (preview != 0 && !printNow) {
    SendBillPreviewRequest request;
    MakePrintRequest(request.request, &tradeIds, list, templateId);
    request.pictureSize = pictureSize;
    const bool done = RunWindowModalByName("PrintSendBillWindow", owner, &request, nullptr) == 1;
    // 1: every order was printed
    if (printed) *printed = done ? tradeIds : request.printed;
    return done;
  }
  SendBillData data;
  if (!LoadSendBillData(tradeIds, data)) return false;
  return PrintSendBillsNow(data, tradeIds, list, owner, templateId, pictureSize, printed);
}

bool PrintSendBillsNow(const SendBillData& data, const std::vector<int>& tradeIds, const element& list,
                       win::HWND owner, int templateId, const std::wstring& pictureSize, std::vector<int>* printed) {
  constexpr const wchar_t* kFailed = L"订单信息加载失败，无法打印！";
  constexpr const wchar_t* kNetwork = L"网络错误，请重试";
  if (printed) printed->clear();
  // a failure that cost the session leaves it open again for the user's next step
  const KeepSessionOpen keep;
  json::value parsed;
  // Read and parsed once before the first part, so every part prints the same template even if it
  // is changed meanwhile.
  try {
    const std::wstring text = ReadSendBillTemplateText(templateId);
    if (text.empty()) {
      ShowMessage(true, L"发货单打印模板未设置", nullptr);
      return false;
    }
    parsed = ParseBillTemplate(std::wstring_view(text));
  } catch (const std::exception& e) {
    ShowMessage(true, L"操作失败:" + qv::Utf8ToWide(e.what()), nullptr);
    return false;
  }
  const bool sorting = !data.CollectGroups.empty() && g_sorting.print;
  const bool sheets = !data.FitRows.empty();
  int perSortingBill = 0;
  bool fitSheets = false, show = false;
  std::wstring printTime;
  // Settings and print time are fixed for the whole run; a failure here ends it before any order
  // is marked.
  try {
    perSortingBill = ReadLocalConfigInt("trade_SortbillIncludeSendCount", 0);
    fitSheets = ReadLocalConfigInt("trade_bUse_Goods_Fit_Info", 0) == 1;
    show = sorting && BasicTools::GetSysConfigInt("trade_sendbill_collect_single_bshowcollect") == 1;
    printTime = GetNowText();
  } catch (const std::exception&) {
    ShowMessage(false, kFailed, owner);
    if (owner) win::SetFocus(owner);
    return false;
  }
  win::HANDLE printer = nullptr;
  struct Closer {
    win::HANDLE* h;
    ~Closer() { ClosePrinterHandle(h); }
  } closer{&printer};
  // Runs on every return from here on, failures included, so the hooks keep no page elements after
  // the run.
  struct Finish {
    bool on;
    ~Finish() {
      if (on && g_sorting.finish) g_sorting.finish();
    }
  } finish{sorting};
  const std::wstring batchNo = MakePrintBatchNo();
  PrintOffsets offsets;
  SendBillRunState run;
  run.orders = tradeIds.size();
  const std::vector<std::vector<int>> parts = SplitIds(tradeIds, kOrdersPerPrintJob);
  std::size_t done = 0;  // orders printed and marked
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::vector<int>& part = parts[k];
    // Keeps a sorting group open across documents: at 10 per group, the third group takes 5 orders
    // from the first part and 5 from the second, and its page lands in the second document.
    run.lastPart = k + 1 == parts.size();
    DocumentPrintObject doc;
    std::vector<std::function<void()>> sortingWrites;
    SendBillTemplate tpl;
    std::wstring firstNo;
    try {
      if (!LoadPrintPage(doc, L"trade/trade_print/trade_sendbill_print_new.html"))
        throw std::runtime_error("print page missing");
      const element root = doc.root();
      // Rendered anew for each part, since the elements belong to this part's document.
      if (!RenderSendBillTemplateFrom(root, parsed, pictureSize, &tpl)) return false;
      if (sorting && g_sorting.renderTemplate && !g_sorting.renderTemplate(root)) return false;
      GoodsFitSheetTemplate fit;
      if (sheets && !BuildGoodsFitDetailPage(root, &fit)) return false;
      // The printer is opened for the first part only; later parts reuse the handle and the
      // offsets.
      if (!printer && !OpenDocumentPrinter(owner, kSendBillPrinter, L"打印机设置错误", &printer, &offsets))
        return false;
      SendBillBuild build;
      build.tpl = &tpl;
      build.fit = sheets ? &fit : nullptr;
      build.ordersPerSortingBill = perSortingBill;
      build.fitSheets = fitSheets;
      build.printTime = printTime;
      build.run = &run;
      if (sorting)
        build.sorting = [&](int group, const std::vector<int>& groupIds) {
          sortingWrites.push_back(g_sorting.print(root, data, group, groupIds, list, show));
        };
      firstNo = BuildSendBills(root, data, part, build);
    } catch (const std::exception&) {
      TellStopped(data, tradeIds, done, kFailed, owner);
      return false;
    }

    std::vector<EarlierMarks> earlier;
    try {
      soci::session& s = *CreateDbConnection();
      earlier = ReadEarlierMarks(s, JoinIntsA(",", part));
      WritePrintMarks(s, part, batchNo);
    } catch (const std::exception&) {
      TellStopped(data, tradeIds, done, kNetwork, owner);
      return false;
    }

    int job = 0;
    bool raised = false;
    try {
      job = PrintDocumentNow(printer, tpl.paperWidth, tpl.paperHeight, tpl.orientation, doc, L"发货单-" + firstNo,
                             offsets.left, offsets.top, 0, 30, 0, 40);
    } catch (const std::exception&) {
      raised = true;
    }
    if (raised || job <= 0) {
      try {
        TakeBackPrintMarks(*CreateDbConnection(), part, earlier, batchNo);
      } catch (const std::exception&) {
        // the marks stay: the message names the orders from this part on as not printed
      }
      // `done` does not include this part yet, so the message names its first order as the first
      // not printed.
      TellStopped(data, tradeIds, done, raised ? kFailed : kPrintJobFailedText, owner);
      return false;
    }
    // From here the part counts as printed; `printed` is filled before the later writes, so a
    // failure there still reports these orders.
    done += part.size();
    if (printed) printed->insert(printed->end(), part.begin(), part.end());
    if (list)
      for (int id : part)
        if (element row = list.find_first(L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]"))
          if (element cell = row.find_first(L"[field=PrintBatchNO]")) cell.set_text(batchNo);
    try {
      WriteAfterPrint(*CreateDbConnection(), part, sortingWrites);
    } catch (const std::exception&) {
      // After a second part of 25 `done` is 50, so the text names orders 26 to 50; the run ends
      // here and their marks stay.
      TellStopped(data, tradeIds, done,
                  L"第" + std::to_wstring(done - part.size() + 1) + L"-" + std::to_wstring(done) +
                      L"单的打印状态未能上报：" + kNetwork,
                  owner);
      return false;
    }
  }
  return true;
}
