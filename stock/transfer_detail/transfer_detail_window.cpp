/*
 * Shows a single transfer order in a dialog that reads its data once, when it is created. OnCreate
 * checks the id behind the parameter and hands it to two page elements, each with its own
 * statement, for the order's head and its lines. The window keeps no fields of its own: OnExport
 * looks up the line list in the page again and exports what it holds.
 */
#include "stock/transfer_detail/transfer_detail_window.h"

#include <exception>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Tell;

const WindowClassRegistration& CTransferDetailWindow::Registration() {
  static const WindowClassRegistration r{"TransferDetailWindow", "CTransferDetailWindow",
                                         L"Stock/stock_transfer/transfer_detail.html", L"调拨单详情", 1024, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CTransferDetailWindow::OnCreate(void* param) {
  // A bad parameter leaves the dialog open and empty, for the user to close.
  if (!param) {
    Tell(hwnd(), L"参数错误");
    return;
  }
  // Copied out at once, so nothing here depends on the caller's variable after OnCreate returns.
  const int id = *static_cast<int*>(param);
  if (id <= 0) {
    Tell(hwnd(), L"调拨单号有误");
    return;
  }
  // Head and lines are looked up and bound separately, so a page that lacks one of the elements
  // still fills the other.
  if (element info = FindCtrl(this, "#transfer_info"))
    info.xcall("bind", {json::value("stock_transfer__transferlist_by_transferid"), json::value(id)});
  if (element list = FindCtrl(this, "#detail_list"))
    list.xcall("bind", {json::value("stock_transfer__get_transfer_detail"), json::value(id)});
}

bool CTransferDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTransferDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTransferDetailWindow::OnExport() {
  try {
    ListExport::ExportListData(FindCtrl(this, "#detail_list"), hwnd(), {}, {});
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

QV_REGISTER_WINDOW(CTransferDetailWindow);
