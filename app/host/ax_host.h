#pragma once
// Host windows for page widgets of type "activex". No control technology exists on
// this platform: the "AxHost" window is created as usual but never holds a control,
// so every caller sees the empty-widget results (no control window, E_PENDING for
// interface requests). Pages that embed a web browser use the browser host below,
// which opens addresses in the desktop's browser; no page script ever receives an
// object of the program.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

inline constexpr wchar_t kAxHostClassName[] = L"AxHost";

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_PENDING = static_cast<HRESULT>(0x8000000A);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);

// Asked first for every message of the host window: (user value, message, wParam,
// lParam, out handled) -> result.
using AxMessageFilter =
    std::function<win::LRESULT(std::intptr_t, win::UINT, win::WPARAM, win::LPARAM, bool*)>;

struct AxCreateParams {
  std::wstring controlId;                       // the widget's "classid"
  std::map<std::wstring, std::wstring> params;  // lower-cased param name -> value
  AxMessageFilter filter;
  unsigned hostInfoFlags = 0x40004;
  std::intptr_t userValue = 0;
};

// The window's record while it hosts a control (never, here).
class CActiveXWnd {
 public:
  CActiveXWnd(win::HWND hwnd, std::intptr_t userValue, AxMessageFilter filter)
      : hwnd_(hwnd), userValue_(userValue), filter_(std::move(filter)) {}
  win::HWND hwnd() const { return hwnd_; }
  std::intptr_t userValue() const { return userValue_; }
  // Asks the hosted control for an interface: E_POINTER for a null out pointer,
  // E_PENDING while there is no control.
  HRESULT QueryAxControl(const char* interfaceId, void** out) const;

 private:
  win::HWND hwnd_;
  std::intptr_t userValue_;
  AxMessageFilter filter_;
};

// The params of a widget: its "param" children with both "name" and "value" and a
// non-empty name, names lower-cased.
std::map<std::wstring, std::wstring> ReadAxParams(const htmlayout::dom::element& widget);
// Control ids longer than 99 characters are refused, as are ids that name no
// installed control (all of them here).
bool CreateAxControl(CActiveXWnd* wnd, const AxCreateParams& params);

// Registers the window class "AxHost" (double clicks, arrow cursor); true when it is
// registered afterwards.
bool RegisterAxHostClass();
void UnregisterAxHostClass();
win::LRESULT AxHostWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
// The host window for a widget (child of the page's window, zero size); null when
// the window cannot be made.
win::HWND CreateAxHostWindow(win::HWND parent, const htmlayout::dom::element& widget);
// The record of an "AxHost" window that holds a control; null otherwise.
CActiveXWnd* FindAxHostWindow(win::HWND hwnd);
// True when a hosted control took the key or mouse message (never, here).
bool TranslateAxAccelerator(win::HWND hwnd, const win::MSG* msg);

// The embedded browser: addresses go to the desktop's browser. Only web addresses
// (http, https) are opened, so a page cannot make the program start local files.
class CWebBrowserHost {
 public:
  static bool IsWebAddress(const std::wstring& url);
  // True when the desktop's handler was started.
  static bool Navigate(const std::wstring& url);
};
