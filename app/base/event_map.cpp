#include "app/base/event_map.h"

#include "platform/base/textconv.h"

using htmlayout::dom::element;

namespace {
EventMapObserver g_observer = nullptr;
}

void SetEventMapObserverForTest(EventMapObserver observer) { g_observer = observer; }

bool EventTargetAndCode(unsigned group, void* params, element* target, unsigned* code) {
  if (!params) return false;
  switch (group) {
    case htmlayout::HANDLE_MOUSE: {
      auto* p = static_cast<htmlayout::MOUSE_PARAMS*>(params);
      *target = p->target;
      *code = p->cmd;
      return true;
    }
    case htmlayout::HANDLE_KEY: {
      auto* p = static_cast<htmlayout::KEY_PARAMS*>(params);
      *target = p->target;
      *code = p->cmd;
      return true;
    }
    case htmlayout::HANDLE_FOCUS: {
      auto* p = static_cast<htmlayout::FOCUS_PARAMS*>(params);
      *target = p->target;
      *code = p->cmd;
      return true;
    }
    case htmlayout::HANDLE_BEHAVIOR_EVENT: {
      auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
      *target = p->heTarget;
      *code = p->cmd;
      return true;
    }
    case htmlayout::HANDLE_EXCHANGE: {
      auto* p = static_cast<htmlayout::EXCHANGE_PARAMS*>(params);
      *target = p->target;
      *code = p->cmd;
      return true;
    }
    default:
      return false;
  }
}

bool DispatchEventMapRows(void* self, const EventMapEntry* map, const element& he, unsigned group,
                          void* params) {
  if (!map || !self) return false;
  if (g_observer) g_observer(map);
  element target;
  unsigned code = 0;
  const bool routed = EventTargetAndCode(group, params, &target, &code);
  for (const EventMapEntry* row = map; row->selector; ++row) {
    if (row->group != group || !row->handler) continue;
    if (routed && row->code != -1 && static_cast<unsigned>(row->code) != code) continue;
    if (row->primaryOnly && (group != htmlayout::HANDLE_MOUSE || !params ||
                             !htmlayout::IsPrimaryClick(*static_cast<htmlayout::MOUSE_PARAMS*>(params))))
      continue;
    const element start = routed ? target : he;
    if (!start) continue;
    element found = start.find_nearest_parent(qv::Utf8ToWide(row->selector));
    if (!found) continue;
    void* obj = static_cast<char*>(self) + row->adjustment;
    if (row->handler(obj, found, params)) return true;
  }
  return false;
}
