/*
 * Shows how many records wait in each queue and opens the queue that is clicked. RefreshAll()
 * starts three short timers, each of which runs one statement through Count() and writes its rows
 * into the page's spans. The statement number ties kCountSql, kCountDelayMs, kSpanSets and
 * countTimers_ together, so the four must keep the same order. A separate repeating timer calls
 * RefreshAll() while automatic refresh is on.
 */
#include "statistics/schedules/schedules_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/row_cursor.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/main_window_link.h"

using htmlayout::dom::element;

namespace {

// Links a CountType from the SQL to the span that shows it; the suffix is appended to the number.
struct CountSpan {
  int type;
  const char* selector;
  const wchar_t* suffix;
};

// The types are those numbered in kCountSql[0]; a type changed there must change here too, or its
// count lands in another span or in none.
const CountSpan kPurchaseSpans[] = {
    {1, "#purchase_check", L"个未审核"},
    {2, "#purchase_order_arrival", L"个未审核"},
    {3, "#purchase_return_send", L"个未结算"},
    {4, "#purchase_order_settlement", L"个未结算"},
    {5, "#sp_salesservice_wait_handle", L"个未处理"},
    {6, "#sp_salesservice_wait_close", L"个未关闭"},
    {7, "#sp_pt_refund_wait_handle", L"个待处理"},
    {8, "#trade_wait_weight", L"个待称重"},
};
// Types of kCountSql[1]. Types 1 and 7 both read g_sellback_list but differ in TradeStatus, 4
// against 5.
const CountSpan kStockSpans[] = {
    {1, "#sellback_check", L"个未审核"},
    {2, "#sellback_settlement", L"个未结算"},
    {3, "#stock_in", L"个未审核入库"},
    {4, "#stock_out", L"个未审核出库"},
    {5, "#stock_transfer", L"个未审核"},
    {6, "#stock_pd_order", L"个未盘点"},
    {7, "#sellback_stockinchk", L"个未审核入库"},
};
// Types of kCountSql[2]. Types 3, 4 and 5 split the trades of status 5 that are not stocked out:
// not yet printed is 4, printed without a picker is 5, printed with a picker is 3.
const CountSpan kOrderSpans[] = {
    {1, "#trade_order_check", L"个未审核"},    {2, "#trade_finance_check", L"个未审核"},
    {3, "#trade_scanning_check", L"个未扫描"}, {4, "#trade_printing_check", L"个未打印"},
    {5, "#trade_picking_check", L"个未拣货"},  {6, "#trade_auto_pretrade", L"个预订单"},
};

struct SpanSet {
  const CountSpan* spans;
  int size;
};
// The sizes are written by hand and bound the loops in Count(): one too large reads past the
// array, one too small leaves the last spans untouched.
const SpanSet kSpanSets[3] = {{kPurchaseSpans, 8}, {kStockSpans, 7}, {kOrderSpans, 6}};

}  // namespace

// Each branch is a COUNT without GROUP BY, so it returns a row even when nothing waits, and the
// span then shows 0 instead of keeping an old number.
const char* const CSchedulesWindow::kCountSql[3] = {
    "SELECT 1 AS CountType, COUNT(1) AS RecordCount FROM g_purchase_order WHERE CurStatus=0 "
    "UNION ALL SELECT 2, COUNT(1) FROM g_purchase_arrivalorder WHERE CurStatus=0 "
    "UNION ALL SELECT 3, COUNT(1) FROM g_purchase_return WHERE CurStatus=0 "
    "UNION ALL SELECT 4, COUNT(1) FROM g_purchase_arrivalorder WHERE CurStatus=1 "
    "UNION ALL SELECT 5, COUNT(1) FROM g_services_caselist WHERE CurStatus=0 "
    "UNION ALL SELECT 6, COUNT(1) FROM g_services_caselist WHERE CurStatus=1 "
    "UNION ALL SELECT 7, COUNT(1) FROM g_api_refundlist WHERE RefundStatus=0 "
    "UNION ALL SELECT 8, COUNT(1) FROM g_trade_tradelist WHERE TradeStatus=5 AND bStockOut>0",
    "SELECT 1 AS CountType, COUNT(1) AS RecordCount FROM g_sellback_list WHERE TradeStatus=4 "
    "UNION ALL SELECT 2, COUNT(1) FROM g_sellback_list WHERE TradeStatus=1 "
    "UNION ALL SELECT 3, COUNT(1) FROM g_stock_stockin WHERE STATUS=0 "
    "UNION ALL SELECT 4, COUNT(1) FROM g_stock_stockout WHERE status=0 "
    "UNION ALL SELECT 5, COUNT(1) FROM g_stock_transfer WHERE STATUS=0 "
    "UNION ALL SELECT 6, COUNT(1) FROM g_stock_pd WHERE STATUS=0 "
    "UNION ALL SELECT 7, COUNT(1) FROM g_sellback_list WHERE TradeStatus=5",
    "SELECT 1 AS CountType, COUNT(1) AS RecordCount FROM g_trade_tradelist WHERE TradeStatus=2 "
    "UNION ALL SELECT 2, COUNT(1) FROM g_trade_tradelist WHERE TradeStatus=4 "
    "UNION ALL SELECT 3, COUNT(1) FROM g_trade_tradelist WHERE TradeStatus=5 AND bStockout=0 AND "
    "bPrintExpress>0 "
    "AND PickerID>0 "
    "UNION ALL SELECT 4, COUNT(1) FROM g_trade_tradelist WHERE TradeStatus=5 AND bStockout=0 AND "
    "bPrintExpress=0 "
    "UNION ALL SELECT 5, COUNT(1) FROM g_trade_tradelist WHERE TradeStatus=5 AND bStockout=0 AND "
    "bPrintExpress>0 "
    "AND PickerID=0 "
    "UNION ALL SELECT 6, COUNT(1) FROM g_trade_tradelist WHERE TradeStatus=1",
};

const WindowClassRegistration& CSchedulesWindow::Registration() {
  static const WindowClassRegistration r{"SchedulesWindow",
                                         "CSchedulesWindow",
                                         L"statistic/sta_schedules/schedules.html",
                                         L"待办事项",
                                         1400,
                                         720,
                                         0x120B0000,
                                         0x520B0000,
                                         0};
  return r;
}

// The timer callbacks hold a bare this, so none may fire after the window is gone.
CSchedulesWindow::~CSchedulesWindow() {
  KillThreadTimer(timer_);
  for (win::UINT& t : countTimers_) KillThreadTimer(t);
}

void CSchedulesWindow::OnCreate(void*) {
  RefreshAll();
}

bool CSchedulesWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSchedulesWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_settlement", BUTTON_CLICK, &W::OnSettlement),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[target]", BUTTON_CLICK, &W::OnOpenQueue),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh", BUTTON_CLICK, &W::RefreshAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#chk_autorefresh", BUTTON_STATE_CHANGED, &W::OnAutoRefresh),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSchedulesWindow::RefreshAll() {
  // One statement per turn of the message loop: the board stays responsive between them.
  bool scheduled = true;
  // Resetting replaces a count still pending from an earlier refresh, so two quick refreshes do
  // not queue the same statement twice.
  for (int i = 0; i < 3; ++i) {
    ResetThreadTimer(countTimers_[i], SetTimeout(kCountDelayMs[i], [this, i] {
                       // This one-shot timer has fired, so its id is forgotten before the query;
                       // otherwise the destructor or the next refresh would kill an id that is no
                       // longer ours.
                       countTimers_[i] = 0;
                       Count(i);
                     }));
    // An id of 0 means the timer could not be set. The loop still goes on to the other statements,
    // and one message follows at the end.
    scheduled = scheduled && countTimers_[i] != 0;
  }
  // The time shown is when the refresh was started; the counts arrive a little later, after the
  // delays in kCountDelayMs.
  SetCtrlText(this, "#lasttime", GetNowText());
  if (!scheduled) ShowMessage(false, L"网络错误，请重试", hwnd());
}

// The count spans are buttons for their clicks, so their text is written as text: a
// button's value would not show.
void CSchedulesWindow::Show(const char* selector, const std::wstring& text) {
  SetElemInnerText(root(), selector, text.c_str());
}

void CSchedulesWindow::Count(int statement) {
  // The set must belong to the same statement, because type numbers start again at 1 in each one.
  const SpanSet& set = kSpanSets[statement];
  try {
    db::RowCursor rows(*CreateDbConnection(), PrepareSql(*CreateDbConnection(), kCountSql[statement]));
    while (rows.Next()) {
      // Rows are matched by type and not by position, as UNION ALL promises no order. From
      // statement 0, the row (3, 12) writes "12个未结算" into #purchase_return_send; a type without a
      // span is ignored.
      const long long type = db::CellInt(rows, 0), count = db::CellInt(rows, 1);
      for (int i = 0; i < set.size; ++i)
        if (set.spans[i].type == type)
          Show(set.spans[i].selector, std::to_wstring(count) + set.spans[i].suffix);
    }
  } catch (const std::exception&) {
    // The board refreshes unattended: no box; a count it could not read is not shown
    // as if it were current, and the other statements still run.
    for (int i = 0; i < set.size; ++i) Show(set.spans[i].selector, L"");
  }
}

// Finds the menu item named by the clicked span's target attribute and clicks it on the user's
// behalf. Returning false leaves the event to other handlers; true means it was dealt with, even
// if only by a message.
bool CSchedulesWindow::OnOpenQueue(const element& he, void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  element span = p && p->heTarget ? p->heTarget : he;
  // The click may come from an element inside the span, so the nearest ancestor that carries the
  // attribute is used.
  if (span && !span.test(L"[target]")) span = span.find_nearest_parent(L"[target]");
  const std::wstring target = span ? span.get_attribute(L"target", L"") : std::wstring();
  if (target.empty()) return false;
  const element item = BasicTools::MainMenuItem(target);
  if (!item) {
    ShowMessage(false, L"无明细界面", hwnd());
    return true;
  }
  // The same check the main window makes when the item is chosen; the page's hiding
  // of the item is only its look.
  if (!BasicTools::MayOpenMainMenuItem(item)) {
    ShowMessage(false, L"权限不足！", hwnd());
    return true;
  }
  // Posted, not sent: this handler returns before the main window reacts to the click.
  item.post_event(htmlayout::MENU_ITEM_CLICK, 0, item);
  return true;
}

// Settlement opens its selection dialog directly instead of clicking a menu item, but takes the
// user's right from the item li_m_purchasebalance.
void CSchedulesWindow::OnSettlement() {
  const element item = BasicTools::MainMenuItem(L"li_m_purchasebalance");
  if (item && !BasicTools::MayOpenMainMenuItem(item)) {
    ShowMessage(false, L"权限不足！", hwnd());
    return;
  }
  RunWindowModalByName("PurchaseAOrderSelectWindow", hwnd(), nullptr, nullptr);
}

void CSchedulesWindow::OnAutoRefresh() {
  const int on = GetCtrlInt(this, "#chk_autorefresh", 0);
  const int minutes = GetCtrlInt(this, "#select_time", 0);
  if (minutes < 1) return;
  if (!on) {
    KillThreadTimer(timer_);
    return;
  }
  // Replaces the running timer, so ticking the box again never leaves two refreshing side by side.
  // Five minutes become 300000 ms.
  ResetThreadTimer(timer_,
                   SetRepeatTimer(static_cast<win::UINT>(minutes) * 60000u, [this] { RefreshAll(); }));
}

QV_REGISTER_WINDOW(CSchedulesWindow);
