// Extra parcels of one order in the print centre's tab "额外包裹": adding a parcel of
// an ordinary courier, typing its number, and printing its paper waybill. Every
// action works on the order the tab shows, so the log, the parcel and the print
// always belong to the same order.
#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_print/trade_print_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/bill_printer/waybill_params.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace {

constexpr std::size_t kParcelNoLimit = 30;

}  // namespace

// Parcel actions start here: the order the tab shows, and for the last two the
// checked parcel. False (after the message) when either is missing.
static bool ParcelTarget(win::HWND owner, const element& parcels, bool needParcel, int& tradeId, element& parcel) {
  tradeId = parcels ? parcels.get_attribute_int(L"trade_id", 0) : 0;
  if (tradeId <= 0) {
    ShowMessage(false, L"请选择订单!", owner);
    return false;
  }
  if (!needParcel) return true;
  const std::vector<element> rows = TradeBatch::CheckedRows(parcels);
  if (rows.empty()) {
    ShowMessage(false, L"请选择对应的物流信息!", owner);
    return false;
  }
  parcel = rows.front();
  return true;
}

void CTradePrintWindow::OnNewParcel() {
  int tradeId = 0;
  element parcel;
  if (!ParcelTarget(hwnd(), moreOrderList_, false, tradeId, parcel)) return;
  const int logisticId = GetCtrlInt(this, "#sel_new_logistic", 0);
  if (logisticId == 0) return;
  try {
    ExecuteSql("INSERT INTO g_trade_moreorder(TradeID,LogisticID) VALUES (:TradeID,:LogisticID)",
               {tradeId, logisticId});
  } catch (const std::exception&) {
    ShowMessage(false, L"添加物流信息失败！", hwnd());
    return;
  }
  try {
    TradeUtils::WriteTradeLog(tradeId, L"添加多物流记录");
  } catch (const std::exception&) {
    ShowMessage(false, L"添加物流信息失败！", hwnd());
  }
  moreOrderList_.xcall("refresh", {});
}

void CTradePrintWindow::OnModifyParcelPostId() {
  int tradeId = 0;
  element parcel;
  if (!ParcelTarget(hwnd(), moreOrderList_, true, tradeId, parcel)) return;
  const int recId = TradeBatch::LeadingIntAttr(parcel, L"data-RecID");
  const std::wstring old = parcel.get_attribute(L"data-PostID", L"");
  std::wstring answer;
  if (!PromptText(answer, L"请输入物流单号:", hwnd(), L"设置多物流单号", old.c_str(), kPromptArea, nullptr)) return;
  answer = Trim(answer);
  if (answer.size() > kParcelNoLimit) {
    ShowMessage(false, L"单号长度过长，请不要超过30位!", hwnd());
    return;
  }
  if (answer == old) return;
  try {
    ExecuteSql("UPDATE g_trade_moreorder SET PostID=:PostID WHERE RecID=:RecID", {answer, recId});
    TradeUtils::WriteTradeLog(tradeId, old.empty() ? L"多物流包裹记录单号:" + answer
                                                    : L"多包裹物流单号由:" + old + L" 修改为:" + answer);
  } catch (const std::exception&) {
    ShowMessage(false, L"添加物流信息失败！", hwnd());
    return;
  }
  moreOrderList_.xcall("refresh", {});
}

void CTradePrintWindow::OnPrintParcel() {
  int tradeId = 0;
  element parcel;
  if (!ParcelTarget(hwnd(), moreOrderList_, true, tradeId, parcel)) return;
  const int logisticId = TradeBatch::LeadingIntAttr(parcel, L"data-LogisticID");
  const int recId = TradeBatch::LeadingIntAttr(parcel, L"data-RecID");
  std::wstring current, company;
  int printed = 0;
  try {
    ForEachServerRow(
        "SELECT tm.PostID,LogisticName,bPrint FROM g_trade_moreorder tm LEFT JOIN g_cfg_logisticlist cl ON "
        "tm.LogisticID=cl.LogisticID WHERE tm.RecID=:RecID",
        [&](const soci::row& r) {
          current = qv::Utf8ToWide(db::CellText(r, 0));
          company = qv::Utf8ToWide(db::CellText(r, 1));
          printed = static_cast<int>(db::CellInt(r, 2));
          return false;
        },
        {recId});
  } catch (const std::exception&) {
    // Printing a parcel that could not be read would log an empty company.
    ShowMessage(false, L"校验物流信息失败！", hwnd());
    return;
  }
  if (printed == 1 && !AskYesNo(L"雀洛管理系统", hwnd(), L"该物流单信息已经打印过，是否重新打印?")) return;
  WaybillPrintParams params;
  params.LogisticID = logisticId;
  params.TradeIDs = {tradeId};
  params.source = WaybillPrintSource::ExtraPackages;
  if (RunWindowModalByName("TradeExpressWindow", hwnd(), &params, nullptr) != 1) return;
  std::wstring answer;
  bool typed = false;
  while ((typed = PromptText(answer, L"请输入物流单号:", hwnd(), L"多物流单打印", current.c_str(), kPromptArea,
                             nullptr)) &&
         answer.size() > kParcelNoLimit)
    ShowMessage(false, L"单号长度过长，请不要超过30位!", hwnd());
  try {
    if (!typed) {
      TradeUtils::WriteTradeLog(tradeId, L"打印多包裹物流单:" + company + L"，未确认物流单号");
      return;
    }
    std::wstring log = L"打印多包裹物流单:" + company;
    if (answer == current)
      log += L"，单号:" + answer;
    else if (current.empty())
      log += L"，单号修改为:" + answer;
    else
      log += L"，单号由:" + current + L" 修改为:" + answer;
    TradeUtils::WriteTradeLog(tradeId, log);
    ExecuteSql("UPDATE g_trade_moreorder SET PostID=:PostID,bPrint=1 WHERE RecID=:RecID", {answer, recId});
  } catch (const std::exception&) {
    ShowMessage(false, L"记录多物流信息失败！", hwnd());
    return;
  }
  moreOrderList_.xcall("refresh", {});
}
