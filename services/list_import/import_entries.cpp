#include "services/list_import/import_entries.h"

#include <atomic>

namespace ListImport {

namespace {
// Plain pointers: filled by static registrations, nothing to free at unload.
std::atomic<ImportEntry> g_entries[kImportKindCount + 1];
}  // namespace

void RegisterImportEntry(int kind, ImportEntry entry) {
  if (kind < 1 || kind > kImportKindCount) return;
  g_entries[kind].store(entry);
}

ImportEntry FindImportEntry(int kind) {
  if (kind < 1 || kind > kImportKindCount) return nullptr;
  return g_entries[kind].load();
}

}  // namespace ListImport
