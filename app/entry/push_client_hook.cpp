#include "app/entry/push_client_hook.h"

namespace {
PushClientStopFn g_stop = nullptr;
}  // namespace

void SetPushClientStop(PushClientStopFn fn) {
  g_stop = fn;
}

void StopPushClient() {
  if (g_stop) g_stop();
}
