#pragma once
// Process-wide registries of the UI thread: functions that pages name in their
// attributes, and owned objects kept under a name for a limited time.
#include <cstdint>
#include <string>

namespace htmlayout::dom {
class element;
}

// The one signature of named functions: the handlers a binding runs after it has
// filled an element (element, field or column name, the row it came from).
using NamedFunction = void (*)(const htmlayout::dom::element& he, const std::string& field, void* row);

bool RegisterNamedFunction(const std::string& name, NamedFunction fn);
// A function that does nothing when the name is null or unknown.
NamedFunction FindNamedFunction(const char* name);
// Counts registrations and clears: what was looked up before another count may differ.
unsigned NamedFunctionsChanges();
void ClearNamedFunctions();

// Base of everything the timed cache owns.
class CCacheItem {
 public:
  virtual ~CCacheItem() = default;
};

struct TimedObjectEntry {
  std::uint32_t lifetime = 0;  // seconds; 0 never expires
  std::uint32_t tick = 0;      // GetTickCount when stored
  CCacheItem* object = nullptr;
};

// Stores the object (owned), deleting any previous one under the name. The entry's
// lifetime is 0 until the caller sets it.
TimedObjectEntry& PutTimedObject(const std::string& name, CCacheItem* object);
// The object, or null when absent or expired (an expired one is deleted).
CCacheItem* GetTimedObject(const std::string& name);
void RemoveTimedObject(const std::string& name);
// Deletes every cached object.
void ClearTimedObjects();
