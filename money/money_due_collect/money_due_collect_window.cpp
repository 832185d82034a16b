/*
 * Builds a condition from the page's counterpart, dates and origin for the base frame to run, and
 * opens one counterpart's dues on a double click. The dates and origin pass through two stages:
 * ReadFilter stores them as pending, and OnFiltered turns them into the kept ones. The drill-down
 * builds its own condition from the kept values and the clicked row, so editing the controls
 * without filtering again does not change what it lists.
 */
#include "money/money_due_collect/money_due_collect_window.h"

#include <string>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/sql_value.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

namespace {

// One key fills the first two places here, the third is null and the group in braces is empty; the
// settled window passes different keys in all of these.
const CDueLedgerFrame::Keys kCollectKeys{
    "money_due_collect_filter", "money_due_collect_filter", nullptr, {}, "#tb_list",
};

}  // namespace

const WindowClassRegistration& CMoneyDueColectWindow::Registration() {
  static const WindowClassRegistration r{"MoneyDueCollectWindow",
                                         "CMoneyDueColectWindow",
                                         L"money/money_due/money_due_collect.html",
                                         L"应收应付汇总帐",
                                         500,
                                         350,
                                         // An overlapped window in its tab, as the registry's style group has it.
                                         0x10CF0000,
                                         0x50CF0000,
                                         0};
  return r;
}

CMoneyDueColectWindow::CMoneyDueColectWindow() : CDueLedgerFrame(kCollectKeys) {}
CMoneyDueColectWindow::~CMoneyDueColectWindow() = default;

bool CMoneyDueColectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyDueColectWindow;
  // The window's own entry is tried first; an event it does not handle goes on to the base frame,
  // which has to stay last in the chain.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_DBL_CLICK, &W::OnCounterpartDblClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CDueLedgerFrame::HandleEvent(he, group, prm);
}

// An unreadable counterpart or date ends this before the pending values are touched. They are
// written here and not into the kept ones, because at this point the filter has not run yet.
std::optional<OrderFilterWhere> CMoneyDueColectWindow::ReadFilter() {
  OrderFilterWhere w;
  if (!ReadCounterpartAndDates(w)) return std::nullopt;
  // -1 stands for no choice, the same value both origin fields start with.
  pendingOrigin_ = GetCtrlInt(this, "#sel_operationtype", -1);
  due_ledger::AddOrigin(w, pendingOrigin_);
  pendingRange_ = money_list::ReadDatePair(OrderFilterControlText(FindCtrl(this, "#date_reg_begin")),
                                           OrderFilterControlText(FindCtrl(this, "#date_reg_end")));
  return w;
}

void CMoneyDueColectWindow::OnFiltered() {
  keptRange_ = pendingRange_;
  keptOrigin_ = pendingOrigin_;
  if (!list_) return;
  // Shown on the list for whoever reads the page; the drill-down uses the kept values.
  list_.set_attribute(L"timebegin", qv::Utf8ToWide(keptRange_.begin.substr(0, 10)).c_str());
  list_.set_attribute(L"timeend", qv::Utf8ToWide(keptRange_.end.substr(0, 10)).c_str());
  list_.set_attribute(L"opt", std::to_wstring(keptOrigin_).c_str());
}

bool CMoneyDueColectWindow::OnCounterpartDblClick(const element&, void* prm) {
  // The row double-clicked, whatever the clicks did to its mark; else the first marked.
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // The event may name a cell or something inside it, while the data attributes are read from the
  // table row, so the search climbs to the nearest tr.
  if (row && !row.test(L"tr")) row = row.find_nearest_parent(L"tr");
  if (!row || !row.get_attribute(L"data-CustomerID")) row = list_ ? TradeBatch::FirstCheckedRow(list_) : element();
  // With neither a usable clicked row nor a marked one the event still counts as handled, and no
  // window opens.
  if (!row) return true;
  OrderFilterWhere w;
  money_list::AddDatePair(w, "CreateTime", keptRange_);
  due_ledger::AddOrigin(w, keptOrigin_);
  // A counterpart is told by its type and its ID together, so both are bound; the ID alone would
  // not say which type it belongs to.
  w.Bind(" AND CustomerType=? ", db::SqlValue(TradeBatch::LeadingIntAttr(row, L"data-CustomerType")));
  w.Bind(" AND CustomerID=? ", db::SqlValue(TradeBatch::LeadingIntAttr(row, L"data-CustomerID")));
  MoneyUtils::OpenCommonDetailWindow(L"应收应付详细", {}, hwnd(), "money_due_collect_filter_detail",
                                     w.filter().ToValue());
  return true;
}

QV_REGISTER_WINDOW(CMoneyDueColectWindow);
