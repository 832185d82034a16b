#pragma once
// Registration data of the window classes and the one creator pattern they share:
// a fixed size centred on the owner (the desktop without one), the class's page,
// caption and style.
#include <typeinfo>

#include "app/framework/base_window.h"
#include "app/registry/window_registry.h"

struct WindowClassRegistration {
  const char* name = nullptr;        // registry name
  const char* className = nullptr;   // for reference; the registry keys the C++ type
  const wchar_t* page = nullptr;     // path in the page archive
  const wchar_t* caption = nullptr;  // default caption
  int width = 0, height = 0;
  win::DWORD modalStyle = 0;     // style of a modal run
  win::DWORD modelessStyle = 0;  // style when opened modeless (same as modal for most)
  win::DWORD exStyle = 0;
};

// The known rows of the registration table (page, caption, size and styles), null
// for a name that has none yet.
const WindowClassRegistration* FindWindowClassData(const char* name);
// Style and extended style of a registry name that one of the special style groups
// names; false for the names of the two common groups (the class decides).
bool FindWindowClassStyle(const char* name, bool modal, win::DWORD* style, win::DWORD* exStyle);

// The rectangle of `width` x `height` centred on the parent's (or the desktop's).
win::RECT CenteredWindowRect(win::HWND parent, int width, int height);

// Builds T (a CBaseWindow) with the registration's size, page, caption and style.
template <class T>
htmlayout::CCoolWindow* StandardWindowCreator(win::HWND parent, const wchar_t* caption, void* param,
                                              bool modal) {
  const WindowClassRegistration& reg = T::Registration();
  win::RECT rc = CenteredWindowRect(parent, reg.width, reg.height);
  T* w = new T();
  w->AutoDelete = true;
  w->CloseAllowed = true;
  w->CustomFrame = true;
  w->ModalFlag = modal;
  if (!htmlayout::CCoolWindow::Create(w, parent, caption ? caption : reg.caption, reg.page, rc,
                                      modal ? reg.modalStyle : reg.modelessStyle, reg.exStyle, param)) {
    delete w;
    return nullptr;
  }
  return w;
}

// One static registration per window class, in the class's source file:
//   QV_REGISTER_WINDOW(CTradeCheckWindow);
// where CTradeCheckWindow::Registration() returns its WindowClassRegistration.
#define QV_REGISTER_WINDOW_CAT2(a, b) a##b
#define QV_REGISTER_WINDOW_CAT(a, b) QV_REGISTER_WINDOW_CAT2(a, b)
#define QV_REGISTER_WINDOW(Class)                                                              \
  static const WindowClassRegistration& QV_REGISTER_WINDOW_CAT(s_windowRegistration_, Class) = \
      RegisterWindowCreator(Class::Registration().name, Class::Registration(),                 \
                            &StandardWindowCreator<Class>, typeid(Class))
