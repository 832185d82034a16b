#pragma once
// The UI thread's main loop and the orderly end of all windows.
#include "platform/win/win.h"

// Runs until the quit request; returns its code. Queued tasks run before every message.
int RunMessageLoop();
// True when a control hosted in an ancestor "AxHost" window translated the message.
bool RouteAxHostAccelerator(const win::MSG* msg);
// The hosted control's translation (tests replace it); null restores TranslateAxAccelerator.
using AxAcceleratorHook = bool (*)(win::HWND axHost, const win::MSG* msg);
void SetAxAcceleratorHook(AxAcceleratorHook hook);
// Destroys every open window, frees the loaders, unregisters "CoolWindow" and
// returns the application's OnExit.
bool ShutdownWindows();
