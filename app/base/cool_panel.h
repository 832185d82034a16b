#pragma once
// "CoolPanel": the child window a page widget of type "wnd" gets. It opens the
// window registered under a name (or shows the one already open under its key) and
// keeps it sized to itself.
#include <string>

#include "platform/win/win.h"

class CBaseWindow;

inline constexpr wchar_t kCoolPanelClassName[] = L"CoolPanel";

// Double clicks and redraw on resize; true when the class is registered afterwards.
bool RegisterCoolPanelClass();
void UnregisterCoolPanelClass();
win::LRESULT CoolPanelWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

// Null when the name is not registered or its window cannot be made.
win::HWND CreateCoolPanel(win::HWND parent, const std::wstring& registryName, const std::wstring& key,
                          unsigned uid);
// Whether the window is a panel (of the class above).
bool IsCoolPanel(win::HWND hwnd);
// The window a panel hosts; null when it is gone.
CBaseWindow* GetPanelWindow(win::HWND panel);
