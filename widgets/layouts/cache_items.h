#pragma once
// Objects the list framework keeps in the timed object cache (which owns and
// deletes them): per-user column layouts and the rows of repeated statements.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/core/named_objects.h"
#include "db/decimal.h"

namespace soci {
class row;
}
namespace db {
class RowCursor;
}

namespace htmlayout {

// The LayoutData of one layout name (possibly empty), stored under that name.
class CLayoutItem : public CCacheItem {
 public:
  explicit CLayoutItem(std::wstring data) : data_(std::move(data)) {}
  const std::wstring& data() const { return data_; }

 private:
  std::wstring data_;
};

// One cell of a cached row: its column, type code (db::data_type) and value.
struct CachedCell {
  std::string column;
  int type = 0;
  bool null = false;
  std::variant<std::wstring, std::tm, double, decimal, long long, unsigned long long> value;
};
// A self-contained copy of a result row.
using CachedRow = std::vector<CachedCell>;
CachedRow CopyCachedRow(const soci::row& r);
CachedRow CopyCachedRow(const db::RowCursor& r);

// The rows one statement returned for one set of parameter values.
struct CACHE_DATA : CCacheItem {
  std::string digest;  // of the parameter values the rows were read with
  std::vector<std::unique_ptr<CachedRow>> rows;
  // The statement in lower case and the client's last table write when it was read:
  // a later write of ours to a table it names makes the rows stale.
  std::string lowerSql;
  std::uint64_t readAt = 0;
};

// Names of the row records stored so far, so that a user change can drop them:
// the rows may depend on the user's rights.
void NoteRowCacheName(const std::string& name);
void RemoveRowCaches();
// How many times RemoveRowCaches ran: copies kept elsewhere (the name maps) compare it.
std::uint64_t RowCachesRemoved();

// While on (from the login to its reset), the choice lists a page binds by itself
// keep their rows in the row cache whether or not they are marked `cache`, so a
// catalogue is read once per login however many windows show it. Off, only marked
// lists are kept. A window that writes such a catalogue calls RemoveRowCaches.
void RememberLoginReads(bool on);
bool LoginReadsRemembered();

}  // namespace htmlayout
