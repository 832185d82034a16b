#include "orders/trade_check/trade_check_window.h"

#include <exception>
#include <set>
#include <stdexcept>
#include <vector>
#include <string>

#include "app/base/table_text.h"
#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/trade_menu_bodies.h"
#include "orders/trade_check/trade_check_rows.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/win.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/sys_config.h"
#include "services/trade_utils/trade_log.h"
#include "widgets/db_list/db_list.h"

using htmlayout::dom::element;
using namespace trade_check;

namespace {

constexpr unsigned kDisabled = htmlayout::STATE_DISABLED;

void Say(win::HWND owner, const wchar_t* text) { ShowMessage(false, text, owner); }

}  // namespace

const WindowClassRegistration& CTradeCheckWindow::Registration() {
  static const WindowClassRegistration r = *FindWindowClassData("TradeCheckWindow");
  return r;
}

CTradeCheckWindow::~CTradeCheckWindow() = default;

void CTradeCheckWindow::OnCreate(void*) {
  goods_ = GoodsConditionSet{};
  tradeList_ = FindCtrl(this, "#trade_list");
  goodsList_ = FindCtrl(this, "#goods_list");
  logList_ = FindCtrl(this, "#trade_loglist");
  noteList_ = FindCtrl(this, "#trade_notelist");
  stockList_ = FindCtrl(this, "#tab_goods_stock");
  infoForm_ = FindCtrl(this, "#tradeinfo");
  payList_ = FindCtrl(this, "#trade_paylist");
  filterTags_ = FindCtrl(this, "#div_filter");
  manualWaybillNumbers_ = BasicTools::GetSysConfigInt("trade_Get_LogisticsNo_Manual");
  try {
    json::value ret;
    if (!tradeList_ || !tradeList_.xcall("page_bind", {json::value("trade_chk__tradelist")}, &ret) ||
        !ListCallSucceeded(ret))
      throw std::runtime_error("trade list");
    // Attaching stores the key only: a detail view reads when an order is clicked.
    goodsList_.xcall("attach", {json::value("trade_chk__trade_goodslist")});
    logList_.xcall("attach", {json::value("trade_chk__trade_log")});
    noteList_.xcall("attach", {json::value("trade_chk__trade_note")});
    stockList_.xcall("attach", {json::value("trade_chk__trade_goods_stock")});
    payList_.xcall("attach", {json::value("trade_chk__trade_pay")});
    RefreshInvalidGoodsWarning();
    LoadFilterTags();
    currentTab_ = L"tab_goods";
    redeliverEnabled_ = BasicTools::GetSysConfigInt("global_bopen_redeliver_trade");
    if (redeliverEnabled_ != 0)
      if (element item = FindCtrl(this, "#mnu_redeliver_trade")) item.set_style_attribute(L"display", L"block");
    showPictures_ = BasicTools::GetSysConfigInt("trade_TradeCheck_ShowPicture");
    if (showPictures_ == 0) SetCtrlAttr(this, "body", L"nopic", L"1");
  } catch (const std::exception&) {
    Say(hwnd(), L"订单信息失败！");
  }
  if (currentTab_.empty()) currentTab_ = L"tab_goods";
  HookPushMessages(&CTradeCheckWindow::OnPushMessage);
}

void CTradeCheckWindow::OnDestroy() {
  // The base tells the destroy observers, which unhook the push handlers.
  CEmbeddedWindow::OnDestroy();
}

bool CTradeCheckWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  static const EventList map = [this] {
    EventList m;
    AddSpineEvents(m);
    AddFilterEvents(m);
    AddReviewEvents(m);
    AddRemarkEvents(m);
    AddFieldChangeEvents(m);
    AddCancelEvents(m);
    AddFreezeEvents(m);
    AddNoteEvents(m);
    AddLockEvents(m);
    AddReceiverEvents(m);
    AddEditEvents(m);
    AddGoodsChangeEvents(m);
    AddProcedureEvents(m);
    AddSearchEvents(m);
    AddSortEvents(m);
    AddTypedListEvents(m);
    AddCoverEvents(m);
    AddAutoCheckEvents(m);
    AddPresetEvents(m);
    m.push_back({});
    return m;
  }();
  return DispatchEventMap(this, map.data(), he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CTradeCheckWindow::AddSpineEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnTradeRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list > tr:not(.header)", POPUP_REQUEST, &W::OnContextMenuRequest),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#bottom_tabinfo", ACTIVATE_CHILD, &W::OnDetailTabExpanded),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_DBL_CLICK, &W::OnGoodsRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#flag_state", SELECT_SELECTION_CHANGED, &W::OnFlagStateChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh", BUTTON_CLICK, &W::RefreshInvalidGoodsWarning),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_calc_weight", MENU_ITEM_CLICK, &W::OnCalcWeight),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_calc_profit", MENU_ITEM_CLICK, &W::OnCalcProfit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_see_tel", MENU_ITEM_CLICK, &W::OnSeeTel),
  });
}

// The list reports row events with the row as the source.
bool CTradeCheckWindow::OnTradeRowClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!row || row.tag() != L"tr") return false;
  currentRow_ = row;
  const int tradeId = RowTradeId(row);
  if (tradeId < 1) return false;
  SetCtrlInt(this, "#span_tradeid", tradeId);
  const element cell = row.find_first(L"td[current]");
  if (cell && cell.test(L"[field=NickName]")) CopyTextToClipboard(cell.text());
  SetCtrlInt(this, "#sel_log", row.get_attribute_int(L"data-LogisticID", 0));
  SetCtrlText(this, "#sel_sale>caption", GetElemText(row, "[field=SalesManName]"));
  const int holder = row.get_attribute_int(L"data-CheckoutOperatorID", 0);
  const bool lockedByOther = holder >= 1 && holder != BasicTools::GetCurrentUserId();
  SetCtrlState(this, "#sel_log", lockedByOther ? kDisabled : 0, lockedByOther ? 0 : kDisabled);
  SetCtrlState(this, "#sel_sale", lockedByOther ? kDisabled : 0, lockedByOther ? 0 : kDisabled);
  try {
    const int notes = TradeUtils::CountTradeNotes(tradeId);
    SetCtrlInt(this, "#note_count", notes);
    if (element count = FindCtrl(this, "#note_count")) {
      if (notes >= 1) {
        count.set_style_attribute(L"color", L"red");
        count.set_style_attribute(L"font-size", L"1.5em");
      } else {
        count.set_style_attribute(L"color", nullptr);
        count.set_style_attribute(L"font-size", nullptr);
      }
    }
    SetCtrlText(this, "#customer_remark", GetElemText(row, "[field=CustomerRemark]"));
    SetCtrlText(this, "#remark", GetElemText(row, "[field=Remark]"));
    SetCtrlText(this, "#append_remark", row.get_attribute(L"data-AppendRemark", L""));
    SetCtrlInt(this, "#sel_flag", row.get_attribute_int(L"data-TradeFlagID", 0));
    SetCtrlText(this, "#edt_tradeno", GetElemText(row, "[field=TradeNO]"));
    SetCtrlText(this, "#edt_nickname", GetElemText(row, "[field=NickName]"));
    SetCtrlText(this, "#edt_adr", GetElemText(row, "[field=Adr]"));
    SetCtrlText(this, "#edt_sndto", GetElemText(row, "[field=SndTo]"));
    SetCtrlText(this, "#edt_tradeno2", GetElemText(row, "[field=TradeNO2]"));
    BindDetailView(currentTab_, tradeId, true);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void CTradeCheckWindow::BindDetailView(const std::wstring& tab, int tradeId, bool click) {
  struct View {
    const wchar_t* tab;
    element CTradeCheckWindow::*view;
    const char* key;
    bool emptyRebinds;  // on a click, a view without data rows binds again
  };
  static const View kViews[] = {
      {L"tab_goods", &CTradeCheckWindow::goodsList_, nullptr, true},
      {L"tab_tradeinfo", &CTradeCheckWindow::infoForm_, "trade_chk__get_part_tradeinfo_by_tradeid", false},
      {L"tab_stock", &CTradeCheckWindow::stockList_, "trade_chk__trade_goods_stock", true},
      {L"tab_pay", &CTradeCheckWindow::payList_, "trade_chk__trade_pay", false},
      {L"tab_note", &CTradeCheckWindow::noteList_, "trade_chk__trade_note", false},
      {L"tab_log", &CTradeCheckWindow::logList_, "trade_chk__trade_log", true},
  };
  for (const View& v : kViews) {
    if (tab != v.tab) continue;
    const element& view = this->*v.view;
    if (!view) return;
    const bool shows = ViewTradeId(view) == tradeId;
    if (shows && !(click && v.emptyRebinds && !HasDataRow(view))) return;
    view.set_attribute(L"trade_id", std::to_wstring(tradeId));
    if (!v.key) return BindGoodsTab(tradeId);
    view.xcall("bind", {json::value(v.key), json::value(tradeId)});
    return;
  }
}

void CTradeCheckWindow::ResetDetailViews() {
  for (const element* v : {&goodsList_, &infoForm_, &stockList_, &payList_, &noteList_, &logList_})
    if (*v) v->set_attribute(L"trade_id", L"");
}

void CTradeCheckWindow::ClearDetailsOfGoneOrder() {
  if (!tradeList_) return;
  // rows that left the list leave its total and its count of chosen rows too
  htmlayout::db_list_behavior::RecountRows(tradeList_);
  const int shown = GetCtrlInt(this, "#span_tradeid", 0);
  if (shown < 1 || tradeList_.find_first(L"tr[rec_id=\"" + std::to_wstring(shown) + L"\"]")) return;
  if (currentRow_ && (!currentRow_.is_connected() || RowTradeId(currentRow_) == shown)) currentRow_ = element();
  for (const element* v : {&goodsList_, &infoForm_, &stockList_, &payList_, &noteList_, &logList_})
    if (*v) {
      v->xcall("clear_all", {});
      v->set_attribute(L"trade_id", L"");
    }
  ClearOrderSideForm();
}

void CTradeCheckWindow::ClearOrderSideForm() {
  for (const char* field : {"#edt_tradeno", "#edt_nickname", "#edt_adr", "#edt_sndto", "#edt_tradeno2",
                            "#customer_remark", "#remark", "#append_remark"})
    SetCtrlText(this, field, L"");
  // the courier and salesman shown are an order's: with none shown they show none
  SetCtrlInt(this, "#sel_log", 0);
  SetCtrlText(this, "#sel_sale>caption", L"");
  SetCtrlInt(this, "#note_count", 0);
  if (element count = FindCtrl(this, "#note_count")) {
    count.set_style_attribute(L"color", nullptr);
    count.set_style_attribute(L"font-size", nullptr);
  }
  SetCtrlInt(this, "#span_tradeid", 0);
}

bool CTradeCheckWindow::OnDetailTabExpanded(const element&, void* prm) {
  const element tab = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  currentTab_ = tab ? tab.get_attribute(L"panel", L"") : L"";
  const element checked = tradeList_ ? tradeList_.find_first(L"tr:checked") : element();
  const int tradeId = checked ? RowTradeId(checked) : 0;
  if (tradeId < 1) return false;
  try {
    BindDetailView(currentTab_, tradeId, false);
  } catch (const std::exception&) {
  }
  return true;
}

bool CTradeCheckWindow::OnGoodsRowDblClick(const element&, void* prm) {
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (row && row.tag() != L"tr") row = element();
  if (!row) {
    Say(hwnd(), L"请选择订单货品!");
    return true;
  }
  const int recId = RowTradeId(row);
  if (recId < 1) {
    Say(hwnd(), L"无效的订单货品!");
    return true;
  }
  const element checked = tradeList_ ? tradeList_.find_first(L"tr:checked") : element();
  const int tradeId = checked ? RowTradeId(checked) : 0;
  try {
    json::value param = json::value::make_map();
    param.set_item("TradeID", json::value(tradeId));
    param.set_item("RecID", json::value(recId));
    if (RunWindowModalByName("ModifyTradeGoodsWindow", hwnd(), &param, nullptr) != 1) return true;
    RefreshTradeRow(tradeId);
    goodsList_.xcall("refresh", {});
  } catch (const std::exception&) {
    Say(hwnd(), L"网络错误，请重试");
  }
  return true;
}

bool CTradeCheckWindow::RefreshTradeRow(int tradeId, OrderRemarks* remarks) {
  element row = currentRow_ && currentRow_.is_connected() && RowTradeId(currentRow_) == tradeId ? currentRow_ : element();
  if (!row && tradeList_) row = tradeList_.find_first(L"tr[rec_id=\"" + std::to_wstring(tradeId) + L"\"]");
  if (!row) return false;
  std::wstring count;
  ForEachServerRow(
      "trade_check__single_tradeinfo",
      [&](const soci::row& r) {
        std::vector<std::string> fields;
        std::set<std::string> dataColumns;
        BindRowFields(fields, "trade_check__single_tradeinfo", r, row, dataColumns);
        const std::size_t at = ColumnIndex(r, "SellSkuCount");
        if (at < r.size()) count = qv::Utf8ToWide(db::CellText(r, at));
        if (remarks) {
          auto text = [&r](const char* name) {
            const std::size_t i = ColumnIndex(r, name);
            return i < r.size() ? qv::Utf8ToWide(db::CellText(r, i)) : std::wstring();
          };
          remarks->customerRemark = text("CustomerRemark");
          remarks->remark = text("Remark");
          remarks->appendRemark = text("AppendRemark");
        }
        return false;
      },
      {tradeId});
  if (!count.empty()) BasicTools::SetGoodsCountValue("[field='SellSkuCount']", decimal(count), row);
  return true;
}

bool CTradeCheckWindow::OnContextMenuRequest(const element& row, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  if (!p->he || p->he.get_attribute(L"id", L"") != L"trade_ctx_menu") return false;
  menuRow_ = row;
  // The item's state goes with the attribute: a page that starts an item disabled
  // keeps the state until it is cleared, whatever happens to the attribute.
  for (const char* id : {"#mnu_freeze", "#mnu_unfreeze", "#mnu_trade_cancel", "#mnu_force_check"}) {
    RemoveCtrlAttr(this, id, L"disabled");
    SetCtrlState(this, id, 0, kDisabled);
  }
  auto disable = [this](const char* id) {
    SetCtrlAttr(this, id, L"disabled", L"1");
    SetCtrlState(this, id, kDisabled, 0);
  };
  if (row.get_attribute_int(L"data-bFreezed", 0) != 0) {
    for (const char* id : {"#mnu_freeze", "#mnu_trade_cancel", "#mnu_force_check"}) disable(id);
  } else {
    disable("#mnu_unfreeze");
  }
  return true;
}

bool CTradeCheckWindow::OnCalcWeight(const element&, void*) {
  const element row = menuRow_;
  if (!row) {
    Say(hwnd(), L"请选择订单!");
    return true;
  }
  int tradeId = RowTradeId(row);
  if (tradeId < 1) {
    Say(hwnd(), L"无效的订单!");
    return true;
  }
  try {
    long long invalid = 0;
    ForEachServerRow(
        "SELECT COUNT(1) FROM g_trade_goodslist WHERE TradeID=:nTradeID AND SpecID = 0",
        [&](const soci::row& r) {
          invalid = db::CellInt(r, 0);
          return false;
        },
        {tradeId});
    if (invalid != 0) {
      Say(hwnd(), L"货品中存在无效货品!");
      return true;
    }
    RunWindowModalByName("EstimateGrossWeightWindow", hwnd(), &tradeId, nullptr);
  } catch (const std::exception&) {
    Say(hwnd(), L"网络错误，请重试");
  }
  return true;
}

bool CTradeCheckWindow::OnCalcProfit(const element&, void*) { return TradeMenus::CalcProfit(hwnd(), menuRow_); }

void CTradeCheckWindow::OnSeeTel() { TradeMenus::SeeTel(hwnd(), tradeList_); }

void CTradeCheckWindow::OnFlagStateChanged(const element& select) {
  TradeMenus::FlagStateChanged(select, FindCtrl(this, "#flag_content"));
}

void CTradeCheckWindow::RefreshInvalidGoodsWarning() {
  try {
    long long n = 0;
    ForEachServerRow("trade_chk__trade_count_include_invalid_goods", [&](const soci::row& r) {
      n = db::CellInt(r, 0);
      return false;
    });
    SetCtrlText(this, "#t_invalid_goods_warning",
                n == 0 ? std::wstring() : L"共：【" + std::to_wstring(n) + L"】条订单包含无效货品，请及时处理。");
  } catch (const std::exception&) {
    // The warning keeps its last text: it is a hint, not worth a message.
  }
}

void CTradeCheckWindow::OnPushMessage(const json::value& message) {
  const json::value type = message.is_map() ? message.get_item("type") : json::value();
  if ((type.is_int() ? type.get(0) : 0) == 8) win::FlashWindow(hwnd(), 1);
}

QV_REGISTER_WINDOW(CTradeCheckWindow);
