/*
 * Gives an embedded-control widget a child window that stays empty, since CreateAxControl refuses
 * every request. CreateAxHostWindow gathers the widget's settings and passes them as creation data
 * to AxHostWindowProc; FindAxHostWindow later looks for a record in the window's user data. The
 * window class must be registered before a host window is created. Web addresses take a separate
 * path, through a scheme check to the desktop shell.
 */
#include "app/host/ax_host.h"

#include <cstdint>
#include <cwctype>

#include "platform/win/shell.h"

using htmlayout::dom::element;

HRESULT CActiveXWnd::QueryAxControl(const char* /*interfaceId*/, void** out) const {
  if (!out) return E_POINTER;
  *out = nullptr;
  return E_PENDING;
}

std::map<std::wstring, std::wstring> ReadAxParams(const element& widget) {
  std::map<std::wstring, std::wstring> out;
  if (!widget) return out;
  widget.select(L":root > param[name][value]", [&](const element& p) {
    std::wstring name = p.get_attribute(L"name", L"");
    if (name.empty()) return false;
    for (auto& c : name) c = static_cast<wchar_t>(std::towlower(c));
    // emplace keeps the first value, so "Src" followed by "SRC" leaves one entry, "src", with the
    // first one's value.
    out.emplace(name, p.get_attribute(L"value", L""));
    return false;
  });
  return out;
}

bool CreateAxControl(CActiveXWnd* wnd, const AxCreateParams& params) {
  if (!wnd || params.controlId.empty() || params.controlId.size() > 99) return false;
  // no control can be instantiated on this platform
  return false;
}

win::LRESULT AxHostWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  switch (msg) {
    case win::WM_CREATE: {
      auto* cs = reinterpret_cast<win::CREATESTRUCTW*>(lParam);
      auto* params = cs ? static_cast<AxCreateParams*>(cs->lpCreateParams) : nullptr;
      // -1 from WM_CREATE makes window creation fail, while 0 lets the window live.
      if (!params) return -1;
      auto* wnd = new CActiveXWnd(hwnd, params->userValue, params->filter);
      if (!CreateAxControl(wnd, *params)) {
        // The user data stays zero, so WM_DESTROY later deletes a null pointer, which does
        // nothing.
        delete wnd;  // the window stays, empty
        return 0;
      }
      win::SetWindowLongPtrW(hwnd, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(wnd));
      return 0;
    }
    case win::WM_DESTROY: {
      auto* wnd = reinterpret_cast<CActiveXWnd*>(win::GetWindowLongPtrW(hwnd, win::GWLP_USERDATA));
      win::SetWindowLongPtrW(hwnd, win::GWLP_USERDATA, 0);
      delete wnd;
      break;
    }
    default:
      break;
  }
  return win::DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool RegisterAxHostClass() {
  win::WNDCLASSEXW wc;
  // Registering an existing class name again would fail, so a class already present counts as
  // success.
  if (win::GetClassInfoExW(nullptr, kAxHostClassName, &wc)) return true;
  wc = win::WNDCLASSEXW{};
  wc.style = win::CS_DBLCLKS;
  wc.lpfnWndProc = AxHostWindowProc;
  wc.hCursor = win::LoadCursorW(nullptr, win::IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<win::HBRUSH>(static_cast<std::uintptr_t>(win::COLOR_WINDOW + 1));
  wc.lpszClassName = kAxHostClassName;
  return win::RegisterClassExW(&wc) != 0;
}

void UnregisterAxHostClass() {
  win::UnregisterClassW(kAxHostClassName, nullptr);
}

win::HWND CreateAxHostWindow(win::HWND parent, const element& widget) {
  if (!parent || !widget) return nullptr;
  // May live on the stack: WM_CREATE runs before CreateWindowExW returns. The window must not keep
  // this pointer.
  AxCreateParams params;
  params.controlId = widget.get_attribute(L"classid", L"");
  params.params = ReadAxParams(widget);
  return win::CreateWindowExW(0, kAxHostClassName, L"", win::WS_CHILD | win::WS_CLIPCHILDREN, 0, 0, 0, 0, parent,
                              nullptr, nullptr, &params);
}

CActiveXWnd* FindAxHostWindow(win::HWND hwnd) {
  if (!hwnd) return nullptr;
  wchar_t name[32] = {};
  // Another class may store something else in its user data, so the name is checked before the
  // cast.
  if (win::GetClassNameW(hwnd, name, 32) <= 0 || std::wstring_view(name) != kAxHostClassName) return nullptr;
  return reinterpret_cast<CActiveXWnd*>(win::GetWindowLongPtrW(hwnd, win::GWLP_USERDATA));
}

bool TranslateAxAccelerator(win::HWND hwnd, const win::MSG* msg) {
  (void)hwnd;
  (void)msg;
  return false;
}

bool CWebBrowserHost::IsWebAddress(const std::wstring& url) {
  auto starts = [&](std::wstring_view p) {
    if (url.size() <= p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (static_cast<wchar_t>(std::towlower(url[i])) != p[i]) return false;
    return true;
  };
  return starts(L"http://") || starts(L"https://");
}

bool CWebBrowserHost::Navigate(const std::wstring& url) {
  if (!IsWebAddress(url)) return false;
  return win::ShellOpen(url);
}
