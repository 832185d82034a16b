// Transfer order editor: the smart transfer, which lists the SKUs short in the in
// warehouse that the out warehouse holds, each with a proposed count.
#include <exception>
#include <string>

#include "app/binding/record_binding.h"
#include "db/decimal.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "services/basic_tools/pickers.h"
#include "stock/common/stock_lines.h"
#include "stock/stock_transfer/stock_transfer_window.h"

using htmlayout::dom::element;
using namespace stock_lines;

namespace stock_transfer {

// Proposes the smaller of what the in warehouse needs and what the out warehouse offers, as a
// whole number. With inSndCount on and 4 such pieces, inMode 1, inAlarm 30 and inRatio 50, the
// need is 4 + 15 = 19. With outMode 3, canSell 25 and outCount 10, the offer is 15, so 15 is
// proposed.
decimal SmartProposal(const SmartSettings& s, const SmartCandidate& c) {
  decimal need;
  if (s.inSndCount) need = need + c.inSndCount;
  if (s.inOrderCount) need = need + c.inOrderCount;
  // Any other inMode, such as the 3 set by RunSmartTransfer, adds nothing, so the need then rests
  // on the two counts alone.
  if (s.inMode == 1)
    need = need + c.inAlarm * decimal(s.inRatio) / decimal(100);
  else if (s.inMode == 2)
    need = need + decimal(s.inCount);
  // An outMode of 0 leaves the offer at zero, and the proposal with it. In mode 2 with an alarm of
  // 10 and a ratio of 50, canSell 12 offers 12 - 5 = 7, while canSell 10 offers nothing.
  decimal offer;
  if (s.outMode == 1) {
    offer = c.canSell;
  } else if (s.outMode == 2) {
    // The whole alarm stock must be exceeded, whatever share of it is kept.
    if (c.canSell > c.alarm) offer = c.canSell - c.alarm * decimal(s.outRatio) / decimal(100);
  } else if (s.outMode == 3) {
    if (c.canSell > decimal(s.outCount)) offer = c.canSell - decimal(s.outCount);
  }
  // Mode 1 can pass on a negative canSell, and a ratio above 100 can push mode 2 below zero: 12 -
  // 10 * 150 / 100 is -3. Both end as an offer of 0.
  if (offer < decimal()) offer = decimal();
  const decimal quantity = offer < need ? offer : need;
  // Both are at least 0, so dropping the fraction stays within what is asked and offered.
  return quantity.Floor();
}

}  // namespace stock_transfer

// Replaces the whole list with the query's rows. The old lines go before the query runs, so after
// a failure the list holds just the rows that arrived until then.
void CStockTransferWindow::RunSmartTransfer() {
  const int in = InWarehouse();
  if (in == outWarehouse_) return Tell(hwnd(), L"调出仓库和调入仓库相同，请重新选择");
  if (!Lines().empty() && !Ask(hwnd(), L"该操作将会清除列表中已有的数据,是否继续?")) return;
  RemoveAllLines();
  stock_transfer::SmartSettings set;
  // The first option found set wins, in this order; 0 means none is set and makes each proposal 0.
  set.outMode = GetCtrlInt(this, "#stockoutno", 0) ? 1
                : GetCtrlInt(this, "#stockoutalarm", 0) ? 2
                : GetCtrlInt(this, "#stockoutfixed", 0) ? 3
                                                        : 0;
  set.outRatio = GetCtrlInt(this, "#out_ratio", 0);
  set.outCount = GetCtrlInt(this, "#out_count", 0);
  set.inSndCount = GetCtrlInt(this, "#sndcount", 0) != 0;
  set.inOrderCount = GetCtrlInt(this, "#ordercount", 0) != 0;
  set.inMode = GetCtrlInt(this, "#chk_prepare", 0) ? 1 : GetCtrlInt(this, "#chk_prepare_num", 0) ? 2 : 3;
  set.inRatio = GetCtrlInt(this, "#in_ratio", 0);
  set.inCount = GetCtrlInt(this, "#in_count", 0);
  const std::string o = std::to_string(outWarehouse_), i = std::to_string(in);
  int added = 0;
  element last;
  // Scrolls to the newest line and clears the row selection. It does nothing when no line was
  // added since the last call.
  const auto show = [&] {
    if (!last) return;
    last.scroll_to_view();
    BasicTools::UnselectAllRows(last);
  };
  // In the query, ss is the out warehouse's stock and s the in warehouse's. The inner select picks
  // SKUs whose stock in the in warehouse is less than its SndCount and OrderCount together. The
  // condition on ss.SpecID also drops SKUs without positive stock in the out warehouse, although
  // the join is a left join.
  try {
    // Both ids are integers formatted here; nothing typed reaches the statement.
    ForEachServerRow(
        "select gs.SpecID, gs.SpecBarcode, g.GoodsID, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, "
        "IFNULL(ss.OrderCount, 0) AS OrderCount, IFNULL(ss.SndCount, 0) AS SndCount, IFNULL(ss.AlarmCount, 0) AS "
        "AlarmCount,IFNULL(s.OrderCount, 0) AS SOrderCount, IFNULL(s.SndCount, 0) AS SSndCount, IFNULL(s.AlarmCount, 0) "
        "AS SAlarmCount,IFNULL(ss.Stock, 0)AS Stock,0 AS GoodsCount,IFNULL(ss.Stock, "
        "0)-IFNULL(ss.SndCount,0)-IFNULL(ss.OrderCount,0) AS CanSellCount, IFNULL(ss.Stock, 0)-IFNULL(ss.SndCount,0) AS "
        "CanSendCount,'' As Remark  from g_goods_goodsspec gs  left join g_stock_spec ss on ss.WarehouseID=" + o +
            " AND ss.SpecID=gs.SpecID AND ss.Stock > 0 left join g_stock_spec s on s.WarehouseID=" + i +
            " AND s.SpecID=gs.SpecID  left join g_goods_goodslist g on gs.GoodsID=g.GoodsID  where ss.SpecID IN ( "
            "select SpecID from g_stock_spec where (IFNULL(Stock, 0)-IFNULL(SndCount,0)-IFNULL(OrderCount,0)) < 0 AND "
            "WarehouseID=" + i + ")",
        [&](const soci::row& r) {
          const element line = NewLine(r);
          if (!line) return false;
          line.set_attribute(L"data-bFit", L"0");
          line.set_attribute(L"data-GoodsID", std::to_wstring(db::CellInt(r, 2)));
          // The cell numbers are positions in the select list above, so adding or moving a column
          // there means changing them here. Cells 9 and 15 belong to the out warehouse, 10 to 12
          // to the in warehouse.
          stock_transfer::SmartCandidate c;
          c.alarm = decimal(db::CellText(r, 9));
          c.inOrderCount = decimal(db::CellText(r, 10));
          c.inSndCount = decimal(db::CellText(r, 11));
          c.inAlarm = decimal(db::CellText(r, 12));
          c.canSell = decimal(db::CellText(r, 15));
          // The selected GoodsCount of 0 is only a placeholder. The proposal replaces it before
          // the shortage marking, which is given nothing but the line.
          SetCell(line, L"GoodsCount", std::to_wstring(stock_transfer::SmartProposal(set, c).ToInt()));
          SetCell(line, L"Remark", L"");
          MarkStockShortageRow(line);
          last = line;
          // The view moves once per 50 lines rather than for each one. Emptying last keeps the
          // closing show from repeating the work when the total is an exact multiple of 50.
          if (++added % 50 == 0) {
            show();
            last = element();
          }
          return true;
        });
    show();
  } catch (const std::exception&) {
    // Lines added before the failure stay, so the view still moves to the last of them.
    show();
    Tell(hwnd(), L"智能调拨失败");
  }
}
