#pragma once
// Search box of menus and goods lists: typing highlights the matching entries; in
// tables Enter, Down and Up walk from match to match. All state lives in the page.
#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/events.h"

namespace htmlayout {

class html_search_behavior : public behavior {
 public:
  static constexpr uintptr_t kCloseTimer = 1010;

  html_search_behavior();
  bool handle_key(dom::element he, KEY_PARAMS& p) override;
  bool handle_event(dom::element he, BEHAVIOR_EVENT_PARAMS& p) override;
  bool handle_mouse(dom::element he, MOUSE_PARAMS& p) override;
  bool handle_timer(dom::element he, TIMER_PARAMS& p) override;
};

// Whether text holds the keyword; Latin letters match in either case, everything else
// (Chinese included) only as it is.
bool SearchTextContains(const std::wstring& text, const std::wstring& keyword);

}  // namespace htmlayout
