/*
 * Looks up where the SKUs of one warehouse lie and lists them in a table. SearchStatement builds
 * the SQL text and its bound values together, and OnSearch checks the input, runs that statement
 * and turns each result row into a clone of a template row. The table element is found once in
 * OnCreate and shared by OnSearch, which refills it, and OnReset, which empties it.
 */
#include "stock/stock_positions_query/stock_positions_query_window.h"

#include <soci/soci.h>

#include <exception>
#include <set>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/pictures/goods_pictures.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace stock_positions_query {

Statement SearchStatement(int type, const std::wstring& keyword, int warehouseId) {
  Statement st;
  // The WHERE test on ss.WarehouseID drops SKUs without a g_stock_spec row in this warehouse,
  // despite the LEFT JOIN. The sp join stays optional: a SKU with no position still gives one row,
  // with NULL position, default flag and stock. Its "<> 0" test belongs in the ON clause, since in
  // WHERE it would remove those rows. DISTINCT folds the repeats that a SKU with several barcodes
  // gets from gbar.
  st.sql =
      "SELECT DISTINCT gs.SpecBarcode AS SpecBarCode, g.GoodsNO, g.GoodsName, gs.SpecName, gs.SpecCode, "
      "IFNULL(NULLIF(IFNULL(NULLIF(IFNULL(NULLIF(gs.SpecPicName,''),gs.SpecPicUrl),''),g.PicName),''),"
      "IFNULL(g.PicUrl,'')) AS PicName, IF(sp.PositionsID < 0, '暂存', pl.PositionsName) AS PositionsName, "
      "IF(sp.PositionsID IS NULL, NULL, IF(sp.PositionsID = ss.PositionsID, 1, 0)) AS bAcDefPos, sp.Stock, "
      "gs.SpecRemark, sp.Priority FROM g_goods_goodslist g "
      "LEFT JOIN g_goods_goodsspec gs ON gs.GoodsID = g.GoodsID "
      "LEFT JOIN g_stock_spec ss ON ss.SpecID = gs.SpecID "
      "LEFT JOIN g_goods_barcode gbar ON gbar.SpecID = gs.SpecID "
      "LEFT JOIN g_stock_positions sp ON sp.SpecID = gs.SpecID AND sp.WarehouseID = ss.WarehouseID AND "
      "sp.PositionsID <> 0 "
      "LEFT JOIN g_cfg_positionslist pl ON pl.PositionsID = sp.PositionsID "
      "WHERE TRUE AND ss.WarehouseID = :WarehouseID";
  // Values are pushed in the order their placeholders appear in the text, warehouse first, then
  // the keyword.
  st.values.push_back(db::SqlValue(warehouseId));
  // The keyword is always a bound value: a quote or a percent sign is only text.
  switch (type) {
    case kBarcode:
      st.sql += " AND gbar.BarCode = :Keyword";
      st.values.push_back(db::SqlValue(qv::WideToUtf8(keyword)));
      break;
    case kGoodsName:
      st.sql += " AND g.GoodsName LIKE :Keyword";
      st.values.push_back(db::SqlValue(qv::WideToUtf8(MakeLikePattern(keyword))));
      break;
    case kSpecBarcode:
      st.sql += " AND gs.SpecBarcode = :Keyword";
      st.values.push_back(db::SqlValue(qv::WideToUtf8(keyword)));
      break;
    case kGoodsNo:
      st.sql += " AND g.GoodsNo = :Keyword";
      st.values.push_back(db::SqlValue(qv::WideToUtf8(keyword)));
      break;
    // No condition is added and no keyword pushed, so the values still match the placeholders.
    default: break;
  }
  // NULL sorts first in ascending order, so SKUs without a position come before those that have
  // one.
  st.sql += " ORDER BY sp.Priority asc";
  return st;
}

}  // namespace stock_positions_query

using namespace stock_positions_query;

namespace {
constexpr char kColumnsKey[] = "stock_positions__get_info_by_barcodeorgoodsname";
}

const WindowClassRegistration& CStockPositionsQueryWindow::Registration() {
  static const WindowClassRegistration r{"StockPositionsQueryWindow", "CStockPositionsQueryWindow",
                                         L"Stock/stock_positions/stock_positions_query.html", L"货品库位查询", 800,
                                         600, 0x12000000, 0x52000000, 0};
  return r;
}

CStockPositionsQueryWindow::~CStockPositionsQueryWindow() { table_ = element(); }

void CStockPositionsQueryWindow::OnCreate(void*) { table_ = FindCtrl(this, "#tab_sorter_trade"); }

bool CStockPositionsQueryWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockPositionsQueryWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      {},
  };
  // The base class sees only the events that the map did not handle.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Every check that can stop the search comes before the table is cleared, so a refused search
// leaves the earlier results on screen.
void CStockPositionsQueryWindow::OnSearch() {
  const std::wstring keyword = Trim(GetCtrlText(this, "#edit_searchcontent"));
  const int warehouseId = GetCtrlInt(this, "#warehouse", 1);
  if (warehouseId <= 0) return Tell(hwnd(), L"请选择仓库");
  if (keyword.empty()) return Tell(hwnd(), L"请输入搜索内容!");
  if (!table_) return;
  // The table's row_template attribute may name its own template row; ".temp>tr" is the fallback.
  const element templ = FindCtrl(this, table_.get_attribute(L"row_template", L".temp>tr"));
  if (!templ) return;
  const Statement st = SearchStatement(GetCtrlInt(this, "#sel_search_type", -1), keyword, warehouseId);
  ClearListElement(table_, true);
  try {
    ForEachServerRow(
        st.sql,
        [&](const soci::row& r) {
          element row = templ.clone();
          table_.append(row);
          std::vector<std::string> fields;
          std::set<std::string> dataColumns;
          BindRowFields(fields, kColumnsKey, r, row, dataColumns);
          if (element picture = row.find_first(L"picture")) {
            // Index 5 is PicName, counted from 0 in the SELECT list: SpecBarCode 0, GoodsNO 1,
            // GoodsName 2, SpecName 3, SpecCode 4. A column inserted before it shifts this index.
            const std::wstring name = qv::Utf8ToWide(db::CellText(r, 5));
            if (!name.empty()) GetLocalPicturePath(name, picture, true, true, true);
          }
          row.scroll_to_view();
          BasicTools::UnselectAllRows(row);
          return true;
        },
        st.values);
  } catch (const std::exception&) {
    // The rows found so far stay, and so does the text to search again.
    Tell(hwnd(), L"搜索失败!");
    return;
  }
  // Reached also when the query succeeds with no rows.
  SetCtrlText(this, "#edit_searchcontent", L"");
}

// The chosen warehouse is left as it is.
void CStockPositionsQueryWindow::OnReset() {
  SetCtrlText(this, "#edit_searchcontent", L"");
  if (element type = FindCtrl(this, "#sel_search_type")) type.set_value(json::value(kGoodsNo));
  if (table_) ClearListElement(table_, true);
}

QV_REGISTER_WINDOW(CStockPositionsQueryWindow);
