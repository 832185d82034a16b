#include "statistics/common/performance.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "orders/common/order_filter_text.h"
#include "orders/common/platform_order_list.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"
#include "statistics/common/sales_scope.h"

using htmlayout::dom::element;

namespace sta_perf {

const TimeKind* Member::Kind(int value) const {
  for (const TimeKind& k : kinds)
    if (k.value == value) return &k;
  return nullptr;
}

const Member& Scanner() {
  static const Member m{"ScannerPerformanceWindow",
                        "CScannerPerformanceWindow",
                        L"扫描员绩效",
                        L"statistic/sta_performance/scanner_performance.html",
                        "#tab_scanner_performance",
                        "ScannerID",
                        {{1, "StockoutTime", "sta_performance__scanner_orderby_time_filter", "TradeScannerDate"},
                         {2, "TradeTime", "sta_performance__scanner_orderby_tradetime_filter", "TradeDate"},
                         {3, "SndTime", "sta_performance__scanner_orderby_sndtime_filter", "SndDate"},
                         {4, "PayTime", "sta_performance__scanner_orderby_paytime_filter", "PayDate"}},
                        true,
                        false,
                        false,
                        "sta_performance__scanner_filter",
                        "sta_performance__scanner_trade",
                        L"扫描员绩效详细-处理的订单",
                        ShopReset::EmptyText};
  return m;
}

const Member& Charge() {
  static const Member m{"ChargePerformanceWindow",
                        "CChargePerformanceWindow",
                        L"结算员绩效",
                        L"statistic/sta_performance/charge_performance.html",
                        "#charger_performance",
                        "ChargeOperatorID",
                        {{1, "ChargeTime", "sta_performance__charge_orderby_time", "TradeChargeDate"},
                         {2, "TradeTime", "sta_performance__charge_orderby_tradetime", "TradeDate"},
                         {3, "SndTime", "sta_performance__charge_orderby_sndtime", "SndDate"},
                         {4, "PayTime", "sta_performance__charge_orderby_paytime", "PayDate"}},
                        false,
                        false,
                        false,
                        "sta_performance__charge_all",
                        "sta_performance__charge_trade",
                        L"结算员绩效详细-处理的订单",
                        ShopReset::Zero};
  return m;
}

const Member& Checker() {
  static const Member m{"CheckerPerformanceWindow",
                        "CCheckerPerformanceWindow",
                        L"审单员绩效",
                        L"statistic/sta_performance/checker_performance.html",
                        "#tab_checker_performance",
                        "ChkOperatorID",
                        {{1, "ChkTime", "sta_performance__checker_orderby_checktime_filter", "TradeChkDate"},
                         {2, "TradeTime", "sta_performance__checker_orderby_tradetime_filter", "TradeDate"},
                         {3, "SndTime", "sta_performance__checker_orderby_sndtime_filter", "SndDate"},
                         {4, "PayTime", "sta_performance__checker_orderby_paytime_filter", "PayDate"}},
                        false,
                        true,
                        true,
                        "sta_performance__checker_filter",
                        "sta_performance__checker_trade",
                        L"审单员绩效详细-处理的订单",
                        ShopReset::MinusOne};
  return m;
}

const Member& Watcher() {
  static const Member m{"WatcherPerformanceWindow",
                        "CWatcherPerformanceWindow",
                        L"检视员绩效",
                        L"statistic/sta_performance/watcher_performance.html",
                        "#tab_watcher_performance",
                        "WatcherID",
                        {{1, "SndTime", "sta_performance__watcher_orderby_time_filter", "TradeWatchDate"},
                         {2, "TradeTime", "sta_performance__watcher_orderby_tradetime_filter", "TradeDate"},
                         {3, "PayTime", "sta_performance__watcher_orderby_paytime_filter", "PayDate"}},
                        true,
                        false,
                        false,
                        "sta_performance__watcher_filter",
                        "sta_performance__watcher_trade",
                        L"检视员绩效详细-处理的订单",
                        ShopReset::EmptyText};
  return m;
}

namespace {

std::string Column(const char* column) { return std::string("tt.") + column; }

void AddPeriod(db::SqlFilter& f, const char* column, const std::string& begin, const std::string& end) {
  f.Add(" AND " + Column(column) + " BETWEEN :perf_begin AND :perf_end",
        {{"perf_begin", db::SqlValue(begin)}, {"perf_end", db::SqlValue(end)}});
}

void AddPlaces(const Member& m, db::SqlFilter& f, const Scope& s) {
  if (m.warehouses && !s.warehouses.empty()) f.AddIdList("tt.WarehouseID", s.warehouses);
  if (!s.shops.empty()) f.AddIdList("tt.ShopID", s.shops);
}

std::string JoinIds(const std::vector<int>& ids) {
  std::string out;
  for (int id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
  return out;
}

std::string KeyFor(const Member& m, bool perDay, int kind) {
  if (!perDay) return m.summaryKey;
  const TimeKind* k = m.Kind(kind);
  return k ? k->perDayKey : std::string();
}

}  // namespace

std::variant<std::wstring, Query> FilterQuery(const Member& m, const FilterInput& in) {
  const std::wstring db = Trim(in.dateBegin), de = Trim(in.dateEnd);
  if (db.empty() && de.empty()) return std::wstring(kNoDates);
  if (db.empty() || de.empty()) return std::wstring(kOneDate);
  const auto dayBegin = sta_sales::ValidDate(db), dayEnd = sta_sales::ValidDate(de);
  if (!dayBegin || !dayEnd) return std::wstring(kBadDate);
  auto timeOf = [](const std::wstring& t) {
    std::wstring v = Trim(t);
    // A time widget's value may carry a date part of its own.
    if (const auto space = v.rfind(L' '); space != std::wstring::npos) v = v.substr(space + 1);
    return v.empty() ? std::wstring(L"00:00:00") : v;
  };
  const auto begin = ParseFilterDateTime(qv::Utf8ToWide(*dayBegin) + L" " + timeOf(in.timeBegin));
  const auto end = ParseFilterDateTime(qv::Utf8ToWide(*dayEnd) + L" " + timeOf(in.timeEnd));
  if (!begin || !end) return std::wstring(kBadDate);
  if (m.datesAlone ? *dayEnd < *dayBegin : *end < *begin) return std::wstring(kReversed);

  Query q;
  q.scope.queried = true;
  q.scope.perDay = in.perDay;
  q.scope.kind = in.kind;
  q.scope.begin = *begin;
  q.scope.end = *end;
  q.scope.shops = in.shops;
  if (m.warehouses) q.scope.warehouses = in.warehouses;
  AddPlaces(m, q.filter, q.scope);
  if (m.autoCheck && in.autoCheck != -1)
    q.filter.AddEquals("tt.bAutoCheck", "perf_auto_check", db::SqlValue(in.autoCheck));
  if (const TimeKind* k = m.Kind(in.kind)) AddPeriod(q.filter, k->column, *begin, *end);
  q.key = KeyFor(m, in.perDay, in.kind);
  return q;
}

Query ShowAllQuery(const Member& m, bool perDay, int kind) {
  Query q;
  q.scope.queried = true;
  q.scope.perDay = perDay;
  q.scope.kind = kind;
  q.key = KeyFor(m, perDay, kind);
  return q;
}

db::SqlFilter DrillFilter(const Member& m, const Scope& s, int operatorId, const std::wstring& rowDate) {
  db::SqlFilter f;
  f.AddEquals(Column(m.operatorColumn), "perf_operator", db::SqlValue(operatorId));
  AddPlaces(m, f, s);
  const TimeKind* k = m.Kind(s.kind);
  if (!k) return f;
  if (s.perDay) {
    const auto day = sta_sales::ValidDate(rowDate);
    if (!day) return f.Add(" AND FALSE");
    std::string lo = *day + " 00:00:00", hi = *day + " 23:59:59";
    // The first and last day of a period count only the period's part of them.
    if (!s.begin.empty() && s.begin > lo) lo = s.begin;
    if (!s.end.empty() && s.end < hi) hi = s.end;
    AddPeriod(f, k->column, lo, hi);
  } else if (!s.begin.empty()) {
    AddPeriod(f, k->column, s.begin, s.end);
  }
  return f;
}

}  // namespace sta_perf

CPerformanceWindow::~CPerformanceWindow() = default;

void CPerformanceWindow::OnCreate(void*) {
  list_ = FindCtrl(this, Member().list);
  if (list_) list_.xcall("attach", {json::value(Member().summaryKey)});
  SetCtrlText(this, "#date_begin", GetDateText(0));
  SetCtrlText(this, "#date_end", GetDateText(0));
  SetCtrlText(this, "#time_begin", L"00:00:00");
  SetCtrlText(this, "#time_end", L"23:59:59");
}

bool CPerformanceWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPerformanceWindow;
  if (group == HANDLE_BEHAVIOR_EVENT && prm) {
    const auto* p = static_cast<const BEHAVIOR_EVENT_PARAMS*>(prm);
    if (p->cmd == TABLE_ROW_DBL_CLICK && list_ && (he == list_ || p->heTarget == list_)) return OnRowDblClick(he, prm);
  }
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPerformanceWindow::Bind(const sta_perf::Query& q) {
  scope_ = q.scope;
  if (list_) {
    list_.set_attribute(L"timebegin", qv::Utf8ToWide(q.scope.begin).c_str());
    list_.set_attribute(L"timeend", qv::Utf8ToWide(q.scope.end).c_str());
    list_.set_attribute(L"shopid", qv::Utf8ToWide(sta_perf::JoinIds(q.scope.shops)).c_str());
    list_.set_attribute(L"warehouseid", qv::Utf8ToWide(sta_perf::JoinIds(q.scope.warehouses)).c_str());
    list_.set_attribute(L"borderbydate", q.scope.perDay ? L"1" : L"0");
    list_.set_attribute(L"isselectall", q.scope.begin.empty() ? L"1" : L"0");
  }
  if (q.key.empty() || !list_) return;
  try {
    list_.xcall("page_bind", {json::value(q.key), q.filter.ToValue()});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CPerformanceWindow::OnFilter() {
  const sta_perf::Member& m = Member();
  sta_perf::FilterInput in;
  in.dateBegin = OrderFilterControlText(FindCtrl(this, "#date_begin"));
  in.dateEnd = OrderFilterControlText(FindCtrl(this, "#date_end"));
  in.timeBegin = OrderFilterControlText(FindCtrl(this, "#time_begin"));
  in.timeEnd = OrderFilterControlText(FindCtrl(this, "#time_end"));
  in.kind = GetCtrlInt(this, "#type_time", 0);
  in.perDay = GetCtrlBool(this, "#chk_orderby_date");
  if (const element shops = FindCtrl(this, "#sel_shop_name")) in.shops = OrderFilterIds(shops.get_value());
  if (m.warehouses)
    if (const element wares = FindCtrl(this, "#sel_warehouse_name"))
      in.warehouses = OrderFilterIds(wares.get_value());
  if (m.autoCheck) in.autoCheck = GetCtrlInt(this, "#auto_check", -1);
  const auto q = sta_perf::FilterQuery(m, in);
  if (const auto* msg = std::get_if<std::wstring>(&q)) {
    ShowMessage(false, *msg, hwnd());
    return;
  }
  Bind(std::get<sta_perf::Query>(q));
}

void CPerformanceWindow::OnShowAll() {
  Bind(sta_perf::ShowAllQuery(Member(), GetCtrlBool(this, "#chk_orderby_date"), GetCtrlInt(this, "#type_time", 0)));
}

void CPerformanceWindow::OnReset() {
  const sta_perf::Member& m = Member();
  switch (m.shopReset) {
    case sta_perf::ShopReset::EmptyText:
      SetCtrlText(this, "#sel_shop_name", L"");
      break;
    case sta_perf::ShopReset::Zero:
      SetCtrlInt(this, "#sel_shop_name", 0);
      break;
    case sta_perf::ShopReset::MinusOne:
      SetCtrlInt(this, "#sel_shop_name", -1);
      break;
  }
  if (m.warehouses) SetCtrlText(this, "#sel_warehouse_name", L"");
  SetCtrlText(this, "#date_begin", GetDateText(0));
  SetCtrlText(this, "#date_end", GetDateText(0));
  SetCtrlText(this, "#time_begin", L"00:00:00");
  SetCtrlText(this, "#time_end", L"23:59:59");
  SetCtrlBool(this, "#chk_orderby_date", false);
  SetCtrlInt(this, "#type_time", 1);
}

void CPerformanceWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CPerformanceWindow::OnRowDblClick(const element&, void* params) {
  if (!scope_.queried) return true;
  const sta_perf::Member& m = Member();
  const element row = PlatformOrderList::EventRow(params);
  const int operatorId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  std::wstring day;
  if (scope_.perDay)
    if (const sta_perf::TimeKind* k = m.Kind(scope_.kind))
      if (const element cell = row ? row.find_first((L"[field='" + qv::Utf8ToWide(k->dateColumn) + L"']").c_str())
                                   : element())
        day = cell.text();
  const db::SqlFilter f = sta_perf::DrillFilter(m, scope_, operatorId, day);
  try {
    MoneyUtils::OpenCommonDetailWindow(
        m.detailCaption,
        [](int tradeId, win::HWND window) {
          BasicTools::OpenDocumentByType(1, window, tradeId);
          return 1;
        },
        hwnd(), m.detailKey, f.ToValue());
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}
