#include "app/core/message_loop.h"

#include <cwchar>

#include "app/core/gui_task.h"
#include "app/core/handler_guard.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "app/host/ax_host.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_registry.h"

namespace {
AxAcceleratorHook g_axHook = &TranslateAxAccelerator;
}

void SetAxAcceleratorHook(AxAcceleratorHook hook) {
  g_axHook = hook ? hook : &TranslateAxAccelerator;
}

bool RouteAxHostAccelerator(const win::MSG* m) {
  if (!m) return false;
  bool keyboard = m->message >= 0x100 && m->message <= 0x109;
  bool mouse = m->message >= 0x200 && m->message <= 0x20E;
  if (!keyboard && !mouse) return false;
  win::HWND parent = win::GetParent(m->hwnd);
  if (!m->hwnd || !parent) return false;
  for (win::HWND h = parent; h; h = win::GetParent(h)) {
    wchar_t cls[32] = {0};
    win::GetClassNameW(h, cls, 32);
    if (std::wcscmp(cls, L"AxHost") == 0) return g_axHook(h, m);
  }
  return false;
}

int RunMessageLoop() {
  win::MSG m;
  for (;;) {
    win::BOOL got = win::GetMessageW(&m, nullptr, 0, 0);
    if (got == 0) break;
    if (got < 0) continue;
    DrainGuiTasks();
    // Window handlers guard themselves; this catches what an element's behavior or
    // a hosted control throws, so that nothing ends the program's loop.
    RunGuarded(m.hwnd, "message", [&] {
      if (RouteAxHostAccelerator(&m)) return;
      win::TranslateMessage(&m);
      win::DispatchMessageW(&m);
      qvview::Pump();
    });
  }
  return static_cast<int>(m.wParam);
}

bool ShutdownWindows() {
  while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
    win::HWND h = w->hwnd();
    if (h && win::IsWindow(h))
      win::DestroyWindow(h);
    else
      RemoveOpenWindow(w);  // an entry whose window is already gone
  }
  qvview::Pump();  // frees the pages of the destroyed windows
  FreeResourceLoaders();
  win::UnregisterClassW(L"CoolWindow", GetLibraryModule());
  // The host class goes too, or a library loaded again could not register it.
  UnregisterAxHostClass();
  htmlayout::CCoolApp* app = GetCoolApp();
  return app ? app->OnExit() : true;
}
