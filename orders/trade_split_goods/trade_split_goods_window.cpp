/*
 * Splits a batch of orders by one goods spec through a stored procedure. The window is opened with
 * a list of order ids that it points to without copying, so the caller's vector must outlive it.
 * The split type decides whether the piece count can be edited, and the spec code can be filled
 * from a picker. The save button checks the entries and hands them with the ids to RunBatchSplit,
 * whose result decides whether the window closes.
 */
#include "orders/trade_split_goods/trade_split_goods_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "orders/common/trade_split_batch.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;

QV_REGISTER_WINDOW(CTradeSplitGoodsWindow);

const WindowClassRegistration& CTradeSplitGoodsWindow::Registration() {
  static const WindowClassRegistration r{"TradeSplitGoodsWindow", "CTradeSplitGoodsWindow",
                                         L"trade/trade_check/trade_split_goods.html", L"批量按单品拆分订单", 400, 300,
                                         0x12000000, 0x52000000, 0};
  return r;
}

void CTradeSplitGoodsWindow::Say(const std::wstring& text) { ShowMessage(false, text, hwnd()); }

void CTradeSplitGoodsWindow::OnCreate(void* param) {
  // Without a list the window closes with 2 before tradeIds_ is set.
  if (!param) {
    Say(L"无效的传入参数!");
    htmlayout::CCoolWindow::CloseWithResult(this, 2);
    return;
  }
  tradeIds_ = static_cast<const std::vector<int>*>(param);
  SetCtrlText(this, "#sp_tradecount", std::to_wstring(tradeIds_->size()));
  // The count starts read-only and opens for editing when split type 2 is chosen.
  SetCtrlState(this, "#edt_splitcount", htmlayout::STATE_READONLY, 0);
}

bool CTradeSplitGoodsWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeSplitGoodsWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sdp_splittype", SELECT_SELECTION_CHANGED, &W::OnSplitType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_spec", BUTTON_CLICK, &W::OnPickSpec),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSplit),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeSplitGoodsWindow::OnSplitType() {
  const int type = GetCtrlInt(this, "#sdp_splittype", 0);
  // Other types leave the field as it is. Locking does not clear the number, and OnSplit passes it
  // on for type 1 as well.
  if (type == 1) SetCtrlState(this, "#edt_splitcount", htmlayout::STATE_READONLY, 0);
  if (type == 2) SetCtrlState(this, "#edt_splitcount", 0, htmlayout::STATE_READONLY);
}

void CTradeSplitGoodsWindow::OnPickSpec() {
  std::vector<int> specs;
  // A cancelled or empty pick keeps the code already entered.
  if (!GoodsUtils::SelectSpecs(&specs, false, hwnd()) || specs.empty()) return;
  try {
    std::string code;
    ForEachServerRow("select SpecBarCode from g_goods_goodsspec where SpecID=:SpecID",
                     [&](const soci::row& r) {
                       code = db::CellText(r, 0);
                       return false;
                     },
                     {specs.front()});
    SetCtrlTextUtf8(this, "#edt_splitspecbarcode", code);
  } catch (const std::exception&) {
    Say(L"网络错误，请重试");
  }
}

void CTradeSplitGoodsWindow::OnSplit() {
  const int type = GetCtrlInt(this, "#sdp_splittype", 0);
  const std::wstring code = GetCtrlText(this, "#edt_splitspecbarcode", L"");
  const int count = GetCtrlInt(this, "#edt_splitcount", 0);
  const int splitAll = GetCtrlBool(this, "#chk_split_all", false) ? 1 : 0;
  const int checkTimes = GetCtrlBool(this, "#chk_splittimes", false) ? 1 : 0;
  if (type <= 0) return Say(L"请选择拆分类型!");
  if (code.empty()) return Say(L"请输入商家编码！");
  // The count is required for type 2 only.
  if (type == 2 && count == 0) return Say(L"请输入拆分数量!");
  // The limit applies to the number of orders, not to the pieces split; exactly kMaxOrders still
  // passes.
  if (tradeIds_->size() > kMaxOrders) return Say(L"拆分数量过大不能超过500条!");
  // The values follow the order of the named placeholders, with the ids joined into one text:
  // orders 7 and 8 become "7,8". The number of orders is passed separately at the end.
  const int result = trade_split::RunBatchSplit(
      hwnd(), L"订单按单品批量拆分错误列表",
      "CALL SP_TRADE_SPLIT_SPEC_BATCH(@trade_split_passcount, :TradeIDStr, :SplitType, :SpecBarCode, :SplitCount, "
      ":bSplitAll, :bCheckSplitTimes)",
      {JoinIntsA(",", *tradeIds_), type, code, count, splitAll, checkTimes}, tradeIds_->size());
  // A result of 0 keeps the window open with its entries; any other becomes the window's own
  // result.
  if (result != 0) htmlayout::CCoolWindow::CloseWithResult(this, result);
}
