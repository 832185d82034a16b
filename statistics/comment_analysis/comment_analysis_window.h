#pragma once
// "CommentAnalysisWindow" (评价分析): the ratings of a period counted per buyer, SKU, shop or
// salesman, with the goods value, the buyer's rate to orders and the ratings per day; a
// group lists its ratings.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CCommentAnalysisWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCommentAnalysisWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The group statement of a grouping (0-3; any other the buyer's).
  static const char* GroupKey(int grouping);
  // Ratings per day over `days` (at least 1), three decimals kept.
  static std::wstring Frequency(long long num, int days);
  // The ratings behind a group row: the period, then the row's group value.
  static db::SqlFilter DrillFilter(int grouping, const std::string& begin, const std::string& end,
                                   const htmlayout::dom::element& row);

 private:
  void OnSearch();
  void OnReset();
  void OnShowAll();
  void OnExport();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  bool OnListReloaded(const htmlayout::dom::element& he);
  void Bind(int grouping, const std::string& begin, const std::string& end, int days);
  void AddFrequency();

  htmlayout::dom::element list_;
  // Days of the bound period for the per-day column; 0 while the list shows none.
  int frequencyDays_ = 0;
};
