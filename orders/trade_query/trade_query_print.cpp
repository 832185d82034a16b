// The order query's reprints: waybills (templates or a platform's print component),
// delivery notes, the sales receipt and the invoice of orders found here, handed to
// the print windows after the reprint rules; and the waybill of an extra parcel.
#include <soci/soci.h>

#include <cwchar>
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_query/trade_query_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "printing/sales_bill/sales_bill.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/waybill_params.h"
#include "services/sendbill_print/send_bill_print.h"
#include "services/trade_utils/edit_lock.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace {

// The limit counts wchar_t units of the typed number, so 30 pass and 31 ask again. The message in
// OnPrintParcelWaybill spells out the same 30 and has to change with it.
constexpr std::size_t kParcelNumberMax = 30;

// Asks the server, as the list row may be out of date. An id without a row gives -1, so a caller
// that compares with 11 refuses it like an unfinished order. A failed query reaches the caller as
// an exception.
int OrderStatus(int tradeId) {
  int status = -1;
  ForEachServerRow(
      "select tradestatus from g_trade_tradelist where tradeid =:tradeid",
      [&](const soci::row& r) {
        status = static_cast<int>(db::CellInt(r, 0));
        return false;
      },
      {tradeId});
  return status;
}

}  // namespace

void CTradeQueryWindow::AddPrintEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQueryWindow;
  // The delivery note's selector ends in "> li" so that the handler receives the clicked entry
  // itself, whose value attribute it reads as the template id.
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_print_express", MENU_ITEM_CLICK, &W::OnReprintWaybill),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_cnprint_express", MENU_ITEM_CLICK, &W::OnReprintComponentWaybill),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_print_sndbill > li", MENU_ITEM_CLICK, &W::OnReprintSendBill),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_print_salesbill", MENU_ITEM_CLICK, &W::OnReprintSalesBill),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_print_invoice", MENU_ITEM_CLICK, &W::OnPrintInvoice),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print_order", BUTTON_CLICK, &W::OnPrintParcelWaybill),
  });
}

// The local questions come first, then the status count, then the edit check, so a selection that
// fails early never reaches the server. ids and logisticId are filled before the rules have all
// passed, hence callers may use them only after a true result. For a delivery note logisticId
// stays 0.
bool CTradeQueryWindow::CheckOrdersForReprint(ReprintKind kind, std::vector<int>& ids, int& logisticId) {
  const bool sendBill = kind == ReprintKind::SendBill;
  ids.clear();
  logisticId = 0;
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, sendBill ? L"请选择要打印的订单！" : L"请选择要打印的订单", hwnd());
    return false;
  }
  bool confirmed = false;
  for (const element& row : rows) {
    ids.push_back(TradeBatch::LeadingIntAttr(row, L"rec_id"));
    if (!sendBill) {
      // A waybill window receives one LogisticID for the whole batch, so the rows have to agree.
      // With 5, 5 and 7 the first row sets logisticId to 5, the second matches and the third stops
      // the reprint.
      const int rowLogistic = TradeBatch::LeadingIntAttr(row, L"data-LogisticID");
      if (logisticId == 0) {
        logisticId = rowLogistic;
      } else if (rowLogistic != logisticId) {
        ShowMessage(false, L"所选择的订单必须是相同的物流", hwnd());
        return false;
      }
    }
    // One yes covers the rest of the selection, though the question names only the first order
    // already printed. The skip stands behind the logistics comparison, which therefore still runs
    // for the remaining rows.
    if (confirmed) continue;
    if (TradeBatch::LeadingIntAttr(row, sendBill ? L"data-bPrintSndBill" : L"data-bPrintExpress") > 0) {
      const std::wstring number = GetElemText(row, "[field=TradeNO]");
      if (!AskYesNo(L"雀洛管理系统", hwnd(),
                    number + (sendBill ? L"已打印发货单，确定重新打印吗？" : L"已打印物流单，确定重新打印吗？")))
        return false;
      confirmed = true;
    }
  }
  try {
    db::SqlFilter chosen;
    chosen.AddIdList("tradeid", ids);
    long long notCompleted = 0;
    ForEachServerRow("SELECT COUNT(1) FROM g_trade_tradelist WHERE tradestatus<>11" + chosen.text(),
                     [&](const soci::row& r) {
                       notCompleted = db::CellInt(r, 0);
                       return false;
                     });
    // One order outside status 11 refuses the whole batch: with nine of ten completed the count is
    // 1. A nonzero nocheck_print_status lifts the rule.
    if (notCompleted != 0 && BasicTools::GetSysConfigInt("nocheck_print_status") == 0) {
      ShowMessage(false, sendBill ? L"订单状态不是已完成状态不能重打发货单" : L"订单状态不是已完成状态不能重打物流单",
                  hwnd());
      return false;
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return false;
  }
  TradeErrorRows refused;
  // False means that the check itself did not succeed, and an exception is treated the same way.
  // Orders that were checked and turned down come back in refused instead.
  bool checked = false;
  try {
    checked = CheckTradesEditable(ids, false, true, false, 0, refused);
  } catch (const std::exception&) {
    checked = false;
  }
  if (!checked) {
    ShowMessage(false, L"检查订单状态出现未知错误", hwnd());
    return false;
  }
  if (!refused.empty()) ShowInvalidList(L"打印失败订单列表", {L"订单编号", L"操作失败原因"}, refused);
  // ids held at least one order before the edit check, so this is false only if that check has
  // emptied it. Whatever is left is printed after the refusal list was shown.
  return !ids.empty();
}

void CTradeQueryWindow::OnReprintWaybill() {
  WaybillNoEntryParams params;
  if (!CheckOrdersForReprint(ReprintKind::Waybill, params.TradeIDs, params.LogisticID)) return;
  params.bPrint = true;
  params.bPurchaseReturn = false;
  params.ListElement = tradeList_;
  params.SendBillTemplateID = -1;
  RunWindowModalByName("WritePostIDWindow", hwnd(), &params, nullptr);
}

void CTradeQueryWindow::OnReprintComponentWaybill() {
  ComponentPrintRequest request;
  if (!CheckOrdersForReprint(ReprintKind::ComponentWaybill, request.TradeIDs, request.LogisticID)) return;
  request.ListElement = tradeList_;
  request.TemplateID = -1;
  OpenWindowByName(nullptr, kComponentPrintWindowKey, "CaiNiaoPrintWindow", &request, true, nullptr);
}

bool CTradeQueryWindow::OnReprintSendBill(const element& item, void*) {
  std::vector<int> ids;
  int unused = 0;
  if (!CheckOrdersForReprint(ReprintKind::SendBill, ids, unused)) return true;
  const std::wstring value = item.get_attribute(L"value", L"-1");
  wchar_t* end = nullptr;
  const long parsed = std::wcstol(value.c_str(), &end, 10);
  // Only a value that is a number to its last character counts: "12" gives 12, while an empty
  // value, "12a" and "-5" become -1, the same id a missing attribute yields. The end pointer is
  // compared because wcstol returns 0 when it finds no digits, which would pass as template 0.
  int templateId = (end != value.c_str() && *end == 0 && parsed >= -1 && parsed <= 0x7fffffff) ? int(parsed) : -1;
  if (ReadLocalConfigInt("trade_bPrintConfirmSndTemplate", 0) != 0) {
    // The prompt writes to a copy, so templateId changes only after a confirmed choice; giving up
    // prints nothing.
    int chosen = templateId;
    if (!PromptSelect(chosen, L"当前模板：", hwnd(), L"选择发货单模板", templateId, kPromptListWithDefault,
                      L"trade_print_sendbill_list_info", 0))
      return true;
    templateId = chosen;
  }
  PrintSendBills(tradeList_, hwnd(), ids, false, templateId);
  return true;
}

// Takes the first checked order only, however many are selected. The completed-status rule has no
// setting here that lifts it, unlike the one in CheckOrdersForReprint.
void CTradeQueryWindow::OnReprintSalesBill() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要打印的订单！", hwnd());
    return;
  }
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"需要重新打印该订单的购物小票吗？")) return;
  int tradeId = TradeBatch::LeadingIntAttr(rows.front(), L"rec_id");
  try {
    if (OrderStatus(tradeId) != 11) {
      ShowMessage(false, L"订单状态不是已完成状态不能重打小票", hwnd());
      return;
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  PrintSalesBill(&tradeId, hwnd());
}

void CTradeQueryWindow::OnPrintInvoice() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要打印的订单！", hwnd());
    return;
  }
  int tradeId = TradeBatch::LeadingIntAttr(rows.front(), L"rec_id");
  RunWindowModalByName("PrintInvoiceWindow", nullptr, &tradeId, nullptr);
}

// Works on two lists: the first checked order gives the trade id, the first checked parcel its
// record and logistics ids. The waybill is printed first, and only then is the parcel's number
// asked for and stored.
void CTradeQueryWindow::OnPrintParcelWaybill() {
  const std::vector<element> orders = TradeBatch::CheckedRows(tradeList_);
  if (orders.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  const std::vector<element> parcels = TradeBatch::CheckedRows(moreOrderList_);
  if (parcels.empty()) {
    ShowMessage(false, L"请选择对应的物流信息!", hwnd());
    return;
  }
  const int tradeId = TradeBatch::LeadingIntAttr(orders.front(), L"rec_id");
  const int logisticId = TradeBatch::LeadingIntAttr(parcels.front(), L"data-LogisticID");
  const int recId = TradeBatch::LeadingIntAttr(parcels.front(), L"data-RecID");
  std::wstring old, company;
  int printed = 0;
  try {
    // The LEFT JOIN keeps a parcel whose company is not in the logistics list; an inner join would
    // lose its number and printed flag too. Without any row old stays empty and printed stays 0.
    ForEachServerRow(
        "SELECT tm.PostID,LogisticName,bPrint FROM g_trade_moreorder tm LEFT JOIN g_cfg_logisticlist cl ON "
        "tm.LogisticID=cl.LogisticID WHERE tm.RecID=:RecID",
        [&](const soci::row& r) {
          old = qv::Utf8ToWide(db::CellText(r, 0));
          company = qv::Utf8ToWide(db::CellText(r, 1));
          printed = static_cast<int>(db::CellInt(r, 2));
          return false;
        },
        {recId});
  } catch (const std::exception&) {
    ShowMessage(false, L"校验物流信息失败！", hwnd());
    return;
  }
  if (printed == 1 && !AskYesNo(L"雀洛管理系统", hwnd(), L"该物流单信息已经打印过，是否重新打印?")) return;
  if (logisticId == 0) {
    ShowMessage(false, L"该记录未对应系统内物流，无法打印！", hwnd());
    return;
  }
  WaybillPrintParams params;
  params.LogisticID = logisticId;
  params.TradeIDs = {tradeId};
  params.source = WaybillPrintSource::ExtraPackages;
  if (RunWindowModalByName("TradeExpressWindow", hwnd(), &params, nullptr) != 1) return;

  const std::wstring head = L"打印多包裹物流单:" + company;
  std::wstring answer;
  if (!PromptText(answer, L"请输入物流单号:", hwnd(), L"多物流单打印", old.c_str(), kPromptArea, nullptr)) return;
  while (answer.size() > kParcelNumberMax) {
    ShowMessage(false, L"单号长度过长，请不要超过30位!", hwnd());
    if (!PromptText(answer, L"请输入物流单号:", hwnd(), L"多物流单打印", old.c_str(), kPromptArea, nullptr)) {
      // The waybill is printed; the log says its number was never confirmed.
      try {
        TradeUtils::WriteTradeLog(tradeId, head + L"，未确认物流单号");
      } catch (const std::exception&) {
        ShowMessage(false, L"记录多物流信息失败！", hwnd());
      }
      return;
    }
  }
  std::wstring log = head;
  // An unchanged number is logged as it stands, a first one as newly set, a replaced one with both
  // values, such as from 100 to 200.
  if (answer == old)
    log += L"，单号:" + answer;
  else if (old.empty())
    log += L"，单号修改为:" + answer;
  else
    log += L"，单号由:" + old + L" 修改为:" + answer;
  // The log line never tells of a number the parcel does not hold.
  const db::GuardedResult r = db::GuardedChange("extra parcel print", [&] {
    // Log line and update share one transaction. An exception from either leaves the block before
    // Commit, so a log line is not kept for an update that failed.
    CTransactionGuard guard(CreateDbConnection());
    TradeUtils::WriteTradeLog(tradeId, log);
    ExecuteSql("UPDATE g_trade_moreorder SET PostID=:PostID,bPrint=1 WHERE RecID=:RecID",
               {qv::WideToUtf8(answer), recId});
    guard.Commit();
  });
  if (r.outcome == db::GuardedOutcome::kFailed) {
    ShowMessage(false, L"记录多物流信息失败！", hwnd());
    return;
  }
  // The remaining case is an unknown result: the change may or may not have been stored. It gets
  // its own message, and the list is still refreshed to show what the server holds.
  if (r.outcome != db::GuardedOutcome::kDone)
    ShowMessage(false, L"网络中断，无法确认物流信息是否已保存，请在连接恢复后刷新核对", hwnd());
  if (moreOrderList_) moreOrderList_.xcall("refresh", {});
}
