#include "app/base/push_hook.h"

#include <utility>

namespace {
JsonPushHookFn g_hook = nullptr;
}  // namespace

void SetJsonPushHook(JsonPushHookFn fn) { g_hook = fn; }

bool HookJsonPush(CBaseWindow* window, JsonPushHandler handler) {
  if (!g_hook || !window || !handler) return false;
  g_hook(window, std::move(handler));
  return true;
}
