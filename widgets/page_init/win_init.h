#pragma once
// The "win_init" behavior on every page's root: once the page belongs to a window and
// before the window's own creation handler runs, the page-size selector shows the
// user's last page size and the user's rights hide, flag or disable what they name.
#include "platform/htmlayout/events.h"

namespace htmlayout {

class win_init_behavior : public behavior {
 public:
  win_init_behavior();
  void attached(dom::element he) override;

  // The work done on the window's attach notice; public for the window fixtures.
  static void InitPage(const dom::element& root);
};

}  // namespace htmlayout
