/*
 * Shows one distributor's balance ledger for a chosen period. OnFilter passes the page's dates and
 * distributor to LedgerFilter, which gives either a condition or a refusal text, and binds the
 * list with the condition. The two menu handlers and the export work on what the list then holds:
 * TickedOrder turns the ticked row into an order id, which opens the order itself or its ledger
 * rows. Opening the tab sets a default period but binds no rows.
 */
#include "money/distri_validbalance_chglog/distri_validbalance_chglog_window.h"

#include <cwchar>
#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/sql_filter.h"
#include "money/common/period_check.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

namespace {

// The OperationType of ledger rows that belong to an order. TickedOrder tests rows against it and
// OnOrderBalanceDetail queries by it, so both must use the same value.
constexpr int kOrderOperation = 3;

}  // namespace

const WindowClassRegistration& CDistriValdBalanceChglogWindow::Registration() {
  static const WindowClassRegistration r{"DistriValdBalanceChglogWindow",
                                         "CDistriValdBalanceChglogWindow",
                                         L"money/distributor/distri_validbalance_chglog.html",
                                         L"分销商可用余额台账",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CDistriValdBalanceChglogWindow::~CDistriValdBalanceChglogWindow() = default;

void CDistriValdBalanceChglogWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#chg_list");
  SetDefaultPeriod();
}

bool CDistriValdBalanceChglogWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CDistriValdBalanceChglogWindow;
  // Built once, on the first event; the empty entry at the end closes the table. Events it does
  // not handle go on to CEmbeddedWindow.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnResetFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_fold", BUTTON_CLICK, &W::OnFoldPanel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_detail", MENU_ITEM_CLICK, &W::OnOrderDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_valid_chglog_trade", MENU_ITEM_CLICK, &W::OnOrderBalanceDetail),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Shared by OnCreate and OnResetFilter, so a reset gives the same period rule as a fresh tab.
void CDistriValdBalanceChglogWindow::SetDefaultPeriod() {
  SetCtrlText(this, "#reg_date_begin", GetDateText(-1));
  SetCtrlText(this, "#reg_date_end", GetNowText());
}

std::optional<db::SqlFilter> CDistriValdBalanceChglogWindow::LedgerFilter(const std::wstring& start,
                                                                          const std::wstring& end,
                                                                          int distributorId,
                                                                          const wchar_t*& refusal) {
  // A null refusal means the period is accepted; whenever nothing is returned, refusal holds the
  // text to show.
  refusal = money::CheckPeriod(start, end);
  if (refusal) return std::nullopt;
  // Only the dates count: the period runs from the first day's start to the last day's end.
  const int64_t from = ParseDateTimeText(start, false);
  const int64_t to = ParseDateTimeText(end, false);
  if (from < 0 || to < 0) {
    refusal = money::kPeriodMissing;
    return std::nullopt;
  }
  // -1 is what OnResetFilter puts into the choice and 0 is OnFilter's fallback for an unreadable
  // one; both mean that no distributor is chosen.
  if (distributorId == -1 || distributorId == 0) {
    refusal = L"请选择分销商";
    return std::nullopt;
  }
  db::SqlFilter f;
  // The end is cut to its 10 date characters and given the day's last second: an end of 2024-03-31
  // becomes "2024-03-31 23:59:59", so rows of that whole day are within BETWEEN. WHERE TRUE lets
  // the distributor's condition follow as a further one.
  f.Add(" WHERE TRUE  AND clog.CreateTime BETWEEN :start AND :end",
        {{"start", db::SqlValue(FormatLocalTime(from))},
         {"end", db::SqlValue(FormatLocalTime(to).substr(0, 10) + L" 23:59:59")}});
  f.AddEquals("clog.DistributorID", "distributor", db::SqlValue(distributorId));
  return f;
}

void CDistriValdBalanceChglogWindow::OnFilter() {
  const wchar_t* refusal = nullptr;
  const std::optional<db::SqlFilter> f =
      LedgerFilter(GetCtrlText(this, "#reg_date_begin", L""), GetCtrlText(this, "#reg_date_end", L""),
                   GetCtrlInt(this, "#distributor_list", 0), refusal);
  if (!f) return ShowMessage(false, refusal, nullptr);
  if (list_) list_.xcall("page_bind", {json::value("distri_validbalance__chglog"), f->ToValue()});
}

// Only the inputs are reset. The list keeps its rows until the next OnFilter, which refuses until
// a distributor is chosen again.
void CDistriValdBalanceChglogWindow::OnResetFilter() {
  SetDefaultPeriod();
  if (const element choice = FindCtrl(this, "#distributor_list")) choice.set_value(json::value(-1));
}

// The state is the mere presence of the body's panel_hidden attribute; its value stays empty.
void CDistriValdBalanceChglogWindow::OnFoldPanel() {
  const element body = FindCtrl(this, "body");
  if (!body) return;
  if (body.has_attribute(L"panel_hidden"))
    body.remove_attribute(L"panel_hidden");
  else
    body.set_attribute(L"panel_hidden", L"");
}

// Looks only at the first ticked row. Callers need just test for a positive id, since the user has
// already been told why on each 0.
int CDistriValdBalanceChglogWindow::TickedOrder() {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!row) return ShowMessage(false, L"请选择查看记录!", hwnd()), 0;
  // Must come before TargetID is read: that column is taken as an order id only on rows of the
  // order type.
  if (WholeIntAttr(row, L"data-OperationType") != kOrderOperation)
    return ShowMessage(false, L"该记录非订单类型", hwnd()), 0;
  const int tradeId = WholeIntAttr(row, L"data-TargetID");
  if (tradeId <= 0) return ShowMessage(false, L"无效的订单!", hwnd()), 0;
  return tradeId;
}

void CDistriValdBalanceChglogWindow::OnOrderDetail() {
  // Not const, as its address is handed to the window; the local lives until the modal call
  // returns.
  int tradeId = TickedOrder();
  if (tradeId > 0) RunWindowModalByName("TradeDetailWindow", hwnd(), &tradeId, nullptr);
}

void CDistriValdBalanceChglogWindow::OnOrderBalanceDetail() {
  const int tradeId = TickedOrder();
  if (tradeId <= 0) return;
  // Filters by order alone, without the tab's period or distributor, so changes of that order
  // outside the listed period appear too.
  db::SqlFilter f;
  f.AddEquals("clog.OperationType", "operation", db::SqlValue(kOrderOperation))
      .AddEquals("clog.TargetID", "target", db::SqlValue(tradeId));
  MoneyUtils::OpenCommonDetailWindow(L"可用余额变化明细", {}, hwnd(), "distri_valid_chglog_trade",
                                     f.ToValue());
}

void CDistriValdBalanceChglogWindow::OnExport() {
  if (!list_) return;
  // A failed export ends in a message here instead of an exception leaving the event handler.
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception&) {
    ShowMessage(false, L"导出失败！", hwnd());
  }
}

QV_REGISTER_WINDOW(CDistriValdBalanceChglogWindow);
