/*
 * Reads a whole ELF file into memory, walks its section headers to the wanted symbol table and
 * copies out the defined functions and objects. FindLibrarySymbol adds such a symbol's offset to
 * the library's load address and so reaches functions that dlsym cannot see.
 */
#include "support/elf_symbols.h"

#include <dlfcn.h>

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace qvtest {

std::vector<ElfSymbol> ReadElfSymbols(const std::string& path, bool dynamic) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string and fails the size check below.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto fail = [&](const char* what) { return std::runtime_error(path + ": " + what); };
  if (bytes.size() < sizeof(Elf64_Ehdr) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0 ||
      bytes[EI_CLASS] != ELFCLASS64)
    throw fail("no 64-bit ELF file");
  Elf64_Ehdr eh;
  // Headers and symbols are copied out with memcpy since their place in the buffer need not be
  // aligned for the struct.
  std::memcpy(&eh, bytes.data(), sizeof eh);
  auto section = [&](size_t i) {
    Elf64_Shdr sh;
    const size_t at = eh.e_shoff + i * eh.e_shentsize;
    if (i >= eh.e_shnum || at + sizeof sh > bytes.size()) throw fail("bad section header");
    std::memcpy(&sh, bytes.data() + at, sizeof sh);
    return sh;
  };
  const uint32_t wanted = dynamic ? SHT_DYNSYM : SHT_SYMTAB;
  for (size_t i = 0; i < eh.e_shnum; ++i) {
    const Elf64_Shdr table = section(i);
    if (table.sh_type != wanted) continue;
    // The sh_link of a symbol table is the section index of the string table that holds its names.
    const Elf64_Shdr names = section(table.sh_link);
    if (table.sh_offset + table.sh_size > bytes.size() || names.sh_offset + names.sh_size > bytes.size())
      throw fail("table outside the file");
    std::vector<ElfSymbol> out;
    for (size_t at = table.sh_offset; at + sizeof(Elf64_Sym) <= table.sh_offset + table.sh_size;
         at += sizeof(Elf64_Sym)) {
      Elf64_Sym sym;
      std::memcpy(&sym, bytes.data() + at, sizeof sym);
      const int type = ELF64_ST_TYPE(sym.st_info), bind = ELF64_ST_BIND(sym.st_info);
      // SHN_UNDEF marks an import, which has no address here; section, file and untyped symbols
      // are dropped too.
      if (sym.st_shndx == SHN_UNDEF || (type != STT_FUNC && type != STT_OBJECT)) continue;
      if (dynamic && bind != STB_GLOBAL && bind != STB_WEAK) continue;
      if (sym.st_name >= names.sh_size) throw fail("bad symbol name");
      out.push_back({std::string(bytes.data() + names.sh_offset + sym.st_name), sym.st_value});
    }
    return out;
  }
  // A stripped library keeps its full table in the debug file beside it.
  constexpr std::string_view kDebug = ".debug";
  // The suffix check ends the recursion: lib.so leads to lib.so.debug, which does not go on to
  // lib.so.debug.debug.
  if (!dynamic && (path.size() < kDebug.size() || path.compare(path.size() - kDebug.size(), kDebug.size(), kDebug) != 0) &&
      std::ifstream(path + std::string(kDebug)).good())
    return ReadElfSymbols(path + std::string(kDebug), false);
  throw fail(dynamic ? "no dynamic symbol table" : "no symbol table");
}

// The exported entry serves only to let dladdr find the load address: base 0x7f0000000000 and
// value 0x1a40 give 0x7f0000001a40. Exceptions of ReadElfSymbols pass through.
void* FindLibrarySymbol(void* handle, const std::string& path, const char* name) {
  void* entry = dlsym(handle, "QuorvEntry");
  Dl_info info{};
  if (!entry || !dladdr(entry, &info)) return nullptr;
  for (const auto& s : ReadElfSymbols(path, false)) {
    if (s.name == name) return static_cast<char*>(info.dli_fbase) + s.value;
  }
  return nullptr;
}

}  // namespace qvtest
