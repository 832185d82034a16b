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
// weak ones: the exports), else from .symtab (every binding). Throws
// std::runtime_error when the file is no 64-bit ELF file or lacks the table.
std::vector<ElfSymbol> ReadElfSymbols(const std::string& path, bool dynamic);

}  // namespace qvtest
