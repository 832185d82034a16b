/*
 * Reads one order, then the cost of its goods, and shows the gross profit as a plain subtraction
 * with four decimals. OnCreate takes the order id and leaves the work to Fill; an exception from
 * either query ends there as one message. The fields are written after both queries are through,
 * so a failed read or an unknown order leaves them untouched.
 */
#include "orders/trade_estimate_profit/estimate_gross_profit_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"

using htmlayout::dom::element;

namespace {

const int kCompleted = 11;

// The column is found by name, so the order of the SELECT list does not matter to the callers.
decimal CellDecimal(const soci::row& r, const char* column) {
  return decimal(db::CellText(r, db::ColumnIndex(r, column)));
}

}  // namespace

const WindowClassRegistration& CEstimateGrossProfitWindow::Registration() {
  static const WindowClassRegistration r{"EstimateGrossProfitWindow", "CEstimateGrossProfitWindow",
                                         L"trade/common/trade_estimate_profit.html", L"预估毛利", 600, 400,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CEstimateGrossProfitWindow::OnCreate(void* param) {
  // The id is copied at once, so the caller's int need not outlive this call. Without a parameter
  // it is 0 and goes through the same lookup.
  tradeId_ = param ? *static_cast<const int*>(param) : 0;
  try {
    Fill();
  } catch (const std::exception&) {
    ShowMessage(false, L"操作失败！", hwnd());
  }
}

void CEstimateGrossProfitWindow::Fill() {
  soci::session& s = *CreateDbConnection();
  decimal rcvTotal, drawback, recorded, goodsCost;
  int warehouseId = 0, status = 0;
  {
    soci::row r;
    RunSql(s,
           "SELECT RcvTotal, DrawbackValue, WarehouseID, TradeStatus, TotalProfit FROM g_trade_tradelist "
           "WHERE TradeID=:TradeID"),
        soci::into(r), soci::use(tradeId_, "TradeID");
    if (!s.got_data() || r.size() == 0) {
      ShowMessage(false, L"该订单不存在", hwnd());
      return;
    }
    rcvTotal = CellDecimal(r, "RcvTotal");
    drawback = CellDecimal(r, "DrawbackValue");
    recorded = CellDecimal(r, "TotalProfit");
    // The cost query below needs this warehouse, so the order has to be read first.
    warehouseId = static_cast<int>(db::CellInt(r, db::ColumnIndex(r, "WarehouseID")));
    status = static_cast<int>(db::CellInt(r, db::ColumnIndex(r, "TradeStatus")));
  }
  {
    // A line whose spec has no stock row in the order's warehouse costs nothing.
    soci::row r;
    // The outer IFNULL covers an order without lines, whose SUM is NULL; LIMIT 1 holds the
    // subquery to a single price. Lines of 3 pieces at 10 and 2 at 5 cost 40, or 30 when the
    // second has no price.
    RunSql(s,
           "SELECT IFNULL(SUM(tg.SellCount*IFNULL((SELECT ss.PriceCost FROM g_stock_spec ss WHERE "
           "ss.SpecID=tg.SpecID AND ss.WarehouseID=:WarehouseID LIMIT 1),0)),0) AS GoodsCost FROM g_trade_goodslist tg "
           "WHERE tg.TradeID=:TradeID"),
        soci::into(r), soci::use(warehouseId, "WarehouseID"), soci::use(tradeId_, "TradeID");
    if (s.got_data() && r.size() > 0) goodsCost = CellDecimal(r, "GoodsCost");
  }
  SetCtrlText(this, "#edit_goods_total", rcvTotal.ToWString(4));
  SetCtrlText(this, "#edit_drawbackvalue", drawback.ToWString(4));
  SetCtrlText(this, "#edit_goods_cost", goodsCost.ToWString(4));
  // 100 received, 5 compensated and 60 of goods cost give 35. The stored TotalProfit takes no part
  // in this and goes to a field of its own.
  SetCtrlText(this, "#edit_gross_profit", (rcvTotal - drawback - goodsCost).ToWString(4));
  SetCtrlText(this, "#edit_rcv_profit", recorded.ToWString(4));
  // The recorded profit is written to its field at any status; this makes its tab and text visible
  // for a completed order.
  if (status == kCompleted) {
    for (const char* sel : {"#tab_rcv_profit", "#text_rcv_profit"})
      if (element e = FindCtrl(this, sel)) e.set_attribute(L"style", L"display:block");
  }
}

void CEstimateGrossProfitWindow::OnClose() {
  CloseWithResult(this, 2);
}

bool CEstimateGrossProfitWindow::HandleEvent(const element& he, unsigned group, void* params) {
  static const EventMapEntry map[] = {
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".btn_cancel", htmlayout::BUTTON_CLICK,
               &CEstimateGrossProfitWindow::OnClose),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CEstimateGrossProfitWindow);
