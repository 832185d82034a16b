/*
 * Edits one goods line of an order and saves it together with the order's GoodsChanged counter.
 * OnCreate binds the form by RecID and keeps the opening quantity; the edit handlers refresh the
 * total and set a "changed" mark on the form. OnSave reads that mark, runs the stored procedure
 * and the counter update in one transaction, and compares the order's change time when the
 * connection was lost on the way. The opening quantity has to be read after the bind, because the
 * counter receives the difference from it.
 */
#include "orders/modify_tradegoods/modify_tradegoods_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;

namespace {

// Empty, unreadable or non-finite text is 0.
decimal FieldDecimal(CBaseWindow* w, const char* selector, const wchar_t* missing) {
  // The missing text stands in only for an absent element; a field that exists but is empty takes
  // the path through the decimal check.
  const element e = FindCtrl(w, selector);
  const decimal d(e ? GetCtrlText(w, selector, L"") : std::wstring(missing));
  return d.IsFinite() ? d : decimal();
}

// The order's last change time, as text.
std::string OrderVersion(int tradeId) {
  // Without a matching row the version stays empty.
  std::string version;
  ForEachServerRow("SELECT CAST(LastModifyTime AS CHAR) FROM g_trade_tradelist WHERE TradeID=:TradeID",
                   [&](const soci::row& r) { return version = db::CellText(r, 0), false; }, {tradeId});
  return version;
}

int MapInt(const json::value* map, const char* key) {
  const json::value v = map && map->is_map() ? map->get_item(key) : json::value();
  return v.is_int() ? v.get(0) : 0;
}

}  // namespace

// A quantity of 3 at 12.5 with a discount of 2 gives 3 × 12.5 − 2 = 35.5, written as 35.5000. A
// field that cannot be read counts as 0.
void RecalcTradeGoodsTotal(CBaseWindow* window) {
  const decimal count = FieldDecimal(window, "[field=SellCount]", L"0.0");
  const decimal price = FieldDecimal(window, "[field=SellPrice]", L"0.0");
  const decimal discount = FieldDecimal(window, "[field=DiscountMoney]", L"0.0");
  SetCtrlText(window, "[field=SellTotal]", (count * price - discount).ToWString(4));
}

const WindowClassRegistration& CModifyTradeGoodsWindow::Registration() {
  static const WindowClassRegistration r{"ModifyTradeGoodsWindow", "CModifyTradeGoodsWindow",
                                         L"trade/common/modify_tradegoods.html", L"订单货品", 550, 420,
                                         0x92C80000, 0x92C80000, 0};
  return r;
}

void CModifyTradeGoodsWindow::OnCreate(void* param) {
  const auto* map = static_cast<const json::value*>(param);
  tradeId_ = MapInt(map, "TradeID");
  recId_ = MapInt(map, "RecID");
  form_ = FindCtrl(this, "#tradegoods");
  try {
    // The bind counts as failed when the form is absent, the call returns false or the result is a
    // map. All three are thrown so that they share one message with real exceptions.
    json::value r;
    if (!form_ || !form_.xcall("bind", {json::value("trade_common__get_tradegoods_by_recid"), json::value(recId_)}, &r) ||
        r.is_map())
      throw std::runtime_error("bind");
  } catch (const std::exception&) {
    ShowMessage(false, L"加载失败！", hwnd());
    return;
  }
  // This is the baseline for the difference that OnSave adds to the order's counter.
  openingCount_ = FieldDecimal(this, "#edt_sellcount", L"0.0000");
}

bool CModifyTradeGoodsWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CModifyTradeGoodsWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goods", BUTTON_CLICK, &W::OnSelectGoods),
      QV_EVENT(HANDLE_FOCUS, "[field='SellCount']", FOCUS_LOST, &W::OnSellCountLeft),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CModifyTradeGoodsWindow::MarkChanged() {
  if (form_) form_.set_attribute(L"changed", L"true");
}

// Leaving the quantity box marks the form even when the number is the same, so a later save goes
// to the server.
void CModifyTradeGoodsWindow::OnSellCountLeft() {
  MarkChanged();
  RecalcTradeGoodsTotal(this);
}

void CModifyTradeGoodsWindow::OnSelectGoods() {
  std::vector<int> specs;
  if (!GoodsUtils::SelectSpecs(&specs, false, hwnd()) || specs.empty()) return;
  // Only the first picked spec is used, as the dialog edits a single line.
  const int specId = specs.front();
  try {
    // The cells follow the select list: 1 is the goods number, 2 the goods name, 3 the spec code,
    // 4 the spec name and 5 the price. They stay empty when the spec has no row.
    std::wstring cols[6];
    ForEachServerRow(
        "select g.GoodsID, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, gs.SpecPriceDetail from "
        "g_goods_goodsspec gs  LEFT JOIN g_goods_goodslist g ON gs.GoodsID=g.GoodsID where gs.SpecID=:SpecID",
        [&](const soci::row& r) {
          for (std::size_t i = 0; i < 6 && i < r.size(); ++i) cols[i] = qv::Utf8ToWide(db::CellText(r, i));
          return false;
        },
        {specId});
    SetCtrlText(this, "[field=PlatGoodsName]", cols[2]);
    SetCtrlText(this, "[field=TradeGoodsName]", cols[2]);
    SetCtrlText(this, "[field=PlatSpecName]", cols[4]);
    SetCtrlText(this, "[field=TradeSpecName]", cols[4]);
    SetCtrlText(this, "[field=TradeGoodsNO]", cols[1]);
    SetCtrlText(this, "[field=TradeSpecCode]", cols[3]);
    SetCtrlText(this, "[field=SellPrice]", cols[5]);
    // OnSave reads the spec from this field, so the new choice reaches the server through the
    // form.
    SetCtrlText(this, "[field=SpecID]", std::to_wstring(specId));
    SetCtrlText(this, "[field=GoodsID]", std::to_wstring(GoodsUtils::GetSpecGoodsId(specId)));
    // The total comes after the price field is set, since it is computed from what the form shows.
    RecalcTradeGoodsTotal(this);
    MarkChanged();
  } catch (const std::exception&) {
    ShowMessage(false, L"操作失败！", hwnd());
  }
}

void CModifyTradeGoodsWindow::OnSave() {
  // An unmarked form closes with 1 and sends nothing to the server.
  if (!form_ || !form_.has_attribute(L"changed")) {
    CloseWithResult(this, 1);
    return;
  }
  const decimal count = FieldDecimal(this, "[field=SellCount]", L"0.0");
  // Unreadable text has become 0 by now, so it is refused along with zero and negative quantities.
  if (count <= decimal()) {
    ShowMessage(false, L"数量输入不正确！", hwnd());
    if (element box = FindCtrl(this, "[field=SellCount]")) box.set_focus();
    return;
  }
  std::string version;  // the order's last change time before the save
  bool sent = false;
  try {
    const int specId = GetCtrlInt(this, "[field=SpecID]", 0);
    if (specId < 0) {
      ShowMessage(false, L"请先删除无效货品！", hwnd());
      return;
    }
    const decimal typed = FieldDecimal(this, "[field=SellCount]", L"0.0000");
    const element remarkBox = FindCtrl(this, "[field='Remark']");
    const std::wstring remark = remarkBox ? GetCtrlText(this, "[field='Remark']", L"") : std::wstring();
    // The line and the order's counter change together or not at all.
    CTransactionGuard guard(CreateDbConnection());
    // The time is read before the procedure runs; read later, it could already include this save
    // and the comparison after a lost connection would find no difference.
    version = OrderVersion(tradeId_);
    // From here on an exception may hide a save that went through; before this point nothing of it
    // has been sent.
    sent = true;
    // The procedure answers through @ResultCode and @ErrorMsg, which belong to the database
    // session, so the selects that follow must use the same connection.
    ExecuteSql("call SP_MODIFY_TRADEGOODS(@ResultCode, @ErrorMsg,:OperatorID, :TradeID, :RecID, :SpecID, "
               ":SellCount,:Remark)",
               {BasicTools::GetCurrentUserId(), tradeId_, recId_, specId, typed.ToString(2), remark});
    int code = 0;
    ForEachServerRow(" select @ResultCode", [&](const soci::row& r) {
      code = static_cast<int>(db::CellInt(r, 0));
      return false;
    });
    if (code != 0) {
      std::wstring message;
      ForEachServerRow(" select @ErrorMsg", [&](const soci::row& r) {
        message = qv::Utf8ToWide(db::CellText(r, 0));
        return false;
      });
      guard.Rollback();
      ShowMessage(false, message, hwnd());
      return;
    }
    const decimal price = FieldDecimal(this, "[field='SellPrice']", L"0.0000");
    // The counter moves by the difference in value: from 5 to 8 pieces at a price of 10 adds 30,
    // from 5 to 3 takes off 20.
    ExecuteSql("update g_trade_tradelist set GoodsChanged=GoodsChanged + :GoodsChanged where tradeid=:tradeid",
               {(typed - openingCount_) * price, tradeId_});
    guard.Commit();
  } catch (const std::exception& e) {
    // An error before the call, or one that is not a lost reply, leaves the dialog open with the
    // user's input for another try.
    if (!sent || !db::IsLostReply(e)) {
      ShowMessage(false, L"保存失败！", hwnd());
      return;
    }
    // The commit may have arrived: the server moves the order's last change time on
    // every change, so a time past the one read in the transaction tells.
    const db::StoredCheck stored = db::CheckStoredAfterLoss([&] { return OrderVersion(tradeId_) != version; });
    if (stored == db::StoredCheck::kNotStored) {
      // The session is open again and nothing arrived: the user may save once more.
      ShowMessage(false, L"网络中断，货品未修改，已重新连接，请重新保存", hwnd());
      return;
    }
    // Unknown: the dialog closes so that a second save cannot add the change to the
    // order's counter twice; the list reads the order again.
    ShowMessage(false,
                stored == db::StoredCheck::kStored ? L"网络中断，已重新连接并核对：货品已修改"
                                                   : L"网络中断，无法确认货品是否已修改，请在连接恢复后刷新订单核对",
                hwnd());
  }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CModifyTradeGoodsWindow);
