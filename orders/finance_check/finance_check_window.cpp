/*
 * Ties an order list to three detail lists for goods, notes and log, and reads a detail list only
 * when it is needed. A row click or a tab switch leads to BindDetail, which binds the list of the
 * open tab and marks it with the order's id in its trade_id attribute, so the same order is not
 * read twice. ResetDetails clears these marks whenever the order list gets new rows, and the next
 * click then reads again. HandleEvent routes page events through one table gathered from the
 * window's four Add...Events methods.
 */
#include "orders/finance_check/finance_check_window.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/trade_utils/trade_log.h"
#include "widgets/db_list/list_events.h"

using htmlayout::dom::element;

namespace {

// Has to stay the same key as the unfiltered list in finance_check_filters.cpp, so that opening
// the window and showing all orders give the same list.
constexpr const char* kFinanceListKey = "trade_finchk__tradelist2";
constexpr const char* kFinanceGoodsKey = "trade_finchk__trade_goodslist2";
constexpr const char* kFinanceNoteKey = "trade_finchk__trade_note2";
constexpr const char* kFinanceLogKey = "trade_finchk__trade_log2";
// A switch to the goods tab shows the review desk's goods columns.
constexpr const char* kFinanceTabGoodsKey = "trade_chk__trade_goodslist";

// A list method answers a map {code, error} when its statement failed.
bool FinanceListCallOk(const json::value& ret) { return ret.is_bool() ? ret.get(false) : !ret.is_map(); }

}  // namespace

const WindowClassRegistration& CTradeFinanceCheckWindow::Registration() {
  static const WindowClassRegistration r{"TradeFinanceCheckWindow", "CTradeFinanceCheckWindow",
                                         L"trade/finance_check/finance_check.html", L"财务审核", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

// Lets go of the two element handles this class fills itself in OnCreate.
CTradeFinanceCheckWindow::~CTradeFinanceCheckWindow() { goodsList_ = logList_ = element(); }

// AttachProcessingList has to run first, since the order list and the note list are used below
// without being looked up here. Starting on the goods tab lets the first row click bind something
// before any tab was switched. If the order list cannot be bound, the detail lists get no key and
// one message is shown.
void CTradeFinanceCheckWindow::OnCreate(void*) {
  AttachProcessingList(this);
  goodsList_ = FindCtrl(this, "#goods_list");
  logList_ = FindCtrl(this, "#trade_loglist");
  currentTab_ = L"tab_goods";
  try {
    json::value ret;
    if (!tradeList_ || !tradeList_.xcall("page_bind", {json::value(kFinanceListKey)}, &ret) ||
        !FinanceListCallOk(ret))
      throw std::runtime_error("finance check list");
    // Attaching stores the key only: a detail list reads when an order is clicked.
    if (goodsList_) goodsList_.xcall("attach", {json::value(kFinanceGoodsKey)});
    if (noteList_) noteList_.xcall("attach", {json::value(kFinanceNoteKey)});
    if (logList_) logList_.xcall("attach", {json::value(kFinanceLogKey)});
    // The flag picker names no order's flag until a row is clicked.
    SetCtrlInt(this, "#sel_flag", 0);
  } catch (const std::exception&) {
    ShowMessage(false, L"加载订单信息失败！", hwnd());
  }
}

// The table is built on the first event and shared by later windows of this class, so the Add
// methods may add only entries that hold for every instance. An event the table does not handle
// goes on to the base class.
bool CTradeFinanceCheckWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  static const EventList map = [this] {
    EventList m;
    AddSpineEvents(m);
    AddReviewEvents(m);
    AddSharedEvents(m);
    AddFilterEvents(m);
    // The empty entry ends the table for DispatchEventMap, which gets a bare pointer and no
    // length, so it must stay last.
    m.push_back({});
    return m;
  }();
  return DispatchEventMap(this, map.data(), he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeFinanceCheckWindow::AddSpineEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeFinanceCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnTradeRowClick),
      // The engine's tab strip reports the tab it opened as ACTIVATE_CHILD.
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#bottom_tabinfo", ACTIVATE_CHILD, &W::OnDetailTabSwitch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", int(kListReloadedEvent), &W::OnListReloaded),
  });
}

// The list reports row events with the row as the source.
bool CTradeFinanceCheckWindow::OnTradeRowClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // Clicks that do not come from a table row, or from a row without a positive rec_id, leave the
  // details alone.
  if (!row || row.tag() != L"tr") return false;
  const int tradeId = row.get_attribute_int(L"rec_id", 0);
  if (tradeId < 1) return false;
  try {
    const int notes = TradeUtils::CountTradeNotes(tradeId);
    SetCtrlInt(this, "#note_count", notes);
    if (element count = FindCtrl(this, "#note_count")) {
      // Without notes the styles are taken off again, so the red mark of the order clicked before
      // does not stay.
      count.set_style_attribute(L"color", notes >= 1 ? L"red" : nullptr);
      count.set_style_attribute(L"font-size", notes >= 1 ? L"1.5em" : nullptr);
    }
    SetCtrlText(this, "#customer_remark", GetElemText(row, "[field=CustomerRemark]"));
    SetCtrlText(this, "#remark", GetElemText(row, "[field=Remark]"));
    // The appended remark and the flag come from attributes of the row, unlike the two remarks
    // above, which are read from its cells.
    SetCtrlText(this, "#append_remark", row.get_attribute(L"data-AppendRemark", L""));
    SetCtrlInt(this, "#sel_flag", row.get_attribute_int(L"data-TradeFlagID", 0));
    BindDetail(currentTab_, tradeId, false);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Click order 12 on the goods tab, switch to the notes and back: the notes are bound for 12, and
// the goods list, still marked 12, is left alone. An unknown tab name leaves the list empty and
// ends here too. fromTabSwitch changes only the key of the goods list.
void CTradeFinanceCheckWindow::BindDetail(const std::wstring& tab, int tradeId, bool fromTabSwitch) {
  element list;
  const char* key = nullptr;
  if (tab == L"tab_goods") {
    list = goodsList_;
    key = fromTabSwitch ? kFinanceTabGoodsKey : kFinanceGoodsKey;
  } else if (tab == L"tab_note") {
    list = noteList_;
    key = kFinanceNoteKey;
  } else if (tab == L"tab_log") {
    list = logList_;
    key = kFinanceLogKey;
  }
  if (!list || list.get_attribute_int(L"trade_id", 0) == tradeId) return;
  list.set_attribute(L"trade_id", std::to_wstring(tradeId));
  list.xcall("bind", {json::value(key), json::value(tradeId)});
}

// The tab is remembered even when no order is checked, so the next row click fills the tab that is
// open. A missing tab element leaves an empty name, which BindDetail matches to no list.
bool CTradeFinanceCheckWindow::OnDetailTabSwitch(const element&, void* prm) {
  const element tab = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  currentTab_ = tab ? tab.get_attribute(L"panel", L"") : L"";
  const element checked = tradeList_ ? tradeList_.find_first(L":root > tr:checked") : element();
  const int tradeId = checked ? checked.get_attribute_int(L"rec_id", 0) : 0;
  if (tradeId <= 0) return false;
  BindDetail(currentTab_, tradeId, true);
  return true;
}

// Only the marks are cleared; the rows on display stay until the next bind. Order ids start at 1,
// so a cleared mark matches no order.
void CTradeFinanceCheckWindow::ResetDetails() {
  for (const element* list : {&goodsList_, &noteList_, &logList_})
    if (*list) list->set_attribute(L"trade_id", L"");
}

// New rows of the list (a bind, a page turn, a refresh) may hold the order the
// details showed with other data: the next click binds the details again.
bool CTradeFinanceCheckWindow::OnListReloaded(const element&, void*) {
  ResetDetails();
  // The event is reported as not handled, so it can still reach the base class.
  return false;
}

QV_REGISTER_WINDOW(CTradeFinanceCheckWindow);
