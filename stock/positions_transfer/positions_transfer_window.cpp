/*
 * Moves a count of one SKU from one warehouse position to another and holds the helpers for doing
 * so. Opening stores the two ids, shows the SKU and fills both drop-downs. Each choice then stores
 * a position id and shows its stock, and the transfer button checks the ids, the typed count and
 * the shown stock before RunMove does the write. The checks on screen only save a trip: the move
 * itself can still refuse, judging by the stored rows.
 */
#include "stock/positions_transfer/positions_transfer_window.h"

#include <soci/soci.h>

#include <exception>
#include <functional>

#include "app/base/validation.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/goods_count.h"
#include "services/stock_utils/positions.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace positions_transfer {

// An empty `scope` means the whole page. An id that finds no row leaves the fields as they were.
void ShowSpecDetails(CBaseWindow* w, const element& scope, int specId) {
  const element root = scope ? scope : w->root();
  const db::GuardedResult r = db::GuardedRead("SKU details", [&] {
    ForEachServerRow(
        " select gs.SpecName,g.GoodsName,gs.SpecBarcode,g.GoodsNO from  g_goods_goodsspec gs  LEFT JOIN "
        "g_goods_goodslist g On g.GoodsID = gs.GoodsID  where gs.SpecID=:SpecID",
        [&](const soci::row& row) {
          SetElemTextUtf8(root, "[field=SpecName]", db::CellText(row, 0));
          SetElemTextUtf8(root, "[field=GoodsName]", db::CellText(row, 1));
          SetElemTextUtf8(root, "[field=SpecBarcode]", db::CellText(row, 2));
          SetElemTextUtf8(root, "[field=GoodsNO]", db::CellText(row, 3));
          return false;
        },
        {specId});
  });
  if (r.outcome != db::GuardedOutcome::kDone && !r.reconnectFailed) Tell(w->hwnd(), L"网络错误，请重试");
}

void BindSpecPositions(CBaseWindow* w, const char* select, int specId, int warehouseId) {
  element sel = FindCtrl(w, select);
  if (!sel) return;
  // "无" stays chosen until the user picks a position.
  sel.set_value(json::value(0));
  // The statement takes the warehouse first.
  sel.xcall("bind_select",
            {json::value("stock_positions__get_positionselect_spec"), json::value(warehouseId), json::value(specId)});
}

// Returns the chosen id even when its stock could not be read. The field then shows 0, as it does
// for a missing row or no choice, and OnTransfer refuses any count against an out position showing
// 0.
int ChosenPosition(CBaseWindow* w, const char* select, const char* stockField, int specId, int warehouseId) {
  const int id = GetCtrlInt(w, select, 0);
  decimal stock;
  if (id != 0) {
    const db::GuardedResult r = db::GuardedRead("position stock", [&] {
      // Reset inside the body, so that a figure from an earlier attempt can't survive a later one
      // that finds no row.
      stock = decimal();
      ForEachServerRow(
          "SELECT Stock FROM g_stock_positions WHERE SpecID=:SpecID AND PositionsID=:PositionsID AND "
          "WarehouseID=:WarehouseID",
          [&](const soci::row& row) {
            stock = decimal(db::CellText(row, 0));
            return false;
          },
          {specId, id, warehouseId});
    });
    if (r.outcome != db::GuardedOutcome::kDone) {
      if (!r.reconnectFailed) Tell(w->hwnd(), L"网络错误，请重试");
      stock = decimal();
    }
  }
  BasicTools::SetGoodsCountValue(stockField, stock, w);
  return id;
}

// Accepts digits with at most one dot, after trimming: " 2.5 " gives 2.5, while "1.2.3", "-3" and
// "1,000" all give 0. Callers can thus treat bad input like an empty field.
decimal TypedCount(const std::wstring& text) {
  const std::wstring t = Trim(text);
  if (t.empty()) return decimal();
  int dots = 0;
  for (wchar_t c : t) {
    if (c == L'.') ++dots;
    else if (c < L'0' || c > L'9') return decimal();
  }
  return dots > 1 ? decimal() : decimal(t);
}

// A refusal by the move is caught inside the guarded body and kept in two locals, so it gets its
// own message instead of being reported as a failed save.
bool RunMove(CBaseWindow* w, const char* what, int specId, int warehouseId, const std::function<void()>& move) {
  StockUtils::PositionTransferRefused::Reason refused{};
  bool wasRefused = false;
  const db::GuardedResult r = StockUtils::GuardedPositionsChange(what, specId, warehouseId, [&] {
    // Cleared at the start of each run, so that a refusal from an earlier attempt can't mask a
    // later success.
    wasRefused = false;
    try {
      move();
    } catch (const StockUtils::PositionTransferRefused& e) {
      // Rolled back already; the stored rows decide, not the figures on screen.
      wasRefused = true;
      refused = e.reason();
    }
  });
  // The refusal counts only if the body's own run settled the outcome. After a lost reply that was
  // read back, or any other outcome, TellSaveOutcome decides what the user hears.
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack && wasRefused) {
    Tell(w->hwnd(), refused == StockUtils::PositionTransferRefused::kAboveStock
                        ? L"调拨数量超出了库存，请确认数量"
                        : L"货位库存已被删除，请关闭后重新打开");
    return false;
  }
  const stock_saves::SaveTold told = stock_saves::TellSaveOutcome(
      w->hwnd(), r, L"调拨成功", L"网络中断，调拨未保存，已重新连接，请重新调拨", L"调拨失败");
  // Stored, or it may be: the window ends so that the lists read the rows again.
  return told == stock_saves::SaveTold::kSaved || told == stock_saves::SaveTold::kUnknown;
}

}  // namespace positions_transfer

using namespace positions_transfer;

const WindowClassRegistration& CPositionsTransferWindow::Registration() {
  static const WindowClassRegistration r{"PositionsTransferWindow", "CPositionsTransferWindow",
                                         L"stock/stock_positions/positions_transfer.html", L"货位调拨", 500, 400,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

// The ids are copied out before the helpers below use them. Without a map they stay 0.
void CPositionsTransferWindow::OnCreate(void* param) {
  const json::value* p = static_cast<const json::value*>(param);
  if (p && p->is_map()) {
    SpecID = p->get_item("SpecID").get(0);
    WarehouseID = p->get_item("WarehouseID").get(0);
  }
  ShowSpecDetails(this, element(), SpecID);
  BindSpecPositions(this, "#sel_pos_out", SpecID, WarehouseID);
  // Both lists are filled alike, so the same position can be picked twice; OnTransfer turns that
  // down.
  BindSpecPositions(this, "#sel_pos_in", SpecID, WarehouseID);
}

bool CPositionsTransferWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPositionsTransferWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_transfer", BUTTON_CLICK, &W::OnTransfer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_pos_out", SELECT_SELECTION_CHANGED, &W::OnOutPosition),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_pos_in", SELECT_SELECTION_CHANGED, &W::OnInPosition),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPositionsTransferWindow::OnOutPosition() {
  OutPositionsID = ChosenPosition(this, "#sel_pos_out", "#out_stock", SpecID, WarehouseID);
}

void CPositionsTransferWindow::OnInPosition() {
  InPositionsID = ChosenPosition(this, "#sel_pos_in", "#in_stock", SpecID, WarehouseID);
}

// The first failed check tells the user and leaves the window open. With 5 shown as the out stock,
// a count of 5 passes, 6 is above stock and 0.5 is below the minimum of 1.
void CPositionsTransferWindow::OnTransfer() {
  if (OutPositionsID == 0) return Tell(hwnd(), L"请选择调出货位");
  if (InPositionsID == 0) return Tell(hwnd(), L"请选择调入货位");
  if (OutPositionsID == InPositionsID) return Tell(hwnd(), L"调出货位不能与调入货位相同");
  const decimal count = TypedCount(GetCtrlText(this, "#transfer_count"));
  if (count < decimal(1)) return Tell(hwnd(), L"请输入调拨数量");
  if (count > TypedCount(GetCtrlText(this, "#out_stock"))) return Tell(hwnd(), L"调拨数量超出了库存，请确认数量");
  // RunMove also returns true when the outcome stayed unknown, so result 1 tells the caller to
  // reload, not that the transfer is certain.
  if (RunMove(this, "position transfer", SpecID, WarehouseID, [&] {
        StockUtils::TransferBetweenPositions(SpecID, WarehouseID, OutPositionsID, InPositionsID, count);
      }))
    CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CPositionsTransferWindow);
