/*
 * Opens shared libraries by name, at most once each, and resolves symbols in them; symbol lookup
 * goes through the cached open, so both share one handle per name.
 */
#include "platform/ondemand/on_demand_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace qv {

void* OnDemandLibrary(const char* soname) {
  static std::mutex m;
  static std::map<std::string, void*> opened;
  std::lock_guard<std::mutex> lock(m);
  // A failed open stays in the map as null, so it is reported once and not tried again.
  auto [at, fresh] = opened.try_emplace(soname, nullptr);
  if (fresh) {
    // RTLD_LOCAL: the library's symbols never stand in for this program's own
    at->second = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!at->second) std::fprintf(stderr, "cannot open %s: %s\n", soname, dlerror());
  }
  return at->second;
}

void* OnDemandSymbol(const char* soname, const char* name) {
  void* lib = OnDemandLibrary(soname);
  return lib ? dlsym(lib, name) : nullptr;
}

}  // namespace qv
