#pragma once
// What a headless run needs beyond the window system's own calls: the screen it
// pretends to have, pumping a thread's queue until nothing is left, and a look at
// state that is otherwise only visible on a screen.
#include <cstddef>
#include <vector>

#include "platform/win/win.h"

namespace win {

struct DisplayConfig {
  RECT desktop{0, 0, 1920, 1080};
  RECT workArea{0, 0, 1920, 1040};  // the desktop without the task bar
  int captionHeight = 23;           // SM_CYCAPTION
  int borderWidth = 1;              // SM_CXBORDER, SM_CYBORDER
  int dialogFrameWidth = 3;         // SM_CXDLGFRAME, SM_CYDLGFRAME
  int frameWidth = 4;               // SM_CXFRAME, SM_CYFRAME (border included)
};
DisplayConfig GetDisplayConfig();
void SetDisplayConfig(const DisplayConfig& config);

// Handles everything the calling thread's queue holds now: sent and posted
// messages and due timers, including those that handling them adds. Stops before
// a quit request, which stays pending. Returns the number of messages dispatched.
int PumpUntilIdle();
// True when the calling thread has a quit request that GetMessage would return next
// (no posted message before it); its code goes to *code.
bool IsQuitPending(int* code = nullptr);

// Interactive move and size loops cannot run headless: the last SC_MOVE or SC_SIZE
// command (full wParam) that reached default processing, 0 when none.
UINT GetRecordedSysCommand(HWND hwnd);

// How often FlashWindow was called on the window.
int GetFlashCount(HWND hwnd);

// The points and fill mode of a region made by CreatePolygonRgn (a rectangle region
// gives its four corners). False for a region that does not exist.
bool GetRegionPoints(HRGN region, std::vector<POINT>* points, int* fillMode = nullptr);
// Regions that exist, including those owned by windows.
std::size_t LiveRegionCount();

// Every cursor set with SetCursor since the last reset, in order.
std::vector<HCURSOR> GetCursorHistory();

// Top-level windows of the calling thread, top of the z-order first.
std::vector<HWND> GetThreadTopLevelWindows();

// For test fixtures: destroys the calling thread's windows, forgets its queue,
// quit request, timers, active and focus windows, unregisters every class and
// restores the default display configuration.
void ResetWindowSystemForTest();

}  // namespace win
