/*
 * Replaces one SKU by another across a list of orders, leaving the change itself to a stored
 * procedure. The pick buttons only write a merchant code into one of two fields; OnSave reads both
 * fields back and resolves the codes to SpecIDs, so the text in the fields is what counts.
 * OnParams must have stored the order ids before OnSave joins them for the call. The window closes
 * itself with 1 after a passed batch and with 2 when it was opened without a parameter.
 */
#include "orders/trade_goods_change/trade_goods_change_window.h"

#include <exception>
#include <string>

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "orders/common/batch_procedure_report.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;

namespace {

// Two marks of one name would be one placeholder holding one code: each has its own
// name, bound in order (out, then in).
constexpr const char* kSpecPairSql =
    "select s1.SpecID,s2.SpecID from g_goods_goodsspec s1 , g_goods_goodsspec s2 where s1.SpecBarCode=:SpecBarCodeOut "
    "and s2.SpecBarCode=:SpecBarCodeIn";
// @ErrorCode and @ErrorMsg are variables of the database connection, so the procedure's answer can
// be read only on the connection that made the call. The named marks take their values in the
// order OnSave lists them: order ids, outgoing SKU, incoming SKU, operator.
constexpr const char* kReplaceCall =
    "call SP_REPLACE_TRADE_GOODS_MULTI(@ErrorCode, @ErrorMsg, :TradeIDs,:SpecIDout, :SpecIDin,:OperatorID)";

}  // namespace

const WindowClassRegistration& CTradeChangeGoodsWindow::Registration() {
  static const WindowClassRegistration r{"TradeChangeGoodsWindow", "CTradeChangeGoodsWindow",
                                         L"trade/trade_check/trade_goods_change.html", L"批量换货", 350, 300,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CTradeChangeGoodsWindow::OnCreate(void* param) {
  CBaseWindowT<std::vector<int>>::OnCreate(param);
  if (!param) {
    ShowMessage(false, L"无效的界面交互,请重新打开界面!", hwnd());
    CloseWithResult(this, 2);
  }
}

// Keeps a copy, so the caller's vector is not needed when saving.
void CTradeChangeGoodsWindow::OnParams(std::vector<int>& ids) { tradeIds_ = ids; }

bool CTradeChangeGoodsWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeChangeGoodsWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete_goods", BUTTON_CLICK, &W::OnPickOut),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goods", BUTTON_CLICK, &W::OnPickIn),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goodsfit", BUTTON_CLICK, &W::OnPickPackIn),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeChangeGoodsWindow::OnPickOut() { PickSku("[field=TradeSpecBarCode]"); }
void CTradeChangeGoodsWindow::OnPickIn() { PickSku("[field=SpecBarCode]"); }

void CTradeChangeGoodsWindow::PickSku(const char* field) {
  std::vector<int> specs;
  // A cancelled or empty choice leaves the field as it was.
  if (!GoodsUtils::SelectSpecs(&specs, false, hwnd()) || specs.empty()) return;
  WriteSpecCode(specs.front(), field);
}

// When the query finds no row, code stays empty and the field is cleared, which OnSave then
// refuses as a missing choice.
void CTradeChangeGoodsWindow::WriteSpecCode(int specId, const char* field) {
  try {
    std::wstring code;
    ForEachServerRow(
        "select SpecBarCode from g_goods_goodsspec where SpecID=:SpecID",
        [&](const soci::row& r) {
          code = qv::Utf8ToWide(db::CellText(r, 0));
          return false;
        },
        {specId});
    SetCtrlText(this, field, code);
  } catch (const std::exception&) {
    ShowMessage(false, L"操作失败！", hwnd());
  }
}

void CTradeChangeGoodsWindow::OnPickPackIn() {
  std::vector<int> packs;
  GoodsFitPickParams pick;
  pick.bMulti = false;
  // The dialog delivers its choice through this pointer, so packs must live until the modal call
  // returns.
  pick.result = &packs;
  if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &pick, nullptr) != 1 || packs.empty()) return;
  // The choice is a GoodsID but the field holds a SKU code, so the SpecID is looked up first and
  // its code is then written as for a plain SKU. Without a row specId stays 0.
  int specId = 0;
  try {
    ForEachServerRow(
        "SELECT SpecID FROM  g_goods_goodsspec WHERE GoodsID=:GoodsID",
        [&](const soci::row& r) {
          specId = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {packs.front()});
  } catch (const std::exception&) {
    ShowMessage(false, L"操作失败！", hwnd());
    return;
  }
  WriteSpecCode(specId, "[field=SpecBarCode]");
}

void CTradeChangeGoodsWindow::OnSave() {
  const std::wstring out = GetCtrlText(this, "[field=TradeSpecBarCode]", L"");
  const std::wstring in = GetCtrlText(this, "[field=SpecBarCode]", L"");
  if (out.empty() || in.empty()) {
    ShowMessage(false, L"请选择要换入或者换出的货品!", hwnd());
    return;
  }
  bool passed = false;
  try {
    int specOut = 0, specIn = 0;
    // One query resolves both codes. Column 0 is the outgoing SKU and column 1 the incoming one,
    // the same order in which the two codes are bound.
    ForEachServerRow(
        kSpecPairSql,
        [&](const soci::row& r) {
          specOut = static_cast<int>(db::CellInt(r, 0));
          specIn = static_cast<int>(db::CellInt(r, 1));
          return false;
        },
        {out, in});
    // The orders travel as one text value: ids 11 and 12 are sent as "11,12".
    passed = TradeBatch::RunBatchGoodsProcedure(
        kReplaceCall, {JoinIntsA(",", tradeIds_), specOut, specIn, BasicTools::GetCurrentUserId()}, hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"操作失败", hwnd());
    return;
  }
  if (passed) CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CTradeChangeGoodsWindow);
