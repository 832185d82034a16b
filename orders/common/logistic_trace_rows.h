#pragma once
// Trace steps of a parcel shown by the logistics trace windows: one copy of the
// page's template row per step object ({status_time, status_desc}).
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

// Appends the step, or each step of a list of steps, to `list`; returns how many.
int AppendLogisticTraceSteps(const htmlayout::dom::element& list, const htmlayout::dom::element& templateRow,
                             const json::value& steps);
// The member as text ("" when missing); numbers keep their digits.
std::wstring LogisticTraceText(const json::value& map, const char* member);
