#include "services/field_transform/map_value.h"

#include <cstdint>
#include <mutex>

#include <stdexcept>
#include <variant>

#include "app/core/gui_task.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/table_writes.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/win/win.h"
#include "services/basic_tools/current_user.h"
#include "widgets/db_list/db_list.h"
#include "widgets/layouts/cache_items.h"

namespace FieldTransform {

namespace {

// A kept map and what tells it stale: the client's last table write and the lists'
// forgetting as they were when it was read, and its statement in lower case.
struct KeptMap {
  std::shared_ptr<const CMapValue> map;
  std::uint64_t readAt = 0;
  std::uint64_t removals = 0;
  std::string lowerSql;
};

struct MapCache {
  std::mutex mutex;
  std::map<std::string, KeptMap, std::less<>> maps;
  unsigned generation = 0;
};

// Whether the kept map may still be answered; a check that finds no write to its
// tables moves its mark on, so later calls take the quick way.
bool StillCurrent(KeptMap& kept) {
  if (kept.removals != htmlayout::RowCachesRemoved()) return false;
  const std::uint64_t now = db::LastTableWrite();
  if (now <= kept.readAt) return true;
  if (db::WrittenSince(kept.readAt, kept.lowerSql)) return false;
  kept.readAt = now;
  return true;
}

MapCache& Cache() {
  static MapCache cache;
  return cache;
}

// Names of shops, users and warehouses belong to the account logged in.
const BasicTools::LoginStateReset kClearAtLogout(&ClearMapValues);

// Codes arrive as whatever integer type the column has, or as text.
bool ReadCode(const soci::row& r, int* code) {
  if (r.get_indicator(0) != soci::i_ok) return false;
  switch (db::ColumnType(r, 0)) {
    case db::dt_integer:
      *code = r.get<int>(0);
      return true;
    case db::dt_long_long:
      *code = static_cast<int>(r.get<long long>(0));
      return true;
    case db::dt_unsigned_long_long:
      *code = static_cast<int>(r.get<unsigned long long>(0));
      return true;
    case db::dt_double:
      *code = static_cast<int>(r.get<double>(0));
      return true;
    default:
      break;
  }
  try {
    *code = db::CellDecimal(r, 0).Floor().ToInt();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The same for a row of the choice lists' row cache.
bool ReadCode(const htmlayout::CachedCell& cell, int* code) {
  if (cell.null) return false;
  if (auto* n = std::get_if<long long>(&cell.value)) return *code = static_cast<int>(*n), true;
  if (auto* u = std::get_if<unsigned long long>(&cell.value)) return *code = static_cast<int>(*u), true;
  if (auto* d = std::get_if<double>(&cell.value)) return *code = static_cast<int>(*d), true;
  try {
    if (auto* m = std::get_if<decimal>(&cell.value)) return *code = m->Floor().ToInt(), true;
    if (auto* t = std::get_if<std::wstring>(&cell.value))
      return *code = decimal(qv::WideToUtf8(*t)).Floor().ToInt(), true;
  } catch (const std::exception&) {
  }
  return false;
}

// A page's choice lists and the names of their ids are often one statement: during a
// login the UI thread reads it once for both, through the lists' row cache.
bool LoadFromChoiceLists(const std::string& catalogKey, CMapValue& map) {
  if (!htmlayout::LoginReadsRemembered() || win::GetCurrentThreadId() != GetUiThreadId()) return false;
  json::value result;
  const bool ok = htmlayout::db_list_behavior::RunRowStatementWithRetry(
      {}, catalogKey, false, true, result, [&map](const htmlayout::CachedRow& row, TransformRowRecord&) {
        int code = 0;
        if (row.size() >= 2 && ReadCode(row[0], &code))
          map.SetValue(code, htmlayout::db_list_behavior::RowValueText(row, 1));
      });
  if (!ok) {
    map = CMapValue();
    throw std::runtime_error("name map " + catalogKey + ": " + qv::WideToUtf8(result.get_item("error").to_string()));
  }
  return true;
}

}  // namespace

const std::wstring& CMapValue::GetValue(int code) const {
  static const std::wstring kEmpty;
  auto it = values_.find(code);
  return it == values_.end() ? kEmpty : it->second;
}

void CMapValue::SetValue(int code, std::wstring text) {
  values_[code] = std::move(text);
}

std::shared_ptr<const CMapValue> GetMapValue(std::string_view mapName, std::string_view catalogKey) {
  MapCache& c = Cache();
  unsigned generation;
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.maps.find(mapName);
    if (it != c.maps.end()) {
      if (StillCurrent(it->second)) return it->second.map;
      c.maps.erase(it);
    }
    generation = c.generation;
  }
  // Taken before the read: a write made meanwhile must not pass for one already seen.
  KeptMap kept;
  kept.readAt = db::LastTableWrite();
  kept.removals = htmlayout::RowCachesRemoved();
  const std::string key(catalogKey);
  kept.lowerSql = db::LowerAscii(ResolveSql(key));
  auto map = std::make_shared<CMapValue>();
  if (!LoadFromChoiceLists(key, *map))
    ForEachServerRow(key, [&](const soci::row& r) {
      int code = 0;
      if (r.size() >= 2 && ReadCode(r, &code)) map->SetValue(code, r.get<std::wstring>(1));
      return true;
    });
  std::lock_guard<std::mutex> lock(c.mutex);
  kept.map = map;
  // Two threads may load the same map; the first one kept wins so all holders agree.
  auto [it, inserted] = c.maps.emplace(std::string(mapName), std::move(kept));
  if (!inserted) return it->second.map;
  if (generation != c.generation) c.maps.erase(it);
  return map;
}

void ClearMapValues() {
  MapCache& c = Cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.maps.clear();
  ++c.generation;
}

}  // namespace FieldTransform
