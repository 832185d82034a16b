#include "app/base/cool_panel.h"

#include "app/base/base_window.h"
#include "app/entry/quorv_entry.h"
#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"

namespace {

struct PanelCreateParams {
  std::wstring name;
  std::wstring key;
  unsigned uid = 0;
};

constexpr wchar_t kUidProp[] = L"uid";

// The application registers the class at start-up with this procedure.
const bool g_panelProcInstalled = (SetCoolPanelProc(&CoolPanelWindowProc), true);

win::HWND HostedWindow(win::HWND panel) {
  auto h = reinterpret_cast<win::HWND>(win::GetWindowLongPtrW(panel, win::GWLP_USERDATA));
  return (h && win::IsWindow(h)) ? h : nullptr;
}

}  // namespace

win::LRESULT CoolPanelWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  switch (msg) {
    case win::WM_CREATE: {
      auto* cs = reinterpret_cast<win::CREATESTRUCTW*>(lParam);
      auto* p = cs ? static_cast<PanelCreateParams*>(cs->lpCreateParams) : nullptr;
      if (!p) return -1;
      win::SetPropW(hwnd, kUidProp, reinterpret_cast<win::HANDLE>(static_cast<std::uintptr_t>(p->uid)));
      const std::string key = qv::WideToUtf8(p->key), name = qv::WideToUtf8(p->name);
      CBaseWindow* w = OpenWindowByName(hwnd, key.c_str(), name.c_str(), nullptr, true, nullptr);
      if (!w || !w->hwnd()) return -1;
      // the window handle, not the object: the hosted window may close on its own
      win::SetWindowLongPtrW(hwnd, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(w->hwnd()));
      break;
    }
    case win::WM_SIZE:
      if (win::HWND h = HostedWindow(hwnd))
        win::SetWindowPos(h, nullptr, 0, 0, win::LOWORD(lParam), win::HIWORD(lParam), win::SWP_NOZORDER);
      break;
    case win::WM_DESTROY:
      win::RemovePropW(hwnd, kUidProp);
      break;
    default:
      break;
  }
  return win::DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool RegisterCoolPanelClass() {
  win::WNDCLASSEXW wc;
  if (win::GetClassInfoExW(nullptr, kCoolPanelClassName, &wc)) return true;
  wc = win::WNDCLASSEXW{};
  wc.style = win::CS_DBLCLKS | win::CS_HREDRAW | win::CS_VREDRAW;
  wc.lpfnWndProc = CoolPanelWindowProc;
  wc.lpszClassName = kCoolPanelClassName;
  return win::RegisterClassExW(&wc) != 0;
}

void UnregisterCoolPanelClass() {
  win::UnregisterClassW(kCoolPanelClassName, nullptr);
}

win::HWND CreateCoolPanel(win::HWND parent, const std::wstring& registryName, const std::wstring& key,
                          unsigned uid) {
  if (!parent || registryName.empty()) return nullptr;
  const std::string name = qv::WideToUtf8(registryName);
  // Said before the panel exists, so no box runs inside its creation.
  if (!IsWindowRegistered(name.c_str())) {
    ShowFeatureUnavailable(parent, name.c_str());
    return nullptr;
  }
  PanelCreateParams p{registryName, key.empty() ? registryName : key, uid};
  return win::CreateWindowExW(0, kCoolPanelClassName, L"",
                              win::WS_CHILD | win::WS_CLIPCHILDREN | win::WS_MAXIMIZE, 0, 0, 0, 0, parent,
                              nullptr, nullptr, &p);
}

bool IsCoolPanel(win::HWND hwnd) {
  wchar_t cls[32] = {};
  return hwnd && win::GetClassNameW(hwnd, cls, 32) > 0 && std::wstring(cls) == kCoolPanelClassName;
}

CBaseWindow* GetPanelWindow(win::HWND panel) {
  if (!panel) return nullptr;
  win::HWND h = HostedWindow(panel);
  if (!h) return nullptr;
  auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(win::GetWindowLongPtrW(h, win::GWLP_USERDATA));
  return dynamic_cast<CBaseWindow*>(w);
}
