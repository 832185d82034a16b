/*
 * Reads a shipment filter bar, fetches the warehouses and shops the server grants, and joins both
 * into a filter over the alias t. ReadShipmentBar and ReadGrants are independent of each other;
 * ShipmentFilter takes their results and touches neither widgets nor database. FillCities stands
 * apart and reloads the city list for the chosen province.
 */
#include "statistics/common/shipment.h"

#include <soci/soci.h>

#include <cstdlib>

#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "statistics/common/sales_scope.h"

using htmlayout::dom::element;

namespace sta_ship {

namespace {

std::wstring CaptionText(const element& dropdown) {
  if (!dropdown) return L"";
  // The shown caption wins; the value serves only when there is no caption element and it is a
  // string.
  if (const element cap = dropdown.find_first(L":root > caption")) return Trim(cap.text());
  const json::value v = dropdown.get_value();
  return v.is_string() ? Trim(v.get_chars()) : std::wstring();
}

std::vector<int> GrantedIds(const char* sql) {
  std::vector<int> ids;
  ForEachServerRow(sql, [&](const soci::row& r) {
    if (r.get_indicator(0) != soci::i_null) ids.push_back(std::atoi(db::CellText(r, 0).c_str()));
    return true;
  });
  return ids;
}

// 无 is the entry FillCities writes for no city; like an empty caption it adds no condition.
bool Named(const std::wstring& caption) {
  return !caption.empty() && caption != L"无";
}

}  // namespace

ShipmentBar ReadShipmentBar(const CBaseWindow* w) {
  ShipmentBar bar;
  bar.timeType = GetCtrlInt(w, "#sel_time_type", 0);
  bar.begin = sta_sales::WidgetDateTime(FindCtrl(w, "#snddate_begin"), FindCtrl(w, "#sndtime_begin"), L"00:00:00");
  bar.end = sta_sales::WidgetDateTime(FindCtrl(w, "#snddate_end"), FindCtrl(w, "#sndtime_end"), L"23:59:59");
  bar.warehouses = OrderFilterIds(GetCtrlValue(w, "#sel_warehouselist"));
  bar.shops = OrderFilterIds(GetCtrlValue(w, "#sel_shoplist"));
  bar.logistics = OrderFilterIds(GetCtrlValue(w, "#sel_logisticlist"));
  bar.province = CaptionText(FindCtrl(w, "#province"));
  bar.city = CaptionText(FindCtrl(w, "#city"));
  return bar;
}

Grants ReadGrants() {
  Grants g;
  // The condition on cw drops view rows without a match, so the RIGHT JOIN yields just the ids
  // present in both and not blocked.
  g.warehouses = GrantedIds(
      "SELECT cw.WarehouseID FROM g_cfg_warehouselist cw RIGHT JOIN V_WarehouseList vw ON "
      "vw.WarehouseID=cw.WarehouseID WHERE cw.bBlockUp=0 ORDER BY cw.OrderPos DESC,cw.WarehouseID ASC");
  g.shops = GrantedIds(
      "SELECT cs.ShopID FROM g_cfg_shoplist cs RIGHT JOIN V_ShopList vs ON vs.ShopID=cs.ShopID WHERE "
      "cs.bBlockUp=0 ORDER BY cs.OrderPos DESC,cs.ShopID ASC");
  return g;
}

db::SqlFilter ShipmentFilter(const ShipmentBar& bar, const std::vector<const char*>& timeColumns,
                             const Grants& grants) {
  db::SqlFilter f;
  // timeType indexes the caller's columns, so a value outside them, such as -1, or one missing end
  // drops the date condition altogether. BETWEEN includes both ends.
  if (bar.timeType >= 0 && bar.timeType < static_cast<int>(timeColumns.size()) && bar.begin && bar.end)
    f.Add(std::string(" AND ") + timeColumns[bar.timeType] + " BETWEEN :ship_begin AND :ship_end",
          {{"ship_begin", *bar.begin}, {"ship_end", *bar.end}});
  // The grants step in when nothing is chosen. An unset grant list adds no condition, unlike an
  // empty one.
  if (!bar.warehouses.empty())
    f.AddIdList("t.WarehouseID", bar.warehouses);
  else if (grants.warehouses)
    f.AddIdList("t.WarehouseID", *grants.warehouses);  // nothing granted: nothing listed
  if (!bar.shops.empty())
    f.AddIdList("t.ShopID", bar.shops);
  else if (grants.shops)
    f.AddIdList("t.ShopID", *grants.shops);
  // Logistics have no grant list, so no choice means no condition.
  if (!bar.logistics.empty()) f.AddIdList("t.LogisticID", bar.logistics);
  if (Named(bar.province)) f.AddEquals("t.Province", "ship_province", qv::WideToUtf8(bar.province));
  if (Named(bar.city)) f.AddEquals("t.City", "ship_city", qv::WideToUtf8(bar.city));
  return f;
}

void FillCities(const CBaseWindow* w) {
  const element province = FindCtrl(w, "#province");
  const element city = FindCtrl(w, "#city");
  if (!province || !city) return;
  const element option = province.find_first(L":root > popup > option:current");
  // Without a current option the province id is 0, and the list is bound again all the same.
  const int id = option ? static_cast<int>(std::wcstol(option.get_attribute(L"val", L"0").c_str(), nullptr, 10)) : 0;
  // A city of the province chosen before does not belong to the new one.
  city.set_value(json::value(L"无"));
  city.xcall("bind_select", {json::value("common__get_city_by_provinceid"), json::value(id)});
}

}  // namespace sta_ship
