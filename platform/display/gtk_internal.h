#pragma once
// Shared by the GTK sources of the display back-end.
#include <gtk/gtk.h>

#include <memory>

#include "platform/win/dialogs.h"

namespace qvdisplay::gtk {

bool Running();
// The toolkit window that shows the window (or its top-level window); null when none.
GtkWindow* WindowOf(win::HWND hwnd);
GMainContext* Context();

// Message boxes and file dialogs as real dialogs.
std::unique_ptr<win::Responder> MakeResponder();
// The window system's clipboard follows the desktop's.
void StartClipboard();
void StopClipboard();
// Tray icons become status icons where the desktop has a panel for them.
void StartStatusIcons();
void StopStatusIcons();

}  // namespace qvdisplay::gtk
