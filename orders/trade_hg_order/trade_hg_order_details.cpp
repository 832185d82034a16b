// The clicked customs order's detail panel and its five tabs (each bound once per
// order, the marks emptied by every new binding of the list), the order detail,
// print remark, notes, flags, service cases and contacting the buyer.
#include <soci/soci.h>

#include <exception>
#include <string>

#include "app/base/validation.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/order_list_events.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_contact.h"
#include "orders/common/trade_menu_bodies.h"
#include "orders/common/trade_note_actions.h"
#include "orders/trade_hg_order/trade_hg_order_window.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "services/sales_service_utils/aftersales_openers.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace {

// Tells the two text message helpers which order table to work with.
constexpr TradeContact::OrderTable kHgTable = TradeContact::OrderTable::Live;

// Links a tab's panel name to the member holding its list and to the query that fills it. The view
// is a pointer to member, not an address, so one static table can serve every window instance.
struct HgDetailTab {
  const wchar_t* panel;
  element CTradeHgOrderWindow::*view;
  const char* key;
};

// The first checked row, or a null element when the list is missing or nothing is checked. The
// contact helpers receive that null as it is.
element HgCheckedOrder(const element& list) {
  return list ? list.find_first(L"tr:checked") : element();
}

// A missing row or cell gives empty text, so a panel field is blanked and does not keep the
// previous order's value.
std::wstring HgCell(const element& row, const wchar_t* selector) {
  const element cell = row ? row.find_first(selector) : element();
  return cell ? cell.text() : L"";
}

// "无" leaves the flag column showing 无; refused orders keep their flag unreported.
TradeBatch::FieldChange HgFlagMember() {
  // Describes the flag change for RunFieldChange, so the picker and the menu share the same texts,
  // cell and reporting rule.
  TradeBatch::FieldChange m;
  m.kind = kBatchFieldFlag;
  m.emptySelection = L"请选择要标记的记录";
  m.questionTail = L" 个订单修改标记?";
  m.report = TradeBatch::FieldChange::Report::Never;
  m.flagCell = "[field=TradeFlagID]";
  m.noFlagName = L"无";
  return m;
}

}  // namespace

// Two actions have two ways in: a note is changed by its button or by double-clicking its row, and
// a service case opens from the menu or by double click. Both ways end in the same handler, so a
// change there affects both.
void CTradeHgOrderWindow::AddDetailEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeHgOrderWindow;
  m.insert(
      m.end(),
      {
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnTradeRowDoubleClick),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnTradeRowClick),
          // The engine's tab strip reports the tab it opened as ACTIVATE_CHILD.
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#bottom_tabinfo", ACTIVATE_CHILD, &W::OnDetailTabExpanded),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExportDetail),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_detail", MENU_ITEM_CLICK, &W::OnTradeDetail),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_append_remark", BUTTON_CLICK, &W::OnPrintRemark),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_notelist", TABLE_ROW_DBL_CLICK, &W::OnChangeNote),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_flag", SELECT_SELECTION_CHANGED, &W::OnFlagPicker),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_sel_flag > li", MENU_ITEM_CLICK, &W::OnFlagMenu),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnAddFlag),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_new_servicescase", MENU_ITEM_CLICK, &W::OnNewServiceCase),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_servicescase", TABLE_ROW_DBL_CLICK,
                   &W::OnServiceCaseDetail),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_servicescase_detail", MENU_ITEM_CLICK,
                   &W::OnServiceCaseDetail),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_wangwang", MENU_ITEM_CLICK, &W::OnRelateWangwang),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_qq", MENU_ITEM_CLICK, &W::OnRelateQq),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_sms", MENU_ITEM_CLICK, &W::OnRelateSms),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_group_sms", MENU_ITEM_CLICK, &W::OnRelateGroupSms),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_email", MENU_ITEM_CLICK, &W::OnRelateEmail),
          QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_see_tel", MENU_ITEM_CLICK, &W::OnSeeTel),
      });
}

// Fills the list of the named tab for the order, unless it already shows that order. An unknown
// tab name matches no entry and does nothing.
void CTradeHgOrderWindow::LoadDetailTab(const std::wstring& tab, int tradeId) {
  static const HgDetailTab kTabs[] = {
      {L"tab_goods", &CTradeHgOrderWindow::goodsList_, "trade_hg_order_trade_goods"},
      {L"tab_pay", &CTradeHgOrderWindow::payList_, "trade_chk__trade_pay"},
      {L"tab_servicecase", &CTradeHgOrderWindow::serviceCaseList_, "servicescase_get_all_by_tradeid"},
      {L"tab_note", &CTradeHgOrderWindow::noteList_, "trade_chk__trade_note"},
      {L"tab_log", &CTradeHgOrderWindow::logList_, "trade_chk__trade_log"},
  };
  for (const HgDetailTab& t : kTabs) {
    if (tab != t.panel) continue;
    const element& view = this->*t.view;
    // The mark holds the id last bound: with 812 stored, a second click on 812 returns here while
    // 815 binds again. An unmarked list reads as 0, which cannot match because the callers pass
    // ids from 1 up.
    if (!view || view.get_attribute_int(L"loaded", 0) == tradeId) return;
    view.xcall("bind", {json::value(t.key), json::value(tradeId)});
    // Written after the bind, so a bind that throws leaves the old mark and the next click tries
    // again.
    view.set_attribute(L"loaded", std::to_wstring(tradeId).c_str());
    return;
  }
}

// Fills the panel from the clicked row and loads the open tab. The note count comes from a service
// call, the other header fields from the row's cells and attributes, so they show what the list
// shows.
bool CTradeHgOrderWindow::OnTradeRowClick(const element&, void* prm) {
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // The event may name a cell or something inside it, so the search climbs to the enclosing row.
  if (row && row.tag() != L"tr") row = row.find_nearest_parent(L"tr");
  const int tradeId = row ? TradeBatch::LeadingIntAttr(row, L"rec_id") : 0;
  // A row without a valid rec_id reads as 0 and the event is left unhandled.
  if (tradeId < 1) return false;
  try {
    const int notes = TradeUtils::CountTradeNotes(tradeId);
    SetCtrlInt(this, "#note_count", notes);
    if (const element count = FindCtrl(this, "#note_count")) {
      // Passing nullptr removes the inline style, which returns the counter to its normal look
      // when an order without notes follows one that had some.
      count.set_style_attribute(L"color", notes > 0 ? L"red" : nullptr);
      count.set_style_attribute(L"font-size", notes > 0 ? L"1.5em" : nullptr);
    }
    SetCtrlText(this, "#customer_remark", HgCell(row, L"[field=CustomerRemark]"));
    SetCtrlText(this, "#remark", HgCell(row, L"[field=Remark]"));
    SetCtrlText(this, "#append_remark", HgCell(row, L"[field=AppendRemark]"));
    SetCtrlInt(this, "#sel_flag", TradeBatch::LeadingIntAttr(row, L"data-TradeFlagID"));
    SetCtrlText(this, "#edt_tradeno", HgCell(row, L"[field=TradeNO]"));
    SetCtrlText(this, "#edt_nickname", HgCell(row, L"[field=NickName]"));
    SetCtrlText(this, "#edt_tradeno2", row.get_attribute(L"data-TradeNO2", L""));
    SetCtrlText(this, "#edt_postid", HgCell(row, L"[field=PostID]"));
    // Only the open tab is bound. The other four wait until they are opened, which spares their
    // queries on each click.
    LoadDetailTab(currentDetailTab_, tradeId);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}

// The shared handler gets the element of the event, not the first checked row.
bool CTradeHgOrderWindow::OnTradeRowDoubleClick(const element&, void* prm) {
  return OrderListEvents::OnOrderRowDoubleClick(hwnd(),
                                                static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he);
}

// Remembers the opened tab and fills it for the checked order. Together with OnTradeRowClick it
// keeps tab and order in step, whichever changes first.
bool CTradeHgOrderWindow::OnDetailTabExpanded(const element&, void* prm) {
  const element tab = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  const std::wstring panel = tab ? tab.get_attribute(L"panel", L"") : std::wstring();
  // An element without a panel attribute is not one of the tabs, so the event is passed on.
  if (panel.empty()) return false;
  // Stored before the order is looked up. If nothing is checked yet, the next row click loads this
  // tab.
  currentDetailTab_ = panel;
  const element row = tradeList_ ? TradeBatch::FirstCheckedRow(tradeList_) : element();
  const int tradeId = row ? TradeBatch::LeadingIntAttr(row, L"rec_id") : 0;
  if (tradeId >= 1) LoadDetailTab(currentDetailTab_, tradeId);
  return true;
}

// Exports the list of the open tab. The names must match those in LoadDetailTab, since both are
// compared with currentDetailTab_; a name in neither table exports nothing.
void CTradeHgOrderWindow::OnExportDetail() {
  // Holds pointers to the members, so the test below sees whether the list element exists at this
  // moment.
  const std::pair<const wchar_t*, const element*> kLists[] = {{L"tab_goods", &goodsList_},
                                                              {L"tab_pay", &payList_},
                                                              {L"tab_servicecase", &serviceCaseList_},
                                                              {L"tab_note", &noteList_},
                                                              {L"tab_log", &logList_}};
  for (const auto& [tab, list] : kLists) {
    if (currentDetailTab_ != tab || !*list) continue;
    ListExport::ExportListData(*list, hwnd(), {}, nullptr);
    return;
  }
}

void CTradeHgOrderWindow::OnTradeDetail() {
  const element row = tradeList_ ? TradeBatch::FirstCheckedRow(tradeList_) : element();
  if (!row) return;
  int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  if (tradeId < 1) {
    ShowMessage(false, L"无效的订单!", hwnd());
    return;
  }
  // The address of a local is enough because the window runs modally and returns before tradeId
  // goes out of scope.
  RunWindowModalByName("TradeDetailWindow", hwnd(), &tradeId, nullptr);
}

// Edits the print remark of the first checked order in a modal window, then saves it and updates
// the panel.
void CTradeHgOrderWindow::OnPrintRemark() {
  const element row = tradeList_ ? TradeBatch::FirstCheckedRow(tradeList_) : element();
  if (!row) return;
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  if (tradeId < 1) {
    ShowMessage(false, L"无效的订单！", hwnd());
    return;
  }
  // This map goes both ways: it carries the order id and type in, and the AppendRemark text is
  // read back from it afterwards.
  json::value input = json::value::make_map();
  input.set_item("rec_id", json::value(tradeId));
  input.set_item("type", json::value(0));
  // Any result other than 1 leaves the stored remark and the panel unchanged.
  if (RunWindowModalByName("TradeInputWindow", hwnd(), &input, nullptr) != 1) return;
  const std::wstring remark = input.get_item("AppendRemark").get(L"");
  TradeUtils::UpdateAppendRemark(tradeId, remark);
  // Set after the save, so the panel keeps the old text if the save throws.
  SetCtrlText(this, "#append_remark", remark);
}

void CTradeHgOrderWindow::OnNewNote() {
  TradeNotes::AddNote(this, FirstChosenRow(), noteList_);
}

void CTradeHgOrderWindow::OnChangeNote() {
  TradeNotes::ChangeNote(this, noteList_);
}

// Applies the flag now selected in the panel to the chosen orders. The description is built once
// and reused for later changes.
bool CTradeHgOrderWindow::OnFlagPicker(const element&, void*) {
  static const TradeBatch::FieldChange kMember = HgFlagMember();
  TradeBatch::RunFieldChange(hwnd(), tradeList_, kMember, GetCtrlInt(this, "#sel_flag", 0), nullptr, nullptr);
  return true;
}

bool CTradeHgOrderWindow::OnFlagMenu(const element& item, void*) {
  static const TradeBatch::FieldChange kMember = HgFlagMember();
  const int flagId = TradeBatch::LeadingIntAttr(item, L"value");
  // The callback copies the flag into the panel's picker, which a choice from the menu would
  // otherwise leave at its old value. The picker's own handler needs no such step and passes
  // nullptr.
  TradeBatch::RunFieldChange(hwnd(), tradeList_, kMember, flagId, nullptr,
                             [&](const element&) { SetCtrlInt(this, "#sel_flag", flagId); });
  return true;
}

void CTradeHgOrderWindow::OnAddFlag() {
  OrderListEvents::OnAddFlag(this);
}

// Warns when the order already has a service case but lets the user add another. An exception on
// the way is shown as a network error.
void CTradeHgOrderWindow::OnNewServiceCase() {
  const element row = tradeList_ ? TradeBatch::FirstCheckedRow(tradeList_) : element();
  if (!row) {
    ShowMessage(false, L"请选择要新建事务的订单！", hwnd());
    return;
  }
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  try {
    bool hasCase = false;
    // The comma expression sets the flag and then yields false, so the first row found is enough.
    // The result is whether a case exists, not how many.
    ForEachServerRow("SELECT CaseID FROM g_services_caselist WHERE TradeID=:TradeID",
                     [&](const soci::row&) { return hasCase = true, false; }, {db::SqlValue(tradeId)});
    if (hasCase && !AskYesNo(kProductCaption, hwnd(), L"该订单已存在事务,是否继续新建事务?")) return;
    // The list is refreshed only when the opener returns true, and only if the tab's list exists.
    if (SalesServiceUtils::OpenNewServiceCase(hwnd(), tradeId, 0) && serviceCaseList_)
      serviceCaseList_.xcall("refresh", {});
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

void CTradeHgOrderWindow::OnServiceCaseDetail() {
  TradeContact::ServiceCaseDetail(hwnd(), serviceCaseList_);
}

// The contact handlers pass the first checked order to the shared helpers and make no check of
// their own when none is checked.
void CTradeHgOrderWindow::OnRelateWangwang() {
  TradeContact::Wangwang(hwnd(), HgCheckedOrder(tradeList_));
}
void CTradeHgOrderWindow::OnRelateQq() {
  TradeContact::Qq(hwnd(), HgCheckedOrder(tradeList_));
}
void CTradeHgOrderWindow::OnRelateSms() {
  TradeContact::Sms(hwnd(), HgCheckedOrder(tradeList_), kHgTable);
}
void CTradeHgOrderWindow::OnRelateGroupSms() {
  // Takes the whole list instead of one row, since a group message can cover several orders.
  TradeContact::GroupSms(hwnd(), tradeList_, kHgTable);
}
void CTradeHgOrderWindow::OnRelateEmail() {
  TradeContact::Email(hwnd(), HgCheckedOrder(tradeList_));
}
void CTradeHgOrderWindow::OnSeeTel() {
  TradeMenus::SeeTel(hwnd(), tradeList_);
}
