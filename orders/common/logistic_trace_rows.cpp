/*
 * Shows the trace steps of a parcel by cloning a template row for each step and filling its time
 * and description cells.
 */
#include "orders/common/logistic_trace_rows.h"

using htmlayout::dom::element;

std::wstring LogisticTraceText(const json::value& map, const char* member) {
  if (!map.is_map()) return {};
  const json::value v = map.get_item(member);
  if (v.is_undefined() || v.is_null()) return {};
  return v.to_string();
}

namespace {

void AppendLogisticTraceStep(const element& list, const element& templateRow, const json::value& step) {
  // Each step gets its own clone, so the template keeps its content and serves for the next step.
  element row = templateRow.clone();
  list.append(row);
  if (element cell = row.find_first(L"[field='StatusTime']")) cell.set_text(LogisticTraceText(step, "status_time"));
  if (element cell = row.find_first(L"[field='StatusDesc']")) cell.set_text(LogisticTraceText(step, "status_desc"));
}

}  // namespace

int AppendLogisticTraceSteps(const element& list, const element& templateRow, const json::value& steps) {
  if (!list || !templateRow) return 0;
  // A single step may arrive as a bare object instead of a list; it is added as one row. Anything
  // that is neither object nor array adds nothing and gives 0.
  if (steps.is_map()) {
    AppendLogisticTraceStep(list, templateRow, steps);
    return 1;
  }
  if (!steps.is_array()) return 0;
  for (int i = 0; i < steps.length(); ++i) AppendLogisticTraceStep(list, templateRow, steps.get_item(i));
  return steps.length();
}
