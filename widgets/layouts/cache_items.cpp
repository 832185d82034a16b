/*
 * Copies result rows into cells that outlive the statement, and keeps the names under which such
 * rows were cached so they can all be dropped together. The names are guarded by a mutex, while
 * the login flag and the removal counter are atomics read without it.
 */
#include "widgets/layouts/cache_items.h"

#include <atomic>
#include <mutex>
#include <set>

#include "db/soci/soci_adapter.h"
#include "db/sql/row_cursor.h"

namespace htmlayout {

namespace {

template <typename Row>
CachedRow CopyRow(const Row& r) {
  CachedRow out;
  out.reserve(r.size());
  for (std::size_t i = 0; i < r.size(); ++i) {
    CachedCell c;
    c.column = r.get_properties(i).get_name();
    c.type = db::ColumnType(r, i);
    c.null = r.get_indicator(i) == soci::i_null;
    // A null cell keeps its column and type but holds the variant's default empty text, so readers
    // must test null before they pick an alternative by type.
    if (!c.null) {
      switch (c.type) {
        case db::dt_date:
          c.value = r.template get<std::tm>(i);
          break;
        case db::dt_double:
          c.value = r.template get<double>(i);
          break;
        case db::dt_decimal:
          c.value = db::CellDecimal(r, i);
          break;
        case db::dt_integer:
          c.value = static_cast<long long>(r.template get<int>(i));
          break;
        case db::dt_unsigned_long:
        case db::dt_long_long:
          c.value = r.template get<long long>(i);
          break;
        case db::dt_unsigned_long_long:
          c.value = r.template get<unsigned long long>(i);
          break;
        default:
          c.value = r.template get<std::wstring>(i);
          break;
      }
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace

CachedRow CopyCachedRow(const soci::row& r) {
  return CopyRow(r);
}

CachedRow CopyCachedRow(const db::RowCursor& r) {
  return CopyRow(r);
}

namespace {
std::mutex g_rowNamesMutex;
std::set<std::string> g_rowNames;
std::atomic<bool> g_loginReads{false};
std::atomic<std::uint64_t> g_removals{0};
}  // namespace

std::uint64_t RowCachesRemoved() {
  return g_removals;
}

void RememberLoginReads(bool on) {
  g_loginReads = on;
}

bool LoginReadsRemembered() {
  return g_loginReads;
}

void NoteRowCacheName(const std::string& name) {
  std::lock_guard<std::mutex> lock(g_rowNamesMutex);
  g_rowNames.insert(name);
}

void RemoveRowCaches() {
  ++g_removals;
  std::set<std::string> names;
  {
    std::lock_guard<std::mutex> lock(g_rowNamesMutex);
    // Taking the names out under the lock lets the removals below run without holding it.
    names.swap(g_rowNames);
  }
  for (const std::string& name : names) {
    // The object may be gone or the name may now hold another type; both fail the cast and are
    // left alone.
    if (dynamic_cast<CACHE_DATA*>(GetTimedObject(name))) RemoveTimedObject(name);
  }
}

}  // namespace htmlayout
