#pragma once
// A list's or pane's script method whose failure is caught like a failed statement.
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

// Runs the method; an answer other than true or {code: 0} raises std::runtime_error. A
// null element does nothing.
void CallCheckedMethod(const htmlayout::dom::element& e, const char* method, const std::vector<json::value>& argv);
