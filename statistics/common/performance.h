#pragma once
// The staff performance reports: one window per order stage, grouped by the operator
// column of g_trade_tradelist tt, over a period of one of the member's time columns,
// optionally per day. What differs between members is a row of the member table.
#include <string>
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

  const TimeKind* Kind(int value) const;
};

const Member& Scanner();
const Member& Charge();
const Member& Checker();
const Member& Watcher();

// The scope of the last query, the one the drill-down lists: its period as
// "YYYY-MM-DD HH:MM:SS" (both empty after 全部), its time kind, shops and warehouses.
struct Scope {
  bool queried = false;
  bool perDay = false;
  int kind = 0;
  std::string begin, end;
  std::vector<int> shops, warehouses;
};

// The filter bar as read.
struct FilterInput {
  std::wstring dateBegin, dateEnd, timeBegin, timeEnd;
  int kind = 0;
  bool perDay = false;
  std::vector<int> shops, warehouses;
  int autoCheck = -1;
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

// 筛选: the message that stops it, or the statement, filter and scope.
std::variant<std::wstring, Query> FilterQuery(const Member& m, const FilterInput& in);
// 全部: every order whose operator id is above 0.
Query ShowAllQuery(const Member& m, bool perDay, int kind);
// The orders counted in one row: the operator, the kept shops and warehouses and the
// kept period of the kept time kind; a per-day row's day ("YYYY-MM-DD", the row's date
// cell) cut to that period. A row date that is no date lists nothing.
db::SqlFilter DrillFilter(const Member& m, const Scope& scope, int operatorId, const std::wstring& rowDate);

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
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  void Bind(const sta_perf::Query& q);

  htmlayout::dom::element list_;
  sta_perf::Scope scope_;
};
