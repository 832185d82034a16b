#pragma once
// The staff performance reports: one window per order stage, grouped by the operator
// column of g_trade_tradelist tt, over a period of one of the member's time columns,
// optionally per day. What differs between members is a row of the member table.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/base/embedded_window.h"
#include "db/sql/sql_filter.h"

namespace sta_perf {

struct TimeKind {
  int value;
  const char* column;      // of tt
  const char* perDayKey;   // per-day statement
  const char* dateColumn;  // its date column
};

// What 重置 writes into the shop picker.
enum class ShopReset { EmptyText, Zero, MinusOne };

struct Member {
  const char* name;  // registry name
  const char* className;
  const wchar_t* caption;
  const wchar_t* page;
  const char* list;  // report list selector
  const char* operatorColumn;
  std::vector<TimeKind> kinds;
  bool warehouses;
  bool autoCheck;   // the reviewers' 快速审核 filter
  bool datesAlone;  // the order check compares the dates without their times
  const char* summaryKey;
  const char* detailKey;
  const wchar_t* detailCaption;
  ShopReset shopReset;
  // The detail statement reads "WHERE $WHERE$": its filter starts with the operator.
  bool detailBare = false;
  // 全部 still bounds the chosen time by the end of today.
  bool showAllToToday = false;
  // The goods content filter (class, brand, SKU, goods name).
  bool goods = false;
  const wchar_t* detailGoodsCaption = nullptr;
  // The salesman's own shape: order type, the return option, cancelled orders left out
  // by the statements, every salesman id including 0, a sum row under 筛选, its messages.
  bool salesman = false;
  int resetKind = 1;

  const TimeKind* Kind(int value) const;
};

const Member& Scanner();
const Member& Charge();
const Member& Checker();
const Member& Watcher();
const Member& Packager();
const Member& Sender();
const Member& Picker();
const Member& Salesman();

// Goods an order must hold in one goods line: ids and the typed name, never condition
// text, so a drill-down rebuilds the same bound sub-select.
struct GoodsScope {
  int spec = -1;            // -1: any SKU
  std::vector<int> classes;  // the class and its sub-classes; {0}: goods without a class
  std::vector<int> brands;   // likewise, {0}: without a brand
  std::wstring name;         // typed words, trimmed
  bool any() const { return spec > 0 || !classes.empty() || !brands.empty() || !name.empty(); }
};
// The node and every node beneath it, from (id, father) pairs.
std::vector<int> Subtree(const std::vector<std::pair<int, int>>& idFather, int root);
// A class or brand choice: 0 none, -1 the goods without one, else the id and its sub-ids.
std::vector<int> TreeChoice(int value, const std::vector<int>& subtree);
// " AND tt.TradeID IN (one goods line matching all of them)", values bound.
void AddGoods(db::SqlFilter& f, const GoodsScope& g);

// The scope of the last query, the one the drill-down lists: its period as
// "YYYY-MM-DD HH:MM:SS" (both empty after 全部), its time kind, shops and warehouses.
struct Scope {
  bool queried = false;
  bool perDay = false;
  int kind = 0;
  std::string begin, end;
  std::vector<int> shops, warehouses;
  GoodsScope goods;
  int tradeType = 0;       // 0: every type
  bool noSellback = false;  // orders with a return or exchange left out
};

// The filter bar as read.
struct FilterInput {
  std::wstring dateBegin, dateEnd, timeBegin, timeEnd;
  int kind = 0;
  bool perDay = false;
  std::vector<int> shops, warehouses;
  int autoCheck = -1;
  GoodsScope goods;
  int tradeType = 0;
  bool noSellback = false;
};

struct Query {
  std::string key;  // empty: nothing to bind (a kind without a per-day statement)
  db::SqlFilter filter;
  Scope scope;
};

inline constexpr wchar_t kNoDates[] = L"请输入考核的开始时间和结束时间！";
inline constexpr wchar_t kOneDate[] = L"请输入完整的考核开始时间和结束时间！";
inline constexpr wchar_t kReversed[] = L"考核开始时间大于结束时间！";
inline constexpr wchar_t kBadDate[] = L"请输入正确的考核日期和时间！";
inline constexpr wchar_t kSalesNoDates[] = L"请选择要筛选的时间段!";
inline constexpr wchar_t kSalesOneDate[] = L"请完整选择开始时间和结束时间!";
inline constexpr wchar_t kSalesReversed[] = L"开始时间不能大于结束时间!";

// 筛选: the message that stops it, or the statement, filter and scope.
std::variant<std::wstring, Query> FilterQuery(const Member& m, const FilterInput& in);
// 全部: every order whose operator id is above 0 (the packager's up to the end of
// `today`, "YYYY-MM-DD").
Query ShowAllQuery(const Member& m, bool perDay, int kind, const std::string& today = {});
// The orders counted in one row: the operator, the kept shops and warehouses and the
// kept period of the kept time kind; a per-day row's day ("YYYY-MM-DD", the row's date
// cell) cut to that period. A row date that is no date lists nothing.
db::SqlFilter DrillFilter(const Member& m, const Scope& scope, int operatorId, const std::wstring& rowDate);
// The printer report: per user, the orders whose waybill and whose delivery note they
// printed in the scope's period, shops and warehouses (no time kind, no per day).
const Member& Printer();
struct Statement {
  std::string sql;       // code only: fixed words and integer ids
  db::SqlFilter values;  // the period, bound by name
};
Statement PrinterStatement(const Scope& scope);
// The orders behind one of a user's counts (waybills, else delivery notes).
db::SqlFilter PrinterDrillFilter(const Scope& scope, int userId, bool waybills);

// The detail window's caption for that scope.
const wchar_t* DrillCaption(const Member& m, const Scope& scope);

}  // namespace sta_perf

class CPerformanceWindow : public CEmbeddedWindow {
 public:
  ~CPerformanceWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  const sta_perf::Scope& LastScope() const { return scope_; }

 protected:
  virtual const sta_perf::Member& Member() const = 0;

 private:
  void OnFilter();
  void OnShowAll();
  void OnReset();
  void OnExport();
  void OnSelectGoods();
  sta_perf::GoodsScope ReadGoods();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  void Bind(const sta_perf::Query& q);

  htmlayout::dom::element list_;
  sta_perf::Scope scope_;
};
