/*
 * Builds the pre-order window, joins its event map and keeps its detail tabs in step with the
 * selected order. OnCreate finds the lists and attaches their statement keys; a row click or an
 * opened tab then leads to BindDetailPanel, which reads from the server only if that list does not
 * yet show the order. The state behind this is currentPanel_, the tab in front, and the rec_id
 * attribute on each detail list, the order it was last bound for. ResetDetails empties those
 * attributes when the order list is reloaded, so old details are not taken for current ones.
 */
#include "orders/pretrade/pretrade_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_export/list_export.h"
#include "services/pictures/goods_pictures.h"
#include "services/trade_utils/trade_log.h"
#include "widgets/db_list/list_events.h"

using htmlayout::dom::element;

namespace {

constexpr const char* kPreTradeListKey = "trade_pre__tradelist";
constexpr const char* kPreTradeGoodsKey = "trade_pre__trade_goodslist";
constexpr const char* kPreTradeStockKey = "trade_chk__trade_goods_stock";
constexpr const char* kPreTradeNoteKey = "trade_chk__trade_note";
constexpr const char* kPreTradeLogKey = "trade_chk__trade_log";

}  // namespace

// The registration is a function-local static, so it is built on the first call and the returned
// reference stays valid afterwards.
const WindowClassRegistration& CPreTradeWindow::Registration() {
  static const WindowClassRegistration r{"PreTradeWindow", "CPreTradeWindow", L"trade/pretrade/pretrade.html",
                                         L"预订单", 800, 600, 0x12000000, 0x52000000, 0};
  return r;
}

CPreTradeWindow::~CPreTradeWindow() {
  goods_.rows.clear();
  goodsList_ = stockList_ = logList_ = element();
}

void CPreTradeWindow::OnCreate(void*) {
  goods_.condition = 0;
  // This must come before the uses of tradeList_ and noteList_ below: OnCreate itself looks up
  // only the other three lists.
  AttachProcessingList(this);
  goodsList_ = FindCtrl(this, "#goods_list");
  stockList_ = FindCtrl(this, "#tab_goods_stock");
  logList_ = FindCtrl(this, "#trade_loglist");
  // The order list is paged in at once, unlike the detail lists that follow.
  if (tradeList_) tradeList_.xcall("page_bind", {json::value(kPreTradeListKey)});
  // Attaching stores the key only: a detail list reads when an order is selected.
  if (goodsList_) goodsList_.xcall("attach", {json::value(kPreTradeGoodsKey)});
  if (stockList_) stockList_.xcall("attach", {json::value(kPreTradeStockKey)});
  if (noteList_) noteList_.xcall("attach", {json::value(kPreTradeNoteKey)});
  if (logList_) logList_.xcall("attach", {json::value(kPreTradeLogKey)});
  // A setting that can't be read counts as 0, so the window opens without pictures rather than
  // failing.
  try {
    showPictures_ = BasicTools::GetSysConfigInt("trade_PreTrade_ShowPicture");
  } catch (const std::exception&) {
    showPictures_ = 0;
  }
  if (showPictures_ == 0)
    if (element body = FindCtrl(this, "body")) body.set_attribute(L"nopic", L"1");
  SetCtrlInt(this, "#sel_flag", 0);
  // Set by hand so that a row click binds the goods even if no tab has been opened yet.
  currentPanel_ = L"tab_goods";
}

bool CPreTradeWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  // Built at the first event and then shared by all windows of this class. That works because the
  // entries hold member pointers and the window is passed to DispatchEventMap on each call;
  // nothing specific to one window may go into the map.
  static const EventList map = [this] {
    EventList m;
    AddSpineEvents(m);
    AddTransferEvents(m);
    AddCancelEvents(m);
    AddSharedEvents(m);
    AddFilterEvents(m);
    // DispatchEventMap gets a bare pointer without a length, so the empty entry marks the end and
    // has to stay last.
    m.push_back({});
    return m;
  }();
  return DispatchEventMap(this, map.data(), he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPreTradeWindow::AddSpineEvents(EventList& m) {
  using namespace htmlayout;
  using W = CPreTradeWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn__invalid_goods", BUTTON_CLICK, &W::OnInvalidGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnTradeRowClick),
      // The engine's tab strip reports the tab it opened as ACTIVATE_CHILD.
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#bottom_tab_info", ACTIVATE_CHILD, &W::OnDetailTabOpened),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", int(kListReloadedEvent), &W::OnListReloaded),
  });
}

// The list reports row events with the row as the source.
bool CPreTradeWindow::OnTradeRowClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!row || row.tag() != L"tr") return false;
  const int tradeId = row.get_attribute_int(L"rec_id", 0);
  // Order ids start at 1. A row without rec_id reads as 0 and is refused, which also keeps 0 free
  // to mean "not bound" in BindDetailPanel.
  if (tradeId < 1) return false;
  try {
    const int notes = TradeUtils::CountTradeNotes(tradeId);
    SetCtrlInt(this, "#note_count", notes);
    if (element count = FindCtrl(this, "#note_count")) {
      // A null value takes the style off again, so an order without notes does not keep the red,
      // enlarged count of the one before.
      count.set_style_attribute(L"color", notes > 0 ? L"red" : nullptr);
      count.set_style_attribute(L"font-size", notes > 0 ? L"1.5em" : nullptr);
    }
    SetCtrlText(this, "#customer_remark", GetElemText(row, "[field=CustomerRemark]"));
    SetCtrlText(this, "#remark", GetElemText(row, "[field=Remark]"));
    // The appended remark and the flag come from attributes of the row, whereas the two remarks
    // above are read from its cells.
    SetCtrlText(this, "#append_remark", row.get_attribute(L"data-AppendRemark", L""));
    SetCtrlInt(this, "#sel_flag", row.get_attribute_int(L"data-TradeFlagID", 0));
    BindDetailPanel(currentPanel_, tradeId);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// A panel name that matches none of the four leaves the list empty and nothing is bound. For the
// goods the key stays null, which sends them to BindGoodsWithPictures instead of the plain bind.
void CPreTradeWindow::BindDetailPanel(const std::wstring& panel, int tradeId) {
  element list;
  const char* key = nullptr;
  if (panel == L"tab_goods") {
    list = goodsList_;
  } else if (panel == L"tab_stock") {
    list = stockList_;
    key = kPreTradeStockKey;
  } else if (panel == L"tab_note") {
    list = noteList_;
    key = kPreTradeNoteKey;
  } else if (panel == L"tab_log") {
    list = logList_;
    key = kPreTradeLogKey;
  }
  // With order 42 selected, returning to a goods list whose rec_id is 42 ends here, while a log
  // list still without one goes on to bind.
  if (!list || list.get_attribute_int(L"rec_id", 0) == tradeId) return;
  list.set_attribute(L"rec_id", std::to_wstring(tradeId));
  if (!key)
    BindGoodsWithPictures(tradeId);
  else
    list.xcall("bind", {json::value(key), json::value(tradeId)});
}

void CPreTradeWindow::BindGoodsWithPictures(int tradeId) {
  goodsList_.xcall("bind", {json::value(kPreTradeGoodsKey), json::value(tradeId)});
  if (showPictures_ == 0) return;
  // The rows are walked right after the bind, so they must be in the list by the time xcall
  // returns.
  for (const element& row : goodsList_.select_all(L"tr:not(.header)")) {
    element cell = row.find_first(L"[field='Picture']");
    if (!cell) continue;
    // The picture reference is the cell's own text and has to be read before the cell is emptied
    // for the picture element. Without a reference the element stays blank.
    const std::wstring ref = cell.text();
    cell.set_value(json::value(L""));
    cell.set_text(L"");
    element picture = element::create(*cell.document(), L"picture");
    cell.append(picture);
    if (!ref.empty()) GetLocalPicturePath(ref, picture, true, true, true);
  }
}

bool CPreTradeWindow::OnDetailTabOpened(const element&, void* prm) {
  const element tab = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // The panel is stored before the order is looked up, so a tab opened with nothing selected is
  // still the one filled by the next row click.
  currentPanel_ = tab ? tab.get_attribute(L"panel", L"") : L"";
  const element checked = tradeList_ ? tradeList_.find_first(L":root > tr:checked") : element();
  const int tradeId = checked ? checked.get_attribute_int(L"rec_id", 0) : 0;
  if (tradeId <= 0) return false;
  BindDetailPanel(currentPanel_, tradeId);
  return true;
}

void CPreTradeWindow::ResetDetails() {
  // Only the attribute is emptied; the rows shown stay until the next bind.
  for (const element* list : {&goodsList_, &stockList_, &noteList_, &logList_})
    if (*list) list->set_attribute(L"rec_id", L"");
}

// New rows of the list (a bind, a page turn, a refresh) may hold the order the
// details showed with other data: the next selection binds the details again.
bool CPreTradeWindow::OnListReloaded(const element&, void*) {
  ResetDetails();
  // Returning false leaves the event unclaimed, so HandleEvent still passes it to the base class.
  return false;
}

void CPreTradeWindow::OnInvalidGoods() { RunWindowModalByName("TradeInvalidGoodsWindow", nullptr, nullptr, nullptr); }

void CPreTradeWindow::OnExport() {
  if (!tradeList_) return;
  try {
    ListExport::ExportListData(tradeList_, hwnd(), {}, nullptr);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

QV_REGISTER_WINDOW(CPreTradeWindow);
