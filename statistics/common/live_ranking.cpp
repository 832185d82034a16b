/*
 * Keeps one ranking list filled with today's figures: window creation, a repeating timer and a
 * click in the sort menu all end in the same rebind. The sort field is the state they share, and
 * the derived class turns it into the key of the statement to bind.
 */
#include "statistics/common/live_ranking.h"

#include <cwctype>
#include <vector>

#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

// The timer's callback holds this, so the timer has to end before the object does.
CLiveRankingWindow::~CLiveRankingWindow() {
  KillThreadTimer(timer_);
  list_ = element();
}

void CLiveRankingWindow::OnCreate(void*) {
  list_ = FindCtrl(this, ListSelector());
  sortField_ = L"TradeCount";
  Refresh();
  StartTimer();
}

bool CLiveRankingWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CLiveRankingWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT,
               "#mnu_tradecount_order,#mnu_goodscount_order,#mnu_goodstotal_order,#mnu_rcvtotal_order",
               MENU_ITEM_CLICK, &W::OnSort),
      {},
  };
  // A page without the sort menu skips the map, and its events go straight to the base class.
  if (Sortable() && DispatchEventMap(this, map, he, group, prm)) return true;
  return CBaseWindow::HandleEvent(he, group, prm);
}

void CLiveRankingWindow::Refresh() {
  if (!list_) return;
  list_.xcall("clear_all", {});
  // Read again at each call, so a window left open past midnight moves to the new day with its
  // next tick.
  const json::value today(GetDateText(0));
  // :TradeTime is bound by name, once however often the statement names it.
  std::vector<json::value> argv{json::value(KeyFor(sortField_)), today};
  // A failed bind is the list's to tell; the next tick tries again.
  list_.xcall("bind", argv);
}

void CLiveRankingWindow::StartTimer() {
  ResetThreadTimer(timer_, SetRepeatTimer(kRefreshMs, [this] { Refresh(); }));
}

bool CLiveRankingWindow::OnSort(const element& he, void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  const element item = p && p->heTarget ? p->heTarget : he;
  std::wstring field = item ? item.get_attribute(L"field", L"") : std::wstring();
  for (wchar_t& c : field) c = static_cast<wchar_t>(std::towlower(c));
  if (field == L"tradecount")
    sortField_ = L"TradeCount";
  else if (field == L"goodscount")
    sortField_ = L"GoodsCount";
  Refresh();
  StartTimer();
  return true;
}
