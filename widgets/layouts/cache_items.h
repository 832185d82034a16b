#pragma once
// Objects the list framework keeps in the timed object cache (which owns and
// deletes them): per-user column layouts and the rows of repeated statements.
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

// The rows one statement returned for one set of parameter values.
struct CACHE_DATA : CCacheItem {
  std::string digest;  // of the parameter values the rows were read with
  std::vector<std::unique_ptr<CachedRow>> rows;
};

// Names of the row records stored so far, so that a user change can drop them:
// the rows may depend on the user's rights.
void NoteRowCacheName(const std::string& name);
void RemoveRowCaches();

}  // namespace htmlayout
