#pragma once
// "CustomerRankWindow" (客户排行): customers with orders in a period, by order or send
// time, ranked by order total, gross profit or order count; a customer opens the orders
// of the period behind its row.
#include <optional>
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CCustomerRankWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCustomerRankWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // " ORDER BY" of a sort mode (1-4, 7, 8); null for any other.
  static const char* SortOrder(int mode);
  // The time column of a time type: 0 order time, 1 send time; null for any other.
  static const char* TimeColumn(int timeType);
  // The orders of one customer behind a row, over the kept period on its time column;
  // a period whose begin is not before its end (or none) lists all of them.
  static db::SqlFilter DrillFilter(int customerId, int timeType, const std::string& begin, const std::string& end);
  // Sets the count the list's count statement reads over the same period and column, then
  // page-binds the ranking; no period ranks every order. The list's error text of a failed
  // bind; database errors raise.
  static std::optional<std::wstring> BindRanking(const htmlayout::dom::element& list, const std::string* begin,
                                                 const std::string* end, int timeType, const char* order);

 private:
  struct Period {
    std::wstring dateBegin, timeBegin, dateEnd, timeEnd;
    std::string begin, end;  // checked "YYYY-MM-DD HH:MM:SS"
  };
  std::optional<Period> ReadPeriod();
  // Sets the count the list's count statement reads, then binds; keeps the range.
  bool Bind(const Period* period, int timeType, const char* order);
  void OnSearch();
  void OnShowAll();
  void OnReset();
  void OnExport();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  void OnSeeTel();

  htmlayout::dom::element list_;
};
