#pragma once
// Search conditions of the SKU pickers as filters: ids are integers written by the
// program, a typed keyword is only ever a bound value.
#include <string>

#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"

namespace goods_pick {

// The condition of a class or brand tree choice on `column`: -1 means "none" (id 0),
// 0 everything, any other id that option and every option beneath it.
db::SqlFilter TreeChoiceFilter(const htmlayout::dom::element& tree, int value, const char* column);
// Ids of the same choice; empty for 0.
std::vector<int> TreeChoiceIds(const htmlayout::dom::element& tree, int value);

// Joins filters in order.
db::SqlFilter JoinFilters(std::initializer_list<const db::SqlFilter*> parts);

}  // namespace goods_pick

namespace goods_pick {

// The SQL of a chosen-rows statement with its id list (and provider) in place: both
// markers take integers only.
std::string ChosenRowsSql(const char* key, const std::vector<int>& ids, int providerId = 0);

}  // namespace goods_pick
