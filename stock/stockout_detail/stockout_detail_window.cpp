/*
 * Shows one stock-out document as two bound parts, its head and its lines, with a button to export
 * the lines and one to open the business document behind it. OnCreate checks the ID and hands it
 * to the page elements together with the key of the statement to bind, so no SQL is run directly
 * here. OnLinkOp takes the type and number of the source document from fields of the page.
 */
#include "stock/stockout_detail/stockout_detail_window.h"

#include <exception>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/list_export/list_export.h"
#include "stock/common/stock_lines.h"
#include "stock/stockin_detail/stockin_detail_window.h"

using htmlayout::dom::element;
using stock_lines::Tell;

const WindowClassRegistration& CStockoutDetailWindow::Registration() {
  static const WindowClassRegistration r{"StockoutDetailWindow", "CStockoutDetailWindow",
                                         L"Stock/stock_io/stockout_detail.html", L"出库单详情",
                                         1000, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

CStockoutDetailWindow::~CStockoutDetailWindow() = default;

void CStockoutDetailWindow::OnCreate(void* param) {
  if (!param) {
    Tell(hwnd(), L"参数错误");
    // Posted rather than sent, so OnCreate returns before the close message is handled; the 2
    // travels along as its wParam.
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  const int id = *static_cast<int*>(param);
  if (id <= 0) {
    Tell(hwnd(), L"无效的出库单ID!");
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  if (element info = FindCtrl(this, "#stockout_info"))
    info.xcall("bind", {json::value("stock_io__stockoutlist_by_stockoutid"), json::value(id)});
  if (element list = FindCtrl(this, "#detail_list"))
    list.xcall("bind", {json::value("stock_io__get_stockout_detail"), json::value(id)});
}

bool CStockoutDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockoutDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_linkop", BUTTON_CLICK, &W::OnLinkOp),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CStockoutDetailWindow::OnExport() {
  try {
    ListExport::ExportListData(FindCtrl(this, "#detail_list"), hwnd(), {}, {});
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

void CStockoutDetailWindow::OnLinkOp() {
  const int type = GetCtrlInt(this, "[field='Opt']", 0);
  const int bill = GetCtrlInt(this, "[field='BillID']", 0);
  // A missing or empty BillID falls back to 0 and is refused here, before the type is looked at.
  if (bill <= 0) {
    Tell(hwnd(), L"无效的关联业务!");
    return;
  }
  // A type that maps to 0 has no document to open, so the click then ends without a message.
  if (const int doc = StockoutSourceDocumentType(type)) BasicTools::OpenDocumentByType(doc, hwnd(), bill);
}

QV_REGISTER_WINDOW(CStockoutDetailWindow);
