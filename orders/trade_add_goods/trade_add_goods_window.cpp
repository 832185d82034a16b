/*
 * OnParams copies the batch and the mode, then FillSku loads one SKU into the form. From there on
 * the form's controls hold the state: edits trigger a new total, and OnSave reads the ids, amounts
 * and remark back from the controls. Mode picks the stored procedure and decides whether the total
 * is checked. The dialog closes with 1 only when the batch call reports success.
 */
#include "orders/trade_add_goods/trade_add_goods_window.h"

#include <exception>
#include <string>

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/batch_procedure_report.h"
#include "orders/modify_tradegoods/modify_tradegoods_window.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/goods_utils/goods_queries.h"

using htmlayout::dom::element;

namespace {

// The values are handed over without names, so the list in OnSave must keep the order of these
// placeholders.
constexpr const char* kAddGoodsCall =
    "call SP_INSERT_TRADE_GOODS_MUITI(@ResultCode, @ErrorMsg, :TradeIDs, :GoodsID, :SpecID, :SellCount, :SellPrice,"
    ":DiscountMoney, :Remark,:bGift,:OperatorID)";
// Takes no price, discount, remark or gift mark, so the list for this call is shorter.
constexpr const char* kDeleteGoodsCall = "CALL SP_DELETE_TRADEGOODS_MULTI(:TradeIDs,:SpecID,:Count,:OperatorID)";

// A typed amount; text that is no number counts as 0.
decimal AddGoodsAmount(const std::wstring& text) {
  const decimal d(text);
  return d.IsFinite() ? d : decimal();
}

}  // namespace

const WindowClassRegistration& CTradeAddGoodsWindow::Registration() {
  static const WindowClassRegistration r{"TradeAddGoodsWindow", "CTradeAddGoodsWindow",
                                         L"trade/common/trade_add_goods.html", L"货品添加", 550, 400,
                                         0x92C80000, 0x92C80000, 0};
  return r;
}

bool CTradeAddGoodsWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeAddGoodsWindow;
  // Built once and shared by all windows of this class, so it holds member pointers and nothing
  // that belongs to one window.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='SellCount'],[field=SellPrice],[field=DiscountMoney]",
               EDIT_VALUE_CHANGED, &W::OnAmountChanged),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// The ids and mode are copied first, so OnSave does not depend on the caller's structure.
void CTradeAddGoodsWindow::OnParams(TradeAddGoodsParams& params) {
  TradeIDs = params.TradeIDs;
  Mode = params.Mode;
  GoodsForm = FindCtrl(this, "#tradegoods");
  try {
    // Only the first SKU of the parameters is used. A failed lookup is reported and the dialog
    // stays open.
    if (!params.SpecIDs.empty()) FillSku(params.SpecIDs.front());
  } catch (const std::exception&) {
    ShowMessage(false, L"操作失败！", hwnd());
  }
  // Deleting needs no money or remark fields. They are hidden, not removed.
  if (Mode > 0) {
    SetCtrlAttr(this, "#trade_goods_money", L"style", L"display:none");
    SetCtrlAttr(this, "#trade_goods_remark", L"style", L"display:none");
    SetTitle(L"删除货品");
  }
}

void CTradeAddGoodsWindow::FillSku(int specId) {
  // The texts stay empty when the SKU has no row, and the fields are then filled with empty text.
  std::wstring cols[6];
  ForEachServerRow(
      "select g.GoodsID, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, gs.SpecPriceDetail from g_goods_goodsspec "
      "gs  LEFT JOIN g_goods_goodslist g ON gs.GoodsID=g.GoodsID where gs.SpecID=:SpecID",
      [&](const soci::row& r) {
        // Both limits matter: the array has six places, and the row may have fewer columns.
        for (std::size_t i = 0; i < 6 && i < r.size(); ++i) cols[i] = qv::Utf8ToWide(db::CellText(r, i));
        return false;
      },
      {specId});
  SetCtrlText(this, "[field=TradeGoodsNO]", cols[1]);
  SetCtrlText(this, "[field=TradeGoodsName]", cols[2]);
  SetCtrlText(this, "[field=TradeSpecCode]", cols[3]);
  SetCtrlText(this, "[field=TradeSpecName]", cols[4]);
  SetCtrlText(this, "[field=SellPrice]", cols[5]);
  SetCtrlText(this, "[field=SpecID]", std::to_wstring(specId));
  SetCtrlText(this, "[field=SellCount]", L"1");
  SetCtrlText(this, "[field=GoodsID]", std::to_wstring(GoodsUtils::GetSpecGoodsId(specId)));
  // Has to follow the price and count above, because it is given only the window and must find the
  // amounts in its controls.
  RecalcTradeGoodsTotal(this);
  if (GoodsForm) GoodsForm.set_attribute(L"changed", L"true");
}

void CTradeAddGoodsWindow::OnAmountChanged() {
  if (GoodsForm) GoodsForm.set_attribute(L"changed", L"true");
  RecalcTradeGoodsTotal(this);
}

void CTradeAddGoodsWindow::OnSave() {
  const decimal count = AddGoodsAmount(GetCtrlText(this, "[field=SellCount]", L"0.0"));
  // Text that is no number has become 0 by now, so "abc" is refused just like 0 or -1.
  if (!(count > decimal())) {
    ShowMessage(false, L"数量输入不正确！", hwnd());
    if (element e = FindCtrl(this, "[field=SellCount]")) e.set_focus();
    return;
  }
  // The whole total, fraction included: a total of -0.5 is a discount above the amount.
  if (Mode == 0 && AddGoodsAmount(GetCtrlText(this, "#edt_selltotal", L"0")) < decimal()) {
    // Reached only when adding; in delete mode the total is not looked at. The focus goes to the
    // discount, the field to correct.
    ShowMessage(false, L"优惠输入不正确！", hwnd());
    if (element e = FindCtrl(this, "[field=DiscountMoney]")) e.set_focus();
    return;
  }
  const bool gift = GetCtrlBool(this, "[field=bGift]", false);
  const std::wstring remark = GetCtrlText(this, "[field=Remark]", L"");
  const decimal price = AddGoodsAmount(GetCtrlText(this, "[field=SellPrice]", L"0.0"));
  const int specId = GetCtrlInt(this, "[field=SpecID]", 0);
  const int goodsId = GetCtrlInt(this, "[field=GoodsID]", 0);
  const decimal discount = AddGoodsAmount(GetCtrlText(this, "[field=DiscountMoney]", L""));
  // The whole batch travels as one text, for example "12,15" for the orders 12 and 15.
  const std::string ids = JoinIntsA(",", TradeIDs);
  const int operatorId = BasicTools::GetCurrentUserId();

  bool passed = false;
  try {
    // Mode 0 adds and any other mode deletes. Both calls get the window handle as the owner for
    // what they show.
    passed = Mode == 0 ? TradeBatch::RunBatchGoodsProcedure(
                             kAddGoodsCall, {ids, goodsId, specId, count, price, discount, remark, gift ? 1 : 0,
                                             operatorId},
                             hwnd())
                       : TradeBatch::RunBatchGoodsProcedure(kDeleteGoodsCall, {ids, specId, count, operatorId}, hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"操作失败", hwnd());
    return;
  }
  // Without success the dialog stays open with its fields intact, so the user can change them and
  // save again.
  if (passed) CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CTradeAddGoodsWindow);
