/*
 * Turns the choices made in the SKU pickers into SQL conditions and statement texts.
 * TreeChoiceFilter puts the ids found by TreeChoiceIds into one id-list condition, JoinFilters
 * merges such conditions with their values, and ChosenRowsSql writes integers into a statement's
 * markers.
 */
#include "goods/common/sku_filters.h"

#include "widgets/pickers/picker_common.h"

namespace goods_pick {

std::vector<int> TreeChoiceIds(const htmlayout::dom::element& tree, int value) {
  if (value == 0) return {};
  if (value == -1) return {0};
  std::vector<int> ids = TreeIds(OptionOf(tree, value));
  // When the tree gives no ids, the value itself still restricts the query; an empty list would
  // mean everything.
  if (ids.empty()) ids.push_back(value);
  return ids;
}

db::SqlFilter TreeChoiceFilter(const htmlayout::dom::element& tree, int value, const char* column) {
  db::SqlFilter f;
  const std::vector<int> ids = TreeChoiceIds(tree, value);
  if (!ids.empty()) f.AddIdList(column, ids);
  return f;
}

db::SqlFilter JoinFilters(std::initializer_list<const db::SqlFilter*> parts) {
  db::SqlFilter out;
  for (const db::SqlFilter* p : parts)
    if (p && !p->empty()) out.Add(p->text(), p->values());
  return out;
}

}  // namespace goods_pick

#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"

namespace goods_pick {

std::string ChosenRowsSql(const char* key, const std::vector<int>& ids, int providerId) {
  const char* sql = GetCatalogSql(key);
  // A key the catalog doesn't know is itself taken as the statement text.
  std::string text = sql ? sql : key;
  const std::string marker = "$ProviderID$";
  for (std::size_t at; (at = text.find(marker)) != std::string::npos;)
    text.replace(at, marker.size(), std::to_string(providerId));
  return ReplaceWhereMarker(text, JoinIntsA(",", ids));
}

}  // namespace goods_pick
