#include "app/base/embedded_window.h"

#include "app/framework/view.h"

using htmlayout::dom::element;

element CEmbeddedWindow::TabSysMenuElement() const {
  win::HWND panel = hwnd_ ? win::GetParent(hwnd_) : nullptr;
  if (!panel) return {};
  auto uid = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(win::GetPropW(panel, L"uid")));
  win::HWND main = win::GetParent(panel);
  htmlayout::Document* doc = main ? qvview::GetViewDocument(main) : nullptr;
  if (!uid || !doc) return {};
  element widget = doc->GetElementByUID(uid);
  const wchar_t* sel = widget ? widget.get_attribute(L"sys_menu") : nullptr;
  if (!sel || !*sel) return {};
  return doc->root().find_first(sel);
}

void CEmbeddedWindow::SetMaxedMark(bool on) const {
  element e = TabSysMenuElement();
  if (!e) return;
  if (on)
    e.set_attribute(L"maxed", L"true");
  else
    e.remove_attribute(L"maxed");
}

bool CEmbeddedWindow::Restore() {
  if (framed_ || !hwnd_) return false;
  busy_ = true;
  savedStyle_ = static_cast<win::DWORD>(win::GetWindowLongPtrW(hwnd_, win::GWL_STYLE));
  savedExStyle_ = static_cast<win::DWORD>(win::GetWindowLongPtrW(hwnd_, win::GWL_EXSTYLE));
  win::DWORD style = (savedStyle_ & ~win::WS_MINIMIZE) | win::WS_CAPTION | win::WS_THICKFRAME;
  win::SetWindowLongPtrW(hwnd_, win::GWL_STYLE, static_cast<win::LONG_PTR>(style));
  SetMaxedMark(false);
  framed_ = true;
  win::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                    win::SWP_FRAMECHANGED | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER);
  busy_ = false;
  return true;
}

void CEmbeddedWindow::Maximize() {
  if (!framed_ || !hwnd_) return;
  busy_ = true;
  auto current = static_cast<win::DWORD>(win::GetWindowLongPtrW(hwnd_, win::GWL_STYLE));
  auto currentEx = static_cast<win::DWORD>(win::GetWindowLongPtrW(hwnd_, win::GWL_EXSTYLE));
  win::SetWindowLongPtrW(hwnd_, win::GWL_STYLE, static_cast<win::LONG_PTR>(savedStyle_ & ~win::WS_MINIMIZE));
  win::SetWindowLongPtrW(hwnd_, win::GWL_EXSTYLE, static_cast<win::LONG_PTR>(savedExStyle_));
  savedStyle_ = current;
  savedExStyle_ = currentEx;
  win::RECT rc;
  win::HWND panel = win::GetParent(hwnd_);
  if (panel && win::GetClientRect(panel, &rc))
    win::SetWindowPos(hwnd_, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                      win::SWP_NOZORDER | win::SWP_FRAMECHANGED);
  SetMaxedMark(true);
  framed_ = false;
  busy_ = false;
}

bool CEmbeddedWindow::OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  if (msg == win::WM_SIZE) {
    if (busy_) return false;
    switch (wParam) {
      case win::SIZE_MAXIMIZED:
        Maximize();
        break;
      case win::SIZE_MINIMIZED:
        if (!Restore()) SetMaxedMark(false);
        break;
      case win::SIZE_RESTORED:
        if (!framed_) SetMaxedMark(true);
        break;
      default:
        break;
    }
    return false;
  }
  return CBaseWindow::OnMessage(msg, wParam, lParam);
}
