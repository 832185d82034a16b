// The change log behind one SKU's stock in one warehouse.
#include "stock/stock_duringdetail/stock_duringdetail_window.h"

#include <exception>
#include <stdexcept>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "stock/common/stock_lines.h"
#include "stock/stock_history/ledger.h"

using htmlayout::dom::element;
using stock_lines::Tell;

const WindowClassRegistration& CStockDuringdetailWindow::Registration() {
  static const WindowClassRegistration r{"StockDuringdetailWindow", "CStockDuringdetailWindow",
                                         L"stock/stock_warehouse/stock_lnventory_detail.html", L"库存期间详细", 1024, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CStockDuringdetailWindow::~CStockDuringdetailWindow() = default;

// The parameter is read only inside this call and the window keeps no pointer to it. All checks
// come before the first bind, so a refused parameter closes the window with the lists still
// unbound.
void CStockDuringdetailWindow::OnCreate(void* param) {
  const auto* q = static_cast<const stock_history::PeriodQuery*>(param);
  db::SqlFilter f;
  try {
    // The thrown text stays empty because the handler shows its own message. PeriodFilter throws
    // the same type for a bad time, so a null pointer, a SKU id below 1 and an invalid period all
    // end in that one handler.
    if (!q || q->specId <= 0) throw std::invalid_argument("");
    f = stock_history::PeriodFilter(*q);
  } catch (const std::invalid_argument&) {
    Tell(hwnd(), L"无效的界面交互参数,请重新打开界面!");
    return CloseWithResult(this, 2);
  }
  // These ids are repeated in the header's export handlers: OnExportAll uses the first, OnExportIn
  // the second and OnExportOut the third. A renamed id has to change in both places.
  static const std::pair<const char*, const char*> kLists[] = {
      {"#tb_stock_out_detail", "stock_history_filter_detail"},
      {"#tb_stock_in_detail", "stock_history_filter_warehousing"},
      {"#tb_stock_in_and_out", "stock_history_filter_library"},
  };
  try {
    // One filter serves all three lists and only the key differs. A list absent from the page is
    // skipped, while the first bind that throws ends the loop and leaves the later lists unbound.
    for (const auto& [sel, key] : kLists)
      if (element l = FindCtrl(this, sel)) l.xcall("page_bind", {json::value(key), f.ToValue()});
  } catch (const std::exception&) {
    Tell(hwnd(), L"界面交互失败!");
  }
}

bool CStockDuringdetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockDuringdetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_in_out", BUTTON_CLICK, &W::OnExportAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_in", BUTTON_CLICK, &W::OnExportIn),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_out", BUTTON_CLICK, &W::OnExportOut),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CStockDuringdetailWindow::Export(const char* sel) {
  const element l = FindCtrl(this, sel);
  if (!l) return;
  try {
    ListExport::ExportListData(l, hwnd(), {}, {});
  } catch (const std::exception& e) {
    Tell(hwnd(), qv::Utf8ToWide(e.what()));
  }
}

QV_REGISTER_WINDOW(CStockDuringdetailWindow);
