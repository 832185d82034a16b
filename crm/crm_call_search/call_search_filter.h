#pragma once
// The call history's filter panel as one bound filter for `crm_callcenter__get_info_filter`.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/sql/sql_filter.h"

namespace call_search {

struct CallFilterInput {
  std::wstring callBegin, callEnd;  // date texts of the call time
  std::wstring lastBegin, lastEnd;  // date texts of the last handling
  int callType = -1;
  int operatorId = -1;
  int customerId = 0;
  std::wstring tel;         // a prefix, typed wildcards kept
  std::wstring handleInfo;  // blanks become wildcards
  // Call-record field slot (1..20) and the text its drop-down shows.
  std::vector<std::pair<int, std::wstring>> reserves;
};

// Nullopt when neither date pair is complete and readable ("请选择筛选时间段!").
std::optional<db::SqlFilter> BuildCallFilter(const CallFilterInput& in);

}  // namespace call_search
