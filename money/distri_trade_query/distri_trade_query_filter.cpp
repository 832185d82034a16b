// The filter panel: date ranges, provinces, shops and statuses as one bound
// condition. It filters only once some value of the panel changed.
#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "money/distri_trade_query/distri_trade_query_window.h"
#include "platform/base/textconv.h"

using htmlayout::dom::element;

namespace {

void AddRange(CDistributorTradeQueryWindow* w, OrderFilterWhere& where, const char* column, const char* begin,
              const char* end) {
  // Each bound is read from two controls, such as regtime_start for the day and regtime_start_time
  // for the hour. A missing control counts as empty text.
  const auto text = [&](const char* id) {
    const element date = FindCtrl(w, (std::string("#") + id).c_str());
    const element time = FindCtrl(w, (std::string("#") + id + "_time").c_str());
    return OrderFilterDateAndTime(date ? OrderFilterControlText(date) : std::wstring(),
                                  time ? OrderFilterControlText(time) : std::wstring());
  };
  OrderFilterRange(where, column, text(begin), text(end));
}

}  // namespace

// Returns false in every case, so the event still reaches the other handlers of the control. The
// mark it leaves is what OnFilter looks for.
bool CDistributorTradeQueryWindow::OnPanelChanged(const element& he, void* prm) {
  const element target = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->heTarget;
  const element source = target ? target : he;
  // A button changes state when pressed without altering any condition, so it must not mark the
  // panel.
  if (source.tag() == L"button") return false;
  if (const element panel = FindCtrl(this, "#tradesort")) panel.set_attribute(L"changed", L"true");
  return false;
}

// All conditions land in one object, each helper adding its own column. It writes nothing to the
// window, so a stop thrown on the way leaves the list as it was.
OrderFilterWhere CDistributorTradeQueryWindow::FilterWhere() {
  OrderFilterWhere w;
  AddRange(this, w, "tl.TradeTime", "regtime_start", "regtime_over");
  AddRange(this, w, "tl.PayTime", "tradetime_start", "tradetime_over");
  AddRange(this, w, "tl.SndTime", "sndtime_start", "sndtime_over");
  OrderFilterProvinces(w, FindCtrl(this, "#sel_province"), "tl.Province");
  OrderFilterIdList(w, "tl.ShopID", OrderFilterIds(GetCtrlValue(this, "#shop")));
  OrderFilterIdList(w, "tl.TradeStatus", OrderFilterIds(GetCtrlValue(this, "#trade_status widget")));
  return w;
}

void CDistributorTradeQueryWindow::OnFilter() {
  if (!enabled_) return;
  const element panel = FindCtrl(this, "#tradesort");
  if (!panel || !panel.has_attribute(L"changed")) return;
  try {
    const OrderFilterWhere w = FilterWhere();
    // Refilled before the bind, as before every page bind of this window, so that the shops follow
    // the current settings.
    distri_trade_query::RebuildDistributorShopList();
    if (!BindOrderFilter(tradeList_, "distri_trade_query__sort_trades", w)) throw std::runtime_error("bind");
  } catch (const OrderFilterStop& stop) {
    ShowMessage(false, stop.text, hwnd());
    return;
  } catch (const std::exception&) {
    ShowMessage(false, L"筛选失败！", hwnd());
    return;
  }
  // Reached only after a successful bind; both failures return above and leave the detail tabs
  // matching the rows still shown.
  MarkTabsStale();
}

void CDistributorTradeQueryWindow::OnReset() {
  if (const element panel = FindCtrl(this, "#tradesort")) ResetOrderFilterPanel(panel);
}
