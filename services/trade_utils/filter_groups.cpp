#include "services/trade_utils/filter_groups.h"

#include <cwchar>
#include <exception>

#include "app/common/dialogs.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/current_user.h"

using htmlayout::dom::element;

namespace TradeUtils {

std::wstring FilterValueText(const FilterControls& controls) {
  json::value map = json::value::make_map();
  for (const element& c : controls) {
    std::wstring id = c.get_attribute(L"id", L"");
    map.set_item(id, json::value(c.get_value().to_string(json::CVT_JSON_LITERAL)));
  }
  return map.to_string(json::CVT_JSON_LITERAL);
}

std::wstring ReadFilterGroupValue(const std::wstring& name, int type) {
  int uid = BasicTools::GetCurrentUserId();
  std::wstring n = name, value;
  soci::indicator ind = soci::i_null;
  RunSql(*CreateDbConnection(), "Select Value from g_cfg_filter where Type=:type And Uid=:uid And Name=:name"),
      soci::into(value, ind), soci::use(type, "type"), soci::use(uid, "uid"), soci::use(n, "name");
  return ind == soci::i_ok ? value : std::wstring();
}

void RestoreFilterValues(const std::wstring& stored, const FilterControls& controls) {
  if (stored.empty()) return;
  json::value map = json::value::from_string(stored, json::CVT_JSON_LITERAL);
  for (const element& c : controls) {
    std::wstring id = c.get_attribute(L"id", L"");
    json::value entry = map.get_item(id);
    std::wstring text = entry.is_string() ? entry.get_chars() : std::wstring();
    c.set_value(json::value::from_string(text, json::CVT_JSON_LITERAL));
  }
}

bool AppendFilterTag(const element& container, const std::wstring& name, const wchar_t* divAttribute,
                     bool withStyles) {
  htmlayout::Document* doc = container ? container.document() : nullptr;
  if (!doc) return false;
  element div = element::create(*doc, L"div");
  if (!div) return false;
  div.set_attribute(divAttribute, L"");
  container.append(div);
  if (withStyles) {
    div.set_style_attribute(L"flow", L"horizontal");
    div.set_style_attribute(L"width", L"max-intrinsic");
    div.set_style_attribute(L"border", L"solid 1px gray");
    div.set_style_attribute(L"padding", L"3px");
  }
  element span = element::create(*doc, L"span", name);
  if (!span) return false;
  div.append(span);
  span.set_attribute(L"filter", L"");
  if (withStyles) {
    span.set_style_attribute(L"width", L"max-intrinsic");
    span.set_style_attribute(L"font-weight", L"bold");
    span.set_style_attribute(L"font-size", L"16");
    span.set_style_attribute(L"color", L"red");
  }
  element del = element::create(*doc, L"btn", L"x");
  if (!del) return false;
  div.append(del);
  del.set_attribute(L"filter_del", L"");
  return true;
}

void SaveFilterGroup(const std::wstring& name, int type, const FilterControls& controls) {
  try {
    std::wstring value = FilterValueText(controls), n = name;
    int uid = BasicTools::GetCurrentUserId();
    RunSql(*CreateDbConnection(), "insert into g_cfg_filter(Type,Value,Uid,Name) VALUES(:Type,:value,:uid,:name) "),
        soci::use(type, "Type"), soci::use(value, "value"), soci::use(uid, "uid"), soci::use(n, "name");
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), nullptr);
  }
}

void LoadFilterGroup(const element&, const std::wstring& name, int type, const FilterControls& controls) {
  RestoreFilterValues(ReadFilterGroupValue(name, type), controls);
}

bool AddFilterGroupTag(const element& container, const std::wstring& name) {
  return AppendFilterTag(container, name, L"filter_div", true);
}

void EnableByCheckedOption(const element& select, const element& target) {
  if (!target) return;
  element option = select ? select.find_first(L"option:checked") : element();
  const wchar_t* value = option ? option.get_attribute(L"value") : nullptr;
  // Read as the integer in front: a sign and leading digits, anything else 0.
  const bool enable = value && std::wcstol(value, nullptr, 10) == 1;
  if (enable)
    target.set_state(0, htmlayout::STATE_DISABLED);
  else
    target.set_state(htmlayout::STATE_DISABLED);
  target.update(true);
}

}  // namespace TradeUtils
