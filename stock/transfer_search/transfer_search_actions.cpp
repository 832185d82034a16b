// The context menu of the transfer query window: what the first checked order offers,
// and its corrections.
#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/stock_utils/stock_logs.h"
#include "services/stock_utils/transfer_corrections.h"
#include "services/stock_utils/transfers.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"
#include "stock/transfer_search/transfer_search_window.h"

using htmlayout::dom::element;
using stock_lines::Tell;

// Sets up the menu for the first checked row before the user sees it. Requests for a menu with
// another id return false and are left to other handlers.
bool CTransferSearchWindow::OnMenuRequest(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  if (!p || !p->he || p->he.get_attribute(L"id", L"") != L"transfer_ctx_menu") return false;
  const element menu = p->he;
  const element row = FirstChecked();
  const element cell = row ? row.find_first(L"td[field='Status']") : element();
  // With no checked row or no status cell, OfferFor gets an empty text, so it has to cope with
  // that. The offer follows the status text shown in the cell, whereas the entry for delivering
  // again below goes by the number in data-Status.
  const transfer_search::MenuOffer offer = transfer_search::OfferFor(cell ? std::wstring(cell.text()) : L"");
  stock_lines::EnableMenuItem(menu, L"#mnu_transfer_cancel", offer.cancel);
  stock_lines::EnableMenuItem(menu, L"#mnu_transferout_writeoff", offer.writeOffOut);
  stock_lines::EnableMenuItem(menu, L"#mnu_transferin_writeoff", offer.writeOffIn);
  stock_lines::EnableMenuItem(menu, L"#mnu_transfer_stop", offer.stop);
  // This entry is shown or hidden, while the four above stay visible and are enabled or disabled.
  if (element deliver = menu.find_first(L"#mnu_deliver_outer")) {
    const bool refused = row && row.get_attribute_int(L"data-Status", 0) == kTransferRefusedOuter;
    deliver.set_style_attribute(L"display", refused ? L"block" : L"none");
  }
  return true;
}

void CTransferSearchWindow::OnCancel() {
  const element row = FirstChecked();
  if (!row) {
    Tell(hwnd(), L"请选择调拨单");
    return;
  }
  const int id = stock_documents_list::RowId(row);
  // The lambda passes the statuses from which a cancel may start, in addition to what the menu
  // offered, since the row on the page can be older than the order on the server. A false return
  // skips the refresh.
  if (!stock_saves::RunTransferStep(
          hwnd(), "transfer cancel", id, L"取消调拨单",
          [&] {
            return StockUtils::CancelTransfer(id,
                                              {kTransferAwaitingApproval, kTransferAwaitingOut, kTransferAcceptedOuter});
          },
          L"操作成功", L"网络中断，调拨单未取消，已重新连接，请重试", L"网络错误，请重试"))
    return;
  if (list_) list_.xcall("refresh", {});
}

void CTransferSearchWindow::OnWriteOffOut() {
  const element row = FirstChecked();
  if (!row) {
    Tell(hwnd(), L"请选择调拨单");
    return;
  }
  const element no = row.find_first(L"[field=TransferNO]");
  const int id = stock_documents_list::RowId(row);
  // Warehouse and number are taken from the row before the step runs, because the refresh at the
  // end may replace the row. A missing attribute gives 0 and a missing cell an empty number.
  const int outWarehouse = row.get_attribute_int(L"data-OutWarehouseID", 0);
  const std::wstring number = no ? std::wstring(no.text()) : std::wstring();
  if (!stock_saves::RunTransferStep(
          hwnd(), "transfer out write-off", id, L"撤销出库",
          [&] { return StockUtils::WriteOffTransferOut(id, outWarehouse, number); }, L"撤销出库成功",
          L"网络中断，撤销出库未完成，已重新连接，请重试", L"网络错误，请重试"))
    return;
  if (list_) list_.xcall("refresh", {});
}

void CTransferSearchWindow::OnWriteOffIn() {
  const element row = FirstChecked();
  if (!row) {
    Tell(hwnd(), L"请选择调拨单");
    return;
  }
  // The id alone is enough here, unlike the stock-out write-off, which also hands over the
  // warehouse and the number.
  const int id = stock_documents_list::RowId(row);
  if (!stock_saves::RunTransferStep(
          hwnd(), "transfer in write-off", id, L"撤销入库", [&] { return StockUtils::WriteOffTransferIns(id); },
          L"撤销入库成功", L"网络中断，撤销入库未完成，已重新连接，请重试", L""))
    return;
  if (list_) list_.xcall("refresh", {});
}

// Works without RunTransferStep, since the answer comes from the outsourced warehouse and has
// codes of its own. A missing number ends quietly, a refusal shows the warehouse's message, and
// just an accepted delivery is logged and followed by a refresh.
void CTransferSearchWindow::OnDeliverAgain() {
  const element row = FirstChecked();
  if (!row) {
    Tell(hwnd(), L"请选择调拨单");
    return;
  }
  const int id = stock_documents_list::RowId(row);
  try {
    const StockUtils::TransferDeliverResult r =
        StockUtils::DeliverTransferToOuter(id, row.get_attribute_int(L"data-OutWarehouseID", 0));
    if (r.code == StockUtils::kDeliverNoNumber) return;
    if (r.code != StockUtils::kDeliverAccepted) {
      Tell(hwnd(), L"委外仓库返回错误：" + r.message);
      return;
    }
    // Placed after both early returns, so the log holds no entry for a delivery that was refused.
    StockUtils::InsertTransferLog(id, L"重新递交转储单", BasicTools::GetCurrentUserId());
  } catch (const std::exception& e) {
    // When TellLostOuterStep returns true, control falls through to the refresh, so the list is
    // read again after a step whose end is unclear. Other errors get the general message and leave
    // the list alone.
    if (!stock_saves::TellLostOuterStep(hwnd(), e)) {
      Tell(hwnd(), L"委外接口未知错误");
      return;
    }
  }
  if (list_) list_.xcall("refresh", {});
}

void CTransferSearchWindow::OnStopWaiting() {
  const element row = FirstChecked();
  if (!row) {
    Tell(hwnd(), L"请选择调拨单");
    return;
  }
  const int id = stock_documents_list::RowId(row);
  // On success the list is bound anew with the statement alone and no filter, whereas the other
  // corrections refresh the list as it stands.
  if (!stock_saves::RunTransferStep(
          hwnd(), "transfer stop waiting", id, L"停止等待", [&] { return StockUtils::StopWaitingTransfer(id); }, L"", L"网络中断，停止等待未完成，已重新连接，请重试", L"网络错误，请重试"))
    return;
  // Bound after the commit, so the list never shows what could still roll back.
  if (list_) list_.xcall("page_bind", {json::value("stock_transfer__transferlist_all")});
}
