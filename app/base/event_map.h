#pragma once
// Static event maps: each window class binds CSS selectors of its page to handler
// methods in a table ended by a row whose selector is null. HandleEvent of a class
// walks its own table, then calls its base class's HandleEvent:
//
//   bool CMyWindow::HandleEvent(const element& he, unsigned group, void* prm) {
//     static const EventMapEntry map[] = {
//         QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_ok", BUTTON_CLICK, &CMyWindow::OnOk),
//         {},
//     };
//     return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
//   }
//
// Handler forms: 0 bool (element, params); 1 (element), handled unless it returns
// false; 2 (), the same.
#include <cstddef>
#include <type_traits>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/events.h"

// The object passed is the class whose map the row belongs to.
using EventHandlerThunk = bool (*)(void* self, const htmlayout::dom::element& he, void* params);

struct EventMapEntry {
  unsigned group = 0;              // HANDLE_MOUSE, HANDLE_KEY, HANDLE_BEHAVIOR_EVENT, ...
  const char* selector = nullptr;  // null ends the map
  int code = 0;                    // exact event code (phase flags included); -1 any
  int form = 0;
  EventHandlerThunk handler = nullptr;
  std::ptrdiff_t adjustment = 0;  // bytes added to the object before the call
  bool primaryOnly = false;       // a mouse row that answers only the primary button
};

namespace event_map_detail {
using htmlayout::dom::element;
template <class M>
struct Traits;
template <class C>
struct Traits<bool (C::*)(const element&, void*)> {
  using Class = C;
  static constexpr int form = 0;
};
template <class C>
struct Traits<bool (C::*)(const element&)> {
  using Class = C;
  static constexpr int form = 1;
};
template <class C>
struct Traits<void (C::*)(const element&)> {
  using Class = C;
  static constexpr int form = 1;
};
template <class C>
struct Traits<bool (C::*)()> {
  using Class = C;
  static constexpr int form = 2;
};
template <class C>
struct Traits<void (C::*)()> {
  using Class = C;
  static constexpr int form = 2;
};

// `self` is the object of the map's class; ->* turns it into the part that declares
// the handler, which need not lie at its start.
template <class Self, auto M>
bool Thunk(void* self, const element& he, void* params) {
  using T = Traits<decltype(M)>;
  auto* obj = static_cast<Self*>(self);
  if constexpr (T::form == 0) {
    return (obj->*M)(he, params);
  } else if constexpr (T::form == 1) {
    if constexpr (std::is_same_v<decltype((obj->*M)(he)), bool>)
      return (obj->*M)(he);
    else
      return (obj->*M)(he), true;
  } else {
    if constexpr (std::is_same_v<decltype((obj->*M)()), bool>)
      return (obj->*M)();
    else
      return (obj->*M)(), true;
  }
}
}  // namespace event_map_detail

// Used inside a member function of the map's class (its HandleEvent).
#define QV_EVENT(group, selector, code, method)                                                          \
  EventMapEntry {                                                                                        \
    (group), (selector), (code), event_map_detail::Traits<decltype(method)>::form,                       \
        &event_map_detail::Thunk<std::remove_cv_t<std::remove_pointer_t<decltype(this)>>, method>, 0 \
  }

// A click on the element: the primary button's release (a context click is no click).
#define QV_CLICK(selector, method)                                                                     \
  EventMapEntry {                                                                                      \
    htmlayout::HANDLE_MOUSE, (selector), htmlayout::MOUSE_UP,                                          \
        event_map_detail::Traits<decltype(method)>::form,                                              \
        &event_map_detail::Thunk<std::remove_cv_t<std::remove_pointer_t<decltype(this)>>, method>, 0, \
        true                                                                                           \
  }

// Walks the map for one event; true when a row handled it. `he` is the element the
// window's handler is attached to (the page root).
bool DispatchEventMapRows(void* self, const EventMapEntry* map, const htmlayout::dom::element& he,
                          unsigned group, void* params);

template <class C>
bool DispatchEventMap(C* self, const EventMapEntry* map, const htmlayout::dom::element& he, unsigned group,
                      void* params) {
  return DispatchEventMapRows(static_cast<void*>(self), map, he, group, params);
}

// Called with every map a window dispatches through (null: none), so a test can walk
// what each window binds without a copy of its tables.
using EventMapObserver = void (*)(const EventMapEntry* map);
void SetEventMapObserverForTest(EventMapObserver observer);

// The element an event of a routed group is aimed at and its code; false for the
// other groups.
bool EventTargetAndCode(unsigned group, void* params, htmlayout::dom::element* target, unsigned* code);
