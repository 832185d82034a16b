/*
 * Gathers an outgoing position, an incoming SKU with its position and a quantity, then hands them
 * to StockUtils::ConvertSpecStock inside RunMove. OnCreate takes the outgoing SKU and the
 * warehouse from the caller; the select and button handlers fill the other ids, where 0 stands for
 * not chosen yet. The incoming SKU has to be picked before its position, because OnChooseInSpec is
 * what binds #sel_pos_in. OnTransfer checks the ids and the quantity before it starts the move.
 */
#include "stock/spec_transfer/spec_transfer_window.h"

#include <soci/soci.h>

#include <optional>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/events.h"
#include "services/goods_utils/pickers.h"
#include "services/stock_utils/positions.h"
#include "stock/common/stock_lines.h"
#include "stock/positions_transfer/positions_transfer_window.h"

using htmlayout::dom::element;
using stock_lines::Tell;
using namespace positions_transfer;

const WindowClassRegistration& CSpecTransferWindow::Registration() {
  static const WindowClassRegistration r{"SpecTransferWindow", "CSpecTransferWindow",
                                         L"stock/stock_positions/spec_transfer.html", L"单品调拨", 600, 500,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CSpecTransferWindow::~CSpecTransferWindow() {
  outDetail_ = element();
  inDetail_ = element();
}

void CSpecTransferWindow::OnCreate(void* param) {
  const json::value* p = static_cast<const json::value*>(param);
  // A null parameter, or one that is not a map, leaves both ids at 0.
  if (p && p->is_map()) {
    OutSpecID = p->get_item("SpecID").get(0);
    WarehouseID = p->get_item("WarehouseID").get(0);
  }
  outDetail_ = FindCtrl(this, "#transferout_detail");
  inDetail_ = FindCtrl(this, "#transferin_detail");
  if (outDetail_) ShowSpecDetails(this, outDetail_, OutSpecID);
  BindSpecPositions(this, "#sel_pos_out", OutSpecID, WarehouseID);
}

bool CSpecTransferWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSpecTransferWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_transfer", BUTTON_CLICK, &W::OnTransfer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_pos_out", SELECT_SELECTION_CHANGED, &W::OnOutPosition),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_pos_in", SELECT_SELECTION_CHANGED, &W::OnInPosition),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_in_spec", BUTTON_CLICK, &W::OnChooseInSpec),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSpecTransferWindow::OnOutPosition() {
  // OnTransfer tests the id kept here and reads the text of #out_stock as the upper limit of the
  // quantity.
  OutPositionsID = ChosenPosition(this, "#sel_pos_out", "#out_stock", OutSpecID, WarehouseID);
}

void CSpecTransferWindow::OnInPosition() {
  InPositionsID = ChosenPosition(this, "#sel_pos_in", "#in_stock", InSpecID, WarehouseID);
}

void CSpecTransferWindow::OnChooseInSpec() {
  std::vector<int> chosen;
  if (!GoodsUtils::SelectSpecs(&chosen, true, hwnd()) || chosen.empty()) return;
  if (chosen.size() > 1) return Tell(hwnd(), L"不能选择多个单品");
  const int spec = chosen.front();
  if (spec == OutSpecID) return Tell(hwnd(), L"调入单品和调出单品相同");
  std::optional<long long> rows;
  const db::GuardedResult r = db::GuardedRead("SKU positions count", [&] {
    // Cleared inside the lambda, so a body run more than once cannot keep the count of an earlier
    // run.
    rows.reset();
    ForEachServerRow(
        " select count(*) from g_stock_positions  where SpecID=:SpecID and WarehouseID=:WarehouseID",
        [&](const soci::row& row) {
          rows = db::CellInt(row, 0);
          return false;
        },
        {spec, WarehouseID});
  });
  if (r.outcome != db::GuardedOutcome::kDone) {
    if (!r.reconnectFailed) Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  // An absent count is taken as 0, so the SKU is refused unless a position row was counted for it
  // in this warehouse.
  if (rows.value_or(0) < 1) return Tell(hwnd(), L"单品在本仓库不存在请重新选择");
  // The members change only from here on, so a refused or failed pick leaves the earlier incoming
  // SKU and its position in force.
  InSpecID = spec;
  // The old position belongs to the previous SKU; if kept, it would pass the zero test in
  // OnTransfer together with the new SKU.
  InPositionsID = 0;
  SetCtrlText(this, "#in_stock", L"");
  if (inDetail_) ShowSpecDetails(this, inDetail_, InSpecID);
  BindSpecPositions(this, "#sel_pos_in", InSpecID, WarehouseID);
}

void CSpecTransferWindow::OnTransfer() {
  if (InSpecID == 0) return Tell(hwnd(), L"请选择调入单品");
  if (OutPositionsID == 0) return Tell(hwnd(), L"请选择调出货位");
  if (InPositionsID == 0) return Tell(hwnd(), L"请选择调入货位");
  const decimal count = TypedCount(GetCtrlText(this, "#transfer_count"));
  if (count < decimal(1)) return Tell(hwnd(), L"请输入调拨数量");
  // The limit itself is allowed: with 5 shown as stock, 5 passes and 6 is refused.
  if (count > TypedCount(GetCtrlText(this, "#out_stock"))) return Tell(hwnd(), L"调拨数量超出了库存，请确认数量");
  // The window closes with 1 only when RunMove returns true; otherwise it stays open with the
  // choices as they were.
  if (RunMove(this, "SKU conversion", OutSpecID, WarehouseID, [&] {
        StockUtils::ConvertSpecStock(OutSpecID, OutPositionsID, InSpecID, InPositionsID, WarehouseID, count);
      }))
    CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CSpecTransferWindow);
