#pragma once
// Shared by the GTK sources of the display back-end.
#include <gtk/gtk.h>

#include <cstddef>
#include <memory>

#include "platform/win/dialogs.h"

namespace qvdisplay::gtk {

bool Running();
// The toolkit window that shows the window (or its top-level window); null when none.
GtkWindow* WindowOf(win::HWND hwnd);
GMainContext* Context();
// The overlay of the window's top-level window, where views over its view go; null
// when none.
GtkOverlay* OverlayOf(win::HWND hwnd);
// Drops every view of outside pages (at Stop).
void DestroyAuthViews();
// The window's view is shown and has painted everything sent to it (after a Flush, the
// window's document as it is now); for benchmarks.
bool Drawn(win::HWND hwnd);
// When the view's report that made it Drawn came (monotonic microseconds); 0 when it
// is not drawn. A loop that looks later is late by its own wait, not the view.
gint64 DrawnAt(win::HWND hwnd);
// When the window's first page went to its view (monotonic microseconds); 0 before.
gint64 PageSentAt(win::HWND hwnd);
// A window's geometry was asked for and the window manager's time to answer has not
// passed yet (its reports meanwhile are not taken as the user's); for tests.
bool AwaitingWindowManager();
// The spare view, made for the next window, is there and its page listens; for tests.
bool SpareViewReady();
// Closed windows' views kept for the next windows; for tests.
std::size_t ReusedViews();
// Those views go, so that the next windows' views are new ones; for tests.
void DropReusedViews();

// Message boxes and file dialogs as real dialogs.
std::unique_ptr<win::Responder> MakeResponder();
// The window system's clipboard follows the desktop's.
void StartClipboard();
void StopClipboard();
// Tray icons become status icons where the desktop has a panel for them.
void StartStatusIcons();
void StopStatusIcons();
// Tray icons offered to the panel that it has not taken yet; for tests.
std::size_t StatusIconsWaitingForThePanel();

}  // namespace qvdisplay::gtk
