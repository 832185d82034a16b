/*
 * Serves a family of staff performance reports with shared code, each report described by one
 * constant record. The window reads its controls into a FilterInput, FilterQuery answers with a
 * refusal text or a Query, and Bind gives the query's key and filter to the list while keeping its
 * scope. A double click on a row builds the order filter from that kept scope and not from the
 * controls, so changes made to the controls since the last bind do not affect it. The printer
 * report has its own statement and drill-down builders, because it counts two print stages per
 * user.
 */
#include "statistics/common/performance.h"

#include <algorithm>
#include <exception>
#include <string>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/pickers/picker_common.h"
#include "widgets/fields/tree_dropdown.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/platform_order_list.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/goods_utils/pickers.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"
#include "statistics/common/sales_scope.h"

using htmlayout::dom::element;

namespace sta_perf {

// Looks a time choice up by its value, not by its position. Null means the report does not offer
// that value, so callers must test it: Watcher has kinds 1 to 3, and 4 gives null.
const TimeKind* Member::Kind(int value) const {
  for (const TimeKind& k : kinds)
    if (k.value == value) return &k;
  return nullptr;
}

// The record is built on the first call and then shared by reference. A kind holds its value in
// the page's time control, the order column to filter on, the key for per-day rows and the field
// that carries the day in such a row. Kind 3 here filters on tt.SndTime, and the drill-down reads
// the day from SndDate.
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

// Reset writes the number 0 into this report's shop field, where the scanners' report gets an
// empty text.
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

// Here the shop field is reset to the number -1. The value belongs to the record because the
// reports share one reset method.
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

// Kind numbers have a meaning only inside their own record: 3 is the payment time here, but the
// shipping time for the scanners. Kind 1 filters on SndTime, while a per-day row gives its day in
// TradeWatchDate.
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

// The lambda lets the record be const although some fields are set by name after the positional
// ones. detailBare changes how the drill-down's operator condition is written, and showAllToToday
// ends the show-all query at the last second of today.
const Member& Packager() {
  static const Member m = [] {
    Member v{"PackagerPerformanceWindow",
             "CPackagerPerformanceWindow",
             L"打包员绩效",
             L"statistic/sta_performance/packager_performance.html",
             "#packager_performance",
             "PackagerID",
             {{1, "SndTime", "sta_performance_packager_orderby_sndtime_filter", "TradeSndDate"},
              {2, "TradeTime", "sta_performance_packager_orderby_tradetime_filter", "TradeDate"},
              {3, "PayTime", "sta_performance_packager_orderby_paytime_filter", "PayDate"}},
             true,
             false,
             true,
             "sta_performance_packager_filter",
             "sta_performance_packager_trade2",
             L"打包员绩效详细-处理的订单",
             ShopReset::EmptyText};
    v.detailBare = true;
    v.showAllToToday = true;
    return v;
  }();
  return m;
}

const Member& Sender() {
  static const Member m{"SenderPerformanceWindow",
                        "CSenderPerformanceWindow",
                        L"发货员绩效",
                        L"statistic/sta_performance/sender_performance.html",
                        "#tab_sender_performance",
                        "SndOperatorID",
                        {{1, "SndTime", "sta_performance__sender_orderby_time_filter", "TradeSndDate"},
                         {2, "TradeTime", "sta_performance__sender_orderby_tradetime_filter", "TradeDate"},
                         {3, "PayTime", "sta_performance__sender_orderby_paytime_filter", "PayDate"}},
                        true,
                        false,
                        false,
                        "sta_performance__sender_filter",
                        "sta_performance__sender_trade",
                        L"发货员绩效详细-处理的订单",
                        ShopReset::EmptyText};
  return m;
}

// The goods flag switches on the class, brand, spec and name conditions, both when the controls
// are read and when a filter is built. The second caption replaces the first only when the kept
// scope holds a goods condition.
const Member& Picker() {
  static const Member m = [] {
    Member v{"PickerPerformanceWindow",
             "CPickerPerformanceWindow",
             L"拣货员绩效",
             L"statistic/sta_performance/picker_performance.html",
             "#picker_performance",
             "PickerID",
             {{1, "PickTime", "sta_performance_picker_filter_orderby_picktime", "TradePickDate"},
              {2, "TradeTime", "sta_performance_picker_filter_orderby_tradetime", "TradeDate"},
              {3, "SndTime", "sta_performance_picker_filter_orderby_sndtime", "SndDate"},
              {4, "PayTime", "sta_performance_picker_filter_orderby_paytime", "PayDate"}},
             true,
             false,
             true,
             "sta_performance_picker_filter",
             "sta_performance_picker_trade",
             L"拣货员绩效详细-全部订单",
             ShopReset::EmptyText};
    v.goods = true;
    v.detailGoodsCaption = L"拣货员绩效详细-包含筛选货品的订单";
    return v;
  }();
  return m;
}

// The salesman flag brings its own refusal texts for missing and reversed dates, the order type
// and sellback conditions, and a sum row after an accepted filter. The numbering starts with the
// trade time, so kind 1 is TradeTime in this report.
const Member& Salesman() {
  static const Member m = [] {
    Member v{"SalesManPerformanceWindow",
             "CSalesManPerformanceWindow",
             L"业务员绩效",
             L"statistic/sta_performance/salesman_performance.html",
             "#tab_salesman_performance",
             "SalesManID",
             {{1, "TradeTime", "sta_salesman_all_orderby_tradetime", "TradeDate"},
              {2, "SndTime", "sta_salesman_all_orderby_sndtime", "SndDate"},
              {3, "PayTime", "sta_salesman_all_orderby_paytime", "PayDate"}},
             false,
             false,
             true,
             "sta_salesman_all_time",
             "sta_salesman_detail_time",
             L"业务员绩效详细-全部订单",
             ShopReset::EmptyText};
    v.goods = true;
    v.detailGoodsCaption = L"业务员绩效详细-包含筛选货品的订单";
    v.salesman = true;
    return v;
  }();
  return m;
}

// With an empty list of kinds, Kind gives null for any value. The period of this report is
// therefore not handled through the record: PrinterStatement and PrinterDrillFilter name their
// time columns themselves.
const Member& Printer() {
  static const Member m{"PrinterPerformanceWindow",
                        "CPrinterPerformanceWindow",
                        L"打单员绩效",
                        L"statistic/sta_performance/printer_performance.html",
                        "#tab_printer_performance",
                        "PrinterID",
                        {},
                        true,
                        false,
                        true,
                        "",
                        "sta_performance__printer_trade",
                        L"打单员绩效详细-处理的订单",
                        ShopReset::EmptyText};
  return m;
}

// Collects the root and all nodes below it from (id, father) pairs. For (2,1), (3,2), (4,1) and
// root 1, the first round finds 2 and 4, the next finds 3 under 2, and the result is {1,2,4,3}.
// The root is in the result even when no pair mentions it. The list grows while it is walked,
// which is why the outer loop uses an index: push_back may invalidate iterators.
std::vector<int> Subtree(const std::vector<std::pair<int, int>>& idFather, int root) {
  std::vector<int> out{root};
  // Breadth first over the found ones; a loop in the data cannot repeat a node.
  for (std::size_t i = 0; i < out.size(); ++i)
    for (const auto& [id, father] : idFather)
      if (father == out[i] && id != root && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  return out;
}

// Turns a drop-down value into the ids of a condition. 0 gives an empty list, which means no
// condition. -1 gives {0}, which matches goods without a class or brand, since AddGoods compares
// IFNULL(...,0). Any other value comes first, followed by the positive ids of its subtree without
// a repeat of itself: 5 with {5,7,0} gives {5,7}.
std::vector<int> TreeChoice(int value, const std::vector<int>& subtree) {
  if (value == 0) return {};
  if (value == -1) return {0};
  std::vector<int> ids{value};
  for (int id : subtree)
    if (id > 0 && id != value) ids.push_back(id);
  return ids;
}

// All goods conditions go into one subquery over the order's lines, so a single line has to meet
// them together. An order with the wanted brand on one line and the wanted name on another is not
// matched. The subquery opens with WHERE TRUE so that each part can begin with AND, whichever of
// them are present.
void AddGoods(db::SqlFilter& f, const GoodsScope& g) {
  if (!g.any()) return;
  db::SqlFilter line;
  line.Add(
      " AND tt.TradeID IN (SELECT DISTINCT tg.TradeID FROM g_trade_goodslist tg LEFT JOIN g_goods_goodsspec gs ON "
      "gs.SpecID=tg.SpecID LEFT JOIN g_goods_goodslist gg ON gg.GoodsID=gs.GoodsID WHERE TRUE");
  // Only positive ids make a condition; the -1 that stands for all goods is left out here.
  if (g.spec > 0) line.AddEquals("tg.SpecID", "perf_spec", db::SqlValue(g.spec));
  if (!g.classes.empty()) line.AddIdList("IFNULL(gg.ClassID,0)", g.classes);
  if (!g.brands.empty()) line.AddIdList("IFNULL(gg.BrandID,0)", g.brands);
  if (!g.name.empty())
    line.Add(" AND tg.TradeGoodsName LIKE :perf_goods_name",
             {{"perf_goods_name", db::SqlValue(goods_pick::TypedLikePattern(g.name))}});
  // Closes the subquery's bracket and carries its bound values over. Without the values the outer
  // filter would hold names such as :perf_goods_name with nothing bound to them.
  f.Add(line.text() + ")", line.values());
}

namespace {

std::string Column(const char* column) { return std::string("tt.") + column; }

// Both ends belong to the period. The bind names are fixed, so one filter can hold only one
// period.
void AddPeriod(db::SqlFilter& f, const char* column, const std::string& begin, const std::string& end) {
  f.Add(" AND " + Column(column) + " BETWEEN :perf_begin AND :perf_end",
        {{"perf_begin", db::SqlValue(begin)}, {"perf_end", db::SqlValue(end)}});
}

void AddUpTo(db::SqlFilter& f, const char* column, const std::string& end) {
  f.Add(" AND " + Column(column) + " <= :perf_end", {{"perf_end", db::SqlValue(end)}});
}

// An empty list means no restriction, not an empty result. Warehouse ids are ignored for a report
// whose record has no warehouse choice.
void AddPlaces(const Member& m, db::SqlFilter& f, const Scope& s) {
  if (m.warehouses && !s.warehouses.empty()) f.AddIdList("tt.WarehouseID", s.warehouses);
  if (!s.shops.empty()) f.AddIdList("tt.ShopID", s.shops);
}

// {3,8} gives "3,8" and an empty list gives an empty text. PrintConditions puts the result
// straight into its SQL, which works because the elements are ints; callers there test for an
// empty list first, as "IN ()" would not parse.
std::string JoinIds(const std::vector<int>& ids) {
  std::string out;
  for (int id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
  return out;
}

void AddSalesOptions(db::SqlFilter& f, const Scope& s) {
  if (s.noSellback) f.Add(" AND tt.bSellback=0");
  if (s.tradeType != 0) f.AddEquals("tt.TradeType", "perf_trade_type", db::SqlValue(s.tradeType));
}

// The summary uses one statement for all kinds, per-day rows one for each kind. Per-day rows with
// an unknown kind give an empty key, and Bind then loads nothing.
std::string KeyFor(const Member& m, bool perDay, int kind) {
  if (!perDay) return m.summaryKey;
  const TimeKind* k = m.Kind(kind);
  return k ? k->perDayKey : std::string();
}

}  // namespace

// The checks run in a fixed order and the first that fails picks the text: no dates, one date,
// unreadable date or time, reversed period. After them the choices go two ways, into the filter
// for the list and into the scope for the drill-down. A new condition has to be added to both, and
// to DrillFilter, if the detail is to match the row.
std::variant<std::wstring, Query> FilterQuery(const Member& m, const FilterInput& in) {
  const std::wstring db = Trim(in.dateBegin), de = Trim(in.dateEnd);
  if (db.empty() && de.empty()) return std::wstring(m.salesman ? kSalesNoDates : kNoDates);
  if (db.empty() || de.empty()) return std::wstring(m.salesman ? kSalesOneDate : kOneDate);
  const auto dayBegin = sta_sales::ValidDate(db), dayEnd = sta_sales::ValidDate(de);
  if (!dayBegin || !dayEnd) return std::wstring(kBadDate);
  // "2024-03-05 08:30:00" gives "08:30:00", and an empty field gives midnight. That holds for the
  // end time too: with an empty one the period stops at the very start of its last day.
  auto timeOf = [](const std::wstring& t) {
    std::wstring v = Trim(t);
    // A time widget's value may carry a date part of its own.
    if (const auto space = v.rfind(L' '); space != std::wstring::npos) v = v.substr(space + 1);
    return v.empty() ? std::wstring(L"00:00:00") : v;
  };
  const auto begin = ParseFilterDateTime(qv::Utf8ToWide(*dayBegin) + L" " + timeOf(in.timeBegin));
  const auto end = ParseFilterDateTime(qv::Utf8ToWide(*dayEnd) + L" " + timeOf(in.timeEnd));
  if (!begin || !end) return std::wstring(kBadDate);
  // Text comparison is enough, as dates in year, month, day order with fixed widths sort by time.
  // With datesAlone, 18:00:00 to 09:00:00 on the same day is accepted here, and the BETWEEN built
  // from it then matches no order.
  if (m.datesAlone ? *dayEnd < *dayBegin : *end < *begin)
    return std::wstring(m.salesman ? kSalesReversed : kReversed);

  Query q;
  q.scope.queried = true;
  q.scope.perDay = in.perDay;
  q.scope.kind = in.kind;
  q.scope.begin = *begin;
  q.scope.end = *end;
  q.scope.shops = in.shops;
  if (m.warehouses) q.scope.warehouses = in.warehouses;
  AddPlaces(m, q.filter, q.scope);
  // -1 is the value for no choice, so 0 still makes a condition of its own.
  if (m.autoCheck && in.autoCheck != -1)
    q.filter.AddEquals("tt.bAutoCheck", "perf_auto_check", db::SqlValue(in.autoCheck));
  if (const TimeKind* k = m.Kind(in.kind)) AddPeriod(q.filter, k->column, *begin, *end);
  if (m.goods) {
    q.scope.goods = in.goods;
    AddGoods(q.filter, in.goods);
  }
  if (m.salesman) {
    q.scope.tradeType = in.tradeType;
    q.scope.noSellback = in.noSellback;
    AddSalesOptions(q.filter, q.scope);
  }
  q.key = KeyFor(m, in.perDay, in.kind);
  return q;
}

// Takes only the per-day choice and the time kind from the page. The scope's begin stays empty,
// and Bind and DrillFilter read that as a query without a start. With showAllToToday and today
// "2024-03-05", the end becomes "2024-03-05 23:59:59".
Query ShowAllQuery(const Member& m, bool perDay, int kind, const std::string& today) {
  Query q;
  q.scope.queried = true;
  q.scope.perDay = perDay;
  q.scope.kind = kind;
  if (m.showAllToToday && !today.empty())
    if (const TimeKind* k = m.Kind(kind)) {
      // Kept in the scope too: the drill-down lists what the row counted, not the later ones.
      q.scope.end = today + " 23:59:59";
      AddUpTo(q.filter, k->column, q.scope.end);
    }
  q.key = KeyFor(m, perDay, kind);
  return q;
}

// Carries the kept scope's shops, warehouses, goods and sales options over to the orders of one
// operator. The period comes last and depends on the mode: a per-day row gets its own day, a
// summary row the whole period. For an unknown kind there is no time column, so the filter ends
// without a period.
db::SqlFilter DrillFilter(const Member& m, const Scope& s, int operatorId, const std::wstring& rowDate) {
  db::SqlFilter f;
  // This form starts with the column itself and has no leading AND, so it has to be the first
  // condition; the period and the options added after it bring their own AND.
  if (m.detailBare)
    f.Add(Column(m.operatorColumn) + " = :perf_operator", {{"perf_operator", db::SqlValue(operatorId)}});
  else
    f.AddEquals(Column(m.operatorColumn), "perf_operator", db::SqlValue(operatorId));
  AddPlaces(m, f, s);
  if (m.goods) AddGoods(f, s.goods);
  if (m.salesman) AddSalesOptions(f, s);
  const TimeKind* k = m.Kind(s.kind);
  if (!k) return f;
  if (s.perDay) {
    const auto day = sta_sales::ValidDate(rowDate);
    // A row whose day cannot be read has to list nothing. Returning the filter without this
    // condition would list the operator's orders of all days.
    if (!day) return f.Add(" AND FALSE");
    // For a period from 2024-03-01 10:00:00 to 2024-03-03 18:00:00, the row of 1 March gives
    // 10:00:00 to 23:59:59, the row of 2 March its whole day, and the row of 3 March 00:00:00 to
    // 18:00:00. The limits are compared as text, which relies on both sides having the same
    // fixed-width form.
    std::string lo = *day + " 00:00:00", hi = *day + " 23:59:59";
    // The first and last day of a period count only the period's part of them.
    if (!s.begin.empty() && s.begin > lo) lo = s.begin;
    if (!s.end.empty() && s.end < hi) hi = s.end;
    AddPeriod(f, k->column, lo, hi);
  } else if (!s.begin.empty()) {
    // FilterQuery sets both ends together, so a filled begin means that end is filled too. An end
    // alone comes from ShowAllQuery.
    AddPeriod(f, k->column, s.begin, s.end);
  } else if (!s.end.empty()) {
    AddUpTo(f, k->column, s.end);
  }
  return f;
}

namespace {

// One print stage's conditions on the order alias, for the correlated count.
std::string PrintConditions(const Scope& s, const char* alias, const char* user, const char* time, const char* name,
                            db::SqlValue::Members& values) {
  const std::string a = alias;
  std::string out = " WHERE TRUE";
  if (!s.shops.empty()) out += " AND " + a + ".ShopID IN (" + JoinIds(s.shops) + ")";
  if (!s.warehouses.empty()) out += " AND " + a + ".WarehouseID IN (" + JoinIds(s.warehouses) + ")";
  // Each stage brings its own prefix, post or send, because both counts stand in one statement:
  // the names become post_begin, post_end, send_begin and send_end. An empty begin leaves the
  // stage without a period.
  if (!s.begin.empty()) {
    const std::string n = name;
    out += " AND " + a + "." + time + " BETWEEN :" + n + "_begin AND :" + n + "_end";
    values.emplace_back(n + "_begin", db::SqlValue(s.begin));
    values.emplace_back(n + "_end", db::SqlValue(s.end));
  }
  // Ties the count to the user of the outer row. Without it each user would be given the count for
  // all users.
  return out + " AND " + a + "." + user + "=ul.uid";
}

}  // namespace

// Counts per user in two separate subqueries, one by PrinterID and PrinterTime, the other by
// PrintSendID and PrintSendTime. The same order can therefore count for one user in the first
// column and for another in the second. Users with zero in both columns are dropped by the HAVING.
Statement PrinterStatement(const Scope& s) {
  db::SqlValue::Members values;
  Statement st;
  st.sql = "SELECT ul.uid, ul.Username, (SELECT COUNT(*) FROM g_trade_tradelist tt1" +
           PrintConditions(s, "tt1", "PrinterID", "PrinterTime", "post", values) +
           ") AS PostCount, (SELECT COUNT(*) FROM g_trade_tradelist tt2" +
           PrintConditions(s, "tt2", "PrintSendID", "PrintSendTime", "send", values) +
           ") AS SendCount FROM g_sys_userlist ul GROUP BY ul.uid HAVING PostCount > 0 OR SendCount > 0 ORDER BY ul.uid";
  // Has to follow the building of the text, since PrintConditions fills the values on the way.
  st.values.Add("", values);
  return st;
}

// The flag picks the stage behind the clicked figure: true follows PostCount with PrinterID and
// PrinterTime, false follows SendCount with PrintSendID and PrintSendTime. The user column and the
// time column must switch together, or the list would not agree with the count.
db::SqlFilter PrinterDrillFilter(const Scope& s, int userId, bool waybills) {
  db::SqlFilter f;
  // A period kept from 筛选 always bounds the list, a reversed one too: it counted nothing.
  if (!s.begin.empty()) AddPeriod(f, waybills ? "PrinterTime" : "PrintSendTime", s.begin, s.end);
  f.AddEquals(waybills ? "tt.PrinterID" : "tt.PrintSendID", "perf_operator", db::SqlValue(userId));
  if (!s.warehouses.empty()) f.AddIdList("tt.WarehouseID", s.warehouses);
  if (!s.shops.empty()) f.AddIdList("tt.ShopID", s.shops);
  return f;
}

// Judged by the kept scope, not by the controls. A report with goods controls still gets its
// ordinary caption when the last query had no goods condition.
const wchar_t* DrillCaption(const Member& m, const Scope& s) {
  return m.goods && m.detailGoodsCaption && s.goods.any() ? m.detailGoodsCaption : m.detailCaption;
}

}  // namespace sta_perf

CPerformanceWindow::~CPerformanceWindow() = default;

// Presets the whole of today, from 00:00:00 to 23:59:59. Bind is not called here, so opening the
// page leaves scope_ as it was constructed.
void CPerformanceWindow::OnCreate(void*) {
  list_ = FindCtrl(this, Member().list);
  if (list_) list_.xcall("attach", {json::value(Member().summaryKey)});
  SetCtrlText(this, "#date_begin", GetDateText(0));
  SetCtrlText(this, "#date_end", GetDateText(0));
  SetCtrlText(this, "#time_begin", L"00:00:00");
  SetCtrlText(this, "#time_end", L"23:59:59");
  // Only reports with goods conditions fill the two trees, which needs the server.
  if (Member().goods) {
    try {
      goods_common::FillTreeDropdown(FindCtrl(this, "#sel_class"), "goods_mgr__all_goodsclass");
      goods_common::FillTreeDropdown(FindCtrl(this, "#sel_brand"), "goods_mgr__all_goodsbrand");
    } catch (const std::exception&) {
      // The drop-downs keep their fixed choices; a query reports the server's state.
    }
  }
}

bool CPerformanceWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPerformanceWindow;
  if (group == HANDLE_BEHAVIOR_EVENT && prm) {
    const auto* p = static_cast<const BEHAVIOR_EVENT_PARAMS*>(prm);
    // Handled ahead of the map because the list's selector differs from report to report, while
    // the map is static and shared by them all. The list may be the element itself or the target
    // named by the event.
    if (p->cmd == TABLE_ROW_DBL_CLICK && list_ && (he == list_ || p->heTarget == list_)) return OnRowDblClick(he, prm);
  }
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goods", BUTTON_CLICK, &W::OnSelectGoods),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// The scope is stored before the load, so a double click follows the new query even when page_bind
// throws and only the message is shown.
void CPerformanceWindow::Bind(const sta_perf::Query& q) {
  scope_ = q.scope;
  if (list_) {
    list_.set_attribute(L"timebegin", qv::Utf8ToWide(q.scope.begin).c_str());
    list_.set_attribute(L"timeend", qv::Utf8ToWide(q.scope.end).c_str());
    list_.set_attribute(L"shopid", qv::Utf8ToWide(sta_perf::JoinIds(q.scope.shops)).c_str());
    list_.set_attribute(L"warehouseid", qv::Utf8ToWide(sta_perf::JoinIds(q.scope.warehouses)).c_str());
    list_.set_attribute(L"borderbydate", q.scope.perDay ? L"1" : L"0");
    // Follows the empty begin, so a show-all query that is limited to today still counts as
    // selecting all.
    list_.set_attribute(L"isselectall", q.scope.begin.empty() ? L"1" : L"0");
  }
  // The scope and the list's attributes are already updated when an empty key ends the bind here.
  if (q.key.empty() || !list_) return;
  try {
    list_.xcall("page_bind", {json::value(q.key), q.filter.ToValue()});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

// Reads the extra controls only where the report's record announces them and leaves the judgement
// to FilterQuery. A refusal returns before Bind, so the rows shown and the kept scope go on
// belonging to the previous query.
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
  if (m.goods) {
    // Reading the goods conditions can ask the server for the class and brand trees. When that
    // fails the method stops, since a query without the chosen conditions would show figures that
    // are too wide.
    try {
      in.goods = ReadGoods();
    } catch (const std::exception& e) {
      ShowMessage(false, db::ErrorMessageW(e), hwnd());
      return;
    }
  }
  if (m.salesman) {
    in.tradeType = GetCtrlInt(this, "#sel_tradetype", 0);
    in.noSellback = GetCtrlInt(this, "#chk_binclude_sellback", 0) == 1;
  }
  const auto q = sta_perf::FilterQuery(m, in);
  if (const auto* msg = std::get_if<std::wstring>(&q)) {
    ShowMessage(false, *msg, hwnd());
    return;
  }
  Bind(std::get<sta_perf::Query>(q));
  // The sum of the page just loaded, as the salesmen's supervisors read it.
  if (m.salesman && list_) AddTableSumRow(list_, true);
}

// The dates, shops and goods on the page keep their values but are not applied.
void CPerformanceWindow::OnShowAll() {
  Bind(sta_perf::ShowAllQuery(Member(), GetCtrlBool(this, "#chk_orderby_date"), GetCtrlInt(this, "#type_time", 0),
                              qv::WideToUtf8(GetDateText(0))));
}

// Combines the class, brand, spec and name choices into one scope. The trees are read again for
// each filter, so a subtree reflects the server's present rows and not those loaded when the page
// opened.
sta_perf::GoodsScope CPerformanceWindow::ReadGoods() {
  sta_perf::GoodsScope g;
  auto tree = [this](const char* selector, const char* key) {
    const int value = GetCtrlInt(this, selector, 0);
    std::vector<int> sub;
    // Only a real node has a subtree to fetch; TreeChoice settles 0 and -1 without the server.
    if (value > 0) {
      std::vector<std::pair<int, int>> nodes;
      ForEachServerRow(key, [&](const soci::row& r) {
        // The first column is taken as the id and the second as the father, the order Subtree
        // expects in its pairs.
        nodes.emplace_back(static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 1)));
        return true;
      });
      sub = sta_perf::Subtree(nodes, value);
    }
    return sta_perf::TreeChoice(value, sub);
  };
  g.classes = tree("#sel_class", "goods_mgr__all_goodsclass");
  g.brands = tree("#sel_brand", "goods_mgr__all_goodsbrand");
  // The spec comes from the attribute, never from the name shown in the field. Without the
  // attribute it is -1, which AddGoods skips.
  if (const element e = FindCtrl(this, "#edt_goodsname")) g.spec = e.get_attribute_int(L"specid", -1);
  g.name = Trim(GetCtrlText(this, "#edt_goodsname_filter"));
  return g;
}

// Uses the first spec of the selection. Its name is fetched before the field is touched, so a
// cancelled dialog, an unusable id or a server failure leaves the earlier choice as it was.
void CPerformanceWindow::OnSelectGoods() {
  std::vector<int> ids;
  if (!GoodsUtils::SelectSpecs(&ids, false, hwnd())) return;
  if (ids.empty()) {
    ShowMessage(false, L"请选择要包含的单品!", hwnd());
    return;
  }
  if (ids.front() <= 0) {
    ShowMessage(false, L"无效的单品!", hwnd());
    return;
  }
  std::string name;
  try {
    ForEachServerRow(
        "SELECT CONCAT(IFNULL(gg.GoodsName,''), IFNULL(gs.SpecName,'')) FROM g_goods_goodsspec gs LEFT JOIN "
        "g_goods_goodslist gg ON gg.GoodsID=gs.GoodsID WHERE gs.SpecID=:p1",
        [&](const soci::row& r) {
          name = db::CellText(r, 0);
          return false;
        },
        {db::SqlValue(ids.front())});
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  // The text is for the user and the specid attribute is what ReadGoods takes, so both have to
  // change together.
  SetCtrlText(this, "#edt_goodsname", qv::Utf8ToWide(name));
  if (const element e = FindCtrl(this, "#edt_goodsname"))
    e.set_attribute(L"specid", std::to_wstring(ids.front()).c_str());
}

// Resets controls only. The list and scope_ are left alone, so a double click after a reset still
// follows the last query. The time kind returns to 1, the number at which each record with kinds
// begins.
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
  if (m.goods) {
    SetCtrlText(this, "#edt_goodsname", L"全部货品");
    // This attribute is what lifts the spec condition; the text set above it is only shown.
    if (const element e = FindCtrl(this, "#edt_goodsname")) e.set_attribute(L"specid", L"-1");
    SetCtrlText(this, "#edt_goodsname_filter", L"");
    SetCtrlInt(this, "#sel_class", 0);
    SetCtrlInt(this, "#sel_brand", 0);
  }
  if (m.salesman) SetCtrlInt(this, "#sel_tradetype", 0);
}

// Works from the list and not from scope_, and a failure is shown with the error's own text.
void CPerformanceWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

// Opens the orders behind a row. It returns true on all paths, also after a failure or before any
// query, so the base class does not get this double click.
bool CPerformanceWindow::OnRowDblClick(const element&, void* params) {
  if (!scope_.queried) return true;
  const sta_perf::Member& m = Member();
  const element row = PlatformOrderList::EventRow(params);
  const int operatorId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  std::wstring day;
  // The day is taken from the cell whose field is the kind's date column, such as
  // [field='SndDate']. If the text found is no valid date, DrillFilter adds FALSE and the detail
  // list stays empty.
  if (scope_.perDay)
    if (const sta_perf::TimeKind* k = m.Kind(scope_.kind))
      if (const element cell = row ? row.find_first((L"[field='" + qv::Utf8ToWide(k->dateColumn) + L"']").c_str())
                                   : element())
        day = cell.text();
  const db::SqlFilter f = sta_perf::DrillFilter(m, scope_, operatorId, day);
  try {
    // The callback receives the window it is called from, so an order picked in the detail list
    // opens with that window and not with the report's.
    MoneyUtils::OpenCommonDetailWindow(
        sta_perf::DrillCaption(m, scope_),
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
