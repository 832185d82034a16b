#pragma once
// Libraries that only some sessions use (the print spooler's, the HTTP client's) are
// opened when first called, so that every start does not map them and what they pull in.
namespace qv {

// The library opened once, on first use; null when it cannot be opened (its callers
// then fail as the library itself fails when it has nothing to do it with).
void* OnDemandLibrary(const char* soname);

// The function `name` of the library, looked up once by the caller (a static).
template <typename F>
F OnDemandFunction(const char* soname, const char* name);

void* OnDemandSymbol(const char* soname, const char* name);

template <typename F>
F OnDemandFunction(const char* soname, const char* name) {
  return reinterpret_cast<F>(OnDemandSymbol(soname, name));
}

}  // namespace qv
