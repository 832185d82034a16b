#pragma once
// The electronic scale on a serial port: one reader thread for the process that
// posts each new weight to the windows that subscribed.
#include <cstdint>

#include "platform/win/win.h"

// Posted to every subscriber: wParam the weight in whole grams (signed 32-bit),
// lParam 0.
constexpr win::UINT ScaleReading = 39891;
// The same weight is not posted again within this time of its last post.
constexpr std::int64_t kScaleRepeatMs = 200;

// Subscribes the window; starts the reader from the workstation settings
// escale_device_type, escale_com_port and escale_bandrate when it is not
// running. False when a setting is missing or 0, or the port cannot be opened.
bool ConnectScale(win::HWND window);
// Unsubscribes; the last one out stops the reader and waits for its thread.
void DisconnectScale(win::HWND window);
// True when the reader is not running or has been stopped; false while windows
// are subscribed and `force` is not set. A forced stop keeps the subscribers:
// they receive weights again once the reader is started anew.
bool StopScale(bool force);

// The shut-down after the message loop: stops a running reader, waits for its
// thread and forgets the subscribers.
void ShutdownScaleReader();

struct ScaleCounters {
  std::uint64_t readings = 0;  // weights parsed from the port
  std::uint64_t posts = 0;     // messages posted
};
ScaleCounters GetScaleCounters();
bool IsScaleRunning();
