// Editing orders through the order dialogs: one order, common fields of several,
// merging one customer's orders, splitting one order and the custom split; the
// list, side form and detail views follow the dialog's result.
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_check/trade_check_rows.h"
#include "orders/trade_check/trade_check_window.h"
#include "widgets/db_list/db_list.h"
#include "orders/trade_check/trade_split_checks.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/lookups.h"
#include "services/trade_utils/order_dialog_params.h"

using htmlayout::dom::element;

namespace {

const wchar_t kEditCaption[] = L"雀洛管理系统";

// The values two orders must share to be merged, as the rows show them.
struct MergeValues {
  int shop = 0;
  std::wstring nick, receiver, tel;
  int chargeType = -1;
  int warehouse = 0;
};

int AttrOr(const element& row, const wchar_t* name, int missing) {
  const wchar_t* text = row.get_attribute(name);
  return text && *text ? TradeBatch::LeadingIntAttr(row, name) : missing;
}

int OrderStatus(int tradeId) {
  int status = 0;
  ForEachServerRow(
      "SELECT TradeStatus FROM g_trade_tradelist WHERE TradeID=:TradeID",
      [&](const soci::row& r) {
        status = static_cast<int>(db::CellInt(r, 0));
        return false;
      },
      {tradeId});
  return status;
}

}  // namespace

void CTradeCheckWindow::AddEditEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_trade_modify", BUTTON_CLICK, &W::OnTradeModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnTradeModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify_batch", BUTTON_CLICK, &W::OnModifyBatch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_trade_merge", BUTTON_CLICK, &W::OnTradeMerge),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_trade_split", BUTTON_CLICK, &W::OnTradeSplit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_trade_split_batch", BUTTON_CLICK, &W::OnTradeSplitBatch),
  });
}

void CTradeCheckWindow::RefreshOrderInPlace(int tradeId, const element& row) {
  OrderRemarks remarks;
  if (!RefreshTradeRow(tradeId, &remarks)) return;
  SetCtrlInt(this, "#sel_log", row.get_attribute_int(L"data-LogisticID", 0));
  SetCtrlText(this, "#sel_sale>caption", GetElemText(row, "[field=SalesManName]"));
  SetCtrlText(this, "#customer_remark", remarks.customerRemark);
  SetCtrlText(this, "#remark", remarks.remark);
  SetCtrlText(this, "#append_remark", remarks.appendRemark);
  // The view shows an older state of the order: bind it again.
  ResetDetailViews();
  BindDetailView(currentTab_, tradeId, false);
}

void CTradeCheckWindow::OnTradeModify() {
  const element row = TradeBatch::FirstCheckedRow(tradeList_);
  if (!row) {
    ShowMessage(false, L"请选择要修改的订单!", hwnd());
    return;
  }
  TradeInfoModifyParam param;
  param.TradeID = TradeBatch::LeadingIntAttr(row, L"rec_id");
  if (param.TradeID < 0) {
    ShowMessage(false, L"无效的订单！", hwnd());
    return;
  }
  if (!AllEditable({param.TradeID}, true, 2)) return;
  param.TradeFrom = row.get_attribute(L"data-TradeFrom", L"");
  try {
    if (RunWindowModalByName("TradeInfoModifyWindow", hwnd(), &param, nullptr) != 1) return;
    // Saved and reviewed, the order has left the review.
    if (OrderStatus(param.TradeID) != 2) {
      if (currentRow_ == row) currentRow_ = element();
      row.destroy();
      ClearDetailsOfGoneOrder();
      return;
    }
    RefreshOrderInPlace(param.TradeID, row);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

void CTradeCheckWindow::OnModifyBatch() {
  std::vector<int> ids = TradeBatch::RowIds(TradeBatch::CheckedRows(tradeList_));
  if (ids.empty() || !AllEditable(ids, true, 2)) return;
  TradeCommonInfoModifyParam param;
  param.TradeIDs = &ids;
  param.TradeList = tradeList_;
  param.LogisticSelect = FindCtrl(this, "#sel_log");
  try {
    if (RunWindowModalByName("TradeCommonInfoModifyWindow", hwnd(), &param, nullptr) != 1) return;
    tradeList_.xcall("refresh", {});
    ResetDetailViews();
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

void CTradeCheckWindow::OnTradeMerge() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.size() < 2) {
    ShowMessage(false, L"请勾选两条或以上订单!", hwnd());
    return;
  }
  MergeValues ref;
  std::vector<int> ids;
  try {
    for (const element& row : rows) {
      MergeValues v;
      v.shop = AttrOr(row, L"data-ShopID", 0);
      v.nick = GetElemText(row, "td[field='NickName']");
      v.receiver = GetElemText(row, "td[field='SndTo']");
      v.tel = GetElemText(row, "td[field='Tel']");
      v.chargeType = AttrOr(row, L"data-ChargeType", -1);
      v.warehouse = AttrOr(row, L"data-WarehouseID", 0);
      const int id = TradeBatch::LeadingIntAttr(row, L"rec_id");
      const std::wstring p = L"【订单编号】：" + GetElemText(row, "td[field='TradeNO']") + L"\n";
      auto ask = [&](const wchar_t* text) { return AskYesNo(kEditCaption, hwnd(), p + text); };
      auto stop = [&](const std::wstring& text) {
        ShowMessage(false, p + text, hwnd());
        return false;
      };
      if (ref.shop != 0 && ref.shop != v.shop && !ask(L"店铺不一致,是否合并")) return;
      if (v.nick.empty()) return (void)stop(L"客户网名为空，不能参与合并!");
      if (v.receiver.empty()) return (void)stop(L"收件人为空，不能参与合并!");
      if (!ref.nick.empty() && ref.nick != v.nick && !ask(L"客户网名不相同! 是否合并?")) return;
      if (!ref.receiver.empty() && ref.receiver != v.receiver && !ask(L"收件人不相同! 是否合并?")) return;
      if (ref.chargeType != -1 && ref.chargeType != v.chargeType) return (void)stop(L"付款方式不一致！");
      if (!ref.tel.empty() && ref.tel != v.tel && !ask(L"电话不一致！ 是否合并?")) return;
      const TradeOpResult goods = CheckTradeInvalidGoods(id);
      const json::value code = goods.is_map() ? goods.get_item("code") : json::value();
      if ((code.is_int() ? code.get(0) : 0) < 0) return (void)stop(goods.get_item("msg").get(L""));
      if (ref.warehouse != 0 && ref.warehouse != v.warehouse) return (void)stop(L"仓库不一致！");
      ids.push_back(id);
      ref = v;
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  if (!AllEditable(ids, true, 2, true, L"无法合并的订单")) return;
  std::sort(ids.begin(), ids.end());
  try {
    if (RunWindowModalByName("TradeMergeWindow", hwnd(), &ids, nullptr) != 1) return;
    for (std::size_t i = 1; i < ids.size(); ++i)
      if (const element gone = TradeBatch::FindOrderRow(tradeList_, ids[i])) {
        if (currentRow_ == gone) currentRow_ = element();
        gone.destroy();
      }
    htmlayout::db_list_behavior::RecountRows(tradeList_);
    const element first = TradeBatch::FindOrderRow(tradeList_, ids.front());
    if (!first) return;
    OrderRemarks remarks;
    RefreshTradeRow(ids.front(), &remarks);
    SetCtrlInt(this, "#sel_log", first.get_attribute_int(L"data-LogisticID", 0));
    SetCtrlText(this, "#sel_sale>caption", GetElemText(first, "[field=SalesManName]"));
    SetCtrlText(this, "#customer_remark", remarks.customerRemark);
    SetCtrlText(this, "#remark", remarks.remark);
    SetCtrlText(this, "#append_remark", remarks.appendRemark);
    SetCtrlInt(this, "#selected_count", 1);
    SetCtrlInt(this, "#sel_flag", first.get_attribute_int(L"data-TradeFlagID", 0));
    SetCtrlText(this, "#edt_tradeno", GetElemText(first, "[field=TradeNO]"));
    SetCtrlText(this, "#edt_nickname", GetElemText(first, "[field=NickName]"));
    SetCtrlText(this, "#edt_adr", GetElemText(first, "[field=Adr]"));
    SetCtrlText(this, "#edt_sndto", GetElemText(first, "[field=SndTo]"));
    SetCtrlText(this, "#edt_tradeno2", GetElemText(first, "[field=TradeNO2]"));
    ResetDetailViews();
    BindDetailView(currentTab_, ids.front(), false);
    ResetDetailViews();
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

void CTradeCheckWindow::OnTradeSplit() {
  const element row = TradeBatch::FirstCheckedRow(tradeList_);
  if (!row) {
    ShowMessage(false, L"请选择要拆分的订单!", hwnd());
    return;
  }
  int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  try {
    if (BasicTools::GetErpLogisticCode(TradeBatch::LeadingIntAttr(row, L"data-LogisticID")) == L"JBD") {
      ShowMessage(false, L"订单物流公司为京邦达，不允许拆分", hwnd());
      return;
    }
    const TradeOpResult splittable = CheckTradeSplittable(tradeId);
    const json::value code = splittable.is_map() ? splittable.get_item("code") : json::value();
    if ((code.is_int() ? code.get(0) : 0) < 0) {
      ShowMessage(false, splittable.get_item("msg").get(L""), hwnd());
      return;
    }
    if (!AllEditable({tradeId}, true, 2, true, L"订单无法拆分")) return;
    if (RunWindowModalByName("TradeSplitWindow", hwnd(), &tradeId, nullptr) != 1) return;
    tradeList_.xcall("refresh", {});
    ResetDetailViews();
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

void CTradeCheckWindow::OnTradeSplitBatch() {
  trade_check::RecIdCollector collector;
  std::vector<int>& ids = collector.ids;
  collector.Select(tradeList_, L"tr:checked,tr[check=1]");
  if (ids.empty()) {
    ShowMessage(false, L"请选择要自定义拆分的订单!", hwnd());
    return;
  }
  try {
    // The code, the text and the common goods live in this session: the dialog reads them there.
    ExecuteSql("CALL SP_TRADE_COMMON_GOODS(@common_goods_code, @common_goods_msg, :TradeIDStr, :TradeCount);",
               {JoinIntsA(",", ids), static_cast<int>(ids.size())});
    int code = 0;
    std::wstring text;
    ForEachServerRow("SELECT @common_goods_code, @common_goods_msg", [&](const soci::row& r) {
      code = static_cast<int>(db::CellInt(r, 0));
      text = qv::Utf8ToWide(db::CellText(r, 1));
      return false;
    });
    if (code == 14) {
      ShowExpandEdit(text, hwnd(), true);
      return;
    }
    if (code != 0) {
      ShowMessage(false, text, hwnd());
      return;
    }
    if (RunWindowModalByName("TradeCommonGoodsWindow", hwnd(), &ids, nullptr) != 1) return;
    tradeList_.xcall("refresh", {});
    ResetDetailViews();
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}
