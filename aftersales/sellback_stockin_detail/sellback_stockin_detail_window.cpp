/*
 * Fills a read-only view of one return and exports the list on the tab being shown. OnCreate binds
 * the header, reads the return's status and uses it to choose which pair of goods statements the
 * tabs get. OnExport works from the page alone, going from the selected tab to its panel and the
 * table inside it.
 */
#include "aftersales/sellback_stockin_detail/sellback_stockin_detail_window.h"

#include <exception>

#include "aftersales/common/sellback_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "services/sales_service_utils/sellback_stockin.h"

using htmlayout::dom::element;

namespace {
// The one status that selects the "check" statements; any other value, including the -1 left when
// no row is found, selects the "stockin" ones.
constexpr int kAwaitingReview = 4;
}  // namespace

const WindowClassRegistration& CSellbackStockInDetailWindow::Registration() {
  static const WindowClassRegistration r{"SellbackStockInDetailWindow", "CSellbackStockInDetailWindow",
                                         L"sales_service/sellback/sellback_stockin_detail.html", L"退换单详细", 800, 600,
                                         0x12000000, 0x12000000, 0};
  return r;
}

void CSellbackStockInDetailWindow::OnCreate(void* param) {
  // A null parameter becomes -1 and ends in the message below; an ID of 0 passes this test.
  const int id = param ? *static_cast<const int*>(param) : -1;
  if (id < 0) {
    sellback_list::Tell(hwnd(), L"退换单ID小于0，异常!");
    return;
  }
  // An element absent from the page is skipped silently; database errors are left to the caller's
  // catch.
  const auto bind = [&](const char* selector, const char* key) {
    if (const element e = FindCtrl(this, selector)) e.xcall("bind", {json::value(key), json::value(id)});
  };
  try {
    bind("#sellback_detail", "sellback__detail_tradeid");
  } catch (const std::exception& e) {
    // A failed header is reported but does not stop the tabs. A failed status query does, since
    // the choice of statements depends on it.
    sellback_list::Tell(hwnd(), db::ErrorMessageW(e));
  }
  int status = -1;
  try {
    ForEachServerRow(
        " SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=:SellbackID ",
        [&](const soci::row& r) {
          status = static_cast<int>(db::CellInt(r, 0, -1));
          return false;
        },
        {id});
  } catch (const std::exception&) {
    sellback_list::Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  const bool inReview = status == kAwaitingReview;
  try {
    bind("#sellback_backgoods", inReview ? "sellback_all_check_backgoodslist" : "sellback_all_stockin_backgoodslist");
    const char* exchange = inReview ? "sellback_all_check_sendbackgoodslist" : "sellback_all_stockin_sendbackgoodslist";
    // Without exchange goods the list receives only its statement key through attach, with no
    // return ID and no bind.
    if (SalesServiceUtils::HasExchangeGoods(id)) {
      bind("#sellback_sendbackgoods", exchange);
    } else if (const element e = FindCtrl(this, "#sellback_sendbackgoods")) {
      e.xcall("attach", {json::value(exchange)});
    }
    // Shares the try block with the goods lists, so an error there leaves the log unbound as well.
    bind("#sellback_log", "sellback_all_stockin_sellbacklog");
  } catch (const std::exception& e) {
    sellback_list::Tell(hwnd(), db::ErrorMessageW(e));
  }
}

bool CSellbackStockInDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellbackStockInDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSellbackStockInDetailWindow::OnExport() {
  const element tab = FindCtrl(this, ".strip>div[selected]");
  if (!tab) return;
  const std::wstring panel = tab.get_attribute(L"panel", L"");
  if (panel.empty()) return;
  element tabs = tab;
  // Climbs to the nearest div whose class contains "tabs", a substring match. Running out of
  // parents leaves an empty element, and the export ends quietly.
  while (tabs && !(tabs.tag() == L"div" && tabs.get_attribute(L"class", L"").find(L"tabs") != std::wstring::npos))
    tabs = tabs.parent();
  if (!tabs) return;
  // The panel's name is compared in code, never put into a selector.
  for (element p : tabs.select_all(L"[name]"))
    if (p.get_attribute(L"name", L"") == panel)
      if (const element list = p.find_first(L"table.listview")) {
        // Only the first list of the matching panel is exported.
        ListExport::ExportListData(list, hwnd(), {}, {});
        return;
      }
}

QV_REGISTER_WINDOW(CSellbackStockInDetailWindow);
