// Goods changes of the checked orders: add, add a pack, delete or swap goods and
// split by goods, each through its dialog; the rows are re-read afterwards.
#include <exception>
#include <vector>

#include "app/common/dialogs.h"
#include "app/registry/window_registry.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_check/trade_check_rows.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/htmlayout/events.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"
#include "services/trade_utils/order_dialog_params.h"

using htmlayout::dom::element;

namespace {

// Up to this many orders are re-read one by one; more refresh the whole list.
constexpr std::size_t kRowRereadLimit = 5;

}  // namespace

void CTradeCheckWindow::AddGoodsChangeEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_add_goods", MENU_ITEM_CLICK, &W::OnAddGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_add_fit_goods", MENU_ITEM_CLICK, &W::OnAddPackGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_delete_goods", MENU_ITEM_CLICK, &W::OnDeleteGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_change_goods", MENU_ITEM_CLICK, &W::OnChangeGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_trade_split_goods", BUTTON_CLICK, &W::OnSplitByGoods),
  });
}

void CTradeCheckWindow::OnAddGoods() { AddOrDeleteGoods(0); }
void CTradeCheckWindow::OnDeleteGoods() { AddOrDeleteGoods(1); }

bool CTradeCheckWindow::CheckedOrderIds(std::vector<int>& ids) {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return false;
  }
  ids = TradeBatch::RowIds(rows);
  return true;
}

void CTradeCheckWindow::AddOrDeleteGoods(int mode) {
  TradeAddGoodsParams params;
  if (!CheckedOrderIds(params.TradeIDs)) return;
  if (!GoodsUtils::SelectSpecs(&params.SpecIDs, false, hwnd()) || params.SpecIDs.empty()) return;
  params.Mode = mode;
  try {
    if (RunWindowModalByName("TradeAddGoodsWindow", hwnd(), &params, nullptr) != 1) return;
    RereadGoodsChangedRows(params.TradeIDs);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

void CTradeCheckWindow::OnAddPackGoods() {
  TradeAddGoodsParams params;
  if (!CheckedOrderIds(params.TradeIDs)) return;
  std::vector<int> packs;
  GoodsFitPickParams pick;
  pick.bMulti = false;
  pick.result = &packs;
  if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &pick, nullptr) != 1 || packs.empty()) return;
  try {
    params.SpecIDs = {GoodsUtils::GetGoodsSpecId(packs.front())};
    params.Mode = 0;
    if (RunWindowModalByName("TradeAddGoodsWindow", hwnd(), &params, nullptr) != 1) return;
    RereadGoodsChangedRows(params.TradeIDs);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

void CTradeCheckWindow::RereadGoodsChangedRows(const std::vector<int>& ids) {
  if (ids.size() > kRowRereadLimit) {
    tradeList_.xcall("refresh", {});
    return;
  }
  for (int id : ids) RefreshTradeRow(id);
}

void CTradeCheckWindow::OnChangeGoods() {
  std::vector<int> ids;
  if (!CheckedOrderIds(ids)) return;
  if (RunWindowModalByName("TradeChangeGoodsWindow", hwnd(), &ids, nullptr) != 1) return;
  ShowMessage(false, L"操作成功!", hwnd());
  tradeList_.xcall("refresh", {});
}

void CTradeCheckWindow::OnSplitByGoods() {
  trade_check::RecIdCollector collector;
  collector.Select(tradeList_, L"tr:checked,tr[check=1]");
  if (collector.ids.empty()) {
    ShowMessage(false, L"请选择要拆分的订单!", hwnd());
    return;
  }
  if (RunWindowModalByName("TradeSplitGoodsWindow", hwnd(), &collector.ids, nullptr) == 1)
    tradeList_.xcall("refresh", {});
}
