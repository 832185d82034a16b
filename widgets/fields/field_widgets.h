#pragma once
// Small field behaviors that turn a plain element (usually a table cell) into an
// editor whose value is the editor's value, and a hook that announces value changes
// of list elements. The outer element's value reads and writes the inner widget, so
// forms and record binding treat such cells like any input.
#include "platform/htmlayout/events.h"

namespace htmlayout {

// An edit box and a "..." button (the window base opens the long-text editor).
class edit_with_btn_behavior : public behavior {
 public:
  edit_with_btn_behavior();
  void attached(dom::element he) override;
  void detached(dom::element he) override;
  bool handle_method_call(dom::element he, METHOD_PARAMS& p) override;
};

// A drop-down list.
class select_field_behavior : public behavior {
 public:
  select_field_behavior();
  void attached(dom::element he) override;
  void detached(dom::element he) override;
  bool handle_method_call(dom::element he, METHOD_PARAMS& p) override;
};

// A plain edit box.
class edit_field_behavior : public behavior {
 public:
  edit_field_behavior();
  void attached(dom::element he) override;
  void detached(dom::element he) override;
  bool handle_method_call(dom::element he, METHOD_PARAMS& p) override;
};

// Before a different value is set on the element: SetValueChangedEvent with the new
// text, and the child option of that text becomes current and checked.
class set_value_hook_behavior : public behavior {
 public:
  set_value_hook_behavior();
  bool handle_method_call(dom::element he, METHOD_PARAMS& p) override;
};

}  // namespace htmlayout

// Process-wide switch of "svhook" (initially on): code that rewrites lists itself
// turns it off meanwhile so that its own changes raise no event.
void SetValueHookEnabled(bool enabled);
bool IsValueHookEnabled();
