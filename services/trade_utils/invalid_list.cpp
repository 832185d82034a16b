#include "services/trade_utils/invalid_list.h"

#include <atomic>
#include <cstdio>

#include "app/core/thread_timers.h"
#include "app/framework/base_window.h"
#include "app/registry/window_registry.h"

void ShowInvalidList(const std::wstring& title, const std::vector<std::wstring>& captions,
                     const TradeErrorRows& rows) {
  InvalidListParams params{title, captions, rows};
  // A key of its own per call: while one list is open, the next batch's refusals
  // must get their own window, not vanish behind the old content.
  static std::atomic<unsigned> serial{0};
  char key[48];
  std::snprintf(key, sizeof key, "InvalidListWindow#%u", ++serial);
  CBaseWindow* w = OpenWindowByName(nullptr, key, "InvalidListWindow", &params, true, nullptr);
  win::HWND h = w ? w->hwnd() : nullptr;
  SetTimeout(100, [h] {
    if (h && win::IsWindow(h)) win::SetForegroundWindow(h);
  });
}
