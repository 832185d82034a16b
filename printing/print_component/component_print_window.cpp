/*
 * Prints a batch of waybills through the Cainiao or Pinduoduo component and marks them once the
 * component confirms. OnParams loads the orders, templates and printers. OnPrint connects, builds
 * the task, prints the send bills if ticked and sends the task. The answer comes later as a window
 * message, which OnMessage passes to OnReply. pendingTaskId_ links the two halves: it is set after
 * a successful send and cleared by the first matching reply. Only a success leads to MarkPrinted
 * and closes the window with 1.
 */
#include "printing/print_component/component_print_window.h"

#include <soci/soci.h>

#include <exception>
#include <iostream>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/print/printers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/bill_printer/bill_printer.h"
#include "services/bill_printer/document_print.h"
#include "services/print_component/component_documents.h"
#include "services/print_component/printer_manager.h"
#include "services/sendbill_print/send_bill_print.h"
#include "services/waybill_print/waybill_marks.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kNetworkError[] = L"网络错误，请重试";

void PwLog(const std::string& line) {
  std::cerr << "component print: " << line << '\n';
  AppendLogLine("component print: " + line, "print_component.log");
}

// The printer is remembered for each logistics company: id 7 gives logistic_7_printer.
std::string PwPrinterKey(int logisticId) { return "logistic_" + std::to_string(logisticId) + "_printer"; }

// A missing row and a NULL value both give an empty text, which OnParams takes as no printer
// remembered.
std::string PwLocalText(const std::string& key) {
  std::string v;
  soci::indicator ind = soci::i_null;
  soci::session& s = LocalConfigSession();
  s << "select value from config where key=?", soci::use(key), soci::into(v, ind);
  return s.got_data() && ind == soci::i_ok ? v : std::string();
}

// The static counter is shared by successive windows, so a new window does not begin the count
// again.
PrintComponent::TaskIdCounter& PwCounter() {
  static PrintComponent::TaskIdCounter counter;
  return counter;
}

}  // namespace

const WindowClassRegistration& CCaiNiaoPrintWindow::Registration() {
  static const WindowClassRegistration r{"CaiNiaoPrintWindow", "CCaiNiaoPrintWindow",
                                         L"trade/trade_print/trade_cainiao_print.html", L"菜鸟打印", 700, 400,
                                         0x92880000, 0x92880000, 0x40000};
  return r;
}

void CCaiNiaoPrintWindow::OnParams(ComponentPrintRequest& params) {
  table_ = FindCtrl(this, L"#tradelist");
  logisticId_ = params.LogisticID;
  tradeIds_ = params.TradeIDs;
  list_ = params.ListElement;
  sendBillTemplateId_ = params.TemplateID;
  // Counts the rows really appended, not the ids asked for. It is declared outside the try, so the
  // total is right even when loading fails half way.
  int loaded = 0;
  try {
    const std::string sql =
        "SELECT TradeID, LogisticName, TradeNO, NickName,SndTo,ShopName,PostID,concat(TopLogisticID,'') as "
        "TopLogisticID,TopLogisticMsg,ErpLogisticCode FROM V_TradeList3 WHERE TradeID IN (" +
        JoinIntsA(",", tradeIds_) + ")";
    const element temp = FindCtrl(this, L"table.temp > tr");
    // An empty list would produce "IN ()", which is not a valid condition, so the query is
    // skipped.
    if (!tradeIds_.empty())
      ForEachServerRow(sql, [&](const soci::row& r) {
        // Without the table or the template row nothing can be shown, so false ends the reading.
        if (!table_ || !temp) return false;
        element row = temp.clone();
        table_.append(row);
        row.set_attribute(L"rec_id", std::to_wstring(db::CellInt(r, 0)));
        const char* fields[] = {"LogisticName", "TradeNO", "NickName", "SndTo", "ShopName", "PostID"};
        // Column 0 is the TradeID, so field i sits in column i + 1: SndTo has index 3 and is read
        // from column 4. The names here must keep the order of the select list.
        for (std::size_t i = 0; i < 6; ++i)
          if (element cell = row.find_first((L"[field='" + qv::Utf8ToWide(fields[i]) + L"']").c_str()))
            cell.set_text(qv::Utf8ToWide(db::CellText(r, i + 1)));
        // Each row overwrites this, so the code of the last order read stays for the whole batch.
        platformCode_ = qv::Utf8ToWide(db::CellText(r, 9));
        ++loaded;
        return true;
      });
    element sel = FindCtrl(this, L"#sel_template");
    if (Pdd()) {
      if (sel) sel.xcall("bind_select", {json::value("pdd_print_templatelist"), json::value(logisticId_)});
      // The page holds the buttons of both platforms; the pair of the other one is hidden. The two
      // print buttons lead to the same handler.
      for (const wchar_t* id : {L"#btn_print", L"#btn_print_preview"})
        if (element b = FindCtrl(this, id)) b.set_style_attribute(L"display", L"none");
      SetTitle(L"拼多多电子面单打印");
    } else {
      if (sel) sel.xcall("bind_select", {json::value("cainiao_print_templatelist"), json::value(logisticId_)});
      for (const wchar_t* id : {L"#btn_print_pdd", L"#btn_print_pdd_preview"})
        if (element b = FindCtrl(this, id)) b.set_style_attribute(L"display", L"none");
    }
    std::vector<std::wstring> printers;
    EnumPrinterNames(&printers);
    AppendOptionElements(printers, FindCtrl(this, L"#sel_printer > popup"));
    const std::string printer = PwLocalText(PwPrinterKey(logisticId_));
    if (!printer.empty()) {
      rememberedPrinter_ = qv::Utf8ToWide(printer);
      SetCtrlText(this, L"#sel_printer", rememberedPrinter_);
    } else {
      // Nothing is stored for this company yet, so the first print saves whatever printer is
      // chosen.
      savePrinter_ = true;
    }
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
  }
  SetCtrlText(this, L"#total_count", std::to_wstring(loaded));
}

// The reply registration is dropped first, while hwnd() still names this window. Then the element
// references are released before the base class tears the window down; list_ came in with the
// request.
void CCaiNiaoPrintWindow::OnDestroy() {
  PrinterManager::ForgetWindow(hwnd());
  table_ = element();
  list_ = element();
  CBaseWindow::OnDestroy();
}

bool CCaiNiaoPrintWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CCaiNiaoPrintWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print_preview", BUTTON_CLICK, &W::OnPreview),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print_pdd", BUTTON_CLICK, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print_pdd_preview", BUTTON_CLICK, &W::OnPreview),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Each check returns before anything reaches the printer. The send bills come after the
// connection, the task id and the documents are ready, and the waybill task goes out last.
void CCaiNiaoPrintWindow::OnPrint() {
  const std::wstring printer = GetCtrlText(this, L"#sel_printer");
  // The select can give the text 0 as well as an empty one; both mean that no printer is chosen.
  if (printer.empty() || printer == L"0") {
    ShowMessage(false, L"请选择打印机！", hwnd());
    return;
  }
  // One task at a time: the marks belong to the task the component answers for.
  if (!pendingTaskId_.empty() && PrinterManager::IsTaskPending(pendingTaskId_)) {
    ShowMessage(false, kComponentTaskPending, hwnd());
    return;
  }
  // An earlier task may still be noted here although PrinterManager no longer waits for it.
  // Dropping it makes OnReply ignore a late answer to it.
  pendingTaskId_.clear();
  // The choice is written only when none was stored or it differs from the stored one.
  if (!rememberedPrinter_.empty() && rememberedPrinter_ != printer) savePrinter_ = true;
  if (savePrinter_) {
    try {
      const std::string key = PwPrinterKey(logisticId_), value = qv::WideToUtf8(printer);
      LocalConfigSession() << "insert or replace into config(key,value)  values(?,?)", soci::use(key),
          soci::use(value);
    } catch (const std::exception&) {
      // Failing to remember the printer does not stop the print; the chosen one is still used for
      // this task.
      ShowMessage(false, kNetworkError, hwnd());
    }
  }
  // The component is reached before anything prints: send bills printed for a task
  // that cannot go out would leave the orders half done.
  const bool pdd = Pdd();
  const std::string url = pdd ? PrintComponent::kPddUrl : PrintComponent::kCainiaoUrl;
  if (!PrinterManager::IsConnected(url) && !PrinterManager::Connect(url)) {
    ShowMessage(false,
                pdd ? L"无法与拼多多打印组件建立连接，请检查拼多多打印组件是否开启！"
                    : L"无法与菜鸟组件建立连接，请检查菜鸟组件是否开启！",
                hwnd());
    return;
  }
  const std::string taskId = PwCounter().Next();
  if (taskId.empty()) {
    ShowMessage(false, kPrintTaskSendFailed, hwnd());
    return;
  }
  PrintComponent::DocumentRequest dr;
  dr.LogisticID = logisticId_;
  dr.TradeIDs = tradeIds_;
  dr.TemplateID = GetCtrlInt(this, L"#sel_template", 0);
  dr.taskId = taskId;
  dr.owner = hwnd();
  dr.variant = pdd ? PrintComponent::DocumentVariant::kBatchPdd : PrintComponent::DocumentVariant::kBatchCainiao;
  // The builder gets the address of templateName_, and MarkPrinted later passes that member on
  // with the marks, so it must hold the name used for this task.
  dr.templateName = &templateName_;
  const json::value documents = PrintComponent::BuildComponentPrintDocuments(dr);

  PrintComponent::TaskOptions options;
  options.preview = false;
  options.previewTypeImage = !pdd;
  options.notifyTypePrint = pdd;
  options.printer = printer;
  const json::value task = PrintComponent::BuildTask(hwnd(), taskId, options, documents);

  // A cancelled or failed send bill print also holds back the waybills; no task is sent and none
  // becomes pending.
  if (GetCtrlInt(this, L"#chk_sndbill", 0) > 0 && !PrintSendBillsFirst()) return;
  if (PrinterManager::Send(hwnd(), task.to_utf8(json::CVT_JSON_LITERAL)) != 0) {
    ShowMessage(false, kPrintTaskSendFailed, hwnd());
    return;
  }
  // Set only after Send returned 0, so a failed send does not block the next click.
  pendingTaskId_ = taskId;
}

// Chooses the template, stores the choice, prints the send bills and then updates the rows. It
// returns false when the user cancels, the configuration fails or the print fails; the rows are
// untouched in those cases.
bool CCaiNiaoPrintWindow::PrintSendBillsFirst() {
  int templateId = sendBillTemplateId_;
  try {
    if (ReadLocalConfigInt("trade_bPrintConfirmSndTemplate", 0) == 1) {
      // The prompt works on its own variable, so a cancelled choice changes neither the template
      // nor the stored setting.
      int chosen = templateId;
      if (!PromptSelect(chosen, L"当前模板：", hwnd(), L"选择发货单模板", templateId, 3,
                        L"trade_print_sendbill_list_info", 0))
        return false;
      templateId = chosen;
    }
    sendBillTemplateId_ = templateId;
    const std::string value = std::to_string(templateId);
    LocalConfigSession() << "insert or replace into config(key, value) values('trade_PrintSndTemplateID', ?)",
        soci::use(value);
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
    return false;
  }
  // The print gets its own copy of the list, so tradeIds_ keeps its content and order for the
  // marks made later.
  std::vector<int> ids = tradeIds_;
  if (!PrintSendBills(table_, hwnd(), ids, true, templateId)) return false;
  for (int id : tradeIds_) {
    // OnParams put the TradeID into rec_id, so order 42 is found by tr[rec_id="42"]. An order
    // whose row was not loaded is skipped.
    element row = table_ ? table_.find_first((L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str())
                         : element();
    if (!row) continue;
    row.set_attribute(L"data-bPrintSndBill", L"1");
    if (element cell = row.find_first(L"[field=bPrintSndBill]")) cell.set_text(L"是");
    if (!row.has_attribute(L"hidden")) row.set_attribute(L"hidden", L"");
  }
  return true;
}

// Opens the preview of the current platform with the template selected now. It leaves
// pendingTaskId_ alone, so it does not disturb a print that is waiting for its answer.
void CCaiNiaoPrintWindow::OnPreview() {
  ComponentPreviewRequest request;
  request.LogisticID = logisticId_;
  request.TradeIDs = tradeIds_;
  request.TemplateID = GetCtrlInt(this, L"#sel_template", 0);
  if (Pdd())
    OpenWindowByName(nullptr, "拼多多电子面单预览", "PddPrintPreviewWindow", &request, true, nullptr);
  else
    OpenWindowByName(nullptr, "菜鸟打印预览", "CainiaoPrintPreviewWindow", &request, true, nullptr);
}

bool CCaiNiaoPrintWindow::OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  if (msg == WM_PRINTCOMPONENT_REPLY) {
    std::wstring text;
    // The handle is kept in a local because hwnd() would read the window object, which may be gone
    // after OnReply has closed it.
    const win::HWND self = hwnd();
    // A success closes the window: nothing of it is touched once it is gone.
    while (win::IsWindow(self) && PrinterManager::TakeReply(self, text)) OnReply(text);
    return true;
  }
  return CBaseWindow::OnMessage(msg, wParam, lParam);
}

// The checks run from the special to the general: wrong task, timeout, failure with a text, then
// anything that is not a success. A failure without a text therefore ends as an unknown result.
void CCaiNiaoPrintWindow::OnReply(const std::wstring& text) {
  const PrintComponent::Reply r = PrintComponent::ParseReply(text);
  // Only the answer for the task now waiting counts; a late one for an earlier task
  // of this window must not mark the orders with its id.
  if (pendingTaskId_.empty() || qv::WideToUtf8(r.taskID) != pendingTaskId_) {
    PwLog("reply for task " + qv::WideToUtf8(r.taskID.substr(0, 40)) + " is not the pending task, ignored");
    return;
  }
  // The id is copied for the log line before the member is cleared. Clearing it here makes a
  // second reply for the same task count as not pending and lets the user print again after a
  // failure.
  const std::string taskId = pendingTaskId_;
  pendingTaskId_.clear();
  if (r.status == L"failed" && r.msg == qv::Utf8ToWide(PrinterManager::kTimeoutText)) {
    ShowMessage(false, kComponentNoReply, hwnd());
    return;
  }
  if (r.status == L"failed" && !r.msg.empty()) {
    ShowMessage(false, r.msg, hwnd());
    return;
  }
  if (r.status != L"success") {
    PwLog("task " + taskId + " answered without success");
    ShowMessage(false, kComponentUnknownResult, hwnd());
    return;
  }
  // If the marks cannot be written, MarkPrinted has already told the user; the window stays open
  // and no success is reported.
  if (!MarkPrinted(r.taskID)) return;
  ShowMessage(false,
              Pdd() ? L"打印成功！可在拼多多打印组件中查看打印详情！" : L"打印成功！可在菜鸟打印组件中查看打印详情！",
              hwnd());
  CloseWithResult(this, 1);
}

// Records the whole batch with the component's task id as batch number and the platform's log
// form. Numbering by print order is on only when the local switch is 1. An exception becomes
// false, which keeps OnReply from closing the window.
bool CCaiNiaoPrintWindow::MarkPrinted(const std::wstring& taskId) {
  try {
    WaybillMarkRequest mark;
    mark.tradeIds = tradeIds_;
    mark.batchNo = taskId;
    mark.form = Pdd() ? WaybillLogForm::Pinduoduo : WaybillLogForm::Cainiao;
    mark.name = templateName_;
    mark.list = list_;
    mark.numbering = ReadLocalConfigInt("trade_bUse_SortNO_to_PrintOrder", 0) == 1;
    MarkWaybillsPrinted(mark);
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
    return false;
  }
  return true;
}

QV_REGISTER_WINDOW(CCaiNiaoPrintWindow);
