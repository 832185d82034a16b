#pragma once
// Windows below the shell take pushed JSON messages through this seam: the push
// client, which lives above them, installs its hook function at load. A window's
// hooks go when the window is destroyed (the client forgets it through the destroy
// observers), so no message reaches a closed window.
#include <functional>

#include "platform/htmlayout/value.h"

class CBaseWindow;

using JsonPushHandler = std::function<void(const json::value&)>;
using JsonPushHookFn = void (*)(CBaseWindow* window, JsonPushHandler handler);

// Installed by the push client at load; null removes it.
void SetJsonPushHook(JsonPushHookFn fn);
// Adds the handler at the head of the client's list; false (nothing hooked) while no
// client is installed.
bool HookJsonPush(CBaseWindow* window, JsonPushHandler handler);
