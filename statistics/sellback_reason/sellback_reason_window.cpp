/*
 * Sums returns per reason over a range of registration dates and adds a totals row worked out from
 * the cells on screen. A search checks both dates, Bind fills the list and writes status and range
 * onto the table as attributes, and AddTotalsRow then appends the sums. A double click rebuilds
 * its filter from those attributes, not from the controls, so changing a control without searching
 * does not alter what a row opens.
 */
#include "statistics/sellback_reason/sellback_reason_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/sql_filter.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/platform_order_list.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"
#include "statistics/common/returns.h"
#include "statistics/common/sales_scope.h"

using htmlayout::dom::element;

namespace {

// Statuses 0 (awaiting stock-in) and 2 (cancelled) stay out of "全部".
db::SqlFilter ReasonScope(int status, const std::string& begin, const std::string& end) {
  db::SqlFilter f;
  sta_returns::AddStatusChoice(f, "TradeStatus", status, {0, 2});
  // Both bounds are inclusive and widened to whole days: 2024-03-01 to 2024-03-31 runs from
  // 2024-03-01 00:00:00 to 2024-03-31 23:59:59.
  f.Add(" AND RegTime>=:reason_begin AND RegTime<=:reason_end",
        {{"reason_begin", begin + " 00:00:00"}, {"reason_end", end + " 23:59:59"}});
  return f;
}

// Reads an amount back from the displayed text of a cell. A missing cell, blank text or text that
// is no decimal yields the default decimal the totals also start from, so such a cell adds nothing
// and does not stop the sum.
decimal CellSum(const element& row, const wchar_t* field) {
  const element cell = row.find_first(std::wstring(L"td[field='") + field + L"']");
  const std::wstring text = cell ? Trim(cell.text()) : std::wstring();
  if (text.empty() || !decimal::IsDecimal(text.c_str())) return decimal();
  return decimal(qv::WideToUtf8(text));
}

}  // namespace

const WindowClassRegistration& CSellBackReasonWindow::Registration() {
  static const WindowClassRegistration r{"SellBackReasonWindow",
                                         "CSellBackReasonWindow",
                                         L"statistic/sta_trade/sellback_reason.html",
                                         L"退换分析",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CSellBackReasonWindow::~CSellBackReasonWindow() = default;

void CSellBackReasonWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tb_list");
  // The first eight characters keep year, month and both separators, so 2024-03-15 becomes
  // 2024-03-01 and the default range is the current month up to today.
  const std::wstring first = GetDateText(0).substr(0, 8) + L"01";
  SetCtrlText(this, "#date_begin", first);
  SetCtrlText(this, "#date_end", GetDateText(0));
  const auto begin = sta_sales::ValidDate(first), end = sta_sales::ValidDate(GetDateText(0));
  // The first bind passes status 3 directly instead of reading #sel_status; OnRowDblClick falls
  // back to the same number.
  if (begin && end) Bind(3, *begin, *end);
}

bool CSellBackReasonWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellBackReasonWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSellBackReasonWindow::OnSearch() {
  const int status = GetCtrlInt(this, "#sel_status", 1);
  const std::wstring beginText = Trim(OrderFilterControlText(FindCtrl(this, "#date_begin")));
  const std::wstring endText = Trim(OrderFilterControlText(FindCtrl(this, "#date_end")));
  // Only two blank dates get this message. One blank date goes on to the next check and is
  // reported as an incomplete range.
  if (beginText.empty() && endText.empty()) {
    ShowMessage(false, L"请选择要筛选的时间段!", hwnd());
    return;
  }
  const auto begin = sta_sales::ValidDate(beginText), end = sta_sales::ValidDate(endText);
  // A text that is no calendar date counts as missing.
  if (!begin || !end) {
    ShowMessage(false, L"时间段不完全!", hwnd());
    return;
  }
  // Equal dates pass and select that single day, because ReasonScope stretches the range to the
  // end of the day.
  if (*end < *begin) {
    ShowMessage(false, L"开始时间不能大于结束时间!", hwnd());
    return;
  }
  Bind(status, *begin, *end);
}

void CSellBackReasonWindow::Bind(int status, const std::string& begin, const std::string& end) {
  if (list_) {
    try {
      list_.xcall("bind", {json::value("sta_sellback_collect_where"), ReasonScope(status, begin, end).ToValue()});
    } catch (const std::exception& e) {
      ShowMessage(false, db::ErrorMessageW(e), hwnd());
    }
  }
  // OnRowDblClick reads these three attributes back, so they must carry the same values the filter
  // above was built from.
  SetCtrlAttr(this, "#tb_list", L"status", std::to_wstring(status));
  SetCtrlAttr(this, "#tb_list", L"timebegin", qv::Utf8ToWide(begin));
  SetCtrlAttr(this, "#tb_list", L"timeend", qv::Utf8ToWide(end));
  // Comes last because the totals are read from the rows the bind has put into the list.
  AddTotalsRow();
}

void CSellBackReasonWindow::AddTotalsRow() {
  if (!list_) return;
  decimal pay, rcv, net;
  for (const element& row : list_.select_all(L"tr:not(.header)")) {
    // A row marked bcollect is a totals row, not a reason. The mark is set at the end of this
    // method.
    if (row.get_attribute(L"bcollect", L"") == L"1") continue;
    pay += CellSum(row, L"GoodsTotalPay");
    rcv += CellSum(row, L"GoodsTotalRcv");
    net += CellSum(row, L"Rcv_Pay");
  }
  const element tmpl = root().find_first(L".temp > tr");
  if (!tmpl) return;
  // A clone is appended so that the template stays in .temp for the next search.
  element total = tmpl.clone();
  list_.append(total);
  const auto set = [&](const wchar_t* field, const std::wstring& text) {
    // A column the template lacks is skipped without an error.
    if (const element cell = total.find_first(std::wstring(L"td[field='") + field + L"']")) cell.set_text(text);
  };
  set(L"TheCause", L"合计:");
  set(L"GoodsTotalPay", L"退换总额:" + qv::Utf8ToWide(pay.ToString(4)));
  set(L"GoodsTotalRcv", L"换货总额:" + qv::Utf8ToWide(rcv.ToString(4)));
  set(L"Rcv_Pay", L"实际营收总额:" + qv::Utf8ToWide(net.ToString(4)));
  // The mark keeps this row out of later sums and makes OnRowDblClick ignore it.
  total.set_attribute(L"bcollect", L"1");
}

void CSellBackReasonWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

// Returns true on every path, also when the row is ignored or the detail window fails to open.
bool CSellBackReasonWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  if (!row || row.get_attribute(L"bcollect", L"") == L"1") return true;
  const auto begin = sta_sales::ValidDate(list_.get_attribute(L"timebegin", L""));
  const auto end = sta_sales::ValidDate(list_.get_attribute(L"timeend", L""));
  // Without two valid dates on the table there is no range to list, so nothing opens.
  if (!begin || !end) return true;
  db::SqlFilter f = ReasonScope(WholeIntAttr(list_, L"status", 3), *begin, *end);
  const element cell = row.find_first(L"td[field='TheCause']");
  // The reason is identified by the text shown in the row, not by an id; a row without that cell
  // passes an empty text.
  sta_returns::AddReason(f, "TheCause", cell ? cell.text() : std::wstring());
  try {
    MoneyUtils::OpenCommonDetailWindow(L"退换分析-详细", {}, hwnd(), "sta_sellback_where_display", f.ToValue());
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}

QV_REGISTER_WINDOW(CSellBackReasonWindow);
