#include "widgets/pcd/pcd.h"

#include <cstdlib>
#include <cstdint>
#include <cwchar>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/field_widgets.h"
#include "platform/base/textconv.h"

namespace htmlayout {

using dom::element;

namespace {

// The application event "svhook" sends before a list's value changes; its reason
// points to the new text.

const wchar_t kProvinceSel[] = L"[role=province],[field=province]";
const wchar_t kCitySel[] = L"[role=city],[field=city]";
const wchar_t kDistrictSel[] = L"[role=district],[field=district]";

using Region = std::pair<int, std::wstring>;

int CellInt(const soci::row& r, std::size_t i) {
  if (r.get_indicator(i) == soci::i_null) return 0;
  switch (r.get_properties(i).get_data_type()) {
    case soci::dt_integer: return r.get<int>(i);
    case soci::dt_long_long: return static_cast<int>(r.get<long long>(i));
    case soci::dt_string: return static_cast<int>(std::strtol(r.get<std::string>(i).c_str(), nullptr, 10));
    default: return 0;
  }
}

// Region names are bound values, never part of the SQL text.
int IdByName(const char* sql, const db::SqlValues& values) {
  int id = 0;
  ForEachRow(sql, LocalConfigSession(), [&](const soci::row& r) {
    id = CellInt(r, 0);
    return false;
  }, values);
  return id;
}

std::vector<Region> ReadRegions(const char* sql, int parentId) {
  std::vector<Region> out;
  db::SqlValues values;
  if (parentId != -1) values.push_back(parentId);
  ForEachRow(sql, LocalConfigSession(), [&](const soci::row& r) {
    const int id = CellInt(r, 0);
    std::string name;
    if (r.get_indicator(1) != soci::i_null) {
      name = r.get_properties(1).get_data_type() == soci::dt_string ? r.get<std::string>(1)
                                                                     : std::to_string(CellInt(r, 1));
    }
    out.emplace_back(id, qv::Utf8ToWide(name));
    return true;
  }, values);
  return out;
}

// Every address form of a session shows the same few lists: each is read once, until
// the file is reopened or a row of it is written (the login's region copy). A failed
// read keeps nothing, so the next form asks again.
std::vector<Region> Regions(const char* sql, int parentId) {
  static std::mutex mutex;
  static std::uint64_t version = 0;
  static std::map<std::pair<std::string, int>, std::vector<Region>> lists;
  std::lock_guard<std::mutex> lock(mutex);
  if (version != LocalConfigVersion()) {
    lists.clear();
    version = LocalConfigVersion();
  }
  auto key = std::make_pair(std::string(sql), parentId);
  if (auto it = lists.find(key); it != lists.end()) return it->second;
  std::vector<Region> read = ReadRegions(sql, parentId);
  return lists.emplace(std::move(key), std::move(read)).first->second;
}

element Popup(const element& list) {
  element popup = list.find_first(L"popup");
  if (!popup && list.document()) {
    popup = element::create(*list.document(), L"popup");
    list.append(popup);
  }
  return popup;
}

void AppendOption(const element& list, int id, const std::wstring& name) {
  element popup = Popup(list);
  if (!popup) return;
  element option = element::create(*list.document(), L"option", name);
  option.set_attribute(L"value", std::to_wstring(id));
  popup.append(option);
}

void ResetList(const element& list) {
  if (!list) return;
  if (element popup = Popup(list)) popup.clear_children();
  list.set_attribute(L"fixedrows", L"1");
  AppendOption(list, 0, L"无");
}

// Keeps the none option.
void EmptyList(const element& list) {
  if (list) ClearListElement(list, false);
}

void Fill(const element& list, const std::vector<Region>& regions) {
  if (!list) return;
  EmptyList(list);
  for (const auto& [id, name] : regions) AppendOption(list, id, name);
}

bool IsText(const json::value& v) { return !v.is_int() && !v.is_undefined(); }

void SetNone(const element& list, bool asText) {
  if (list) list.set_value(asText ? json::value(L"无") : json::value(0));
}

int TextAsInt(const std::wstring& text) { return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10)); }

// Clears the value hook while the lists are rewritten, whatever happens.
struct HookOff {
  HookOff() { SetValueHookEnabled(false); }
  ~HookOff() { SetValueHookEnabled(true); }
};

pcd_behavior g_pcd;

}  // namespace

pcd_behavior::pcd_behavior() : behavior(HANDLE_BEHAVIOR_EVENT | HANDLE_METHOD_CALL, "pcd") {}

void pcd_behavior::attached(element he) {
  HookOff off;
  element province = he.find_first(kProvinceSel);
  ResetList(province);
  ResetList(he.find_first(kCitySel));
  ResetList(he.find_first(kDistrictSel));
  try {
    Fill(province, Regions("select provinceid, provincename from province", -1));
  } catch (const std::exception&) {
    // No region copy yet: the list offers only "无".
  }
  try {
    if (province) ProvinceChanged(he, province);
  } catch (const std::exception&) {
  }
}

void pcd_behavior::ProvinceChanged(const element& he, const element& provinceList) {
  element city = he.find_first(kCitySel);
  const json::value v = provinceList.get_value();
  int id = 0;
  if (IsText(v)) {
    id = IdByName("select provinceid from province where provincename=?", {qv::WideToUtf8(v.to_string())});
  } else if (v.is_int()) {
    id = v.get(0);
  }
  if (id != 0) {
    // Read before anything changes: a failed query leaves the lists as they were.
    Fill(city, Regions("select cityid, cityname from city where provinceid=?", id));
    if (city) CityChanged(he, city);
    return;
  }
  EmptyList(city);
  EmptyList(he.find_first(kDistrictSel));
  SetNone(city, IsText(v));
  SetNone(he.find_first(kDistrictSel), IsText(v));
}

void pcd_behavior::CityChanged(const element& he, const element& cityList) {
  element district = he.find_first(kDistrictSel);
  const json::value v = cityList.get_value();
  int id = 0;
  if (IsText(v)) {
    element caption = he.find_first(L"[role=province] > caption,[field=province] > caption");
    const std::wstring province = caption ? caption.text() : std::wstring();
    const int provinceId =
        IdByName("select provinceid from province where provincename=?", {qv::WideToUtf8(province)});
    if (provinceId != 0) {
      id = IdByName("select cityid from city where cityname=? and provinceid=?",
                    {qv::WideToUtf8(v.to_string()), provinceId});
    }
  } else if (v.is_int()) {
    id = v.get(0);
  }
  if (id != 0) {
    Fill(district, Regions("select districtid, districtname from district where cityid=?", id));
    if (district) SetNone(district, district.has_attribute(L"editable"));
    return;
  }
  EmptyList(district);
  SetNone(cityList, IsText(v));
  SetNone(district, IsText(v));
}

void pcd_behavior::ProvinceSetByText(const element& he, const std::wstring& text) {
  element province = he.find_first(kProvinceSel);
  element city = he.find_first(kCitySel);
  if (!province) return;
  const int id = province.has_attribute(L"editable")
                     ? IdByName("select provinceid from province where provincename=?", {qv::WideToUtf8(text)})
                     : TextAsInt(text);
  if (id == 0) {
    EmptyList(city);
    return;
  }
  Fill(city, Regions("select cityid, cityname from city where provinceid=?", id));
}

void pcd_behavior::CitySetByText(const element& he, const std::wstring& text) {
  element city = he.find_first(kCitySel);
  element district = he.find_first(kDistrictSel);
  if (!city) return;
  const int id = city.has_attribute(L"editable")
                     ? IdByName("select cityid from city where cityname=?", {qv::WideToUtf8(text)})
                     : TextAsInt(text);
  if (id == 0) {
    EmptyList(district);
    return;
  }
  Fill(district, Regions("select districtid, districtname from district where cityid=?", id));
}

bool pcd_behavior::handle_event(element he, BEHAVIOR_EVENT_PARAMS& p) {
  const bool selection = p.cmd == SELECT_SELECTION_CHANGED;
  const bool hook = p.cmd == (SetValueChangedEvent | SINKING);
  if (!selection && !hook) return false;
  element target = p.heTarget;
  if (!target) return false;
  HookOff off;
  // A failed region query keeps the lists as they were; nothing to show the user.
  try {
    if (selection) {
      if (target.test(kProvinceSel)) {
        ProvinceChanged(he, target);
      } else if (target.test(kCitySel)) {
        CityChanged(he, target);
      }
    } else {
      const auto* text = reinterpret_cast<const std::wstring*>(p.reason);
      const std::wstring t = text ? *text : std::wstring();
      if (target.test(kProvinceSel)) {
        ProvinceSetByText(he, t);
      } else if (target.test(kCitySel)) {
        CitySetByText(he, t);
      }
    }
  } catch (const std::exception&) {
  }
  return false;
}

bool pcd_behavior::handle_method_call(element he, METHOD_PARAMS& p) {
  if (p.methodID != XCALL) return false;
  const std::string& name = static_cast<XCALL_PARAMS&>(p).method_name;
  if (name != "province_changed" && name != "city_changed") return false;
  HookOff off;
  try {
    if (name == "province_changed") {
      if (element list = he.find_first(kProvinceSel)) ProvinceChanged(he, list);
    } else if (element list = he.find_first(kCitySel)) {
      CityChanged(he, list);
    }
  } catch (const std::exception&) {
  }
  return true;
}

}  // namespace htmlayout
