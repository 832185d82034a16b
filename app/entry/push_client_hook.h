#pragma once
// The pushed-message client lives above the framework; the entry's shut-down stops
// it through this hook, after the UI thread's timers and before the sessions close.
using PushClientStopFn = void (*)();

// Installed by the client at load; null removes it.
void SetPushClientStop(PushClientStopFn fn);
// Stops the client when one is installed; nothing otherwise.
void StopPushClient();
