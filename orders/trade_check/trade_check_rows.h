#pragma once
// Reading the review desk's rows and views: order ids, the views' memo of the order
// they show, the selected rows, and what a list method answered.
#include <string>
#include <string_view>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

namespace soci {
class row;
}

namespace trade_check {

// The base-10 integer of an attribute; 0 when missing or not a whole number.
int IntAttr(const htmlayout::dom::element& e, std::wstring_view name);
inline int RowTradeId(const htmlayout::dom::element& row) { return IntAttr(row, L"rec_id"); }
// The order a detail view shows (its trade_id); 0 when none.
inline int ViewTradeId(const htmlayout::dom::element& view) { return IntAttr(view, L"trade_id"); }
bool HasDataRow(const htmlayout::dom::element& view);
// Rows checked or marked check=1, in list order.
std::vector<htmlayout::dom::element> SelectedRows(const htmlayout::dom::element& list);
// Collects the rec_id of matched elements in document order, only ids above 0.
struct RecIdCollector {
  std::vector<int> ids;
  void operator()(const htmlayout::dom::element& e);
  // Runs the selector below `root`; the collected ids.
  const std::vector<int>& Select(const htmlayout::dom::element& root, std::wstring_view selector);
};
// A bind method's answer: true, or false / {code, error} on failure.
bool ListCallSucceeded(const json::value& ret);
// Position of a column by name (case ignored); the row's size when absent.
std::size_t ColumnIndex(const soci::row& r, std::string_view name);

}  // namespace trade_check
