/*
 * Shows the stock-out and stock-in movements of one SKU in two lists, each filled by a server
 * query through the page's page_bind. OnCreate checks the received value map first; a map it
 * cannot use is told to the user and ends the window with 2, and neither list is bound. Exports
 * and double clicks then hand the list or the clicked row to two helpers in stock_movement, where
 * a flag or a window name tells the out side from the in side.
 */
#include "stock/stock_inout_detail/stock_inout_detail_window.h"

#include <exception>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace stock_movement {

void OpenRowDocument(win::HWND owner, void* eventParams, const char* window) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(eventParams)->he;
  // A double click that lands on something other than a table row opens nothing.
  if (!row || row.tag() != L"tr") return;
  int id = row.get_attribute_int(L"rec_id", 0);
  // The detail window receives the address of this local id, which stays valid because the modal
  // run ends before the function returns.
  RunWindowModalByName(window, owner, &id, nullptr);
}

void ExportWithStatusTexts(const element& list, win::HWND owner, bool stockout) {
  try {
    ListExport::ExportListData(list, owner, {}, [stockout](const std::wstring& field, const std::wstring& value) {
      // Only the Status column is translated, by the wording for stock-outs or stock-ins; other
      // fields are exported as they stand.
      return field == L"Status" ? StatusText(value, stockout) : value;
    });
  } catch (const std::exception&) {
    Tell(owner, L"网络错误，请重试");
  }
}

}  // namespace stock_movement

const WindowClassRegistration& CStockInOutDetailWindow::Registration() {
  static const WindowClassRegistration r{"StockInOutDetailWindow", "CStockInOutDetailWindow",
                                         L"Stock/stock_all/stock_inout_detail.html", L"出入库记录",
                                         950, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

CStockInOutDetailWindow::~CStockInOutDetailWindow() = default;

void CStockInOutDetailWindow::OnCreate(void* param) {
  StockoutList = FindCtrl(this, "#tb_stock_out_detail");
  StockinList = FindCtrl(this, "#tb_stock_in_detail");
  const auto* map = static_cast<const json::value*>(param);
  if (!map || !map->is_map()) {
    Tell(hwnd(), L"无效的界面交互,请重新打开界面!");
    // Posted, not sent, so OnCreate has returned before the close message is handled.
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  DetailParams = stock_movement::FromMap(*map);
  const std::wstring refusal = stock_movement::Refusal(DetailParams);
  if (!refusal.empty()) {
    Tell(hwnd(), refusal);
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  // A negative warehouse, for example -1, picks the queries over all warehouses; 0 and above pick
  // those for a single one.
  const bool all = DetailParams.WarehouseID < 0;
  if (StockoutList)
    StockoutList.xcall("page_bind", {json::value(all ? "stock_all__stockout_record" : "stock_warehouse__stockout_record"),
                                     stock_movement::MovementFilter(DetailParams, "sout").ToValue()});
  if (StockinList)
    StockinList.xcall("page_bind", {json::value(all ? "stock_all__stockin_record" : "stock_warehouse__stockin_record"),
                                    stock_movement::MovementFilter(DetailParams, "sin").ToValue()});
}

bool CStockInOutDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockInOutDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExportOut),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_in", BUTTON_CLICK, &W::OnExportIn),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_stock_out_detail", TABLE_ROW_DBL_CLICK, &W::OnOutDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_stock_in_detail", TABLE_ROW_DBL_CLICK, &W::OnInDoubleClick),
      {},
  };
  // An event that no map entry takes goes on to the base window.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CStockInOutDetailWindow::OnExportOut() { stock_movement::ExportWithStatusTexts(StockoutList, hwnd(), true); }

void CStockInOutDetailWindow::OnExportIn() { stock_movement::ExportWithStatusTexts(StockinList, hwnd(), false); }

bool CStockInOutDetailWindow::OnOutDoubleClick(const element&, void* prm) {
  stock_movement::OpenRowDocument(hwnd(), prm, "StockoutDetailWindow");
  return true;
}

bool CStockInOutDetailWindow::OnInDoubleClick(const element&, void* prm) {
  stock_movement::OpenRowDocument(hwnd(), prm, "StockinDetailWindow");
  return true;
}

QV_REGISTER_WINDOW(CStockInOutDetailWindow);
