#include "services/trade_hg_utils/filter_groups.h"

#include <exception>

#include "app/common/dialogs.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/current_user.h"

using htmlayout::dom::element;

namespace TradeHgUtils {

namespace {

void ShowFailure(const std::exception& e) {
  ShowMessage(false, db::ErrorMessageW(e), nullptr);
}

}  // namespace

void SaveFieldFilterGroup(const FilterControls& fields, const std::wstring& name, int type) {
  try {
    json::value map = json::value::make_map();
    for (const element& f : fields) {
      element parent = f.parent();
      // Keyed by field: every tile keeps its own place (a container holds several).
      std::wstring where = L"#" + (parent ? parent.get_attribute(L"id", L"") : std::wstring());
      map.set_item(f.get_attribute(L"field", L""), json::value(where));
    }
    std::wstring btnValue = map.to_string(json::CVT_JSON_LITERAL), n = name;
    int uid = BasicTools::GetCurrentUserId();
    RunSql(*CreateDbConnection(),
           "insert into g_cfg_filter(Type,btnValue,Uid,Name) VALUES(:Type,:btnvalue,:uid,:name) "),
        soci::use(type, "Type"), soci::use(btnValue, "btnvalue"), soci::use(uid, "uid"), soci::use(n, "name");
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

void UpdateFilterGroupValue(const std::wstring& name, int type, const FilterControls& controls) {
  try {
    std::wstring value = TradeUtils::FilterValueText(controls), n = name;
    int uid = BasicTools::GetCurrentUserId();
    RunSql(*CreateDbConnection(), "update g_cfg_filter set value=:value where Type=:Type and Uid=:uid and Name=:Name"),
        soci::use(value, "value"), soci::use(type, "Type"), soci::use(uid, "uid"), soci::use(n, "Name");
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

void LoadFilterGroup(const element&, const std::wstring& name, int type, const FilterControls& controls) {
  std::wstring stored;
  try {
    stored = TradeUtils::ReadFilterGroupValue(name, type);
  } catch (const std::exception& e) {
    ShowFailure(e);
    return;
  }
  TradeUtils::RestoreFilterValues(stored, controls);
}

bool AddFilterGroupTag(const element& container, const std::wstring& name) {
  return TradeUtils::AppendFilterTag(container, name, L"div_filter_group", false);
}

}  // namespace TradeHgUtils
