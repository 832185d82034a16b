#pragma once
// "CommentListWindow" (评价查询): the buyers' neutral and negative ratings by level, buyer,
// shop, handling state and rating time; a row opens the buyer's record, a service case
// for the rated order, or a contact with the buyer.
#include <optional>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CCommentListWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCommentListWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  struct FilterInput {
    int level = 0;        // 0 all, 1 中评, 2 差评
    std::wstring nick;    // blanks match anything
    int status = -1;      // -1 all
    std::vector<int> shops;
    std::wstring dateBegin, timeBegin, dateEnd, timeEnd;
  };
  // The filter, or the refusal to show.
  struct Filter {
    db::SqlFilter filter;
    const wchar_t* refusal = nullptr;
  };
  static Filter BuildFilter(const FilterInput& in);
  // A period from the four texts: both moments "YYYY-MM-DD HH:MM:SS", or the refusal.
  // Empty times refuse; the analysis checks its empty dates before.
  struct Period {
    std::string begin, end;
    const wchar_t* refusal = nullptr;
  };
  static Period ParsePeriod(const std::wstring& dateBegin, const std::wstring& timeBegin,
                            const std::wstring& dateEnd, const std::wstring& timeEnd);
  // The ratings from begin to end, both "YYYY-MM-DD HH:MM:SS".
  static db::SqlFilter PeriodFilter(const std::string& begin, const std::string& end);

 private:
  void OnSearch();
  void OnReset();
  void OnShowAll();
  void OnPickCustomer();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  void OnNewCase();
  void OnWangwang();
  void OnQq();
  void OnSms();
  void OnEmail();
  void OnExport();
  htmlayout::dom::element CheckedRow() const;

  htmlayout::dom::element list_;
  int customerId_ = -1;
};
