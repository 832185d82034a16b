#include "services/field_transform/map_value.h"

#include <mutex>

#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "services/basic_tools/current_user.h"

namespace FieldTransform {

namespace {

struct MapCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const CMapValue>> maps;
  unsigned generation = 0;
};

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

}  // namespace

const std::wstring& CMapValue::GetValue(int code) const {
  static const std::wstring kEmpty;
  auto it = values_.find(code);
  return it == values_.end() ? kEmpty : it->second;
}

void CMapValue::SetValue(int code, std::wstring text) {
  values_[code] = std::move(text);
}

std::shared_ptr<const CMapValue> GetMapValue(const std::string& mapName, const std::string& catalogKey) {
  MapCache& c = Cache();
  unsigned generation;
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.maps.find(mapName);
    if (it != c.maps.end()) return it->second;
    generation = c.generation;
  }
  auto map = std::make_shared<CMapValue>();
  ForEachServerRow(catalogKey, [&](const soci::row& r) {
    int code = 0;
    if (r.size() >= 2 && ReadCode(r, &code)) map->SetValue(code, r.get<std::wstring>(1));
    return true;
  });
  std::lock_guard<std::mutex> lock(c.mutex);
  // Two threads may load the same map; the first one kept wins so all holders agree.
  auto [it, inserted] = c.maps.emplace(mapName, map);
  if (!inserted) return it->second;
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
