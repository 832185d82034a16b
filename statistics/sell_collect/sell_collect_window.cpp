/*
 * Sums sales per SKU under the page's filters, shows the grand totals and opens the lines behind a
 * row. OnSearch() leads: it builds the drill filter, sets a session variable, binds the list, then
 * reads the totals from other session variables. Those steps depend on that order and on sharing
 * one database connection. The list takes its parameters from the page while the detail dialog
 * gets drill_, so a condition changed in one must be changed in the other.
 */
#include "statistics/sell_collect/sell_collect_window.h"

#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "app/base/query_params.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/platform_order_list.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_export/list_export.h"
#include "statistics/common/sales_scope.h"

using htmlayout::dom::element;

namespace sell_collect {
namespace {

constexpr const wchar_t* kQueryFailed = L"查询失败!";

// Reads MySQL user variables, which belong to one connection and hold what the last report left
// there. Counts, discount and returned money turn NULL into 0; the other sums keep NULL so that
// RefreshTotals() can leave them blank.
constexpr const char* kTotalsSql =
    "SELECT CAST(IFNULL(@selldetail_totalcount, 0)AS DECIMAL(19,4)), CAST(@selldetail_totalmoney AS "
    "DECIMAL(19,4)), CAST(@selldetail_totalcost AS DECIMAL(19,4)), CAST(IFNULL(@selldetail_discountmoney, "
    "0)AS DECIMAL(19,4)), CAST(IFNULL(@selldetail_backcountmoney, 0)AS DECIMAL(19,4)), "
    "CAST(@selldetail_totalprofit AS DECIMAL(19,4)), CAST(IFNULL(@selldetail_realcount, 0)AS DECIMAL(19,4)), "
    "CAST(@selldetail_realmoney AS DECIMAL(19,4)), CAST(@selldetail_realcost AS DECIMAL(19,4)), "
    "CAST(@selldetail_realprofit AS DECIMAL(19,4))";

// Span, result column, integer. A guarded sum the server left NULL (money, cost, profit)
// stays empty.
struct TotalSpan {
  const char* span;
  int column;
  bool count;
};
// The column is the position in the select list of kTotalsSql, so reordering that list means
// renumbering here.
constexpr TotalSpan kSpans[] = {
    {"#all_count", 0, true},          {"#all_amont", 1, false},          {"#all_cost", 2, false},
    {"#all_discountmoney", 3, false}, {"#all_backcountmoney", 4, false}, {"#all_profit", 5, false},
    {"#all_real_count", 6, true},     {"#all_real_amont", 7, false},     {"#all_real_cost", 8, false},
    {"#all_real_profit", 9, false},
};

// The time column of a date type; nothing for a type the page does not offer.
const char* TimeColumn(int type) {
  // A column name cannot be a bound value, so the result is pasted into the SQL text; the page's
  // number only picks one of these literals and never becomes SQL itself.
  switch (type) {
    case 1:
      return "t.TradeTime";
    case 2:
      return "t.RegTime";
    case 3:
      return "t.ChkTime";
    case 4:
      return "t.SndTime";
    case 5:
      return "t.PayTime";
    case 6:
      return "t.PrinterTime";
    default:
      return nullptr;
  }
}

}  // namespace
}  // namespace sell_collect

const WindowClassRegistration& CSellCollectWindow::Registration() {
  static const WindowClassRegistration r{"sell_collect",
                                         "CSellCollectWindow",
                                         L"statistic/sta_sell/sell_collect.html",
                                         L"销售汇总账",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CSellCollectWindow::~CSellCollectWindow() = default;

void CSellCollectWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#trade_sell_list");
  // Attaches the list to the key that OnSearch() later binds with; no search runs at this point.
  if (list_) list_.xcall("attach", {json::value("sta_sell_collect_fiter")});
  SetCtrlText(this, "#bussiness_date_begin", GetDateText(0));
  SetCtrlText(this, "#bussiness_date_end", GetDateText(0));
  SetCtrlText(this, "#bussiness_time_begin", L"00:00:00");
  SetCtrlText(this, "#bussiness_time_end", L"23:59:59");
  bool searchNow = false;
  try {
    zeroCostProfit_ = BasicTools::GetSysConfigInt("trade_stockout_bzerogoodscost_calcprofit") == 1;
    shopRight_ = BasicTools::GetSysConfigInt("statistic_bWarehouseShopRight") != 0;
    // Under this setting both selectors are filled again from the lists limited by right;
    // ReadDrillFilter() applies the same limit in SQL.
    if (shopRight_) {
      if (const element ware = FindCtrl(this, "#sel_ware"))
        ware.xcall("bind_select", {json::value("common__get_warehousename_all_right")});
      if (const element shops = FindCtrl(this, "#shopname"))
        shops.xcall("bind_select", {json::value("common__get_shopname_right")});
    }
    // Only noted here, since OnSearch() uses the settings read above. If reading one fails, the
    // window opens without searching.
    searchNow = BasicTools::GetSysConfigInt("sellcollect_flashback_adjust") != 0;
  } catch (const std::exception&) {
    ShowMessage(false, sell_collect::kQueryFailed, hwnd());
    return;
  }
  if (searchNow) OnSearch();
}

bool CSellCollectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellCollectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_sell_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Builds the conditions that pick the lines behind a summary row. Nothing is returned only when a
// date type is chosen and its begin or end is no valid time; a selector left empty adds no
// condition.
std::optional<db::SqlFilter> CSellCollectWindow::ReadDrillFilter() const {
  db::SqlFilter f;
  const std::vector<int> wares = OrderFilterIds(FindCtrl(this, "#sel_ware").get_value());
  if (!wares.empty()) f.AddIdList("t.WarehouseID", wares);
  const std::vector<int> shops = OrderFilterIds(FindCtrl(this, "#shopname").get_value());
  if (!shops.empty()) f.AddIdList("t.ShopID", shops);
  // The reports then see only what the user is granted, chosen or not.
  if (shopRight_)
    f.Add(
        " AND t.WarehouseID IN (SELECT WarehouseID FROM V_WarehouseList)"
        " AND t.ShopID IN (SELECT ShopID FROM V_ShopList)");
  // Without a known date type there is no time condition at all, and the date fields are not even
  // read.
  if (const char* column = sell_collect::TimeColumn(GetCtrlInt(this, "#peroidtime", -1))) {
    const auto begin = sta_sales::WidgetDateTime(FindCtrl(this, "#bussiness_date_begin"),
                                                    FindCtrl(this, "#bussiness_time_begin"), L"00:00:00");
    const auto end = sta_sales::WidgetDateTime(FindCtrl(this, "#bussiness_date_end"),
                                                  FindCtrl(this, "#bussiness_time_end"), L"23:59:59");
    if (!begin || !end) return std::nullopt;
    // Type 5 gives " AND t.PayTime BETWEEN :collect_begin AND :collect_end", with both times as
    // bound values.
    f.Add(std::string(" AND ") + column + " BETWEEN :collect_begin AND :collect_end",
          {{"collect_begin", db::SqlValue(*begin)}, {"collect_end", db::SqlValue(*end)}});
  }
  // From 0 up the number is the TradeStatus itself, and -1 means no condition. The values -2 to -5
  // divide status 5 by the stock-out, print and picker fields, so that no trade falls under two of
  // them.
  const int status = GetCtrlInt(this, "#trade_status", -1);
  if (status >= 0)
    f.AddEquals("t.TradeStatus", "collect_status", db::SqlValue(status));
  else if (status == -2)
    f.Add(" AND t.TradeStatus=5 AND t.bStockout=0 AND t.bPrintExpress=0");
  else if (status == -3)
    f.Add(" AND t.TradeStatus=5 AND t.bStockout=0 AND t.bPrintExpress>0 AND t.PickerID=0");
  else if (status == -4)
    f.Add(" AND t.TradeStatus=5 AND t.bStockout=0 AND t.bPrintExpress>0 AND t.PickerID>0");
  else if (status == -5)
    f.Add(" AND t.TradeStatus=5 AND t.bStockout=1");
  // In these three selectors 2 means leave out; the default 1 adds nothing.
  if (GetCtrlInt(this, "#containcancel", 1) == 2) f.Add(" AND t.TradeStatus<>0");
  // IFNULL keeps trades whose bSellback is NULL: in SQL, NULL<>1 is not true and would drop them.
  if (GetCtrlInt(this, "#containchange", 1) == 2) f.Add(" AND IFNULL(t.bSellback,0)<>1");
  if (GetCtrlInt(this, "#contain_sellback", 1) == 2) f.Add(" AND t.TradeType<>4");
  // 2 leaves gift lines out, 3 keeps nothing else, and 1 takes both.
  const int gift = GetCtrlInt(this, "#containgift", 1);
  if (gift == 2) f.Add(" AND tg.bGift<>1");
  if (gift == 3) f.Add(" AND tg.bGift=1");
  const int type = GetCtrlInt(this, "#tradetypename", -1);
  if (type >= 0) f.AddEquals("t.TradeType", "collect_type", db::SqlValue(type));
  const std::vector<int> from = OrderFilterIds(FindCtrl(this, "#tradefrom_name").get_value());
  if (!from.empty()) f.AddIdList("t.TradeFrom", from);
  // The dialog must list exactly the lines the row summed, flags included.
  const std::vector<int> flags = OrderFilterIds(FindCtrl(this, "#tradeflag").get_value());
  // A trade with no flag stored counts as flag 0, so ticking id 0 finds it.
  if (!flags.empty()) f.AddIdList("IFNULL(t.TradeFlagID,0)", flags);
  return f;
}

void CSellCollectWindow::OnSearch() {
  // Read before anything runs, so a wrong time leaves the list, the totals and drill_ as they
  // were.
  const auto drill = ReadDrillFilter();
  if (!drill) {
    ShowMessage(false, L"请选择正确的起止时间！", hwnd());
    return;
  }
  try {
    // Set before the list is bound, so that the report's profit calculation finds it on the
    // connection. The value comes from the setting read in OnCreate().
    ExecuteSql("SET @sta_sell_bzero_calcprofit=:bZeroCalcProfit", {db::SqlValue(zeroCostProfit_ ? 1 : 0)});
    if (list_)
      list_.xcall("new_page_bind",
                  {json::value("sta_sell_collect_fiter"), json::value(CollectQueryParams(root()))});
  } catch (const std::exception&) {
    ShowMessage(false, sell_collect::kQueryFailed, hwnd());
    return;
  }
  // Must follow the bind, because it reads the variables of the report that has just run.
  RefreshTotals();
  // Stored only after the bind succeeded, so a double click uses the filter of the rows on screen,
  // even if the panel was edited since.
  drill_ = *drill;
}

// Writes every span on each call, blank where there is no value, so no total of an earlier search
// stays behind.
void CSellCollectWindow::RefreshTotals() {
  std::optional<std::vector<std::string>> cells;
  try {
    ForEachServerRow(sell_collect::kTotalsSql, [&](const soci::row& r) {
      std::vector<std::string> v;
      // NULL becomes an empty text, which is kept apart from "0" and later shows as blank.
      for (std::size_t i = 0; i < r.size(); ++i)
        v.push_back(r.get_indicator(i) == soci::i_null ? "" : db::CellText(r, i));
      cells = v;
      return false;
    });
  } catch (const std::exception&) {
    cells.reset();  // zero would pass the failure off as a result
  }
  for (const sell_collect::TotalSpan& s : sell_collect::kSpans) {
    std::string text;
    // The text goes through decimal, not a floating-point number, so money keeps its four places.
    // "12.7500" shows as 12 in a count span and as 12.7500 in a money span.
    if (cells && s.column < static_cast<int>(cells->size()) && !(*cells)[s.column].empty()) {
      const decimal d((*cells)[s.column]);
      text = s.count ? d.Floor().ToString(0) : d.ToString(4);
    }
    SetCtrlTextUtf8(this, s.span, text);
  }
}

void CSellCollectWindow::OnReset() {
  // The general reset runs first, because the defaults written after it would otherwise be cleared
  // again. The rows and drill_ stay until the next search.
  ResetOrderFilterPanel(FindCtrl(this, "#left_panel"));
  SetCtrlText(this, "#bussiness_date_begin", GetDateText(0));
  SetCtrlText(this, "#bussiness_date_end", GetDateText(0));
  SetCtrlText(this, "#bussiness_time_begin", L"00:00:00");
  SetCtrlText(this, "#bussiness_time_end", L"23:59:59");
  SetCtrlInt(this, "#containcancel", 1);
  SetCtrlInt(this, "#containchange", 1);
  SetCtrlInt(this, "#peroidtime", 1);
}

void CSellCollectWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

// Opens the detail dialog for the SKU whose id the row carries in rec_id. Every path returns true,
// so the double click goes no further.
bool CSellCollectWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  const int specId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (specId <= 0) {
    ShowMessage(false, L"请选择需要查看的销售明细", hwnd());
    return true;
  }
  // The names are taken from the row's cells as shown; a cell that is not found gives an empty
  // text and does not stop the dialog.
  const element goods = row.find_first(L"[field='GoodsName']"), spec = row.find_first(L"[field='SpecName']");
  json::value map = json::value::make_map();
  map.set_item("SpecID", json::value(specId));
  map.set_item("GoodsName", json::value(goods ? goods.text() : std::wstring()));
  map.set_item("SpecName", json::value(spec ? spec.text() : std::wstring()));
  // The stored filter is passed, not a fresh reading of the panel, so the lines listed belong to
  // the sum that was clicked.
  map.set_item("sql", drill_.ToValue());
  try {
    RunWindowModalByName("collect_detail", hwnd(), &map, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}

QV_REGISTER_WINDOW(CSellCollectWindow);
