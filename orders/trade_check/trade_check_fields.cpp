// Batch field changes of the selected orders (logistics, salesman, warehouse, flag):
// one procedure call; rows the server did not refuse are patched in place.
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "orders/common/custom_attributes.h"
#include "orders/common/order_list_events.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_check/trade_check_rows.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

enum class TradeCheckFieldPatch { Logistics, Salesman, Warehouse, Flag };

struct TradeCheckFieldMember {
  int kind;
  const wchar_t* emptySelection;
  const wchar_t* reportTitle;
  const wchar_t* questionTail;
  bool codQuestion;  // logistics: cash-on-delivery orders are asked about first
  TradeCheckFieldPatch patch;
  const char* selectAfter;  // the dropdown set to the new value, or null
};

namespace {

const wchar_t kFieldsCaption[] = L"雀洛管理系统";
constexpr int kFieldsChargeCod = 4;

const TradeCheckFieldMember kLogisticSelect{kBatchFieldLogistics, L"请选择要修改物流的订单", L"修改物流订单错误列表",
                                            L" 个订单修改物流公司?", true, TradeCheckFieldPatch::Logistics,
                                            "#sel_log"};
const TradeCheckFieldMember kLogisticMenu = kLogisticSelect;
const TradeCheckFieldMember kSalesmanSelect{kBatchFieldSalesman, L"请选择要修改业务员的订单", L"修改业务员订单错误列表",
                                            L" 个订单修改业务员?", false, TradeCheckFieldPatch::Salesman, nullptr};
const TradeCheckFieldMember kSalesmanMenu{kBatchFieldSalesman, L"请选择要修改业务员的订单", L"修改业务员订单错误列表",
                                          L" 个订单修改业务员?", false, TradeCheckFieldPatch::Salesman, "#sel_sale"};
const TradeCheckFieldMember kWarehouseMenu{kBatchFieldWarehouse, L"请选择要修改仓库的订单!", L"修改仓库订单错误列表",
                                           L" 个订单修改仓库?", false, TradeCheckFieldPatch::Warehouse, nullptr};
const TradeCheckFieldMember kFlagSelect{kBatchFieldFlag, L"请选择要标记的记录", L"修改标记订单错误列表",
                                        L" 个订单修改标记?", false, TradeCheckFieldPatch::Flag, nullptr};
const TradeCheckFieldMember kFlagMenu{kBatchFieldFlag, L"请选择要标记的记录", L"修改标记订单错误列表",
                                      L" 个订单修改标记?", false, TradeCheckFieldPatch::Flag, "#sel_flag"};

const element& FieldsChosenOption(void* prm) { return static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he; }

// An item that only opens a sub-menu ("其他") chooses nothing.
bool FieldsIsSubmenuItem(const element& item) { return item && item.find_first(L":root > menu"); }

}  // namespace

void CTradeCheckWindow::AddFieldChangeEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_log", SELECT_SELECTION_CHANGED, &W::OnLogisticSelectChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".mnu_modify_logistic_batch > li", MENU_ITEM_CLICK, &W::OnLogisticMenu),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_sale", SELECT_SELECTION_CHANGED, &W::OnSalesmanSelectChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_modify_salesman_batch > li", MENU_ITEM_CLICK, &W::OnSalesmanMenu),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_modify_warehouse_batch > li", MENU_ITEM_CLICK, &W::OnWarehouseMenu),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_flag", SELECT_SELECTION_CHANGED, &W::OnFlagSelectChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_sel_flag > li", MENU_ITEM_CLICK, &W::OnFlagMenu),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_flag", BUTTON_CLICK, &W::OnAddFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_set_reserved1,#mnu_set_reserved2", MENU_ITEM_CLICK, &W::OnCustomAttribute),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_refresh_warehouse_adr_batch", MENU_ITEM_CLICK, &W::OnWarehouseByAddress),
  });
}

bool CTradeCheckWindow::OnLogisticSelectChanged(const element&, void* prm) {
  RunFieldChange(kLogisticSelect, TradeBatch::LeadingIntAttr(FieldsChosenOption(prm), L"value"),
                 GetCtrlText(this, "#sel_log>caption", L""));
  return true;
}

bool CTradeCheckWindow::OnLogisticMenu(const element& item) {
  if (FieldsIsSubmenuItem(item)) return false;
  RunFieldChange(kLogisticMenu, TradeBatch::LeadingIntAttr(item, L"value"), item.text());
  return true;
}

bool CTradeCheckWindow::OnSalesmanSelectChanged(const element&, void* prm) {
  RunFieldChange(kSalesmanSelect, TradeBatch::LeadingIntAttr(FieldsChosenOption(prm), L"value"),
                 GetCtrlText(this, "#sel_sale>caption", L""));
  return true;
}

bool CTradeCheckWindow::OnSalesmanMenu(const element& item) {
  RunFieldChange(kSalesmanMenu, TradeBatch::LeadingIntAttr(item, L"value"), item.text());
  return true;
}

bool CTradeCheckWindow::OnWarehouseMenu(const element& item) {
  RunFieldChange(kWarehouseMenu, TradeBatch::LeadingIntAttr(item, L"value"), item.text());
  return true;
}

bool CTradeCheckWindow::OnFlagSelectChanged(const element&, void*) {
  RunFieldChange(kFlagSelect, GetCtrlInt(this, "#sel_flag", 0), L"");
  return true;
}

bool CTradeCheckWindow::OnFlagMenu(const element& item) {
  RunFieldChange(kFlagMenu, TradeBatch::LeadingIntAttr(item, L"value"), L"");
  return true;
}

void CTradeCheckWindow::OnAddFlag() { OrderListEvents::OnAddFlag(this); }

// The review desk logs the custom attributes; the print centre does not.
bool CTradeCheckWindow::OnCustomAttribute(const element& item) {
  TradeBatch::EditCustomAttribute(hwnd(), tradeList_, item.text(), true);
  return true;
}

void CTradeCheckWindow::OnWarehouseByAddress() {
  TradeBatch::FieldChange member;
  member.kind = 0;
  member.emptySelection = L"请选择要按地址刷新仓库的订单!";
  member.reportTitle = L"按地址刷新仓库订单错误列表";
  member.questionTail = L" 个订单按地址刷新仓库?";
  member.report = TradeBatch::FieldChange::Report::DoneThenCountShort;
  if (TradeBatch::RunFieldChange(hwnd(), tradeList_, member, 0, nullptr, nullptr) && tradeList_)
    tradeList_.xcall("refresh", {});
}

void CTradeCheckWindow::RunFieldChange(const TradeCheckFieldMember& m, int newValue, const std::wstring& display) {
  TradeBatch::FieldChange member;
  member.kind = m.kind;
  member.emptySelection = m.emptySelection;
  member.reportTitle = m.reportTitle;
  member.questionTail = m.questionTail;
  const auto codQuestion = [&](const std::vector<element>& rows) {
    if (!m.codQuestion) return true;
    std::size_t cod = 0;
    for (const element& r : rows) cod += trade_check::IntAttr(r, L"data-ChargeType") == kFieldsChargeCod ? 1 : 0;
    return cod == 0 || AskYesNo(kFieldsCaption, hwnd(), L"要修改物流的订单中包含货到付款订单,确定继续修改物流吗?");
  };
  const std::wstring value = std::to_wstring(newValue);
  TradeBatch::RunFieldChange(hwnd(), tradeList_, member, newValue, codQuestion, [&](const element& row) {
    switch (m.patch) {
      case TradeCheckFieldPatch::Logistics:
        SetElemText(row, "[field=LogisticID]", display);
        row.set_attribute(L"data-LogisticID", value);
        break;
      case TradeCheckFieldPatch::Salesman:
        SetElemText(row, "[field=SalesManName]", display);
        break;
      case TradeCheckFieldPatch::Warehouse:
        SetElemText(row, "[field=WarehouseID]", display);
        row.set_attribute(L"data-WarehouseID", value);
        break;
      case TradeCheckFieldPatch::Flag:
        break;
    }
    if (m.selectAfter) SetCtrlInt(this, m.selectAfter, newValue);
  });
}
