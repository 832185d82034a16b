// The futures order desk's frame: registration, the joined event map, the first
// bind, the detail tabs, the context menu's rules and the order detail.
#include "orders/trade_qh_order/trade_qh_order_window.h"

#include <soci/soci.h>

#include <exception>
#include <optional>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace {

// Items whose state follows the order; the rest are always on.
const char* const kQhoStateItems[] = {
    "#mnu_goto_check",   "#mnu_freeze",         "#mnu_unfreeze",          "#mnu_checkout_cancel",
    "#mnu_checkout_cancel_batch", "#mnu_modify_logistic", "#mnu_modify_postid", "#mnu_get_logisticsno",
    "#mnu_qh_send",      "#mnu_qh_send_batch",
};

// Holds the answer of PreLogisticSynOn between popups. Empty means "not asked yet", which a plain
// bool couldn't tell from "off".
std::optional<bool> qhoPreLogisticSyn;
void ForgetQhoPreLogisticSyn() { qhoPreLogisticSyn.reset(); }
// Nothing else here refers to this object. Its work is done by being constructed with the function
// that empties the cached answer; without it, the answer read first would stay for the rest of the
// run.
const BasicTools::LoginStateReset kQhoPreLogisticSynReset(&ForgetQhoPreLogisticSyn);

// Reads one number from the local config table. A missing row, a NULL, text that doesn't start
// with a number and a database error all give 0, so callers need a setting where 0 is an
// acceptable default.
int QhoLocalInt(const char* key) {
  try {
    std::string value;
    soci::indicator ind = soci::i_null;
    // soci::use keeps a reference, so the key needs a named string that lives until the statement
    // has run.
    const std::string k = key;
    soci::session& s = LocalConfigSession();
    s << "select value from config where key=?", soci::use(k), soci::into(value, ind);
    // Both tests count: the first is for a key that was never stored, the second for a row whose
    // value is NULL.
    if (!s.got_data() || ind != soci::i_ok) return 0;
    return std::atoi(value.c_str());
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

namespace trade_qh_order {

// Gives one of three answers. A message with stop means the status is missing or 99. A stop
// without a message means another unknown status, whose number the caller puts into the text.
// Without stop, the status is 0 or 2 and disabled lists what to switch off.
MenuRule MenuRuleFor(bool hasStatus, int outerStatus, bool frozen) {
  MenuRule r;
  // hasStatus is passed separately because 0 is a valid status, so a missing attribute must not be
  // read as one.
  if (!hasStatus || outerStatus == 99) {
    r.message = L"订单状态错误！";
    r.stop = true;
    return r;
  }
  // The whole list is enabled whatever the valid status is; the differences are in disabled.
  // OnTradeMenuPopup relies on this when it asks for the items with fixed arguments.
  r.enabled.assign(std::begin(kQhoStateItems), std::end(kQhoStateItems));
  if (outerStatus == 0) {
    r.disabled = {"#mnu_checkout_cancel", "#mnu_checkout_cancel_batch", "#mnu_qh_send", "#mnu_qh_send_batch"};
  } else if (outerStatus == 2) {
    r.disabled = {"#mnu_goto_check", "#mnu_modify_logistic", "#mnu_modify_postid", "#mnu_get_logisticsno"};
  } else {
    r.message = nullptr;  // the caller adds the number
    r.stop = true;
    return r;
  }
  // Exactly one of the pair goes off, so a frozen order can only be unfrozen. With status 2 and a
  // frozen order, five of the ten items are off: the four above and #mnu_freeze.
  r.disabled.push_back(frozen ? "#mnu_freeze" : "#mnu_unfreeze");
  return r;
}

// Asks the system setting once and then answers from the cached value. If the read throws, nothing
// is assigned and the exception reaches the caller.
bool PreLogisticSynOn() {
  if (!qhoPreLogisticSyn) qhoPreLogisticSyn = BasicTools::GetSysConfigInt("trade_PreLogisticSyn") > 0;
  return *qhoPreLogisticSyn;
}

}  // namespace trade_qh_order

// Built at the first call and kept until the program ends, so the returned reference stays valid.
const WindowClassRegistration& CTradeQhOrderWindow::Registration() {
  static const WindowClassRegistration r{"TradeQhOrderWindow",
                                         "CTradeQhOrderWindow",
                                         L"trade/trade_qh/trade_qh_order.html",
                                         L"期货订单管理",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

// Lets go of the page elements before the members and the base window are destroyed.
CTradeQhOrderWindow::~CTradeQhOrderWindow() { tradeList_ = goodsList_ = logList_ = noteList_ = element(); }

// Finds the lists, binds the order list without a filter, and gives the detail lists just their
// statement keys. They have no order to show yet; OnTradeRowClick and OnDetailTabExpanded bind
// them with an id.
void CTradeQhOrderWindow::OnCreate(void*) {
  using namespace trade_qh_order;
  try {
    tradeList_ = FindCtrl(this, "#trade_list");
    goodsList_ = FindCtrl(this, "#tradegoods_list");
    logList_ = FindCtrl(this, "#trade_loglist");
    noteList_ = FindCtrl(this, "#trade_notelist");
    if (tradeList_) tradeList_.xcall("page_bind", {json::value(kListKey), db::SqlFilter().ToValue()});
    if (goodsList_) goodsList_.xcall("attach", {json::value(kGoodsKey)});
    if (logList_) logList_.xcall("attach", {json::value(kLogKey)});
    if (noteList_) noteList_.xcall("attach", {json::value(kNoteKey)});
    // Has to name the tab the page starts on. The first row click fills the list for this name,
    // and with a blank one DetailList would return no list.
    currentTab_ = L"tab_goods";
    // An unreadable setting comes back as 0, so the box then starts unchecked.
    SetCtrlBool(this, "#include_one_one", QhoLocalInt("trade_qh_order_include_one_one") != 0);
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

void CTradeQhOrderWindow::ShowError(const std::exception& e) { ShowMessage(false, db::ErrorMessageW(e), hwnd()); }

// Offers an event to the joined map first, and to the base window if no entry handled it.
bool CTradeQhOrderWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  // The map is built once, by the first window that gets an event, and shared by all later windows
  // of this class. The entries hold member function pointers and the window is passed at dispatch,
  // so the Add methods must not store anything of this one window.
  static const EventList map = [this] {
    EventList m;
    AddFrameEvents(m);
    AddSearchEvents(m);
    AddEditEvents(m);
    AddContactEvents(m);
    AddLogisticsEvents(m);
    AddLockEvents(m);
    // The map is handed over as a bare pointer without a length, so the empty entry marks its end
    // and must stay last.
    m.push_back({});
    return m;
  }();
  return DispatchEventMap(this, map.data(), he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeQhOrderWindow::AddFrameEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQhOrderWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnTradeRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnTradeRowClick),
      // The engine's tab strip reports the tab it opened as ACTIVATE_CHILD.
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#bottom_tabinfo", ACTIVATE_CHILD, &W::OnDetailTabExpanded),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list > tr:not(.header)", POPUP_REQUEST, &W::OnTradeMenuPopup),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_detail", MENU_ITEM_CLICK, &W::OnOpenTradeDetail),
  });
}

// Commands for a single order use this row: with several rows checked, the first one counts.
// Without a list or a checked row the result is an empty element, which callers have to test.
element CTradeQhOrderWindow::SelectedRow() const {
  return tradeList_ ? TradeBatch::FirstCheckedRow(tradeList_) : element();
}

// Returns the list of a tab together with the key that fills it, so the two can't be mixed up. An
// unknown name gives an empty element and a null key; both callers test the element before they
// use the key.
element CTradeQhOrderWindow::DetailList(const std::wstring& tab, const char** key) const {
  using namespace trade_qh_order;
  // The comma sets the key and then yields the list as the return value.
  if (tab == L"tab_goods") return *key = kGoodsKey, goodsList_;
  if (tab == L"tab_note") return *key = kNoteKey, noteList_;
  if (tab == L"tab_log") return *key = kLogKey, logList_;
  return *key = nullptr, element();
}

// The list reports row events with the row as the source.
bool CTradeQhOrderWindow::OnTradeRowClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!row || row.tag() != L"tr") {
    ShowMessage(false, L"请选择订单!", hwnd());
    return true;
  }
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  // A row without a valid id is passed over quietly, and the fields below keep the order shown
  // before.
  if (tradeId < 1) return true;
  try {
    const int notes = TradeUtils::CountTradeNotes(tradeId);
    SetCtrlInt(this, "#note_count", notes);
    if (element count = FindCtrl(this, "#note_count")) {
      // A null value takes the inline style away again, so the count gets its normal look back
      // when an order without notes follows one with notes.
      count.set_style_attribute(L"color", notes > 0 ? L"red" : nullptr);
      count.set_style_attribute(L"font-size", notes > 0 ? L"1.5em" : nullptr);
    }
    // The texts are copied from the clicked row, so they show what the list holds, without another
    // query.
    SetCtrlText(this, "#customer_remark", GetElemText(row, "[field=CustomerRemark]"));
    SetCtrlText(this, "#remark", GetElemText(row, "[field=Remark]"));
    SetCtrlText(this, "#append_remark", GetElemText(row, "[field=AppendRemark]"));
    SetCtrlInt(this, "#sel_flag", TradeBatch::LeadingIntAttr(row, L"data-TradeFlagID"));
    SetCtrlText(this, "#edt_tradeno", GetElemText(row, "[field=TradeNO]"));
    SetCtrlText(this, "#edt_nickname", GetElemText(row, "[field=NickName]"));
    SetCtrlText(this, "#edt_tradeno2", row.get_attribute(L"data-TradeNO2", L""));
    SetCtrlText(this, "#edt_postid", GetElemText(row, "[field=PostID]"));
    const char* key = nullptr;
    // A click reads the current tab afresh and leaves `loaded` alone, so a tab
    // switch afterwards reads its list once more.
    if (const element list = DetailList(currentTab_, &key))
      list.xcall("bind", {json::value(key), json::value(tradeId)});
  } catch (const std::exception& e) {
    ShowError(e);
  }
  return true;
}

// Fills the list of the opened tab for the selected order, unless it already shows that order.
bool CTradeQhOrderWindow::OnDetailTabExpanded(const element&, void* prm) {
  const element tab = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  const std::wstring panel = tab ? tab.get_attribute(L"panel", L"") : L"";
  if (panel.empty()) return true;
  // Set before the order is looked up, so a tab opened without a selected order is still the one
  // the next row click fills.
  currentTab_ = panel;
  const element row = SelectedRow();
  const int tradeId = row ? TradeBatch::LeadingIntAttr(row, L"rec_id") : 0;
  if (tradeId < 1) return true;
  const char* key = nullptr;
  const element list = DetailList(currentTab_, &key);
  if (!list) return true;
  const std::wstring id = std::to_wstring(tradeId);
  // The id serves as the mark. Reopening a tab marked "12" with order 12 selected reads nothing;
  // with order 15 the ids differ and the list is bound again.
  if (list.get_attribute(L"loaded", L"") == id) return true;
  list.xcall("bind", {json::value(key), json::value(tradeId)});
  list.set_attribute(L"loaded", id.c_str());
  return true;
}

// Sets the state of the menu items for the selected order just before the menu shows. It returns
// false on every path, so the event is passed on to the base window.
bool CTradeQhOrderWindow::OnTradeMenuPopup(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  if (!p->he || p->he.get_attribute(L"id", L"") != L"trade_menu") return false;
  const element row = SelectedRow();
  if (!row) return false;
  // The raw text is kept beside the number, because MenuRuleFor has to tell a missing status from
  // a real 0.
  const std::wstring status = row.get_attribute(L"data-OuterTradeStatus", L"");
  const int outer = TradeBatch::LeadingIntAttr(row, L"data-OuterTradeStatus");
  const trade_qh_order::MenuRule rule =
      trade_qh_order::MenuRuleFor(!status.empty(), outer, TradeBatch::LeadingIntAttr(row, L"data-bFreezed") != 0);
  if (rule.message) ShowMessage(false, rule.message, nullptr);
  if (rule.stop && rule.message) return false;
  // The menu items live on between popups, so what an earlier order switched off is switched on
  // here first. For example, status 2 turns off #mnu_modify_postid, and without this loop it would
  // stay off for a later order with status 0.
  for (const char* item : trade_qh_order::MenuRuleFor(true, 0, false).enabled) {
    RemoveCtrlAttr(this, item, L"disabled");
    SetCtrlState(this, item, 0, htmlayout::STATE_DISABLED);
  }
  // Status 5, for instance, arrives here with a null message, and the text is put together with
  // its number.
  if (rule.stop) {
    ShowMessage(false, L"期货订单状态错误:" + std::to_wstring(outer), nullptr);
    return false;
  }
  // Attribute and state are set as a pair, because the loop above clears them as a pair. A change
  // to one loop needs the same change in the other.
  for (const char* item : rule.disabled) {
    SetCtrlAttr(this, item, L"disabled", L"1");
    SetCtrlState(this, item, htmlayout::STATE_DISABLED, 0);
  }
  try {
    if (trade_qh_order::PreLogisticSynOn())
      if (element item = FindCtrl(this, "#mnu_pre_logisticsyn")) item.set_style_attribute(L"display", L"block");
  } catch (const std::exception&) {
    // The item stays hidden; the setting is asked again next time.
  }
  return false;  // the menu opens as usual
}

bool CTradeQhOrderWindow::OnTradeRowDblClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // The header is a tr as well, so it is told apart by its class. Returning false leaves a double
  // click there to the base window.
  if (!row || row.tag() != L"tr" || row.get_attribute(L"class", L"") == L"header") return false;
  OpenTradeDetail(row);
  return true;
}

void CTradeQhOrderWindow::OnOpenTradeDetail() { OpenTradeDetail(SelectedRow()); }

// Shared by the double click, which passes the row it hit, and the menu item, which passes the
// first checked row.
void CTradeQhOrderWindow::OpenTradeDetail(const element& row) {
  if (!row) return;
  int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  if (tradeId < 1) {
    ShowMessage(false, L"无效的订单!", hwnd());
    return;
  }
  // The window receives a pointer to the local id, which stays valid because the modal call
  // returns before this method ends.
  RunWindowModalByName("TradeDetailWindow", hwnd(), &tradeId, nullptr);
}

QV_REGISTER_WINDOW(CTradeQhOrderWindow);
