// The print buttons of the print centre's action column: delivery notes, waybills on
// preprinted forms or through a platform's print component, waybill numbers and the
// template list. Each runs the batch frame's checks and hands the remaining order
// ids to a print entry or a window opened by name.
#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "widgets/db_list/db_list.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_print/trade_print_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "printing/waybill_number/write_postid_window.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/waybill_params.h"
#include "services/sendbill_print/send_bill_data.h"
#include "services/sendbill_print/send_bill_print.h"
#include "services/trade_utils/edit_lock.h"
#include "services/trade_utils/invalid_list.h"

using htmlayout::dom::element;

namespace {

constexpr const wchar_t* kNoOrderToPrint = L"请选择要打印的订单";

// Frame step 7: the orders the server lets through, in their order; false when
// nothing is left or the check failed (after its message).
bool KeepEditable(win::HWND owner, std::vector<int>& ids) {
  TradeErrorRows refused;
  bool checked = false;
  try {
    const bool needLock = BasicTools::GetSysConfigInt("trade_bCheckoutWhenPrint") != 0;
    checked = CheckTradesEditable(ids, needLock, true, true, 5, refused);
  } catch (const std::exception&) {
    checked = false;
  }
  if (!checked) {
    ShowMessage(false, L"检查订单状态出现未知错误", owner);
    return false;
  }
  if (!refused.empty()) ShowInvalidList(L"打印失败订单列表", {L"订单编号", L"操作失败原因"}, refused);
  return !ids.empty();
}

int SelectedTemplate(const element& select) {
  return select ? ValueToInt(select.get_value(), -1) : -1;
}

// The warning before preprinted-form printing for platform e-waybills; true to go on.
bool AcceptPreprintedForCode(win::HWND owner, int logisticId) {
  std::wstring code;
  ForEachServerRow(
      "SELECT ErpLogisticCode FROM g_cfg_logisticlist WHERE LogisticID=:LogisticID",
      [&](const soci::row& r) {
        code = qv::Utf8ToWide(db::CellText(r, 0));
        return false;
      },
      {logisticId});
  if (code == L"TOP")
    return AskYesNo(L"雀洛管理系统", owner,
                    L"菜鸟电子面单一致性改造，经菜鸟方要求，菜鸟获取的单号现只支持使用菜鸟组件打印物流单。"
                    L"还未使用菜鸟组件打印的卖家请尽快调整。\n 如果仍继续，物流单上的大头笔、水印等关键信息可能会"
                    L"无法正常打印。是否继续?");
  if (code == L"PDD")
    return AskYesNo(L"雀洛管理系统", owner,
                    L"拼多多电子面单后续只支持使用拼多多打印组件打印物流单。还未使用拼多多打印组件的卖家请尽快调整。"
                    L"\n 如果仍继续，物流单上的大头笔、水印等关键信息可能会无法正常打印。是否继续?");
  return true;
}

}  // namespace

bool CTradePrintWindow::OnPrintAction(const element& he, void*) {
  const std::wstring id = he.get_attribute(L"id", L"");
  if (id == L"btn_print_sendbill") OnPrintSendBill();
  else if (id == L"btn_print_express") OnPrintExpress();
  else if (id == L"btn_cn_print_express" || id == L"btn_cn_print_express_pdd") OnComponentPrint();
  else if (id == L"btn_fill_postid") OnFillPostId();
  else if (id == L"btn_template") OnTemplateList();
  else if (id == L"btn_print_invoice") ShowMessage(false, L"ToDo...", hwnd());
  else return false;
  return true;
}

void CTradePrintWindow::OnPrintSendBill() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要打印的订单！", hwnd());
    return;
  }
  TradeBatch::RowChecks checks;
  checks.sameWarehouse = true;
  checks.printed = TradeBatch::PrintedGuard::SendBill;
  std::vector<element> taken;
  if (!TradeBatch::CheckRows(hwnd(), rows, checks, taken) || taken.empty()) return;
  std::vector<int> ids = TradeBatch::RowIds(taken);
  if (!KeepEditable(hwnd(), ids)) return;

  int templateId = SelectedTemplate(sendBillTemplate_);
  if (ReadLocalConfigInt("trade_bPrintConfirmSndTemplate", 0) != 0) {
    int chosen = templateId;
    if (!PromptSelect(chosen, L"当前模板：", hwnd(), L"选择发货单模板", templateId, kPromptListWithDefault,
                      L"trade_print_sendbill_list_info", 0))
      return;
    templateId = chosen;
    if (sendBillTemplate_) sendBillTemplate_.set_value(json::value(templateId));
    try {
      std::string v = std::to_string(templateId);
      LocalConfigSession() << "insert or replace into config(key, value) values('trade_PrintSndTemplateID', ?)",
          soci::use(v);
    } catch (const std::exception&) {
      // the choice still holds for this print; only its memory for the next start is lost
    }
  }
  std::vector<int> printed;
  // a run that stopped halfway still takes the orders it printed out of the list
  PrintSendBills(tradeList_, hwnd(), ids, false, templateId, &printed);
  if (printed.empty()) return;
  for (int tradeId : printed) {
    element row = TradeBatch::FindOrderRow(tradeList_, tradeId);
    if (!row) continue;
    row.set_attribute(L"data-bPrintSndBill", L"1");
    if (element cell = row.find_first(L"[field=bPrintSndBill]")) cell.set_text(L"是");
    TradeBatch::HideRow(row);
  }
  // the printed rows left the list: its total and choice say so
  htmlayout::db_list_behavior::RecountRows(tradeList_);
}

void CTradePrintWindow::OnPrintExpress() {
  const std::vector<element> rows = TradeBatch::VisibleRows(TradeBatch::CheckedRows(tradeList_));
  if (rows.empty()) {
    ShowMessage(false, kNoOrderToPrint, hwnd());
    return;
  }
  TradeBatch::RowChecks checks;
  checks.sameLogistics = checks.requireLogistics = checks.sameWarehouse = true;
  checks.printed = TradeBatch::PrintedGuard::Waybill;
  std::vector<element> taken;
  if (!TradeBatch::CheckRows(hwnd(), rows, checks, taken) || taken.empty()) return;
  const std::wstring nick = GetElemText(taken.back(), "td[field=NickName]");
  const int logisticId = TradeBatch::LeadingIntAttr(rows.front(), L"data-LogisticID");
  WaybillNoEntryParams params;
  params.TradeIDs = TradeBatch::RowIds(taken);
  if (!TradeBatch::CheckSameLogisticsOnServer(hwnd(), params.TradeIDs, logisticId)) return;
  if (!KeepEditable(hwnd(), params.TradeIDs)) return;
  if (!AcceptPreprintedForCode(hwnd(), logisticId)) return;
  params.LogisticID = logisticId;
  params.bPrint = true;
  params.ListElement = tradeList_;
  params.SendBillTemplateID = SelectedTemplate(sendBillTemplate_);
  const std::string key = qv::WideToUtf8(nick);
  // The buyer's window still open (behind this one, or kept after its print) comes to
  // the front with the orders ticked now, not with those it was opened for.
  if (auto* open = dynamic_cast<CWritePostIDWindow*>(FindOpenWindow(key.c_str(), false)))
    open->TakeRequest(params);
  OpenWindowByName(nullptr, key.c_str(), "WritePostIDWindow", &params, true, nullptr);
}

void CTradePrintWindow::OnComponentPrint() {
  const std::vector<element> rows = TradeBatch::VisibleRows(TradeBatch::CheckedRows(tradeList_));
  if (rows.empty()) {
    ShowMessage(false, kNoOrderToPrint, hwnd());
    return;
  }
  // the company rule and the waybill number of every order before anything is asked
  int logisticId = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int rowLogistic = TradeBatch::LeadingIntAttr(rows[i], L"data-LogisticID");
    if (rowLogistic == 0) {
      ShowMessage(false, L"请先设置订单的配送物流", hwnd());
      return;
    }
    if (i == 0) logisticId = rowLogistic;
    else if (rowLogistic != logisticId) {
      ShowMessage(false, L"所选择的订单必须是相同的物流", hwnd());
      return;
    }
    if (rows[i].get_attribute(L"data-PostID", L"").empty()) {
      ShowMessage(false, L"请先获取物流单号", hwnd());
      return;
    }
  }
  TradeBatch::RowChecks checks;
  checks.sameWarehouse = true;
  checks.printed = TradeBatch::PrintedGuard::Waybill;
  std::vector<element> taken;
  if (!TradeBatch::CheckRows(hwnd(), rows, checks, taken) || taken.empty()) return;
  ComponentPrintRequest request;
  request.LogisticID = logisticId;
  request.TradeIDs = TradeBatch::RowIds(taken);
  if (!TradeBatch::CheckSameLogisticsOnServer(hwnd(), request.TradeIDs, request.LogisticID)) return;
  if (!KeepEditable(hwnd(), request.TradeIDs)) return;
  request.ListElement = tradeList_;
  request.TemplateID = SelectedTemplate(sendBillTemplate_);
  OpenWindowByName(nullptr, kComponentPrintWindowKey, "CaiNiaoPrintWindow", &request, true, nullptr);
}

void CTradePrintWindow::OnFillPostId() {
  const std::vector<element> rows = TradeBatch::VisibleRows(TradeBatch::CheckedRows(tradeList_));
  if (rows.empty()) {
    ShowMessage(false, L"请选择要修改的订单", hwnd());
    return;
  }
  TradeBatch::RowChecks checks;
  checks.sameLogistics = true;
  std::vector<element> taken;
  if (!TradeBatch::CheckRows(hwnd(), rows, checks, taken)) return;
  WaybillNoEntryParams params;
  params.LogisticID = TradeBatch::LeadingIntAttr(rows.front(), L"data-LogisticID");
  params.TradeIDs = TradeBatch::RowIds(taken);
  if (!TradeBatch::CheckSameLogisticsOnServer(hwnd(), params.TradeIDs, params.LogisticID)) return;
  params.ListElement = tradeList_;
  RunWindowModalByName("WritePostIDWindow", hwnd(), &params, nullptr);
}

void CTradePrintWindow::OnTemplateList() {
  json::value param = json::value::make_map();
  param.set_item("Type", json::value(1));
  param.set_item("bGetData", json::value(0));
  RunWindowModalByName("TradeTemplateWindow", hwnd(), &param, nullptr);
  if (sendBillTemplate_) sendBillTemplate_.xcall("bind_select", {json::value("trade_print_sendbill_list_info")});
}
