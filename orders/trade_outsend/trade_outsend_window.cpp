#include "orders/trade_outsend/trade_outsend_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/list_export/list_export.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace {

constexpr const char* kOutSendListKey = "trade_outsend__tradelist2";
constexpr const char* kOutSendGoodsKey = "trade_outsend__trade_goodslist2";
constexpr const char* kOutSendLogKey = "trade_chk__trade_log";
constexpr const char* kOutSendNoteKey = "trade_chk__trade_note";

constexpr const wchar_t kOutSendWrongKind[] = L"订单类型不正确";
constexpr const wchar_t kOutSendWrongState[] = L"订单状态不正确";

}  // namespace

namespace trade_outsend {

OuterSort SortOuterOrder(OuterOp op, int kind, int state) {
  using G = OuterGroup;
  const auto refuse = [](const wchar_t* reason) { return OuterSort{G::Refused, reason}; };
  if (kind != kKindWlb && kind != kKindFbp) return refuse(kOutSendWrongKind);
  switch (op) {
    case OuterOp::DirectSend:
      if (kind == kKindFbp) return state == 10 ? OuterSort{G::Direct} : refuse(kOutSendWrongState);
      if (state >= 3 && state <= 5) return {G::Consign};
      return state == 10 ? OuterSort{G::Direct} : refuse(kOutSendWrongState);
    case OuterOp::ReturnToCheck:
      if (kind == kKindFbp) return state == 10 ? OuterSort{G::Local} : refuse(kOutSendWrongState);
      if (state >= 0 && state <= 2) return {G::Review};
      if (state >= 3 && state <= 5) return {G::Cancel};
      if (state == 6) return {G::CancelStockout};
      return state == 10 ? OuterSort{G::Local} : refuse(kOutSendWrongState);
    case OuterOp::SubmitToWlb:
      if (kind != kKindWlb) return refuse(kOutSendWrongKind);
      return state >= 0 && state <= 2 ? OuterSort{G::Submit} : refuse(kOutSendWrongState);
  }
  return refuse(kOutSendWrongKind);
}

OuterRow ReadOuterRow(const element& row) {
  OuterRow r;
  r.tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  r.kind = TradeBatch::LeadingIntAttr(row, L"data-OuterTradeType");
  r.state = TradeBatch::LeadingIntAttr(row, L"data-OuterTradeStatus");
  r.tradeNo = GetElemText(row, "[field=TradeNO]");
  return r;
}

}  // namespace trade_outsend

const WindowClassRegistration& CTradeOutSendWindow::Registration() {
  static const WindowClassRegistration r{"TradeOutSendWindow",
                                         "CTradeOutSendWindow",
                                         L"trade/trade_outsend/trade_outsend.html",
                                         L"委外订单",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CTradeOutSendWindow::~CTradeOutSendWindow() { tradeList_ = goodsList_ = logList_ = noteList_ = element(); }

void CTradeOutSendWindow::OnCreate(void*) {
  tradeList_ = FindCtrl(this, "#trade_list");
  goodsList_ = FindCtrl(this, "#goods_list");
  logList_ = FindCtrl(this, "#trade_loglist");
  noteList_ = FindCtrl(this, "#trade_notelist");
  if (tradeList_) tradeList_.xcall("page_bind", {json::value(kOutSendListKey)});
  // The bottom lists keep their statement and read only when an order is clicked.
  if (goodsList_) goodsList_.xcall("attach", {json::value(kOutSendGoodsKey)});
  if (logList_) logList_.xcall("attach", {json::value(kOutSendLogKey)});
  if (noteList_) noteList_.xcall("attach", {json::value(kOutSendNoteKey)});
  currentTab_ = L"tab_goods";
}

bool CTradeOutSendWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  static const EventList map = [this] {
    EventList m;
    AddSpineEvents(m);
    AddSearchEvents(m);
    AddBatchEvents(m);
    AddStateEvents(m);
    AddOuterEvents(m);
    AddQueryEvents(m);
    AddMenuEvents(m);
    m.push_back({});
    return m;
  }();
  return DispatchEventMap(this, map.data(), he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeOutSendWindow::AddSpineEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeOutSendWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn__invalid_goods", BUTTON_CLICK, &W::OnInvalidGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnTradeRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnTradeRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_append_remark", BUTTON_CLICK, &W::OnAppendRemark),
      // The engine's tab strip reports the tab it opened as ACTIVATE_CHILD.
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#bottom_tabinfo", ACTIVATE_CHILD, &W::OnBottomTabChanged),
  });
}

// The list reports row events with the row as the source.
bool CTradeOutSendWindow::OnTradeRowClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!row || row.tag() != L"tr") return false;
  const int tradeId = row.get_attribute_int(L"rec_id", 0);
  if (tradeId < 1) return false;
  try {
    const int notes = TradeUtils::CountTradeNotes(tradeId);
    SetCtrlInt(this, "#note_count", notes);
    if (element count = FindCtrl(this, "#note_count")) {
      count.set_style_attribute(L"color", notes > 0 ? L"red" : nullptr);
      count.set_style_attribute(L"font-size", notes > 0 ? L"1.5em" : nullptr);
    }
  } catch (const std::exception&) {
    // The remarks and lists of the order still show without the note count.
  }
  SetCtrlText(this, "#customer_remark", GetElemText(row, "[field=CustomerRemark]"));
  SetCtrlText(this, "#remark", GetElemText(row, "[field=Remark]"));
  SetCtrlText(this, "#append_remark", row.get_attribute(L"data-AppendRemark", L""));
  BindBottomList(tradeId);
  return true;
}

void CTradeOutSendWindow::BindBottomList(int tradeId) {
  element list;
  const char* key = nullptr;
  bool rebindEmpty = true;  // a list without rows reads again even for the same order
  if (currentTab_ == L"tab_goods") {
    list = goodsList_;
    key = kOutSendGoodsKey;
  } else if (currentTab_ == L"tab_note") {
    list = noteList_;
    key = kOutSendNoteKey;
    rebindEmpty = false;
  } else if (currentTab_ == L"tab_log") {
    list = logList_;
    key = kOutSendLogKey;
  }
  if (!list) return;
  const std::wstring id = std::to_wstring(tradeId);
  const bool same = list.get_attribute(L"trade_id", L"") == id;
  if (same && !(rebindEmpty && !list.find_first(L"tr:not(.header)"))) return;
  list.set_attribute(L"trade_id", id);
  list.xcall("bind", {json::value(key), json::value(tradeId)});
}

bool CTradeOutSendWindow::OnBottomTabChanged(const element&, void* prm) {
  const element tab = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  currentTab_ = tab ? tab.get_attribute(L"panel", L"") : L"";
  const element checked = tradeList_ ? TradeBatch::FirstCheckedRow(tradeList_) : element();
  const int tradeId = checked ? checked.get_attribute_int(L"rec_id", 0) : 0;
  if (tradeId > 0) BindBottomList(tradeId);
  return true;
}

bool CTradeOutSendWindow::OnTradeRowDoubleClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!row || row.tag() != L"tr" || row.get_attribute(L"class", L"") == L"header") return false;
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  if (tradeId > 0)
    BasicTools::OpenDocumentByType(1, hwnd(), tradeId);
  else
    ShowMessage(false, L"无效的订单!", hwnd());
  return true;
}

void CTradeOutSendWindow::OnInvalidGoods() {
  RunWindowModalByName("TradeInvalidGoodsWindow", nullptr, nullptr, nullptr);
}

void CTradeOutSendWindow::OnExport() {
  if (!tradeList_) return;
  try {
    ListExport::ExportListData(tradeList_, hwnd(), {}, nullptr);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

void CTradeOutSendWindow::OnAppendRemark() {
  const element row = tradeList_ ? tradeList_.find_first(L"tr:checked,tr[check=1]") : element();
  if (!row) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  json::value param = json::value::make_map();
  param.set_item("rec_id", json::value(tradeId));
  param.set_item("type", json::value(0));
  if (RunWindowModalByName("TradeInputWindow", hwnd(), &param, nullptr) != 1) return;
  const std::wstring text = param.get_item("AppendRemark").get(L"");
  try {
    TradeUtils::UpdateAppendRemark(tradeId, text);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  SetCtrlText(this, "#append_remark", text);
  row.set_attribute(L"data-AppendRemark", text.c_str());
}

void CTradeOutSendWindow::RefreshAfterOuterOp() {
  if (tradeList_) tradeList_.xcall("refresh", {});
  for (const element* list : {&goodsList_, &noteList_, &logList_})
    if (*list) list->set_attribute(L"trade_id", L"");
}

QV_REGISTER_WINDOW(CTradeOutSendWindow);
