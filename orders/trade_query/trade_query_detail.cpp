// The order query's detail panel: the clicked order's remarks and copy fields, and
// eleven tabs each read once per order (its `loaded` mark holds the order it shows).
#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "orders/trade_query/trade_query_window.h"
#include "platform/htmlayout/events.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace {

struct QueryDetailTab {
  const wchar_t* panel;
  element CTradeQueryWindow::*view;
  const char* key;
  bool reloadWhenEmpty;  // on a row click, a view without data rows reads again
};

int RowOrderId(const element& row) {
  if (!row) return 0;
  const std::wstring text = row.get_attribute(L"rec_id", L"");
  wchar_t* end = nullptr;
  const long v = text.empty() ? 0 : std::wcstol(text.c_str(), &end, 10);
  return (!text.empty() && *end == 0 && v > 0 && v <= 0x7fffffff) ? static_cast<int>(v) : 0;
}

bool HasDataRow(const element& list) { return list && list.find_first(L"tr:not(.header)"); }

std::wstring CellOf(const element& row, const wchar_t* selector) {
  const element cell = row ? row.find_first(selector) : element();
  return cell ? cell.text() : L"";
}

}  // namespace

void CTradeQueryWindow::AddDetailEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQueryWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnTradeRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#bottom_tabinfo", ACTIVATE_CHILD, &W::OnDetailTabExpanded),
  });
}

bool CTradeQueryWindow::LoadDetailTab(const std::wstring& tab, int tradeId, bool click) {
  static const QueryDetailTab kTabs[] = {
      {L"tab_goods", &CTradeQueryWindow::goodsList_, "trade_query__select_trade_goods", true},
      {L"tab_tradeinfo", &CTradeQueryWindow::tradeInfo_, "trade_chk__get_part_tradeinfo_by_tradeid", false},
      {L"tab_stock", &CTradeQueryWindow::stockList_, "trade_query__trade_goods_stock", true},
      {L"tab_pay", &CTradeQueryWindow::payList_, "trade_chk__trade_pay", false},
      {L"tab_sellback", &CTradeQueryWindow::sellbackList_, "sellback__all_by_tradeid", false},
      {L"tab_servicescase", &CTradeQueryWindow::serviceCaseList_, "servicescase_get_all_by_tradeid", false},
      {L"tab_note", &CTradeQueryWindow::noteList_, "trade_chk__trade_note", false},
      {L"tab_log", &CTradeQueryWindow::logList_, "trade_chk__trade_log", true},
      {L"tab_drawback_history", &CTradeQueryWindow::drawbackList_, "trade_query_drawback_history", false},
      {L"tab_logisticinfo", &CTradeQueryWindow::logisticInfoList_, "logistic_way_info", false},
      {L"tab_moreorder", &CTradeQueryWindow::moreOrderList_, "trade_chk_trade_moreorder", false},
  };
  for (const QueryDetailTab& t : kTabs) {
    if (tab != t.panel) continue;
    const element& view = this->*t.view;
    if (!view) return false;
    if (view.get_attribute_int(L"loaded", 0) == tradeId && !(click && t.reloadWhenEmpty && !HasDataRow(view)))
      return false;
    const std::wstring mark = std::to_wstring(tradeId);
    if (t.view != &CTradeQueryWindow::drawbackList_) view.set_attribute(L"loaded", mark);
    view.xcall("bind", {json::value(t.key), json::value(tradeId)});
    if (t.view == &CTradeQueryWindow::drawbackList_) view.set_attribute(L"loaded", mark);
    return true;
  }
  return false;
}

// Stock rows of an order still to be sent show what it would leave: grey where the
// order's own count uses the rest up; of a sent one, yellow where nothing is left.
void CTradeQueryWindow::ColourStockRows(int tradeStatus) {
  if (!stockList_) return;
  const unsigned fixed = static_cast<unsigned>(stockList_.get_attribute_int(L"fixedrows", 0));
  unsigned index = 0;
  for (unsigned i = 0; i < stockList_.children_count(); ++i) {
    const element row = stockList_.child(i);
    if (row.tag() != L"tr" || index++ < fixed) continue;
    const decimal available(CellOf(row, L"[field=AvailableStock]"));
    if (tradeStatus > 4) {
      if (available <= decimal(0)) row.set_style_attribute(L"background-color", L"#ffff80");
    } else if (available - decimal(row.get_attribute(L"data-SellCount", L"0")) <= decimal(0)) {
      row.set_style_attribute(L"background-color", L"#c0c0c0");
    }
  }
}

bool CTradeQueryWindow::OnTradeRowClick(const element&, void* prm) {
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (row && row.tag() != L"tr") row = row.find_nearest_parent(L"tr");
  if (!row) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return true;
  }
  const int tradeId = RowOrderId(row);
  if (tradeId < 1) return false;
  try {
    const int notes = TradeUtils::CountTradeNotes(tradeId);
    SetCtrlInt(this, "#note_count", notes);
    if (const element count = FindCtrl(this, "#note_count")) {
      count.set_style_attribute(L"color", notes > 0 ? L"red" : nullptr);
      count.set_style_attribute(L"font-size", notes > 0 ? L"1.5em" : nullptr);
    }
    SetCtrlText(this, "#customer_remark", row.get_attribute(L"data-CustomerRemark", L""));
    SetCtrlText(this, "#remark", row.get_attribute(L"data-Remark", L""));
    SetCtrlText(this, "#append_remark", row.get_attribute(L"data-AppendRemark", L""));
    SetCtrlInt(this, "#sel_flag", row.get_attribute_int(L"data-TradeFlagID", 0));
    SetCtrlText(this, "#edt_tradeno", CellOf(row, L"[field=TradeNO]"));
    SetCtrlText(this, "#edt_nickname", CellOf(row, L"[field=NickName]"));
    SetCtrlText(this, "#edt_tradeno2", row.get_attribute(L"data-TradeNO2", L""));
    SetCtrlText(this, "#edt_postid", CellOf(row, L"[field=PostID]"));
    if (LoadDetailTab(currentDetailTab_, tradeId, true) && currentDetailTab_ == L"tab_stock")
      ColourStockRows(row.get_attribute_int(L"data-TradeStatus", 0));
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}

bool CTradeQueryWindow::OnDetailTabExpanded(const element&, void* prm) {
  const element tab = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (tab) {
    const std::wstring panel = tab.get_attribute(L"panel", L"");
    if (panel.empty()) return false;
    currentDetailTab_ = panel;
  }
  const element row = tradeList_ ? tradeList_.find_first(L"tr:checked") : element();
  const int tradeId = RowOrderId(row);
  if (tradeId < 1) return false;
  try {
    LoadDetailTab(currentDetailTab_, tradeId, false);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}
