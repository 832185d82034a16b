#pragma once
// The filter row of a list table: a `tr.fixed` under the header whose cells hold one
// or two inputs per column. Filtering narrows the rows the table holds (the current
// page of a paged list) by marking the others `hidden`; nothing reaches the server
// and no SQL is built. Edits filter on Enter, check boxes and drop-downs at once.
#include <string>
#include <vector>

#include "db/decimal.h"
#include "platform/htmlayout/events.h"

namespace htmlayout {

struct FilterCondition {
  static constexpr int kUnset = -2147483647;
  enum Kind : int { None = 0, Contains = 1, Equal = 2, TextRange = 3, IntRange = 4, DecRange = 5 };
  int kind = None;
  std::wstring text1;
  std::wstring text2;
  int min = kUnset;
  int max = kUnset;
  decimal dmin = decimal(kUnset);
  decimal dmax = decimal(kUnset);
};

class listview_filter_behavior : public behavior {
 public:
  listview_filter_behavior();

  void attached(dom::element he) override;
  bool handle_key(dom::element he, KEY_PARAMS& p) override;
  bool handle_event(dom::element he, BEHAVIOR_EVENT_PARAMS& p) override;
  bool handle_method_call(dom::element he, METHOD_PARAMS& p) override;

  // One condition per cell of the filter row, in cell order.
  static std::vector<FilterCondition> BuildConditions(const dom::element& filterRow);
  static bool RowMatches(const dom::element& row, const std::vector<FilterCondition>& conditions);
  static void ApplyFilter(const dom::element& filterRow);
  // Empties the row's inputs; filters again only when one of them changed.
  static void ClearFilter(const dom::element& filterRow);
};

}  // namespace htmlayout
