#pragma once
// Delayed and repeated calls on the thread that asks for them, through the window
// system's thread timers. Each thread keeps its own map from timer id to call; the
// thread's message loop runs them.
#include <functional>
#include <map>
#include <thread>

#include "platform/win/win.h"

using ThreadTimerMap = std::map<win::UINT, std::function<void()>>;

// Creates the calling thread's map when it has none.
void InitThreadTimers();
// Kills every timer of the calling thread's map and frees it.
void ReleaseThreadTimers();
// The calling thread's map, null before InitThreadTimers.
ThreadTimerMap* GetThreadTimerMap();

// One-shot call after `delayMs` on this thread; 0 when the thread has no map or no
// timer could be made.
win::UINT SetTimeout(win::UINT delayMs, std::function<void()> f);
// A repeating call every `periodMs` until KillThreadTimer; 0 on failure.
win::UINT SetRepeatTimer(win::UINT periodMs, std::function<void()> f);
// Kills the timer in the holder, drops its entry and clears the holder.
void KillThreadTimer(win::UINT& holder);
// Kills the holder's timer as KillThreadTimer does, then keeps `id` in the holder, so a
// window that restarts its timer never has two running.
win::UINT& ResetThreadTimer(win::UINT& holder, win::UINT id);

void OnceTimerProc(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD);
void RepeatTimerProc(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD);

// Starts a worker that runs f; returns once the worker holds its own copy of f, so
// a temporary may be passed. The caller joins or detaches the thread.
std::thread StartComThread(std::function<void()> f);
