/*
 * Moves a quantity of one SKU from a warehouse's temporary position to a chosen one, provided that
 * the date entered for the goods equals the date of that position. OnCreate takes the SKU and
 * warehouse from the opener's map, shows the temporary stock and fills the position list.
 * OnTargetChanged keeps the choice in target_ and shows that position's stock and date. OnTransfer
 * then checks the entries against these shown texts, so they must be filled before it runs. The
 * window ends with 1 after a stored or uncertain move and with 2 on cancel.
 */
#include "stock/limitdate_transfer/limitdate_transfer_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/base/validation.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/goods_count.h"
#include "services/stock_utils/positions.h"
#include "stock/common/document_saves.h"

using htmlayout::dom::element;

namespace {

// Stands for no date on both sides of the comparison in OnTransfer, so goods without a date match
// a position without one.
constexpr wchar_t kNoDate[] = L"0000-00-00";

std::wstring DateOrNone(const std::wstring& text) {
  const std::wstring t = Trim(text);
  return t.empty() ? std::wstring(kNoDate) : t;
}

// An empty or unreadable quantity reads as 0.
decimal Quantity(const std::wstring& text) {
  const std::wstring t = Trim(text);
  if (t.empty()) return decimal();
  // A character other than a digit, point or minus makes the whole text 0: 12.5 is read as 12.5,
  // while 12kg gives 0 and is then refused by OnTransfer.
  for (wchar_t c : t)
    if ((c < L'0' || c > L'9') && c != L'.' && c != L'-') return decimal();
  return decimal(t);
}

}  // namespace

const WindowClassRegistration& CLimitDateTransferWindow::Registration() {
  static const WindowClassRegistration r{"LimitDateTransferWindow", "CLimitDateTransferWindow",
                                         L"stock/stock_positions/limitdate_transfer.html", L"有效期单品上架", 500,
                                         300, 0x928C0000, 0x928C0000, 0};
  return r;
}

void CLimitDateTransferWindow::OnCreate(void* param) {
  const json::value* p = static_cast<const json::value*>(param);
  if (p && p->is_map()) {
    SpecID = p->get_item("SpecID").get(0);
    WarehouseID = p->get_item("WarehouseID").get(0);
  }
  SetCtrlText(this, "#out_limitdate", GetTodayText());
  StockUtils::SpecPositionRecord none;
  // Shows the stock of a default record first, so the box has a figure even when the statement
  // finds no row.
  BasicTools::SetGoodsCountValue("#out_stock", none.Stock, this);
  try {
    ForEachServerRow(
        "SELECT gs.SpecName, g.GoodsName, gs.SpecBarcode, g.GoodsNO, sp.Stock FROM g_stock_positions sp LEFT JOIN "
        "g_goods_goodsspec gs ON gs.SpecID=sp.SpecID LEFT JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE "
        "sp.WarehouseID=:WarehouseID AND sp.PositionsID=:PositionsID AND sp.SpecID=:SpecID",
        [&](const soci::row& r) {
          SetCtrlTextUtf8(this, "[field=SpecName]", db::CellText(r, 0));
          SetCtrlTextUtf8(this, "[field=GoodsName]", db::CellText(r, 1));
          SetCtrlTextUtf8(this, "[field=SpecBarcode]", db::CellText(r, 2));
          SetCtrlTextUtf8(this, "[field=GoodsNO]", db::CellText(r, 3));
          BasicTools::SetGoodsCountValue("#out_stock", decimal(db::CellText(r, 4)), this);
          // One row is enough, so the walk ends here.
          return false;
        },
        {WarehouseID, StockUtils::TemporaryPositionId(WarehouseID), SpecID});
    if (element sel = FindCtrl(this, "#sel_pos_in")) {
      // "无" stays chosen until the user picks a position.
      sel.set_value(json::value(0));
      sel.xcall("bind_select", {json::value("stock_positions__get_positionselect_spec_notemp"), json::value(SpecID),
                                json::value(WarehouseID)});
    }
  } catch (const std::exception&) {
    // The window shows what it got.
  }
}

bool CLimitDateTransferWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CLimitDateTransferWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_pos_in", SELECT_SELECTION_CHANGED, &W::OnTargetChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_transfer", BUTTON_CLICK, &W::OnTransfer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CLimitDateTransferWindow::Tell(const std::wstring& text) {
  win::MessageBoxW(hwnd(), text.c_str(), kProductCaption, win::MB_OK | win::MB_ICONINFORMATION);
  win::SetFocus(hwnd());
}

void CLimitDateTransferWindow::OnTargetChanged() {
  target_ = GetCtrlInt(this, "#sel_pos_in");
  decimal stock;
  std::wstring date = kNoDate;
  if (target_ != 0) {
    // The body sets its results back at the start, so if it were run again it would not keep
    // figures from a broken run.
    const db::GuardedResult r = db::GuardedRead("position figures", [&] {
      stock = decimal();
      date = kNoDate;
      ForEachServerRow(
          "SELECT Stock,DATE_FORMAT(ProductionDate,'%Y-%m-%d'),DATE_FORMAT(Shelflife,'%Y-%m-%d') FROM "
          "g_stock_positions WHERE WarehouseID=:WarehouseID and SpecID=:SpecID AND PositionsID=:PositionsID",
          [&](const soci::row& row) {
            stock = decimal(db::CellText(row, 0));
            // The production date is the one the goods' date is held against.
            const std::wstring d = qv::Utf8ToWide(db::CellText(row, 1));
            if (!d.empty()) date = d;
            return false;
          },
          {WarehouseID, SpecID, target_});
    });
    // After a failed read the window shows no stock and no date instead of half-read figures;
    // target_ keeps the choice.
    if (r.outcome != db::GuardedOutcome::kDone) {
      if (!r.reconnectFailed) Tell(L"网络错误，请重试");
      stock = decimal();
      date = kNoDate;
    }
  }
  BasicTools::SetGoodsCountValue("#in_stock", stock, this);
  SetCtrlText(this, "#in_limitdate", date);
}

void CLimitDateTransferWindow::OnTransfer() {
  if (target_ == 0) {
    Tell(L"请选择上架货位");
    return;
  }
  const decimal q = Quantity(GetCtrlText(this, "#transfer_count"));
  // Refuses 0.5 as well as an empty or unreadable entry, which Quantity turns into 0.
  if (q < decimal(1)) {
    Tell(L"请输入上架数量");
    return;
  }
  // The upper limit is the temporary stock as the window shows it.
  const decimal t = Quantity(GetCtrlText(this, "#out_stock"));
  if (q > t) {
    Tell(L"上架数量超出了暂存货位上的库存，请确认数量");
    return;
  }
  const std::wstring date = DateOrNone(GetCtrlText(this, "#out_limitdate"));
  // The dates are compared as text, so the entry has to be written the way the position's date is:
  // year, month and day with leading zeros, joined by hyphens.
  if (date != DateOrNone(GetCtrlText(this, "#in_limitdate"))) {
    win::MessageBoxW(nullptr, L"输入的有效期和货位上的有效期不一致，不能上架", kProductCaption,
                     win::MB_OK | win::MB_ICONINFORMATION);
    return;
  }
  const db::GuardedResult r = StockUtils::GuardedPositionsChange(
      "expiry shelving", SpecID, WarehouseID,
      [&] { StockUtils::ShelveFromTemporary(SpecID, WarehouseID, target_, q, date); });
  switch (r.outcome) {
    case db::GuardedOutcome::kDone: break;
    // The move was not stored, so the window stays open and the transfer can be tried again.
    case db::GuardedOutcome::kFailed:
      if (r.readBack)
        Tell(L"网络中断，上架未保存，已重新连接，请重新上架");
      else if (!r.reconnectFailed)
        Tell(L"上架失败");
      return;
    default:
      // It may be stored: the window ends so that the lists read the rows again.
      if (!r.reconnectFailed) Tell(stock_saves::kUnknownOutcome);
      CloseWithResult(this, 1);
      return;
  }
  Tell(r.readBack ? std::wstring(stock_saves::kLostStored) + L"上架成功" : std::wstring(L"上架成功"));
  CloseWithResult(this, 1);
}

void CLimitDateTransferWindow::OnCancel() { CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CLimitDateTransferWindow);
