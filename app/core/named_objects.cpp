/*
 * Keeps two process-wide maps, one from a name to a function pointer and one from a name to an
 * owned object that may expire. Neither map is locked, so all callers must stay on one thread. No
 * timer sweeps the objects: an overdue one is deleted when GetTimedObject next looks up its name,
 * and whatever is left goes at exit in the cache's destructor.
 */
#include "app/core/named_objects.h"

#include <map>

#include "platform/win/win.h"

namespace {

std::map<std::string, NamedFunction> g_namedFunctions;
unsigned g_namedFunctionsChanges = 0;

struct TimedCache {
  std::map<std::string, TimedObjectEntry> entries;
  ~TimedCache() {
    for (auto& [name, e] : entries) delete e.object;
  }
};
TimedCache g_timedObjects;

void DoNothing(const htmlayout::dom::element&, const std::string&, void*) {}

}  // namespace

bool RegisterNamedFunction(const std::string& name, NamedFunction fn) {
  g_namedFunctions[name] = fn;
  ++g_namedFunctionsChanges;
  return true;
}

NamedFunction FindNamedFunction(const char* name) {
  if (!name) return &DoNothing;
  auto it = g_namedFunctions.find(name);
  if (it == g_namedFunctions.end() || !it->second) return &DoNothing;
  return it->second;
}

unsigned NamedFunctionsChanges() {
  return g_namedFunctionsChanges;
}

void ClearNamedFunctions() {
  g_namedFunctions.clear();
  ++g_namedFunctionsChanges;
}

TimedObjectEntry& PutTimedObject(const std::string& name, CCacheItem* object) {
  TimedObjectEntry& e = g_timedObjects.entries[name];
  // Storing the pointer already held must not delete it; it just restarts the tick and sets the
  // lifetime back to 0.
  if (e.object != object) delete e.object;
  e.object = object;
  e.lifetime = 0;
  e.tick = win::GetTickCount();
  return e;
}

CCacheItem* GetTimedObject(const std::string& name) {
  auto it = g_timedObjects.entries.find(name);
  if (it == g_timedObjects.entries.end()) return nullptr;
  TimedObjectEntry& e = it->second;
  if (e.lifetime > 0) {
    // Unsigned subtraction survives the wrap of the tick count: 0x100 - 0xFFFFFF00 gives 0x200, so
    // 512 ms.
    std::uint32_t elapsed = win::GetTickCount() - e.tick;
    if (elapsed >= static_cast<std::uint64_t>(e.lifetime) * 1000u) {
      delete e.object;
      g_timedObjects.entries.erase(it);
      return nullptr;
    }
  }
  return e.object;
}

void RemoveTimedObject(const std::string& name) {
  auto it = g_timedObjects.entries.find(name);
  if (it == g_timedObjects.entries.end()) return;
  delete it->second.object;
  g_timedObjects.entries.erase(it);
}

void ClearTimedObjects() {
  for (auto& [name, e] : g_timedObjects.entries) delete e.object;
  g_timedObjects.entries.clear();
}
