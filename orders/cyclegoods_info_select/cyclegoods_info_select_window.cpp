/*
 * Lists goods from the server in one table and shows the specs of the clicked row in a second one.
 * Searching and refreshing rebind the goods table through its page_bind script method, passing a
 * query key and, for a search, the keyword. Opening the window takes the same path as a refresh.
 * Saving reads the ticked rows' attributes back from the page, so no separate copy of the goods is
 * kept, and appends them to the caller's vector. That vector is held by pointer and must outlive
 * the window.
 */
#include "orders/cyclegoods_info_select/cyclegoods_info_select_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

constexpr const char* kCycleAll = "trade_cycle_goodsinfo";

// Takes the row from the event's own parameters. Null parameters, a missing element or a target
// other than a tr give an empty element, which the caller then turns away by its missing rec_id.
element CycleEventRow(void* prm) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  return p && p->he && p->he.tag() == L"tr" ? p->he : element();
}

}  // namespace

const WindowClassRegistration& CCycleGoodsInfoSelectWindow::Registration() {
  // A function-local static is built on the first call, so registration during static
  // initialisation gets a finished object and the returned reference stays valid.
  static const WindowClassRegistration r{"CycleGoodsInfoSelectWindow", "CCycleGoodsInfoSelectWindow",
                                         L"trade/trade_cycle/cyclegoods_info_select.html", L"添加周期货品", 900, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CCycleGoodsInfoSelectWindow::~CCycleGoodsInfoSelectWindow() { goodsList_ = element(); }

void CCycleGoodsInfoSelectWindow::OnCreate(void* param) {
  // The cast is unchecked: a caller has to pass exactly this vector type or null.
  chosen_ = static_cast<std::vector<json::value>*>(param);
  goodsList_ = FindCtrl(this, "#goods_list");
  OnShowAll();
}

bool CCycleGoodsInfoSelectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CCycleGoodsInfoSelectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel,#btn_refresh", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_CLICK, &W::OnGoodsRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  // Events that no entry of the table handles go on to the base window.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// The keyword is bound as a value as the user typed it, so a quote matches itself.
void CCycleGoodsInfoSelectWindow::OnSearch() {
  // The keyword is trimmed before the empty test, so blanks alone are refused and the list stays
  // as it was.
  const std::wstring keyword = Trim(GetCtrlText(this, "#edit_keyword", L""));
  if (keyword.empty()) {
    ShowMessage(false, L"请输入搜索内容！", hwnd());
    return;
  }
  if (goodsList_) {
    // Type 1 passes the keyword unchanged, while type 2 wraps it for a contains match, so "milk"
    // is bound as "%milk%". Other values, including the fallback 0, load the full list and leave
    // the keyword unused.
    switch (GetCtrlInt(this, "#sel_search_type", 0)) {
      case 1: goodsList_.xcall("page_bind", {json::value("trade_cycle_goodsinfo_byCycleNo"), json::value(keyword)}); break;
      case 2:
        goodsList_.xcall("page_bind",
                         {json::value("trade_cycle_goodsinfo_byCycleName"), json::value(L"%" + keyword + L"%")});
        break;
      default: goodsList_.xcall("page_bind", {json::value(kCycleAll)}); break;
    }
  }
  SetCtrlText(this, "#edit_keyword", L"");
}

void CCycleGoodsInfoSelectWindow::OnShowAll() {
  if (goodsList_) goodsList_.xcall("page_bind", {json::value(kCycleAll)});
}

bool CCycleGoodsInfoSelectWindow::OnGoodsRowClick(const element&, void* prm) {
  const element row = CycleEventRow(prm);
  const int cycleId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  // A row without a positive rec_id leaves the spec list untouched and reports the click as
  // unhandled.
  if (cycleId < 1) return false;
  // Goods type 2 has its own detail query; every other value, a missing attribute included, uses
  // the "same" query.
  const char* key = TradeBatch::LeadingIntAttr(row, L"data-GoodsType") == 2 ? "cycle_goods_info_detail_different"
                                                                           : "cycle_goods_info_detail_same";
  if (element specs = FindCtrl(this, "#spec_list")) specs.xcall("page_bind", {json::value(key), json::value(cycleId)});
  return true;
}

void CCycleGoodsInfoSelectWindow::OnSave() {
  const std::vector<element> rows = TradeBatch::CheckedRows(goodsList_);
  if (rows.empty()) {
    ShowMessage(false, L"未选择要添加的货品！", hwnd());
    return;
  }
  if (chosen_) {
    // Rows go after whatever the vector already holds, in the order CheckedRows returns them.
    for (const element& row : rows) {
      json::value m = json::value::make_map();
      m.set_item("CycleID", json::value(TradeBatch::LeadingIntAttr(row, L"rec_id")));
      m.set_item("CycleNO", json::value(std::wstring(row.get_attribute(L"data-CycleNO", L""))));
      m.set_item("CycleName", json::value(std::wstring(row.get_attribute(L"data-CycleName", L""))));
      m.set_item("nGoodsType", json::value(TradeBatch::LeadingIntAttr(row, L"data-GoodsType")));
      chosen_->push_back(m);
    }
  }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CCycleGoodsInfoSelectWindow);
