#pragma once
// Small page items named by attributes: a button that copies the text of an edit
// (`edit_copy`), and edits whose Enter moves the focus down to the next such edit
// (`focus_move_down`). The shared style sheet attaches them.
#include "platform/htmlayout/events.h"

namespace htmlayout {

// A click copies the text of the edit the button's `edit_copy` names (a selector, or
// a bare id) to the clipboard.
class edit_copy_behavior : public behavior {
 public:
  edit_copy_behavior();
  bool handle_event(dom::element he, BEHAVIOR_EVENT_PARAMS& p) override;
  static dom::element Source(const dom::element& button);
};

// Enter in the edit gives the focus to the next visible, enabled element marked
// `focus_move_down` (the same column of the next row in a list), when there is one.
class focus_move_down_behavior : public behavior {
 public:
  focus_move_down_behavior();
  bool handle_key(dom::element he, KEY_PARAMS& p) override;
};

}  // namespace htmlayout
