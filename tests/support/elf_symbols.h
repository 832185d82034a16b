#pragma once
// Symbols of an ELF file as the tests see them: what a shared library exports
// (its dynamic table) and where its hidden functions lie (its full table).
#include <cstdint>
#include <string>
#include <vector>

namespace qvtest {

struct ElfSymbol {
  std::string name;
  uint64_t value = 0;  // offset from the load address for a shared library
};

// Defined function and object symbols: from .dynsym with `dynamic` (global and
// weak ones: the exports), else from .symtab (every binding; a stripped library's
// from its `<path>.debug` beside it). Throws
// std::runtime_error when the file is no 64-bit ELF file or lacks the table.
std::vector<ElfSymbol> ReadElfSymbols(const std::string& path, bool dynamic);

// The address of any function of a loaded library, hidden ones included: the
// library exports only its entry, so the address comes from the file's full table
// and the load address. nullptr when the library or the name is not found.
void* FindLibrarySymbol(void* handle, const std::string& path, const char* name);

}  // namespace qvtest
