#include "statistics/customer_rank/customer_rank_window.h"

#include <soci/soci.h>

#include <cwchar>
#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "orders/common/platform_order_list.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/goods_count.h"
#include "services/money_utils/money_lists.h"
#include "services/trade_utils/trade_pages.h"
#include "statistics/common/log_browser.h"

using htmlayout::dom::element;

namespace {

constexpr char kCountHead[] =
    "SELECT COUNT(1) INTO @CUSTOMERREANKWINCT FROM (select 1 from g_trade_tradelist g LEFT JOIN "
    "g_customer_customerlist cc ON cc.CustomerID = g.CustomerID WHERE cc.CustomerID > 0";

}  // namespace

const WindowClassRegistration& CCustomerRankWindow::Registration() {
  static const WindowClassRegistration r{"CustomerRankWindow",
                                         "CCustomerRankWindow",
                                         L"statistic/sta_customer/customer_rank.html",
                                         L"客户排行",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CCustomerRankWindow::~CCustomerRankWindow() {
  list_ = element();
}

const char* CCustomerRankWindow::SortOrder(int mode) {
  switch (mode) {
    case 1: return "TradeTotal Desc";
    case 2: return "TradeTotal Asc";
    case 3: return "ProfitTotal Desc";
    case 4: return "ProfitTotal Asc";
    case 7: return "TradeCount Desc";
    case 8: return "TradeCount Asc";
    default: return nullptr;
  }
}

const char* CCustomerRankWindow::TimeColumn(int timeType) {
  return timeType == 0 ? "TradeTime" : timeType == 1 ? "SndTime" : nullptr;
}

db::SqlFilter CCustomerRankWindow::DrillFilter(int customerId, int timeType, const std::string& begin,
                                               const std::string& end) {
  db::SqlFilter f;
  f.Add(" AND tt.CustomerID = :rank_customer", {{"rank_customer", db::SqlValue(customerId)}});
  const char* column = TimeColumn(timeType);
  if (column && !begin.empty() && begin < end)
    f.Add(std::string(" AND tt.") + column + ">=:rank_begin AND tt." + column + "<=:rank_end",
          {{"rank_begin", db::SqlValue(begin)}, {"rank_end", db::SqlValue(end)}});
  return f;
}

void CCustomerRankWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#customer_list");
  // The page's date fields start empty: today is written here.
  SetCtrlText(this, "#date_search_begin", GetDateText(0));
  SetCtrlText(this, "#date_search_end", GetDateText(0));
  if (const auto p = ReadPeriod()) Bind(&*p, 0, "TradeTotal Desc");
}

bool CCustomerRankWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CCustomerRankWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_showall", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_see_tel", MENU_ITEM_CLICK, &W::OnSeeTel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

std::optional<CCustomerRankWindow::Period> CCustomerRankWindow::ReadPeriod() {
  Period p;
  p.dateBegin = Trim(OrderFilterControlText(FindCtrl(this, "#date_search_begin")));
  p.timeBegin = Trim(OrderFilterControlText(FindCtrl(this, "#time_search_begin")));
  p.dateEnd = Trim(OrderFilterControlText(FindCtrl(this, "#date_search_end")));
  p.timeEnd = Trim(OrderFilterControlText(FindCtrl(this, "#time_search_end")));
  const auto begin = ParseFilterDateTime(p.dateBegin + L" " + p.timeBegin);
  const auto end = ParseFilterDateTime(p.dateEnd + L" " + p.timeEnd);
  if (!begin || !end) {
    ShowMessage(false, L"请输入正确的日期和时间！", hwnd());
    return std::nullopt;
  }
  p.begin = *begin;
  p.end = *end;
  return p;
}

std::optional<std::wstring> CCustomerRankWindow::BindRanking(const element& list, const std::string* begin,
                                                             const std::string* end, int timeType,
                                                             const char* order) {
  const char* column = TimeColumn(timeType);
  if (!list || !column || !order || (begin == nullptr) != (end == nullptr)) return std::wstring();
  db::SqlFilter filter;
  db::SqlValues countValues;
  std::string count = kCountHead;
  if (begin) {
    // The count and the list take the same column, so 总记录 is the customers listed.
    count += std::string(" AND g.") + column + " BETWEEN :rank_begin AND :rank_end";
    countValues = {db::SqlValue(*begin), db::SqlValue(*end)};
    filter.Add(std::string(" And g.") + column + " BETWEEN :rank_begin AND :rank_end",
               {{"rank_begin", db::SqlValue(*begin)}, {"rank_end", db::SqlValue(*end)}});
  }
  count += " GROUP BY g.CustomerID) temp ";
  filter.Add(std::string(" Group BY g.CustomerID Order By ") + order);
  ExecuteWithValues(*CreateDbConnection(), count, countValues);
  return sta_log::PageBind(list, "customer_rank__all_rank", {filter.ToValue()});
}

bool CCustomerRankWindow::Bind(const Period* period, int timeType, const char* order) {
  if (!list_ || !TimeColumn(timeType)) return false;
  try {
    if (const auto error = BindRanking(list_, period ? &period->begin : nullptr, period ? &period->end : nullptr,
                                       timeType, order)) {
      ShowMessage(false, *error, hwnd());
      return false;
    }
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return false;
  }
  list_.set_attribute(L"DateBegin", period ? period->dateBegin.c_str() : L"");
  list_.set_attribute(L"TimeBegin", period ? period->timeBegin.c_str() : L"");
  list_.set_attribute(L"DateEnd", period ? period->dateEnd.c_str() : L"");
  list_.set_attribute(L"TimeEnd", period ? period->timeEnd.c_str() : L"");
  // The drill-down lists the orders on the column the list counted them by.
  list_.set_attribute(L"TimeType", std::to_wstring(timeType).c_str());
  return true;
}

void CCustomerRankWindow::OnSearch() {
  const int timeType = GetCtrlInt(this, "#sel_search_time", 0);
  const char* order = SortOrder(GetCtrlInt(this, "#sel_search_mode", 0));
  if (!order || !TimeColumn(timeType)) return;
  if (const auto p = ReadPeriod()) Bind(&*p, timeType, order);
}

void CCustomerRankWindow::OnShowAll() {
  if (BasicTools::RefuseHeavyQueryInBusinessHours(hwnd())) return;
  Bind(nullptr, 0, "TradeTotal Desc");
}

void CCustomerRankWindow::OnReset() {
  if (const element e = FindCtrl(this, "#sel_search_mode")) e.set_value(json::value(1));
  if (const element e = FindCtrl(this, "#sel_search_time")) e.set_value(json::value(0));
  sta_log::ResetToToday(this, "#date_search_begin", "#time_search_begin", "#date_search_end", "#time_search_end");
}

void CCustomerRankWindow::OnExport() {
  sta_log::ExportList(list_, hwnd());
}

bool CCustomerRankWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  if (!row || !list_) return true;
  const int customerId = WholeIntAttr(row, L"rec_id", 0);
  const auto moment = [&](const wchar_t* date, const wchar_t* time) {
    const auto t = ParseFilterDateTime(list_.get_attribute(date, L"") + std::wstring(L" ") +
                                       list_.get_attribute(time, L""));
    return t ? *t : std::string();
  };
  const db::SqlFilter f = DrillFilter(customerId, WholeIntAttr(list_, L"TimeType", 0),
                                      moment(L"DateBegin", L"TimeBegin"), moment(L"DateEnd", L"TimeEnd"));
  try {
    MoneyUtils::OpenCommonDetailWindow(
        L"客户排行详细",
        [](int tradeId, win::HWND window) {
          RunWindowModalByName("TradeDetailWindow", window, &tradeId, nullptr);
          return 1;
        },
        hwnd(), "sta_performance_packager_trade", f.ToValue());
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}

void CCustomerRankWindow::OnSeeTel() {
  if (!list_) return;
  const element row = list_.find_first(L"tr:checked");
  if (!row) return;
  // The row carries no number: it is read for the customer only when asked for.
  std::string tel;
  try {
    ForEachServerRow(
        "SELECT IFNULL(Tel,'') FROM g_customer_customerlist WHERE CustomerID=:CustomerID",
        [&](const soci::row& r) {
          tel = db::CellText(r, 0);
          return false;
        },
        {db::SqlValue(WholeIntAttr(row, L"rec_id", 0))});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  TradeUtils::ShowCustomerPhone(hwnd(), qv::Utf8ToWide(tel));
}

QV_REGISTER_WINDOW(CCustomerRankWindow);
