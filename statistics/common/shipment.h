#pragma once
// What the shipment reports share: the filter bar of shops, warehouses, companies,
// province, city and a time range of a chosen kind, read once into a bound filter,
// the ids the user is granted, and the province's city list.
#include <optional>
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "db/sql/sql_filter.h"

namespace sta_ship {

// The filter bar as read: the range as validated "YYYY-MM-DD HH:MM:SS" (nothing when a
// widget holds no valid value), checked ids, and the editable captions.
struct ShipmentBar {
  int timeType = 0;
  std::optional<std::string> begin, end;
  std::vector<int> warehouses, shops, logistics;
  std::wstring province, city;
};
// Reads #sel_time_type, #snddate_/#sndtime_begin and _end, the three check lists,
// #province and #city (absent controls read as empty).
ShipmentBar ReadShipmentBar(const CBaseWindow* w);

// The ids a limited user may see; nothing when the report does not limit them.
struct Grants {
  std::optional<std::vector<int>> warehouses, shops;
};
// The granted warehouses and shops (the server's V_WarehouseList and V_ShopList).
// Database errors raise.
Grants ReadGrants();

// The filter of the bar: the range over the column of its time type (none for a type
// without a column or an invalid date or time), warehouses and shops (the granted ids
// when none is checked and grants apply), companies, then province and city as bound
// values unless empty or "无".
db::SqlFilter ShipmentFilter(const ShipmentBar& bar, const std::vector<const char*>& timeColumns,
                             const Grants& grants);

// Refills #city with the cities of the province shown in #province.
void FillCities(const CBaseWindow* w);

}  // namespace sta_ship
